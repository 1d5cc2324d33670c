#pragma once
// Transparent drawing with the automatic key colour: the colour of a picture's bottom-left pixel
// is left out wherever it occurs in that picture. The fader's knob and the image button's pictures
// are drawn this way.
#include <QImage>

namespace controls {

// An ARGB copy of `picture` in which every pixel of its bottom-left pixel's colour is fully
// transparent and every other pixel opaque. A null or empty picture gives a null image.
QImage LeaveOutKeyColour(const QImage& picture);

}  // namespace controls
