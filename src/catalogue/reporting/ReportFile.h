#pragma once
// A report file (the check's and the change report's spreadsheet, CSV or .xlsx, the change
// report's PDF) written so that a report can never cost the user another file: it goes to
// a temporary file beside the target and takes the target's name only once it is
// complete, and a name that belongs to the catalogue, or a file that this program did not
// write as a report of the same kind, is refused before anything is written. Shared by
// the tool and the window.
#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>
#include <QString>
#include <functional>

namespace catalogue {

// How an earlier report of one kind is told from any other file (by the mark this
// program leaves in it), and how the kind is named in a message ("um relatório PDF
// deste programa").
struct ReportKind {
  QString described;
  // Reads the existing file, open for reading at its start; true when this program wrote
  // it as a report of this kind.
  std::function<bool(QIODevice& existing)> ours;
};

// What the change report's PDF carries as its creator, and how it is found again.
inline const QString kReportCreator = QStringLiteral("Tevra - Cromavel");
// A PDF that this program drew: its document information names kReportCreator as the
// creator (what another program's PDF, such as an invoice, never does).
ReportKind PdfReportKind();

// True when a report of `kind` may be written at `path`. False, with a Portuguese reason
// that names the file in `error`, for a name of the catalogue's own files (a database
// "*.mdb" such as "Cromavel.mdb" or "CromNew.mdb", a copy "*.bak", a lock "*.lock", the
// mark of a run in progress, and the engine's journals and temporary names of these),
// for a folder or another file that is not a regular one, and for an existing file that
// is neither empty nor a report of `kind` written by this program. A symbolic link is judged by what it leads to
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
