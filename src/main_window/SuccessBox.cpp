/*
 * Builds and shows the box that ends a successful import. Text puts together the success text, the
 * product counts per brand, the comparison line (only when `changes.compared`) and, always last,
 * the zero-price line. Show passes that same line again as the alert only when some product costs
 * R$ 0,00. It offers the change-report button only when a report is available for `database`, and
 * opens the report when ShowAlert returns true.
 */
#include "main_window/SuccessBox.h"

#include "catalogue/pricing/BrFormat.h"
#include "catalogue/run/Texts.h"
#include "host/Messages.h"
#include "main_window/ChangesDocument.h"

namespace success_box {
namespace {

QString ZeroPriceLine(const catalogue::ExpectedChanges& changes) {
  return QStringLiteral("Produtos com preço R$ 0,00: %1").arg(catalogue::FormatCount(changes.zeroPrice));
}

}  // namespace

QString Text(const std::array<qint64, 2>& products, const catalogue::ExpectedChanges& changes) {
  using catalogue::FormatCount;
  QString text = catalogue::texts::kSuccess + QStringLiteral("\n\nProdutos importados:\nCromavel: %1\nNuvarel: %2")
                                                  .arg(FormatCount(products[0]), FormatCount(products[1]));
  if (changes.compared) {
    text += QStringLiteral("\n\nEm relação ao catálogo anterior: %1 incluídos, %2 excluídos, %3 com preço alterado.")
                .arg(FormatCount(changes.added), FormatCount(changes.removed), FormatCount(changes.changed));
  }
  // The zero-price line closes the text even when its count is 0, so the figure is always there to
  // read; Show decides on its own whether it also becomes the alert.
  return text + QStringLiteral("\n\n") + ZeroPriceLine(changes);
}

void Show(QWidget* parent, const QString& database, const std::array<qint64, 2>& products,
          const catalogue::ExpectedChanges& changes) {
  // A price of R$ 0,00 is what a shop must not sell at: its line stands out.
  const QString alert = changes.zeroPrice > 0 ? ZeroPriceLine(changes) : QString();
  const QString button = changes_document::Available(database) ? changes_document::kButton : QString();
  if (host::Messages::Current().ShowAlert(parent, Text(products, changes), alert, host::MessageIcon::Information,
                                          host::ApplicationTitle(), button)) {
    changes_document::Show(parent, database);
  }
}

}  // namespace success_box
