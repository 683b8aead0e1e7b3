/*
 * Lists, reads and writes a control's design-time properties, and converts their values to and
 * from the browser's text. Each public function first asks TableOf whether the control is the tab
 * strip; if it is, it works from a fixed table of getter and setter pairs. Otherwise it works from
 * the Qt properties declared by the control's most derived class, with each kind inferred from the
 * property's type and name. WriteProperty checks the name, the read-only flag and the value's kind
 * before calling either the table setter or QObject::setProperty. FormatValue and ParseValue hold
 * the text conventions: &H...& hexadecimal colours, True/False booleans and font summaries.
 */
#include "designer/DesignProperties.h"

#include <QFont>
#include <QMetaClassInfo>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPainter>
#include <QWidget>
#include <functional>

#include "controls/tab_strip/xpFolioTab.h"
#include "host/PropertyBag.h"
#include "host/SystemColors.h"

namespace designer {

namespace {

// A property known from a table rather than from the meta-object.
struct TableProperty {
  DesignProperty info;
  std::function<QVariant(const QObject*)> get;
  std::function<void(QObject*, const QVariant&)> set;  // null: read only
};

// Builds a table entry from a const getter and an optional setter. The getter's result is wrapped
// with QVariant::fromValue, and the setter receives the incoming variant converted with
// value<V>().
template <class T, class V>
TableProperty Prop(const char* name, PropertyKind kind, V (T::*get)() const, void (T::*set)(V)) {
  TableProperty p;
  p.info.name = QLatin1String(name);
  p.info.kind = kind;
  p.get = [get](const QObject* o) { return QVariant::fromValue((static_cast<const T*>(o)->*get)()); };
  // The setter is stored only when it is non-null, and the entry is then writable; WriteProperty
  // refuses read-only entries before it would reach set.
  if (set) p.set = [set](QObject* o, const QVariant& v) { (static_cast<T*>(o)->*set)(v.value<V>()); };
  p.info.readOnly = !set;
  return p;
}

// The tab strip's design-time properties (it declares no Qt properties of its own).
const QList<TableProperty>& TabStripProperties() {
  using K = PropertyKind;
  using T = xpFolioTab;
  // Built once; its order is the order in which PropertiesOf lists the tab strip's properties.
  // Font is written out by hand because every Prop entry here is fixed to int32_t, and Font is a
  // QFont.
  static const QList<TableProperty> table{
      Prop<T, int32_t>("TabHeight", K::Integer, &T::TabHeight, &T::setTabHeight),
      Prop<T, int32_t>("BackColor", K::Color, &T::BackColor, &T::setBackColor),
      Prop<T, int32_t>("ForeColor", K::Color, &T::ForeColor, &T::setForeColor),
      Prop<T, int32_t>("ForeColorActive", K::Color, &T::ForeColorActive, &T::setForeColorActive),
      Prop<T, int32_t>("ForeColorHot", K::Color, &T::ForeColorHot, &T::setForeColorHot),
      Prop<T, int32_t>("FrameColor", K::Color, &T::FrameColor, &T::setFrameColor),
      Prop<T, int32_t>("MaskColor", K::Color, &T::MaskColor, &T::setMaskColor),
      [] {
        TableProperty p;
        // Fields in declaration order: name, kind, empty description, empty category, not read
        // only; choices stay empty.
        p.info = {QStringLiteral("Font"), K::Font, {}, {}, false};
        p.get = [](const QObject* o) { return QVariant::fromValue(static_cast<const T*>(o)->Font()); };
        p.set = [](QObject* o, const QVariant& v) { static_cast<T*>(o)->setFont(v.value<QFont>()); };
        return p;
      }(),
      Prop<T, int32_t>("Alignment", K::Integer, &T::Alignment, &T::setAlignment),
      Prop<T, int32_t>("NumberOfTabs", K::Integer, &T::NumberOfTabs, nullptr),
      Prop<T, int32_t>("SelectedTab", K::Integer, &T::SelectedTab, &T::setSelectedTab),
  };
  return table;
}

const QList<TableProperty>* TableOf(const QObject* control) {
  // qobject_cast also matches any class derived from xpFolioTab, so such classes use this table as
  // well.
  if (qobject_cast<const xpFolioTab*>(control)) return &TabStripProperties();
  return nullptr;
}

// The meta-object whose own properties are the control's design-time ones: the most
// derived class, when it declares any beyond QWidget's.
const QMetaObject* DesignMetaObject(const QObject* control) {
  const QMetaObject* mo = control->metaObject();
  // propertyOffset is the index of the class's first own property, so a class that declares three
  // properties has count equal to offset plus 3.
  if (mo->propertyCount() > mo->propertyOffset()) return mo;
  return nullptr;
}

PropertyKind KindOf(const QMetaProperty& p) {
  const int type = p.metaType().id();
  if (type == QMetaType::Bool) return PropertyKind::Boolean;
  if (type == QMetaType::QFont) return PropertyKind::Font;
  if (type == QMetaType::QString) return PropertyKind::Text;
  // PictureRef is a registered custom type with no fixed id, so it is compared by metatype.
  if (p.metaType() == QMetaType::fromType<host::PictureRef>()) return PropertyKind::Picture;
  // BackColor, HoverForeColor, ... but not HoverColorLocks.
  if (type == QMetaType::Int && QString::fromLatin1(p.name()).endsWith(QLatin1String("Color")))
    return PropertyKind::Color;
  // Every other type, including the ULongLong properties that PropertiesOf marks read only, is
  // shown as an Integer.
  return PropertyKind::Integer;
}

// The enumeration that names the values of an integer property, where the control
// declares one: the property's own type, else the enumeration of the matching name.
QMetaEnum EnumOf(const QMetaObject* mo, const QMetaProperty& p) {
  if (p.isEnumType()) return p.enumerator();
  static const QPair<const char*, const char*> kNamed[] = {
      {"ButtonStyle", "ButtonStyles"},      {"Mode", "ButtonModes"},
      {"CaptionAlign", "CaptionAlignments"}, {"CaptionStyle", "CaptionStyles"},
      {"ButtonShape", "ButtonShapes"},      {"PictureAlign", "PictureAlignments"},
      {"PictureSize", "PictureSizes"},      {"GradientMode", "GradientModes"},
      {"HoverColorLocks", "HoverLocks"},
  };
  for (const auto& [property, enumeration] : kNamed)
    if (qstrcmp(p.name(), property) == 0) {
      const int i = mo->indexOfEnumerator(enumeration);
      // When the class lacks the mapped enumerator, the loop carries on and an invalid QMetaEnum
      // comes back, so the property gets no choices.
      if (i >= 0) return mo->enumerator(i);
    }
  return {};
}

QString ClassInfo(const QMetaObject* mo, const QString& key) {
  const int i = mo->indexOfClassInfo(key.toLatin1().constData());
  // A missing key gives an empty string; a present value is decoded as UTF-8.
  return i < 0 ? QString() : QString::fromUtf8(mo->classInfo(i).value());
}

}  // namespace

QList<DesignProperty> PropertiesOf(const QObject* control) {
  QList<DesignProperty> list;
  // A null control lists no properties, and so FindProperty, ReadProperty and WriteProperty all
  // find nothing.
  if (!control) return list;
  if (const auto* table = TableOf(control)) {
    // Table entries carry no choices, so the tab strip's integer properties are edited as plain
    // numbers.
    for (const TableProperty& p : *table) list << p.info;
    return list;
  }
  if (const QMetaObject* mo = DesignMetaObject(control)) {
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
      const QMetaProperty p = mo->property(i);
      DesignProperty d;
      d.name = QString::fromLatin1(p.name());
      d.kind = KindOf(p);
      d.description = ClassInfo(mo, QStringLiteral("Description:") + d.name);
      d.category = ClassInfo(mo, QStringLiteral("Category:") + d.name);
      // Handles of the window and its drawing surface mean nothing at design time.
      d.readOnly = !p.isWritable() || p.metaType().id() == QMetaType::ULongLong;
      if (d.kind == PropertyKind::Integer) {
        const QMetaEnum e = EnumOf(mo, p);
        // Flag enumerations are skipped, since a flag value can combine several keys. For example,
        // a key CapAlignCenter with value 2 becomes the choice "2 - CapAlignCenter".
        for (int k = 0; e.isValid() && !e.isFlag() && k < e.keyCount(); ++k)
          d.choices.append({e.value(k), QStringLiteral("%1 - %2").arg(e.value(k)).arg(QLatin1String(e.key(k)))});
      }
      list << d;
    }
  }
  return list;
}

DesignProperty FindProperty(const QObject* control, const QString& name) {
  // Rebuilds the whole property list on every call. An unknown name or a null control yields a
  // default DesignProperty, whose empty name callers test.
  for (const DesignProperty& p : PropertiesOf(control))
    if (p.name.compare(name, Qt::CaseInsensitive) == 0) return p;
  return {};
}

QVariant ReadProperty(const QObject* control, const QString& name) {
  if (!control) return {};
  if (const auto* table = TableOf(control)) {
    for (const TableProperty& p : *table)
      if (p.info.name.compare(name, Qt::CaseInsensitive) == 0) return p.get(control);
    return {};
  }
  const DesignProperty d = FindProperty(control, name);
  // The stored spelling d.name is used because QObject::property matches names exactly, so a
  // request for "caption" reads "Caption".
  return d.name.isEmpty() ? QVariant() : control->property(d.name.toLatin1().constData());
}

bool WriteProperty(QObject* control, const QString& name, const QVariant& value, QString* error) {
  const DesignProperty d = FindProperty(control, name);
  // An empty name means FindProperty matched nothing, which is also the case for a null control.
  if (d.name.isEmpty() || d.readOnly) {
    if (error) *error = QStringLiteral("A propriedade %1 não pode ser alterada.").arg(name);
    return false;
  }
  const bool rightKind = [&] {
    switch (d.kind) {
      // Only a variant that already holds a QFont passes; a variant that could merely convert to
      // one is rejected.
      case PropertyKind::Font: return value.canConvert<QFont>() && value.metaType().id() == QMetaType::QFont;
      case PropertyKind::Picture: return value.canConvert<host::PictureRef>();
      case PropertyKind::Boolean: return value.canConvert<bool>();
      case PropertyKind::Integer:
      case PropertyKind::Color: return value.canConvert<int>();
      case PropertyKind::Text: return value.canConvert<QString>();
    }
    // Reached only for a kind value outside the enumeration.
    return false;
  }();
  if (!rightKind) {
    if (error) *error = QStringLiteral("Tipo de valor errado para %1.").arg(d.name);
    return false;
  }
  if (const auto* table = TableOf(control)) {
    for (const TableProperty& p : *table)
      if (p.info.name == d.name) p.set(control, value);
    return true;
  }
  // setProperty returns false when the value cannot be stored in the property, and the reason is
  // then given by name.
  if (!control->setProperty(d.name.toLatin1().constData(), value)) {
    if (error) *error = QStringLiteral("%1 recusou o valor.").arg(d.name);
    return false;
  }
  return true;
}

QString FormatValue(PropertyKind kind, const QVariant& value) {
  switch (kind) {
    case PropertyKind::Color:
      // The int is reinterpreted as unsigned and padded to eight hex digits; for example, 65280
      // prints as "&H0000FF00&".
      return QStringLiteral("&H%1&").arg(static_cast<uint32_t>(value.toInt()), 8, 16, QLatin1Char('0')).toUpper();
    case PropertyKind::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case PropertyKind::Font: {
      const QFont f = value.value<QFont>();
      QString text = QStringLiteral("%1, %2pt").arg(f.family()).arg(f.pointSizeF());
      if (f.bold()) text += QStringLiteral(", Negrito");
      if (f.italic()) text += QStringLiteral(", Itálico");
      return text;
    }
    case PropertyKind::Picture: {
      const host::PictureRef p = host::PropertyBag::ToPicture(value);
      // A null picture shows (Nenhuma), and any kind other than Icon shows (Bitmap).
      if (!p) return QStringLiteral("(Nenhuma)");
      return p->Kind() == host::PictureKind::Icon ? QStringLiteral("(Ícone)") : QStringLiteral("(Bitmap)");
    }
    case PropertyKind::Integer: return QString::number(value.toLongLong());
    case PropertyKind::Text: return value.toString();
  }
  return value.toString();
}

bool ParseValue(PropertyKind kind, const QString& text, QVariant* value, QString* error) {
  const QString t = text.trimmed();
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  switch (kind) {
    // Text keeps the untrimmed input so that its spaces survive; every other kind parses the
    // trimmed copy.
    case PropertyKind::Text: *value = text; return true;
    case PropertyKind::Boolean:
      if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1")) {
        *value = true;
        return true;
      }
      if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")) {
        *value = false;
        return true;
      }
      return fail(QStringLiteral("Valor de propriedade inválido."));
    case PropertyKind::Integer:
    case PropertyKind::Color: {
      bool ok = false;
      qint64 n = 0;
      if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        QString hex = t.mid(2);
        if (hex.endsWith(QLatin1Char('&'))) hex.chop(1);
        const quint64 u = hex.toULongLong(&ok, 16);
        // Values above 32 bits are rejected; those within range are reinterpreted as signed, so
        // "&H8000000F&" becomes -2147483633 and "&HFF&" becomes 255.
        ok = ok && u <= 0xFFFFFFFFull;
        n = static_cast<int32_t>(static_cast<uint32_t>(u));  // &H8000000F& is a system colour
      } else {
        n = t.toLongLong(&ok);
        // Decimal input must fit a signed 32-bit int, so "2147483648" fails.
        ok = ok && n >= INT32_MIN && n <= INT32_MAX;
      }
      if (!ok) return fail(QStringLiteral("Valor de propriedade inválido."));
      *value = static_cast<int>(n);
      return true;
    }
    case PropertyKind::Font:
    // Fonts and pictures have no typed form here, so any text for them fails.
    case PropertyKind::Picture: return fail(QStringLiteral("Valor de propriedade inválido."));
  }
  return false;
}

QPixmap ColorSwatch(int32_t color, QSize size) {
  QPixmap pm(size);
  pm.fill(host::ToQColor(color));
  QPainter p(&pm);
  p.setPen(QColor(64, 64, 64));
  // Subtracting one keeps the one-pixel outline on the pixmap's last row and column; for a 16×12
  // swatch it runs from (0,0) to (15,11).
  p.drawRect(0, 0, size.width() - 1, size.height() - 1);
  return pm;
}

}  // namespace designer
