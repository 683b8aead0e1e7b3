#pragma once
// The hash behind a catalogue's digest (CatalogueDigest.h) and the way each stored value
// enters it, shared by the digest read from a file and the digest taken as rows are
// written (WrittenDigest.h), so both give the same digest for the same rows.
#include <QByteArray>
#include <cstdint>
#include <cstring>

struct sqlite3_stmt;

namespace catalogue {

// Two independent 64-bit lanes over the stream of values; fast enough to run over a
// million products in a fraction of the time the engine takes to hand them out.
class DigestHasher {
 public:
  void Word(std::uint64_t w) {
    a_ = Rotl((a_ ^ (w * kP2)), 31) * kP1;
    b_ = Rotl(b_ + w * kP3, 27) * kP2 ^ a_;
    ++words_;
  }
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    Word(n);
    for (; n >= 8; n -= 8, p += 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      Word(w);
    }
    if (n) {
      std::uint64_t w = 0;
      std::memcpy(&w, p, n);
      Word(w);
    }
  }
  // One stored value, with its type.
  void Integer(std::int64_t v) { Word(std::uint64_t(v) ^ 0x1); }
  void Real(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    Word(bits ^ 0x2);
  }
  void Text(const void* utf8, std::size_t n) { Bytes(utf8, n); }
  void Blob(const void* data, std::size_t n) {
    Word(0x4);
    Bytes(data, n);
  }
  void Null() { Word(0x5); }
  // Column `column` of the current row of `st`.
  void Value(sqlite3_stmt* st, int column);
  QByteArray Hex() const {
    const std::uint64_t lanes[2] = {Finish(a_ ^ words_), Finish(b_ + words_ * kP3)};
    return QByteArray(reinterpret_cast<const char*>(lanes), sizeof lanes).toHex();
  }

 private:
  static constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ULL;
  static constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4FULL;
  static constexpr std::uint64_t kP3 = 0x165667B19E3779F9ULL;
  static std::uint64_t Rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
  static std::uint64_t Finish(std::uint64_t h) {
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
  }
  std::uint64_t a_ = 0x243F6A8885A308D3ULL, b_ = 0x13198A2E03707344ULL, words_ = 0;
};

}  // namespace catalogue
