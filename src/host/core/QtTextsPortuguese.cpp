/*
 * Answers Qt's translation lookups from a fixed table. translate scans kTexts for an entry whose
 * context and source text both match byte for byte, and returns its Portuguese decoded as UTF-8.
 * When nothing matches it returns an empty text, so Qt goes on to ask its next translator.
 */
#include "host/core/QtTextsPortuguese.h"

#include <cstring>

namespace host {
namespace {

struct Text {
  const char* context;
  const char* source;
  const char* portuguese;
};

// The words as Windows Explorer and the file managers of Linux say them in Portuguese.
constexpr Text kTexts[] = {
    {"QAbstractFileIconProvider", "Folder", "Pasta"},
    {"QAbstractFileIconProvider", "File Folder", "Pasta de arquivos"},
    {"QAbstractFileIconProvider", "Drive", "Unidade"},
    {"QAbstractFileIconProvider", "Shortcut", "Atalho"},
    {"QAbstractFileIconProvider", "Alias", "Atalho"},
    {"QAbstractFileIconProvider", "Unknown", "Desconhecido"},
    {"QFileDialog", "Directory", "Pasta"},
    {"QFileDialog", "File name", "Nome do arquivo"},
    {"QFileDialog", "Files of type", "Arquivos do tipo"},
    {"QFileDialog", "Look in", "Procurar em"},
};

}  // namespace

QString QtTextsPortuguese::translate(const char* context, const char* sourceText, const char*, int) const {
  // A null context or source matches nothing. The disambiguation and count are ignored, so each
  // text has one Portuguese form.
  if (!context || !sourceText) return QString();
  for (const Text& t : kTexts) {
    if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, sourceText) == 0)
      return QString::fromUtf8(t.portuguese);
  }
  return QString();
}

}  // namespace host
