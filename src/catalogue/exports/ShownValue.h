#pragma once
// A value from an export or the catalogue as it is quoted to a user, in a report or a
// message: control characters escaped ("\x0D"), a backslash doubled, and at most 60
// characters (or `maxChars`; -1 for no limit), the last one "…" when the value was cut. Raw bytes never reach a
// terminal or a spreadsheet this way.
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace catalogue {

inline constexpr qsizetype kShownValueChars = 60;

QString ShownValue(QStringView text, qsizetype maxChars = kShownValueChars);
// Export bytes in code page 1252.
QString ShownCp1252(QByteArrayView bytes);

// True for a byte that decodes to a control character in code page 1252: C0, DEL and
// the five bytes the code page leaves undefined.
bool IsControlByte(unsigned char byte);

// The position of the first byte at or after `from` that may be a control byte: below
// 0x20, 0x7F or 0x80-0x9F (a superset of IsControlByte); the size when there is none.
// Every line of an export is looked at this way, sixteen bytes at a time.
qsizetype NextSuspectByte(QByteArrayView bytes, qsizetype from = 0);
// The position of the first control byte, or -1.
qsizetype FirstControlByte(QByteArrayView bytes);

}  // namespace catalogue
