#include "main_window/Converte.h"

#include <QShortcut>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QThread>
#include <algorithm>
#include <tevra/version.h>

#include "catalogue/history/HistoryRestore.h"
#include "catalogue/run/Backup.h"
#include "catalogue/run/ImportView.h"
#include "catalogue/run/RunLock.h"
#include "catalogue/store/FileSync.h"
#include "catalogue/store/PackagingPrices.h"
#include "catalogue/store/Schema.h"
#include "catalogue/run/RunMark.h"
#include "catalogue/exports/SourceFolders.h"
#include "catalogue/run/Texts.h"
#include "controls/push_button/BotaoXP2.h"
#include "controls/tab_strip/TabStripAccessible.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "host/Fonts.h"
#include "host/DevicePixels.h"
#include "host/FocusDefault.h"
#include "host/Messages.h"
#include "host/Twips.h"
#include "host/core/Platform.h"
#include "main_window/CatalogueFolder.h"
#include "main_window/ChangesDocument.h"
#include "main_window/CurrencyEdit.h"
#include "main_window/Degrade.h"
#include "main_window/FolderPicker.h"
#include "main_window/HistoryPage.h"
#include "main_window/PictureBox.h"
#include "main_window/ProgressLabels.h"
#include "main_window/ProgramPictures.h"
#include "main_window/RunAnnouncer.h"
#include "main_window/WindowAccessibility.h"
#include "main_window/ImportThread.h"
#include "main_window/SuccessBox.h"
#include "main_window/RunControl.h"

namespace {

constexpr int kClientWidthTwips = 5550;
constexpr int kClientHeightTwips = 4080;
constexpr int kPanelTopTwips = 315;
// During an import the counter is shown, and the window paints and answers the window
// system, this often (30 times a second).

// The folder dialog's title names the brand of the folder being chosen.
const QString kTitleFolder = QStringLiteral("Selecione a pasta onde está o arquivo da Cromavel.");
const QString kTitleFolderNuvarel = QStringLiteral("Selecione a pasta onde está o arquivo da Nuvarel.");
QString FolderTitle(int index) { return index == 0 ? kTitleFolder : kTitleFolderNuvarel; }
// What the start dialog offers when no catalogue is found: the empty one `cromavel init` makes.
const QString kCreateCatalogue = QStringLiteral("Criar catálogo novo aqui");
const QString kTitleCatalogue = QStringLiteral("Selecione a pasta onde está o catálogo %1.");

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

}  // namespace

ImageButton::ImageButton(int index, QWidget* parent) : QLabel(parent), index_(index) {
  // Reached by Tab; a mouse click opens the dialog without taking the focus, so the
  // image looks after a click as it always has.
  setFocusPolicy(Qt::TabFocus);
}

void ImageButton::click() { emit Click(index_); }

bool ImageButton::event(QEvent* e) {
  // The keys that click the image are its own, even where the window maps them to a
  // shortcut (Enter of a default button).
  if (e->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
      e->accept();
      return true;
    }
  }
  return QLabel::event(e);
}

void ImageButton::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  if (rect().contains(e->position().toPoint())) click();
}

void ImageButton::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Space:
      if (!e->isAutoRepeat()) spaceDown_ = true;
      return e->accept();
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!e->isAutoRepeat()) click();
      return e->accept();
    default:
      return QLabel::keyPressEvent(e);
  }
}

void ImageButton::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && spaceDown_) {
    spaceDown_ = false;
    click();
    return e->accept();
  }
  QLabel::keyReleaseEvent(e);
}

void ImageButton::focusInEvent(QFocusEvent* e) {
  QLabel::focusInEvent(e);
  update();
}

void ImageButton::focusOutEvent(QFocusEvent* e) {
  // Space pressed here and released elsewhere clicks nothing.
  spaceDown_ = false;
  QLabel::focusOutEvent(e);
  update();
}

void ImageButton::paintEvent(QPaintEvent* e) {
  QLabel::paintEvent(e);
  if (!hasFocus()) return;
  // The keyboard focus shows as the platform's focus frame around the picture.
  QPainter p(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = rect();
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
}

Converte::Converte(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), settings_(options_.settingsPath) {
  window_accessibility::Install();
  host::InstallProgramFonts();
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
  runs_ = std::make_unique<RunControl>(RunControl::Parts{this, Botao_Importar, ABA, Mensagem, progress_.get(),
                                                          TxCromavel, TxNuvarel, PICHistorico, &settings_,
                                                          &options_.files});

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect avail = screen->availableGeometry();
    move(avail.center() - rect().center());
  }
  Load();
  LocateCatalogue();
  // Of the catalogue the window works on, once it is known.
  WarnOfUnfinishedRun();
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
  host::FollowPaintRatio(Image1, [label = Image1](qreal ratio) {
    label->setPixmap(QPixmap::fromImage(program_pictures::PaintCan(twips::ToPixels(1350), ratio)));
  });
  Image1->setAttribute(Qt::WA_TranslucentBackground);
  Place(Image1, 90, 0, 1350, 1350);

  // The brand mark stands in the strip above the tabs, clear of the third one; its
  // picture is drawn whole within that strip.
  Picture1 = MakePictureBox(this, 4005, 0, 1050, kPanelTopTwips, 0xFFFFFF);
  Picture3 = MakePictureBox(this, 4320, 0, 1050, kPanelTopTwips, 0xFFFFFF);
  host::FollowPaintRatio(Picture3, [box = Picture3](qreal ratio) { box->SetPicture(program_pictures::BrandMark(ratio)); });

  // Pictures and the line only decorate; a screen reader has nothing to say of them.
  for (QWidget* w : std::initializer_list<QWidget*>{Line1, Picture1, Picture2, Picture3})
    window_accessibility::MarkDecorative(w);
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
  PICHistorico = new HistoryPage(ABA);
  Place(PICHistorico, 180, 450, 3525, 2625);
  PICImportacao->setObjectName(QStringLiteral("PICImportacao"));
  PiCEmbalagem->setObjectName(QStringLiteral("PiCEmbalagem"));
  PICHistorico->setObjectName(QStringLiteral("PICHistorico"));
  // Each page is read as the page of its tab.
  PICImportacao->setProperty(tab_strip::kPageOfTabProperty, 1);
  PiCEmbalagem->setProperty(tab_strip::kPageOfTabProperty, 2);
  PICHistorico->setProperty(tab_strip::kPageOfTabProperty, 3);
  connect(PICHistorico, &HistoryPage::ChangesRequested, this, &Converte::VerAlteracoesDaCopia);
  connect(PICHistorico, &HistoryPage::RestoreRequested, this, &Converte::RestaurarCopia);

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
    host::FollowPaintRatio(imgAbrir[i], [image = imgAbrir[i]](qreal ratio) {
      image->setPixmap(QPixmap::fromImage(program_pictures::FolderImage(ratio)));
    });
    imgAbrir[i]->setCursor(program_pictures::FolderCursor());
    imgAbrir[i]->setToolTip(FolderTitle(i));
    // Both images share the dialog's title as their tip; read aloud, each says its brand.
    const QString brand = i == 0 ? QStringLiteral("Cromavel") : QStringLiteral("Nuvarel");
    imgAbrir[i]->setAccessibleName(QStringLiteral("Escolher a pasta da ") + brand);
    imgAbrir[i]->setAccessibleDescription(QStringLiteral("Selecione a pasta onde está o arquivo da %1.").arg(brand));
    Place(imgAbrir[i], 3195, imageTops[i], 330, 315);
    connect(imgAbrir[i], &ImageButton::Click, this, &Converte::imgAbrir_Click);
  }
  Titulo = MakeLabel(PICImportacao, 0, 1980, 105, 195, QStringLiteral("#"));
  Label = MakeLabel(PICImportacao, 0, 2295, 1005, 195, QStringLiteral("Lendo registro"));
  Mensagem = MakeLabel(PICImportacao, 1125, 2295, 90, 195, QStringLiteral("1"));
  for (QLabel* l : {Titulo, Label, Mensagem}) l->hide();
  progress_ = std::make_unique<ProgressLabels>(Titulo, Label, Mensagem, [this](QLabel* l) { FitLabel(l); });
  window_accessibility::MarkProgress(Mensagem);
  // The title names the table being read: it labels the progress bar, and so it is not
  // read as a loose text of the page (which, after a run, would tell its last table).
  Titulo->setBuddy(Mensagem);

  Label1[1] = MakeLabel(PiCEmbalagem, 270, 150, 1395, 195, QStringLiteral("Preço da lata de 1L"), Qt::AlignRight);
  Preco_Lata = new CurrencyEdit(PiCEmbalagem);
  Place(Preco_Lata, 1800, 90, 1185, 315);
  Label1[2] = MakeLabel(PiCEmbalagem, 0, 645, 1665, 195, QStringLiteral("Preço do galão de 3,6L"), Qt::AlignRight);
  Preco_Galao = new CurrencyEdit(PiCEmbalagem);
  Place(Preco_Galao, 1800, 585, 1185, 315);
  for (CurrencyEdit* e : {Preco_Lata, Preco_Galao}) e->setFont(SansSerif(false));
  PiCEmbalagem->hide();

  // Each box is read by the name of the label above or beside it.
  const std::pair<QLabel*, QWidget*> labelled[] = {
      {Label1[3], TxCromavel}, {Label1[4], TxNuvarel}, {Label1[1], Preco_Lata}, {Label1[2], Preco_Galao}};
  for (const auto& [label, box] : labelled) {
    label->setBuddy(box);
    // A price box is read as the line edit inside it.
    auto* price = qobject_cast<CurrencyEdit*>(box);
    (price ? price->Editor() : box)->setAccessibleName(label->text());
  }

  // The button with the keyboard focus is shown as the default and Enter clicks it.
  auto* focusDefault = new host::FocusDefault(host_, this);
  host::ControlSite* botaoSite = focusDefault->NewSite();
  Botao_Importar = new BotaoXP2(botaoSite, this);
  Botao_Importar->setObjectName(QStringLiteral("Botao_Importar"));
  PlaceFromDesign(Botao_Importar, botao, 3825, 3600, 1590, 360);
  Botao_Importar->ReadProperties(botao ? botao->properties : host::PropertyBag{});
  focusDefault->AddButton(
      Botao_Importar, botaoSite, [b = Botao_Importar](const QString& name) { b->AmbientChanged(name); },
      [b = Botao_Importar] { b->HandleAccessKey(13); });

  // The window listens once both controls are loaded: events raised while a control
  // reads its stored properties are not the window's business.
  // The brand mark sits in the empty end of the tab row, above the strip.
  Picture1->raise();
  Picture3->raise();

  // Tab goes down the page: each box, then its folder button; the action button last.
  // The history page's list and buttons follow in the order they were made.
  QWidget* const order[] = {ABA, TxCromavel, imgAbrir[0], TxNuvarel, imgAbrir[1], Preco_Lata, Preco_Galao,
                            Botao_Importar};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  connect(ABA, &xpFolioTab::TabPressed, this, &Converte::ABA_TabPressed);
  // The page keys of tabbed windows, wherever the focus is; the tab strip's own keys
  // stay as they are.
  const auto turnPage = [this](int step) {
    const int count = ABA->NumberOfTabs();
    if (count < 2) return;
    ABA->setSelectedTab((ABA->SelectedTab() - 1 + step + count) % count + 1);
    // The action button serves every page and keeps the focus through a page change, so
    // the change would go unheard from there (screen readers do not read its new caption:
    // Orca fails on the name change that Qt tells). The focus goes to the tab strip
    // instead, which is read with the page it now shows.
    if (Botao_Importar->hasFocus()) ABA->setFocus(Qt::TabFocusReason);
  };
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [turnPage] { turnPage(1); });
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
        QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [turnPage] { turnPage(-1); });
  connect(Botao_Importar, &BotaoXP2::Click, this, &Converte::Botao_Importar_Click);
  ShowPage();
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
}

void Converte::WarnOfUnfinishedRun() {
  // A run that was killed or lost its power left its mark: the catalogue may be half
  // imported until a run completes or the copy kept before it is restored.
  // The way back is offered here, as the history page's restore of the newest copy.
  const QString warning =
      catalogue::UnfinishedRunWarning(options_.files.database, catalogue::RestoreHint::Window);
  if (!warning.isEmpty() &&
      host::Messages::Current().ShowWithButton(this, warning, host::MessageIcon::Warning, host::ApplicationTitle(),
                                               QStringLiteral("&Restaurar"))) {
    RestaurarCopia(1);
  }
}

void Converte::UseCatalogueFolder(const QString& folder) {
  const QDir dir(folder);
  options_.files.database = dir.absoluteFilePath(QFileInfo(options_.files.database).fileName());
  options_.files.compacted = dir.absoluteFilePath(QFileInfo(options_.files.compacted).fileName());
}

void Converte::LocateCatalogue() {
  if (!options_.catalogueFolder.isEmpty()) UseCatalogueFolder(options_.catalogueFolder);
  if (!options_.findCatalogue || QFileInfo::exists(options_.files.database)) return;
  QStringList lookedFor{QDir::toNativeSeparators(QFileInfo(options_.files.database).absoluteFilePath())};
  const QString name = QFileInfo(options_.files.database).fileName();
  // Started without a folder from a place without a catalogue (the desktop entry starts
  // it in the home folder): the folder chosen last time, if it still holds one.
  if (options_.catalogueFolder.isEmpty()) {
    const QString remembered = catalogue_folder::Remembered(settings_);
    if (!remembered.isEmpty()) {
      if (QFileInfo::exists(QDir(remembered).filePath(name))) return UseCatalogueFolder(remembered);
      lookedFor << QDir::toNativeSeparators(QDir(remembered).absoluteFilePath(name));
    }
  }
  // Where it was looked for first is where a new one is made: the folder the program
  // works in, or the one given on the command line.
  const QString here = lookedFor.first();
  if (host::Messages::Current().ShowWithButton(
          this,
          QStringLiteral("O catálogo de tintas não foi encontrado em:\n%1\n\n"
                         "Escolha a seguir a pasta onde está o %2, ou cancele para continuar sem ele.\n\n"
                         "Se ainda não há catálogo, \"%3\" cria um catálogo vazio em:\n%4")
              .arg(lookedFor.join(u'\n'), name, kCreateCatalogue, here),
          host::MessageIcon::Warning, host::ApplicationTitle(), kCreateCatalogue)) {
    QString why;
    if (catalogue::CreateCatalogue(options_.files.database, &why)) return;
    ShowMessage(host::MessageIcon::Error,
                QStringLiteral("O catálogo %1 não pôde ser criado: %2.\n\nEscolha a seguir a pasta onde está o %3.")
                    .arg(here, why, name));
  }
  QString start = QFileInfo(lookedFor.last()).absolutePath();
  for (;;) {
    const QString folder = SelecionarPasta(this, kTitleCatalogue.arg(name), catalogue_folder::StartFolder(start));
    if (folder.isEmpty()) return;  // the window goes on without a catalogue
    const QString database = QDir(folder).absoluteFilePath(name);
    if (QFileInfo::exists(database)) {
      UseCatalogueFolder(folder);
      QString error;
      if (!catalogue_folder::Remember(settings_, folder, &error))
        ShowMessage(host::MessageIcon::Warning,
                    QStringLiteral("A pasta do catálogo não pôde ser lembrada em %1 (%2).")
                        .arg(QDir::toNativeSeparators(settings_.Path()), error));
      return;
    }
    ShowMessage(host::MessageIcon::Warning,
                QStringLiteral("Não há %1 nesta pasta:\n%2").arg(name, QDir::toNativeSeparators(folder)));
    start = folder;
  }
}

void Converte::ShowPage() {
  const int tab = ABA->SelectedTab();
  PiCEmbalagem->setVisible(tab == 2);
  PICHistorico->setVisible(tab == 3);
  PICImportacao->setVisible(tab != 2 && tab != 3);
  // The history page has buttons of its own for each copy; the shared button imports
  // or saves, which that page does not.
  Botao_Importar->setVisible(tab != 3);
}

void Converte::ABA_TabPressed(int16_t&) {
  Botao_Importar->setCaption(ABA->SelectedTab() == 1 ? QStringLiteral("I&mportar") : QStringLiteral("&Gravar"));
  ShowPage();
  if (ABA->SelectedTab() == 2) Busca_Preco_Embalagens();
  if (ABA->SelectedTab() == 3) PICHistorico->Refresh(options_.files.database);
}

void Converte::VerAlteracoesDaCopia(int number) {
  const QList<catalogue::history::Entry> entries = catalogue::history::List(options_.files.database);
  if (number < 1 || number > entries.size()) return PICHistorico->Refresh(options_.files.database);
  // What the import or restore that replaced this copy changed: from the copy to the
  // catalogue it put in place, which is the next newer copy, or the catalogue itself.
  const catalogue::history::Entry& copy = entries[number - 1];
  const QString copyName = QStringLiteral("Cópia %1 do histórico (substituída em %2)")
                               .arg(number)
                               .arg(catalogue::FormatBackupDate(copy.replacedBy.when));
  const QString current = number == 1 ? options_.files.database : entries[number - 2].path;
  const QString currentName = number == 1 ? QStringLiteral("Catálogo atual")
                                          : QStringLiteral("Cópia %1 do histórico (substituída em %2)")
                                                .arg(number - 1)
                                                .arg(catalogue::FormatBackupDate(entries[number - 2].replacedBy.when));
  changes_document::Show(this, copy.path, current, copyName, currentName,
                         QStringLiteral("Alteracoes-copia-%1-%2.pdf")
                             .arg(number)
                             .arg(copy.replacedBy.when.toString(QStringLiteral("yyyy-MM-dd-HHmmss"))));
}

void Converte::RestaurarCopia(int number) { runs_->Restore(number); }

void Converte::Botao_Importar_Click() {
  // The run lets the window handle input; a click meanwhile starts nothing.
  if (runs_->Running()) return;
  if (ABA->SelectedTab() != 1) return GravarPrecos();
  runs_->Import();
}

void Converte::Busca_Preco_Embalagens() {
  catalogue::PackagingPrices prices;
  if (!catalogue::LoadPackagingPrices(options_.files.database, &prices)) return;  // boxes keep their values
  if (prices.lata) Preco_Lata->SetCurrencyValue(prices.lata->units);
  if (prices.galao) Preco_Galao->SetCurrencyValue(prices.galao->units);
}

void Converte::GravarPrecos() {
  // Only what the boxes show is saved: a text that the reader refuses stops the save.
  QString error;
  const auto lata = Preco_Lata->TakeAmount(&error);
  if (!lata) return RefusePrice(Preco_Lata, QStringLiteral("da lata de 1L"), error);
  const auto galao = Preco_Galao->TakeAmount(&error);
  if (!galao) return RefusePrice(Preco_Galao, QStringLiteral("do galão de 3,6L"), error);
  Preco_Lata->SetCurrencyValue(lata->units);
  Preco_Galao->SetCurrencyValue(galao->units);
  const QString database = QFileInfo(options_.files.database).absoluteFilePath();
  if (!catalogue::SavePackagingPrices(options_.files.database, *lata, *galao, &error)) {
    ShowMessage(host::MessageIcon::Error,
                QStringLiteral("Os preços das embalagens não foram gravados em %1.\n%2").arg(database, error));
    return;
  }
  ShowMessage(host::MessageIcon::Information, QStringLiteral("Preços da embalagens gravados com sucesso."));
}

void Converte::RefusePrice(CurrencyEdit* box, const QString& which, const QString& why) {
  ShowMessage(host::MessageIcon::Error,
              QStringLiteral("O preço %1 não foi aceito. %2\nNenhum preço foi gravado.").arg(which, why));
  box->setFocus();
  box->Editor()->selectAll();
}

void Converte::imgAbrir_Click(int Index) {
  QLineEdit* box = Index == 0 ? TxCromavel : TxNuvarel;
  const QString text = FolderBoxText(SelecionarPasta(this, FolderTitle(Index), catalogue_folder::StartFolder(box->text())));
  if (text.isNull()) return;  // cancelled: the box keeps its text
  box->setText(text);
}

void Converte::closeEvent(QCloseEvent* e) {
  if (!runs_->MayClose()) return e->ignore();
  QWidget::closeEvent(e);
}

void Converte::ShowMessage(host::MessageIcon icon, const QString& text) {
  host::Messages::Current().Show(this, text, icon, host::ApplicationTitle());
}

