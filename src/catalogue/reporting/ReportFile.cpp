#include "catalogue/reporting/ReportFile.h"

#include <QFile>
#include <QFileInfo>

namespace catalogue {
namespace {

// What a file of this name is to the catalogue, or nothing for a name of no concern.
// The names go by the ending alone, in any letter case, so a catalogue in another folder
// or under another name is as safe as Cromavel.mdb.
QString CatalogueRole(const QString& fileName) {
  QString name = fileName.toLower();
  if (name.endsWith(QLatin1String(".lock"))) return QStringLiteral("um arquivo de trava");
  if (name.endsWith(QLatin1String(".importando"))) return QStringLiteral("a marca de uma importação em andamento");
  // The engine's journals and the temporary names of a copy being made belong to the
  // file they extend.
  for (const QLatin1String extra : {QLatin1String("-journal"), QLatin1String("-wal"), QLatin1String("-shm"),
                                    QLatin1String(".tmp")}) {
    if (name.endsWith(extra)) {
      name.chop(extra.size());
      break;
    }
  }
  if (name.endsWith(QLatin1String(".mdb"))) return QStringLiteral("um banco de dados do catálogo");
  if (name.endsWith(QLatin1String(".bak"))) return QStringLiteral("uma cópia do catálogo");
  return {};
}

// The file a write to `path` ends up in: QSaveFile follows symbolic links the same way.
QString FinalTarget(const QString& path) {
  QFileInfo info(path);
  for (int depth = 0; depth < 128 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
  return info.isSymLink() ? path : info.filePath();
}

bool Refuse(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

ReportKind PdfReportKind() {
  return {QStringLiteral("um relatório PDF deste programa"), [](QIODevice& existing) {
            if (existing.read(5) != "%PDF-") return false;
            // The document information as the PDF writer puts it: a text string in UTF-16
            // with its byte-order mark (or, from another writer of ours, in plain bytes).
            QByteArray utf16("\xFE\xFF");
            for (const QChar c : kReportCreator) utf16 += char(c.unicode() >> 8), utf16 += char(c.unicode() & 0xFF);
            const QList<QByteArray> marks = {"/Creator (" + utf16 + ')', "/Creator (" + kReportCreator.toLatin1() + ')'};
            // Read in blocks, each overlapping the last by a mark's length, so a mark cut
            // by a block's end is still found.
            constexpr qint64 kBlock = 1 << 20;
            QByteArray tail;
            while (true) {
              const QByteArray block = existing.read(kBlock);
              if (block.isEmpty()) return false;
              const QByteArray seen = tail + block;
              for (const QByteArray& mark : marks) {
                if (seen.contains(mark)) return true;
              }
              tail = seen.right(64);
            }
          }};
}

bool MayWriteReport(const QString& path, const ReportKind& kind, QString* error) {
  const QString target = FinalTarget(path);
  const QString shown = target == path ? path : QStringLiteral("%1 (que leva a %2)").arg(path, target);
  for (const QString& name : {QFileInfo(path).fileName(), QFileInfo(target).fileName()}) {
    const QString role = CatalogueRole(name);
    if (!role.isEmpty()) {
      return Refuse(error, QStringLiteral("%1 é nome de %2 e não pode receber um relatório; escolha outro nome")
                               .arg(shown, role));
    }
  }
  const QFileInfo info(target);
  if (!info.exists()) return true;
  if (info.isDir()) return Refuse(error, QStringLiteral("%1 é uma pasta; escolha o nome de um arquivo").arg(shown));
  if (!info.isFile()) return Refuse(error, QStringLiteral("%1 não é um arquivo comum; escolha outro nome").arg(shown));
  // An empty file holds nothing to lose (a name made beforehand, say by mktemp).
  if (info.size() == 0) return true;
  QFile existing(target);
  if (!existing.open(QIODevice::ReadOnly)) {
    return Refuse(error, QStringLiteral("%1 já existe e não pôde ser lido para saber se é %2 (%3); ele não foi "
                                        "substituído")
                             .arg(shown, kind.described, existing.errorString()));
  }
  if (!kind.ours(existing)) {
    return Refuse(error, QStringLiteral("%1 já existe e não é %2; ele não foi substituído (mude o nome dele ou "
                                        "apague-o para gravar o relatório)")
                             .arg(shown, kind.described));
  }
  return true;
}

ReportFile::ReportFile(QString path, ReportKind kind)
    : path_(std::move(path)), kind_(std::move(kind)), file_(path_) {
  // Never write into the target in place, whatever the folder allows.
  file_.setDirectWriteFallback(false);
}

bool ReportFile::Open(QString* error) {
  if (!MayWriteReport(path_, kind_, error)) return false;
  if (!file_.open(QIODevice::WriteOnly)) {
    return Refuse(error, QStringLiteral("não foi possível gravar %1 (%2)").arg(path_, file_.errorString()));
  }
  return true;
}

bool ReportFile::Commit(QString* error) {
  if (!file_.isOpen()) return Refuse(error, QStringLiteral("não foi possível gravar %1").arg(path_));
  if (!MayWriteReport(path_, kind_, error)) {
    Discard();
    return false;
  }
  if (!file_.commit()) {
    return Refuse(error, QStringLiteral("não foi possível gravar %1 (%2)").arg(path_, file_.errorString()));
  }
  return true;
}

void ReportFile::Discard() {
  if (!file_.isOpen()) return;
  file_.cancelWriting();
  file_.commit();  // after cancelWriting() this only removes the temporary file
}

}  // namespace catalogue
