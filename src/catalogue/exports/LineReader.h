#pragma once
// Reads an export text file line by line with the exports' rules: a carriage return ends
// a line, a line feed right after it is skipped, a line feed alone is part of the text.
// Lines come back as raw bytes, so columns are cut on bytes before any decoding. The
// file is streamed through a fixed buffer, whatever its size.
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <string>
#include <vector>

namespace catalogue {

class LineReader {
 public:
  // Longer lines are cut to this many bytes (the rest of the line is skipped), so one
  // broken file cannot take all the memory.
  static constexpr qsizetype kMaxLineBytes = 1 << 20;
  // Bytes read from the file at a time.
  static constexpr qsizetype kBufferBytes = 256 * 1024;

  LineReader() = default;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool Open(const QString& path, QString* error = nullptr);
  void Close();

  // The next line without its break. False at the end of the file, or on a read error
  // (then HasError()). The bytes stay valid until the next ReadLine() or AtEnd().
  bool ReadLine(QByteArrayView* line);

  // True when no byte is left to read, as tested after each record.
  bool AtEnd();

  bool HasError() const { return !error_.isEmpty(); }
  const QString& ErrorString() const { return error_; }

 private:
  // Makes sure the buffer holds unread bytes, reading more when it is used up; false at
  // the end of the file or on an error.
  bool Fill();
  void SkipPendingLineFeed();

  QFile file_;
  std::vector<char> buffer_;
  qsizetype pos_ = 0;
  qsizetype len_ = 0;
  bool pendingLf_ = false;  // the last line ended with CR; a LF right after it is skipped
  std::string carry_;       // a line that runs over the end of the buffer
  QString error_;
};

// True when `path` is a regular file that can be opened for reading: the probe of an
// export file before anything is touched. A pipe or a device of that name is refused
// without waiting on it.
bool IsReadableFile(const QString& path);

}  // namespace catalogue
