#pragma once
// Cipher of the texts the server stores (account-set database passwords in
// the account-set list, the system database's password) and the check code
// of log-in history rows.
//
// A stored form is two upper-case hexadecimal digits per byte of the text in
// GBK, each byte XORed with the key byte of its position (mod 8). The keys
// are machine settings under CipherKeyPath, written with their defaults when
// missing, so a site can change them; every program that reads or writes the
// same stored texts must use the same values.
//
// User passwords are not stored this way: they are salted slow hashes.

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>

namespace QXEncrypt {

using Key = std::array<std::uint8_t, 8>;

struct CipherKeys {
    Key stored{};              // stored texts (account-set passwords)
    Key config{};              // the system database's password
    QString historyKeyText;    // "S|M|A" of the log-out's check code
    QString defaultCheckKeyText;   // "S|M|A" when a caller gives none
};

extern const QString CipherKeyPath;

CipherKeys DefaultKeys();
// The keys of the machine settings; missing values are written with their
// defaults, malformed ones fall back to them.
CipherKeys LoadKeys();

QString EncodeStoredText(const QString& text, const Key& key);
// Throws platform::ConversionError for a pair that is not hexadecimal or
// bytes that are not GBK; a final single digit is ignored.
QString DecodeStoredText(const QString& stored, const Key& key);

QString EncodeStoredText(const QString& text);        // with LoadKeys().stored
QString DecodeStoredText(const QString& stored);      // with LoadKeys().stored

// Check code of a text at a moment: 39 digits for the date and time, then
// three digits per GBK byte of the text; empty for an empty text. An empty
// key text selects the default key text. Throws ConversionError for a key
// text that is not three numbers joined by "|".
QString MakeCheckCode(const QString& text, const QString& keyText, const QDateTime& at,
                      const CipherKeys& keys);
QString MakeCheckCode(const QString& text, const QString& keyText);   // now, LoadKeys()

// The feedback cipher: each output byte is the input byte XOR the key's high
// byte; the 16-bit key then becomes (output + key) * multiplier + addend.
QByteArray FeedbackCipher(const QByteArray& input, std::uint16_t start, std::uint16_t multiplier,
                          std::uint16_t addend);

} // namespace QXEncrypt
