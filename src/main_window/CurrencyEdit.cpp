#include "main_window/CurrencyEdit.h"

#include <QLocale>
#include <cmath>

CurrencyEdit::CurrencyEdit(QWidget* parent) : QDoubleSpinBox(parent) {
  setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
  setPrefix(QStringLiteral("R$"));
  setDecimals(2);
  setButtonSymbols(QAbstractSpinBox::NoButtons);
  setGroupSeparatorShown(true);
  // Within what a currency value holds, and far beyond any packaging price.
  setRange(-999999999.99, 999999999.99);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setValue(0.0);
}

int64_t CurrencyEdit::CurrencyValue() const { return std::llround(value() * 10000.0); }

void CurrencyEdit::SetCurrencyValue(int64_t tenThousandths) {
  setValue(static_cast<double>(tenThousandths) / 10000.0);
}
