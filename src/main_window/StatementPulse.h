#pragma once
// Keeps the window alive through a long single database statement (the compaction of a
// large catalogue): while a pulse is installed, every SQLite statement of the process
// calls it back every few thousand steps, on the thread that runs the statement.
#include <QString>
#include <functional>

namespace statement_pulse {

// Installs `pulse` for the lifetime of the object. The pulse must not touch the database.
class Scope {
 public:
  explicit Scope(std::function<void()> pulse);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

// Asks the system to start writing the file's changed pages to disk now, without
// waiting for them: a later flush of the file (a commit, the compaction's copy) then
// has little left to wait for. Does nothing where the system has no such request.
void StartWriteback(const QString& path);

}  // namespace statement_pulse
