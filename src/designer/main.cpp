// tevra-designer: the form designer of the Tevra Cromavel window's custom controls.
//   tevra-designer [FORM.json] [--screenshot FILE.png]
// With --screenshot the first tab strip is selected, its property sheet opened, the
// window and the sheet saved to FILE.png, and the program ends.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <cstdio>

#include "designer/DesignerWindow.h"
#include "designer/FormDocument.h"
#include "designer/PropertyBrowser.h"
#include "designer/PropertySheet.h"
#include "host/Messages.h"
#include "host/core/Platform.h"
#include "host/core/Portuguese.h"

namespace {

int Screenshot(designer::DesignerWindow& window, const QString& file) {
  designer::FormDocument* doc = window.Document();
  QWidget* target = nullptr;
  for (QWidget* c : doc->Controls())
    if (c->inherits("xpFolioTab")) target = c;
  if (!target) target = doc->AddControl(QStringLiteral("xpFolioTab"));
  doc->Select(target);
  designer::PropertySheet* sheet = window.MakePropertySheet(target);
  window.resize(1120, 470);
  sheet->show();
  // Beside the form, so that the form's controls stay in view.
  const QPoint formRight = doc->Canvas()->mapTo(&window, QPoint(doc->Canvas()->width(), 0));
  sheet->move(window.geometry().topLeft() + QPoint(formRight.x() + 24, 48));
  window.Browser()->ChooseProperty(QStringLiteral("TabHeight"));
  QApplication::processEvents();
  // The sheet drawn over the window, where it stands on the screen.
  QImage shot = window.grab().toImage();
  QPainter p(&shot);
  const QImage sheetImage = sheet->grab().toImage();
  const QPoint at = sheet->geometry().topLeft() - window.geometry().topLeft();
  p.fillRect(QRect(at + QPoint(4, 4), sheetImage.size()), QColor(0, 0, 0, 60));
  p.drawImage(at, sheetImage);
  p.end();
  const bool ok = shot.save(file);
  host::platform::WriteText(
      ok ? stdout : stderr,
      (ok ? QStringLiteral("gravado ") : QStringLiteral("não foi possível gravar ")) + file + u'\n');
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  host::InstallPortuguese(app);
  QString form, screenshot;
  const QStringList args = app.arguments().mid(1);
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--screenshot") && i + 1 < args.size()) screenshot = args[++i];
    else if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
      std::printf("uso: tevra-designer [FORMULARIO.json] [--screenshot ARQUIVO.png]\n");
      return 0;
    } else form = args[i];
  }
  designer::DesignerWindow window;
  window.show();
  // The message stands over the designer, which goes on with a new form; the file that
  // could not be read stays as it is.
  if (!form.isEmpty() && !window.OpenFormShowingErrors(form) && !screenshot.isEmpty()) return 1;
  if (!screenshot.isEmpty()) {
    window.Document()->SetModified(false);
    return Screenshot(window, screenshot);
  }
  return app.exec();
}
