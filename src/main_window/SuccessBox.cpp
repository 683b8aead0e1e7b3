#include "main_window/SuccessBox.h"

#include "catalogue/pricing/BrFormat.h"
#include "catalogue/run/Texts.h"
#include "host/Messages.h"
#include "main_window/ChangesDocument.h"

namespace success_box {

QString Text(const std::array<qint64, 2>& products) {
  return catalogue::texts::kSuccess + QStringLiteral("\n\nProdutos importados:\nCromavel: %1\nNuvarel: %2")
                                          .arg(catalogue::FormatCount(products[0]), catalogue::FormatCount(products[1]));
}

void Show(QWidget* parent, const QString& database, const std::array<qint64, 2>& products) {
  host::Messages& messages = host::Messages::Current();
  const QString text = Text(products);
  if (!changes_document::Available(database)) {
    return messages.Show(parent, text, host::MessageIcon::Information, host::ApplicationTitle());
  }
  if (messages.ShowWithButton(parent, text, host::MessageIcon::Information, host::ApplicationTitle(),
                              changes_document::kButton)) {
    changes_document::Show(parent, database);
  }
}

}  // namespace success_box
