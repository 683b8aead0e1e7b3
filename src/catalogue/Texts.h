/*
 * Holds fixed Portuguese messages and two builders that put a file or brand name into a fixed
 * sentence. They are inline variables and functions, so one definition serves every file that
 * includes this header.
 */
#pragma once
// The import's own texts, shown to the user exactly as they stand.
#include <QString>

namespace catalogue::texts {

inline const QString kLendoRegistro = QStringLiteral("Lendo registro");
inline const QString kExportsMissing = QStringLiteral("Os arquivos de importação da Cromavel não foram encontrados.");
// For example, "X.mdb" gives "Banco de dados - X.mdb - não foi encontrado."
inline QString DatabaseMissing(const QString& file) {
  return QStringLiteral("Banco de dados - ") + file + QStringLiteral(" - não foi encontrado.");
}
inline const QString kCompacting = QStringLiteral("Compactando a base de dados ...");
inline const QString kSuccess = QStringLiteral("Importação finalizada com sucesso !");
inline const QString kPricesSaved = QStringLiteral("Preços da embalagens gravados com sucesso.");
// ImportaProdutos passes the file's `quem`, giving for example "Importando produtos Importados
// ...".
inline QString ProductsTitle(const QString& quem) {
  return QStringLiteral("Importando produtos ") + quem + QStringLiteral(" ...");
}

}  // namespace catalogue::texts
