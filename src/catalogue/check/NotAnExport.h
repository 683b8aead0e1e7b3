#pragma once
// What cannot be an import at all, judged the same way by the check and by the import:
// another program's document under an export's name (a spreadsheet, a PDF), a file most
// of whose lines are out of the export's layout (a spreadsheet saved as text, binary
// bytes), the other brand's export, a folder that is not there. Importing around such a
// finding would only fill the catalogue with rubbish, so the check offers no way to, and
// the import stops on it before the catalogue is touched.
#include <QString>
#include <optional>
#include <vector>

#include "catalogue/check/CheckFindings.h"
#include "catalogue/check/ExportShape.h"

namespace catalogue {

// A file (or folder) found to be no export, and why, in Portuguese.
struct ForeignFile {
  QString path;  // as shown: the folder as given, then the file name
  FindingKind kind = FindingKind::NotAnExport;
  QString message;
};

// True for the kinds of finding that no one may import around.
bool BarsImport(FindingKind kind);

// A PDF or a spreadsheet saved under the name of a file of `layout`; its lines are not
// worth reading.
std::optional<ForeignFile> ForeignDocument(const QString& path, const FileEnds& ends, const ExportLayout& layout);

// A file whose tally found most of its `lines` out of the layout.
std::optional<ForeignFile> OutOfLayout(const QString& path, const LayoutTally::End& end, qint64 lines,
                                       const ExportLayout& layout);

// The other brand's export in a brand's folder: the same folder given for both brands,
// or the Nuvarel export's own file in the Cromavel folder.
std::optional<ForeignFile> BrandMixUp(const QString& cromavel, const QString& nuvarel);

// What the shop does about the findings of `summary` that bar the import ("Exporte de
// novo ...", "Escolha a pasta ..."), as whole sentences; empty when none does.
QString WhatToDo(const CheckSummary& summary);

// The import's message when it stops on `files`: what each is, then what to do.
QString ImportRefusal(const std::vector<ForeignFile>& files);

}  // namespace catalogue
