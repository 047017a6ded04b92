// SlidePageLeft and friends: the sliding animations that swap pages and panes.
// Both windows are children of the same parent; rectangles are in the parent's
// coordinates. Every step moves by the previous step plus a fixed increment (so
// the motion speeds up), is clamped to the final place, repaints the moved
// windows at once and then sleeps. A slide blocks the calling thread for its
// whole run and dispatches no events: only the moved windows repaint. The
// incoming window is shown in the place where its slide ends and only then
// put at its first step, so that what it does when shown (a page fitting its
// controls to its room) sees its own room, never the strip it grows from.
#pragma once

class QWidget;

namespace orvane {

// Incoming grows upward from outgoing's bottom edge to outgoing's place
// (steps of +30, 30 ms); outgoing is hidden first.
void SlidePageUp(QWidget* incoming, QWidget* outgoing);
// Incoming slides down from above into outgoing's place (steps of +30,
// 20 ms); outgoing is hidden first.
void SlidePageDown(QWidget* incoming, QWidget* outgoing);
// Incoming grows leftward from its own right edge to its own place and
// pushes outgoing out to the left (steps of +20, 20 ms); then outgoing is
// hidden and put back at incoming's left edge.
void SlidePageLeft(QWidget* incoming, QWidget* outgoing);
// Incoming slides in from the left into outgoing's place and pushes outgoing
// out to the right (steps of +20, 20 ms); then outgoing is hidden and put
// back in its place.
void SlidePageRight(QWidget* incoming, QWidget* outgoing);
// Outgoing shrinks to its bottom edge and is hidden and put back; then
// incoming grows up from its bottom edge (steps of +20, 15 ms; 300 pixels
// take five steps each way).
void SlideSwapPages(QWidget* incoming, QWidget* outgoing);

}  // namespace orvane
