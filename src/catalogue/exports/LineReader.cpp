#include "catalogue/exports/LineReader.h"

#include <QFile>
#include <cstring>

#include "catalogue/pricing/BrFormat.h"
#include "host/core/Platform.h"

namespace catalogue {
bool LineReader::Open(const QString& path, QString* error) {
  Close();
  file_.setFileName(path);
  if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    if (error) *error = file_.errorString();
    return false;
  }
  buffer_.resize(kBufferBytes);
  return true;
}

void LineReader::Close() {
  file_.close();
  pos_ = len_ = 0;
  pendingLf_ = false;
  carry_.clear();
  tooLong_ = 0;
  error_.clear();
}

void LineReader::SkipTooLongLine() {
  if (tooLong_ == 0) return;
  tooLong_ = 0;
  error_.clear();
}

bool LineReader::Fill() {
  // After an error nothing more is read, not even what the buffer still holds.
  if (HasError()) return false;
  if (pos_ < len_) return true;
  if (!file_.isOpen()) return false;
  const qint64 n = file_.read(buffer_.data(), static_cast<qint64>(buffer_.size()));
  if (n < 0) {
    error_ = file_.errorString();
    return false;
  }
  pos_ = 0;
  len_ = n;
  return n > 0;
}

void LineReader::SkipPendingLineFeed() {
  // Still pending while nothing can be read: a reader that goes on after a line refused
  // as too long skips its line feed then.
  if (!pendingLf_ || !Fill()) return;
  if (buffer_[pos_] == '\n') ++pos_;
  pendingLf_ = false;
}

bool LineReader::AtEnd() {
  SkipPendingLineFeed();
  return !Fill();
}

bool LineReader::ReadLine(QByteArrayView* line) {
  SkipPendingLineFeed();
  if (!Fill()) return false;
  carry_.clear();
  tooLong_ = 0;
  bool carrying = false;
  qint64 length = 0;  // of the whole line, also the part past the limit
  for (;;) {
    const char* start = buffer_.data() + pos_;
    const auto* cr = static_cast<const char*>(std::memchr(start, '\r', len_ - pos_));
    const qsizetype take = cr ? cr - start : len_ - pos_;
    if (cr && !carrying) {
      // The whole line sits in the buffer: hand it out without copying.
      *line = QByteArrayView(start, take);
      pos_ += take + 1;
      pendingLf_ = true;
      return true;
    }
    const qsizetype room = kMaxLineBytes - static_cast<qsizetype>(carry_.size());
    carry_.append(start, static_cast<size_t>(qMin(take, qMax<qsizetype>(room, 0))));
    carrying = true;
    length += take;
    pos_ += take;
    if (cr) {
      ++pos_;
      pendingLf_ = true;
      break;
    }
    if (!Fill()) {
      if (HasError()) return false;
      break;  // the last line has no break
    }
  }
  if (length > kMaxLineBytes) {
    // Read to its end, so that reading can go on with the next line.
    tooLong_ = length;
    error_ = QStringLiteral("a linha tem %1 bytes, mais que o limite de %2 bytes por linha, e não foi lida")
                 .arg(FormatCount(length), FormatCount(kMaxLineBytes));
    return false;
  }
  *line = QByteArrayView(carry_.data(), static_cast<qsizetype>(carry_.size()));
  return true;
}

bool IsReadableFile(const QString& path) { return host::platform::IsReadableRegularFile(path); }

}  // namespace catalogue
