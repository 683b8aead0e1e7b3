#pragma once
// The settings file of the Tevra suite ("Tevra.ini") read and written with the rules of
// Windows' private profile functions: "[section]" lines and "key=value" lines, section and
// key matched without regard to case, a value cut to the reader's buffer, every other
// line of the file kept on a write, text in code page 1252.
#include <QList>
#include <QString>
#include <QStringView>
#include <utility>

#include "host/core/Platform.h"

namespace host {

class PrivateProfile {
 public:
  // `path` empty means the suite's settings file where this system keeps it
  // (platform::SuiteSettingsFile).
  explicit PrivateProfile(QString path = {});
  // A file whose writes go to `file.redirected` once its folder refuses them, as Windows
  // redirects the suite's 32-bit programs.
  explicit PrivateProfile(platform::SettingsFile file);

  // The file read, and written unless its folder refuses a write and there is a place to
  // redirect it to; after such a write, that place.
  const QString& Path() const { return path_; }

  // The value of `key` in `section`, or `def` when the file, the section or the key is
  // missing (a default loses its trailing blanks). At most `bufferSize` - 1 characters
  // are returned, like a reader with a buffer of `bufferSize` characters.
  QString GetString(QStringView section, QStringView key, const QString& def, int bufferSize) const;

  // Sets `key` in `section`, adding the section or the key when missing. The file is
  // replaced in one step, so a failed write leaves the old file as it was. A write that
  // the file's folder refuses goes to the redirected file (the old contents with the
  // change), which is read and written from then on. Refused, with the reason in `error`
  // and the file untouched: line breaks in any of the three texts (they would add lines
  // of their own), a character that code page 1252 cannot hold (it would be read back as
  // "?"), and a file that exists but cannot be read (rewriting it would lose the rest).
  bool WriteString(QStringView section, QStringView key, QStringView value, QString* error = nullptr);

  // Several keys of one section in one rewrite of the file, each as WriteString would
  // set it, in order.
  bool WriteStrings(QStringView section, const QList<std::pair<QString, QString>>& entries,
                    QString* error = nullptr);

 private:
  QString path_;
  QString redirected_;
};

}  // namespace host
