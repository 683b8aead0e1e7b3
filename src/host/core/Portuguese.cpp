#include "host/core/Portuguese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "host/core/QtTextsPortuguese.h"

namespace host {

bool InstallPortuguese(QCoreApplication& app) {
  const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
  QLocale::setDefault(brazil);
  // qtbase_pt_BR covers the widgets' own texts; the translator lives as long as the
  // application object that uses it.
  auto* qt = new QTranslator(&app);
  const bool loaded = qt->load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (loaded)
    QCoreApplication::installTranslator(qt);
  else
    delete qt;
  // The few texts Qt's catalogue lacks; installed last, it is asked first.
  QCoreApplication::installTranslator(new QtTextsPortuguese(&app));
  return loaded;
}

}  // namespace host
