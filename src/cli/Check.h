#pragma once
// `cromavel check`: the dry run of an import over the two export folders.
#include <QStringList>

namespace cli {
int Check(QStringList args);
}
