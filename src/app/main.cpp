// tevra-cromavel: the catalogue converter's window, working in the current directory
// (the folder that holds Cromavel.mdb).
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <tevra/version.h>

#include "main_window/Converte.h"
#include "main_window/ProgramPictures.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tevra-cromavel"));
  QApplication::setApplicationVersion(QString::fromLatin1(tevra::kVersionString));
  QApplication::setDesktopFileName(QStringLiteral("tevra-cromavel"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Tevra - Cromavel: rebuilds the paint catalogue Cromavel.mdb "
                                                  "of the current folder from the brands' exports."));
  parser.addHelpOption();
  parser.addVersionOption();
  QCommandLineOption form(QStringLiteral("form"), QStringLiteral("Use the window design in FILE (made with tevra-designer)."),
                          QStringLiteral("FILE"));
  QCommandLineOption exportForm(QStringLiteral("export-form"),
                                QStringLiteral("Write the window's built-in design to FILE and quit."), QStringLiteral("FILE"));
  QCommandLineOption exportIcon(QStringLiteral("export-icon"), QStringLiteral("Write the program's icon to FILE (PNG) and quit."),
                                QStringLiteral("FILE"));
  parser.addOption(form);
  parser.addOption(exportForm);
  exportIcon.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(exportIcon);
  parser.process(app);

  if (parser.isSet(exportForm)) {
    QFile out(parser.value(exportForm));
    if (!out.open(QIODevice::WriteOnly) || out.write(Converte::BuiltInFormDesign()) < 0) {
      qCritical("%s: %s", qPrintable(out.fileName()), qPrintable(out.errorString()));
      return 1;
    }
    return 0;
  }

  if (parser.isSet(exportIcon)) return program_pictures::PaintCan(64).save(parser.value(exportIcon)) ? 0 : 1;

  Converte::Options options;
  options.formDesignPath = parser.value(form);
  Converte window(options);
  window.show();
  return app.exec();
}
