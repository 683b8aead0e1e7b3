/*
 * Stores the description of a saved catalogue copy as a JSON file beside it, named after the copy
 * plus ".json", and turns its facts into Portuguese text for the user. ToJson and FromJson map a
 * Description to Portuguese keys, and FromJson also accepts a layout keyed by "guardada".
 * WriteDescription writes through a temporary file that is synced and then renamed over the
 * target. OwnDescription accepts a description only while the copy's size and modification time
 * still match it. ReadContents fills the facts from a database's table counts and packaging
 * prices.
 */
#include "catalogue/history/Description.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include "catalogue/run/Backup.h"
#include "catalogue/store/Database.h"
#include "catalogue/store/FileSync.h"

namespace catalogue::history {
namespace {

QJsonValue EventToJson(const Event& e) {
  // An Unknown event without a valid time is written as JSON null, which EventFromJson reads back
  // as a default Event.
  if (e.kind == Event::Kind::Unknown && !e.when.isValid()) return QJsonValue();
  // The time is written in UTC with milliseconds, so it reads back to the same instant whatever
  // the local zone.
  return QJsonObject{{"por", e.kind == Event::Kind::Import    ? "importacao"
                             : e.kind == Event::Kind::Restore ? "restauracao"
                                                              : "desconhecido"},
                     {"quando", e.when.toUTC().toString(Qt::ISODateWithMs)},
                     {"pastaCromavel", e.cromavelFolder},
                     {"pastaNuvarel", e.nuvarelFolder}};
}

std::optional<Event> EventFromJson(const QJsonValue& v) {
  // A missing or null value is an empty event, so optional keys may be absent. Anything else that
  // is not an object, or an object whose "por" is missing or unknown, refuses the whole
  // description.
  if (v.isUndefined() || v.isNull()) return Event{};
  if (!v.isObject()) return std::nullopt;
  const QJsonObject o = v.toObject();
  Event e;
  const QString by = o.value("por").toString();
  if (by == u"importacao") e.kind = Event::Kind::Import;
  else if (by == u"restauracao") e.kind = Event::Kind::Restore;
  else if (by != u"desconhecido") return std::nullopt;
  e.when = QDateTime::fromString(o.value("quando").toString(), Qt::ISODateWithMs);
  // Only an Unknown event may lack a valid time.
  if (e.kind != Event::Kind::Unknown && !e.when.isValid()) return std::nullopt;
  e.cromavelFolder = o.value("pastaCromavel").toString();
  e.nuvarelFolder = o.value("pastaNuvarel").toString();
  return e;
}

QJsonValue Units(const std::optional<Currency>& c) { return c ? QJsonValue(qint64(c->units)) : QJsonValue(); }

std::optional<Currency> UnitsFrom(const QJsonValue& v) {
  // Money is kept as whole units; a missing or non-numeric value reads back as no price.
  if (!v.isDouble()) return std::nullopt;
  return Currency{v.toInteger()};
}

QByteArray ToJson(const Description& d) {
  QJsonArray tables;
  for (const auto& [name, rows] : d.facts.tables) tables.append(QJsonArray{name, rows});
  QJsonObject o{{"tamanho", d.size},
                {"modificada", d.modifiedMs},
                {"resumo", QString::fromLatin1(d.facts.digest)},
                {"feito", EventToJson(d.facts.made)},
                {"tabelas", tables}};
  // "feitoPrimeiro" is written only for a copy made by a restore, the one case MadeText shows it.
  if (d.facts.made.kind == Event::Kind::Restore) o.insert("feitoPrimeiro", EventToJson(d.facts.firstMade));
  // "substituido" is written only once a replacing event with a valid time is known.
  if (d.replacedBy.when.isValid()) o.insert("substituido", EventToJson(d.replacedBy));
  if (d.facts.productsPerBrand)
    o.insert("produtosPorMarca", QJsonArray{(*d.facts.productsPerBrand)[0], (*d.facts.productsPerBrand)[1]});
  if (d.facts.packaging)
    o.insert("embalagem", QJsonObject{{"lata", Units(d.facts.packaging->lata)}, {"galao", Units(d.facts.packaging->galao)}});
  return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<Description> FromJson(const QJsonObject& o) {
  Description d;
  // A missing size or time reads as -1, which no file's size matches, so OwnDescription refuses
  // such a description.
  d.size = o.value("tamanho").toInteger(-1);
  d.modifiedMs = o.value("modificada").toInteger(-1);
  for (const QJsonValue& t : o.value("tabelas").toArray()) {
    const QJsonArray pair = t.toArray();
    // Each table entry must be a [name, count] pair with a non-negative count; one bad entry
    // refuses the whole description.
    if (pair.size() != 2 || !pair[0].isString() || !pair[1].isDouble() || pair[1].toInteger(-1) < 0) return std::nullopt;
    d.facts.tables.append({pair[0].toString(), pair[1].toInteger()});
  }
  if (o.contains("guardada")) {
    // Written by an earlier version: it told only what replaced the copy.
    Event by;
    by.when = QDateTime::fromString(o.value("guardada").toString(), Qt::ISODateWithMs);
    const QString kind = o.value("por").toString();
    if (!by.when.isValid() || (kind != u"importacao" && kind != u"restauracao")) return std::nullopt;
    by.kind = kind == u"restauracao" ? Event::Kind::Restore : Event::Kind::Import;
    by.cromavelFolder = o.value("pastaCromavel").toString();
    by.nuvarelFolder = o.value("pastaNuvarel").toString();
    d.replacedBy = by;
    // In this layout only the replacing event is read; the made events, digest, brand counts and
    // packaging stay empty.
    return d;
  }
  const auto made = EventFromJson(o.value("feito"));
  const auto first = EventFromJson(o.value("feitoPrimeiro"));
  const auto replaced = EventFromJson(o.value("substituido"));
  // One malformed event refuses the description; absent ones read as empty events.
  if (!made || !first || !replaced) return std::nullopt;
  d.facts.made = *made;
  d.facts.firstMade = *first;
  d.replacedBy = *replaced;
  d.facts.digest = o.value("resumo").toString().toLatin1();
  const QJsonArray brands = o.value("produtosPorMarca").toArray();
  // Brand counts are kept only when exactly two are given, and packaging only when it is an
  // object.
  if (brands.size() == 2) d.facts.productsPerBrand = std::array<qint64, 2>{brands[0].toInteger(), brands[1].toInteger()};
  if (o.value("embalagem").isObject()) {
    const QJsonObject p = o.value("embalagem").toObject();
    d.facts.packaging = PackagingPrices{UnitsFrom(p.value("lata")), UnitsFrom(p.value("galao"))};
  }
  return d;
}

QString DateText(const QDateTime& when) { return FormatBackupDate(when); }

}  // namespace

// Table names compare without regard to case; a table not listed counts 0 rows.
qint64 Facts::Rows(const QString& table) const {
  for (const auto& [name, rows] : tables)
    if (name.compare(table, Qt::CaseInsensitive) == 0) return rows;
  return 0;
}

QString DescriptionPath(const QString& file) { return file + QStringLiteral(".json"); }

std::optional<Description> ReadDescription(const QString& file) {
  QFile in(DescriptionPath(file));
  // A file that does not open or is larger than 64 KiB is not parsed and reads as no description.
  if (!in.open(QIODevice::ReadOnly) || in.size() > 64 * 1024) return std::nullopt;
  QJsonParseError parsed;
  const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &parsed);
  if (parsed.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  return FromJson(doc.object());
}

std::optional<Description> OwnDescription(const QString& copy) {
  auto d = ReadDescription(copy);
  const QFileInfo info(copy);
  // The description belongs to the copy only while the file's size and modification time, to the
  // millisecond, are the ones stamped into it; a copy changed since then gets none.
  if (d && info.isFile() && d->size == info.size() && d->modifiedMs == info.lastModified().toMSecsSinceEpoch()) return d;
  return std::nullopt;
}

bool WriteDescription(const QString& file, Description d, bool stamp, QString* error) {
  // With `stamp`, size and time are taken from the file as it is now, so the copy must be fully
  // written first, or OwnDescription will refuse the pair later.
  if (stamp) {
    const QFileInfo info(file);
    d.size = info.size();
    d.modifiedMs = info.lastModified().toMSecsSinceEpoch();
  }
  const QString target = DescriptionPath(file);
  const QString temporary = target + QStringLiteral(".tmp");
  QFile out(temporary);
  const QByteArray bytes = ToJson(d);
  // The JSON goes to a ".tmp" file first, flushed and synced before RenameOver, so the target is
  // touched only by the rename; on any failure the temporary file is removed.
  bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size() && out.flush();
  out.close();
  ok = ok && SyncToDisk(temporary) && RenameOver(temporary, target, error);
  if (!ok) QFile::remove(temporary);
  return ok;
}

bool ReadContents(Database& db, Facts* facts, QString* error, const KnownRows& known) {
  BackupSummary summary;
  if (!CountTableRows(db.Handle(), &summary, error, known)) return false;
  facts->tables = summary.tables;
  // Packaging is reset first, so prices from an earlier read never remain when they cannot be read
  // now.
  facts->packaging.reset();
  if (PackagingPrices prices; ReadPackagingPrices(db, &prices)) facts->packaging = prices;
  return true;
}

QString KindName(Event::Kind kind) {
  switch (kind) {
    case Event::Kind::Import:
      return QStringLiteral("Importação");
    case Event::Kind::Restore:
      return QStringLiteral("Restauração");
    case Event::Kind::Unknown:
      break;
  }
  return QStringLiteral("desconhecida");
}

QString MadeText(const Facts& facts) {
  const auto one = [](const Event& e) {
    return e.kind == Event::Kind::Unknown ? QStringLiteral("origem desconhecida")
                                          : QStringLiteral("%1 de %2").arg(KindName(e.kind).toLower(), DateText(e.when));
  };
  // A restored copy shows the restore and, in parentheses, the event that first made it:
  // "restauração de <date> (importação de <date>)".
  if (facts.made.kind == Event::Kind::Restore) return one(facts.made) + QStringLiteral(" (") + one(facts.firstMade) + u')';
  return one(facts.made);
}

QString PackagingText(const std::optional<PackagingPrices>& prices) {
  // No prices, or neither size priced, reads "sem preços"; a single missing price shows "—".
  if (!prices || (!prices->lata && !prices->galao)) return QStringLiteral("sem preços");
  const auto money = [](const std::optional<Currency>& c) {
    // Brazilian format with two decimals: 1234.5 reads "R$ 1.234,50".
    return c ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(c->ToDouble(), 'f', 2).prepend(QStringLiteral("R$ "))
             : QStringLiteral("—");
  };
  return QStringLiteral("lata %1, galão %2").arg(money(prices->lata), money(prices->galao));
}

QString BrandsText(const std::array<qint64, 2>& products) {
  const QLocale br(QLocale::Portuguese, QLocale::Brazil);
  return QStringLiteral("Cromavel %1, Nuvarel %2").arg(br.toString(products[0]), br.toString(products[1]));
}

QString ProductsText(const Facts& facts) {
  QString text = QStringLiteral("%1 produtos")
                     .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(facts.Rows(QStringLiteral("Produtos"))));
  if (facts.productsPerBrand) text += QStringLiteral(" (%1)").arg(BrandsText(*facts.productsPerBrand));
  return text;
}

QString FoldersText(const Event& import) {
  return QStringLiteral("%1 e %2").arg(QDir::toNativeSeparators(import.cromavelFolder),
                                       QDir::toNativeSeparators(import.nuvarelFolder));
}

QString ComesBackText(const Facts& facts) {
  // Only a copy whose origin is an import names a date and folders; any other is described by its
  // products alone.
  const Event& origin = facts.Origin();
  if (origin.kind != Event::Kind::Import)
    return QStringLiteral("o catálogo guardado (de origem desconhecida), com %1").arg(ProductsText(facts));
  return QStringLiteral("o catálogo da importação de %1, das pastas %2, com %3")
      .arg(DateText(origin.when), FoldersText(origin), ProductsText(facts));
}

}  // namespace catalogue::history
