// Orvane: the editor and sender of LED screen programs.
#include <QApplication>

#include "app/orvane_app.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  orvane::COrvaneApp orvaneApp;
  // A project file opened from the file manager (or named on the command line).
  orvaneApp.projectFile = orvane::ProjectFileArgument(QApplication::arguments());
  return orvaneApp.InitInstance();
}
