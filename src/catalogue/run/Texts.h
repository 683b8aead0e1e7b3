#pragma once
// The import's own texts, shown to the user exactly as they stand.
#include <QString>

namespace catalogue::texts {

inline const QString kLendoRegistro = QStringLiteral("Lendo registro");
inline const QString kExportsMissing = QStringLiteral("Os arquivos de importação da Cromavel não foram encontrados.");
inline QString DatabaseMissing(const QString& file) {
  return QStringLiteral("Banco de dados - ") + file + QStringLiteral(" - não foi encontrado.");
}
inline const QString kCompacting = QStringLiteral("Compactando a base de dados ...");
inline const QString kSuccess = QStringLiteral("Importação finalizada com sucesso !");
inline const QString kCatalogueUnchanged = QStringLiteral("O catálogo não foi alterado.");
inline const QString kPricesSaved = QStringLiteral("Preços da embalagens gravados com sucesso.");
inline QString ProductsTitle(const QString& quem) {
  return QStringLiteral("Importando produtos ") + quem + QStringLiteral(" ...");
}

// The closing note of a run in which the database refused single values of products
// (the products were written without them): `total` values, `fields` such as
// "Pais (5), Ano (2)".
inline QString RefusedValues(int total, const QString& fields) {
  return total == 1 ? QStringLiteral("Atenção: 1 valor recusado pelo banco de dados não foi gravado; o produto foi "
                                     "gravado sem ele. Campo: %1.")
                          .arg(fields)
                    : QStringLiteral("Atenção: %1 valores recusados pelo banco de dados não foram gravados; os "
                                     "produtos foram gravados sem eles. Campos: %2.")
                          .arg(total)
                          .arg(fields);
}

}  // namespace catalogue::texts
