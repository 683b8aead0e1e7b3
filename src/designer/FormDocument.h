#pragma once
// The form being designed: its stored design and, for every custom control of a known
// class, a live control in design mode on the form's surface. It adds new instances,
// keeps the selection, tracks unsaved changes and writes the controls' persisted sets
// back when it saves.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QPointer>
#include <memory>
#include <vector>

#include "designer/FormCanvas.h"
#include "host/ControlHost.h"
#include "host/FormDesign.h"

class QWidget;

namespace designer {

struct ControlClass;

// The host the designer gives each control: design mode, the form's ambient colour and
// font, the new instance's name; it reports every changed key to the document. Access
// keys are not delivered while a form is designed.
class DesignHost : public host::StandardHost {
 public:
  DesignHost() { SetUserMode(false); }
  void SetAccessKeys(QWidget*, const QString& keys) override { accessKeys_ = keys; }
  QString AccessKeys() const { return accessKeys_; }

 private:
  QString accessKeys_;
};

class FormDocument : public QObject {
  Q_OBJECT

 public:
  // Size of the form of a new design, in twips.
  static constexpr int kNewFormWidth = 9000;
  static constexpr int kNewFormHeight = 6000;

  explicit FormDocument(QObject* parent = nullptr);
  ~FormDocument() override;

  // An empty form named `name`; Save() without a path writes it to `path` (nothing is
  // written before that).
  void New(const QString& name, const QString& path = {});
  // Replaces the document with the design in `path`; on failure the document is left
  // as it was.
  bool Open(const QString& path, QString* error = nullptr);
  // Writes the design, with each control's current persisted set, to `path` (the
  // document's own path when empty).
  bool Save(const QString& path = {}, QString* error = nullptr);
  QString Path() const { return path_; }

  // The design as it would be saved now.
  host::FormDesign CurrentDesign() const;

  // The form's surface, with the live controls on it.
  FormCanvas* Canvas() const { return canvas_; }
  // The topmost control under a point of the form's surface, or null.
  QWidget* ControlAt(const QPoint& pos) const;
  // Gives the control a new place and size in twips (relative to its container).
  void SetControlTwips(QWidget* control, const QRect& twipsRect);

  // Places a new instance of the class, named after the class and the first free
  // number ("BotaoXP21"). Returns it, or null for an unknown class.
  QWidget* AddControl(const QString& className, QString* error = nullptr);

  // Removes the control, and the controls placed on it, from the form and the design.
  void RemoveControl(QWidget* control);

  QList<QWidget*> Controls() const;
  QWidget* Control(const QString& name) const;
  QString NameOf(const QWidget* control) const;
  const ControlClass* ClassOf(const QWidget* control) const;
  // The host serving the control.
  DesignHost* HostOf(const QWidget* control) const;

  QWidget* Selected() const { return selected_; }
  void Select(QWidget* control);

  bool IsModified() const { return modified_; }
  void SetModified(bool modified);

 signals:
  void ControlsChanged();
  void SelectionChanged(QWidget* control);
  void ModifiedChanged(bool modified);
  // A property of the control changed (from any path: browser, pages, the control itself).
  void PropertyChanged(QWidget* control, const QString& key);
  // The user double-clicked a control: the window opens its property pages.
  void ActivateRequested(QWidget* control);

 private:
  struct Entry;
  void Clear();
  Entry* MakeEntry(const ControlClass& cls, const QString& name);
  void ParentControls();
  void PlaceControls();
  QString FreeName(const QString& className) const;
  const Entry* EntryOf(const QWidget* control) const;

  host::FormDesign design_;
  QString path_;
  std::vector<std::unique_ptr<Entry>> entries_;  // in design order, one per known control
  QPointer<FormCanvas> canvas_;  // owned, unless a window has taken it over
  // A drag of the selected control: what it does, where it started and the control's
  // geometry then.
  enum class Drag { None, Move, Resize };
  Drag drag_ = Drag::None;
  QPoint dragStart_;
  QRect dragOrigin_;
  QPointer<QWidget> selected_;
  bool modified_ = false;
};

}  // namespace designer
