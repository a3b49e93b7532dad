// Money values in datasets: Currency fields hold the exact four-decimal
// value, decimal (FMTBcd) fields the nearest double of their value rounded
// to the field's scale, so every text, packet and filter sees the decimal.

#include "DataSetTestUtil.h"

#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"

#include <gtest/gtest.h>

using namespace platform;
using testutil::Desc;

namespace {

// Awkward amounts: binary fractions that are not decimals, the largest and
// smallest amounts each column keeps exactly, negatives.
struct Amount {
    const char* money;     // Currency (money)
    const char* decimal;   // FMTBcd(19,6)
};
const Amount Amounts[] = {
    {"0.1", "0.1"},
    {"19.99", "19.99"},
    {"1234567.89", "1234567.89"},
    {"-0.01", "-0.01"},
    {"-1234567.89", "-1234567.89"},
    {"0.0001", "0.000001"},
    {"-0.0001", "-0.000001"},
    {"922337203685477.5807", "999999999.999999"},
    {"-922337203685477.5808", "9999999999999.99"},
    {"99999999999.9999", "-9999999999999.99"},
};


// A dataset of the amounts, set as texts (the way a user types them).
void Fill(ClientDataSet& ds)
{
    FieldDefs& defs = ds.GetFieldDefs();
    defs.Add(QStringLiteral("ID"), FieldType::Integer);
    defs.Add(QStringLiteral("Cash"), FieldType::Currency);
    // The last argument is the scale, six decimals. The precision is set through the returned
    // reference before CreateDataSet builds the dataset from these definitions.
    FieldDef& amount = defs.Add(QStringLiteral("Amount"), FieldType::FMTBcd, 6);
    amount.Precision = 19;
    ds.CreateDataSet();
    int id = 0;
    for (const Amount& a : Amounts) {
        ds.Append();
        ds.FieldByName(QStringLiteral("ID")).SetValue(++id);
        ds.FieldByName(QStringLiteral("Cash")).SetAsString(QString::fromLatin1(a.money));
        ds.FieldByName(QStringLiteral("Amount")).SetAsString(QString::fromLatin1(a.decimal));
        ds.Post();
    }
}

// Every row's texts as "money|decimal".
QStringList Texts(ClientDataSet& ds)
{
    QStringList out;
    // The walk moves the dataset's own cursor and leaves it at the end, so a caller must call
    // First() again before it reads a field.
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName(QStringLiteral("Cash")).AsString() + u'|' + ds.FieldByName(QStringLiteral("Amount")).AsString();
    return out;
}

QStringList Expected()
{
    // Built from the table without any formatting, so a text changed on its way through a field or
    // a packet shows up as a difference here.
    QStringList out;
    for (const Amount& a : Amounts)
        out << QString::fromLatin1(a.money) + u'|' + QString::fromLatin1(a.decimal);
    return out;
}

} // namespace

TEST(MoneyValues, FieldsKeepTheDecimalThroughBothPacketEncodings)
{
    ClientDataSet ds;
    Fill(ds);
    EXPECT_EQ(Texts(ds), Expected());
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Cash")).Value().Type(), VariantType::Currency);
    // Currency counts ten-thousandths, so 0.1 is 1000 units. Comparing units checks the stored
    // value itself, not a text that might have been rounded for display.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Cash")).AsCurrency(), Currency::FromUnits(1000));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Cash")).DisplayText(), QStringLiteral("0.1"));
    for (const ClientDataSet::Format format : {ClientDataSet::Format::Binary, ClientDataSet::Format::Xml}) {
        SCOPED_TRACE(format == ClientDataSet::Format::Binary ? "binary" : "xml");
        const QByteArray bytes = format == ClientDataSet::Format::Binary ? EncodeBinaryPacket(ds.Data())
                                                                          : ds.XMLData().toUtf8();
        ClientDataSet back;
        // DecodePacket is given no format: it has to tell binary from XML by the bytes. The new
        // dataset starts without field definitions, so types and scales must come from the packet
        // too.
        back.SetData(DecodePacket(bytes));
        EXPECT_EQ(Texts(back), Expected());
        back.First();
        EXPECT_EQ(back.FieldByName(QStringLiteral("Cash")).Value().Type(), VariantType::Currency);
    }
    // The XML text of a money value is its decimal.
    const QString xml = ds.XMLData();
    // Near this size neighbouring doubles are 0.125 apart, so a detour through a double would turn
    // .5807 into .625. This pins the exact path for Currency in the XML writer.
    EXPECT_TRUE(xml.contains(QStringLiteral("Cash=\"922337203685477.5807\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("Amount=\"1234567.89\""))) << xml.toStdString();
}

TEST(MoneyValues, PacketsWrittenWithDoublesLoadAsTheNearestDecimal)
{
    // Packets of datasets whose money fields held doubles, and REAL sums
    // of a SQLite server: the binary noise goes, the decimal stays.
    DataPacket p;
    // The scales differ on purpose: Cash keeps four decimals, Amount six and Rate eight. So 1e-7
    // becomes 0 in the first two and stays 0.0000001 in Rate, while Ratio is not rounded at all.
    p.fields = {Desc("Cash", FieldType::Currency), Desc("Amount", FieldType::FMTBcd, 6, 19),
                Desc("Rate", FieldType::FMTBcd, 8, 28), Desc("Ratio", FieldType::Float)};
    const double noisy = 0.1 + 0.2;   // 0.30000000000000004
    for (const double d : {0.1, noisy, 1234567.8899999999, -2.67495, 1e-7}) {
        PacketRow row;
        // The same double goes into all four columns, so differences between the loaded texts come
        // from the field definitions alone.
        row.SetValues({Variant(d), Variant(d), Variant(d), Variant(d)});
        p.rows.push_back(row);
    }
    // The three lists run parallel to the doubles above, one entry per row. In Cash, -2.67495 is a
    // tie at the fourth decimal and rounds away from zero to -2.675.
    const char* cash[] = {"0.1", "0.3", "1234567.89", "-2.675", "0"};
    const char* amount[] = {"0.1", "0.3", "1234567.89", "-2.67495", "0"};
    const char* rate[] = {"0.1", "0.3", "1234567.89", "-2.67495", "0.0000001"};
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "xml" : "binary");
        ClientDataSet ds;
        ds.SetData(DecodePacket(xml ? EncodeXmlPacket(p) : EncodeBinaryPacket(p)));
        int i = 0;
        for (ds.First(); !ds.Eof(); ds.Next(), ++i) {
            EXPECT_EQ(ds.FieldByName(QStringLiteral("Cash")).AsString(), QLatin1String(cash[i]));
            EXPECT_EQ(ds.FieldByName(QStringLiteral("Amount")).AsString(), QLatin1String(amount[i]));
            EXPECT_EQ(ds.FieldByName(QStringLiteral("Rate")).AsString(), QLatin1String(rate[i]));
        }
        ds.First();
        // The second row is the one that holds the noisy sum.
        ds.Next();
        EXPECT_EQ(ds.FieldByName(QStringLiteral("Ratio")).AsFloat(), noisy);   // a float field keeps its double
    }
    // An XML money value written in exponent form still reads.
    const QByteArray xml = EncodeXmlPacket(p).replace("Cash=\"0.1\"", "Cash=\"1.5e-03\"");
    // Replacing finds nothing if the encoder writes 0.1 another way, and the check below would
    // then read an unedited packet. This stops the test first.
    ASSERT_TRUE(xml.contains("Cash=\"1.5e-03\""));
    ClientDataSet ds;
    ds.SetData(DecodeXmlPacket(xml));
    // 1.5e-03 is 0.0015, or 15 units. There is no First() here, so the line also counts on SetData
    // leaving the first row current.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Cash")).AsCurrency(), Currency::FromUnits(15));
}

TEST(MoneyValues, FiltersMatchTheDecimalTheUserWrites)
{
    ClientDataSet ds;
    Fill(ds);
    // IDs are row positions in Amounts. The bound 99999999999.99991 is finer than Currency:
    // rounded to four decimals it would equal the value in row 10, and the strict comparison would
    // lose that row.
    const struct {
        const char* filter;
        QList<int> ids;
    } cases[] = {
        {"Amount = 0.1", {1}},
        {"Cash = 0.1", {1}},
        {"Cash = 19.99 AND Amount = 19.99", {2}},
        {"Amount = 1234567.89", {3}},
        {"Amount = -1234567.89", {5}},
        {"Amount = 0.000001", {6}},
        {"Cash = -0.0001", {7}},
        {"Amount = 9999999999999.99", {9}},
        {"Amount < -9999999999999", {10}},
        {"Cash > 99999999999.9998 AND Cash < 99999999999.99991", {10}},
        {"Amount >= 0.1 AND Amount <= 19.99", {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        ds.SetFilter(QString::fromLatin1(c.filter));
        ds.SetFiltered(true);
        QList<int> ids;
        for (ds.First(); !ds.Eof(); ds.Next())
            ids << ds.FieldByName(QStringLiteral("ID")).AsInteger();
        EXPECT_EQ(ids, c.ids);
        // Switched off again so that the next filter text is set on an unfiltered dataset.
        ds.SetFiltered(false);
    }
}

TEST(MoneyValues, RoundingToTheScaleReadsTheDoubleAsItsDecimal)
{
    ClientDataSet ds;
    FieldDef& f = ds.GetFieldDefs().Add(QStringLiteral("Amount"), FieldType::FMTBcd, 2);
    f.Precision = 19;
    ds.CreateDataSet();
    // Rounding has to happen once, straight to two decimals: 0.004999 is under half a hundredth
    // and gives 0, whereas going through 0.005 first would give 0.01.
    const struct {
        double in;
        const char* text;
    } cases[] = {
        {2.675, "2.68"},          // stored as 2.67499999...: the decimal 2.675 rounds half away
        {-2.675, "-2.68"},
        {1.005, "1.01"},
        {0.1 + 0.2, "0.3"},
        {1234567.8899999999, "1234567.89"},
        {1234567.885, "1234567.89"},
        {9999999999999.994, "9999999999999.99"},
        {0.004999, "0"},
    };
    for (const auto& c : cases) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Amount")).SetValue(c.in);
        // Read before any Post, so the rounding must already be done when the value is assigned.
        EXPECT_EQ(ds.FieldByName(QStringLiteral("Amount")).AsString(), QLatin1String(c.text)) << c.in;
        // Drops the appended row, so each case starts from an empty dataset.
        ds.Cancel();
    }
}
