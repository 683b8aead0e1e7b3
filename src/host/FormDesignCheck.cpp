/*
 * Validates a parsed form design before anything is built from it: the root's keys, then each
 * control in order, then each control's properties against the keys and value types its class
 * reads. Every check returns an empty string to accept or a Portuguese message naming the dotted
 * path of the first wrong key, such as controls[2].properties.cFore, and the first error ends the
 * walk. A hash shared across all controls catches names that repeat without regard to case.
 */
#include "host/FormDesignCheck.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace host {

namespace {

// The value shapes a property may take; each key of a known class maps to one.
enum class Type { Integer, Boolean, Text, Font, Picture };

// The stored settings of the custom controls, by key (matched without regard to case,
// as the controls read them).
const QHash<QString, Type>& ButtonKeys() {
  // Built once on first use; keys are stored lower-case so the caller's key is folded the same way
  // before lookup.
  static const QHash<QString, Type> keys = [] {
    QHash<QString, Type> k;
    for (const char* key : {"CapAlign", "BackStyle", "Shape", "cFore", "cFHover", "cBHover", "LockHover", "cGradient",
                            "Gradient", "CapStyle", "Mode", "ImgAlign", "ImgSize", "cBack", "mPointer"})
      k.insert(QString::fromLatin1(key).toLower(), Type::Integer);
    // Boolean keys also accept whole numbers, as CheckValue shows.
    for (const char* key : {"Focus", "Value", "Enabled"}) k.insert(QString::fromLatin1(key).toLower(), Type::Boolean);
    k.insert(QStringLiteral("caption"), Type::Text);
    k.insert(QStringLiteral("font"), Type::Font);
    k.insert(QStringLiteral("image"), Type::Picture);
    k.insert(QStringLiteral("micon"), Type::Picture);
    return k;
  }();
  return keys;
}

// Only the fixed keys; the numbered per-tab keys are matched by pattern in TypeOfKey.
const QHash<QString, Type>& TabStripKeys() {
  static const QHash<QString, Type> keys = [] {
    QHash<QString, Type> k;
    for (const char* key : {"Alignment", "TabHeight", "BackColor", "ForeColor", "ForeColorActive", "ForeColorHot",
                            "FrameColor", "MaskColor", "SelectedTab", "NumberOfTabs"})
      k.insert(QString::fromLatin1(key).toLower(), Type::Integer);
    k.insert(QStringLiteral("font"), Type::Font);
    return k;
  }();
  return keys;
}

// The type of a key of a control of that class; false for a key the control never reads.
// Unknown classes keep whatever they stored (null type: anything goes).
bool TypeOfKey(const QString& className, const QString& key, Type* type, bool* anything) {
  *anything = false;
  // Keys are folded once here; class names below are also compared without regard to case.
  const QString lower = key.toLower();
  if (className.compare(QStringLiteral("BotaoXP2"), Qt::CaseInsensitive) == 0) {
    auto it = ButtonKeys().constFind(lower);
    if (it == ButtonKeys().constEnd()) return false;
    *type = *it;
    return true;
  }
  if (className.compare(QStringLiteral("xpFolioTab"), Qt::CaseInsensitive) == 0) {
    if (auto it = TabStripKeys().constFind(lower); it != TabStripKeys().constEnd()) {
      *type = *it;
      return true;
    }
    // One key of each kind per tab, numbered from 1 as the control writes them.
    static const QRegularExpression numbered(QStringLiteral("^(tabwidth|tabtext|tabpicture)[1-9][0-9]{0,8}$"));
    // The number must start with 1 to 9 and have at most nine digits, so tabwidth1 and TabText12
    // match while tabtext0 and tabwidth01 do not; no limit against the count of tabs is checked.
    const QRegularExpressionMatch m = numbered.match(lower);
    if (!m.hasMatch()) return false;
    const QString kind = m.captured(1);
    *type = kind == QLatin1String("tabwidth") ? Type::Integer : kind == QLatin1String("tabtext") ? Type::Text : Type::Picture;
    return true;
  }
  *anything = true;
  return true;
}

// Describes the value actually found, for the end of an error message; texts are cut to 40
// characters.
QString Found(const QJsonValue& v) {
  switch (v.type()) {
    case QJsonValue::Null: return QStringLiteral("nulo");
    case QJsonValue::Bool: return QStringLiteral("um valor lógico");
    case QJsonValue::Double: return QStringLiteral("o número %1").arg(v.toDouble());
    case QJsonValue::String: return QStringLiteral("o texto \"%1\"").arg(v.toString().left(40));
    case QJsonValue::Array: return QStringLiteral("uma lista");
    case QJsonValue::Object: return QStringLiteral("um objeto");
    default: return QStringLiteral("nada");
  }
}

// The message reads: chave "KEY": esperava EXPECTED, encontrou FOUND.
QString Wrong(const QString& key, const QString& expected, const QJsonValue& v) {
  return QStringLiteral("chave \"%1\": esperava %2, encontrou %3.").arg(key, expected, Found(v));
}

// Accepts only a finite JSON number with no fraction inside [low, high]; 3.0 passes, while 3.5 and
// the text "3" do not.
bool IsWhole(const QJsonValue& v, double low, double high) {
  if (!v.isDouble()) return false;
  const double d = v.toDouble();
  return std::isfinite(d) && d == std::floor(d) && d >= low && d <= high;
}

// A double holds every 32-bit integer exactly, so these bounds compare without rounding.
constexpr double kInt32Min = std::numeric_limits<int32_t>::min();
constexpr double kInt32Max = std::numeric_limits<int32_t>::max();
// Colours may be written unsigned (0x8000000F as 2147483663).
constexpr double kUint32Max = std::numeric_limits<uint32_t>::max();

QString CheckFont(const QString& key, const QJsonValue& v) {
  // toObject on a non-object gives an empty object, which is why v.isObject() is tested as well.
  const QJsonObject outer = v.toObject();
  // A font is wrapped in exactly one key, as {"font": {"name": "Verdana", "size": 8}}.
  if (!v.isObject() || outer.size() != 1 || !outer.value(QStringLiteral("font")).isObject())
    return Wrong(key, QStringLiteral("uma fonte ({\"font\": {...}})"), v);
  const QJsonObject font = outer.value(QStringLiteral("font")).toObject();
  // Every subkey is optional; a missing one passes, an unknown one is refused.
  for (auto it = font.begin(); it != font.end(); ++it) {
    const QString sub = QStringLiteral("%1.font.%2").arg(key, it.key());
    const QString name = it.key();
    if (name == QLatin1String("name")) {
      if (!it->isString() || it->toString().trimmed().isEmpty()) return Wrong(sub, QStringLiteral("o nome da fonte"), *it);
    } else if (name == QLatin1String("size")) {
      // The size must be above 0 and at most 2048: 0 is refused, 2048 accepted.
      if (!it->isDouble() || !(it->toDouble() > 0 && it->toDouble() <= 2048))
        return Wrong(sub, QStringLiteral("um tamanho em pontos entre 0 e 2048"), *it);
    } else if (name == QLatin1String("weight")) {
      if (!IsWhole(*it, 0, 1000)) return Wrong(sub, QStringLiteral("um peso inteiro de 0 a 1000"), *it);
    } else if (name == QLatin1String("bold") || name == QLatin1String("italic") || name == QLatin1String("underline") ||
               name == QLatin1String("strikethrough")) {
      if (!it->isBool()) return Wrong(sub, QStringLiteral("true ou false"), *it);
    } else {
      return QStringLiteral("chave \"%1\": uma fonte não tem esta chave.").arg(sub);
    }
  }
  return {};
}

QString CheckPicture(const QString& key, const QJsonValue& v) {
  // Null means no picture and is accepted before the shape is tested.
  if (v.isNull()) return {};  // no picture
  const QJsonObject outer = v.toObject();
  if (!v.isObject() || outer.size() != 1 || !outer.value(QStringLiteral("picture")).isObject())
    return Wrong(key, QStringLiteral("uma figura ({\"picture\": {...}}) ou null"), v);
  const QJsonObject picture = outer.value(QStringLiteral("picture")).toObject();
  for (auto it = picture.begin(); it != picture.end(); ++it) {
    const QString sub = QStringLiteral("%1.picture.%2").arg(key, it.key());
    if (it.key() == QLatin1String("kind")) {
      // A non-string kind converts to an empty text and is refused like any other unknown kind.
      const QString kind = it->toString();
      if (kind != QLatin1String("bitmap") && kind != QLatin1String("icon") && kind != QLatin1String("cursor"))
        return Wrong(sub, QStringLiteral("\"bitmap\", \"icon\" ou \"cursor\""), *it);
    } else if (it.key() == QLatin1String("png")) {
      // AbortOnBase64DecodingErrors makes any stray character fail the decode, and the decoded
      // bytes must then start with the PNG signature, so base64 of other data is refused.
      const auto decoded = QByteArray::fromBase64Encoding(it->toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
      if (!it->isString() || !decoded || !decoded.decoded.startsWith("\x89PNG\r\n\x1a\n"))
        return Wrong(sub, QStringLiteral("uma imagem PNG em base64"), *it);
    } else {
      return QStringLiteral("chave \"%1\": uma figura não tem esta chave.").arg(sub);
    }
  }
  // The png key is required; kind may be left out.
  if (!picture.contains(QStringLiteral("png")))
    return QStringLiteral("chave \"%1.picture\": falta a chave \"png\".").arg(key);
  return {};
}

QString CheckValue(const QString& key, Type type, const QJsonValue& v) {
  switch (type) {
    case Type::Integer: {
      // The controls also read a whole number written as text.
      bool textOk = false;
      // A text passes when its trimmed content parses as a signed int: " 12 " passes, "12.5" does
      // not, and "2147483663" fails as text although the same number passes.
      if (v.isString()) v.toString().trimmed().toInt(&textOk);
      // Numbers may run from the int32 minimum to the uint32 maximum, so 0x8000000F written as
      // 2147483663 passes and 4294967296 does not.
      if (IsWhole(v, kInt32Min, kUint32Max) || textOk) return {};
      return Wrong(key, QStringLiteral("um número inteiro"), v);
    }
    case Type::Boolean:
      // Booleans take true, false or a whole number in the signed 32-bit range, but no text.
      if (v.isBool() || IsWhole(v, kInt32Min, kInt32Max)) return {};
      return Wrong(key, QStringLiteral("true ou false"), v);
    case Type::Text:
      return v.isString() ? QString() : Wrong(key, QStringLiteral("um texto"), v);
    case Type::Font:
      return CheckFont(key, v);
    case Type::Picture:
      return CheckPicture(key, v);
  }
  return {};
}

QString CheckProperties(const QString& at, const QString& className, const QJsonValue& value) {
  if (!value.isObject()) return Wrong(at, QStringLiteral("um objeto com as propriedades"), value);
  const QJsonObject properties = value.toObject();
  // Comparing lower-case keys catches "Caption" beside "caption" in one object, which JSON treats
  // as two keys; the message names the spelling met first.
  QHash<QString, QString> seen;  // lower-case key -> spelling met first
  for (auto it = properties.begin(); it != properties.end(); ++it) {
    const QString key = QStringLiteral("%1.%2").arg(at, it.key());
    const QString lower = it.key().toLower();
    if (seen.contains(lower))
      return QStringLiteral("chave \"%1\": repete \"%2\" (as maiúsculas não distinguem as chaves).").arg(key, seen.value(lower));
    seen.insert(lower, it.key());
    // These defaults are overwritten whenever TypeOfKey accepts the key.
    Type type = Type::Text;
    bool anything = false;
    if (!TypeOfKey(className, it.key(), &type, &anything))
      return QStringLiteral("chave \"%1\": %2 não tem esta propriedade.").arg(key, className);
    // Keys of an unknown class skip the value check.
    if (anything) continue;
    if (QString error = CheckValue(key, type, *it); !error.isEmpty()) return error;
  }
  return {};
}

QString CheckControl(const QString& at, const QJsonValue& value, QHash<QString, QString>* names) {
  if (!value.isObject()) return Wrong(at, QStringLiteral("um objeto que descreve um controle"), value);
  const QJsonObject control = value.toObject();
  // Both keys must be present and non-blank before the others are looked at, since the property
  // check needs the class.
  for (const char* required : {"name", "class"}) {
    const QString key = QString::fromLatin1(required);
    const QJsonValue v = control.value(key);
    if (v.isUndefined()) return QStringLiteral("chave \"%1.%2\": falta esta chave.").arg(at, key);
    if (!v.isString() || v.toString().trimmed().isEmpty())
      return Wrong(QStringLiteral("%1.%2").arg(at, key), QStringLiteral("um texto não vazio"), v);
  }
  const QString className = control.value(QStringLiteral("class")).toString();
  for (auto it = control.begin(); it != control.end(); ++it) {
    const QString key = QStringLiteral("%1.%2").arg(at, it.key());
    const QString name = it.key();
    // Already checked above.
    if (name == QLatin1String("name") || name == QLatin1String("class")) continue;
    if (name == QLatin1String("container")) {
      // Any string passes, including "" for the form; whether it names a control is not checked
      // here.
      if (!it->isString()) return Wrong(key, QStringLiteral("o nome do controle que o contém (ou \"\")"), *it);
    } else if (name == QLatin1String("left") || name == QLatin1String("top")) {
      if (!IsWhole(*it, kInt32Min, kInt32Max)) return Wrong(key, QStringLiteral("um número inteiro de twips"), *it);
    } else if (name == QLatin1String("width") || name == QLatin1String("height")) {
      // Width and height may not be negative, while left and top may.
      if (!IsWhole(*it, 0, kInt32Max)) return Wrong(key, QStringLiteral("um número inteiro de twips, 0 ou mais"), *it);
    } else if (name == QLatin1String("properties")) {
      if (QString error = CheckProperties(key, className, *it); !error.isEmpty()) return error;
    } else {
      return QStringLiteral("chave \"%1\": um controle não tem esta chave.").arg(key);
    }
  }
  // Controls are found by name without regard to case, so a name is taken once.
  const QString name = control.value(QStringLiteral("name")).toString();
  // Reached only when every other key of the control passed; "Botao" and "BOTAO" collide, and the
  // message names the earlier control's path, such as controls[0].
  if (names->contains(name.toLower()))
    return QStringLiteral("chave \"%1.name\": o nome \"%2\" já é de %3.").arg(at, name, names->value(name.toLower()));
  names->insert(name.toLower(), at);
  return {};
}

}  // namespace

QString CheckFormDesign(const QJsonObject& root) {
  // Unknown root keys are refused, but none is required, so {} passes as an empty form.
  for (auto it = root.begin(); it != root.end(); ++it) {
    const QString key = it.key();
    if (key == QLatin1String("form")) {
      if (!it->isString()) return Wrong(key, QStringLiteral("o nome do formulário"), *it);
    } else if (key == QLatin1String("width") || key == QLatin1String("height")) {
      if (!IsWhole(*it, 0, kInt32Max)) return Wrong(key, QStringLiteral("um número inteiro de twips, 0 ou mais"), *it);
    } else if (key != QLatin1String("controls")) {
      return QStringLiteral("chave \"%1\": um desenho de formulário não tem esta chave.").arg(key);
    }
  }
  const QJsonValue controls = root.value(QStringLiteral("controls"));
  // A design without controls passes.
  if (controls.isUndefined()) return {};
  if (!controls.isArray()) return Wrong(QStringLiteral("controls"), QStringLiteral("uma lista de controles"), controls);
  QHash<QString, QString> names;
  const QJsonArray list = controls.toArray();
  for (qsizetype i = 0; i < list.size(); ++i) {
    // Each control is checked under its index path, such as controls[3], sharing one name hash
    // with the rest.
    if (QString error = CheckControl(QStringLiteral("controls[%1]").arg(i), list.at(i), &names); !error.isEmpty())
      return error;
  }
  return {};
}

}  // namespace host
