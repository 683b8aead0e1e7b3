/*
 * Shows import progress on a terminal. SetTitulo starts a new table: it closes any open line,
 * resets the counter and the clock, then draws the progress line when interactive or prints the
 * title as a plain line otherwise. SetMensagem records each count. DrawProgress rewrites the line
 * in place with a carriage return and an erase-line escape. EndProgressLine draws the final count
 * and closes the line before any other output.
 */
#include "TerminalView.h"

#include "CommandLine.h"
#include "Interrupt.h"
#include "catalogue/run/Texts.h"

namespace {
using cli::Err;
constexpr qint64 kRedrawMs = 100;
}  // namespace

TerminalView::TerminalView(QString cromavel, QString nuvarel, bool interactive)
    : cromavel_(std::move(cromavel)), nuvarel_(std::move(nuvarel)), interactive_(interactive) {}

TerminalView::~TerminalView() { EndProgressLine(); }

void TerminalView::SetTitulo(const QString& text) {
  EndProgressLine();
  title_ = text;
  rows_ = 0;
  sinceTitle_.start();
  lastDraw_ = -1;
  if (interactive_) {
    DrawProgress();
  } else {
    Err(text + u'\n');
  }
}

void TerminalView::SetLabel(const QString& text) {
  // Only the compaction step is worth a line of its own; "Lendo registro" is implied by
  // the counter and the success text is printed as the closing message.
  if (text == catalogue::texts::kCompacting) {
    EndProgressLine();
    Err(text + u'\n');
  }
}

void TerminalView::SetMensagem(int counter) {
  rows_ = counter;
  if (!interactive_) return;
  const qint64 now = sinceTitle_.elapsed();
  // Redraws at most once per kRedrawMs. Counts that arrive in between only update rows_, and the
  // next draw or EndProgressLine shows them.
  if (lastDraw_ >= 0 && now - lastDraw_ < kRedrawMs) return;
  DrawProgress();
}

void TerminalView::DrawProgress() {
  lastDraw_ = sinceTitle_.elapsed();
  QString line = QStringLiteral("\r\033[K") + title_;
  if (rows_ > 0) {
    // The rate is rows over the time since the title, floored at 1 ms so it never divides by zero:
    // 5000 rows after 2500 ms shows 2000 registros/s.
    const double seconds = qMax<qint64>(lastDraw_, 1) / 1000.0;
    line += QStringLiteral(" %1 registros, %2 registros/s").arg(rows_).arg(qRound64(rows_ / seconds));
  }
  Err(line);
  lineOpen_ = true;
}

void TerminalView::EndProgressLine() {
  if (!lineOpen_) return;
  DrawProgress();
  Err(QStringLiteral("\n"));
  lineOpen_ = false;
}

void TerminalView::ShowMessage(Icon icon, const QString& text) {
  EndProgressLine();
  icon == Icon::Error ? Err(text + u'\n') : cli::Out(text + u'\n');
}

bool TerminalView::CancelRequested() { return interrupt::Received(); }
