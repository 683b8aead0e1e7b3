#pragma once
// The property sheet of a control: its property pages in tabs, with OK, Cancel and
// Apply. Apply is enabled while a page holds edits not yet applied; OK applies them and
// closes, Cancel closes without applying what is still pending.
#include <QDialog>
#include <QList>
#include <functional>

class QPushButton;
class QTabWidget;

namespace designer {

class PropertySheet : public QDialog {
  Q_OBJECT

 public:
  // `pages` are the names of the control's pages ("Tabs", "StandardFont",
  // "StandardColor"); unknown names are left out.
  PropertySheet(QWidget* control, const QStringList& pages, const QString& controlName, QWidget* parent = nullptr);

  // Applies the pages with pending edits. False when a page refused (its edits stay and
  // the sheet stays open).
  bool Apply();
  // The page of that object name ("Tabs", "StandardFont", "StandardColor"), or null.
  QWidget* Page(const QString& name) const;
  QTabWidget* Pages() const { return tabs_; }
  QPushButton* ApplyButton() const { return apply_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

  // Called with the name of each edit the sheet makes to the control (an apply, a tab
  // added or removed on the Tabs page), once the edit is made.
  void SetStepRecorder(std::function<void(const QString& step)> recorder) { recorder_ = std::move(recorder); }

  void accept() override;

 private:
  struct PageHandle {
    QWidget* widget;
    std::function<bool()> changed;
    std::function<void(bool)> setChanged;
    std::function<bool()> apply;
  };
  void UpdateApply();
  template <class P>
  void AddPage(P* page, const QList<QObject*>& selection);

  QTabWidget* tabs_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* apply_;
  void Record(const QString& step);

  QList<PageHandle> pages_;
  QString controlName_;
  std::function<void(const QString&)> recorder_;
};

}  // namespace designer
