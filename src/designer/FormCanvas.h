#pragma once
// The surface of the form being designed: the form's back colour with the designer's
// grid of dots, the live controls on it, and the selection frame drawn over them. It
// reports mouse presses, drags and double clicks at form coordinates; the controls
// themselves get no mouse input while they are designed.
#include <QPointer>
#include <QWidget>

namespace designer {

class FormCanvas : public QWidget {
  Q_OBJECT

 public:
  // Distance between the grid's dots, in pixels (120 twips).
  static constexpr int kGrid = 8;

  // The eight grab handles around a selected rectangle.
  enum class Handle { TopLeft, Top, TopRight, Left, Right, BottomLeft, Bottom, BottomRight };
  static QRect HandleRect(const QRect& selection, Handle handle);

  explicit FormCanvas(QWidget* parent = nullptr);

  void SetFormSize(const QSize& pixels);
  // Frames `control` (a widget on the surface, at any depth), or nothing.
  void SetSelection(QWidget* control);
  // Keeps the selection frame above controls added later.
  void RaiseSelection();
  // The frame drawn over the form, which is not part of the form.
  const QWidget* SelectionOverlay() const;

 signals:
  void Pressed(const QPoint& pos);
  void Dragged(const QPoint& pos);
  void Released(const QPoint& pos);
  void DoubleClicked(const QPoint& pos);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class SelectionFrame;
  SelectionFrame* frame_;
  QPointer<QWidget> selection_;
};

}  // namespace designer
