#pragma once
// Qt's own texts that Qt's pt-BR catalogue (qtbase_pt_BR) lacks, in Portuguese: the type
// names of the file dialog's list ("Folder", "File Folder", "Drive"; Qt 6 moved them to a
// context its catalogue has no entries for) and the names by which a screen reader reads
// the file dialog's boxes. Installed after Qt's catalogue, it answers only these.
#include <QTranslator>

namespace host {

class QtTextsPortuguese : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override { return false; }
};

}  // namespace host
