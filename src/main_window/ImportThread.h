#pragma once
// Runs an import off the window's thread, so that the window keeps painting and keeps
// answering the window system and a screen reader while it works (a long import used to
// sound like a hang). The run talks to the user only through its view; here that view
// is the window's own, reached from the run's thread: labels and cursor are handed over
// in order, the record counter a few dozen times a second, message boxes and the folder
// boxes' texts wait for the window's answer, and a cancel is read where it is set.
#include <functional>

#include "catalogue/run/ImportView.h"

class QWidget;

namespace import_thread {

// The shortest time between two counter values handed to the window.
constexpr int kCounterIntervalMs = 33;

// Runs `run` on a thread of its own with a view that passes every call on to `view` on
// this thread, and returns its result once it has ended. Meanwhile this thread goes on
// with its events; the clicks and keys meant for `window` are dropped, so nothing else
// starts or changes in the middle of a run, while its boxes, paint and a request to
// close it get through.
bool Run(QWidget& window, catalogue::ImportView& view, const std::function<bool(catalogue::ImportView&)>& run);

}  // namespace import_thread
