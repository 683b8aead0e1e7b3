#include "catalogue/store/CrashPoint.h"

#include <QtGlobal>
#include <cstdlib>

namespace catalogue {

void CrashPoint(const char* moment, int row) {
  static const QByteArray target = qgetenv("TEVRA_CRASH_AT");
  if (target.isEmpty()) return;
  QByteArray here(moment);
  if (row >= 0) here += ':' + QByteArray::number(row);
  if (here == target) std::_Exit(137);  // no destructor, no flush, no handler: as a kill
}

}  // namespace catalogue
