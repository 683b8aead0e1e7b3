#pragma once
// Windows code page 1252, the single-byte text of the brands' exports and of "Tevra.ini":
// Latin-1 with 27 printable characters (such as "€" and "Š") in the range 0x80..0x9F.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <string>

namespace host::Cp1252 {

// The character of one byte. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the control characters of the same number, as Windows does.
char16_t ToUnicode(unsigned char byte);

QString Decode(QByteArrayView bytes);

// Appends the UTF-8 form of `bytes` to `out`; the fast path for database text.
void AppendUtf8(QByteArrayView bytes, std::string& out);

// A character that the code page cannot hold becomes "?", as Windows' conversion does;
// `lossless` (when given) tells whether that happened.
QByteArray Encode(QStringView text, bool* lossless = nullptr);

// The upper-case form of a byte's character when the code page holds it, else the byte
// itself. Used to compare short codes without regard to case.
unsigned char ToUpper(unsigned char byte);

}  // namespace host::Cp1252
