#pragma once
// A dry run of an import over the two export folders: the same line reader, layouts,
// field conversions and pricing as the import, every row written to a scratch copy of
// the catalogue's schema in memory (so the catalogue's declared sizes and constraints
// refuse as they would), and the catalogue file itself only read. Whatever the import
// would refuse, lose or quietly change is a finding with its file, line and columns; so
// is a file that is not the export it stands for (cut short, out of its layout, a PDF,
// the other brand's), a folder that is not there, and a run that would remove or
// reprice a large share of the catalogue as it is now (ExpectedChanges).
#include <QString>
#include <functional>
#include <memory>

#include "catalogue/check/CheckFindings.h"

namespace catalogue {

class ImportView;

class ExportCheck {
 public:
  using Sink = std::function<void(const Finding&)>;

  // `database`: the catalogue whose schema the rows are checked against (left as it is).
  // `progress` (optional) shows a title per file and the running line number.
  explicit ExportCheck(QString database, ImportView* progress = nullptr);
  ~ExportCheck();

  // Called with each finding as it is found, in file and line order.
  void SetSink(Sink sink);

  // Both passes over the folder texts, file names joined to them as the import joins them
  // (FileInFolder).
  // False when the check itself could not run (`error` says why) or when the progress
  // view asked it to stop (Cancelled()); otherwise the findings and the per-file summary
  // are in `summary`. The progress view's CancelRequested() is polled once a row.
  bool Run(const QString& cromavel, const QString& nuvarel, CheckSummary* summary, QString* error = nullptr);

  // True when the last run stopped because the progress view asked it to.
  bool Cancelled() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace catalogue
