#pragma once
// Helpers shared by the catalogue and command-line tests: fixture folders copied into a
// fresh temporary folder, rows read straight from a database file, and a view that
// records what the import run shows.
#include <sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <vector>

#include "catalogue/check/CheckFindings.h"
#include "catalogue/run/ImportView.h"
#include "host/core/Platform.h"

namespace testing {

inline QString FixturePath(const QString& name) { return QStringLiteral(TEVRA_CATALOGUE_FIXTURES "/") + name; }

// The product file of type E (short layout) is kept in the fixtures as "Produtos-E.txt" and copied back under
// the name the exports use.
inline QString ExportFileName(const QString& storedName) {
  return storedName == QLatin1String("Produtos-E.txt") ? QStringLiteral("Especial.txt") : storedName;
}

// Copies the fixture folder `name` (with its sub-folders) into `target`.
inline void CopyFixture(const QString& name, const QString& target) {
  // Absolute, as the iterator names the files: on Windows with the drive.
  const QString source = QFileInfo(FixturePath(name)).absoluteFilePath();
  QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QFileInfo info(file);
    const QString to = target + info.absolutePath().mid(source.size()) + u'/' + ExportFileName(info.fileName());
    QDir().mkpath(QFileInfo(to).absolutePath());
    QVERIFY2(QFile::copy(file, to), qPrintable(to));
  }
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

inline QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes out of the product export `path` the lines of the products `codes` (the code
// field, columns 53 to 60), as a brand's new export that no longer lists them.
inline void DropProducts(const QString& path, const QList<QByteArray>& codes) {
  QByteArray kept;
  for (const QByteArray& line : ReadFile(path).split('\n')) {
    if (line.isEmpty() || codes.contains(line.mid(52, 8).trimmed())) continue;
    kept += line + '\n';
  }
  WriteFile(path, kept);
}

// Every row of `sql` as "a|b|c", NULL written as "NULL" and reals as their shortest text.
inline QStringList Query(const QString& database, const QString& sql) {
  QStringList rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(host::platform::SqliteFileName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return {QStringLiteral("<cannot open>")};
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
    rows << QStringLiteral("<error> ") + QString::fromUtf8(sqlite3_errmsg(db));
  }
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    QStringList cells;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL: cells << QStringLiteral("NULL"); break;
        case SQLITE_FLOAT: cells << QString::number(sqlite3_column_double(st, i), 'g', 15); break;
        default: cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
      }
    }
    rows << cells.join(u'|');
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// Every row of every table of `database`, table by table with its name, rowids included:
// two catalogues with the same text hold the same rows in the same places.
inline QStringList Dump(const QString& database) {
  QStringList all;
  for (const QString& table :
       Query(database, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
    all << QStringLiteral("== ") + table;
    all << Query(database, QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table));
  }
  return all;
}

inline void Exec(const QString& database, const QString& sql) {
  sqlite3* db = nullptr;
  QCOMPARE(sqlite3_open(host::platform::SqliteFileName(database).constData(), &db), SQLITE_OK);
  char* msg = nullptr;
  const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg);
  const QString why = msg ? QString::fromUtf8(msg) : QString();
  sqlite3_free(msg);
  sqlite3_close(db);
  QVERIFY2(rc == SQLITE_OK, qPrintable(why));
}

// Records the view calls of an import run as short texts ("titulo: ...", "error: ..."),
// keeping only the last counter of each table import.
class RecordingView : public catalogue::ImportView {
 public:
  QString cromavel;
  QString nuvarel;
  QStringList events;
  QStringList messages;  // "error: text" / "info: text"
  int processed = 0;
  int disabled = 0;
  bool busy = false;
  int lastCounter = 0;
  QList<int> counters;  // every counter value of the current table import
  int cancelAfterPolls = -1;  // asks to cancel from this poll on (0: the first); -1 never
  int polls = 0;

  void SetTitulo(const QString& text) override {
    Flush();
    events << QStringLiteral("titulo: ") + text;
  }
  void SetLabel(const QString& text) override { events << QStringLiteral("label: ") + text; }
  void ShowProgress() override {}
  void SetMensagem(int counter) override {
    counters << counter;
    lastCounter = counter;
  }
  void SetMensagemVisible(bool visible) override {
    Flush();
    if (!visible) events << QStringLiteral("mensagem hidden");
  }
  void SetBusy(bool b) override { busy = b; }
  void ShowMessage(Icon icon, const QString& text) override {
    Flush();
    const QString entry = (icon == Icon::Error ? QStringLiteral("error: ") : QStringLiteral("info: ")) + text;
    messages << entry;
    events << entry;
  }
  void ProcessEvents() override { ++processed; }
  QString TxCromavel() const override { return cromavel; }
  QString TxNuvarel() const override { return nuvarel; }
  void DisableAction() override { ++disabled; }
  bool CancelRequested() override { return cancelAfterPolls >= 0 && polls++ >= cancelAfterPolls; }
  // The run's findings, and what it was shown before its swap.
  std::vector<catalogue::Finding> found;
  std::optional<catalogue::CheckSummary> judged;
  bool goesOn = true;  // the answer to the question before the swap
  void Found(const catalogue::Finding& f) override { found.push_back(f); }
  bool GoesOn(const catalogue::CheckSummary& summary) override {
    judged = summary;
    return goesOn;
  }

  // Adds the rows count of the table import that just ended ("rows: n"), after checking
  // that the counter showed 1, 2, ... n.
  void Flush() {
    if (counters.isEmpty()) return;
    bool counted = true;
    for (int i = 0; i < counters.size(); ++i) counted = counted && counters[i] == i + 1;
    events << (counted ? QStringLiteral("rows: %1").arg(counters.size()) : QStringLiteral("rows: miscounted"));
    counters.clear();
  }
};

// A run's view that records each progress maximum of a long file (1,000 rows or more)
// with the row it came with, and the product file of `lines` equal lines that shows it.
class EstimateView : public RecordingView {
 public:
  QList<std::pair<int, int>> estimates;  // (row, estimate)
  void SetExpectedRows(int rows) override {
    if (rows >= 1000) estimates << std::pair{lastCounter, rows};
  }
  static QByteArray LongProductFile(int lines) {
    // Lines of the export's full width, so that the file is one.
    const QByteArray line = (QByteArray("0012FIA") + QByteArray("Longa").leftJustified(45) + "A0000001Brasil")
                                .leftJustified(445) + "12.50   \r\n";
    return line.repeated(lines);
  }
  // The estimates of a run over LongProductFile(3000): at the first row and every 1,024
  // rows after it, the file's count within 2 % (a line's break may still be unread).
  void VerifyThreeThousand() const {
    QList<int> rows;
    for (const auto& [row, estimate] : estimates) {
      rows << row;
      QVERIFY2(qAbs(estimate - 3000) <= 60, qPrintable(QStringLiteral("%1 at row %2").arg(estimate).arg(row)));
    }
    QCOMPARE(rows, (QList<int>{1, 1024, 2048}));
  }
};

}  // namespace testing
