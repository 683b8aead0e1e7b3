#include "designer/ProgramWindow.h"

#include <QDir>
#include <QTemporaryFile>
#include <QWidget>

#include "designer/ControlClasses.h"
#include "main_window/Converte.h"

namespace designer {

namespace {

// The design time of a fixed child: it shows, and nothing else. The text boxes would
// otherwise take the focus (and typed text) from the designer.
void MakeInert(QWidget* w) {
  w->setFocusPolicy(Qt::NoFocus);
  for (QWidget* child : w->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
}

}  // namespace

std::unique_ptr<ProgramWindow> ProgramWindow::Build(const host::FormDesign& design, QWidget* canvas) {
  if (design.name.compare(QStringLiteral("Converte"), Qt::CaseInsensitive) != 0) return nullptr;
  Converte::Options options;
  // The window reads the design as it does at start, so that it shows the page that the
  // tab strip's stored selection opens on.
  QTemporaryFile file(QDir::temp().filePath(QStringLiteral("tevra-designer-XXXXXX.json")));
  if (file.open() && file.write(design.ToJson()) >= 0 && file.flush()) options.formDesignPath = file.fileName();
  // An empty settings file: the folder boxes show what they hold before the program
  // reads its folders, and the designer never reads the user's settings.
  options.settingsPath = QStringLiteral("/dev/null");
  // Nor any catalogue: a path that no file can have, so the price page keeps its boxes.
  options.files.database = QStringLiteral("/dev/null/Cromavel.mdb");
  options.files.compacted = QStringLiteral("/dev/null/CromNew.mdb");
  auto* window = new Converte(options);
  window->setParent(canvas, Qt::Widget);
  window->move(0, 0);
  // A child takes its parent's background role unless it has its own, and the labels
  // take a text colour that contrasts with it: the window's own, as when it stands alone.
  window->setBackgroundRole(QPalette::Window);
  // The canvas takes every press on the form, whatever lies under it.
  window->setAttribute(Qt::WA_TransparentForMouseEvents);
  MakeInert(window);
  window->show();
  return std::unique_ptr<ProgramWindow>(new ProgramWindow(window));
}

ProgramWindow::ProgramWindow(QWidget* window) : window_(window) {
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!FindControlClass(QString::fromLatin1(w->metaObject()->className()))) continue;
    w->hide();
    places_.append({w, nullptr, {}});
  }
}

ProgramWindow::~ProgramWindow() { delete window_.data(); }

bool ProgramWindow::Adopt(const QString& name, QWidget* control) {
  for (Place& p : places_) {
    if (!p.original || p.control || p.original->objectName().compare(name, Qt::CaseInsensitive) != 0) continue;
    // A control of another class under that name is not the one the window shows there.
    if (qstrcmp(p.original->metaObject()->className(), control->metaObject()->className()) != 0) return false;
    p.control = control;
    control->setParent(p.original->parentWidget());
    control->stackUnder(p.original);
    // The children keep their order, places and visibility on their new parent.
    p.children.clear();
    for (QObject* o : p.original->children()) {
      auto* child = qobject_cast<QWidget*>(o);
      if (!child || child->isWindow()) continue;
      const bool visible = !child->isHidden();
      child->setParent(control);
      child->setVisible(visible);
      p.children.append(child);
    }
    return true;
  }
  return false;
}

void ProgramWindow::Release(QWidget* control) {
  for (Place& p : places_) {
    if (p.control != control) continue;
    for (const QPointer<QWidget>& child : p.children) {
      if (!child || !p.original) continue;
      const bool visible = !child->isHidden();
      child->setParent(p.original);
      child->setVisible(visible);
    }
    p.children.clear();
    p.control = nullptr;
  }
}


void ProgramWindow::Mirror(QWidget* control, const host::PropertyBag& bag) {
  for (Place& p : places_) {
    if (p.control != control || !p.original) continue;
    // The window reacts to its own control as it does while it runs (a new selected tab
    // shows that tab's page).
    if (const ControlClass* cls = FindControlClass(QString::fromLatin1(p.original->metaObject()->className())))
      cls->readProperties(p.original, bag);
    p.original->hide();
  }
}

}  // namespace designer
