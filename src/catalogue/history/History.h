#pragma once
// The catalogues kept by the last imports and restores, newest first: "Cromavel.bak" and
// up to four older ones beside it, named with the date they were replaced
// ("Cromavel-2026-12-13-103012.bak"). Each copy stays that catalogue byte for byte; what
// it is lies in a description beside it (Description.h). The history keeps the five most
// recent distinct catalogues: a catalogue with the same rows as one already kept (a
// restore and its undo, the same import twice) is kept once, as the newest. A description
// that is missing, damaged or belongs to another file never hides a copy: the copy is
// then told by its file's date and its rows.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "catalogue/history/Description.h"

namespace catalogue::history {

// How the description beside a catalogue stands to it.
enum class Fit {
  Missing,  // none, or a damaged one
  Stale,    // the catalogue's tables no longer have the rows it counted (or cannot be read)
  Fits,
};

// The facts of the catalogue `database` from the description beside it, while that still
// fits it: the same rows in each table an import refills as when it was written. The rows
// are counted, not read: a catalogue another program changed since without changing its
// counts is not told apart. Nothing, `fit` saying why, when it is missing or does not fit.
// `counted` (optional): the rows of every table as they were counted for that.
std::optional<Facts> FittingFacts(const QString& database, Fit* fit = nullptr, KnownRows* counted = nullptr);

// Copies kept in all, the newest included.
inline constexpr int kKept = 5;

struct Entry {
  int number = 0;   // 1 = newest
  QString path;     // the copy
  Facts facts;      // what it holds and what made it (made.kind Unknown where nothing says)
  Event replacedBy;  // what replaced it; `when` is always set (else from the name or the file's date)
  bool described = false;      // false: no usable description; folders unknown
  bool sameAsCurrent = false;  // holds the same rows as the catalogue now
  QString unreadable;          // why the rows could not be read, when they could not

  qint64 Rows(const QString& table) const { return facts.Rows(table); }
};

// The kept copies of `database`, newest first. Row counts come from the descriptions,
// else from the copies themselves.
QList<Entry> List(const QString& database);

// The name under which a swap keeps the catalogue it replaces until the history gives
// it its place ("Cromavel.bak.novo").
QString PendingCopyPath(const QString& database);

// Gives the catalogue that the last swap replaced (PendingCopyPath) its place in the
// history: a kept copy with the same rows goes (this one is newer), the oldest go beyond
// five copies that differ from the catalogue (`currentDigest`, its digest, read from the
// file when empty), "Cromavel.bak" moves aside under its date, and the pending copy becomes
// "Cromavel.bak" with its description. Each step is whole; a kill between two leaves
// every distinct catalogue, and the next call goes on from there. With `swapped` false
// (a run found the pending copy at its start) the swap may not have happened: a pending
// copy that is still the catalogue (its other name, or the same rows) is removed. Also
// removes what a killed copy left half written. The caller holds the RunLock. False,
// with `error`, when a step was refused: the pending copy then stays for the next run.
bool Settle(const QString& database, bool swapped, const QByteArray& currentDigest = {}, QString* error = nullptr);

// Settle(database, false) when no run holds the catalogue's RunLock right now (nothing
// waits): before the history is shown or a copy is chosen from it, so that a catalogue
// a killed run replaced is listed too.
void SettleIfFree(const QString& database);

}  // namespace catalogue::history
