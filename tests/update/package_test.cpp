// The package: its digest, its signature, extraction into the program folder
// and what a hostile package cannot do, and the setup script.
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "core/package.h"
#include "core/update_files.h"
#include "support/own_mounts.h"
#include "update/support.h"

namespace update_test {
namespace {

using namespace update;

class PackageTest : public UpdateTest {
 protected:
  // Writes the package and opens it.
  void Package(const QByteArray& zip) {
    WriteFile("updates/update.zip", zip.toStdString());
    // A failed ASSERT leaves only this helper and not the test that called it. Tests that loop
    // call it once per row, and each call opens the new file on the same package_.
    ASSERT_TRUE(package_.Open(AppPath(kUpdateZip)));
  }
  PackageFile package_;
};

TEST(Digest, Rfc1321SuiteInUpperCase) {
  struct Case {
    // The digests are in upper case because that is the form Md5Text gives and the form a package
    // claim has to use: the same digest in lower case fails verification.
    const char *message, *digest;
  } cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Md5Text(reinterpret_cast<const uchar*>(c.message), strlen(c.message)), QString::fromLatin1(c.digest))
        << c.message;
}

TEST_F(PackageTest, HashFileOfEmptyAndMissingFiles) {
  WriteFile("empty", "");
  // An empty file still has a digest, while a file that can't be read gives an empty string. The
  // two must not be confused.
  EXPECT_EQ(HashFile(Home() + "empty"), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
  EXPECT_EQ(HashFile(Home() + "missing"), QString());
  // The link leads to a file that was hashed without trouble just above, so the empty result comes
  // from the link itself.
  fs::create_symlink(root_ / "empty", root_ / "link");
  EXPECT_EQ(HashFile(Home() + "link"), QString());  // the package is never read through a link
}

TEST_F(PackageTest, VerificationNeedsTheDigestASignatureOfVersionAndPackageAndANewerVersion) {
  const QByteArray zip = MakeZip({{"a.txt", "hello"}});
  Package(zip);
  const QString md5 = QString::fromLatin1(QCryptographicHash::hash(zip, QCryptographicHash::Md5).toHex().toUpper());
  const QString v = QStringLiteral("6.1.0");
  const QString good = SignRelease(key_, v, zip);
  QString flipped = good;
  // Swaps one character for another that is sure to differ: A becomes B, and anything else becomes
  // A. The text stays valid base64, so it is the signature check that fails and not the decoding.
  flipped[3] = flipped[3] == u'A' ? u'B' : u'A';
  const KeyPair other = MakeKeyPair();
  // Each row departs from a valid claim in one respect. The rows without a version and with a line
  // break carry a signature made for exactly that version, so it is the version itself that is
  // refused.
  struct Case {
    const char* name;
    PackageClaim claim;
    QString installed;
    QByteArray key;
    bool expected;
  } cases[] = {
      {"valid", {v, md5, good}, QStringLiteral("6.0.9"), key_.publicPem, true},
      {"valid, nothing installed", {v, md5, good}, QString(), key_.publicPem, true},
      {"lower-case MD5", {v, md5.toLower(), good}, {}, key_.publicPem, false},
      {"empty MD5", {v, QString(), good}, {}, key_.publicPem, false},
      {"no signature", {v, md5, QString()}, {}, key_.publicPem, false},
      {"changed signature", {v, md5, flipped}, {}, key_.publicPem, false},
      {"another key", {v, md5, good}, {}, other.publicPem, false},
      {"not base64", {v, md5, QStringLiteral("!!!")}, {}, key_.publicPem, false},
      {"no key", {v, md5, good}, {}, QByteArray(), false},
      {"signed for an older version",
       {v, md5, SignRelease(key_, QStringLiteral("6.0.5"), zip)},
       {},
       key_.publicPem,
       false},
      {"signature of the bytes alone", {v, md5, Sign(key_, zip)}, {}, key_.publicPem, false},
      {"no version", {QString(), md5, SignRelease(key_, QString(), zip)}, {}, key_.publicPem, false},
      {"version with a line break",
       {v + QStringLiteral("\nx"), md5, SignRelease(key_, v + QStringLiteral("\nx"), zip)},
       {},
       key_.publicPem,
       false},
      {"same as installed", {v, md5, good}, v, key_.publicPem, false},
      {"older than installed", {v, md5, good}, QStringLiteral("6.1.10"), key_.publicPem, false},
  };
  // Versions are compared by number here as well: 6.1.0 is older than an installed 6.1.10, because
  // 0 is less than 10 in the last part. An empty installed version lets any valid package through.
  for (const Case& c : cases) EXPECT_EQ(VerifyPackage(package_, c.claim, c.installed, c.key), c.expected) << c.name;
}

TEST_F(PackageTest, SignUpdateScriptSignsVersionAndPackage) {
  const QByteArray zip = MakeZip({{"a.txt", "signed by the script"}});
  WriteFile("updates/update.zip", zip.toStdString());
  WriteFile("release.key", key_.privatePem.toStdString());
  QProcess sign;
  sign.start(QStringLiteral(ORVANE_SOURCE_DIR "/scripts/sign-update"),
             {Home() + "release.key", QStringLiteral("6.2.1"), AppPath(kUpdateZip)});
  ASSERT_TRUE(sign.waitForFinished(20000));
  ASSERT_EQ(sign.exitCode(), 0) << sign.readAllStandardError().toStdString();
  PackageClaim claim;
  // The script prints lines of the form key=value, and mid() skips the key with its equals sign: 8
  // characters for Version=, 4 for MD5= and 10 for Signature=.
  for (const QString& line : QString::fromLatin1(sign.readAllStandardOutput()).split(u'\n')) {
    if (line.startsWith(u"Version=")) claim.version = line.mid(8);
    if (line.startsWith(u"MD5=")) claim.md5 = line.mid(4);
    if (line.startsWith(u"Signature=")) claim.signature = line.mid(10);
  }
  EXPECT_EQ(claim.version, QStringLiteral("6.2.1"));
  EXPECT_EQ(claim.signature, SignRelease(key_, QStringLiteral("6.2.1"), zip));  // Ed25519 signs deterministically
  ASSERT_TRUE(package_.Open(AppPath(kUpdateZip)));
  EXPECT_TRUE(VerifyPackage(package_, claim, QStringLiteral("6.2"), key_.publicPem));
  // 6.3 would be newer than the installed 6.2, but the signature was made for 6.2.1. A signed
  // package can't be passed off under another version.
  claim.version = QStringLiteral("6.3");
  EXPECT_FALSE(VerifyPackage(package_, claim, QStringLiteral("6.2"), key_.publicPem));

  // A version that cannot stand on one line of the description is refused.
  sign.start(QStringLiteral(ORVANE_SOURCE_DIR "/scripts/sign-update"),
             {Home() + "release.key", QStringLiteral("6.2\nsha256=0"), AppPath(kUpdateZip)});
  ASSERT_TRUE(sign.waitForFinished(20000));
  // The line break would let the version bring in a line of its own. The script has to fail before
  // it prints anything, so that no half-made description can be used.
  EXPECT_NE(sign.exitCode(), 0);
  EXPECT_TRUE(sign.readAllStandardOutput().isEmpty());
}

TEST_F(PackageTest, InstallWritesNestedAndUtf8NamesWithTheirTimes) {
  ZipEntry utf8{"Fonts/Schrift-ä.txt", "umlaut"};
  // Marks the name as UTF-8. The next entry goes without the mark, so its bytes are read in the
  // ANSI code page, and its backslash separates folder and file.
  utf8.utf8 = true;
  ZipEntry gbk{"data\\\xD6\xD0\xCE\xC4.txt", "gbk name"};  // "中文" in the ANSI code page
  ZipEntry folder{"empty/inner/", {}};
  folder.folder = true;
  ZipEntry program{"orvane", "#!/bin/sh\n"};
  // Installed as 0755: the execute bits are kept, but the group's write permission is not taken
  // over from the archive.
  program.unixMode = S_IFREG | 0775;
  ZipEntry dated{"a/b/c/deep.txt", "deep"};
  // The seconds are even because ZIP stores times in steps of two seconds, and an odd value
  // couldn't come back exactly.
  dated.year = 2019, dated.month = 12, dated.day = 31, dated.hour = 23, dated.minute = 58, dated.second = 2;
  Package(MakeZip({utf8, gbk, folder, program, dated}));
  ASSERT_TRUE(InstallPackage(package_).ok());

  EXPECT_EQ(ReadFile("Fonts/Schrift-ä.txt"), "umlaut");
  EXPECT_EQ(ReadFile("data/中文.txt"), "gbk name");
  EXPECT_TRUE(fs::is_directory(root_ / "empty" / "inner"));
  EXPECT_EQ(fs::status(root_ / "orvane").permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                fs::perms::others_exec);
  EXPECT_EQ(QFileInfo(Home() + "a/b/c/deep.txt").lastModified(), QDateTime(QDate(2019, 12, 31), QTime(23, 58, 2)));
  // The staging folder is only a stop on the way and has to be gone after a successful install.
  EXPECT_FALSE(fs::exists(root_ / "updates" / "staging"));
}

TEST_F(PackageTest, AnArchiveWithoutEntriesInstallsNothing) {
  Package(MakeZip({}));
  const auto before = Snapshot();
  const InstallResult r = InstallPackage(package_);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(PackageTest, HostilePackagesLeaveTheFolderAsItWas) {
  // These are the things a bad package could damage: an installed program, a file in a folder, and
  // a folder reached through a link.
  WriteFile("orvane", "installed program");
  WriteFile("data/keep.txt", "kept");
  fs::create_directories(root_ / "outside");
  fs::create_directory_symlink(root_ / "outside", root_ / "linked");
  // Builds an entry and then applies the given functions to it in turn, so a row states just what
  // is unusual about it. Without any, the entry is an ordinary file.
  auto entry = [](std::string name, auto&&... setup) {
    ZipEntry e{std::move(name), "evil"};
    (setup(e), ...);
    return e;
  };
  struct Case {
    const char* name;
    std::vector<ZipEntry> entries;
  } cases[] = {
      {"parent part", {entry("ok.txt"), entry("../escape.txt")}},
      {"backslash parent", {entry("data\\..\\..\\escape.txt")}},
      {"absolute", {entry("/tmp/escape.txt")}},
      {"absolute backslash", {entry("\\escape.txt")}},
      {"drive", {entry("C:escape.txt")}},
      {"control character", {entry("bad\x01name.txt")}},
      {"name of 261 bytes", {entry(std::string(261, 'n'))}},
      {"bad UTF-8", {entry("bad\xC3(.txt", [](ZipEntry& e) { e.utf8 = true; })}},
      {"symlink", {entry("orvane", [](ZipEntry& e) { e.symlink = true; e.data = "/etc/passwd"; })}},
      {"encrypted", {entry("secret.txt", [](ZipEntry& e) { e.encrypted = true; })}},
      {"CRC error", {entry("orvane", [](ZipEntry& e) { e.badCrc = true; })}},
      {"more data than declared", {entry("orvane", [](ZipEntry& e) { e.data = QByteArray(100000, 'x'); e.declaredSize = 10; })}},
      {"less data than declared", {entry("orvane", [](ZipEntry& e) { e.declaredSize = 100; })}},
      {"through a linked folder", {entry("linked/planted.txt")}},
      {"file over a folder", {entry("data")}},
  };
  // Taken after the set-up above and compared after every row, so a change made by one row can't
  // pass as the starting point of the next.
  const auto before = Snapshot();
  for (const Case& c : cases) {
    std::vector<ZipEntry> entries = c.entries;
    entries.insert(entries.begin(), entry("orvane"));  // a good entry first: nothing may land before the refusal
    Package(MakeZip(entries));
    const InstallResult r = InstallPackage(package_);
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(Snapshot(), before) << c.name;
    EXPECT_TRUE(fs::is_empty(root_ / "outside")) << c.name;
    // A name such as data\..\..\escape.txt climbs from data to the program folder and then out of
    // it, which would put the file here.
    EXPECT_FALSE(fs::exists(root_.parent_path() / "escape.txt")) << c.name;
  }
  EXPECT_FALSE(fs::exists("/tmp/escape.txt"));
}

// The bytes of every file under the folder (0 when there is none).
uintmax_t BytesUnder(const fs::path& folder) {
  uintmax_t bytes = 0;
  // The iterator throws when the folder doesn't exist, and a refused package may well leave no
  // staging folder at all.
  if (fs::exists(folder))
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file()) bytes += e.file_size();
  return bytes;
}

TEST_F(PackageTest, ZipToolsPackagesInstallExactlyDamagedAndHostileOnesWriteNothing) {
  // Written by tests/update/make_packages.py: Python's zipfile, and bytes
  // laid out by hand where no tool writes them.
  const fs::path made = root_ / "made";
  QProcess python;
  python.start(QStringLiteral("python3"),
               {QStringLiteral(ORVANE_SOURCE_DIR "/tests/update/make_packages.py"), QString::fromStdString(made)});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  QByteArray c_bin;
  // Has to match what the script packs as b/c.bin: all 256 byte values, 64 times over, 16384 bytes
  // in all. a.txt is an 11-byte line repeated 300 times, 3300 bytes.
  for (int i = 0; i < 64; ++i)
    for (int b = 0; b < 256; ++b) c_bin += static_cast<char>(b);
  const std::string expected_a = QByteArray("first file\n").repeated(300).toStdString();

  struct Case {
    const char* name;
    InstallError error;  // None: installs
  } cases[] = {
      {"zip64_entries", InstallError::None},          // ZIP64 extra fields on every entry
      {"zip64_end", InstallError::None},              // and the ZIP64 end records
      {"prefix", InstallError::None},                 // a stub before the first entry, counted by the offsets
      {"zip64_prefix", InstallError::None},           // both
      {"prefix_not_counted", InstallError::Archive},  // offsets that do not count the stub
      {"duplicate", InstallError::Archive},
      {"duplicate_spelling", InstallError::Archive},  // "d/x.txt" and "d\\./x.txt"
      {"duplicate_folder", InstallError::Archive},
      {"file_over_folder", InstallError::Archive},  // "d/x.txt", then a file "d"
      {"overlapping", InstallError::Archive},       // one entry inside another's data
      {"into_central", InstallError::Archive},      // data running into the central directory
      {"ratio_bomb", InstallError::Archive},        // 1000 times its size
      {"local_crc_differs", InstallError::Archive},  // local header and central record disagree
      {"local_size_differs", InstallError::Archive},
  };
  const fs::path staging = root_ / "updates" / "staging";
  for (const Case& c : cases) {
    const std::string zip = ReadFile(fs::path("made") / (std::string(c.name) + ".zip"));
    ASSERT_FALSE(zip.empty()) << c.name;
    Package(QByteArray::fromStdString(zip));
    if (c.error == InstallError::None) {
      EXPECT_TRUE(InstallPackage(package_).ok()) << c.name;
      EXPECT_EQ(ReadFile("a.txt"), expected_a) << c.name;
      EXPECT_EQ(ReadFile("b/c.bin"), c_bin.toStdString()) << c.name;
      // Both files are removed again, so the next row can't pass with files left over from this
      // one.
      fs::remove(root_ / "a.txt");
      fs::remove_all(root_ / "b");
      continue;
    }
    const auto before = Snapshot();
    // Extraction is first run by itself, which shows that the refusal comes before any byte
    // reaches the staging folder. The full install must then give the same error and change
    // nothing.
    EXPECT_EQ(ExtractPackage(package_, AppPath(kStagingFolder)).error, c.error) << c.name;
    EXPECT_EQ(BytesUnder(staging), 0u) << c.name;
    EXPECT_EQ(InstallPackage(package_).error, c.error) << c.name;
    EXPECT_EQ(Snapshot(), before) << c.name;
  }
}

TEST_F(PackageTest, APackageTheDiskCannotHoldIsRefusedBeforeAnythingIsWritten) {
  // 200,000 bytes that do not compress, for a disk of 64 KB.
  QByteArray noise(100000, '\0');
  uint32_t x = 12345;
  // A fixed start value gives the same bytes on every run. The product wraps at 32 bits, and the
  // top byte is taken because the low bits of such a generator repeat quickly.
  for (char& c : noise) c = char((x = x * 1103515245u + 12345u) >> 24);
  Package(MakeZip({{"a.bin", noise}, {"b/c.bin", noise}}));
  const fs::path small = root_ / "small";
  fs::create_directories(small);
  std::string why;
  // Mounting needs rights that the test may not have. The function returns false and fills in why
  // if the body couldn't be run.
  const bool ran = test_support::WithOwnMounts(
      [&] {
        ASSERT_EQ(mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
        const InstallResult r = ExtractPackage(package_, QString::fromStdString((small / "staging").string()));
        EXPECT_EQ(r.error, InstallError::Space);
        // The 200,000 bytes are less than a megabyte, but the message names a whole one, so the
        // user never reads a need of 0 MB.
        EXPECT_EQ(r.detail, QStringLiteral("1 MB"));
        EXPECT_EQ(BytesUnder(small), 0u);
        umount(small.c_str());
      },
      &why);
  if (!ran) {
    // A build on CI must not pass over this test unnoticed, so there it fails. Elsewhere it is
    // skipped with the reason.
    if (std::getenv("CI")) FAIL() << why;
    GTEST_SKIP() << why;
  }
}

TEST_F(PackageTest, NotAnArchive) {
  Package("this is no zip file");
  const auto before = Snapshot();
  EXPECT_EQ(InstallPackage(package_).error, InstallError::Archive);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(PackageTest, SetupScriptRunsInTheProgramFolderAndIsDeleted) {
  struct Case {
    const char* name;
    const char* script;
    bool ok;
  } cases[] = {
      {"exit 0", "#!/bin/sh\npwd > ran.txt\nexit 0\n", true},
      {"exit 3", "#!/bin/sh\npwd > ran.txt\nexit 3\n", false},
      {"no interpreter", "no shebang line\n", false},
  };
  for (const Case& c : cases) {
    // Left over from the row before, this file would make a script that didn't run look as if it
    // had.
    fs::remove(root_ / "ran.txt");
    WriteFile("setup.sh", "#!/bin/sh\necho stale > stale.txt\n");  // a stale script never runs
    Package(MakeZip({{"setup.sh", c.script}, {"setup.bat", "@echo off"}}));
    const InstallResult r = InstallPackage(package_);
    EXPECT_EQ(r.ok(), c.ok) << c.name;
    if (!c.ok) {
      EXPECT_EQ(r.error, InstallError::Script) << c.name;
    }
    // The script without a shebang line can't be started, so it writes no ran.txt. The other two
    // write their working folder, which has to be the program folder, even when they then fail.
    if (std::string(c.name) != "no interpreter") {
      EXPECT_EQ(ReadFile("ran.txt"), root_.string() + "\n") << c.name;
    }
    // Both scripts have to go whether or not the setup succeeded, so that neither stays behind
    // among the program's files.
    EXPECT_FALSE(fs::exists(root_ / "setup.sh")) << c.name;
    EXPECT_FALSE(fs::exists(root_ / "setup.bat")) << c.name;
    EXPECT_FALSE(fs::exists(root_ / "stale.txt")) << c.name;
  }
}

}  // namespace
}  // namespace update_test
