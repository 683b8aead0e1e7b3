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
  return text + QStringLiteral("\n\n") + ZeroPriceLine(changes);
}

void Show(QWidget* parent, const QString& database, const std::array<qint64, 2>& products,
          const catalogue::ExpectedChanges& changes) {
  host::Messages& messages = host::Messages::Current();
  const QString text = Text(products, changes);
  if (!changes_document::Available(database)) {
    return messages.Show(parent, text, host::MessageIcon::Information, host::ApplicationTitle());
  }
  if (messages.ShowWithButton(parent, text, host::MessageIcon::Information, host::ApplicationTitle(),
                              changes_document::kButton)) {
    changes_document::Show(parent, database);
  }
}

}  // namespace success_box
