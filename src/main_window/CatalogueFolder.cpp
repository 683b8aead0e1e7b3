/*
 * Keeps the catalogue folder in a PrivateProfile and picks where a folder dialog starts. Remember
 * stores the folder with native separators. Remembered reads it back cut to 1023 characters, or
 * empty when missing.
 */
#include "main_window/CatalogueFolder.h"

#include <QDir>
#include <QFileInfo>

#include "host/core/PrivateProfile.h"

namespace catalogue_folder {
namespace {
const QString kSection = QStringLiteral("Tintas");
const QString kKey = QStringLiteral("Pasta do Catalogo");
constexpr int kBufferSize = 1024;
}  // namespace

QString Remembered(const host::PrivateProfile& settings) {
  return settings.GetString(kSection, kKey, QString(), kBufferSize);
}

bool Remember(host::PrivateProfile& settings, const QString& folder, QString* error) {
  return settings.WriteString(kSection, kKey, QDir::toNativeSeparators(folder), error);
}

QString StartFolder(const QString& folderText) {
  if (!folderText.trimmed().isEmpty()) {
    QFileInfo info(QDir::cleanPath(QDir().absoluteFilePath(QDir::fromNativeSeparators(folderText.trimmed()))));
    // A folder that does not exist (yet) opens the dialog at the part of it that does.
    while (!info.isDir() && !info.isRoot() && info.filePath() != info.path()) info.setFile(info.path());
    if (info.isDir()) return info.absoluteFilePath();
  }
  return QDir::homePath();
}

}  // namespace catalogue_folder
