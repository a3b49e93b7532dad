/*
 * Turns texts into hexadecimal stored forms and back, and builds check codes that carry a moment
 * and a text. Keys come from the machine settings through LoadKeys, with built-in defaults behind
 * them. The stored form is a repeating XOR over GBK bytes, while the check code runs
 * FeedbackCipher, whose key changes with each output byte. The overloads without keys load them on
 * each call and pass them to the full versions.
 */
#include "server/core/settings/QXEncrypt.h"

#include "platform/core/Errors.h"
#include "platform/core/Settings.h"
#include "platform/core/TextCodec.h"

#include <QStringList>

namespace QXEncrypt {

const QString CipherKeyPath = QStringLiteral("\\SOFTWARE\\Brenmark\\Orvex\\NWA\\Service\\Cipher");

namespace {

constexpr Key kStoredKey = {0x5A, 0x3C, 0x96, 0xE1, 0x2B, 0x78, 0xC4, 0x0F};
constexpr Key kConfigKey = {0xA7, 0x19, 0x6E, 0xD2, 0x44, 0xB3, 0x8D, 0x51};

QString KeyToText(const Key& key)
{
    QByteArray bytes(reinterpret_cast<const char*>(key.data()), qsizetype(key.size()));
    return QString::fromLatin1(bytes.toHex().toUpper());
}

bool KeyFromText(const QString& text, Key& key)
{
    const QByteArray hex = text.trimmed().toLatin1();
    // Sixteen digits fill the eight key bytes exactly, which keeps the copy below inside the
    // array. The digits are checked one by one because fromHex skips invalid characters silently
    // and would return fewer bytes.
    if (hex.size() != 16)
        return false;
    for (char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    const QByteArray bytes = QByteArray::fromHex(hex);
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return true;
}

bool ValidKeyText(const QString& text)
{
    const QStringList parts = text.split(u'|');
    if (parts.size() != 3)
        return false;
    for (const QString& p : parts) {
        bool ok = false;
        p.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
    }
    return true;
}

std::array<std::uint16_t, 3> ParseKeyText(const QString& text)
{
    // Throws where LoadKeys falls back: a key text given by a caller has no default to replace it.
    if (!ValidKeyText(text))
        throw platform::ConversionError(QStringLiteral("校验密钥“%1”应为以“|”分隔的三个数").arg(text));
    std::array<std::uint16_t, 3> out{};
    const QStringList parts = text.split(u'|');
    // Only the low 16 bits of each number count: 65537 acts as 1 and -1 as 65535.
    for (int i = 0; i < 3; ++i)
        out[size_t(i)] = std::uint16_t(parts[i].trimmed().toLongLong() & 0xFFFF);
    return out;
}

QString Digits3(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size() * 3);
    // Each byte takes three decimal digits with leading zeros, so 7 becomes "007" and the output
    // can be split again at fixed positions.
    for (char c : bytes)
        out += QStringLiteral("%1").arg(unsigned(static_cast<unsigned char>(c)), 3, 10, QLatin1Char('0'));
    return out;
}

} // namespace

CipherKeys DefaultKeys()
{
    return {kStoredKey, kConfigKey, QStringLiteral("52845|22719|13849"), QStringLiteral("37211|11057|29873")};
}

CipherKeys LoadKeys()
{
    CipherKeys keys = DefaultKeys();
    platform::Settings settings(platform::SettingsScope::Machine, CipherKeyPath);
    Key key{};
    // KeyFromText leaves its target alone unless the text is valid, and the default in keys is
    // replaced only on success, so a malformed setting changes nothing.
    if (KeyFromText(settings.ReadStringOrInit(QStringLiteral("StoredKey"), KeyToText(keys.stored)), key))
        keys.stored = key;
    if (KeyFromText(settings.ReadStringOrInit(QStringLiteral("ConfigKey"), KeyToText(keys.config)), key))
        keys.config = key;
    const QString history = settings.ReadStringOrInit(QStringLiteral("HistoryKey"), keys.historyKeyText);
    if (ValidKeyText(history))
        keys.historyKeyText = history;
    const QString check = settings.ReadStringOrInit(QStringLiteral("CheckKey"), keys.defaultCheckKeyText);
    if (ValidKeyText(check))
        keys.defaultCheckKeyText = check;
    return keys;
}

QString EncodeStoredText(const QString& text, const Key& key)
{
    QByteArray bytes = platform::ToGbk(text);
    // XOR with the same key byte undoes itself, so decoding repeats this step. With a key byte of
    // 0x20, "A" (0x41) becomes 0x61 and is stored as "61"; the ninth byte uses the first key byte
    // again.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(static_cast<std::uint8_t>(bytes[i]) ^ key[size_t(i % 8)]);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString DecodeStoredText(const QString& stored, const Key& key)
{
    const qsizetype pairs = stored.size() / 2;
    QByteArray bytes(pairs, '\0');
    for (qsizetype k = 0; k < pairs; ++k) {
        bool ok = false;
        const uint value = QStringView(stored).mid(k * 2, 2).toUInt(&ok, 16);
        // toUInt alone would accept a pair such as "+5" as 5, so a leading sign or space is
        // refused separately.
        if (!ok || stored[k * 2] == u'+' || stored[k * 2] == u'-' || stored[k * 2].isSpace())
            throw platform::ConversionError(
                QStringLiteral("'%1' is not a valid hexadecimal value").arg(stored.mid(k * 2, 2)));
        bytes[k] = char(std::uint8_t(value) ^ key[size_t(k % 8)]);
    }
    return platform::FromGbk(bytes);
}

QString EncodeStoredText(const QString& text)
{
    // LoadKeys also writes missing keys, so even encoding a text can change the machine settings.
    return EncodeStoredText(text, LoadKeys().stored);
}

QString DecodeStoredText(const QString& stored)
{
    return DecodeStoredText(stored, LoadKeys().stored);
}

QByteArray FeedbackCipher(const QByteArray& input, std::uint16_t start, std::uint16_t multiplier,
                          std::uint16_t addend)
{
    QByteArray out(input.size(), '\0');
    std::uint16_t key = start;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const std::uint8_t c = std::uint8_t(static_cast<std::uint8_t>(input[i]) ^ std::uint8_t(key >> 8));
        out[i] = char(c);
        // The key is fed by the output byte, so a decoder must step it with the byte it receives,
        // not the one it recovers. With start 256, multiplier 3 and addend 5, input 0x41 gives
        // 0x41 XOR 1 = 64, and the next key is (64 + 256) * 3 + 5 = 965. The result is cut to 16
        // bits.
        key = std::uint16_t((std::uint32_t(c) + key) * multiplier + addend);
    }
    return out;
}

QString MakeCheckCode(const QString& text, const QString& keyText, const QDateTime& at, const CipherKeys& keys)
{
    // Tested before the key text is parsed, so an empty text gives an empty code even with a
    // malformed key text.
    if (text.isEmpty())
        return {};
    const auto [s, m, a] = ParseKeyText(keyText.isEmpty() ? keys.defaultCheckKeyText : keyText);
    const int n1 = at.time().msec();
    const qint64 n2 = (at.date().toJulianDay() + n1) % 100000;
    // At 01:00:00.250 this is 3600 + 250 = 3850.
    const qint64 n3 = (at.time().msecsSinceStartOfDay() / 1000 + n1) % 100000;
    // leftJustified pads on the right, so 7 becomes "700" and 3850 becomes "38500". The fixed
    // widths 3, 5 and 5 make 13 bytes, hence the 39 digits in front.
    const QByteArray t1 = QByteArray::number(n1).leftJustified(3, '0');
    const QByteArray t2 = QByteArray::number(n2).leftJustified(5, '0');
    const QByteArray t3 = QByteArray::number(n3).leftJustified(5, '0');
    // The key text enciphers only the three moment numbers. The text itself is enciphered with
    // those numbers as start, multiplier and addend, cut to 16 bits: 70000 acts as 4464.
    return Digits3(FeedbackCipher(t1, s, m, a)) + Digits3(FeedbackCipher(t2, s, m, a)) +
           Digits3(FeedbackCipher(t3, s, m, a)) +
           Digits3(FeedbackCipher(platform::ToGbk(text, platform::Unmappable::Skip), std::uint16_t(n1),
                                  std::uint16_t(n2), std::uint16_t(n3)));
}

QString MakeCheckCode(const QString& text, const QString& keyText)
{
    return MakeCheckCode(text, keyText, QDateTime::currentDateTime(), LoadKeys());
}

} // namespace QXEncrypt
