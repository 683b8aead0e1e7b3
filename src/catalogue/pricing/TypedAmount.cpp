#include "catalogue/pricing/TypedAmount.h"

#include "catalogue/exports/QuotedValue.h"

namespace catalogue {
namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsSeparator(QChar c) { return c == u'.' || c == u','; }

std::optional<Currency> Refuse(QString* error, const QString& message) {
  if (error) *error = message;
  return std::nullopt;
}

// Thousands groups: one to three digits, then groups of exactly three.
bool WellGrouped(QStringView head, QChar group) {
  qsizetype i = 0;
  bool first = true;
  for (;;) {
    const qsizetype end = head.indexOf(group, i);
    const qsizetype n = (end < 0 ? head.size() : end) - i;
    if (first ? (n < 1 || n > 3) : n != 3) return false;
    if (end < 0) return true;
    i = end + 1;
    first = false;
  }
}

// The whole reais that `digits` write (a `group` character is skipped), or nothing when
// they are above the largest amount accepted; never more digits than fit the count.
std::optional<std::int64_t> Reais(QStringView digits, QChar group = {}) {
  std::int64_t reais = 0;
  for (QChar c : digits) {
    if (c == group) continue;
    reais = reais * 10 + (c.unicode() - u'0');
    if (reais > kMaxTypedUnits / 10000) return std::nullopt;
  }
  return reais;
}

// "999.999,99", as the messages quote the largest amount.
QString Largest() { return Currency{kMaxTypedUnits}.ToBrl().mid(2); }

std::optional<Currency> AboveLargest(QString* error, const QString& quoted) {
  return Refuse(error, QStringLiteral("%1 está acima do maior valor aceito, %2.").arg(quoted, Largest()));
}

// "1.500": a thousand and five hundred written the Brazilian way, or one and a half
// written the other way. Neither reading is safe for a price, so the message offers
// both, each spelt so it reads one way only, with the amount it then stands for; a
// reading above the largest amount accepted is not offered.
std::optional<Currency> Ambiguous(QString* error, const QString& quoted, QStringView whole, QStringView fraction) {
  const std::optional<std::int64_t> small = Reais(whole);
  if (!small) return AboveLargest(error, quoted);
  const QString asCents =
      fraction.endsWith(u'0')
          ? QStringLiteral("\"%1,%2\" para %3")
                .arg(whole, fraction.left(2),
                     Currency{*small * 10000 + (fraction[0].unicode() - u'0') * 1000 +
                              (fraction[1].unicode() - u'0') * 100}
                         .ToBrl())
          : QString();
  const QString thousandsText = whole.toString() + fraction.toString();
  if (const std::optional<std::int64_t> large = Reais(thousandsText)) {
    const QString asThousands = QStringLiteral("\"%1\" para %2").arg(thousandsText, Currency{*large * 10000}.ToBrl());
    return Refuse(error, QStringLiteral("%1 é ambíguo: escreva %2%3.")
                             .arg(quoted, asThousands,
                                  asCents.isEmpty() ? QStringLiteral(" ou use a vírgula antes dos centavos")
                                                    : QStringLiteral(" ou ") + asCents));
  }
  return Refuse(error, QStringLiteral("%1 é ambíguo e, lido como milhares, passa do maior valor aceito, %2: %3.")
                           .arg(quoted, Largest(),
                                asCents.isEmpty() ? QStringLiteral("use a vírgula antes dos centavos")
                                                  : QStringLiteral("escreva ") + asCents));
}

}  // namespace

std::optional<Currency> ReadTypedAmount(QStringView text, QString* error) {
  const QStringView s = text.trimmed();
  if (s.isEmpty()) return Refuse(error, QStringLiteral("Nenhum valor foi informado."));
  const QString q = QuotedValue(s);
  auto invalid = [&](const QString& why) {
    return Refuse(error, QStringLiteral("%1 não é um valor válido: %2.").arg(q, why));
  };

  if (s.front() == u'-') return invalid(QStringLiteral("valores negativos não são aceitos"));
  for (QChar c : s) {
    if (c == u'+' || c == u'-') return invalid(QStringLiteral("sinais não são aceitos"));
    if (!IsDigit(c) && !IsSeparator(c))
      return invalid(QStringLiteral("use apenas algarismos, com vírgula ou ponto antes dos centavos"));
  }

  QStringView whole = s;
  QStringView fraction;
  QChar group;
  qsizetype last = -1;
  for (qsizetype i = s.size() - 1; i >= 0; --i) {
    if (IsSeparator(s[i])) {
      last = i;
      break;
    }
  }
  if (last >= 0) {
    const QChar decimal = s[last];
    group = decimal == u'.' ? QChar(u',') : QChar(u'.');
    whole = s.left(last);
    fraction = s.mid(last + 1);
    if (whole.isEmpty()) return invalid(QStringLiteral("escreva os reais antes dos centavos, como em 0,50"));
    if (fraction.isEmpty()) return invalid(QStringLiteral("faltam os centavos depois de \"%1\"").arg(decimal));
    if (whole.contains(decimal)) {
      // "1.250.000" could be grouping alone, which is not read without a decimal part.
      return WellGrouped(s, decimal)
                 ? invalid(QStringLiteral("a separação de milhares só é aceita com os centavos, como em %1")
                               .arg(s.toString() + group + QStringLiteral("00")))
                 : invalid(QStringLiteral("há mais de um separador decimal"));
    }
    if (whole.contains(group) && !WellGrouped(whole, group))
      return invalid(QStringLiteral("a separação de milhares está errada"));
    if (fraction.size() > 2) {
      if (decimal == u'.' && fraction.size() == 3 && !whole.contains(group)) return Ambiguous(error, q, whole, fraction);
      return invalid(QStringLiteral("use no máximo duas casas decimais"));
    }
  }

  const std::optional<std::int64_t> reais = Reais(whole, group);
  if (!reais) return AboveLargest(error, q);
  std::int64_t units = *reais * 10000;
  std::int64_t place = 1000;
  for (QChar c : fraction) {
    units += (c.unicode() - u'0') * place;
    place /= 10;
  }
  if (units > kMaxTypedUnits) return AboveLargest(error, q);
  return Currency{units};
}

}  // namespace catalogue
