/*
 * Defines the program-wide list of screens and the current screen number.
 */
#include "project/screen_record.h"

namespace orvane {

std::list<ScreenRecord> g_screenList;
int g_currentScreenNo = 0;

}  // namespace orvane
