#pragma once
// Message boxes with an OK button, an icon and a title, and questions with Yes and No.
// Everything that shows one goes through the current `Messages` service, so tests can
// put a recorder in its place.
#include <QList>
#include <QString>

class QWidget;

namespace host {

enum class MessageIcon { Information, Error, Warning };

// Title of the program's message boxes.
QString ApplicationTitle();

class Messages {
 public:
  virtual ~Messages() = default;
  // A question with the buttons Yes and No, No being the default; true for Yes.
  virtual bool Ask(QWidget* parent, const QString& text, const QString& title);
  // A warning with the buttons "Tentar de novo" (the default) and "Cancelar"; true for
  // the first.
  virtual bool AskRetry(QWidget* parent, const QString& text, const QString& title);
  // A question with the buttons `button` and "Cancelar", "Cancelar" being the default;
  // true for `button`.
  virtual bool Confirm(QWidget* parent, const QString& text, const QString& title, const QString& button);
  virtual void Show(QWidget* parent, const QString& text, MessageIcon icon, const QString& title) = 0;
  // The same box with one more button, labelled `button`, beside OK; true when the user
  // closed the box with that button. A service without such boxes shows the plain one.
  virtual bool ShowWithButton(QWidget* parent, const QString& text, MessageIcon icon, const QString& title,
                              const QString& button);
  // The same box with its line `alert` of `text` in red, what the user must not miss;
  // `button` as for ShowWithButton, none when empty. A service that cannot colour a line
  // shows the plain box.
  virtual bool ShowAlert(QWidget* parent, const QString& text, const QString& alert, MessageIcon icon,
                         const QString& title, const QString& button);

  // The service in use; a QMessageBox-based one unless a test replaced it.
  static Messages& Current();
  // Replaces the service (not owned); nullptr puts the QMessageBox one back.
  static void SetCurrent(Messages* messages);
};

// Records every message instead of showing it.
class RecordingMessages : public Messages {
 public:
  struct Entry {
    QString text;
    MessageIcon icon;
    QString title;
    QString button;             // the extra button, if the box had one
    QWidget* parent = nullptr;  // the window the box would stand over
    QString alert;              // the line shown in red, if one was
  };
  // Records the question in `asked` and gives `answer`.
  bool Ask(QWidget* parent, const QString& text, const QString& title) override;
  // Records the question in `asked` and gives `answer`.
  bool AskRetry(QWidget* parent, const QString& text, const QString& title) override;
  // Records the question (with its button) in `asked` and gives `answer`.
  bool Confirm(QWidget* parent, const QString& text, const QString& title, const QString& button) override;
  QList<Entry> asked;
  bool answer = true;

  void Show(QWidget* parent, const QString& text, MessageIcon icon, const QString& title) override;
  // Answers as if the user pressed the extra button when `pressButton` is set.
  bool ShowWithButton(QWidget* parent, const QString& text, MessageIcon icon, const QString& title,
                      const QString& button) override;
  bool ShowAlert(QWidget* parent, const QString& text, const QString& alert, MessageIcon icon, const QString& title,
                 const QString& button) override;
  QList<Entry> shown;
  bool pressButton = false;
};

// Installs a RecordingMessages for the lifetime of the object (tests).
class ScopedRecordingMessages : public RecordingMessages {
 public:
  ScopedRecordingMessages() { Messages::SetCurrent(this); }
  ~ScopedRecordingMessages() override { Messages::SetCurrent(nullptr); }
};

}  // namespace host
