#pragma once
// How the window Converte reads to assistive technology, beyond what Qt's own widgets
// tell: the window is a window (busy while an import runs) whose decorative pictures and
// line are left out, each folder image is a push button with a Press action, and the
// import's record counter is a progress bar whose value is the record being read.
#include <QString>

class QLabel;
class QWidget;

namespace window_accessibility {

// Registers the accessibility factory of the window's parts (once per process); before
// the window is created, so that the window itself is read as one.
void Install();

// Leaves `w`, a child of the window, out of the window's accessible children.
void MarkDecorative(QWidget* w);

// Makes `counter` read as a progress bar named by its accessible name, its value the
// record number told last by SetProgressValue.
void MarkProgress(QLabel* counter);
// Sets the value of the progress bar `counter` and tells assistive technology.
void SetProgressValue(QLabel* counter, int value);
int ProgressValue(const QLabel* counter);
// Sets the maximum of the progress bar `counter` (0: not known, read as busy).
void SetProgressMaximum(QLabel* counter, int maximum);

// Marks the window busy or idle, telling assistive technology of a change.
void SetBusy(QWidget* window, bool busy);
bool IsBusy(const QWidget* window);

}  // namespace window_accessibility
