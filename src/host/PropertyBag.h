#pragma once
// The persisted property set of one control instance in a form design: keyed values
// (int, bool, string, font, picture) whose keys match without regard to case. A value
// equal to its key's default is left out when written, and a missing key reads as
// the default the reader gives.
#include <QFont>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "host/Picture.h"

namespace host {

class PropertyBag {
 public:
  // The stored value, or `def` when the key is absent.
  QVariant ReadProperty(const QString& key, const QVariant& def = {}) const;
  // Stores `value`; when `def` is given and equals `value`, the key is left out
  // (and an earlier value under it removed). An invalid `def` means never left out.
  void WriteProperty(const QString& key, const QVariant& value, const QVariant& def = {});

  bool Contains(const QString& key) const;
  void Remove(const QString& key);
  void Clear() { entries_.clear(); }
  bool IsEmpty() const { return entries_.empty(); }
  // Keys in the order they were first written, with the spelling of that write.
  QStringList Keys() const;

  // JSON form used in form-design files. Fonts and pictures are objects:
  // {"font": {...}} and {"picture": {...}}.
  QJsonObject ToJson() const;
  static PropertyBag FromJson(const QJsonObject& json);

  // Value helpers shared by every control's reader and writer.
  static QVariant FontValue(const QFont& font) { return QVariant::fromValue(font); }
  static QVariant PictureValue(const PictureRef& picture) { return QVariant::fromValue(picture); }
  static PictureRef ToPicture(const QVariant& value);
  // A stored integer: numbers (colours written unsigned keep their 32-bit pattern) and
  // texts that read as integers. Anything else is a value of the wrong type: false.
  static bool ToInt32(const QVariant& value, int32_t* out);
  static bool IsPicture(const QVariant& value);
  static bool IsFont(const QVariant& value);

  static QJsonObject FontToJson(const QFont& font);
  static QFont FontFromJson(const QJsonObject& json);

 private:
  struct Entry {
    QString key;
    QVariant value;
  };
  const Entry* Find(const QString& key) const;
  std::vector<Entry> entries_;
};

// True when two property values are equal for the purpose of leaving out a default
// (pictures compare by identity, none equal to none).
bool SameValue(const QVariant& a, const QVariant& b);

}  // namespace host
