#pragma once
// Ctrl-C (SIGINT) and SIGTERM during an import: the handler only records which signal
// came; the run polls it once per row, stops, puts the catalogue back and the tool ends
// with 128 + the signal's number, as a shell expects of a program stopped that way.
namespace interrupt {

// Installs the handlers for SIGINT and SIGTERM.
void Install();

// The signal received since Install(), or 0.
int Received();

// 128 + the signal received (130 for SIGINT, 143 for SIGTERM).
int ExitStatus();

}  // namespace interrupt
