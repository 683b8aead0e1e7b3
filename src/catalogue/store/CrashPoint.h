#pragma once
// Named moments of an import, a restore and their swap at which a test can have the
// process die at once (as a kill or a power loss would have it), wait for another
// process to try the catalogue, or find a step refused (as a full disk or a file system
// without hard links would have it), to show that the catalogue and its kept copies are
// then as they were or as they should be after. Unset, each costs one comparison.
//   TEVRA_CRASH_AT=moment          dies at `moment` ("Linhas:3": the third row of a table)
//   TEVRA_PAUSE_AT=moment          at `moment`, makes the file TEVRA_PAUSE_FILE and waits
//                                  (a minute at most) until it is removed
//   TEVRA_REFUSE_AT=step[,step...] the named steps fail as the system would refuse them
#include <QByteArray>

namespace catalogue {

// Ends the process without any cleanup when TEVRA_CRASH_AT names `moment` (or
// `moment:row` when `row` is given); waits when TEVRA_PAUSE_AT names it.
void CrashPoint(const char* moment, int row = -1);

// True when TEVRA_REFUSE_AT names `step`: the caller then fails as if the system had
// refused it.
bool RefusedAt(const char* step);

}  // namespace catalogue
