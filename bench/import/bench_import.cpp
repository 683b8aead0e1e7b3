// bench_import [PRODUCTS] [ROUNDS]: writes a realistic export of PRODUCTS product lines
// (half Cromavel, half Nuvarel; 453-column lines for the South American and imported
// files) and measures, each in a process of its own so peak memory is its own:
//   import    the full import run over the catalogue of an earlier import of the same
//             size, as a shop runs it: both passes into the work file beside the
//             catalogue, and the swap that keeps the old catalogue as the copy;
//   empty     the same run into a new, empty catalogue (its copy costs next to nothing);
//   baseline  a plain SQLite load of the same rows into the same schema (one prepared
//             INSERT per table in one transaction) followed by VACUUM INTO and rename;
//   copy      a copy of the catalogue taken on purpose (MakeBackup, as restore's tests
//             use it), against one VACUUM INTO of the same catalogue (both made durable).
// Prints the best time of ROUNDS rounds, rows per second, the ratios, and peak RSS.
// With BENCH_KEEP set, the generated exports and catalogues stay in the temporary folder
// (its name is bench_import.PID), for a profiler to run one child again.
#include <sqlite3.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/run/Backup.h"
#include "catalogue/store/Database.h"
#include "catalogue/store/FileSync.h"
#include "catalogue/run/ImportRun.h"
#include "catalogue/run/ImportView.h"
#include "catalogue/pricing/Pricing.h"
#include "catalogue/store/Schema.h"
#include "host/core/PrivateProfile.h"
#include "Measuring.h"
#include "QuietView.h"

namespace fs = std::filesystem;

namespace {

using bench::Clock;
using bench::Elapsed;
using bench::Times;

// ---- the generated export -------------------------------------------------------

struct Product {
  char tipo;  // 'A', 'I', 'E'
  std::string linha, montadora, descricao, codigo, pais, ano, observacao, data, price;
};

struct Rng {
  unsigned long long s;
  unsigned Next(unsigned n) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>((s >> 33) % n);
  }
};

const char* const kColours[] = {"Branco", "Preto", "Prata", "Vermelho", "Azul", "Cinza", "Verde", "Bege",
                                "Grafite", "Champanhe", "Marrom", "Laranja", "Dourado", "Vinho"};
const char* const kFinishes[] = {"Met\xe1lico", "S\xf3lido", "Perolizado", "Fosco", "Tricoat"};
const char* const kMakers[] = {"CHE", "FIA", "FOR", "VW", "REN", "CIT", "PEU", "TOY"};
const char* const kCountries[] = {"Brasil", "Argent.", "M\xe9xico", "Alemanh", "Jap\xe3o", "EUA"};

std::string Fixed(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

// The products of one brand, in file order: 60 % "A", 30 % "I", 10 % "E".
std::vector<Product> MakeProducts(char brand, int count, unsigned long long seed) {
  Rng rng{seed};
  std::vector<Product> out;
  out.reserve(static_cast<size_t>(count));
  const int a = count * 6 / 10, i = count * 3 / 10;
  for (int n = 0; n < count; ++n) {
    Product p;
    p.tipo = n < a ? 'A' : n < a + i ? 'I' : 'E';
    p.linha = std::string(1, brand) + std::to_string(1 + rng.Next(40));
    p.montadora = kMakers[rng.Next(8)];
    p.descricao = std::string(kColours[rng.Next(14)]) + " " + kFinishes[rng.Next(5)] + " " + std::to_string(rng.Next(1000));
    char code[16];
    std::snprintf(code, sizeof code, "%c%07d", brand, n + 1);
    p.codigo = code;
    char price[16];
    std::snprintf(price, sizeof price, "%u.%02u", 5 + rng.Next(900), rng.Next(100));
    p.price = price;
    if (p.tipo != 'E') {
      p.pais = kCountries[rng.Next(6)];
      p.ano = std::to_string(1990 + rng.Next(17));
      p.observacao = "F\xf3rmula " + std::to_string(rng.Next(100));
      char date[16];
      std::snprintf(date, sizeof date, "%02u/%02u/%u", 1 + rng.Next(28), 1 + rng.Next(12), 1998 + rng.Next(9));
      p.data = date;
    }
    out.push_back(std::move(p));
  }
  return out;
}

std::string ProductLine(const Product& p) {
  std::string line = Fixed(p.linha, 4) + Fixed(p.montadora, 3) + Fixed(p.descricao, 45) + Fixed(p.codigo, 8);
  if (p.tipo == 'E') return line + p.price;
  line += Fixed(p.pais, 7) + Fixed(p.ano, 4) + Fixed(p.observacao, 34) + Fixed(p.data, 10);
  line.resize(445, ' ');
  std::string price = p.price;
  price.insert(0, 8 - price.size(), ' ');
  return line + price;
}

void WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
  std::ofstream f(path, std::ios::binary);
  for (const auto& l : lines) f << l << "\r\n";
}

struct Reference {
  const char* file;
  std::vector<std::string> lines;
};

std::vector<Reference> ReferenceFiles(char brand) {
  std::vector<Reference> refs = {{"Tipos.txt", {}}, {"Linhas.txt", {}}, {"Montador.txt", {}}};
  for (int t = 1; t <= 9; ++t) refs[0].lines.push_back(std::to_string(t) + "Tipo " + std::to_string(t));
  for (int l = 1; l <= 40; ++l) refs[1].lines.push_back(Fixed(std::string(1, brand) + std::to_string(l), 4) + "Linha");
  for (const char* m : kMakers) refs[2].lines.push_back(Fixed(m, 3) + "Montadora " + m);
  return refs;
}

void WriteBrand(const fs::path& folder, char brand, const std::vector<Product>& products, bool factors) {
  fs::create_directories(folder);
  for (const Reference& r : ReferenceFiles(brand)) WriteLines(folder / r.file, r.lines);
  std::vector<std::string> a, i, e;
  for (const Product& p : products) (p.tipo == 'A' ? a : p.tipo == 'I' ? i : e).push_back(ProductLine(p));
  WriteLines(folder / "America.txt", a);
  WriteLines(folder / "Importa.txt", i);
  WriteLines(folder / "Especial.txt", e);
  if (factors) {
    std::vector<std::string> v;
    for (int l = 1; l <= 40; ++l) {
      v.push_back(" " + Fixed(std::string(1, brand) + std::to_string(l), 4) + std::string(16, ' ') + "1.1" +
                  std::to_string(l % 10));
    }
    WriteLines(folder / "v_preco.txt", v);
  }
}

// ---- the two contenders -----------------------------------------------------------

// One converted row, ready to bind, as the import stores it.
struct Row {
  char tipo;
  std::string linha, montadora, descricao, codigo, pais, ano, observacao, data;
  double preco;
};

std::string Utf8(const std::string& cp1252) {
  std::string out;
  for (unsigned char c : cp1252) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::vector<Row> BaselineRows(int count) {
  std::vector<Row> rows;
  const int half = count / 2;
  for (const auto& [brand, n, seed] : {std::tuple{'C', count - half, 1ULL}, std::tuple{'N', half, 2ULL}}) {
    for (const Product& p : MakeProducts(brand, n, seed)) {
      Row r{p.tipo, p.linha, p.montadora, Utf8(p.descricao), p.codigo, Utf8(p.pais), p.ano, Utf8(p.observacao), {},
            catalogue::BasePrice(std::atof(p.price.c_str()))};
      if (!p.data.empty()) r.data = p.data.substr(6, 4) + "-" + p.data.substr(3, 2) + "-" + p.data.substr(0, 2);
      rows.push_back(std::move(r));
    }
  }
  return rows;
}

void Check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    std::exit(3);
  }
}

Times Baseline(const fs::path& dir, int count) {
  const std::vector<Row> rows = BaselineRows(count);
  const fs::path db = dir / "Cromavel.mdb";
  const Clock start;
  catalogue::CreateCatalogue(QString::fromStdString(db.string()));
  sqlite3* h = nullptr;
  Check(sqlite3_open(db.c_str(), &h), h);
  Check(sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr), h);
  for (const char* table : {"Tipos", "Linhas", "Montadora"}) {
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(h, (std::string("INSERT INTO ") + table + " VALUES (?, ?)").c_str(), -1, &st, nullptr), h);
    for (const Reference& r : ReferenceFiles('C')) {
      if (std::string(r.file).substr(0, 3) != std::string(table).substr(0, 3)) continue;
      for (const std::string& l : r.lines) {
        sqlite3_bind_text(st, 1, l.data(), std::min<int>(static_cast<int>(l.size()), 4), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, l.data() + 1, static_cast<int>(l.size()) - 1, SQLITE_STATIC);
        Check(sqlite3_step(st), h);
        sqlite3_reset(st);
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_stmt* st = nullptr;
  Check(sqlite3_prepare_v2(h, "INSERT INTO Produtos VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &st, nullptr), h);
  for (const Row& r : rows) {
    auto text = [&](int i, const std::string& s) { sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_STATIC); };
    sqlite3_bind_text(st, 1, &r.tipo, 1, SQLITE_STATIC);
    text(2, r.linha);
    text(3, r.montadora);
    text(4, r.descricao);
    text(5, r.codigo);
    if (r.tipo != 'E') {
      text(6, r.pais);
      text(7, r.ano);
      text(8, r.observacao);
      text(9, r.data);
    } else {
      for (int i = 6; i <= 9; ++i) sqlite3_bind_null(st, i);
    }
    sqlite3_bind_double(st, 10, r.preco);
    Check(sqlite3_step(st), h);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  Check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
  Check(sqlite3_exec(h, ("VACUUM INTO '" + (dir / "CromNew.mdb").string() + "'").c_str(), nullptr, nullptr, nullptr), h);
  sqlite3_close(h);
  fs::rename(dir / "CromNew.mdb", db);
  return Elapsed(start);
}

// The catalogue of an earlier import, made once by the parent, that `import` and `copy`
// start from (with the description that import wrote beside it).
fs::path Previous(const fs::path& root) { return root / "previous" / "Cromavel.mdb"; }

// Puts the earlier catalogue in `dir`, or a new empty one, and waits until the disk has
// it, so the measured run does not pay for writing it.
void StartingCatalogue(const fs::path& dir, const fs::path& root, bool previous) {
  const fs::path db = dir / "Cromavel.mdb";
  if (previous) {
    // With the description that import left beside it, as a shop's catalogue has it.
    fs::copy_file(Previous(root), db);
    fs::path description = Previous(root);
    description += ".json";
    if (fs::exists(description)) fs::copy_file(description, dir / "Cromavel.mdb.json");
  } else {
    catalogue::CreateCatalogue(QString::fromStdString(db.string()));
  }
  ::sync();
}

Times Import(const fs::path& dir, const fs::path& exports) {
  const QString db = QString::fromStdString((dir / "Cromavel.mdb").string());
  host::PrivateProfile settings(QString::fromStdString((dir / "Tevra.ini").string()));
  bench::QuietView view(QString::fromStdString((exports / "Cromavel").string() + "/"),
                        QString::fromStdString((exports / "Nuvarel").string() + "/"), "import: ");
  const Clock start;
  catalogue::ImportRun run(view, settings, {db, QString::fromStdString((dir / "CromNew.mdb").string())});
  if (!run.Run()) std::exit(4);
  return Elapsed(start);
}

struct Measure {
  double seconds;
  double cpu;
  long maxRssKb;
};

// Runs this program again as `bench_import --child KIND COUNT ROOT`, a fresh process
// that reports its time and its peak resident memory.
Measure InChild(const char* kind, int count, const fs::path& root) {
  const std::string line =
      bench::RunSelf({"bench_import", "--child", kind, std::to_string(count), root.string()}, (kind + std::string(" run")).c_str());
  Measure m{};
  std::sscanf(line.c_str(), "%lf %lf %ld", &m.seconds, &m.cpu, &m.maxRssKb);
  return m;
}

// The `copy` child's two times: the copy (seconds, cpu) and the VACUUM INTO (as maxRssKb
// would not fit, they come back as two measures).
std::pair<Measure, Measure> CopyInChild(int count, const fs::path& root) {
  const std::string line =
      bench::RunSelf({"bench_import", "--child", "copy", std::to_string(count), root.string()}, "copy run");
  Measure copy{}, vacuum{};
  std::sscanf(line.c_str(), "%lf %lf %lf %lf", &copy.seconds, &copy.cpu, &vacuum.seconds, &vacuum.cpu);
  return {copy, vacuum};
}

// The copy kept before an import, then one VACUUM INTO of the same catalogue; prints
// the two times instead of one.
int CopyAgainstVacuum(const fs::path& dir, const fs::path& root) {
  StartingCatalogue(dir, root, true);
  const QString db = QString::fromStdString((dir / "Cromavel.mdb").string());
  const Clock copyStart;
  if (!catalogue::MakeBackup(db)) std::exit(8);
  const Times copy = Elapsed(copyStart);
  const fs::path vacuumed = dir / "Vacuum.mdb";
  const Clock vacuumStart;
  sqlite3* h = nullptr;
  Check(sqlite3_open(db.toUtf8().constData(), &h), h);
  Check(sqlite3_exec(h, ("VACUUM INTO '" + vacuumed.string() + "'").c_str(), nullptr, nullptr, nullptr), h);
  sqlite3_close(h);
  catalogue::SyncToDisk(QString::fromStdString(vacuumed.string()));
  const Times vacuum = Elapsed(vacuumStart);
  std::printf("%.6f %.6f %.6f %.6f\n", copy.wall, copy.cpu, vacuum.wall, vacuum.cpu);
  return 0;
}

int Child(const std::string& kind, int count, const fs::path& root) {
  const fs::path dir = root / kind;
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (kind == "copy") return CopyAgainstVacuum(dir, root);
  if (kind == "previous") {
    // The earlier import that the measured runs start from (its folder is Previous()'s).
    StartingCatalogue(dir, root, false);
    Import(dir, root / "exports");
    std::printf("0 0 0\n");
    return 0;
  }
  if (kind != "baseline") StartingCatalogue(dir, root, kind == "import");
  const Times t = kind == "baseline" ? Baseline(dir, count) : Import(dir, root / "exports");
  // The high-water mark of this process's own memory (the fork before exec would
  // otherwise count the parent's pages).
  long hwm = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) hwm = std::atol(line.c_str() + 6);
  }
  std::printf("%.6f %.6f %ld\n", t.wall, t.cpu, hwm);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--child") return Child(argv[2], std::atoi(argv[3]), argv[4]);
  const int count = argc > 1 ? std::atoi(argv[1]) : 200000;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const fs::path root = fs::temp_directory_path() / ("bench_import." + std::to_string(getpid()));
  fs::create_directories(root);
  const int half = count / 2;
  WriteBrand(root / "exports" / "Cromavel", 'C', MakeProducts('C', count - half, 1), false);
  WriteBrand(root / "exports" / "Nuvarel", 'N', MakeProducts('N', half, 2), true);
  std::uintmax_t bytes = 0;
  for (const auto& e : fs::recursive_directory_iterator(root / "exports")) {
    if (e.is_regular_file()) bytes += e.file_size();
  }
  std::printf("products: %d (%.1f MB of export files), rounds: %d\n", count, bytes / 1e6, rounds);

  InChild("previous", count, root);
  const char* const kinds[] = {"baseline", "import", "empty"};
  Measure best[3] = {{1e9, 1e9, 0}, {1e9, 1e9, 0}, {1e9, 1e9, 0}};
  Measure bestCopy{1e9, 1e9, 0}, bestVacuum{1e9, 1e9, 0};
  auto keep = [](Measure& b, const Measure& m) {
    b.seconds = std::min(b.seconds, m.seconds);
    b.cpu = std::min(b.cpu, m.cpu);
    b.maxRssKb = std::max(b.maxRssKb, m.maxRssKb);
  };
  for (int r = 0; r < rounds; ++r) {
    for (int which = 0; which < 3; ++which) {
      const Measure m = InChild(kinds[which], count, root);
      keep(best[which], m);
      std::printf("  round %d %-8s %7.3f s (cpu %.3f s)  peak RSS %6.1f MB\n", r + 1, kinds[which], m.seconds, m.cpu,
                  m.maxRssKb / 1024.0);
    }
    const auto [copy, vacuum] = CopyInChild(count, root);
    keep(bestCopy, copy);
    keep(bestVacuum, vacuum);
    std::printf("  round %d copy     %7.3f s (cpu %.3f s)  VACUUM INTO %7.3f s (cpu %.3f s)\n", r + 1, copy.seconds,
                copy.cpu, vacuum.seconds, vacuum.cpu);
  }
  const Measure& base = best[0];
  std::printf("baseline (bulk load + VACUUM INTO):                  %7.3f s  %9.0f rows/s\n", base.seconds,
              count / base.seconds);
  std::printf("import over the earlier catalogue (copy included):  %7.3f s  %9.0f rows/s  peak RSS %.1f MB\n",
              best[1].seconds, count / best[1].seconds, best[1].maxRssKb / 1024.0);
  std::printf("import into an empty catalogue:                      %7.3f s  %9.0f rows/s  peak RSS %.1f MB\n",
              best[2].seconds, count / best[2].seconds, best[2].maxRssKb / 1024.0);
  std::printf("ratio import / baseline: %.2f wall, %.2f cpu; into an empty catalogue %.2f wall, %.2f cpu "
              "(goal <= 0.70); peak RSS goal < 64 MB\n",
              best[1].seconds / base.seconds, best[1].cpu / base.cpu, best[2].seconds / base.seconds,
              best[2].cpu / base.cpu);
  std::printf("copy taken on purpose: %.3f s (cpu %.3f s); one VACUUM INTO of the same catalogue: %.3f s "
              "(cpu %.3f s); goal: copy <= VACUUM INTO\n",
              bestCopy.seconds, bestCopy.cpu, bestVacuum.seconds, bestVacuum.cpu);
  if (!std::getenv("BENCH_KEEP")) fs::remove_all(root);
  return 0;
}
