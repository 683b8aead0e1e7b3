#pragma once
// The form designer's main window: the form's surface in the middle, the property
// browser at the side, menus to open and save a form design, undo and redo its edits,
// place new controls and open a control's property pages. Its title marks unsaved
// changes.
#include <QMainWindow>

namespace designer {

class FormDocument;
class PropertyBrowser;
class PropertySheet;

class DesignerWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit DesignerWindow(QWidget* parent = nullptr);

  FormDocument* Document() const { return document_; }
  PropertyBrowser* Browser() const { return browser_; }

  // Opens `path`; a file that does not exist yet starts a new form saved there.
  bool OpenForm(const QString& path, QString* error = nullptr);
  // The same, telling the user in a message box over this window why a file could not
  // be opened (the document stays as it was).
  bool OpenFormShowingErrors(const QString& path);
  // Creates (not shows) the property sheet of `control`; null when it has no pages.
  PropertySheet* MakePropertySheet(QWidget* control);

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void ShowPropertyPages();
  bool SaveForm(bool askPath);
  void OpenFormDialog();
  void UpdateTitle();
  void UpdateEditActions();
  bool ConfirmDiscard();

  FormDocument* document_;
  PropertyBrowser* browser_;
  QAction* pagesAction_ = nullptr;
  QAction* deleteAction_ = nullptr;
  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;
};

}  // namespace designer
