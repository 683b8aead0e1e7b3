/*
 * Writes a ChangeReport through TableReport in one of two forms. The CSV has one row per listed
 * change, with the change's kind in front. The workbook has a summary sheet, one sheet per kind of
 * change, and one sheet per product line. A missing price or percent becomes an empty cell. Open
 * comes first and Close last, and Close's result decides the call.
 */
#include "catalogue/changes/ChangeSheets.h"

#include "catalogue/exports/ShownValue.h"

namespace catalogue {
namespace {

// A missing price gives an empty cell, not 0, so "no price" stays distinct from R$ 0,00.
SheetCell Price(const std::optional<std::int64_t>& cents) { return cents ? SheetCell::Cents(*cents) : SheetCell(); }
SheetCell Percent(const std::optional<double>& p) { return p ? SheetCell::Number(*p) : SheetCell(); }
SheetCell Count(std::int64_t n) { return SheetCell::Number(static_cast<double>(n)); }

// The four text columns come first, then the sheet's own columns. This must match ProductCells
// followed by the cells each sheet's row appends.
std::vector<SheetColumn> ProductColumns(const std::vector<SheetColumn>& prices) {
  std::vector<SheetColumn> columns = {{QStringLiteral("Tipo"), {}, CellFormat::Text},
                                      {QStringLiteral("Linha"), {}, CellFormat::Text},
                                      {QStringLiteral("Código"), {}, CellFormat::Text},
                                      {QStringLiteral("Descrição"), {}, CellFormat::Text}};
  columns.insert(columns.end(), prices.begin(), prices.end());
  return columns;
}

SheetRow ProductCells(const ProductChange& c) {
  // ShownValue escapes control characters and backslashes, so a stray byte in a catalogue text
  // shows as an escape. The views point into the report's `texts`, which must still be alive here.
  return {ShownValue(c.tipo), ShownValue(c.linha), ShownValue(c.codigo), ShownValue(c.descricao)};
}

void WriteWorkbook(TableReport& table, const ChangeReport& r, const QDateTime& now) {
  // The value column is declared as Count. Dated and percent cells override that with As on the
  // cell itself.
  const int summary = table.AddSheet(QStringLiteral("Resumo"), {{QStringLiteral("Item"), {}, CellFormat::Text},
                                                                {QStringLiteral("Valor"), {}, CellFormat::Count}});
  const std::pair<QString, SheetCell> items[] = {
      {QStringLiteral("Relatório de"), SheetCell::When(now).As(CellFormat::DateTime)},
      {QStringLiteral("Catálogo atual gravado em"), SheetCell::When(r.currentDate).As(CellFormat::DateTime)},
      {QStringLiteral("Cópia anterior à última importação gravada em"),
       SheetCell::When(r.previousDate).As(CellFormat::DateTime)},
      {QStringLiteral("Produtos no catálogo atual"), Count(r.currentRows)},
      {QStringLiteral("Produtos na cópia anterior"), Count(r.previousRows)},
      {QStringLiteral("Incluídos"), Count(r.added)},
      {QStringLiteral("Excluídos"), Count(r.removed)},
      {QStringLiteral("Com preço alterado"), Count(r.changed)},
      {QStringLiteral("Sem alteração"), Count(r.unchanged)},
      {QStringLiteral("Variação mediana dos preços alterados"), Percent(r.medianPercent).As(CellFormat::Percent)},
  };
  for (const auto& [item, value] : items) table.AddRow(summary, {item, value});

  const int changed = table.AddSheet(QStringLiteral("Preço alterado"),
                                     ProductColumns({{QStringLiteral("Preço anterior"), {}, CellFormat::Money},
                                                     {QStringLiteral("Preço novo"), {}, CellFormat::Money},
                                                     {QStringLiteral("Variação"), {}, CellFormat::Percent}}));
  const int added = table.AddSheet(QStringLiteral("Incluídos"),
                                   ProductColumns({{QStringLiteral("Preço"), {}, CellFormat::Money}}));
  const int removed = table.AddSheet(QStringLiteral("Excluídos"),
                                     ProductColumns({{QStringLiteral("Preço anterior"), {}, CellFormat::Money}}));
  // `changes` holds changed and added products mixed in catalogue order, then the removed ones.
  // Routing each to its kind's sheet keeps the report's order within every sheet.
  for (const ProductChange& c : r.changes) {
    SheetRow row = ProductCells(c);
    switch (c.kind) {
      case ProductChange::Kind::Changed:
        // These three cells must line up with the three price columns given to the "Preço
        // alterado" sheet.
        row.insert(row.end(), {Price(c.oldCents), Price(c.newCents), Percent(c.percent)});
        table.AddRow(changed, row);
        break;
      case ProductChange::Kind::Added:
        row.push_back(Price(c.newCents));
        table.AddRow(added, row);
        break;
      case ProductChange::Kind::Removed:
        row.push_back(Price(c.oldCents));
        table.AddRow(removed, row);
        break;
    }
  }

  // `lines` holds only lines with at least one change, sorted by the line code's UTF-8 bytes.
  const int lines = table.AddSheet(QStringLiteral("Por linha"), {{QStringLiteral("Linha"), {}, CellFormat::Text},
                                                                 {QStringLiteral("Preços alterados"), {}, CellFormat::Count},
                                                                 {QStringLiteral("Variação mediana"), {}, CellFormat::Percent},
                                                                 {QStringLiteral("Incluídos"), {}, CellFormat::Count},
                                                                 {QStringLiteral("Excluídos"), {}, CellFormat::Count}});
  for (const LineChanges& l : r.lines) {
    table.AddRow(lines, {ShownValue(l.linha), Count(l.changed), Percent(l.medianPercent), Count(l.added),
                         Count(l.removed)});
  }
}

}  // namespace

// The same list is given to TableReport::Open and to ChangeSheetKind, so an existing file is
// judged against the columns that would replace it.
std::vector<SheetColumn> ChangeColumns() {
  return {{QStringLiteral("Situação"), QStringLiteral("situacao"), CellFormat::Text},
          {QStringLiteral("Tipo"), QStringLiteral("tipo"), CellFormat::Text},
          {QStringLiteral("Linha"), QStringLiteral("linha"), CellFormat::Text},
          {QStringLiteral("Código"), QStringLiteral("codigo"), CellFormat::Text},
          {QStringLiteral("Descrição"), QStringLiteral("descricao"), CellFormat::Text},
          {QStringLiteral("Preço anterior"), QStringLiteral("preco_anterior"), CellFormat::Money},
          {QStringLiteral("Preço novo"), QStringLiteral("preco_novo"), CellFormat::Money},
          {QStringLiteral("Variação"), QStringLiteral("variacao_pct"), CellFormat::Percent}};
}

SheetRow ChangeRow(const ProductChange& c) {
  SheetRow row = ProductCells(c);
  // The kind name goes first to fill the Situação column, so the row has eight cells like
  // ChangeColumns: 1 kind, 4 texts, 3 price cells.
  row.insert(row.begin(), ChangeKindName(c.kind));
  row.insert(row.end(), {Price(c.oldCents), Price(c.newCents), Percent(c.percent)});
  return row;
}

ReportKind ChangeSheetKind(const QString& path) {
  // This uses the same title and columns WriteChangeSheets opens with.
  return TableReport::KindFor(path, kChangeReportTitle, ChangeColumns());
}

bool WriteChangeSheets(const ChangeReport& r, const QString& path, const QDateTime& now, qint64* products,
                       QString* error) {
  TableReport table;
  // A workbook has its sheets by part; the CSV is the list of every change.
  if (!table.Open(path, kChangeReportTitle, QString(), ChangeColumns(), error)) return false;
  // Whether the output is a workbook or a CSV is decided by TableReport from the target that Open
  // was given.
  if (table.IsWorkbook()) {
    WriteWorkbook(table, r, now);
  } else {
    for (const ProductChange& c : r.changes) table.AddRow(ChangeRow(c));
  }
  // The count is every entry of `changes`: added, removed and repriced, in either format. It is
  // set before Close, so it is set even when Close fails.
  if (products) *products = static_cast<qint64>(r.changes.size());
  // If finishing the file fails, the call fails, with Close filling `error`.
  return table.Close(error);
}

}  // namespace catalogue
