// The simulator as a program of its own: a scripted fault, a whole transfer
// kept, and what it reports and writes when it is stopped.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "link/links.h"
#include "tcp_simulator.h"

namespace {

// Looks beside the running test binary, so the simulator must be built into the same folder; the
// working directory does not matter.
std::string ProgramPath() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "controller_sim").string();
}

struct Child {
  pid_t pid = -1;
  int out = -1;
};

// Runs args[0] with its standard output on a pipe. execv searches no PATH, so args[0] must be a
// full path. The caller owns the result: it has to reap pid and close out. When the pipe or the
// fork fails, pid stays -1.
Child Launch(const std::vector<std::string>& args) {
  int p[2];
  if (pipe(p) != 0) return {};
  Child c;
  c.pid = fork();
  if (c.pid == 0) {
    dup2(p[1], 1);
    close(p[0]);
    close(p[1]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and the stdio buffers that the
    // fork copied from the test process.
    _exit(127);
  }
  // While the parent held a write end, a read would never see the end of the output.
  close(p[1]);
  c.out = p[0];
  return c;
}

// Reads the child's output up to its end (it is bounded by the caller's kill).
std::string ReadLine(int fd) {
  // One byte at a time, so that nothing past the newline is taken and the next call starts on the
  // next line. An empty result is a blank line or the end.
  std::string line;
  char ch;
  while (read(fd, &ch, 1) == 1 && ch != '\n') line.push_back(ch);
  return line;
}

TEST(SimulatorProgram, AnswersAsScriptedAndReportsItsTransfers) {
  const std::filesystem::path dump =
      std::filesystem::temp_directory_path() / ("controller-sim-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(dump);

  // A free loopback address: taken here, then handed to the program (another
  // process may take it meanwhile; then the next one is tried).
  Child child;
  std::string address;
  for (int attempt = 0; attempt < 5 && child.pid <= 0; ++attempt) {
    {
      // The probe lives only in this block; its destructor frees the address before the program
      // binds it.
      sim::TcpSimulator probe;
      std::string why;
      ASSERT_TRUE(sim::StartOnFreeLoopback(probe, &why)) << why;
      address = probe.address();
    }
    // The third packet is answered with 0xDAB5, which is 55989, the result expected of the first
    // command below.
    Child c = Launch({ProgramPath(), "--tcp", address, "--fault", "2:status:0xDAB5", "--dump", dump.string()});
    ASSERT_GT(c.pid, 0);
    if (ReadLine(c.out) == "listening tcp " + address + ":10000") {
      child = c;
    } else {
      // Any other first line means that the start failed. child.pid stays -1, so the loop tries
      // again.
      waitpid(c.pid, nullptr, 0);
      close(c.out);
    }
  }
  ASSERT_GT(child.pid, 0) << "the program did not start on a free loopback address";

  CommTarget t{};
  t.linkType = LINK_TCP;
  for (size_t i = 0; i < address.size(); ++i) t.ipAddress[i] = static_cast<kxchar>(address[i]);
  std::vector<uint8_t> program(1100, 0x11), settings(700);
  for (size_t i = 0; i < settings.size(); ++i) settings[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(tivrel::SendCommand(nullptr, nullptr, &t, tivrel::CMD_SEND_PROGRAM, program.data(), program.size(), 0, 0),
            55989);
  EXPECT_EQ(
      tivrel::SendCommand(nullptr, nullptr, &t, tivrel::CMD_SET_PARAMS, settings.data(), settings.size(), 0, 0), 0);

  // SIGTERM ends the program's sigwait; only then does it print its transfers and write the dump.
  kill(child.pid, SIGTERM);
  EXPECT_EQ(ReadLine(child.out), "transfer 0xC100 700") << "only the whole transfer is reported";
  EXPECT_EQ(ReadLine(child.out), "");
  int status = 0;
  waitpid(child.pid, &status, 0);
  close(child.out);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::ifstream in(dump / "0-C100.bin", std::ios::binary);
  const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, settings);
  std::filesystem::remove_all(dump);
}

TEST(SimulatorProgram, RefusesWhatItCannotServe) {
  const struct {
    std::vector<std::string> args;
  } cases[] = {
      {{}},
      {{"--tcp", "192.168.1.100"}},  // loopback only
      {{"--tcp", "127.0.0.2:0"}},
      {{"--tcp", "127.0.0.2", "--fault", "1:explode"}},
      {{"--tcp", "127.0.0.2", "--status"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{ProgramPath()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Child child = Launch(args);
    ASSERT_GT(child.pid, 0);
    int status = 0;
    // No signal is sent here: each case has to end by itself, or this wait would not return.
    waitpid(child.pid, &status, 0);
    close(child.out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << testing::PrintToString(c.args);
  }
}

}  // namespace
