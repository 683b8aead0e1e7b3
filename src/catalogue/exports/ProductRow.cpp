#include "catalogue/exports/ProductRow.h"

#include "catalogue/pricing/BrLocale.h"
#include "catalogue/exports/ExportLine.h"
#include "catalogue/pricing/Pricing.h"
#include "catalogue/store/Table.h"
#include "host/core/Cp1252.h"

namespace catalogue {
namespace {

// Columns of the long layout ("A", "I") and of the short one ("E"), by ProductField.
constexpr ColumnRange kLong[kProductFieldCount] = {{0, 0},  {1, 4},  {5, 3},   {8, 45},   {53, 8},
                                                   {61, 7}, {68, 4}, {72, 34}, {106, 10}, {446, 8}};
constexpr ColumnRange kShort[kProductFieldCount] = {{0, 0}, {1, 4}, {5, 3}, {8, 45}, {53, 8},
                                                    {0, 0}, {0, 0}, {0, 0}, {0, 0},  {61, -1}};

QByteArrayView Cut(QByteArrayView line, ProductField field, bool special) {
  const ColumnRange r = ProductColumns(field, special);
  return Column(line, r.start, r.length);
}

}  // namespace

quint64 LineKey(QByteArrayView code) {
  // Its length, then its bytes, as one number.
  if (code.size() > 4) return ~quint64{0};
  quint64 key = static_cast<quint64>(code.size());
  for (const char c : code) key = (key << 8) | host::Cp1252::ToUpper(static_cast<unsigned char>(c));
  return key;
}

FactorLine ReadFactorLine(QByteArrayView line) { return {TrimSpaces(Column(line, 2, 4)), Column(line, 22, 5)}; }

ColumnRange ProductColumns(ProductField field, bool special) {
  return (special ? kShort : kLong)[static_cast<int>(field)];
}

const QString& ProductFieldName(ProductField field) {
  static const QString kNames[kProductFieldCount] = {
      QStringLiteral("Tipo"),       QStringLiteral("Linha"), QStringLiteral("Montadora"), QStringLiteral("Descricao"),
      QStringLiteral("Codigo"),     QStringLiteral("Pais"),  QStringLiteral("Ano"),       QStringLiteral("Observacao"),
      QStringLiteral("DataUltima"), QStringLiteral("Preco")};
  return kNames[static_cast<int>(field)];
}

ProductFields ProductFields::Find(const Table& table) {
  ProductFields f;
  for (int i = 0; i < kProductFieldCount; ++i)
    f.index[static_cast<size_t>(i)] = table.FieldIndex(ProductFieldName(ProductField(i)));
  return f;
}

namespace {
// The refused fields of a row, also kept in the caller's notes when it keeps them.
std::uint32_t Finish(std::uint32_t refused, ProductRowNotes* notes) {
  if (notes) notes->refused = refused;
  return refused;
}
}  // namespace

std::uint32_t WriteProductRow(Table& table, const ProductFields& f, QByteArrayView tipo, bool applyFactors,
                              const LineFactors& factors, QByteArrayView line, ProductRowNotes* notes) {
  const bool special = tipo == "E";
  // A refusal is only described for a caller that keeps notes; the import's hot path
  // passes no message to fill and counts the refused fields from the result.
  std::uint32_t refused = 0;
  auto noted = [&](ProductField field, bool ok) {
    if (!ok) refused |= 1u << field;
    return ok;
  };
  auto why = [&](ProductField field) { return notes ? &notes->why[static_cast<size_t>(field)] : nullptr; };
  auto setText = [&](ProductField field, QByteArrayView text) {
    return noted(field, table.SetCp1252(f[field], text, why(field)));
  };
  auto setPrice = [&](double value) { noted(kPreco, table.SetNumber(f[kPreco], value, why(kPreco))); };

  setText(kTipo, tipo);
  const QByteArrayView linha = TrimSpaces(Cut(line, kLinha, special));
  const bool linhaSet = setText(kLinha, linha);
  for (const ProductField field : {kMontadora, kDescricao, kCodigo})
    setText(field, TrimSpaces(Cut(line, field, special)));
  if (!special) {
    for (const ProductField field : {kPais, kAno, kObservacao}) setText(field, TrimSpaces(Cut(line, field, false)));
    const QByteArrayView date = Cut(line, kDataUltima, false);
    if (const auto read = ParseBrDate(AsStringView(date))) {
      if (notes) notes->dateRead = true;
      noted(kDataUltima, table.SetDate(f[kDataUltima], *read, date, why(kDataUltima)));
    }
  }
  const auto price = ReadNumericPrefix(AsStringView(Cut(line, kPreco, special)));
  if (notes) notes->read = price;
  if (price) setPrice(*price);
  // Each pricing step reads the price back from the row, as the database holds it.
  if (const auto read = table.Number(f[kPreco])) setPrice(BasePrice(*read));
  if (!applyFactors || !linhaSet) return Finish(refused, notes);
  const auto entry = factors.constFind(LineKey(linha));
  if (entry == factors.cend()) {
    if (notes) notes->factor = ProductRowNotes::Factor::NoEntry;
  } else if (!entry.value()) {
    if (notes) notes->factor = ProductRowNotes::Factor::NotANumber;
  } else {
    if (notes) notes->factor = ProductRowNotes::Factor::Applied;
    if (const auto base = table.Number(f[kPreco])) setPrice(FactorPrice(*base, *entry.value()));
  }
  return Finish(refused, notes);
}

}  // namespace catalogue
