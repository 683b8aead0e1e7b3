#include "host/core/PrivateProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <optional>

#include "host/core/Cp1252.h"

namespace host {
namespace {

// One line of the file with the break that ended it, so a rewrite keeps both.
struct Line {
  QString text;
  QString ending;
};

// Splits the file's text into lines, each with the break that ended it.
void SplitLines(const QString& all, QList<Line>* lines) {
  qsizetype start = 0;
  while (start < all.size()) {
    qsizetype i = start;
    while (i < all.size() && all[i] != u'\r' && all[i] != u'\n') ++i;
    Line line{all.mid(start, i - start), {}};
    if (i < all.size()) {
      const qsizetype width = (all[i] == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n') ? 2 : 1;
      line.ending = all.mid(i, width);
      i += width;
    }
    lines->append(line);
    start = i;
  }
}

// The lines of the file; none for a missing file. False, with the reason, for a file that
// exists but cannot be read (no permission, a folder of that name, a disk error; on
// Windows also a file another program holds open), which is never a file without lines.
bool ReadLines(const QString& path, QList<Line>* lines, QString* error = nullptr) {
  QFile file(path);
  if (!file.exists()) return true;
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = file.readAll();
    if (file.error() == QFileDevice::NoError) {
      SplitLines(Cp1252::Decode(bytes), lines);
      return true;
    }
  }
  if (error) *error = file.errorString();
  return false;
}

// The name of a "[section]" line, or nothing for any other line.
std::optional<QString> SectionName(const QString& line) {
  const QString t = line.trimmed();
  if (!t.startsWith(u'[')) return std::nullopt;
  const qsizetype close = t.indexOf(u']');
  return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

// Splits a "key=value" line; comment lines and lines without "=" hold no key.
bool SplitKey(const QString& line, QString* key, QString* value) {
  const qsizetype eq = line.indexOf(u'=');
  if (eq < 0 || line.trimmed().startsWith(u';')) return false;
  *key = line.left(eq).trimmed();
  if (value) *value = line.mid(eq + 1).trimmed();
  return true;
}

bool Same(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool HasBreak(QStringView s) { return s.contains(u'\r') || s.contains(u'\n'); }

// The first character of `text` that code page 1252 cannot hold (a whole surrogate
// pair), or an empty text when it holds them all.
QString FirstOutsideCodePage(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    bool held = true;
    Cp1252::Encode(QStringView(text).sliced(i, 1), &held);
    if (!held) return text.mid(i, text[i].isHighSurrogate() ? 2 : 1);
  }
  return {};
}

// Replaces `path` by `text` in one step.
bool Save(const QString& path, const QString& text, QString* error) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(Cp1252::Encode(text));
    if (file.commit()) return true;
  }
  if (error) *error = file.errorString();
  return false;
}

}  // namespace

PrivateProfile::PrivateProfile(QString path)
    : PrivateProfile(path.isEmpty() ? platform::SuiteSettingsFile() : platform::SettingsFile{std::move(path), {}}) {}

PrivateProfile::PrivateProfile(platform::SettingsFile file)
    : path_(std::move(file.path)), redirected_(std::move(file.redirected)) {}

QString PrivateProfile::GetString(QStringView section, QStringView key, const QString& def,
                                  int bufferSize) const {
  QString result;
  bool found = false;
  bool inSection = false;
  QList<Line> lines;
  ReadLines(path_, &lines);  // a file that cannot be read gives the defaults, as a missing one does
  for (const Line& line : lines) {
    if (const auto name = SectionName(line.text)) {
      if (inSection) break;  // only the first section of that name is read
      inSection = Same(*name, section);
      continue;
    }
    QString k, v;
    if (inSection && SplitKey(line.text, &k, &v) && Same(k, key)) {
      // A value written in matching quotes is returned without them.
      if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) {
        v = v.mid(1, v.size() - 2);
      }
      result = v;
      found = true;
      break;
    }
  }
  if (!found) {
    result = def;
    while (result.endsWith(u' ')) result.chop(1);
  }
  const int room = qMax(0, bufferSize - 1);
  return result.size() > room ? result.left(room) : result;
}

bool PrivateProfile::WriteString(QStringView section, QStringView key, QStringView value, QString* error) {
  return WriteStrings(section, {{key.toString(), value.toString()}}, error);
}

namespace {

// Sets one key in the lines of a profile file.
void SetKey(QList<Line>& lines, QStringView section, QStringView key, QStringView value, const QString& newline) {
  const QString entry = key.trimmed().toString() + u'=' + value.toString();
  qsizetype sectionLine = -1;
  qsizetype lastEntry = -1;  // last non-blank line of the section
  qsizetype keyLine = -1;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (const auto name = SectionName(lines[i].text)) {
      if (sectionLine >= 0) break;
      if (Same(*name, section)) sectionLine = lastEntry = i;
      continue;
    }
    if (sectionLine < 0) continue;
    if (!lines[i].text.trimmed().isEmpty()) lastEntry = i;
    QString k;
    if (SplitKey(lines[i].text, &k, nullptr) && Same(k, key.trimmed())) {
      keyLine = i;
      break;
    }
  }
  if (!lines.isEmpty() && lines.back().ending.isEmpty()) lines.back().ending = newline;
  if (keyLine >= 0) {
    lines[keyLine].text = entry;
  } else if (sectionLine >= 0) {
    lines.insert(lastEntry + 1, Line{entry, newline});
  } else {
    lines.append(Line{u'[' + section.trimmed().toString() + u']', newline});
    lines.append(Line{entry, newline});
  }
}

}  // namespace

bool PrivateProfile::WriteStrings(QStringView section, const QList<std::pair<QString, QString>>& entries,
                                  QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  bool breaks = HasBreak(section);
  for (const auto& [key, value] : entries) breaks = breaks || HasBreak(key) || HasBreak(value);
  if (breaks) return fail(QStringLiteral("quebra de linha não é permitida em %1").arg(path_));
  // A character outside the code page would be written as "?" and read back as another
  // text: a folder saved so is a folder that no longer exists.
  QStringList texts = {section.toString()};
  for (const auto& [key, value] : entries) texts << key << value;
  for (const QString& text : texts) {
    if (const QString lost = FirstOutsideCodePage(text); !lost.isEmpty()) {
      return fail(QStringLiteral("\"%1\" tem o caractere \"%2\", que %3 não pode guardar (ele usa a página de "
                                 "código 1252)")
                      .arg(text, lost, QFileInfo(path_).fileName()));
    }
  }

  // A file that exists but cannot be read is not an empty one: rewriting it from nothing
  // would lose the other programs' settings.
  QList<Line> lines;
  QString why;
  if (!ReadLines(path_, &lines, &why)) {
    return fail(QStringLiteral("%1 existe mas não pôde ser lido (%2); ele não foi alterado, para não perder as "
                               "outras configurações que guarda")
                    .arg(QFileInfo(path_).fileName(), why));
  }
  const QString newline = lines.isEmpty() || lines.front().ending.isEmpty() ? QStringLiteral("\r\n")
                                                                             : lines.front().ending;
  for (const auto& [key, value] : entries) SetKey(lines, section, key, value, newline);

  QString text;
  for (const Line& line : lines) text += line.text + line.ending;

  if (Save(path_, text, &why)) return true;
  if (redirected_.isEmpty() || !Save(redirected_, text, nullptr)) return fail(why);
  path_ = std::exchange(redirected_, QString());
  return true;
}

}  // namespace host
