#include "catalogue/store/CrashPoint.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtGlobal>
#include <cstdlib>

namespace catalogue {
namespace {

void PauseAt(const QByteArray& here) {
  static const QByteArray target = qgetenv("TEVRA_PAUSE_AT");
  if (target.isEmpty() || here != target) return;
  const QString flag = qEnvironmentVariable("TEVRA_PAUSE_FILE");
  if (flag.isEmpty()) return;
  QFile file(flag);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(here);
  file.close();
  QElapsedTimer waited;
  waited.start();
  while (QFile::exists(flag) && waited.elapsed() < 60000) QThread::msleep(10);
}

}  // namespace

void CrashPoint(const char* moment, int row) {
  static const QByteArray crash = qgetenv("TEVRA_CRASH_AT");
  static const bool pause = qEnvironmentVariableIsSet("TEVRA_PAUSE_AT");
  if (crash.isEmpty() && !pause) return;
  QByteArray here(moment);
  if (row >= 0) here += ':' + QByteArray::number(row);
  if (here == crash) std::_Exit(137);  // no destructor, no flush, no handler: as a kill
  if (pause) PauseAt(here);
}

bool RefusedAt(const char* step) {
  // Read each time: a test in one process refuses a different step in each case.
  const QByteArray refused = qgetenv("TEVRA_REFUSE_AT");
  return !refused.isEmpty() && refused.split(',').contains(QByteArray(step));
}

}  // namespace catalogue
