#pragma once
// The open-file dialog with which a tab picture is chosen on the tab strip's property
// page. The dialog itself sits behind a replaceable function so that tests can answer
// it without a window.
#include <QString>
#include <functional>

class QWidget;

namespace mCommonDialog {

// Shows an open-file dialog; returns the chosen path, or an empty string on cancel.
// `filter` is already in Qt's form ("Description (*.a *.b);;...").
using OpenDialogFunction =
    std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;

// Asks the user for a file to open. `filter` is in the "Description|patterns|..." form
// (patterns separated by ";"); `defaultExt` is added to a typed name that has no
// extension and names no existing file, unless it is a wildcard such as "*.*".
// Returns the chosen file's full path, or an empty string when the user cancels.
QString ShowOpenDialog(const QString& title, const QString& filter, const QString& defaultExt,
                       QWidget* parent = nullptr);

// "All Picture Files|*.bmp;*.ico;*.gif" -> "All Picture Files (*.bmp *.ico *.gif)";
// several pairs are joined with ";;". A description without patterns matches every file.
QString MakeFilterList(const QString& filter);

// Replaces the dialog (tests); an empty function puts QFileDialog back.
void SetOpenDialogFunction(OpenDialogFunction function);

// Replaces the dialog for the lifetime of the object.
class ScopedOpenDialog {
 public:
  explicit ScopedOpenDialog(OpenDialogFunction function) { SetOpenDialogFunction(std::move(function)); }
  ~ScopedOpenDialog() { SetOpenDialogFunction(nullptr); }
  ScopedOpenDialog(const ScopedOpenDialog&) = delete;
  ScopedOpenDialog& operator=(const ScopedOpenDialog&) = delete;
};

}  // namespace mCommonDialog
