// The export line rules: CR ends a line, a LF right after it is skipped, a LF alone is
// text; the end of the file is tested after each record.
#include <QTemporaryDir>
#include <QtTest>

#include "TestSupport.h"
#include "catalogue/exports/LineReader.h"

using catalogue::LineReader;

class TestLineReader : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

  QString Write(const QByteArray& bytes) {
    const QString path = dir_.filePath(QStringLiteral("lines.txt"));
    testing::WriteFile(path, bytes);
    return path;
  }

  // Reads like the imports do: a record, then the end test.
  QList<QByteArray> ReadAll(const QString& path) {
    LineReader reader;
    QList<QByteArray> lines;
    if (!reader.Open(path)) return {"<open failed>"};
    QByteArrayView line;
    while (!reader.AtEnd()) {
      if (!reader.ReadLine(&line)) return {"<read failed>"};
      lines << line.toByteArray();
    }
    return lines;
  }

 private slots:
  void lines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("expected");
    using L = QList<QByteArray>;
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << L{"a", "b"};
    QTest::newRow("CR only") << QByteArray("a\rb\r") << L{"a", "b"};
    QTest::newRow("LF alone is text") << QByteArray("a\nb\r\n") << L{"a\nb"};
    QTest::newRow("last line without break") << QByteArray("a\r\nb") << L{"a", "b"};
    QTest::newRow("extra empty line at the end") << QByteArray("a\r\n\r\n") << L{"a", ""};
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << L{"a", "", "b"};
    QTest::newRow("LF only file") << QByteArray("\n") << L{"\n"};
    QTest::newRow("empty file") << QByteArray() << L{};
    QTest::newRow("bytes above 0x7F kept") << QByteArray("\xe7\x80\r\n") << L{"\xe7\x80"};
    // A CR as the buffer's last byte, with the LF in the next read.
    const QByteArray longLine(LineReader::kBufferBytes - 1, 'x');
    QTest::newRow("CR at the buffer's end") << QByteArray(longLine + "\r\nb\r\n") << L{longLine, "b"};
    const QByteArray longer(3 * LineReader::kBufferBytes + 7, 'y');
    QTest::newRow("line over several buffers") << QByteArray("a\r\n" + longer + "\r\nb") << L{"a", longer, "b"};
  }
  void lines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, expected);
    QCOMPARE(ReadAll(Write(bytes)), expected);
  }

  void overlongLineIsCut() {
    const QByteArray huge(LineReader::kMaxLineBytes + 5000, 'z');
    const auto lines = ReadAll(Write(huge + "\r\nnext\r\n"));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].size(), LineReader::kMaxLineBytes);
    QCOMPARE(lines[1], QByteArray("next"));
  }

  void readingPastTheEndFails() {
    LineReader reader;
    QVERIFY(reader.Open(Write({})));
    QVERIFY(reader.AtEnd());
    QByteArrayView line;
    QVERIFY(!reader.ReadLine(&line));
    QVERIFY(!reader.HasError());  // the end of the file, not a read error
  }

  void missingFile() {
    LineReader reader;
    QString error;
    QVERIFY(!reader.Open(dir_.filePath(QStringLiteral("none.txt")), &error));
    QVERIFY(!error.isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestLineReader)
#include "tst_line_reader.moc"
