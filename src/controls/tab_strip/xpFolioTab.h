#pragma once
// xpFolioTab: a tab strip in the look of the XP tab control. It draws a row of tabs
// across its top and a framed page area below them, and reports the chosen tab through
// TabPressed. It is a container: the form places its page widgets on it and shows the
// one that matches SelectedTab; the strip itself never shows or hides them.
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "controls/tab_strip/TabStripPainting.h"
#include "controls/tab_strip/cTabs.h"
#include "controls/tab_strip/mXPFolio.h"
#include "host/ControlHost.h"
#include "host/Picture.h"
#include "host/PropertyBag.h"

class xpFolioTab : public QWidget {
  Q_OBJECT

 public:
  // Defaults of a new instance that the persisted set falls back on as well.
  static constexpr int32_t kDefaultForeColorActive = 9982008;  // RGB(56, 80, 152)
  static constexpr int32_t kDefaultForeColorHot = 16711680;    // RGB(0, 0, 255)
  static constexpr int32_t kDefaultFrameColor = 10526872;      // RGB(152, 160, 160)
  static constexpr int32_t kDefaultMaskColor = 16711935;       // RGB(255, 0, 255)
  static constexpr int32_t kLoadedBackColor = 14741744;        // RGB(240, 240, 224)
  static constexpr int32_t kLoadedTabHeight = 25;
  // A stored design asking for more tabs than this is treated as damaged.
  static constexpr int32_t kMaxTabs = 4096;

  // `host` is not owned and must outlive the control; it may be null (nothing notified).
  explicit xpFolioTab(host::ControlHost* host, QWidget* parent = nullptr);
  ~xpFolioTab() override;

  // Entry points of the form engine.
  void InitNewInstance();
  void ReadProperties(const host::PropertyBag& bag);
  void WriteProperties(host::PropertyBag& bag) const;

  // Properties. Colours are OLE colours.
  int32_t TabHeight() const { return tabHeight_; }
  void setTabHeight(int32_t NewTabHeight);
  int32_t BackColor() const { return backColor_; }
  void setBackColor(int32_t NewBackColor);
  int32_t ForeColor() const { return foreColor_; }
  void setForeColor(int32_t NewForeColor);
  int32_t ForeColorActive() const { return foreColorActive_; }
  void setForeColorActive(int32_t NewForeColorActive);
  int32_t ForeColorHot() const { return foreColorHot_; }
  void setForeColorHot(int32_t NewForeColorHot);
  int32_t FrameColor() const { return frameColor_; }
  void setFrameColor(int32_t NewFrameColor);
  int32_t MaskColor() const { return maskColor_; }
  void setMaskColor(int32_t NewMaskColor);
  // The caption font is the window's font. setFont hides QWidget::setFont so that a
  // change through the control notifies the host and repaints.
  QFont Font() const { return font(); }
  void setFont(const QFont& newFont);
  int32_t Alignment() const { return alignment_; }
  // Only 0 and 1 (both along the top) are placements; other values are refused.
  void setAlignment(int32_t NewAlignment);
  int32_t NumberOfTabs() const { return numberOfTabs_; }
  int32_t SelectedTab() const { return selectedTab_; }
  void setSelectedTab(int32_t NewSelectedTab);

  // Indexed properties take a tab index from 1 up to the number of tab records; an
  // index outside is refused (false, with the reason in `error`).
  int32_t TabWidth(int32_t Index, bool* ok = nullptr) const;
  bool setTabWidth(int32_t Index, int32_t NewTabWidth, QString* error = nullptr);
  QString TabCaption(int32_t Index, bool* ok = nullptr) const;
  bool setTabCaption(int32_t Index, const QString& NewTabCaption, QString* error = nullptr);
  host::PictureRef TabPicture(int32_t Index, bool* ok = nullptr) const;
  bool setTabPicture(int32_t Index, const host::PictureRef& NewTabPicture, QString* error = nullptr);

  // Methods.
  virtual void DrawTab();
  void DrawTabTop();
  // Appends a tab; an empty `sTabText` becomes "Tab" + the new count, also in the
  // caller's variable. Returns the new NumberOfTabs.
  int32_t AddTab(int32_t iTabWidth, QString& sTabText, const host::PictureRef& pTabPicture = nullptr);
  // Removes the last tab; the last remaining tab is never removed.
  void DeleteTab();
  void GetPictureSize(const host::PictureRef& pPicture, float& picX, float& picY) const;
  void SetTabAccessKeys();
  // Index of the tab whose access key has the character code `iKey` (lower case); 0 if none.
  int32_t GetTabAccessKey(int16_t& iKey) const;

  // State kept for painting and hit testing.
  QString AccessKeyList() const { return accessKeyList_; }
  int16_t LastSelectedTab() const { return lastSelectedTab_; }
  const QList<mXPFolio::Rect>& TabRects() const { return tabRects_; }
  mXPFolio::Rect PageRect() const { return pageRect_; }
  int32_t HotTab() const { return hotTab_; }
  bool InPageArea() const { return inPageArea_; }
  bool HasFocus() const { return hasFocus_; }
  // The persistent image that paints draw into and the window shows.
  const QImage& Surface() const { return surface_; }
  // The tab record of slot `Index` (1-based), or null outside the list.
  const cTabs* Tab(int32_t Index) const;

 signals:
  void TabPressed(int16_t& PreviousTab);
  void MouseIn(int16_t& Button, int16_t& Shift, float& X, float& Y);
  void MouseOut(int16_t& Button, int16_t& Shift, float& X, float& Y);
  void MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y);
  void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y);

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  tab_strip::TabStripLook Look() const;
  void Notify(const QString& key);
  void NotifyAndRepaint(const QString& key);
  cTabs* Slot(int32_t Index, QString* error);
  const cTabs* Slot(int32_t Index, QString* error) const;
  // Grows the tab list to hold `count` records, keeping the existing ones.
  void EnsureSlots(int32_t count);
  void ApplyWindowColors();

  host::ControlHost* host_;
  std::vector<cTabs> tabList_;
  int32_t numberOfTabs_ = 0;
  int32_t selectedTab_ = 0;
  int16_t lastSelectedTab_ = 0;
  int32_t alignment_ = 0;
  int32_t tabHeight_ = kLoadedTabHeight;
  int32_t backColor_ = kLoadedBackColor;
  int32_t foreColor_ = host::kColorButtonText;
  int32_t foreColorActive_ = kDefaultForeColorActive;
  int32_t foreColorHot_ = kDefaultForeColorHot;
  int32_t frameColor_ = kDefaultFrameColor;
  int32_t maskColor_ = kDefaultMaskColor;
  QString accessKeyList_;
  QList<mXPFolio::Rect> tabRects_;
  mXPFolio::Rect pageRect_;
  int32_t hotTab_ = 0;
  bool inPageArea_ = false;
  bool hasFocus_ = false;
  QImage surface_;
};
