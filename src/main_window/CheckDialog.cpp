/*
 * Builds the HTML text and the modal dialog that show what a check of the exports found.
 * CheckReport::Add folds each finding into one note per file and kind. FindingsHtml then renders
 * one FileSection per file, followed by ChangesSection. CheckDialog shows that text over a choice
 * to import anyway, save the report, or cancel. SaveReport writes the findings spool through
 * AskWhereToSave, whose dialog SetSaveDialog can replace. CheckQuestion::Current runs either the
 * built-in dialog or the question installed by SetCurrent.
 */
#include "main_window/CheckDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "catalogue/check/NotAnExport.h"
#include "catalogue/pricing/BrFormat.h"
#include "host/Messages.h"
#include "host/PortugueseFileDialog.h"

namespace check_dialog {
namespace {

// Findings the shop must look at stand out from those that only draw attention.
const char* const kLosingColour = "#a40000";
const char* const kNoticeColour = "#555555";

using catalogue::FormatCountOf;

// Every text taken from files, findings or summaries passes through here before it enters the
// HTML, so a path or message holding < or & shows as written.
QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

// `imports`: the exports could be imported at all (rows would be written).
QString FileSection(const catalogue::FileSummary& file, const CheckReport::KindNotes& notes, bool imports) {
  // One list item per finding kind with a nonzero count; kinds with no findings add nothing.
  QString items;
  for (int k = 0; k < catalogue::kFindingKindCount; ++k) {
    const qint64 n = file.counts[static_cast<size_t>(k)];
    if (n == 0) continue;
    // QMap::value gives a default KindNote (empty message, loses false) when Add never saw this
    // file and kind, so the kind is drawn grey with no explanation line.
    const CheckReport::KindNote note = notes.value({file.file, k});
    items += QStringLiteral("<li><b style=\"color:%1\">%2</b>: %3%4")
                 .arg(QLatin1String(note.loses ? kLosingColour : kNoticeColour),
                      Escaped(catalogue::FindingKindName(catalogue::FindingKind(k))), catalogue::FormatCount(n),
                      file.FirstLinesText(catalogue::FindingKind(k)));
    if (!note.message.isEmpty()) items += QStringLiteral("<br>") + Escaped(note.message);
    items += QStringLiteral("</li>");
  }
  // A file with no findings of any kind gets no section at all, not even its name.
  if (items.isEmpty()) return {};
  QString head = QStringLiteral("<b>%1</b>").arg(Escaped(QDir::toNativeSeparators(file.file)));
  // Line and row counts appear only for a file that was read. Rows written appear only when the
  // file writes rows and the exports can be imported at all.
  if (file.read) {
    head += QStringLiteral(" — ") + FormatCountOf(file.linesRead, "linha lida", "linhas lidas");
    if (file.writesRows && imports)
      head += QStringLiteral(", ") +
              FormatCountOf(file.rowsWritten, "registro seria gravado", "registros seriam gravados");
  }
  return QStringLiteral("<p style=\"margin-top:8px\">%1</p><ul style=\"margin-top:0px\">%2</ul>").arg(head, items);
}

// The text is inserted without escaping; callers pass only formatted numbers or an empty string. A
// value beyond its limit is shown bold in the losing colour.
QString Cell(const QString& text, bool beyondLimit = false) {
  return beyondLimit ? QStringLiteral("<td align=\"right\"><b style=\"color:%1\">%2</b></td>")
                           .arg(QLatin1String(kLosingColour), text)
                     : QStringLiteral("<td align=\"right\">%1</td>").arg(text);
}

// A number that cannot be known, with a tip (shown over the cell) that says why.
QString UnknownCell(const QString& why) {
  return QStringLiteral("<td align=\"right\" title=\"%1\">—</td>").arg(Escaped(why));
}

QString ChangesSection(const catalogue::ExpectedChanges& c) {
  using catalogue::FormatCount;
  // Without a comparison, the section is a single sentence with the number of new rows, or nothing
  // when there are none.
  if (!c.compared) {
    if (c.newRows == 0) return {};
    return QStringLiteral("<p><b>Alterações previstas no catálogo</b><br>O catálogo não tem produtos para comparar: "
                          "%1.</p>")
        .arg(FormatCountOf(c.newRows, "produto seria incluído", "produtos seriam incluídos"));
  }
  QString rows = QStringLiteral(
      "<tr><th></th><th align=\"right\">&nbsp;Produtos&nbsp;</th><th align=\"right\">&nbsp;Incluídos&nbsp;</th>"
      "<th align=\"right\">&nbsp;Excluídos&nbsp;</th><th align=\"right\">&nbsp;Preço alterado&nbsp;</th>"
      "<th align=\"right\">&nbsp;Variação mediana&nbsp;</th></tr>");
  // One row per brand. The removed column falls back to a dash, with a tip saying why, when
  // removals cannot be attributed per brand.
  for (const catalogue::ExpectedChanges::Brand& b : c.brands) {
    rows += QStringLiteral("<tr><td>%1</td>").arg(Escaped(b.name)) + Cell(FormatCount(b.rows)) +
            Cell(FormatCount(b.added)) +
            (c.RemovedPerBrandKnown() ? Cell(FormatCount(b.removed)) : UnknownCell(c.RemovedPerBrandUnknownText())) +
            Cell(FormatCount(b.changed)) +
            Cell(b.medianPercent ? catalogue::FormatPercent(*b.medianPercent) : QStringLiteral("—"),
                 c.TooLargeMedian(b)) +
            QStringLiteral("</tr>");
  }
  // The total row shows the removed count with its share of the catalogue, with any plus sign
  // stripped from the formatted percent. The cell turns red when TooManyRemoved holds. The median
  // column stays empty here.
  rows += QStringLiteral("<tr><td><b>Total</b></td>") + Cell(FormatCount(c.newRows)) + Cell(FormatCount(c.added)) +
          Cell(QStringLiteral("%1 (%2)").arg(FormatCount(c.removed),
                                             catalogue::FormatPercent(c.RemovedPercent()).remove(u'+')),
               c.TooManyRemoved()) +
          Cell(FormatCount(c.changed)) + Cell(QString()) + QStringLiteral("</tr>");
  return QStringLiteral("<p style=\"margin-top:12px\"><b>Alterações previstas no catálogo</b> (hoje com %1)</p>"
                        "<table cellspacing=\"0\" cellpadding=\"2\">%2</table><p>%3</p>")
      .arg(FormatCountOf(c.currentRows, "produto", "produtos"), rows,
           Escaped(catalogue::ExpectedChanges::LimitsText()));
}

// A function-local static, created on first use. It holds an empty function until SetSaveDialog
// installs one.
SaveDialog& CurrentSaveDialog() {
  static SaveDialog dialog;
  return dialog;
}

QString AskWhereToSave(QWidget* parent, const QString& title, const QString& suggested) {
  // An installed replacement answers instead of Qt's dialog, with the same arguments.
  if (CurrentSaveDialog()) return CurrentSaveDialog()(parent, title, suggested);
  // The workbook first: it opens in a spreadsheet with a double click, typed and filtered.
  const QString workbook = QStringLiteral("Planilha do Excel (*.xlsx)");
  const QString csv = QStringLiteral("Planilha CSV (*.csv)");
  QFileDialog dialog(parent, title, suggested);
  dialog.setNameFilters({workbook, csv});
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("xlsx"));
  // A name typed without its ending gets the one of the type chosen.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, csv](const QString& filter) {
    dialog.setDefaultSuffix(filter == csv ? QStringLiteral("csv") : QStringLiteral("xlsx"));
  });
  dialog.selectFile(suggested);
  host::MakePortuguese(dialog);
  // Returns an empty string when the user cancels or no file is selected. SaveReport treats that
  // as "do nothing".
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                 : QString();
}

// The built-in question, used whenever g_current is null. That is the case from the start and
// after SetCurrent(nullptr).
CheckQuestion g_dialog;
CheckQuestion* g_current = nullptr;

}  // namespace

// Keyed by file and kind. The first finding's message is kept unless a later finding loses data
// while the stored one does not. Example: "m1" (no loss), then "m2" (loses), then "m3" (loses)
// leaves {m2, true}; once loses is set, the note no longer changes.
void CheckReport::Add(const catalogue::Finding& f) {
  findings.Add(f);
  const std::pair<QString, int> key{f.file, static_cast<int>(f.kind)};
  const auto it = notes.find(key);
  if (it == notes.end())
    notes.insert(key, {f.message, f.losesData});
  else if (f.losesData && !it->loses)
    *it = {f.message, true};
}

QString FindingsHtml(const CheckReport& report) {
  QString html;
  for (const catalogue::FileSummary& file : report.summary.files)
    html += FileSection(file, report.notes, !report.summary.CannotImport());
  return html + ChangesSection(report.summary.changes);
}

// Only a reference to the report is kept. The report must outlive the dialog, because SaveReport
// reads its findings and folder.
CheckDialog::CheckDialog(const CheckReport& report, QWidget* parent) : QDialog(parent), report_(report) {
  setWindowTitle(host::ApplicationTitle());
  const catalogue::CheckSummary& s = report.summary;

  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  // Files that are no export (or a wrong folder) cannot be imported around: the dialog
  // then says what to do instead, and offers no import.
  const bool barred = s.CannotImport();
  auto* heading = new QLabel(
      QStringLiteral("<b>A verificação das exportações encontrou %1; %2 antes de importar.</b><br>%3")
          .arg(FormatCountOf(s.findings, "ocorrência", "ocorrências"),
               FormatCountOf(s.losing, "pede atenção", "pedem atenção"),
               barred ? QStringLiteral("Estas exportações não podem ser importadas: há arquivos que não são "
                                       "exportações da marca, ou uma pasta errada.")
                      : QStringLiteral("Se importar assim, a importação recusaria, perderia ou mudaria dados do "
                                       "catálogo.")),
      this);
  heading->setWordWrap(true);
  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addWidget(heading, 1);

  findings_ = new QTextBrowser(this);
  findings_->setOpenLinks(false);
  findings_->setHtml(FindingsHtml(report));
  findings_->setAccessibleName(QStringLiteral("Ocorrências da verificação"));

  static const QString kSaveAdvice = QStringLiteral(
      "\"Salvar relatório...\" grava cada ocorrência, com linha e valor, numa planilha do Excel (ou CSV).");
  auto* advice = new QLabel(
      barred ? QStringLiteral("%1 Depois clique em Importar outra vez. ").arg(catalogue::WhatToDo(s)) + kSaveAdvice
             : QStringLiteral("Em vermelho, o que a importação recusaria, perderia ou mudaria demais. Corrija as "
                              "exportações (exporte de novo do sistema da marca) e clique em Importar outra vez, ou "
                              "importe assim mesmo. ") +
                   kSaveAdvice,
      this);
  advice->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(this);
  // When barred, importAnyway_ stays null, so ImportAnywayButton returns null and only Save and
  // Cancel are offered.
  if (!barred) importAnyway_ = buttons->addButton(kImportAnyway, QDialogButtonBox::AcceptRole);
  // ActionRole does not emit accepted or rejected, so saving never closes the dialog; its click
  // goes to SaveReport alone.
  save_ = buttons->addButton(kSaveReport, QDialogButtonBox::ActionRole);
  cancel_ = buttons->addButton(kCancel, QDialogButtonBox::RejectRole);
  cancel_->setDefault(true);
  // Only the AcceptRole button, import anyway, reaches accept; Cancel and Esc reach reject.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(save_, &QPushButton::clicked, this, &CheckDialog::SaveReport);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(findings_, 1);
  layout->addWidget(advice);
  layout->addWidget(buttons);
  resize(640, 480);
  // The safe answer has the focus: Enter, like Esc, cancels.
  cancel_->setFocus(Qt::OtherFocusReason);
}

void CheckDialog::SaveReport() {
  // The suggestion is a workbook name in the report folder. The user may switch to CSV in the
  // dialog.
  const QString suggested = QDir(report_.reportFolder).filePath(QStringLiteral("verificacao.xlsx"));
  const QString path = AskWhereToSave(this, QStringLiteral("Salvar relatório da verificação"), suggested);
  if (path.isEmpty()) return;
  QString why;
  // SaveAs receives the summary and fills why on failure. Either way a message is shown and the
  // dialog stays open.
  if (!report_.findings.SaveAs(path, &report_.summary, &why)) {
    host::Messages::Current().Show(this, QStringLiteral("O relatório não foi gravado: %1.").arg(why),
                                   host::MessageIcon::Error, host::ApplicationTitle());
    return;
  }
  host::Messages::Current().Show(this,
                                 QStringLiteral("Relatório gravado em %1 (%2).")
                                     .arg(QDir::toNativeSeparators(path),
                                          FormatCountOf(report_.findings.Count(),
                                                        "ocorrência", "ocorrências")),
                                 host::MessageIcon::Information, host::ApplicationTitle());
}

Answer CheckQuestion::Ask(QWidget* parent, const CheckReport& report) {
  CheckDialog dialog(report, parent);
  // Only an accepted dialog means import anyway. Cancel, Esc and closing the window all answer
  // Cancel.
  return dialog.exec() == QDialog::Accepted ? Answer::ImportAnyway : Answer::Cancel;
}

// Returns the installed question when there is one, otherwise the built-in dialog. The pointer is
// not owned.
CheckQuestion& CheckQuestion::Current() { return g_current ? *g_current : g_dialog; }
void CheckQuestion::SetCurrent(CheckQuestion* question) { g_current = question; }

// Shows nothing and ignores parent. It keeps a copy of the summary so tests can inspect what was
// asked, and returns the preset answer.
Answer RecordingCheckQuestion::Ask(QWidget*, const CheckReport& report) {
  asked.append(report.summary);
  return answer;
}

// Moved into the static. An empty function makes the check at the top of AskWhereToSave fail, so
// Qt's dialog is used again.
void SetSaveDialog(SaveDialog dialog) { CurrentSaveDialog() = std::move(dialog); }

}  // namespace check_dialog
