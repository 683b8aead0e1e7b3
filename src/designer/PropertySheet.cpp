/*
 * A dialog that shows one control's property pages in tabs, with OK, Cancel and Apply. Pages are
 * created from their names, and each is wrapped in a PageHandle of closures so that pages of
 * different classes can be queried, cleared and applied alike. Each page's ChangedChanged signal
 * re-evaluates the Apply button. Apply, and the Tabs page's add and delete buttons, report a named
 * step through the recorder the caller set, if one was set.
 */
#include "designer/PropertySheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/tab_strip/Tabs.h"
#include "designer/StandardPages.h"

namespace designer {


PropertySheet::PropertySheet(QWidget* control, const QStringList& pages, const QString& controlName,
                             QWidget* parent)
    : QDialog(parent), tabs_(new QTabWidget(this)), controlName_(controlName) {
  setObjectName(QStringLiteral("PropertySheet"));
  setWindowTitle(QStringLiteral("Páginas de propriedades - %1").arg(controlName));
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QDialogButtonBox::Ok);
  cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
  apply_ = buttons->addButton(QDialogButtonBox::Apply);
  ok_->setText(QStringLiteral("OK"));
  cancel_->setText(QStringLiteral("Cancelar"));
  apply_->setText(QStringLiteral("&Aplicar"));
  // Icons are cleared so the buttons show text only.
  for (QPushButton* b : {ok_, cancel_, apply_}) b->setIcon(QIcon());
  connect(ok_, &QPushButton::clicked, this, &PropertySheet::accept);
  connect(cancel_, &QPushButton::clicked, this, &PropertySheet::reject);
  connect(apply_, &QPushButton::clicked, this, &PropertySheet::Apply);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);

  // Every page gets the same one-object selection, so all pages work on this control.
  const QList<QObject*> selection{control};
  for (const QString& name : pages) {
    if (name == QLatin1String("Tabs")) {
      // Created without a parent. addTab in AddPage reparents it, so the tab widget then owns it.
      auto* page = new Tabs;
      AddPage(page, selection);
      // The page changes the tab strip at once when it adds or removes a tab; each is a
      // step of its own (these run after the page's own handlers).
      if (auto* add = page->findChild<QPushButton*>(QStringLiteral("cmdAddTab")))
        connect(add, &QPushButton::clicked, this, [this] { Record(QStringLiteral("adicionar aba a %1").arg(controlName_)); });
      if (auto* del = page->findChild<QPushButton*>(QStringLiteral("cmdDelete")))
        connect(del, &QPushButton::clicked, this, [this] { Record(QStringLiteral("excluir aba de %1").arg(controlName_)); });
    }
    else if (name == QLatin1String("StandardFont")) AddPage(static_cast<StandardPage*>(new StandardFontPage), selection);
    else if (name == QLatin1String("StandardColor")) AddPage(static_cast<StandardPage*>(new StandardColorPage), selection);
  }
  // Sets Apply from the pages' changed flags as they stand after setup.
  UpdateApply();
}

// P must provide SelectionChanged, Changed, setChanged, ApplyChanges and a ChangedChanged signal.
// The closures keep the raw page pointer, and the tab widget owns the page.
template <class P>
void PropertySheet::AddPage(P* page, const QList<QObject*>& selection) {
  page->SelectionChanged(selection);
  pages_.append({page, [page] { return page->Changed(); }, [page](bool on) { page->setChanged(on); },
                 [page] { return page->ApplyChanges(); }});
  connect(page, &P::ChangedChanged, this, &PropertySheet::UpdateApply);
  tabs_->addTab(page, page->windowTitle());
}

// Searches by object name, which the standard pages set to their own names.
QWidget* PropertySheet::Page(const QString& name) const {
  for (const PageHandle& p : pages_)
    if (p.widget->objectName() == name) return p.widget;
  return nullptr;
}

// Apply is enabled when at least one page reports changes. For example, a clean font page and a
// changed colour page give an enabled button.
void PropertySheet::UpdateApply() {
  bool any = false;
  for (const PageHandle& p : pages_) any = any || p.changed();
  apply_->setEnabled(any);
}

// Pages are applied in tab order. The first page that refuses is brought to the front, and later
// pages are not tried, so their edits stay pending. Each page that succeeded before it has its
// flag cleared. A step is recorded on every call, even one with nothing pending.
bool PropertySheet::Apply() {
  bool ok = true;
  for (const PageHandle& p : pages_) {
    if (!p.changed()) continue;
    if (!p.apply()) {
      tabs_->setCurrentWidget(p.widget);
      ok = false;
      break;
    }
    p.setChanged(false);
  }
  // What the pages wrote before one refused is one step too.
  Record(QStringLiteral("aplicar as propriedades de %1").arg(controlName_));
  UpdateApply();
  return ok;
}

void PropertySheet::Record(const QString& step) {
  if (recorder_) recorder_(step);
}

void PropertySheet::accept() {
  // OK closes only when Apply succeeded. Otherwise the sheet stays open on the refusing page.
  if (Apply()) QDialog::accept();
}

}  // namespace designer
