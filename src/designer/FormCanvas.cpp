#include "designer/FormCanvas.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "host/SystemColors.h"

namespace designer {

// Draws the eight grab handles around the selected control; lets the mouse through.
class FormCanvas::SelectionFrame : public QWidget {
 public:
  explicit SelectionFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }
  QRect target;  // in the surface's coordinates; empty for no selection

 protected:
  void paintEvent(QPaintEvent*) override {
    if (target.isEmpty()) return;
    QPainter p(this);
    for (int i = 0; i <= static_cast<int>(Handle::BottomRight); ++i)
      p.fillRect(HandleRect(target, static_cast<Handle>(i)), QColor(0, 0, 128));
  }
};

QRect FormCanvas::HandleRect(const QRect& selection, Handle handle) {
  constexpr int h = 6;  // the handles sit just outside the selection, centred on its edges
  const int xs[] = {selection.left() - h, selection.center().x() - h / 2, selection.right() + 1};
  const int ys[] = {selection.top() - h, selection.center().y() - h / 2, selection.bottom() + 1};
  static const int kCol[] = {0, 1, 2, 0, 2, 0, 1, 2};
  static const int kRow[] = {0, 0, 0, 1, 1, 2, 2, 2};
  const int i = static_cast<int>(handle);
  return QRect(xs[kCol[i]], ys[kRow[i]], h, h);
}

FormCanvas::FormCanvas(QWidget* parent) : QWidget(parent), frame_(new SelectionFrame(this)) {
  setObjectName(QStringLiteral("FormCanvas"));
  // The form's own role, not the one of the area that scrolls it: the controls on it
  // take their colours from it as they do on a window of the program.
  setBackgroundRole(QPalette::Window);
  setAutoFillBackground(false);
  setMouseTracking(false);
  // A press on the form takes the keyboard from the browser's editors, so that the
  // designer's own keys (delete, undo) act on the form.
  setFocusPolicy(Qt::ClickFocus);
}

void FormCanvas::SetFormSize(const QSize& pixels) {
  setFixedSize(pixels.expandedTo(QSize(kGrid, kGrid)));
}

void FormCanvas::resizeEvent(QResizeEvent*) { frame_->setGeometry(rect()); }

void FormCanvas::RaiseSelection() { frame_->raise(); }

const QWidget* FormCanvas::SelectionOverlay() const { return frame_; }

void FormCanvas::SetSelection(QWidget* control) {
  if (selection_) selection_->removeEventFilter(this);
  selection_ = control;
  // The frame follows the control when it moves or is resized.
  if (control) control->installEventFilter(this);
  frame_->target = control ? QRect(control->mapTo(this, QPoint(0, 0)), control->size()) : QRect();
  frame_->raise();
  frame_->update();
}

bool FormCanvas::eventFilter(QObject* watched, QEvent* event) {
  if (watched == selection_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
    frame_->target = QRect(selection_->mapTo(this, QPoint(0, 0)), selection_->size());
    frame_->update();
  }
  return QWidget::eventFilter(watched, event);
}

void FormCanvas::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.fillRect(e->rect(), host::ToQColor(host::kColorButtonFace));
  p.setPen(Qt::black);
  const QRect r = e->rect();
  for (int y = (r.top() / kGrid) * kGrid; y <= r.bottom(); y += kGrid)
    for (int x = (r.left() / kGrid) * kGrid; x <= r.right(); x += kGrid) p.drawPoint(x, y);
}

void FormCanvas::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit Pressed(e->position().toPoint());
}

void FormCanvas::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() & Qt::LeftButton) emit Dragged(e->position().toPoint());
}

void FormCanvas::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit Released(e->position().toPoint());
}

void FormCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit DoubleClicked(e->position().toPoint());
}

}  // namespace designer
