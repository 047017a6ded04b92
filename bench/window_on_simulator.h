// The main window on a controller simulator, for the benchmarks of the
// toolbar's Send: a QApplication on the offscreen platform, a home folder
// with the language files, a simulator on loopback and the window, its first
// screen a full-colour network screen at the simulator's address.
#pragma once

#include <QApplication>
#include <QString>
#include <filesystem>
#include <memory>
#include <string>

#include "app/orvane_dlg.h"
#include "bench_folder.h"
#include "core/app_paths.h"
#include "model/current_screen.h"
#include "model/project.h"
#include "settings/screen_edits.h"
#include "tcp_simulator.h"
#include "widgets/style_message_box.h"

class WindowOnSimulator {
 public:
  // name: the benchmark's; it names the scratch folder, which is made before
  // the application (whose runtime folder it becomes) and kept for the run.
  explicit WindowOnSimulator(const char* name) : name_(name) {
    static BenchFolder folder(name);
    home_ = folder.path() / "home";
  }
  WindowOnSimulator(const WindowOnSimulator&) = delete;
  WindowOnSimulator& operator=(const WindowOnSimulator&) = delete;
  ~WindowOnSimulator() { sim_.Stop(); }

  // Starts everything for a screen of width x height; false with why set
  // when it cannot.
  bool Start(int width, int height, std::string* why) {
    namespace fs = std::filesystem;
    if (!QApplication::instance()) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      static int argc = 1;
      static std::string arg0 = name_;
      static char* argv[] = {arg0.data(), nullptr};
      new QApplication(argc, argv);  // kept for the whole run
    }
    fs::create_directories(home_ / "project");
    fs::create_directories(home_ / "UserData");
    fs::copy(fs::path(ORVANE_SOURCE_DIR) / "Orvane" / "res" / "language", home_ / "language",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    qputenv("ORVANE_HOME", home_.c_str());
    if (!sim::StartOnFreeLoopback(sim_, why)) return false;

    orvane::Project::SetCurrent(&project_);
    window_ = std::make_unique<orvane::COrvaneDlg>();
    window_->messageBox = [](const QString&, unsigned) { return orvane::IDOK; };
    window_->OnInitDialog(false);
    window_->show();

    orvane::ScreenRecord& s = screen();
    s.SendType = orvane::SEND_NETWORK;
    s.NetworkType = 0;
    if (!orvane::ParseIp(QString::fromStdString(sim_.address()), &s.LedIp)) {
      *why = "no address";
      return false;
    }
    s.LedNumber = 1;
    s.LedColor = 3;
    s.LedWidth = width;
    s.LedHeight = height;
    return true;
  }

  const std::filesystem::path& home() const { return home_; }
  sim::TcpSimulator& sim() { return sim_; }
  orvane::Project& project() { return project_; }
  orvane::COrvaneDlg& window() { return *window_; }
  orvane::ScreenRecord& screen() { return orvane::g_screenList().front(); }

 private:
  std::string name_;
  std::filesystem::path home_;
  sim::TcpSimulator sim_;
  orvane::Project project_;
  std::unique_ptr<orvane::COrvaneDlg> window_;  // ends before the project
};
