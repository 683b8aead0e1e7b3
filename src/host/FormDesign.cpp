/*
 * Writes a form design as indented JSON with one object per control, and reads one back only after
 * CheckFormDesign has accepted the whole document. Load and Save wrap these with file access and
 * turn file errors into Portuguese messages that name the path and the reason. Lookups by control
 * name ignore case, matching the rule the check applies to repeated names.
 */
#include "host/FormDesign.h"

#include "host/FormDesignCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace host {

const ControlDesign* FormDesign::Find(const QString& controlName) const {
  for (const auto& c : controls)
    if (c.name.compare(controlName, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

ControlDesign* FormDesign::Find(const QString& controlName) {
  // The non-const overload reuses the const search; the cast removes only the constness that
  // std::as_const added.
  return const_cast<ControlDesign*>(std::as_const(*this).Find(controlName));
}

QByteArray FormDesign::ToJson() const {
  QJsonArray list;
  for (const auto& c : controls) {
    list.append(QJsonObject{
        {QStringLiteral("name"), c.name},
        {QStringLiteral("class"), c.className},
        {QStringLiteral("container"), c.container},
        {QStringLiteral("left"), c.twips.x()},
        {QStringLiteral("top"), c.twips.y()},
        {QStringLiteral("width"), c.twips.width()},
        {QStringLiteral("height"), c.twips.height()},
        {QStringLiteral("properties"), c.properties.ToJson()},
    });
  }
  // The top-level keys are the four CheckFormDesign accepts.
  const QJsonObject root{{QStringLiteral("form"), name},
                         {QStringLiteral("width"), widthTwips},
                         {QStringLiteral("height"), heightTwips},
                         {QStringLiteral("controls"), list}};
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

namespace {

// The reason a file could not be read or written, in Portuguese whatever the system's
// language (the system's own text is English under the C locale).
QString FileProblem(const QFileDevice& file) {
  // Specific device errors are named first; any other error falls through to checks on the path
  // itself.
  switch (file.error()) {
    case QFileDevice::PermissionsError: return QStringLiteral("sem permissão");
    case QFileDevice::ResourceError: return QStringLiteral("falta espaço ou outro recurso do sistema");
    case QFileDevice::ReadError: return QStringLiteral("erro de leitura");
    case QFileDevice::WriteError: return QStringLiteral("erro de gravação");
    default: break;
  }
  const QFileInfo info(file.fileName());
  // The order matters: a folder path says "é uma pasta" before its parent is looked at, and a
  // missing parent is reported before permissions.
  if (info.isDir()) return QStringLiteral("é uma pasta");
  if (!QFileInfo(info.absolutePath()).isDir()) return QStringLiteral("a pasta não existe");
  if (info.exists() && !info.isReadable()) return QStringLiteral("sem permissão de leitura");
  return QStringLiteral("erro do sistema de arquivos");
}

}  // namespace

bool FormDesign::FromJson(const QByteArray& json, FormDesign* design, QString* error) {
  QJsonParseError parse{};
  const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
  if (doc.isNull()) {
    if (error)
      *error = QStringLiteral("O arquivo não é um desenho de formulário: JSON inválido na posição %1 (%2).")
                   .arg(parse.offset)
                   .arg(parse.errorString());
    return false;
  }
  if (!doc.isObject()) {
    if (error) *error = QStringLiteral("O arquivo não é um desenho de formulário: o JSON não é um objeto.");
    return false;
  }
  const QJsonObject root = doc.object();
  // The check runs on the whole object before anything is copied; its text begins with the key
  // path, so the message reads "... erro na chave \"controls[0].name\": ...".
  if (const QString wrong = CheckFormDesign(root); !wrong.isEmpty()) {
    if (error) *error = QStringLiteral("O desenho de formulário tem um erro na %1").arg(wrong);
    return false;
  }
  FormDesign d;
  d.name = root.value(QStringLiteral("form")).toString();
  d.widthTwips = root.value(QStringLiteral("width")).toInt();
  d.heightTwips = root.value(QStringLiteral("height")).toInt();
  for (const QJsonValue& v : root.value(QStringLiteral("controls")).toArray()) {
    const QJsonObject o = v.toObject();
    ControlDesign c;
    c.name = o.value(QStringLiteral("name")).toString();
    c.className = o.value(QStringLiteral("class")).toString();
    c.container = o.value(QStringLiteral("container")).toString();
    c.twips = QRect(o.value(QStringLiteral("left")).toInt(), o.value(QStringLiteral("top")).toInt(),
                    o.value(QStringLiteral("width")).toInt(), o.value(QStringLiteral("height")).toInt());
    c.properties = PropertyBag::FromJson(o.value(QStringLiteral("properties")).toObject());
    if (c.name.isEmpty() || c.className.isEmpty()) {
      if (error) *error = QStringLiteral("Um controle do desenho de formulário não tem nome ou classe.");
      return false;
    }
    d.controls.append(c);
  }
  *design = d;
  return true;
}

bool FormDesign::Save(const QString& path, QString* error) const {
  QSaveFile file(path);  // the old design stays intact until the new one is complete
  // Short-circuiting means a failed open skips the write and a failed write skips the commit; an
  // uncommitted QSaveFile discards its temporary file.
  if (!file.open(QIODevice::WriteOnly) || file.write(ToJson()) < 0 || !file.commit()) {
    if (error) *error = QStringLiteral("Não foi possível gravar %1 (%2).").arg(path, FileProblem(file));
    return false;
  }
  return true;
}

bool FormDesign::Load(const QString& path, FormDesign* design, QString* error) {
  QFile file(path);
  // A missing file gets its own message; any other failure is described by FileProblem.
  if (!file.open(QIODevice::ReadOnly)) {
    if (error)
      *error = QFileInfo::exists(path) ? QStringLiteral("Não foi possível ler %1 (%2).").arg(path, FileProblem(file))
                                       : QStringLiteral("O arquivo %1 não existe.").arg(path);
    return false;
  }
  QString why;
  if (FromJson(file.readAll(), design, &why)) return true;
  // Parse and check errors get the path in front, as "PATH: reason".
  if (error) *error = QStringLiteral("%1: %2").arg(path, why);
  return false;
}

}  // namespace host
