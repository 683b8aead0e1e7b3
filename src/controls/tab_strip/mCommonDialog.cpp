/*
 * Puts the open-file dialog behind a replaceable function, held in a function-local static, so
 * tests can answer it. The default is QFileDialog. ShowOpenDialog turns the pipe-separated filter
 * into Qt's form, asks the current function for a path, and may add the default extension to a
 * typed name.
 */
#include "controls/tab_strip/mCommonDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace mCommonDialog {

namespace {

QString QtOpenDialog(QWidget* parent, const QString& title, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

OpenDialogFunction& CurrentDialog() {
  // Set on first use; SetOpenDialogFunction writes through this same reference.
  static OpenDialogFunction dialog = QtOpenDialog;
  return dialog;
}

// "*.bmp", ".bmp" and "bmp" all name the extension "bmp"; wildcards name none.
QString PlainExtension(const QString& defaultExt) {
  QString ext = defaultExt.trimmed();
  if (ext.startsWith(QLatin1String("*."))) ext = ext.mid(2);
  else if (ext.startsWith(QLatin1Char('.'))) ext = ext.mid(1);
  // "*.*" becomes "*" after the prefix is cut and is then rejected, so the page's default adds no
  // extension.
  if (ext.isEmpty() || ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?'))) return {};
  return ext;
}

}  // namespace

QString MakeFilterList(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  // Parts come in pairs of description and patterns. E.g. "A|*.a|" splits into "A", "*.a", ""; the
  // last, empty pair is dropped below, and a lone "B" becomes "B (*)".
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    QStringList patterns;
    if (i + 1 < parts.size())
      for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty()) patterns << p.trimmed();
    if (description.isEmpty() && patterns.isEmpty()) continue;
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    // Qt reads the patterns from the parentheses; the description may be empty.
    entries << (description.isEmpty() ? QString() : description + QLatin1Char(' ')) + QLatin1Char('(') +
                   patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return entries.join(QStringLiteral(";;"));
}

QString ShowOpenDialog(const QString& title, const QString& filter, const QString& defaultExt, QWidget* parent) {
  QString path = CurrentDialog()(parent, title, MakeFilterList(filter));
  if (path.isEmpty()) return {};
  const QString ext = PlainExtension(defaultExt);
  const QFileInfo info(path);
  // Only a typed name that has no suffix and does not exist gets the extension, e.g. "photo" with
  // "bmp" becomes "photo.bmp"; an existing file is returned as chosen.
  if (!ext.isEmpty() && info.suffix().isEmpty() && !info.exists()) path += QLatin1Char('.') + ext;
  return path;
}

void SetOpenDialogFunction(OpenDialogFunction function) {
  CurrentDialog() = function ? std::move(function) : OpenDialogFunction(QtOpenDialog);
}

}  // namespace mCommonDialog
