#pragma once
// The background gradient of the main window's panel: white at the top down to a light
// blue-grey at the bottom, in horizontal bands 15 twips high.
#include <QString>
#include <cstdint>
#include <vector>

class PictureBox;

namespace Degrade {

// Colour (RGB) of each band for a panel `heightTwips` high, band k starting at y = 15 k.
// Channels accumulate in single precision and round halves to even, as the painting does.
// Fails (and says why) for a height of 0 or one beyond the 16-bit range; the colours
// of the bands before such a failure are still given.
bool BandColors(int heightTwips, std::vector<int32_t>* colors, QString* error = nullptr);

// Paints the gradient on the panel, from its inner height and width in twips.
// Returns false with a reason when the panel's size cannot be painted.
bool PintarDegrade(PictureBox& panel, QString* error = nullptr);

}  // namespace Degrade
