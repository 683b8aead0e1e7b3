#pragma once
// `cromavel report`: what the last import changed, from the catalogue and its copy kept
// before the import. Needs no application object but makes a GUI one to draw a PDF, so
// it is called with the process's arguments before any other is made.
namespace cli {
int Report(int argc, char** argv);
}
