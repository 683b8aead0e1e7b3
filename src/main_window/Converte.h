#pragma once
// The program's only window: a three-page tab strip (import folders and progress; packaging
// prices; the history of kept catalogues), one action button shared by the first two
// pages, and a gradient background panel. It runs the catalogue import through its
// progress labels, saves the two prices and restores a kept catalogue.
#include <QLabel>
#include <QWidget>
#include <array>
#include <memory>

#include "catalogue/run/ImportRun.h"
#include "host/ControlHost.h"
#include "host/FormDesign.h"
#include "host/core/PrivateProfile.h"

class BotaoXP2;
class CurrencyEdit;
class HistoryPage;
class PictureBox;
class ProgressLabels;
class RunControl;
class QFrame;
class QLineEdit;
class xpFolioTab;

// A clickable image of a control array: reports its index when clicked. It takes the
// keyboard focus by Tab and is clicked by Space (on release) or Enter, as a push button.
class ImageButton : public QLabel {
  Q_OBJECT
 public:
  ImageButton(int index, QWidget* parent);
  // Clicks the image as the mouse or the keyboard does.
  void click();
 signals:
  void Click(int Index);

 protected:
  bool event(QEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  int index_;
  bool spaceDown_ = false;
};

class Converte : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QString formDesignPath;   // empty: the design compiled into the program
    QString settingsPath;     // empty: the suite's settings file
    // The catalogue's folder given on the command line. Empty: the database named in
    // `files` (the working folder's), else the folder remembered in the settings.
    QString catalogueFolder;
    // At start, when the catalogue is missing: say so, try the remembered folder and
    // offer to choose one (the program does; a window made for other purposes does not).
    bool findCatalogue = false;
    catalogue::ImportFiles files;
  };

  explicit Converte(Options options, QWidget* parent = nullptr);
  Converte() : Converte(Options{}) {}
  ~Converte() override;

  // The window's form design as compiled into the program.
  static QByteArray BuiltInFormDesign();

  // Children, named as in the form design.
  BotaoXP2* Botao_Importar = nullptr;
  xpFolioTab* ABA = nullptr;
  PictureBox* Picture1 = nullptr;
  PictureBox* Picture2 = nullptr;
  PictureBox* Picture3 = nullptr;
  QLabel* Image1 = nullptr;
  QFrame* Line1 = nullptr;
  PictureBox* PICImportacao = nullptr;
  PictureBox* PiCEmbalagem = nullptr;
  HistoryPage* PICHistorico = nullptr;
  std::array<QLabel*, 5> Label1{};
  QLineEdit* TxCromavel = nullptr;
  QLineEdit* TxNuvarel = nullptr;
  std::array<ImageButton*, 2> imgAbrir{};
  QLabel* Titulo = nullptr;
  QLabel* Label = nullptr;
  QLabel* Mensagem = nullptr;
  CurrencyEdit* Preco_Lata = nullptr;
  CurrencyEdit* Preco_Galao = nullptr;

  // Loads the packaging prices of the first row of `Embalagem` into the two boxes.
  void Busca_Preco_Embalagens();

 public slots:
  void ABA_TabPressed(int16_t& PreviousTab);
  void Botao_Importar_Click();
  void imgAbrir_Click(int Index);
  // The history page's buttons, for the copy `number` (1 = the newest).
  void VerAlteracoesDaCopia(int number);
  void RestaurarCopia(int number);

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void CreateChildren();
  // Shows the page of the selected tab and the action button where it has a job.
  void ShowPage();
  void CreateCustomControls(const host::FormDesign& design);
  void Load();
  // Finds the catalogue at start; when it is missing, says which file was looked for
  // and lets the user choose its folder.
  void LocateCatalogue();
  void UseCatalogueFolder(const QString& folder);
  // Says that the last import of the catalogue did not finish, when it did not, and
  // offers to restore the copy kept before it.
  void WarnOfUnfinishedRun();
  void GravarPrecos();
  void RefusePrice(CurrencyEdit* box, const QString& which, const QString& why);
  void ShowMessage(host::MessageIcon icon, const QString& text);
  QLabel* MakeLabel(QWidget* parent, int left, int top, int width, int height, const QString& text,
                    Qt::Alignment align = Qt::AlignLeft);
  void FitLabel(QLabel* label);

  Options options_;
  host::PrivateProfile settings_;
  host::StandardHost host_;
  std::unique_ptr<ProgressLabels> progress_;  // Titulo, Label and Mensagem
  std::unique_ptr<RunControl> runs_;           // the import and the restore
};
