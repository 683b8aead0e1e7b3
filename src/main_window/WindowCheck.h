#pragma once
// The check of the exports that the window runs when "Importar" is pressed, before the
// import: on the import's own thread and progress labels ("Verificando ..."), the window
// painting and answering meanwhile. Exports in which nothing would be refused, lost or
// changed too much go straight on to the import; otherwise the user answers the check's
// dialog (CheckDialog.h).
#include <QString>

class QWidget;
class RunAnnouncer;

namespace window_check {

// True when the import goes on: the check found nothing to look at, the user chose to
// import anyway (never offered for files that cannot be an import at all), or the check
// could not run and the user chose to import without it.
// False when the user cancelled or the view asked the check to stop (the window closed).
// `view` shows the progress and is polled for a stop, as an import's view is; it tells a
// screen reader that the import runs from the check's start, and stops telling before a
// question, whose answer then returns the focus where the user was.
// When the check could not reach its end and the user chose not to import without it,
// `stopped` receives why.
bool ImportGoesOn(QWidget& window, RunAnnouncer& view, const QString& database, const QString& cromavel,
                  const QString& nuvarel, QString* stopped = nullptr);

}  // namespace window_check
