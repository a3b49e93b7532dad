// Rows appended from values by field index read, log, encode and sit in the
// view exactly as Append, an assignment of each value and Post would leave
// them; a refused row adds nothing; no per-row event fires.

#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSetListener.h"
#include "platform/data/RowStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace platform;

namespace {

// A column of every stored kind: ID Integer (required), Code String(6),
// Name WideString(20), Small SmallInt, Big LargeInt, Qty Float, Amount
// BCD(2), Rate FMTBcd(4), Money Currency, Day Date, Stamp DateTime, Flag
// Boolean, Note Memo, Data Blob.
void Define(ClientDataSet& ds)
{
    FieldDefs& defs = ds.GetFieldDefs();
    defs.Clear();
    defs.Add(QStringLiteral("ID"), FieldType::Integer, 0, true);
    defs.Add(QStringLiteral("Code"), FieldType::String, 6);
    defs.Add(QStringLiteral("Name"), FieldType::WideString, 20);
    defs.Add(QStringLiteral("Small"), FieldType::SmallInt);
    defs.Add(QStringLiteral("Big"), FieldType::LargeInt);
    defs.Add(QStringLiteral("Qty"), FieldType::Float);
    defs.Add(QStringLiteral("Amount"), FieldType::BCD, 2).Precision = 18;
    defs.Add(QStringLiteral("Rate"), FieldType::FMTBcd, 4).Precision = 20;
    defs.Add(QStringLiteral("Money"), FieldType::Currency);
    defs.Add(QStringLiteral("Day"), FieldType::Date);
    defs.Add(QStringLiteral("Stamp"), FieldType::DateTime);
    defs.Add(QStringLiteral("Flag"), FieldType::Boolean);
    defs.Add(QStringLiteral("Note"), FieldType::Memo);
    defs.Add(QStringLiteral("Data"), FieldType::Blob);
}

std::unique_ptr<ClientDataSet> Make(const char* index = nullptr, const char* filter = nullptr)
{
    auto ds = std::make_unique<ClientDataSet>(QStringLiteral("cdsRows"));
    Define(*ds);
    ds->CreateDataSet();
    ds->AppendRecord({5, "E5", "已有", 1, 10LL, 0.5, Currency::FromInteger(3)});
    ds->AppendRecord({2, "B2", Variant::Null(), 2, 20LL, 1.5, Currency::FromInteger(1)});
    ds->MergeChangeLog();
    if (index)
        ds->SetIndexFieldNames(QLatin1String(index));
    if (filter) {
        ds->SetFilter(QLatin1String(filter));
        ds->SetFiltered(true);
    }
    ds->First();
    return ds;
}

// A row to append: field indexes and their values (not every field; some
// values null, one given twice, values in other types than the field's).
struct RowCase {
    std::vector<int> fields;
    std::vector<Variant> values;
};

std::vector<RowCase> Rows()
{
    const QByteArray blob("\x00\x01\xff", 3);
    return {
        // Every field, in field order.
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
         {7, "G7", "七号", 3, 1LL << 40, 2.25, *Currency::FromString(u"12.34"), Decimal::FromString(u"0.1235")->ToVariant(),
          *Currency::FromString(u"-5.5"), DateTime::FromDate(QDate(2026, 3, 1)),
          DateTime::FromParts(QDate(2026, 3, 1), QTime(8, 30)), true, "备注", Variant(blob)}},
        // A few fields out of order, texts null and empty, a number given as text.
        {{11, 0, 2, 1, 6}, {false, 3, Variant::Null(), "", "7.005"}},
        // The ID alone; a field given twice (the last wins).
        {{0, 1, 1}, {1, "first", "Z1"}},
        // Odd-sized bytes before a text, a date given as a date-time.
        {{13, 12, 0, 9}, {Variant(QByteArray("abc")), "x", 4, DateTime::FromParts(QDate(2026, 1, 2), QTime(23, 59))}},
    };
}

// Append, assignments and Post of each row.
void AppendByPost(ClientDataSet& ds, const std::vector<RowCase>& rows)
{
    for (const RowCase& row : rows) {
        ds.Append();
        for (std::size_t k = 0; k < row.fields.size(); ++k)
            ds.Fields(row.fields[k]).SetValue(row.values[k]);
        ds.Post();
    }
}

QStringList View(ClientDataSet& ds)
{
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList row;
        for (int f = 0; f < ds.FieldCount(); ++f)
            row.append(ds.Fields(f).IsNull() ? QStringLiteral("<null>") : ds.Fields(f).AsString());
        out.append(row.join(u'|'));
    }
    return out;
}

struct Recorder : DataSetListener {
    QStringList events;
    void DataSetEvent(ClientDataSet&, DataEvent e, int info) override
    {
        if (e == DataEvent::RowInserted || e == DataEvent::DataSetChanged || e == DataEvent::RecordChanged)
            events.append(QStringLiteral("%1:%2").arg(int(e)).arg(info));
    }
};

} // namespace

// Row by row and as one block, with no index, an index and a filter: the
// same delta, packet, change count, view order, current row and bytes of
// the encoded data as per-row posts; events of the append path none.
TEST(AppendFromValues, SameRowsAsAppendAndPost)
{
    struct Setting {
        const char* name;
        const char* index;
        const char* filter;
    };
    for (const Setting& s : {Setting{"plain", nullptr, nullptr}, Setting{"indexed", "Code;ID", nullptr},
                             Setting{"filtered", nullptr, "ID > 3"}, Setting{"both", "Name", "ID < 7"}}) {
        SCOPED_TRACE(s.name);
        const std::vector<RowCase> rows = Rows();
        for (bool block : {false, true}) {
            SCOPED_TRACE(block ? "block" : "row by row");
            auto posted = Make(s.index, s.filter);
            AppendByPost(*posted, rows);
            auto appended = Make(s.index, s.filter);
            int events = 0;
            appended->BeforePost = appended->AfterScroll = appended->OnNewRecord = appended->BeforeInsert =
                [&events](ClientDataSet&) { ++events; };
            appended->Fields(1).OnChange = [&events](Field&) { ++events; };
            if (block) {
                // Rows of one shape only: the block gives each row the same fields.
                const std::vector<int> fields{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
                std::vector<Variant> values;
                for (const RowCase& row : rows) {
                    std::vector<Variant> full(fields.size(), Variant::Null());
                    for (std::size_t k = 0; k < row.fields.size(); ++k)
                        full[std::size_t(row.fields[k])] = row.values[k];
                    values.insert(values.end(), full.begin(), full.end());
                }
                appended->AppendFromValues(fields, values, int(rows.size()));
            } else {
                for (const RowCase& row : rows)
                    appended->AppendFromValues(row.fields, row.values);
            }
            EXPECT_EQ(events, 0);
            EXPECT_EQ(appended->State(), dsBrowse);
            EXPECT_EQ(appended->RecNo(), posted->RecNo());
            EXPECT_EQ(appended->FieldByName("ID").AsInteger(), posted->FieldByName("ID").AsInteger());
            EXPECT_EQ(appended->Eof(), posted->Eof());
            EXPECT_TRUE(appended->Delta() == posted->Delta());
            EXPECT_TRUE(appended->Data() == posted->Data());
            EXPECT_EQ(appended->XMLData(), posted->XMLData());
            EXPECT_EQ(appended->ChangeCount(), posted->ChangeCount());
            appended->First();
            posted->First();
            EXPECT_EQ(appended->GetUpdateStatus(), posted->GetUpdateStatus());
            EXPECT_EQ(View(*appended), View(*posted));
            // Undone, the rows leave as posted ones do.
            appended->CancelUpdates();
            EXPECT_EQ(appended->RecordCount(), Make(s.index, s.filter)->RecordCount());
        }
    }
}

// Listeners hear of one appended row as of its Post (a row the view does
// not show as a change of the whole), of a block once; clones see the rows.
TEST(AppendFromValues, ListenersAndClones)
{
    const std::vector<int> fields{0, 1};
    for (const char* filter : {static_cast<const char*>(nullptr), "ID > 3"}) {
        SCOPED_TRACE(filter ? filter : "no filter");
        auto posted = Make("Code", filter);
        auto appended = Make("Code", filter);
        Recorder heardPosted, heardAppended;
        posted->AddListener(&heardPosted);
        appended->AddListener(&heardAppended);
        ClientDataSet clone;
        clone.CloneCursor(*appended, true);
        for (const auto& [id, code] : {std::pair{9, "C9"}, std::pair{1, "A1"}}) {
            AppendByPost(*posted, {RowCase{fields, {id, code}}});
            appended->AppendFromValues(fields, std::vector<Variant>{id, code});
        }
        EXPECT_EQ(heardAppended.events, heardPosted.events);
        EXPECT_EQ(clone.RecordCount(), 4);
        heardAppended.events.clear();
        appended->AppendFromValues(fields, std::vector<Variant>{10, "D1", 11, "D2"}, 2);
        EXPECT_EQ(heardAppended.events, QStringList{QStringLiteral("%1:0").arg(int(DataEvent::DataSetChanged))});
        EXPECT_EQ(clone.RecordCount(), 6);
        appended->RemoveListener(&heardAppended);
        posted->RemoveListener(&heardPosted);
    }
}

// A refused row adds nothing, in a block neither the rows before it: a
// required field without a value, a value the field refuses, a read-only
// field or dataset, a field not of the data, a bad index, values that do
// not fill the rows. A pending edit is posted first.
TEST(AppendFromValues, RefusalsAddNothing)
{
    auto ds = Make();
    const DataPacket before = ds->Data();
    struct Refusal {
        const char* name;
        std::vector<int> fields;
        std::vector<Variant> values;
        int rows;
    };
    const Refusal refusals[] = {
        {"required field null", {0, 1}, {Variant::Null(), "X"}, 1},
        {"required field missing", {1}, {"X"}, 1},
        {"second row lacks the ID", {0, 1}, {8, "ok", Variant::Null(), "X"}, 2},
        {"text too long", {0, 1}, {8, "1234567"}, 1},
        {"not a number", {0, 5}, {8, "abc"}, 1},
        {"small int out of range", {0, 3}, {8, 70000}, 1},
        {"no such field", {0, 14}, {8, 1}, 1},
        {"negative field index", {-1}, {8}, 1},
        {"values short of the rows", {0, 1}, {8, "X", 9}, 2},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        EXPECT_THROW(ds->AppendFromValues(r.fields, r.values, r.rows), Error);
        EXPECT_TRUE(ds->Data() == before);
    }
    ds->Fields(1).SetReadOnly(true);
    EXPECT_THROW(ds->AppendFromValues(std::vector<int>{0, 1}, std::vector<Variant>{8, "X"}), DataError);
    ds->Fields(1).SetReadOnly(false);
    ds->SetReadOnly(true);
    EXPECT_THROW(ds->AppendFromValues(std::vector<int>{0}, std::vector<Variant>{8}), DataError);
    ds->SetReadOnly(false);
    EXPECT_TRUE(ds->Data() == before);

    // A pending edit is posted before the row is added.
    ds->First();
    ds->Edit();
    ds->FieldByName("Code").SetAsString("edited");
    ds->AppendFromValues(std::vector<int>{0}, std::vector<Variant>{8});
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->RecordCount(), 3);
    ASSERT_TRUE(ds->Locate("ID", 5, 0));
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "edited");
    // Rows of no values: nothing to do.
    ds->AppendFromValues({}, {}, 0);
    EXPECT_EQ(ds->RecordCount(), 3);
}

// A sparse row holds what a row built from a value for every column holds.
TEST(AppendFromValues, SparseRowEqualsFullRow)
{
    ClientDataSet ds;
    Define(ds);
    ds.CreateDataSet();
    QList<FieldDesc> descs;
    for (int f = 0; f < ds.FieldCount(); ++f) {
        FieldDesc d;
        d.name = ds.Fields(f).FieldName();
        d.type = ds.Fields(f).DataType();
        d.size = ds.Fields(f).Size();
        descs.append(d);
    }
    const detail::RowLayout layout(descs);
    for (const RowCase& row : Rows()) {
        std::vector<Variant> canonical, full(std::size_t(layout.Count()), Variant::Null());
        for (std::size_t k = 0; k < row.fields.size(); ++k) {
            canonical.push_back(ds.Fields(row.fields[k]).Convert(row.values[k]));
            full[std::size_t(row.fields[k])] = canonical.back();
        }
        const auto sparse = detail::PackedRow::BuildSparse(layout, row.fields.data(), canonical.data(), int(canonical.size()));
        const auto built = detail::PackedRow::Build(layout, full.data());
        for (int c = 0; c < layout.Count(); ++c) {
            EXPECT_EQ(sparse.IsNull(c), built.IsNull(c)) << c;
            EXPECT_TRUE(sparse.SameColumn(layout, c, built)) << c;
            EXPECT_EQ(sparse.Get(layout, c), built.Get(layout, c)) << c;
        }
    }
    const auto none = detail::PackedRow::BuildSparse(layout, nullptr, nullptr, 0);
    for (int c = 0; c < layout.Count(); ++c)
        EXPECT_TRUE(none.IsNull(c)) << c;
}

// What Field::Convert gives is what the row stores: a double of a decimal
// field is already at the field's scale (rounding it again gives the same
// bits), so a row appended from converted values holds the bytes a Post of
// the raw value leaves, at the edge of each scale, for halves of both signs,
// for binary noise and for magnitudes past the scale's digits.
TEST(AppendFromValues, ConvertedValuesAreStoredAsPosted)
{
    struct Kind {
        FieldType type;
        int size;
    };
    const Kind kinds[] = {{FieldType::FMTBcd, 1},  {FieldType::FMTBcd, 2},   {FieldType::FMTBcd, 4},
                          {FieldType::FMTBcd, 6},  {FieldType::FMTBcd, 15},  {FieldType::FMTBcd, 0},
                          {FieldType::Float, 0},   {FieldType::BCD, 2},      {FieldType::Currency, 0}};
    const Variant raws[] = {2.675,
                            -2.675,
                            -0.125,
                            -0.05,
                            0.1 + 0.2,
                            0.0000005,
                            -0.0000005,
                            5e-15,
                            -1.5e-15,
                            123456789.1234565,
                            -8999999.9999995,
                            9999999999999.99,
                            -99999999999999.5,
                            1e300,
                            -0.0,
                            Variant(QStringLiteral("-7.005")),
                            Variant(*Currency::FromString(u"-0.0005"))};
    for (const Kind& k : kinds) {
        for (const Variant& raw : raws) {
            SCOPED_TRACE(QStringLiteral("%1(%2) %3").arg(FieldTypeName(k.type)).arg(k.size).arg(raw.ToString()).toStdString());
            ClientDataSet posted, appended;
            for (ClientDataSet* ds : {&posted, &appended}) {
                ds->AddField(QStringLiteral("V"), k.type, k.size);
                ds->CreateDataSet();
            }
            Variant converted;
            try {
                converted = appended.Fields(0).Convert(raw);
            } catch (const Error&) {
                EXPECT_THROW(posted.AppendRecord({raw}), Error);   // out of the field's range both ways
                continue;
            }
            if (converted.Type() == VariantType::Double && k.type == FieldType::FMTBcd && k.size > 0) {
                const double d = converted.ToDouble();
                const double again = detail::RoundToScale(d, k.size);
                EXPECT_EQ(std::memcmp(&d, &again, sizeof d), 0) << d << " rounds to " << again;
            }
            posted.Append();
            posted.Fields(0).SetValue(raw);
            posted.Post();
            appended.AppendConvertedValues(std::vector<int>{0}, std::vector<Variant>{converted});
            EXPECT_TRUE(appended.Data() == posted.Data());
            EXPECT_TRUE(appended.Delta() == posted.Delta());
            EXPECT_EQ(appended.XMLData(), posted.XMLData());
            const double a = appended.Fields(0).Value().ToDouble(), p = posted.Fields(0).Value().ToDouble();
            EXPECT_EQ(std::memcmp(&a, &p, sizeof a), 0) << a << " vs " << p;
        }
    }
}

// Every other cursor of the store hears of a post and an append, also one
// a listener makes while the cursors are being told, and none is told
// after it is closed; the last cursor alone posts and appends as before.
TEST(AppendFromValues, OtherCursorsTold)
{
    auto ds = Make();
    ClientDataSet first, second;
    first.CloneCursor(*ds, true);
    struct CloneOnChange : DataSetListener {
        ClientDataSet* from;
        ClientDataSet* into;
        void DataSetEvent(ClientDataSet&, DataEvent e, int) override
        {
            if (e == DataEvent::DataSetChanged && !into->Active())
                into->CloneCursor(*from, true);
        }
    } cloner;
    cloner.from = ds.get();
    cloner.into = &second;
    first.AddListener(&cloner);
    AppendByPost(*ds, {RowCase{{0, 1}, {9, "C9"}}});
    EXPECT_EQ(first.RecordCount(), 3);
    EXPECT_EQ(second.RecordCount(), 3);
    ds->AppendFromValues(std::vector<int>{0, 1}, std::vector<Variant>{10, "D1"});
    EXPECT_EQ(first.RecordCount(), 4);
    EXPECT_EQ(second.RecordCount(), 4);
    first.RemoveListener(&cloner);
    first.Close();
    second.Close();
    AppendByPost(*ds, {RowCase{{0, 1}, {11, "E1"}}});
    ds->AppendFromValues(std::vector<int>{0, 1}, std::vector<Variant>{12, "E2"});
    EXPECT_EQ(ds->RecordCount(), 6);
}
