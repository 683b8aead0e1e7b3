// tevra-cromavel: the catalogue converter's window, working on the catalogue of the folder
// given on the command line, else of the current directory (the folder that holds
// Cromavel.mdb), else of the folder chosen last time.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <tevra/version.h>

#include "host/core/Platform.h"
#include "host/core/Portuguese.h"
#include "main_window/Converte.h"
#include "main_window/ProgramPictures.h"

// Sets the program's identity, then parses the command line. The two export options each write a
// file and end before any window exists, and only a run with at most one folder reaches the
// converter's window and the event loop.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tevra-cromavel"));
  QApplication::setApplicationVersion(QString::fromLatin1(tevra::kVersionString));
  QApplication::setDesktopFileName(QStringLiteral("tevra-cromavel"));
  // Before anything shows a text: Qt's own texts (dialog buttons, context menus, the
  // help below) come in Portuguese too.
  host::InstallPortuguese(app);

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Tevra - Cromavel: atualiza o catálogo de tintas Cromavel.mdb a partir das exportações da Cromavel e da "
      "Nuvarel e edita os preços das embalagens."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("PASTA"),
                               QStringLiteral("A pasta do catálogo Cromavel.mdb. Sem ela, a pasta atual ou, "
                                              "se não houver catálogo nela, a última pasta escolhida."),
                               QStringLiteral("[PASTA]"));
  QCommandLineOption form(QStringLiteral("form"),
                          QStringLiteral("Usa o desenho da janela gravado em ARQUIVO (feito com o tevra-designer)."),
                          QStringLiteral("ARQUIVO"));
  QCommandLineOption exportForm(QStringLiteral("export-form"),
                                QStringLiteral("Grava em ARQUIVO o desenho original da janela e termina."),
                                QStringLiteral("ARQUIVO"));
  QCommandLineOption exportIcon(QStringLiteral("export-icon"),
                                QStringLiteral("Grava em ARQUIVO o ícone do programa (PNG) e termina."),
                                QStringLiteral("ARQUIVO"));
  parser.addOption(form);
  parser.addOption(exportForm);
  // Still accepted when given; it is only left out of the help text.
  exportIcon.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(exportIcon);
  // Handles --help, --version and unknown options itself and ends the program there, so the checks
  // below see only accepted options.
  parser.process(app);

  // Checked before --export-icon, so when both are given only the form design is written.
  if (parser.isSet(exportForm)) {
    QFile out(parser.value(exportForm));
    // Ends with status 1 when the file can't be opened or the write reports an error; the message
    // carries the file name and Qt's error text.
    if (!out.open(QIODevice::WriteOnly) || out.write(Converte::BuiltInFormDesign()) < 0) {
      host::platform::WriteText(
          stderr,
          QStringLiteral("tevra-cromavel: não foi possível gravar %1 (%2)\n").arg(out.fileName(), out.errorString()));
      return 1;
    }
    return 0;
  }

  // The status follows whether the save succeeded, and unlike --export-form nothing is printed on
  // failure.
  if (parser.isSet(exportIcon)) return program_pictures::PaintCan(64).save(parser.value(exportIcon)) ? 0 : 1;

  const QStringList folders = parser.positionalArguments();
  // Status 2 marks a usage error, apart from the 1 of a failed export; the help text follows the
  // message.
  if (folders.size() > 1) {
    host::platform::WriteText(stderr,
                              QStringLiteral("tevra-cromavel: informe no máximo uma pasta.\n\n") + parser.helpText());
    return 2;
  }

  Converte::Options options;
  options.formDesignPath = parser.value(form);
  if (!folders.isEmpty()) options.catalogueFolder = folders.first();
  options.findCatalogue = true;
  Converte window(options);
  window.show();
  return app.exec();
}
