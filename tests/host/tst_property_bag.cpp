/*
 * Checks a property store whose keys ignore letter case and whose JSON form keeps each value's
 * type. Writing a value equal to its default removes the key. Strings, 32-bit colours, bools,
 * fonts and bitmap or icon pictures survive a trip through JSON text. Unreadable pictures read
 * back as a picture value that holds none. ToInt32 accepts only values that fit 32 bits, taking a
 * number written unsigned as the same bit pattern.
 */
#include <QBuffer>
#include <QJsonDocument>
#include <QtTest>

#include "SystemTesting.h"
#include "host/PropertyBag.h"

using host::PropertyBag;

class TestPropertyBag : public QObject {
  Q_OBJECT
 private slots:
  void keysMatchWithoutCase();
  void defaultsAreLeftOut_data();
  void defaultsAreLeftOut();
  void jsonRoundTripKeepsTypes();
  void unsignedColourReadsAsSameBits();
  void badPictureReadsAsNone();
  void pictureWithOversizedChunkCostsNoMemory();
  void storedIntegers_data();
  void storedIntegers();
  void storedNumbersOutOfRange_data();
  void storedNumbersOutOfRange();
};

void TestPropertyBag::keysMatchWithoutCase() {
  PropertyBag bag;
  bag.WriteProperty("cBhover", 255);
  // Lookup ignores case, so any spelling of the key finds the value written under "cBhover".
  QCOMPARE(bag.ReadProperty("cBHover", 0).toInt(), 255);
  QCOMPARE(bag.ReadProperty("CBHOVER", 0).toInt(), 255);
  bag.WriteProperty("CBHover", 7);  // same key, other spelling: replaced, not added
  // The replaced entry keeps the spelling of the first write, so Keys still lists "cBhover" and
  // lists it once.
  QCOMPARE(bag.Keys(), QStringList{"cBhover"});
  QCOMPARE(bag.ReadProperty("cbhover").toInt(), 7);
  // A key never written yields the default passed to ReadProperty.
  QCOMPARE(bag.ReadProperty("missing", 42).toInt(), 42);
}

void TestPropertyBag::defaultsAreLeftOut_data() {
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<QVariant>("def");
  QTest::addColumn<bool>("stored");
  QTest::newRow("int equal") << QVariant(2) << QVariant(2) << false;
  QTest::newRow("int differs") << QVariant(0) << QVariant(2) << true;
  QTest::newRow("string equal") << QVariant(QString()) << QVariant(QString()) << false;
  QTest::newRow("string differs") << QVariant(QString("I&mportar")) << QVariant(QString()) << true;
  QTest::newRow("bool equal") << QVariant(true) << QVariant(true) << false;
  // An invalid QVariant as default matches no value, so even false is stored.
  QTest::newRow("no default: never left out") << QVariant(false) << QVariant() << true;
  // Two null pictures count as equal, so a missing picture written against a missing default is
  // left out.
  QTest::newRow("no picture equals none")
      << PropertyBag::PictureValue(nullptr) << PropertyBag::PictureValue(nullptr) << false;
  QTest::newRow("picture differs from none")
      << PropertyBag::PictureValue(host::MakeBitmap(QImage(2, 2, QImage::Format_RGB32)))
      << PropertyBag::PictureValue(nullptr) << true;
}

void TestPropertyBag::defaultsAreLeftOut() {
  QFETCH(QVariant, value);
  QFETCH(QVariant, def);
  QFETCH(bool, stored);
  PropertyBag bag;
  // The second write either replaces 123 or, when the value equals its default, removes the key,
  // so Contains reflects only the second write.
  bag.WriteProperty("Key", QVariant(123));  // an older value must not survive a default write
  bag.WriteProperty("Key", value, def);
  QCOMPARE(bag.Contains("key"), stored);
}

void TestPropertyBag::jsonRoundTripKeepsTypes() {
  QFont font("Verdana");
  font.setPointSizeF(8.25);
  font.setBold(true);
  font.setUnderline(true);
  QImage img(3, 2, QImage::Format_RGB32);
  img.fill(QColor(255, 0, 255));
  img.setPixel(1, 1, qRgb(10, 20, 30));

  PropertyBag bag;
  bag.WriteProperty("Caption", QString("I&mportar"));
  // 0x8000000F does not fit a signed int, so the cast gives a negative int32_t; the round trip
  // must give back the same bits.
  bag.WriteProperty("cBack", int32_t(0x8000000F));
  bag.WriteProperty("Value", false);
  bag.WriteProperty("Font", PropertyBag::FontValue(font));
  bag.WriteProperty("Image", PropertyBag::PictureValue(host::MakeBitmap(img)));
  // The icon is made from an ARGB32 copy of the image, and its Icon kind must survive the trip as
  // the bitmap's Bitmap kind does.
  bag.WriteProperty("mIcon", PropertyBag::PictureValue(host::MakeIcon(img.convertToFormat(QImage::Format_ARGB32))));

  const QByteArray text = QJsonDocument(bag.ToJson()).toJson();
  const PropertyBag back = PropertyBag::FromJson(QJsonDocument::fromJson(text).object());

  QCOMPARE(back.ReadProperty("caption").toString(), QString("I&mportar"));
  QCOMPARE(back.ReadProperty("cBack").toInt(), int32_t(0x8000000F));
  QCOMPARE(back.ReadProperty("Value").typeId(), QMetaType::Bool);
  QVERIFY(PropertyBag::IsFont(back.ReadProperty("Font")));
  const QFont f = back.ReadProperty("Font").value<QFont>();
  QCOMPARE(f.family(), QString("Verdana"));
  QCOMPARE(f.pointSizeF(), 8.25);
  QVERIFY(f.bold());
  QVERIFY(f.underline());
  QVERIFY(!f.italic());
  const host::PictureRef pic = PropertyBag::ToPicture(back.ReadProperty("Image"));
  QVERIFY(pic);
  QCOMPARE(pic->Kind(), host::PictureKind::Bitmap);
  // One pixel differs from the fill, so a matching pixel at (1, 1) shows the image data itself was
  // restored and not just its size.
  QCOMPARE(pic->Image().pixel(1, 1), qRgb(10, 20, 30));
  QCOMPARE(pic->Image().pixel(0, 0), qRgb(255, 0, 255));
  QCOMPARE(PropertyBag::ToPicture(back.ReadProperty("mIcon"))->Kind(), host::PictureKind::Icon);
}

void TestPropertyBag::unsignedColourReadsAsSameBits() {
  // 2147483666 is 0x80000012, above the int32 maximum; it reads back as the signed value with the
  // same bits, -2147483630.
  const auto bag = PropertyBag::FromJson(QJsonDocument::fromJson(R"({"cFore": 2147483666})").object());
  QCOMPARE(bag.ReadProperty("cFore").toInt(), int32_t(0x80000012));
}

void TestPropertyBag::badPictureReadsAsNone() {
  const auto bag = PropertyBag::FromJson(
      QJsonDocument::fromJson(R"({"Image": {"picture": {"kind": "bitmap", "png": "bm90IGEgcG5n"}}})").object());
  // The entry keeps its picture type although its PNG data does not decode.
  QVERIFY(PropertyBag::IsPicture(bag.ReadProperty("Image")));
  QVERIFY(!PropertyBag::ToPicture(bag.ReadProperty("Image")));
}

// A stored picture whose chunk claims 2 GB reads as none without the decoder reserving
// the claimed size (the peak memory of this process is measured around the read).
void TestPropertyBag::pictureWithOversizedChunkCostsNoMemory() {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QVERIFY(QImage(2, 2, QImage::Format_RGB32).save(&buffer, "PNG"));
  const QByteArray chunk = QByteArray::fromHex("7a000000") + "tEXtdate:2001";
  // IEND is always the last 12 bytes of a PNG: a zero length field, its type and its CRC.
  png.insert(png.size() - 12, chunk);  // before the closing IEND chunk
  const QByteArray json = R"({"Image": {"picture": {"kind": "bitmap", "png": ")" + png.toBase64() + R"("}}})";
  const long before = testing::PeakMemoryKb();
  const auto bag = PropertyBag::FromJson(QJsonDocument::fromJson(json).object());
  QVERIFY(!PropertyBag::ToPicture(bag.ReadProperty("Image")));
  // The limit is 256 × 1024 KB, 256 MB, far below the size the inserted chunk claims.
  QCOMPARE_LT(testing::PeakMemoryKb() - before, 256 * 1024);
}

void TestPropertyBag::storedIntegers_data() {
  QTest::addColumn<QVariant>("stored");
  QTest::addColumn<bool>("usable");
  QTest::addColumn<int>("value");
  QTest::newRow("int") << QVariant(22) << true << 22;
  QTest::newRow("colour written unsigned") << QVariant(qint64(0x80000012u)) << true << int(0x80000012);
  // 2.5 lies halfway between 2 and 3, and rounding to even gives 2.
  QTest::newRow("double rounds half to even") << QVariant(2.5) << true << 2;
  QTest::newRow("text of a number") << QVariant(QString(" 25 ")) << true << 25;
  QTest::newRow("text") << QVariant(QString("dois")) << false << 0;
  // 2^40 fits neither the signed nor the unsigned 32-bit range, so it is refused.
  QTest::newRow("beyond 32 bits") << QVariant(qint64(1) << 40) << false << 0;
  QTest::newRow("font") << PropertyBag::FontValue(QFont()) << false << 0;
  // A bool is refused although QVariant could turn it into 1.
  QTest::newRow("bool") << QVariant(true) << false << 0;
}

void TestPropertyBag::storedIntegers() {
  QFETCH(QVariant, stored);
  QFETCH(bool, usable);
  QFETCH(int, value);
  int32_t n = 0;
  QCOMPARE(PropertyBag::ToInt32(stored, &n), usable);
  if (usable) QCOMPARE(n, value);
}

// A number in a form design is kept as a 32-bit pattern only when it fits one (signed or
// written unsigned); any other, up to 1e300, is refused by the reader and stays refused
// after the design is written and read again.
void TestPropertyBag::storedNumbersOutOfRange_data() {
  QTest::addColumn<QByteArray>("number");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<int>("expected");
  QTest::newRow("lowest signed") << QByteArray("-2147483648") << true << int(0x80000000);
  // 4294967295 is 0xFFFFFFFF, whose signed reading is -1.
  QTest::newRow("highest unsigned") << QByteArray("4294967295") << true << -1;
  // A fraction read from JSON is cut toward zero, so 2.7 gives 2, where a stored double is
  // rounded.
  QTest::newRow("fraction cut") << QByteArray("2.7") << true << 2;
  QTest::newRow("beyond 32 bits") << QByteArray("5000000000") << false << 0;
  // One below the lowest int32 is refused, since the unsigned reading only extends the range
  // upward.
  QTest::newRow("below 32 bits") << QByteArray("-2147483649") << false << 0;
  QTest::newRow("beyond 64 bits") << QByteArray("1e30") << false << 0;
  QTest::newRow("far below") << QByteArray("-1e300") << false << 0;
}

void TestPropertyBag::storedNumbersOutOfRange() {
  QFETCH(QByteArray, number);
  QFETCH(bool, ok);
  QFETCH(int, expected);
  const auto bag = PropertyBag::FromJson(QJsonDocument::fromJson("{\"cBack\": " + number + "}").object());
  // Writing the read bag and reading it again must keep both accepted and refused numbers as they
  // were.
  const auto again = PropertyBag::FromJson(bag.ToJson());
  for (const PropertyBag* b : {&bag, &again}) {
    int32_t n = 0;
    QCOMPARE(PropertyBag::ToInt32(b->ReadProperty("cBack"), &n), ok);
    if (ok) QCOMPARE(n, expected);
  }
}

QTEST_MAIN(TestPropertyBag)
#include "tst_property_bag.moc"
