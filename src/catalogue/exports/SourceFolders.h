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

// The path of the export file `name` in `folder`, the folder as typed or saved: a folder
// typed without its final separator gets one, so "C:\Cromavel" finds "C:\Cromavel\Tipos.txt"
// as "C:\Cromavel\" does. An empty folder stays empty (the bare name, in the working
// directory). The text kept in the settings is the folder as typed, never this path.
QString FileInFolder(const QString& folder, const QString& name);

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
