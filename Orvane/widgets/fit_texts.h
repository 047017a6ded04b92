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
class QToolBar;
class QWidget;

namespace orvane {

// The widgets of a row from left to right: each as wide as its text needs
// (and at least as wide as it was made, where the row has room for that),
// gap pixels apart, starting at left; the room left before right is shared
// out evenly. Their y and height stay.
void FitRow(const QList<QWidget*>& row, int left, int right, int gap);

// A caption for a button of width pixels (its text room): the text as it
// is when it fits on one line, else broken into two lines at the space
// nearest its middle (between two CJK characters where it has no space).
QString TwoLineCaption(const QString& text, const QFontMetrics& metrics, int width);

// The buttons of a toolbar least pixels wide, or as wide as their captions
// need; returns how much wider than least they are together.
int FitToolButtons(QToolBar* bar, int least);

// Every section of the header at least as wide as its text needs.
void FitSectionsToTexts(QHeaderView* header);

// A container whose own code places its children (columns it works out
// from what they need): the fitting pass asks it to place them, then fits
// the hand-placed containers among them to the width each got.
class PlacesOwnChildren {
 public:
  virtual void PlaceOwnChildren() = 0;

 protected:
  ~PlacesOwnChildren() = default;
};

// Fits every container under root that places its controls by hand (no
// layout) to its texts, from the places its controls were made at: a text
// control grows to its text, labels made as one column stay one, and what
// lies right of a grown control on its row moves right. Where a row then
// passes the container's edge, containers and fields on it give room (lists
// to their entry, edits and pickers to their contents), then its last group
// goes on a new line under it and what lies below moves down. A dialog grows
// to its contents instead; a PlacesOwnChildren places its own children.
// Right to left, every row is
// mirrored. Controls are never narrower than their text needs.
void FitTextsToRoom(QWidget* root);

// The width a hand-placed container needs for its texts on their made rows
// (at least its made width); a laid-out one, what its layout asks for.
int FittedWidth(QWidget* box);
// The size a hand-placed container's contents take when fitted into width
// pixels (rows that do not fit go on new lines); a laid-out one's, what its
// layout asks for at that width.
QSize FittedSize(QWidget* box, int width);

// Runs FitTextsToRoom on every window of the application as it is shown,
// for as long as the returned object lives (owned by parent).
QObject* FitTextsOnShow(QObject* parent);

}  // namespace orvane
