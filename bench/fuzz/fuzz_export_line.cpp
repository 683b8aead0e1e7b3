// Fuzzes the reading of a brand's export: the line reader on a file holding the input,
// the fixed columns of a product line, the price reader with the pricing steps, the
// pt-BR number and date readers, the line factor and the code-page decoding.
// Besides crash-freedom it checks, for every input:
//  - the lines equal those of a plain in-memory split with the same rules (a carriage
//    return ends a line, a line feed right after it is skipped), also when a line runs
//    across the end of the reader's buffer, and a line past the reader's limit is
//    refused whole;
//  - a column lies inside its line and is no longer than asked; a trimmed text has no
//    spaces at its ends;
//  - a read price is a finite number and each rounding gives a finite value within half
//    a cent of its input that rounds to itself again;
//  - a date that reads is a real calendar date whose ISO form reads back as the same date;
//  - a pt-BR number written back with FormatBrNumber reads back as the same number;
//  - the fast UTF-8 decoding of code page 1252 matches the general one.
#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "catalogue/pricing/BrLocale.h"
#include "catalogue/exports/ExportLine.h"
#include "catalogue/exports/LineReader.h"
#include "catalogue/pricing/Pricing.h"
#include "host/core/Cp1252.h"

using namespace catalogue;

namespace {

QString Show(QByteArrayView bytes) { return QString::fromLatin1(bytes.toByteArray().toHex(' ')); }

// The lines of `content` by the exports' rules, computed the obvious way; nothing for a
// line longer than the reader takes, which it refuses.
std::vector<std::optional<QByteArray>> SplitLines(const QByteArray& content) {
  std::vector<std::optional<QByteArray>> lines;
  qsizetype i = 0;
  while (i < content.size()) {
    const qsizetype cr = content.indexOf('\r', i);
    const qsizetype end = cr < 0 ? content.size() : cr;
    if (end - i > LineReader::kMaxLineBytes) {
      lines.push_back(std::nullopt);
    } else {
      lines.push_back(content.mid(i, end - i));
    }
    if (cr < 0) break;
    i = cr + 1;
    if (i < content.size() && content[i] == '\n') ++i;
  }
  return lines;
}

void CheckColumn(QByteArrayView line, qsizetype start, qsizetype length) {
  const QByteArrayView c = Column(line, start, length);
  if (!c.isEmpty()) {
    FUZZ_CHECK(c.data() >= line.data() && c.data() + c.size() <= line.data() + line.size(), Show(line));
    FUZZ_CHECK(c.data() == line.data() + start - 1, Show(line));
  }
  if (length >= 0) FUZZ_CHECK(c.size() <= length, Show(line));
  const QByteArrayView t = TrimSpaces(c);
  FUZZ_CHECK(t.isEmpty() || (t.front() != ' ' && t.back() != ' '), Show(c));
  // The decoding of the import's hot path agrees with the general one.
  std::string utf8;
  host::Cp1252::AppendUtf8(t, utf8);
  FUZZ_CHECK(QByteArray::fromStdString(utf8) == host::Cp1252::Decode(t).toUtf8(), Show(t));
}

void CheckRounding(double value) {
  FUZZ_CHECK(std::isfinite(value), QString::number(value));
  const double r = RoundPrice(value);
  FUZZ_CHECK(std::isfinite(r), QString::number(value, 'g', 17));
  if (std::fabs(value) < 1e12) {
    // Half a cent, plus what the 15-digit step may move the value.
    FUZZ_CHECK(std::fabs(r - value) <= 0.005 + std::fabs(value) * 1e-13 + 1e-12, QString::number(value, 'g', 17));
    FUZZ_CHECK(RoundPrice(r) == r, QString::number(value, 'g', 17));
  }
}

void CheckPrice(QByteArrayView text) {
  const auto price = ReadNumericPrefix(AsStringView(text));
  if (!price) return;
  FUZZ_CHECK(!std::isnan(*price) && std::isfinite(*price), Show(text));
  CheckRounding(*price);
  const double base = BasePrice(*price);
  CheckRounding(base);
  FUZZ_CHECK(std::isfinite(FactorPrice(base, 1.15f)), Show(text));
}

void CheckDate(QByteArrayView text) {
  const auto date = ParseBrDate(AsStringView(text));
  if (!date) return;
  FUZZ_CHECK(date->ToQDate().isValid(), Show(text));
  char iso[10];
  date->ToIso(iso);
  const auto again = ParseBrDate(std::string_view(iso, sizeof iso));
  FUZZ_CHECK(again && again->year == date->year && again->month == date->month && again->day == date->day,
             Show(text));
}

void CheckNumber(QByteArrayView text) {
  const auto number = ParseBrNumber(AsStringView(text));
  if (!number) return;
  FUZZ_CHECK(std::isfinite(*number), Show(text));
  const std::string written = FormatBrNumber(*number);
  const auto again = ParseBrNumber(written);
  FUZZ_CHECK(again && *again == *number, Show(text) + QStringLiteral(" -> ") + QString::fromStdString(written));
}

void CheckFactor(QByteArrayView text) {
  const auto factor = ParseLineFactor(AsStringView(text));
  if (factor) FUZZ_CHECK(std::isfinite(*factor), Show(text));
}

// The steps of one product line, as the import takes them.
void CheckLine(QByteArrayView line) {
  static const qsizetype kColumns[][2] = {{1, 4}, {5, 3}, {8, 45}, {53, 8}, {61, 7}, {68, 4},
                                          {72, 34}, {106, 10}, {446, 8}, {61, -1}, {2, 4}, {22, 5}};
  for (const auto& c : kColumns) CheckColumn(line, c[0], c[1]);
  CheckDate(Column(line, 106, 10));
  CheckPrice(Column(line, 446, 8));
  CheckPrice(Column(line, 61));
  CheckFactor(Column(line, 22, 5));
  // Short lines are read whole as well, so the readers see every shape of text.
  if (line.size() <= 64) {
    CheckDate(line);
    CheckPrice(line);
    CheckNumber(line);
    CheckFactor(line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // One input in four is placed so that the end of the reader's first buffer falls
  // inside it, `shift` bytes after its start, behind a first line of filler.
  const bool shifted = size >= 2 && data[0] % 4 == 0;
  if (shifted) {
    const qsizetype shift = data[1];
    content.prepend('\r');
    content.prepend(QByteArray(LineReader::kBufferBytes - 1 - shift, 'x'));
  }
  static const QString path = fuzz::ScratchPath("export.txt");
  fuzz::WriteFile(path, content);

  LineReader reader;
  QString error;
  if (!reader.Open(path, &error)) fuzz::Fail("open", error);
  const std::vector<std::optional<QByteArray>> expected = SplitLines(content);
  size_t n = 0;
  QByteArrayView line;
  while (!reader.AtEnd()) {
    const bool read = reader.ReadLine(&line);
    FUZZ_CHECK(n < expected.size(), QStringLiteral("extra line %1").arg(n));
    if (!expected[n]) {
      // Refused whole, never cut to a shorter line; reading goes on after it.
      FUZZ_CHECK(!read && reader.TooLongLine() > LineReader::kMaxLineBytes, QStringLiteral("line %1").arg(n));
      reader.SkipTooLongLine();
      ++n;
      continue;
    }
    FUZZ_CHECK(read, reader.ErrorString());
    FUZZ_CHECK(line == *expected[n], QStringLiteral("line %1").arg(n));
    if (!(shifted && n == 0)) CheckLine(line);  // the filler is not worth checking
    ++n;
  }
  FUZZ_CHECK(!reader.HasError(), reader.ErrorString());
  FUZZ_CHECK(n == expected.size(), QStringLiteral("%1 lines, %2 expected").arg(n).arg(expected.size()));
  return 0;
}
