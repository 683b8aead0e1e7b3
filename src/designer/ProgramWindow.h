#pragma once
// The program's own window behind a design of it, so that the canvas shows what runs.
// The window is built by the program's own code and laid on the canvas; its fixed
// children (the background panel with its gradient, the paint can, the brand mark, the
// line, the pages with their labels, folder boxes and price boxes) stay where the window
// puts them and take neither the mouse nor the focus. The window's own custom controls
// are hidden: the designer's live controls of the same names take their places, in
// their stacking order, and carry the children that the window put on them.
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

#include "host/FormDesign.h"

class QWidget;

namespace designer {

class ProgramWindow {
 public:
  // The program's window for a design of its form name ("Converte"), built from that
  // design and laid on `canvas`; null for a form the program has no window for.
  static std::unique_ptr<ProgramWindow> Build(const host::FormDesign& design, QWidget* canvas);
  ~ProgramWindow();
  ProgramWindow(const ProgramWindow&) = delete;
  ProgramWindow& operator=(const ProgramWindow&) = delete;

  // The window: the surface that the form's own controls sit on.
  QWidget* Surface() const { return window_; }
  // Puts `control` where the window's own custom control `name` stands: same parent,
  // same stacking, and the window's children of that control moved onto it. False
  // (nothing done) when the window has no free custom control of that name and class.
  bool Adopt(const QString& name, QWidget* control);
  // Gives the borrowed children back, before `control` is destroyed.
  void Release(QWidget* control);
  // Loads the stored set of `control` into the window's own control in its place, so
  // that the window's code follows the design's changes (the page shown follows the tab
  // strip's selected tab).
  void Mirror(QWidget* control, const host::PropertyBag& bag);

 private:
  explicit ProgramWindow(QWidget* window);

  struct Place {
    QPointer<QWidget> original;  // the window's own control, hidden
    QPointer<QWidget> control;   // the designer's control in its place, or null
    QList<QPointer<QWidget>> children;
  };
  QPointer<QWidget> window_;
  QList<Place> places_;
};

}  // namespace designer
