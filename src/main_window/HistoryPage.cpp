#include "main_window/HistoryPage.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

#include "catalogue/run/Backup.h"
#include "host/Twips.h"
#include "host/SystemColors.h"

namespace {

QFont PageFont() {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(8.25);
  f.setBold(false);  // as the other pages' labels and boxes, though the window's font is bold
  return f;
}

}  // namespace

HistoryPage::HistoryPage(QWidget* parent) : PictureBox(parent) {
  SetBackColor(host::kColorWindow);
  setFont(PageFont());
  // The page's width in pixels; its parts stand in rows down it.
  const int width = twips::ToPixels(3525);
  Titulo = new QLabel(QStringLiteral("Cópias do catálogo, a mais recente primeiro"), this);
  Titulo->setGeometry(0, 0, width, 15);
  Lista = new QListWidget(this);
  Lista->setGeometry(0, 16, width, 70);
  Lista->setAccessibleName(QStringLiteral("Cópias do catálogo"));
  Lista->setAccessibleDescription(QStringLiteral("Cópias guardadas pelas últimas importações e restaurações"));
  Titulo->setBuddy(Lista);
  Detalhes = new QLabel(this);
  Detalhes->setGeometry(0, 89, width, 58);
  Detalhes->setWordWrap(true);
  Detalhes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Detalhes->setTextInteractionFlags(Qt::NoTextInteraction);
  Detalhes->setAccessibleName(QStringLiteral("Detalhes da cópia"));
  const int buttonWidth = (width - 8) / 2;
  VerAlteracoes = new QPushButton(QStringLiteral("&Ver alterações"), this);
  VerAlteracoes->setGeometry(0, 150, buttonWidth, 24);
  VerAlteracoes->setAccessibleDescription(QStringLiteral("Mostra o que mudou no catálogo depois desta cópia"));
  Restaurar = new QPushButton(QStringLiteral("&Restaurar"), this);
  Restaurar->setGeometry(width - buttonWidth, 150, buttonWidth, 24);
  Restaurar->setAccessibleDescription(QStringLiteral("Põe esta cópia no lugar do catálogo"));
  for (QPushButton* b : {VerAlteracoes, Restaurar}) b->setAutoDefault(false);

  connect(Lista, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
  connect(VerAlteracoes, &QPushButton::clicked, this, [this] {
    if (const auto* e = Selected()) emit ChangesRequested(e->number);
  });
  connect(Restaurar, &QPushButton::clicked, this, [this] {
    if (const auto* e = Selected()) emit RestoreRequested(e->number);
  });
  ShowSelected();
}

void HistoryPage::Refresh(const QString& database) {
  entries_ = catalogue::history::List(database);
  const QSignalBlocker quiet(Lista);
  Lista->clear();
  for (const auto& e : entries_) {
    auto* item = new QListWidgetItem(QStringLiteral("%1. %2 - %3")
                                         .arg(e.number)
                                         .arg(catalogue::FormatBackupDate(e.keptBy.when),
                                              e.described ? catalogue::history::KindName(e.keptBy.kind)
                                                          : QStringLiteral("cópia")),
                                     Lista);
    item->setToolTip(QDir::toNativeSeparators(e.path));
  }
  if (!entries_.isEmpty()) Lista->setCurrentRow(0);
  ShowSelected();
}

const catalogue::history::Entry* HistoryPage::Selected() const {
  const int row = Lista->currentRow();
  return row >= 0 && row < entries_.size() ? &entries_[row] : nullptr;
}

QString HistoryPage::Rows(const catalogue::history::Entry& e) {
  if (!e.unreadable.isEmpty()) return QStringLiteral("A cópia não pôde ser lida: %1").arg(e.unreadable);
  const QLocale br(QLocale::Portuguese, QLocale::Brazil);
  QStringList others;
  for (const auto& [table, rows] : e.tables)
    if (table != u"Produtos") others << QStringLiteral("%1 %2").arg(table, br.toString(rows));
  return QStringLiteral("%1 produtos (%2)").arg(br.toString(e.Rows(QStringLiteral("Produtos"))), others.join(u", "));
}

void HistoryPage::ShowSelected() {
  const auto* e = Selected();
  VerAlteracoes->setEnabled(e != nullptr);
  Restaurar->setEnabled(e != nullptr);
  if (!e) {
    Detalhes->setText(QStringLiteral("Ainda não há cópias: cada importação guarda aqui o catálogo que substitui."));
    return;
  }
  // The import's folders one a line, cut at the left where they are long (their ends
  // name the folders); the whole text is the tip and what a screen reader reads.
  QStringList shown, whole;
  if (e->keptBy.kind == catalogue::history::KeptBy::Kind::Import && e->described) {
    const std::pair<QString, QString> folders[] = {{QStringLiteral("Cromavel: "), e->keptBy.cromavelFolder},
                                                   {QStringLiteral("Nuvarel: "), e->keptBy.nuvarelFolder}};
    whole << QStringLiteral("Guardada pela importação de:");
    for (const auto& [brand, folder] : folders) {
      const QString path = QDir::toNativeSeparators(folder);
      const QFontMetrics metrics = Detalhes->fontMetrics();
      shown << brand + metrics.elidedText(path, Qt::ElideLeft, Detalhes->width() - metrics.horizontalAdvance(brand));
      whole << brand + path;
    }
  } else {
    shown << (e->described ? QStringLiteral("Guardada ao restaurar outra cópia")
                           : QStringLiteral("Sem descrição (data do arquivo)"));
    whole << shown;
  }
  shown << Rows(*e);
  whole << Rows(*e);
  Detalhes->setText(shown.join(u'\n'));
  Detalhes->setToolTip(whole.join(u'\n'));
  Detalhes->setAccessibleDescription(whole.join(u'\n'));
}
