// Controls that size to their texts. The pages keep the places that the
// controller maker's tools gave their controls; where the current language
// needs more room than such a place, these routines give it from the size
// hints, so that no text is cut and no text needs to be shortened. Every
// routine is run again after a language change (LoadLangTexts).
#pragma once

#include <QList>
#include <QSize>
#include <QString>

class QFontMetrics;
class QHeaderView;
class QObject;
class QWidget;

namespace orvane {

// Widens w to the width its text needs (its size hint), keeping its left
// edge, but not past limit (an x in its parent; 0 for the parent's right
// edge), and never narrower than it was made. Returns x + width.
int GrowToText(QWidget* w, int limit = 0);

// The widgets of a row from left to right: each as wide as its text needs
// (and at least as wide as it was made, where the row has room for that),
// gap pixels apart, starting at left; the room left before right is shared
// out evenly. Their y and height stay.
void FitRow(const QList<QWidget*>& row, int left, int right, int gap);

// Labels in a column beside their fields: the column takes the width the
// longest label needs (at least its made width), and each field moves right
// of it by gap, keeping its right edge (never narrower than minField).
void FitLabelColumn(const QList<QWidget*>& labels, const QList<QWidget*>& fields, int gap, int minField = 40);

// A caption for a button of width pixels (its text room): the text as it
// is when it fits on one line, else broken into two lines at the space
// nearest its middle (between two CJK characters where it has no space).
QString TwoLineCaption(const QString& text, const QFontMetrics& metrics, int width);

// Every section of the header at least as wide as its text needs.
void FitSectionsToTexts(QHeaderView* header);

// Every label, button, check box and radio button under root that is placed
// by hand (its parent has no layout) and whose text needs more width than
// it has grows into the free room beside it (to the right, or to the left
// for a right-aligned label) up to the next control on its row or its
// parent's edge; when that is not enough, the controls after it on
// its row (none reaching into other rows) move right as far as the
// parent's edge allows. Controls are never narrowed.
void FitTextsToRoom(QWidget* root);

// The width a hand-placed container needs for its texts on their made rows
// (at least its made width).
int FittedWidth(QWidget* box);
// The size a hand-placed container's contents take when fitted into width
// pixels (rows that do not fit go on new lines).
QSize FittedSize(QWidget* box, int width);

// Runs FitTextsToRoom on every window of the application as it is shown,
// for as long as the returned object lives (owned by parent).
QObject* FitTextsOnShow(QObject* parent);

}  // namespace orvane
