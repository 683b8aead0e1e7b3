#pragma once
// The host's standard property pages: the font page edits every font property of the
// control, the colour page every colour property (system colours or RGB). Like every
// property page they keep edits until the sheet applies them and raise the changed flag.
#include <QMap>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "designer/DesignProperties.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QListWidget;

namespace designer {

// What both standard pages share: the property box listing the control's properties of
// one kind, the edits kept per property until applied, and the changed flag.
class StandardPage : public QWidget {
  Q_OBJECT
 public:
  StandardPage(PropertyKind kind, QWidget* parent);
  void SelectionChanged(const QList<QObject*>& selected);
  // Writes every pending edit through the control's setters.
  bool ApplyChanges();
  bool Changed() const { return changed_; }
  void setChanged(bool changed);
  // Shows the property of that name in the property box.
  void ShowPropertyNamed(const QString& property);

 signals:
  void ChangedChanged(bool changed);

 protected:
  // The pending edit of the property, else its current value.
  QVariant ValueOf(const QString& property) const;
  void SetPending(const QString& property, const QVariant& value);
  QString CurrentProperty() const;
  // Fills the page's editors from the property shown.
  virtual void ShowProperty() = 0;

  QComboBox* property_;

 private:
  PropertyKind kind_;
  QObject* control_ = nullptr;
  QMap<QString, QVariant> pending_;
  bool changed_ = false;
};

class StandardFontPage : public StandardPage {
  Q_OBJECT
 public:
  explicit StandardFontPage(QWidget* parent = nullptr);
  QFont FontOf(const QString& property) const { return ValueOf(property).value<QFont>(); }

 private:
  void ShowProperty() override;
  void Edited(const std::function<void(QFont&)>& change);

  QFontComboBox* family_;
  QComboBox* size_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QCheckBox* underline_;
  QCheckBox* strikeout_;
  QLabel* sample_;
  bool filling_ = false;
};

class StandardColorPage : public StandardPage {
  Q_OBJECT
 public:
  explicit StandardColorPage(QWidget* parent = nullptr);
  // Chooses `color` (an OLE colour) for the property shown.
  void ChooseColor(int32_t color);
  int32_t ColorOf(const QString& property) const { return ValueOf(property).toInt(); }

 private:
  void ShowProperty() override;
  void FillColors();

  QComboBox* colorSet_;
  QListWidget* colors_;
  QLabel* swatch_;
  bool filling_ = false;
};

}  // namespace designer
