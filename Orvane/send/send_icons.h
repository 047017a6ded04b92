// The icons of the send page and its dialogs, drawn by code and kept by the
// resource number the windows ask for them by:
//  154  the search page's title       414  a found controller
//  155  the page's title icon         183  all screens (group list)
//  184  a screen group                412  a screen (rows, pickers)
//  413  a screen (group editor)       847, 849, 850  add, edit, delete group
//  418  a USB disk (pages, drives)     468  refresh (16 x 16)
// A null icon for any other number.
#pragma once

#include <QIcon>

namespace orvane {

QIcon SendIcon(int id);

}  // namespace orvane
