#pragma once
// The undoable steps of a form design: a control's place, its persisted sets, and the
// list of controls (an added or a deleted control). Each keeps the state before and
// after by control name, since an undone deletion brings back a new live control. The
// first redo, run when the step is pushed, does nothing: the edit has already been made.
#include <QList>
#include <QRect>
#include <QUndoCommand>
#include <utility>

#include "designer/FormDocument.h"
#include "host/FormDesign.h"

namespace designer {

class FormDocument::PlaceStep : public QUndoCommand {
 public:
  PlaceStep(FormDocument* doc, const QString& name, const QRect& before, const QRect& after, const QString& text);
  void undo() override;
  void redo() override;

 private:
  FormDocument* doc_;
  QString name_;
  QRect before_, after_;
  bool done_ = true;
};

class FormDocument::PropertyStep : public QUndoCommand {
 public:
  struct Change {
    QString name;
    host::PropertyBag before, after;
  };
  PropertyStep(FormDocument* doc, QList<Change> changes, const QString& text);
  void undo() override;
  void redo() override;

 private:
  FormDocument* doc_;
  QList<Change> changes_;
  bool done_ = true;
};

class FormDocument::ControlsStep : public QUndoCommand {
 public:
  // `selectAfter`: the control selected once the step is made (or redone); undoing
  // selects `selectBefore`.
  ControlsStep(FormDocument* doc, QList<host::ControlDesign> before, QList<host::ControlDesign> after,
               const QString& selectBefore, const QString& selectAfter, const QString& text);
  void undo() override;
  void redo() override;

 private:
  FormDocument* doc_;
  QList<host::ControlDesign> before_, after_;
  QString selectBefore_, selectAfter_;
  bool done_ = true;
};

}  // namespace designer
