/*
 * Writes a change report as a PDF and opens it. Both Show overloads go through Write, which
 * compares the two catalogue files, sets the labels, writes the PDF to the given path and opens
 * it. The opening uses the opener set by SetOpener if there is one, otherwise QDesktopServices.
 * Each failure shows one error box and skips the steps after it.
 */
#include "main_window/ChangesDocument.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "catalogue/run/Backup.h"
#include "catalogue/changes/ChangeReport.h"
#include "host/Messages.h"
#include "reports/ChangesPdf.h"

namespace changes_document {
namespace {

// Held in a function-local static, so it exists before any call. An empty function means the
// desktop's own opening is used.
std::function<bool(const QUrl&)>& Opener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

void Fail(QWidget* parent, const QString& why) {
  host::Messages::Current().Show(parent, QStringLiteral("Não foi possível mostrar as alterações: %1.").arg(why),
                                 host::MessageIcon::Error, host::ApplicationTitle());
}

}  // namespace

bool Available(const QString& database) { return QFileInfo(catalogue::BackupPath(database)).isFile(); }

namespace {

void Write(QWidget* parent, const QString& previous, const QString& current, const QString& previousLabel,
           const QString& currentLabel, const QString& pdf) {
  catalogue::ChangeReport report;
  QString why;
  // Fail returns void, so each "return Fail" ends Write at the first step that fails.
  if (!catalogue::CompareCatalogues(previous, current, &report, &why)) return Fail(parent, why);
  report.previousLabel = previousLabel;
  report.currentLabel = currentLabel;
  if (!reports::WriteChangesPdf(report, pdf, QDateTime::currentDateTime(), &why)) return Fail(parent, why);
  const QUrl url = QUrl::fromLocalFile(pdf);
  // The PDF is already on disk by now, so a failed opening is reported with its path.
  const bool opened = Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
  if (!opened) Fail(parent, QStringLiteral("o relatório foi gravado em %1, mas nenhum programa o abriu").arg(pdf));
}

}  // namespace

void Show(QWidget* parent, const QString& database) {
  // Empty labels. The PDF goes beside the catalogue under the same name each time.
  Write(parent, catalogue::BackupPath(database), database, {}, {}, QFileInfo(database).absoluteDir().filePath(kFileName));
}

void Show(QWidget* parent, const QString& previous, const QString& current, const QString& previousLabel,
          const QString& currentLabel, const QString& fileName) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
  Write(parent, previous, current, previousLabel, currentLabel, QDir(folder).filePath(fileName));
}

void SetOpener(std::function<bool(const QUrl&)> opener) { Opener() = std::move(opener); }

}  // namespace changes_document
