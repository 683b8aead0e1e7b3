// The platform module where Windows behaves differently: a file held open by another
// program is not replaced (and stays whole), Ctrl-C arrives through the console's handler,
// the attributes of a replaced file are kept, and the settings file is where the suite's
// 32-bit programs find it.
#include <windows.h>

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "FileContents.h"
#include "host/core/Platform.h"

namespace platform = host::platform;
using file_contents::Read;
using file_contents::Write;

class TestPlatformWindows : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  QString Path(const QString& name) const { return dir_.filePath(name); }
  static std::wstring Wide(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

 private slots:
  void replaceOverAFileHeldOpen_data() {
    QTest::addColumn<QString>("holder");
    QTest::newRow("SQLite") << "sqlite";
    QTest::newRow("a program that shares reading only") << "share-read";
  }
  void replaceOverAFileHeldOpen() {
    QFETCH(QString, holder);
    const QString from = Path("CromNew.mdb"), to = Path("Cromavel.mdb");
    QFile::remove(from);
    QFile::remove(to);
    sqlite3* db = nullptr;
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (holder == "sqlite") {
      QCOMPARE(sqlite3_open_v2(platform::SqliteFileName(to).constData(), &db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
               SQLITE_OK);
      QCOMPARE(sqlite3_exec(db, "CREATE TABLE antigo (x); INSERT INTO antigo VALUES (1)", nullptr, nullptr, nullptr),
               SQLITE_OK);
    } else {
      Write(to, "antigo");
      handle = CreateFileW(Wide(to).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
      QVERIFY(handle != INVALID_HANDLE_VALUE);
    }
    const QByteArray before = Read(to);
    Write(from, "novo");

    QElapsedTimer waited;
    waited.start();
    platform::FileError error;
    QVERIFY(!platform::MoveReplacing(from, to, &error, 400));
    QVERIFY(waited.elapsed() >= 400);  // tried again before it gave up
    QVERIFY(error.inUse);
    QCOMPARE(error.why, QStringLiteral("o arquivo está aberto em outro programa"));
    QCOMPARE(Read(from), QByteArray("novo"));

    // Let go during the wait: the replacement goes through.
    QThread* release = QThread::create([&] {
      QThread::msleep(300);
      if (db) sqlite3_close(db);
      if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    });
    release->start();
    const bool replaced = platform::MoveReplacing(from, to, &error, 5000);
    release->wait();
    delete release;
    QVERIFY2(replaced, qPrintable(error.why));
    QCOMPARE(Read(to), QByteArray("novo"));
    QVERIFY(before.size() > 0);
  }

  void replacedFileKeepsItsAttributes() {
    const QString original = Path("Atributos.mdb"), copy = Path("Atributos-novo.mdb");
    Write(original, "antigo");
    Write(copy, "novo");
    QVERIFY(SetFileAttributesW(Wide(original).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    platform::FileError error;
    QVERIFY2(platform::TakeOverFile(original, copy, &error), qPrintable(error.why));
    const DWORD kept = GetFileAttributesW(Wide(copy).c_str());
    QVERIFY(kept & FILE_ATTRIBUTE_HIDDEN);
    QVERIFY(kept & FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(Wide(original).c_str(), FILE_ATTRIBUTE_NORMAL);
    QVERIFY(platform::RemoveFile(copy, &error));
  }

  void ctrlCReachesTheConsoleHandler() {
    // Ctrl-C goes to the processes of a console; under a test runner the test has none
    // of its own (its output goes to pipes, which stay as they are).
    FreeConsole();
    QVERIFY(AllocConsole());
    QCOMPARE(platform::StopRequested(), platform::StopRequest::None);
    platform::InstallStopHandler();
    QVERIFY(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    QTRY_COMPARE_WITH_TIMEOUT(platform::StopRequested(), platform::StopRequest::Interrupt, 5000);
    // Handled: the process goes on to stop in order.
  }

  void settingsFileWhereTheSuiteFindsIt() {
    wchar_t folder[MAX_PATH + 1] = {};
    QVERIFY(GetWindowsDirectoryW(folder, MAX_PATH + 1) > 0);
    const QString windows = QDir::fromNativeSeparators(QString::fromWCharArray(folder));
    const QString local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const platform::SettingsFile file = platform::SuiteSettingsFile();
    // The Windows folder itself, or its VirtualStore copy where Windows redirects the
    // suite's programs and that copy exists.
    const QString copy = local + "/VirtualStore" + windows.mid(2) + "/Tevra.ini";
    QVERIFY2(file.path.compare(windows + "/Tevra.ini", Qt::CaseInsensitive) == 0 ||
                 file.path.compare(copy, Qt::CaseInsensitive) == 0,
             qPrintable(file.path));
    QVERIFY(file.redirected.isEmpty() || file.redirected.compare(copy, Qt::CaseInsensitive) == 0);
  }

  // Where the brands' programs write their exports.
  void exportFoldersOnDriveC() {
    QCOMPARE(platform::DefaultExportFolder(QStringLiteral("Cromavel")), QStringLiteral("C:\\Cromavel\\"));
  }
};

QTEST_GUILESS_MAIN(TestPlatformWindows)
#include "tst_platform_windows.moc"
