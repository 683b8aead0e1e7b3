/*
 * Qt Test suite for the designer property layer. It checks that designer::PropertiesOf and
 * FindProperty describe a control's design properties (name, kind, category, description,
 * read-only flag, enum choices). It checks that ReadProperty and WriteProperty act through those
 * descriptions and reject unknown names or values of the wrong type. It also checks that
 * ParseValue and FormatValue convert between typed values and editor text. Each test builds a
 * control on a host::RecordingHost, whose changed list is inspected after a write. The data-driven
 * tests pair each _data function with the fetching slot of the same name.
 */
#include <QtTest>

#include "controls/push_button/BotaoXP2.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "designer/DesignProperties.h"
#include "host/ControlHost.h"

using designer::DesignProperty;
using designer::PropertyKind;

// Registers PropertyKind with the meta-type system so it can be a QTest column type and a QFETCH
// target.
Q_DECLARE_METATYPE(PropertyKind)

class TestDesignProperties : public QObject {
  Q_OBJECT

 private slots:
  void buttonPropertiesFromItsDeclarations();
  void tabStripPropertiesFromItsTable();
  void writeChecksNameAndKind();
  void parseValue_data();
  void parseValue();
  void formatValue_data();
  void formatValue();
};

void TestDesignProperties::buttonPropertiesFromItsDeclarations() {
  host::RecordingHost host;
  host.SetUserMode(false);
  BotaoXP2 button(&host);
  const QList<DesignProperty> props = designer::PropertiesOf(&button);
  QStringList names;
  for (const DesignProperty& p : props) names << p.name;
  // Only the first name is compared, so the order that PropertiesOf returns is part of what is
  // tested, not just membership.
  QCOMPARE(names.first(), QStringLiteral("ButtonStyle"));
  QVERIFY(names.contains(QStringLiteral("HoverBackColor")));
  QVERIFY(!names.contains(QStringLiteral("geometry")));  // QWidget's own are not design properties
  struct Expect {
    const char* name;
    PropertyKind kind;
    const char* category;
    const char* description;
    bool readOnly;
  };
  // Empty category or description strings are expected for some entries, so FindProperty must
  // report them as empty rather than fill in a default. hwnd is the only read-only entry in this
  // table.
  const Expect expected[] = {
      {"Caption", PropertyKind::Text, "Appearance", "The caption of the button. Double pipe (||) is a line break.", false},
      {"Mode", PropertyKind::Integer, "", "Command button, check box or option button mode", false},
      {"Enabled", PropertyKind::Boolean, "Behavior", "Determines if events are fired for this button.", false},
      {"Font", PropertyKind::Font, "Font", "Font used to display the caption.", false},
      {"BackColor", PropertyKind::Color, "Appearance", "Button back color. See also ResetDefaultColors", false},
      {"Picture", PropertyKind::Picture, "", "The image used to display on the button.", false},
      {"hwnd", PropertyKind::Integer, "", "", true},
      {"HoverColorLocks", PropertyKind::Integer, "Behavior",
       "Can ensure the hover colors match the caption and back colors. Click for more options.", false},
      {"HoverForeColor", PropertyKind::Color, "Appearance",
       "Color of button caption's text when mouse is hovering over it. Affects the HoverLockColors property.", false},
  };
  const DesignProperty align = designer::FindProperty(&button, QStringLiteral("CaptionAlign"));
  QCOMPARE(align.choices.size(), 3);
  // Choice labels carry their value as a prefix: index 2 pairs value 2 with "2 - CapAlignCenter".
  QCOMPARE(align.choices[2], (QPair<int, QString>(2, QStringLiteral("2 - CapAlignCenter"))));
  QCOMPARE(designer::FindProperty(&button, QStringLiteral("ButtonShape")).choices.size(), 7);
  QVERIFY(designer::FindProperty(&button, QStringLiteral("FontStyle")).choices.isEmpty());  // a bit set
  // MousePointer is expected to have no choices either, even though it has a numeric value.
  QVERIFY(designer::FindProperty(&button, QStringLiteral("MousePointer")).choices.isEmpty());
  for (const Expect& e : expected) {
    const DesignProperty p = designer::FindProperty(&button, QLatin1String(e.name));
    QCOMPARE(p.name, QLatin1String(e.name));
    QCOMPARE(p.kind, e.kind);
    QCOMPARE(p.category, QLatin1String(e.category));
    QCOMPARE(p.description, QLatin1String(e.description));
    QCOMPARE(p.readOnly, e.readOnly);
  }
}

void TestDesignProperties::tabStripPropertiesFromItsTable() {
  host::RecordingHost host;
  xpFolioTab strip(&host);
  strip.InitNewInstance();
  // The lowercase "framecolor" still resolves, as "caption" does below, so name lookup ignores
  // case.
  QCOMPARE(designer::FindProperty(&strip, QStringLiteral("framecolor")).kind, PropertyKind::Color);
  QVERIFY(designer::FindProperty(&strip, QStringLiteral("NumberOfTabs")).readOnly);
  // The value is read after InitNewInstance, which the test expects to leave TabHeight at 22.
  QCOMPARE(designer::ReadProperty(&strip, QStringLiteral("TabHeight")).toInt(), 22);
  QVERIFY(designer::WriteProperty(&strip, QStringLiteral("ForeColorActive"), host::Rgb(1, 2, 3)));
  QCOMPARE(strip.ForeColorActive(), host::Rgb(1, 2, 3));
  // A successful write is expected to be reported to the host under the property's name.
  QVERIFY(host.changed.contains(QStringLiteral("ForeColorActive")));
  QFont f(QStringLiteral("Verdana"), 10);
  // A Font property accepts a QVariant holding a QFont; the button test below shows that a plain
  // string is refused.
  QVERIFY(designer::WriteProperty(&strip, QStringLiteral("Font"), QVariant::fromValue(f)));
  QCOMPARE(strip.Font().family(), QStringLiteral("Verdana"));
}

void TestDesignProperties::writeChecksNameAndKind() {
  host::RecordingHost host;
  host.SetUserMode(false);
  BotaoXP2 button(&host);
  button.InitNewInstance();
  QString error;
  // When the name is unknown, the optional error out-parameter is filled with a message.
  QVERIFY(!designer::WriteProperty(&button, QStringLiteral("NoSuchThing"), 1, &error));
  QVERIFY(!error.isEmpty());
  // Writing hdc is expected to fail.
  QVERIFY(!designer::WriteProperty(&button, QStringLiteral("hdc"), 1));
  // The value's type is checked against the property kind, so a QString cannot be written to a
  // Font property.
  QVERIFY(!designer::WriteProperty(&button, QStringLiteral("Font"), QStringLiteral("Arial")));
  QVERIFY(designer::WriteProperty(&button, QStringLiteral("caption"), QStringLiteral("&Ok")));
  QCOMPARE(button.Caption(), QStringLiteral("&Ok"));
  // An empty PictureRef is accepted for a Picture property.
  QVERIFY(designer::WriteProperty(&button, QStringLiteral("Picture"), QVariant::fromValue(host::PictureRef())));
}

void TestDesignProperties::parseValue_data() {
  QTest::addColumn<PropertyKind>("kind");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QVariant>("value");
  // Spaces around a number are trimmed. Text values, by contrast, keep them (see the text row).
  QTest::newRow("decimal") << PropertyKind::Integer << " 42 " << true << QVariant(42);
  QTest::newRow("negative") << PropertyKind::Integer << "-3" << true << QVariant(-3);
  QTest::newRow("hex colour") << PropertyKind::Color << "&H00FF00&" << true << QVariant(0x00FF00);
  // A value with the top bit set, 0x8000000F, still parses as the system colour constant.
  QTest::newRow("system colour") << PropertyKind::Color << "&H8000000F&" << true
                                 << QVariant(static_cast<int>(host::kColorButtonFace));
  // The &H prefix is case-insensitive and the closing & is optional; "ff" gives 255.
  QTest::newRow("hex without closing &") << PropertyKind::Color << "&hff" << true << QVariant(255);
  // Nine hex digits do not fit in 32 bits, so the value is rejected.
  QTest::newRow("hex too wide") << PropertyKind::Color << "&H100000000&" << false << QVariant();
  // 2147483648 is one more than the largest int, so it fails instead of wrapping.
  QTest::newRow("decimal too large") << PropertyKind::Integer << "2147483648" << false << QVariant();
  QTest::newRow("letters") << PropertyKind::Integer << "12px" << false << QVariant();
  QTest::newRow("empty number") << PropertyKind::Integer << "" << false << QVariant();
  QTest::newRow("true") << PropertyKind::Boolean << "true" << true << QVariant(true);
  // -1 counts as true, and the capitalised "False" is also accepted.
  QTest::newRow("-1") << PropertyKind::Boolean << "-1" << true << QVariant(true);
  QTest::newRow("False") << PropertyKind::Boolean << "False" << true << QVariant(false);
  QTest::newRow("yes") << PropertyKind::Boolean << "yes" << false << QVariant();
  QTest::newRow("text kept as typed") << PropertyKind::Text << " I&mportar " << true << QVariant(" I&mportar ");
  // Fonts cannot be entered as text, so parsing must fail with an error.
  QTest::newRow("font not typed") << PropertyKind::Font << "Arial" << false << QVariant();
}

void TestDesignProperties::parseValue() {
  QFETCH(PropertyKind, kind);
  QFETCH(QString, text);
  QFETCH(bool, ok);
  QFETCH(QVariant, value);
  QVariant parsed;
  QString error;
  QCOMPARE(designer::ParseValue(kind, text, &parsed, &error), ok);
  // Every failing row must also produce a non-empty error message.
  if (ok) QCOMPARE(parsed, value);
  else QVERIFY(!error.isEmpty());
}

void TestDesignProperties::formatValue_data() {
  QTest::addColumn<PropertyKind>("kind");
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<QString>("text");
  // A system colour is printed in &H..& form with the high bit set.
  QTest::newRow("system colour") << PropertyKind::Color << QVariant(static_cast<int>(host::kColorButtonText))
                                 << "&H80000012&";
  // Bytes are written blue first: 152=0x98, 80=0x50, 56=0x38, which gives &H00985038&.
  QTest::newRow("rgb colour") << PropertyKind::Color << QVariant(host::Rgb(56, 80, 152)) << "&H00985038&";
  QTest::newRow("true") << PropertyKind::Boolean << QVariant(true) << "True";
  // The placeholder labels for pictures and font styles are expected in Portuguese.
  QTest::newRow("no picture") << PropertyKind::Picture << QVariant::fromValue(host::PictureRef()) << "(Nenhuma)";
  QImage img(4, 4, QImage::Format_RGB32);
  QTest::newRow("bitmap") << PropertyKind::Picture << QVariant::fromValue(host::MakeBitmap(img)) << "(Bitmap)";
  QTest::newRow("icon") << PropertyKind::Picture << QVariant::fromValue(host::MakeIcon(img)) << "(Ícone)";
  QFont f(QStringLiteral("Verdana"));
  f.setPointSizeF(8.25);
  f.setBold(true);
  // A font is formatted as family, point size with "pt", and then the bold style name.
  QTest::newRow("font") << PropertyKind::Font << QVariant::fromValue(f) << "Verdana, 8.25pt, Negrito";
}

void TestDesignProperties::formatValue() {
  QFETCH(PropertyKind, kind);
  QFETCH(QVariant, value);
  QFETCH(QString, text);
  QCOMPARE(designer::FormatValue(kind, value), text);
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestDesignProperties)
#include "tst_design_properties.moc"
