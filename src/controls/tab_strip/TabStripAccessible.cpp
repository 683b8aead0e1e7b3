/*
 * Exposes the xpFolioTab strip to Qt accessibility through a factory installed once. The strip
 * gets a PageTabList interface whose first children are the tabs and whose remaining children are
 * its widget children. Each tab gets a PageTab interface with no QObject, created lazily,
 * registered with QAccessible and cached by its 1-based tab number. A child widget carrying
 * kPageOfTabProperty gets a Pane interface named after its tab. A tab and its pages are linked by
 * Controlled and Controller relations, found by matching that property to the tab number.
 * NotifySelectionChanged raises focus and selection events, and CaptionText strips access-key
 * markers from captions.
 */
#include "controls/tab_strip/TabStripAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include "controls/tab_strip/xpFolioTab.h"

namespace tab_strip {

namespace {

// The widgets placed on `strip` that are the page of tab `index`.
QList<QWidget*> PagesOf(const xpFolioTab* strip, int index) {
  QList<QWidget*> pages;
  if (!strip) return pages;
  // Only direct children are searched. A child without the property reads as 0, which never equals
  // a valid tab number since tabs start at 1.
  for (QObject* child : strip->children()) {
    if (child->isWidgetType() && child->property(kPageOfTabProperty).toInt() == index)
      pages << static_cast<QWidget*>(child);
  }
  return pages;
}

// One tab of the strip. Tabs are not widgets, so this interface has no object of its own.
class PageTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  // index is the 1-based tab number. Because strip_ is a QPointer, a deleted strip makes isValid
  // false instead of leaving a dangling pointer.
  PageTabAccessible(xpFolioTab* strip, int index) : strip_(strip), index_(index) {}

  // A cached interface also turns invalid once the tab count drops below its number.
  bool isValid() const override { return strip_ && index_ >= 1 && index_ <= strip_->NumberOfTabs(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return strip_ ? strip_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(strip_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::PageTab; }

  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    switch (t) {
      case QAccessible::Name:
        return CaptionText(strip_->TabCaption(index_));
      case QAccessible::Description:
        // What the form says of the strip (a running task, say) is read with the tab shown.
        return index_ == strip_->SelectedTab() ? strip_->accessibleDescription() : QString();
      // When AccessKeyOf yields a character, it is upper-cased after "Alt+", so f reads as Alt+F.
      case QAccessible::Accelerator: {
        const QChar key = mXPFolio::AccessKeyOf(strip_->TabCaption(index_));
        return key.isNull() ? QString() : QStringLiteral("Alt+") + key.toUpper();
      }
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    // TabRects is indexed from 0 and may be shorter than the tab count, hence the extra guard. The
    // rectangle is in strip coordinates and mapped to the screen.
    if (!isValid() || index_ > strip_->TabRects().size()) return {};
    const mXPFolio::Rect& r = strip_->TabRects()[index_ - 1];
    const QPoint topLeft = strip_->mapToGlobal(QPoint(r.Left, r.Top));
    return QRect(topLeft, QSize(r.Right - r.Left, r.Bottom - r.Top));
  }

  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    s.selectable = true;
    s.focusable = true;
    // When no tab is selected (SelectedTab 0), tab 1 is still reported as selected.
    s.selected = index_ == strip_->SelectedTab() || (strip_->SelectedTab() == 0 && index_ == 1);
    s.focused = s.selected && strip_->hasFocus();
    s.hotTracked = index_ == strip_->HotTab();
    s.invisible = !strip_->isVisible();
    return s;
  }

  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  // The tab controls its page, as a tab of a tab widget does.
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> out;
    if (!isValid() || !(match & QAccessible::Controlled)) return out;
    for (QWidget* page : PagesOf(strip_, index_)) {
      if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(page))
        out.append({iface, QAccessible::Controlled});
    }
    return out;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    // Pressing a tab selects it, the single action offered.
    if (isValid() && name == pressAction()) strip_->setSelectedTab(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<xpFolioTab> strip_;
  int index_;
};

class TabStripAccessibleList : public QAccessibleWidget {
 public:
  explicit TabStripAccessibleList(xpFolioTab* strip) : QAccessibleWidget(strip, QAccessible::PageTabList) {}
  // The cached tab interfaces have no object of their own, so they are deleted here through their
  // ids.
  ~TabStripAccessibleList() override {
    for (const QAccessible::Id id : std::as_const(tabs_)) QAccessible::deleteAccessibleInterface(id);
  }

  // Tabs come first: with 3 tabs and 2 widget children, indexes 0..2 are tabs 1..3 and indexes
  // 3..4 are widget children 0..1.
  int childCount() const override { return Tabs() + QAccessibleWidget::childCount(); }

  QAccessibleInterface* child(int index) const override {
    if (index < 0) return nullptr;
    if (index >= Tabs()) return QAccessibleWidget::child(index - Tabs());
    const int tab = index + 1;
    // The interface is created once per tab number and kept while the list lives, so repeated
    // queries return the same object.
    if (!tabs_.contains(tab)) {
      auto* iface = new PageTabAccessible(Strip(), tab);
      tabs_.insert(tab, QAccessible::registerAccessibleInterface(iface));
    }
    return QAccessible::accessibleInterface(tabs_.value(tab));
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    if (child->role() == QAccessible::PageTab && child->parent() == this) {
      for (auto it = tabs_.cbegin(); it != tabs_.cend(); ++it) {
        // Entries cached for tabs that no longer exist remain in the hash but map to -1.
        if (QAccessible::accessibleInterface(it.value()) == child) return it.key() <= Tabs() ? it.key() - 1 : -1;
      }
      return -1;
    }
    const int i = QAccessibleWidget::indexOfChild(child);
    // Widget children are shifted past the tabs.
    return i < 0 ? -1 : i + Tabs();
  }

  // With the keyboard focus on the strip, the selected tab is what has it, as in a tab bar.
  QAccessibleInterface* focusChild() const override {
    const int sel = Strip()->SelectedTab();
    // With no tab selected there is no focus child, even though state() reports tab 1 as selected.
    if (!Strip()->hasFocus() || sel < 1 || sel > Tabs()) return nullptr;
    return child(sel - 1);
  }

  QString text(QAccessible::Text t) const override {
    // Without an explicit accessible name, the list is named after the selected tab.
    if (t == QAccessible::Name && QAccessibleWidget::text(t).isEmpty()) {
      const int sel = Strip()->SelectedTab();
      if (sel >= 1 && sel <= Strip()->NumberOfTabs()) return CaptionText(Strip()->TabCaption(sel));
    }
    return QAccessibleWidget::text(t);
  }

 private:
  // The cast holds because Factory creates this interface only for an xpFolioTab.
  xpFolioTab* Strip() const { return static_cast<xpFolioTab*>(widget()); }
  int Tabs() const { return Strip()->NumberOfTabs(); }
  mutable QHash<int, QAccessible::Id> tabs_;
};

// The page of a tab: a panel named after its tab and controlled by it.
class TabPageAccessible : public QAccessibleWidget {
 public:
  TabPageAccessible(QWidget* page, xpFolioTab* strip) : QAccessibleWidget(page, QAccessible::Pane), strip_(strip) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && strip_) {
      bool ok = false;
      // The caption is used only when TabCaption reports success through ok; otherwise the default
      // name applies.
      const QString caption = strip_->TabCaption(Index(), &ok);
      if (ok) return CaptionText(caption);
    }
    return QAccessibleWidget::text(t);
  }

  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto out = QAccessibleWidget::relations(match);
    if (!(match & QAccessible::Controller) || !strip_) return out;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(strip_.data());
    if (list && Index() >= 1 && Index() <= strip_->NumberOfTabs()) {
      // Going through the list's child() returns the same cached tab interface the list exposes,
      // and creates it if it is still missing.
      if (QAccessibleInterface* tab = list->child(Index() - 1)) out.append({tab, QAccessible::Controller});
    }
    return out;
  }

 private:
  // A missing property reads as 0 and fails every 1..NumberOfTabs check.
  int Index() const { return widget()->property(kPageOfTabProperty).toInt(); }
  QPointer<xpFolioTab> strip_;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* strip = qobject_cast<xpFolioTab*>(object)) return new TabStripAccessibleList(strip);
  // A page is recognised only when its direct parent is a strip. Any other object gets nullptr,
  // leaving it to the other factories.
  if (object && object->isWidgetType() && object->property(kPageOfTabProperty).isValid()) {
    if (auto* strip = qobject_cast<xpFolioTab*>(object->parent()))
      return new TabPageAccessible(static_cast<QWidget*>(object), strip);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  // The static local's initialiser runs once, so repeated calls install the factory only once.
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

void NotifySelectionChanged(xpFolioTab* strip) {
  if (!strip || !QAccessible::isActive()) return;
  const int sel = strip->SelectedTab();
  // Out-of-range selections, including 0 for none, raise no event. Child indexes are 0-based,
  // hence sel - 1.
  if (sel < 1 || sel > strip->NumberOfTabs()) return;
  // As a tab bar does: the focus first, then the selection.
  if (strip->hasFocus()) {
    QAccessibleEvent focus(strip, QAccessible::Focus);
    focus.setChild(sel - 1);
    QAccessible::updateAccessibility(&focus);
  }
  QAccessibleEvent event(strip, QAccessible::Selection);
  event.setChild(sel - 1);
  QAccessible::updateAccessibility(&event);
}

QString CaptionText(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // "&&" yields a literal '&', while a single '&', including a trailing one, is dropped: "Save
    // && E&xit" becomes "Save & Exit".
    if (caption.at(i) == QLatin1Char('&')) {
      if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
        out += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    out += caption.at(i);
  }
  return out;
}

}  // namespace tab_strip
