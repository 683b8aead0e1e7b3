/*
 * Writes, reads and removes the run mark beside the catalogue, and builds the start-up warning
 * from it. PutRunMark writes the start time in UTC and the process id to a temporary file, flushes
 * it to disk and renames it over the mark. RunMarkStarted reads that time back.
 * UnfinishedRunWarning warns only when HasRunMark finds a mark and a zero-wait RunLock can be
 * taken; it then adds the time from RunMarkStarted when there is one.
 */
#include "catalogue/run/RunMark.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "catalogue/store/FileSync.h"
#include "catalogue/run/RunLock.h"

namespace catalogue {
namespace {
// PutRunMark writes this key, and RunMarkStarted takes the start time from the first line that
// begins with it.
const QByteArray kStartedKey = "iniciada=";
}

QString RunMarkPath(const QString& database) {
  const QFileInfo info(database);
  // For "/data/Cromavel.mdb" this gives "/data/Cromavel.mdb.importando", in the folder of the name
  // as given.
  return info.absolutePath() + u'/' + info.fileName() + QStringLiteral(".importando");
}

bool PutRunMark(const QString& database, QString* error) {
  const QString mark = RunMarkPath(database);
  const QString temporary = mark + QStringLiteral(".tmp");
  // Written under another name and renamed, so a mark found later is always whole.
  QFile file(temporary);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    if (error) *error = QStringLiteral("não foi possível criar %1 (%2)").arg(temporary, file.errorString());
    return false;
  }
  // The mark holds two lines: "iniciada=" with the UTC time in ISO form, then "pid=" with this
  // process's id.
  const QByteArray text = kStartedKey + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1() +
                          "\npid=" + QByteArray::number(QCoreApplication::applicationPid()) + '\n';
  // A short write or a failed flush counts as failure, so the temporary file is removed rather
  // than renamed into place.
  const bool written = file.write(text) == text.size() && file.flush();
  file.close();
  if (!written || !SyncToDisk(temporary)) {
    QFile::remove(temporary);
    if (error) *error = QStringLiteral("não foi possível gravar %1").arg(temporary);
    return false;
  }
  if (!RenameOver(temporary, mark, error)) {
    QFile::remove(temporary);
    return false;
  }
  return true;
}

void ClearRunMark(const QString& database) {
  const QString mark = RunMarkPath(database);
  // The folder is flushed only when a mark was really removed; with no mark there is nothing to
  // make durable.
  if (QFile::remove(mark)) SyncFolderOf(mark);
}

bool HasRunMark(const QString& database) { return QFileInfo::exists(RunMarkPath(database)); }

std::optional<QDateTime> RunMarkStarted(const QString& database) {
  QFile file(RunMarkPath(database));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Only the first 4096 bytes are read. A line with the key whose time does not parse is skipped,
  // and the next one is tried.
  for (const QByteArray& line : file.read(4096).split('\n')) {
    if (!line.startsWith(kStartedKey)) continue;
    QDateTime started = QDateTime::fromString(QString::fromLatin1(line.mid(kStartedKey.size())), Qt::ISODate);
    if (started.isValid()) return started;
  }
  return std::nullopt;
}

QString UnfinishedRunWarning(const QString& database, RestoreHint hint) {
  if (!HasRunMark(database)) return {};
  {
    RunLock lock(database);
    // The lock is tried with no wait, and it is released when this block ends, before the mark is
    // read. The warning therefore never keeps another run out.
    if (!lock.Acquire(0)) return {};
  }
  QString when;
  if (const auto started = RunMarkStarted(database)) {
    when = QStringLiteral(" (iniciada em %1)")
               .arg(QLocale(QLocale::Portuguese, QLocale::Brazil)
                        .toString(started->toLocalTime(), QStringLiteral("dd/MM/yyyy HH:mm")));
  }
  const QString how = hint == RestoreHint::Window ? QStringLiteral("clique em Restaurar.")
                                                  : QStringLiteral("execute na pasta do catálogo: cromavel restore");
  return QStringLiteral("A última importação não terminou%1: o catálogo %2 pode estar incompleto. "
                        "Para voltar ao catálogo como estava antes dela, %3")
      .arg(when, QFileInfo(database).fileName(), how);
}

}  // namespace catalogue
