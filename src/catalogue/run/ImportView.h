#pragma once
// What the import run shows and asks while it works: the progress labels of the import
// page (`Titulo`, `Label` "Lendo registro", the counter `Mensagem`), the busy cursor,
// message boxes, event processing, the two folder boxes and the action button. The main
// window implements it with its widgets, the command-line tool with terminal output,
// tests with a recorder.
#include <QString>

namespace catalogue {

class LineReader;
struct CheckSummary;
struct Finding;

class ImportView {
 public:
  enum class Icon { Information, Error };

  virtual ~ImportView() = default;

  virtual void SetTitulo(const QString& text) = 0;
  virtual void SetLabel(const QString& text) = 0;
  // Makes `Titulo`, `Label` and `Mensagem` visible and repaints.
  virtual void ShowProgress() = 0;
  // The counter after each row written; called once per row, so it must stay cheap
  // (a view may repaint only now and then).
  virtual void SetMensagem(int counter) = 0;
  virtual void SetMensagemVisible(bool visible) = 0;
  // How many rows the file being read holds, estimated from its size and the bytes read
  // per row so far; told at the first row and every so many rows after it (a view may
  // show the counter as a share of the file). 0 until the first estimate of a table.
  virtual void SetExpectedRows(int rows) { (void)rows; }
  // Hourglass while a table is imported, arrow after each pass.
  virtual void SetBusy(bool busy) = 0;
  // A message box with an OK button and the program's title; returns once dismissed.
  virtual void ShowMessage(Icon icon, const QString& text) = 0;
  // Lets the window handle pending input; called inside each file probe.
  virtual void ProcessEvents() = 0;
  // The texts of the folder boxes `TxCromavel` and `TxNuvarel`, as they stand now.
  virtual QString TxCromavel() const = 0;
  virtual QString TxNuvarel() const = 0;
  // Disables the action button (`Botao_Importar`) while the run works; the window gives
  // it back once the run's work is over.
  virtual void DisableAction() = 0;
  // True once the user asked to stop the run (Ctrl-C, closing the window). Polled once
  // per row, so it must stay cheap; the run then stops and puts the catalogue back.
  virtual bool CancelRequested() { return false; }

  // Each finding of the run as it meets it (what would be refused, lost or changed), in
  // file and line order: a view may keep them for a report.
  virtual void Found(const Finding& finding) { (void)finding; }
  // Once both folders are read into the new catalogue and it is judged against the
  // catalogue, before anything replaces the catalogue: the findings and the judgement
  // (`summary.changes`). True: the run goes on to the swap, when it can
  // (`summary.CannotImport()` says it cannot); false: the new catalogue is thrown away.
  // The default goes on: a run with no one to ask imports as it always has, and stops
  // only where it cannot go on.
  virtual bool GoesOn(const CheckSummary& summary) {
    (void)summary;
    return true;
  }
};

// Tells `view` how many rows the file that `reader` reads holds (LineReader::
// EstimatedLines), at its first row and every 1,024 rows after it; `row` is the row just
// read. The import and the check of the exports give their progress a maximum alike.
void TellExpectedRows(ImportView& view, const LineReader& reader, qint64 row);

}  // namespace catalogue
