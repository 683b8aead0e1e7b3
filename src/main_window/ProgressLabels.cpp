#include "main_window/ProgressLabels.h"

#include <QLabel>

#include "catalogue/run/Texts.h"

ProgressLabels::ProgressLabels(QLabel* titulo, QLabel* label, QLabel* mensagem, std::function<void(QLabel*)> fit)
    : titulo_(titulo), label_(label), mensagem_(mensagem), fit_(std::move(fit)) {}

void ProgressLabels::SetTitulo(const QString& text) {
  working_ = true;
  // A title is one line.
  titulo_->setWordWrap(false);
  titulo_->setText(text);
  fit_(titulo_);
}

void ProgressLabels::SetLabel(const QString& text) {
  working_ = true;
  label_->setText(text);
  fit_(label_);
}

void ProgressLabels::Show() {
  working_ = true;
  for (QLabel* l : {titulo_, label_, mensagem_}) l->show();
}

void ProgressLabels::SetMensagem(int counter) {
  working_ = true;
  mensagem_->setText(QString::number(counter));
  fit_(mensagem_);
}

void ProgressLabels::SetMensagemVisible(bool visible) { mensagem_->setVisible(visible); }

void ProgressLabels::WorkOver() {
  if (!working_) return;
  // A complete import ends with its success line in `Label` (and its box); that stays
  // true until the next run. The file and row it read last do not.
  const bool succeeded = label_->isVisible() && label_->text() == catalogue::texts::kSuccess;
  Clear();
  if (!succeeded) return;
  SetLabel(catalogue::texts::kSuccess);
  label_->show();
  working_ = false;
}

void ProgressLabels::Clear() {
  working_ = false;
  for (QLabel* l : {titulo_, label_, mensagem_}) l->hide();
  titulo_->setWordWrap(false);
  titulo_->clear();
  fit_(titulo_);
  label_->setText(catalogue::texts::kLendoRegistro);
  fit_(label_);
  // The hidden counter keeps what it told a screen reader last, as the value of a bar
  // that is no longer shown; a value told now would be read as news.
  mensagem_->clear();
  fit_(mensagem_);
}
