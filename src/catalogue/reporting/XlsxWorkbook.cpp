/*
 * Builds the workbook with libxlsxwriter in its constant-memory mode, in a temporary file in the
 * system's temporary folder. Close then copies that finished file into a ReportFile, which puts it
 * at the target in one step. Open must come first: it checks the target, starts the library's
 * workbook with the title and this program as author, and prepares one shared number format per
 * CellFormat. AddSheet writes a sheet's header row. AddRow writes cells in order and tracks each
 * column's widest shown text, and it continues a full sheet in a new part. Kind recognises an
 * earlier workbook by its core properties.
 */
#include "catalogue/reporting/XlsxWorkbook.h"

#include <xlsxwriter.h>

#include <QBuffer>
#include <QDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

#include "catalogue/pricing/BrFormat.h"
#include "catalogue/reporting/ZipMember.h"

namespace catalogue {
namespace {

// Column widths in characters: a little room for the filter button, and a cap so a long
// message does not push the other columns out of view.
constexpr double kWidthRoom = 3, kMaxWidth = 60;
// The most characters a cell holds in the format.
constexpr qsizetype kMaxCellText = 32767;

// The number formats, in the format's own notation (a point before the decimals, commas
// between thousands: a spreadsheet shows them in the reader's own way, 1.234,56 in pt-BR).
const char* NumberFormat(CellFormat format) {
  // The result is stored in Book::formats at the CellFormat's value, so Text has no format and its
  // cells keep the default look.
  switch (format) {
    case CellFormat::Whole:
      return "0";
    case CellFormat::Count:
      return "#,##0";
    case CellFormat::Money:
      return "[$R$-416] #,##0.00;-[$R$-416] #,##0.00";
    case CellFormat::Percent:
      // A percent format shows the stored value times 100, which is why AddRow divides by 100: 10
      // is stored as 0.1 and shown as +10.0%.
      return "+0.0%;-0.0%;0.0%";
    case CellFormat::DateTime:
      return "dd/mm/yyyy hh:mm";
    case CellFormat::Text:
      break;
  }
  return nullptr;
}

// How wide a cell looks, in characters, as a pt-BR spreadsheet shows it.
qsizetype ShownWidth(const SheetCell& cell, CellFormat format) {
  switch (cell.kind) {
    case SheetCell::Kind::Empty:
      return 0;
    case SheetCell::Kind::Text:
      return cell.text.size();
    case SheetCell::Kind::DateTime:
      // "dd/mm/yyyy hh:mm" is 16 characters: 10 for the date, a space and 5 for the time.
      return 16;
    case SheetCell::Kind::Number:
      break;
  }
  switch (format) {
    case CellFormat::Money:
      return FormatBrl(std::llround(cell.number * 100.0)).size();
    case CellFormat::Percent:
      return FormatPercent(cell.number).size();
    case CellFormat::Count:
      return FormatCount(std::llround(cell.number)).size();
    // Whole numbers and numbers with no format are measured as 15 significant digits, the same
    // text CsvText builds before its comma.
    default:
      return QString::number(cell.number, 'g', 15).size();
  }
}

// These are the three core properties Kind compares. lastModifiedByGiven tells an absent
// lastModifiedBy from an empty one, because only an absent one passes without naming this program.
struct CoreProperties {
  QString title, creator, lastModifiedBy;
  bool lastModifiedByGiven = false;
};

CoreProperties ReadCoreProperties(const QByteArray& xml) {
  CoreProperties p;
  QXmlStreamReader reader(xml);
  while (!reader.atEnd()) {
    // reader.name() is the local name, so the namespace prefix of the element does not matter; an
    // element seen twice keeps its last value.
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    const QStringView name = reader.name();
    if (name == u"title") {
      p.title = reader.readElementText();
    } else if (name == u"creator") {
      p.creator = reader.readElementText();
    } else if (name == u"lastModifiedBy") {
      p.lastModifiedBy = reader.readElementText();
      p.lastModifiedByGiven = true;
    }
  }
  return p;
}

}  // namespace

struct XlsxWorkbook::Book {
  // tmpdir is kept here because options.tmpdir points into it while the workbook lives; formats
  // holds one entry per CellFormat value, null for Text.
  lxw_workbook* workbook = nullptr;
  QByteArray tmpdir;
  lxw_format* header = nullptr;
  lxw_format* formats[6] = {};
  QString error;  // the first failure, for Close()
  ~Book() {
    // A workbook dropped unclosed is freed without being written.
    if (workbook) lxw_workbook_free(workbook);
  }
};

// parts counts the worksheets made for this sheet, and row restarts at 0 in each part, while rows
// counts data rows across all of them; widths spans all parts, so later parts are sized from
// earlier ones too.
struct XlsxWorkbook::Sheet {
  QString name;
  std::vector<SheetColumn> columns;
  std::vector<qsizetype> widths;
  lxw_worksheet* part = nullptr;  // the sheet being filled
  int parts = 0;
  lxw_row_t row = 0;              // the last row written in `part`
  qint64 rows = 0;
};

ReportKind XlsxWorkbook::Kind(const QString& title) {
  return {QStringLiteral("uma planilha de relatório deste programa (\"%1\")").arg(title),
          [title](QIODevice& existing) {
            // An unreadable archive, or one without docProps/core.xml, is never taken as this
            // program's report.
            const std::optional<QByteArray> core = ReadZipMember(existing, QStringLiteral("docProps/core.xml"));
            if (!core) return false;
            const CoreProperties p = ReadCoreProperties(*core);
            // The title must match exactly and the creator must be kReportCreator; lastModifiedBy,
            // when present, must also be kReportCreator.
            return p.title == title && p.creator == kReportCreator &&
                   (!p.lastModifiedByGiven || p.lastModifiedBy == kReportCreator);
          }};
}

XlsxWorkbook::XlsxWorkbook() = default;

XlsxWorkbook::~XlsxWorkbook() {
  // The library's workbook is freed before the ReportFile drops its temporary file; work_ then
  // removes the library's output when the members are destroyed.
  book_.reset();
  if (file_) file_->Discard();
}

bool XlsxWorkbook::Open(const QString& path, const QString& title, QString* error) {
  // The ReportFile is opened first, so a refused target stops everything before any temporary file
  // or workbook exists.
  file_ = std::make_unique<ReportFile>(path, Kind(title));
  if (!file_->Open(error)) {
    file_.reset();
    return false;
  }
  work_ = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("tevra-relatorio-XXXXXX.xlsx")));
  if (!work_->open()) {
    if (error) *error = QStringLiteral("não foi possível criar um arquivo temporário (%1)").arg(work_->errorString());
    file_->Discard();
    file_.reset();
    return false;
  }
  // After close, QTemporaryFile keeps its name reserved until it is destroyed.
  work_->close();  // the library writes the file by its name
  book_ = std::make_unique<Book>();
  book_->tmpdir = QDir::tempPath().toUtf8();
  lxw_workbook_options options{};
  // Constant-memory mode writes each row to disk and needs rows in increasing order, which AddRow
  // keeps because it only ever moves forward.
  options.constant_memory = LXW_TRUE;
  options.tmpdir = book_->tmpdir.data();
  book_->workbook = workbook_new_opt(work_->fileName().toUtf8().constData(), &options);
  if (!book_->workbook) {
    if (error) *error = QStringLiteral("não foi possível começar a planilha %1").arg(path);
    book_.reset();
    file_->Discard();
    file_.reset();
    return false;
  }
  const QByteArray titleText = title.toUtf8(), author = kReportCreator.toUtf8();
  lxw_doc_properties properties{};
  properties.title = const_cast<char*>(titleText.constData());
  properties.author = const_cast<char*>(author.constData());
  workbook_set_properties(book_->workbook, &properties);
  book_->header = workbook_add_format(book_->workbook);
  format_set_bold(book_->header);
  format_set_bottom(book_->header, LXW_BORDER_THIN);
  format_set_bg_color(book_->header, 0xDDE4EE);
  // f runs over the six CellFormat values in their declared order, Text being 0.
  for (int f = 0; f < 6; ++f) {
    const char* code = NumberFormat(CellFormat(f));
    if (!code) continue;
    book_->formats[f] = workbook_add_format(book_->workbook);
    format_set_num_format(book_->formats[f], code);
  }
  return true;
}

bool XlsxWorkbook::StartPart(Sheet& sheet) {
  ++sheet.parts;
  // The second part of a sheet named "Itens" is "Itens (2)", the third "Itens (3)".
  const QString name = sheet.parts == 1 ? sheet.name : QStringLiteral("%1 (%2)").arg(sheet.name).arg(sheet.parts);
  sheet.part = workbook_add_worksheet(book_->workbook, name.toUtf8().constData());
  if (!sheet.part) {
    // Only the first failure is kept; because the part stays null, AddRow ignores this sheet's
    // later rows.
    if (book_->error.isEmpty()) book_->error = QStringLiteral("a folha \"%1\" não pôde ser criada").arg(name);
    return false;
  }
  // Row 0 holds the header, so the first data row is 1.
  sheet.row = 0;
  for (size_t c = 0; c < sheet.columns.size(); ++c) {
    worksheet_write_string(sheet.part, 0, static_cast<lxw_col_t>(c), sheet.columns[c].title.toUtf8().constData(),
                           book_->header);
  }
  // Freezing below row 0 keeps the header in view while scrolling.
  worksheet_freeze_panes(sheet.part, 1, 0);
  return true;
}

void XlsxWorkbook::FinishPart(Sheet& sheet) {
  if (!sheet.part || sheet.columns.empty()) return;
  const auto last = static_cast<lxw_col_t>(sheet.columns.size() - 1);
  // The filter covers the header and every data row written in this part.
  worksheet_autofilter(sheet.part, 0, 0, sheet.row, last);
  for (size_t c = 0; c < sheet.columns.size(); ++c) {
    const SheetColumn& column = sheet.columns[c];
    // The width is the wider of the widest cell and the title, plus 3, capped at 60: a widest cell
    // of 12 with a 14-character title gives 17.
    const double width =
        std::min(kMaxWidth, static_cast<double>(std::max(sheet.widths[c], column.title.size())) + kWidthRoom);
    worksheet_set_column(sheet.part, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width,
                         book_->formats[static_cast<int>(column.format)]);
  }
}

int XlsxWorkbook::AddSheet(const QString& name, std::vector<SheetColumn> columns) {
  auto sheet = std::make_unique<Sheet>();
  sheet->name = name;
  sheet->widths.assign(columns.size(), 0);
  sheet->columns = std::move(columns);
  // A sheet added before Open gets no part, so its rows are dropped.
  if (book_) StartPart(*sheet);
  sheets_.push_back(std::move(sheet));
  return static_cast<int>(sheets_.size() - 1);
}

void XlsxWorkbook::AddRow(int which, const SheetRow& cells) {
  if (!book_ || which < 0 || which >= static_cast<int>(sheets_.size())) return;
  Sheet& sheet = *sheets_[static_cast<size_t>(which)];
  if (!sheet.part) return;
  // Once the next row would reach LXW_ROW_MAX, this part is finished, and the row goes to row 1 of
  // a new part.
  if (sheet.row + 1 >= LXW_ROW_MAX) {
    FinishPart(sheet);
    if (!StartPart(sheet)) return;
  }
  const lxw_row_t row = ++sheet.row;
  ++sheet.rows;
  // Cells past the sheet's columns are ignored, and missing ones stay blank.
  for (size_t c = 0; c < cells.size() && c < sheet.columns.size(); ++c) {
    const SheetCell& cell = cells[c];
    const CellFormat format = cell.format.value_or(sheet.columns[c].format);
    lxw_format* look = book_->formats[static_cast<int>(format)];
    const auto col = static_cast<lxw_col_t>(c);
    lxw_error rc = LXW_NO_ERROR;
    switch (cell.kind) {
      case SheetCell::Kind::Empty:
        break;
      case SheetCell::Kind::Text:
        // Text is cut to the format's cell limit; left() counts UTF-16 units.
        rc = worksheet_write_string(sheet.part, row, col, cell.text.left(kMaxCellText).toUtf8().constData(), nullptr);
        break;
      case SheetCell::Kind::Number:
        rc = worksheet_write_number(sheet.part, row, col,
                                    format == CellFormat::Percent ? cell.number / 100.0 : cell.number, look);
        break;
      case SheetCell::Kind::DateTime: {
        const QDate d = cell.dateTime.date();
        const QTime t = cell.dateTime.time();
        // Seconds are written as whole seconds, so milliseconds are lost.
        lxw_datetime when{d.year(), d.month(), d.day(), t.hour(), t.minute(), static_cast<double>(t.second())};
        rc = worksheet_write_datetime(sheet.part, row, col, &when, look);
        break;
      }
    }
    // The row is shown counted from 1, as a spreadsheet numbers rows, and it is counted within the
    // current part.
    if (rc != LXW_NO_ERROR && book_->error.isEmpty()) {
      book_->error = QStringLiteral("a célula da linha %1 da folha \"%2\" não pôde ser gravada (%3)")
                         .arg(row + 1)
                         .arg(sheet.name, QString::fromUtf8(lxw_strerror(rc)));
    }
    // An empty cell measures 0 and never widens its column.
    sheet.widths[c] = std::max(sheet.widths[c], ShownWidth(cell, format));
  }
}

qint64 XlsxWorkbook::Rows(int sheet) const {
  return sheet >= 0 && sheet < static_cast<int>(sheets_.size()) ? sheets_[static_cast<size_t>(sheet)]->rows : 0;
}

bool XlsxWorkbook::Close(QString* error) {
  if (!book_ || !file_) {
    if (error) *error = QStringLiteral("a planilha não foi começada");
    return false;
  }
  // Moving file_ out makes a second Close fail and keeps the destructor from discarding a file
  // that was already handed over.
  const std::unique_ptr<ReportFile> file = std::move(file_);
  // Each sheet's last part gets its filter and widths before the library writes the file.
  for (const auto& sheet : sheets_) FinishPart(*sheet);
  QString why = book_->error;
  const lxw_error rc = workbook_close(book_->workbook);
  // The pointer is cleared so Book's destructor does not call lxw_workbook_free after
  // workbook_close.
  book_->workbook = nullptr;
  book_.reset();
  // A failure recorded while filling the sheets is reported ahead of the library's own error.
  if (why.isEmpty() && rc != LXW_NO_ERROR) why = QString::fromUtf8(lxw_strerror(rc));
  if (why.isEmpty()) {
    // The finished workbook goes to the report file, which takes the target's name.
    QFile written(work_->fileName());
    if (!written.open(QIODevice::ReadOnly)) {
      why = written.errorString();
    } else {
      while (!written.atEnd()) {
        const QByteArray block = written.read(1 << 20);
        // Blocks are 1 MiB. An empty read before the end, or a short write, stops the copy with
        // its reason.
        if (block.isEmpty() || file->Device().write(block) != block.size()) {
          why = block.isEmpty() ? written.errorString() : file->Device().errorString();
          break;
        }
      }
    }
  }
  // The library's output file is removed whatever the outcome.
  work_.reset();
  if (!why.isEmpty()) {
    if (error) *error = QStringLiteral("não foi possível gravar %1 (%2)").arg(file->Path(), why);
    file->Discard();
    return false;
  }
  // Commit checks the target again before replacing it.
  return file->Commit(error);
}

}  // namespace catalogue
