/*
 * Reads one member of a zip archive from a seekable device, without an unzip library. It finds the
 * end record, reads the central directory that record points to, and walks the entries for an
 * exact name. It then follows the entry to its local header and returns the stored bytes or the
 * inflated deflate data. Any malformed record, a size over maxSize, a method other than stored or
 * deflate, or a missing name gives nullopt.
 */
#include "catalogue/reporting/ZipMember.h"

#include <zlib.h>

#include <algorithm>

namespace catalogue {
namespace {

// Zip numbers are little-endian: the bytes 0x34 0x12 read as 0x1234.
quint32 U16(const QByteArray& b, qsizetype at) {
  return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8;
}
quint32 U32(const QByteArray& b, qsizetype at) { return U16(b, at) | U16(b, at + 2) << 16; }

constexpr quint32 kEndOfDirectory = 0x06054b50, kDirectoryEntry = 0x02014b50, kLocalHeader = 0x04034b50;

std::optional<QByteArray> Inflate(const QByteArray& packed, qint64 size) {
  // The output buffer is sized to the size the directory declares.
  QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
  z_stream z{};
  // Raw deflate: a zip member has neither zlib's header nor its checksum.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&z, Z_FINISH);
  // Data that would inflate past that size runs out of room and fails here, as does data that ends
  // short of it.
  const bool whole = rc == Z_STREAM_END && z.total_out == static_cast<uLong>(size);
  inflateEnd(&z);
  return whole ? std::optional<QByteArray>(out) : std::nullopt;
}

}  // namespace

std::optional<QByteArray> ReadZipMember(QIODevice& zip, const QString& name, qint64 maxSize) {
  const qint64 length = zip.size();
  // 22 bytes is an end record with no comment, the smallest possible archive.
  if (length < 22) return std::nullopt;
  // The end record closes the archive, after a comment of at most 64 KiB.
  const qint64 tailStart = std::max<qint64>(0, length - 22 - 0xFFFF);
  if (!zip.seek(tailStart)) return std::nullopt;
  const QByteArray tail = zip.read(length - tailStart);
  qsizetype end = -1;
  // The scan goes backwards from the last place a 22-byte record fits, so the signature nearest
  // the end wins.
  for (qsizetype at = tail.size() - 22; at >= 0; --at) {
    if (U32(tail, at) == kEndOfDirectory) {
      end = at;
      break;
    }
  }
  if (end < 0) return std::nullopt;
  // Offsets 12 and 16 of the end record hold the directory's size and its start.
  const quint32 directorySize = U32(tail, end + 12), directoryOffset = U32(tail, end + 16);
  // A directory claimed to run past the end of the file is rejected before it is read.
  if (qint64(directoryOffset) + directorySize > length || !zip.seek(directoryOffset)) return std::nullopt;
  const QByteArray directory = zip.read(directorySize);
  const QByteArray wanted = name.toUtf8();
  // Each entry is 46 fixed bytes followed by its name, extra field and comment. The walk stops at
  // the end of the directory or at the first bytes that are not an entry.
  for (qsizetype at = 0; at + 46 <= directory.size() && U32(directory, at) == kDirectoryEntry;) {
    const quint32 method = U16(directory, at + 10), packedSize = U32(directory, at + 20),
                  size = U32(directory, at + 24), nameLength = U16(directory, at + 28),
                  extraLength = U16(directory, at + 30), commentLength = U16(directory, at + 32),
                  localOffset = U32(directory, at + 42);
    // Names compare as exact UTF-8 bytes, letter case included.
    if (directory.mid(at + 46, nameLength) == wanted) {
      // Both sizes are checked against maxSize before anything is read or allocated.
      if (size > maxSize || packedSize > maxSize || (method != 0 && method != 8)) return std::nullopt;
      if (!zip.seek(localOffset)) return std::nullopt;
      const QByteArray local = zip.read(30);
      if (local.size() != 30 || U32(local, 0) != kLocalHeader) return std::nullopt;
      // The local header's own name and extra lengths at offsets 26 and 28 are used, because they
      // may differ from the directory entry's.
      if (!zip.seek(qint64(localOffset) + 30 + U16(local, 26) + U16(local, 28))) return std::nullopt;
      const QByteArray packed = zip.read(packedSize);
      if (packed.size() != qsizetype(packedSize)) return std::nullopt;
      // Method 0 is stored: the packed bytes are the member itself and must match its declared
      // size.
      if (method == 0) return packed.size() == qsizetype(size) ? std::optional<QByteArray>(packed) : std::nullopt;
      return Inflate(packed, size);
    }
    at += 46 + nameLength + extraLength + commentLength;
  }
  return std::nullopt;
}

}  // namespace catalogue
