#pragma once
// What an import does to the catalogue as it is now (ExpectedChanges), judged from the
// work file it has written: the same comparison as the change report's.
#include <QString>
#include <array>
#include <cstdint>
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

}  // namespace catalogue
