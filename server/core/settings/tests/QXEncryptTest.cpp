/*
 * Pins the exact output of the text ciphers, so that values already stored stay readable. Stored
 * texts go through GBK bytes, an XOR with a repeating key and hex digits, and must survive the way
 * back. The keys come from machine settings, which LoadKeys fills with defaults when they are
 * missing. The feedback cipher and the check code are tested with fixed keys and a fixed moment,
 * as their results depend on nothing else.
 */
#include "server/core/settings/QXEncrypt.h"

#include "platform/core/Errors.h"
#include "platform/core/Settings.h"

#include <gtest/gtest.h>

using namespace QXEncrypt;

namespace {
const Key kKey = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
}

TEST(QXEncrypt, StoredTextIsXorHexOfTheGbkBytes)
{
    struct Case {
        const char* text;
        const char* stored;
    } cases[] = {
        {"", ""},
        {"abc", "606060"},                   // 61^01 62^02 63^03
        {"123456789", "3030303030303030" "38"},   // the key repeats after 8 bytes
        {"中", "D7D2"},                      // GBK D6 D0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeStoredText(QString::fromUtf8(c.text), kKey), QString::fromLatin1(c.stored)) << c.text;
        EXPECT_EQ(DecodeStoredText(QString::fromLatin1(c.stored), kKey), QString::fromUtf8(c.text)) << c.text;
    }
    // Lower-case digits decode; a final single digit is ignored.
    EXPECT_EQ(DecodeStoredText(QStringLiteral("d7d2"), kKey), QStringLiteral("中"));
    // Seven digits make three pairs; the last 7 has no partner and is dropped.
    EXPECT_EQ(DecodeStoredText(QStringLiteral("6060607"), kKey), QStringLiteral("abc"));
    const QString secret = QStringLiteral("Pa$$w0rd账套");
    EXPECT_EQ(DecodeStoredText(EncodeStoredText(secret, kKey), kKey), secret);
}

TEST(QXEncrypt, MalformedStoredTextIsAConversionError)
{
    // Each text has two characters, so none passes as an ignored single digit. Signs and spaces
    // are included because common number parsers accept them.
    for (const char* bad : {"6G", "-1", " 1", "+1"})
        EXPECT_THROW(DecodeStoredText(QString::fromLatin1(bad), kKey), platform::ConversionError) << bad;
}

TEST(QXEncrypt, KeysAreMachineSettingsWrittenWithTheirDefaults)
{
    const CipherKeys loaded = LoadKeys();
    EXPECT_EQ(loaded.stored, DefaultKeys().stored);
    platform::Settings settings(platform::SettingsScope::Machine, CipherKeyPath);
    EXPECT_TRUE(settings.ValueExists(QStringLiteral("StoredKey")));
    EXPECT_TRUE(settings.ValueExists(QStringLiteral("HistoryKey")));

    // Sixteen hex digits give the eight key bytes in order, which is kKey.
    settings.WriteString(QStringLiteral("StoredKey"), QStringLiteral("0102030405060708"));
    settings.WriteString(QStringLiteral("ConfigKey"), QStringLiteral("not a key"));
    const CipherKeys changed = LoadKeys();
    EXPECT_EQ(changed.stored, kKey);
    EXPECT_EQ(changed.config, DefaultKeys().config);   // malformed: the default stays
    // Without a key argument the stored key from the settings is used, here the one just written,
    // hence the same 606060 as with kKey.
    EXPECT_EQ(EncodeStoredText(QStringLiteral("abc")), QStringLiteral("606060"));
    // Removes the changed keys, which later tests would otherwise load.
    settings.DeleteKey();
}

TEST(QXEncrypt, FeedbackCipherAndCheckCode)
{
    // One byte by hand: key 0x1234 -> c = 'A' ^ 0x12.
    EXPECT_EQ(FeedbackCipher(QByteArray("A"), 0x1234, 3, 5), QByteArray(1, char('A' ^ 0x12)));
    // The key feeds back: the second byte depends on the first output.
    const QByteArray two = FeedbackCipher(QByteArray("AA"), 0x1234, 3, 5);
    // The cast to an unsigned byte prevents sign extension where char is signed; a negative value
    // would falsify the sum below.
    const auto first = static_cast<std::uint8_t>(two[0]);
    // By numbers: 41^12 = 53, (53 + 1234) * 3 + 5 = 379A in hex, and its high byte 37 turns the
    // second 'A' into 76. The 16-bit cast cuts the key as the cipher does.
    const auto next = static_cast<std::uint16_t>((first + 0x1234u) * 3u + 5u);
    EXPECT_EQ(static_cast<std::uint8_t>(two[1]), static_cast<std::uint8_t>('A' ^ (next >> 8)));

    const CipherKeys keys = DefaultKeys();
    const QDateTime at(QDate(2013, 3, 5), QTime(8, 30, 15, 42));
    EXPECT_TRUE(MakeCheckCode(QString(), QString(), at, keys).isEmpty());
    const QString code = MakeCheckCode(QStringLiteral("WORKSTATIO"), keys.historyKeyText, at, keys);
    EXPECT_EQ(code.size(), 69);
    EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](QChar c) { return c.isDigit(); }));
    // The same moment and text give the same code; another moment another one.
    EXPECT_EQ(code, MakeCheckCode(QStringLiteral("WORKSTATIO"), keys.historyKeyText, at, keys));
    // One millisecond is enough to change the code, so the time goes in at full precision.
    EXPECT_NE(code, MakeCheckCode(QStringLiteral("WORKSTATIO"), keys.historyKeyText, at.addMSecs(1), keys));
    // An empty key text selects the default one.
    EXPECT_EQ(MakeCheckCode(QStringLiteral("PC"), QString(), at, keys),
              MakeCheckCode(QStringLiteral("PC"), keys.defaultCheckKeyText, at, keys));
    EXPECT_THROW(MakeCheckCode(QStringLiteral("PC"), QStringLiteral("1|2"), at, keys), platform::ConversionError);
}
