#pragma once
// The form being designed: its stored design and, for every custom control of a known
// class, a live control in design mode on the form's surface. It adds new instances,
// keeps the selection, records every edit as one step of its undo stack, tracks unsaved
// changes and writes the controls' persisted sets back when it saves. A design of the
// program's own window is shown on that window, built by the program's code.
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <memory>
#include <vector>

#include "designer/FormCanvas.h"
#include "host/ControlHost.h"
#include "host/FormDesign.h"

class QUndoStack;
class QWidget;

namespace designer {

struct ControlClass;
class ProgramWindow;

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
  // as it was and `error` says why, naming the first wrong key of the file.
  bool Open(const QString& path, QString* error = nullptr);
  // Writes the design, with each control's current persisted set, to `path` (the
  // document's own path when empty).
  bool Save(const QString& path = {}, QString* error = nullptr);
  QString Path() const { return path_; }

  // The design as it would be saved now.
  host::FormDesign CurrentDesign() const;

  // The form's surface, with the live controls on it.
  FormCanvas* Canvas() const { return canvas_; }
  // The program's window drawn behind the controls, or null for a form of its own.
  QWidget* ProgramSurface() const;
  // The control under a point of the form's surface: the topmost thing drawn there,
  // or the control that carries it. Null on the form, or on a fixed child of the
  // program's window that lies above every control there.
  QWidget* ControlAt(const QPoint& pos) const;
  // Gives the control a new place and size in twips (relative to its container); one
  // undoable step.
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

  // The edits of the document, one step each.
  QUndoStack* UndoStack() const { return undo_; }
  // Makes the property changes that the controls reported since the last step into one
  // step named `text` (a name is made up when empty). Nothing when nothing changed.
  // Changes not committed by their editor are committed when the event loop next runs.
  void CommitEdits(const QString& text = {});
  // Undoes or redoes one step, after committing what is pending.
  void Undo();
  void Redo();

  bool IsModified() const;
  // False: the document as it stands counts as saved. True: it counts as changed until
  // it is saved, even after every step is undone.
  void SetModified(bool modified);

 signals:
  void ControlsChanged();
  void SelectionChanged(QWidget* control);
  void ModifiedChanged(bool modified);
  // A property of the control changed (from any path: browser, pages, the control
  // itself, an undo); `key` is empty when the whole set was replaced.
  void PropertyChanged(QWidget* control, const QString& key);
  // The user double-clicked a control: the window opens its property pages.
  void ActivateRequested(QWidget* control);

 private:
  struct Entry;
  class PlaceStep;
  class PropertyStep;
  class ControlsStep;

  void Clear();
  Entry* MakeEntry(const ControlClass& cls, const QString& name);
  // Makes the live controls of these controls of design_, parents, loads and places them.
  void CreateControls(const QStringList& names);
  void DestroyEntry(const QString& name);
  void ParentControl(Entry& e);
  void PlaceControl(Entry& e);
  void SizeForm();
  QString FreeName(const QString& className) const;
  const Entry* EntryOf(const QWidget* control) const;
  Entry* EntryNamed(const QString& name) const;
  QWidget* Surface() const;

  // What the undo steps do, by control name (the live control of a name may be a new
  // one after an undo).
  void ApplyTwips(const QString& name, const QRect& twipsRect);
  void ApplyProperties(const QString& name, const host::PropertyBag& bag);
  void ApplyControls(const QList<host::ControlDesign>& controls, const QString& select);

  void MarkChanged(const QString& name, const QString& key);
  void UpdateModified();

  host::FormDesign design_;  // as of the last step: the controls' committed sets
  QString path_;
  std::vector<std::unique_ptr<Entry>> entries_;  // in design order, one per known control
  QPointer<FormCanvas> canvas_;  // owned, unless a window has taken it over
  std::unique_ptr<ProgramWindow> program_;
  QUndoStack* undo_;
  // Controls whose properties changed since the last step, with the keys reported.
  QHash<QString, QStringList> changed_;
  bool commitQueued_ = false;
  int applying_ = 0;  // loading or undoing: the controls' reports are not edits
  bool modifiedShown_ = false;
  // A drag of the selected control: what it does, where it started and the control's
  // geometry then.
  enum class Drag { None, Move, Resize };
  Drag drag_ = Drag::None;
  QPoint dragStart_;
  QRect dragOrigin_;
  QPointer<QWidget> selected_;
};

}  // namespace designer
