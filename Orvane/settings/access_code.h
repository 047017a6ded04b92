// The access code that opens the administrators' pages and the brightness
// dialog's full range. Only a salted digest is kept, in section "ACCESS" of
// "setting.cfg": "Salt" (16 random bytes), "Iterations" and "Digest"
// (PBKDF2-SHA256, 32 bytes), the bytes as hexadecimal text. There is no code
// until the operator chooses one at the first use of the gate.
#pragma once

#include <QByteArray>
#include <QString>

namespace orvane {

inline constexpr QStringView kSectionAccess = u"ACCESS";
inline constexpr int kAccessIterations = 200000;
inline constexpr int kAccessCodeMin = 3, kAccessCodeMax = 32;

enum class AccessState { None, Stored, Damaged };

// What the section holds: none at all, a usable digest, or keys that do not
// make one (then every code is refused until the section is removed).
AccessState StoredAccessState();

// A code of 3..32 characters.
bool IsAcceptableAccessCode(const QString& code);

// Stores the digest of a new code with a fresh salt; false when the code is
// not acceptable.
bool StoreAccessCode(const QString& code);

// Checks codes against the stored digest. After n failures in a row the next
// check first waits min(2^(n-1), 30) seconds (through the settings seam); a
// success starts the count again. The count lives in memory only, shared by
// everything that checks the code.
class AccessVerifier {
 public:
  static AccessVerifier& Instance();
  // True only for the stored code; false for every code when there is none
  // or it is damaged.
  bool Verify(const QString& code);
  int failures() const { return failures_; }
  void Reset() { failures_ = 0; }

 private:
  int failures_ = 0;
};

}  // namespace orvane
