#pragma once
// Choosing a source folder with the platform's folder dialog.
#include <QString>
#include <functional>

class QWidget;

namespace folder_picker {

// The dialog itself: returns the chosen folder's path, or an empty text on cancel.
// Replaceable so tests can answer for the user.
using FolderDialog = std::function<QString(QWidget* parent, const QString& title)>;
void SetFolderDialog(FolderDialog dialog);  // an empty function restores Qt's dialog

}  // namespace folder_picker

// Shows the folder dialog owned by `FormularioPai` with the text `Titulo`, opened at
// `Inicio` (empty: the home folder); the chosen folder's path, or an empty text when the
// user cancels.
QString SelecionarPasta(QWidget* FormularioPai, const QString& Titulo, const QString& Inicio = QString());

// What a folder box receives from the dialog's answer: the path with the separator
// appended, or a null text when the user cancelled (the box then keeps its text).
QString FolderBoxText(const QString& chosen);
