#pragma once
// The property browser: the control chosen in its object box (the document's
// selection), its properties grouped by category with an editor for each value, and the
// description of the property under the cursor.
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace designer {

class FormDocument;
struct DesignProperty;

class PropertyBrowser : public QWidget {
  Q_OBJECT

 public:
  // Browser heading for properties without a category.
  static constexpr const char* kNoCategory = "Diversos";

  explicit PropertyBrowser(FormDocument* document, QWidget* parent = nullptr);

  QWidget* Control() const { return control_; }
  // What the value editor does when the user confirms a typed text: parse, set through
  // the control's setter, show the result. False, with a message box, on a bad text.
  bool CommitText(const QString& property, const QString& text);
  // Same for a value chosen in a dialog (colour, font, picture).
  bool CommitValue(const QString& property, const QVariant& value);
  // The text the browser shows for a property's value, and for its description pane
  // once the property is chosen.
  QString ShownValue(const QString& property) const;
  void ChooseProperty(const QString& property);
  QString DescriptionText() const;
  QTreeWidget* Tree() const { return tree_; }
  // The value editor of a property's row (null when the property is not listed).
  QWidget* Editor(const QString& property) const;

 public slots:
  void SetControl(QWidget* control);
  void Refresh();

 private:
  void Rebuild();
  void FillObjectBox();
  QWidget* MakeEditor(const DesignProperty& p);
  QTreeWidgetItem* ItemOf(const QString& property) const;
  void ShowDescription(QTreeWidgetItem* item);

  FormDocument* document_;
  QPointer<QWidget> control_;
  QComboBox* objects_;
  QTreeWidget* tree_;
  QLabel* description_;
  bool refreshing_ = false;
};

}  // namespace designer
