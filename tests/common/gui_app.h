// The Qt GUI application that laying out and drawing text needs (shared
// test support).
#pragma once

#include "support/gui_app.h"

namespace common_test {

using test_support::EnsureGuiApp;

}  // namespace common_test
