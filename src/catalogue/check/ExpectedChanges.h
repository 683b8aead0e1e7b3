#pragma once
// What an import does to the catalogue as it is now (ExpectedChanges), judged from the
// work file it has written: the same comparison as the change report's, taken as the rows
// are written where the work file vouches that it holds them as they were handed over,
// else by reading the work file back.
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "catalogue/changes/ExpectedChanges.h"

struct sqlite3;

namespace catalogue {

// The work file an import has written (an open connection, schema "main", whose first
// `written`[0] products in row order are Cromavel's and the next `written`[1] Nuvarel's)
// against the catalogue at `database`, whose brands its description tells while that fits
// it. A catalogue whose products cannot be read is not compared (`compared` false); a work
// file that cannot be read sets `error`.
ExpectedChanges JudgeWork(const QString& database, sqlite3* work, const std::array<std::int64_t, 2>& written,
                          QString* error = nullptr);

// The judgement taken while the work file is written: the catalogue at `database` is read
// on a thread of its own meanwhile, and each product is matched as it is handed to the
// work file, so that nothing is read back afterwards.
class JudgeAsWritten {
 public:
  explicit JudgeAsWritten(const QString& database);
  ~JudgeAsWritten();
  JudgeAsWritten(const JudgeAsWritten&) = delete;
  JudgeAsWritten& operator=(const JudgeAsWritten&) = delete;

  // The next product handed to the work file, as it is stored (JudgeWork's columns); of
  // `brand` (0 Cromavel, 1 Nuvarel).
  void Add(QByteArrayView tipo, QByteArrayView linha, QByteArrayView codigo, std::optional<double> price, int brand);
  // A product whose stored values cannot be told from what was handed over: the
  // judgement is then made by reading the work file back.
  void GiveUp() { usable_ = false; }

  // JudgeWork's answer, when these rows are the work file's: `written` as JudgeWork's,
  // `storedAsBound` true when the work file vouches that it stored every row as it was
  // handed over (its written digest stands) and that nothing else changed it. Nothing
  // when that is not so: the caller then calls JudgeWork.
  std::optional<ExpectedChanges> Result(const std::array<std::int64_t, 2>& written, bool storedAsBound);

 private:
  struct State;
  std::unique_ptr<State> state_;
  bool usable_ = true;
};

}  // namespace catalogue
