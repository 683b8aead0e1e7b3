#pragma once
// The import page's progress labels: `Titulo` (the file or table being read), `Label`
// ("Lendo registro") and the record counter `Mensagem`. While an import works they show
// its file and row; once the work is over they keep only what is still true: the success
// line of a complete import, or nothing. Never the last file and row of work that has ended.
#include <QString>
#include <functional>

class QLabel;

class ProgressLabels {
 public:
  // `fit` sizes a label to its text, as the window sizes all of its labels.
  ProgressLabels(QLabel* titulo, QLabel* label, QLabel* mensagem, std::function<void(QLabel*)> fit);

  // What the work shows as it goes.
  void SetTitulo(const QString& text);
  void SetLabel(const QString& text);
  void Show();  // all three, as a table begins
  void SetMensagem(int counter);
  void SetMensagemVisible(bool visible);

  // The work is over: the success line of a complete import stays, alone; whatever else
  // the labels show of the work goes. Labels already cleared are left as they are.
  void WorkOver();
  // The labels as at start: hidden, holding no text of any run.
  void Clear();

 private:
  QLabel* titulo_;
  QLabel* label_;
  QLabel* mensagem_;
  std::function<void(QLabel*)> fit_;
  bool working_ = false;  // the labels show work that goes on
};
