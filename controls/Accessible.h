#pragma once
// What screen readers see of the picture-drawn controls. The toolkit describes its own widgets; a
// fader and an image button are plain widgets to it, so they bring their own descriptions:
//
//   TKHFADER    a slider: its accessible name and description, its value and the range 0 … 256,
//               a value set by the reader moves it like a key would (calls OnValueChanged);
//   TKorbutton  a push button: its accessible name (the caption on its pictures) and
//               description; the "press" action clicks it.
//
// Each control calls UseAccessible(this) at the end of its constructor: the descriptions are
// registered with the toolkit once, and a plain one the toolkit may have made for the half-built
// widget is replaced.
class QWidget;

namespace controls {

void UseAccessible(QWidget* control);

}  // namespace controls
