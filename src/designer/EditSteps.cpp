/*
 * Implements the three undo steps, each handing its stored before or after state, keyed by control
 * name, to one of FormDocument's Apply methods. QUndoStack calls redo once when a step is pushed;
 * that first call does nothing, because the document has already made the edit. Every later redo
 * reapplies the after state.
 */
#include "designer/EditSteps.h"

namespace designer {

FormDocument::PlaceStep::PlaceStep(FormDocument* doc, const QString& name, const QRect& before, const QRect& after,
                                   const QString& text)
    : QUndoCommand(text), doc_(doc), name_(name), before_(before), after_(after) {}

void FormDocument::PlaceStep::undo() { doc_->ApplyTwips(name_, before_); }

void FormDocument::PlaceStep::redo() {
  // std::exchange returns done_ and clears it, so only the first redo returns early.
  if (std::exchange(done_, false)) return;
  doc_->ApplyTwips(name_, after_);
}

FormDocument::PropertyStep::PropertyStep(FormDocument* doc, QList<Change> changes, const QString& text)
    : QUndoCommand(text), doc_(doc), changes_(std::move(changes)) {}

void FormDocument::PropertyStep::undo() {
  // Undo and redo both apply the changes in list order, one control at a time.
  for (const Change& c : changes_) doc_->ApplyProperties(c.name, c.before);
}

void FormDocument::PropertyStep::redo() {
  if (std::exchange(done_, false)) return;
  for (const Change& c : changes_) doc_->ApplyProperties(c.name, c.after);
}

FormDocument::ControlsStep::ControlsStep(FormDocument* doc, QList<host::ControlDesign> before,
                                         QList<host::ControlDesign> after, const QString& selectBefore,
                                         const QString& selectAfter, const QString& text)
    : QUndoCommand(text),
      doc_(doc),
      before_(std::move(before)),
      after_(std::move(after)),
      selectBefore_(selectBefore),
      selectAfter_(selectAfter) {}

void FormDocument::ControlsStep::undo() { doc_->ApplyControls(before_, selectBefore_); }

void FormDocument::ControlsStep::redo() {
  if (std::exchange(done_, false)) return;
  doc_->ApplyControls(after_, selectAfter_);
}

}  // namespace designer
