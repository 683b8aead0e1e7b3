#include "controls/tab_strip/xpFolioTab.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <cmath>
#include <limits>

#include "controls/tab_strip/TabStripAccessible.h"
#include "host/AccessKeys.h"
#include "host/DevicePixels.h"
#include "host/InputCodes.h"
#include "host/SystemColors.h"

namespace {

int32_t RoundHalfEven(float v) {
  const double r = std::nearbyint(static_cast<double>(v));
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) return 0;
  return static_cast<int32_t>(r);
}

bool ToText(const QVariant& v, QString* out) {
  switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
      *out = v.toString();
      return true;
    default:
      return false;
  }
}

QString Numbered(const char* name, int32_t n) { return QLatin1String(name) + QString::number(n); }

}  // namespace

xpFolioTab::xpFolioTab(host::ControlHost* host, QWidget* parent) : QWidget(parent), host_(host) {
  tab_strip::InstallAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);  // hover tracking needs moves without a pressed button
  setAttribute(Qt::WA_OpaquePaintEvent);
  ApplyWindowColors();
}

xpFolioTab::~xpFolioTab() {
  if (QWidget::mouseGrabber() == this) releaseMouse();
}

// ---- Entry points of the form engine ----

void xpFolioTab::InitNewInstance() {
  QString text;
  AddTab(60, text, nullptr);
  // The remaining defaults are stored directly: the host's resize after placing the
  // control paints it.
  tabHeight_ = 22;
  backColor_ = host_ ? host_->AmbientBackColor() : host::kColorButtonFace;
  foreColor_ = host::kColorButtonText;
  ApplyWindowColors();
  foreColorActive_ = kDefaultForeColorActive;
  foreColorHot_ = kDefaultForeColorHot;
  frameColor_ = kDefaultFrameColor;
  maskColor_ = kDefaultMaskColor;
  if (host_) QWidget::setFont(host_->AmbientFont());
}

void xpFolioTab::WriteProperties(host::PropertyBag& bag) const {
  bag.WriteProperty(QStringLiteral("Alignment"), alignment_);
  bag.WriteProperty(QStringLiteral("TabHeight"), tabHeight_);
  bag.WriteProperty(QStringLiteral("BackColor"), backColor_);
  bag.WriteProperty(QStringLiteral("ForeColor"), foreColor_);
  bag.WriteProperty(QStringLiteral("ForeColorActive"), foreColorActive_);
  bag.WriteProperty(QStringLiteral("ForeColorHot"), foreColorHot_);
  bag.WriteProperty(QStringLiteral("FrameColor"), frameColor_);
  bag.WriteProperty(QStringLiteral("MaskColor"), maskColor_);
  bag.WriteProperty(QStringLiteral("SelectedTab"), selectedTab_);
  bag.WriteProperty(QStringLiteral("Font"), host::PropertyBag::FontValue(font()));
  bag.WriteProperty(QStringLiteral("NumberOfTabs"), numberOfTabs_);
  for (int32_t n = 1; n <= numberOfTabs_; ++n) {
    const cTabs& tab = tabList_[static_cast<size_t>(n - 1)];
    bag.WriteProperty(Numbered("TabWidth", n), tab.TabWidth);
    bag.WriteProperty(Numbered("TabText", n), tab.TabCaption);
    bag.WriteProperty(Numbered("TabPicture", n), host::PropertyBag::PictureValue(tab.TabPicture),
                      host::PropertyBag::PictureValue(nullptr));
  }
}

void xpFolioTab::ReadProperties(const host::PropertyBag& bag) {
  // Each step that meets a value it cannot use is skipped; loading goes on.
  auto readInt = [&bag](const QString& key, int32_t def, auto apply) {
    int32_t value = 0;
    if (host::PropertyBag::ToInt32(bag.ReadProperty(key, def), &value)) apply(value);
  };
  // A stored placement other than 0 or 1 chooses no layout: it loads as 0.
  readInt(QStringLiteral("Alignment"), alignment_, [this](int32_t v) { setAlignment(v == 0 || v == 1 ? v : 0); });
  readInt(QStringLiteral("TabHeight"), kLoadedTabHeight, [this](int32_t v) { setTabHeight(v); });
  readInt(QStringLiteral("BackColor"), kLoadedBackColor, [this](int32_t v) { setBackColor(v); });
  readInt(QStringLiteral("ForeColor"), host::kColorButtonText, [this](int32_t v) { setForeColor(v); });
  readInt(QStringLiteral("ForeColorActive"), kDefaultForeColorActive, [this](int32_t v) { setForeColorActive(v); });
  readInt(QStringLiteral("ForeColorHot"), kDefaultForeColorHot, [this](int32_t v) { setForeColorHot(v); });
  readInt(QStringLiteral("FrameColor"), kDefaultFrameColor, [this](int32_t v) { setFrameColor(v); });
  readInt(QStringLiteral("MaskColor"), kDefaultMaskColor, [this](int32_t v) { setMaskColor(v); });
  readInt(QStringLiteral("SelectedTab"), 1, [this](int32_t v) { setSelectedTab(v); });
  const QVariant font = bag.ReadProperty(QStringLiteral("Font"));
  if (host::PropertyBag::IsFont(font)) QWidget::setFont(font.value<QFont>());
  // A damaged count (negative, or absurdly large) is refused like a wrong type.
  readInt(QStringLiteral("NumberOfTabs"), 0, [this](int32_t v) {
    if (v >= 0 && v <= kMaxTabs) numberOfTabs_ = v;
  });

  tabList_.assign(static_cast<size_t>(numberOfTabs_), cTabs{});
  for (int32_t n = 1; n <= numberOfTabs_; ++n) {
    cTabs& tab = tabList_[static_cast<size_t>(n - 1)];
    readInt(Numbered("TabWidth", n), 0, [&tab](int32_t v) { tab.TabWidth = v; });
    QString text;
    if (ToText(bag.ReadProperty(Numbered("TabText", n), QString()), &text)) tab.TabCaption = text;
    const QVariant picture = bag.ReadProperty(Numbered("TabPicture", n));
    if (host::PropertyBag::IsPicture(picture)) tab.TabPicture = host::PropertyBag::ToPicture(picture);
  }
  if (hotTab_ > numberOfTabs_) hotTab_ = 0;
  SetTabAccessKeys();
}

// ---- Properties ----

void xpFolioTab::setTabHeight(int32_t NewTabHeight) {
  tabHeight_ = NewTabHeight;
  NotifyAndRepaint(QStringLiteral("TabHeight"));
}

void xpFolioTab::setBackColor(int32_t NewBackColor) {
  backColor_ = NewBackColor;
  ApplyWindowColors();
  NotifyAndRepaint(QStringLiteral("BackColor"));
}

void xpFolioTab::setForeColor(int32_t NewForeColor) {
  foreColor_ = NewForeColor;
  ApplyWindowColors();
  NotifyAndRepaint(QStringLiteral("ForeColor"));
}

void xpFolioTab::setForeColorActive(int32_t NewForeColorActive) {
  foreColorActive_ = NewForeColorActive;
  NotifyAndRepaint(QStringLiteral("ForeColorActive"));
}

void xpFolioTab::setForeColorHot(int32_t NewForeColorHot) {
  // The hot caption colour shows at the next hover change; no repaint of its own.
  foreColorHot_ = NewForeColorHot;
  Notify(QStringLiteral("ForeColorHot"));
}

void xpFolioTab::setFrameColor(int32_t NewFrameColor) {
  frameColor_ = NewFrameColor;
  NotifyAndRepaint(QStringLiteral("FrameColor"));
}

void xpFolioTab::setMaskColor(int32_t NewMaskColor) {
  maskColor_ = NewMaskColor;
  NotifyAndRepaint(QStringLiteral("MaskColor"));
}

void xpFolioTab::setFont(const QFont& newFont) {
  QWidget::setFont(newFont);
  NotifyAndRepaint(QStringLiteral("Font"));
}

void xpFolioTab::setAlignment(int32_t NewAlignment) {
  // Only the placements along the top exist; any other value would leave the control
  // blank, so it is refused and the current placement kept.
  if (NewAlignment != 0 && NewAlignment != 1) return;
  alignment_ = NewAlignment;
  NotifyAndRepaint(QStringLiteral("Alignment"));
}

void xpFolioTab::setSelectedTab(int32_t NewSelectedTab) {
  selectedTab_ = NewSelectedTab;
  // A handler may open a modal window; it must not find the mouse captured by the strip.
  // The next move over the strip takes the capture again.
  if (QWidget::mouseGrabber() == this) releaseMouse();
  // The handler sees the new selection while the old look is still shown; what it does
  // to PreviousTab is not kept.
  int16_t previous = lastSelectedTab_;
  emit TabPressed(previous);
  lastSelectedTab_ = static_cast<int16_t>(NewSelectedTab);
  Notify(QStringLiteral("SelectedTab"));
  DrawTab();
  tab_strip::NotifySelectionChanged(this);
}

const cTabs* xpFolioTab::Tab(int32_t Index) const { return Slot(Index, nullptr); }

cTabs* xpFolioTab::Slot(int32_t Index, QString* error) {
  return const_cast<cTabs*>(static_cast<const xpFolioTab*>(this)->Slot(Index, error));
}

const cTabs* xpFolioTab::Slot(int32_t Index, QString* error) const {
  if (Index < 1 || static_cast<size_t>(Index) > tabList_.size()) {
    if (error) *error = QStringLiteral("tab index %1 is out of range (1 to %2)").arg(Index).arg(tabList_.size());
    return nullptr;
  }
  return &tabList_[static_cast<size_t>(Index - 1)];
}

int32_t xpFolioTab::TabWidth(int32_t Index, bool* ok) const {
  const cTabs* tab = Slot(Index, nullptr);
  if (ok) *ok = tab != nullptr;
  return tab ? tab->TabWidth : 0;
}

bool xpFolioTab::setTabWidth(int32_t Index, int32_t NewTabWidth, QString* error) {
  cTabs* tab = Slot(Index, error);
  if (!tab) return false;
  tab->TabWidth = NewTabWidth;
  DrawTab();
  Notify(QStringLiteral("TabWidth"));
  return true;
}

QString xpFolioTab::TabCaption(int32_t Index, bool* ok) const {
  const cTabs* tab = Slot(Index, nullptr);
  if (ok) *ok = tab != nullptr;
  return tab ? tab->TabCaption : QString();
}

bool xpFolioTab::setTabCaption(int32_t Index, const QString& NewTabCaption, QString* error) {
  cTabs* tab = Slot(Index, error);
  if (!tab) return false;
  tab->TabCaption = NewTabCaption;
  SetTabAccessKeys();
  DrawTab();
  Notify(QStringLiteral("TabCaption"));
  return true;
}

host::PictureRef xpFolioTab::TabPicture(int32_t Index, bool* ok) const {
  const cTabs* tab = Slot(Index, nullptr);
  if (ok) *ok = tab != nullptr;
  return tab ? tab->TabPicture : nullptr;
}

bool xpFolioTab::setTabPicture(int32_t Index, const host::PictureRef& NewTabPicture, QString* error) {
  cTabs* tab = Slot(Index, error);
  if (!tab) return false;
  tab->TabPicture = NewTabPicture;
  DrawTab();
  Notify(QStringLiteral("TabPicture"));
  return true;
}

// ---- Methods ----

void xpFolioTab::EnsureSlots(int32_t count) {
  if (count > 0 && tabList_.size() < static_cast<size_t>(count)) tabList_.resize(static_cast<size_t>(count));
}

int32_t xpFolioTab::AddTab(int32_t iTabWidth, QString& sTabText, const host::PictureRef& pTabPicture) {
  ++numberOfTabs_;
  EnsureSlots(numberOfTabs_);
  cTabs& tab = tabList_[static_cast<size_t>(numberOfTabs_ - 1)];
  tab.TabWidth = iTabWidth;
  if (!sTabText.isEmpty()) {
    tab.TabCaption = sTabText;
    SetTabAccessKeys();
  } else {
    sTabText = Numbered("Tab", numberOfTabs_);
    tab.TabCaption = sTabText;
  }
  tab.TabPicture = pTabPicture;
  Notify(QStringLiteral("NumberOfTabs"));
  DrawTab();
  return numberOfTabs_;
}

void xpFolioTab::DeleteTab() {
  if (numberOfTabs_ > 1) {
    --numberOfTabs_;  // the record stays in its slot for a later AddTab
    if (hotTab_ > numberOfTabs_) hotTab_ = 0;
    // The removed tab's access key must not reach the control any more, and the
    // selection must stay on a tab that exists (the form is told through TabPressed).
    SetTabAccessKeys();
    if (selectedTab_ > numberOfTabs_) setSelectedTab(numberOfTabs_);
  }
  NotifyAndRepaint(QStringLiteral("NumberOfTabs"));
}

void xpFolioTab::GetPictureSize(const host::PictureRef& pPicture, float& picX, float& picY) const {
  tab_strip::GetPictureSize(pPicture, picX, picY);
}

void xpFolioTab::SetTabAccessKeys() {
  QString keys;
  for (int32_t i = 1; i <= numberOfTabs_; ++i) {
    const QChar key = mXPFolio::AccessKeyOf(tabList_[static_cast<size_t>(i - 1)].TabCaption);
    if (!key.isNull()) keys += key;
  }
  accessKeyList_ = keys;
  if (host_) host_->SetAccessKeys(this, keys);
}

int32_t xpFolioTab::GetTabAccessKey(int16_t& iKey) const {
  const auto code = static_cast<char16_t>(static_cast<uint16_t>(iKey));
  for (int32_t i = 1; i <= numberOfTabs_; ++i) {
    const QChar key = mXPFolio::AccessKeyOf(tabList_[static_cast<size_t>(i - 1)].TabCaption);
    if (!key.isNull() && key.unicode() == code) return i;
  }
  return 0;
}

// ---- Painting ----

tab_strip::TabStripLook xpFolioTab::Look() const {
  tab_strip::TabStripLook look;
  look.width = width();
  look.height = height();
  look.alignment = alignment_;
  look.tabHeight = tabHeight_;
  look.backColor = backColor_;
  look.foreColor = foreColor_;
  look.foreColorActive = foreColorActive_;
  look.foreColorHot = foreColorHot_;
  look.frameColor = frameColor_;
  look.maskColor = maskColor_;
  look.font = font();
  look.selectedTab = selectedTab_;
  look.hotTab = hotTab_;
  look.hasFocus = hasFocus_;
  for (int32_t i = 0; i < numberOfTabs_; ++i) {
    const cTabs& tab = tabList_[static_cast<size_t>(i)];
    look.tabs.append({tab.TabCaption, tab.TabWidth, tab.TabPicture});
  }
  return look;
}

void xpFolioTab::DrawTab() {
  if (alignment_ != 0 && alignment_ != 1) return;
  DrawTabTop();
}

void xpFolioTab::DrawTabTop() {
  // The surface holds the client area at the device pixel ratio of the screen the strip is
  // shown on, so captions and pictures are drawn at full resolution.
  const qreal ratio = host::PaintRatio(this);
  if (host::LogicalSize(surface_) != size() || surface_.devicePixelRatio() != ratio)
    surface_ = host::NewSurface(size(), ratio, QImage::Format_RGB32);
  tab_strip::TabStripHits hits;
  tab_strip::DrawTabTop(surface_, Look(), &hits);
  tabRects_ = hits.tabRects;
  pageRect_ = hits.pageRect;
  if (numberOfTabs_ > 0) selectedTab_ = hits.selectedTab;  // a selection of 0 is shown and kept as 1
  for (int32_t i = 0; i < numberOfTabs_; ++i) {
    cTabs& tab = tabList_[static_cast<size_t>(i)];
    tab.TabLeft = hits.tabLefts[i];
    tab.TabTop = 2;
    tab.TabHeight = tabHeight_;
  }
  update();
}

void xpFolioTab::paintEvent(QPaintEvent*) {
  // Shown on a screen of another pixel ratio since the last paint: paint again for it.
  if (!surface_.isNull() && surface_.devicePixelRatio() != host::PaintRatio(this)) DrawTab();
  QPainter painter(this);
  if (!surface_.isNull()) painter.drawImage(0, 0, surface_);
}

void xpFolioTab::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  DrawTab();
}

// ---- Interaction ----

bool xpFolioTab::event(QEvent* e) {
  const QChar key = host::AccessKeyOfEvent(this, e);
  if (!key.isNull()) {
    int16_t code = static_cast<int16_t>(key.unicode());
    // A key that no tab owns any more selects nothing.
    if (const int32_t index = GetTabAccessKey(code); index > 0) setSelectedTab(index);
    return true;
  }
  if (e->type() == QEvent::Hide && QWidget::mouseGrabber() == this) releaseMouse();
  if (e->type() == QEvent::Leave && hotTab_ != 0) {
    // Where the window system refuses the capture, the move that would clear the hot
    // tab never reaches the strip; the leave notice does the same work then. With the
    // capture in place the hot tab is already clear here and nothing happens.
    hotTab_ = 0;
    if (QWidget::mouseGrabber() == this) releaseMouse();
    DrawTab();
  }
  return QWidget::event(e);
}

void xpFolioTab::mouseMoveEvent(QMouseEvent* e) {
  int16_t button = host::ButtonBits(e->buttons());
  int16_t shift = host::ShiftBits(e->modifiers());
  float x = static_cast<float>(e->position().x());
  float y = static_cast<float>(e->position().y());
  const bool over = mXPFolio::TrackMouseOver(this, e->globalPosition().toPoint());
  if (!over) {
    emit MouseOut(button, shift, x, y);
    hotTab_ = 0;
    DrawTab();
    return;
  }
  emit MouseIn(button, shift, x, y);
  const int32_t px = RoundHalfEven(static_cast<float>(e->position().x()));
  const int32_t py = RoundHalfEven(static_cast<float>(e->position().y()));
  if (pageRect_.Contains(px, py)) {
    hotTab_ = 0;
    if (!inPageArea_) {
      DrawTab();
      inPageArea_ = true;
      return;
    }
  }
  bool changed = false;
  for (int32_t i = 1; i <= numberOfTabs_ && i <= tabRects_.size(); ++i) {
    if (tabRects_[i - 1].Contains(px, py) && i != hotTab_) {
      inPageArea_ = false;
      hotTab_ = i;
      changed = true;
    }
  }
  if (changed) DrawTab();
}

void xpFolioTab::mousePressEvent(QMouseEvent* e) {
  int16_t button = host::ButtonBits(e->button());
  int16_t shift = host::ShiftBits(e->modifiers());
  float x = static_cast<float>(e->position().x());
  float y = static_cast<float>(e->position().y());
  const int32_t px = RoundHalfEven(x);
  const int32_t py = RoundHalfEven(y);
  // One press, one MouseDown, whatever the number of tabs.
  emit MouseDown(button, shift, x, y);
  // Each selection repaints and renews the rectangles; later tabs are tested against
  // the new ones.
  for (int32_t i = 1; i <= numberOfTabs_; ++i) {
    if (i <= tabRects_.size() && tabRects_[i - 1].Contains(px, py)) setSelectedTab(i);
  }
}

void xpFolioTab::mouseReleaseEvent(QMouseEvent* e) {
  int16_t button = host::ButtonBits(e->button());
  int16_t shift = host::ShiftBits(e->modifiers());
  float x = static_cast<float>(e->position().x());
  float y = static_cast<float>(e->position().y());
  emit MouseUp(button, shift, x, y);
}

void xpFolioTab::keyPressEvent(QKeyEvent* e) {
  int32_t next = 0;
  switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      next = selectedTab_ == 1 ? 1 : selectedTab_ - 1;
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      next = selectedTab_ == numberOfTabs_ ? numberOfTabs_ : selectedTab_ + 1;
      break;
    default:
      QWidget::keyPressEvent(e);
      return;
  }
  if (numberOfTabs_ < 1) return;
  // No wrap-around, and never a tab that does not exist (a loaded selection may point
  // past the last tab).
  setSelectedTab(std::clamp(next, 1, numberOfTabs_));
}

void xpFolioTab::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  hasFocus_ = true;
  DrawTab();
}

void xpFolioTab::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  hasFocus_ = false;
  DrawTab();
}

// ---- Helpers ----

void xpFolioTab::Notify(const QString& key) {
  if (host_) host_->PropertyChanged(key);
}

void xpFolioTab::NotifyAndRepaint(const QString& key) {
  Notify(key);
  DrawTab();
}

void xpFolioTab::ApplyWindowColors() {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, host::ToQColor(backColor_));
  pal.setColor(QPalette::WindowText, host::ToQColor(foreColor_));
  setPalette(pal);
}
