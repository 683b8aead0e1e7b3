#include "designer/FormDocument.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QResizeEvent>
#include <QTimer>
#include <QUndoStack>
#include <QWidget>
#include <algorithm>

#include "designer/ControlClasses.h"
#include "designer/EditSteps.h"
#include "designer/FormCanvas.h"
#include "designer/ProgramWindow.h"
#include "host/Fonts.h"
#include "host/SystemColors.h"
#include "host/Twips.h"

namespace designer {

namespace {

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool SameSet(const host::PropertyBag& a, const host::PropertyBag& b) { return a.ToJson() == b.ToJson(); }

int32_t TabCount(const host::PropertyBag& bag) {
  int32_t n = 0;
  return host::PropertyBag::ToInt32(bag.ReadProperty(QStringLiteral("NumberOfTabs")), &n) ? n : 0;
}

// The topmost widget drawn at `pos` (in `parent`'s coordinates) among the children of
// `parent`, at any depth; null when only `parent` is there.
QWidget* TopmostAt(QWidget* parent, const QPoint& pos, const QWidget* skip) {
  const QObjectList& children = parent->children();
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    auto* w = qobject_cast<QWidget*>(*it);
    if (!w || w == skip || w->isWindow() || w->isHidden() || !w->geometry().contains(pos)) continue;
    const QPoint inner = pos - w->pos();
    if (!w->mask().isEmpty() && !w->mask().contains(inner)) continue;  // a shaped button's corners
    QWidget* deeper = TopmostAt(w, inner, skip);
    return deeper ? deeper : w;
  }
  return nullptr;
}

}  // namespace

struct FormDocument::Entry {
  const ControlClass* cls = nullptr;
  QString name;
  std::unique_ptr<DesignHost> host;
  QPointer<QWidget> widget;

  ~Entry() { delete widget.data(); }  // the control goes before the host it uses
};

FormDocument::FormDocument(QObject* parent)
    : QObject(parent), canvas_(new FormCanvas), undo_(new QUndoStack(this)) {
  // The controls draw their captions with the program's faces, as the window does.
  host::InstallProgramFonts();
  connect(undo_, &QUndoStack::cleanChanged, this, &FormDocument::UpdateModified);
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
  // The program's window holds the controls that took its controls' places.
  program_.reset();
  entries_.clear();
  delete canvas_.data();
}

QWidget* FormDocument::Surface() const { return program_ ? program_->Surface() : canvas_.data(); }

QWidget* FormDocument::ProgramSurface() const { return program_ ? program_->Surface() : nullptr; }

void FormDocument::Clear() {
  selected_ = nullptr;
  drag_ = Drag::None;
  if (canvas_) canvas_->SetSelection(nullptr);
  program_.reset();
  entries_.clear();
  changed_.clear();
  undo_->clear();
}

void FormDocument::New(const QString& name, const QString& path) {
  Clear();
  design_ = host::FormDesign{};
  design_.name = name;
  design_.widthTwips = kNewFormWidth;
  design_.heightTwips = kNewFormHeight;
  path_ = path;
  program_ = ProgramWindow::Build(design_, canvas_);
  SizeForm();
  canvas_->RaiseSelection();
  UpdateModified();
  emit ControlsChanged();
  emit SelectionChanged(nullptr);
}

FormDocument::Entry* FormDocument::MakeEntry(const ControlClass& cls, const QString& name) {
  auto entry = std::make_unique<Entry>();
  entry->cls = &cls;
  entry->name = name;
  entry->host = std::make_unique<DesignHost>();
  // The form's own colour and font, as the program's window gives them to its controls.
  if (program_) {
    entry->host->SetAmbientBackColor(host::FromQColor(Surface()->palette().color(QPalette::Window)));
    entry->host->SetAmbientFont(Surface()->font());
  } else {
    entry->host->SetAmbientBackColor(host::kColorButtonFace);
  }
  entry->host->SetInstanceName(name);
  QWidget* w = cls.create(entry->host.get(), Surface());
  w->setObjectName(name);
  entry->widget = w;
  // The designer, not the control, takes the mouse and the focus at design time.
  w->setAttribute(Qt::WA_TransparentForMouseEvents);
  w->setFocusPolicy(Qt::NoFocus);
  entry->host->SetChangeListener([this, name](const QString& key) { MarkChanged(name, key); });
  entries_.push_back(std::move(entry));
  return entries_.back().get();
}

bool FormDocument::Open(const QString& path, QString* error) {
  host::FormDesign design;
  if (!host::FormDesign::Load(path, &design, error)) return false;
  Clear();
  design_ = design;
  path_ = path;
  program_ = ProgramWindow::Build(design_, canvas_);
  QStringList names;
  for (const host::ControlDesign& c : design_.controls) names << c.name;
  CreateControls(names);
  SizeForm();
  UpdateModified();
  emit ControlsChanged();
  emit SelectionChanged(nullptr);
  return true;
}

void FormDocument::CreateControls(const QStringList& names) {
  ++applying_;
  QList<Entry*> made;
  for (const host::ControlDesign& c : design_.controls) {
    // Controls of classes the designer does not know stay in the design untouched.
    if (!names.contains(c.name, Qt::CaseInsensitive) || EntryNamed(c.name)) continue;
    if (const ControlClass* cls = FindControlClass(c.className)) made << MakeEntry(*cls, c.name);
  }
  // Each control is in its container before it loads: a button remembers the window
  // that holds its option group when it is loaded.
  for (Entry* e : made) ParentControl(*e);
  for (Entry* e : made) {
    host::ControlDesign* c = design_.Find(e->name);
    e->cls->readProperties(e->widget, c->properties);
    // The set as the control writes it is what later steps compare with.
    host::PropertyBag written;
    e->cls->writeProperties(e->widget, written);
    c->properties = written;
  }
  for (Entry* e : made) PlaceControl(*e);
  // The document lists its controls in design order, whatever order they came back in.
  auto indexOf = [this](const std::unique_ptr<Entry>& e) {
    for (qsizetype i = 0; i < design_.controls.size(); ++i)
      if (SameName(design_.controls[i].name, e->name)) return i;
    return design_.controls.size();
  };
  std::stable_sort(entries_.begin(), entries_.end(),
                   [&](const std::unique_ptr<Entry>& a, const std::unique_ptr<Entry>& b) { return indexOf(a) < indexOf(b); });
  canvas_->RaiseSelection();
  --applying_;
}

void FormDocument::ParentControl(Entry& e) {
  // A control of the program's window stands where the window puts it. Any other sits
  // on its container when that is a control shown here, on the form otherwise.
  if (program_ && program_->Adopt(e.name, e.widget)) return;
  QWidget* parent = Surface();
  const QString container = design_.Find(e.name)->container;
  if (QWidget* w = Control(container); w && w != e.widget && !e.widget->isAncestorOf(w)) parent = w;
  e.widget->setParent(parent);
}

void FormDocument::PlaceControl(Entry& e) {
  // The resize after loading paints each control in its finished state.
  const QRect t = design_.Find(e.name)->twips;
  e.widget->setGeometry(twips::Rect(t.x(), t.y(), t.width(), t.height()));
  e.widget->show();
}

void FormDocument::SizeForm() {
  if (program_) {
    canvas_->SetFormSize(program_->Surface()->size());
    return;
  }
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
    if (error) *error = QStringLiteral("O formulário ainda não tem arquivo.");
    return false;
  }
  CommitEdits();
  const host::FormDesign design = CurrentDesign();
  if (!design.Save(target, error)) return false;
  path_ = target;
  undo_->setClean();
  UpdateModified();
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
    if (error) *error = QStringLiteral("Classe de controle desconhecida: %1").arg(className);
    return nullptr;
  }
  CommitEdits();
  const QList<host::ControlDesign> before = design_.controls;
  host::ControlDesign c;
  c.name = FreeName(cls->name);
  c.className = cls->name;
  // Each new control a little below and right of the one placed before it.
  const int step = 120 * static_cast<int>(entries_.size() % 10);
  c.twips = QRect(240 + step, 240 + step, cls->defaultTwips.width(), cls->defaultTwips.height());
  design_.controls.append(c);
  ++applying_;
  Entry* e = MakeEntry(*cls, c.name);
  ParentControl(*e);
  cls->initNewInstance(e->widget);
  --applying_;
  cls->writeProperties(e->widget, design_.controls.last().properties);
  PlaceControl(*e);
  canvas_->RaiseSelection();
  undo_->push(new ControlsStep(this, before, design_.controls, NameOf(selected_), c.name,
                               QStringLiteral("inserir %1").arg(c.name)));
  emit ControlsChanged();
  Select(e->widget);
  return e->widget;
}

void FormDocument::RemoveControl(QWidget* control) {
  const Entry* gone = EntryOf(control);
  if (!gone) return;
  CommitEdits();
  const QString name = gone->name;
  QStringList names;
  for (const auto& e : entries_)
    if (e->widget == control || control->isAncestorOf(e->widget)) names << e->name;
  QList<host::ControlDesign> after = design_.controls;
  // Controls the designer does not show, kept in the design, move to the form.
  for (host::ControlDesign& c : after)
    if (names.contains(c.container, Qt::CaseInsensitive) && !FindControlClass(c.className)) c.container.clear();
  after.removeIf([&](const host::ControlDesign& c) { return names.contains(c.name, Qt::CaseInsensitive); });
  const QList<host::ControlDesign> before = design_.controls;
  const QString selectedBefore = NameOf(selected_);
  ApplyControls(after, {});
  undo_->push(new ControlsStep(this, before, after, selectedBefore, {}, QStringLiteral("excluir %1").arg(name)));
}

void FormDocument::DestroyEntry(const QString& name) {
  Entry* e = EntryNamed(name);
  if (!e) return;
  if (selected_ && (selected_ == e->widget || e->widget->isAncestorOf(selected_))) Select(nullptr);
  if (program_) program_->Release(e->widget);
  std::erase_if(entries_, [e](const std::unique_ptr<Entry>& x) { return x.get() == e; });
}

QList<QWidget*> FormDocument::Controls() const {
  QList<QWidget*> list;
  for (const auto& e : entries_) list << e->widget.data();
  return list;
}

const FormDocument::Entry* FormDocument::EntryOf(const QWidget* control) const {
  if (!control) return nullptr;
  for (const auto& e : entries_)
    if (e->widget == control) return e.get();
  return nullptr;
}

FormDocument::Entry* FormDocument::EntryNamed(const QString& name) const {
  for (const auto& e : entries_)
    if (SameName(e->name, name)) return e.get();
  return nullptr;
}

QWidget* FormDocument::Control(const QString& name) const {
  if (name.isEmpty()) return nullptr;
  const Entry* e = EntryNamed(name);
  return e ? e->widget.data() : nullptr;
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
  // What the user sees there decides: a fixed child of the program's window drawn above
  // a control hides it from the mouse as it hides it from the eye.
  for (QWidget* w = TopmostAt(canvas_, pos, canvas_->SelectionOverlay()); w && w != canvas_; w = w->parentWidget())
    if (EntryOf(w)) return w;
  return nullptr;
}

void FormDocument::SetControlTwips(QWidget* control, const QRect& twipsRect) {
  const Entry* e = EntryOf(control);
  if (!e) return;
  const QRect before = design_.Find(e->name)->twips;
  if (before == twipsRect) return;
  CommitEdits();
  const QString name = e->name;
  ApplyTwips(name, twipsRect);
  const QString text = before.size() == twipsRect.size() ? QStringLiteral("mover %1") : QStringLiteral("redimensionar %1");
  undo_->push(new PlaceStep(this, name, before, twipsRect, text.arg(name)));
}

void FormDocument::ApplyTwips(const QString& name, const QRect& twipsRect) {
  if (host::ControlDesign* c = design_.Find(name)) c->twips = twipsRect;
  if (Entry* e = EntryNamed(name))
    e->widget->setGeometry(twips::Rect(twipsRect.x(), twipsRect.y(), twipsRect.width(), twipsRect.height()));
}

void FormDocument::ApplyProperties(const QString& name, const host::PropertyBag& bag) {
  Entry* e = EntryNamed(name);
  if (!e) return;
  ++applying_;
  e->cls->readProperties(e->widget, bag);
  // The host's resize after loading: the control paints its finished state.
  QResizeEvent resize(e->widget->size(), e->widget->size());
  QCoreApplication::sendEvent(e->widget, &resize);
  --applying_;
  design_.Find(name)->properties = bag;
  if (program_) program_->Mirror(e->widget, bag);
  emit PropertyChanged(e->widget, QString());
}

void FormDocument::ApplyControls(const QList<host::ControlDesign>& controls, const QString& select) {
  QStringList keep;
  for (const host::ControlDesign& c : controls) keep << c.name;
  QStringList gone;
  for (const auto& e : entries_)
    if (!keep.contains(e->name, Qt::CaseInsensitive)) gone << e->name;
  // The borrowed children go back to the program's window before any control goes.
  for (const QString& name : gone) DestroyEntry(name);
  design_.controls = controls;
  CreateControls(keep);
  emit ControlsChanged();
  if (!select.isEmpty()) Select(Control(select));
}

void FormDocument::MarkChanged(const QString& name, const QString& key) {
  if (applying_) return;
  QStringList& keys = changed_[name];
  if (!keys.contains(key, Qt::CaseInsensitive)) keys << key;
  if (!commitQueued_) {
    // An editor that says nothing about its edit still gets one step for it.
    commitQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      commitQueued_ = false;
      CommitEdits();
    });
  }
  UpdateModified();
  if (QWidget* w = Control(name)) emit PropertyChanged(w, key);
}

void FormDocument::CommitEdits(const QString& text) {
  if (applying_ || changed_.isEmpty()) return;
  QList<PropertyStep::Change> changes;
  QString madeUp;
  for (auto it = changed_.cbegin(); it != changed_.cend(); ++it) {
    const Entry* e = EntryNamed(it.key());
    host::ControlDesign* c = design_.Find(it.key());
    if (!e || !c) continue;
    host::PropertyBag now;
    e->cls->writeProperties(e->widget, now);
    if (SameSet(c->properties, now)) continue;
    if (madeUp.isEmpty()) {
      const int32_t before = TabCount(c->properties), after = TabCount(now);
      madeUp = after > before   ? QStringLiteral("adicionar aba a %1").arg(e->name)
               : after < before ? QStringLiteral("excluir aba de %1").arg(e->name)
                                : QStringLiteral("alterar %1").arg(e->name);
    }
    changes.append({e->name, c->properties, now});
    c->properties = now;
    if (program_) program_->Mirror(e->widget, now);
  }
  changed_.clear();
  if (!changes.isEmpty()) undo_->push(new PropertyStep(this, changes, text.isEmpty() ? madeUp : text));
  UpdateModified();
}

void FormDocument::Undo() {
  CommitEdits();
  undo_->undo();
}

void FormDocument::Redo() {
  CommitEdits();
  undo_->redo();
}

bool FormDocument::IsModified() const { return !undo_->isClean() || !changed_.isEmpty(); }

void FormDocument::SetModified(bool modified) {
  CommitEdits();
  if (modified) undo_->resetClean();
  else undo_->setClean();
  UpdateModified();
}

void FormDocument::UpdateModified() {
  const bool modified = IsModified();
  if (modified == modifiedShown_) return;
  modifiedShown_ = modified;
  emit ModifiedChanged(modified);
}

}  // namespace designer
