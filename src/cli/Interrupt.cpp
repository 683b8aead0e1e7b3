/*
 * Passes stop handling to the platform and turns the kind of request into an exit status.
 */
#include "Interrupt.h"

#include "host/core/Platform.h"

namespace interrupt {

using host::platform::StopRequest;

void Install() { host::platform::InstallStopHandler(); }

bool Received() { return host::platform::StopRequested() != StopRequest::None; }

int ExitStatus() {
  constexpr int kSigInt = 2, kSigTerm = 15;  // the same numbers on every system
  // Only Interrupt picks 2; any other kind, even none, gives 143.
  return 128 + (host::platform::StopRequested() == StopRequest::Interrupt ? kSigInt : kSigTerm);
}

}  // namespace interrupt
