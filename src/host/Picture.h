#pragma once
// A picture as the controls hold it: a bitmap or an icon (icons and cursors carry
// their own transparency), shared by reference between the caller and the control.
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <memory>

namespace host {

// Kinds as the picture objects of the form engine number them.
enum class PictureKind { None = 0, Bitmap = 1, Metafile = 2, Icon = 3 };

class Picture {
 public:
  Picture(PictureKind kind, QImage image, bool cursor = false);

  PictureKind Kind() const { return kind_; }
  bool IsCursor() const { return cursor_; }
  const QImage& Image() const { return image_; }
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  // Size in HIMETRIC (hundredths of a millimetre) at 96 dots per inch, the unit in
  // which picture objects report their size.
  int WidthHimetric() const;
  int HeightHimetric() const;

 private:
  PictureKind kind_;
  QImage image_;
  bool cursor_;
};

using PictureRef = std::shared_ptr<const Picture>;

// Loads a picture file: .ico and .cur become icons, every other format Qt reads
// (bmp, gif, png, jpeg) a bitmap. Returns null and says why when it cannot.
PictureRef LoadPicture(const QString& path, QString* error = nullptr);
PictureRef MakeBitmap(const QImage& image);
PictureRef MakeIcon(const QImage& image, bool cursor = false);

// Form-design form: {"kind": "bitmap"|"icon"|"cursor", "png": base64}.
QJsonObject PictureToJson(const Picture& picture);
PictureRef PictureFromJson(const QJsonObject& json, QString* error = nullptr);

// Pixels <-> HIMETRIC at 96 dpi, rounded to the nearest unit.
int PixelsToHimetric(int pixels);
double HimetricToPixels(double himetric);

}  // namespace host

#include <QMetaType>
Q_DECLARE_METATYPE(host::PictureRef)
