// Cursor, editing states and events, calculated and lookup fields, listeners.
#include "DataSetTestUtil.h"

#include "platform/core/Errors.h"
#include "platform/data/Abort.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>

using namespace platform;
using namespace testutil;

namespace {

// Records the events of a dataset by name.
struct EventLog {
    QStringList names;
    void Hook(ClientDataSet& ds)
    {
        auto rec = [this](const char* n) { return [this, n](ClientDataSet&) { names.append(QString::fromLatin1(n)); }; };
        ds.BeforeInsert = rec("BeforeInsert");
        ds.AfterInsert = rec("AfterInsert");
        ds.OnNewRecord = rec("OnNewRecord");
        ds.BeforeEdit = rec("BeforeEdit");
        ds.AfterEdit = rec("AfterEdit");
        ds.BeforePost = rec("BeforePost");
        ds.AfterPost = rec("AfterPost");
        ds.BeforeCancel = rec("BeforeCancel");
        ds.AfterCancel = rec("AfterCancel");
        ds.BeforeDelete = rec("BeforeDelete");
        ds.AfterDelete = rec("AfterDelete");
        ds.BeforeScroll = rec("BeforeScroll");
        ds.AfterScroll = rec("AfterScroll");
        ds.BeforeOpen = rec("BeforeOpen");
        ds.AfterOpen = rec("AfterOpen");
        ds.BeforeClose = rec("BeforeClose");
        ds.AfterClose = rec("AfterClose");
    }
    QString Take()
    {
        const QString s = names.join(u',');
        names.clear();
        return s;
    }
};

struct Recorder : DataSetListener {
    QStringList events;
    void DataSetEvent(ClientDataSet&, DataEvent e, int info) override
    {
        static const char* names[] = {"Active", "Layout", "Changed", "Scrolled", "State", "Field",
                                      "Record", "Inserted", "Deleted", "Update", "Destroyed"};
        events.append(QStringLiteral("%1:%2").arg(QString::fromLatin1(names[int(e)])).arg(info));
    }
};

} // namespace

TEST(DataSetCursor, NavigatesWithBofEofAndRecNo)
{
    auto ds = MakeItems();
    EXPECT_EQ(ds->RecordCount(), 4);
    EXPECT_TRUE(ds->Bof());
    EXPECT_FALSE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 1);
    ds->Next();
    ds->Next();
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3);
    EXPECT_EQ(ds->MoveBy(5), 1);
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 4);
    ds->Next();   // at Eof: no move
    EXPECT_EQ(ds->RecNo(), 4);
    EXPECT_EQ(ds->MoveBy(-10), -3);
    EXPECT_TRUE(ds->Bof());
    ds->SetRecNo(3);
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "a3");
    ds->SetRecNo(99);   // out of range: stays
    EXPECT_EQ(ds->RecNo(), 3);
    ds->Last();
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 4);

    int visited = 0;
    for (ds->First(); !ds->Eof(); ds->Next())
        ++visited;
    EXPECT_EQ(visited, 4);
}

TEST(DataSetCursor, EmptyDataSetHasNoCurrentRow)
{
    ClientDataSet ds;
    DefineItems(ds);
    ds.CreateDataSet();
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_TRUE(ds.Bof());
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), -1);
    EXPECT_TRUE(ds.FieldByName("ID").IsNull());
    EXPECT_THROW(ds.Delete(), DataError);
    // Edit on an empty dataset inserts.
    ds.Edit();
    EXPECT_EQ(ds.State(), dsInsert);
    ds.Cancel();
    EXPECT_EQ(ds.RecordCount(), 0);
}

TEST(DataSetCursor, ClosedDataSetRefusesWork)
{
    ClientDataSet ds(QStringLiteral("cdsX"));
    EXPECT_FALSE(ds.Active());
    EXPECT_THROW(ds.First(), DataError);
    EXPECT_THROW(ds.Open(), DataError);   // no provider and no data
    try {
        ds.RecordCount();
        FAIL();
    } catch (const DataError& e) {
        EXPECT_EQ(e.Message(), "cdsX: Cannot perform this operation on a closed dataset");
    }
    auto items = MakeItems();
    items->Close();
    EXPECT_EQ(items->FieldCount(), 0);   // dynamic fields go with the data
}

TEST(DataSetCursor, BookmarksSurviveInsertsAndReordering)
{
    auto ds = MakeItems();
    ds->SetRecNo(3);
    const Bookmark b = ds->GetBookmark();
    ds->First();
    ds->Insert();
    ds->FieldByName("ID").SetAsInteger(0);
    ds->Post();
    ds->SetIndexFieldNames("Code");
    EXPECT_TRUE(ds->BookmarkValid(b));
    ds->GotoBookmark(b);
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3);
    ds->Delete();
    EXPECT_FALSE(ds->BookmarkValid(b));
    EXPECT_THROW(ds->GotoBookmark(b), DataError);
    ds->First();
    const Bookmark first = ds->GetBookmark();
    ds->Last();
    EXPECT_LT(ds->CompareBookmarks(first, ds->GetBookmark()), 0);
    EXPECT_EQ(ds->CompareBookmarks(first, first), 0);
}

TEST(DataSetCursor, LocateAndLookup)
{
    auto ds = MakeItems();
    struct Case {
        const char* fields;
        Variant values;
        unsigned options;
        int foundId;   // 0: not found
    } cases[] = {
        {"Code", "B2", 0, 2},
        {"code", "b2", 0, 0},
        {"Code", "b2", loCaseInsensitive, 2},
        {"Name", "App", loPartialKey, 3},
        {"Name", "app", loPartialKey, 0},
        {"Name", "app", loPartialKey | loCaseInsensitive, 3},
        {"Name", Variant::Null(), 0, 4},
        {"ID;Code", VariantArray{3, "a3"}, 0, 3},
        {"ID;Code", VariantArray{3, "A3"}, 0, 0},
        {"ID", "2", 0, 2},   // text converts to the field's type
        {"Qty", 4, 0, 4},
        {"Name", "苹果", 0, 1},
    };
    for (const Case& c : cases) {
        ds->First();
        const bool found = ds->Locate(QString::fromLatin1(c.fields), c.values, c.options);
        EXPECT_EQ(found, c.foundId != 0) << c.fields << " " << c.values.ToString().toStdString();
        if (found) {
            EXPECT_EQ(ds->FieldByName("ID").AsInteger(), c.foundId) << c.fields;
        } else {
            EXPECT_EQ(ds->RecNo(), 1) << "a failed Locate leaves the cursor";
        }
    }
    ds->First();
    EXPECT_EQ(ds->Lookup("Code", "a3", "Name").ToString(), "Apple");
    EXPECT_TRUE(ds->Lookup("Code", "zz", "Name").IsNull());
    const VariantArray both = ds->Lookup("ID", 2, "Code;Name").ToArray();
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0].ToString(), "B2");
    EXPECT_EQ(both[1].ToString(), "pear");
    EXPECT_EQ(ds->RecNo(), 1) << "Lookup does not move the cursor";
    EXPECT_THROW(ds->Locate("ID;Code", 3, 0), DataError);
    EXPECT_THROW(ds->Locate("Nope", 3, 0), DataError);
}

TEST(DataSetEditing, EventsFireInOrder)
{
    auto ds = MakeItems();
    EventLog log;
    log.Hook(*ds);
    ds->Append();
    EXPECT_EQ(log.Take(), "BeforeInsert,BeforeScroll,OnNewRecord,AfterInsert,AfterScroll");
    ds->FieldByName("ID").SetAsInteger(9);
    ds->Post();
    EXPECT_EQ(log.Take(), "BeforePost,AfterPost");
    ds->Edit();
    EXPECT_EQ(log.Take(), "BeforeEdit,AfterEdit");
    ds->Cancel();
    EXPECT_EQ(log.Take(), "BeforeCancel,AfterCancel");
    ds->Delete();
    EXPECT_EQ(log.Take(), "BeforeDelete,BeforeScroll,AfterDelete,AfterScroll");
    ds->First();
    EXPECT_EQ(log.Take(), "BeforeScroll,AfterScroll");
    // Moving while editing posts a changed record first.
    ds->Edit();
    ds->FieldByName("Code").SetAsString("Z");
    log.Take();
    ds->Next();
    EXPECT_EQ(log.Take(), "BeforePost,AfterPost,BeforeScroll,AfterScroll");
    ds->Close();
    EXPECT_EQ(log.Take(), "BeforeClose,AfterClose");
}

TEST(DataSetEditing, BeforeEventsAbortTheOperation)
{
    auto ds = MakeItems();
    ds->BeforeDelete = [](ClientDataSet&) { Abort(); };
    EXPECT_THROW(ds->Delete(), AbortError);
    EXPECT_EQ(ds->RecordCount(), 4);
    ds->BeforeInsert = [](ClientDataSet&) { throw DataError("no"); };
    EXPECT_THROW(ds->Append(), DataError);
    EXPECT_EQ(ds->State(), dsBrowse);
    ds->BeforePost = [](ClientDataSet&) { Abort(); };
    ds->Edit();
    ds->FieldByName("Code").SetAsString("X");
    EXPECT_THROW(ds->Post(), AbortError);
    EXPECT_EQ(ds->State(), dsEdit) << "a refused post leaves the edit open";
    ds->Cancel();
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "A1");
    ds->BeforePost = nullptr;
    ds->BeforeEdit = [](ClientDataSet&) { Abort(); };
    EXPECT_THROW(ds->Edit(), AbortError);
    EXPECT_EQ(ds->State(), dsBrowse);
}

TEST(DataSetEditing, InsertGoesBeforeTheCurrentRowAndAppendAtTheEnd)
{
    auto ds = MakeItems();
    ds->SetRecNo(2);
    ds->Insert();
    EXPECT_EQ(ds->RecNo(), -1);
    ds->FieldByName("ID").SetAsInteger(10);
    ds->Post();
    EXPECT_EQ(ds->RecNo(), 2);
    ds->Append();
    ds->FieldByName("ID").SetAsInteger(11);
    ds->Post();
    EXPECT_EQ(ds->RecNo(), 6);
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"1", "10", "2", "3", "4", "11"}));
    ds->InsertRecord({12, "I"});
    ds->First();
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"1", "10", "2", "3", "4", "12", "11"}));
}

TEST(DataSetEditing, CancelAndUnchangedInsertsLeaveNoRow)
{
    auto ds = MakeItems();
    ds->OnNewRecord = [](ClientDataSet& d) { d.FieldByName("Code").SetAsString("NEW"); };
    ds->Append();
    EXPECT_FALSE(ds->Modified()) << "values set by OnNewRecord do not count as a change";
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "NEW");
    ds->First();   // nothing typed: the new row is dropped
    EXPECT_EQ(ds->RecordCount(), 4);
    ds->Edit();
    ds->FieldByName("Name").SetAsString("changed");
    EXPECT_TRUE(ds->Modified());
    ds->Cancel();
    EXPECT_EQ(ds->FieldByName("Name").AsString(), "苹果");
    EXPECT_FALSE(ds->Modified());
}

TEST(DataSetEditing, RequiredAndReadOnlyAreChecked)
{
    auto ds = MakeItems();
    ds->Append();
    ds->FieldByName("Code").SetAsString("X");
    try {
        ds->Post();
        FAIL();
    } catch (const DataError& e) {
        EXPECT_EQ(e.Message(), "cdsItems: Field 'ID' must have a value");
    }
    EXPECT_EQ(ds->State(), dsInsert);
    ds->FieldByName("ID").SetAsInteger(5);
    ds->Post();
    ds->FieldByName("Code").SetReadOnly(true);
    ds->Edit();
    EXPECT_THROW(ds->FieldByName("Code").SetAsString("Y"), DataError);
    ds->Cancel();
    EXPECT_THROW(ds->FieldByName("Code").SetAsString("Y"), DataError) << "browse mode";
    ds->SetReadOnly(true);
    EXPECT_THROW(ds->Edit(), DataError);
    EXPECT_THROW(ds->Append(), DataError);
    EXPECT_THROW(ds->Delete(), DataError);
}

// The columns an edit has not read are answered from the row it started
// from: a required text left null there fails the post, a null test sees
// the row's value, and a value refused at the first write of a column
// leaves the row's value, posted as it was.
TEST(DataSetEditing, AnEditAnswersItsUnreadColumnsFromItsRow)
{
    auto ds = MakeItems();
    Field& name = ds->FieldByName("Name");
    Field& code = ds->FieldByName("Code");
    name.SetRequired(true);
    code.OnValidate = [](Field& f) {
        if (f.AsString() == "BAD")
            throw DataError("bad code");
    };
    ds->Last();   // 4, C4, no name
    ds->Edit();
    ds->FieldByName("Qty").SetAsFloat(5);
    EXPECT_TRUE(name.IsNull());
    EXPECT_THROW(ds->Post(), DataError);
    ds->Cancel();
    ds->First();   // 1, A1, 苹果
    ds->Edit();
    EXPECT_FALSE(name.IsNull());
    EXPECT_THROW(code.SetAsString("BAD"), DataError);
    EXPECT_EQ(code.AsString(), "A1");
    ds->FieldByName("Qty").SetAsFloat(6);
    ds->Post();
    EXPECT_EQ(code.AsString(), "A1");
    EXPECT_EQ(name.AsString(), "苹果");
    const DataPacket delta = ds->Delta();
    ASSERT_EQ(delta.rows.size(), 2u);
    EXPECT_TRUE(delta.rows[1].IsUnassigned(code.Index())) << "the refused write changed nothing";
    EXPECT_EQ(delta.rows[1].Value(ds->FieldByName("Qty").Index()).ToDouble(), 6.0);
}

TEST(DataSetEditing, DeleteKeepsTheCursorOnTheNextRow)
{
    auto ds = MakeItems();
    ds->SetRecNo(2);
    ds->Delete();
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3);
    ds->Last();
    ds->Delete();
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3);
    EXPECT_TRUE(ds->Eof());
    // Deleting while a condition holds, the usual loop.
    auto all = MakeItems();
    all->First();
    while (!all->Eof()) {
        if (all->FieldByName("Flag").AsBoolean())
            all->Delete();
        else
            all->Next();
    }
    EXPECT_EQ(Column(*all, "ID"), QStringList({"2", "4"}));
}

// An edit works on the row as it was at Edit: what another cursor posts to
// the record meanwhile is neither seen nor kept, the written columns (a
// text, a number, a cleared one) replace those of that row, and a post
// that wrote nothing leaves the row's values as they were.
TEST(DataSetEditing, AnEditPostsTheRowAsItWasAtEditWithItsChanges)
{
    auto ds = MakeItems();
    ClientDataSet clone;
    clone.CloneCursor(*ds, true);
    ds->First();
    ds->Edit();
    ds->FieldByName("Code").SetAsString("X1");
    ds->FieldByName("Qty").SetAsFloat(7.25);
    ds->FieldByName("Day").Clear();
    clone.First();
    clone.Edit();
    clone.FieldByName("Name").SetAsString("from the clone");
    clone.FieldByName("Amount").SetValue(Currency::FromInteger(99));
    clone.Post();
    EXPECT_EQ(ds->FieldByName("Name").AsString(), "苹果");
    ds->Post();
    ds->First();
    clone.First();
    for (ClientDataSet* view : {ds.get(), &clone}) {
        EXPECT_EQ(view->FieldByName("Code").AsString(), "X1");
        EXPECT_EQ(view->FieldByName("Qty").AsFloat(), 7.25);
        EXPECT_TRUE(view->FieldByName("Day").IsNull());
        EXPECT_EQ(view->FieldByName("Name").AsString(), "苹果");
        EXPECT_EQ(view->FieldByName("Amount").AsCurrency(), Currency::FromInteger(10));
        EXPECT_TRUE(view->FieldByName("Flag").AsBoolean());
    }
    ds->Next();
    ds->Edit();
    ds->Post();
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "B2");
    EXPECT_EQ(ds->FieldByName("Name").AsString(), "pear");
    EXPECT_EQ(ds->FieldByName("Day").AsDateTime(), DateTime::FromDate(QDate(2013, 2, 5)));
}

// A post of a wide row takes exactly the columns its edit wrote, wherever
// they fall among the row's marks (read eight at a time): the first and last
// column, both sides of a word's edge, a column only read, none, all. Each
// edit starts from the row the last one posted.
TEST(DataSetEditing, APostOfAWideRowTakesTheColumnsItsEditWrote)
{
    constexpr int Columns = 21;
    ClientDataSet ds;
    for (int c = 0; c < Columns; ++c) {
        if (c % 2)
            ds.GetFieldDefs().Add(QStringLiteral("C%1").arg(c), FieldType::Integer);
        else
            ds.GetFieldDefs().Add(QStringLiteral("C%1").arg(c), FieldType::String, 12);
    }
    ds.CreateDataSet();
    ds.Append();
    for (int c = 0; c < Columns; ++c)
        ds.Fields(c).SetValue(c % 2 ? Variant(c) : Variant(QString::number(c)));
    ds.Post();
    std::vector<Variant> expected;
    for (int c = 0; c < Columns; ++c)
        expected.push_back(ds.Fields(c).Value());
    const std::vector<std::vector<int>> edits = {{0}, {7, 8}, {15, 16, 20}, {}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    int round = 0;
    for (const std::vector<int>& written : edits) {
        ++round;
        ds.Edit();
        ds.Fields(1).Value();   // read, not written
        ds.Fields(Columns - 2).Value();
        for (int c : written) {
            const Variant value = c % 2 ? Variant(1000 * round + c) : Variant(QStringLiteral("r%1c%2").arg(round).arg(c));
            ds.Fields(c).SetValue(value);
            expected[size_t(c)] = value;
        }
        ds.Post();
        for (int c = 0; c < Columns; ++c)
            EXPECT_EQ(ds.Fields(c).AsString(), expected[size_t(c)].ToString()) << "edit " << round << ", column " << c;
    }
    // Every column written in one edit.
    ds.Edit();
    for (int c = 0; c < Columns; ++c)
        ds.Fields(c).Clear();
    ds.Fields(0).SetValue(Variant(QStringLiteral("only")));
    ds.Post();
    EXPECT_EQ(ds.Fields(0).AsString(), "only");
    for (int c = 1; c < Columns; ++c)
        EXPECT_TRUE(ds.Fields(c).IsNull()) << "column " << c;
}

// Inside AfterPost a handler learns which fields the post's edit set (the
// same value again counts); an inserted row sets every field, and outside
// AfterPost every field counts as set. A post
// of the same dataset inside AfterPost answers for its own edit, and the
// outer handler's answers come back after it.
TEST(DataSetEditing, AfterPostTellsWhichFieldsThePostSet)
{
    auto ds = MakeItems();
    QStringList seen;
    std::function<void()> inside;
    ds->AfterPost = [&](ClientDataSet& d) {
        QString set;
        for (const char* name : {"Code", "Name", "Qty"})
            set += d.PostWrote(d.FieldByName(QLatin1String(name))) ? u'1' : u'0';
        seen << set;
        if (inside)
            std::exchange(inside, nullptr)();
    };
    const auto post = [&](const std::function<void()>& change) {
        ds->Edit();
        change();
        ds->Post();
        return seen.takeFirst();
    };
    ds->First();
    EXPECT_EQ(post([&] { ds->FieldByName("Code").SetAsString("X1"); }), "100");
    EXPECT_EQ(post([&] { ds->FieldByName("Name").SetAsString(ds->FieldByName("Name").AsString()); }), "010")
        << "the same value again counts as set";
    EXPECT_EQ(post([&] { ds->FieldByName("Qty").Clear(); }), "001");
    EXPECT_EQ(post([] {}), "000") << "an edit posted unchanged sets nothing";
    ds->Append();
    ds->FieldByName("ID").SetAsInteger(50);
    ds->Post();
    EXPECT_EQ(seen.takeFirst(), "111") << "an inserted row sets every field";
    EXPECT_TRUE(ds->PostWrote(ds->FieldByName("Code"))) << "outside AfterPost";

    // A post of the same dataset inside the handler, then the outer answers.
    QString outerAfter;
    ds->First();
    ds->Edit();
    ds->FieldByName("Code").SetAsString("X2");
    inside = [&] {
        ds->Next();
        ds->Edit();
        ds->FieldByName("Qty").SetAsFloat(3);
        ds->Post();
        outerAfter = QString(ds->PostWrote(ds->FieldByName("Code")) ? u'1' : u'0');
        outerAfter += ds->PostWrote(ds->FieldByName("Qty")) ? u'1' : u'0';
    };
    ds->Post();
    EXPECT_EQ(seen, QStringList({"100", "001"}));
    EXPECT_EQ(outerAfter, "10");
}

TEST(DataSetEditing, FieldValuesAndFieldEvents)
{
    auto ds = MakeItems();
    QStringList seen;
    Field& code = ds->FieldByName("Code");
    code.OnValidate = [&](Field& f) {
        seen.append("validate:" + f.AsString());
        if (f.AsString() == "BAD")
            throw DataError("bad code");
    };
    code.OnChange = [&](Field& f) { seen.append("change:" + f.AsString()); };
    ds->Edit();
    code.SetAsString("OK");
    EXPECT_THROW(code.SetAsString("BAD"), DataError);
    EXPECT_EQ(code.AsString(), "OK") << "a refused value is not stored";
    EXPECT_EQ(seen, QStringList({"validate:OK", "change:OK", "validate:BAD"}));
    ds->SetFieldValues("Name;Qty", VariantArray{"n", 7});
    ds->Post();
    const VariantArray v = ds->FieldValues("Code;Name;Qty").ToArray();
    EXPECT_EQ(v[0].ToString(), "OK");
    EXPECT_EQ(v[1].ToString(), "n");
    EXPECT_EQ(v[2].ToDouble(), 7.0);
    EXPECT_EQ(ds->FieldValues("ID").ToInt(), 1);
}

TEST(DataSetFields, CalculatedAndLookupFields)
{
    ClientDataSet units(QStringLiteral("cdsUnits"));
    units.GetFieldDefs().Add("Code", FieldType::String, 10);
    units.GetFieldDefs().Add("Title", FieldType::WideString, 20);
    units.CreateDataSet();
    units.AppendRecord({"A1", "个"});
    units.AppendRecord({"B2", "箱"});

    ClientDataSet ds(QStringLiteral("cdsItems"));
    DefineItems(ds);
    Field& total = ds.AddCalculatedField("Total", FieldType::Float);
    Field& unit = ds.AddLookupField("Unit", FieldType::WideString, 20, "Code", &units, "Code", "Title");
    int calcRuns = 0;
    ds.OnCalcFields = [&](ClientDataSet& d) {
        ++calcRuns;
        EXPECT_EQ(d.State(), dsCalcFields);
        d.FieldByName("Total").SetAsFloat(d.FieldByName("Qty").AsFloat() * 2);
    };
    ds.CreateDataSet();
    FillItems(ds);
    ds.First();
    EXPECT_EQ(ds.FieldCount(), 9);
    EXPECT_EQ(total.AsFloat(), 3.0);
    EXPECT_EQ(unit.AsString(), "个");
    const int runs = calcRuns;
    EXPECT_EQ(total.AsFloat(), 3.0);
    EXPECT_EQ(calcRuns, runs) << "calculated once per record";
    ds.Next();
    EXPECT_EQ(unit.AsString(), "箱");
    ds.Next();
    EXPECT_TRUE(unit.IsNull());
    EXPECT_THROW(total.SetAsFloat(1), DataError);
    // While editing, the calculated values follow the edit buffer.
    ds.Edit();
    ds.FieldByName("Qty").SetAsFloat(10);
    EXPECT_EQ(total.AsFloat(), 20.0);
    ds.Cancel();
    EXPECT_EQ(ds.ValueAt(0, total.Index()).ToDouble(), 3.0);
    EXPECT_EQ(ds.ValueAt(1, unit.Index()).ToString(), "箱");
    EXPECT_EQ(total.AsFloat(), 6.0) << "reading another row leaves the current one";
    // Persistent fields keep their events across Close and Open.
    ds.Close();
    EXPECT_EQ(ds.FieldCount(), 2);
    ds.CreateDataSet();
    EXPECT_EQ(&ds.FieldByName("Total"), &total);
}

// A text read as a value is the caller's own string, whether or not it is
// the one the last read of its column gave: texts of the same length read
// in turn, the caller's copy changed, the row edited and the rows reloaded
// leave every other read as the rows hold it.
TEST(DataSetCursor, TextReadsAreTheRowsTexts)
{
    auto ds = MakeItems();
    EXPECT_EQ(Column(*ds, "Code"), QStringList({"A1", "B2", "a3", "C4"}));
    EXPECT_EQ(Column(*ds, "Code"), QStringList({"A1", "B2", "a3", "C4"})) << "read again";
    ds->First();
    QString mine = ds->FieldByName("Code").AsString();
    mine[0] = u'X';
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "A1");
    ds->Edit();
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "A1") << "in the edit, not yet read there";
    ds->FieldByName("Code").SetAsString("A2");
    ds->Post();
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "A2");
    const Variant kept = ds->FieldByName("Code").Value();
    ds->SetData(MakeItems()->Data());
    ds->First();
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "A1");
    EXPECT_EQ(kept.ToString(), "A2");
    EXPECT_EQ(mine, "X1");
}

// TextViewAt reads a text column as ValueAt does, without a copy: the rows
// of the current view, the pending edit's values in the edited row (also
// those it has not written), a null view for a null value; other columns
// and rows outside the view are refused.
TEST(DataSetCursor, TextViewAtReadsWhatValueAtReads)
{
    auto ds = MakeItems();
    ds->SetFilter("ID > 1");
    ds->SetFiltered(true);   // the view: 2, 3, 4
    const int code = ds->FieldByName("Code").Index();
    const int name = ds->FieldByName("Name").Index();
    for (int r = 0; r < ds->RecordCount(); ++r) {
        for (int f : {code, name}) {
            const Variant v = ds->ValueAt(r, f);
            EXPECT_EQ(ds->TextViewAt(r, f).toString(), v.IsNull() ? QString() : v.ToString()) << r << ' ' << f;
        }
    }
    EXPECT_TRUE(ds->TextViewAt(2, name).isNull());
    ds->First();
    ds->Edit();
    ds->FieldByName("Name").SetAsString(QStringLiteral("梨"));
    EXPECT_EQ(ds->TextViewAt(0, name), u"梨");
    EXPECT_EQ(ds->TextViewAt(0, code), u"B2");
    EXPECT_EQ(ds->TextViewAt(1, name), u"Apple");
    ds->FieldByName("Name").Clear();
    EXPECT_TRUE(ds->TextViewAt(0, name).isNull());
    ds->Cancel();
    EXPECT_EQ(ds->TextViewAt(0, name), u"pear");
    EXPECT_THROW(ds->TextViewAt(0, ds->FieldByName("ID").Index()), DataError);
    EXPECT_THROW(ds->TextViewAt(3, code), RangeError);
    EXPECT_THROW(ds->TextViewAt(-1, code), RangeError);
}

// The views of a column over the whole view are what TextViewAt gives row by
// row: in view order, a null as a null view, the pending edit's value on its
// row; a column that is no stored text fails alike.
TEST(DataSetCursor, TextViewsAtReadsWhatTextViewAtReads)
{
    auto ds = MakeItems();
    ds->SetFilter("ID > 1");
    ds->SetFiltered(true);
    const int name = ds->FieldByName("Name").Index();
    std::vector<QStringView> views{u"old"};
    const auto same = [&] {
        ds->TextViewsAt(name, views);
        ASSERT_EQ(int(views.size()), ds->RecordCount());
        for (int r = 0; r < ds->RecordCount(); ++r) {
            EXPECT_EQ(views[size_t(r)], ds->TextViewAt(r, name)) << r;
            EXPECT_EQ(views[size_t(r)].isNull(), ds->TextViewAt(r, name).isNull()) << r;
        }
    };
    same();
    EXPECT_TRUE(views[2].isNull());
    ds->SetRecNo(2);
    ds->Edit();
    ds->FieldByName("Name").SetAsString(QStringLiteral("梨"));
    same();
    EXPECT_EQ(views[1], u"梨");
    ds->Cancel();
    ds->SetFiltered(false);
    same();
    EXPECT_EQ(int(views.size()), 4);
    EXPECT_THROW(ds->TextViewsAt(ds->FieldByName("ID").Index(), views), DataError);
}

TEST(DataSetListeners, SeeChangesAndBatchWhileDisabled)
{
    auto ds = MakeItems();
    Recorder r;
    ds->AddListener(&r);
    ds->Next();
    ds->Edit();
    ds->FieldByName("Code").SetAsString("Q");
    ds->Post();
    ds->Append();
    ds->FieldByName("ID").SetAsInteger(7);
    ds->Post();
    ds->Delete();
    EXPECT_EQ(r.events, QStringList({"Scrolled:2", "State:2", "Field:1", "Update:0", "State:1", "Record:2",
                                     "State:3", "Field:0", "Update:0", "State:1", "Inserted:5", "Deleted:5"}));
    r.events.clear();
    ds->DisableControls();
    ds->DisableControls();
    EXPECT_TRUE(ds->ControlsDisabled());
    ds->First();
    ds->Next();
    ds->EnableControls();
    EXPECT_TRUE(r.events.isEmpty());
    ds->EnableControls();
    EXPECT_FALSE(ds->ControlsDisabled());
    EXPECT_EQ(r.events, QStringList({"Changed:0"}));
    r.events.clear();
    ds->RemoveListener(&r);
    ds->First();
    EXPECT_TRUE(r.events.isEmpty());
    ds->AddListener(&r);
    ds.reset();
    EXPECT_EQ(r.events, QStringList({"Destroyed:0"}));
}

TEST(DataSetFilter, FilterTextOptionsAndOnFilterRecord)
{
    auto ds = MakeItems();
    struct Case {
        const char* filter;
        unsigned options;
        QStringList ids;
    } cases[] = {
        {"Flag = True", 0, {"1", "3"}},
        {"(Flag = True OR ID = 2) and (Qty > 1.5)", 0, {"2", "3"}},
        {"Name = null", 0, {"4"}},
        {"Name <> NULL and Name <> ''", 0, {"1", "2", "3"}},
        {"Code Like 'A%'", 0, {"1"}},
        {"Code Like 'A%'", foCaseInsensitive, {"1", "3"}},
        {"Day >= '2013-02-01'", 0, {"2", "3"}},
        {"Upper(Code) = 'A3'", 0, {"3"}},
        {"", 0, {"1", "2", "3", "4"}},
        {"Code Like 'A%'", foCaseInsensitive, {"1", "3"}},   // texts parsed before, again
        {"Flag = True", 0, {"1", "3"}},
    };
    for (const Case& c : cases) {
        ds->SetFilterOptions(c.options);
        ds->SetFilter(QString::fromLatin1(c.filter));
        ds->SetFiltered(true);
        EXPECT_EQ(Column(*ds, "ID"), c.ids) << c.filter;
        EXPECT_EQ(ds->RecordCount(), c.ids.size()) << c.filter;
        ds->SetFiltered(false);
    }
    // A filtered view follows edits; a bad filter is refused and the old one kept.
    ds->SetFilterOptions(0);
    ds->SetFilter("Flag = True");
    ds->SetFiltered(true);
    ds->First();
    ds->Edit();
    ds->FieldByName("Flag").SetAsBoolean(false);
    ds->Post();
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"3"}));
    ds->Append();
    ds->FieldByName("ID").SetAsInteger(7);
    ds->FieldByName("Flag").SetAsBoolean(true);
    ds->Post();
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"3", "7"}));
    EXPECT_THROW(ds->SetFilter("Flag = = True"), FormatError);
    EXPECT_THROW(ds->SetFilter("NoSuchField = 1"), FormatError);
    EXPECT_EQ(ds->Filter(), "Flag = True");
    EXPECT_EQ(ds->RecordCount(), 2);

    // OnFilterRecord sees each row through the fields.
    ds->SetFiltered(false);
    ds->OnFilterRecord = [](ClientDataSet& d, bool& accept) {
        EXPECT_EQ(d.State(), dsFilter);
        accept = d.FieldByName("ID").AsInteger() % 2 == 0;
    };
    ds->SetFilter("");
    ds->SetFiltered(true);
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"2", "4"}));
    ds->SetFiltered(false);
    EXPECT_EQ(ds->RecordCount(), 5);
}

// A dataset closed and opened again on a packet of the same fields has
// fields as a first open gives them: what was set on a field (a label, a
// flag, a handler) is gone, the values are the new packet's, and a packet
// of other field types gets fields and filters of its own types.
// They are the same Field objects, so a pointer held over the Close stays
// valid.
TEST(DataSetFields, ReopenedOnTheSameFieldsTheyAreAsNew)
{
    auto ds = MakeItems();
    DataPacket packet = ds->Data();
    packet.fields[1].attributes.Set("FIELDPROPS", QStringLiteral("DisplayLabel=编码\nDisplayWidth=12"));
    int changes = 0;
    const Field* held = nullptr;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ds->Close();
        ds->SetData(packet);
        Field& code = ds->FieldByName("Code");
        if (held) {
            EXPECT_EQ(&code, held);
        }
        held = &code;
        EXPECT_EQ(code.DisplayLabel(), "编码");
        EXPECT_EQ(code.DisplayWidth(), 12);
        EXPECT_EQ(code.Index(), 1);
        EXPECT_FALSE(code.ReadOnly());
        EXPECT_TRUE(code.Visible());
        EXPECT_FALSE(code.OnChange);
        EXPECT_EQ(Column(*ds, "Code"), QStringList({"A1", "B2", "a3", "C4"}));
        ds->Edit();
        code.SetAsString("Z9");
        ds->Post();
        EXPECT_EQ(ds->FieldByName("Code").AsString(), "Z9");
        if (round == 1) {
            code.SetDisplayLabel("代码");
            code.SetDisplayWidth(3);
            code.SetReadOnly(true);
            code.SetProviderFlags(pfInKey);
            code.OnChange = [&](Field&) { ++changes; };
        }
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(ds->FieldByName("Code").ProviderFlags(), packet.fields[1].provFlags);

    ClientDataSet numbers;
    numbers.GetFieldDefs().Add(QStringLiteral("ID"), FieldType::Integer, 0, true);
    numbers.GetFieldDefs().Add(QStringLiteral("Code"), FieldType::Integer);
    numbers.CreateDataSet();
    numbers.AppendRecord({1, 5});
    numbers.AppendRecord({2, 10});
    ds->SetFilter("Code > '5'");
    ds->SetFiltered(true);
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"1", "2", "3", "4"}));   // as texts: letters after digits
    ds->Close();
    ds->SetData(numbers.Data());
    EXPECT_EQ(ds->FieldByName("Code").DataType(), FieldType::Integer);
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"2"}));   // as numbers: 10
}

// Rows made one by one past the sizes of the record chunks (which grow
// from a few records to a few hundred), some deleted and made again in
// their place, each keep their own values and bookmark.
TEST(DataSetRows, RowsMadeOneByOneKeepTheirValuesAcrossChunks)
{
    ClientDataSet ds;
    ds.GetFieldDefs().Add(QStringLiteral("ID"), FieldType::Integer);
    ds.GetFieldDefs().Add(QStringLiteral("Name"), FieldType::String, 12);
    ds.CreateDataSet();
    constexpr int Rows = 600;
    std::vector<Bookmark> marks;
    for (int i = 0; i < Rows; ++i) {
        ds.AppendRecord({i, QStringLiteral("n%1").arg(i)});
        marks.push_back(ds.GetBookmark());
    }
    for (int i = 0; i < Rows; i += 3) {
        ds.GotoBookmark(marks[size_t(i)]);
        ds.Delete();
    }
    for (int i = 0; i < Rows; i += 3) {
        ds.AppendRecord({Rows + i, QStringLiteral("m%1").arg(i)});
        marks[size_t(i)] = ds.GetBookmark();
    }
    ASSERT_EQ(ds.RecordCount(), Rows);
    std::set<std::uint32_t> ids;
    for (int i = 0; i < Rows; ++i) {
        ds.GotoBookmark(marks[size_t(i)]);
        const bool remade = i % 3 == 0;
        EXPECT_EQ(ds.FieldByName("ID").AsInteger(), remade ? Rows + i : i) << i;
        EXPECT_EQ(ds.FieldByName("Name").AsString(), (remade ? QStringLiteral("m%1") : QStringLiteral("n%1")).arg(i)) << i;
        EXPECT_TRUE(ids.insert(marks[size_t(i)].id).second) << i;
    }
}

// A dataset reopened from a snapshot of itself (the posting engine's empty
// voucher datasets, once a posting) takes its fields back as they are
// while nothing was set on them since they were built. Each way a field
// can change since, while open or while closed, makes that reopen set the
// field back to its column; while open, the delta describes the column by
// the changed field.
TEST(DataSetFields, AReopenFromASnapshotSetsBackAFieldChangedSince)
{
    struct Case {
        const char* name;
        bool whileClosed;
        std::function<void(Field& code, Field& other)> change;
        // The delta's description of the column reflects the change.
        std::function<bool(const FieldDesc&)> described;
    };
    const std::vector<Case> cases = {
        {"label", false, [](Field& f, Field&) { f.SetDisplayLabel("代码"); }, nullptr},
        {"label while closed", true, [](Field& f, Field&) { f.SetDisplayLabel("代码"); }, nullptr},
        {"visible", false, [](Field& f, Field&) { f.SetVisible(false); }, nullptr},
        {"read only", false, [](Field& f, Field&) { f.SetReadOnly(true); }, [](const FieldDesc& d) { return d.readOnly; }},
        {"required", false, [](Field& f, Field&) { f.SetRequired(true); }, [](const FieldDesc& d) { return d.required; }},
        {"provider flags", false, [](Field& f, Field&) { f.SetProviderFlags(pfInKey); },
         [](const FieldDesc& d) { return d.provFlags == pfInKey; }},
        {"origin", false, [](Field& f, Field&) { f.SetOrigin("T_ITEMS.Code"); },
         [](const FieldDesc& d) { return d.origin == "T_ITEMS.Code"; }},
        {"attribute", false, [](Field& f, Field&) { f.Attributes().Set("SERVER_CALC", true); },
         [](const FieldDesc& d) { return d.attributes.Contains("SERVER_CALC"); }},
        {"attribute while closed", true, [](Field& f, Field&) { f.Attributes().Set("SERVER_CALC", true); }, nullptr},
        {"event", false, [](Field& f, Field&) { f.OnChange = [](Field&) {}; }, nullptr},
        {"event while closed", true, [](Field& f, Field&) { f.OnSetText = [](Field&, const QString&) {}; }, nullptr},
        {"event of another field", false,
         [](Field& f, Field& other) {
             other.OnGetText = [](Field&, QString& text, bool) { text = "x"; };
             f.OnGetText = other.OnGetText;
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ds = MakeItems();
        const DataSetSnapshot snapshot = ds->TakeSnapshot();
        ds->Close();
        ds->RestoreSnapshot(snapshot);
        Field* code = &ds->FieldByName("Code");
        Field* other = &ds->FieldByName("Name");
        const FieldDesc column = ds->Delta().fields[code->Index()];
        const std::uint64_t built = ds->FieldsGeneration();
        // Untouched: the same fields under the same generation.
        ds->Close();
        ds->RestoreSnapshot(snapshot);
        ASSERT_EQ(&ds->FieldByName("Code"), code);
        ASSERT_EQ(ds->FieldsGeneration(), built);

        if (c.whileClosed)
            ds->Close();
        c.change(*code, *other);
        if (!c.whileClosed) {
            const FieldDesc now = ds->Delta().fields[code->Index()];
            if (c.described)
                EXPECT_TRUE(c.described(now));
            else
                EXPECT_EQ(now, column);
            ds->Close();
        }
        ds->RestoreSnapshot(snapshot);
        Field& f = ds->FieldByName("Code");
        EXPECT_EQ(&f, code);   // the same object, set back
        EXPECT_EQ(f.Index(), 1);
        EXPECT_EQ(f.DisplayLabel(), "Code");
        EXPECT_TRUE(f.Visible());
        EXPECT_FALSE(f.ReadOnly());
        EXPECT_FALSE(f.Required());
        EXPECT_FALSE(f.OnChange || f.OnValidate || f.OnGetText || f.OnSetText);
        EXPECT_FALSE(ds->FieldByName("Name").OnGetText);
        EXPECT_EQ(ds->Delta().fields[1], column);
        EXPECT_EQ(f.Origin(), column.origin);
        EXPECT_EQ(f.Attributes(), column.attributes);
        EXPECT_EQ(f.ProviderFlags(), column.provFlags);
        EXPECT_EQ(Column(*ds, "Code"), QStringList({"A1", "B2", "a3", "C4"}));
    }
}

// A reopen that takes every field of the Close again gives back their
// generation (pointers and parsed filters looked up under it hold); the
// Close itself, a field added meanwhile and other columns each give a
// generation never seen before.
TEST(DataSetFields, AReopenOnTheSameFieldsGivesBackTheirGeneration)
{
    auto ds = MakeItems();
    const DataPacket packet = ds->Data();
    std::set<std::uint64_t> seen;
    const auto fresh = [&](const char* step) {
        EXPECT_TRUE(seen.insert(ds->FieldsGeneration()).second) << step;
        for (std::uint64_t g : seen)
            EXPECT_LE(g, ds->FieldsGeneration()) << step;
    };
    fresh("built");
    const std::uint64_t built = ds->FieldsGeneration();
    ds->SetFilter("Code = 'B2'");
    ds->SetFiltered(true);
    ds->Close();
    fresh("closed");
    ds->SetData(packet);
    EXPECT_EQ(ds->FieldsGeneration(), built);
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"2"}));

    ds->Close();
    fresh("closed again");
    ds->AddCalculatedField("Twice", FieldType::Integer);
    ds->SetData(packet);
    fresh("a field added");
    ds->Close();
    ds->SetData(packet);
    EXPECT_NE(ds->FieldsGeneration(), built);

    ClientDataSet numbers;
    numbers.GetFieldDefs().Add(QStringLiteral("ID"), FieldType::Integer, 0, true);
    numbers.GetFieldDefs().Add(QStringLiteral("Code"), FieldType::Integer);
    numbers.CreateDataSet();
    numbers.AppendRecord({1, 5});
    ds->Close();
    fresh("closed a third time");
    ds->SetData(numbers.Data());
    fresh("other columns");
    ds->SetFilter("Code = 5");
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"1"}));
}

// The contents generation changes with every change of the rows a cursor
// shows, also one that leaves as many rows and as many logged changes (a
// reload, an edit of a merged log) or comes through a clone, and stays
// while the cursor only moves.
TEST(DataSetFields, TheContentsGenerationChangesWithTheRowsShownOnly)
{
    struct Case {
        const char* name;
        std::function<void(ClientDataSet&)> change;
    };
    const std::vector<Case> changes{
        {"reloaded with the same rows", [](ClientDataSet& ds) { ds.SetData(ds.Data()); }},
        {"reloaded from its text", [](ClientDataSet& ds) { ds.SetXMLData(ds.XMLData()); }},
        {"a key edited",
         [](ClientDataSet& ds) {
             ds.Edit();
             ds.FieldByName("ID").SetValue(Variant(9));
             ds.Post();
         }},
        {"a row appended", [](ClientDataSet& ds) { ds.AppendRecord({5, "D5"}); }},
        {"a row deleted", [](ClientDataSet& ds) { ds.Delete(); }},
        {"a change undone",
         [](ClientDataSet& ds) {
             ds.Edit();
             ds.FieldByName("Code").SetValue(Variant(QStringLiteral("Z1")));
             ds.Post();
             const std::uint64_t edited = ds.ContentsGeneration();
             ds.UndoLastChange(false);
             EXPECT_NE(ds.ContentsGeneration(), edited) << "undone";
         }},
        {"emptied", [](ClientDataSet& ds) { ds.EmptyDataSet(); }},
        {"filtered",
         [](ClientDataSet& ds) {
             ds.SetFilter("ID > 2");
             ds.SetFiltered(true);
         }},
        {"another index", [](ClientDataSet& ds) { ds.SetIndexFieldNames("Code"); }},
        {"a range",
         [](ClientDataSet& ds) {
             ds.SetIndexFieldNames("ID");
             const std::uint64_t indexed = ds.ContentsGeneration();
             ds.SetRange({2}, {3});
             EXPECT_NE(ds.ContentsGeneration(), indexed) << "the range";
         }},
        {"edited through a clone",
         [](ClientDataSet& ds) {
             ClientDataSet clone;
             clone.CloneCursor(ds, false);
             clone.Last();
             clone.Edit();
             clone.FieldByName("ID").SetValue(Variant(0));
             clone.Post();
         }},
        {"closed", [](ClientDataSet& ds) { ds.Close(); }},
    };
    for (const Case& c : changes) {
        SCOPED_TRACE(c.name);
        auto ds = MakeItems();
        const std::uint64_t before = ds->ContentsGeneration();
        c.change(*ds);
        EXPECT_NE(ds->ContentsGeneration(), before);
    }
    auto ds = MakeItems();
    const std::uint64_t before = ds->ContentsGeneration();
    ds->Last();
    ds->SetRecNo(2);
    ds->Locate("Code", Variant(QStringLiteral("a3")));
    const Bookmark b = ds->GetBookmark();
    ds->First();
    ds->GotoBookmark(b);
    ds->FieldByName("Name").AsString();
    EXPECT_EQ(ds->ContentsGeneration(), before);
}

// A dataset made where another was freed starts at generations the freed
// one never had, before and after it opens: what was kept for the freed
// one (a Field pointer, a row) is never taken for it.
TEST(DataSetFields, ADatasetMadeWhereAnotherWasFreedHasNewGenerations)
{
    std::optional<ClientDataSet> slot;
    std::set<std::uint64_t> seen;
    const auto fresh = [&](const char* step) {
        EXPECT_TRUE(seen.insert(slot->FieldsGeneration()).second) << step << ": fields";
        EXPECT_TRUE(seen.insert(slot->ContentsGeneration()).second) << step << ": contents";
    };
    const ClientDataSet* first = nullptr;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        slot.emplace();
        if (first) {
            ASSERT_EQ(&*slot, first) << "the second dataset is made at the first one's place";
        }
        first = &*slot;
        fresh("made");
        DefineItems(*slot);
        slot->CreateDataSet();
        fresh("created");
        FillItems(*slot);
        slot.reset();
    }
}

// A reopen on a packet where one column comes with another type (a
// computed column typed by its values) keeps the Field objects of the
// other columns; that column gets a field of its new type. Every name is
// found again, in any case, also on the columns after it, and the
// generation is new.
TEST(DataSetFields, AColumnOfAnotherTypeGetsANewFieldTheOthersKeepTheirs)
{
    auto ds = MakeItems();
    DataPacket packet = ds->Data();
    std::vector<const Field*> held;
    for (int i = 0; i < ds->FieldCount(); ++i)
        held.push_back(&ds->Fields(i));
    const std::uint64_t built = ds->FieldsGeneration();
    packet.fields[3].type = FieldType::LargeInt;   // Qty
    for (PacketRow& row : packet.rows) {
        const Variant whole(qint64(row.Value(3).ToDouble()));
        row.Set(3, whole);
    }
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ds->Close();
        ds->SetData(packet);
        EXPECT_NE(ds->FieldsGeneration(), built);
        EXPECT_EQ(ds->FieldByName("qty").DataType(), FieldType::LargeInt);
        EXPECT_EQ(Column(*ds, "QTY"), QStringList({"1", "2", "3", "4"}));
        for (int i = 0; i < ds->FieldCount(); ++i) {
            if (i != 3 || round == 0) {
                EXPECT_EQ(&ds->Fields(i) == held[size_t(i)], i != 3) << i;
            }
            EXPECT_EQ(ds->FindField(ds->Fields(i).FieldName().toLower()), &ds->Fields(i)) << i;
        }
        EXPECT_EQ(Column(*ds, "flag"), QStringList({"True", "False", "True", "False"}));
        held[3] = &ds->Fields(3);
    }
    EXPECT_EQ(ds->FindField("NoSuchField"), nullptr);
}

// A name given as a literal finds the field its text names after every
// change of the fields: columns reordered or gone on a reopen, a field
// added to the closed dataset, and in another case than the field's.
TEST(DataSetFields, ALiteralNameFollowsTheFieldsThroughEveryChange)
{
    auto ds = MakeItems();
    const auto code = [&ds]() { return ds->FindField(QStringLiteral("Code")); };
    const auto name = [&ds]() { return ds->FindField(QStringLiteral("NAME")); };
    ASSERT_NE(code(), nullptr);
    EXPECT_EQ(code()->Index(), 1);
    EXPECT_EQ(name()->FieldName(), "Name");
    EXPECT_EQ(code(), code());

    DataPacket reordered = ds->Data();
    std::swap(reordered.fields[1], reordered.fields[2]);
    for (PacketRow& row : reordered.rows) {
        const Variant moved = row.Value(1);
        row.Set(1, row.Value(2));
        row.Set(2, moved);
    }
    ds->Close();
    EXPECT_EQ(code(), nullptr);
    ds->SetData(reordered);
    EXPECT_EQ(code()->Index(), 2);
    EXPECT_EQ(name()->Index(), 1);
    EXPECT_EQ(code()->AsString(), "A1");

    ClientDataSet numbers;
    numbers.GetFieldDefs().Add(QStringLiteral("ID"), FieldType::Integer, 0, true);
    numbers.GetFieldDefs().Add(QStringLiteral("Qty"), FieldType::Integer);
    numbers.CreateDataSet();
    ds->Close();
    ds->SetData(numbers.Data());
    EXPECT_EQ(code(), nullptr);
    EXPECT_EQ(name(), nullptr);
    ds->Close();
    ds->AddField(QStringLiteral("code"), FieldType::Integer);
    ASSERT_NE(code(), nullptr);
    EXPECT_EQ(code()->FieldName(), "code");
}

TEST(DataSetStructure, EmptyDataSetAndCopyStructure)
{
    auto ds = MakeItems();
    ds->FieldByName("Code").SetDisplayLabel("编码");
    ClientDataSet clone;
    clone.CloneCursor(*ds, true);
    ds->Edit();
    ds->FieldByName("Code").SetAsString("X");
    ds->Post();
    ds->EmptyDataSet();
    EXPECT_EQ(ds->RecordCount(), 0);
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(clone.RecordCount(), 0);
    EXPECT_TRUE(clone.Eof());

    ClientDataSet copy;
    copy.CopyStructure(*ds);
    EXPECT_TRUE(copy.Active());
    EXPECT_EQ(copy.RecordCount(), 0);
    ASSERT_EQ(copy.FieldCount(), ds->FieldCount());
    for (int i = 0; i < copy.FieldCount(); ++i) {
        EXPECT_EQ(copy.Fields(i).FieldName(), ds->Fields(i).FieldName());
        EXPECT_EQ(copy.Fields(i).DataType(), ds->Fields(i).DataType());
        EXPECT_EQ(copy.Fields(i).Size(), ds->Fields(i).Size());
    }
    EXPECT_TRUE(copy.FieldByName("ID").Required());
    copy.AppendRecord({1, "A"});
    EXPECT_EQ(copy.RecordCount(), 1);
    EXPECT_EQ(ds->RecordCount(), 0) << "a copy of the structure shares no rows";
}

// Post and the bulk writes check the required fields as they stand at the
// write: the list they keep follows SetRequired and SetReadOnly, and a
// reopen that takes the fields back (as they are, or set back to their
// columns under the same generation) checks the columns' own flags again.
TEST(DataSetFields, RequiredFieldsAreCheckedAsTheyStandAtTheWrite)
{
    auto ds = MakeItems();   // ID required by its definition
    const DataSetSnapshot snapshot = ds->TakeSnapshot();
    const auto posts = [&](std::initializer_list<std::pair<const char*, Variant>> given) {
        ds->Append();
        for (const auto& [name, value] : given)
            ds->FieldByName(name).SetValue(value);
        try {
            ds->Post();
            return true;
        } catch (const DataError&) {
            ds->Cancel();
            return false;
        }
    };
    const auto reopen = [&] {
        ds->Close();
        ds->RestoreSnapshot(snapshot);
    };
    reopen();
    EXPECT_FALSE(posts({}));
    EXPECT_TRUE(posts({{"ID", 5}}));
    reopen();   // the fields as built, taken back as they are
    EXPECT_FALSE(posts({{"Code", "X"}}));
    ds->FieldByName("ID").SetRequired(false);
    EXPECT_TRUE(posts({}));
    ds->FieldByName("Name").SetRequired(true);
    EXPECT_FALSE(posts({{"ID", 6}}));
    EXPECT_THROW(ds->SetFieldsInRows({&ds->FieldByName("Qty")}, [](int, QList<Variant>& v) {
        v[0] = 1.0;
        return true;
    }),
                 DataError)
        << "a row without a name";
    ds->FieldByName("Name").SetReadOnly(true);
    EXPECT_TRUE(posts({{"ID", 7}})) << "a read-only field is not asked for";
    const std::uint64_t generation = ds->FieldsGeneration();
    reopen();   // the same field objects set back to their columns
    ASSERT_EQ(ds->FieldsGeneration(), generation);
    EXPECT_FALSE(posts({{"Code", "Y"}})) << "ID is required again";
    EXPECT_TRUE(posts({{"ID", 8}})) << "Name is not";
    // Columns of the same names and types whose ID is not required: the
    // fields kept from the Close are built again from them.
    auto other = MakeItems();
    other->FieldByName("ID").SetRequired(false);
    const DataSetSnapshot optional = other->TakeSnapshot();
    reopen();
    EXPECT_FALSE(posts({}));
    ds->Close();
    ds->RestoreSnapshot(optional);
    EXPECT_TRUE(posts({})) << "ID is no longer required";
}
