// Replacing a file in one step, also one that another program holds open: where the
// system will not replace it (Windows), the question set with AskWhileInUse decides
// whether to try again, and the file stays whole meanwhile. Hard links, or why there is
// none.
#include <sqlite3.h>

#include <QTemporaryDir>
#include <QtTest>

#include "TestSupport.h"
#include "catalogue/store/FileSync.h"
#include "host/core/Platform.h"

using catalogue::AskWhileInUse;
using catalogue::RenameOver;

class TestFileSync : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

  QString Path(const QString& name) const { return dir_.filePath(name); }

 private slots:
  void renameOverAFileHeldOpen_data() {
    QTest::addColumn<bool>("retry");
    QTest::newRow("the user closes the other program and tries again") << true;
    QTest::newRow("the user gives up") << false;
  }
  void renameOverAFileHeldOpen() {
    QFETCH(bool, retry);
    const QString from = Path("CromNew.mdb"), to = Path("Cromavel.mdb");
    QFile::remove(to);
    // Another program of the suite has the catalogue open, as SQLite opens it.
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open_v2(host::platform::SqliteFileName(to).constData(), &other,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "CREATE TABLE antigo (x)", nullptr, nullptr, nullptr), SQLITE_OK);
    const QByteArray old = testing::ReadFile(to);
    testing::WriteFile(from, "novo");
    QStringList asked;
    AskWhileInUse question([&](const QString& path) {
      asked << path;
      if (retry) {
        sqlite3_close(other);
        other = nullptr;
      }
      return retry;
    });
    QString error;
    const bool renamed = RenameOver(from, to, &error);
    sqlite3_close(other);
    if (host::platform::OpenFilesCanBeReplaced()) {
      QVERIFY2(renamed, qPrintable(error));
      QVERIFY(asked.isEmpty());
      QCOMPARE(testing::ReadFile(to), QByteArray("novo"));
      return;
    }
    QCOMPARE(asked, QStringList{to});
    QCOMPARE(renamed, retry);
    if (retry) {
      QCOMPARE(testing::ReadFile(to), QByteArray("novo"));
      QVERIFY(!QFile::exists(from));
    } else {
      QVERIFY2(error.contains(QStringLiteral("está aberto em outro programa")), qPrintable(error));
      QCOMPARE(testing::ReadFile(to), old);
      QCOMPARE(testing::ReadFile(from), QByteArray("novo"));
    }
  }

  void hardLink() {
    const QString existing = Path("Cromavel.mdb"), link = Path("Cromavel-ligado.mdb");
    testing::WriteFile(existing, "catalogo");
    QFile::remove(link);
    QString error;
    QVERIFY2(catalogue::MakeHardLink(existing, link, &error), qPrintable(error));
    QCOMPARE(testing::ReadFile(link), QByteArray("catalogo"));
    // A name that is taken: false, and why, for the caller that then copies.
    QVERIFY(!catalogue::MakeHardLink(existing, link, &error));
    QVERIFY2(error.startsWith(QStringLiteral("não foi possível criar ") + link + QStringLiteral(" (")),
             qPrintable(error));
  }
};

QTEST_GUILESS_MAIN(TestFileSync)
#include "tst_file_sync.moc"
