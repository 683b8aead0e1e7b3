#pragma once
// The catalogues kept by the last imports and restores, newest first: "Cromavel.bak"
// (the one `restore` and `report` use) and up to four older ones beside it, named with
// the date they were kept ("Cromavel-2026-12-13-103012.bak"). Each copy stays the old
// catalogue byte for byte; what it is (when and by what it was kept, the two folders of
// the import, its rows per table) lies in a description beside it ("Cromavel.bak.json"),
// written whole or not at all. A description that is missing, damaged or belongs to
// another file never hides a copy: the copy is then told by its file's date and its rows.
#include <QDateTime>
#include <QList>
#include <QString>
#include <utility>

#include "catalogue/store/CatalogueSwap.h"

namespace catalogue::history {

// Copies kept in all, the newest included.
inline constexpr int kKept = 5;

// What made a copy: the import or the restore that replaced that catalogue.
struct KeptBy {
  enum class Kind { Import, Restore };
  Kind kind = Kind::Import;
  QDateTime when;
  QString cromavelFolder, nuvarelFolder;  // of an import
};

struct Entry {
  int number = 0;  // 1 = newest
  QString path;    // the copy
  KeptBy keptBy;   // `when` is always set: from the description, else the name or the file's date
  bool described = false;  // false: no usable description; folders unknown
  QList<std::pair<QString, qint64>> tables;  // rows per table, in the catalogue's order
  QString unreadable;  // why the rows could not be read, when they could not

  qint64 Rows(const QString& table) const;
};

// The description beside `copy`.
QString DescriptionPath(const QString& copy);

// The kept copies of `database`, newest first. Row counts come from the descriptions,
// else from the copies themselves.
QList<Entry> List(const QString& database);

// "Importação" or "Restauração", as lists and messages name what kept a copy.
QString KindName(KeptBy::Kind kind);

// The step SwapIn takes once the catalogue it replaces is kept under a temporary name:
// the oldest copies beyond five go, "Cromavel.bak" moves aside under its date, and the
// new copy's description is written. Each step is whole or not done; a kill between two
// leaves every copy that was there except, at most, the oldest.
KeepStep Keeper(const QString& database, KeptBy keptBy);

}  // namespace catalogue::history
