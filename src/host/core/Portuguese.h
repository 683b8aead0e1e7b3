#pragma once
// The program, the tool and the designer speak Brazilian Portuguese whatever the
// machine's own language: pt-BR becomes the default locale (numbers, dates) and Qt's own
// texts (dialog buttons, context menus, standard dialogs) come from Qt's pt-BR catalogue.
class QCoreApplication;

namespace host {

// Sets the default locale and installs Qt's pt-BR translations into `app`, with the few
// texts Qt's catalogue lacks (QtTextsPortuguese.h). Returns false when Qt's catalogue is
// not installed (its texts then stay in Qt's own language).
bool InstallPortuguese(QCoreApplication& app);

}  // namespace host
