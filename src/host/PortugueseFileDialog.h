#pragma once
// Qt's own file dialog (the one drawn with widgets, shown where the platform offers no
// dialog of its own) as a Brazilian user reads it: the dates and sizes of its list
// written the way of the default locale (pt-BR, whatever the system's language; Qt's list
// writes them the system's way), its texts from the program's translations
// (Portuguese.h), and each column wide enough for its header and its cells.
class QFileDialog;

namespace host {

// Call after the dialog's options are set and before it is shown. A native dialog of the
// platform is left as it is: it speaks the system's language.
void MakePortuguese(QFileDialog& dialog);

}  // namespace host
