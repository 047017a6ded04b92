/*
 * Translates between serial port numbers and device paths, and lists the numbers present on the
 * system. Entries from the environment variable take precedence over the built-in rule that port N
 * is /dev/ttyS<N-1>. The variable is read again on each call, so no state is kept between calls.
 * The listing combines a scan of the tty folder with the mapped devices that exist.
 */
#include "platform/serial_ports.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

namespace plat {
namespace {

constexpr char kLegacyPrefix[] = "/dev/ttyS";

// Decimal digits only (no sign, no leading zero), within range.
bool ParseNumber(std::string_view s, int& out) {
  // At most 9 digits, so the value stays below 1000000000 and fits an int, even after
  // SerialPortNumber adds 1.
  if (s.empty() || s.size() > 9 || (s.size() > 1 && s.front() == '0')) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The entries of ORVANE_SERIAL_MAP; malformed entries are skipped.
std::map<int, std::string> MappedPorts() {
  std::map<int, std::string> map;
  const char* env = std::getenv("ORVANE_SERIAL_MAP");
  if (!env) return map;
  std::string_view rest(env);
  while (!rest.empty()) {
    size_t end = rest.find_first_of(",;");
    std::string_view entry = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    int n;
    std::string_view device = Trim(entry.substr(eq + 1));
    // "3 = /dev/ttyUSB0; 0=/dev/x" yields only port 3, since numbers start at 1 and the device
    // must be an absolute path. If a number is repeated, emplace keeps the first entry.
    if (ParseNumber(Trim(entry.substr(0, eq)), n) && n > 0 && !device.empty() && device.front() == '/')
      map.emplace(n, std::string(device));
  }
  return map;
}

// stat follows symbolic links, so a link whose target is gone counts as missing.
bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string ReadFirstLine(const std::string& path) {
  std::ifstream f(path);
  std::string line;
  std::getline(f, line);
  return line;
}

}  // namespace

std::string SerialPortDevice(int portNumber) {
  if (portNumber < 1) return {};
  auto map = MappedPorts();
  if (auto it = map.find(portNumber); it != map.end()) return it->second;
  return kLegacyPrefix + std::to_string(portNumber - 1);
}

int SerialPortNumber(std::string_view devicePath) {
  auto map = MappedPorts();
  // The map is ordered by number, so a device mapped twice reports its lowest one.
  for (const auto& [n, device] : map)
    if (device == devicePath) return n;
  // /dev/ttyS<k> is port k + 1 unless that number is mapped elsewhere.
  const std::string_view prefix(kLegacyPrefix);
  int index;
  if (devicePath.substr(0, prefix.size()) != prefix || !ParseNumber(devicePath.substr(prefix.size()), index)) return 0;
  // /dev/ttyS2 is port 3, but gives 0 if 3 is mapped to another device, because
  // SerialPortDevice(3) would then return that one.
  return map.count(index + 1) ? 0 : index + 1;
}

std::vector<int> ListSerialPortNumbers(const std::string& sysTtyFolder) {
  std::vector<int> numbers;
  // A folder that cannot be opened adds nothing; mapped ports are still listed.
  if (DIR* dir = opendir(sysTtyFolder.c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      const std::string base = sysTtyFolder + "/" + name;
      if (!Exists(base + "/device/driver")) continue;
      // Serial-core ports report their type; 0 is a port without hardware.
      if (Exists(base + "/type") && ReadFirstLine(base + "/type") == "0") continue;
      // A device with neither a mapping nor a ttyS name has no number and is left out.
      if (int n = SerialPortNumber("/dev/" + name)) numbers.push_back(n);
    }
    closedir(dir);
  }
  // Adds mapped devices that the scan did not find; those it did find now appear twice.
  for (const auto& [n, device] : MappedPorts())
    if (Exists(device)) numbers.push_back(n);
  std::sort(numbers.begin(), numbers.end());
  // unique removes only neighbouring duplicates, so the sort must come first.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

}  // namespace plat
