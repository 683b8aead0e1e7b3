/*
 * Runs the window program and the command-line tool as child processes under the C locale, one
 * data row per call. texts_data gives each row a program, its arguments and a fragment the output
 * must contain. texts runs the program and checks two things about its combined stdout and stderr:
 * the fragment is there, and testing::EnglishWords finds no English word in it. Every row uses the
 * same dir_ as its working folder and as its configuration and runtime folder.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "EnglishWords.h"

// `tevra-cromavel` and `cromavel` run with LANG=C: their help and their messages, Qt's
// and the system's texts among them, are Portuguese.
class TestProgramsPortuguese : public QObject {
  Q_OBJECT
 private slots:
  void texts_data();
  void texts();

 private:
  QTemporaryDir dir_;
};

void TestProgramsPortuguese::texts_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("expected");  // a part of what it prints
  // The program paths come from the TEVRA_WINDOW and TEVRA_CLI macros; each row passes one of them
  // to QProcess::start.
  const QString window = QStringLiteral(TEVRA_WINDOW), tool = QStringLiteral(TEVRA_CLI);
  QTest::newRow("window --help") << window << QStringList{"--help"} << "Opções:";
  QTest::newRow("window, two folders") << window << QStringList{"a", "b"} << "no máximo uma pasta";
  QTest::newRow("window, unknown option") << window << QStringList{"--nada"} << "nada";
  QTest::newRow("tool --help") << tool << QStringList{"--help"} << "Comandos:";
  QTest::newRow("tool prices --help") << tool << QStringList{"prices", "--help"} << "Uso: cromavel prices";
  // The tool runs in dir_, which starts empty, so it is expected to report that it found no
  // catalogue.
  QTest::newRow("tool without catalogue") << tool << QStringList{"prices"} << "não foi encontrado";
  QTest::newRow("tool ambiguous price") << tool << QStringList{"prices", "1.500", "2"} << "é ambíguo";
  QTest::newRow("tool unknown command") << tool << QStringList{"exportar"} << "comando desconhecido";
  QTest::newRow("tool import without catalogue") << tool << QStringList{"import", "/nada/a/", "/nada/b/"}
                                                << "não foi encontrado";
}

void TestProgramsPortuguese::texts() {
  QFETCH(QString, program);
  QFETCH(QStringList, args);
  QFETCH(QString, expected);
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // All three locale variables are set to C and LANGUAGE is removed, so no language setting of the
  // test machine can be what makes the output Portuguese.
  for (const char* name : {"LANG", "LC_ALL", "LC_MESSAGES"}) env.insert(name, "C");
  env.remove("LANGUAGE");
  // The offscreen platform lets the window program start without a display.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_CONFIG_HOME", dir_.path());
  env.insert("XDG_RUNTIME_DIR", dir_.path());
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(dir_.path());
  p.start(program, args);
  // A program still running after 30 seconds fails the row instead of stalling the suite.
  QVERIFY(p.waitForFinished(30000));
  // Help and error texts may go to either stream, so both are joined before checking.
  const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
  QVERIFY2(out.contains(expected), qPrintable(out));
  const QStringList english = testing::EnglishWords(out);
  // On failure the message lists the English words found, followed by the whole output.
  QVERIFY2(english.isEmpty(), qPrintable(english.join(u',') + "\n" + out));
}

QTEST_GUILESS_MAIN(TestProgramsPortuguese)
#include "tst_programs_portuguese.moc"
