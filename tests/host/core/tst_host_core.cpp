// The cp1252 codec and the profile-file rules of "Tevra.ini".
#include <QTemporaryDir>
#include <QtTest>

#include "host/core/Cp1252.h"
#include "host/core/PrivateProfile.h"

using host::PrivateProfile;
namespace Cp1252 = host::Cp1252;

class TestHostCore : public QObject {
  Q_OBJECT

 private:
  // Every call writes the same Tevra.ini in `dir_`, truncating whatever an earlier row left there.
  // The open result is not checked.
  QString Write(const QByteArray& content) {
    const QString path = dir_.filePath(QStringLiteral("Tevra.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
    return path;
  }
  QByteArray Read(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  // Shared by every slot, and removed with the test object at the end of the run.
  QTemporaryDir dir_;

 private slots:
  // Bytes 0x80 to 0x9F map to other code points, for example 0x80 to U+20AC. An undefined byte
  // such as 0x81 maps to itself, and 0xA0 to 0xFF match Latin-1.
  void decodeBytes_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unicode");
    QTest::newRow("ascii") << 0x41 << 0x41;
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("S caron") << 0x8A << 0x0160;
    QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
    QTest::newRow("undefined 0x81 stays a control") << 0x81 << 0x81;
    QTest::newRow("no-break space") << 0xA0 << 0xA0;
    QTest::newRow("c cedilla") << 0xE7 << 0xE7;
    QTest::newRow("y diaeresis") << 0xFF << 0xFF;
  }
  void decodeBytes() {
    QFETCH(int, byte);
    QFETCH(int, unicode);
    QCOMPARE(int(Cp1252::ToUnicode(static_cast<unsigned char>(byte))), unicode);
  }

  // Each of the 256 bytes, the undefined ones included, decodes to exactly one character and
  // encodes back to the same byte.
  void everyByteRoundTrips() {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const QString text = Cp1252::Decode(all);
    QCOMPARE(text.size(), 256);
    // Starting at false proves that Encode sets the flag to true itself.
    bool lossless = false;
    QCOMPARE(Cp1252::Encode(text, &lossless), all);
    QVERIFY(lossless);
    // The UTF-8 fast path agrees with the QString path.
    std::string utf8;
    Cp1252::AppendUtf8(all, utf8);
    QCOMPARE(QByteArray::fromStdString(utf8), text.toUtf8());
  }

  void unmappableBecomesQuestionMark() {
    // Starting at true proves that Encode clears it. Here U+65E5 becomes '?' and the euro sign
    // becomes byte 0x80.
    bool lossless = true;
    QCOMPARE(Cp1252::Encode(u"a\u65E5b\u20AC", &lossless), QByteArray("a?b\x80"));
    QVERIFY(!lossless);
  }

  // Upper-casing stays inside the code page: 0x9A goes to 0x8A and 0xFF goes to 0x9F. Micro and
  // sharp s stay as they are, having no single-byte upper case.
  void upperCase_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("upper");
    QTest::newRow("a") << int('a') << int('A');
    QTest::newRow("digit") << int('1') << int('1');
    QTest::newRow("c cedilla") << 0xE7 << 0xC7;
    QTest::newRow("s caron") << 0x9A << 0x8A;
    QTest::newRow("y diaeresis to 0x9F") << 0xFF << 0x9F;
    QTest::newRow("micro has no upper case here") << 0xB5 << 0xB5;
    QTest::newRow("sharp s") << 0xDF << 0xDF;
  }
  void upperCase() {
    QFETCH(int, byte);
    QFETCH(int, upper);
    QCOMPARE(int(Cp1252::ToUpper(static_cast<unsigned char>(byte))), upper);
  }

  // With a size of 100, a value keeps at most 99 characters, so 120 are cut to 99 and 99 are kept.
  // Section and key match regardless of case. Quotes are stripped but the blanks inside them are
  // kept. The first of two equal sections wins, and lines starting with ';' are skipped.
  void readString_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const QString def = QStringLiteral("C:\\Cromavel\\");
    QTest::newRow("stored") << QByteArray("[Tintas]\r\nArquivo Cromavel=/dados/crom/\r\n") << "Tintas"
                            << "Arquivo Cromavel" << "/dados/crom/";
    QTest::newRow("case-insensitive") << QByteArray("[TINTAS]\r\narquivo cromavel=/x/\r\n") << "tintas"
                                      << "ARQUIVO CROMAVEL" << "/x/";
    QTest::newRow("blanks around key and value") << QByteArray("  [ Tintas ]\n  Arquivo Cromavel  =  /y/  \n")
                                                 << "Tintas" << "Arquivo Cromavel" << "/y/";
    QTest::newRow("quoted value") << QByteArray("[Tintas]\nArquivo Cromavel=\" /q/ \"\n") << "Tintas"
                                  << "Arquivo Cromavel" << " /q/ ";
    QTest::newRow("missing key") << QByteArray("[Tintas]\nOutra=1\n") << "Tintas" << "Arquivo Cromavel" << def;
    QTest::newRow("missing section") << QByteArray("[Outra]\nArquivo Cromavel=/z/\n") << "Tintas"
                                     << "Arquivo Cromavel" << def;
    // A key that appears only after the next section header does not belong to the empty Tintas
    // section, so the default is returned.
    QTest::newRow("key of another section") << QByteArray("[Tintas]\n[Outra]\nArquivo Cromavel=/z/\n") << "Tintas"
                                            << "Arquivo Cromavel" << def;
    QTest::newRow("first of two sections") << QByteArray("[Tintas]\nA=1\n[Tintas]\nA=2\n") << "Tintas" << "A"
                                           << "1";
    QTest::newRow("comment line") << QByteArray("[Tintas]\n;A=1\nA=2\n") << "Tintas" << "A" << "2";
    QTest::newRow("empty value") << QByteArray("[Tintas]\nA=\n") << "Tintas" << "A" << "";
    QTest::newRow("cp1252 text") << QByteArray("[Tintas]\nA=/Pasta \xe7\xe3o/\n") << "Tintas" << "A"
                                 << QStringLiteral("/Pasta ção/");
    QTest::newRow("120 characters cut to 99") << QByteArray("[Tintas]\nA=" + QByteArray(120, 'x') + "\n") << "Tintas"
                                              << "A" << QString(99, u'x');
    QTest::newRow("99 characters kept") << QByteArray("[Tintas]\nA=" + QByteArray(99, 'y') + "\n") << "Tintas" << "A"
                                        << QString(99, u'y');
  }
  void readString() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const PrivateProfile profile(Write(content));
    QCOMPARE(profile.GetString(section, key, QStringLiteral("C:\\Cromavel\\"), 100), expected);
  }

  // The default goes through the same rules as a stored value: "/def/  " loses its trailing
  // blanks, and a 150-character default is cut to 99.
  void missingFileGivesDefault() {
    const PrivateProfile profile(dir_.filePath(QStringLiteral("none/Tevra.ini")));
    QCOMPARE(profile.GetString(u"Tintas", u"A", QStringLiteral("/def/  "), 100), QStringLiteral("/def/"));
    QCOMPARE(profile.GetString(u"Tintas", u"A", QString(150, u'd'), 100), QString(99, u'd'));
  }

  // A new file and its missing folders are created with CRLF lines. The key is written in the
  // caller's case, replacing the old spelling. A new key goes after the section's last entry and
  // before the blank line. An LF file stays LF, and a missing final line break is added before the
  // new section.
  void writeKeepsTheRest_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("new file") << QByteArray() << QByteArray("[Tintas]\r\nArquivo Cromavel=/n/\r\n");
    QTest::newRow("replace value, keep others")
        << QByteArray("; suite\r\n[Geral]\r\nX=1\r\n[tintas]\r\narquivo cromavel=/old/\r\nOutra=2\r\n")
        << QByteArray("; suite\r\n[Geral]\r\nX=1\r\n[tintas]\r\nArquivo Cromavel=/n/\r\nOutra=2\r\n");
    QTest::newRow("add key after the section's last entry")
        << QByteArray("[Tintas]\r\nOutra=2\r\n\r\n[Geral]\r\nX=1\r\n")
        << QByteArray("[Tintas]\r\nOutra=2\r\nArquivo Cromavel=/n/\r\n\r\n[Geral]\r\nX=1\r\n");
    QTest::newRow("add section, LF file stays LF")
        << QByteArray("[Geral]\nX=1") << QByteArray("[Geral]\nX=1\n[Tintas]\nArquivo Cromavel=/n/\n");
  }
  void writeKeepsTheRest() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    // An empty row uses a path whose folders do not exist yet, so WriteString must create them.
    const QString path = before.isEmpty() ? dir_.filePath(QStringLiteral("sub/new/Tevra.ini")) : Write(before);
    PrivateProfile profile(path);
    QString error;
    QVERIFY2(profile.WriteString(u"Tintas", u"Arquivo Cromavel", u"/n/", &error), qPrintable(error));
    QCOMPARE(Read(path), after);
    QCOMPARE(profile.GetString(u"Tintas", u"Arquivo Cromavel", QString(), 100), QStringLiteral("/n/"));
  }

  // In code page 1252, ç and ã are written as bytes 0xE7 and 0xE3, and the euro sign as 0x80.
  // Reading the file back returns the original text.
  void writeUsesCodePage1252() {
    const QString path = Write({});
    PrivateProfile profile(path);
    QVERIFY(profile.WriteString(u"Tintas", u"Arquivo Nuvarel", u"/Pasta ção €/"));
    QVERIFY(Read(path).contains("=/Pasta \xe7\xe3o \x80/"));
    QCOMPARE(profile.GetString(u"Tintas", u"Arquivo Nuvarel", QString(), 100), QStringLiteral("/Pasta ção €/"));
  }

  // A text the code page cannot hold would be written as "?" and read back as another
  // one: the write is refused, naming the character, and the file stays as it was.
  void writeRefusesWhatTheCodePageCannotHold_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("named");
    QTest::newRow("value") << "Tintas" << "Arquivo Nuvarel" << "/home/ana/Краска/" << "\"К\"";
    // A character outside the basic plane is named whole in the message, not as one half of its
    // surrogate pair.
    QTest::newRow("value, outside the basic plane") << "Tintas" << "Arquivo Nuvarel" << "/tintas 🎨/" << "\"🎨\"";
    QTest::newRow("key") << "Tintas" << "Arquivo ✓" << "/x/" << "\"✓\"";
    QTest::newRow("section") << "Tintas ✓" << "A" << "/x/" << "\"✓\"";
  }
  void writeRefusesWhatTheCodePageCannotHold() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, named);
    const QByteArray before("[Geral]\r\nX=1\r\n[Tintas]\r\nArquivo Nuvarel=/velha/\r\n");
    const QString path = Write(before);
    PrivateProfile profile(path);
    QString error;
    // The first pair alone could be written. The refusal of the second pair leaves both unwritten,
    // which the file comparison below checks.
    QVERIFY(!profile.WriteStrings(section, {{QStringLiteral("Arquivo Cromavel"), QStringLiteral("/c/")}, {key, value}},
                                  &error));
    QVERIFY2(error.contains(QStringLiteral("tem o caractere %1, que Tevra.ini não pode guardar").arg(named)),
             qPrintable(error));
    QCOMPARE(Read(path), before);
  }

  // A value holding CR LF would start a new line, here a section header of its own. The write is
  // refused with a message, and the file stays unchanged.
  void writeRefusesLineBreaks() {
    const QString path = Write("[Tintas]\r\nA=1\r\n");
    PrivateProfile profile(path);
    QString error;
    QVERIFY(!profile.WriteString(u"Tintas", u"A", u"/x/\r\n[Outra]", &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(Read(path), QByteArray("[Tintas]\r\nA=1\r\n"));
  }
};

// Nothing here needs widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestHostCore)
#include "tst_host_core.moc"
