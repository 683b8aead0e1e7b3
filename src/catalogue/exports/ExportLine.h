#pragma once
// Fixed columns of an export line, counted in bytes from 1.
#include <QByteArrayView>

namespace catalogue {

// `length` bytes from position `start` (1-based), fewer when the line is shorter, all
// the rest when `length` is negative; empty when the line ends before `start`.
inline QByteArrayView Column(QByteArrayView line, qsizetype start, qsizetype length = -1) {
  if (start - 1 >= line.size()) return {};
  const QByteArrayView rest = line.sliced(start - 1);
  return (length < 0 || length >= rest.size()) ? rest : rest.first(length);
}

// Without its leading and trailing space characters (spaces only, not other blanks).
inline QByteArrayView TrimSpaces(QByteArrayView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return text.sliced(begin, end - begin);
}

inline std::string_view AsStringView(QByteArrayView bytes) {
  return {bytes.data(), static_cast<size_t>(bytes.size())};
}

}  // namespace catalogue
