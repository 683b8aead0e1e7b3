#include "main_window/FolderPicker.h"

#include <QDir>
#include <QFileDialog>

#include "host/PortugueseFileDialog.h"

namespace folder_picker {
namespace {

QString QtFolderDialog(QWidget* parent, const QString& title, const QString& start) {
  QFileDialog dialog(parent, title, start.isEmpty() ? QDir::homePath() : start);
  // Only real file-system folders can be picked.
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  host::MakePortuguese(dialog);
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.selectedFiles().value(0);
}

FolderDialog& Current() {
  static FolderDialog dialog;
  return dialog;
}

}  // namespace

void SetFolderDialog(FolderDialog dialog) { Current() = std::move(dialog); }

}  // namespace folder_picker

QString SelecionarPasta(QWidget* FormularioPai, const QString& Titulo, const QString& Inicio) {
  const auto& dialog = folder_picker::Current();
  const QString path =
      dialog ? dialog(FormularioPai, Titulo) : folder_picker::QtFolderDialog(FormularioPai, Titulo, Inicio);
  return QDir::toNativeSeparators(path);
}

QString FolderBoxText(const QString& chosen) {
  // A cancelled dialog answers with an empty text. It is tested before the separator is
  // appended, so that the root folder "/" (one character) is still a valid choice.
  if (chosen.isEmpty()) return QString();
  const QString sep = QDir::separator();
  return chosen.endsWith(sep) ? chosen : chosen + sep;
}
