/*
 * Builds the tab strip's property page from widgets at fixed positions and keeps one tab's
 * caption, width and picture in its boxes. The scroll bar picks the tab: IndexChange first writes
 * the edits of the tab shown so far through ApplyChanges, then ShowTab fills the boxes from the
 * strip. currentIndex_ records which tab the boxes belong to. Each edit of the caption or width
 * box, and each SetPicture call, raises the changed flag, so merely showing a tab already counts
 * as an edit. Where the code moves the scroll bar itself, a QSignalBlocker keeps IndexChange from
 * running again.
 */
#include "controls/tab_strip/Tabs.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "controls/tab_strip/mCommonDialog.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "host/Messages.h"
#include "host/SystemColors.h"
#include "host/Twips.h"

namespace {

// Size of the empty picture box.
constexpr int kPicTabWidth = 930;
constexpr int kPicTabHeight = 870;

// The three Make helpers pass every position and size through twips::Rect, as the form's layout
// numbers are given in that unit.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int l, int t, int w, int h) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(twips::Rect(l, t, w, h));
  return label;
}

QLineEdit* MakeTextBox(QWidget* parent, const char* name, int l, int t, int w, int h) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QLatin1String(name));
  box->setGeometry(twips::Rect(l, t, w, h));
  return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int l, int t, int w, int h) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(twips::Rect(l, t, w, h));
  // Off so that a focused button does not become the default one and take Enter presses meant for
  // a box.
  button->setAutoDefault(false);
  return button;
}

// The small pictures of the two picture buttons: an opening folder and a red cross.
QIcon FolderIcon() {
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setPen(QColor(128, 96, 0));
  p.setBrush(QColor(255, 220, 110));
  // Back of the folder first; the lighter polygon drawn next is its open front flap, overlapping
  // the back.
  p.drawPolygon(QPolygon({{1, 3}, {6, 3}, {7, 5}, {13, 5}, {13, 13}, {1, 13}}));
  p.setBrush(QColor(255, 236, 160));
  p.drawPolygon(QPolygon({{3, 7}, {15, 7}, {13, 13}, {1, 13}}));
  return QIcon(QPixmap::fromImage(img));
}

QIcon CrossIcon() {
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(200, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
  p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
  return QIcon(QPixmap::fromImage(img));
}

}  // namespace

Tabs::Tabs(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Tabs"));
  setWindowTitle(QStringLiteral("PropertyPage1"));
  setFixedSize(twips::Size(4800, 3600));

  lbl_[3] = MakeLabel(this, "lbl3", QStringLiteral("Index :"), 255, 270, 975, 255);
  txtIndex_ = MakeTextBox(this, "txtIndex", 1470, 240, 735, 285);
  txtIndex_->setReadOnly(true);
  QPalette pal = txtIndex_->palette();
  // The index box is only ever written by the code, so it is read-only and gets its own background
  // colour.
  pal.setColor(QPalette::Base, host::ToQColor(host::SystemColor(0)));
  txtIndex_->setPalette(pal);

  hsb_ = new QScrollBar(Qt::Horizontal, this);
  hsb_->setObjectName(QStringLiteral("hsb"));
  hsb_->setGeometry(twips::Rect(2220, 240, 435, 285));
  // A range of 1..1 until a strip with tabs is selected; SelectionChanged and AddTabClicked raise
  // the maximum.
  hsb_->setRange(1, 1);
  hsb_->setValue(1);

  cmdAddTab_ = MakeButton(this, "cmdAddTab", QStringLiteral("Add Tab"), 2700, 240, 1035, 285);
  cmdDelete_ = MakeButton(this, "cmdDelete", QStringLiteral("Delete"), 3780, 240, 945, 285);

  lbl_[0] = MakeLabel(this, "lbl0", QStringLiteral("Tab Text :"), 270, 600, 975, 255);
  txt_[0] = MakeTextBox(this, "txt0", 1470, 600, 3255, 285);
  lbl_[1] = MakeLabel(this, "lbl1", QStringLiteral("Tab Width :"), 270, 960, 975, 255);
  txt_[1] = MakeTextBox(this, "txt1", 1470, 960, 1095, 285);

  frame1_ = new QGroupBox(QStringLiteral("Tab Picture"), this);
  frame1_->setObjectName(QStringLiteral("Frame1"));
  frame1_->setGeometry(twips::Rect(120, 1350, 2460, 1335));

  picTab_ = new QLabel(frame1_);
  picTab_->setObjectName(QStringLiteral("picTab"));
  picTab_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picTab_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picTab_->setGeometry(twips::Rect(135, 270, kPicTabWidth, kPicTabHeight));

  cmdOpenDlg_ = MakeButton(frame1_, "cmdOpenDlg", QString(), 1170, 285, 435, 435);
  cmdOpenDlg_->setIcon(FolderIcon());
  cmdOpenDlg_->setToolTip(QStringLiteral("Load Picture"));
  cmdDel_ = MakeButton(frame1_, "cmdDel", QString(), 1695, 285, 435, 435);
  cmdDel_->setIcon(CrossIcon());
  cmdDel_->setToolTip(QStringLiteral("Remove Picture"));

  connect(hsb_, &QScrollBar::valueChanged, this, &Tabs::IndexChange);
  for (QLineEdit* box : txt_)
    connect(box, &QLineEdit::textChanged, this, [this] { setChanged(true); });
  connect(cmdAddTab_, &QPushButton::clicked, this, &Tabs::AddTabClicked);
  connect(cmdDelete_, &QPushButton::clicked, this, &Tabs::DeleteClicked);
  connect(cmdOpenDlg_, &QPushButton::clicked, this, &Tabs::OpenDialogClicked);
  connect(cmdDel_, &QPushButton::clicked, this, &Tabs::RemovePictureClicked);
}

void Tabs::setChanged(bool changed) {
  // Emits only on a real change, so the host sees each switch of the flag once.
  if (changed_ == changed) return;
  changed_ = changed;
  emit ChangedChanged(changed);
}

void Tabs::SelectionChanged(const QList<QObject*>& selected) {
  strip_ = selected.isEmpty() ? nullptr : qobject_cast<xpFolioTab*>(selected.first());
  currentIndex_ = 0;
  if (!strip_ || strip_->NumberOfTabs() == 0) return;
  const QSignalBlocker block(hsb_);
  hsb_->setMaximum(strip_->NumberOfTabs());
  // Signals are blocked, so this does not run IndexChange; the explicit call below does that
  // instead.
  hsb_->setValue(1);
  txtIndex_->setText(QStringLiteral("1"));
  // With currentIndex_ already 1, the IndexChange(1) call below skips ApplyChanges, so edits made
  // for the previous strip are never written to this one.
  currentIndex_ = 1;
  IndexChange(1);
}

void Tabs::IndexChange(int value) {
  txtIndex_->setText(QString::number(value));
  if (!strip_) return;
  const int32_t index = value;
  // The edits of the tab shown so far belong to it, not to the one about to be shown.
  if (index != currentIndex_ && changed_ && !ApplyChanges()) {
    // A width that cannot be written keeps the page on its tab, edits and all.
    const QSignalBlocker block(hsb_);
    // Puts the scroll bar back on the tab that still owns the edits, without re-entering
    // IndexChange.
    hsb_->setValue(currentIndex_);
    txtIndex_->setText(QString::number(currentIndex_));
    return;
  }
  ShowTab(index);
}

void Tabs::ShowTab(int32_t index) {
  currentIndex_ = index;
  // Filling the boxes counts as an edit, like typing into them.
  txt_[0]->setText(strip_->TabCaption(index));
  txt_[1]->setText(QString::number(strip_->TabWidth(index)));
  SetPicture(strip_->TabPicture(index));
  // Index 0 is reached only when the scroll bar's range has fallen to 0..0 after the last tab was
  // deleted; Delete then stays off.
  cmdDelete_->setEnabled(index != 0);
}

void Tabs::SetPicture(const host::PictureRef& picture) {
  picture_ = picture;
  if (picture) {
    picTab_->setPixmap(QPixmap::fromImage(picture->Image()));
    // The box sizes itself to its picture, border included.
    const int border = 2 * picTab_->frameWidth();
    // E.g. a 32 x 32 picture in a box whose frame width is 2 gives a 36 x 36 box.
    picTab_->resize(picture->Width() + border, picture->Height() + border);
  } else {
    picTab_->clear();
  }
  setChanged(true);
}

bool Tabs::ApplyChanges() {
  // Nothing to write to: no strip, or the tab shown was removed meanwhile.
  if (!strip_ || currentIndex_ < 1 || currentIndex_ > strip_->NumberOfTabs()) return true;
  // An empty width box is written back as 60 before parsing, so the page then shows what is
  // applied.
  if (txt_[1]->text().isEmpty()) txt_[1]->setText(QString::number(kDefaultTabWidth));
  bool ok = false;
  // Surrounding blanks are allowed: " 75 " gives 75, while "7.5" or "abc" fails and nothing is
  // written.
  const int32_t width = txt_[1]->text().trimmed().toInt(&ok);
  if (!ok) {
    host::Messages::Current().Show(this, QStringLiteral("Tab Width must be a whole number."),
                                   host::MessageIcon::Information, host::ApplicationTitle());
    txt_[1]->setFocus();
    return false;
  }
  strip_->setTabCaption(currentIndex_, txt_[0]->text());
  strip_->setTabWidth(currentIndex_, width);
  // A cleared picture box writes a null picture, which removes the tab's picture.
  strip_->setTabPicture(currentIndex_, picture_);
  return true;
}

void Tabs::AddTabClicked() {
  if (!strip_) return;
  // The pending edits belong to the tab shown now; a width that cannot be parsed cancels the add.
  if (changed_ && !ApplyChanges()) return;
  QString text;
  // The new tab gets the default width, an empty caption and no picture; the returned count is its
  // 1-based index.
  const int32_t count = strip_->AddTab(kDefaultTabWidth, text, nullptr);
  {
    const QSignalBlocker block(hsb_);
    hsb_->setMaximum(count);
    hsb_->setValue(count);
  }
  setChanged(true);
  // The page moves to the new tab, so what it shows is what an apply writes there.
  txtIndex_->setText(QString::number(count));
  ShowTab(count);
}

void Tabs::DeleteClicked() {
  if (!strip_) return;
  strip_->DeleteTab();
  // Lowering the maximum below the shown index moves the page to the new last tab.
  hsb_->setMaximum(strip_->NumberOfTabs());
  setChanged(true);
}

void Tabs::OpenDialogClicked() {
  const QString path = mCommonDialog::ShowOpenDialog(QLatin1String(kDialogTitle), QLatin1String(kDialogFilter),
                                                     QLatin1String(kDialogDefaultExt), this);
  // An empty path means the dialog was cancelled; the picture box keeps its picture.
  if (path.isEmpty()) return;
  QString error;
  const host::PictureRef picture = host::LoadPicture(path, &error);
  if (!picture) {
    host::Messages::Current().Show(this, QStringLiteral("The file could not be loaded as a picture.\r\n%1").arg(error),
                                   host::MessageIcon::Error, host::ApplicationTitle());
    return;
  }
  SetPicture(picture);
}

void Tabs::RemovePictureClicked() { SetPicture(nullptr); }
