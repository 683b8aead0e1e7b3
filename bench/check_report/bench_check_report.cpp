// bench_check_report [PRODUCTS] [ROUNDS]: writes demo exports of PRODUCTS products with
// scripts/make-demo-exports and measures, each in a process of its own:
//   import  the full import run of those exports (both passes, compaction included);
//   check   the check of the same exports against the imported catalogue: the import's
//           own run, its work file thrown away at the end;
//   report  the comparison of that catalogue with a changed copy of it (a third of the
//           prices up or down, 1 % of the products removed, 1 % added), then the same
//           with the CSV of every change written;
//   judge   the same comparison as an import judges its work file (the changed copy,
//           open) against the catalogue: the counts only, with the peak memory of the
//           process and the products without a price.
// Prints the best wall and processor time of ROUNDS rounds and the goals: report under a
// second, the judge's peak memory under 64 MB.
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalogue/changes/ChangeReport.h"
#include "catalogue/changes/ChangeSheets.h"
#include <QDateTime>
#include "catalogue/check/ExpectedChanges.h"
#include "catalogue/run/ImportRun.h"
#include "catalogue/run/ImportView.h"
#include "catalogue/store/Schema.h"
#include "host/core/PrivateProfile.h"
#include "Measuring.h"
#include "QuietView.h"

namespace fs = std::filesystem;

namespace {

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

void Sql(const fs::path& db, const std::string& sql) {
  sqlite3* h = nullptr;
  char* msg = nullptr;
  if (sqlite3_open(db.c_str(), &h) != SQLITE_OK || sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", msg ? msg : sqlite3_errmsg(h));
    std::exit(3);
  }
  sqlite3_close(h);
}

// The work of one kind, timed inside its own process; returns 0 on success.
int Child(const std::string& kind, const fs::path& root) {
  const fs::path exports = root / "exports";
  const QString cromavel = Q(exports / "Cromavel") + "/", nuvarel = Q(exports / "Nuvarel") + "/";
  const bench::Clock start;
  long count = 0;
  if (kind == "import") {
    const fs::path dir = root / "import";
    fs::remove_all(dir);
    fs::create_directories(dir);
    catalogue::CreateCatalogue(Q(dir / "Cromavel.mdb"));
    host::PrivateProfile settings(Q(dir / "Tevra.ini"));
    bench::QuietView view(cromavel, nuvarel);
    catalogue::ImportRun run(view, settings, {Q(dir / "Cromavel.mdb"), Q(dir / "CromNew.mdb")});
    if (!run.Run()) return 4;
  } else if (kind == "check") {
    // The import's own run into a work file that is thrown away.
    bench::QuietView view(cromavel, nuvarel);
    host::PrivateProfile settings(Q(root / "check.ini"));
    catalogue::ImportRun run(view, settings, {Q(root / "current" / "Cromavel.mdb")});
    catalogue::CheckSummary summary;
    if (!run.CheckOnly(&summary)) return 4;
    count = summary.findings;
  } else if (kind == "judge") {
    sqlite3* work = nullptr;
    if (sqlite3_open_v2((root / "current" / "Cromavel.bak").c_str(), &work, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      return 4;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(work, "SELECT count(*) FROM Produtos", -1, &st, nullptr);
    sqlite3_step(st);
    const std::int64_t rows = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    QString why;
    const catalogue::ExpectedChanges c =
        catalogue::JudgeWork(Q(root / "current" / "Cromavel.mdb"), work, {rows / 2, rows - rows / 2}, &why);
    sqlite3_close(work);
    if (!why.isEmpty() || !c.compared) return 4;
    const bench::Times t = bench::Elapsed(start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.6f %.6f %ld %ld\n", t.wall, t.cpu, static_cast<long>(c.zeroPrice), usage.ru_maxrss);
    return 0;
  } else {
    catalogue::ChangeReport report;
    QString why;
    if (!catalogue::CompareCatalogues(Q(root / "current" / "Cromavel.bak"), Q(root / "current" / "Cromavel.mdb"),
                                      &report, &why)) {
      std::fprintf(stderr, "%s\n", why.toUtf8().constData());
      return 4;
    }
    if (kind == "report+csv") {
      if (!catalogue::WriteChangeSheets(report, Q(root / "current" / "alteracoes.csv"), QDateTime::currentDateTime()))
        return 5;
    } else if (kind == "report+xlsx") {
      if (!catalogue::WriteChangeSheets(report, Q(root / "current" / "alteracoes.xlsx"), QDateTime::currentDateTime()))
        return 5;
    }
    count = static_cast<long>(report.changes.size());
  }
  const bench::Times t = bench::Elapsed(start);
  std::printf("%.6f %.6f %ld\n", t.wall, t.cpu, count);
  return 0;
}

struct Measure {
  double wall = 1e9, cpu = 1e9;
  long count = 0, peakKb = 0;
};

Measure InChild(const char* kind, const fs::path& root) {
  const std::string line = bench::RunSelf({"bench_check_report", "--child", kind, root.string()}, kind);
  Measure m;
  std::sscanf(line.c_str(), "%lf %lf %ld %ld", &m.wall, &m.cpu, &m.count, &m.peakKb);
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--child") return Child(argv[2], argv[3]);
  const int products = argc > 1 ? std::atoi(argv[1]) : 200000;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const fs::path root = fs::temp_directory_path() / ("bench_check_report." + std::to_string(getpid()));
  fs::create_directories(root);
  const std::string make = std::string("python3 '") + TEVRA_DEMO_EXPORTS + "' '" + (root / "exports").string() + "' " +
                           std::to_string(products) + " > /dev/null";
  if (std::system(make.c_str()) != 0) return 6;

  // The catalogue to check against and to report on: one import of the exports, and a
  // changed copy of it as "the catalogue before the import".
  InChild("import", root);
  fs::create_directories(root / "current");
  fs::copy_file(root / "import" / "Cromavel.mdb", root / "current" / "Cromavel.mdb");
  // With its description, so that the check tells each removed product's brand as it
  // would for a catalogue this program made.
  fs::copy_file(root / "import" / "Cromavel.mdb.json", root / "current" / "Cromavel.mdb.json");
  fs::copy_file(root / "import" / "Cromavel.mdb", root / "current" / "Cromavel.bak");
  Sql(root / "current" / "Cromavel.bak",
      "UPDATE Produtos SET Preco = round(Preco * (0.8 + (rowid % 7) * 0.07), 2) WHERE rowid % 3 = 0;"
      "DELETE FROM Produtos WHERE rowid % 100 = 1;"
      "INSERT INTO Produtos (Tipo, Linha, Codigo, Preco) SELECT Tipo, Linha, Codigo || 'x', Preco FROM Produtos "
      "WHERE rowid % 100 = 2;");

  Measure best[6];
  const char* const kinds[6] = {"import", "check", "report", "report+csv", "report+xlsx", "judge"};
  for (int r = 0; r < rounds; ++r) {
    for (int k = 0; k < 6; ++k) {
      const Measure m = InChild(kinds[k], root);
      best[k].wall = std::min(best[k].wall, m.wall);
      best[k].cpu = std::min(best[k].cpu, m.cpu);
      best[k].count = m.count;
      best[k].peakKb = std::max(best[k].peakKb, m.peakKb);
      std::printf("  round %d %-10s %7.3f s (cpu %.3f s)\n", r + 1, kinds[k], m.wall, m.cpu);
    }
  }
  std::printf("products: %d, rounds: %d (best of each)\n", products, rounds);
  std::printf("import:  %7.3f s  cpu %7.3f s\n", best[0].wall, best[0].cpu);
  std::printf("check:   %7.3f s  cpu %7.3f s  (%ld findings)\n", best[1].wall, best[1].cpu, best[1].count);
  std::printf("ratio check / import: %.2f wall, %.2f cpu (the same run, without its swap)\n",
              best[1].wall / best[0].wall, best[1].cpu / best[0].cpu);
  std::printf("report:  %7.3f s  cpu %7.3f s  (%ld changes; goal < 1 s)\n", best[2].wall, best[2].cpu, best[2].count);
  std::printf("report with the CSV of every change: %7.3f s  cpu %7.3f s\n", best[3].wall, best[3].cpu);
  std::printf("report with the workbook of every change: %7.3f s  cpu %7.3f s\n", best[4].wall, best[4].cpu);
  std::printf("judge:   %7.3f s  cpu %7.3f s  peak memory %.1f MB (goal < 64 MB; %ld products without a price)\n",
              best[5].wall, best[5].cpu, static_cast<double>(best[5].peakKb) / 1024.0, best[5].count);
  fs::remove_all(root);
  return 0;
}
