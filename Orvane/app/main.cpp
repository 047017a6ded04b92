// Orvane: the editor and sender of LED screen programs.
#include <QApplication>

#include "app/orvane_app.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  orvane::COrvaneApp orvaneApp;
  return orvaneApp.InitInstance();
}
