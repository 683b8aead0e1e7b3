/*
 * Writes each text as UTF-8 and flushes at once, so both streams keep their order.
 */
#include "Console.h"

#include <cstdio>

namespace console {

void Out(const QString& text) {
  std::fputs(text.toUtf8().constData(), stdout);
  std::fflush(stdout);
}

void Err(const QString& text) {
  std::fputs(text.toUtf8().constData(), stderr);
  std::fflush(stderr);
}

}  // namespace console
