#include "catalogue/check/ExportCheck.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <optional>
#include <utility>

#include "catalogue/check/ExpectedChanges.h"
#include "catalogue/check/ExportShape.h"
#include "catalogue/check/NotAnExport.h"
#include "catalogue/exports/SourceFolders.h"
#include "catalogue/pricing/BrFormat.h"
#include "catalogue/pricing/BrLocale.h"
#include "catalogue/store/Database.h"
#include "catalogue/exports/ExportLine.h"
#include "catalogue/run/ImportView.h"
#include "catalogue/exports/LineReader.h"
#include "catalogue/pricing/Pricing.h"
#include "catalogue/exports/ProductRow.h"
#include "catalogue/exports/ReferenceRow.h"
#include "catalogue/store/CrashPoint.h"
#include "catalogue/store/Schema.h"
#include "catalogue/exports/ShownValue.h"
#include "catalogue/store/Table.h"
#include "catalogue/store/WrittenDigest.h"
#include "catalogue/run/Texts.h"
#include "host/core/Cp1252.h"

namespace catalogue {
namespace {

// A product code (at most eight bytes) as a number; nothing for a code with a NUL byte,
// which would read like a shorter one.
std::optional<quint64> CodeKey(QByteArrayView code) {
  quint64 key = 0;
  for (const char c : code) {
    if (c == 0) return std::nullopt;
    key = (key << 8) | static_cast<unsigned char>(c);
  }
  return key;
}

QString Reason(const QString& why) { return ShownValue(why, -1); }

// "12,5O", "1O.50": a letter right after a digit, where a zero was meant more often than not.
bool HasLetterAmongDigits(QByteArrayView text) {
  for (qsizetype i = 1; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (std::isalpha(c) && std::isdigit(static_cast<unsigned char>(text[i - 1]))) return true;
    if (std::isdigit(c) && std::isalpha(static_cast<unsigned char>(text[i - 1]))) return true;
  }
  return false;
}

struct ProductFile {
  QByteArray tipo;
  QString name;
  QString quem;  // in the import's title: "Importando produtos <quem> ..."
};
const ProductFile kProductFiles[] = {{"A", QStringLiteral("America.txt"), QStringLiteral("América do Sul")},
                                     {"I", QStringLiteral("Importa.txt"), QStringLiteral("Importados")},
                                     {"E", QStringLiteral("Especial.txt"), QStringLiteral("Especiais")}};

// The import's title of a reference table.
QString ReferenceTitle(const ReferenceFile& ref) {
  if (&ref == &kTiposFile) return QStringLiteral("Importando tipos ...");
  if (&ref == &kLinhasFile) return QStringLiteral("Importando linhas ...");
  return QStringLiteral("Importando montadoras ...");
}

// The bytes of line `number` (1-based) of `path`, read again: a row refused on the
// writing thread is known only some rows after it was read.
QByteArray LineAt(const QString& path, qint64 number) {
  LineReader reader;
  if (number < 1 || !reader.Open(path)) return {};
  QByteArrayView line;
  for (qint64 at = 1; !reader.AtEnd(); ++at) {
    if (!reader.ReadLine(&line)) {
      if (reader.TooLongLine() == 0) return {};
      reader.SkipTooLongLine();
      if (at == number) return {};
      continue;
    }
    if (at == number) return line.toByteArray();
  }
  return {};
}

// About how many lines a product file has, from its size (a little more, rather than less).
qsizetype ExpectedLines(const QString& path, bool special) {
  return static_cast<qsizetype>(QFileInfo(path).size() / (special ? 64 : 400)) + 16;
}

// Product code (as CodeKey, never 0) to the first line it is on. Exports list their
// codes in ascending order as a rule: a code above every one seen so far is new and goes
// at the end of a sorted list, with no lookup; a code below it is searched in that list
// and in a hash table (open addressing) of the codes that came out of order.
class CodeLines {
 public:
  // Starts a file of about `expected` lines. The memory of the last file is used again:
  // fresh memory costs more than the lookups.
  void Reset(qsizetype expected) {
    ascending_.clear();
    ascending_.reserve(static_cast<size_t>(std::max<qsizetype>(expected, 0)));
    slots_.clear();
    used_ = 0;
  }
  // The line the code was first on; 0 the first time (the code is then taken as on `line`).
  qint64 FirstOrAdd(quint64 key, qint64 line) {
    if (ascending_.empty() || key > ascending_.back().first) {
      ascending_.emplace_back(key, line);
      return 0;
    }
    const auto at = std::lower_bound(ascending_.begin(), ascending_.end(), std::pair<quint64, qint64>{key, 0});
    if (at != ascending_.end() && at->first == key) return at->second;
    return OutOfOrder(key, line);
  }

 private:
  qint64 OutOfOrder(quint64 key, qint64 line) {
    if (used_ * 2 >= slots_.size()) Grow();
    const size_t mask = slots_.size() - 1;
    for (size_t at = (key * 0x9E3779B97F4A7C15ull) >> 20 & mask;; at = (at + 1) & mask) {
      auto& [k, first] = slots_[at];
      if (k == key) return first;
      if (k == 0) {
        k = key;
        first = line;
        ++used_;
        return 0;
      }
    }
  }
  void Grow() {
    std::vector<std::pair<quint64, qint64>> old(std::max<size_t>(slots_.size() * 2, 64), {0, 0});
    old.swap(slots_);
    used_ = 0;
    for (const auto& [k, first] : old) {
      if (k != 0) OutOfOrder(k, first);
    }
  }
  std::vector<std::pair<quint64, qint64>> ascending_;
  std::vector<std::pair<quint64, qint64>> slots_;
  size_t used_ = 0;
};

}  // namespace

struct ExportCheck::State {
  QString database;
  ImportView* progress = nullptr;
  Titles titles = Titles::Checking;
  Sink sink;
  CheckSummary* summary = nullptr;
  ReadNotes* notes = nullptr;
  Database* work = nullptr;  // where the rows go
  // The judgement of the products against the catalogue, taken as they are written.
  std::unique_ptr<JudgeAsWritten> judge;
  QString unusable;          // why the catalogue could not be used, if it could not
  bool barNext = false;      // the next finding reported stops the run (Stop)
  CodeLines codes;           // the product codes of the file being read

  // The shape of the file being read: its layout, how it ends, the lines that do not fit.
  // A line that does not fit is reported when the next one is read, so that a last line
  // that is cut short is reported once, as the cut.
  struct Shape {
    bool active = false;
    LayoutTally tally;
    struct Pending {
      qint64 number = 0;
      ShapeFault fault = ShapeFault::None;
      qsizetype length = 0;
      QString shown;
    } pending;
  } shape;
  ExportLayout referenceLayout;  // the layout of the reference file being read
  // A line that does not fit its layout says nothing through its fields, which are cut
  // from the wrong places: only the layout finding and a row the catalogue would refuse
  // (the import stops there) are reported for it.
  qint64 misfitLine = 0;

  // The user asked the progress view to stop (a window closed during the check): the
  // check ends at the row it is on, and its summary is left unfinished.
  bool cancelled = false;
  bool Stopped(qint64 number, const LineReader& reader) {
    if (!progress) return false;
    progress->SetMensagem(static_cast<int>(number));
    TellExpectedRows(*progress, reader, number);
    cancelled = cancelled || progress->CancelRequested();
    return cancelled;
  }

  // The file being checked: the last one started.
  FileSummary& Current() { return summary->files.back(); }

  void Report(Finding f) {
    f.bars = f.bars || BarsImport(f.kind) || std::exchange(barNext, false);
    if (f.line > 0 && f.line == misfitLine && f.kind != FindingKind::LayoutMismatch &&
        f.kind != FindingKind::CutShort && f.kind != FindingKind::RefusedRow) {
      return;
    }
    FileSummary& file = Current();
    f.file = file.file;
    ++summary->findings;
    if (f.losesData) ++summary->losing;
    if (f.bars) ++summary->barring;
    file.Add(f);
    if (sink) sink(f);
  }
  void Report(qint64 line, qsizetype first, qsizetype last, FindingKind kind, QString value, QString message,
              bool loses) {
    Report(Finding{{}, line, first, last, kind, std::move(value), std::move(message), loses});
  }
  FileSummary& StartFile(const QString& shown) {
    shape = {};
    misfitLine = 0;
    summary->files.push_back(FileSummary{});
    summary->files.back().file = shown;
    return summary->files.back();
  }
  // `importTitle`: the import's title of the file.
  void Title(const QString& shown, const QString& importTitle) {
    if (!progress) return;
    if (titles == Titles::Importing) progress->SetBusy(true);
    progress->SetTitulo(titles == Titles::Importing ? importTitle : QStringLiteral("Verificando %1 ...").arg(shown));
    progress->SetLabel(texts::kLendoRegistro);
    progress->ShowProgress();
  }
  // The first thing that leaves the work file short of a whole catalogue, in the
  // import's words; the reading goes on for the findings after it. The finding reported
  // next is what stops it: no one may import around it.
  void Stop(const QString& message) {
    if (notes->stop.isEmpty()) notes->stop = message;
    barNext = true;
  }
  void StopAtLine(qint64 line, const QString& why) {
    Stop(QStringLiteral("Erro na linha %1 do arquivo %2: %3.").arg(line).arg(Current().file, why));
  }
  // The file `shown` exists but would not open.
  void OpenFailed(const QString& shown, const QString& why) {
    Stop(QStringLiteral("Não foi possível abrir o arquivo %1: %2.").arg(shown, why));
    Report(0, 0, 0, FindingKind::ReadError, {}, QStringLiteral("o arquivo não pôde ser aberto: %1").arg(why), true);
  }
  // The catalogue refused the row of line `line` (`text`, as the export holds it).
  void RefusedRow(qint64 line, QByteArrayView text, const QString& why) {
    StopAtLine(line, why);
    Report(line, 0, 0, FindingKind::RefusedRow, ShownCp1252(text),
           QStringLiteral("o catálogo recusaria o registro: %1; a importação pararia nesta linha").arg(Reason(why)),
           true);
  }

  // Starts the summary of a file whose rows go to `tableName`, shows its title and opens the file
  // and the work file's table. False when either cannot be opened (the run cannot go on
  // to a whole catalogue), or when the file is no export at all.
  bool OpenRowFile(const QString& shown, const QString& importTitle, const QString& tableName,
                   const ExportLayout& layout, LineReader& reader, Table& table) {
    StartFile(shown).read = true;
    Title(shown, importTitle);
    if (!BeginShape(shown, layout)) return false;
    QString why;
    if (!reader.Open(shown, &why)) {
      OpenFailed(shown, why);
      return false;
    }
    if (!table.Open(*work, tableName, &why)) {
      Stop(QStringLiteral("Não foi possível gravar a tabela %1: %2.").arg(tableName, why));
      Report(0, 0, 0, FindingKind::UnusableCatalogue, {},
             QStringLiteral("a tabela %1 do catálogo não pôde receber as linhas deste arquivo: %2")
                 .arg(tableName, Reason(why)),
             true);
      return false;
    }
    return true;
  }

  // False for a file that is no text export at all (a PDF, a spreadsheet): its lines are
  // not read.
  bool BeginShape(const QString& path, const ExportLayout& layout) {
    const FileEnds ends = ReadFileEnds(path);
    shape.tally.Start(layout, ends);
    const std::optional<ForeignFile> document = ForeignDocument(path, ends, layout);
    shape.active = !document;
    if (document) {
      Report(0, 0, 0, document->kind, {}, document->message, true);
      notes->foreign.push_back(*document);
    }
    return shape.active;
  }
  // Whether line `number` fits its layout; one that does not is reported with the next line.
  bool LineFits(qint64 number, QByteArrayView line) {
    FlushMisfit();
    const ShapeFault fault = shape.tally.Add(number, line);
    if (fault == ShapeFault::None) return true;
    shape.pending = {number, fault, line.size(), ShownCp1252(line)};
    misfitLine = number;
    return false;
  }
  void FlushMisfit() {
    const Shape::Pending p = std::exchange(shape.pending, {});
    if (p.number == 0) return;
    Report(p.number, 0, 0, FindingKind::LayoutMismatch, p.shown,
           ShapeFaultText(p.fault, p.length, shape.tally.Layout()), true);
  }
  // After the last line: a cut last line, or a file most of whose lines do not fit.
  void EndShape() {
    if (!shape.active) return;
    const ExportLayout& layout = shape.tally.Layout();
    const qint64 lines = Current().linesRead;
    const LayoutTally::End end = shape.tally.Finish(lines);
    // The cut says why its line is short.
    const QString shown = end.cutWasMisfit ? std::exchange(shape.pending, {}).shown : QString();
    FlushMisfit();
    if (end.cut) {
      Report(end.lastLine, end.lastLength + 1, 0, FindingKind::CutShort, shown,
             !end.lastEndsWithBreak
                 ? QStringLiteral("a última linha não termina com quebra de linha: o arquivo parece cortado "
                                  "(cópia ou gravação interrompida)")
                 : QStringLiteral("a última linha tem %1 caracteres, menos que uma linha completa do arquivo de "
                                  "%2: o arquivo parece cortado (cópia ou gravação interrompida)")
                       .arg(end.lastLength)
                       .arg(layout.what),
             true);
    }
    if (const auto foreign = OutOfLayout(Current().file, end, lines, layout)) {
      Report(0, 0, 0, foreign->kind, {}, foreign->message, true);
      notes->foreign.push_back(*foreign);
    }
    shape.active = false;
  }

  void CheckCatalogue();
  void CheckBrands(const QString& cromavel, const QString& nuvarel);
  void CheckChanges();
  void JudgeRow(const Table& table, const ProductFields& fields, int brand);
  void CheckReference(const QString& folder, const ReferenceFile& ref);
  bool CheckFactors(const QString& folder, LineFactors* factors);
  void CheckProducts(const QString& folder, const ProductFile& pf, bool applyFactors, bool factorsKnown,
                     const LineFactors& factors);
  void ReadFailed(LineReader& reader, qint64 line) {
    StopAtLine(line, reader.ErrorString());
    Report(line, 0, 0, FindingKind::ReadError, {}, QStringLiteral("erro de leitura: %1").arg(reader.ErrorString()),
           true);
  }
  // A line longer than the reader takes: the import would stop at it, as at a row the
  // catalogue refuses. True when `reader` refused one; it is then counted and reported,
  // and reading goes on with the next line.
  bool RefusedTooLong(LineReader& reader, qint64* number) {
    if (reader.TooLongLine() == 0) return false;
    ++*number;
    ++Current().linesRead;
    StopAtLine(*number, reader.ErrorString());
    Report(*number, 0, 0, FindingKind::RefusedRow, {},
           QStringLiteral("%1; a importação pararia nesta linha").arg(reader.ErrorString()), true);
    reader.SkipTooLongLine();
    return true;
  }
  void ControlBytes(qint64 line, ColumnRange columns, QStringView field, QByteArrayView value) {
    const qsizetype at = FirstControlByte(value);
    if (at < 0) return;
    Report(line, columns.start, columns.length < 0 ? 0 : columns.start + columns.length - 1, FindingKind::ControlBytes,
           ShownCp1252(value),
           QStringLiteral("o campo %1 tem um caractere de controle (%2) que seria gravado no catálogo")
               .arg(field.toString(),
                    ShownValue(QString(QChar(host::Cp1252::ToUnicode(static_cast<unsigned char>(value[at])))))),
           false);
  }
};

ExportCheck::ExportCheck(QString database, ImportView* progress, Titles titles) : state_(std::make_unique<State>()) {
  state_->database = std::move(database);
  state_->progress = progress;
  state_->titles = titles;
}

ExportCheck::~ExportCheck() = default;

void ExportCheck::SetSink(Sink sink) { state_->sink = std::move(sink); }

void ExportCheck::SetUnusableCatalogue(const QString& why) { state_->unusable = why; }

bool ExportCheck::Cancelled() const { return state_->cancelled; }

// A catalogue that is not there is compared with nothing; the work file was made with
// the tables of a new one.
void ExportCheck::State::CheckCatalogue() {
  const QString name = QFileInfo(database).fileName();
  if (!unusable.isEmpty()) {
    StartFile(name);
    Report(0, 0, 0, FindingKind::UnusableCatalogue, {},
           unusable + QStringLiteral(" Os registros foram verificados com as tabelas de um catálogo novo."), true);
  } else if (!QFileInfo(database).isFile()) {
    StartFile(name);
    Report(0, 0, 0, FindingKind::MissingFile, {},
           texts::DatabaseMissing(name) + QStringLiteral(" Os registros foram verificados com as tabelas de um "
                                                         "catálogo novo."),
           true);
  }
}

void ExportCheck::State::CheckReference(const QString& folder, const ReferenceFile& ref) {
  const QString shown = FileInFolder(folder, ref.file);
  LineReader reader;
  Table table;
  referenceLayout = ReferenceLayout(ref);
  if (!OpenRowFile(shown, ReferenceTitle(ref), ref.table, referenceLayout, reader, table)) return;
  QString why;
  const int codigo = table.FieldIndex(u"Codigo");
  const int descricao = table.FieldIndex(u"Descricao");
  if (reader.AtEnd()) {
    if (reader.HasError()) return ReadFailed(reader, 0);
    Report(0, 0, 0, FindingKind::EmptyFile, {},
           QStringLiteral("o arquivo está vazio; a tabela %1 ficaria vazia").arg(ref.table), false);
    return;
  }
  const QByteArray crashName = ref.table.toLatin1();
  bool stopped = false;  // the import stops at its first refused row
  qint64 number = 0;
  QByteArrayView line;
  do {
    if (!reader.ReadLine(&line)) {
      if (!RefusedTooLong(reader, &number)) return ReadFailed(reader, number + 1);
      stopped = true;
      continue;
    }
    ++number;
    ++Current().linesRead;
    if (Stopped(number, reader)) return;
    const QByteArrayView code = ReferenceCode(line, ref.codeWidth);
    const QByteArrayView text = ReferenceDescription(line, ref.codeWidth);
    LineFits(number, line);
    if (line.size() <= ref.codeWidth) {
      Report(number, line.size() + 1, 0, FindingKind::ShortLine, ShownCp1252(line),
             QStringLiteral("a linha tem %1 caracteres; a descrição ficaria vazia").arg(line.size()), false);
    }
    ControlBytes(number, {1, ref.codeWidth}, QStringLiteral("Codigo"), code);
    ControlBytes(number, {ref.codeWidth + 1, -1}, QStringLiteral("Descricao"), text);
    table.AddNew();
    bool ok = true;
    for (const auto& [field, name, value, columns] :
         {std::tuple{codigo, QStringLiteral("Codigo"), code, ColumnRange{1, ref.codeWidth}},
          std::tuple{descricao, QStringLiteral("Descricao"), text, ColumnRange{ref.codeWidth + 1, -1}}}) {
      if (table.SetCp1252(field, value, &why)) continue;
      StopAtLine(number, why);
      ok = false;
      Report(number, columns.start, columns.length < 0 ? 0 : columns.start + columns.length - 1,
             FindingKind::RefusedField, ShownCp1252(value),
             QStringLiteral("o catálogo recusaria o campo %1: %2; a importação pararia nesta linha")
                 .arg(name, Reason(why)),
             true);
    }
    if (ok && !table.Update(&why)) {
      ok = false;
      RefusedRow(number, line, why);
    }
    stopped = stopped || !ok;
    if (!stopped) ++Current().rowsWritten;
    CrashPoint(crashName.constData(), static_cast<int>(number));
  } while (!reader.AtEnd());
  if (reader.HasError()) ReadFailed(reader, number + 1);
}

bool ExportCheck::State::CheckFactors(const QString& folder, LineFactors* factors) {
  const QString shown = FileInFolder(folder, QStringLiteral("v_preco.txt"));
  StartFile(shown);
  if (!IsReadableFile(shown)) {
    Report(0, 0, 0, FindingKind::MissingFile, {},
           QStringLiteral("sem este arquivo os produtos da Nuvarel ficariam com o preço base, sem fator de linha"),
           true);
    return false;
  }
  Current().read = true;
  Current().writesRows = false;
  Title(shown, texts::ProductsTitle(kProductFiles[0].quem));
  LineReader reader;
  if (!BeginShape(shown, FactorLayout())) return false;
  QString why;
  if (!reader.Open(shown, &why)) {
    OpenFailed(shown, why);
    return false;
  }
  QHash<quint64, std::pair<qint64, QByteArray>> first;  // line code -> its first line and factor text
  qint64 number = 0;
  QByteArrayView line;
  while (!reader.AtEnd()) {
    if (!reader.ReadLine(&line)) {
      if (RefusedTooLong(reader, &number)) continue;
      break;
    }
    ++number;
    ++Current().linesRead;
    LineFits(number, line);
    const FactorLine entry = ReadFactorLine(line);
    const quint64 key = LineKey(entry.code);
    const QString code = ShownCp1252(entry.code);
    ControlBytes(number, {2, 4}, QStringLiteral("código da linha"), entry.code);
    ControlBytes(number, {22, 5}, QStringLiteral("fator"), entry.text);
    if (const auto seen = first.constFind(key); seen != first.cend()) {
      const bool same = TrimSpaces(entry.text) == TrimSpaces(seen->second);
      Report(number, 2, 5, FindingKind::RepeatedFactor, code,
             QStringLiteral("a linha de produto %1 já tem fator na linha %2; vale o primeiro (%3)%4")
                 .arg(code)
                 .arg(seen->first)
                 .arg(ShownCp1252(TrimSpaces(seen->second)),
                      same ? QStringLiteral(", igual a este") : QStringLiteral(" e este é ignorado")),
             !same);
      continue;
    }
    const auto factor = ParseLineFactor(AsStringView(entry.text));
    first.insert(key, {number, entry.text.toByteArray()});
    factors->insert(key, factor);
    if (line.size() < 22) {
      Report(number, line.size() + 1, 26, FindingKind::ShortLine, ShownCp1252(line),
             QStringLiteral("a linha tem %1 caracteres e termina antes do fator (colunas 22-26); os produtos da "
                            "linha %2 ficariam com o preço base")
                 .arg(line.size())
                 .arg(code),
             false);
    } else if (!factor) {
      const bool blank = TrimSpaces(entry.text).isEmpty();
      Report(number, 22, 26, FindingKind::FactorNotNumber, ShownCp1252(entry.text),
             QStringLiteral("o fator da linha de produto %1 %2; os produtos dessa linha ficariam com o preço base")
                 .arg(code, blank ? QStringLiteral("está em branco") : QStringLiteral("não é um número")),
             !blank);
    }
  }
  if (reader.HasError()) ReadFailed(reader, number + 1);
  return true;
}

void ExportCheck::State::CheckProducts(const QString& folder, const ProductFile& pf, bool applyFactors,
                                       bool factorsKnown, const LineFactors& factors) {
  const QString shown = FileInFolder(folder, pf.name);
  const bool special = pf.tipo == "E";
  LineReader reader;
  Table table;
  if (!OpenRowFile(shown, texts::ProductsTitle(pf.quem), QStringLiteral("Produtos"), ProductLayout(special), reader,
                   table))
    return;
  QString why;
  const ProductFields fields = ProductFields::Find(table);
  const int brand = applyFactors ? 1 : 0;
  const char* const crashName = applyFactors ? "Produtos-Nuvarel" : "Produtos";
  const qsizetype priceStart = ProductColumns(kPreco, special).start;
  // About one code a line: room for all of them from the start.
  codes.Reset(ExpectedLines(shown, special));
  QHash<QByteArray, qint64> oddCodes;  // product code with a NUL byte -> its first line
  ProductRowNotes notes;
  bool stopped = false;
  qint64 number = 0;
  QByteArrayView line;
  auto columnsOf = [&](ProductField f) {
    const ColumnRange r = ProductColumns(f, special);
    return std::pair{r.start, r.length < 0 ? qsizetype{0} : r.start + r.length - 1};
  };
  auto valueOf = [&](ProductField f) {
    const ColumnRange r = ProductColumns(f, special);
    return Column(line, r.start, r.length);
  };
  // The rows are written on a second thread while the next lines are read and converted;
  // a row the catalogue refuses there is heard of some rows later (at an Update() or at
  // the Flush() of the file's end), and told with its own line.
  table.SetWriteBehind(true);
  auto refusedBehind = [&](const QString& reason, qint64 next) {
    const qint64 at = table.RefusedTag();
    RefusedRow(at, LineAt(shown, at), reason);
    // The rows from the refused one on were counted as they were handed over, and are
    // not written.
    Current().rowsWritten -= next - at;
    this->notes->products[static_cast<size_t>(brand)] -= next - at;
    stopped = true;
  };
  auto flush = [&] {
    if (!stopped && !table.Flush(&why)) refusedBehind(why, number + 1);
  };
  for (;;) {
    if (!reader.ReadLine(&line)) {
      if (RefusedTooLong(reader, &number)) {
        flush();
        stopped = true;
        continue;
      }
      flush();
      if (reader.HasError()) return ReadFailed(reader, number + 1);
      if (number == 0) {
        Report(0, 0, 0, FindingKind::EmptyFile, {},
               QStringLiteral("o arquivo está vazio; nenhum produto seria gravado a partir dele"), false);
      }
      return;
    }
    ++number;
    ++Current().linesRead;
    if (Stopped(number, reader)) return;

    LineFits(number, line);
    if (line.size() < priceStart) {
      // The first field that the line does not reach.
      ProductField missing = kPreco;
      for (int f = kLinha; f <= kPreco; ++f) {
        const ColumnRange r = ProductColumns(ProductField(f), special);
        if (r.start > line.size()) {
          missing = ProductField(f);
          break;
        }
      }
      Report(number, line.size() + 1, special ? 0 : columnsOf(kPreco).second, FindingKind::ShortLine, ShownCp1252(line),
             QStringLiteral("a linha tem %1 caracteres e termina antes da coluna %2 (%3); os campos a partir daí "
                            "ficariam vazios e o preço 0")
                 .arg(line.size())
                 .arg(ProductColumns(missing, special).start)
                 .arg(ProductFieldName(missing)),
             false);
    }
    // A line without a control byte has none in its fields.
    if (FirstControlByte(line) >= 0) {
      for (const ProductField f : {kLinha, kMontadora, kDescricao, kCodigo, kPais, kAno, kObservacao}) {
        if (ProductColumns(f, special).start == 0) continue;
        const auto [first, last] = columnsOf(f);
        ControlBytes(number, {first, last - first + 1}, ProductFieldName(f), TrimSpaces(valueOf(f)));
      }
    }
    const QByteArrayView code = TrimSpaces(valueOf(kCodigo));
    if (!code.isEmpty()) {
      qint64 first = 0;
      if (const auto key = CodeKey(code)) {
        first = codes.FirstOrAdd(*key, number);
      } else if (qint64& odd = oddCodes[code.toByteArray()]; odd != 0) {
        first = odd;
      } else {
        odd = number;
      }
      if (first != 0) {
        Report(number, 53, 60, FindingKind::RepeatedCode, ShownCp1252(code),
               QStringLiteral("o código %1 já aparece na linha %2 deste arquivo").arg(ShownCp1252(code)).arg(first),
               false);
      }
    }

    table.AddNew();
    notes.Clear();
    WriteProductRow(table, fields, pf.tipo, applyFactors, factors, line, &notes);

    for (int f = 0; f < kProductFieldCount; ++f) {
      if (!(notes.refused & (1u << f))) continue;
      // The product is written without the value; the run's closing note counts it.
      if (const int field = fields[ProductField(f)]; field >= 0 && field < table.FieldCount())
        ++this->notes->refusedValues[table.Field(field).name];
      const auto [first, last] = columnsOf(ProductField(f));
      Report(number, first, last, FindingKind::RefusedField,
             f == kTipo ? ShownCp1252(pf.tipo) : ShownCp1252(TrimSpaces(valueOf(ProductField(f)))),
             QStringLiteral("o catálogo recusaria o campo %1: %2; o campo ficaria vazio")
                 .arg(ProductFieldName(ProductField(f)), Reason(notes.why[static_cast<size_t>(f)])),
             true);
    }
    if (!special) {
      const QByteArrayView date = valueOf(kDataUltima);
      if (!notes.dateRead && !TrimSpaces(date).isEmpty()) {
        Report(number, 106, 115, FindingKind::InvalidDate, ShownCp1252(date),
               QStringLiteral("\"%1\" não é uma data válida (dia/mês/ano); o campo DataUltima ficaria vazio")
                   .arg(ShownCp1252(TrimSpaces(date))),
               true);
      }
    }
    const QByteArrayView priceText = valueOf(kPreco);
    const auto [priceFirst, priceLast] = columnsOf(kPreco);
    const bool blankPrice =
        std::all_of(priceText.begin(), priceText.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
    if (!notes.read) {
      Report(number, priceFirst, priceLast, FindingKind::PriceNotNumber, ShownCp1252(priceText),
             QStringLiteral("o preço não cabe em um número; o campo Preco ficaria vazio"), true);
    } else if (!blankPrice && !IsWholeNumber(AsStringView(priceText))) {
      Report(number, priceFirst, priceLast, FindingKind::PriceNotNumber, ShownCp1252(priceText),
             QStringLiteral("o preço %1; seria lido como %2 e o resto ignorado")
                 .arg(HasLetterAmongDigits(priceText) ? QStringLiteral("tem letras entre os algarismos (um O no "
                                                                       "lugar de um zero?)")
                                                      : QStringLiteral("não é um número"),
                      QString::fromStdString(FormatBrNumber(*notes.read))),
             true);
    } else if (const auto price = table.Number(fields[kPreco]); price && *price == 0) {
      Report(number, priceFirst, priceLast, FindingKind::PriceZero, ShownCp1252(priceText),
             blankPrice ? QStringLiteral("sem preço; o produto ficaria com preço R$ 0,00")
                        : QStringLiteral("o produto ficaria com preço R$ 0,00"),
             false);
    }
    if (factorsKnown && notes.factor == ProductRowNotes::Factor::NoEntry) {
      const QByteArrayView linha = TrimSpaces(valueOf(kLinha));
      Report(number, 1, 4, FindingKind::NoFactor, ShownCp1252(linha),
             QStringLiteral("a linha de produto %1 não tem fator em v_preco.txt; o produto ficaria com o preço base")
                 .arg(ShownCp1252(linha)),
             true);
    }
    if (!stopped) JudgeRow(table, fields, brand);
    if (!stopped && !table.Update(&why, number)) refusedBehind(why, number);
    if (!stopped) {
      ++Current().rowsWritten;
      ++this->notes->products[static_cast<size_t>(brand)];
    }
    CrashPoint(crashName, static_cast<int>(number));
    if (reader.AtEnd()) {
      flush();
      if (reader.HasError()) ReadFailed(reader, number + 1);
      return;
    }
  }
}

void ExportCheck::State::CheckBrands(const QString& cromavel, const QString& nuvarel) {
  const std::optional<ForeignFile> mixUp = BrandMixUp(cromavel, nuvarel);
  if (!mixUp) return;
  StartFile(mixUp->path);
  Report(0, 0, 0, mixUp->kind, {}, mixUp->message, true);
  notes->foreign.push_back(*mixUp);
}

void ExportCheck::State::JudgeRow(const Table& table, const ProductFields& fields, int brand) {
  if (!judge) return;
  // The values as they are bound, which the work file stores as they are where its
  // written digest stands (checked at the end).
  QByteArrayView key[3];
  const ProductField keyFields[3] = {kTipo, kLinha, kCodigo};
  for (int i = 0; i < 3; ++i) {
    const RowCell& cell = table.BoundCell(fields[keyFields[i]]);
    if (cell.state == RowCell::State::Text) {
      key[i] = QByteArrayView(cell.text.data(), static_cast<qsizetype>(cell.text.size()));
    } else if (cell.state != RowCell::State::Null && cell.state != RowCell::State::Unset) {
      return judge->GiveUp();  // a number in a key column: stored as the engine decides
    }
  }
  const RowCell& price = table.BoundCell(fields[kPreco]);
  std::optional<double> value;
  switch (price.state) {
    case RowCell::State::Real: value = price.real; break;
    case RowCell::State::Integer: value = static_cast<double>(price.integer); break;
    case RowCell::State::Text: return judge->GiveUp();
    default: break;
  }
  judge->Add(key[0], key[1], key[2], value, brand);
}

void ExportCheck::State::CheckChanges() {
  // A run that cannot swap its work file in changes nothing.
  summary->changes = {};
  const std::unique_ptr<JudgeAsWritten> asWritten = std::move(judge);
  if (!notes->Complete() || summary->CannotImport()) return;
  const std::array<std::int64_t, 2> written = {notes->products[0], notes->products[1]};
  // Taken as the rows were written where the work file vouches that it stored them as
  // they were handed over (no trigger, no default, no conversion of the engine's own);
  // else read back from it.
  const WrittenDigest* digest = work->Written();
  const std::optional<ExpectedChanges> judged =
      asWritten ? asWritten->Result(written, digest && !digest->Result().isEmpty()) : std::nullopt;
  QString why;
  summary->changes = judged ? *judged : JudgeWork(database, work->Handle(), written, &why);
  if (!why.isEmpty()) {
    // The new catalogue could not be read back: nothing says what it holds.
    StartFile(QFileInfo(database).fileName());
    Stop(QStringLiteral("Não foi possível ler o catálogo novo para compará-lo com o atual: %1.").arg(why));
    Report(0, 0, 0, FindingKind::UnusableCatalogue, {},
           QStringLiteral("o catálogo novo não pôde ser lido para a comparação com o atual: %1").arg(Reason(why)), true);
    return;
  }
  const ExpectedChanges& c = summary->changes;
  if (!c.compared) return;
  StartFile(QFileInfo(database).fileName());
  if (c.TooManyRemoved()) {
    Report(0, 0, 0, FindingKind::LargeChange, {},
           QStringLiteral("a importação excluiria %1 dos %2 produtos do catálogo (%3), mais que o limite de %4 %")
               .arg(FormatCount(c.removed), FormatCount(c.currentRows),
                    c.RemovedPerBrandKnown()
                        ? FormatPercent(c.RemovedPercent()).remove(u'+') + QStringLiteral("; ") + c.RemovedPerBrandText()
                        : FormatPercent(c.RemovedPercent()).remove(u'+'),
                    QString::number(ExpectedChanges::kRemovedShareLimit)),
           true);
  }
  for (const ExpectedChanges::Brand& b : c.brands) {
    if (!c.TooLargeMedian(b)) continue;
    Report(0, 0, 0, FindingKind::LargeChange, {},
           QStringLiteral("os preços da %1 mudariam %2 na mediana (%3 produtos com preço alterado), além do limite "
                          "de %4 % para mais ou para menos")
               .arg(b.name, FormatPercent(*b.medianPercent), FormatCount(b.changed),
                    QString::number(ExpectedChanges::kMedianLimit)),
           true);
  }
}

bool ExportCheck::Run(const QString& cromavel, const QString& nuvarel, Database& work, CheckSummary* summary,
                      ReadNotes* notes, QString* error) {
  State& s = *state_;
  *summary = {};
  *notes = {};
  s.cancelled = false;
  s.summary = summary;
  s.notes = notes;
  s.work = &work;
  s.CheckCatalogue();
  s.CheckBrands(cromavel, nuvarel);
  // The catalogue is read for the judgement while the exports are.
  s.judge = std::make_unique<JudgeAsWritten>(s.database);

  for (const bool first : {true, false}) {
    const QString& folder = first ? cromavel : nuvarel;
    const QString brand = first ? QStringLiteral("Cromavel") : QStringLiteral("Nuvarel");
    // The files each pass reads; a missing one leaves the run without a whole catalogue.
    QStringList probed = {QStringLiteral("Linhas.txt"), QStringLiteral("Montador.txt"), QStringLiteral("Importa.txt"),
                          QStringLiteral("America.txt"), QStringLiteral("Especial.txt")};
    if (first) probed.prepend(QStringLiteral("Tipos.txt"));
    auto noteMissing = [&](const QStringList& names) {
      notes->missing << QStringLiteral("Pasta da %1: %2\nFaltam: %3")
                            .arg(brand, folder.isEmpty() ? QStringLiteral("(nenhuma)") : folder,
                                 names.join(QStringLiteral(", ")));
    };
    // A folder that is not there is one finding, not one per file.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
      s.StartFile(folder);
      s.Report(0, 0, 0, FindingKind::MissingFolder, {},
               QStringLiteral("a pasta da %1 não existe; a importação pararia sem gravar nada").arg(brand), true);
      noteMissing(probed);
      continue;
    }
    QStringList missing;
    for (const QString& name : probed) {
      if (IsReadableFile(FileInFolder(folder, name))) continue;
      missing << name;
      s.StartFile(FileInFolder(folder, name));
      Finding f{{}, 0, 0, 0, FindingKind::MissingFile, {},
                QStringLiteral("o arquivo não existe ou não pode ser lido; sem ele a importação não pode ser feita"),
                true};
      f.bars = true;
      s.Report(std::move(f));
    }
    if (!missing.isEmpty()) noteMissing(missing);
    if (first) {
      for (const ReferenceFile* ref : {&kTiposFile, &kLinhasFile, &kMontadoraFile}) {
        if (missing.contains(ref->file)) continue;
        s.CheckReference(folder, *ref);
        s.EndShape();
        if (s.cancelled) break;
      }
    }
    LineFactors factors;
    const bool factorsKnown = !first && !s.cancelled && s.CheckFactors(folder, &factors);
    s.EndShape();
    for (const ProductFile& pf : kProductFiles) {
      if (missing.contains(pf.name) || s.cancelled) continue;
      s.CheckProducts(folder, pf, !first, factorsKnown, factors);
      s.EndShape();
    }
    if (s.cancelled) break;
  }
  if (s.cancelled) {
    if (error) *error = QStringLiteral("a leitura das exportações foi interrompida");
    return false;
  }
  s.CheckChanges();
  return true;
}

}  // namespace catalogue
