/*
 * Builds the designer's main window around one FormDocument: the document's canvas sits in a
 * scroll area, the property browser in a right-hand dock, and the menu actions forward to the
 * document. The window keeps its title, the undo and redo texts, and the enabled state of Delete
 * and the property pages in step with the document by listening to its signals and to its
 * QUndoStack. Creating, opening, saving and closing all pass through ConfirmDiscard, which first
 * offers to save unsaved changes. Property pages open as a modal sheet that records each applied
 * edit as an undo step on the document.
 */
#include "designer/DesignerWindow.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QUndoStack>

#include "designer/ControlClasses.h"
#include "designer/FormCanvas.h"
#include "designer/FormDocument.h"
#include "designer/PropertyBrowser.h"
#include "designer/PropertySheet.h"
#include "host/Messages.h"

namespace designer {

namespace {
const QString kTitle = QStringLiteral("tevra-designer");
const QString kFilter = QStringLiteral("Desenhos de formulário (*.json);;Todos os arquivos (*)");
}  // namespace

DesignerWindow::DesignerWindow(QWidget* parent)
    : QMainWindow(parent), document_(new FormDocument(this)), browser_(new PropertyBrowser(document_)) {
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(document_->Canvas());
  scroll->setBackgroundRole(QPalette::Dark);
  setCentralWidget(scroll);

  auto* dock = new QDockWidget(QStringLiteral("Propriedades"), this);
  dock->setObjectName(QStringLiteral("PropertiesDock"));
  dock->setWidget(browser_);
  dock->setFeatures(QDockWidget::DockWidgetMovable);
  addDockWidget(Qt::RightDockWidgetArea, dock);
  resizeDocks({dock}, {330}, Qt::Horizontal);

  QMenu* file = menuBar()->addMenu(QStringLiteral("&Arquivo"));
  // The current form is replaced by an empty Form1 only when ConfirmDiscard allows it; a cancelled
  // or failed save leaves it as it is.
  file->addAction(QStringLiteral("&Novo formulário"), this, [this] {
    if (ConfirmDiscard()) document_->New(QStringLiteral("Form1"));
  });
  file->addAction(QStringLiteral("&Abrir..."), QKeySequence::Open, this, [this] { OpenFormDialog(); });
  file->addAction(QStringLiteral("&Salvar"), QKeySequence::Save, this, [this] { SaveForm(false); });
  file->addAction(QStringLiteral("Salvar &como..."), QKeySequence::SaveAs, this, [this] { SaveForm(true); });
  file->addSeparator();
  file->addAction(QStringLiteral("Sai&r"), QKeySequence::Quit, this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Editar"));
  // Each action names the step it undoes or redoes.
  undoAction_ = edit->addAction(QString(), QKeySequence(Qt::CTRL | Qt::Key_Z), this, [this] { document_->Undo(); });
  redoAction_ = edit->addAction(QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this,
                                [this] { document_->Redo(); });
  QUndoStack* steps = document_->UndoStack();
  // Both signals refresh the texts and enabled states, so the menu always names the next step to
  // undo or redo.
  connect(steps, &QUndoStack::indexChanged, this, &DesignerWindow::UpdateEditActions);
  connect(steps, &QUndoStack::cleanChanged, this, &DesignerWindow::UpdateEditActions);
  edit->addSeparator();
  // A deletion can be undone, so it asks nothing.
  deleteAction_ = edit->addAction(QStringLiteral("E&xcluir"), QKeySequence::Delete, this,
                                  [this] { document_->RemoveControl(document_->Selected()); });

  QMenu* insert = menuBar()->addMenu(QStringLiteral("&Inserir"));
  // The Insert menu follows the registry's order, and each action captures its class name by
  // value.
  for (const ControlClass& cls : ControlClasses()) {
    const QString name = cls.name;
    insert->addAction(name, this, [this, name] { document_->AddControl(name); });
  }

  QMenu* view = menuBar()->addMenu(QStringLiteral("E&xibir"));
  pagesAction_ = view->addAction(QStringLiteral("&Páginas de propriedades..."), QKeySequence(Qt::SHIFT | Qt::Key_F4), this,
                                 [this] { ShowPropertyPages(); });

  connect(document_, &FormDocument::ModifiedChanged, this, &DesignerWindow::UpdateTitle);
  connect(document_, &FormDocument::ControlsChanged, this, &DesignerWindow::UpdateTitle);
  connect(document_, &FormDocument::ModifiedChanged, this, &DesignerWindow::UpdateEditActions);
  connect(document_, &FormDocument::ActivateRequested, this, [this] { ShowPropertyPages(); });
  // Pages are enabled only for a selected control whose class has pages, and Delete for any
  // control of a known class; when ClassOf finds no class, both are disabled.
  connect(document_, &FormDocument::SelectionChanged, this, [this](QWidget* control) {
    const ControlClass* cls = document_->ClassOf(control);
    pagesAction_->setEnabled(cls && !cls->pages.isEmpty());
    deleteAction_->setEnabled(cls != nullptr);
  });
  // Both start disabled until the first SelectionChanged.
  pagesAction_->setEnabled(false);
  deleteAction_->setEnabled(false);
  resize(980, 640);
  // These first calls set the title and the undo and redo texts before any signal arrives.
  UpdateTitle();
  UpdateEditActions();
}

void DesignerWindow::UpdateEditActions() {
  const QUndoStack* steps = document_->UndoStack();
  // For example, with an undo text of "Mover" the action reads "&Desfazer Mover".
  undoAction_->setText(steps->canUndo() ? QStringLiteral("&Desfazer %1").arg(steps->undoText()) : QStringLiteral("&Desfazer"));
  redoAction_->setText(steps->canRedo() ? QStringLiteral("&Refazer %1").arg(steps->redoText()) : QStringLiteral("&Refazer"));
  undoAction_->setEnabled(steps->canUndo());
  redoAction_->setEnabled(steps->canRedo());
}

void DesignerWindow::UpdateTitle() {
  const QString file = document_->Path().isEmpty() ? QStringLiteral("(novo formulário)") : QFileInfo(document_->Path()).fileName();
  // Qt replaces the [*] placeholder with an asterisk while the window is marked modified.
  setWindowTitle(QStringLiteral("%1 - %2[*]").arg(kTitle, file));
  setWindowModified(document_->IsModified());
}

bool DesignerWindow::OpenForm(const QString& path, QString* error) {
  if (!QFileInfo::exists(path)) {
    // Saving goes to the path given, so the new form ends up where the user asked.
    document_->New(QFileInfo(path).completeBaseName(), path);
    UpdateTitle();
    return true;
  }
  const bool ok = document_->Open(path, error);
  // The title is refreshed whether or not opening succeeded.
  UpdateTitle();
  return ok;
}

bool DesignerWindow::OpenFormShowingErrors(const QString& path) {
  QString error;
  if (OpenForm(path, &error)) return true;
  host::Messages::Current().Show(this, error, host::MessageIcon::Error, kTitle);
  return false;
}

void DesignerWindow::OpenFormDialog() {
  if (!ConfirmDiscard()) return;
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir formulário"), QString(), kFilter);
  // An empty path means the dialog was cancelled.
  if (!path.isEmpty()) OpenFormShowingErrors(path);
}

bool DesignerWindow::SaveForm(bool askPath) {
  QString path = document_->Path();
  // Save As always asks for a path, while Save asks only for an untitled form; cancelling the
  // dialog returns false, which also stops ConfirmDiscard.
  if (askPath || path.isEmpty()) {
    path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar formulário"), path, kFilter);
    if (path.isEmpty()) return false;
  }
  QString error;
  if (!document_->Save(path, &error)) {
    host::Messages::Current().Show(this, error, host::MessageIcon::Error, kTitle);
    return false;
  }
  // The title is refreshed because saving can change the path and clear the modified flag.
  UpdateTitle();
  return true;
}

bool DesignerWindow::ConfirmDiscard() {
  if (!document_->IsModified()) return true;
  const auto answer = QMessageBox::question(this, kTitle, QStringLiteral("Salvar as alterações do formulário?"),
                                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  if (answer == QMessageBox::Cancel) return false;
  // After a choice to save, the caller goes on only if that save succeeded.
  return answer == QMessageBox::Discard || SaveForm(false);
}

void DesignerWindow::closeEvent(QCloseEvent* e) {
  // Ignoring the event keeps the window open when the user cancels or the save fails.
  if (ConfirmDiscard()) e->accept();
  else e->ignore();
}

PropertySheet* DesignerWindow::MakePropertySheet(QWidget* control) {
  const ControlClass* cls = document_->ClassOf(control);
  if (!cls || cls->pages.isEmpty()) return nullptr;
  auto* sheet = new PropertySheet(control, cls->pages, document_->NameOf(control), this);
  // Each edit applied on the sheet is committed to the document as one undo step under the sheet's
  // step text.
  sheet->SetStepRecorder([this](const QString& step) { document_->CommitEdits(step); });
  return sheet;
}

void DesignerWindow::ShowPropertyPages() {
  PropertySheet* sheet = MakePropertySheet(document_->Selected());
  if (!sheet) return;
  // The sheet is modal and deleted after it closes; the browser is then refreshed, since the pages
  // may have changed the control's properties.
  sheet->exec();
  delete sheet;
  browser_->Refresh();
}

}  // namespace designer
