#pragma once
// The box that ends a complete import: the import's own success text first, under it
// what a shop checks first: the products imported per brand, how many were added,
// removed and repriced against the catalogue it replaced, and how many have a price of
// R$ 0,00 (that line in red when any); then the button to the change report ("Ver alterações")
// when the copy of the catalogue before the import is there to compare with.
#include <QString>
#include <array>

#include "catalogue/check/ExpectedChanges.h"

class QWidget;

namespace success_box {

// The box's text, plain: the success text, the products per brand (Cromavel, Nuvarel),
// the changes when the catalogue had products to compare with, the products at R$ 0,00.
QString Text(const std::array<qint64, 2>& products, const catalogue::ExpectedChanges& changes);

// Shows the box over `parent` and, when the user asks for it, the change report of
// `database`.
void Show(QWidget* parent, const QString& database, const std::array<qint64, 2>& products,
          const catalogue::ExpectedChanges& changes);

}  // namespace success_box
