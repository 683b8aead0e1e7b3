/*
 * A push-button widget that keeps its whole look in fields and gives a fresh snapshot of them
 * (Look) to a pluggable painting engine. The engine lays out the content, builds the window shape
 * and paints into its own surface, which the paint event then presents. Each setter checks its
 * value, updates the field, asks the engine to redo what the change affects, and reports the
 * change to the host through Notify. While drawingDelayed_ is set, Repaint and ResizeHandling do
 * nothing, so several changes paint once. ReadProperties and WriteProperties load and store the
 * fields through a property bag.
 */
#include "controls/push_button/BotaoXP2.h"

#include <QAccessible>
#include <QDateTime>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include "controls/push_button/BotaoXP2Accessible.h"
#include "controls/push_button/ModuloBotaoXP2.h"
#include "host/DevicePixels.h"
#include "host/SystemColors.h"

namespace {

// Keys of the persisted property set.
const QString kCaption = QStringLiteral("Caption");
const QString kCapAlign = QStringLiteral("CapAlign");
const QString kBackStyle = QStringLiteral("BackStyle");
const QString kShape = QStringLiteral("Shape");
const QString kFont = QStringLiteral("Font");
const QString kCFore = QStringLiteral("cFore");
const QString kCFHover = QStringLiteral("cFHover");
const QString kCBHover = QStringLiteral("cBHover");
// The writer has always spelt this key so; readers match keys without regard to case.
const QString kCBHoverWritten = QStringLiteral("cBhover");
const QString kFocus = QStringLiteral("Focus");
const QString kLockHover = QStringLiteral("LockHover");
const QString kCGradient = QStringLiteral("cGradient");
const QString kGradient = QStringLiteral("Gradient");
const QString kCapStyle = QStringLiteral("CapStyle");
const QString kMode = QStringLiteral("Mode");
const QString kValue = QStringLiteral("Value");
const QString kImgAlign = QStringLiteral("ImgAlign");
const QString kImage = QStringLiteral("Image");
const QString kImgSize = QStringLiteral("ImgSize");
const QString kEnabled = QStringLiteral("Enabled");
const QString kCBack = QStringLiteral("cBack");
const QString kMPointer = QStringLiteral("mPointer");
const QString kMIcon = QStringLiteral("mIcon");

// Cursor code of the custom cursor taken from MouseIcon.
constexpr int16_t kCustomPointer = 99;

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Reads an integer key; a value of another kind (a hand-edited design) reads as the default.
int32_t ReadInt(const host::PropertyBag& bag, const QString& key, int32_t def) {
  // ToInt32 fills n only on success, so a failed conversion returns the default.
  int32_t n = def;
  return host::PropertyBag::ToInt32(bag.ReadProperty(key, def), &n) ? n : def;
}

// As ReadInt, but a value outside lo..hi also reads as the default, so a damaged design
// cannot put the button into a state that its painting has no rule for.
int32_t ReadRanged(const host::PropertyBag& bag, const QString& key, int32_t def, int32_t lo, int32_t hi) {
  const int32_t v = ReadInt(bag, key, def);
  return InRange(v, lo, hi) ? v : def;
}

bool ReadBool(const host::PropertyBag& bag, const QString& key, bool def) {
  const QVariant v = bag.ReadProperty(key, def);
  // A real bool is taken as it is, and a number reads as true when non-zero. A string, even "1",
  // reads as the default, because toLongLong would otherwise convert it.
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  bool ok = false;
  const qint64 n = v.toLongLong(&ok);
  return ok && v.typeId() != QMetaType::QString ? n != 0 : def;
}

QString ReadString(const host::PropertyBag& bag, const QString& key) {
  const QVariant v = bag.ReadProperty(key, QString());
  return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

// These are the edges in pixels that setPictureSize can produce (16 + 8 × size), plus 0 for an
// edge not yet set. ReadProperties reads any other stored edge as 16.
bool ValidPictureEdge(int32_t edge) {
  return edge == 0 || edge == 16 || edge == 24 || edge == 32 || edge == 40 || edge == 48;
}

// The host's standard cursor codes.
Qt::CursorShape CursorShapeOf(int16_t code) {
  // Code 0 never reaches here, because ApplyCursor unsets the cursor for it. Unknown codes, 1
  // among them, give the arrow, and codes 5 and 15 both map to the four-way size cursor.
  switch (code) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 4: return Qt::DragCopyCursor;  // the "icon" pointer: a small square
    case 5: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    case 15: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

BotaoXP2::BotaoXP2(host::ControlHost* host, QWidget* parent,
                   std::unique_ptr<button_painting::ButtonPainting> painting)
    : QWidget(parent), host_(host), painting_(painting ? std::move(painting) : button_painting::CreateButtonPainting()) {
  ModuloBotaoXP2::RegisterLiveButton(this);
  InstallBotaoXP2Accessibility();
  setMouseTracking(true);  // hover begins with a move that has no button held
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  hoverTimer_ = new QTimer(this);
  hoverTimer_->setInterval(kHoverTimerInterval);
  // Each tick forwards to ModuloBotaoXP2::HoverTimerProc with the timer message, this button's
  // timer id and the current time in milliseconds.
  connect(hoverTimer_, &QTimer::timeout, this, [this] {
    ModuloBotaoXP2::HoverTimerProc(this, ModuloBotaoXP2::kTimerMessage, kHoverTimerId,
                                   QDateTime::currentMSecsSinceEpoch());
  });
}

BotaoXP2::~BotaoXP2() {
  if (hoverTimerOn_) StopHoverTimer();
  LeaveGroupOnDestruction();
  ModuloBotaoXP2::UnregisterLiveButton(this);
  // The painting engine releases its surface, font and regions with its own destruction.
}

// ---------------------------------------------------------------- painting requests

button_painting::ButtonLook BotaoXP2::Look() const {
  // Each painting request gets a complete, fresh copy of the state, so the engine sees any field
  // change at its next request without a separate notification.
  button_painting::ButtonLook look;
  look.width = width();
  look.height = height();
  look.devicePixelRatio = host::PaintRatio(this);
  look.caption = caption_;
  look.captionAlign = captionAlign_;
  look.captionStyle = captionStyle_;
  look.buttonStyle = buttonStyle_;
  look.buttonShape = buttonShape_;
  look.stateFlags = stateFlags_;
  look.showFocusRect = showFocusRect_;
  look.hoverBackColor = hoverBackColor_;
  look.hoverForeColor = hoverForeColor_;
  look.hoverColorLocks = hoverColorLocks_;
  look.gradientMode = gradientMode_;
  look.gradientColor = gradientColor_;
  look.mode = mode_;
  look.value = value_;
  look.picture = picture_;
  look.pictureAlign = pictureAlign_;
  look.pictureEdge = pictureEdge_;
  look.backColor = backColor_;
  look.foreColor = foreColor_;
  look.font = font();
  look.enabled = isEnabled();
  look.hasFocus = hasFocus();
  look.containerColor = containerColor_;
  look.hoverTimerOn = hoverTimerOn_;
  look.leftButtonDown = leftButtonDown_;
  return look;
}

void BotaoXP2::Repaint() {
  // While drawing is delayed nothing is painted; the DelayDrawing(false) that ends the batch
  // repaints once.
  if (drawingDelayed_) return;
  painting_->RepaintButton(Look());
  // Presenting is the paint event's single copy; inside it the copy follows directly.
  if (!inPaintEvent_) {
    // Outside a paint event the surface is presented later: presentPending_ marks that the next
    // paint event must copy it, and update() schedules that event.
    presentPending_ = true;
    update();
  }
}

void BotaoXP2::LayOut() { painting_->LayoutContent(Look()); }

void BotaoXP2::Prepare(const char* what) { painting_->UpdateResource(QString::fromLatin1(what), Look()); }

void BotaoXP2::RebuildRegion() {
  // A positive required width that differs from the current width means the button must be resized
  // to fit its shape.
  const int required = painting_->BuildRegion(Look());
  if (required != width() && required > 0) {
    // A slanted button too narrow for its slant is widened. The resize that this causes
    // is swallowed by the delay; the surface is then remade here for the new width so
    // that the added strip is painted too.
    drawingDelayed_ = true;
    resize(required, height());
    drawingDelayed_ = false;
    painting_->CreateSurface(Look());
  }
  // Qt takes an empty mask for "no mask" and would show the whole square of a button whose
  // shape leaves nothing (a rectangle of 1 x 1 or 2 x 2 pixels loses everything to its cut
  // corners). A mask of one pixel outside the button hides it from painting and from hit
  // tests alike.
  const QRegion region = painting_->WindowRegion();
  setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
}

void BotaoXP2::ResizeHandling() {
  // The order matters. The region may widen the button, the surface must then match the final
  // size, the layout uses that size, and the repaint comes last.
  if (drawingDelayed_) return;
  RebuildRegion();
  painting_->CreateSurface(Look());
  LayOut();
  Repaint();
}

void BotaoXP2::Notify(const char* key) {
  // Without a host, property changes go unreported.
  if (host_) host_->PropertyChanged(QString::fromLatin1(key));
}

bool BotaoXP2::InDesignMode() const { return host_ && host_->DesignMode(); }

void BotaoXP2::ShowDesignMessage(const QString& text, const QString& title) {
  if (InDesignMode()) host_->ShowMessage(this, text, host::MessageIcon::Information, title);
}

// Falls back to the parent widget when container_ is null.
QWidget* BotaoXP2::ContainerWindow() const { return container_ ? container_.data() : parentWidget(); }

// Both handles are addresses given as integers. hdc is the address of this widget's QPaintDevice
// part, and hwnd comes from ModuloBotaoXP2::AddressOf.
qulonglong BotaoXP2::hdc() const { return static_cast<qulonglong>(reinterpret_cast<quintptr>(static_cast<const QPaintDevice*>(this))); }
qulonglong BotaoXP2::hwnd() const { return ModuloBotaoXP2::AddressOf(this); }

// ---------------------------------------------------------------- methods

void BotaoXP2::Refresh() { Repaint(); }

void BotaoXP2::DelayDrawing(bool bDelay) {
  // Clearing the delay repaints at once, so all changes made during the delay appear together.
  drawingDelayed_ = bDelay;
  if (!bDelay) Refresh();
}

// ---------------------------------------------------------------- properties

void BotaoXP2::setButtonStyle(int32_t Style) {
  // Only the XP style is accepted; any other value leaves the style unchanged.
  if (Style != StyleXP) return;
  buttonStyle_ = Style;
  RebuildRegion();
  LayOut();
  Prepare("BackColor");
  Repaint();
  Notify("BackStyle");
}

void BotaoXP2::setMode(int32_t nMode) {
  // Only a change across the option boundary calls OptionToggle: -1 when leaving option mode, 1
  // when entering it. Going back to command mode also clears the value, which a command button
  // never holds.
  if (!InRange(nMode, ModeCommand, ModeOption)) return;
  const int32_t old = mode_;
  if (old == ModeOption && nMode < ModeOption) OptionToggle(-1);
  if (old < ModeOption && nMode == ModeOption) OptionToggle(1);
  if (nMode == ModeCommand && old > ModeCommand) setValue(false);
  mode_ = nMode;
  Repaint();
  Notify("Mode");
  NotifyAccessibleState();
}

void BotaoXP2::setValue(bool bValue) {
  // A command button cannot be switched on. At run time the request is silently ignored, and in
  // design mode a message explains it. Switching off is always allowed.
  if (mode_ == ModeCommand && bValue) {
    ShowDesignMessage(QStringLiteral("This property is not applicable for command button modes."));
    return;
  }
  value_ = bValue;
  if (mode_ == ModeOption && bValue) OptionToggle(0);
  Repaint();
  Notify("Value");
  NotifyAccessibleState();
}

void BotaoXP2::UpdateAccessKey(const QString& caption) {
  // The marker is the last "&" that is not half of a literal "&&".
  int marker = -1;
  for (int i = 0; i < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    marker = i;
  }
  if (marker < 0) return;  // no marker: the access key stays as it was
  accessKey_ = marker + 1 < caption.size() ? QString(caption[marker + 1].toLower()) : QString();
  if (host_) host_->SetAccessKeys(this, accessKey_);
}

void BotaoXP2::setCaption(const QString& sCaption) {
  UpdateAccessKey(sCaption);
  caption_ = sCaption;
  LayOut();
  Repaint();
  Notify("Caption");
  if (QAccessible::isActive()) {
    QAccessibleEvent ev(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&ev);
  }
}

void BotaoXP2::setCaptionAlign(int32_t nAlign) {
  if (!InRange(nAlign, CapAlignLeft, CapAlignCenter)) return;
  // A picture counts as absent when the engine reports no size for it.
  const bool noPicture = painting_->PictureWidth() + painting_->PictureHeight() <= 0;
  // Left or right alignment is refused only while a picture sits above or below the caption
  // (alignments after ImgAlignRightOfCaption). Centre is always accepted.
  if (pictureAlign_ <= ImgAlignRightOfCaption || nAlign == CapAlignCenter || noPicture) {
    captionAlign_ = nAlign;
    LayOut();
    Repaint();
    Notify("CapAlign");
    return;
  }
  ShowDesignMessage(QStringLiteral("When button images are aligned top/bottom center, \r\n"
                                   "button captions can only be center aligned"));
}

void BotaoXP2::setCaptionStyle(int32_t nStyle) {
  // The style is stored and reported even without a caption. Layout and painting are skipped then,
  // since there is nothing to draw.
  if (!InRange(nStyle, CapStyleFlat, CapStyleEngraved)) return;
  captionStyle_ = nStyle;
  Notify("CapStyle");
  if (!caption_.isEmpty()) {
    LayOut();
    Repaint();
  }
}

void BotaoXP2::setButtonShape(int32_t nShape) {
  if (!InRange(nShape, ShapeRectangle, ShapeOvalOutline)) return;
  buttonShape_ = nShape;
  // The region is rebuilt before the batch begins, because a widening inside RebuildRegion leaves
  // drawingDelayed_ false.
  RebuildRegion();
  // The caption realignment and the layout run inside one delay, so the button paints once at
  // DelayDrawing(false).
  DelayDrawing(true);
  // A shape slanted on both sides allows only a centred caption.
  if (nShape == ShapeSlantBoth && captionAlign_ != CapAlignCenter)
    setCaptionAlign(CapAlignCenter);
  else
    LayOut();
  DelayDrawing(false);
  Notify("Shape");
}

void BotaoXP2::setPicture(const host::PictureRef& xPic) {
  picture_ = xPic;
  // An unset edge becomes 16, so a first picture appears at the smallest size.
  if (pictureEdge_ == 0) pictureEdge_ = 16;
  Prepare("Picture");
  LayOut();
  Repaint();
  Notify("Image");
}

void BotaoXP2::setPictureAlign(int32_t ImgAlign) {
  if (!InRange(ImgAlign, ImgAlignLeftEdge, ImgAlignBottomCenter)) return;
  pictureAlign_ = ImgAlign;
  // Pictures at top or bottom centre require a centred caption, and setCaptionAlign accepts centre
  // in every case.
  if (ImgAlign >= ImgAlignTopCenter) setCaptionAlign(CapAlignCenter);
  LayOut();
  Repaint();
  Notify("ImgAlign");
}

void BotaoXP2::setEnabled(bool bEnabled) {
  if (bEnabled == Enabled()) return;
  // inEnabledSetter_ is true only while QWidget::setEnabled runs, so code reached from inside that
  // call can tell that this setter started the change.
  inEnabledSetter_ = true;
  QWidget::setEnabled(bEnabled);
  inEnabledSetter_ = false;
  Repaint();
  Notify("Enabled");
}

void BotaoXP2::setShowFocusRect(bool bShow) {
  showFocusRect_ = bShow;
  // There are three cases. Without the default look the button just repaints. At run time the
  // default look is dropped so the rectangle can show. In design mode only the message is shown
  // and the look stays.
  if (!(stateFlags_ & DefaultLook)) {
    Repaint();
  } else if (!InDesignMode()) {
    stateFlags_ &= ~DefaultLook;
    Repaint();
  } else {
    ShowDesignMessage(QStringLiteral("The focus rectangle may appear on default buttons ONLY while in design mode, \r\n"
                                     "but will not appear when the form is running."));
  }
  Notify("Focus");
}

int32_t BotaoXP2::PictureSize() const {
  // pictureEdge_ is changed here even though the method is const, and an unset edge counts as 16.
  // The size index is edge / 8 − 2: 16 gives 0, 32 gives 2, 48 gives 4.
  if (pictureEdge_ == 0) pictureEdge_ = 16;
  return pictureEdge_ / 8 - 2;
}

void BotaoXP2::setPictureSize(int32_t nSize) {
  if (pictureEdge_ == 0) pictureEdge_ = 16;
  if (!InRange(nSize, ImgSize16, ImgSize48)) return;
  // This is the inverse of PictureSize: index 2 gives 16 + 8 × 2 = 32 pixels.
  pictureEdge_ = static_cast<int16_t>(16 + 8 * nSize);
  LayOut();
  Repaint();
  Notify("ImgSize");
}

void BotaoXP2::ApplyCursor() {
  // The custom pointer needs a loaded icon image. Without one, code 99 goes to CursorShapeOf and
  // gives the arrow. Code 0 clears the widget's cursor so that the parent's cursor applies.
  if (mousePointer_ == kCustomPointer && mouseIcon_ && !mouseIcon_->Image().isNull())
    setCursor(QCursor(QPixmap::fromImage(mouseIcon_->Image())));
  else if (mousePointer_ == 0)
    unsetCursor();
  else
    setCursor(CursorShapeOf(mousePointer_));
}

void BotaoXP2::setMousePointer(int32_t nPointer) {
  mousePointer_ = static_cast<int16_t>(nPointer);
  ApplyCursor();
  Notify("mPointer");
}

void BotaoXP2::setMouseIcon(const host::PictureRef& nIcon) {
  // Clearing the icon leaves mousePointer_ as it was, so a custom pointer then shows the arrow.
  if (!nIcon) {
    mouseIcon_.reset();
    ApplyCursor();
    return;
  }
  if (nIcon->Kind() != host::PictureKind::Icon) {
    // Only icons and cursors make a mouse pointer; the old one stays.
    ShowDesignMessage(QStringLiteral("Invalid property value"), QStringLiteral("Select .ico Or .cur Files Only"));
    return;
  }
  mouseIcon_ = nIcon;
  // A valid icon switches the pointer to the custom code, which applies the new cursor at once.
  setMousePointer(kCustomPointer);
  Notify("mIcon");
}

void BotaoXP2::setFont(const QFont& nFont) {
  QWidget::setFont(nFont);
  Prepare("Font");
  LayOut();
  Repaint();
  Notify("Font");
}

int32_t BotaoXP2::FontStyle() const {
  const QFont f = font();
  // The bit weights are bold 2, italic 4 and underline 8, so bold and underline give 10.
  return 2 * (f.bold() ? 1 : 0) + 4 * (f.italic() ? 1 : 0) + 8 * (f.underline() ? 1 : 0);
}

void BotaoXP2::setFontStyle(int32_t nStyle) {
  QFont f = font();
  // Only these three attributes come from the bits; the family, size and rest of the font stay.
  f.setBold((nStyle & FontBold) != 0);
  f.setItalic((nStyle & FontItalic) != 0);
  f.setUnderline((nStyle & FontUnderline) != 0);
  QWidget::setFont(f);
  Prepare("Font");
  LayOut();
  Notify("Font");
  Repaint();
}

void BotaoXP2::setForeColor(int32_t nColor) {
  if (nColor == foreColor_) return;
  foreColor_ = nColor;
  // The hover foreground follows the normal one unless it is locked (HoverLockFore or
  // HoverLockBoth).
  if (hoverColorLocks_ == HoverLockNone || hoverColorLocks_ == HoverLockBack) setHoverForeColor(nColor);
  drawingDelayed_ = false;
  Repaint();
  Notify("cFore");
}

void BotaoXP2::setBackColor(int32_t nColor) {
  // The stored back colour goes through host::TranslateColor. With a gradient on, an unlocked
  // hover background follows the gradient colour instead of the back colour.
  backColor_ = host::TranslateColor(nColor);
  if (hoverColorLocks_ == HoverLockNone || hoverColorLocks_ == HoverLockFore)
    setHoverBackColor(gradientMode_ != GradientNone ? gradientColor_ : nColor);
  Prepare("BackColor");
  Repaint();
  Notify("cBack");
}

void BotaoXP2::setGradientColor(int32_t nColor) {
  // The hover background tracks the gradient colour only while a gradient is on and the hover
  // background is unlocked. Without a gradient, only the stored colour changes and nothing is
  // repainted.
  if ((hoverColorLocks_ == HoverLockNone || hoverColorLocks_ == HoverLockFore) && gradientMode_ > GradientNone)
    hoverBackColor_ = nColor;
  gradientColor_ = nColor;
  Prepare("BackColor");
  if (gradientMode_ != GradientNone) Repaint();
  Notify("cGradient");
}

void BotaoXP2::setGradientMode(int32_t nOpt) {
  if (!InRange(nOpt, GradientNone, GradientBottomToTop)) return;
  gradientMode_ = nOpt;
  if (hoverColorLocks_ == HoverLockNone || hoverColorLocks_ == HoverLockFore) {
    // Turning the gradient off or on moves an unlocked hover background to the back colour or to
    // the gradient colour.
    hoverBackColor_ = nOpt == GradientNone ? backColor_ : gradientColor_;
    Prepare("BackColor");
  }
  Repaint();
  Notify("Gradient");
}

void BotaoXP2::setResetDefaultColors(bool nDefault) {
  // This acts only for true in design mode; otherwise it does nothing.
  if (!nDefault || !InDesignMode()) return;
  DelayDrawing(true);
  backColor_ = host::kColorButtonFace;
  setForeColor(host::kColorButtonText);
  setGradientColor(host::kColorButtonFace);
  setGradientMode(GradientNone);
  // Clearing the locks last re-syncs both hover colours with the reset fore and back colours.
  setHoverColorLocks(HoverLockNone);
  Prepare("BackColor");
  DelayDrawing(false);
  Notify("cGradient");
  Notify("cBack");
}

void BotaoXP2::setHoverColorLocks(int32_t nLock) {
  hoverColorLocks_ = nLock;
  // Each side that the new lock leaves free is re-synced: the hover background with the gradient
  // or back colour, and the hover foreground with the normal one.
  if (nLock == HoverLockNone || nLock == HoverLockFore) {
    hoverBackColor_ = gradientMode_ != GradientNone ? gradientColor_ : backColor_;
    Notify("cBHover");
  }
  if (nLock == HoverLockNone || nLock == HoverLockBack) {
    hoverForeColor_ = foreColor_;
    Notify("cFHover");
  }
  Prepare("BackColor");
  Notify("LockHover");
}

void BotaoXP2::setHoverForeColor(int32_t nColor) {
  if (nColor == hoverForeColor_) return;
  hoverForeColor_ = nColor;
  Notify("cFHover");
  // A hover foreground that differs from the normal one locks its side: None becomes Fore, and
  // Back becomes Both. A matching colour never unlocks. No repaint happens here.
  if (nColor != foreColor_) {
    if (hoverColorLocks_ == HoverLockNone) hoverColorLocks_ = HoverLockFore;
    else if (hoverColorLocks_ == HoverLockBack) hoverColorLocks_ = HoverLockBoth;
  }
}

void BotaoXP2::setHoverBackColor(int32_t nColor) {
  if (nColor == hoverBackColor_) return;
  hoverBackColor_ = nColor;
  // A hover background that differs from the back colour locks its side: None becomes Back, and
  // Fore becomes Both.
  if (nColor != backColor_) {
    if (hoverColorLocks_ == HoverLockNone) hoverColorLocks_ = HoverLockBack;
    else if (hoverColorLocks_ == HoverLockFore) hoverColorLocks_ = HoverLockBoth;
  }
  Prepare("BackColor");
  Notify("cBHover");
}

// ---------------------------------------------------------------- form engine entry points

void BotaoXP2::InitNewInstance() {
  // Sets the defaults for a newly placed button: the host's ambient font and back colour, the
  // host's instance name as caption, a centred caption and a shown focus rectangle. Each defaulted
  // property is reported through Notify.
  container_ = parentWidget();
  if (host_) QWidget::setFont(host_->AmbientFont());
  foreColor_ = host::kColorButtonText;
  caption_ = host_ ? host_->InstanceName() : QString();
  captionAlign_ = CapAlignCenter;
  showFocusRect_ = true;
  hoverForeColor_ = host::kColorButtonText;
  hoverBackColor_ = host::kColorButtonFace;
  buttonStyle_ = StyleXP;
  Notify("BackStyle");
  containerColor_ = host::TranslateColor(host_ ? host_->AmbientBackColor() : host::kColorButtonFace);
  backColor_ = host::kColorButtonFace;
  Prepare("Font");
  Prepare("BackColor");
  Notify("Caption");
  Notify("CapAlign");
  Notify("Focus");
  Notify("cFHover");
  Notify("cBHover");
}

void BotaoXP2::ReadProperties(const host::PropertyBag& bag) {
  container_ = parentWidget();
  containerColor_ = host::TranslateColor(host_ ? host_->AmbientBackColor() : host::kColorButtonFace);
  // Drawing stays delayed while the fields load, so the setters called below paint nothing before
  // ResizeHandling at the end.
  drawingDelayed_ = true;

  caption_ = ReadString(bag, kCaption);
  captionAlign_ = ReadRanged(bag, kCapAlign, CapAlignCenter, CapAlignLeft, CapAlignCenter);
  buttonStyle_ = ReadInt(bag, kBackStyle, StyleXP);
  buttonShape_ = ReadRanged(bag, kShape, ShapeRectangle, ShapeRectangle, ShapeOvalOutline);
  gradientMode_ = ReadRanged(bag, kGradient, GradientNone, GradientNone, GradientBottomToTop);
  gradientColor_ = ReadInt(bag, kCGradient, host::kColorButtonFace);
  foreColor_ = ReadInt(bag, kCFore, host::kColorButtonText);
  const QVariant font = bag.ReadProperty(kFont);
  // The font is applied only when the bag holds one; otherwise the current font stays.
  if (host::PropertyBag::IsFont(font)) QWidget::setFont(font.value<QFont>());
  showFocusRect_ = ReadBool(bag, kFocus, true);
  mode_ = ReadRanged(bag, kMode, ModeCommand, ModeCommand, ModeOption);
  value_ = ReadBool(bag, kValue, false);
  picture_ = host::PropertyBag::ToPicture(bag.ReadProperty(kImage));
  const int32_t edge = ReadInt(bag, kImgSize, 16);
  pictureEdge_ = static_cast<int16_t>(ValidPictureEdge(edge) ? edge : 16);
  pictureAlign_ = ReadRanged(bag, kImgAlign, ImgAlignLeftEdge, ImgAlignLeftEdge, ImgAlignBottomCenter);
  hoverForeColor_ = ReadInt(bag, kCFHover, host::kColorButtonText);
  // QWidget::setEnabled is called directly, so loading neither repaints nor reports Enabled to the
  // host.
  QWidget::setEnabled(ReadBool(bag, kEnabled, true));
  backColor_ = ReadInt(bag, kCBack, host_ ? host_->AmbientBackColor() : host::kColorButtonFace);
  // The hover background defaults to the back colour just read, so cBack must be read before it.
  hoverBackColor_ = ReadInt(bag, kCBHover, backColor_);
  hoverColorLocks_ = ReadRanged(bag, kLockHover, HoverLockNone, HoverLockNone, HoverLockBoth);
  captionStyle_ = ReadRanged(bag, kCapStyle, CapStyleFlat, CapStyleFlat, CapStyleEngraved);

  // The icon is set before the pointer, so the stored pointer code replaces the custom code that
  // setMouseIcon picks.
  setMouseIcon(host::PropertyBag::ToPicture(bag.ReadProperty(kMIcon)));
  setMousePointer(ReadInt(bag, kMPointer, 0));

  Prepare("Picture");
  Prepare("Font");
  Prepare("BackColor");
  // setCaption is called for its access-key and accessibility work; the caption itself is already
  // in place.
  setCaption(caption_);
  // Any stored style other than XP is replaced by XP, and in design mode the default colours are
  // reset along with it.
  if (buttonStyle_ != StyleXP) {
    buttonStyle_ = StyleXP;
    Notify("BackStyle");
    setResetDefaultColors(true);
  }
  // An option button calls OptionToggle(1) on load, as entering option mode through setMode does.
  if (mode_ == ModeOption) OptionToggle(1);
  drawingDelayed_ = false;
  ResizeHandling();
}

void BotaoXP2::WriteProperties(host::PropertyBag& bag) const {
  using host::PropertyBag;
  bag.WriteProperty(kCaption, caption_, QString());
  bag.WriteProperty(kCapAlign, captionAlign_, CapAlignCenter);
  bag.WriteProperty(kBackStyle, buttonStyle_, StyleXP);
  bag.WriteProperty(kShape, buttonShape_, ShapeRectangle);
  bag.WriteProperty(kFont, PropertyBag::FontValue(font()));
  bag.WriteProperty(kCFore, foreColor_, host::kColorButtonText);
  bag.WriteProperty(kCFHover, hoverForeColor_, host::kColorButtonText);
  // Written under kCBHoverWritten with the back colour as its default, matching ReadProperties.
  bag.WriteProperty(kCBHoverWritten, hoverBackColor_, backColor_);
  bag.WriteProperty(kFocus, showFocusRect_, true);
  bag.WriteProperty(kLockHover, hoverColorLocks_, HoverLockNone);
  bag.WriteProperty(kCGradient, gradientColor_, host::kColorButtonFace);
  bag.WriteProperty(kGradient, gradientMode_, GradientNone);
  bag.WriteProperty(kCapStyle, captionStyle_, CapStyleFlat);
  // Mode, Value and cBack are written without a default value.
  bag.WriteProperty(kMode, mode_);
  bag.WriteProperty(kValue, value_);
  bag.WriteProperty(kImgAlign, pictureAlign_, ImgAlignLeftEdge);
  bag.WriteProperty(kImage, PropertyBag::PictureValue(picture_), PropertyBag::PictureValue(nullptr));
  bag.WriteProperty(kImgSize, static_cast<int32_t>(pictureEdge_), 16);
  bag.WriteProperty(kEnabled, Enabled(), true);
  bag.WriteProperty(kCBack, backColor_);
  bag.WriteProperty(kMPointer, static_cast<int32_t>(mousePointer_), 0);
  bag.WriteProperty(kMIcon, PropertyBag::PictureValue(mouseIcon_), PropertyBag::PictureValue(nullptr));
}

void BotaoXP2::AmbientChanged(const QString& name) {
  if (!host_) return;
  if (name.compare(QLatin1String("DisplayAsDefault"), Qt::CaseInsensitive) == 0) {
    // The default look is shown only when the host asks for it and the focus rectangle is on.
    if (host_->DisplayAsDefault() && showFocusRect_)
      stateFlags_ |= DefaultLook;
    else
      stateFlags_ &= ~DefaultLook;
    Repaint();
  } else if (name.compare(QLatin1String("BackColor"), Qt::CaseInsensitive) == 0) {
    containerColor_ = host::TranslateColor(host_->AmbientBackColor());
    // A container colour change repaints only the shapes that come after ShapeSlantBoth in the
    // shape range.
    if (buttonShape_ > ShapeSlantBoth) Repaint();
  }
}

void BotaoXP2::NotifyAccessibleState() {
  // One event for each real change, naming only what changed, as Qt's own buttons do: a
  // push button never reports "checked", a toggle reports its new value once. What was
  // last told is kept even while no assistive technology listens, so that one that starts
  // listening later hears no change that did not happen.
  const bool pressed = stateFlags_ & Pressed;
  const bool checkable = mode_ != ModeCommand;
  const bool checked = checkable && value_;
  QAccessible::State changed;
  changed.pressed = pressed != toldPressed_;
  changed.checkable = checkable != toldCheckable_;
  changed.checked = checked != toldChecked_;
  toldPressed_ = pressed;
  toldCheckable_ = checkable;
  toldChecked_ = checked;
  if (!(changed.pressed || changed.checkable || changed.checked) || !QAccessible::isActive()) return;
  QAccessibleStateChangeEvent ev(this, changed);
  QAccessible::updateAccessibility(&ev);
}
