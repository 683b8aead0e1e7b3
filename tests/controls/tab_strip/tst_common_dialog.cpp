/*
 * Tests mCommonDialog's turning of bar-separated filters into Qt name filters, and its open-file
 * wrapper. The open-file rows replace the dialog, through ScopedOpenDialog, with a lambda that
 * records the title and filter it is given and answers with a path in a fresh temporary folder, or
 * a null string for "-". Each row first creates a.bmp and noext there, so rows that depend on
 * whether a name exists see the same files.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "controls/tab_strip/mCommonDialog.h"

class TestCommonDialog : public QObject {
  Q_OBJECT

 private slots:
  void makeFilterList_data();
  void makeFilterList();
  void showOpenDialog_data();
  void showOpenDialog();
};

void TestCommonDialog::makeFilterList_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("expected");
  QTest::newRow("pictures") << "All Picture Files|*.bmp;*.ico;*.gif"
                            << "All Picture Files (*.bmp *.ico *.gif)";
  QTest::newRow("two pairs") << "Bitmaps|*.bmp|All Files|*.*" << "Bitmaps (*.bmp);;All Files (*.*)";
  QTest::newRow("trailing bar") << "Icons|*.ico|" << "Icons (*.ico)";
  QTest::newRow("empty patterns skipped") << "Gifs|;*.gif;;" << "Gifs (*.gif)";
  QTest::newRow("description alone") << "Everything" << "Everything (*)";
  // With no description the result starts at the parenthesis, with no space before it.
  QTest::newRow("patterns without description") << "|*.png" << "(*.png)";
  QTest::newRow("empty") << "" << "";
}

void TestCommonDialog::makeFilterList() {
  QFETCH(QString, filter);
  QFETCH(QString, expected);
  QCOMPARE(mCommonDialog::MakeFilterList(filter), expected);
}

void TestCommonDialog::showOpenDialog_data() {
  QTest::addColumn<QString>("answer");  // relative to a temporary folder; "-" = cancel
  QTest::addColumn<QString>("defaultExt");
  QTest::addColumn<QString>("expected");  // relative to the folder; empty = nothing
  QTest::newRow("cancel") << "-" << "*.*" << "";
  QTest::newRow("chosen file") << "a.bmp" << "*.*" << "a.bmp";
  QTest::newRow("wildcard adds nothing") << "typed" << "*.*" << "typed";
  QTest::newRow("extension added to a typed name") << "typed" << "bmp" << "typed.bmp";
  QTest::newRow("star-dot form") << "typed" << "*.gif" << "typed.gif";
  // "noext" exists on disk and keeps its bare name, while the absent "typed" gets ".bmp" added.
  QTest::newRow("existing file without extension kept") << "noext" << "bmp" << "noext";
  QTest::newRow("name with extension kept") << "other.ico" << "bmp" << "other.ico";
  // The surrounding spaces are not trimmed from the returned name.
  QTest::newRow("spaces kept") << " spaced .bmp " << "*.*" << " spaced .bmp ";
}

void TestCommonDialog::showOpenDialog() {
  QFETCH(QString, answer);
  QFETCH(QString, defaultExt);
  QFETCH(QString, expected);
  QTemporaryDir dir;
  // Each data row gets its own QTemporaryDir, so the files are made again for every row.
  for (const char* name : {"a.bmp", "noext"}) {
    QFile f(dir.filePath(QLatin1String(name)));
    QVERIFY(f.open(QIODevice::WriteOnly));
  }
  QString seenTitle, seenFilter;
  // The lambda captures by reference, so seenTitle, seenFilter, answer and dir must outlive every
  // call made through it.
  mCommonDialog::ScopedOpenDialog dialog([&](QWidget*, const QString& title, const QString& filter) {
    seenTitle = title;
    seenFilter = filter;
    return answer == QLatin1String("-") ? QString() : dir.filePath(answer);
  });
  const QString result = mCommonDialog::ShowOpenDialog(QStringLiteral("Load Picture"),
                                                       QStringLiteral("Bitmaps|*.bmp"), defaultExt);
  QCOMPARE(seenTitle, QStringLiteral("Load Picture"));
  // The filter reaches the dialog already converted, as MakeFilterList would convert it.
  QCOMPARE(seenFilter, QStringLiteral("Bitmaps (*.bmp)"));
  // A cancel has to come back as a null QString, not as the folder's path.
  QCOMPARE(result, expected.isEmpty() ? QString() : dir.filePath(expected));
}

QTEST_MAIN(TestCommonDialog)
#include "tst_common_dialog.moc"
