#pragma once
// What an import would do to the catalogue as it is now: how many products would be added,
// removed and repriced, with the median price change of each brand, and whether that is so
// large a share of the catalogue that the shop should look before importing: more than
// kRemovedShareLimit of the products removed, or half or more of a brand's products already
// in the catalogue repriced by more than kMedianLimit in the same direction (its median
// change). Products are matched as the change report matches them (Tipo, Linha and Codigo;
// rows that repeat a key pair up in row order). A removed product is told to the brand
// whose export brought it in where the catalogue says so: in one this program made, the
// first products in row order are those of the Cromavel pass and the rest the Nuvarel
// pass's, as many as its description counts. Filled by CompareProducts
// (ProductComparison.h).
#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

namespace catalogue {

struct ExpectedChanges {
  // Shown to the user with the figures: a run is flagged beyond these.
  static constexpr double kRemovedShareLimit = 10.0;  // % of the catalogue's products removed
  static constexpr double kMedianLimit = 20.0;        // median price change of a brand, up or down, in %

  struct Brand {
    QString name;
    std::int64_t rows = 0, added = 0, changed = 0, unchanged = 0;
    // Of its new products, those with a price of R$ 0,00 or none.
    std::int64_t zeroPrice = 0;
    // Of the catalogue's products its export brought in; counted only where
    // RemovedPerBrandKnown().
    std::int64_t removed = 0;
    // Of the price changes of its products already in the catalogue, an unchanged price
    // counting as 0 %.
    std::optional<double> medianPercent;
  };
  // Whether the catalogue tells which brand brought each of its products.
  enum class Origin {
    Undescribed,  // no description beside it (or one without products per brand): another program made it
    Changed,      // its description does not fit it: changed or made by another program since
    Known,
  };
  bool compared = false;  // the catalogue had products to compare with
  Origin origin = Origin::Undescribed;
  std::int64_t currentRows = 0, newRows = 0;
  std::int64_t added = 0, removed = 0, changed = 0, unchanged = 0;
  std::int64_t zeroPrice = 0;  // new products with a price of R$ 0,00 or none
  std::array<Brand, 2> brands{{{QStringLiteral("Cromavel")}, {QStringLiteral("Nuvarel")}}};

  double RemovedPercent() const { return currentRows > 0 ? removed * 100.0 / currentRows : 0.0; }
  bool TooManyRemoved() const { return compared && RemovedPercent() > kRemovedShareLimit; }
  bool RemovedPerBrandKnown() const { return compared && origin == Origin::Known; }
  // Why the removed products of each brand cannot be told, in a sentence (a tip beside
  // the unknown numbers); empty where they can.
  QString RemovedPerBrandUnknownText() const;
  // "Cromavel 1.900, Nuvarel 9.331": the removed products of each brand; empty where not known.
  QString RemovedPerBrandText() const;
  // The limits in a sentence, shown under the figures.
  static QString LimitsText();
  // The brands whose median change goes beyond the limit.
  bool TooLargeMedian(const Brand& brand) const {
    return compared && brand.medianPercent && std::abs(*brand.medianPercent) > kMedianLimit;
  }
};

}  // namespace catalogue
