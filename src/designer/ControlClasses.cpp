/*
 * Holds the designer's fixed registry of control classes, built once on first use, and a name
 * lookup that returns a pointer into that static list, which stays valid for the life of the
 * program.
 */
#include "designer/ControlClasses.h"

#include "controls/push_button/BotaoXP2.h"
#include "controls/tab_strip/xpFolioTab.h"

namespace designer {

const QList<ControlClass>& ControlClasses() {
  static const QList<ControlClass> classes{
      MakeControlClass<BotaoXP2>(QStringLiteral("BotaoXP2"), QSize(1215, 495)),
      MakeControlClass<xpFolioTab>(QStringLiteral("xpFolioTab"), QSize(3600, 2400),
                                   {QStringLiteral("Tabs"), QStringLiteral("StandardFont"),
                                    QStringLiteral("StandardColor")}),
  };
  return classes;
}

const ControlClass* FindControlClass(const QString& name) {
  for (const ControlClass& c : ControlClasses())
    if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

}  // namespace designer
