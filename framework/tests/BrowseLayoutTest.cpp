// The browse form's layouts through the shell's store, its column rules
// (item captions and custom columns, cost and price rights), its shell
// actions, the voucher and the print hand-over to the printing module.

#include "framework/QXBrowseForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/testplugin/TestForms.h"
#include "controls/forms/QXFrameSettings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"

#include <QVBoxLayout>
#include <memory>

using frameworktest::ErrorOf;
using frameworktest::InProcessPlugin;
using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;
using platform::ui::GridView;
using tallytest::PluginFixture;

namespace {

// A list over rows of its own (no provider): integer fields, the rows given.
class LocalList : public TChildBrowseForm {
public:
    // Builds a form that needs no server: the rows live in a client dataset, the grid gets one
    // column for each field, and the base class is then told of grid, view and dataset, the three
    // things its methods work on.
    LocalList(const QStringList& fields, const QList<QList<Variant>>& rows)
    {
        auto* layout = new QVBoxLayout(this);
        auto* grid = new platform::ui::Grid(this);
        layout->addWidget(grid);
        m_rows = CreateClientDataSet(QStringLiteral("cdsLocal"));
        for (const QString& f : fields)
            m_rows->AddField(f, FieldType::Integer);
        m_rows->CreateDataSet();
        for (const auto& row : rows)
            m_rows->AppendRecord(row);
        // Appended rows count as pending inserts. Merging the log makes them the starting state,
        // so that the list has no changes of its own.
        m_rows->MergeChangeLog();
        // Appending leaves the cursor on the last row; the tests start from the first.
        m_rows->First();
        platform::ui::GridView* view = grid->CreateView();
        view->setObjectName(QStringLiteral("tvLocal"));
        view->SetDataSet(m_rows);
        for (const QString& f : fields)
            view->CreateColumn(f);
        AttachGrid(grid);
        SetGridView(view);
        SetMainDataSet(m_rows);
        // Without this the form would store its columns in the shell when it is destroyed.
        SaveLayouts = false;
    }
    ClientDataSet& Rows() { return *m_rows; }

private:
    ClientDataSet* m_rows = nullptr;
};

struct Env {
    PluginFixture env;
    InProcessPlugin in{*env.shell};

    // The toolbar buttons the form set on the main window since the mark
    // (the base's attachments action left aside).
    QStringList ActionsSince(qsizetype mark) const
    {
        // mark is the number of calls taken before the step under test. mid(7) cuts off "Action ",
        // so "Action sbKJDoc 0 1" becomes "sbKJDoc 0 1".
        QStringList out;
        for (qsizetype i = mark; i < env.frame.calls.size(); ++i)
            if (env.frame.calls[i].startsWith(u"Action sb"))
                out << env.frame.calls[i].mid(7);
        return out;
    }
    std::unique_ptr<TTestBrowseForm> OpenList(const QString& layoutNo = QStringLiteral("0"),
                                              const std::function<void(TTestBrowseForm&)>& before = {})
    {
        // The layout number and the before callback come ahead of PrepareModule, because that is
        // where the layout is restored. A column removed in before is therefore already missing
        // when the saved columns are applied. The caller owns the form, and destroying it saves
        // its layout unless SaveLayouts is off.
        std::unique_ptr<TTestBrowseForm> f(TQXCustomForm::Create<TTestBrowseForm>());
        f->LayoutNo = layoutNo;
        if (before)
            before(*f);
        bool canShow = true;
        f->PrepareModule(canShow);
        return f;
    }
};

// The holder owns the view and the returned pointer only borrows it. A second call with the same
// holder destroys the earlier view.
GridView* ViewWith(const QStringList& fields, std::unique_ptr<GridView>& holder)
{
    holder = std::make_unique<GridView>();
    for (const QString& f : fields)
        holder->CreateColumn(f);
    return holder.get();
}

QStringList Visible(const GridView& view)
{
    // Field names in the order of the columns, so a comparison checks the sequence as well as the
    // visibility.
    QStringList out;
    for (int i = 0; i < view.ColumnCount(); ++i)
        if (view.Columns(i)->Visible())
            out << view.Columns(i)->FieldName();
    return out;
}

} // namespace

TEST(BrowseLayout, ARoundTripThroughTheShellKeepsWidthsVisibilityAndCaptions)
{
    Env e;
    // The key holds the form's class, the view's name and the provider passed to GetLayoutKey. A
    // change to any of these names would no longer find the layouts stored before.
    const QString key = QStringLiteral("9901_TTestBrowseForm_tvMain_QX_TestList");
    {
        auto first = e.OpenList();
        QString made;
        first->GetLayoutKey(first->GridView(), QStringLiteral("QX_TestList"), made);
        ASSERT_EQ(made, key);
        GridView& view = *first->GridView();
        // One change each to width, visibility and caption, so that all three kinds can be
        // followed through the store.
        view.ColumnByFieldName(QStringLiteral("DocNum"))->SetWidth(123);
        view.ColumnByFieldName(QStringLiteral("Qty"))->SetVisible(false);
        view.ColumnByFieldName(QStringLiteral("DocType"))->SetCaption(QStringLiteral("类别"));
    }   // saved when the form goes, under the descendant's key

    QString packet;
    // Reads the store without a form, which shows that the width was really written and not just
    // remembered by the form class.
    e.env.shell->GetViewColumnsPacket(key, QStringLiteral("0"), packet);
    ClientDataSet saved;
    saved.SetXMLData(packet);
    ASSERT_TRUE(saved.Locate(QStringLiteral("ColumnName"), Variant(QStringLiteral("DocNum"))));
    EXPECT_EQ(saved.FieldByName(QStringLiteral("Width")).AsInteger(), 123);

    {
        auto again = e.OpenList();
        GridView& view = *again->GridView();
        EXPECT_EQ(view.ColumnByFieldName(QStringLiteral("DocNum"))->Width(), 123);
        EXPECT_FALSE(view.ColumnByFieldName(QStringLiteral("Qty"))->Visible());
        EXPECT_EQ(view.ColumnByFieldName(QStringLiteral("DocType"))->Caption(), QStringLiteral("类别"));
        // Saved for layout "0" when this form goes. From here on 140 stands for that layout and
        // 123 for the catalogue of the first save, so the widths below tell which of the two was
        // read.
        view.ColumnByFieldName(QStringLiteral("DocNum"))->SetWidth(140);
    }

    // Another layout number has no saved rows: the first show takes the
    // catalogue the first save built, and gains the column the form lacks.
    auto fresh = e.OpenList(QStringLiteral("1"), [](TTestBrowseForm& f) {
        GridView& view = *f.GridView();
        // Taken away before the restore, so its presence below can only come from the catalogue.
        view.RemoveColumn(view.ColumnByFieldName(QStringLiteral("DocType")));
    });
    GridView& view = *fresh->GridView();
    ASSERT_NE(view.ColumnByFieldName(QStringLiteral("DocType")), nullptr);
    EXPECT_EQ(view.ColumnByFieldName(QStringLiteral("DocType"))->Caption(), QStringLiteral("类别"));
    // Still 123 and not 140: the second form's save did not change the catalogue.
    EXPECT_EQ(view.ColumnByFieldName(QStringLiteral("DocNum"))->Width(), 123);
    EXPECT_FALSE(view.ColumnByFieldName(QStringLiteral("Qty"))->Visible());
    // This form lives until the end of the test and would otherwise store a layout "1" then.
    fresh->SaveLayouts = false;

    // Layout "0" kept the second form's width.
    auto last = e.OpenList();
    EXPECT_EQ(last->GridView()->ColumnByFieldName(QStringLiteral("DocNum"))->Width(), 140);
    EXPECT_EQ(e.env.shell->WaitCount(), 0);
}

TEST(BrowseLayout, CostAndPriceColumnsHideOnlyWithTheirTriggerForALimitedUser)
{
    // GrosProfit and GrossBuyPr belong to the cost flag, Price, ItTotal and TaxSum to the price
    // flag, and Qty to neither.
    const QStringList fields{"GrosProfit", "GrossBuyPr", "Price", "ItTotal", "TaxSum", "Qty"};
    // 1 is the user's "禁止显示…" flag: the columns hide; 0 (no limit) shows them.
    const struct {
        // GrosProfit and Price are the triggers: where one is missing, the rest of its group stays
        // visible although the flag is 1. Only the value 1 limits, so the case with 2 and 2 hides
        // nothing.
        QStringList columns;
        int cost, price;
        QStringList visible;
    } cases[] = {
        {fields, 0, 0, fields},
        {fields, 1, 0, {"Price", "ItTotal", "TaxSum", "Qty"}},
        {fields, 0, 1, {"GrosProfit", "GrossBuyPr", "Qty"}},
        {fields, 1, 1, {"Qty"}},
        {fields, 2, 2, fields},
        // Without Price nothing of the price table hides, ItTotal neither.
        {{"ItTotal", "TaxSum", "GrossBuyPr"}, 1, 1, {"ItTotal", "TaxSum", "GrossBuyPr"}},
    };
    for (const auto& c : cases) {
        // A new view for each case, since the method only hides, and columns hidden by one case
        // would stay hidden in the next.
        std::unique_ptr<GridView> holder;
        GridView* view = ViewWith(c.columns, holder);
        TChildBrowseForm::HideCostAndPriceColumns(view, c.cost, c.price);
        EXPECT_EQ(Visible(*view), c.visible) << c.cost << c.price;
    }
    // Nothing is ever shown.
    std::unique_ptr<GridView> holder;
    GridView* view = ViewWith({"Price", "Qty"}, holder);
    // Hidden beforehand, as a user's layout might do; flags of 0 must not bring it back.
    view->ColumnByFieldName(QStringLiteral("Price"))->SetVisible(false);
    TChildBrowseForm::HideCostAndPriceColumns(view, 0, 0);
    EXPECT_EQ(Visible(*view), QStringList{"Qty"});
}

TEST(BrowseLayout, ItemCustomColumnsFollowTheCountsAndTakeTheSetsCaptions)
{
    ClientDataSet captions;
    QStringList names;
    // DefProp and Factor are numbered from 0, PartProp from 1, and the counts further down follow
    // this.
    for (int i = 0; i <= 9; ++i)
        names << QStringLiteral("DefProp%1").arg(i) << QStringLiteral("Factor%1").arg(i);
    for (int i = 1; i <= 20; ++i)
        names << QStringLiteral("PartProp%1").arg(i);
    for (const QString& n : names)
        captions.AddField(n, FieldType::WideString, 20);
    captions.CreateDataSet();
    captions.Append();
    // One row holds all captions, each in the field named like its column. The prefix tells a
    // caption that was taken over from the field name a column starts with.
    for (const QString& n : names)
        captions.FieldByName(n).SetAsString(QStringLiteral("名") + n);
    captions.Post();

    const QStringList columns{"DefProp0", "DefProp1", "DefProp2", "DefProp3", "DefProp9", "Factor0",
                              "Factor1",  "PartProp1", "PartProp2", "PartProp3", "Qty"};
    std::unique_ptr<GridView> holder;
    GridView* view = ViewWith(columns, holder);
    view->ColumnByFieldName(QStringLiteral("DefProp1"))->SetVisible(false);   // stays hidden
    TChildBrowseForm::ItemColumnCounts counts;
    // A count is a number of columns, not a last index: 3 keeps DefProp0 to DefProp2, 1 keeps
    // Factor0, and 2 keeps PartProp1 and PartProp2, since that group starts at 1. DefProp1 is
    // within its count but was hidden before and stays so.
    counts.propCount = 3;
    counts.factorCount = 1;
    counts.fixcolCount = 2;
    TChildBrowseForm::ApplyItemColumns(view, captions, counts, true);
    EXPECT_EQ(Visible(*view), (QStringList{"DefProp0", "DefProp2", "Factor0", "PartProp1", "PartProp2", "Qty"}));
    EXPECT_EQ(view->ColumnByFieldName(QStringLiteral("DefProp2"))->Caption(), QStringLiteral("名DefProp2"));
    // Columns beyond the count get their caption too, although they are hidden.
    EXPECT_EQ(view->ColumnByFieldName(QStringLiteral("DefProp9"))->Caption(), QStringLiteral("名DefProp9"));
    EXPECT_EQ(view->ColumnByFieldName(QStringLiteral("PartProp3"))->Caption(), QStringLiteral("名PartProp3"));

    // A list without a PartProp1 field leaves the PartProp columns alone.
    GridView* other = ViewWith(columns, holder);
    // With true, the count of 2 would hide PartProp3 and rename it, as it did above.
    TChildBrowseForm::ApplyItemColumns(other, captions, counts, false);
    EXPECT_TRUE(other->ColumnByFieldName(QStringLiteral("PartProp3"))->Visible());
    EXPECT_EQ(other->ColumnByFieldName(QStringLiteral("PartProp3"))->Caption(), QStringLiteral("PartProp3"));
}

TEST(BrowseLayout, RestoreAppliesTheAccountSetsCaptionsCountsAndTheSessionsRights)
{
    Env e;
    // This dataset is static and shared, so the count changed below is saved first and written
    // back at the end.
    ClientDataSet& info = *QXDllExport::SysInitInfoData;
    ASSERT_TRUE(info.Active());
    ClientDataSet packet;
    // The PartCustom field holds a whole dataset as XML, and its fields carry the captions under
    // the column names.
    packet.SetXMLData(info.FieldByName(QStringLiteral("PartCustom")).AsString());
    ASSERT_TRUE(packet.Active());
    const Variant savedCount = info.FieldByName(QStringLiteral("PartPropCount")).Value();
    info.Edit();
    info.FieldByName(QStringLiteral("PartPropCount")).SetAsInteger(3);
    info.Post();

    // No rows are needed, since the restore works on columns. With the count set to 3, DefProp0
    // and DefProp2 stay and DefProp3 is the first one hidden.
    LocalList f({"PartCode", "ItDesc", "DefProp0", "DefProp2", "DefProp3", "Price", "ItTotal", "GrossBuyPr"}, {});
    f.RestoreLayout(QStringLiteral("0"), true, true);
    GridView& view = *f.GridView();
    EXPECT_EQ(view.ColumnByFieldName(QStringLiteral("PartCode"))->Caption(), QXFrame::PartCodeCaption);
    EXPECT_EQ(view.ColumnByFieldName(QStringLiteral("ItDesc"))->Caption(), QXFrame::PartDescCaption);
    EXPECT_EQ(view.ColumnByFieldName(QStringLiteral("DefProp2"))->Caption(),
              packet.FieldByName(QStringLiteral("DefProp2")).AsString());
    // The test user is limited in neither (both flags 0): prices and costs show.
    EXPECT_EQ(Visible(view),
              (QStringList{"PartCode", "ItDesc", "DefProp0", "DefProp2", "Price", "ItTotal", "GrossBuyPr"}));
    EXPECT_EQ(f.ShowNo, QStringLiteral("0"));

    info.Edit();
    info.FieldByName(QStringLiteral("PartPropCount")).SetValue(savedCount);
    info.Post();
}

TEST(BrowseLayout, TheVoucherButtonAndShowVoucherFollowTheRowsJrnlID)
{
    Env e;
    QStringList opened;
    // Stands in for the main window: it writes down what was asked for and returns 77 as the
    // handle of the opened form.
    e.env.frame.openModule = [&](const QString& code, int parent, const QString& kind, const QString& name,
                                 const Variant& value) {
        opened << QStringLiteral("%1 %2 %3 %4 %5").arg(code).arg(parent).arg(kind, name, value.ToString());
        return 77;
    };
    // The two rows differ in JrnlID, 0 for no voucher and 31 for one, so moving the cursor is
    // enough to switch the button.
    LocalList f({"DocEntry", "JrnlID", "PartID", "BaseEntry"}, {{1, 0, 5, 0}, {2, 31, 5, 0}});
    f.SetObjType(tallytest::TestListObjType);

    qsizetype mark = e.env.frame.calls.size();
    f.UpdateShellActions();
    // sbTarget goes off because this list has no TargetEntry field; the second list below has one
    // and gets no such call. sbKJDoc goes off because of the row's JrnlID of 0, and for the same
    // reason ShowVoucher opens nothing.
    EXPECT_EQ(e.ActionsSince(mark), (QStringList{"sbTarget 0 1", "sbKJDoc 0 1"}));
    f.ShowVoucher();
    EXPECT_TRUE(opened.isEmpty());

    f.Rows().Next();
    mark = e.env.frame.calls.size();
    f.UpdateShellActions();
    EXPECT_TRUE(e.ActionsSince(mark).contains(QStringLiteral("sbKJDoc 1 1")));
    f.ShowVoucher();
    // The row's JrnlID of 31 is passed as the DocEntry of the voucher module, with the list's
    // handle as parent.
    EXPECT_EQ(opened, QStringList{QStringLiteral("%1 %2 O DocEntry 31")
                                      .arg(QXDllExport::ObjTypeToModuleCode(2101))
                                      .arg(f.Handle())});

    // A list without JrnlID or PartID, of a finance object type.
    LocalList plain({"DocEntry", "TargetEntry", "BaseEntry"}, {{1, 0, 0}});
    plain.SetObjType(2101);
    mark = e.env.frame.calls.size();
    plain.UpdateShellActions();
    EXPECT_EQ(e.ActionsSince(mark), (QStringList{"sbDemandList 0 1", "sbPartQuery 0 1",
                                                 "sbLastPrice 0 1", "sbKJDoc 0 1"}));
    plain.ShowVoucher();
    // Still the one call from before: without a JrnlID field ShowVoucher does nothing.
    EXPECT_EQ(opened.size(), 1);

    // Nothing while the form closes.
    plain.SetClosing(true);
    mark = e.env.frame.calls.size();
    plain.UpdateShellActions();
    EXPECT_TRUE(e.ActionsSince(mark).isEmpty());
}

TEST(BrowseLayout, PrintHandsTheRowsWithoutChangeLogAndTheListKeepsItsEdits)
{
    Env e;
    auto f = e.OpenList();
    f->SaveLayouts = false;
    QStringList opened, params;
    QMap<QString, Variant> values;
    // Steers the replaced openModule, which captures it by reference: a positive value is the
    // handle of the opened form, -1 means that it did not open, and 0 makes the call throw.
    int answer = 4242;
    e.env.frame.openModule = [&](const QString& code, int parent, const QString& kind, const QString& name,
                                 const Variant& value) {
        opened << QStringLiteral("%1 %2 %3 %4 %5").arg(code).arg(parent).arg(kind, name, value.ToString());
        if (answer == 0)
            throw platform::Error(QStringLiteral("模块代码 PRTB 不存在。"));
        return answer;
    };
    e.env.frame.setFormParams = [&](int handle, const QString& kind, const QString& name, const Variant& value) {
        params << QStringLiteral("%1 %2 %3").arg(handle).arg(kind, name);
        // Keeps the last value under each name, while params keeps the sequence of the calls.
        values.insert(name, value);
    };
    ClientDataSet& list = *f->List();
    list.First();
    list.Edit();
    list.FieldByName(QStringLiteral("Qty")).SetAsInteger(99);
    // Posted but not applied, so the new Qty exists only in the list's change log, while the
    // server still has the old one.
    list.Post();

    f->Print();
    EXPECT_EQ(opened, QStringList{QStringLiteral("PRTB %1 O 测试单 9901").arg(f->Handle())});
    EXPECT_EQ(params, (QStringList{"4242 D DATA", "4242 R KeyFieldName"}));
    EXPECT_EQ(values.value(QStringLiteral("KeyFieldName")).ToString(), QStringLiteral("DocEntry"));
    ClientDataSet printed;
    printed.SetData(values.value(QStringLiteral("DATA")).ToBytes());
    // The printed rows carry the edit, Qty 99, as plain data. No change log goes along, so the
    // printing form sees four ordinary rows.
    EXPECT_EQ(printed.ChangeCount(), 0);
    EXPECT_EQ(printed.RecordCount(), 4);
    ASSERT_TRUE(printed.Locate(QStringLiteral("DocEntry"), Variant(1)));
    EXPECT_EQ(printed.FieldByName(QStringLiteral("Qty")).AsInteger(), 99);
    EXPECT_EQ(e.env.shell->WaitCount(), 0);

    // The list's edit is still pending and is saved afterwards.
    EXPECT_GT(list.ChangeCount(), 0);
    // Works only if printing merged the log in a copy. Had it merged the list's own log, there
    // would be nothing left to apply and the server would keep its old Qty.
    QXDllExport::ApplyUpdatesChecked(list);
    EXPECT_EQ(e.env.server.Set(QStringLiteral("demo")).Value(QStringLiteral("SELECT Qty FROM TTestList WHERE DocEntry = 1")).ToInt(),
              99);

    // With a condition dataset: its rows go as "WHERE" before the key fields.
    ClientDataSet where;
    where.AddField(QStringLiteral("DocType"), FieldType::WideString, 2);
    where.CreateDataSet();
    where.AppendRecord({Variant(QStringLiteral("A"))});
    f->WhereDataSet = &where;
    // The recorder only appends, so each print starts from an empty list.
    params.clear();
    f->PrintPreview();
    EXPECT_EQ(params, (QStringList{"4242 D DATA", "4242 D WHERE", "4242 R KeyFieldName"}));
    ClientDataSet condition;
    condition.SetData(values.value(QStringLiteral("WHERE")).ToBytes());
    EXPECT_EQ(condition.ChangeCount(), 0);
    EXPECT_EQ(condition.FieldByName(QStringLiteral("DocType")).AsString(), QStringLiteral("A"));
    EXPECT_GT(where.ChangeCount(), 0);   // the caller's rows are left as they were
    // where is declared after the form and destroyed before it, so the form must not keep the
    // pointer.
    f->WhereDataSet = nullptr;

    // The printing form did not open: nothing is handed over.
    answer = -1;
    params.clear();
    f->Print();
    EXPECT_TRUE(params.isEmpty());
    // The module is missing: the error reaches the caller, the wait ends.
    answer = 0;
    // The error comes out of openModule in the middle of printing. It has to reach the caller with
    // its text unchanged, no parameters may follow, and the wait must be ended on this path as
    // well.
    EXPECT_EQ(ErrorOf([&] { f->Print(); }), QStringLiteral("模块代码 PRTB 不存在。"));
    EXPECT_TRUE(params.isEmpty());
    EXPECT_EQ(e.env.shell->WaitCount(), 0);
}
