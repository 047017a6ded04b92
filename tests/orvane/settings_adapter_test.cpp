// The PC adapter dialog: the checks before anything runs, the ip argument
// vectors, the rows it lists, and a change made for real inside a network
// namespace of the test's own.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <ifaddrs.h>

#include <fstream>
#include <sstream>

#include "netns.h"
#include "platform/net.h"
#include "settings/adapter_dialog.h"
#include "settings_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Tests an adapter change at three depths: AdapterCommands turns typed addresses into argument
// lists or a refusal key, the dialog hands such lists to an IpRunner, and the last test lets the
// real ip program apply them in a network namespace. RecordingRunner serves the middle depth. It
// stores each argument list without executing it, and can play a missing ip program, a vanished
// adapter or one failing command. The dialog is given its address, so the runner has to outlive
// the dialog.
struct RecordingRunner : IpRunner {
  bool available = true, exists = true;
  // Counted from 0, so -1 matches no command.
  int failAt = -1;  // the command that fails
  std::vector<QStringList> runs;
  bool Available(QString* why) override {
    if (!available) *why = QStringLiteral("no ip");
    return available;
  }
  bool InterfaceExists(const QString&) override { return exists; }
  int Run(const QStringList& args, QString* error) override {
    // Recorded before the failure is decided, so a failing command is counted too: with failAt 1
    // the first call returns 0, the second returns 2, and runs holds both.
    runs.push_back(args);
    if (static_cast<int>(runs.size()) - 1 != failAt) return 0;
    *error = QStringLiteral("RTNETLINK answers: Operation not permitted");
    return 2;
  }
};

plat::AdapterRow Row(const char* name, const char* ip, const char* mask, const char* gateway,
                     std::array<uint8_t, 6> mac = {}) {
  plat::AdapterRow r;
  r.name = name;
  plat::ParseIPv4(ip, &r.address);
  plat::ParseIPv4(mask, &r.netmask);
  plat::ParseIPv4(gateway, &r.gateway);
  std::copy(mac.begin(), mac.end(), r.mac);
  return r;
}

TEST(AdapterCommands, AddressesAreCheckedBeforeAnythingRuns) {
  struct Case {
    const char *ip, *mask, *gateway;
    const char* refusal;  // null: accepted
    size_t commands;
  } cases[] = {
      {"192.168.1.50", "255.255.255.0", "192.168.1.1", nullptr, 3},
      {"10.1.2.3", "255.0.0.0", "0.0.0.0", nullptr, 2},
      {"10.1.2.2", "255.255.255.252", "0.0.0.0", nullptr, 2},
      {"10.1.2.3", "255.255.255.252", "0.0.0.0", "1008", 0},
      {"192.168.1.50", "255.0.255.0", "192.168.1.1", "1007", 0},
      {"192.168.1.50", "255.255.255.254", "0.0.0.0", "1007", 0},
      {"192.168.1.50", "0.0.0.0", "0.0.0.0", "1007", 0},
      {"192.168.1.0", "255.255.255.0", "0.0.0.0", "1008", 0},
      {"192.168.1.255", "255.255.255.0", "0.0.0.0", "1008", 0},
      {"192.168.1.5O", "255.255.255.0", "0.0.0.0", "1008", 0},
      {"192.168.1.50", "255.255.255.0", "10.0.0.1", "1009", 0},
      {"192.168.1.50", "255.255.255.0", "192.168.1.50", "1009", 0},
      {"192.168.1.50", "255.255.255.0", "", "1009", 0},
  };
  for (const Case& c : cases) {
    QString key;
    const auto commands = AdapterCommands(QStringLiteral("eth1"), QString::fromLatin1(c.ip),
                                          QString::fromLatin1(c.mask), QString::fromLatin1(c.gateway), &key);
    EXPECT_EQ(commands.size(), c.commands) << c.ip << " " << c.mask << " " << c.gateway;
    if (c.refusal) {
      EXPECT_EQ(key, c.refusal) << c.ip << " " << c.mask << " " << c.gateway;
    }
  }
  QString key;
  // The addresses are valid here, so the name alone is refused: ip would take a word starting with
  // a dash as an option.
  EXPECT_TRUE(AdapterCommands(QStringLiteral("-x"), "10.0.0.2", "255.0.0.0", "0.0.0.0", &key).empty());
  EXPECT_EQ(key, "1013");
}

TEST(AdapterRows, TheDefaultGatewayOfAnInterface) {
  const std::string table =
      "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
      "eth0\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
      "eth0\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
      "eth1\t00000000\t0109000A\t0001\t0\t0\t0\t00000000\t0\t0\t0\n";
  EXPECT_EQ(plat::DefaultGatewayIn(table, "eth0"), 0xC0A80101u);
  EXPECT_EQ(plat::DefaultGatewayIn(table, "eth1"), 0u) << "no gateway flag";
  EXPECT_EQ(plat::DefaultGatewayIn(table, "eth2"), 0u);
  EXPECT_EQ(plat::DefaultGatewayIn("garbage", "eth0"), 0u);
}

class AdapterDialogTest : public SettingsTest {
 protected:
  template <typename T = QWidget>
  T* In(QWidget* w, int id) {
    return w->findChild<T*>(QStringLiteral("c%1").arg(id));
  }
  // Replaces the texts that LoadAdapters put in for the selected adapter.
  void Fill(CLocalIPSetDialog& d, const char* ip, const char* mask, const char* gateway) {
    In<QLineEdit>(&d, 1237)->setText(QString::fromLatin1(ip));
    In<QLineEdit>(&d, 1238)->setText(QString::fromLatin1(mask));
    In<QLineEdit>(&d, 1239)->setText(QString::fromLatin1(gateway));
  }
  RecordingRunner runner;
};

TEST_F(AdapterDialogTest, SetRunsThreeCommandsOnTheChosenAdapter) {
  CLocalIPSetDialog d(&runner);
  d.LoadAdapters({Row("eth0", "10.0.0.2", "255.0.0.0", "0.0.0.0"),
                  Row("eth1", "192.168.7.9", "255.255.255.0", "192.168.7.1", {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e})});
  auto* list = In<QComboBox>(&d, 1301);
  ASSERT_EQ(list->count(), 2);
  // Choosing the second row shows that the fields and the commands follow the selection, not the
  // first adapter.
  list->setCurrentIndex(1);
  EXPECT_EQ(In<QLineEdit>(&d, 1079)->text(), "00-1A-2B-3C-4D-5E");
  EXPECT_EQ(In<QLineEdit>(&d, 1239)->text(), "192.168.7.1");
  SaveShot(&d, QStringLiteral("adapter_dialog"));
  Fill(d, "192.168.1.50", "255.255.255.0", "192.168.1.1");
  In<QPushButton>(&d, 1)->click();
  EXPECT_EQ(runner.runs, (std::vector<QStringList>{{"-4", "addr", "flush", "dev", "eth1"},
                                                   {"-4", "addr", "add", "192.168.1.50/24", "dev", "eth1"},
                                                   {"-4", "route", "replace", "default", "via", "192.168.1.1", "dev", "eth1"}}));
  EXPECT_EQ(boxes, std::vector<std::string>{"The adapter's address is changed. [64]"});
}

TEST_F(AdapterDialogTest, NothingRunsOrSucceedsWithoutCause) {
  // In the last row failAt 1 lets the flush pass and the add fail. The route command must then not
  // run, so runs is 2, not 3, and the box carries the runner's error text.
  struct Case {
    const char *what, *ip, *mask, *gateway;
    bool available, exists;
    int failAt;
    size_t runs;
    const char* box;
  } cases[] = {
      {"mask with a hole", "192.168.1.50", "255.0.255.0", "0.0.0.0", true, true, -1, 0, "The subnet mask"},
      {"network address", "192.168.1.0", "255.255.255.0", "0.0.0.0", true, true, -1, 0, "The IP address"},
      {"broadcast address", "192.168.1.255", "255.255.255.0", "0.0.0.0", true, true, -1, 0, "The IP address"},
      {"foreign gateway", "192.168.1.50", "255.255.255.0", "10.0.0.1", true, true, -1, 0, "The gateway"},
      {"no ip program", "192.168.1.50", "255.255.255.0", "0.0.0.0", false, true, -1, 0, "no ip"},
      {"vanished adapter", "192.168.1.50", "255.255.255.0", "0.0.0.0", true, false, -1, 0, "The adapter eth0 is"},
      {"no rights", "192.168.1.50", "255.255.255.0", "192.168.1.1", true, true, 1, 2,
       "The change failed: RTNETLINK answers: Operation not permitted"},
  };
  for (const Case& c : cases) {
    runner = RecordingRunner{};
    runner.available = c.available, runner.exists = c.exists, runner.failAt = c.failAt;
    boxes.clear();
    CLocalIPSetDialog d(&runner);
    d.LoadAdapters({Row("eth0", "10.0.0.2", "255.0.0.0", "0.0.0.0")});
    Fill(d, c.ip, c.mask, c.gateway);
    In<QPushButton>(&d, 1)->click();
    EXPECT_EQ(runner.runs.size(), c.runs) << c.what;
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    // rfind with position 0 matches at the start only, so this tests that the message begins with
    // c.box.
    EXPECT_EQ(boxes[0].rfind(c.box, 0), 0u) << c.what << ": " << boxes[0];
  }
  CLocalIPSetDialog empty(&runner);
  empty.LoadAdapters({});
  EXPECT_FALSE(In<QPushButton>(&empty, 1)->isEnabled());
}

// Runs the system's ip inside the namespace.
struct NamespaceRunner : IpRunner {
  // Interface lookups and ip commands go through ns.Run, since outside it they would act on the
  // host's own adapters. Available needs no such step: whether the program exists doesn't depend
  // on the network namespace.
  explicit NamespaceRunner(sim::NetNamespace& ns) : ns(ns) {}
  bool Available(QString* why) override { return system.Available(why); }
  bool InterfaceExists(const QString& name) override {
    bool yes = false;
    ns.Run([&] { yes = system.InterfaceExists(name); });
    return yes;
  }
  int Run(const QStringList& args, QString* error) override {
    // Stays -1, a failure, if ns.Run never gets to call the function.
    int rc = -1;
    ns.Run([&] { rc = system.Run(args, error); });
    return rc;
  }
  sim::NetNamespace& ns;
  SystemIpRunner system;
};

TEST_F(AdapterDialogTest, ChangesAnAdapterInsideANamespace) {
  sim::NetNamespace ns;
  if (!ns.ok()) {
    // Where CI is set, a missing namespace is a failure, so the test can't drop out there
    // unnoticed; elsewhere it is skipped.
    if (std::getenv("CI")) FAIL() << ns.error();
    GTEST_SKIP() << "no network namespace to change an adapter in: " << ns.error();
  }
  if (SystemIpRunner::ProgramPath().isEmpty()) GTEST_SKIP() << "no ip program here";
  std::string out;
  // veth interfaces exist in pairs, and v0 has a carrier only while its peer v1 is up as well.
  // Only v0 gets an address, which is why one row is expected below.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"link", "add", "v0", "type", "veth", "peer", "name", "v1"},
        {"addr", "add", "10.9.0.2/24", "dev", "v0"}, {"link", "set", "v0", "up"}, {"link", "set", "v1", "up"}})
    ASSERT_TRUE(ns.Ip(args, &out)) << out;
  std::vector<plat::AdapterRow> rows;
  ASSERT_TRUE(ns.Run([&] { rows = plat::AdapterRows(); }));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "v0");
  EXPECT_EQ(rows[0].address, 0x0A090002u);
  EXPECT_NE(MacText(rows[0].mac), "00-00-00-00-00-00");

  NamespaceRunner runner(ns);
  CLocalIPSetDialog d(&runner);
  d.LoadAdapters(rows);
  Fill(d, "10.9.0.50", "255.255.255.0", "10.9.0.1");
  In<QPushButton>(&d, 1)->click();
  EXPECT_EQ(boxes, std::vector<std::string>{"The adapter's address is changed. [64]"});

  std::vector<plat::AdapterRow> after;
  std::string routes;
  ASSERT_TRUE(ns.Run([&] {
    after = plat::AdapterRows();
    // A network namespace belongs to a thread, and /proc/net follows the process's main thread;
    // thread-self reads the table of the thread that entered the namespace.
    std::ifstream f("/proc/thread-self/net/route");
    std::ostringstream text;
    text << f.rdbuf();
    routes = text.str();
  }));
  ASSERT_EQ(after.size(), 1u);
  // The last byte 0x32 is 50, the address typed in; it was 0x02 before the change.
  EXPECT_EQ(after[0].address, 0x0A090032u);
  EXPECT_EQ(after[0].netmask, 0xFFFFFF00u);
  EXPECT_EQ(after[0].gateway, 0x0A090001u);
  // Reads the gateway from the kernel's own table as well, so the check doesn't rest on
  // AdapterRows alone.
  EXPECT_EQ(plat::DefaultGatewayIn(routes, "v0"), 0x0A090001u);
}

}  // namespace
}  // namespace orvane_test
