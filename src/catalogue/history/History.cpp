#include "catalogue/history/History.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

#include "catalogue/run/Backup.h"
#include "catalogue/store/CrashPoint.h"
#include "catalogue/store/FileSync.h"

namespace catalogue::history {
namespace {

const QString kDateInName = QStringLiteral("yyyy-MM-dd-HHmmss");

// A description belongs to the file it was written for: renames keep a file's size and
// date, while a description left beside another file (a kill between moving a copy and
// moving its description) does not match it.
struct Identity {
  qint64 size = -1;
  qint64 modifiedMs = -1;
  bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile()) return {};
  return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

struct Description {
  Identity of;
  KeptBy keptBy;
  QList<std::pair<QString, qint64>> tables;
};

QByteArray ToJson(const Description& d) {
  QJsonArray tables;
  for (const auto& [name, rows] : d.tables) tables.append(QJsonArray{name, rows});
  QJsonObject o{{"tamanho", d.of.size},
                {"modificada", d.of.modifiedMs},
                {"guardada", d.keptBy.when.toUTC().toString(Qt::ISODateWithMs)},
                {"por", d.keptBy.kind == KeptBy::Kind::Restore ? "restauracao" : "importacao"},
                {"pastaCromavel", d.keptBy.cromavelFolder},
                {"pastaNuvarel", d.keptBy.nuvarelFolder},
                {"tabelas", tables}};
  return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<Description> ReadDescription(const QString& copy) {
  QFile file(DescriptionPath(copy));
  if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024) return std::nullopt;
  QJsonParseError parsed;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parsed);
  if (parsed.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  const QJsonObject o = doc.object();
  Description d;
  d.of = {o.value("tamanho").toInteger(-1), o.value("modificada").toInteger(-1)};
  d.keptBy.when = QDateTime::fromString(o.value("guardada").toString(), Qt::ISODateWithMs);
  const QString by = o.value("por").toString();
  if (!d.keptBy.when.isValid() || (by != u"importacao" && by != u"restauracao")) return std::nullopt;
  d.keptBy.kind = by == u"restauracao" ? KeptBy::Kind::Restore : KeptBy::Kind::Import;
  d.keptBy.cromavelFolder = o.value("pastaCromavel").toString();
  d.keptBy.nuvarelFolder = o.value("pastaNuvarel").toString();
  for (const QJsonValue& t : o.value("tabelas").toArray()) {
    const QJsonArray pair = t.toArray();
    if (pair.size() != 2 || !pair[0].isString() || !pair[1].isDouble() || pair[1].toInteger(-1) < 0) return std::nullopt;
    d.tables.append({pair[0].toString(), pair[1].toInteger()});
  }
  return d;
}

// Written under another name, flushed and renamed: a description is whole or absent.
bool WriteDescription(const QString& copy, const Description& d, QString* error) {
  const QString target = DescriptionPath(copy);
  const QString temporary = target + QStringLiteral(".tmp");
  QFile file(temporary);
  const QByteArray bytes = ToJson(d);
  bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
  file.close();
  ok = ok && SyncToDisk(temporary) && RenameOver(temporary, target, error);
  if (!ok) QFile::remove(temporary);
  return ok;
}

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

// The description beside `copy`, when it is whole and was written for this very file.
std::optional<Description> OwnDescription(const QString& copy) {
  auto d = ReadDescription(copy);
  if (d && d->of == IdentityOf(copy)) return d;
  return std::nullopt;
}

// A free name for a copy kept at `when`, after every older copy of the same second (the
// history sorts them by the number that follows the date).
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

}  // namespace

qint64 Entry::Rows(const QString& table) const {
  for (const auto& [name, rows] : tables)
    if (name.compare(table, Qt::CaseInsensitive) == 0) return rows;
  return 0;
}

QString DescriptionPath(const QString& copy) { return copy + QStringLiteral(".json"); }

QString KindName(KeptBy::Kind kind) {
  return kind == KeptBy::Kind::Restore ? QStringLiteral("Restauração") : QStringLiteral("Importação");
}

QList<Entry> List(const QString& database) {
  QList<std::pair<QString, QDateTime>> copies;  // path, date its name or file gives
  const QString newest = BackupPath(database);
  if (QFileInfo(newest).isFile()) copies.append({newest, QFileInfo(newest).lastModified()});
  for (const OlderCopy& c : OlderCopies(database)) copies.append({c.path, c.when});

  QList<Entry> entries;
  for (const auto& [path, fallbackDate] : copies) {
    Entry e;
    e.number = int(entries.size()) + 1;
    e.path = path;
    if (auto d = OwnDescription(path)) {
      e.described = true;
      e.keptBy = d->keptBy;
      e.tables = d->tables;
    } else {
      e.keptBy.when = fallbackDate;
      BackupSummary summary;
      if (ReadBackupSummary(path, &summary, &e.unreadable)) e.tables = summary.tables;
    }
    entries.append(e);
  }
  return entries;
}

KeepStep Keeper(const QString& database, KeptBy keptBy) {
  return [database, keptBy](const QString& keptTemporary, sqlite3* kept, QString* error) {
    const QString newest = BackupPath(database);
    const Identity keeping = IdentityOf(keptTemporary);
    // "Cromavel.bak" that is already this very file (a swap killed after keeping it)
    // takes the new description; it is not a copy of its own.
    const bool newestIsOlder = QFileInfo(newest).isFile() && IdentityOf(newest) != keeping;

    // Room for the new copy: the oldest go first, so a kill from here on has lost at most
    // copies that were to go anyway.
    QList<OlderCopy> older = OlderCopies(database);
    while (older.size() + (newestIsOlder ? 1 : 0) + 1 > kKept && !older.isEmpty()) {
      // One that cannot go (a file another program holds) stays, one more than wanted,
      // rather than keep the import from replacing the catalogue.
      const QString oldest = older.takeLast().path;
      if (!Remove(oldest)) continue;
      Remove(DescriptionPath(oldest));
      CrashPoint("historico-antiga-apagada");
    }
    // The newest copy moves aside under the date it was kept; its description follows.
    // Between the two renames a kill leaves the copy told by its name's date.
    if (newestIsOlder) {
      const auto described = OwnDescription(newest);
      const QDateTime when = described ? described->keptBy.when : QFileInfo(newest).lastModified();
      const QString dated = DatedName(database, when, older);
      if (!RenameOver(newest, dated, error)) return false;
      CrashPoint("historico-copia-afastada");
      if (described) RenameOver(DescriptionPath(newest), DescriptionPath(dated));
      CrashPoint("historico-descricao-afastada");
    }
    // What the new copy is; without it (a full disk) the copy is still listed, by its
    // file's date and rows.
    Description d;
    d.of = keeping;
    d.keptBy = keptBy;
    BackupSummary summary;
    if (CountTableRows(kept, &summary)) {
      d.tables = summary.tables;
      if (!WriteDescription(newest, d, nullptr)) Remove(DescriptionPath(newest));
    }
    CrashPoint("historico-descricao-gravada");
    return true;
  };
}

}  // namespace catalogue::history
