#include "main_window/StatementPulse.h"

#include <sqlite3.h>

#include "host/core/Platform.h"

namespace statement_pulse {
namespace {

// The import run belongs to the catalogue library, which knows nothing of windows; its
// connections are opened inside the run. SQLite's automatic extensions are applied to
// every connection the process opens, so the progress handler reaches them all without
// the library's help. Between runs the handler finds no pulse and returns at once.
constexpr int kStepsPerCall = 4000;

std::function<void()>* g_pulse = nullptr;

int OnProgress(void*) {
  if (g_pulse) (*g_pulse)();
  return 0;  // never interrupts the statement
}

int OnConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_progress_handler(db, kStepsPerCall, &OnProgress, nullptr);
  return SQLITE_OK;
}

}  // namespace

Scope::Scope(std::function<void()> pulse) {
  // Registering the same entry point again has no effect.
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(&OnConnection));
  g_pulse = new std::function<void()>(std::move(pulse));
}

Scope::~Scope() {
  delete g_pulse;
  g_pulse = nullptr;
}

void StartWriteback(const QString& path) { host::platform::StartWriteback(path); }

}  // namespace statement_pulse
