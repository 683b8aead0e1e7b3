#pragma once
// Reads one member of a zip archive (a workbook .xlsx is one), so that the document
// properties of an existing workbook can be read back before it is replaced.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <optional>

namespace catalogue {

// The uncompressed bytes of the member `name` of the zip archive on `zip` (stored or
// deflated), or nothing when `zip` is no zip archive, has no such member, or the member
// is larger than `maxSize` or damaged.
std::optional<QByteArray> ReadZipMember(QIODevice& zip, const QString& name, qint64 maxSize = 1 << 20);

}  // namespace catalogue
