#pragma once
// The import run's view on a terminal: on an interactive stderr, one progress line per
// table (title, rows, rows per second) rewritten in place; otherwise one plain line per
// title. Information messages go to stdout, error messages to stderr.
#include <QElapsedTimer>
#include <QString>
#include <cstdio>

#include "catalogue/run/ImportView.h"

class TerminalView : public catalogue::ImportView {
 public:
  TerminalView(QString cromavel, QString nuvarel, bool interactive);
  ~TerminalView() override;

  void SetTitulo(const QString& text) override;
  void SetLabel(const QString& text) override;
  void ShowProgress() override {}
  void SetMensagem(int counter) override;
  void SetMensagemVisible(bool) override {}
  void SetBusy(bool) override {}
  void ShowMessage(Icon icon, const QString& text) override;
  void ProcessEvents() override {}
  QString TxCromavel() const override { return cromavel_; }
  QString TxNuvarel() const override { return nuvarel_; }
  void DisableAction() override {}
  // Ctrl-C or SIGTERM since the run began.
  bool CancelRequested() override;

 protected:
  // Ends the progress line being rewritten, before other output.
  void EndProgressLine();

 private:
  void DrawProgress();

  QString cromavel_;
  QString nuvarel_;
  bool interactive_;
  QString title_;
  int rows_ = 0;
  bool lineOpen_ = false;
  QElapsedTimer sinceTitle_;
  qint64 lastDraw_ = -1;
};
