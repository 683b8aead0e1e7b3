#include "catalogue/run/ImportRun.h"

#include <QFile>
#include <QFileInfo>

#include "catalogue/run/ImportView.h"
#include "catalogue/exports/LineReader.h"
#include "catalogue/store/Schema.h"
#include "catalogue/exports/SourceFolders.h"
#include "catalogue/store/Table.h"
#include "catalogue/run/Texts.h"

namespace catalogue {

ImportRun::ImportRun(ImportView& view, host::PrivateProfile& settings, ImportFiles files)
    : view_(view), settings_(settings), files_(std::move(files)) {}

bool ImportRun::Run(int lockWaitMs) {
  // One run at a time on a catalogue, against other windows, tools and price saves,
  // from the first table emptied until the compacted file is in place.
  RunLock lock(files_.database);
  QString why;
  view_.SetBusy(true);
  const bool locked = lock.Acquire(lockWaitMs, &why);
  view_.SetBusy(false);
  if (!locked) {
    view_.ShowMessage(ImportView::Icon::Error, why);
    return false;
  }
  refused_.clear();
  return Importar(view_.TxCromavel(), false) && Importar(view_.TxNuvarel(), true);
}

bool ImportRun::Importar(const QString& caminho, bool ultimo) {
  const bool ok = RunPass(caminho, ultimo);
  view_.SetBusy(false);
  return ok;
}

bool ImportRun::ExisteArquivo(const QString& path) {
  view_.ProcessEvents();
  return IsReadableFile(path);
}

QString ImportRun::DatabaseName() const { return QFileInfo(files_.database).fileName(); }

bool ImportRun::RunPass(const QString& caminho, bool ultimo) {
  if (cancelled_) return false;
  const bool limpar = !ultimo;
  // Every file the pass reads is probed before any table is touched, so a missing
  // file never leaves an emptied catalogue behind.
  QStringList names = {QStringLiteral("Linhas.txt"), QStringLiteral("Montador.txt"), QStringLiteral("Importa.txt"),
                       QStringLiteral("America.txt"), QStringLiteral("Especial.txt")};
  if (limpar) names.prepend(QStringLiteral("Tipos.txt"));
  bool all = true;
  for (const QString& name : names) all = ExisteArquivo(caminho + name) && all;
  if (!all) {
    view_.ShowMessage(ImportView::Icon::Error, texts::kExportsMissing);
    return false;
  }
  if (!ExisteArquivo(files_.database)) {
    view_.ShowMessage(ImportView::Icon::Error, texts::DatabaseMissing(DatabaseName()));
    return false;
  }
  view_.DisableAction();

  QString why;
  if (!db_.Open(files_.database, &why) || !CheckImportTables(db_, &why)) {
    db_.Close();
    view_.ShowMessage(ImportView::Icon::Error,
                      QStringLiteral("Não foi possível usar o banco de dados %1: %2.").arg(DatabaseName(), why));
    return false;
  }
  // A larger page cache lets a table's rows reach the file mostly at its commit rather
  // than in many small spills, each of which flushes the journal to disk first.
  db_.Execute("PRAGMA cache_size = -8192");
  QString message;
  const bool ok = EndPassWrites(KeepWayBack(&message) && BeginPassWrites(&message) &&
                                    ImportReferenceTables(limpar, &message) && ImportProductFiles(limpar, &message),
                                &message);
  db_.Close();
  if (cancelled_) return EndCancelled();
  if (!ok) {
    view_.ShowMessage(ImportView::Icon::Error, message);
    return false;
  }
  if (!ultimo) return true;

  // A cancel that came after the last row, or during the compaction (a single long
  // statement the window keeps answering through), still puts the catalogue back.
  if (StopRequested()) return EndCancelled();
  view_.SetMensagemVisible(false);
  view_.SetLabel(texts::kCompacting);
  if (!CompactDatabase(files_.database, files_.compacted, &why)) {
    view_.ShowMessage(ImportView::Icon::Error,
                      QStringLiteral("Não foi possível compactar o banco de dados %1: %2. "
                                     "Os dados importados estão gravados e o arquivo não foi substituído.")
                          .arg(DatabaseName(), why));
    return false;
  }
  if (StopRequested()) return EndCancelled();
  // Only a run that completed remembers its folders; a settings write that fails loses
  // only them, and the run goes on, saying so after its success.
  const bool foldersSaved = WriteSourceFolders(settings_, {view_.TxCromavel(), view_.TxNuvarel()}, &why);
  FinishWayBack();
  view_.SetMensagemVisible(false);
  view_.SetLabel(texts::kSuccess);
  view_.ShowMessage(ImportView::Icon::Information, texts::kSuccess);
  if (!foldersSaved) view_.ShowMessage(ImportView::Icon::Error, why);
  ReportRefused();
  return true;
}

bool ImportRun::ImportFile(const QString& path, const QString& table, const std::function<bool(LineReader&)>& fill,
                           QString* message) {
  LineReader reader;
  QString why;
  if (!reader.Open(path, &why)) {
    *message = QStringLiteral("Não foi possível abrir o arquivo %1: %2.").arg(path, why);
    return false;
  }
  // Inside the pass's own transaction (ImportWayBack.cpp) the file adds none.
  const bool own = !db_.InTransaction();
  if (own && !db_.Begin(&why)) {
    *message = QStringLiteral("Não foi possível gravar a tabela %1: %2.").arg(table, why);
    return false;
  }
  bool ok = fill(reader);
  if (own && !db_.Commit(&why) && ok) {
    *message = QStringLiteral("Não foi possível gravar a tabela %1: %2.").arg(table, why);
    ok = false;
  }
  return ok;
}

void ImportRun::ShowTitle(const QString& title) {
  view_.SetBusy(true);
  view_.SetTitulo(title);
  view_.SetLabel(texts::kLendoRegistro);
  view_.ShowProgress();
}


}  // namespace catalogue
