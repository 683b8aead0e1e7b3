#include "catalogue/run/ImportRun.h"

#include <QFile>
#include <QFileInfo>

#include "catalogue/run/ImportView.h"
#include "catalogue/check/ExportShape.h"
#include "catalogue/check/NotAnExport.h"
#include "catalogue/exports/ReferenceRow.h"
#include "catalogue/exports/LineReader.h"
#include "catalogue/store/CatalogueSwap.h"
#include "catalogue/store/Schema.h"
#include "catalogue/exports/SourceFolders.h"
#include "catalogue/store/Table.h"
#include "catalogue/run/Texts.h"

namespace catalogue {

ImportRun::ImportRun(ImportView& view, host::PrivateProfile& settings, ImportFiles files)
    : view_(view), settings_(settings), files_(std::move(files)) {}

bool ImportRun::Run(int lockWaitMs) {
  refused_.clear();
  said_.clear();
  const bool ok = RunLocked(lockWaitMs);
  view_.SetBusy(false);
  // The catalogue is free again: a price save or a run in another window goes on while
  // these wait for the user.
  for (const auto& [icon, text] : said_) view_.ShowMessage(icon, text);
  said_.clear();
  return ok;
}

bool ImportRun::RunLocked(int lockWaitMs) {
  // One run at a time on a catalogue, against other windows, tools and price saves,
  // until the new catalogue is in place and the folders are saved.
  RunLock lock(files_.database);
  QString why;
  view_.SetBusy(true);
  const bool locked = lock.Acquire(lockWaitMs, &why);
  view_.SetBusy(false);
  if (!locked) {
    Say(ImportView::Icon::Error, why);
    return false;
  }
  if (!ProbeFiles()) return false;
  view_.DisableAction();

  QString message;
  if (!StartWorkFile(&message)) {
    if (cancelled_) {
      EndCancelled();
      return false;
    }
    Say(ImportView::Icon::Error, message);
    return false;
  }
  const bool complete = RunPass(false, &message) && RunPass(true, &message);
  if (cancelled_ || (complete && StopRequested())) {
    work_.Discard();
    EndCancelled();
    return false;
  }
  if (!complete) {
    // A pass that stopped (a refused row, an unreadable file, an over-long line, a full
    // disk) leaves the catalogue as it was: half an export is not a catalogue.
    work_.Discard();
    Say(ImportView::Icon::Error, message + QStringLiteral("\n\n") + texts::kCatalogueUnchanged);
    return false;
  }
  view_.SetMensagemVisible(false);
  view_.SetLabel(texts::kCompacting);
  QString swapWhy;
  if (!SwapWorkFile(&swapWhy)) {
    work_.Discard();
    Say(ImportView::Icon::Error, swapWhy);
    return false;
  }
  // Only a run that completed remembers its folders; a settings write that fails loses
  // only them, and the run goes on, saying so after its success.
  QString notSaved;
  const bool foldersSaved = WriteSourceFolders(settings_, {view_.TxCromavel(), view_.TxNuvarel()}, &notSaved);
  view_.SetMensagemVisible(false);
  view_.SetLabel(texts::kSuccess);
  Say(ImportView::Icon::Information, texts::kSuccess);
  if (!foldersSaved) Say(ImportView::Icon::Error, notSaved);
  ReportRefused();
  return true;
}

bool ImportRun::ExisteArquivo(const QString& path) {
  view_.ProcessEvents();
  return IsReadableFile(path);
}

QString ImportRun::DatabaseName() const { return QFileInfo(files_.database).fileName(); }

bool ImportRun::ProbeFiles() {
  // The files each pass reads; the second pass also looks for the reference files of
  // its folder, as it always has.
  const QStringList reference = {QStringLiteral("Linhas.txt"), QStringLiteral("Montador.txt")};
  const QStringList products = {QStringLiteral("Importa.txt"), QStringLiteral("America.txt"),
                                QStringLiteral("Especial.txt")};
  const struct {
    QString brand;
    QString folder;
    QStringList names;
  } folders[] = {
      {QStringLiteral("Cromavel"), view_.TxCromavel(), QStringList{QStringLiteral("Tipos.txt")} + reference + products},
      {QStringLiteral("Nuvarel"), view_.TxNuvarel(), reference + products},
  };
  QStringList lines;
  for (const auto& f : folders) {
    QStringList missing;
    for (const QString& name : f.names) {
      if (!ExisteArquivo(FileInFolder(f.folder, name))) missing << name;
    }
    if (missing.isEmpty()) continue;
    lines << QStringLiteral("Pasta da %1: %2\nFaltam: %3")
                 .arg(f.brand, f.folder.isEmpty() ? QStringLiteral("(nenhuma)") : f.folder, missing.join(QStringLiteral(", ")));
  }
  if (!lines.isEmpty()) {
    Say(ImportView::Icon::Error, texts::kExportsMissing + QStringLiteral("\n\n") + lines.join(QStringLiteral("\n\n")));
    return false;
  }
  if (!RefuseForeignFiles()) return false;
  // Looked at, not opened: only the database engine ever opens the catalogue's file.
  view_.ProcessEvents();
  if (!IsCatalogueFile(files_.database)) {
    Say(ImportView::Icon::Error, texts::DatabaseMissing(DatabaseName()));
    return false;
  }
  // A catalogue its owner made read-only, or a folder where the swap cannot be made, is
  // refused before any work.
  QString why;
  if (!CatalogueMayBeReplaced(files_.database, &why)) {
    Say(ImportView::Icon::Error, why);
    return false;
  }
  return true;
}

bool ImportRun::RunPass(bool ultimo, QString* message) {
  // The table imports take their folder from the boxes as they read now.
  const bool limpar = !ultimo;
  return EndPassWrites(BeginPassWrites(message) && ImportReferenceTables(limpar, message) &&
                           ImportProductFiles(limpar, message),
                       message);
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

bool ImportRun::RefuseForeignFiles() {
  std::vector<ForeignFile> refused;
  if (auto mixUp = BrandMixUp(view_.TxCromavel(), view_.TxNuvarel())) refused.push_back(std::move(*mixUp));
  // The files the passes read, each with the layout it must have.
  const ExportLayout tipos = ReferenceLayout(kTiposFile), linhas = ReferenceLayout(kLinhasFile),
                     montadora = ReferenceLayout(kMontadoraFile);
  const std::pair<QString, const ExportLayout*> products[] = {{QStringLiteral("America.txt"), &ProductLayout(false)},
                                                              {QStringLiteral("Importa.txt"), &ProductLayout(false)},
                                                              {QStringLiteral("Especial.txt"), &ProductLayout(true)}};
  std::vector<std::pair<QString, const ExportLayout*>> read = {
      {FileInFolder(view_.TxCromavel(), kTiposFile.file), &tipos},
      {FileInFolder(view_.TxCromavel(), kLinhasFile.file), &linhas},
      {FileInFolder(view_.TxCromavel(), kMontadoraFile.file), &montadora}};
  for (const QString& folder : {view_.TxCromavel(), view_.TxNuvarel()}) {
    for (const auto& [name, layout] : products) read.emplace_back(FileInFolder(folder, name), layout);
  }
  const QString factors = FileInFolder(view_.TxNuvarel(), QStringLiteral("v_preco.txt"));
  if (IsReadableFile(factors)) read.emplace_back(factors, &FactorLayout());
  for (const auto& [path, layout] : read) {
    if (auto document = ForeignDocument(path, ReadFileEnds(path), *layout)) refused.push_back(std::move(*document));
  }
  if (refused.empty()) return true;
  Say(ImportView::Icon::Error, ImportRefusal(refused) + QStringLiteral("\n\n") + texts::kCatalogueUnchanged);
  return false;
}

bool ImportRun::FitsItsLayout(const LayoutTally& tally, qint64 lines, const QString& path, QString* message) {
  const auto foreign = OutOfLayout(path, tally.Finish(lines), lines, tally.Layout());
  if (foreign) *message = ImportRefusal({*foreign});
  return !foreign;
}

void ImportRun::ShowTitle(const QString& title) {
  view_.SetBusy(true);
  view_.SetTitulo(title);
  view_.SetLabel(texts::kLendoRegistro);
  view_.ShowProgress();
}


}  // namespace catalogue
