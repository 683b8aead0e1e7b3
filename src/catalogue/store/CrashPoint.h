#pragma once
// Named moments of an import at which a test can have the process die at once, as a kill
// or a power loss would have it, to show that the catalogue is then either the old one or
// the new one. Set TEVRA_CRASH_AT to a moment's name ("Linhas:3" for the third row of a
// table); unset, a crash point costs one comparison.
#include <QByteArray>

namespace catalogue {

// Ends the process without any cleanup when TEVRA_CRASH_AT names `moment` (or
// `moment:row` when `row` is given).
void CrashPoint(const char* moment, int row = -1);

}  // namespace catalogue
