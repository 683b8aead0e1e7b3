#include "main_window/CurrencyEdit.h"

#include <QLineEdit>
#include <QTimer>

#include "catalogue/pricing/TypedAmount.h"
#include "host/Messages.h"

namespace {

const QString kSign = QStringLiteral("R$");

// The box's own text: the amount with two decimals, as the currency box shows it.
QString Shown(catalogue::Currency amount) { return catalogue::Currency{amount.units}.ToBrl(); }

// The cents of an amount: what the box can hold.
catalogue::Currency ToCents(std::int64_t tenThousandths) {
  const std::int64_t sign = tenThousandths < 0 ? -1 : 1;
  const std::int64_t magnitude = tenThousandths * sign;
  return catalogue::Currency{sign * ((magnitude + 50) / 100) * 100};
}

}  // namespace

CurrencyEdit::CurrencyEdit(QWidget* parent) : QWidget(parent), edit_(new QLineEdit(this)) {
  edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The line edit takes the focus and is what assistive technology reads; the frame
  // around it is not a stop of its own.
  // (The policy is set first: Qt hands a policy set later on to the proxy.)
  setFocusPolicy(Qt::NoFocus);
  setFocusProxy(edit_);
  connect(edit_, &QLineEdit::editingFinished, this, &CurrencyEdit::EditingFinished);
  connect(edit_, &QLineEdit::textEdited, this, [this] { reported_.clear(); });
  SetCurrencyValue(0);
}

void CurrencyEdit::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  edit_->setGeometry(rect());
}

void CurrencyEdit::SetCurrencyValue(int64_t tenThousandths) {
  value_ = ToCents(tenThousandths);
  reported_.clear();
  edit_->setText(Shown(value_));
}

std::optional<catalogue::Currency> CurrencyEdit::Amount(QString* error) const {
  // The sign that the box shows is not part of the amount; a person may keep it,
  // delete it or type it.
  QStringView text = QStringView(edit_->text()).trimmed();
  if (text.startsWith(kSign)) text = text.mid(kSign.size());
  return catalogue::ReadTypedAmount(text, error);
}

std::optional<catalogue::Currency> CurrencyEdit::TakeAmount(QString* error) {
  const auto amount = Amount(error);
  if (amount) {
    value_ = *amount;
  } else {
    reported_ = edit_->text();
    ++pending_;
  }
  return amount;
}

void CurrencyEdit::EditingFinished() {
  QString error;
  if (const auto amount = Amount(&error)) {
    value_ = *amount;
    edit_->setText(Shown(value_));
    return;
  }
  if (reported_ == edit_->text()) return;
  reported_ = edit_->text();
  // Not from inside the focus change that ended the editing: the message box takes the
  // focus itself, and the click that moved the focus must still reach its target.
  const int report = ++pending_;
  QTimer::singleShot(0, this, [this, error, report] {
    if (report != pending_ || reported_ != edit_->text()) return;
    host::Messages::Current().Show(window(), QStringLiteral("%1\nCorrija o preço antes de gravar.").arg(error),
                                   host::MessageIcon::Error, host::ApplicationTitle());
  });
}
