#pragma once
// The copy of the catalogue kept before an import, so that the last import can be undone
// and its changes reported: "Cromavel.bak" beside the catalogue, one generation, itself
// an SQLite database with the catalogue's tables.
#include <QFileInfo>
#include <QString>

namespace catalogue {

// "Cromavel.mdb" -> "Cromavel.bak" in the same folder.
inline QString BackupPath(const QString& database) {
  const QFileInfo info(database);
  return info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".bak");
}

}  // namespace catalogue
