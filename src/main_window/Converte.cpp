#include "main_window/Converte.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>
#include <tevra/version.h>

#include "catalogue/ImportView.h"
#include "catalogue/PackagingPrices.h"
#include "catalogue/RunMark.h"
#include "catalogue/SourceFolders.h"
#include "controls/push_button/BotaoXP2.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "host/Messages.h"
#include "host/Twips.h"
#include "main_window/CurrencyEdit.h"
#include "main_window/Degrade.h"
#include "main_window/FolderPicker.h"
#include "main_window/PictureBox.h"
#include "main_window/ProgramPictures.h"

namespace {

constexpr int kClientWidthTwips = 5550;
constexpr int kClientHeightTwips = 4080;
constexpr int kPanelTopTwips = 315;
// The record counter is set for every row but repainted at most this often.
constexpr qint64 kCounterRepaintMs = 33;
// How often a run lets the window see a request to close it.
constexpr qint64 kClosePollMs = 50;

const QString kTitleFolder = QStringLiteral("Selecione a pasta onde está o arquivo da Cromavel.");

// The window's fonts are the classic desktop's; they map to the closest fonts installed.
void InstallFontSubstitutes() {
  static const bool done = [] {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")});
    return true;
  }();
  (void)done;
}

QFont SansSerif(bool bold) {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(8.25);
  f.setBold(bold);
  return f;
}

void Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(twips::Rect(left, top, width, height));
}

// The place of a control from the form design, or the window's own when the design has none.
void PlaceFromDesign(QWidget* w, const host::ControlDesign* design, int left, int top, int width, int height) {
  if (design && !design->twips.isEmpty())
    Place(w, design->twips.x(), design->twips.y(), design->twips.width(), design->twips.height());
  else
    Place(w, left, top, width, height);
}

PictureBox* MakePictureBox(QWidget* parent, int left, int top, int width, int height, int32_t back) {
  auto* box = new PictureBox(parent);
  box->SetBackColor(back);
  Place(box, left, top, width, height);
  return box;
}

// While the run looks for a request to close the window, clicks and keys meant for the
// window are dropped, so nothing else starts or changes in the middle of a run; the
// close request itself, paint and the boxes the run shows still get through.
class InputBlocker : public QObject {
 public:
  explicit InputBlocker(QWidget& window) : window_(window) { QCoreApplication::instance()->installEventFilter(this); }
  ~InputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
        return watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == &window_;
      default:
        return false;
    }
  }

 private:
  QWidget& window_;
};

}  // namespace

// --- the import run's view of the window ---

class Converte::RunView : public catalogue::ImportView {
 public:
  explicit RunView(Converte& w) : w_(w) {}

  void SetTitulo(const QString& text) override {
    w_.Titulo->setText(text);
    w_.FitLabel(w_.Titulo);
  }
  void SetLabel(const QString& text) override {
    w_.Label->setText(text);
    w_.FitLabel(w_.Label);
  }
  void ShowProgress() override {
    for (QLabel* l : {w_.Titulo, w_.Label, w_.Mensagem}) l->show();
    w_.repaint();
  }
  void SetMensagem(int counter) override {
    w_.Mensagem->setText(QString::number(counter));
    if (counter == 1 || !painted_.isValid() || painted_.elapsed() >= kCounterRepaintMs) {
      w_.FitLabel(w_.Mensagem);
      w_.Mensagem->repaint();
      painted_.start();
    }
  }
  void SetMensagemVisible(bool visible) override { w_.Mensagem->setVisible(visible); }
  void SetBusy(bool busy) override { w_.setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor); }
  void ShowMessage(Icon icon, const QString& text) override {
    w_.ShowMessage(icon == Icon::Error ? host::MessageIcon::Error : host::MessageIcon::Information, text);
  }
  void ProcessEvents() override { QCoreApplication::processEvents(); }
  QString TxCromavel() const override { return w_.TxCromavel->text(); }
  QString TxNuvarel() const override { return w_.TxNuvarel->text(); }
  void DisableAction() override { w_.Botao_Importar->setEnabled(false); }
  bool CancelRequested() override {
    // Polled for every row: the window's events are looked at only now and then.
    if (!w_.cancelRun_ && (!polled_.isValid() || polled_.elapsed() >= kClosePollMs)) {
      polled_.start();
      InputBlocker blocker(w_);
      QCoreApplication::processEvents();
    }
    return w_.cancelRun_;
  }

 private:
  Converte& w_;
  QElapsedTimer painted_;
  QElapsedTimer polled_;
};

ImageButton::ImageButton(int index, QWidget* parent) : QLabel(parent), index_(index) {}

void ImageButton::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  if (rect().contains(e->position().toPoint())) emit Click(index_);
}

Converte::Converte(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), settings_(options_.settingsPath) {
  InstallFontSubstitutes();
  setWindowTitle(host::ApplicationTitle());
  setWindowIcon(program_pictures::WindowIcon());
  // Fixed single border: no maximise button, no resizing.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(twips::Size(kClientWidthTwips, kClientHeightTwips));
  setFont(SansSerif(true));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::WindowText, host::ToQColor(host::kColorWindowText));
  setPalette(pal);
  setAutoFillBackground(true);

  host_.SetUserMode(true);
  host_.SetAmbientBackColor(0xFFFFFF);
  host_.SetAmbientFont(font());

  CreateChildren();

  host::FormDesign design;
  QString error;
  bool loaded = false;
  if (!options_.formDesignPath.isEmpty()) loaded = host::FormDesign::Load(options_.formDesignPath, &design, &error);
  if (!loaded) {
    if (!options_.formDesignPath.isEmpty())
      host::Messages::Current().Show(this, QStringLiteral("O desenho do formulário não pôde ser lido (%1); "
                                                          "o desenho original será usado.").arg(error),
                                     host::MessageIcon::Error, host::ApplicationTitle());
    host::FormDesign::FromJson(BuiltInFormDesign(), &design);
  }
  CreateCustomControls(design);

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect avail = screen->availableGeometry();
    move(avail.center() - rect().center());
  }
  Load();
}

Converte::~Converte() = default;

QByteArray Converte::BuiltInFormDesign() {
  Q_INIT_RESOURCE(main_window);
  QFile file(QStringLiteral(":/forms/Converte.form.json"));
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

QLabel* Converte::MakeLabel(QWidget* parent, int left, int top, int width, int height, const QString& text,
                            Qt::Alignment align) {
  auto* label = new QLabel(text, parent);
  label->setFont(SansSerif(false));
  label->setAlignment(align | Qt::AlignTop);
  label->setAttribute(Qt::WA_TranslucentBackground);
  Place(label, left, top, width, height);
  FitLabel(label);
  return label;
}

void Converte::FitLabel(QLabel* label) {
  // Labels size themselves to their text; a right-aligned one keeps its right edge.
  const QRect before = label->geometry();
  const QSize hint = label->sizeHint();
  if (label->alignment() & Qt::AlignRight)
    label->setGeometry(std::max(0, before.right() + 1 - hint.width()), before.top(), hint.width(), hint.height());
  else
    label->setGeometry(before.left(), before.top(), hint.width(), hint.height());
}

void Converte::CreateChildren() {
  // Lines are drawn on the form itself, so every window of the form covers them.
  Line1 = new QFrame(this);
  Line1->setFrameShape(QFrame::HLine);
  Line1->setStyleSheet(QStringLiteral("color: %1").arg(host::ToQColor(host::kColor3DHighlight).name()));
  Line1->setGeometry(0, twips::ToPixels(3750), twips::ToPixels(5220), 1);

  Picture2 = MakePictureBox(this, 0, 315, 4020, 3750, 0xFFFFFF);
  Image1 = new QLabel(Picture2);
  Image1->setPixmap(QPixmap::fromImage(program_pictures::PaintCan(twips::ToPixels(1350))));
  Image1->setAttribute(Qt::WA_TranslucentBackground);
  Place(Image1, 90, 0, 1350, 1350);

  Picture1 = MakePictureBox(this, 4005, 90, 1050, 465, 0xFFFFFF);
  Picture3 = MakePictureBox(this, 4320, 90, 1050, 465, 0xFFFFFF);
  Picture3->SetPicture(program_pictures::BrandMark());
}

void Converte::CreateCustomControls(const host::FormDesign& design) {
  const host::ControlDesign* aba = design.Find(QStringLiteral("ABA"));
  const host::ControlDesign* botao = design.Find(QStringLiteral("Botao_Importar"));

  ABA = new xpFolioTab(&host_, this);
  ABA->setObjectName(QStringLiteral("ABA"));
  PlaceFromDesign(ABA, aba, 1485, 315, 3930, 3165);
  ABA->ReadProperties(aba ? aba->properties : host::PropertyBag{});

  // The two pages live on the tab strip; the window shows one at a time.
  for (PictureBox** page : {&PICImportacao, &PiCEmbalagem}) {
    *page = MakePictureBox(ABA, 180, 450, 3525, 2625, host::kColorWindow);
  }
  PICImportacao->setObjectName(QStringLiteral("PICImportacao"));
  PiCEmbalagem->setObjectName(QStringLiteral("PiCEmbalagem"));

  Label1[0] = MakeLabel(PICImportacao, 0, 0, 1350, 195, QStringLiteral("Diretório de Origem"));
  Label1[3] = MakeLabel(PICImportacao, 0, 405, 525, 195, QStringLiteral("Cromavel"));
  TxCromavel = new QLineEdit(PICImportacao);
  TxCromavel->setFont(SansSerif(false));
  Place(TxCromavel, 0, 600, 3165, 315);
  Label1[4] = MakeLabel(PICImportacao, 0, 1035, 630, 195, QStringLiteral("Nuvarel"));
  TxNuvarel = new QLineEdit(PICImportacao);
  TxNuvarel->setFont(SansSerif(false));
  Place(TxNuvarel, 0, 1230, 3165, 315);
  const int imageTops[2] = {585, 1215};
  for (int i = 0; i < 2; ++i) {
    imgAbrir[i] = new ImageButton(i, PICImportacao);
    imgAbrir[i]->setPixmap(QPixmap::fromImage(program_pictures::FolderImage()));
    imgAbrir[i]->setCursor(program_pictures::FolderCursor());
    imgAbrir[i]->setToolTip(kTitleFolder);
    Place(imgAbrir[i], 3195, imageTops[i], 330, 315);
    connect(imgAbrir[i], &ImageButton::Click, this, &Converte::imgAbrir_Click);
  }
  Titulo = MakeLabel(PICImportacao, 0, 1980, 105, 195, QStringLiteral("#"));
  Label = MakeLabel(PICImportacao, 0, 2295, 1005, 195, QStringLiteral("Lendo registro"));
  Mensagem = MakeLabel(PICImportacao, 1125, 2295, 90, 195, QStringLiteral("1"));
  for (QLabel* l : {Titulo, Label, Mensagem}) l->hide();

  Label1[1] = MakeLabel(PiCEmbalagem, 270, 150, 1395, 195, QStringLiteral("Preço da lata de 1L"), Qt::AlignRight);
  Preco_Lata = new CurrencyEdit(PiCEmbalagem);
  Place(Preco_Lata, 1800, 90, 1185, 315);
  Label1[2] = MakeLabel(PiCEmbalagem, 0, 645, 1665, 195, QStringLiteral("Preço do galão de 3,6L"), Qt::AlignRight);
  Preco_Galao = new CurrencyEdit(PiCEmbalagem);
  Place(Preco_Galao, 1800, 585, 1185, 315);
  for (CurrencyEdit* e : {Preco_Lata, Preco_Galao}) e->setFont(SansSerif(false));
  PiCEmbalagem->hide();

  Botao_Importar = new BotaoXP2(&host_, this);
  Botao_Importar->setObjectName(QStringLiteral("Botao_Importar"));
  PlaceFromDesign(Botao_Importar, botao, 3825, 3600, 1590, 360);
  Botao_Importar->ReadProperties(botao ? botao->properties : host::PropertyBag{});

  // The window listens once both controls are loaded: events raised while a control
  // reads its stored properties are not the window's business.
  // The brand mark sits in the empty end of the tab row, above the strip.
  Picture1->raise();
  Picture3->raise();

  connect(ABA, &xpFolioTab::TabPressed, this, &Converte::ABA_TabPressed);
  connect(Botao_Importar, &BotaoXP2::Click, this, &Converte::Botao_Importar_Click);
  PICImportacao->setVisible(ABA->SelectedTab() != 2);
  PiCEmbalagem->setVisible(ABA->SelectedTab() == 2);
}

void Converte::Load() {
  const catalogue::SourceFolders folders = catalogue::ReadSourceFolders(settings_);
  TxCromavel->setText(folders.cromavel);
  TxNuvarel->setText(folders.nuvarel);

  // The background panel covers the whole inner area below the top strip.
  Picture2->setGeometry(0, twips::ToPixels(kPanelTopTwips), width(),
                        twips::ToPixels(twips::FromPixels(height()) - kPanelTopTwips));
  QCoreApplication::processEvents();
  Degrade::PintarDegrade(*Picture2);  // a panel that cannot be painted keeps its colour

  setWindowTitle(windowTitle() + QStringLiteral(" - v%1.%2.%3")
                                     .arg(tevra::kVersionMajor)
                                     .arg(tevra::kVersionMinor, 2, 10, QLatin1Char('0'))
                                     .arg(tevra::kVersionRevision, 2, 10, QLatin1Char('0')));

  // A run that was killed or lost its power left its mark: the catalogue may be half
  // imported until a run completes or the copy kept before it is restored.
  if (const QString warning = catalogue::UnfinishedRunWarning(options_.files.database); !warning.isEmpty()) {
    ShowMessage(host::MessageIcon::Warning, warning);
  }
}

void Converte::ABA_TabPressed(int16_t&) {
  const bool prices = ABA->SelectedTab() == 2;
  Botao_Importar->setCaption(ABA->SelectedTab() == 1 ? QStringLiteral("I&mportar") : QStringLiteral("&Gravar"));
  PiCEmbalagem->setVisible(prices);
  PICImportacao->setVisible(!prices);
  if (prices) Busca_Preco_Embalagens();
}

void Converte::Botao_Importar_Click() {
  // The run lets the window handle input inside its file probes; a second click there
  // must not start a run inside the run.
  if (importing_) return;
  if (ABA->SelectedTab() == 1) {
    importing_ = true;
    cancelRun_ = false;
    RunView view(*this);
    catalogue::ImportRun run(view, settings_, options_.files);
    run.Run();
    importing_ = false;
    // The user closed the window during the run: once the catalogue is back as it was
    // and the user has read so, the window closes.
    if (cancelRun_) close();
  } else {
    GravarPrecos();
  }
}

void Converte::Busca_Preco_Embalagens() {
  catalogue::PackagingPrices prices;
  if (!catalogue::LoadPackagingPrices(options_.files.database, &prices)) return;  // boxes keep their values
  if (prices.lata) Preco_Lata->SetCurrencyValue(prices.lata->units);
  if (prices.galao) Preco_Galao->SetCurrencyValue(prices.galao->units);
}

void Converte::GravarPrecos() {
  QString error;
  if (!catalogue::SavePackagingPrices(options_.files.database, catalogue::Currency{Preco_Lata->CurrencyValue()},
                                      catalogue::Currency{Preco_Galao->CurrencyValue()}, &error)) {
    ShowMessage(host::MessageIcon::Error, QStringLiteral("Os preços das embalagens não foram gravados.\n%1").arg(error));
    return;
  }
  ShowMessage(host::MessageIcon::Information, QStringLiteral("Preços da embalagens gravados com sucesso."));
}

void Converte::imgAbrir_Click(int Index) {
  const QString text = FolderBoxText(SelecionarPasta(this, kTitleFolder));
  if (text.isNull()) return;  // cancelled: the box keeps its text
  (Index == 0 ? TxCromavel : TxNuvarel)->setText(text);
}

void Converte::closeEvent(QCloseEvent* e) {
  if (importing_) {
    // A run is never cut off: if the user confirms, it stops at its next row and puts
    // the catalogue back as it was before the run; the window closes after that.
    e->ignore();
    if (cancelRun_) return;
    cancelRun_ = host::Messages::Current().Ask(
        this,
        QStringLiteral("Uma importação está em andamento. Deseja interrompê-la e fechar o programa?\n\n"
                       "O catálogo voltará a ser como estava antes da importação."),
        host::ApplicationTitle());
    return;
  }
  QWidget::closeEvent(e);
}

void Converte::ShowMessage(host::MessageIcon icon, const QString& text) {
  host::Messages::Current().Show(this, text, icon, host::ApplicationTitle());
}

