// The updater program itself: one instance per user, and Orvane's exit
// message ends it.
#include <QProcess>

#include "platform/class_messages.h"
#include "core/window_messages.h"
#include "update/support.h"

namespace update_test {
namespace {

class AppTest : public UpdateTest {};

TEST_F(AppTest, SecondInstanceExitsAtOnceAndExitEndsTheFirst) {
  // No address: the first check fails quietly and the updater stays hidden.
  WriteFile("update.cfg", "[UPDATE]\n");
  QProcess first;
  first.setProcessChannelMode(QProcess::ForwardedChannels);
  first.start(QStringLiteral(UPDATE_EXE), {});
  ASSERT_TRUE(first.waitForStarted(10000));
  ASSERT_TRUE(WaitFor([] { return plat::ClassExists(orvane::kUpdateClass); }, 10000));

  QProcess second;
  second.start(QStringLiteral(UPDATE_EXE), {});
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);

  ASSERT_TRUE(plat::PostClassMessage(orvane::kUpdateClass, orvane::WM_UPDATE_EXIT));
  ASSERT_TRUE(first.waitForFinished(10000));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0);
}

}  // namespace
}  // namespace update_test
