#pragma once
// Keeps the window alive through a long single database statement (an index built
// after the rows of a large catalogue): while a pulse is installed, every SQLite statement of the process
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

}  // namespace statement_pulse
