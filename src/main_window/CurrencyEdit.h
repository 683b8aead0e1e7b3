#pragma once
// An amount in Brazilian currency: shows "R$0,00" (pt-BR, two decimals, no arrows) and
// offers its value as a number.
#include <QDoubleSpinBox>
#include <cstdint>

class CurrencyEdit : public QDoubleSpinBox {
  Q_OBJECT
 public:
  explicit CurrencyEdit(QWidget* parent = nullptr);

  // The amount as a currency value: a count of ten-thousandths, rounded to the nearest.
  int64_t CurrencyValue() const;
  void SetCurrencyValue(int64_t tenThousandths);
};
