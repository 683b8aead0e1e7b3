#pragma once
// The catalogue's five tables: the schema that `cromavel init` creates, and the check
// that a database given to the import has the tables and fields the import writes.
#include <QString>

namespace catalogue {

class Database;

// Creates a new catalogue file at `path` with the suite's five tables; refuses to touch
// a file that already exists.
bool CreateCatalogue(const QString& path, QString* error = nullptr);

// True when `db` has Tipos, Linhas, Montadora and Produtos with every field the import
// writes; otherwise `error` names what is missing.
bool CheckImportTables(Database& db, QString* error = nullptr);

}  // namespace catalogue
