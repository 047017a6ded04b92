// The update check and the downloads against a server on 127.0.0.1: results
// of the check, addresses that are refused, progress and cancelling.
#include <QFile>
#include <QTimer>

#include "core/fetch.h"
#include "core/update_files.h"
#include "update/support.h"

namespace update_test {
namespace {

using namespace update;

// Each test runs on a new fixture object and so on its own server_, which means that routes and
// request counts from one test don't reach the next.
class FetchTest : public UpdateTest {
 protected:
  TestServer server_;
};

TEST_F(FetchTest, CheckResults) {
  struct Case {
    const char* name;
    const char* config;       // update.cfg; "%1" is the description's address
    QByteArray description;   // empty: no description on the server
    // CheckForUpdate's answer: 0 when a newer version is offered, 1 when update.cfg has no URL, 2
    // when the description can't be fetched or has no Version, 3 when the version offered isn't
    // newer. With nothing installed, even 0.1 counts as newer.
    int expected;
  } cases[] = {
      {"no URL", "[UPDATE]\nVersion=6.0.1\n", "[UPDATE]\nVersion=6.1\n", 1},
      {"no description", "[UPDATE]\nURL=%1\nVersion=6.0.1\n", "", 2},
      {"no Version", "[UPDATE]\nURL=%1\nVersion=6.0.1\n", "[UPDATE]\nURL=x\n", 2},
      {"6.0.10 vs 6.0.9", "[UPDATE]\nURL=%1\nVersion=6.0.9\n", "[UPDATE]\nVersion=6.0.10\n", 0},
      {"6.1 vs 6.0.7", "[UPDATE]\nURL=%1\nVersion=6.0.7\n", "[UPDATE]\nVersion=6.1\n", 0},
      {"equal", "[UPDATE]\nURL=%1\nVersion=6.0.7\n", "[UPDATE]\nVersion=6.0.7\n", 3},
      {"older", "[UPDATE]\nURL=%1\nVersion=6.0.10\n", "[UPDATE]\nVersion=6.0.9\n", 3},
      {"none installed", "[UPDATE]\nURL=%1\n", "[UPDATE]\nVersion=0.1\n", 0},
  };
  for (const Case& c : cases) {
    if (c.description.isEmpty())
      server_.Set(QStringLiteral("/update.ini"), {404, "gone"});
    else
      server_.Set(QStringLiteral("/update.ini"), {200, c.description});
    // server_'s address is known only at run time, so arg() puts it in for %1. The "no URL" row
    // has no %1, and its text comes through unchanged.
    WriteFile("update.cfg", QString::fromLatin1(c.config).arg(server_.Url(QStringLiteral("/update.ini"))).toStdString());
    EXPECT_EQ(CheckForUpdate(), c.expected) << c.name;
  }
}

TEST_F(FetchTest, AFailedCheckNeverReusesAnEarlierDescription) {
  WriteConfig(server_.Url(QStringLiteral("/update.ini")));
  server_.Set(QStringLiteral("/update.ini"), {200, "[UPDATE]\nVersion=7\n"});
  ASSERT_EQ(CheckForUpdate(), 0);
  // The first check has just found version 7. If its description were read again after this
  // failure, the second check would answer 0 instead of 2, so the file has to be gone as well.
  server_.Set(QStringLiteral("/update.ini"), {500, "broken"});
  EXPECT_EQ(CheckForUpdate(), 2);
  EXPECT_FALSE(fs::exists(root_ / "updates" / "update.ini"));
}

TEST_F(FetchTest, AddressesThatAreRefused) {
  TestServer tls(true);
  const QString http = server_.Url(QStringLiteral("/plain"));
  server_.Set(QStringLiteral("/plain"), {200, "[UPDATE]\nVersion=9\n"});
  // The target is an address that is accepted when asked for directly, as the last row shows. What
  // is refused here is the step from https down to http.
  tls.Set(QStringLiteral("/to-http"), {302, {}, http.toLatin1()});
  server_.Set(QStringLiteral("/to-far"), {302, {}, "http://192.0.2.1/update.ini"});
  // One byte over the limit, the smallest body that has to fail.
  server_.Set(QStringLiteral("/big"), {200, QByteArray(kMaxDescriptionBytes + 1, 'x')});
  // The body is five bytes, but the length announced is one over the limit. Counting received
  // bytes would never refuse this, so the announced length has to be checked too.
  server_.Set(QStringLiteral("/claims-big"), {200, "small", {}, -1, kMaxDescriptionBytes + 1});
  struct Case {
    QString url;
    FetchResult expected;
  } cases[] = {
      {QStringLiteral("http://192.0.2.1/update.ini"), FetchResult::Refused},
      {QStringLiteral("ftp://127.0.0.1/update.ini"), FetchResult::Refused},
      {QStringLiteral("file:///etc/passwd"), FetchResult::Refused},
      {QStringLiteral("http://localhost:1/update.ini"), FetchResult::Refused},
      {QStringLiteral("https://user:pw@127.0.0.1/x"), FetchResult::Refused},
      {tls.Url(QStringLiteral("/to-http")), FetchResult::Refused},
      {server_.Url(QStringLiteral("/to-far")), FetchResult::Refused},
      {server_.Url(QStringLiteral("/big")), FetchResult::TooLarge},
      {server_.Url(QStringLiteral("/claims-big")), FetchResult::TooLarge},
      {http, FetchResult::Ok},
  };
  const QString target = Home() + QStringLiteral("fetched.ini");
  for (const Case& c : cases) {
    // Removed before each fetch, so that a file found afterwards can only come from this row. Any
    // result but Ok has to leave none behind.
    QFile::remove(target);
    EXPECT_EQ(FetchToFile(c.url, target, kMaxDescriptionBytes, nullptr), c.expected) << c.url.toStdString();
    EXPECT_EQ(QFile::exists(target), c.expected == FetchResult::Ok) << c.url.toStdString();
  }
  EXPECT_EQ(server_.Requests(QStringLiteral("/plain")), 1);  // the refused redirect never reached it
}

TEST_F(FetchTest, HttpsChecksTheCertificate) {
  TestServer tls(true);
  tls.Set(QStringLiteral("/update.ini"), {200, "[UPDATE]\nVersion=9\n"});
  WriteConfig(tls.Url(QStringLiteral("/update.ini")));
  EXPECT_EQ(CheckForUpdate(), 0);
  TestServer untrusted(true);  // a new connection, checked again
  untrusted.Set(QStringLiteral("/update.ini"), {200, "[UPDATE]\nVersion=9\n"});
  WriteConfig(untrusted.Url(QStringLiteral("/update.ini")));
  // The first server was accepted through this list. With it empty, a server of the same kind
  // fails the check with 2, like any other failed fetch.
  Fetch().extraCaCertificates.clear();
  EXPECT_EQ(CheckForUpdate(), 2);
}

TEST_F(FetchTest, ProgressReportsOnlyKnownTotals) {
  std::vector<std::pair<qint64, qint64>> reports;
  DownloadCallback callback;
  callback.progress = [&](qint64 a, qint64 b) { reports.push_back({a, b}); };
  server_.Set(QStringLiteral("/p.zip"), {200, QByteArray(2048, 'z')});
  ASSERT_EQ(FetchToFile(server_.Url(QStringLiteral("/p.zip")), Home() + "p.zip", kMaxPackageBytes, &callback),
            FetchResult::Ok);
  ASSERT_FALSE(reports.empty());
  // The last report has to reach the full size, 2048 of 2048, or a progress bar would stop short
  // of its end.
  EXPECT_EQ(reports.back(), (std::pair<qint64, qint64>{2048, 2048}));
  for (auto [a, b] : reports) EXPECT_GT(b, 0);
}

TEST_F(FetchTest, CancelSendsOneReportAndKeepsThePackageThatWasThere) {
  WriteFile("updates/update.zip", "old package");
  // The server sends 1023 of the 2048 bytes and then stalls, so the download can't finish before
  // the cancel.
  server_.Set(QStringLiteral("/slow.zip"), {200, QByteArray(2048, 'z'), {}, 1023});
  std::vector<std::pair<qint64, qint64>> reports;
  g_bindCallback.progress = [&](qint64 a, qint64 b) { reports.push_back({a, b}); };
  // The timer fires while DownloadZip is still waiting, because that wait runs the event loop.
  QTimer::singleShot(200, [] { g_bindCallback.cancel = true; });  // the close box, while the server stalls
  EXPECT_FALSE(DownloadZip(server_.Url(QStringLiteral("/slow.zip"))));
  // The pair -1, -1 marks the cancelled download. It must come exactly once, and the partial bytes
  // must not replace the package already in place.
  EXPECT_EQ(std::count(reports.begin(), reports.end(), std::pair<qint64, qint64>{-1, -1}), 1);
  EXPECT_EQ(ReadFile("updates/update.zip"), "old package");
}

}  // namespace
}  // namespace update_test
