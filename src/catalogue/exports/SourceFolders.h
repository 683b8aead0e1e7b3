#pragma once
// The two export folders remembered in the suite's settings file: section "Tintas", keys
// "Arquivo Cromavel" and "Arquivo Nuvarel". Read when the program starts, written only
// after a complete import run.
#include <QString>

namespace host {
class PrivateProfile;
}

namespace catalogue {

struct SourceFolders {
  QString cromavel;
  QString nuvarel;
};

// "C:\Cromavel\" and "C:\Nuvarel\" on Windows; <home>/Cromavel/ and <home>/Nuvarel/ elsewhere.
SourceFolders DefaultSourceFolders();

// Each value as a reader with a buffer of 100 characters gets it (at most 99 characters).
SourceFolders ReadSourceFolders(const host::PrivateProfile& profile);

// Writes "Arquivo Cromavel", then "Arquivo Nuvarel", in one rewrite of the file. Nothing
// is written when the file exists but cannot be read or when a folder has a character
// the file cannot hold (host::PrivateProfile::WriteString); `error` then holds the
// Portuguese sentence for the user: the folders were not saved, in which file, and why.
bool WriteSourceFolders(host::PrivateProfile& profile, const SourceFolders& folders, QString* error = nullptr);

}  // namespace catalogue
