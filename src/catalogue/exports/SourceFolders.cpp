/*
 * Keeps the two export folders in the settings file through host::PrivateProfile. Reading falls
 * back to the platform's default folder for each key. Writing hands both keys over in one call and
 * turns a failure into a Portuguese message for the user. FileInFolder joins a folder and a file
 * name for opening, without changing what is stored.
 */
#include "catalogue/exports/SourceFolders.h"

#include <QDir>

#include "host/core/Platform.h"
#include "host/core/PrivateProfile.h"

namespace catalogue {
namespace {
const QString kSection = QStringLiteral("Tintas");
const QString kCromavelKey = QStringLiteral("Arquivo Cromavel");
const QString kNuvarelKey = QStringLiteral("Arquivo Nuvarel");
constexpr int kBufferSize = 100;
}  // namespace

QString FileInFolder(const QString& folder, const QString& name) {
  // QDir::separator() is '\' on Windows, so there both '/' and '\' count as a final separator.
  if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(QDir::separator())) return folder + name;
  return folder + QDir::separator() + name;
}

SourceFolders DefaultSourceFolders() {
  return {host::platform::DefaultExportFolder(QStringLiteral("Cromavel")),
          host::platform::DefaultExportFolder(QStringLiteral("Nuvarel"))};
}

SourceFolders ReadSourceFolders(const host::PrivateProfile& profile) {
  const SourceFolders defaults = DefaultSourceFolders();
  return {profile.GetString(kSection, kCromavelKey, defaults.cromavel, kBufferSize),
          profile.GetString(kSection, kNuvarelKey, defaults.nuvarel, kBufferSize)};
}

bool WriteSourceFolders(host::PrivateProfile& profile, const SourceFolders& folders, QString* error) {
  QString why;
  // Both keys go to WriteStrings together; its reason for a failure goes into the message, and
  // `error` is left untouched on success.
  if (profile.WriteStrings(kSection, {{kCromavelKey, folders.cromavel}, {kNuvarelKey, folders.nuvarel}}, &why))
    return true;
  if (error) {
    *error = QStringLiteral("As pastas de importação não foram gravadas em %1: %2. Continuam valendo as gravadas antes.")
                 .arg(QDir::toNativeSeparators(profile.Path()), why);
  }
  return false;
}

}  // namespace catalogue
