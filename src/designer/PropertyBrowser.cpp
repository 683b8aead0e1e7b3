/*
 * Shows and edits the properties of the document's selected control. An object box lists the
 * document's controls; a tree groups the selected control's properties under bold category
 * headings, with one editor widget per row in the second column; a label shows the current row's
 * name and description. A selection change from the document rebuilds the tree, while a property
 * change on the shown control only reloads the editors' values. Edits go through CommitText
 * (parse, then set) or CommitValue (set, commit one named step to the document, show any refusal,
 * refresh). The refreshing_ flag stops editor signals raised while values are loaded from counting
 * as user edits.
 */
#include "designer/PropertyBrowser.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/tab_strip/mCommonDialog.h"
#include "designer/ControlClasses.h"
#include "designer/DesignProperties.h"
#include "designer/FormDocument.h"
#include "host/Messages.h"
#include "host/SystemColors.h"

namespace designer {

namespace {

// Item data roles on column 0 of each property row. Heading rows carry none of them, which is how
// ShowDescription tells a heading from a property.
constexpr int kNameRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kDescriptionRole = Qt::UserRole + 2;
// Height in pixels of every editor box. SmallButton makes its buttons two pixels shorter so they
// fit inside the box.
constexpr int kRowHeight = 20;

// A fixed-size tool button for the end of an editor row, such as "..." to open a dialog or "x" to
// clear a picture.
QToolButton* SmallButton(const QString& text, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setText(text);
  b->setAutoRaise(false);
  b->setFixedSize(22, kRowHeight - 2);
  return b;
}

}  // namespace

PropertyBrowser::PropertyBrowser(FormDocument* document, QWidget* parent)
    : QWidget(parent), document_(document) {
  setObjectName(QStringLiteral("PropertyBrowser"));
  objects_ = new QComboBox(this);
  tree_ = new QTreeWidget(this);
  tree_->setColumnCount(2);
  tree_->setHeaderLabels({QStringLiteral("Propriedade"), QStringLiteral("Valor")});
  tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  tree_->header()->setStretchLastSection(true);
  tree_->setRootIsDecorated(true);
  tree_->setAlternatingRowColors(true);
  description_ = new QLabel(this);
  description_->setWordWrap(true);
  description_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  description_->setMinimumHeight(60);
  description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  description_->setTextFormat(Qt::RichText);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(objects_);
  layout->addWidget(tree_, 1);
  layout->addWidget(description_);

  // A property change refreshes the editors only when it concerns the shown control and does not
  // arrive while a Refresh is already writing values in.
  connect(document_, &FormDocument::SelectionChanged, this, &PropertyBrowser::SetControl);
  connect(document_, &FormDocument::ControlsChanged, this, &PropertyBrowser::FillObjectBox);
  connect(document_, &FormDocument::PropertyChanged, this, [this](QWidget* control, const QString&) {
    if (control == control_ && !refreshing_) Refresh();
  });
  // activated fires only for a pick by the user, not for setCurrentIndex. Filling or syncing the
  // box therefore never re-selects. The item data holds the control's name, which is looked up
  // back to the control.
  connect(objects_, &QComboBox::activated, this, [this](int index) {
    document_->Select(document_->Control(objects_->itemData(index).toString()));
  });
  // Heading rows have no name data, so making one current clears the description pane.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { ShowDescription(item); });
  FillObjectBox();
}

// Lists each control as "name  class" with the name as item data, then re-selects the shown
// control. Signals are blocked for the whole refill. If the shown control is no longer listed,
// findData gives -1 and the box shows no selection.
void PropertyBrowser::FillObjectBox() {
  const QSignalBlocker block(objects_);
  objects_->clear();
  for (QWidget* c : document_->Controls()) {
    const QString name = document_->NameOf(c);
    objects_->addItem(QStringLiteral("%1  %2").arg(name, document_->ClassOf(c)->name), name);
  }
  objects_->setCurrentIndex(objects_->findData(document_->NameOf(control_)));
}

void PropertyBrowser::SetControl(QWidget* control) {
  control_ = control;
  {
    // Blocked so that syncing the box to the document's selection does not select again through
    // the box's own signals.
    const QSignalBlocker block(objects_);
    objects_->setCurrentIndex(objects_->findData(document_->NameOf(control)));
  }
  Rebuild();
}

// Recreates every row from the control's property list. The tree owns the rows and their item
// widgets, so clear() removes them. With a null control the tree and description stay empty.
void PropertyBrowser::Rebuild() {
  tree_->clear();
  description_->clear();
  if (!control_) return;
  // Categories in alphabetical order, properties alphabetical within them.
  QMap<QString, QList<DesignProperty>> byCategory;
  for (const DesignProperty& p : PropertiesOf(control_))
    byCategory[p.category.isEmpty() ? QLatin1String(kNoCategory) : p.category] << p;
  for (auto it = byCategory.begin(); it != byCategory.end(); ++it) {
    auto* heading = new QTreeWidgetItem(tree_, {it.key()});
    QFont bold = heading->font(0);
    bold.setBold(true);
    heading->setFont(0, bold);
    heading->setFirstColumnSpanned(true);
    // The sort ignores case, so "backColor" comes before "BorderStyle". It works in place on the
    // map's list, which is built anew on each call.
    std::sort(it->begin(), it->end(),
              [](const DesignProperty& a, const DesignProperty& b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
    for (const DesignProperty& p : *it) {
      auto* item = new QTreeWidgetItem(heading, {p.name});
      item->setData(0, kNameRole, p.name);
      item->setData(0, kKindRole, static_cast<int>(p.kind));
      item->setData(0, kDescriptionRole, p.description);
      // The editor starts empty. Refresh, called once every row exists, loads all the values.
      tree_->setItemWidget(item, 1, MakeEditor(p));
    }
    heading->setExpanded(true);
  }
  Refresh();
}

// Picks one editor shape per property, and the order of the tests matters. Read-only wins over
// kind, so a read-only boolean shows as a plain label, and a choice list wins over a text field.
// Refresh later tells the shapes apart by looking for a line edit first, then a combo box, then a
// label. A Font or Picture row has only a label, so it shows the formatted value text.
QWidget* PropertyBrowser::MakeEditor(const DesignProperty& p) {
  auto* box = new QWidget;
  box->setFixedHeight(kRowHeight);  // every row as tall, whatever its editor
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  // Copied by value because the lambdas below outlive the reference `p`.
  const QString name = p.name;
  if (p.readOnly) {
    row->addWidget(new QLabel(box));
  } else if (p.kind == PropertyKind::Boolean) {
    auto* combo = new QComboBox(box);
    combo->setFixedHeight(kRowHeight);
    // The data is a bool so that Refresh can find a Bool-typed value with findData.
    combo->addItem(QStringLiteral("False"), false);
    combo->addItem(QStringLiteral("True"), true);
    connect(combo, &QComboBox::activated, this, [this, name, combo] { CommitValue(name, combo->currentData()); });
    row->addWidget(combo);
  } else if (!p.choices.isEmpty()) {
    auto* combo = new QComboBox(box);
    combo->setFixedHeight(kRowHeight);
    // Each choice is a value and text pair. The value becomes the item data and is what gets
    // committed.
    for (const auto& [value, text] : p.choices) combo->addItem(text, value);
    connect(combo, &QComboBox::activated, this, [this, name, combo] { CommitValue(name, combo->currentData()); });
    row->addWidget(combo);
  } else if (p.kind == PropertyKind::Font || p.kind == PropertyKind::Picture) {
    row->addWidget(new QLabel(box), 1);
    auto* choose = SmallButton(QStringLiteral("..."), box);
    row->addWidget(choose);
    if (p.kind == PropertyKind::Font) {
      connect(choose, &QToolButton::clicked, this, [this, name] {
        bool ok = false;
        // The dialog opens on the control's current font. Cancelling leaves `ok` false, so nothing
        // is committed.
        const QFont f = QFontDialog::getFont(&ok, ReadProperty(control_, name).value<QFont>(), this);
        if (ok) CommitValue(name, QVariant::fromValue(f));
      });
    } else {
      connect(choose, &QToolButton::clicked, this, [this, name] {
        const QString path = mCommonDialog::ShowOpenDialog(
            QStringLiteral("Carregar figura"),
            QStringLiteral("Todas as figuras|*.bmp;*.ico;*.cur;*.gif;*.png|Todos os arquivos|*.*"),
            QStringLiteral("*.*"), this);
        // An empty path ends the click without a change.
        if (path.isEmpty()) return;
        QString error;
        const host::PictureRef picture = host::LoadPicture(path, &error);
        // A failed load shows the loader's error text and commits nothing.
        if (!picture) {
          host::Messages::Current().Show(this, error, host::MessageIcon::Error, host::ApplicationTitle());
          return;
        }
        CommitValue(name, QVariant::fromValue(picture));
      });
      auto* clear = SmallButton(QStringLiteral("x"), box);
      clear->setToolTip(QStringLiteral("Sem figura"));
      row->addWidget(clear);
      // The clear button commits a default-constructed PictureRef.
      connect(clear, &QToolButton::clicked, this, [this, name] { CommitValue(name, QVariant::fromValue(host::PictureRef())); });
    }
  } else {
    if (p.kind == PropertyKind::Color) {
      auto* swatch = new QLabel(box);
      swatch->setObjectName(QStringLiteral("swatch"));
      row->addWidget(swatch);
    }
    auto* edit = new QLineEdit(box);
    edit->setFrame(false);
    row->addWidget(edit, 1);
    // Enter or focus loss with an unchanged text commits nothing, because the text is compared
    // with the formatted current value. The handler is also ignored while refreshing_ is set.
    connect(edit, &QLineEdit::editingFinished, this, [this, name, edit] {
      if (!refreshing_ && edit->text() != ShownValue(name)) CommitText(name, edit->text());
    });
    if (p.kind == PropertyKind::Color) {
      auto* choose = SmallButton(QStringLiteral("..."), box);
      row->addWidget(choose);
      connect(choose, &QToolButton::clicked, this, [this, name] {
        // Colours are stored as int32 and converted to and from QColor only at the dialog. An
        // invalid QColor means the dialog was cancelled.
        const QColor c = QColorDialog::getColor(host::ToQColor(ReadProperty(control_, name).toInt()), this);
        if (c.isValid()) CommitValue(name, host::FromQColor(c));
      });
    }
  }
  return box;
}

// Searches both levels of the tree without regard to case, so "backcolor" finds the "BackColor"
// row. Returns null when no shown row has that name.
QTreeWidgetItem* PropertyBrowser::ItemOf(const QString& property) const {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* heading = tree_->topLevelItem(i);
    for (int j = 0; j < heading->childCount(); ++j)
      if (heading->child(j)->data(0, kNameRole).toString().compare(property, Qt::CaseInsensitive) == 0)
        return heading->child(j);
  }
  return nullptr;
}

QWidget* PropertyBrowser::Editor(const QString& property) const {
  QTreeWidgetItem* item = ItemOf(property);
  return item ? tree_->itemWidget(item, 1) : nullptr;
}

// FindProperty reporting an empty name means no such property, which gives an empty text.
// Otherwise the value is read under the property's declared name.
QString PropertyBrowser::ShownValue(const QString& property) const {
  const DesignProperty p = FindProperty(control_, property);
  if (p.name.isEmpty()) return {};
  return FormatValue(p.kind, ReadProperty(control_, p.name));
}

// Loads the control's current values into the existing editors without rebuilding the tree.
// refreshing_ stays raised for the whole loop, so signals from setText or setCurrentIndex are
// ignored by the edit handlers and by the PropertyChanged connection.
void PropertyBrowser::Refresh() {
  if (!control_) return;
  refreshing_ = true;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* heading = tree_->topLevelItem(i);
    for (int j = 0; j < heading->childCount(); ++j) {
      QTreeWidgetItem* item = heading->child(j);
      const QString name = item->data(0, kNameRole).toString();
      const QString text = ShownValue(name);
      QWidget* editor = tree_->itemWidget(item, 1);
      if (!editor) continue;
      if (auto* edit = editor->findChild<QLineEdit*>()) {
        // The text is set only when it differs, so an unchanged field keeps its caret and
        // selection.
        if (edit->text() != text) {
          edit->setText(text);
          edit->setCursorPosition(0);  // the start of a long value is the telling part
        }
        if (auto* swatch = editor->findChild<QLabel*>(QStringLiteral("swatch"))) {
          swatch->setPixmap(ColorSwatch(ReadProperty(control_, name).toInt(), QSize(12, 12)));
        }
      } else if (auto* combo = editor->findChild<QComboBox*>()) {
        // A value outside the named ones shows as an empty choice.
        const QVariant value = ReadProperty(control_, name);
        // Booleans are matched as bools and everything else as int, to match the type of the data
        // stored in the combo's items.
        combo->setCurrentIndex(combo->findData(value.typeId() == QMetaType::Bool ? value : QVariant(value.toInt())));
      } else if (auto* label = editor->findChild<QLabel*>()) {
        label->setText(text);
      }
    }
  }
  refreshing_ = false;
}

// An unknown property, or a text that fails to parse, shows the parser's message (or a generic one
// when the parser gave none) and commits nothing. The Refresh then puts the stored value back into
// the field. Otherwise the parsed value goes through CommitValue under the declared name.
bool PropertyBrowser::CommitText(const QString& property, const QString& text) {
  const DesignProperty p = FindProperty(control_, property);
  QVariant value;
  QString error;
  if (p.name.isEmpty() || !ParseValue(p.kind, text, &value, &error)) {
    host::Messages::Current().Show(this, error.isEmpty() ? QStringLiteral("Valor de propriedade inválido.") : error,
                                   host::MessageIcon::Error, host::ApplicationTitle());
    Refresh();
    return false;
  }
  return CommitValue(p.name, value);
}

bool PropertyBrowser::CommitValue(const QString& property, const QVariant& value) {
  QString error;
  // The control's setter may refuse the value with its own design-time message.
  const bool ok = WriteProperty(control_, property, value, &error);
  // One step, even for a value that moved linked properties along with it.
  document_->CommitEdits(QStringLiteral("alterar %1 de %2").arg(property, document_->NameOf(control_)));
  // The step is committed to the document whether or not the write succeeded. The error follows,
  // and Refresh then shows whatever value the control kept.
  if (!ok) host::Messages::Current().Show(this, error, host::MessageIcon::Error, host::ApplicationTitle());
  Refresh();
  return ok;
}

void PropertyBrowser::ChooseProperty(const QString& property) {
  // Making the row current also fills the description pane through currentItemChanged. An unknown
  // name leaves the current row as it is.
  if (QTreeWidgetItem* item = ItemOf(property)) tree_->setCurrentItem(item);
}

void PropertyBrowser::ShowDescription(QTreeWidgetItem* item) {
  if (!item || item->data(0, kNameRole).isNull()) {
    description_->clear();
    return;
  }
  // Both parts are HTML-escaped because the label renders rich text, so a "<" in a description
  // shows as itself.
  description_->setText(QStringLiteral("<b>%1</b><br>%2").arg(item->data(0, kNameRole).toString().toHtmlEscaped(),
                                                              item->data(0, kDescriptionRole).toString().toHtmlEscaped()));
}

QString PropertyBrowser::DescriptionText() const { return description_->text(); }

}  // namespace designer
