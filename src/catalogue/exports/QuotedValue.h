#pragma once
// A value from an export line or a user's input, quoted for a message: at most
// kQuotedValueChars characters of it, and control characters written as escapes, so a
// broken line can neither flood a message box nor send raw control bytes to a terminal.
#include <QString>
#include <QStringView>

namespace catalogue {

inline constexpr qsizetype kQuotedValueChars = 60;

// `"value"`, or `"first 60 characters…"` when longer; a tab, line feed or carriage
// return reads \t, \n, \r, any other control character \xHH (C0 and DEL) or \uHHHH (C1).
QString QuotedValue(QStringView value);

}  // namespace catalogue
