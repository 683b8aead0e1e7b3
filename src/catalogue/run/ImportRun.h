#pragma once
// An import run: two passes of `Importar`, the first over the Cromavel export folder (it
// empties the catalogue tables and fills them again), the second over the Nuvarel folder
// (it appends that brand's products with its line factors), then the settings write, the
// compaction and the success message. It talks to the user only through ImportView.
#include <QHash>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

#include "catalogue/store/Database.h"
#include "catalogue/exports/ProductRow.h"
#include "catalogue/run/RunLock.h"

namespace host {
class PrivateProfile;
}

namespace catalogue {

class ImportView;
class LineReader;
class Table;

// The database file and its compacted copy; bare names resolve in the working directory.
struct ImportFiles {
  QString database = QStringLiteral("Cromavel.mdb");
  QString compacted = QStringLiteral("CromNew.mdb");
};

class ImportRun {
 public:
  ImportRun(ImportView& view, host::PrivateProfile& settings, ImportFiles files = {});

  // Both passes, as the import button runs them: the text of `TxCromavel` first, then
  // the text of `TxNuvarel`. A first pass that stops ends the run: the second pass would
  // append to a catalogue that was not cleared. The whole run holds the catalogue's
  // RunLock, waiting up to `lockWaitMs` for another run or price save to end. True when
  // both passes ran to their end.
  bool Run(int lockWaitMs = RunLock::kDefaultWaitMs);

  // One pass over `caminho` (a folder text that file names are appended to as they
  // are). `ultimo` marks the last pass. True when the pass ran to its end, including,
  // on the last pass, the compaction.
  bool Importar(const QString& caminho, bool ultimo);

  // True when `path` is a regular file that can be opened for reading (a folder, a FIFO
  // or a device is not); lets the view handle pending events first.
  bool ExisteArquivo(const QString& path);

  // True when the run stopped because the view asked it to (ImportView::CancelRequested).
  bool Cancelled() const { return cancelled_; }

 private:
  struct ReferenceTable;
  struct ProductFile;

  bool RunPass(const QString& caminho, bool ultimo);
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

  // The way back (ImportWayBack.cpp): the copy of the catalogue and the run's mark before
  // the first table is touched, the pass's writes in one transaction, the cancel poll of
  // every row, the restore after a cancel and the removal of the mark when the run
  // completes.
  bool KeepWayBack(QString* message);
  bool BeginPassWrites(QString* message);
  bool EndPassWrites(bool ok, QString* message);
  bool SettleEmptiedTable(QString* why);
  bool StopRequested();
  bool EndCancelled();
  void FinishWayBack();
  bool wayBackKept_ = false;    // the copy is in place and the mark left, in this run
  bool olderCopyKept_ = false;  // the copy is the one from before an unfinished run
  bool cancelled_ = false;

  ImportView& view_;
  host::PrivateProfile& settings_;
  ImportFiles files_;
  Database db_;
  qint32 counter_ = 0;  // record counter of the running table import
  QMap<QString, int> refused_;  // field name to the number of values refused in the run
};

}  // namespace catalogue
