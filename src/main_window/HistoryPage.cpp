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
  Lista->setGeometry(0, 16, width, 62);
  Lista->setAccessibleName(QStringLiteral("Cópias do catálogo"));
  Lista->setAccessibleDescription(QStringLiteral("Cópias guardadas pelas últimas importações e restaurações"));
  Titulo->setBuddy(Lista);
  Detalhes = new QLabel(this);
  Detalhes->setGeometry(0, 80, width, 68);
  Detalhes->setWordWrap(false);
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

namespace {

namespace history = catalogue::history;

// How a list line and the details name what made a copy: "Importação de 10/11/2026
// 10:30:00"; a copy with no description is told by its file's date.
QString Made(const history::Entry& e) {
  if (!e.described || e.facts.made.kind == history::Event::Kind::Unknown)
    return QStringLiteral("Cópia de %1").arg(catalogue::FormatBackupDate(e.replacedBy.when));
  const QString made = history::MadeText(e.facts);
  return made.left(1).toUpper() + made.mid(1);
}

QString Replaced(const history::Entry& e) {
  switch (e.replacedBy.kind) {
    case history::Event::Kind::Import:
      return QStringLiteral("Substituída pela importação de %1").arg(catalogue::FormatBackupDate(e.replacedBy.when));
    case history::Event::Kind::Restore:
      return QStringLiteral("Substituída ao restaurar outra cópia, em %1").arg(catalogue::FormatBackupDate(e.replacedBy.when));
    case history::Event::Kind::Unknown:
      break;
  }
  return QStringLiteral("Guardada em %1 (sem descrição)").arg(catalogue::FormatBackupDate(e.replacedBy.when));
}

}  // namespace

void HistoryPage::Refresh(const QString& database) {
  history::SettleIfFree(database);
  entries_ = history::List(database);
  const QSignalBlocker quiet(Lista);
  Lista->clear();
  const QLocale br(QLocale::Portuguese, QLocale::Brazil);
  for (const auto& e : entries_) {
    // A line that fits the page: the day the catalogue was made and its products; the
    // rest is in the details below, the tip and what a screen reader reads.
    const bool known = e.described && e.facts.made.kind != history::Event::Kind::Unknown;
    const QDateTime when = known ? e.facts.made.when : e.replacedBy.when;
    QString line = QStringLiteral("%1. %2").arg(e.number).arg(br.toString(when.toLocalTime().date(), QStringLiteral("dd/MM/yyyy")));
    QString whole = QStringLiteral("%1. %2").arg(e.number).arg(Made(e));
    if (e.unreadable.isEmpty()) {
      const QString products = QStringLiteral(" - %1 produtos").arg(br.toString(e.Rows(QStringLiteral("Produtos"))));
      line += products;
      whole += products;
    }
    if (e.sameAsCurrent) {
      line += QStringLiteral(" (atual)");
      whole += QStringLiteral(" (igual ao catálogo atual)");
    }
    auto* item = new QListWidgetItem(line, Lista);
    item->setToolTip(whole + u'\n' + QDir::toNativeSeparators(e.path));
    item->setData(Qt::AccessibleTextRole, whole);
  }
  if (!entries_.isEmpty()) Lista->setCurrentRow(0);
  ShowSelected();
}

const catalogue::history::Entry* HistoryPage::Selected() const {
  const int row = Lista->currentRow();
  return row >= 0 && row < entries_.size() ? &entries_[row] : nullptr;
}

QString HistoryPage::Products(const catalogue::history::Entry& e) {
  if (!e.unreadable.isEmpty()) return QStringLiteral("A cópia não pôde ser lida: %1").arg(e.unreadable);
  return history::ProductsText(e.facts);
}

QString HistoryPage::Rows(const catalogue::history::Entry& e) {
  if (!e.unreadable.isEmpty()) return QStringLiteral("A cópia não pôde ser lida: %1").arg(e.unreadable);
  const QLocale br(QLocale::Portuguese, QLocale::Brazil);
  QStringList others;
  for (const auto& [table, rows] : e.facts.tables)
    if (table != u"Produtos" && table != u"Embalagem") others << QStringLiteral("%1 %2").arg(table, br.toString(rows));
  return QStringLiteral("%1; %2").arg(history::ProductsText(e.facts), others.join(u", "));
}

void HistoryPage::ShowSelected() {
  const auto* e = Selected();
  VerAlteracoes->setEnabled(e != nullptr);
  Restaurar->setEnabled(e != nullptr);
  Detalhes->setWordWrap(!e);  // the details are cut line by line; the note of an empty list wraps
  if (!e) {
    Detalhes->setText(QStringLiteral("Ainda não há cópias: cada importação guarda aqui o catálogo que substitui."));
    return;
  }
  // What the copy holds first (what made it, from which folders, its rows and prices),
  // then what replaced it. The folders are cut at the left where they are long (their
  // ends name them); the whole text is the tip and what a screen reader reads.
  QStringList shown, whole;
  shown << Made(*e);
  whole << Made(*e);
  const history::Event& origin = e->facts.Origin();
  if (origin.kind == history::Event::Kind::Import) {
    const QFontMetrics metrics = Detalhes->fontMetrics();
    const int half = Detalhes->width() / 2 - metrics.horizontalAdvance(QStringLiteral(" e "));
    const QString c = QDir::toNativeSeparators(origin.cromavelFolder);
    const QString n = QDir::toNativeSeparators(origin.nuvarelFolder);
    shown << QStringLiteral("%1 e %2").arg(metrics.elidedText(c, Qt::ElideLeft, half), metrics.elidedText(n, Qt::ElideLeft, half));
    whole << QStringLiteral("Pastas: Cromavel %1, Nuvarel %2").arg(c, n);
  }
  shown << Products(*e);
  whole << Rows(*e);
  if (e->described) {
    shown << QStringLiteral("Embalagem: %1").arg(history::PackagingText(e->facts.packaging));
    whole << shown.last();
  }
  // What replaced it, apart; the page has room for its date only.
  shown << (e->sameAsCurrent ? QStringLiteral("Igual ao catálogo atual")
                             : QStringLiteral("Substituída em %1").arg(catalogue::FormatBackupDate(e->replacedBy.when)));
  if (e->sameAsCurrent) whole << QStringLiteral("Igual ao catálogo atual");
  whole << Replaced(*e);
  // One line each, cut at the right where long: the page has room for five.
  const QFontMetrics metrics = Detalhes->fontMetrics();
  for (QString& line : shown) line = metrics.elidedText(line, Qt::ElideRight, Detalhes->width());
  Detalhes->setText(shown.join(u'\n'));
  Detalhes->setToolTip(whole.join(u'\n'));
  Detalhes->setAccessibleDescription(whole.join(u'\n'));
}
