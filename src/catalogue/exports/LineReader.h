#pragma once
// Reads an export text file line by line with the exports' rules: a carriage return ends
// a line, a line feed right after it is skipped, a line feed alone is part of the text.
// Lines come back as raw bytes, so columns are cut on bytes before any decoding. The
// file is streamed through a fixed buffer, whatever its size.
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

namespace catalogue {

class LineReader {
 public:
  // The longest line read. A longer one is never a record (no export line comes near
  // it): it is skipped to its end, so one broken file cannot take all the memory, and
  // refused rather than cut, so it never becomes a shortened row.
  static constexpr qsizetype kMaxLineBytes = 1 << 20;
  // Bytes read from the file at a time.
  static constexpr qsizetype kBufferBytes = 256 * 1024;
  static_assert(kBufferBytes <= kMaxLineBytes, "a line handed out from the buffer is never too long");

  LineReader() = default;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool Open(const QString& path, QString* error = nullptr);
  void Close();

  // The next line without its break. False at the end of the file, on a read error, or
  // for a line longer than kMaxLineBytes (then HasError(), with the line's length in
  // ErrorString(), and TooLongLine()). The bytes stay valid until the next ReadLine() or
  // AtEnd().
  bool ReadLine(QByteArrayView* line);

  // The length in bytes of the line that the last ReadLine() refused as too long; 0
  // when it refused none.
  qint64 TooLongLine() const { return tooLong_; }
  // Goes on after a line refused as too long: the next ReadLine() reads the line after
  // it. For a reader that reports such a line and keeps reading (the check); the import
  // stops at it, as at any refused row.
  void SkipTooLongLine();

  // True when no byte is left to read, as tested after each record.
  bool AtEnd();

  // How far the reader is through its file: the bytes handed out or skipped so far, and
  // the file's size (for a share of the file read).
  qint64 BytesConsumed() const { return file_.isOpen() ? file_.pos() - (len_ - pos_) : 0; }
  qint64 FileSize() const { return file_.isOpen() ? file_.size() : 0; }
  // The lines of the whole file, guessed from `linesRead` and the share of its bytes they
  // took (never fewer than `linesRead`); 0 before anything was read. A progress maximum.
  qint64 EstimatedLines(qint64 linesRead) const {
    const qint64 consumed = BytesConsumed();
    if (consumed <= 0 || linesRead <= 0) return 0;
    return std::max(linesRead, (linesRead * FileSize() + consumed - 1) / consumed);
  }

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
  qint64 tooLong_ = 0;
  QString error_;
};

// True when `path` is a regular file that can be opened for reading: the probe of an
// export file before anything is touched. A pipe or a device of that name is refused
// without waiting on it.
bool IsReadableFile(const QString& path);

}  // namespace catalogue
