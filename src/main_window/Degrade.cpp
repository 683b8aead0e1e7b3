#include "main_window/Degrade.h"

#include <cmath>
#include <limits>

#include "host/SystemColors.h"
#include "main_window/PictureBox.h"

namespace Degrade {
namespace {

constexpr int kBand = 15;
constexpr int kInt16Max = std::numeric_limits<int16_t>::max();

// Nearest integer, halves to even (the default floating-point rounding mode).
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

bool BandColors(int heightTwips, std::vector<int32_t>* colors, QString* error) {
  colors->clear();
  if (heightTwips > kInt16Max || heightTwips < std::numeric_limits<int16_t>::min()) {
    if (error) *error = QStringLiteral("altura do painel fora do limite");
    return false;
  }
  if (heightTwips == 0) {
    if (error) *error = QStringLiteral("painel sem altura");
    return false;
  }
  // Steps are computed in double precision and kept in single precision.
  const float stepRed = static_cast<float>(-1290.0 / heightTwips);
  const float stepGreen = static_cast<float>(-690.0 / heightTwips);
  const float stepBlue = static_cast<float>(-495.0 / heightTwips);
  float red = 255.0f, green = 255.0f, blue = 255.0f;
  for (int y = 0; y <= heightTwips; y += kBand) {
    colors->push_back(host::Rgb(RoundEven(red), RoundEven(green), RoundEven(blue)));
    red += stepRed;
    green += stepGreen;
    blue += stepBlue;
    // The band counter is a 16-bit integer: stepping past its range ends the painting
    // with a failure, after the bands drawn so far.
    if (y > kInt16Max - kBand) {
      if (error) *error = QStringLiteral("altura do painel fora do limite");
      return false;
    }
  }
  return true;
}

bool PintarDegrade(PictureBox& panel, QString* error) {
  const int h = panel.ScaleHeight();
  const int w = panel.ScaleWidth();
  if (w > kInt16Max) {
    if (error) *error = QStringLiteral("largura do painel fora do limite");
    return false;
  }
  std::vector<int32_t> colors;
  const bool complete = BandColors(h, &colors, error);
  // Each box runs from one twip above its band to one band below it; the next band
  // overdraws the overlap, so every band shows 15 twips of its own colour.
  for (size_t k = 0; k < colors.size(); ++k) {
    const int y = static_cast<int>(k) * kBand;
    panel.FillBox(-1, y - 1, w, y + kBand, colors[k]);
  }
  return complete;
}

}  // namespace Degrade
