#pragma once
// `cromavel check`: the dry run of an import over the two export folders.
#include <QStringList>

#include "catalogue/exports/SourceFolders.h"

namespace cli {
int Check(QStringList args);

// `cromavel import --check`: the same check before the import; kOk when the exports
// import as they stand, else kFailed after the findings and a closing note are printed.
int CheckBeforeImport(const catalogue::SourceFolders& folders);
}
