#pragma once
// `cromavel report`: what the last import changed, from the catalogue and its copy kept
// before the import. Needs no application object but makes a GUI one to draw a PDF, so
// it is called before any other is made: with the command's arguments (after "report"),
// and the process's own argc and argv for that application object.
#include <QStringList>

namespace cli {
int Report(QStringList args, int argc, char** argv);
}
