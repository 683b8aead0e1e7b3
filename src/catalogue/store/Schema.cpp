#include "catalogue/store/Schema.h"

#include <QFile>
#include <QStringList>

#include "catalogue/store/Database.h"
#include "catalogue/store/Table.h"

namespace catalogue {
namespace {

// Declared sizes are the longest values the import produces. A reference table's
// description is the rest of its line, of any length, so it has no declared size.
constexpr const char* kSchema = R"sql(
CREATE TABLE Tipos (Codigo VARCHAR(1), Descricao TEXT);
CREATE TABLE Linhas (Codigo VARCHAR(4), Descricao TEXT);
CREATE TABLE Montadora (Codigo VARCHAR(3), Descricao TEXT);
CREATE TABLE Produtos (
  Tipo VARCHAR(1),
  Linha VARCHAR(4),
  Montadora VARCHAR(3),
  Descricao VARCHAR(45),
  Codigo VARCHAR(8),
  Pais VARCHAR(7),
  Ano VARCHAR(4),
  Observacao VARCHAR(34),
  DataUltima DATE,
  Preco DOUBLE
);
CREATE TABLE Embalagem (Lata CURRENCY, Galao CURRENCY);
)sql";

struct Required {
  const char* table;
  QStringList fields;
};

}  // namespace

const QStringList& RefilledTables() {
  static const QStringList tables = {QStringLiteral("Tipos"), QStringLiteral("Linhas"), QStringLiteral("Montadora"),
                                     QStringLiteral("Produtos")};
  return tables;
}

bool CreateCatalogue(const QString& path, QString* error) {
  // Claiming the name first makes "refuse an existing file" hold even against a file
  // that appears at the same moment.
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    if (error) {
      *error = QFile::exists(path) ? QStringLiteral("%1 já existe; nada foi alterado").arg(path)
                                   : QStringLiteral("não foi possível criar %1 (%2)").arg(path, file.errorString());
    }
    return false;
  }
  file.close();
  Database db;
  const bool ok = db.Open(path, error) && db.Execute("BEGIN", error) && db.Execute(kSchema, error) &&
                  db.Execute("COMMIT", error);
  db.Close();
  if (!ok) QFile::remove(path);
  return ok;
}

bool CheckImportTables(Database& db, QString* error) {
  const Required required[] = {
      {"Tipos", {"Codigo", "Descricao"}},
      {"Linhas", {"Codigo", "Descricao"}},
      {"Montadora", {"Codigo", "Descricao"}},
      {"Produtos",
       {"Tipo", "Linha", "Montadora", "Descricao", "Codigo", "Pais", "Ano", "Observacao", "DataUltima", "Preco"}},
  };
  for (const Required& r : required) {
    Table table;
    if (!table.Open(db, QString::fromLatin1(r.table), error)) return false;
    for (const QString& field : r.fields) {
      if (table.FieldIndex(field) < 0) {
        if (error) *error = QStringLiteral("a tabela %1 não tem o campo %2").arg(QString::fromLatin1(r.table), field);
        return false;
      }
    }
  }
  return true;
}

}  // namespace catalogue
