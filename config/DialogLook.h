#pragma once
// How the settings dialog looks on every machine: its colours, its built-in faces (DejaVu Sans
// stands for Verdana, Liberation Sans for MS Sans Serif, so the pixel layout never depends on the
// desktop's fonts), its built-in pictures and one widget style for all its standard controls.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <string_view>

namespace config {

inline const QColor kWindowColour{0x6B, 0x70, 0x85};  // the window's background
inline const QColor kTextColour{0x59, 0x5D, 0x72};    // the default text colour
inline const QColor kLightText{0xC8, 0xCA, 0xD2};     // text on the window's background
inline const QColor kPageColour{0xEC, 0xED, 0xF1};    // the pages (the fader groove's colour too)
inline const QColor kButtonInk{0x3D, 0x41, 0x52};     // outlines and captions of the pictures

// Registers the built-in faces with the toolkit (once) and gives the application the dialog's
// widget style and palette. Needs the application object.
void UseDialogLook();

// Verdana's stand-in at a character height of `pixels`.
QFont Verdana(int pixels, bool bold = false, bool underline = false);
// MS Sans Serif's stand-in at a character height of `pixels`.
QFont MSSansSerif(int pixels);

// A built-in picture by its asset name; a null image when it is missing or cannot be decoded.
QImage BuiltInPicture(std::string_view name);
// The dialog's picture `name` for the application's pixel density: above 1, the picture drawn at
// twice the size (`name`@2x, with a device pixel ratio of 2) when there is one, else `name`.
QImage DialogPicture(std::string_view name);
// The pressed or released picture of the OK or Cancel button (`caption` is "OK" or "Cancel"). In
// English the drawn pictures; in another language the captionless face with the translated
// caption written on it in the pictures' face and ink.
QImage ButtonPicture(const char* caption, bool pressed);

// Text of the settings store (UTF-8 bytes) for the toolkit and back.
QString ToQt(const std::string& bytes);
std::string FromQt(const QString& text);

}  // namespace config
