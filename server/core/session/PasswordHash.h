#pragma once
// Stored form of user passwords: a salted slow hash, never the password.
//
//   pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>
//
// PBKDF2 with HMAC-SHA-256 over the UTF-8 password, a random 16-byte salt
// and a 32-byte result. Verification follows the iteration count stored in
// the text, so the count can be raised later without invalidating stored
// passwords. Comparison takes the same time wherever the bytes differ.

#include <QString>

namespace PasswordHash {

// About 50 ms per check on a current server core.
inline constexpr int DefaultIterations = 10000;
// Stored counts outside 1..MaxIterations are refused as malformed.
inline constexpr int MaxIterations = 10000000;

// The stored form of a password with a fresh random salt; empty for an
// empty password (no password).
QString Hash(const QString& password, int iterations = DefaultIterations);

// Whether a stored text has the hash form (scheme, a count in range, salt
// and hash of the right lengths).
bool IsHashForm(const QString& stored);

// Whether the password matches a stored text in hash form; false for a
// text that is not in hash form.
bool Verify(const QString& password, const QString& stored);

} // namespace PasswordHash
