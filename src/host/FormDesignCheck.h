#pragma once
// The rules of a form design file, checked before a design is read: the layout of the
// JSON, the type of each key, and the stored settings of the two custom controls
// (docs/form-design.md describes them). A file that breaks a rule is refused with a
// Portuguese message that names the first wrong key, as a path such as
// controls[1].properties.TabHeight.
#include <QJsonObject>
#include <QString>

namespace host {

// Empty when `root` follows the rules; otherwise what is wrong, naming the key.
QString CheckFormDesign(const QJsonObject& root);

}  // namespace host
