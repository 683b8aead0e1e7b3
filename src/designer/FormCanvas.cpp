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
    constexpr int h = 6;
    const QRect r = target.adjusted(-h / 2, -h / 2, h / 2, h / 2);
    const int xs[] = {r.left() - h / 2, r.center().x() - h / 2, r.right() - h / 2};
    const int ys[] = {r.top() - h / 2, r.center().y() - h / 2, r.bottom() - h / 2};
    for (int x : xs)
      for (int y : ys)
        if (!(x == xs[1] && y == ys[1])) p.fillRect(QRect(x, y, h, h), QColor(0, 0, 128));
  }
};

FormCanvas::FormCanvas(QWidget* parent) : QWidget(parent), frame_(new SelectionFrame(this)) {
  setObjectName(QStringLiteral("FormCanvas"));
  setAutoFillBackground(false);
  setMouseTracking(false);
}

void FormCanvas::SetFormSize(const QSize& pixels) {
  setFixedSize(pixels.expandedTo(QSize(kGrid, kGrid)));
}

void FormCanvas::resizeEvent(QResizeEvent*) { frame_->setGeometry(rect()); }

void FormCanvas::RaiseSelection() { frame_->raise(); }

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
