#include "platform/serial_ports.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

class SerialPortsTest : public plat_test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    const char* old = std::getenv("ORVANE_SERIAL_MAP");
    saved_ = old ? old : "";
    hadMap_ = old != nullptr;
    unsetenv("ORVANE_SERIAL_MAP");
  }
  void TearDown() override {
    if (hadMap_)
      setenv("ORVANE_SERIAL_MAP", saved_.c_str(), 1);
    else
      unsetenv("ORVANE_SERIAL_MAP");
    TempDirTest::TearDown();
  }
  // A /sys/class/tty entry: with a driver or not, with a port type or not.
  void AddTty(const std::string& name, bool driver, const char* type = nullptr) {
    const fs::path dir = root_ / "tty" / name;
    fs::create_directories(dir / "device");
    if (driver) fs::create_directory_symlink(root_, dir / "device" / "driver");
    if (type) std::ofstream(dir / "type") << type << "\n";
  }

  std::string saved_;
  bool hadMap_ = false;
};

TEST_F(SerialPortsTest, NumbersMapToDevicesAndBack) {
  setenv("ORVANE_SERIAL_MAP", "3=/dev/pts/7; 12 = /dev/ttyUSB0 ,bad,0=/dev/x,4=relative,=/dev/y", 1);
  struct Case {
    int port;
    const char* device;
  } cases[] = {
      {1, "/dev/ttyS0"}, {2, "/dev/ttyS1"}, {3, "/dev/pts/7"}, {12, "/dev/ttyUSB0"},
      {4, "/dev/ttyS3"},  // a relative path in the map does not count
      {0, ""},           {-1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::SerialPortDevice(c.port), c.device) << c.port;

  struct Back {
    const char* device;
    int port;
  } back[] = {
      {"/dev/ttyS0", 1}, {"/dev/ttyS9", 10}, {"/dev/pts/7", 3},   {"/dev/ttyUSB0", 12},
      {"/dev/ttyS2", 0},  // its number 3 belongs to the mapped device
      {"/dev/ttyS", 0},  {"/dev/ttyS01", 0}, {"/dev/ttyACM0", 0}, {"/dev/ttyS-1", 0},
  };
  for (const auto& b : back) EXPECT_EQ(plat::SerialPortNumber(b.device), b.port) << b.device;
}

TEST_F(SerialPortsTest, ListsPortsWithHardwareAndMappedDevicesThatExist) {
  AddTty("ttyS0", true, "4");  // a real 16550A port: COM1
  AddTty("ttyS1", true, "0");  // a legacy port without hardware
  AddTty("ttyS4", true);       // a serial port of another driver: COM5
  AddTty("tty0", false);       // a console
  AddTty("ttyUSB0", true);     // no number unless mapped
  AddTty("ttyACM0", true);     // mapped below: COM8
  const fs::path pty = root_ / "pty";
  std::ofstream(pty) << "";
  const std::string map = "8=/dev/ttyACM0,7=" + pty.string() + ",9=" + (root_ / "gone").string();
  setenv("ORVANE_SERIAL_MAP", map.c_str(), 1);
  EXPECT_EQ(plat::ListSerialPortNumbers((root_ / "tty").string()), (std::vector<int>{1, 5, 7, 8}));
  EXPECT_TRUE(plat::ListSerialPortNumbers((root_ / "missing").string()) == std::vector<int>{7});
}

}  // namespace
