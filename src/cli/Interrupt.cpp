#include "Interrupt.h"

#include <csignal>

#ifdef __unix__
#include <signal.h>
#endif

namespace interrupt {
namespace {

volatile std::sig_atomic_t g_received = 0;

// Only an assignment to a sig_atomic_t is safe inside a handler; all the work happens
// at the run's next row.
extern "C" void Record(int signal) { g_received = signal; }

}  // namespace

void Install() {
#ifdef __unix__
  struct sigaction action {};
  action.sa_handler = Record;
  sigemptyset(&action.sa_mask);
  // Reads of the export files go on where the signal found them.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
#else
  std::signal(SIGINT, Record);
  std::signal(SIGTERM, Record);
#endif
}

int Received() { return g_received; }

int ExitStatus() { return 128 + g_received; }

}  // namespace interrupt
