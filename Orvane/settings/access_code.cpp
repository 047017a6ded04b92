/*
 * Keeps a salted, iterated digest of one code in the settings file and checks entered codes
 * against it. Storing and checking both go through Derive, and a check takes salt and iteration
 * count from the file, so a digest stored with another count still verifies. ReadDigest decides
 * whether the stored values are usable; the reported state and the check both rest on its empty
 * salt.
 */
#include "settings/access_code.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <algorithm>

#include "core/settings_file.h"
#include "settings/settings_hooks.h"

namespace orvane {

namespace {

constexpr int kSaltBytes = 16, kDigestBytes = 32;

struct StoredDigest {
  QByteArray salt, digest;
  int iterations = 0;
};

// fromHex skips what it cannot read, so text with other letters or an odd length is refused here
// instead of being decoded into fewer or shifted bytes.
QByteArray ReadHex(QStringView key) {
  const QString text = ReadIniString(kSectionAccess, key, kSettingsFile);
  for (QChar c : text)
    if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f')) return {};
  return text.size() % 2 == 0 ? QByteArray::fromHex(text.toLatin1()) : QByteArray();
}

// One non-empty key is enough, which lets StoredAccessState tell a damaged section from an absent
// one.
bool SectionPresent() {
  for (QStringView key : {u"Salt", u"Iterations", u"Digest"})
    if (!ReadIniString(kSectionAccess, key, kSettingsFile).isEmpty()) return true;
  return false;
}

// Empty salt when the section does not hold a usable digest.
StoredDigest ReadDigest() {
  StoredDigest d;
  d.salt = ReadHex(u"Salt");
  d.digest = ReadHex(u"Digest");
  bool ok = false;
  d.iterations = ReadIniString(kSectionAccess, u"Iterations", kSettingsFile).toInt(&ok);
  // The upper limit also bounds how long Derive can run on a count taken from the file.
  if (!ok || d.iterations < 1000 || d.iterations > 10000000 || d.salt.size() != kSaltBytes ||
      d.digest.size() != kDigestBytes)
    return {};
  return d;
}

QByteArray Derive(const QString& code, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt, iterations,
                                            kDigestBytes);
}

// Goes through all bytes even after a difference, so the time taken does not show where the first
// mismatch lies.
bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

AccessState StoredAccessState() {
  if (!ReadDigest().salt.isEmpty()) return AccessState::Stored;
  return SectionPresent() ? AccessState::Damaged : AccessState::None;
}

bool IsAcceptableAccessCode(const QString& code) {
  return code.size() >= kAccessCodeMin && code.size() <= kAccessCodeMax;
}

bool StoreAccessCode(const QString& code) {
  if (!IsAcceptableAccessCode(code)) return false;
  QByteArray salt(kSaltBytes, '\0');
  QRandomGenerator::system()->generate(salt.begin(), salt.end());
  const QByteArray digest = Derive(code, salt, kAccessIterations);
  WriteIniString(kSectionAccess, u"Salt", QString::fromLatin1(salt.toHex()), kSettingsFile);
  WriteIniInt(kSectionAccess, u"Iterations", kAccessIterations, kSettingsFile);
  WriteIniString(kSectionAccess, u"Digest", QString::fromLatin1(digest.toHex()), kSettingsFile);
  // Reading the section back makes a write that did not reach the file return false.
  return ReadDigest().digest == digest;
}

AccessVerifier& AccessVerifier::Instance() {
  static AccessVerifier verifier;
  return verifier;
}

bool AccessVerifier::Verify(const QString& code) {
  if (failures_ > 0) {
    // The inner limit keeps the shift small however long the run of failures: 3 failures give 1 <<
    // 2 = 4 seconds, 6 or more give 32, cut to 30.
    const int seconds = std::min(1 << std::min(failures_ - 1, 5), 30);
    if (SettingsSeams().wait) SettingsSeams().wait(seconds * 1000);
  }
  const StoredDigest d = ReadDigest();
  const bool ok = !d.salt.isEmpty() && ConstantTimeEqual(Derive(code, d.salt, d.iterations), d.digest);
  failures_ = ok ? 0 : failures_ + 1;
  return ok;
}

}  // namespace orvane
