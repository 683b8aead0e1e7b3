#pragma once
// The reading of the two export folders that every import and every check makes: the
// line reader, layouts, field conversions and pricing of the import, every row written
// into the new catalogue's work file (so the catalogue's declared sizes and constraints
// refuse as they will), the catalogue file itself only read. As it reads, whatever is
// refused, lost or quietly changed is a finding with its file, line and columns; so is
// a file that is not the export it stands for (cut short, out of its layout, a PDF, the
// other brand's), a folder that is not there, and, once both folders are read, a run
// that removes or reprices a large share of the catalogue as it is now (ExpectedChanges,
// the work file against the catalogue, judged as the rows are written: JudgeAsWritten). What the run then does with the work
// file (swap it in, ask first, or throw it away) is the caller's.
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "catalogue/check/CheckFindings.h"
#include "catalogue/check/NotAnExport.h"

namespace catalogue {

class Database;
class ImportView;

// What the reading learns beside its findings, for the run's own words.
struct ReadNotes {
  std::array<qint64, 2> products{};  // products written per brand (Cromavel, Nuvarel)
  QMap<QString, int> refusedValues;  // catalogue field -> product values it refused (left unset)
  // The first thing that left the work file incomplete (a row or a reference value the
  // catalogue refused, a line too long, a read error, a file that would not open), in the
  // import's words: "Erro na linha 2 do arquivo ...: ...".
  QString stop;
  // Per folder with files missing: "Pasta da Cromavel: ...\nFaltam: Tipos.txt, ...".
  QStringList missing;
  std::vector<ForeignFile> foreign;  // files and folders that are no export
  bool Complete() const { return stop.isEmpty() && missing.isEmpty() && foreign.empty(); }
};

class ExportCheck {
 public:
  using Sink = std::function<void(const Finding&)>;
  // Which titles the progress shows per file: "Verificando <arquivo> ..." for a check,
  // the import's own ("Importando tipos ...") for an import.
  enum class Titles { Checking, Importing };

  // `database`: the catalogue the work file is judged against (only read).
  // `progress` (optional) shows a title per file and the running line number, and is
  // polled for a stop once a row.
  explicit ExportCheck(QString database, ImportView* progress = nullptr, Titles titles = Titles::Checking);
  ~ExportCheck();

  // Called with each finding as it is found, in file and line order.
  void SetSink(Sink sink);

  // The catalogue is there but could not be used (`why`): the work file was made with
  // the tables of a new catalogue, and nothing is compared.
  void SetUnusableCatalogue(const QString& why);

  // Both passes over the folder texts, file names joined to them as the import joins
  // them (FileInFolder), every row written into the tables of `work` (open, made from the
  // catalogue's schema with the refilled tables empty; the caller commits). Then the work
  // file is judged against the catalogue. False when the reading itself could not run
  // (`error` says why) or the progress view asked it to stop (Cancelled()); otherwise the
  // findings, the per-file summary and the judgement are in `summary`, and `notes` tells
  // whether the work file is a whole catalogue.
  bool Run(const QString& cromavel, const QString& nuvarel, Database& work, CheckSummary* summary, ReadNotes* notes,
           QString* error = nullptr);

  // True when the last run stopped because the progress view asked it to.
  bool Cancelled() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace catalogue
