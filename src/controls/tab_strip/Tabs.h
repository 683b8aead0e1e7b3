#pragma once
// Tabs: the tab strip's own property page. It edits the caption, width and picture of
// one tab at a time (chosen with the scroll bar), adds and removes tabs, and tells its
// host through the changed flag when it holds edits not yet applied.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "controls/tab_strip/xpFolioTab.h"
#include "host/Picture.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;


class Tabs : public QWidget {
  Q_OBJECT

 public:
  // The page's texts of the file dialog.
  static constexpr const char* kDialogTitle = "Load Picture";
  static constexpr const char* kDialogFilter = "All Picture Files|*.bmp;*.ico;*.gif";
  static constexpr const char* kDialogDefaultExt = "*.*";
  // Width put into an empty width box when the edits are applied.
  static constexpr int32_t kDefaultTabWidth = 60;

  explicit Tabs(QWidget* parent = nullptr);

  // The host's selection: the first selected object is the tab strip to edit (other
  // kinds of object leave the page empty).
  void SelectionChanged(const QList<QObject*>& selected);
  // The host's apply request: writes the boxes to tab CurrentIndex. False (nothing
  // written, the edits kept) when the width box holds no whole number.
  bool ApplyChanges();

  // Unapplied edits; the host enables its Apply button while this is set and clears it
  // after a successful apply.
  bool Changed() const { return changed_; }
  void setChanged(bool changed);

  xpFolioTab* Strip() const { return strip_; }
  int32_t CurrentIndex() const { return currentIndex_; }
  // The picture shown in the picture box (null when it is empty).
  host::PictureRef Picture() const { return picture_; }

 signals:
  void ChangedChanged(bool changed);

 private:
  void IndexChange(int value);
  void ShowTab(int32_t index);
  void SetPicture(const host::PictureRef& picture);
  void AddTabClicked();
  void DeleteClicked();
  void OpenDialogClicked();
  void RemovePictureClicked();

  QPointer<xpFolioTab> strip_;  // the page outlives a strip deleted while it is shown
  int32_t currentIndex_ = 0;
  bool changed_ = false;
  host::PictureRef picture_;

  QLabel* lbl_[4] = {};
  QLineEdit* txtIndex_ = nullptr;
  QScrollBar* hsb_ = nullptr;
  QPushButton* cmdAddTab_ = nullptr;
  QPushButton* cmdDelete_ = nullptr;
  QLineEdit* txt_[2] = {};
  QGroupBox* frame1_ = nullptr;
  QLabel* picTab_ = nullptr;
  QPushButton* cmdOpenDlg_ = nullptr;
  QPushButton* cmdDel_ = nullptr;
};
