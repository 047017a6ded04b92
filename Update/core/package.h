// The downloaded package: its MD5 digest, its Ed25519 signature, and its
// install into the program folder.
//
// A package is opened once (PackageFile) and everything after the download
// reads that one opened file: the digest, the signature and the extraction,
// so a file swapped in between is never installed. The install first
// extracts every entry into "updates/staging" (emptied first), refusing any
// entry that could write outside it, and only when all of them are there
// renames the files into place. Long work calls a pump at least every 50 ms
// so that the window keeps answering.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace update {

using Pump = std::function<void()>;

// The MD5 digest of the bytes as 32 upper-case hexadecimal digits.
QString Md5Text(const uchar* data, size_t size, const Pump& pump = {});

// The SHA-256 digest of the bytes as 64 lower-case hexadecimal digits.
QByteArray Sha256Hex(const uchar* data, size_t size, const Pump& pump = {});

// What the signature of a package covers: the version that the description
// announces and the package's SHA-256 digest, as the text
//   "orvane-update\nversion=<Version>\nsha256=<64 lower-case hex digits>\n"
// (UTF-8). scripts/sign-update signs the same text.
QByteArray SignedMessage(const QString& version, const QByteArray& sha256Hex);

// An opened package, mapped for reading: a regular file (not a link) of at
// most kMaxPackageBytes.
class PackageFile {
 public:
  PackageFile() = default;
  ~PackageFile() { Close(); }
  PackageFile(const PackageFile&) = delete;
  PackageFile& operator=(const PackageFile&) = delete;

  bool Open(const QString& path);
  void Close();
  bool isOpen() const { return fd_ >= 0; }
  const uchar* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  int fd_ = -1;
  const uchar* data_ = nullptr;
  size_t size_ = 0;
};

// The digest text of the whole file; empty when it does not exist or cannot
// be read.
QString HashFile(const QString& path, const Pump& pump = {});

// True when the base64 text is a valid Ed25519 signature of the message by
// the public key (PEM).
bool VerifySignature(const QByteArray& message, const QString& signatureBase64, const QByteArray& publicKeyPem);

// What the description ("updates/update.ini") says about the package.
struct PackageClaim {
  QString version;    // "Version"
  QString md5;        // "MD5"
  QString signature;  // "Signature"
};

// The package is what the description names and may be installed: the
// version is a plain text (no control character) newer than
// installedVersion (CompareVersions; any version when that is empty), the
// package's digest equals claim.md5 exactly (a non-empty text, upper case),
// and claim.signature signs SignedMessage(claim.version, the package's
// SHA-256). So an older signed package offered under a newer version is
// refused. The two digests are computed side by side while pump runs here.
bool VerifyPackage(const PackageFile& package, const PackageClaim& claim, const QString& installedVersion,
                   const QByteArray& publicKeyPem, const Pump& pump = {});

// Why an install failed.
enum class InstallError {
  None,
  Archive,  // the package cannot be read as an archive
  Entry,    // an entry that may not be installed (detail: its name)
  Write,    // a file or folder cannot be written (detail: its name)
  Script,   // the setup script failed (detail: its exit status)
  Space,    // the disk lacks room to unpack the package (detail: what it needs)
};

struct InstallResult {
  InstallError error = InstallError::None;
  QString detail;
  bool ok() const { return error == InstallError::None; }
};

// Bounds of an extraction: the entries of a package together unpack to at
// most 100 times its size and never more than 2 GiB.
inline constexpr int kMaxEntryNameBytes = 260;
inline constexpr quint64 kMaxExtractedBytes = quint64(2) * 1024 * 1024 * 1024;
inline constexpr quint64 kMaxExpansion = 100;
inline constexpr quint64 MaxExtractedBytes(quint64 packageBytes) {
  return packageBytes > kMaxExtractedBytes / kMaxExpansion ? kMaxExtractedBytes : packageBytes * kMaxExpansion;
}
// The piece of inflated data written at a time.
inline constexpr size_t kUnpackBufferBytes = size_t(1) << 20;

// Writes every entry into the folder stagingDir (created, emptied first).
// Before anything is written, the archive's layout is checked (ReadZipLayout:
// ZIP64 and a prefix that the offsets count are fine, entries that share
// bytes or run into the central directory are not), and so is every entry:
// entry names take '/' or '\' between folders; refused are names that are
// absolute, begin with a drive ("C:"), hold a ".." part or a control
// character, are longer than kMaxEntryNameBytes bytes; two entries that
// would be written to the same place (names equal once split into parts);
// links, encrypted entries, and archives whose entries declare more than
// MaxExtractedBytes in all or more than the staging disk has free. While
// writing, an entry whose data exceed its declared size, end early or fail
// their CRC stops it. Files keep the entries' times.
InstallResult ExtractPackage(const PackageFile& package, const QString& stagingDir, const Pump& pump = {});

// Renames every file of stagingDir into the same place under targetDir,
// making the folders on the way; no link is followed inside targetDir.
InstallResult MoveIntoPlace(const QString& stagingDir, const QString& targetDir);

// Runs "setup.sh" of the program folder when the package brought one: made
// 0700 and run by its absolute path with the program folder as its working
// folder (no shell in between); waits while pump runs; a non-zero exit status
// fails. The script is deleted afterwards in every case.
InstallResult RunSetupScript(const QString& programFolder, const Pump& pump = {});

// The whole install into the program folder: a stale "setup.sh" (and
// "setup.bat") deleted, ExtractPackage into "updates/staging", MoveIntoPlace,
// RunSetupScript. A failure before the move leaves the program folder as it
// was. A "setup.bat" that the package brings cannot run here and is deleted.
InstallResult InstallPackage(const PackageFile& package, const Pump& pump = {});

// Starts Orvane (orvane::ProgramFilesFolder() + "orvane", in the program
// folder) by an argument vector.
bool StartOrvane();

}  // namespace update
