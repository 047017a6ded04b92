// The skin of the whole program: a skin file gives the colours of the
// program's windows; from them the skin builds the application's palette
// and style sheet (Fusion style underneath), so that every window is drawn
// in the skin from then on. The skin's colours can be shifted in hue,
// saturation and lightness afterwards.
//
// A skin file ("data/skin/<name>.skin") is an INI file: section "Colors"
// with one "#RRGGBB" value for each of the keys of SkinColorRole's names
// ("Window", "WindowText", "Base", ...). A key that is missing keeps the
// colour of the built-in default skin.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <array>

namespace orvane {

enum SkinColorRole {
  ROLE_WINDOW,          // page and dialog background
  ROLE_WINDOW_TEXT,     // labels
  ROLE_BASE,            // edit fields, lists
  ROLE_ALTERNATE_BASE,  // alternate rows
  ROLE_TEXT,            // text in edit fields and lists
  ROLE_BUTTON,          // button face
  ROLE_BUTTON_LIGHT,    // top of the button face
  ROLE_BUTTON_TEXT,
  ROLE_BUTTON_HOT_TOP,  // hovered button: the upper half runs from top to mid
  ROLE_BUTTON_HOT_MID,
  ROLE_BUTTON_HOT_LOW,  // and the lower half is flat
  ROLE_HIGHLIGHT,       // selection
  ROLE_HIGHLIGHTED_TEXT,
  ROLE_FRAME,  // frames and borders
  ROLE_TITLE,  // title bands, menu bar, tool bars
  ROLE_TITLE_TEXT,
  ROLE_TOOLTIP_BASE,
  ROLE_TOOLTIP_TEXT,
  ROLE_DISABLED_TEXT,
  ROLE_LINK,  // link-like texts ("Select all") on the page background
  ROLE_COLOR_COUNT
};

// The key of a role in a skin file ("Window", "ButtonHotTop", ...).
QString SkinColorKey(SkinColorRole role);

using SkinColors = std::array<QColor, ROLE_COLOR_COUNT>;

// Reads the skin file and makes it the program's skin (palette and style
// sheet of the application). False, and the skin in use unchanged, when the
// file cannot be read or has no "Colors" section.
bool SkinAttach(const QString& skinFile);

// Shifts every colour of the attached skin: hue by hue degrees, saturation
// and lightness by the given percentages (85 makes colours 85 % more
// saturated, up to full saturation), then applies the skin again. Nothing
// when no skin is attached.
void SkinAdjustHSV(int hue, int saturation, int value);

// The library calls of the main window's skin for a skin index: 0 attaches
// "data/skin/default.skin"; 1 the same, then a shift of hue 150 and
// saturation 85; 2 attaches "data/skin/black.skin"; any other value
// attaches nothing. False when the skin file could not be attached.
bool AttachSkin(int skinIndex);

// The colours of the attached skin (the built-in default before the first
// attach), and what the skin makes of them.
const SkinColors& AttachedSkinColors();
bool IsSkinAttached();
QPalette SkinPalette(const SkinColors& colours);
QString SkinStyleSheet(const SkinColors& colours);

// One colour shifted as SkinAdjustHSV shifts it.
QColor AdjustHSV(const QColor& colour, int hue, int saturation, int value);

}  // namespace orvane
