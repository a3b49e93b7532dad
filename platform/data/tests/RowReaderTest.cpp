// The row reader gives every cell of a dataset's view as ValueAt and
// TextViewAt give it: the view's order and filter, calculated fields, the
// row of a pending edit and the keys of a range being set.

#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/RowReader.h"
#include "platform/data/tests/DataSetTestUtil.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// Every cell of the reader against ValueAt / TextViewAt of the dataset.
void ExpectSameAsValueAt(ClientDataSet& ds)
{
    // The reader is made after the case has set up the dataset. The two count checks end the
    // function on a mismatch, so the loops below stay within both sides.
    const RowReader reader(ds);
    ASSERT_EQ(reader.RowCount(), ds.RecordCount());
    ASSERT_EQ(reader.FieldCount(), ds.FieldCount());
    for (int r = 0; r < reader.RowCount(); ++r) {
        for (int f = 0; f < reader.FieldCount(); ++f) {
            const Variant want = ds.ValueAt(r, f);
            const Variant got = reader.Value(r, f);
            EXPECT_EQ(got.Type(), want.Type()) << "row " << r << " field " << f;
            EXPECT_TRUE(got == want) << "row " << r << " field " << f;
            if (reader.IsText(f)) {
                const QStringView view = reader.Text(r, f);
                const QStringView wantView = ds.TextViewAt(r, f);
                // Checked apart from the text, because a null view and an empty one compare equal.
                EXPECT_EQ(view.isNull(), wantView.isNull()) << "row " << r << " field " << f;
                EXPECT_EQ(view, wantView) << "row " << r << " field " << f;
            }
        }
    }
}

} // namespace

TEST(RowReader, ReadsWhatValueAtReads)
{
    // Every case gets a dataset of its own, so a filter, an open edit or a range from one case
    // cannot reach the next. The calculated field and its handler are in place before the dataset
    // is created and filled.
    auto make = [] {
        auto ds = std::make_unique<ClientDataSet>();
        testutil::DefineItems(*ds);
        ds->AddCalculatedField(QStringLiteral("Twice"), FieldType::Integer);
        // Twice follows from ID, so an ID of 2 gives 4.
        ds->OnCalcFields = [](ClientDataSet& d) {
            d.FieldByName(QStringLiteral("Twice")).SetAsInteger(2 * d.FieldByName(QStringLiteral("ID")).AsInteger());
        };
        ds->CreateDataSet();
        testutil::FillItems(*ds);
        ds->MergeChangeLog();
        return ds;
    };
    {
        auto ds = make();
        const RowReader reader(*ds);
        EXPECT_FALSE(reader.IsText(ds->FieldByName(QStringLiteral("Twice")).Index()));
        EXPECT_TRUE(reader.IsText(ds->FieldByName(QStringLiteral("Name")).Index()));
        // Guards the comparisons below: if the calculated field were empty on both sides, they
        // would agree without testing it.
        EXPECT_FALSE(reader.Value(0, ds->FieldByName(QStringLiteral("Twice")).Index()).IsEmpty());
    }

    struct Case {
        const char* what;
        std::function<void(ClientDataSet&)> set;
    };
    const Case cases[] = {
        {"natural order", [](ClientDataSet&) {}},
        {"an index", [](ClientDataSet& d) { d.SetIndexFieldNames(QStringLiteral("Code")); }},
        {"a filter", [](ClientDataSet& d) {
             d.SetFilter(QStringLiteral("ID > 1"));
             d.SetFiltered(true);
         }},
        {"a pending edit", [](ClientDataSet& d) {
             // The edit is not posted, so the new Name and the Null in Qty exist only in the
             // pending row while the cells are compared.
             d.SetRecNo(2);
             d.Edit();
             d.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("编辑中"));
             d.FieldByName(QStringLiteral("Qty")).SetValue(Variant::Null());
         }},
        {"a range's keys", [](ClientDataSet& d) {
             d.SetIndexFieldNames(QStringLiteral("ID"));
             // The range is started but not applied, so the 2 is set as a key of the range and the
             // comparison runs in that state.
             d.SetRangeStart();
             d.FieldByName(QStringLiteral("ID")).SetAsInteger(2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ds = make();
        c.set(*ds);
        ExpectSameAsValueAt(*ds);
    }
}

// A dataset that was never opened fails when the reader is made; bad rows fail on reading.
TEST(RowReader, FailsAsValueAtFails)
{
    ClientDataSet closed;
    EXPECT_ANY_THROW(RowReader{closed});
    auto ds = testutil::MakeItems();
    const RowReader reader(*ds);
    // Rows count from 0, so 4 and -1 lie just outside a set of four rows.
    EXPECT_THROW(reader.Value(4, 0), RangeError);
    EXPECT_THROW(reader.Value(-1, 0), RangeError);
    // Qty is not a text field, so asking for its text view has to throw.
    EXPECT_ANY_THROW(reader.Text(0, ds->FieldByName(QStringLiteral("Qty")).Index()));
}
