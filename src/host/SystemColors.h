#pragma once
// Colours at the controls' interface are 32-bit OLE colour values: bit 31 clear is an
// RGB colour 0x00BBGGRR, bit 31 set names a system colour by the index in the low byte.
// System colours resolve through a fixed table of the classic desktop scheme, so every
// pixel is the same whatever the user's desktop theme is.
#include <QColor>
#include <cstdint>

namespace host {

inline constexpr int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
inline constexpr int RedOf(int32_t c) { return c & 0xFF; }
inline constexpr int GreenOf(int32_t c) { return (c >> 8) & 0xFF; }
inline constexpr int BlueOf(int32_t c) { return (c >> 16) & 0xFF; }

inline constexpr int32_t SystemColor(int index) {
  return static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(index & 0xFF));
}
inline constexpr bool IsSystemColor(int32_t c) { return c < 0; }

// Well-known system colour values used as defaults by both controls.
inline constexpr int32_t kColorButtonFace = SystemColor(15);    // 0x8000000F
inline constexpr int32_t kColorButtonText = SystemColor(18);    // 0x80000012
inline constexpr int32_t kColorWindow = SystemColor(5);         // 0x80000005
inline constexpr int32_t kColorWindowText = SystemColor(8);     // 0x80000008
inline constexpr int32_t kColor3DHighlight = SystemColor(20);   // 0x80000014

// Number of entries of the classic system colour table (indices 0..30).
inline constexpr int kSystemColorCount = 31;

// RGB value of a system colour index; black for an index outside the table.
int32_t SystemColorRgb(int index);

// A system colour becomes its RGB value from the table; an RGB colour is returned unchanged.
int32_t TranslateColor(int32_t color);

// Conversions between RGB colour values and Qt colours (system colours are translated first).
QColor ToQColor(int32_t color);
int32_t FromQColor(const QColor& color);

}  // namespace host
