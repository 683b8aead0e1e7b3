#pragma once
// Pixel-for-pixel checks of a paint against a reference atlas: samples laid side by side in a
// grid of equal cells and compared cell by cell with a PNG painted before the painting changed.
#include <QImage>
#include <QList>
#include <QPainter>
#include <QStringList>
#include <QtTest>

#include "SystemTesting.h"

namespace reference_atlas {

// Where sample i stands: cells of one size, `columns` to a row, in reading order.
class Grid {
 public:
  Grid(QSize cell, int columns) : cell_(cell), columns_(columns) {}

  QRect Cell(int i) const {
    return QRect(QPoint((i % columns_) * cell_.width(), (i / columns_) * cell_.height()), cell_);
  }

  // The samples in their cells, on a background colour no paint uses, so that a sample smaller
  // than its cell still shows where it ends.
  QImage Compose(const QList<QImage>& samples) const {
    const int rows = (static_cast<int>(samples.size()) + columns_ - 1) / columns_;
    QImage atlas(columns_ * cell_.width(), rows * cell_.height(), QImage::Format_RGB32);
    atlas.fill(qRgb(1, 2, 3));
    QPainter p(&atlas);
    for (int i = 0; i < samples.size(); ++i) p.drawImage(Cell(i).topLeft(), samples[i]);
    return atlas;
  }

 private:
  QSize cell_;
  int columns_;
};

// With TEVRA_WRITE_REFERENCE=FILE.png set the atlas is written there and the test skipped (to
// paint a new reference); otherwise every cell must equal the reference's, and the first that
// does not is named. Meant as the last step of a test function: a failure or skip returns here.
inline void CheckAgainstReference(const Grid& grid, const QImage& atlas, const QString& referenceFile,
                                  const QStringList& names) {
  const QString write = qEnvironmentVariable("TEVRA_WRITE_REFERENCE");
  if (!write.isEmpty()) {
    QVERIFY(atlas.save(write, "PNG"));
    QSKIP("reference atlas written");
  }
  if (!testing::GlyphsAsInReferences())
    QSKIP("the reference atlas holds its captions as FreeType draws them on Linux; this system's glyphs differ");
  QImage reference(referenceFile);
  QVERIFY(!reference.isNull());
  reference = reference.convertToFormat(QImage::Format_RGB32);
  QCOMPARE(reference.size(), atlas.size());
  for (int i = 0; i < names.size(); ++i) {
    const QRect cell = grid.Cell(i);
    QVERIFY2(atlas.copy(cell) == reference.copy(cell), qPrintable(names[i]));
  }
}

}  // namespace reference_atlas
