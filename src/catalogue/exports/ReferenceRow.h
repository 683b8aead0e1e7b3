#pragma once
// The reference tables of the catalogue and the file of the Cromavel export each is
// rebuilt from: one record a line, a code of N bytes, then the description. Shared by
// the import and the check of the exports.
#include <QByteArrayView>
#include <QString>

#include "catalogue/exports/ExportLine.h"

namespace catalogue {

struct ReferenceFile {
  QString table;
  QString file;
  int codeWidth;
};

inline const ReferenceFile kTiposFile{QStringLiteral("Tipos"), QStringLiteral("Tipos.txt"), 1};
inline const ReferenceFile kLinhasFile{QStringLiteral("Linhas"), QStringLiteral("Linhas.txt"), 4};
inline const ReferenceFile kMontadoraFile{QStringLiteral("Montadora"), QStringLiteral("Montador.txt"), 3};

// `Codigo`: the first N bytes, trimmed.
inline QByteArrayView ReferenceCode(QByteArrayView line, int codeWidth) {
  return TrimSpaces(Column(line, 1, codeWidth));
}
// `Descricao`: the rest of the line, trimmed.
inline QByteArrayView ReferenceDescription(QByteArrayView line, int codeWidth) {
  return TrimSpaces(Column(line, codeWidth + 1));
}

}  // namespace catalogue
