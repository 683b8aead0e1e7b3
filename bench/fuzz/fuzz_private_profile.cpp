// Fuzzes the settings file ("Tevra.ini"): a file holding arbitrary bytes is read, one
// key is written into it, and the file is read back. Besides crash-freedom it checks:
//  - a value read with a buffer of n characters has at most n - 1 of them;
//  - a write is refused exactly when a name or the value holds a line break or a
//    character that code page 1252 cannot hold;
//  - for well-formed names, the value read back is the value written, as the file can
//    hold it (code page 1252, blanks around it dropped, matching quotes removed);
//  - for well-formed names, every other key keeps the value it had before the write;
//  - a text that the code page holds encodes and decodes to itself.
#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "FuzzSupport.h"
#include "host/core/Cp1252.h"
#include "host/core/PrivateProfile.h"

namespace {

// A name or value from the input: most as code page 1252 (what the file holds), some as
// UTF-8, to reach characters the code page lacks.
QString TakeText(FuzzedDataProvider& in, size_t maxBytes) {
  const bool utf8 = in.ConsumeIntegralInRange<int>(0, 3) == 0;
  const std::string bytes = in.ConsumeRandomLengthString(maxBytes);
  const QByteArray raw = QByteArray::fromStdString(bytes);
  return utf8 ? QString::fromUtf8(raw) : host::Cp1252::Decode(raw);
}

bool HasBreak(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

bool Lossless(const QString& s) {
  bool lossless = false;
  host::Cp1252::Encode(s, &lossless);
  return lossless;
}

// Names that mean the same in a "[section]" line or a "key=value" line once written:
// no blanks around them, no character that the line syntax gives a meaning to, all in
// the code page.
bool PlainSection(const QString& s) {
  return !s.isEmpty() && s == s.trimmed() && !s.contains(u']') && !HasBreak(s) && Lossless(s);
}
bool PlainKey(const QString& s) {
  return !s.isEmpty() && s == s.trimmed() && !s.contains(u'=') && !s.startsWith(u'[') && !s.startsWith(u';') &&
         !HasBreak(s) && Lossless(s);
}

// What reading gives back for a value written: the file's code page, blanks trimmed, a
// pair of matching quotes removed.
QString AsReadBack(const QString& value) {
  QString v = host::Cp1252::Decode(host::Cp1252::Encode(value)).trimmed();
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) v = v.mid(1, v.size() - 2);
  return v;
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const QString section = TakeText(in, 24);
  const QString key = TakeText(in, 24);
  const QString value = TakeText(in, 64);
  const QString otherSection = TakeText(in, 24);
  const QString otherKey = TakeText(in, 24);
  const int bufferSize = in.ConsumeIntegralInRange<int>(-1, 80);
  const std::string file = in.ConsumeRemainingBytesAsString();

  // The code page round trip that every read and write relies on.
  const QString decoded = host::Cp1252::Decode(QByteArray::fromStdString(file));
  bool lossless = false;
  const QByteArray encoded = host::Cp1252::Encode(decoded, &lossless);
  FUZZ_CHECK(lossless && encoded == QByteArray::fromStdString(file), QStringLiteral("Cp1252"));

  static const QString path = fuzz::ScratchPath("Tevra.ini");
  fuzz::WriteFile(path, QByteArray::fromStdString(file));
  host::PrivateProfile profile(path);

  const QString cut = profile.GetString(section, key, value, bufferSize);
  FUZZ_CHECK(cut.size() <= qMax(0, bufferSize - 1), QString::number(cut.size()));
  const QString before = profile.GetString(otherSection, otherKey, QStringLiteral("\x01none"), 1 << 20);

  QString error;
  const bool written = profile.WriteString(section, key, value, &error);
  const bool holdable = !(HasBreak(section) || HasBreak(key) || HasBreak(value)) && Lossless(section) &&
                        Lossless(key) && Lossless(value);
  FUZZ_CHECK(written == holdable, error);
  if (!written) return 0;

  // A name the line syntax cannot hold ("a]b", "k=v") is written as another name; the
  // properties below are about names it can hold.
  if (!PlainSection(section) || !PlainKey(key)) return 0;
  {
    const QString read = profile.GetString(section, key, QStringLiteral("\x01none"), 1 << 20);
    FUZZ_CHECK(read == AsReadBack(value), QStringLiteral("[%1] %2: wrote \"%3\", read \"%4\"")
                                              .arg(section, key, value, read));
  }
  if (!(SameName(section, otherSection) && SameName(key, otherKey))) {
    const QString after = profile.GetString(otherSection, otherKey, QStringLiteral("\x01none"), 1 << 20);
    FUZZ_CHECK(after == before, QStringLiteral("[%1] %2 was \"%3\", now \"%4\"").arg(otherSection, otherKey, before, after));
  }
  return 0;
}
