/*
 * Keeps a control's stored properties as an ordered list of key/value pairs whose keys match
 * without regard to case. WriteProperty stores only values that differ from the given default, so
 * the bag holds what the design changed. ReadProperty returns the default for anything absent.
 * ToJson and FromJson carry the list to and from the design file, with fonts and pictures wrapped
 * in tagged objects and numbers folded into 32-bit integers where they fit. SameValue decides what
 * counts as equal for the default check.
 */
#include "host/PropertyBag.h"

#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <limits>

namespace host {

namespace {
bool KeyEquals(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
const QString kFontTag = QStringLiteral("font");
const QString kPictureTag = QStringLiteral("picture");
}  // namespace

// A linear search that returns the first match; the pointer points into entries_ and is
// invalidated by any later insert or erase.
const PropertyBag::Entry* PropertyBag::Find(const QString& key) const {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return KeyEquals(e.key, key); });
  return it == entries_.end() ? nullptr : &*it;
}

QVariant PropertyBag::ReadProperty(const QString& key, const QVariant& def) const {
  const Entry* e = Find(key);
  return e ? e->value : def;
}

void PropertyBag::WriteProperty(const QString& key, const QVariant& value, const QVariant& def) {
  // A value equal to the default is not stored: WriteProperty("Enabled", true, true) removes any
  // Enabled entry. With an invalid default the value is always stored.
  if (def.isValid() && SameValue(value, def)) {
    Remove(key);
    return;
  }
  // The existing entry keeps its first spelling of the key; only the value changes.
  if (auto* e = const_cast<Entry*>(Find(key))) {
    e->value = value;
    return;
  }
  entries_.push_back({key, value});
}

bool PropertyBag::Contains(const QString& key) const { return Find(key) != nullptr; }

void PropertyBag::Remove(const QString& key) {
  std::erase_if(entries_, [&](const Entry& e) { return KeyEquals(e.key, key); });
}

QStringList PropertyBag::Keys() const {
  QStringList keys;
  for (const auto& e : entries_) keys << e.key;
  return keys;
}

bool PropertyBag::IsPicture(const QVariant& value) { return value.metaType() == QMetaType::fromType<PictureRef>(); }
bool PropertyBag::IsFont(const QVariant& value) { return value.metaType() == QMetaType::fromType<QFont>(); }

PictureRef PropertyBag::ToPicture(const QVariant& value) {
  return IsPicture(value) ? value.value<PictureRef>() : nullptr;
}

bool PropertyBag::ToInt32(const QVariant& v, int32_t* out) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
      bool ok = false;
      const qlonglong n = v.toLongLong(&ok);
      // Accepts both the signed and the unsigned 32-bit range and keeps the bit pattern:
      // 0x8000000F (2147483663) becomes -2147483633, while 4294967296 fails.
      if (!ok || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<uint32_t>::max()) return false;
      *out = static_cast<int32_t>(static_cast<uint32_t>(n));
      return true;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
      // Rounds to the nearest integer in the default rounding mode (2.5 gives 2). Unlike integers,
      // doubles are accepted only in the signed range, and NaN fails the comparison.
      const double d = std::nearbyint(v.toDouble());
      if (!(d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())) return false;
      *out = static_cast<int32_t>(d);
      return true;
    }
    case QMetaType::QString: {
      bool ok = false;
      // Decimal text with surrounding spaces, such as " 12 ", is accepted; out-of-range or other
      // text fails and leaves *out untouched.
      const int n = v.toString().trimmed().toInt(&ok);
      if (ok) *out = n;
      return ok;
    }
    default:
      return false;
  }
}

bool SameValue(const QVariant& a, const QVariant& b) {
  // An invalid variant counts as a picture slot here, so a null picture equals an empty QVariant;
  // pictures otherwise match only by pointer identity.
  const bool pa = PropertyBag::IsPicture(a) || !a.isValid();
  const bool pb = PropertyBag::IsPicture(b) || !b.isValid();
  if (PropertyBag::IsPicture(a) || PropertyBag::IsPicture(b)) {
    if (!(pa && pb)) return false;
    return PropertyBag::ToPicture(a) == PropertyBag::ToPicture(b);
  }
  if (PropertyBag::IsFont(a) || PropertyBag::IsFont(b)) {
    return PropertyBag::IsFont(a) && PropertyBag::IsFont(b) && a.value<QFont>() == b.value<QFont>();
  }
  // Strings equal only strings, so "1" and the integer 1 count as different.
  if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
    return a.typeId() == b.typeId() && a.toString() == b.toString();
  return a == b;
}

QJsonObject PropertyBag::FontToJson(const QFont& font) {
  return QJsonObject{{QStringLiteral("name"), font.family()},
                     {QStringLiteral("size"), font.pointSizeF()},
                     {QStringLiteral("bold"), font.bold()},
                     {QStringLiteral("italic"), font.italic()},
                     {QStringLiteral("underline"), font.underline()},
                     {QStringLiteral("strikethrough"), font.strikeOut()},
                     {QStringLiteral("weight"), static_cast<int>(font.weight())}};
}

QFont PropertyBag::FontFromJson(const QJsonObject& json) {
  QFont font(json.value(QStringLiteral("name")).toString(QStringLiteral("MS Sans Serif")));
  const double size = json.value(QStringLiteral("size")).toDouble(8.25);
  // A missing or non-positive size falls back to 8.25 points.
  font.setPointSizeF(size > 0 ? size : 8.25);
  const int weight = json.value(QStringLiteral("weight")).toInt(0);
  // A stored weight overrides the bold flag and is clamped to 1 to 1000. Bold is read only when
  // the weight is missing or not positive.
  if (weight > 0)
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
  else
    font.setBold(json.value(QStringLiteral("bold")).toBool());
  font.setItalic(json.value(QStringLiteral("italic")).toBool());
  font.setUnderline(json.value(QStringLiteral("underline")).toBool());
  font.setStrikeOut(json.value(QStringLiteral("strikethrough")).toBool());
  return font;
}

QJsonObject PropertyBag::ToJson() const {
  QJsonObject json;
  for (const auto& e : entries_) {
    QJsonValue v;
    if (IsFont(e.value)) {
      v = QJsonObject{{kFontTag, FontToJson(e.value.value<QFont>())}};
    } else if (IsPicture(e.value)) {
      const PictureRef pic = ToPicture(e.value);
      v = pic ? QJsonValue(QJsonObject{{kPictureTag, PictureToJson(*pic)}}) : QJsonValue(QJsonValue::Null);
    } else if (e.value.typeId() == QMetaType::Bool) {
      v = e.value.toBool();
    } else if (e.value.typeId() == QMetaType::QString) {
      v = e.value.toString();
    } else if (e.value.typeId() == QMetaType::Double) {
      v = e.value.toDouble();  // as read, so a number out of range stays out of range
    } else if (e.value.canConvert<qint64>()) {
      v = static_cast<qint64>(e.value.toLongLong());
    } else {
      v = QJsonValue::fromVariant(e.value);
    }
    json.insert(e.key, v);
  }
  return json;
}

PropertyBag PropertyBag::FromJson(const QJsonObject& json) {
  PropertyBag bag;
  for (auto it = json.begin(); it != json.end(); ++it) {
    const QJsonValue v = it.value();
    QVariant value;
    if (v.isBool()) {
      value = v.toBool();
    } else if (v.isDouble()) {
      // Colours such as 0x8000000F may have been written unsigned; keep the 32-bit pattern.
      // A number that fits neither 32-bit form has no such pattern (and converting one
      // beyond 64 bits to an integer is undefined): it is kept as it is, so the readers'
      // type check refuses it and the property reads as its default.
      const double d = v.toDouble();
      // Truncates toward zero, then wraps into 32 bits: 4294967295 becomes -1 and 3.9 becomes 3.
      if (d > static_cast<double>(std::numeric_limits<int32_t>::min()) - 1 &&
          d < static_cast<double>(std::numeric_limits<uint32_t>::max()) + 1)
        value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<qint64>(d)));
      else
        value = d;
    } else if (v.isString()) {
      value = v.toString();
    } else if (v.isNull()) {
      // JSON null is how ToJson writes an empty picture, so it reads back as a null PictureRef.
      value = PictureValue(nullptr);
    } else if (v.isObject()) {
      const QJsonObject o = v.toObject();
      if (o.contains(kFontTag))
        value = FontValue(FontFromJson(o.value(kFontTag).toObject()));
      else if (o.contains(kPictureTag))
        value = PictureValue(PictureFromJson(o.value(kPictureTag).toObject()));  // bad data: none
      else
        value = o.toVariantMap();  // unknown shape: kept, and refused by the reader's type check
    } else {
      value = v.toVariant();
    }
    // Keys come straight from the object, so two that differ only in case are both kept, and Find
    // returns the first.
    bag.entries_.push_back({it.key(), value});
  }
  return bag;
}

}  // namespace host
