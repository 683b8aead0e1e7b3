#pragma once
// What tells one catalogue from another for the way back: a digest of the rows of the
// tables an import refills (RefilledTables), in the order they were written, each value
// with its type. Two catalogues with the same rows there have the same digest whatever
// their packaging prices, file size or page layout, so a copy that a restore and its
// undo, or the same import twice, would keep again is kept once; and a copy can be found
// again by what it holds, not by its place in the list. Not a cryptographic digest: it
// tells apart catalogues, it does not defend against someone forging one.
#include <QByteArray>
#include <QString>

struct sqlite3;

namespace catalogue {

// The digest (32 hexadecimal digits) of the refilled tables of the database `schema` of
// `db` ("main", or the name it is attached under); a table that is missing counts as
// empty. Empty on failure, with `error` saying why.
QByteArray CatalogueDigest(sqlite3* db, const char* schema = "main", QString* error = nullptr);

// The same for the database file at `path`, opened for reading only.
QByteArray CatalogueFileDigest(const QString& path, QString* error = nullptr);

}  // namespace catalogue
