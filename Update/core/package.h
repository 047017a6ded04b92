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

// True when the base64 text is a valid Ed25519 signature of the bytes by the
// public key (PEM). The check runs on a worker thread while pump runs here.
bool VerifySignature(const uchar* data, size_t size, const QString& signatureBase64, const QByteArray& publicKeyPem,
                     const Pump& pump = {});

// The package is what the description names: its digest equals expectedMd5
// exactly (a non-empty text, upper case) and the signature is valid.
bool VerifyPackage(const PackageFile& package, const QString& expectedMd5, const QString& signatureBase64,
                   const QByteArray& publicKeyPem, const Pump& pump = {});

// Why an install failed.
enum class InstallError {
  None,
  Archive,  // the package cannot be read as an archive
  Entry,    // an entry that may not be installed (detail: its name)
  Write,    // a file or folder cannot be written (detail: its name)
  Script,   // the setup script failed (detail: its exit status)
};

struct InstallResult {
  InstallError error = InstallError::None;
  QString detail;
  bool ok() const { return error == InstallError::None; }
};

// Bounds of an extraction.
inline constexpr int kMaxEntryNameBytes = 260;
inline constexpr quint64 kMaxExtractedBytes = quint64(4) * 1024 * 1024 * 1024;

// Writes every entry into the folder stagingDir (created, emptied first).
// Entry names take '/' or '\' between folders; refused are names that are
// absolute, begin with a drive ("C:"), hold a ".." part or a control
// character, are longer than kMaxEntryNameBytes bytes; links, encrypted
// entries, entries whose data exceed their declared size or whose CRC fails,
// and archives that inflate to more than kMaxExtractedBytes. Files keep the
// entries' times.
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
