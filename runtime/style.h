#pragma once

#include "runtime/layout.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRect>

#include <span>

namespace runtime {

// Returns the font of a role: the control font (Times New Roman bold 8.25 pt) or the signature
// font (Script 8.25 pt), each the first installed family of platform::fontFamilies.
QFont font(FontRole role);

// Gives the words a stand-in face is condensed to fit, kept by reference: from the first font of
// a role asked for after it, no word is wider in that role's stand-in than its width says.
void setStandInWords(std::span<const WordWidth> control, std::span<const WordWidth> signature);

// Returns the concrete colour of a role on the current palette, or an invalid colour for
// ColorRole::Default (the control keeps its own).
QColor color(ColorRole role);

// Returns `preferred` where it reads on `ground` at 4.5:1 or more, otherwise black or white,
// whichever reads better; one of them always reaches 4.5:1.
QColor readableOn(const QColor &ground, const QColor &preferred);

// The colours of selected text in a box filled with the title-bar colour: a selection that
// stands at least 3:1 apart from the box, and the text on it.
struct SelectionColors {
    QColor background;
    QColor text;
};
SelectionColors selectionOnTitleBar();

// Returns `wanted` where text in it reads at 4.5:1 on the picture in `area`, otherwise the same
// hue made just as much lighter or darker as it takes.
QColor readableOverPicture(const QColor &wanted, const QRect &area);

// Returns a window icon, decoded once, with each image's transparency taken from its mask.
const QIcon &icon(IconRole role);

// Returns the background picture every window shows in the rendition for a screen of
// `devicePixelRatio` device pixels per pixel, decoded once: the smallest of 1, 1.5 and 2 that is
// at least that ratio, or 2 beyond it. Its device pixel ratio is the rendition's, so it always
// covers 240 x 197 pixels.
const QPixmap &logoPicture(qreal devicePixelRatio);

} // namespace runtime
