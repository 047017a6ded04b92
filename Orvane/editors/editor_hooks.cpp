/*
 * Supplies the default hooks, lambdas over the Qt file choosers, the styled message box and one
 * shared generator, and keeps the set in force as a single object that callers reach by reference.
 */
#include "editors/editor_hooks.h"

#include <QFileDialog>
#include <random>

#include "widgets/style_message_box.h"

namespace orvane {

namespace {
std::minstd_rand& Generator() {
  static std::minstd_rand generator;
  return generator;
}
}  // namespace

EditorHooks DefaultEditorHooks() {
  EditorHooks h;
  h.messageBox = [](const QString& text, unsigned type) { return ShowStyleMessageBox(text, type); };
  h.openFileName = [](QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
  };
  h.openFileNames = [](QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
  };
  h.saveFileName = [](QWidget* parent, const QString& filter) {
    // Replacing a file is asked about as the file is chosen.
    return QFileDialog::getSaveFileName(parent, QString(), QString(), filter);
  };
  // minstd_rand yields 1 .. 2147483646; the remainder brings that to 0 .. 32767, so 32770 gives 2.
  h.random = [] { return static_cast<int>(Generator()() % 32768); };
  return h;
}

// Built on first use; assigning to the result replaces the hooks for later callers.
EditorHooks& Hooks() {
  static EditorHooks hooks = DefaultEditorHooks();
  return hooks;
}

void SeedEditorRandom(unsigned seed) { Generator().seed(seed); }

}  // namespace orvane
