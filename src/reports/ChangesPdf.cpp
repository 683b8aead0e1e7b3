/*
 * Writes the catalogue change report as an A4 portrait PDF with 42-point margins at 300 dpi. It
 * contains a title block with the report date and both catalogues, a summary table, a histogram of
 * price variations, tables of the largest increases and decreases, and a table per product line.
 * Page lays everything out in points from the top left of the printable area and scales to device
 * units; it moves a cursor `y` down and starts a new page when a block does not fit. The output
 * goes through ReportFile and is committed only after the painter ends and something was written.
 */
#include "reports/ChangesPdf.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "catalogue/pricing/BrFormat.h"
#include "catalogue/reporting/ReportFile.h"

namespace reports {
namespace {

using catalogue::ChangeReport;
using catalogue::FormatBrl;
using catalogue::FormatCount;
using catalogue::FormatPercent;
using catalogue::ProductChange;

const QColor kInk(0x20, 0x20, 0x20);
const QColor kRule(0xB0, 0xB0, 0xB0);
const QColor kShade(0xEE, 0xF1, 0xF6);
const QColor kUp(0xC0, 0x39, 0x2B);
const QColor kDown(0x27, 0x80, 0x4A);

// An invalid time, such as a catalogue with no recorded date, prints an em dash instead of an
// empty field.
QString Date(const QDateTime& t) {
  return t.isValid() ? t.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QStringLiteral("—");
}

// Draws on the page in points (1/72 inch) from the top left of the printable area,
// starting a new page when a block does not fit.
class Page {
 public:
  Page(QPdfWriter& writer, QPainter& painter) : writer_(writer), p_(painter) {
    // Device units per point: at the 300 dpi set below, 300 / 72 ≈ 4.17, so a 15-point table row
    // is 62.5 units tall.
    scale_ = writer.resolution() / 72.0;
    // The paint rect is the page minus its margins: A4 is about 595 × 842 points, which leaves
    // width_ ≈ 511 and height_ ≈ 758.
    const QRectF area = writer.pageLayout().paintRect(QPageLayout::Point);
    width_ = area.width();
    height_ = area.height();
  }
  double Width() const { return width_; }
  double y = 0;

  // Makes room for `h` points, on a new page if need be.
  void Need(double h) {
    // Only the cursor is checked, so every drawing step must call Need before it draws and advance
    // `y` after.
    if (y + h <= height_) return;
    writer_.newPage();
    y = 0;
  }
  // Converts points to device units; for example, R(4, 10, 100, 15) at 300 dpi gives about (16.7,
  // 41.7, 416.7, 62.5).
  QRectF R(double x, double top, double w, double h) const {
    return {x * scale_, top * scale_, w * scale_, h * scale_};
  }
  // Font sizes are set in points, so unlike coordinates they are not multiplied by scale_; the
  // style hint lets Qt fall back to a sans-serif face.
  void Font(double points, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    p_.setFont(f);
  }
  void Text(double x, double top, double w, double h, const QString& text, int flags = Qt::AlignLeft | Qt::AlignVCenter,
            const QColor& color = kInk) {
    p_.setPen(color);
    p_.drawText(R(x, top, w, h), flags, text);
  }
  void Fill(double x, double top, double w, double h, const QColor& color) { p_.fillRect(R(x, top, w, h), color); }
  void Rule(double top) {
    // Half a point of line width, converted to device units like every other measure.
    p_.setPen(QPen(kRule, 0.5 * scale_));
    p_.drawLine(QPointF(0, top * scale_), QPointF(width_ * scale_, top * scale_));
  }
  // Reserves 40 points so that a heading is not stranded at the foot of a page; it then advances
  // 34 points in all.
  void Heading(const QString& text) {
    Need(40);
    y += 14;
    Font(12, true);
    Text(0, y, width_, 18, text);
    y += 20;
  }

  // A table with a shaded header; `widths` in points, `right` the right-aligned columns.
  void Table(const QStringList& header, const std::vector<QStringList>& rows, const std::vector<double>& widths,
             const std::vector<bool>& right, const std::vector<QColor>& rowColors = {}) {
    // Need(2 × 15) keeps the header together with at least its first row.
    constexpr double kRow = 15;
    auto drawRow = [&](const QStringList& cells, bool bold, const QColor& color) {
      Font(8.5, bold);
      double x = 0;
      // Cells beyond `widths` are not drawn, and a row with fewer cells leaves the remaining
      // columns blank, as the "nenhum" rows do; `right` needs an entry for each drawn column.
      for (qsizetype c = 0; c < cells.size() && c < static_cast<qsizetype>(widths.size()); ++c) {
        const double w = widths[static_cast<size_t>(c)];
        const int align = (right[static_cast<size_t>(c)] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        // Text is elided to the column width minus 4 points of padding on each side; the width is
        // given in device units because the painter's font metrics measure in them.
        const QString shown = p_.fontMetrics().elidedText(cells[c], Qt::ElideRight, static_cast<int>((w - 8) * scale_));
        Text(x + 4, y, w - 8, kRow, shown, align, color);
        x += w;
      }
      y += kRow;
    };
    Need(kRow * 2);
    Fill(0, y, width_, kRow, kShade);
    drawRow(header, true, kInk);
    for (size_t i = 0; i < rows.size(); ++i) {
      // When the next row would pass the foot of the page, a new page starts and the shaded header
      // is repeated before the row.
      if (y + kRow > height_) {
        Need(kRow * 2);
        Fill(0, y, width_, kRow, kShade);
        drawRow(header, true, kInk);
      }
      // Rows beyond the end of `rowColors` are drawn in ink.
      drawRow(rows[i], false, i < rowColors.size() ? rowColors[i] : kInk);
      // The rule sits under the row just drawn, at the cursor's new position.
      Rule(y);
    }
  }

 private:
  QPdfWriter& writer_;
  QPainter& p_;
  double scale_ = 1;
  double width_ = 0;
  double height_ = 0;
};

// A missing percentage or amount prints an em dash.
QString Percent(const std::optional<double>& p) { return p ? FormatPercent(*p) : QStringLiteral("—"); }
QString Amount(const std::optional<std::int64_t>& c) { return c ? FormatBrl(*c) : QStringLiteral("—"); }

void Histogram(Page& page, QPainter& painter, const ChangeReport& r) {
  constexpr double kHeight = 150;
  page.Need(kHeight + 40);
  const double top = page.y;
  const double labelH = 14;
  const double barArea = kHeight - 2 * labelH;
  const auto& bins = r.histogram;
  // Bars are scaled to the tallest bin. `most` starts at 1, so an empty or all-zero histogram
  // divides by 1. For counts 5, 10 and 20, barArea 122 gives heights of 30.5, 61 and 122.
  std::int64_t most = 1;
  for (const auto& b : bins) most = std::max(most, b.count);
  // The width is shared evenly among the bins (at least one slot, so there is no division by
  // zero). With 511 points and 10 bins, each slot is 51.1 points, and its bar fills the middle
  // 70%.
  const double slot = page.Width() / static_cast<double>(std::max<size_t>(bins.size(), 1));
  page.Rule(top + labelH + barArea);
  for (size_t i = 0; i < bins.size(); ++i) {
    const auto& b = bins[i];
    const double h = barArea * static_cast<double>(b.count) / static_cast<double>(most);
    const double x = slot * static_cast<double>(i);
    // A bin whose upper bound is at most 0 holds price decreases and takes kDown; every other bin
    // takes kUp.
    page.Fill(x + slot * 0.15, top + labelH + barArea - h, slot * 0.7, h, b.high <= 0 ? kDown : kUp);
    page.Font(8);
    page.Text(x, top + labelH + barArea - h - labelH, slot, labelH, FormatCount(b.count), Qt::AlignCenter);
    page.Text(x, top + labelH + barArea + 2, slot, labelH, b.label, Qt::AlignCenter);
  }
  Q_UNUSED(painter);
  // The cursor moves below the block, then below the caption.
  page.y = top + kHeight + 4;
  page.Font(8);
  page.Text(0, page.y, page.Width(), 12, QStringLiteral("Variação do preço (%), produtos com preço alterado"),
            Qt::AlignCenter);
  page.y += 14;
}

// `which` holds indices into r.changes; a change without a percentage is coloured as an increase.
void Largest(Page& page, const ChangeReport& r, const std::vector<std::size_t>& which, const QString& title) {
  page.Heading(title);
  std::vector<QStringList> rows;
  std::vector<QColor> colors;
  for (const std::size_t i : which) {
    const ProductChange& c = r.changes[i];
    rows.push_back(
        {c.tipo.toString(), c.linha.toString(), c.codigo.toString(), c.descricao.toString(), Amount(c.oldCents),
         Amount(c.newCents), Percent(c.percent)});
    colors.push_back(c.percent && *c.percent < 0 ? kDown : kUp);
  }
  // An empty selection still draws the table, with "nenhum" in the description column.
  if (rows.empty()) rows.push_back({QString(), QString(), QString(), QStringLiteral("nenhum")});
  const double w = page.Width();
  page.Table({QStringLiteral("Tipo"), QStringLiteral("Linha"), QStringLiteral("Código"), QStringLiteral("Descrição"),
              QStringLiteral("Anterior"), QStringLiteral("Novo"), QStringLiteral("Variação")},
             rows, {30, 38, 62, w - 30 - 38 - 62 - 72 - 72 - 60, 72, 72, 60},
             {false, false, false, false, true, true, true}, colors);
}

}  // namespace

bool WriteChangesPdf(const ChangeReport& r, const QString& path, const QDateTime& now, QString* error) {
  catalogue::ReportFile file(path, catalogue::PdfReportKind());
  if (!file.Open(error)) return false;
  QPdfWriter writer(&file.Device());
  writer.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(42, 42, 42, 42), QPageLayout::Point));
  writer.setResolution(300);
  writer.setTitle(QStringLiteral("Alterações do catálogo"));
  writer.setCreator(catalogue::kReportCreator);  // the mark by which a later report may replace it
  QPainter painter;
  if (!painter.begin(&writer)) {
    if (error) *error = QStringLiteral("não foi possível gravar %1").arg(path);
    return false;
  }
  Page page(writer, painter);

  page.Font(18, true);
  page.Text(0, page.y, page.Width(), 26, QStringLiteral("Alterações do catálogo"));
  page.y += 28;
  page.Font(9.5);
  page.Text(0, page.y, page.Width(), 14, QStringLiteral("Relatório de %1").arg(Date(now)));
  page.y += 14;
  page.Text(0, page.y, page.Width(), 14,
            QStringLiteral("%1: %2 produtos (gravado em %3)")
                .arg(r.currentLabel.isEmpty() ? QStringLiteral("Catálogo atual") : r.currentLabel,
                     FormatCount(r.currentRows), Date(r.currentDate)));
  page.y += 14;
  page.Text(0, page.y, page.Width(), 14,
            QStringLiteral("%1: %2 produtos (gravada em %3)")
                .arg(r.previousLabel.isEmpty() ? QStringLiteral("Cópia anterior à última importação") : r.previousLabel,
                     FormatCount(r.previousRows), Date(r.previousDate)));
  page.y += 16;
  page.Rule(page.y);

  page.Heading(QStringLiteral("Resumo"));
  const double half = page.Width() / 2;
  page.Table({QStringLiteral("Produtos"), QStringLiteral("Quantidade")},
             {{QStringLiteral("Incluídos"), FormatCount(r.added)},
              {QStringLiteral("Excluídos"), FormatCount(r.removed)},
              {QStringLiteral("Com preço alterado"), FormatCount(r.changed)},
              {QStringLiteral("Sem alteração"), FormatCount(r.unchanged)},
              {QStringLiteral("Variação mediana dos preços alterados"), Percent(r.medianPercent)}},
             {half, half}, {false, true});

  page.Heading(QStringLiteral("Distribuição das variações de preço"));
  Histogram(page, painter, r);

  Largest(page, r, r.increases, QStringLiteral("Maiores aumentos"));
  Largest(page, r, r.decreases, QStringLiteral("Maiores reduções"));

  page.Heading(QStringLiteral("Por linha de produto"));
  std::vector<QStringList> lines;
  for (const auto& l : r.lines) {
    lines.push_back(
        {l.linha, FormatCount(l.changed), Percent(l.medianPercent), FormatCount(l.added), FormatCount(l.removed)});
  }
  if (lines.empty()) lines.push_back({QStringLiteral("nenhuma alteração")});
  const double fifth = page.Width() / 5;
  page.Table({QStringLiteral("Linha"), QStringLiteral("Preços alterados"), QStringLiteral("Mediana"),
              QStringLiteral("Incluídos"), QStringLiteral("Excluídos")},
             lines, {fifth, fifth, fifth, fifth, fifth}, {false, true, true, true, true});

  // Output with nothing written to the device counts as a failure, so Commit runs only for a PDF
  // that ended and wrote something.
  if (!painter.end() || file.Device().pos() == 0) {
    if (error) *error = QStringLiteral("não foi possível gravar %1").arg(path);
    return false;
  }
  return file.Commit(error);
}

}  // namespace reports
