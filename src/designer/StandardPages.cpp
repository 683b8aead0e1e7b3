/*
 * Font and colour property pages built on a shared StandardPage base. A combo box lists the
 * control's writable properties of one kind, and edits to the shown property are held in a pending
 * map instead of being written at once. ValueOf prefers a pending value over the stored one.
 * ApplyChanges writes the map through WriteProperty and clears it only when every write succeeded.
 * setChanged emits ChangedChanged only when the flag really changes, and the owning sheet listens
 * to that signal. Each derived page raises filling_ while it loads a value into its widgets, so
 * the signals this causes never become pending edits.
 */
#include "designer/StandardPages.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/DesignProperties.h"
#include "host/SystemColors.h"

namespace designer {

namespace {

// Only writable properties of the kind are listed, because the page could not apply the others.
QStringList PropertiesOfKind(const QObject* control, PropertyKind kind) {
  QStringList names;
  for (const DesignProperty& p : PropertiesOf(control))
    if (p.kind == kind && !p.readOnly) names << p.name;
  return names;
}

QIcon Swatch(int32_t color) { return QIcon(ColorSwatch(color, QSize(24, 14))); }

// Names of the classic system colours, by index.
const char* const kSystemColorNames[host::kSystemColorCount] = {
    "Barras de rolagem", "Área de trabalho", "Barra de título ativa", "Barra de título inativa",
    "Barra de menus", "Fundo da janela", "Moldura da janela", "Texto do menu", "Texto da janela",
    "Texto da barra de título ativa", "Borda ativa", "Borda inativa", "Área de trabalho do aplicativo",
    "Realce", "Texto realçado", "Face do botão", "Sombra do botão", "Texto desativado", "Texto do botão",
    "Texto da barra de título inativa", "Realce do botão", "Sombra escura do botão",
    "Sombra clara do botão", "Texto da dica", "Dica", "Cor 25", "Item ativo", "Gradiente do título ativo",
    "Gradiente do título inativo", "Realce do menu", "Fundo da barra de menus"};

struct NamedColor {
  const char* name;
  int32_t color;
};
// The "standard colours" set, listed in this order. Each entry's value becomes its item's data.
const NamedColor kStandardColors[] = {
    {"Preto", host::Rgb(0, 0, 0)},          {"Vermelho escuro", host::Rgb(128, 0, 0)},
    {"Verde escuro", host::Rgb(0, 128, 0)},   {"Amarelo escuro", host::Rgb(128, 128, 0)},
    {"Azul escuro", host::Rgb(0, 0, 128)},    {"Magenta escuro", host::Rgb(128, 0, 128)},
    {"Ciano escuro", host::Rgb(0, 128, 128)},  {"Cinza claro", host::Rgb(192, 192, 192)},
    {"Cinza", host::Rgb(128, 128, 128)},     {"Vermelho", host::Rgb(255, 0, 0)},
    {"Verde", host::Rgb(0, 255, 0)},        {"Amarelo", host::Rgb(255, 255, 0)},
    {"Azul", host::Rgb(0, 0, 255)},         {"Magenta", host::Rgb(255, 0, 255)},
    {"Ciano", host::Rgb(0, 255, 255)},       {"Branco", host::Rgb(255, 255, 255)},
};

}  // namespace

StandardPage::StandardPage(PropertyKind kind, QWidget* parent)
    : QWidget(parent), property_(new QComboBox(this)), kind_(kind) {
  // Any change of the shown property, by the user or through ShowPropertyNamed, reloads the
  // editors through the derived page's ShowProperty.
  connect(property_, &QComboBox::currentTextChanged, this, [this] { ShowProperty(); });
}

// Only the first selected object is used. An empty selection gives no control and an empty list.
// Pending edits for the previous control are dropped. The list is filled under a signal blocker so
// that ShowProperty runs just once, after the list is complete.
void StandardPage::SelectionChanged(const QList<QObject*>& selected) {
  control_ = selected.isEmpty() ? nullptr : selected.first();
  pending_.clear();
  {
    const QSignalBlocker block(property_);
    property_->clear();
    property_->addItems(PropertiesOfKind(control_, kind_));
  }
  ShowProperty();
  setChanged(false);
}

QVariant StandardPage::ValueOf(const QString& property) const {
  // contains is checked, not the value, so a pending value equal to a default QVariant still wins
  // over the stored one.
  if (pending_.contains(property)) return pending_.value(property);
  return ReadProperty(control_, property);
}

void StandardPage::SetPending(const QString& property, const QVariant& value) {
  pending_[property] = value;
  setChanged(true);
}

QString StandardPage::CurrentProperty() const { return property_->currentText(); }

void StandardPage::ShowPropertyNamed(const QString& property) { property_->setCurrentText(property); }

// Writes in the map's key order and stops at the first refusal. Writes made before the refusal
// stay on the control, and the whole map, those entries included, stays pending. The changed flag
// is left to the caller.
bool StandardPage::ApplyChanges() {
  for (auto it = pending_.cbegin(); it != pending_.cend(); ++it)
    if (!WriteProperty(control_, it.key(), it.value())) return false;
  pending_.clear();
  return true;
}

void StandardPage::setChanged(bool changed) {
  // Repeated calls with the same state emit nothing.
  if (changed_ == changed) return;
  changed_ = changed;
  emit ChangedChanged(changed);
}

// ---- Font ----

StandardFontPage::StandardFontPage(QWidget* parent) : StandardPage(PropertyKind::Font, parent) {
  setObjectName(QStringLiteral("StandardFont"));
  setWindowTitle(QStringLiteral("Fonte"));
  family_ = new QFontComboBox(this);
  size_ = new QComboBox(this);
  size_->setEditable(true);
  for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) size_->addItem(QString::number(s));
  bold_ = new QCheckBox(QStringLiteral("Negrito"), this);
  italic_ = new QCheckBox(QStringLiteral("Itálico"), this);
  underline_ = new QCheckBox(QStringLiteral("Sublinhado"), this);
  strikeout_ = new QCheckBox(QStringLiteral("Tachado"), this);
  sample_ = new QLabel(QStringLiteral("AaBbYyZz"), this);
  sample_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  sample_->setAlignment(Qt::AlignCenter);
  sample_->setMinimumHeight(48);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Propriedades:"), property_);
  form->addRow(QStringLiteral("Fonte:"), family_);
  form->addRow(QStringLiteral("Tamanho:"), size_);
  auto* effects = new QGroupBox(QStringLiteral("Efeitos"), this);
  auto* effectsLayout = new QVBoxLayout(effects);
  for (QCheckBox* b : {bold_, italic_, underline_, strikeout_}) effectsLayout->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(effects);
  layout->addWidget(sample_);
  layout->addStretch();

  // Each editor changes only its own part of the font: a family the machine lacks stays
  // as it is stored when only the size or an effect is edited.
  connect(family_, &QFontComboBox::currentFontChanged, this,
          [this](const QFont& chosen) { Edited([&chosen](QFont& f) { f.setFamily(chosen.family()); }); });
  connect(size_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    bool ok = false;
    const double size = text.toDouble(&ok);
    // A text that is not a number, or a size outside (0, 2048], is ignored, so a half-typed entry
    // leaves the font as it is.
    if (ok && size > 0 && size <= 2048) Edited([size](QFont& f) { f.setPointSizeF(size); });
  });
  // Member-function pointers let a single loop connect each effect box to its QFont setter.
  const std::pair<QCheckBox*, void (QFont::*)(bool)> effectSetters[] = {
      {bold_, &QFont::setBold}, {italic_, &QFont::setItalic}, {underline_, &QFont::setUnderline},
      {strikeout_, &QFont::setStrikeOut}};
  for (const auto& [box, set] : effectSetters)
    connect(box, &QCheckBox::toggled, this, [this, set = set](bool on) { Edited([&](QFont& f) { (f.*set)(on); }); });
}

// With no property the editors are disabled and keep their last contents. filling_ stays raised
// while values are loaded, so the signals from setCurrentFont, setCurrentText and setChecked make
// no pending edits.
void StandardFontPage::ShowProperty() {
  const QString name = CurrentProperty();
  const bool any = !name.isEmpty();
  for (QWidget* w : std::initializer_list<QWidget*>{family_, size_, bold_, italic_, underline_, strikeout_})
    w->setEnabled(any);
  if (!any) return;
  const QFont f = FontOf(name);
  filling_ = true;
  family_->setCurrentFont(f);
  family_->setEditText(f.family());  // the stored name, even when the machine lacks it
  // QString::number gives "12" for 12.0 and "8.5" for 8.5, which matches the texts in the size
  // list.
  size_->setCurrentText(QString::number(f.pointSizeF()));
  bold_->setChecked(f.bold());
  italic_->setChecked(f.italic());
  underline_->setChecked(f.underline());
  strikeout_->setChecked(f.strikeOut());
  sample_->setFont(f);
  filling_ = false;
}

// Ignored while filling or when no property is shown. Otherwise it takes FontOf the shown
// property, changes only the part `change` touches, shows the result in the sample, and stores the
// whole font as pending.
void StandardFontPage::Edited(const std::function<void(QFont&)>& change) {
  if (filling_ || CurrentProperty().isEmpty()) return;
  QFont f = FontOf(CurrentProperty());
  change(f);
  sample_->setFont(f);
  SetPending(CurrentProperty(), QVariant::fromValue(f));
}

// ---- Colour ----

StandardColorPage::StandardColorPage(QWidget* parent) : StandardPage(PropertyKind::Color, parent) {
  setObjectName(QStringLiteral("StandardColor"));
  setWindowTitle(QStringLiteral("Cor"));
  colorSet_ = new QComboBox(this);
  colorSet_->addItems({QStringLiteral("Cores do sistema"), QStringLiteral("Cores padrão")});
  colors_ = new QListWidget(this);
  swatch_ = new QLabel(this);
  swatch_->setMinimumSize(48, 20);
  swatch_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* custom = new QPushButton(QStringLiteral("Editar cor personalizada..."), this);
  custom->setAutoDefault(false);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Propriedades:"), property_);
  form->addRow(QStringLiteral("Conjunto de cores:"), colorSet_);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(swatch_);
  bottom->addStretch();
  bottom->addWidget(custom);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(colors_);
  layout->addLayout(bottom);

  FillColors();
  // Switching the set rebuilds the list, which drops the list's selection.
  connect(colorSet_, &QComboBox::currentIndexChanged, this, [this] { FillColors(); });
  connect(colors_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    ChooseColor(item->data(Qt::UserRole).toInt());
  });
  connect(custom, &QPushButton::clicked, this, [this] {
    const QString name = CurrentProperty();
    if (name.isEmpty()) return;
    const QColor c = QColorDialog::getColor(host::ToQColor(ColorOf(name)), this);
    if (c.isValid()) ChooseColor(host::FromQColor(c));
  });
}

// Index 0 lists the system colours, and any other index lists the standard ones. Each item's data
// holds the colour value that ChooseColor commits and that ShowProperty matches against.
void StandardColorPage::FillColors() {
  colors_->clear();
  if (colorSet_->currentIndex() == 0) {
    for (int i = 0; i < host::kSystemColorCount; ++i) {
      auto* item = new QListWidgetItem(Swatch(host::SystemColor(i)), QLatin1String(kSystemColorNames[i]), colors_);
      item->setData(Qt::UserRole, host::SystemColor(i));
    }
  } else {
    for (const NamedColor& c : kStandardColors) {
      auto* item = new QListWidgetItem(Swatch(c.color), QLatin1String(c.name), colors_);
      item->setData(Qt::UserRole, c.color);
    }
  }
}

void StandardColorPage::ShowProperty() {
  const QString name = CurrentProperty();
  // With no property the swatch and the list keep whatever they last showed.
  if (name.isEmpty()) return;
  const int32_t color = ColorOf(name);
  swatch_->setPixmap(Swatch(color).pixmap(48, 20));
  swatch_->setToolTip(FormatValue(PropertyKind::Color, color));
  filling_ = true;
  // Moves to the set the colour belongs to when it differs from the current one. This refills the
  // list through currentIndexChanged before the match below.
  if (host::IsSystemColor(color) != (colorSet_->currentIndex() == 0))
    colorSet_->setCurrentIndex(host::IsSystemColor(color) ? 0 : 1);
  colors_->clearSelection();
  // Selects the entry with exactly this value. A custom colour matches none and leaves nothing
  // selected. If two entries share a value, the later one stays current.
  for (int i = 0; i < colors_->count(); ++i)
    if (colors_->item(i)->data(Qt::UserRole).toInt() == color) colors_->setCurrentRow(i);
  filling_ = false;
}

void StandardColorPage::ChooseColor(int32_t color) {
  const QString name = CurrentProperty();
  // Ignored while filling, so the selection made by ShowProperty does not count as a choice.
  if (filling_ || name.isEmpty()) return;
  SetPending(name, color);
  // Redraws the swatch and the list selection for the colour just made pending.
  ShowProperty();
}

}  // namespace designer
