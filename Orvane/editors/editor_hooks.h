// The seams of the editor pages: the message box, the open and save file
// choosers and the random generator go through these, so that a test can put
// its own in their place. The defaults are the real ones.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace orvane {

struct EditorHooks {
  // Shows text in the styled message box; the result is the button (IDOK...).
  std::function<int(const QString& text, unsigned type)> messageBox;
  // A file to open or to save, chosen with the filter ("*.xls *.xlsx;;*.kxg");
  // empty when the operator cancels.
  std::function<QString(QWidget* parent, const QString& filter)> openFileName;
  std::function<QString(QWidget* parent, const QString& filter)> saveFileName;
  // Files to open, several at once, in the chooser's order; empty when the
  // operator cancels.
  std::function<QStringList(QWidget* parent, const QString& filter)> openFileNames;
  // 0 .. 32767, as the platform's rand; seeded once at start.
  std::function<int()> random;
};

// The hooks in force; a test assigns its own and restores them.
EditorHooks& Hooks();
EditorHooks DefaultEditorHooks();
// Seeds the default random generator (the program does it at start).
void SeedEditorRandom(unsigned seed);

}  // namespace orvane
