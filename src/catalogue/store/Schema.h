#pragma once
// The catalogue's five tables: the schema that `cromavel init` creates, and the check
// that a database given to the import has the tables and fields the import writes.
#include <QString>
#include <QStringList>

namespace catalogue {

class Database;

// The tables an import empties and fills again from the exports, in the order it fills
// them; every other table (the packaging prices, any table another program keeps) is
// carried over as it stands.
const QStringList& RefilledTables();

// Creates a new catalogue file at `path` with the suite's five tables; refuses to touch
// a file that already exists.
bool CreateCatalogue(const QString& path, QString* error = nullptr);

// True when `db` has Tipos, Linhas, Montadora and Produtos with every field the import
// writes; otherwise `error` names what is missing.
bool CheckImportTables(Database& db, QString* error = nullptr);

}  // namespace catalogue
