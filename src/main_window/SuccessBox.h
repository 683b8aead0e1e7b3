#pragma once
// The box that ends a complete import: the import's own success text first, under it the
// products imported per brand, and the button to the change report ("Ver alterações")
// when the copy of the catalogue before the import is there to compare with.
#include <QString>
#include <array>

class QWidget;

namespace success_box {

// The box's text: the success text, then the products per brand (Cromavel, Nuvarel).
QString Text(const std::array<qint64, 2>& products);

// Shows the box over `parent` and, when the user asks for it, the change report of
// `database`.
void Show(QWidget* parent, const QString& database, const std::array<qint64, 2>& products);

}  // namespace success_box
