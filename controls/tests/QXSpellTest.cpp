#include "controls/QXSpell.h"

#include "platform/core/TextCodec.h"

#include <QMetaProperty>
#include <cstring>
#include <gtest/gtest.h>

using namespace QXSpell;

namespace {

QByteArray Code(int code)
{
    QByteArray bytes;
    bytes.append(char(code >> 8));
    bytes.append(char(code & 0xFF));
    return bytes;
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

QString ReadingOf(int code)
{
    const QByteArray bytes = Code(code);
    return GetHzPy(bytes.constData(), 2);
}

struct CodeCase {
    int code;
    const char* reading;
};

void ExpectReadings(std::initializer_list<CodeCase> cases)
{
    for (const CodeCase& c : cases)
        EXPECT_EQ(ReadingOf(c.code), QLatin1StringView(c.reading)) << std::hex << c.code;
}

} // namespace

TEST(QXSpellTest, SyllableTableIsNumberedAlphabetically)
{
    EXPECT_STREQ(SyllableTable[0], "");
    EXPECT_STREQ(SyllableTable[1], "a");
    EXPECT_STREQ(SyllableTable[SyllableCount], "zuo");
    for (int i = 2; i <= SyllableCount; ++i)
        EXPECT_LT(std::strcmp(SyllableTable[i - 1], SyllableTable[i]), 0) << i;
}

TEST(QXSpellTest, PinnedReadings)
{
    struct Case {
        int code;
        const char16_t* character;
        const char* reading;
    };
    const Case cases[] = {
        {0xB0A1, u"啊", "a"},       {0xD6D0, u"中", "zhong"},   {0xB9FA, u"国", "guo"},
        {0xD0D0, u"行", "hang"},    {0xB3A4, u"长", "zhang"},   {0xD6D8, u"重", "zhong"},
        {0xC0D6, u"乐", "le"},      {0xC1CB, u"了", "le"},      {0xBBE1, u"会", "hui"},
        {0xB5C4, u"的", "de"},      {0xB5D8, u"地", "di"},      {0xB5A5, u"单", "dan"},
        {0xD5CB, u"账", "zhang"},   {0x8140, u"丂", "yu"},      {0xF7FE, u"齄", "zha"},
        {0xFE40, u"\uFA0C", ""},    {0x83C4, u"兡", "baike"},   {0xAD99, u"瓩", "qianwa"},
        {0x83BF, u"兛", "qianke"},  {0x86ED, u"嗧", "jialun"},  {0xB380, u"硛", "ceok"},
        {0x97D2, u"椧", "myeong"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::FromGbk(Code(c.code)), QStringView(c.character)) << std::hex << c.code;
        EXPECT_EQ(ReadingOf(c.code), QLatin1StringView(c.reading)) << std::hex << c.code;
    }
}

TEST(QXSpellTest, UmlautIsSpelledWithV)
{
    // 女 绿 虐 略
    ExpectReadings({{0xC5AE, "nv"}, {0xC2CC, "lv"}, {0xC5B0, "nve"}, {0xC2D4, "lue"}});
}

TEST(QXSpellTest, EveryGb2312CharacterHasAReading)
{
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        // Row 0xD7 ends at D7F9.
        const int lastTrail = lead == 0xD7 ? 0xF9 : 0xFE;
        for (int trail = 0xA1; trail <= lastTrail; ++trail)
            EXPECT_FALSE(ReadingOf(lead << 8 | trail).isEmpty()) << std::hex << lead << trail;
    }
}

TEST(QXSpellTest, SymbolRowsHoldNoReadings)
{
    for (int lead = 0xA1; lead <= 0xA9; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            EXPECT_EQ(ReadingTable[(lead - 0x81) * ReadingColumns + (trail - 0x40)], 0)
                << std::hex << lead << trail;
    // Rows 0xA1, 0xA4, 0xA5, 0xA7 to 0xA9 go to the reading table.
    ExpectReadings({{0xA1A1, ""}, {0xA1A2, ""}, {0xA4A2, ""}, {0xA5A2, ""}, {0xA7A1, ""},
                    {0xA8A1, ""}, {0xA980, ""}});
}

TEST(QXSpellTest, NumberedSymbolsReadAsTheirNumber)
{
    ExpectReadings({
        {0xA2A1, "1"},  {0xA2AA, "10"}, {0xA2AB, ""},   {0xA2B0, ""},   {0xA2B1, "1"},
        {0xA2C4, "20"}, {0xA2C5, "1"},  {0xA2D8, "20"}, {0xA2D9, "1"},  {0xA2E2, "10"},
        {0xA2E3, ""},   {0xA2E4, ""},   {0xA2E5, "1"},  {0xA2EE, "10"}, {0xA2EF, ""},
        {0xA2F0, ""},   {0xA2F1, "1"},  {0xA2FC, "12"}, {0xA2FD, ""},   {0xA2FE, ""},
        {0xA2A0, ""},   {0xA240, ""},   {0xA2FF, ""},
    });
}

TEST(QXSpellTest, FullWidthRowKeepsBracketsDigitsAndLetters)
{
    ExpectReadings({
        {0xA3A8, "("}, {0xA3A9, ")"}, {0xA3B0, "0"}, {0xA3B9, "9"}, {0xA3C1, "A"},
        {0xA3DA, "Z"}, {0xA3DB, "["}, {0xA3DD, "]"}, {0xA3E1, "a"}, {0xA3FA, "z"},
        // Other full-width characters, kept or not in their half-width form.
        {0xA3A1, ""},  {0xA3A4, ""},  {0xA3AB, ""},  {0xA3AC, ""},  {0xA3AF, ""},
        {0xA3BA, ""},  {0xA3C0, ""},  {0xA3DC, ""},  {0xA3DE, ""},  {0xA3DF, ""},
        {0xA3E0, ""},  {0xA3FB, ""},  {0xA3FE, ""},  {0xA340, ""},  {0xA3A0, ""},
    });
}

TEST(QXSpellTest, GreekLettersReadAsLatin)
{
    ExpectReadings({
        {0xA6A1, "a"}, {0xA6A8, "th"}, {0xA6B5, "ph"}, {0xA6B6, "kh"}, {0xA6B7, "ps"},
        {0xA6B8, "o"}, {0xA6C1, "a"},  {0xA6C8, "th"}, {0xA6D8, "o"},  {0xA6A0, ""},
        {0xA6B9, ""},  {0xA6C0, ""},   {0xA6D9, ""},   {0xA6E0, ""},   {0xA640, ""},
    });
}

TEST(QXSpellTest, SingleBytesKeptOrDropped)
{
    const char kept[] = "!\"#$%&()*+-.0123456789:<>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^"
                        "abcdefghijklmnopqrstuvwxyz";
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        const bool isKept = b != 0 && std::strchr(kept, b) != nullptr;
        EXPECT_EQ(GetHzPy(&c, 1), isKept ? QString(QChar(b)) : QString()) << b;
    }
    // A second byte does not make a double-byte code of a byte below 0x81.
    const QByteArray pairs[] = {"ab", Bytes({0x80, 0xB0}), Bytes({'a', 0xD6})};
    EXPECT_EQ(GetHzPy(pairs[0].constData(), 2), "a");
    EXPECT_EQ(GetHzPy(pairs[1].constData(), 2), "");
    EXPECT_EQ(GetHzPy(pairs[2].constData(), 2), "a");
}

TEST(QXSpellTest, CodesThatReadAsNothing)
{
    const QByteArray zhong = Code(0xD6D0);
    EXPECT_EQ(GetHzPy(zhong.constData(), 0), "");
    EXPECT_EQ(GetHzPy(zhong.constData(), 1), ""); // a lead byte alone
    // Outside the reading table.
    ExpectReadings({{0xFF40, ""}, {0xFFA1, ""}, {0x81FF, ""}, {0xB0FF, ""}});
    // A lead byte followed by a byte below 0x40.
    const QByteArray broken = Bytes({0xD6, '1'});
    EXPECT_EQ(GetHzPy(broken.constData(), 2), "");
}

TEST(QXSpellTest, HeadIsTheFirstLetter)
{
    const QByteArray zhong = Code(0xD6D0), theta = Code(0xA6A8), ten = Code(0xA2E2),
                     none = Code(0xFE40);
    EXPECT_EQ(GetHzPyHead(zhong.constData(), 2), "z");
    EXPECT_EQ(GetHzPyHead(theta.constData(), 2), "t");
    EXPECT_EQ(GetHzPyHead(ten.constData(), 2), "1");
    EXPECT_EQ(GetHzPyHead(none.constData(), 2), "");
    EXPECT_EQ(GetHzPyHead("B", 1), "B");
    EXPECT_EQ(GetHzPyHead(" ", 1), "");
    EXPECT_EQ(GetHzPyHead(zhong.constData(), 0), "");
}

TEST(QXSpellTest, TextsGiveReadingsAndInitials)
{
    struct Case {
        QByteArray gbk;
        const char* full;
        const char* initials;
    };
    const QByteArray zhong = Code(0xD6D0), guo = Code(0xB9FA);
    const Case cases[] = {
        {zhong + guo, "zhong guo", "zg"},
        {zhong + "A1", "zhong A 1", "zA1"},
        {zhong + " " + guo, "zhong guo", "zg"},
        {Code(0xA2E2), "10", "1"},
        {Code(0xA6A8), "th", "t"},
        {"ab", "a b", "ab"},
        {"AB", "A B", "AB"},
        {"", "", ""},
        // Entries without a reading add neither text nor a blank.
        {zhong + Code(0xFE40) + guo, "zhong guo", "zg"},
        {Code(0xA1A2) + zhong + Code(0xA1A1), "zhong", "z"},
        {Code(0xA3DC) + "x", "x", "x"},
        {" ,;", "", ""},
        // A lead byte before a byte below 0x40 takes that byte with it.
        {Bytes({0xD6, '1', '2'}), "2", "2"},
        {zhong + Bytes({0xB0, ' '}) + guo, "zhong guo", "zg"},
        // A lead byte that ends the text.
        {"a" + Bytes({0xD6}), "a", "a"},
        // 0x80 is one byte, so the next byte starts a character.
        {Bytes({0x80}) + zhong, "zhong", "z"},
        // A trail byte 0xFF: the pair reads as nothing.
        {Bytes({0xD6, 0xFF}) + "c", "c", "c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetHzPyFull(c.gbk), QLatin1StringView(c.full)) << c.gbk.toHex().toStdString();
        EXPECT_EQ(GetPyChars(c.gbk), QLatin1StringView(c.initials)) << c.gbk.toHex().toStdString();
    }
}

TEST(QXSpellTest, UnicodeTextsGoThroughGbk)
{
    struct Case {
        QString text;
        const char* full;
        const char* initials;
    };
    const Case cases[] = {
        {u"中国"_qs, "zhong guo", "zg"},
        {u"中A1"_qs, "zhong A 1", "zA1"},
        {u"中 国"_qs, "zhong guo", "zg"},
        {u"⑩"_qs, "10", "1"},
        {u"Θ"_qs, "th", "t"},
        {u"银行存款（２０２４）"_qs, "yin hang cun kuan ( 2 0 2 4 )", "yhck(2024)"},
        {u"會計"_qs, "hui ji", "hj"},
        // Characters without a GBK form read as nothing.
        {u"中😀国"_qs, "zhong guo", "zg"},
        {u"한a"_qs, "a", "a"},
        {QString(), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetHzPyFull(c.text), QLatin1StringView(c.full)) << c.text.toStdString();
        EXPECT_EQ(GetPyChars(c.text), QLatin1StringView(c.initials)) << c.text.toStdString();
        EXPECT_EQ(TQXSpell::PyOfHz(c.text), QLatin1StringView(c.full));
        EXPECT_EQ(TQXSpell::PyHeadOfHz(c.text), QLatin1StringView(c.initials));
    }
}

TEST(QXSpellTest, ComponentFollowsItsText)
{
    TQXSpell spell;
    EXPECT_EQ(spell.HzSpell(), "");
    EXPECT_EQ(spell.PyHead(), "");

    // Results read before the text is set are not kept.
    spell.SetHzText(u"中国"_qs);
    EXPECT_EQ(spell.HzSpell(), "zhong guo");
    EXPECT_EQ(spell.PyHead(), "zg");
    EXPECT_EQ(spell.HzSpell(), "zhong guo");

    // A new text replaces both kept results.
    spell.SetHzText(u"行长"_qs);
    EXPECT_EQ(spell.PyHead(), "hz");
    EXPECT_EQ(spell.HzSpell(), "hang zhang");

    spell.SetHzText(u"行长"_qs);
    EXPECT_EQ(spell.HzSpell(), "hang zhang");

    spell.SetHzText(QString());
    EXPECT_EQ(spell.HzSpell(), "");
    EXPECT_EQ(spell.PyHead(), "");
    spell.SetHzText(u"Θ"_qs);
    EXPECT_EQ(spell.PyHead(), "t");
}

TEST(QXSpellTest, ComponentProperties)
{
    QObject owner;
    auto* spell = new TQXSpell(&owner);
    EXPECT_EQ(spell->parent(), &owner);

    EXPECT_TRUE(spell->setProperty("HzText", u"单"_qs));
    EXPECT_EQ(spell->HzText(), u"单"_qs);
    EXPECT_EQ(spell->property("HzSpell").toString(), "dan");
    EXPECT_EQ(spell->property("PyHead").toString(), "d");

    const QMetaObject* meta = spell->metaObject();
    EXPECT_TRUE(meta->property(meta->indexOfProperty("HzText")).isWritable());
    EXPECT_FALSE(meta->property(meta->indexOfProperty("HzSpell")).isWritable());
    EXPECT_FALSE(meta->property(meta->indexOfProperty("PyHead")).isWritable());
    EXPECT_FALSE(spell->setProperty("HzSpell", u"x"_qs));
    EXPECT_EQ(spell->HzSpell(), "dan");
}
