// Indexes, ranges, key search and clones.
#include "DataSetTestUtil.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace testutil;

// Runs each index over the same five rows and compares the order of the IDs. Every case puts its
// own index in force, replacing the one before.
TEST(DataSetIndex, OrdersByFieldNamesAndIndexDefs)
{
    auto ds = MakeItems();
    // Shares its Code with row 2 but has a smaller Qty, which makes ties visible. By Code alone 2
    // stays before 5, and with Qty as second key 5 comes first.
    ds->AppendRecord({5, "B2", "aa", 0.5});
    ds->MergeChangeLog();
    // Options apply to the whole index, while desc and caseIns name single fields of it. With Code
    // ignoring case and Qty descending, "a3" moves up behind "A1", and of the two B2 rows the one
    // with Qty 2.0 precedes the one with 0.5. Equal keys keep their row order even in a descending
    // index, so 2 stays before 5 there.
    struct Case {
        const char* fieldNames;   // IndexFieldNames, or empty to use the def below
        const char* fields;
        const char* desc;
        const char* caseIns;
        unsigned options;
        QStringList ids;
    } cases[] = {
        {"", "", "", "", 0, {"1", "2", "3", "4", "5"}},   // natural order
        {"Code", "", "", "", 0, {"1", "2", "5", "4", "3"}},   // "a3" after upper case
        {"Code;Qty", "", "", "", 0, {"1", "5", "2", "4", "3"}},
        {"Name", "", "", "", 0, {"4", "3", "5", "2", "1"}},   // null first
        {"", "Code", "", "", ixCaseInsensitive, {"1", "3", "2", "5", "4"}},
        {"", "Code", "", "", ixDescending, {"3", "4", "2", "5", "1"}},
        {"", "Code;Qty", "Qty", "Code", 0, {"1", "3", "2", "5", "4"}},
        {"", "Code;Qty", "Qty", "", 0, {"1", "2", "5", "4", "3"}},
    };
    // The definitions pile up in the dataset during the loop, so each needs a name of its own.
    int n = 0;
    for (const Case& c : cases) {
        if (*c.fields) {
            const QString name = QStringLiteral("ix%1").arg(n++);
            // The field lists are filled in through the returned reference before SetIndexName
            // puts the index to use, and the reference is not kept beyond this case.
            IndexDef& def = ds->GetIndexDefs().Add(name, QString::fromLatin1(c.fields), c.options);
            def.DescFields = QString::fromLatin1(c.desc);
            def.CaseInsFields = QString::fromLatin1(c.caseIns);
            ds->SetIndexName(name);
        } else {
            // An empty list of names removes the index and brings back the natural order.
            ds->SetIndexFieldNames(QString::fromLatin1(c.fieldNames));
        }
        EXPECT_EQ(Column(*ds, "ID"), c.ids) << c.fieldNames << " / " << c.fields;
    }
    EXPECT_THROW(ds->SetIndexFieldNames("Nope"), DataError);
    EXPECT_THROW(ds->SetIndexName("Nope"), DataError);
}

// Rows must move to their sorted place on Post, with the cursor staying on the row just posted.
TEST(DataSetIndex, EditsAndInsertsKeepTheOrder)
{
    auto ds = MakeItems();
    ds->SetIndexFieldNames("ID");
    ds->First();
    ds->Edit();
    ds->FieldByName("ID").SetAsInteger(10);
    ds->Post();
    EXPECT_EQ(ds->RecNo(), 4) << "the cursor follows the moved row";
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 10);
    ds->First();
    ds->Insert();
    ds->FieldByName("ID").SetAsInteger(3);
    // The new row has the same key as an existing one and lands after it, at position 3, though it
    // was inserted at the front.
    ds->Post();
    EXPECT_EQ(ds->RecNo(), 3);
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"2", "3", "3", "4", "10"}));
    // Without the index the rows show in their stored order. The row whose ID became 10 is still
    // first there: an edit changes its place in the index only.
    ds->SetIndexFieldNames("");
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"10", "3", "2", "3", "4"})) << "inserted before the then current row";
}

// Checks the key searches on a two-field index, then that Locate finds the same row whether or not
// an index can help it.
TEST(DataSetIndex, FindKeyFindNearestAndIndexedLocate)
{
    auto ds = MakeItems();
    // A key search needs an index and is refused without one.
    EXPECT_THROW(ds->FindKey({1}), DataError);
    ds->SetIndexFieldNames("Code;ID");
    // A key may give fewer values than the index has fields; here only Code is compared.
    EXPECT_TRUE(ds->FindKey({"B2"}));
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 2);
    // The text "3" is converted to the type of the key field, ID being an Integer.
    EXPECT_TRUE(ds->FindKey({"a3", "3"}));
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3);
    // FindKey wants an exact key. When it fails, the cursor stays where it was, on ID 3.
    EXPECT_FALSE(ds->FindKey({"B"}));
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3);
    // Goes to the first key not below the one given. With "zzz", which lies behind all keys, it
    // stops at the last row.
    ds->FindNearest({"B"});
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "B2");
    ds->FindNearest({"zzz"});
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "a3");
    EXPECT_THROW(ds->FindKey({"A1", 1, 2}), DataError);
    // Locate through the index and without it agree.
    for (const char* key : {"A1", "B2", "a3", "C4", "b2", "X"}) {
        ds->SetIndexFieldNames("Code");
        const bool indexed = ds->Locate("Code", key, 0);
        // Must be read before the second Locate, which moves the same cursor. 0 stands for not
        // found, as no row has that ID.
        const int idIndexed = indexed ? ds->FieldByName("ID").AsInteger() : 0;
        ds->SetIndexFieldNames("");
        const bool scanned = ds->Locate("Code", key, 0);
        EXPECT_EQ(indexed, scanned) << key;
        if (scanned) {
            EXPECT_EQ(idIndexed, ds->FieldByName("ID").AsInteger()) << key;
        }
    }
    // Key fields given in another order than the index's, and one key's
    // value as an array of one: the same rows as the scan.
    const struct {
        const char* fields;
        Variant values;
    } keys[] = {{"ID;Code", VariantArray{3, "a3"}}, {"ID;Code", VariantArray{3, "B2"}}, {"Code;ID", VariantArray{"B2", 2}},
                {"Code", VariantArray{"C4"}}, {" Code ", "A1"}};
    // The second pair joins the ID of one row with the Code of another, so neither search may find
    // it. The last one has blanks around the field name, which are ignored.
    for (const auto& k : keys) {
        ds->SetIndexFieldNames("Code;ID");
        const bool indexed = ds->Locate(k.fields, k.values, 0);
        const int idIndexed = indexed ? ds->FieldByName("ID").AsInteger() : 0;
        ds->SetIndexFieldNames("");
        const bool scanned = ds->Locate(k.fields, k.values, 0);
        EXPECT_EQ(indexed, scanned) << k.fields << ' ' << k.values.ToString().toStdString();
        EXPECT_EQ(idIndexed, scanned ? ds->FieldByName("ID").AsInteger() : 0) << k.fields;
    }
    EXPECT_FALSE(ds->Locate("ID;Code", VariantArray{3, "B2"}, 0));
    EXPECT_TRUE(ds->Locate("ID;Code", VariantArray{3, "a3"}, 0));
    ds->GetIndexDefs().Add("ci", "Name", ixCaseInsensitive);
    ds->SetIndexName("ci");
    // With both options "APP" matches the start of "Apple", on an index where the null Name of row
    // 4 sorts ahead of it.
    EXPECT_TRUE(ds->Locate("Name", "APP", loCaseInsensitive | loPartialKey));
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3);
    EXPECT_TRUE(ds->Locate("Name", "PEAR", loCaseInsensitive));
    EXPECT_FALSE(ds->Locate("Name", "PEAR", 0)) << "a case-sensitive search on a case-insensitive index";
}

// Sets ranges by values and through the fields, and checks that rows outside them are hidden and
// not lost.
TEST(DataSetRange, LimitsTheRowsOfTheIndex)
{
    auto ds = MakeItems();
    ds->SetIndexFieldNames("ID");
    // Two values for an index of one field are too many.
    EXPECT_THROW(ds->SetRange({1, 2}, {3, 4}), DataError);
    ds->SetRange({2}, {3});
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"2", "3"}));
    EXPECT_EQ(ds->RecordCount(), 2);
    ds->Append();
    ds->FieldByName("ID").SetAsInteger(9);
    ds->Post();
    EXPECT_EQ(ds->RecordCount(), 2) << "a posted row outside the range is not shown";
    // Brings back all rows, including the one with ID 9 that was posted while the range hid it.
    ds->CancelRange();
    EXPECT_EQ(ds->RecordCount(), 5);
    // Key editing sets the bounds through the fields.
    ds->SetRangeStart();
    EXPECT_EQ(ds->State(), dsSetKey);
    ds->FieldByName("ID").SetAsInteger(3);
    // Switches from the lower bound to the upper, so the next assignment to ID sets the end and
    // leaves the start at 3.
    ds->SetRangeEnd();
    ds->FieldByName("ID").SetAsString("4");
    ds->ApplyRange();
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"3", "4"}));
    // A partial key on a two-field index.
    ds->SetIndexFieldNames("Flag;ID");
    // A bound on Flag alone takes in every ID with that flag. The row with ID 9 has no Flag and so
    // falls outside.
    ds->SetRange({true}, {true});
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"1", "3"}));
    // The bounds may differ in length. The start (false, 3) skips the row with ID 2, whose flag is
    // also false, and the end covers all remaining false rows, leaving ID 4.
    ds->SetRange({false, 3}, {false});
    EXPECT_EQ(Column(*ds, "ID"), QStringList({"4"}));
}

// Clones share the rows and the change log, while cursor, index and filter belong to each dataset.
// The steps build on each other, so the expected counts hold only in this order.
TEST(DataSetClone, SharesRowsWithItsOwnCursorFilterAndIndex)
{
    auto ds = MakeItems();
    ds->SetIndexFieldNames("Code");
    ds->SetRecNo(2);
    ClientDataSet clone(QStringLiteral("cdsClone"));
    // With false the clone takes over the index and the current row of the source; from then on
    // the two move apart freely.
    clone.CloneCursor(*ds, false);
    EXPECT_EQ(clone.IndexFieldNames(), "Code");
    EXPECT_EQ(clone.FieldByName("Code").AsString(), ds->FieldByName("Code").AsString());
    clone.SetIndexFieldNames("ID");
    clone.Last();
    EXPECT_EQ(clone.FieldByName("ID").AsInteger(), 4);
    EXPECT_EQ(ds->RecNo(), 2) << "the source keeps its cursor";

    // A change through the clone shows in the source and goes into the shared log.
    clone.Edit();
    clone.FieldByName("Name").SetAsString("cloned");
    clone.Post();
    EXPECT_TRUE(ds->Locate("ID", 4, 0));
    EXPECT_EQ(ds->FieldByName("Name").AsString(), "cloned");
    EXPECT_EQ(ds->ChangeCount(), 1);
    clone.Append();
    clone.FieldByName("ID").SetAsInteger(8);
    clone.Post();
    EXPECT_EQ(ds->RecordCount(), 5);
    // Deletes through the source while the clone stands on the row with ID 8. That row must remain
    // current for the clone although the one before it disappears.
    ASSERT_TRUE(ds->Locate("ID", 1, 0));
    ds->Delete();
    EXPECT_EQ(clone.RecordCount(), 4);
    EXPECT_EQ(clone.FieldByName("ID").AsInteger(), 8) << "the clone stays on its row";
    ds->First();
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 8) << "no code sorts first";
    ClientDataSet other;
    // Starts on the source's current row, ID 8, so the Delete that follows hits the row appended
    // earlier.
    other.CloneCursor(*ds, false);
    other.Delete();   // an inserted row leaves at once, while the clone stands on it
    EXPECT_EQ(clone.RecordCount(), 3);
    // The edit of row 4 and the deletion of row 1 remain. Row 8 was inserted and deleted within
    // the same log, so it leaves no entry. The two undo calls then bring back the four original
    // rows.
    EXPECT_EQ(ds->ChangeCount(), 2);
    ds->UndoLastChange(false);
    ds->UndoLastChange(false);
    // Bookmarks work across clones.
    clone.Last();
    const Bookmark b = clone.GetBookmark();
    ds->GotoBookmark(b);
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), clone.FieldByName("ID").AsInteger());

    ClientDataSet fresh;
    ds->SetIndexFieldNames("Code");
    // With true the clone starts without the source's index, so its rows appear in natural order.
    fresh.CloneCursor(*ds, true);
    EXPECT_EQ(fresh.IndexFieldNames(), "");
    EXPECT_EQ(Column(fresh, "ID"), QStringList({"1", "2", "3", "4"}));
    ds->Close();
    EXPECT_EQ(clone.RecordCount(), 4) << "the rows live while a clone uses them";
    clone.MergeChangeLog();
    EXPECT_EQ(fresh.ChangeCount(), 0);
}
