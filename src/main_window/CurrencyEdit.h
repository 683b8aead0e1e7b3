#pragma once
// An amount in Brazilian currency: shows "R$0,00" (two decimals, pt-BR) and offers its
// value as a number. The amount changes only by typing: no arrows, wheel or step keys.
// Typed text is read by the shared reader of amounts ("12.50" and "12,50" alike); text
// that it refuses stays in the box, is reported once with a message naming it, and is
// never taken for a price.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "catalogue/pricing/Currency.h"

class QLineEdit;

class CurrencyEdit : public QWidget {
  Q_OBJECT
 public:
  explicit CurrencyEdit(QWidget* parent = nullptr);

  // The amount last shown or accepted, as a currency value (ten-thousandths).
  int64_t CurrencyValue() const { return value_.units; }
  // Shows the amount with two decimals (halves away from zero).
  void SetCurrencyValue(int64_t tenThousandths);

  // The amount of the text as it stands now, or nothing with a Portuguese message that
  // names the text.
  std::optional<catalogue::Currency> Amount(QString* error = nullptr) const;
  // The same, for a caller that reports a refusal itself (a save): the box then does
  // not report the same text again.
  std::optional<catalogue::Currency> TakeAmount(QString* error);

  QLineEdit* Editor() const { return edit_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void EditingFinished();

  QLineEdit* edit_;
  catalogue::Currency value_;
  QString reported_;  // the refused text already reported, so it is reported once
  int pending_ = 0;   // the report waiting to be shown; another number cancels it
};
