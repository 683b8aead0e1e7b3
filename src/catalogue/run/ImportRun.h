#pragma once
// An import run: two passes of `Importar`, the first over the Cromavel export folder (it
// empties the catalogue tables and fills them again), the second over the Nuvarel folder
// (it appends that brand's products with its line factors), then the settings write, the
// compaction and the success message. It talks to the user only through ImportView.
// The passes write a new catalogue in a work file beside the catalogue; the catalogue is
// replaced by it in one step at the end, so it is always either the old or the new one.
#include <QHash>
#include <QMap>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "catalogue/run/ImportView.h"
#include "catalogue/store/WorkCatalogue.h"
#include "catalogue/exports/ProductRow.h"
#include "catalogue/run/RunLock.h"

namespace host {
class PrivateProfile;
}

namespace catalogue {

class ImportView;
class LayoutTally;
class LineReader;
class Table;

// The database file and the work file its new contents are built in ("CromNew.mdb", the
// name of the compaction's copy); bare names resolve in the working directory.
struct ImportFiles {
  QString database = QStringLiteral("Cromavel.mdb");
  QString compacted = QStringLiteral("CromNew.mdb");
};

class ImportRun {
 public:
  ImportRun(ImportView& view, host::PrivateProfile& settings, ImportFiles files = {});

  // Both passes, as the import button runs them: the text of `TxCromavel` first, then
  // the text of `TxNuvarel`. Every file of both folders is probed before anything is
  // touched. A first pass that stops ends the run: the second pass would append to a
  // catalogue that was not cleared. The run holds the catalogue's RunLock (waiting up to
  // `lockWaitMs` for another run or price save to end) up to the swap and the settings
  // write; its messages wait for the user only after the lock is let go. True when both
  // passes ran to their end.
  bool Run(int lockWaitMs = RunLock::kDefaultWaitMs);

  // True when `path` is a regular file that can be opened for reading (a folder, a FIFO
  // or a device is not); lets the view handle pending events first.
  bool ExisteArquivo(const QString& path);

  // True when the run stopped because the view asked it to (ImportView::CancelRequested).
  bool Cancelled() const { return cancelled_; }

  // The products each pass has written so far (0: Cromavel, 1: Nuvarel); when a complete
  // run shows its success message, the products of the new catalogue per brand.
  const std::array<qint64, 2>& ProductsWritten() const { return productsWritten_; }

 private:
  struct ReferenceTable;
  struct ProductFile;

  bool RunLocked(int lockWaitMs);
  // Probes every file of both folders and the catalogue; a missing one is reported and
  // ends the run before anything is touched.
  bool ProbeFiles();
  // Refuses, before anything is touched, exports that cannot be one: the other brand's
  // export in a brand's folder, another program's document (a PDF, a spreadsheet) under
  // the name of a file the run reads.
  bool RefuseForeignFiles();
  // After the last line of `path`: false, with `message`, when most of its `lines` were
  // out of the export's layout (a spreadsheet saved as text, binary bytes). The pass then
  // stops, and the catalogue stays as it was.
  bool FitsItsLayout(const LayoutTally& tally, qint64 lines, const QString& path, QString* message);
  bool RunPass(bool ultimo, QString* message);
  // A message for the user, shown once the run has let the catalogue go.
  void Say(ImportView::Icon icon, const QString& text) { said_.append({icon, text}); }
  // Tipos, Linhas and Montadora, then the three product files, in order; the first
  // failure ends the pass with `message`.
  bool ImportReferenceTables(bool limpar, QString* message);
  bool ImportProductFiles(bool limpar, QString* message);
  // Opens `path`, then runs `fill` on `table` inside the pass's transaction (or, outside
  // one, in a transaction of its own), committed on every way out: the rows written
  // before a failure stay, and a crash leaves the catalogue whole. The file is opened
  // first, so an unreadable file leaves the table as it was.
  bool ImportFile(const QString& path, const QString& table, const std::function<bool(LineReader&)>& fill,
                  QString* message);
  bool ImportReference(const ReferenceTable& ref, bool limpar, QString* message);
  bool FillReference(const ReferenceTable& ref, LineReader& reader, const QString& path, QString* message);
  bool ImportaProdutos(const ProductFile& file, bool limpar, QString* message);
  bool FillProducts(const ProductFile& file, bool limpar, const LineFactors& factors, LineReader& reader,
                    const QString& path, QString* message);
  // Counts the values that the database refused in the row being written (a bit per
  // product field in `refused`).
  void NoteRefused(const Table& table, const ProductFields& fields, std::uint32_t refused);
  // The closing note on the values refused during the run, when there were any.
  void ReportRefused();
  bool LoadLineFactors(const QString& path, LineFactors* factors, QString* message);
  void ShowTitle(const QString& title);
  QString DatabaseName() const;

  // The new catalogue and the swap (ImportWayBack.cpp): the work file made from the
  // catalogue's schema, the pass's writes in one transaction, the cancel poll of every
  // row, and the swap that puts the work file in the catalogue's place, the catalogue it
  // replaces kept as the copy "Cromavel.bak".
  bool StartWorkFile(QString* message);
  bool BeginPassWrites(QString* message);
  bool EndPassWrites(bool ok, QString* message);
  // The import has emptied `table` and refills it.
  void NoteEmptied(const QString& table) { work_.NoteRefilled(table); }
  bool SwapWorkFile(QString* message);
  bool StopRequested();
  void EndCancelled();
  bool cancelled_ = false;
  WorkCatalogue work_;
  Database& db_ = work_.Db();  // the work file, where the passes write
  QList<std::pair<ImportView::Icon, QString>> said_;

  ImportView& view_;
  host::PrivateProfile& settings_;
  ImportFiles files_;
  qint32 counter_ = 0;  // record counter of the running table import
  std::array<qint64, 2> productsWritten_{};
  QMap<QString, int> refused_;  // field name to the number of values refused in the run
};

}  // namespace catalogue
