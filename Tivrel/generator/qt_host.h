// Qt inside the library. The renderers draw with Qt Gui, which needs a
// QGuiApplication; when the calling program has none (a plain C program),
// the library creates its own on a thread of its own, with the offscreen
// platform, and keeps it for the life of the process.
#pragma once

namespace tivrel {

// Makes sure a Qt GUI application object exists. False when none could be
// made (the renderers then fail with -16).
bool EnsureGuiApplication();

// True once the library runs an application of its own. Its events are then
// handled on its own thread, and a waiting caller has none to dispatch.
bool HasOwnGuiApplication();

}  // namespace tivrel
