// The controller simulator as a program of its own, for tests that drive it
// from outside.
//
//   controller_sim [--tcp ADDRESS[:PORT]] ... [--udp ADDRESS[:PORT]] ... [--udp-device DEVICE]
//                  [--answer-from ADDRESS] [--serial PORT] [--status N] [--fault N:KIND[:VALUE]] ...
//                  [--dump FOLDER] [--usb-disk ROOT]
//
// Listens on each loopback address given with --tcp (port 10000 unless
// another is named) and prints "listening tcp ADDRESS:PORT" for each. --udp
// takes datagrams on ADDRESS (port 9999 unless another is named; 0.0.0.0
// hears broadcasts), only on DEVICE with --udp-device, and answers from
// --answer-from; it prints "listening udp ADDRESS:PORT" and refuses any
// address but a loopback one outside a network namespace of its own. --serial
// opens a pseudo-terminal and prints "serial PORT DEVICE", so that
// ORVANE_SERIAL_MAP=PORT=DEVICE points the serial link at it. All answer every
// block until SIGINT or SIGTERM. Then it prints one line per whole transfer
// ("transfer COMMAND BYTES") and, with --dump, writes each transfer's payload
// to FOLDER/<n>-<command>.bin. Fault kinds: status, drop, close, lose, slow,
// badmagic, short, split, long, silence, latedata; N counts packets from 0.
// --usb-disk prints the folders and files ("file PATH BYTES") that the
// USB-disk link left in ROOT's "zelmar" folder, and exits when nothing else
// is asked for.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "controller.h"
#include "serial_simulator.h"
#include "tcp_simulator.h"
#include "udp_simulator.h"
#include "usb_disk.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr,
               "controller_sim: %s\n"
               "usage: controller_sim [--tcp ADDRESS[:PORT]] ... [--udp ADDRESS[:PORT]] ... "
               "[--udp-device DEVICE] [--answer-from ADDRESS] [--serial PORT] [--status N] "
               "[--fault N:KIND[:VALUE]] ... [--dump FOLDER] [--usb-disk ROOT]\n",
               why);
  return 2;
}

bool ParseNumber(const std::string& text, uint64_t* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  if (errno || *end || text[0] == '-') return false;
  *out = v;
  return true;
}

bool ParseFault(const std::string& text, sim::Fault* f) {
  static const struct {
    const char* name;
    sim::FaultKind kind;
  } kKinds[] = {
      {"status", sim::FaultKind::Status}, {"drop", sim::FaultKind::Drop},
      {"close", sim::FaultKind::CloseNoReply}, {"lose", sim::FaultKind::LoseReply},
      {"slow", sim::FaultKind::Slow}, {"badmagic", sim::FaultKind::BadMagic},
      {"short", sim::FaultKind::Short}, {"split", sim::FaultKind::Split},
      {"long", sim::FaultKind::Long}, {"silence", sim::FaultKind::Silence},
      {"latedata", sim::FaultKind::LateData},
  };
  const size_t a = text.find(':');
  if (a == std::string::npos) return false;
  const size_t b = text.find(':', a + 1);
  uint64_t at = 0, value = 0;
  if (!ParseNumber(text.substr(0, a), &at)) return false;
  if (b != std::string::npos && (!ParseNumber(text.substr(b + 1), &value) || value > 0xFFFFFFFFu)) return false;
  const std::string kind = text.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
  for (const auto& k : kKinds)
    if (kind == k.name) {
      *f = sim::Fault{at, k.kind, static_cast<uint32_t>(value)};
      return true;
    }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Signals are taken by sigwait below, not by any thread.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  sim::Controller controller;
  std::vector<std::pair<std::string, uint16_t>> listen, listenUdp;
  std::string dump, udpDevice, answerFrom, usbDisk;
  uint64_t serialPort = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage(("missing value for " + arg).c_str());
    const std::string value = argv[++i];
    if (arg == "--tcp" || arg == "--udp") {
      const size_t colon = value.find(':');
      uint64_t port = arg == "--tcp" ? sim::kControllerPort : sim::kBroadcastPort;
      if (colon != std::string::npos && (!ParseNumber(value.substr(colon + 1), &port) || port == 0 || port > 65535))
        return Usage(("bad port in " + value).c_str());
      (arg == "--tcp" ? listen : listenUdp).emplace_back(value.substr(0, colon), static_cast<uint16_t>(port));
    } else if (arg == "--udp-device") {
      udpDevice = value;
    } else if (arg == "--answer-from") {
      answerFrom = value;
    } else if (arg == "--serial") {
      if (!ParseNumber(value, &serialPort) || serialPort == 0 || serialPort > 255) return Usage("bad serial port");
    } else if (arg == "--usb-disk") {
      usbDisk = value;
    } else if (arg == "--status") {
      uint64_t status = 0;
      if (!ParseNumber(value, &status) || status > 0xFFFFFFFFu) return Usage("bad status");
      controller.SetStatus(static_cast<uint32_t>(status));
    } else if (arg == "--fault") {
      sim::Fault f;
      if (!ParseFault(value, &f)) return Usage(("bad fault " + value).c_str());
      controller.AddFault(f);
    } else if (arg == "--dump") {
      dump = value;
    } else {
      return Usage(("unknown option " + arg).c_str());
    }
  }
  if (!usbDisk.empty()) {
    const sim::UsbDiskContents disk = sim::ReadUsbDisk(usbDisk);
    for (const auto& folder : disk.folders) std::printf("folder %s\n", folder.c_str());
    for (const auto& [path, bytes] : disk.files) std::printf("file %s %zu\n", path.c_str(), bytes.size());
    std::fflush(stdout);
    if (listen.empty() && listenUdp.empty() && serialPort == 0) return 0;
  }
  if (listen.empty() && listenUdp.empty() && serialPort == 0) return Usage("nothing to listen on");

  std::vector<std::unique_ptr<sim::TcpSimulator>> servers;
  for (const auto& [address, port] : listen) {
    auto s = std::make_unique<sim::TcpSimulator>(&controller);
    std::string why;
    if (!s->Start(address, port, &why)) {
      std::fprintf(stderr, "controller_sim: %s\n", why.c_str());
      return 1;
    }
    std::printf("listening tcp %s:%u\n", address.c_str(), unsigned(port));
    servers.push_back(std::move(s));
  }
  std::vector<std::unique_ptr<sim::UdpSimulator>> udpServers;
  for (const auto& [address, port] : listenUdp) {
    auto s = std::make_unique<sim::UdpSimulator>(&controller);
    std::string why;
    if (!s->Start(sim::UdpOptions{address, port, udpDevice, answerFrom}, &why)) {
      std::fprintf(stderr, "controller_sim: %s\n", why.c_str());
      return 1;
    }
    std::printf("listening udp %s:%u\n", address.c_str(), unsigned(port));
    udpServers.push_back(std::move(s));
  }
  sim::SerialSimulator serial(&controller);
  if (serialPort) {
    std::string why;
    if (!serial.Start(&why)) {
      std::fprintf(stderr, "controller_sim: %s\n", why.c_str());
      return 1;
    }
    std::printf("serial %u %s\n", unsigned(serialPort), serial.devicePath().c_str());
  }
  std::fflush(stdout);

  int signal = 0;
  sigwait(&stop, &signal);
  for (auto& s : servers) s->Stop();
  for (auto& s : udpServers) s->Stop();
  serial.Stop();

  int n = 0;
  for (const auto& t : controller.Transfers()) {
    std::printf("transfer 0x%04X %zu\n", unsigned(t.command), t.payload.size());
    if (!dump.empty()) {
      char name[64];
      std::snprintf(name, sizeof name, "/%d-%04X.bin", n, unsigned(t.command));
      std::ofstream out(dump + name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(t.payload.data()), static_cast<std::streamsize>(t.payload.size()));
      if (!out) std::fprintf(stderr, "controller_sim: cannot write %s%s\n", dump.c_str(), name);
    }
    ++n;
  }
  std::fflush(stdout);
  return 0;
}
