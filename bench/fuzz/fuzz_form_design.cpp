// Fuzzes the stored form design and the property sets the controls read from it: the
// input is parsed as a form design; every stored property of every control is then read
// the ways the controls read them (integer, text, font, picture). Besides crash-freedom
// it checks:
//  - a design that reads is written back as one that reads, and writing and reading
//    that again changes nothing (the stored form is stable);
//  - a property reads back under its key spelled in another case;
//  - a name and a class are present on every control read.
#include <QGuiApplication>
#include <QJsonDocument>
#include <QString>
#include <cstdint>

#include "FuzzSupport.h"
#include "host/FormDesign.h"
#include "host/PropertyBag.h"

namespace {

// The same name with the case of its ASCII letters swapped (a full Unicode case change
// may change the length: "ß" becomes "SS").
QString SwapAsciiCase(QString s) {
  for (QChar& c : s) {
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    else if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
  }
  return s;
}

void ReadAll(const host::PropertyBag& bag) {
  for (const QString& key : bag.Keys()) {
    const QVariant v = bag.ReadProperty(key);
    FUZZ_CHECK(bag.Contains(SwapAsciiCase(key)), key);
    int32_t n = 0;
    host::PropertyBag::ToInt32(v, &n);
    if (host::PropertyBag::IsFont(v)) {
      const QFont font = v.value<QFont>();
      FUZZ_CHECK(font.pointSizeF() > 0, key);
    }
    if (const host::PictureRef picture = host::PropertyBag::ToPicture(v)) {
      FUZZ_CHECK(!picture->Image().isNull(), key);
      picture->WidthHimetric();
      picture->HeightHimetric();
    }
    (void)v.toString();
    host::SameValue(v, v);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Fonts need the GUI side of Qt; the offscreen platform needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  host::FormDesign design;
  QString error;
  if (!host::FormDesign::FromJson(json, &design, &error)) {
    FUZZ_CHECK(!error.isEmpty(), QStringLiteral("refused without a reason"));
    return 0;
  }
  for (const host::ControlDesign& c : design.controls) {
    FUZZ_CHECK(!c.name.isEmpty() && !c.className.isEmpty(), c.name);
    FUZZ_CHECK(design.Find(SwapAsciiCase(c.name)) != nullptr, c.name);
    ReadAll(c.properties);
  }

  const QByteArray first = design.ToJson();
  host::FormDesign again;
  FUZZ_CHECK(host::FormDesign::FromJson(first, &again, &error), error);
  FUZZ_CHECK(again.controls.size() == design.controls.size(), QString::fromUtf8(first));
  const QByteArray second = again.ToJson();
  FUZZ_CHECK(second == first, QString::fromUtf8(first) + QStringLiteral("\n---\n") + QString::fromUtf8(second));
  host::FormDesign third;
  FUZZ_CHECK(host::FormDesign::FromJson(second, &third, &error), error);
  FUZZ_CHECK(third.ToJson() == second, QString::fromUtf8(second));
  return 0;
}
