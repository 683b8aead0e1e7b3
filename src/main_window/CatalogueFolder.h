#pragma once
// The folder of the catalogue that the window works on, when it is not the folder the
// program was started in: the one a person chose once is remembered in "Tevra.ini"
// (section "Tintas", key "Pasta do Catalogo", the window's own key beside the suite's).
#include <QString>

namespace host {
class PrivateProfile;
}

namespace catalogue_folder {

// The remembered folder, or an empty text.
QString Remembered(const host::PrivateProfile& settings);
bool Remember(host::PrivateProfile& settings, const QString& folder, QString* error = nullptr);

// Where a folder dialog for `folderText` opens: that folder, or its nearest existing
// parent, or the home folder.
QString StartFolder(const QString& folderText);

}  // namespace catalogue_folder
