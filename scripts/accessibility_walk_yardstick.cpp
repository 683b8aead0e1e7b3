// The yardstick of the screen-reader walk: a plain Qt window built only from Qt's own
// widgets, laid out like the converter's (two pages on a tab widget, line edits with
// buddy labels and a folder button each, price boxes, one action button), so that what a
// screen reader says of it can be set beside what it says of the converter. Its action
// button "Importar" counts to N in a progress bar on a thread of its own, then shows a
// message box, as an import does. Its progress bar, unlike the converter's counter, knows
// its total.
#include <QApplication>
#include <algorithm>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Régua Qt"));
  auto* tabs = new QTabWidget;
  auto* importPage = new QWidget;
  auto* grid = new QGridLayout(importPage);
  grid->addWidget(new QLabel(QStringLiteral("Diretório de Origem")), 0, 0, 1, 2);
  int row = 1;
  for (const QString brand : {QStringLiteral("Cromavel"), QStringLiteral("Nuvarel")}) {
    auto* label = new QLabel(brand);
    auto* edit = new QLineEdit(QStringLiteral("/tmp/") + brand);
    auto* folder = new QToolButton;
    folder->setText(QStringLiteral("..."));
    folder->setAccessibleName(QStringLiteral("Escolher a pasta da ") + brand);
    label->setBuddy(edit);
    grid->addWidget(label, row++, 0, 1, 2);
    grid->addWidget(edit, row, 0);
    grid->addWidget(folder, row++, 1);
  }
  auto* progress = new QProgressBar;
  progress->setRange(0, 0);
  progress->setAccessibleName(QStringLiteral("Lendo registro"));
  progress->hide();
  tabs->addTab(importPage, QStringLiteral("Importação"));
  auto* pricePage = new QWidget;
  auto* prices = new QGridLayout(pricePage);
  int priceRow = 0;
  for (const QString name : {QStringLiteral("Preço da lata de 1L"), QStringLiteral("Preço do galão de 3,6L")}) {
    auto* label = new QLabel(name);
    auto* box = new QDoubleSpinBox;
    label->setBuddy(box);
    prices->addWidget(label, priceRow, 0);
    prices->addWidget(box, priceRow++, 1);
  }
  tabs->addTab(pricePage, QStringLiteral("Embalagem"));
  auto* action = new QPushButton(QStringLiteral("Importar"));
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(tabs);
  layout->addWidget(progress);
  layout->addWidget(action);

  const int total = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 300000;
  QObject::connect(action, &QPushButton::clicked, &window, [&] {
    action->setEnabled(false);
    progress->setRange(0, total);
    progress->show();
    QThread* worker = QThread::create([&] {
      // About as long as the converter's import: a value every 20 ms, 1000 rows apart.
      for (int i = 1000; i <= total + 999; i += 1000) {
        QMetaObject::invokeMethod(progress, [progress, v = std::min(i, total)] { progress->setValue(v); },
                                  Qt::QueuedConnection);
        QThread::msleep(20);
      }
    });
    QObject::connect(worker, &QThread::finished, &window, [&, worker] {
      worker->deleteLater();
      QMessageBox::information(&window, QStringLiteral("Régua Qt"), QStringLiteral("Importação finalizada com sucesso !"));
      action->setEnabled(true);
    });
    worker->start();
  });
  window.resize(420, 320);
  window.show();
  return app.exec();
}
