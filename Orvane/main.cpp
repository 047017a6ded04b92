// Orvane: the editor and sender of LED screen programs.
#include <QApplication>

#include "shell/app_paths.h"
#include "shell/gui_routines.h"
#include "shell/lang.h"
#include "shell/orvane_dlg.h"
#include "shell/settings_file.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  using namespace orvane;

  // The working folders of the program folder; failures are not fatal here.
  for (AppDir dir : {AppDir::Project, AppDir::UserData, AppDir::Temp}) CreateFolderPath(AppDirPath(dir));

  SelectLanguage(ReadLanguageSetting());

  COrvaneDlg window;
  window.OnInitDialog(true);
  window.show();
  return app.exec();
}
