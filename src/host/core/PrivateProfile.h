#pragma once
// The settings file of the Tevra suite ("Tevra.ini") read and written with the rules of
// Windows' private profile functions: "[section]" lines and "key=value" lines, section and
// key matched without regard to case, a value cut to the reader's buffer, every other
// line of the file kept on a write, text in code page 1252.
#include <QList>
#include <QString>
#include <QStringView>
#include <utility>

namespace host {

class PrivateProfile {
 public:
  // `path` empty means DefaultPath().
  explicit PrivateProfile(QString path = {});

  // $XDG_CONFIG_HOME/Tevra.ini when that variable holds an absolute folder, else
  // ~/.config/Tevra.ini.
  static QString DefaultPath();
  const QString& Path() const { return path_; }

  // The value of `key` in `section`, or `def` when the file, the section or the key is
  // missing (a default loses its trailing blanks). At most `bufferSize` - 1 characters
  // are returned, like a reader with a buffer of `bufferSize` characters.
  QString GetString(QStringView section, QStringView key, const QString& def, int bufferSize) const;

  // Sets `key` in `section`, adding the section or the key when missing. The file is
  // replaced in one step, so a failed write leaves the old file as it was. Refused, with
  // the reason in `error` and the file untouched: line breaks in any of the three texts
  // (they would add lines of their own), a character that code page 1252 cannot hold
  // (it would be read back as "?"), and a file that exists but cannot be read (rewriting
  // it would lose the rest of it).
  bool WriteString(QStringView section, QStringView key, QStringView value, QString* error = nullptr);

  // Several keys of one section in one rewrite of the file, each as WriteString would
  // set it, in order.
  bool WriteStrings(QStringView section, const QList<std::pair<QString, QString>>& entries,
                    QString* error = nullptr);

 private:
  QString path_;
};

}  // namespace host
