#pragma once
// The window's runs: the import (the exports read once into a new catalogue, the
// check's question when something needs a look, the swap, the success box) and the
// restore of a kept copy (its question, the swap, what it says after), each off the
// window's thread under the catalogue's run lock, the window painting and answering
// meanwhile; and the close of the window while one runs. The window's class only lays
// out its form and hands its button and history page over to this.
#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "catalogue/run/ImportRun.h"

class BotaoXP2;
class HistoryPage;
class ProgressLabels;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QWidget;
class xpFolioTab;

namespace host {
class PrivateProfile;
}

class RunControl {
 public:
  // The window's parts a run uses; all outlive the control. `files` is the window's, so
  // that a catalogue folder chosen later is the one the next run works on.
  struct Parts {
    QWidget* window = nullptr;
    BotaoXP2* button = nullptr;   // Botao_Importar
    xpFolioTab* tabs = nullptr;   // ABA
    QLabel* counter = nullptr;    // Mensagem
    ProgressLabels* progress = nullptr;
    QLineEdit* cromavel = nullptr;
    QLineEdit* nuvarel = nullptr;
    HistoryPage* history = nullptr;
    host::PrivateProfile* settings = nullptr;
    const catalogue::ImportFiles* files = nullptr;
  };

  explicit RunControl(Parts parts);
  ~RunControl();

  // The import of the folders in the two boxes, as "Importar" starts it.
  void Import();
  // Asks, then restores the copy `number` of the history (1 = the newest).
  void Restore(int number);

  // True while an import or a restore runs.
  bool Running() const { return importing_; }
  // The window's close: false (the close waits) while a run works. A restore always
  // ends first; an import stops at its next row when the user confirms, and throws
  // away the new catalogue it was building. The window closes once the run has said
  // how it ended.
  bool MayClose();

 private:
  class WindowView;
  friend class WindowView;

  Parts parts_;
  bool importing_ = false;
  bool restoring_ = false;
  std::atomic<bool> cancelRun_{false};  // the user confirmed closing the window during a run
  // While the user is asked whether to stop a run, the run waits at its next row.
  std::atomic<bool> asking_{false};
  std::mutex askMutex_;
  std::condition_variable answered_;
};
