// The rich-text editing that the single-line text pane and the rich-text
// editor share: formatting the selection of a QTextEdit (style bits, face
// with the full-width offer of the vertical "@" faces, size, colour,
// character spacing), random colours, the edit menu, the font-effect and
// colour-effect lists, and the text file written after every change.
#pragma once

#include <QRect>
#include <QString>
#include <QTextCharFormat>
#include <memory>

#include "Common/draw/raster.h"
#include "editors/pane_controls.h"

class QAbstractButton;
class QComboBox;
class QMenu;
class QTextEdit;
class QToolButton;
class QWidget;

namespace orvane {

class CColorPicker;

// The editing control's background (its base colour).
void SetEditBackground(QTextEdit* edit, common::ColorRef colour);
// A +1 / -1 button of the zoom and offset with its "c<id>" name.
QToolButton* MakeStepButton(QWidget* parent, int id, const QRect& r, Qt::ArrowType arrow);

// Every character 0x21..0x7E becomes its full-width form 0xFF01..0xFF5E; the
// space and every other character stay.
void ToFullWidthAscii(QString& text);

// Colours the selection's characters in turn with a random order of the
// colour type's colours (1: red, green, yellow; 2 or more: those, blue,
// magenta, cyan, white; 0 or less: nothing), drawn with Hooks().random. The
// selection stays.
void ApplyRandomColors(int colorType, QTextEdit* edit);

// Style bits of the selection: 1 bold, 2 italic, 4 underline. Toggles that
// one attribute of the selection's current format.
void ToggleCharStyle(QTextEdit* edit, int bit);
// Applies the face (at most 31 characters). A vertical face ("@...") first
// offers to turn the selected text into full-width characters; on OK the
// selection is replaced and selected again.
void ApplyFace(QTextEdit* edit, const QString& face);
void ApplyPointSize(QTextEdit* edit, int points);
void ApplyTextColour(QTextEdit* edit, common::ColorRef colour);
// Character spacing of the selection in twips (also the pixels it adds, so
// that the editor wraps where the frames do).
void ApplySpacing(QTextEdit* edit, int twips);
// The colour of a format; red when it has none (automatic colour).
common::ColorRef TextColourOf(const QTextCharFormat& format);
// The face shown for a format ("MS Shell" faces as "Tahoma").
QString ShownFace(const QTextCharFormat& format);

// The font group, the text-colour button (set quietly: showing a colour
// never applies it) and the spacing button show the format.
void ShowCharFormat(const FontGroup& font, CColorPicker* colour, QAbstractButton* spacing,
                    const QTextCharFormat& format);

// The edit menu (undo, cut, copy, paste, delete, select all) for the edit,
// its texts from "IDR_MENU_RTFEDIT"; each action carries its command id
// (32999, 32995, 33000, 33001, 33002, 33003) as its object name "m<id>".
std::unique_ptr<QMenu> RtfEditMenu(QTextEdit* edit);

// The font effects ("PUBLIC" "4002" .. "4006", and with withJoined the
// shadow-and-hollow entry "4003" + "4006") and the colour effects ("4002",
// "4007" .. "4009"). The selection stays.
void FillFontEffectList(QComboBox* list, bool withJoined);
void FillColourEffectList(QComboBox* list);

// The document as RTF at path, atomically. A failed write is told to the
// operator once while reported is false, which it then becomes; true when
// the file was written.
bool SaveTextFile(const QTextEdit* edit, const QString& path, bool& reported);

}  // namespace orvane
