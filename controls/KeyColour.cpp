/*
 * Builds the key-coloured transparent copies that the knob and the buttons draw, in one pass over
 * an ARGB32 copy.
 */
#include "controls/KeyColour.h"

namespace controls {

QImage LeaveOutKeyColour(const QImage& picture) {
  if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return {};
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = out.pixel(0, out.height() - 1) & 0xFFFFFFu;
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      row[x] = (row[x] & 0xFFFFFFu) == key ? 0u : (row[x] | 0xFF000000u);
  }
  return out;
}

}  // namespace controls
