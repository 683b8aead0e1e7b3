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

  // A line past the reader's limit is refused whole, never handed out cut to a shorter
  // one; a reader that goes on finds the next line as it is.
  void overlongLine_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("expected");  // "<too long N>" for a refused line
    using L = QList<QByteArray>;
    const qsizetype max = LineReader::kMaxLineBytes;
    const QByteArray atLimit(max, 'z');
    const QByteArray over(max + 1, 'z');
    const QByteArray far(max + 5000, 'z');
    QTest::newRow("at the limit") << QByteArray(atLimit + "\r\nnext\r\n") << L{atLimit, "next"};
    QTest::newRow("one byte over") << QByteArray(over + "\r\nnext\r\n")
                                   << L{"<too long " + QByteArray::number(max + 1) + ">", "next"};
    QTest::newRow("far over, between lines")
        << QByteArray("first\r\n" + far + "\r\nnext")
        << L{"first", "<too long " + QByteArray::number(max + 5000) + ">", "next"};
    QTest::newRow("over, the last line without a break")
        << QByteArray("first\r" + over) << L{"first", "<too long " + QByteArray::number(max + 1) + ">"};
  }
  void overlongLine() {
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, expected);
    LineReader reader;
    QVERIFY(reader.Open(Write(bytes)));
    QList<QByteArray> lines;
    QByteArrayView line;
    while (!reader.AtEnd()) {
      if (reader.ReadLine(&line)) {
        lines << line.toByteArray();
        continue;
      }
      QVERIFY(reader.HasError());
      QVERIFY2(reader.ErrorString().contains(QStringLiteral("mais que o limite de 1.048.576 bytes por linha")),
               qPrintable(reader.ErrorString()));
      // Nothing more is read until the caller decides to go on.
      QVERIFY(reader.AtEnd());
      QVERIFY(!reader.ReadLine(&line));
      lines << "<too long " + QByteArray::number(reader.TooLongLine()) + ">";
      reader.SkipTooLongLine();
      QVERIFY(!reader.HasError());
    }
    QCOMPARE(lines, expected);
    QVERIFY(!reader.HasError());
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
