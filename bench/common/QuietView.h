#pragma once
// The view of an import run that nobody watches, for the benchmarks: it shows nothing,
// answers the two folder boxes it was given and writes error messages to stderr.
#include <cstdio>
#include <string>
#include <utility>

#include <QString>

#include "catalogue/run/ImportView.h"

namespace bench {

class QuietView : public catalogue::ImportView {
 public:
  // `errorPrefix` goes before each error message, to say which part of a bench failed.
  QuietView(QString cromavel, QString nuvarel, std::string errorPrefix = {})
      : cromavel_(std::move(cromavel)), nuvarel_(std::move(nuvarel)), errorPrefix_(std::move(errorPrefix)) {}
  void SetTitulo(const QString&) override {}
  void SetLabel(const QString&) override {}
  void ShowProgress() override {}
  void SetMensagem(int) override {}
  void SetMensagemVisible(bool) override {}
  void SetBusy(bool) override {}
  void ShowMessage(Icon icon, const QString& text) override {
    if (icon == Icon::Error) std::fprintf(stderr, "%s%s\n", errorPrefix_.c_str(), text.toUtf8().constData());
  }
  void ProcessEvents() override {}
  QString TxCromavel() const override { return cromavel_; }
  QString TxNuvarel() const override { return nuvarel_; }
  void DisableAction() override {}

 private:
  QString cromavel_, nuvarel_;
  std::string errorPrefix_;
};

}  // namespace bench
