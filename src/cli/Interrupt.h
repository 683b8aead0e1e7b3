#pragma once
// Ctrl-C and SIGTERM during an import (on Windows Ctrl-C, Ctrl-Break and closing the
// console): the platform's handler only records the request; the run polls it once per
// row, stops, puts the catalogue back and the tool ends with the status a shell expects
// of a program stopped that way.
namespace interrupt {

// Installs the handler (host::platform::InstallStopHandler).
void Install();

// True once a stop was requested since Install().
bool Received();

// 130 after Ctrl-C (or Ctrl-Break), 143 after SIGTERM or a closed console: 128 + the
// number of the signal.
int ExitStatus();

}  // namespace interrupt
