// Sample tab strips side by side: pictures (a magenta-masked bitmap and an icon with
// its own transparency), captions with access keys, a focused strip and a strip with
// a hot tab. With --screenshot FILE.png the window is saved to FILE.png and the
// program ends.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "../TabStripFixture.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "host/ControlHost.h"

namespace {

// A 16 x 16 bitmap: the tests' blue document on magenta (the mask colour), with a folded
// corner and lines of text drawn in.
host::PictureRef DocumentBitmap() {
  QImage img = tab_strip_fixture::DocumentImage();
  QPainter p(&img);
  p.setPen(QColor(40, 70, 140));
  p.drawLine(10, 1, 10, 4);
  p.drawLine(10, 4, 13, 4);
  for (int y = 6; y <= 12; y += 2) p.drawLine(5, y, 11, y);
  p.end();
  return host::MakeBitmap(img);
}

// A 16 x 16 icon with an alpha channel: a green disk with a soft edge.
host::PictureRef CoinIcon() {
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(20, 110, 40), 1.2));
  p.setBrush(QColor(90, 190, 90));
  p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  p.setPen(QColor(255, 255, 255));
  p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("$"));
  return host::MakeIcon(img);
}

xpFolioTab* MakeStrip(host::ControlHost* host, QWidget* parent, const QStringList& captions, const QList<int>& widths,
                      const QList<host::PictureRef>& pictures, const QString& pageText) {
  auto* strip = new xpFolioTab(host, parent);
  strip->InitNewInstance();
  strip->setTabCaption(1, captions.value(0));
  strip->setTabWidth(1, widths.value(0));
  strip->setTabPicture(1, pictures.value(0));
  for (int i = 1; i < captions.size(); ++i) {
    QString text = captions[i];
    strip->AddTab(widths.value(i), text, pictures.value(i));
  }
  strip->setMinimumSize(360, 96);
  auto* page = new QLabel(pageText, strip);  // a page widget placed on the strip
  page->setGeometry(12, strip->TabHeight() + 10, 330, 50);
  page->setWordWrap(true);
  return strip;
}

void Hover(xpFolioTab* strip, QPoint local) {
  QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(strip->mapToGlobal(local)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(strip, &move);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QString screenshot;
  const QStringList args = app.arguments();
  const int at = args.indexOf(QStringLiteral("--screenshot"));
  if (at >= 0) {
    if (at + 1 >= args.size()) {
      std::fprintf(stderr, "usage: tab-gallery [--screenshot FILE.png]\n");
      return 2;
    }
    screenshot = args.at(at + 1);
  }

  host::StandardHost host;
  host.SetAmbientBackColor(host::Rgb(240, 240, 224));
  QWidget window;
  window.setWindowTitle(QStringLiteral("Tab strips"));
  auto* layout = new QVBoxLayout(&window);
  const auto doc = DocumentBitmap();
  const auto coin = CoinIcon();

  auto* pictures = MakeStrip(&host, &window, {"I&mportar", "&Gravar", "Pre&ços"}, {96, 84, 80}, {doc, nullptr, coin},
                             QString::fromUtf8("Figuras: bitmap com máscara magenta e ícone com transparência "
                                               "própria; teclas de acesso Alt+M, Alt+G, Alt+Ç."));
  auto* focused = MakeStrip(&host, &window, {QString::fromUtf8("Importação"), "&Embalagem"}, {90, 90}, {},
                            QString::fromUtf8("Com o foco: faixa laranja na aba selecionada."));
  focused->setSelectedTab(2);
  auto* hot = MakeStrip(&host, &window, {"&Alpha", "&Beta", "Gamm&a && Delta"}, {70, 70, 120}, {nullptr, doc, nullptr},
                        QString::fromUtf8("Aba quente: Beta, sob o cursor."));
  hot->setBackColor(host::kColorButtonFace);
  hot->setTabHeight(26);
  layout->addWidget(pictures);
  layout->addWidget(focused);
  layout->addWidget(hot);
  window.resize(390, 340);
  window.show();

  // The focus band and the hot band, set up once the window is on screen.
  QTimer::singleShot(0, &window, [&] {
    window.activateWindow();
    focused->setFocus();
    Hover(hot, QPoint(110, 12));
  });
  if (!screenshot.isEmpty()) {
    QTimer::singleShot(200, &window, [&] {
      if (!window.grab().save(screenshot)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(screenshot));
        app.exit(1);
        return;
      }
      app.exit(0);
    });
  }
  return app.exec();
}
