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

// How the file at `path` ends and begins, read without its lines.
struct FileEnds {
  bool empty = true;
  bool endsWithBreak = false;  // the last byte is a carriage return, or CR LF closes the file
  bool pdf = false;            // a PDF document ("%PDF-")
};
FileEnds ReadFileEnds(const QString& path);

}  // namespace catalogue
