// The platform module where only Linux (and Unix) has it: the settings file under the
// user's configuration folder, the export folders in the home folder.
#include <QtTest>

#include "host/core/Platform.h"
#include "host/core/PrivateProfile.h"

// Checks on Unix where the suite's settings file and the default export folders are placed.
class TestPlatformUnix : public QObject {
  Q_OBJECT

 private slots:
  // An absolute `XDG_CONFIG_HOME` is used as given; a relative or unset one falls back to
  // `~/.config`.
  void settingsFile_data() {
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absolute XDG_CONFIG_HOME") << QByteArray("/tmp/cfg") << QStringLiteral("/tmp/cfg/Tevra.ini");
    QTest::newRow("relative is ignored") << QByteArray("cfg") << QDir::homePath() + "/.config/Tevra.ini";
    QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.config/Tevra.ini";
  }
  void settingsFile() {
    QFETCH(QByteArray, xdg);
    QFETCH(QString, expected);
    // The variable's value is saved here and put back after the checks.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    if (xdg.isEmpty()) {
      qunsetenv("XDG_CONFIG_HOME");
    } else {
      qputenv("XDG_CONFIG_HOME", xdg);
    }
    QCOMPARE(host::platform::SuiteSettingsFile().path, expected);
    // On Unix there is no fallback copy, so `redirected` stays empty.
    QVERIFY(host::platform::SuiteSettingsFile().redirected.isEmpty());
    // A default-built `PrivateProfile` uses the same file.
    QCOMPARE(host::PrivateProfile().Path(), expected);
    qputenv("XDG_CONFIG_HOME", saved);
  }

  void exportFoldersInTheHomeFolder() {
    // The folder is the home folder, then the brand's name, with a trailing slash.
    QCOMPARE(host::platform::DefaultExportFolder(QStringLiteral("Nuvarel")), QDir::homePath() + "/Nuvarel/");
  }
};

QTEST_GUILESS_MAIN(TestPlatformUnix)
#include "tst_platform_unix.moc"
