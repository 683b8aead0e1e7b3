#include "host/Fonts.h"

#include <QFont>
#include <QStringList>

namespace host {

void InstallProgramFonts() {
  // A substitute is looked up when a font is resolved, so this must run before the first
  // caption is measured; the static makes repeated calls free.
  static const bool done = [] {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")});
    return true;
  }();
  (void)done;
}

}  // namespace host
