#pragma once
// A borderless picture box with persistent drawing: what is drawn on it goes into a
// backing image that the box repaints from, so the drawing stays until replaced.
// Coordinates of its drawing operations are twips, like the window's own layout.
#include <QImage>
#include <QWidget>
#include <cstdint>

class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr);

  // Back colour (OLE colour); clears the drawing to it.
  void SetBackColor(int32_t color);
  int32_t BackColor() const { return back_color_; }
  // A picture shown at the top-left corner, under the drawing.
  void SetPicture(const QImage& picture);

  // Inner size in twips.
  int ScaleWidth() const;
  int ScaleHeight() const;

  // Filled box whose border and fill have `color` (RGB), corners in twips. The box covers
  // the pixels whose top-left twip lies within [x1, x2) x [y1, y2).
  void FillBox(int x1, int y1, int x2, int y2, int32_t color);

  const QImage& Drawing() const { return drawing_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void Clear();
  void FitBacking();
  int32_t back_color_ = 0xFFFFFF;
  QImage picture_;
  QImage drawing_;
};
