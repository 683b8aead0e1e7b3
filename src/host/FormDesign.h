#pragma once
// A stored form design: the form's name and, for each custom control on it, its name,
// class, container, place in twips and persisted property set. The program builds its
// window's controls from one, and the form designer opens and saves them.
#include <QList>
#include <QRect>
#include <QString>

#include "host/PropertyBag.h"

namespace host {

struct ControlDesign {
  QString name;        // e.g. "Botao_Importar"
  QString className;   // "BotaoXP2" or "xpFolioTab"
  QString container;   // name of the containing control; empty for the form itself
  QRect twips;         // left, top, width, height in twips, relative to the container
  PropertyBag properties;
};

struct FormDesign {
  QString name;
  int widthTwips = 0;   // inner size of the form
  int heightTwips = 0;
  QList<ControlDesign> controls;

  const ControlDesign* Find(const QString& controlName) const;
  ControlDesign* Find(const QString& controlName);

  QByteArray ToJson() const;
  // Reads a design; a text that is not JSON or breaks a rule of the format
  // (FormDesignCheck.h) is refused, `error` naming the first wrong key.
  static bool FromJson(const QByteArray& json, FormDesign* design, QString* error = nullptr);
  bool Save(const QString& path, QString* error = nullptr) const;
  static bool Load(const QString& path, FormDesign* design, QString* error = nullptr);
};

}  // namespace host
