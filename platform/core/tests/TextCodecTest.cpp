/*
 * Checks conversion between Unicode text and GBK bytes in both directions. Known pairs come first,
 * then a sweep over the double-byte codes, then text and bytes that cannot be converted, which
 * must raise a ConversionError saying where. With Unmappable::Skip the encoder drops such
 * characters instead. The last tests cover long text and conversions running in several threads at
 * once.
 */
#include "platform/core/TextCodec.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// Takes ints because values above 0x7F in a braced list of signed chars would be a narrowing
// error; the cast keeps the low eight bits.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

// The message of the ConversionError that f throws, or "" when it throws none.
template<typename F>
QString ConversionMessage(F f)
{
    // Other exceptions pass through and fail the test. An empty result stands for no error, so
    // callers look for text in the message.
    try {
        f();
    } catch (const ConversionError& e) {
        return e.Message();
    }
    return {};
}

} // namespace

TEST(TextCodecTest, EncodesKnownBytes)
{
    struct Case {
        QString text;
        QByteArray gbk;
    };
    const Case cases[] = {
        {u"中国"_qs, Bytes({0xD6, 0xD0, 0xB9, 0xFA})},
        {u"A1 b"_qs, "A1 b"},
        {u"丂"_qs, Bytes({0x81, 0x40})},       // extension row
        {u"國"_qs, Bytes({0x87, 0xF8})},       // traditional form
        {u"⑩Θ"_qs, Bytes({0xA2, 0xE2, 0xA6, 0xA8})},
        {u"（ａ）"_qs, Bytes({0xA3, 0xA8, 0xA3, 0xE1, 0xA3, 0xA9})},
        {u"€"_qs, Bytes({0x80})},
        {QString(), QByteArray()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToGbk(c.text), c.gbk) << c.text.toStdString();
        EXPECT_EQ(FromGbk(c.gbk), c.text) << c.text.toStdString();
    }
}

TEST(TextCodecTest, EveryDoubleByteCodeRoundTrips)
{
    int valid = 0;
    // Tries 126 lead bytes with 191 trail bytes, 24066 pairs in all.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const QByteArray code = Bytes({lead, trail});
            QString text;
            try {
                text = FromGbk(code);
            } catch (const ConversionError&) {
                // Unassigned pairs are expected, so they are skipped; the count after the loops
                // catches a decoder that refuses too many.
                continue; // not a GBK character
            }
            ++valid;
            // One UTF-16 unit per code also rules out a pair read as two separate characters.
            ASSERT_EQ(text.size(), 1) << std::hex << lead << trail;
            ASSERT_EQ(ToGbk(text), code) << std::hex << lead << trail;
        }
    }
    // GBK's 21886 codes less the user-defined areas that glibc leaves out.
    EXPECT_GT(valid, 21000);
}

TEST(TextCodecTest, TextWithoutGbkFormFailsWithPosition)
{
    const QString emoji = u"a😀b"_qs;
    const QString hangul = u"中한"_qs;
    // A high surrogate followed by an ordinary letter: the letter must survive, and the surrogate
    // is reported by its own code.
    const QString loneSurrogate = u"x"_qs + QChar(0xD800) + u"y"_qs;

    QString message = ConversionMessage([&] { ToGbk(emoji); });
    EXPECT_TRUE(message.contains(u"U+1F600")) << message.toStdString();
    EXPECT_TRUE(message.contains(u"position 1")) << message.toStdString();
    message = ConversionMessage([&] { ToGbk(hangul); });
    EXPECT_TRUE(message.contains(u"U+D55C")) << message.toStdString();
    message = ConversionMessage([&] { ToGbk(loneSurrogate); });
    EXPECT_TRUE(message.contains(u"U+D800")) << message.toStdString();
    // A high surrogate that ends the text.
    EXPECT_FALSE(ConversionMessage([&] { ToGbk(u"z"_qs + QChar(0xDBFF)); }).isEmpty());

    // The emoji takes two UTF-16 units but is dropped as one character.
    EXPECT_EQ(ToGbk(emoji, Unmappable::Skip), "ab");
    EXPECT_EQ(ToGbk(hangul, Unmappable::Skip), Bytes({0xD6, 0xD0}));
    EXPECT_EQ(ToGbk(loneSurrogate, Unmappable::Skip), "xy");
    EXPECT_EQ(ToGbk(u"😀😀"_qs, Unmappable::Skip), QByteArray());
}

TEST(TextCodecTest, MalformedBytesFailWithOffset)
{
    // The offset names the lead byte of the bad character: in D6 D0 D6 20 the fault shows at byte
    // 3, yet the character starts at 2.
    struct Case {
        QByteArray gbk;
        const char16_t* expected;
    };
    const Case cases[] = {
        {Bytes({'a', 0xD6}), u"incomplete character at offset 1"},
        {Bytes({0xFF}), u"invalid byte sequence at offset 0"},
        {Bytes({0xD6, 0xD0, 0xD6, 0x20}), u"invalid byte sequence at offset 2"},
        {Bytes({0x81, 0x7F}), u"invalid byte sequence at offset 0"},
    };
    for (const Case& c : cases) {
        const QString message = ConversionMessage([&] { FromGbk(c.gbk); });
        EXPECT_TRUE(message.contains(QStringView(c.expected))) << message.toStdString();
    }
}

TEST(TextCodecTest, LongTextRoundTrips)
{
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += u"账单A-"_qs;
    const QByteArray gbk = ToGbk(text);
    // Each repeat takes 2 + 2 + 1 + 1 bytes, so the whole is 30000 bytes long.
    EXPECT_EQ(gbk.size(), 5000 * 6);
    EXPECT_EQ(FromGbk(gbk), text);
}

TEST(TextCodecTest, ThreadsConvertIndependently)
{
    const QString texts[] = {u"中国行长"_qs, u"Θ⑩ａ"_qs, u"會計科目"_qs, u"ab😀"_qs};
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread counts in its own element without a lock and
    // the storage does not move.
    std::vector<int> failures(std::size(texts), 0);
    for (size_t t = 0; t < std::size(texts); ++t) {
        threads.emplace_back([&, t] {
            const QString& text = texts[t];
            // The reference result is made in the same thread, so a mismatch means that a repeat
            // was disturbed. Skip lets the text with the emoji take part.
            const QByteArray expected = ToGbk(text, Unmappable::Skip);
            for (int i = 0; i < 2000; ++i) {
                if (ToGbk(text, Unmappable::Skip) != expected
                    || FromGbk(expected) != FromGbk(ToGbk(text, Unmappable::Skip)))
                    ++failures[t];
            }
        });
    }
    // Joining comes before the counts are read and before the captured locals go away.
    for (std::thread& thread : threads)
        thread.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
}
