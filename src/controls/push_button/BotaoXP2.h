#pragma once
// BotaoXP2: the program's own XP-look push button. It keeps the properties persisted in
// form designs, reacts to mouse, keyboard, focus and a hover-polling timer, raises its
// events as Qt signals, forms option groups in its container, and asks its painting
// engine (button_painting::ButtonPainting) to lay out, shape and paint it.
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "controls/push_button/painting/ButtonPainting.h"
#include "host/ControlHost.h"
#include "host/Picture.h"
#include "host/PropertyBag.h"

class QMimeData;
class QTimer;

class BotaoXP2 : public QWidget {
  Q_OBJECT

  // Descriptions and categories for a property browser ("Description:<name>", "Category:<name>").
  Q_CLASSINFO("DefaultProperty", "Value")
  Q_CLASSINFO("Description:ButtonStyle", "Various operating system button styles")
  Q_CLASSINFO("Description:Mode", "Command button, check box or option button mode")
  Q_CLASSINFO("Description:Value", "Applicable to only check box or option button modes: True or False")
  Q_CLASSINFO("Description:Caption", "The caption of the button. Double pipe (||) is a line break.")
  Q_CLASSINFO("Category:Caption", "Appearance")
  Q_CLASSINFO("Description:CaptionAlign", "Horizontal alignment of caption on the button.")
  Q_CLASSINFO("Category:CaptionAlign", "Appearance")
  Q_CLASSINFO("Description:CaptionStyle", "Flat, Embossed or Engraved effects")
  Q_CLASSINFO("Description:ButtonShape", "Rectangular or various diagonal shapes")
  Q_CLASSINFO("Category:ButtonShape", "Appearance")
  Q_CLASSINFO("Description:Picture", "The image used to display on the button.")
  Q_CLASSINFO("Description:PictureAlign", "Alignment of the button image in relation to the caption and/or button.")
  Q_CLASSINFO("Description:Enabled", "Determines if events are fired for this button.")
  Q_CLASSINFO("Category:Enabled", "Behavior")
  Q_CLASSINFO("Description:ShowFocusRect",
              "Allows or prevents a focus rectangle from being displayed. In design mode, this may always be "
              "displayed for button set as Default.")
  Q_CLASSINFO("Category:ShowFocusRect", "Appearance")
  Q_CLASSINFO("Description:PictureSize", "Size of button image. Last two options automatically center image.")
  Q_CLASSINFO("Description:MousePointer", "Various optional mouse pointers to use when mouse is over the button")
  Q_CLASSINFO("Description:MouseIcon",
              "Icon or cursor used to display when mouse is over the button. MousePointer must be set to Custom.")
  Q_CLASSINFO("Description:Font", "Font used to display the caption.")
  Q_CLASSINFO("Category:Font", "Font")
  Q_CLASSINFO("Description:FontStyle", "Various font attributes that can be changed directly.")
  Q_CLASSINFO("Description:ForeColor", "The color of the caption's font .")
  Q_CLASSINFO("Category:ForeColor", "Appearance")
  Q_CLASSINFO("Description:BackColor", "Button back color. See also ResetDefaultColors")
  Q_CLASSINFO("Category:BackColor", "Appearance")
  Q_CLASSINFO("Description:GradientColor",
              "Secondary color used for gradient shades. The BackColor property is the primary color.")
  Q_CLASSINFO("Category:GradientColor", "Appearance")
  Q_CLASSINFO("Description:GradientMode", "Various directions to draw the gradient shading.")
  Q_CLASSINFO("Category:GradientMode", "Behavior")
  Q_CLASSINFO("Description:ResetDefaultColors",
              "Resets button's back color and text color to Window's standard. The hover properties are also reset.")
  Q_CLASSINFO("Category:ResetDefaultColors", "Appearance")
  Q_CLASSINFO("Description:HoverColorLocks",
              "Can ensure the hover colors match the caption and back colors. Click for more options.")
  Q_CLASSINFO("Category:HoverColorLocks", "Behavior")
  Q_CLASSINFO("Description:HoverForeColor",
              "Color of button caption's text when mouse is hovering over it. Affects the HoverLockColors property.")
  Q_CLASSINFO("Category:HoverForeColor", "Appearance")
  Q_CLASSINFO("Description:HoverBackColor",
              "Color of button background when mouse is hovering over it. Affects the HoverLockColors property.")
  Q_CLASSINFO("Category:HoverBackColor", "Appearance")

  // In the order a property browser lists them.
  Q_PROPERTY(int ButtonStyle READ ButtonStyle WRITE setButtonStyle)
  Q_PROPERTY(int Mode READ Mode WRITE setMode)
  Q_PROPERTY(bool Value READ Value WRITE setValue USER true)
  Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
  Q_PROPERTY(int CaptionAlign READ CaptionAlign WRITE setCaptionAlign)
  Q_PROPERTY(int CaptionStyle READ CaptionStyle WRITE setCaptionStyle)
  Q_PROPERTY(int ButtonShape READ ButtonShape WRITE setButtonShape)
  Q_PROPERTY(host::PictureRef Picture READ Picture WRITE setPicture)
  Q_PROPERTY(int PictureAlign READ PictureAlign WRITE setPictureAlign)
  Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
  Q_PROPERTY(bool ShowFocusRect READ ShowFocusRect WRITE setShowFocusRect)
  Q_PROPERTY(int PictureSize READ PictureSize WRITE setPictureSize)
  Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
  Q_PROPERTY(host::PictureRef MouseIcon READ MouseIcon WRITE setMouseIcon)
  Q_PROPERTY(QFont Font READ Font WRITE setFont)
  Q_PROPERTY(int FontStyle READ FontStyle WRITE setFontStyle)
  Q_PROPERTY(int ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(int BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(int GradientColor READ GradientColor WRITE setGradientColor)
  Q_PROPERTY(int GradientMode READ GradientMode WRITE setGradientMode)
  Q_PROPERTY(bool ResetDefaultColors READ ResetDefaultColors WRITE setResetDefaultColors)
  Q_PROPERTY(int HoverColorLocks READ HoverColorLocks WRITE setHoverColorLocks)
  Q_PROPERTY(int HoverForeColor READ HoverForeColor WRITE setHoverForeColor)
  Q_PROPERTY(int HoverBackColor READ HoverBackColor WRITE setHoverBackColor)
  Q_PROPERTY(qulonglong hdc READ hdc)
  Q_PROPERTY(qulonglong hwnd READ hwnd)

 public:
  enum ButtonStyles { StyleXP = 2 };
  Q_ENUM(ButtonStyles)
  enum ButtonModes { ModeCommand = 0, ModeCheck = 1, ModeOption = 2 };
  Q_ENUM(ButtonModes)
  enum CaptionAlignments { CapAlignLeft = 0, CapAlignRight = 1, CapAlignCenter = 2 };
  Q_ENUM(CaptionAlignments)
  enum CaptionStyles { CapStyleFlat = 0, CapStyleEmbossed = 1, CapStyleEngraved = 2 };
  Q_ENUM(CaptionStyles)
  enum ButtonShapes {
    ShapeRectangle = 0,
    ShapeSlantLeft = 1,
    ShapeSlantRight = 2,
    ShapeSlantBoth = 3,
    ShapeOval = 4,
    ShapeOvalFlat = 5,
    ShapeOvalOutline = 6
  };
  Q_ENUM(ButtonShapes)
  enum PictureAlignments {
    ImgAlignLeftEdge = 0,
    ImgAlignLeftOfCaption = 1,
    ImgAlignRightEdge = 2,
    ImgAlignRightOfCaption = 3,
    ImgAlignTopCenter = 4,
    ImgAlignBottomCenter = 5
  };
  Q_ENUM(PictureAlignments)
  enum PictureSizes { ImgSize16 = 0, ImgSize24 = 1, ImgSize32 = 2, ImgSize40 = 3, ImgSize48 = 4 };
  Q_ENUM(PictureSizes)
  enum GradientModes {
    GradientNone = 0,
    GradientLeftToRight = 1,
    GradientRightToLeft = 2,
    GradientTopToBottom = 3,
    GradientBottomToTop = 4
  };
  Q_ENUM(GradientModes)
  enum HoverLocks { HoverLockNone = 0, HoverLockBack = 1, HoverLockFore = 2, HoverLockBoth = 3 };
  Q_ENUM(HoverLocks)
  enum FontStyles { FontRegular = 0, FontBold = 2, FontItalic = 4, FontUnderline = 8 };
  Q_ENUM(FontStyles)
  enum StateFlagBits { DefaultLook = 1, Pressed = 2, Hover = 4 };
  Q_ENUM(StateFlagBits)

  // Identifier and interval of the hover-polling timer.
  static constexpr int kHoverTimerId = 237;
  static constexpr int kHoverTimerInterval = 50;

  // `host` is not owned and must outlive the button; `painting` defaults to the real engine.
  explicit BotaoXP2(host::ControlHost* host, QWidget* parent = nullptr,
                    std::unique_ptr<button_painting::ButtonPainting> painting = nullptr);
  ~BotaoXP2() override;

  // Entry points of the form engine.
  void InitNewInstance();
  void ReadProperties(const host::PropertyBag& bag);
  void WriteProperties(host::PropertyBag& bag) const;
  void AmbientChanged(const QString& name);

  // Properties.
  int32_t ButtonStyle() const { return buttonStyle_; }
  void setButtonStyle(int32_t Style);
  int32_t Mode() const { return mode_; }
  void setMode(int32_t nMode);
  bool Value() const { return value_; }
  void setValue(bool bValue);
  QString Caption() const { return caption_; }
  void setCaption(const QString& sCaption);
  int32_t CaptionAlign() const { return captionAlign_; }
  void setCaptionAlign(int32_t nAlign);
  int32_t CaptionStyle() const { return captionStyle_; }
  void setCaptionStyle(int32_t nStyle);
  int32_t ButtonShape() const { return buttonShape_; }
  void setButtonShape(int32_t nShape);
  host::PictureRef Picture() const { return picture_; }
  void setPicture(const host::PictureRef& xPic);
  int32_t PictureAlign() const { return pictureAlign_; }
  void setPictureAlign(int32_t ImgAlign);
  bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
  void setEnabled(bool bEnabled);  // hides QWidget::setEnabled on purpose: it notifies and repaints
  bool ShowFocusRect() const { return showFocusRect_; }
  void setShowFocusRect(bool bShow);
  int32_t PictureSize() const;
  void setPictureSize(int32_t nSize);
  int32_t MousePointer() const { return mousePointer_; }
  void setMousePointer(int32_t nPointer);
  host::PictureRef MouseIcon() const { return mouseIcon_; }
  void setMouseIcon(const host::PictureRef& nIcon);
  QFont Font() const { return font(); }
  void setFont(const QFont& nFont);  // hides QWidget::setFont on purpose: it re-lays out and notifies
  int32_t FontStyle() const;
  void setFontStyle(int32_t nStyle);
  int32_t ForeColor() const { return foreColor_; }
  void setForeColor(int32_t nColor);
  int32_t BackColor() const { return backColor_; }
  void setBackColor(int32_t nColor);
  int32_t GradientColor() const { return gradientColor_; }
  void setGradientColor(int32_t nColor);
  int32_t GradientMode() const { return gradientMode_; }
  void setGradientMode(int32_t nOpt);
  bool ResetDefaultColors() const { return false; }
  void setResetDefaultColors(bool nDefault);
  int32_t HoverColorLocks() const { return hoverColorLocks_; }
  void setHoverColorLocks(int32_t nLock);
  int32_t HoverForeColor() const { return hoverForeColor_; }
  void setHoverForeColor(int32_t nColor);
  int32_t HoverBackColor() const { return hoverBackColor_; }
  void setHoverBackColor(int32_t nColor);
  // The button's paint device and window, as opaque handles for code that needs them.
  qulonglong hdc() const;
  qulonglong hwnd() const;

  // Methods.
  void Refresh();
  void DelayDrawing(bool bDelay);

  // Whether the form treats the button as its default (Enter) or cancel (Esc) button.
  void setDefault(bool on);
  bool IsDefault() const { return defaultId_ != 0; }
  void setCancel(bool on);
  bool IsCancel() const { return cancelId_ != 0; }

  // Host notifications that have no Qt event of their own; the widget's event handlers
  // route the rest here too.
  void HandleAccessKey(int16_t KeyAscii);
  void HandleClick();

  // Group work of option buttons: 0 clear the others, 1 join, -1 leave, 2 query.
  bool OptionToggle(int16_t Action);

  // Starts a drag with the button as the source (OLEStartDrag ... OLECompleteDrag).
  void OLEDrag();
  // 0 (the default): the button takes no drops; 1: drags over it raise OLEDragOver and
  // OLEDragDrop, and the form's Effect decides whether the drop is taken.
  int OLEDropMode() const { return acceptDrops() ? 1 : 0; }
  void setOLEDropMode(int mode) { setAcceptDrops(mode == 1); }

  // Interaction and painting state, for painting, the timer procedure and tests.
  int16_t StateFlags() const { return stateFlags_; }
  bool HoverTimerOn() const { return hoverTimerOn_; }
  bool LeftButtonDown() const { return leftButtonDown_; }
  int16_t LastButton() const { return lastButton_; }
  bool DrawingDelayed() const { return drawingDelayed_; }
  int32_t ContainerColor() const { return containerColor_; }
  int16_t PictureEdge() const { return pictureEdge_; }
  QString AccessKey() const { return accessKey_; }
  QWidget* ContainerWindow() const;
  button_painting::ButtonLook Look() const;

  // Called by ModuloBotaoXP2::HoverTimerProc on each tick.
  void CheckHover(int timerId);

 signals:
  void MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y);
  void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y);
  void MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y);
  void KeyDown(int16_t& KeyCode, int16_t& Shift);
  void KeyPress(int16_t& KeyAscii);
  void KeyUp(int16_t& KeyCode, int16_t& Shift);
  void MouseOnButton(bool& OnButton);
  void Click();
  void DoubleClick(int16_t& Button);
  void OLECompleteDrag(int32_t& Effect);
  void OLEDragDrop(QMimeData* Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y);
  void OLEDragOver(QMimeData* Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y,
                   int16_t& State);
  void OLEGiveFeedback(int32_t& Effect, bool& DefaultCursors);
  void OLESetData(QMimeData* Data, int16_t& DataFormat);
  void OLEStartDrag(QMimeData* Data, int32_t& AllowedEffects);

 protected:
  bool event(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // Painting requests.
  void Repaint();
  void LayOut();
  void RebuildRegion();
  void Prepare(const char* what);
  void ResizeHandling();
  void Notify(const char* key);
  bool InDesignMode() const;
  void ShowDesignMessage(const QString& text, const QString& title = {});

  // Interaction steps shared by the Qt event handlers.
  void MousePressHandling(int16_t button, int16_t shift, float x, float y);
  void MouseReleaseHandling(int16_t button, int16_t shift, float x, float y);
  void MouseMoveHandling(int16_t button, int16_t shift, float x, float y);
  void DoubleClickHandling(float x, float y);
  void KeyDownHandling(int16_t keyCode, int16_t shift);
  void KeyUpHandling(int16_t keyCode, int16_t shift);
  void FocusGainedHandling();
  void BeginHover(int16_t button);
  void StopHoverTimer();
  bool HitsShape(const QPointF& p) const;
  void ApplyCursor();
  void UpdateAccessKey(const QString& caption);
  void NotifyAccessibleState();

  // Option group helpers.
  void LeaveGroupOnDestruction();

  host::ControlHost* host_;
  std::unique_ptr<button_painting::ButtonPainting> painting_;
  QPointer<QWidget> container_;
  QPointer<QWidget> groupContainer_;  // the container whose option group holds this button
  QTimer* hoverTimer_ = nullptr;

  // Persisted and public state; zero until a new instance or a load fills it.
  QString caption_;
  int32_t captionAlign_ = 0;
  int32_t captionStyle_ = 0;
  int32_t buttonStyle_ = 0;
  int32_t buttonShape_ = 0;
  bool showFocusRect_ = false;
  int32_t hoverBackColor_ = 0;
  int32_t hoverForeColor_ = 0;
  int32_t hoverColorLocks_ = 0;
  int32_t gradientMode_ = 0;
  int32_t gradientColor_ = 0;
  int32_t mode_ = 0;
  bool value_ = false;
  host::PictureRef picture_;
  int32_t pictureAlign_ = 0;
  mutable int16_t pictureEdge_ = 0;
  int32_t backColor_ = 0;
  int32_t foreColor_ = host::kColorButtonText;  // held by the window in the form engine
  int16_t mousePointer_ = 0;                     // likewise
  host::PictureRef mouseIcon_;                   // likewise
  QString accessKey_;

  // Interaction state.
  int16_t stateFlags_ = 0;
  bool hoverTimerOn_ = false;
  bool leftButtonDown_ = false;
  int16_t lastButton_ = 0;
  bool drawingDelayed_ = false;
  int32_t containerColor_ = 0;

  // Host-side bookkeeping of Qt's events.
  int defaultId_ = 0;  // Return and Enter shortcuts of a default button
  int enterId_ = 0;
  int cancelId_ = 0;
  Qt::MouseButtons pressedHere_;    // buttons whose press landed on the button
  Qt::MouseButtons suppressClick_;  // buttons whose release ends a double click
  bool presentPending_ = false;
  bool inPaintEvent_ = false;
  bool inEnabledSetter_ = false;

  // The pressed and checked state as last told to assistive technology.
  bool toldPressed_ = false;
  bool toldCheckable_ = false;
  bool toldChecked_ = false;
};
