#pragma once
// The window's "Ver alterações": after a complete import (and on the history page), the
// change report of the catalogue against the copy kept before the import, written as "Alteracoes.pdf" beside
// the catalogue and opened with the desktop's viewer.
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace changes_document {

inline const QString kButton = QStringLiteral("Ver alterações");
inline const QString kFileName = QStringLiteral("Alteracoes.pdf");

// True when the copy kept before the last import of `database` exists.
bool Available(const QString& database);

// Writes the PDF and opens it; a failure is told in a message box over `parent`.
void Show(QWidget* parent, const QString& database);

// The same for the changes from the catalogue file `previous` to `current` (two
// catalogues of the history), named in the report by `previousLabel` and `currentLabel`;
// the PDF goes to the system's temporary folder as `fileName`, not beside the catalogue,
// where "Alteracoes.pdf" is the last import's.
void Show(QWidget* parent, const QString& previous, const QString& current, const QString& previousLabel,
          const QString& currentLabel, const QString& fileName);

// Replaces the opening of a document (QDesktopServices::openUrl); an empty function puts
// it back. For tests.
void SetOpener(std::function<bool(const QUrl&)> opener);

}  // namespace changes_document
