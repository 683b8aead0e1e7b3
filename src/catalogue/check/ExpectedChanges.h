#pragma once
// What an import of the checked exports would do to the catalogue as it is now
// (ExpectedChanges): forecast from the rows the import would write as they are read, or
// judged from the work file an import has written.
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "catalogue/changes/ExpectedChanges.h"

struct sqlite3;

namespace catalogue {

// Collects the rows the import would write and compares them with the catalogue.
class ChangeForecast {
 public:
  ChangeForecast();
  ~ChangeForecast();

  // Starts comparing with the products of the catalogue at `database`, on a thread of
  // its own while the exports are read. A catalogue whose products cannot be read is
  // compared with nothing.
  void Load(const QString& database);

  // One row the import would write: brand 0 (Cromavel) or 1 (Nuvarel), the key fields as
  // the export holds them (code page 1252, trimmed) and the price the row would get.
  void Add(int brand, QByteArrayView tipo, QByteArrayView linha, QByteArrayView codigo,
           std::optional<double> price);

  // After the last row: waits for the comparison to end.
  ExpectedChanges Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The work file an import has written (an open connection, schema "main", whose first
// `written`[0] products in row order are Cromavel's and the next `written`[1] Nuvarel's)
// against the catalogue at `database`, whose brands its description tells while that fits
// it. A catalogue whose products cannot be read is not compared (`compared` false); a work
// file that cannot be read sets `error`.
ExpectedChanges JudgeWork(const QString& database, sqlite3* work, const std::array<std::int64_t, 2>& written,
                          QString* error = nullptr);

}  // namespace catalogue
