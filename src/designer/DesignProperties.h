#pragma once
// The design-time properties of a control as the property browser and the standard
// pages see them: name, kind of value, description and category, read and written
// through the control's own setters. Controls that declare Qt properties are listed from
// their meta-object (descriptions and categories from "Description:<Prop>" and
// "Category:<Prop>" class infos); the tab strip from a table of its properties.
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QSize>
#include <cstdint>
#include <QString>
#include <QVariant>

class QObject;

namespace designer {

enum class PropertyKind { Text, Integer, Boolean, Color, Font, Picture };

struct DesignProperty {
  QString name;
  PropertyKind kind = PropertyKind::Text;
  QString description;
  QString category;  // empty: no category ("Diversos" in the browser)
  bool readOnly = false;
  // For a property with named values: each value with its name ("2 - CapAlignCenter").
  QList<QPair<int, QString>> choices;
};

// The control's properties in their declared order.
QList<DesignProperty> PropertiesOf(const QObject* control);
// The property of that name, or a property with an empty name.
DesignProperty FindProperty(const QObject* control, const QString& name);

QVariant ReadProperty(const QObject* control, const QString& name);
// Sets the property through the control's setter. False with a reason when the control
// has no such writable property or the value has the wrong kind.
bool WriteProperty(QObject* control, const QString& name, const QVariant& value, QString* error = nullptr);

// Text of a value in the browser: colours as &H0000FF00&, booleans True/False,
// fonts as "Verdana, 8.25pt, Negrito", pictures as (Nenhuma), (Bitmap) or (Ícone).
QString FormatValue(PropertyKind kind, const QVariant& value);
// Reads a typed text for a Text, Integer, Boolean or Color property: integers in decimal
// or as &H...& hexadecimal, booleans True/False (or -1/0). False with a reason otherwise.
bool ParseValue(PropertyKind kind, const QString& text, QVariant* value, QString* error = nullptr);

// A small sample of an OLE colour with a dark border, so that white shows on white.
QPixmap ColorSwatch(int32_t color, QSize size);

}  // namespace designer
