#pragma once
// `cromavel check`: the dry run of an import over the two export folders.
#include <QStringList>
#include <memory>

#include "catalogue/run/ImportView.h"

#include "catalogue/exports/SourceFolders.h"

namespace cli {
int Check(QStringList args);

// The terminal's view of `cromavel import`: with `check` (--check), the run's findings are
// printed once both folders are read, and exports in which something needs a look are
// not imported (the run throws its new catalogue away, after a closing note).
std::unique_ptr<catalogue::ImportView> ImportView(const catalogue::SourceFolders& folders, bool check);
}
