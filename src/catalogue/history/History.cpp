#include "catalogue/history/History.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "catalogue/run/Backup.h"
#include "catalogue/run/RunLock.h"
#include "catalogue/store/CatalogueDigest.h"
#include "catalogue/store/CatalogueSwap.h"
#include "catalogue/store/CrashPoint.h"
#include "catalogue/store/FileSync.h"
#include "catalogue/store/Schema.h"

namespace catalogue::history {
namespace {

const QString kDateInName = QStringLiteral("yyyy-MM-dd-HHmmss");

// The older copies beside `database`, newest first: "<name>-<date>[-n].bak".
struct OlderCopy {
  QString path;
  QDateTime when;
  int repeat = 0;
};

QList<OlderCopy> OlderCopies(const QString& database) {
  const QFileInfo info(database);
  const QRegularExpression pattern(QStringLiteral("^%1-(\\d{4}-\\d{2}-\\d{2}-\\d{6})(?:-(\\d+))?\\.bak$")
                                       .arg(QRegularExpression::escape(info.completeBaseName())),
                                   QRegularExpression::CaseInsensitiveOption);
  QList<OlderCopy> copies;
  const QDir dir = info.absoluteDir();
  for (const QString& name : dir.entryList({info.completeBaseName() + QStringLiteral("-*.bak")}, QDir::Files)) {
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch()) continue;
    const QDateTime when = QDateTime::fromString(m.captured(1), kDateInName);
    if (!when.isValid()) continue;
    copies.append({dir.filePath(name), when, m.captured(2).toInt()});
  }
  std::sort(copies.begin(), copies.end(), [](const OlderCopy& a, const OlderCopy& b) {
    return a.when != b.when ? a.when > b.when : a.repeat > b.repeat;
  });
  return copies;
}

// A free name for a copy replaced at `when`, after every older copy of the same second
// (the history sorts them by the number that follows the date).
QString DatedName(const QString& database, const QDateTime& when, const QList<OlderCopy>& older) {
  const QFileInfo info(database);
  const QDateTime second = QDateTime::fromString(when.toLocalTime().toString(kDateInName), kDateInName);
  const QString stem = info.absoluteDir().filePath(info.completeBaseName() + u'-' + when.toLocalTime().toString(kDateInName));
  int repeat = 0;
  for (const OlderCopy& c : older)
    if (c.when == second) repeat = std::max(repeat, std::max(c.repeat, 1) + 1);
  for (;; ++repeat) {
    const QString name = repeat == 0 ? stem + QStringLiteral(".bak") : stem + QStringLiteral("-%1.bak").arg(repeat);
    if (!QFileInfo::exists(name) && !QFileInfo::exists(DescriptionPath(name))) return name;
    if (repeat == 0) repeat = 1;
  }
}

bool Remove(const QString& path) { return !QFileInfo::exists(path) || QFile::remove(path); }

// Every kept copy of `database`, newest first, with the date its name or file gives.
QList<std::pair<QString, QDateTime>> Copies(const QString& database) {
  QList<std::pair<QString, QDateTime>> copies;
  const QString newest = BackupPath(database);
  if (QFileInfo(newest).isFile()) copies.append({newest, QFileInfo(newest).lastModified()});
  for (const OlderCopy& c : OlderCopies(database)) copies.append({c.path, c.when});
  return copies;
}

Entry Describe(const QString& path, const QDateTime& fallbackDate) {
  Entry e;
  e.path = path;
  if (auto d = OwnDescription(path)) {
    e.described = true;
    e.facts = d->facts;
    e.replacedBy = d->replacedBy;
  } else {
    BackupSummary summary;
    if (ReadBackupSummary(path, &summary, &e.unreadable)) e.facts.tables = summary.tables;
  }
  if (!e.replacedBy.when.isValid()) e.replacedBy.when = fallbackDate;
  return e;
}

// The digest of the catalogue as it stands, from its description when that still fits it.
QByteArray CurrentDigest(const QString& database) {
  const auto facts = FittingFacts(database);
  return facts ? facts->digest : QByteArray();
}

QByteArray DigestOf(const Entry& e) {
  return e.facts.digest.isEmpty() && e.unreadable.isEmpty() ? CatalogueFileDigest(e.path) : e.facts.digest;
}

}  // namespace

std::optional<Facts> FittingFacts(const QString& database, Fit* fit, KnownRows* counted) {
  Fit dummy;
  Fit& said = fit ? *fit : dummy;
  said = Fit::Missing;
  const auto d = ReadDescription(database);
  if (!d) return std::nullopt;
  said = Fit::Stale;
  BackupSummary now;
  if (!ReadBackupSummary(database, &now)) return std::nullopt;
  Facts rows;
  rows.tables = now.tables;
  for (const QString& table : RefilledTables())
    if (rows.Rows(table) != d->facts.Rows(table)) return std::nullopt;
  said = Fit::Fits;
  if (counted) {
    counted->clear();
    for (const auto& [table, n] : now.tables) counted->insert(table.toCaseFolded(), n);
  }
  return d->facts;
}

QString PendingCopyPath(const QString& database) { return BackupPath(database) + QStringLiteral(".novo"); }

QList<Entry> List(const QString& database) {
  const QByteArray current = CurrentDigest(database);
  QList<Entry> entries;
  for (const auto& [path, fallbackDate] : Copies(database)) {
    Entry e = Describe(path, fallbackDate);
    e.number = int(entries.size()) + 1;
    e.sameAsCurrent = !current.isEmpty() && e.facts.digest == current;
    entries.append(e);
  }
  return entries;
}

bool Settle(const QString& database, bool swapped, const QByteArray& currentDigest, QString* error) {
  const QString pending = PendingCopyPath(database);
  // A copy that a killed run left half written belongs to nobody.
  QFile::remove(pending + QStringLiteral(".tmp"));
  if (!QFileInfo(pending).isFile()) {
    Remove(DescriptionPath(pending));
    return true;
  }
  auto written = ReadDescription(pending);
  Description d = written ? *written : Description{};
  if (d.facts.digest.isEmpty()) d.facts.digest = CatalogueFileDigest(pending);
  if (!swapped) {
    // Found at the start of a run: the swap that made it may not have happened, and then
    // it is still the catalogue.
    const QString target = CatalogueTarget(database);
    if (SameFile(pending, target) ||
        (!d.facts.digest.isEmpty() && d.facts.digest == CatalogueFileDigest(target))) {
      Remove(pending);
      Remove(DescriptionPath(pending));
      return true;
    }
  }
  if (!written) {
    BackupSummary summary;
    if (ReadBackupSummary(pending, &summary)) d.facts.tables = summary.tables;
    d.replacedBy.when = QFileInfo(pending).lastModified();
  }

  // A kept copy with the same rows is this catalogue again: it goes, and what it said of
  // the catalogue's making stays where this one does not know it.
  const QString newest = BackupPath(database);
  for (const auto& [path, date] : Copies(database)) {
    const Entry e = Describe(path, date);
    if (d.facts.digest.isEmpty() || DigestOf(e) != d.facts.digest) continue;
    if (d.facts.made.kind == Event::Kind::Unknown && e.facts.made.kind != Event::Kind::Unknown) {
      d.facts.made = e.facts.made;
      d.facts.firstMade = e.facts.firstMade;
    }
    if (!d.facts.productsPerBrand) d.facts.productsPerBrand = e.facts.productsPerBrand;
    if (!Remove(path)) continue;  // held by another program: kept twice rather than not at all
    Remove(DescriptionPath(path));
    CrashPoint("historico-repetida-apagada");
  }

  // Room for it: at most five copies other than the catalogue as it now is (one that
  // holds the same rows as the catalogue is kept as well, and costs no room: a restore
  // and its undo push nothing out). The oldest go first, so a kill from here on has lost
  // only copies that were to go anyway.
  const QByteArray current = currentDigest.isEmpty() ? CatalogueFileDigest(CatalogueTarget(database)) : currentDigest;
  const auto counts = [&](const QByteArray& digest) { return digest.isEmpty() || digest != current; };
  const QList<OlderCopy> dated = OlderCopies(database);
  QList<QString> countedOlder;  // newest first
  for (const OlderCopy& c : dated)
    if (counts(DigestOf(Describe(c.path, c.when)))) countedOlder.append(c.path);
  const bool newestCounts = QFileInfo(newest).isFile() && counts(DigestOf(Describe(newest, QFileInfo(newest).lastModified())));
  qsizetype room = countedOlder.size() + (newestCounts ? 1 : 0) + (counts(d.facts.digest) ? 1 : 0);
  while (room > kKept && !countedOlder.isEmpty()) {
    // One that cannot go (a file another program holds) stays, one more than wanted.
    const QString oldest = countedOlder.takeLast();
    --room;
    if (!Remove(oldest)) continue;
    Remove(DescriptionPath(oldest));
    CrashPoint("historico-antiga-apagada");
  }
  const bool newestThere = QFileInfo(newest).isFile();
  const QList<OlderCopy> older = OlderCopies(database);
  // The newest copy moves aside under the date it was replaced; its description follows.
  // Between the two renames a kill leaves the copy told by its name's date.
  if (newestThere) {
    const auto described = OwnDescription(newest);
    const QDateTime when = described && described->replacedBy.when.isValid() ? described->replacedBy.when
                                                                              : QFileInfo(newest).lastModified();
    const QString dated = DatedName(database, when, older);
    if (RefusedAt("historico-afastar") || !RenameOver(newest, dated, error)) {
      if (error && error->isEmpty()) *error = QStringLiteral("não foi possível renomear %1 para %2 (recusado)").arg(newest, dated);
      return false;
    }
    CrashPoint("historico-copia-afastada");
    if (described) RenameOver(DescriptionPath(newest), DescriptionPath(dated));
    CrashPoint("historico-descricao-afastada");
  }
  // Its description first (renames keep the file's size and date it is stamped with),
  // then the copy takes its name. A kill between the two leaves the pending copy, which
  // the next run places again.
  const QFileInfo info(pending);
  d.size = info.size();
  d.modifiedMs = info.lastModified().toMSecsSinceEpoch();
  if (!WriteDescription(newest, d, false)) Remove(DescriptionPath(newest));
  CrashPoint("historico-descricao-gravada");
  if (RefusedAt("historico-nomear") || !RenameOver(pending, newest, error)) {
    if (error && error->isEmpty()) *error = QStringLiteral("não foi possível renomear %1 para %2 (recusado)").arg(pending, newest);
    return false;
  }
  Remove(DescriptionPath(pending));
  return true;
}

void SettleIfFree(const QString& database) {
  if (!QFileInfo::exists(PendingCopyPath(database))) return;
  RunLock lock(database);
  if (lock.Acquire(0)) Settle(database, false);
}

}  // namespace catalogue::history
