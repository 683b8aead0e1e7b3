#pragma once
// The window's question after a check of the exports found what the import would refuse,
// lose or change too much: per file, each kind of finding with its count, first lines and
// what it means; the changes the import would make to the catalogue, with the limits
// they are judged by; and the choice to import anyway, save the full list as the report of
// `cromavel check --report` (a workbook .xlsx, or a pt-BR CSV), or cancel (the default,
// also on Esc). Exports that cannot be imported at all (a file that is no export, a wrong
// folder) get no choice to import anyway, but what to do instead.
//
// The question goes through the current `CheckQuestion`, so tests can answer it as they
// answer message boxes (host::ScopedRecordingMessages); the save dialog is replaceable too.
#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <vector>

#include "catalogue/check/CheckFindings.h"
#include "catalogue/check/FindingsSpool.h"

class QPushButton;
class QTextBrowser;

namespace check_dialog {

inline const QString kImportAnyway = QStringLiteral("Importar assim mesmo");
inline const QString kSaveReport = QStringLiteral("Salvar relatório...");
inline const QString kCancel = QStringLiteral("Cancelar");

enum class Answer { Cancel, ImportAnyway };

// What the check found, as the dialog shows it.
struct CheckReport {
  // The first finding of each kind in each file: its message explains the kind there, and
  // whether any finding of the kind loses data marks it.
  struct KindNote {
    QString message;
    bool loses = false;
  };
  using KindNotes = QMap<std::pair<QString, int>, KindNote>;  // by file and kind

  // Takes a finding of the check, in file and line order.
  void Add(const catalogue::Finding& finding);

  catalogue::CheckSummary summary;
  catalogue::FindingsSpool findings;  // every finding, for the report
  KindNotes notes;
  QString reportFolder;  // where the save dialog opens
};

// The findings as the dialog's text (HTML): one section per file with findings, then the
// expected changes.
QString FindingsHtml(const CheckReport& report);

class CheckDialog : public QDialog {
  Q_OBJECT
 public:
  CheckDialog(const CheckReport& report, QWidget* parent = nullptr);

  QTextBrowser* Findings() const { return findings_; }
  // None when the exports cannot be imported at all (CheckSummary::CannotImport).
  QPushButton* ImportAnywayButton() const { return importAnyway_; }
  QPushButton* SaveButton() const { return save_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  // Asks where, writes the report (by the name's ending) and says how it went, naming
  // the file it would not replace; the dialog stays open.
  void SaveReport();

  const CheckReport& report_;
  QTextBrowser* findings_ = nullptr;
  QPushButton* importAnyway_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

class CheckQuestion {
 public:
  virtual ~CheckQuestion() = default;
  // Shows the dialog over `parent` and returns the user's choice.
  virtual Answer Ask(QWidget* parent, const CheckReport& report);

  // The question in use; the dialog above unless a test replaced it.
  static CheckQuestion& Current();
  // Replaces the question (not owned); nullptr puts the dialog back.
  static void SetCurrent(CheckQuestion* question);
};

// Records each report asked about and gives `answer`.
class RecordingCheckQuestion : public CheckQuestion {
 public:
  Answer Ask(QWidget* parent, const CheckReport& report) override;
  QList<catalogue::CheckSummary> asked;
  Answer answer = Answer::Cancel;
};

// Installs a RecordingCheckQuestion for the lifetime of the object (tests).
class ScopedRecordingCheckQuestion : public RecordingCheckQuestion {
 public:
  explicit ScopedRecordingCheckQuestion(Answer given = Answer::Cancel) {
    answer = given;
    CheckQuestion::SetCurrent(this);
  }
  ~ScopedRecordingCheckQuestion() override { CheckQuestion::SetCurrent(nullptr); }
};

// The save dialog: returns the chosen file's path, or an empty text on cancel.
// Replaceable so tests can answer for the user; an empty function restores Qt's dialog.
using SaveDialog = std::function<QString(QWidget* parent, const QString& title, const QString& suggested)>;
void SetSaveDialog(SaveDialog dialog);

}  // namespace check_dialog
