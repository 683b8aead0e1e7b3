#include "host/Picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>
#include <cmath>

namespace host {

namespace {

// True when every chunk of the PNG data lies inside the data. The PNG decoder reserves
// (and fills) the size that a chunk declares before it finds the data short, so one
// corrupt length in a picture of a few hundred bytes would cost 2 GB of memory.
bool PngChunksFit(QByteArrayView png) {
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (png.size() < 8 || png.first(8) != QByteArrayView(kSignature, 8)) return false;
  for (qsizetype pos = 8; pos + 8 <= png.size();) {
    const qint64 length = qFromBigEndian<quint32>(png.data() + pos);
    if (length > png.size() - pos - 12) return false;  // 12: length, type and checksum
    if (png.sliced(pos + 4, 4) == QByteArrayView("IEND")) break;
    pos += 12 + length;
  }
  return true;
}

}  // namespace

Picture::Picture(PictureKind kind, QImage image, bool cursor)
    : kind_(kind), image_(std::move(image)), cursor_(cursor) {}

int Picture::WidthHimetric() const { return PixelsToHimetric(Width()); }
int Picture::HeightHimetric() const { return PixelsToHimetric(Height()); }

int PixelsToHimetric(int pixels) { return static_cast<int>(std::lround(pixels * 2540.0 / 96.0)); }
double HimetricToPixels(double himetric) { return himetric * 96.0 / 2540.0; }

PictureRef MakeBitmap(const QImage& image) {
  // Bitmaps have no alpha channel of their own; transparency comes from a mask colour.
  return std::make_shared<Picture>(PictureKind::Bitmap, image.convertToFormat(QImage::Format_RGB32));
}

PictureRef MakeIcon(const QImage& image, bool cursor) {
  return std::make_shared<Picture>(PictureKind::Icon,
                                   image.convertToFormat(QImage::Format_ARGB32), cursor);
}

PictureRef LoadPicture(const QString& path, QString* error) {
  QImageReader reader(path);
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("cur")) reader.setFormat("ico");  // same container as icons
  QImage image = reader.read();
  if (image.isNull()) {
    if (error) *error = QStringLiteral("%1: %2").arg(path, reader.errorString());
    return nullptr;
  }
  if (suffix == QLatin1String("ico") || suffix == QLatin1String("cur"))
    return MakeIcon(image, suffix == QLatin1String("cur"));
  return MakeBitmap(image);
}

QJsonObject PictureToJson(const Picture& picture) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.Image().save(&buffer, "PNG");
  QString kind = QStringLiteral("bitmap");
  if (picture.Kind() == PictureKind::Icon)
    kind = picture.IsCursor() ? QStringLiteral("cursor") : QStringLiteral("icon");
  return QJsonObject{{QStringLiteral("kind"), kind},
                     {QStringLiteral("png"), QString::fromLatin1(png.toBase64())}};
}

PictureRef PictureFromJson(const QJsonObject& json, QString* error) {
  const QByteArray png = QByteArray::fromBase64(json.value(QStringLiteral("png")).toString().toLatin1());
  QImage image;
  if (!PngChunksFit(png) || !image.loadFromData(png, "PNG")) {
    if (error) *error = QStringLiteral("picture data is not a PNG image");
    return nullptr;
  }
  const QString kind = json.value(QStringLiteral("kind")).toString();
  if (kind == QLatin1String("icon")) return MakeIcon(image);
  if (kind == QLatin1String("cursor")) return MakeIcon(image, true);
  return MakeBitmap(image);
}

}  // namespace host
