#pragma once
// A report file (the check's and the change report's CSV, the change report's PDF) written
// so that a report can never cost the user another file: it goes to a temporary file
// beside the target and takes the target's name only once it is complete, and a name
// that belongs to the catalogue, or a file that is not an earlier report of the same
// kind, is refused before anything is written. Shared by the tool and the window.
#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace catalogue {

// How a report of one kind begins, so an earlier one can be told from any other file,
// and how the kind is named in a message ("um PDF").
struct ReportKind {
  QByteArray start;
  QString described;
};

// Any PDF: a PDF report may replace another PDF.
ReportKind PdfReportKind();

// True when a report of `kind` may be written at `path`. False, with a Portuguese reason
// that names the file in `error`, for a name of the catalogue's own files (a database
// "*.mdb" such as "Cromavel.mdb" or "CromNew.mdb", a copy "*.bak", a lock "*.lock", the
// mark of a run in progress, and the engine's journals and temporary names of these),
// for a folder or another file that is not a regular one, and for an existing file that
// is neither empty nor a report of `kind`. A symbolic link is judged by what it leads to
// as well, since the report would be written there.
bool MayWriteReport(const QString& path, const ReportKind& kind, QString* error = nullptr);

class ReportFile {
 public:
  ReportFile(QString path, ReportKind kind);
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  // Checks the target (MayWriteReport) and opens a temporary file beside it.
  bool Open(QString* error = nullptr);
  // Where the report is written while it is made.
  QIODevice& Device() { return file_; }
  // Checks the target again (a long check may have given another program time to put
  // something there) and puts the report in its place in one step. False, with the
  // reason, when anything could not be written; the target is then as it was.
  bool Commit(QString* error = nullptr);
  // Drops the temporary file; the target stays as it was. Also done on destruction of
  // a report that was not committed.
  void Discard();

  const QString& Path() const { return path_; }

 private:
  QString path_;
  ReportKind kind_;
  QSaveFile file_;
};

}  // namespace catalogue
