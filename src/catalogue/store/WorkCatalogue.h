#pragma once
// The new catalogue of an import, built in a work file beside the catalogue
// ("CromNew.mdb") while the catalogue itself stays as it is: the work file gets the
// catalogue's whole schema and settings, the import writes the tables it refills into
// it, and at the end the rows of every other table are copied over as they stand. Only
// then is the work file swapped in (CatalogueSwap.h). Nobody opens the work file before
// that, so it is written without a journal on disk and without a flush per transaction;
// it is flushed once, at the end. Written in table order, it is compact as it stands.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "catalogue/store/Database.h"
#include "catalogue/store/WrittenDigest.h"

namespace catalogue {

class WorkCatalogue {
 public:
  WorkCatalogue() = default;
  ~WorkCatalogue();
  WorkCatalogue(const WorkCatalogue&) = delete;
  WorkCatalogue& operator=(const WorkCatalogue&) = delete;

  // Makes `work` (a file left there by a killed run is removed first) with the schema of
  // `database`, read in one read transaction of the engine (so a transaction that a
  // crashed program left half done is rolled back first): page size, text encoding,
  // user_version, application_id, every table, and the unique indexes and triggers of
  // `refilled`, the tables the import writes. The other indexes, triggers and views come
  // in Finish, after the rows.
  bool Create(const QString& database, const QString& work, const QStringList& refilled, QString* error = nullptr);

  // The connection the import writes through.
  Database& Db() { return db_; }

  // Says that the import has emptied `table` and refills it: Finish copies no rows into it.
  void NoteRefilled(const QString& table) { refilledNow_.insert(table.toCaseFolded()); }

  // Fills the tables it was made to refill with the rows of the same tables of the
  // database file `copy` (a kept copy), in their order and with their row ids, as a
  // restore brings them back. A column the copy lacks stays empty, one the catalogue no
  // longer has is left out, and a table the copy lacks stays empty.
  bool FillFrom(const QString& copy, QString* error = nullptr);

  // Completes the work file: copies from `database` the rows of every table the import
  // did not refill (in their order and with their row ids), builds the remaining indexes,
  // triggers and views, closes the file and gives it the mode and owner of `database`
  // on disk. The caller holds the catalogue so that no other program writes it meanwhile
  // (CatalogueSwap::Hold).
  bool Finish(QString* error = nullptr);

  // The digest of the refilled tables as they stand (CatalogueDigest.h): taken as the
  // rows were written when that saw every write, read from the file otherwise. Empty on
  // failure, with `error` saying why.
  QByteArray RowsDigest(QString* error = nullptr);
  // After Finish(): the rows of each refilled table (by its case-folded name) where they
  // were all seen as they were written; empty otherwise.
  const QHash<QString, qint64>& WrittenRows() const { return writtenRows_; }

  // Removes the work file (a cancelled run, a failure before the swap).
  void Discard();

  const QString& Path() const { return work_; }

 private:
  struct Entry {
    QString type;
    QString name;
    QString table;
    QString sql;
    bool made = false;
  };
  bool CopyKeptRows(QString* error);

  Database db_;
  WrittenDigest written_;
  QHash<QString, qint64> writtenRows_;
  QString database_;
  QString work_;
  QList<Entry> schema_;
  QSet<QString> refilledNow_;
  QStringList refilled_;
};

// The work file of `database`: `workName` beside the file the catalogue's name leads to
// (beside the target of a symbolic link), so that the swap stays on one file system.
QString WorkFilePath(const QString& database, const QString& workName);

}  // namespace catalogue
