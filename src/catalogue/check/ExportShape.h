#pragma once
// Whether a file has the shape of the export it stands in for: each line against the
// fixed columns of its layout (no spreadsheet separators where codes stand, not far too
// short or too long, no binary bytes), the last line whole (ended by its line break and
// as long as the layout), and not a PDF or another document saved under the export's name.
#include <QByteArrayView>
#include <QString>
#include <vector>

#include "catalogue/exports/ProductRow.h"

namespace catalogue {

struct ReferenceFile;

struct ExportLayout {
  QString what;              // "produtos", "linhas de produto", ... for the messages
  qsizetype length = 0;      // a whole line
  qsizetype shortest = 0;    // a line shorter than this is far too short (0: any length fits)
  qsizetype longest = 0;     // a line longer than this is far too long
  qsizetype lastAtLeast = 0; // a last line shorter than this was cut short (0: only a missing line end tells)
  std::vector<ColumnRange> codeColumns;  // where a separator never stands in an export
};

const ExportLayout& ProductLayout(bool special);
ExportLayout ReferenceLayout(const ReferenceFile& file);
const ExportLayout& FactorLayout();

enum class ShapeFault { None, Separator, FarTooShort, FarTooLong, Binary };

ShapeFault LineShape(QByteArrayView line, const ExportLayout& layout);

// Why a line does not fit, in Portuguese, for a line of `length` bytes.
QString ShapeFaultText(ShapeFault fault, qsizetype length, const ExportLayout& layout);

// Another program's document, known by its first bytes.
enum class Document {
  None,
  Pdf,          // "%PDF-"
  Zip,          // "PK\x03\x04": a workbook .xlsx or .ods, or another zip
  OfficeLegacy, // the compound file of an .xls (or .doc) of older Office versions
};

// How the file at `path` ends and begins, read without its lines.
struct FileEnds {
  bool empty = true;
  bool endsWithBreak = false;  // the last byte is a carriage return, or CR LF closes the file
  Document document = Document::None;
};
FileEnds ReadFileEnds(const QString& path);

// The lines of one file against its layout, counted as they are read, and what they say
// at the end: whether the last line was cut short, and whether the file as a whole is out
// of its layout (more than half of its lines do not fit). The check and the import judge
// a file by this one tally.
class LayoutTally {
 public:
  void Start(const ExportLayout& layout, const FileEnds& ends);
  // Line `number` (1-based, in order): its fault, counted when there is one.
  ShapeFault Add(qint64 number, QByteArrayView line);

  struct End {
    bool cut = false;            // the last line was cut short (copy or write stopped)
    bool cutWasMisfit = false;   // ... and it was counted as a line far too short: the cut says why
    bool outOfLayout = false;    // most lines do not fit: the file is not this export
    qint64 misfits = 0;          // lines that do not fit, a cut last line not among them
    qint64 lastLine = 0;         // the number of the last line added, and its length
    qsizetype lastLength = 0;
    bool lastEndsWithBreak = false;
  };
  // `lines`: every line of the file, those that were not added (refused whole) too.
  End Finish(qint64 lines) const;

  const ExportLayout& Layout() const { return *layout_; }

 private:
  const ExportLayout* layout_ = nullptr;
  FileEnds ends_;
  qint64 misfits_ = 0;
  qint64 lastNumber_ = 0;
  qsizetype lastLength_ = 0;
  ShapeFault lastFault_ = ShapeFault::None;
};

}  // namespace catalogue
