#pragma once
// Finds English words in a text that a Portuguese-speaking user reads: the words of
// Qt's own dialogs, menus and help, and of system error messages, none of which is
// also a Portuguese word. Option names ("--help") and file names are not read as text.
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace testing {

inline QStringList EnglishWords(QString text) {
  static const QSet<QString> english = {
      "the", "and", "of", "to", "is", "are", "not", "unable", "cannot", "could", "file", "files", "directory",
      "directories", "folder", "open", "cancel", "choose", "look", "undo", "redo", "cut", "copy", "paste",
      "delete", "select", "all", "step", "up", "down", "error", "such", "permission", "denied", "design", "form",
      "name", "size", "type", "date", "modified", "back", "forward", "parent", "create", "new", "rename", "show",
      "hidden", "detail", "details", "view", "list", "recent", "places", "computer", "usage", "options",
      "arguments", "displays", "help", "version", "information", "warning", "yes", "save", "close", "apply",
      "reset", "abort", "retry", "ignore", "discard", "unknown", "invalid", "failed", "write", "read", "reading",
      "writing", "database", "insert", "unicode", "control", "character", "clear", "text", "space", "left",
      "right", "mark", "found", "missing", "exists", "does", "exist", "no-such", "drive", "home", "this",
      "what", "where", "with", "from"};
  text.remove(QRegularExpression(QStringLiteral("(^|\\s)--?[A-Za-z][A-Za-z-]*")));           // options
  text.remove(QRegularExpression(QStringLiteral("\\S*[/\\\\]\\S*")));                      // paths
  text.remove(QRegularExpression(QStringLiteral("\\b\\w+\\.(mdb|txt|ini|json|png)\\b")));  // file names
  text.remove(u'&');                                                                        // mnemonics
  QStringList found;
  for (const QString& word : text.split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts)) {
    if (english.contains(word.toLower())) found << word;
  }
  return found;
}

}  // namespace testing
