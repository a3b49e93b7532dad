// The column reads of a dataset's view and the encoding of unchanged rows
// straight from the rows: the same bytes as the packet of Data() for every
// kind of value, whatever view the dataset shows, and no encoding while
// changes are pending.

#include "platform/data/ClientDataSet.h"
#include "platform/data/ColumnValues.h"
#include "platform/data/tests/DataSetTestUtil.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Every stored type, with the texts that take each way into UTF-8.
std::unique_ptr<ClientDataSet> AllKinds()
{
    auto ds = std::make_unique<ClientDataSet>();
    FieldDefs& defs = ds->GetFieldDefs();
    defs.Add(QStringLiteral("I"), FieldType::Integer);
    defs.Add(QStringLiteral("S"), FieldType::SmallInt);
    defs.Add(QStringLiteral("L"), FieldType::LargeInt);
    defs.Add(QStringLiteral("F"), FieldType::Float);
    defs.Add(QStringLiteral("C"), FieldType::Currency);
    defs.Add(QStringLiteral("B"), FieldType::BCD, 2).Precision = 18;
    defs.Add(QStringLiteral("D"), FieldType::DateTime);
    defs.Add(QStringLiteral("Y"), FieldType::Boolean);
    defs.Add(QStringLiteral("T"), FieldType::WideString, 200);
    defs.Add(QStringLiteral("X"), FieldType::FixedChar, 3);
    defs.Add(QStringLiteral("M"), FieldType::Memo);
    defs.Add(QStringLiteral("V"), FieldType::VarBytes, 8);
    ds->CreateDataSet();
    const QString texts[] = {QStringLiteral("abc"), QString(), QStringLiteral("银行存款-工商银行"),
                             QStringLiteral("é ü"), QString::fromUtf16(u"表情\U0001F600"),
                             QString(QChar(0xD800)) + QStringLiteral("x"), QString(QChar(0xFEFF)), QString(QChar(0xFDD0)) + QStringLiteral("（全角）"),
                             QStringLiteral("a longer text of more than one hundred and twenty-seven characters, "
                                            "so that its length takes two bytes of the varint too.")};
    int k = 0;
    for (const QString& t : texts) {
        ds->AppendRecord({k, k - 3, 9000000000LL + k, k == 1 ? -0.0 : k * 0.1, Currency::FromUnits(12345 * k),
                          Currency::FromUnits(100 * k), DateTime::FromDate(QDate(2026, 1, 1 + k)), k % 2 == 0,
                          t, QStringLiteral("ab "), t, QByteArray("\x01\x02", 2)});
        ++k;
    }
    ds->AppendRecord({Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
                      Variant::Null(), Variant::Null(), Variant::Null(), QStringLiteral(""), Variant::Null(),
                      Variant::Null(), Variant::Null()});
    ds->PacketAttributes().Set(QStringLiteral("TABLE_NAME"), Variant(QStringLiteral("T0210120")));
    ds->MergeChangeLog();
    return ds;
}

} // namespace

TEST(ColumnValues, UnchangedRowsEncodeAsTheirPacket)
{
    auto ds = AllKinds();
    QByteArray bytes;
    ASSERT_TRUE(EncodeUnchangedRows(*ds, bytes));
    EXPECT_EQ(bytes, EncodeBinaryPacket(ds->Data()));

    // A filter, an index and a calculated field change the view, not the packet.
    auto viewed = std::make_unique<ClientDataSet>();
    viewed->AddCalculatedField(QStringLiteral("Calc"), FieldType::Integer);
    viewed->SetData(ds->Data());
    viewed->SetIndexFieldNames(QStringLiteral("T"));
    viewed->SetFilter(QStringLiteral("I > 2"));
    viewed->SetFiltered(true);
    ASSERT_TRUE(EncodeUnchangedRows(*viewed, bytes));
    EXPECT_EQ(bytes, EncodeBinaryPacket(ds->Data()));
}

TEST(ColumnValues, PendingChangesAreNotEncoded)
{
    auto ds = AllKinds();
    ds->First();
    ds->Edit();
    ds->FieldByName(QStringLiteral("I")).SetAsInteger(99);
    ds->Post();
    QByteArray bytes = "kept";
    EXPECT_FALSE(EncodeUnchangedRows(*ds, bytes));
    EXPECT_EQ(bytes, QByteArray("kept"));
    ClientDataSet closed;
    EXPECT_FALSE(EncodeUnchangedRows(closed, bytes));

    // Once merged, the changed value is encoded.
    ds->MergeChangeLog();
    ASSERT_TRUE(EncodeUnchangedRows(*ds, bytes));
    EXPECT_EQ(bytes, EncodeBinaryPacket(ds->Data()));
}

TEST(ColumnValues, ColumnsFollowTheViewAndMetadataHasNoRows)
{
    auto ds = testutil::MakeItems();
    ds->SetIndexFieldNames(QStringLiteral("Code"));   // A1, B2, C4, a3
    std::vector<int> ids;
    ColumnIntegers(*ds, ds->FieldByName(QStringLiteral("ID")), ids);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 4, 3}));
    std::vector<QStringView> names;
    ColumnTexts(*ds, ds->FieldByName(QStringLiteral("Name")), names);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], u"苹果");
    EXPECT_TRUE(names[2].isNull());
    std::vector<Variant> days;
    ColumnValues(*ds, ds->FieldByName(QStringLiteral("Day")), days);
    ASSERT_EQ(days.size(), 4u);
    EXPECT_TRUE(days[2].IsEmpty());
    EXPECT_EQ(days[3].ToDateTime(), DateTime::FromDate(QDate(2013, 3, 5)));

    const DataPacket meta = PacketMetadata(*ds);
    DataPacket all = ds->Data();
    EXPECT_TRUE(meta.rows.empty());
    all.rows.clear();
    EXPECT_EQ(meta, all);
}

// The metadata of rows read with packet parameters and attributes, whose
// fields were changed after the read: what Data() gives without the rows,
// with and without pending changes, and the encoding keeps it.
TEST(ColumnValues, MetadataKeepsParametersAttributesAndFieldChanges)
{
    DataPacket read = AllKinds()->Data();
    read.params.append(PacketParam{QStringLiteral("Period"), FieldType::Integer, ParamDirection::Input, 0, Variant(7)});
    read.params.append(PacketParam{QStringLiteral("Note"), FieldType::WideString, ParamDirection::Output, 20,
                                   Variant(QStringLiteral("期初"))});
    read.attributes.Set(QStringLiteral("SERVER_CALC"), Variant(1));
    ClientDataSet ds;
    ds.SetData(read);
    ds.FieldByName(QStringLiteral("T")).SetRequired(true);

    auto metadataOfData = [&ds] {
        DataPacket all = ds.Data();
        all.rows.clear();
        return all;
    };
    const DataPacket unchanged = PacketMetadata(ds);
    EXPECT_EQ(unchanged, metadataOfData());
    EXPECT_EQ(unchanged.params.size(), 2);
    EXPECT_TRUE(unchanged.fields[unchanged.FieldIndex(QStringLiteral("T"))].required);
    QByteArray bytes;
    ASSERT_TRUE(EncodeUnchangedRows(ds, bytes));
    EXPECT_EQ(bytes, EncodeBinaryPacket(ds.Data()));

    // With a change pending (Data() then also describes its log).
    ds.Last();
    ds.Delete();
    const DataPacket changed = PacketMetadata(ds);
    EXPECT_TRUE(changed.rows.empty());
    EXPECT_EQ(changed.fields, unchanged.fields);
    EXPECT_EQ(changed.params, unchanged.params);
    EXPECT_EQ(changed.attributes, unchanged.attributes);
}

// The rows whose text starts with a prefix: by characters, not by the text
// collation; in view order; a pending edit's text counts; an empty prefix
// holds an empty text but not a null one; a column of another type fails.
TEST(ColumnValues, RowsWithTextPrefixTestTheTextsOfTheView)
{
    ClientDataSet ds;
    ds.GetFieldDefs().Add(QStringLiteral("ID"), FieldType::Integer);
    ds.GetFieldDefs().Add(QStringLiteral("Code"), FieldType::WideString, 20);
    ds.CreateDataSet();
    const std::pair<int, Variant> rows[] = {{1, QStringLiteral("1.01.")},    {2, QStringLiteral("1.01.001.")},
                                            {3, QStringLiteral("1.010.")},   {4, QStringLiteral("1.0")},
                                            {5, Variant::Null()},            {6, QStringLiteral("")},
                                            {7, QStringLiteral("2.01.")},    {8, QStringLiteral("1.A1.")}};
    for (const auto& [id, code] : rows)
        ds.AppendRecord({id, code});
    ds.SetFilter(QStringLiteral("ID <> 4"));   // the view: 1, 2, 3, 5, 6, 7, 8
    ds.SetFiltered(true);
    const Field& code = ds.FieldByName(QStringLiteral("Code"));
    const struct {
        QStringList prefixes;
        std::vector<int> ids;
    } cases[] = {
        {{QStringLiteral("1.01.")}, {1, 2}},
        {{QStringLiteral("1.0")}, {1, 2, 3}},
        {{QStringLiteral("1.01")}, {1, 2, 3}},   // four characters: the whole prefix in one word
        {{QStringLiteral("1.01.001.")}, {2}},
        {{QStringLiteral("1.01.001.0")}, {}},
        {{QStringLiteral("2."), QStringLiteral("1.01.001.")}, {2, 7}},
        {{QStringLiteral("1.a1.")}, {}},   // no case folding
        {{QString()}, {1, 2, 3, 6, 7, 8}},
        {{}, {}},
    };
    const auto idsOf = [&](const QStringList& prefixes) {
        std::vector<int> positions{-1};
        RowsWithTextPrefix(ds, code, prefixes, positions);
        std::vector<int> ids;
        for (int r : positions)
            ids.push_back(ds.ValueAt(r, 0).ToInt());
        return ids;
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsOf(c.prefixes), c.ids) << c.prefixes.join(u'|').toStdString();

    ds.Last();   // ID 8
    ds.Edit();
    ds.FieldByName(QStringLiteral("Code")).SetAsString(QStringLiteral("1.01.9."));
    EXPECT_EQ(idsOf({QStringLiteral("1.01.")}), (std::vector<int>{1, 2, 8})) << "the pending edit's text";
    ds.Cancel();

    std::vector<int> positions;
    EXPECT_ANY_THROW(RowsWithTextPrefix(ds, ds.FieldByName(QStringLiteral("ID")), {QStringLiteral("1")}, positions));
}
