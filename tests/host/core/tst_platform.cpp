// The platform module as every system runs it: files replaced in one step, hard links,
// removal, the probe of export files and file names for SQLite (accented ones among them),
// and the rules of Windows that are plain computations: the command line and where the
// suite's settings file is.
#include <sqlite3.h>

#include <QTemporaryDir>
#include <QtTest>

#include "FileContents.h"
#include "host/core/Platform.h"
#include "host/core/PrivateProfile.h"

namespace platform = host::platform;
using file_contents::Read;
using file_contents::Write;

// Each test slot writes under the one temporary folder that `dir_` holds for the whole run, so
// files from earlier slots stay; the slots keep apart by using distinct names and subfolders.
class TestPlatform : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // Resolves a name under the temporary folder; the name may carry subfolders separated by "/".
  QString Path(const QString& name) const { return dir_.filePath(name); }

 private slots:
  // Each row gives the folder that holds both files and whether the target exists before the move;
  // the accented row checks that non-ASCII folder names pass through the move.
  void replaceFile_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("over an existing file") << "plain" << true;
    QTest::newRow("to a new name") << "new" << false;
    QTest::newRow("accented folder") << QStringLiteral("Exportações/João") << true;
  }
  void replaceFile() {
    QFETCH(QString, folder);
    QFETCH(bool, targetExists);
    // Both names sit in the same folder, so the move never crosses folders.
    const QString from = Path(folder + "/CromNew.mdb"), to = Path(folder + "/Cromavel.mdb");
    Write(from, "novo");
    // The old content is longer than "novo", so reading exactly "novo" afterwards shows the target
    // was replaced whole, with no tail of the old bytes left behind.
    if (targetExists) Write(to, "antigo, mais longo");
    platform::FileError error;
    QVERIFY2(platform::MoveReplacing(from, to, &error), qPrintable(error.why));
    QCOMPARE(Read(to), QByteArray("novo"));
    QVERIFY(!QFile::exists(from));
    // After the move, both the file and the folder holding it must flush without error.
    QVERIFY(platform::FlushFile(to));
    QVERIFY(platform::FlushFolder(QFileInfo(to).absolutePath()));
  }

  // Moving a source that does not exist fails with the Portuguese reason, is not reported as the
  // file being in use, and leaves the target's content as it was.
  void replaceFileFails() {
    Write(Path("fica.txt"), "fica");
    platform::FileError error;
    QVERIFY(!platform::MoveReplacing(Path("nada.txt"), Path("fica.txt"), &error));
    QCOMPARE(error.why, QStringLiteral("o arquivo não existe"));
    QVERIFY(!error.inUse);
    QCOMPARE(Read(Path("fica.txt")), QByteArray("fica"));
  }

  // Content written through the first name after linking is read back through the link, which
  // shows the two names share one file.
  void hardLinkSharesTheFile() {
    const QString existing = Path(QStringLiteral("ligação/Cromavel.mdb")),
                  link = Path(QStringLiteral("ligação/Cromavel.bak"));
    Write(existing, "um");
    platform::FileError error;
    QVERIFY2(platform::MakeHardLink(existing, link, &error), qPrintable(error.why));
    Write(existing, "dois");
    QCOMPARE(Read(link), QByteArray("dois"));
    // A name that is taken is not replaced.
    QVERIFY(!platform::MakeHardLink(existing, link, &error));
    QVERIFY(!error.why.isEmpty());
  }

  // A file without write permission must still be removed, and removing a name that is already
  // gone counts as success.
  void removeFile() {
    const QString path = Path("somente-leitura.txt");
    Write(path, "x");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
    platform::FileError error;
    QVERIFY2(platform::RemoveFile(path, &error), qPrintable(error.why));
    QVERIFY(!QFile::exists(path));
    QVERIFY(platform::RemoveFile(path, &error));  // already gone
  }

  // Only an existing readable regular file passes: a folder, a missing file and an empty path are
  // each refused.
  void probeOfExportFiles() {
    Write(Path(QStringLiteral("Exportações/America.txt")), "linha\r\n");
    QVERIFY(platform::IsReadableRegularFile(Path(QStringLiteral("Exportações/America.txt"))));
    QVERIFY(!platform::IsReadableRegularFile(Path(QStringLiteral("Exportações"))));
    QVERIFY(!platform::IsReadableRegularFile(Path(QStringLiteral("Exportações/Importa.txt"))));
    QVERIFY(!platform::IsReadableRegularFile(QString()));
  }

  // SQLite opens the name `SqliteFileName` gives it. The CREATE TABLE forces a write, so a
  // non-zero size seen through Qt's own path proves both sides name the same accented file.
  void sqliteTakesAccentedNames() {
    // A catalogue under C:\Users\João\ on Windows, whatever the ANSI code page.
    const QString db = Path(QStringLiteral("João/Exportações/Cromavel.mdb"));
    // `sqlite3_open_v2` makes no folders, so the folders are made here first.
    QVERIFY(QDir().mkpath(QFileInfo(db).absolutePath()));
    sqlite3* handle = nullptr;
    QCOMPARE(sqlite3_open_v2(platform::SqliteFileName(db).constData(), &handle,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_exec(handle, "CREATE TABLE t (x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);
    QVERIFY(QFileInfo(db).size() > 0);
  }

  // By these rows, a backslash followed by a closing quote stays in the argument. Two backslashes
  // followed by a quote give one backslash, so `"C:\Minhas Exportações\\"` yields `C:\Minhas
  // Exportações\`. Backslashes not followed by a quote stay as they are. A quote may open in the
  // middle of an argument. Tabs separate arguments, `""` gives an empty argument, and a trailing
  // space adds none.
  void windowsCommandLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("plain") << "cromavel.exe import a b" << QStringList{"cromavel.exe", "import", "a", "b"};
    QTest::newRow("folders with a final backslash")
        << QStringLiteral("cromavel import \"C:\\Exportações\\Cromavel\\\" \"C:\\Exportações\\Nuvarel\\\"")
        << QStringList{"cromavel", "import", QStringLiteral("C:\\Exportações\\Cromavel\\"),
                       QStringLiteral("C:\\Exportações\\Nuvarel\\")};
    QTest::newRow("doubled final backslash, as a quoting program writes it")
        << "\"C:\\Program Files\\x.exe\" \"C:\\Minhas Exportações\\\\\" b"
        << QStringList{"C:\\Program Files\\x.exe", QStringLiteral("C:\\Minhas Exportações\\"), "b"};
    QTest::newRow("backslashes inside are literal") << "x C:\\\\server\\a\\b" << QStringList{"x", "C:\\\\server\\a\\b"};
    QTest::newRow("quotes in the middle") << "x C:\\\"Minhas Exportações\"\\Cromavel"
                                          << QStringList{"x", QStringLiteral("C:\\Minhas Exportações\\Cromavel")};
    QTest::newRow("empty argument and tabs") << "x\t\"\"  12,50 " << QStringList{"x", "", "12,50"};
  }
  void windowsCommandLine() {
    QFETCH(QString, line);
    QFETCH(QStringList, args);
    QCOMPARE(platform::SplitWindowsCommandLine(line), args);
  }

  // Traced from the rows: without redirection the file is always in the Windows folder. With
  // redirection and an existing copy, the copy is the file itself. With redirection and no copy
  // yet, the Windows folder is used and `redirected` names the copy to fall back to.
  void windowsSettingsFile_data() {
    QTest::addColumn<QString>("windows");  // the Windows folder as the system names it
    QTest::addColumn<bool>("redirection");
    QTest::addColumn<bool>("copyExists");
    QTest::addColumn<QString>("path");        // "windows" or "copy"
    QTest::addColumn<QString>("redirected");  // "copy" or "" (nowhere)
    QTest::newRow("no redirection") << "C:\\Windows" << false << true << "windows"
                                    << "";
    QTest::newRow("redirection, no copy yet") << "C:\\Windows" << true << false << "windows"
                                              << "copy";
    QTest::newRow("redirection, copy made") << "C:\\Windows" << true << true << "copy"
                                            << "";
    QTest::newRow("another folder and drive") << "D:/WINNT" << true << true << "copy"
                                              << "";
  }
  void windowsSettingsFile() {
    QFETCH(QString, windows);
    QFETCH(bool, redirection);
    QFETCH(bool, copyExists);
    QFETCH(QString, path);
    QFETCH(QString, redirected);
    QTemporaryDir local;
    // The copy mirrors the Windows folder below its drive.
    const QString forward = QString(windows).replace(u'\\', u'/');
    // Drops the drive letter and colon: "D:/WINNT" gives "/WINNT", so the copy is
    // `<local>/VirtualStore/WINNT/Tevra.ini`.
    const QString belowDrive = forward.mid(2);
    const QString copy = local.path() + "/VirtualStore" + belowDrive + "/Tevra.ini";
    if (copyExists) Write(copy, "[Tintas]\r\n");
    const QString inWindows = forward + "/Tevra.ini";
    // Everything comes from the arguments, so this Windows rule runs as a plain computation on any
    // system.
    const platform::SettingsFile file = platform::VirtualStoreSettings(windows, local.path(), redirection, "Tevra.ini");
    QCOMPARE(file.path, path == "copy" ? copy : inWindows);
    QCOMPARE(file.redirected, redirected == "copy" ? copy : QString());
  }

  // The write that the blocked path refuses goes to the copy. The copy is then the profile's path,
  // and it holds a new section with CRLF line ends from which the value reads back.
  void refusedWriteGoesToTheRedirectedFile() {
    // The Windows folder refuses the write (here: its name is taken by a file, so no file
    // can be made in it); the copy takes the old settings with the change.
    const QString windows = Path("Windows");
    Write(windows, "not a folder");
    const QString blocked = windows + "/Tevra.ini";
    const QString copy = Path("VirtualStore/Windows/Tevra.ini");
    host::PrivateProfile settings(platform::SettingsFile{blocked, copy});
    QVERIFY(settings.WriteString(u"Tintas", u"Arquivo Cromavel", u"C:\\Cromavel\\"));
    QCOMPARE(settings.Path(), copy);
    QCOMPARE(Read(copy), QByteArray("[Tintas]\r\nArquivo Cromavel=C:\\Cromavel\\\r\n"));
    QCOMPARE(settings.GetString(u"Tintas", u"Arquivo Cromavel", {}, 100), QStringLiteral("C:\\Cromavel\\"));

    // Where the Windows folder takes the write, the copy is never made.
    const QString open = Path("Aberta/Tevra.ini");
    // The existing key stays in place and the new one is appended after it in the same section.
    Write(open, "[Tintas]\r\nArquivo Nuvarel=N\\\r\n");
    host::PrivateProfile direct(platform::SettingsFile{open, Path("Aberta-copia/Tevra.ini")});
    QVERIFY(direct.WriteString(u"Tintas", u"Arquivo Cromavel", u"C\\"));
    QCOMPARE(direct.Path(), open);
    QCOMPARE(Read(open), QByteArray("[Tintas]\r\nArquivo Nuvarel=N\\\r\nArquivo Cromavel=C\\\r\n"));
    // The fallback copy is made only when the first path refuses the write.
    QVERIFY(!QFile::exists(Path("Aberta-copia/Tevra.ini")));
  }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
