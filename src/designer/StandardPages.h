#pragma once
// The host's standard property pages: the font page edits every font property of the
// control, the colour page every colour property (system colours or RGB). Like every
// property page they keep edits until the sheet applies them and raise the changed flag.
#include <QMap>
#include <QWidget>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QListWidget;

namespace designer {

class StandardPage : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  virtual void SelectionChanged(const QList<QObject*>& selected) = 0;
  virtual bool ApplyChanges() = 0;
  bool Changed() const { return changed_; }
  void setChanged(bool changed);

 signals:
  void ChangedChanged(bool changed);

 protected:
  QObject* control_ = nullptr;

 private:
  bool changed_ = false;
};

class StandardFontPage : public StandardPage {
  Q_OBJECT
 public:
  explicit StandardFontPage(QWidget* parent = nullptr);
  void SelectionChanged(const QList<QObject*>& selected) override;
  bool ApplyChanges() override;
  // The font the page would apply to the property (pending edit or current value).
  QFont FontOf(const QString& property) const;

 private:
  void ShowProperty();
  void Edited();

  QComboBox* property_;
  QFontComboBox* family_;
  QComboBox* size_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QCheckBox* underline_;
  QCheckBox* strikeout_;
  QLabel* sample_;
  QMap<QString, QFont> pending_;
  bool filling_ = false;
};

class StandardColorPage : public StandardPage {
  Q_OBJECT
 public:
  explicit StandardColorPage(QWidget* parent = nullptr);
  void SelectionChanged(const QList<QObject*>& selected) override;
  bool ApplyChanges() override;
  // Chooses `color` (an OLE colour) for the property shown.
  void ChooseColor(int32_t color);
  int32_t ColorOf(const QString& property) const;
  void ShowPropertyNamed(const QString& property);

 private:
  void ShowProperty();
  void FillColors();

  QComboBox* property_;
  QComboBox* colorSet_;
  QListWidget* colors_;
  QLabel* swatch_;
  QMap<QString, int32_t> pending_;
  bool filling_ = false;
};

}  // namespace designer
