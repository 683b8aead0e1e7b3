#pragma once
// What a catalogue is, for the way back: the import or restore that made it (its date and
// the two export folders), the digest of its rows, its rows per table, the products each
// brand brought, its packaging prices; and, for a kept copy, what replaced it. Kept as a
// small JSON file beside the catalogue ("Cromavel.mdb.json") and beside each kept copy
// ("Cromavel.bak.json"), written whole or not at all. A description only counts for the
// file it was written for: a copy's by its file's size and date, the catalogue's by the
// digest of its rows.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <utility>

#include "catalogue/run/Backup.h"
#include "catalogue/store/PackagingPrices.h"

struct sqlite3;

namespace catalogue {
class Database;
}

namespace catalogue::history {

// An import (with its folders) or a restore, at a moment; Unknown where nothing says.
struct Event {
  enum class Kind { Unknown, Import, Restore };
  Kind kind = Kind::Unknown;
  QDateTime when;
  QString cromavelFolder, nuvarelFolder;  // of an import
  bool operator==(const Event&) const = default;
};

// What a catalogue holds and where it came from.
struct Facts {
  QByteArray digest;  // CatalogueDigest; empty where unknown
  Event made;         // the import or restore that made it
  Event firstMade;    // where a restore made it: the import that made the catalogue it brought back
  QList<std::pair<QString, qint64>> tables;                // rows per table, in the catalogue's order
  std::optional<std::array<qint64, 2>> productsPerBrand;  // Cromavel's, Nuvarel's
  std::optional<PackagingPrices> packaging;               // as they stood in it

  qint64 Rows(const QString& table) const;
  // The import behind the catalogue: `made`, or, for a restored one, `firstMade`.
  const Event& Origin() const { return made.kind == Event::Kind::Restore ? firstMade : made; }
};

// The description of a kept copy: its facts, what replaced it, and the file it belongs to.
struct Description {
  qint64 size = -1;
  qint64 modifiedMs = -1;
  Facts facts;
  Event replacedBy;
};

// The description's file beside `file` (a kept copy or the catalogue).
QString DescriptionPath(const QString& file);

// Reads the description beside `file`; nothing when it is missing or damaged.
std::optional<Description> ReadDescription(const QString& file);

// The description beside `copy` when it was written for this very file (same size and
// date: renames keep both, another file has others).
std::optional<Description> OwnDescription(const QString& copy);

// Writes `d` beside `file` under another name, flushes and renames it: whole or absent.
// `d.size` and `d.modifiedMs` are taken from `file` when `stamp` is true.
bool WriteDescription(const QString& file, Description d, bool stamp, QString* error = nullptr);

// Reads from an open catalogue its rows per table and its packaging prices; the rows of
// the tables in `known` (CountTableRows) are taken from it.
bool ReadContents(Database& db, Facts* facts, QString* error = nullptr, const KnownRows& known = {});

// "Importação", "Restauração" or "desconhecida".
QString KindName(Event::Kind kind);

// How the lists and messages name what made a catalogue: "importação de 13/12/2026
// 10:30:12", "restauração de 13/12/2026 10:30:12 (importação de ...)".
QString MadeText(const Facts& facts);

// "lata R$ 12,50, galão R$ 45,90"; "sem preços" when there are none.
QString PackagingText(const std::optional<PackagingPrices>& prices);

// "Cromavel 12.000, Nuvarel 8.000".
QString BrandsText(const std::array<qint64, 2>& products);

// "20.000 produtos (Cromavel 12.000, Nuvarel 8.000)", the brands where they are known.
QString ProductsText(const Facts& facts);

// The two export folders of an import, as the user typed them: "A e B".
QString FoldersText(const Event& import);

// What a restore of a catalogue with `facts` brings back, for its question and its
// closing message: "o catálogo da importação de 10/11/2026 10:30:00, das pastas A e B,
// com 20.000 produtos (Cromavel 12.000, Nuvarel 8.000)".
QString ComesBackText(const Facts& facts);

}  // namespace catalogue::history
