/*
 * Builds the sentences shown beside the expected-change figures. They say why removed products
 * cannot be split by brand, give that split when it is known, and state the alert limits.
 */
#include "catalogue/changes/ExpectedChanges.h"

#include "catalogue/history/Description.h"

namespace catalogue {

QString ExpectedChanges::RemovedPerBrandUnknownText() const {
  // Returns empty when nothing was compared or the origin is Known. Each of the other two origins,
  // Changed and Undescribed, gets its own explanation.
  if (!compared || origin == Origin::Known) return {};
  return origin == Origin::Changed
             ? QStringLiteral("Não se sabe de que marca eram os produtos excluídos: a descrição ao lado do catálogo "
                              "(Cromavel.mdb.json), com quantos produtos cada marca trouxe, não confere com as tabelas "
                              "dele; o catálogo foi alterado ou feito por outro programa depois da importação.")
             : QStringLiteral("Não se sabe de que marca eram os produtos excluídos: o catálogo não tem ao lado a "
                              "descrição (Cromavel.mdb.json) que este programa grava ao importar, com quantos produtos "
                              "cada marca trouxe; foi feito por outro programa, ou a descrição se perdeu.");
}

QString ExpectedChanges::RemovedPerBrandText() const {
  // Index 0 is Cromavel and 1 is Nuvarel, following the order of `brands`. The result is empty
  // unless a comparison ran with a Known origin.
  return RemovedPerBrandKnown() ? history::BrandsText({brands[0].removed, brands[1].removed}) : QString();
}

QString ExpectedChanges::LimitsText() {
  // QString::number writes whole doubles without decimals, so the limits show as "10" and "20".
  return QStringLiteral("Alerta acima de %1 % dos produtos excluídos ou de variação mediana além de %2 % (para mais ou "
                        "para menos) em uma marca.")
      .arg(QString::number(kRemovedShareLimit), QString::number(kMedianLimit));
}

}  // namespace catalogue
