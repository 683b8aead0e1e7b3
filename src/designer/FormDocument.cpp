#include "designer/FormDocument.h"

#include <QFileInfo>
#include <QWidget>

#include "designer/ControlClasses.h"
#include "designer/FormCanvas.h"
#include "host/Twips.h"

namespace designer {

struct FormDocument::Entry {
  const ControlClass* cls = nullptr;
  QString name;
  std::unique_ptr<DesignHost> host;
  QPointer<QWidget> widget;

  ~Entry() { delete widget.data(); }  // the control goes before the host it uses
};

FormDocument::FormDocument(QObject* parent) : QObject(parent), canvas_(new FormCanvas) {
  connect(canvas_, &FormCanvas::Pressed, this, [this](const QPoint& pos) {
    // The grab handle at the selection's lower right corner resizes; elsewhere a press
    // selects what is under it and starts moving it.
    const bool onHandle =
        selected_ && FormCanvas::HandleRect(QRect(selected_->mapTo(canvas_, QPoint(0, 0)), selected_->size()),
                                            FormCanvas::Handle::BottomRight)
                         .contains(pos);
    if (!onHandle) Select(ControlAt(pos));
    drag_ = !selected_ ? Drag::None : onHandle ? Drag::Resize : Drag::Move;
    dragStart_ = pos;
    if (selected_) dragOrigin_ = selected_->geometry();
  });
  connect(canvas_, &FormCanvas::Dragged, this, [this](const QPoint& pos) {
    if (drag_ == Drag::None || !selected_) return;
    // Whole steps of the grid, as the form designer snaps to it.
    const QPoint delta = pos - dragStart_;
    const int g = FormCanvas::kGrid;
    const QPoint snapped(delta.x() / g * g, delta.y() / g * g);
    if (drag_ == Drag::Move)
      selected_->move(dragOrigin_.topLeft() + snapped);
    else
      selected_->resize(std::max(g, dragOrigin_.width() + snapped.x()), std::max(g, dragOrigin_.height() + snapped.y()));
  });
  connect(canvas_, &FormCanvas::Released, this, [this](const QPoint&) {
    if (drag_ != Drag::None && selected_ && selected_->geometry() != dragOrigin_) {
      // The change is added in twips, so a place that is not a whole pixel keeps its remainder.
      const QRect now = selected_->geometry();
      QRect twipsRect = design_.Find(NameOf(selected_))->twips;
      twipsRect.translate(twips::FromPixels(now.x() - dragOrigin_.x()), twips::FromPixels(now.y() - dragOrigin_.y()));
      twipsRect.setWidth(twipsRect.width() + twips::FromPixels(now.width() - dragOrigin_.width()));
      twipsRect.setHeight(twipsRect.height() + twips::FromPixels(now.height() - dragOrigin_.height()));
      SetControlTwips(selected_, twipsRect);
    }
    drag_ = Drag::None;
  });
  connect(canvas_, &FormCanvas::DoubleClicked, this, [this](const QPoint& pos) {
    drag_ = Drag::None;
    if (QWidget* c = ControlAt(pos)) {
      Select(c);
      emit ActivateRequested(c);
    }
  });
  New(QStringLiteral("Form1"));
}

FormDocument::~FormDocument() {
  entries_.clear();
  delete canvas_.data();
}

void FormDocument::Clear() {
  selected_ = nullptr;
  if (canvas_) canvas_->SetSelection(nullptr);
  entries_.clear();
}

void FormDocument::New(const QString& name, const QString& path) {
  Clear();
  design_ = host::FormDesign{};
  design_.name = name;
  design_.widthTwips = kNewFormWidth;
  design_.heightTwips = kNewFormHeight;
  path_ = path;
  PlaceControls();
  SetModified(false);
  emit ControlsChanged();
  emit SelectionChanged(nullptr);
}

FormDocument::Entry* FormDocument::MakeEntry(const ControlClass& cls, const QString& name) {
  auto entry = std::make_unique<Entry>();
  entry->cls = &cls;
  entry->name = name;
  entry->host = std::make_unique<DesignHost>();
  entry->host->SetAmbientBackColor(host::kColorButtonFace);
  entry->host->SetInstanceName(name);
  QWidget* w = cls.create(entry->host.get(), canvas_);
  w->setObjectName(name);
  entry->widget = w;
  // The designer, not the control, takes the mouse and the focus at design time.
  w->setAttribute(Qt::WA_TransparentForMouseEvents);
  w->setFocusPolicy(Qt::NoFocus);
  entry->host->SetChangeListener([this, w](const QString& key) {
    SetModified(true);
    emit PropertyChanged(w, key);
  });
  entries_.push_back(std::move(entry));
  return entries_.back().get();
}

bool FormDocument::Open(const QString& path, QString* error) {
  host::FormDesign design;
  if (!host::FormDesign::Load(path, &design, error)) return false;
  for (qsizetype i = 0; i < design.controls.size(); ++i)
    for (qsizetype j = 0; j < i; ++j)
      if (design.controls[i].name.compare(design.controls[j].name, Qt::CaseInsensitive) == 0) {
        if (error) *error = QStringLiteral("%1: two controls are named %2").arg(path, design.controls[i].name);
        return false;
      }
  Clear();
  design_ = design;
  path_ = path;
  for (const host::ControlDesign& c : design_.controls) {
    // Controls of classes the designer does not know stay in the design untouched.
    if (const ControlClass* cls = FindControlClass(c.className)) MakeEntry(*cls, c.name);
  }
  // Each control is in its container before it loads: a button remembers the window
  // that holds its option group when it is loaded.
  ParentControls();
  for (const auto& e : entries_) e->cls->readProperties(e->widget, design_.Find(e->name)->properties);
  PlaceControls();
  SetModified(false);
  emit ControlsChanged();
  emit SelectionChanged(nullptr);
  return true;
}

void FormDocument::ParentControls() {
  for (const auto& e : entries_) {
    // A control sits on its container when that is a control shown here; on the form
    // otherwise.
    QWidget* parent = canvas_;
    const QString container = design_.Find(e->name)->container;
    if (QWidget* w = Control(container); w && w != e->widget && !e->widget->isAncestorOf(w)) parent = w;
    e->widget->setParent(parent);
  }
}

void FormDocument::PlaceControls() {
  // A design that gives no form size gets one that holds its controls.
  QSize form(design_.widthTwips, design_.heightTwips);
  if (form.width() <= 0 || form.height() <= 0) {
    QRect used;
    for (const host::ControlDesign& c : design_.controls)
      if (c.container.isEmpty()) used |= c.twips;
    const QSize fit = used.isEmpty() ? QSize(kNewFormWidth, kNewFormHeight) : QSize(used.right() + 240, used.bottom() + 240);
    if (form.width() <= 0) form.setWidth(fit.width());
    if (form.height() <= 0) form.setHeight(fit.height());
  }
  canvas_->SetFormSize(twips::Size(form.width(), form.height()));
  // The resize after loading paints each control in its finished state.
  for (const auto& e : entries_) {
    const host::ControlDesign* c = design_.Find(e->name);
    e->widget->setGeometry(twips::Rect(c->twips.x(), c->twips.y(), c->twips.width(), c->twips.height()));
    e->widget->show();
  }
  canvas_->RaiseSelection();
}

host::FormDesign FormDocument::CurrentDesign() const {
  host::FormDesign design = design_;
  for (const auto& e : entries_) {
    host::ControlDesign* c = design.Find(e->name);
    host::PropertyBag bag;
    e->cls->writeProperties(e->widget, bag);
    c->properties = bag;
  }
  return design;
}

bool FormDocument::Save(const QString& path, QString* error) {
  const QString target = path.isEmpty() ? path_ : path;
  if (target.isEmpty()) {
    if (error) *error = QStringLiteral("the form has no file yet");
    return false;
  }
  const host::FormDesign design = CurrentDesign();
  if (!design.Save(target, error)) return false;
  design_ = design;
  path_ = target;
  SetModified(false);
  return true;
}

QString FormDocument::FreeName(const QString& className) const {
  for (int n = 1;; ++n) {
    const QString name = className + QString::number(n);
    if (!design_.Find(name)) return name;
  }
}

QWidget* FormDocument::AddControl(const QString& className, QString* error) {
  const ControlClass* cls = FindControlClass(className);
  if (!cls) {
    if (error) *error = QStringLiteral("unknown control class %1").arg(className);
    return nullptr;
  }
  host::ControlDesign c;
  c.name = FreeName(cls->name);
  c.className = cls->name;
  // Each new control a little below and right of the one placed before it.
  const int step = 120 * static_cast<int>(entries_.size() % 10);
  c.twips = QRect(240 + step, 240 + step, cls->defaultTwips.width(), cls->defaultTwips.height());
  design_.controls.append(c);
  Entry* e = MakeEntry(*cls, c.name);
  cls->initNewInstance(e->widget);
  e->widget->setGeometry(twips::Rect(c.twips.x(), c.twips.y(), c.twips.width(), c.twips.height()));
  e->widget->show();
  canvas_->RaiseSelection();
  SetModified(true);
  emit ControlsChanged();
  Select(e->widget);
  return e->widget;
}

void FormDocument::RemoveControl(QWidget* control) {
  const Entry* gone = EntryOf(control);
  if (!gone) return;
  if (selected_ && (selected_ == control || control->isAncestorOf(selected_))) Select(nullptr);
  QStringList names;
  for (const auto& e : entries_)
    if (e->widget == control || control->isAncestorOf(e->widget)) names << e->name;
  // Controls the designer does not show, kept in the design, move to the form.
  for (host::ControlDesign& c : design_.controls)
    if (names.contains(c.container, Qt::CaseInsensitive) && !FindControlClass(c.className)) c.container.clear();
  design_.controls.removeIf([&](const host::ControlDesign& c) { return names.contains(c.name, Qt::CaseInsensitive); });
  std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) { return names.contains(e->name); });
  SetModified(true);
  emit ControlsChanged();
}

QList<QWidget*> FormDocument::Controls() const {
  QList<QWidget*> list;
  for (const auto& e : entries_) list << e->widget.data();
  return list;
}

const FormDocument::Entry* FormDocument::EntryOf(const QWidget* control) const {
  for (const auto& e : entries_)
    if (e->widget == control) return e.get();
  return nullptr;
}

QWidget* FormDocument::Control(const QString& name) const {
  if (name.isEmpty()) return nullptr;
  for (const auto& e : entries_)
    if (e->name.compare(name, Qt::CaseInsensitive) == 0) return e->widget;
  return nullptr;
}

QString FormDocument::NameOf(const QWidget* control) const {
  const Entry* e = EntryOf(control);
  return e ? e->name : QString();
}

const ControlClass* FormDocument::ClassOf(const QWidget* control) const {
  const Entry* e = EntryOf(control);
  return e ? e->cls : nullptr;
}

DesignHost* FormDocument::HostOf(const QWidget* control) const {
  const Entry* e = EntryOf(control);
  return e ? e->host.get() : nullptr;
}

void FormDocument::Select(QWidget* control) {
  if (control && !EntryOf(control)) control = nullptr;
  if (selected_ == control) return;
  selected_ = control;
  canvas_->SetSelection(control);
  emit SelectionChanged(control);
}

QWidget* FormDocument::ControlAt(const QPoint& pos) const {
  // The deepest control wins (a button on a tab strip), then the one added last.
  QWidget* best = nullptr;
  int bestDepth = -1;
  for (const auto& e : entries_) {
    QWidget* w = e->widget;
    if (!w || !w->isVisible()) continue;
    if (!QRect(w->mapTo(canvas_, QPoint(0, 0)), w->size()).contains(pos)) continue;
    int depth = 0;
    for (QWidget* p = w->parentWidget(); p && p != canvas_; p = p->parentWidget()) ++depth;
    if (depth >= bestDepth) {
      best = w;
      bestDepth = depth;
    }
  }
  return best;
}

void FormDocument::SetControlTwips(QWidget* control, const QRect& twipsRect) {
  const Entry* e = EntryOf(control);
  if (!e) return;
  design_.Find(e->name)->twips = twipsRect;
  control->setGeometry(twips::Rect(twipsRect.x(), twipsRect.y(), twipsRect.width(), twipsRect.height()));
  SetModified(true);
}

void FormDocument::SetModified(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  emit ModifiedChanged(modified);
}

}  // namespace designer
