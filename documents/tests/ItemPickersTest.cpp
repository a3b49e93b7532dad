// The item pickers of the bill documents on the in-process server of a
// temporary account set: the customer and supplier source twins (valid
// sources, search, order, empty list), the inventory item picker (plant
// fallbacks, status and stock management, order, class prefix, search,
// selection, captions from the bill view), and the bill's line tools that
// work through dialogs: the export of the lines and the multi-selection of
// a partner's items.
//
// With TALLY_RENDER_DIR set, the pickers and the export dialog are also
// written there as PNG pictures.

#include "documents/entry/BillEntryForm.h"
#include "framework/common/tests/PartFormsTestUtil.h"
#include "documents/dialogs/SelInvPartForm.h"
#include "documents/dialogs/SelPartSourceForm.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/LineBillFixture.h"
#include "client/IQXActions.h"
#include "client/QXListDataDM.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXBrowseForm.h"
#include "framework/common/pickers/SelPartGForm.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/workbook/Workbook.h"
#include "testing/ModalSteps.h"
#include "testing/PluginFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using partformstest::SeenMessages;

// Walks the whole dataset and leaves the cursor at the end, so a caller that reads a row
// afterwards first moves with First, Last or Locate. Null fields come out as empty strings, and
// the blank rows padding a bill are included.
QStringList Column(ClientDataSet& ds, const char* field)
{
    QStringList values;
    for (ds.First(); !ds.Eof(); ds.Next())
        values << ds.FieldByName(QLatin1String(field)).AsString();
    return values;
}

using partformstest::SetPlantList;
using partformstest::UserPlant;

// A picture of a widget as shown, when TALLY_RENDER_DIR names a folder.
void Render(QWidget& widget, const char* name)
{
    const QString folder = qEnvironmentVariable("TALLY_RENDER_DIR");
    if (folder.isEmpty())
        return;
    // The folder may not exist yet, so it is made first.
    QDir().mkpath(folder);
    widget.grab().save(folder + u'/' + QLatin1String(name) + QStringLiteral(".png"));
}

// Classes 01 (inner) > 01.01 and 02; items A001 to A005 with stock rows in
// the warehouses W1 and W2 of plant F1 and W1 of plant F2. A004 is disabled,
// A005 has no stock management.
void SeedItems(tallytest::AccountSetDb& db)
{
    db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BOX', '箱', 'Q')"));
    // LevelCode, not MCCode, carries the tree: class 0101 has the path 01.01 under 01. A prefix
    // match on 01 therefore finds 01 and 01.01 but not 02.
    db.Execute(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, PLevelCode, Levels, IsLeaf) "
                              "VALUES (1, 10, '01', '五金', '01', NULL, 1, 0), (2, 10, '0101', '螺丝类', '01.01', '01', 2, 1), "
                              "(3, 10, '02', '电料', '02', NULL, 1, 1)"));
    // A001's description holds a quote for the search tests. The LastDate values matter too: A005
    // has the newest, so it would stand before A003 if the stock management condition were lost,
    // and A004 the oldest, so it sorts last.
    db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, PartStatus, StockMag, UMCode, "
                              "CuxUM, LastDate, SearchKey) VALUES "
                              "(1, 'A001', 'O''K 螺丝', 2, 'AC', 1, 'PC', 'BOX', '2026-01-10', 'LS'), "
                              "(2, 'A002', '垫片', 1, 'AC', 1, 'PC', NULL, '2026-02-01', NULL), "
                              "(3, 'A003', '电线', 3, 'AC', 1, 'PC', NULL, '2026-03-01', NULL), "
                              "(4, 'A004', '旧螺丝', 2, 'CL', 1, 'PC', NULL, '2026-01-01', NULL), "
                              "(5, 'A005', '安装服务', 3, 'AC', 0, 'PC', NULL, '2026-03-09', NULL)"));
    // A002 moved on 03-05 and A001 on 03-01, so A002 leads the default order although its code is
    // higher. The extra rows in W2 and F2 would show up as duplicates if the warehouse or plant
    // condition were dropped.
    db.Execute(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvPackUM, InvCurr, "
                              "InvCurrPack, InvLastDate, InvInDate) VALUES "
                              "(1, 'F1', 'W1', 'PC', 'BOX', 48, 2, '2026-03-01', '2026-03-01'), "
                              "(2, 'F1', 'W1', 'PC', NULL, 5, 0, '2026-03-05', NULL), "
                              "(3, 'F1', 'W1', 'PC', NULL, 7, 0, NULL, NULL), (4, 'F1', 'W1', 'PC', NULL, 1, 0, NULL, NULL), "
                              "(5, 'F1', 'W1', 'PC', NULL, 0, 0, NULL, NULL), (1, 'F1', 'W2', 'PC', NULL, 9, 0, NULL, NULL), "
                              "(2, 'F2', 'W1', 'PC', NULL, 3, 0, NULL, NULL)"));
}

// Sources of customer 7 (item A001 twice, the second no longer valid, and
// A002), of customer 8, and of supplier 8.
void SeedSources(tallytest::AccountSetDb& db)
{
    // Source 1 marks a valid row and 0 a disabled one. Source 2 shares item A001 with source 1 and
    // differs by PartIndex and PartNum, which fixes its place between 1 and 3 when disabled rows
    // are shown.
    db.Execute(QStringLiteral(
        "INSERT INTO T0360020 (SourceID, CustomerID, PartID, PartIndex, PartNum, CustPDesc, Source, DefProp0, FixLead, "
        "AskDate, Qty, BusiTotal, CurrStock) VALUES "
        "(1, 7, 1, 0, 'C-01', '客户螺丝', 1, '红', 3, '2026-03-01', 5, 50, 2), "
        "(2, 7, 1, 1, 'C-01B', '旧货号', 0, NULL, 0, NULL, 0, 0, 0), "
        "(3, 7, 2, 0, 'C-02', 'O''K 垫片', 1, NULL, 0, '2026-02-01', 1, 10, 0), "
        "(4, 8, 3, 0, 'X-03', '别家电线', 1, NULL, 0, NULL, 0, 0, 0)"));
    db.Execute(QStringLiteral("INSERT INTO T0360010 (SourceID, SupplierID, PartID, PartIndex, PartNum, SuppPDesc, Source) "
                              "VALUES (1, 8, 3, 0, 'S-03', '供方电线', 1), (2, 8, 1, 0, 'S-01', '供方螺丝', 0)"));
}

// Runs each picker test once per database backend, with the items and partner sources seeded anew.
// The pickers under test are created by the tests themselves, after the seed is in place.
class ItemPickers : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        // Without a started plugin there is no env to seed, so the set-up ends here.
        if (!StartPlugin())
            return;
        StartFramework();
        auto& set = env->server.Set(QStringLiteral("demo"));
        // The rows go straight into the server's account set, where the client does not notice
        // them. That is why the client's unit list is opened again after the seed.
        SeedItems(set);
        SeedSources(set);
        // The unit list the unit columns show their names from.
        env->shell->ReopenListDataSet(QStringLiteral("CDS_UM"));
    }
};

// One picker goes through valid rows, disabled rows, searches, a choice and an empty list, so each
// step also checks that the state of the step before was cleared.
TEST_P(ItemPickers, CustomerSourcesValidOnlyUnlessDisabledShownSearchedAndChosen)
{
    // Collects messages for the whole test. The single comparison near the end thus also proves
    // that none of the earlier steps raised a warning.
    SeenMessages messages;
    std::unique_ptr<TSelCustPartForm> picker(TQXCustomForm::Create<TSelCustPartForm>());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("从清单选择"));
    EXPECT_EQ(picker->lbTitle->text(), QStringLiteral(" 客户存货"));
    platform::ui::GridView& grid = *picker->tvData;
    EXPECT_EQ(grid.ColumnByFieldName(QStringLiteral("PartNum"))->Caption(), QStringLiteral("客户货号"));
    EXPECT_EQ(grid.ColumnByFieldName(QStringLiteral("CurrStock"))->Caption(), QStringLiteral("客户存量"));
    EXPECT_EQ(grid.ColumnByFieldName(QStringLiteral("Qty"))->Caption(), QStringLiteral("总发货量"));
    // Price has to exist here and merely be hidden, since the look-up result is dereferenced. A
    // missing column gives nullptr, as the supplier test checks for CurrStock.
    EXPECT_FALSE(grid.ColumnByFieldName(QStringLiteral("Price"))->Visible());
    // The class is the last column of the customer grid.
    EXPECT_EQ(grid.ColumnByFieldName(QStringLiteral("MCName"))->Index(), grid.ColumnCount() - 1);

    // The condition has to be set before show, which is when the list is read.
    picker->SetFixedWhere(QStringLiteral("CustomerID = 7"));
    picker->show();
    Render(*picker, "SelCustPartForm");
    ClientDataSet& ds = *picker->cdsData;
    // Compared as exact text, double spaces included: the row limit, the caller's condition, the
    // filter for valid sources and the order.
    EXPECT_EQ(ds.CommandText().toStdString(), "TOP 2000  WHERE (CustomerID = 7 AND (Source = 1))  ORDER BY PartCode, "
                                              "PartNum, PartIndex");
    // Source 2 drops out as disabled and source 4 as belonging to customer 8.
    EXPECT_EQ(Column(ds, "SourceID"), (QStringList{"1", "3"}));
    // Column left the cursor at the end.
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CustPDesc")).AsString(), QStringLiteral("客户螺丝"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("MCName")).AsString(), QStringLiteral("螺丝类"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CurrStock")).AsFloat(), 2);
    // Disabled sources shown: every row of the fixed condition, in order.
    picker->ckStop->click();
    // Sources 1 and 2 are both A001, and C-01 sorts before C-01B, so the disabled row lands in the
    // middle.
    EXPECT_EQ(Column(ds, "SourceID"), (QStringList{"1", "2", "3"}));
    // Back to valid sources only; the cleared search below expects 1 and 3 without 2.
    picker->ckStop->click();

    // The search: a quote in the text; a property value by equality.
    picker->edValue->setText(QStringLiteral("O'K"));
    picker->ApplySearch();
    // The quote is doubled in each literal. Codes match from their start, the customer's
    // description matches anywhere, and the class name and the properties must be equal.
    EXPECT_TRUE(ds.CommandText().contains(
        QStringLiteral("(PartNum LIKE 'O''K%' OR CustPDesc LIKE '%O''K%' OR MCCode LIKE 'O''K%' OR MCName = 'O''K' OR "
                       "DefProp0 = 'O''K' OR DefProp1 = 'O''K'")))
        << ds.CommandText().toStdString();
    // Source 3 matches by the customer's description. Source 1 stays out although the description
    // of its item A001 also contains the text, so the item's own description is not searched here.
    EXPECT_EQ(Column(ds, "SourceID"), QStringList{"3"});
    picker->edValue->setText(QStringLiteral("红"));
    picker->ApplySearch();
    // Found through DefProp0 of source 1.
    EXPECT_EQ(Column(ds, "SourceID"), QStringList{"1"});
    // An empty text clears the search.
    picker->edValue->clear();
    picker->ApplySearch();
    EXPECT_EQ(Column(ds, "SourceID"), (QStringList{"1", "3"}));

    // OK takes the row's SourceID.
    ds.Last();
    // The cursor is on the last row, source 3, and that row's key is what the caller gets.
    picker->Choose();
    EXPECT_EQ(picker->result(), QDialog::Accepted);
    EXPECT_EQ(picker->KeyValue.ToInt(), 3);

    // An empty list: the warning, and the picker stays open.
    picker->SetFixedWhere(QStringLiteral("CustomerID = 99"));
    picker->show();
    // Showing the form again has dropped the key 3 of the previous choice, so a caller cannot take
    // an old key for a new one.
    EXPECT_TRUE(picker->KeyValue.IsNull());
    // Clears the Accepted left by the earlier OK; otherwise the check for 0 below could not tell a
    // refused OK from an old result.
    picker->setResult(0);
    picker->Choose();
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("必须选择客户存货。")});
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->result(), 0);
}

// Checks what differs from the customer picker: captions, the visible price, the missing stock
// column, the place of the class and the wording of the warning.
TEST_P(ItemPickers, SupplierTwinHasItsOwnCaptionsColumnsSearchAndWarning)
{
    SeenMessages messages;
    std::unique_ptr<TSelSuppPartForm> picker(TQXCustomForm::Create<TSelSuppPartForm>());
    EXPECT_EQ(picker->lbTitle->text(), QStringLiteral(" 供应商存货"));
    platform::ui::GridView& grid = *picker->tvData;
    EXPECT_EQ(grid.ColumnByFieldName(QStringLiteral("PartNum"))->Caption(), QStringLiteral("供方货号"));
    EXPECT_EQ(grid.ColumnByFieldName(QStringLiteral("Qty"))->Caption(), QStringLiteral("总进货量"));
    EXPECT_EQ(grid.ColumnByFieldName(QStringLiteral("Price"))->Caption(), QStringLiteral("最近进价"));
    // The column is absent altogether, not just hidden.
    EXPECT_EQ(grid.ColumnByFieldName(QStringLiteral("CurrStock")), nullptr);
    EXPECT_EQ(grid.ColumnByFieldName(QStringLiteral("MCName"))->Index(),
              grid.ColumnByFieldName(QStringLiteral("PartCode"))->Index() + 1);

    // The fixed condition may name an item as well as the partner. Supplier 8 has two sources, and
    // this leaves S-03 only.
    picker->SetFixedWhere(QStringLiteral("SupplierID = 8 AND PartID = 3"));
    picker->show();
    Render(*picker, "SelSuppPartForm");
    EXPECT_EQ(Column(*picker->cdsData, "PartNum"), QStringList{"S-03"});
    picker->edValue->setText(QStringLiteral("供方"));
    picker->ApplySearch();
    EXPECT_TRUE(picker->cdsData->CommandText().contains(QStringLiteral("SuppPDesc LIKE '%供方%'")));
    EXPECT_EQ(Column(*picker->cdsData, "PartNum"), QStringList{"S-03"});
    // The single row is still the current one after Column has run to the end, so OK takes its
    // SourceID 1.
    picker->Choose();
    EXPECT_EQ(picker->KeyValue.ToInt(), 1);

    // Source 2 has Source 0, so the filter for valid rows empties the list and OK has to warn
    // instead of returning a key.
    picker->SetFixedWhere(QStringLiteral("SupplierID = 8 AND PartID = 1"));   // only an invalid source
    picker->show();
    picker->Choose();
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("必须选择供应商存货。")});
    EXPECT_TRUE(picker->isVisible());
}

// The plant is looked for in three places in turn: the one set by the caller, the session's, then
// the current row of the plant list. Each case leaves out one more of them.
TEST_P(ItemPickers, InventoryPickerTakesThePlantFromCallerSessionOrPlantList)
{
    struct Case {
        const char* plant;          // SetPlant
        const char* session;        // FTCODE
        QStringList plantList;      // CDS_Plant, current row first
        const char* loaded;         // the plant the load used
        QStringList items;
    };
    // The expected items follow from the seed. F2 has a W1 row for A002 only; F1 lists A002, A001
    // and A003, while A004 is disabled and A005 has no stock management. In the second case the
    // list says F2, so F1 can only come from the session.
    const Case cases[] = {
        {"F2", "F1", {"F1"}, "F2", {"A002"}},
        {"", "F1", {"F2"}, "F1", {"A002", "A001", "A003"}},
        {"", "", {"F2", "F1"}, "F2", {"A002"}},
        // Nowhere a plant: an empty plant code, and nothing is listed.
        {"", "", {}, "", {}},
    };
    for (const Case& c : cases) {
        UserPlant user{QLatin1String(c.session)};
        SetPlantList(c.plantList);
        // A new picker for each case, so that no plant found in one case carries over to the next.
        std::unique_ptr<TSelInvPartForm> picker(TQXCustomForm::Create<TSelInvPartForm>());
        picker->SetPlant(QLatin1String(c.plant));
        picker->SetWarehouse(QStringLiteral("W1"));
        picker->show();
        // After the load Plant returns the plant actually used, not the empty one that was set.
        EXPECT_EQ(picker->Plant(), QLatin1String(c.loaded)) << c.plant << '/' << c.session;
        EXPECT_TRUE(picker->cdsData->CommandText().contains(
            QStringLiteral("FTCode = '%1' AND WHCode = 'W1' AND StockMag = 1").arg(QLatin1String(c.loaded))))
            << picker->cdsData->CommandText().toStdString();
        EXPECT_EQ(Column(*picker->cdsData, "PartCode"), c.items) << c.plant << '/' << c.session;
    }
}

// One picker keeps its options from step to step, so the order of the steps matters: an option
// switched on stays on in the lists that follow until it is switched off.
TEST_P(ItemPickers, InventoryPickerStatusOrderClassSearchSelectionAndCaptions)
{
    UserPlant user{QStringLiteral("F1")};
    SeenMessages messages;
    // The bill's line view whose unit and pack captions the picker takes.
    platform::ui::Grid billGrid;
    // The grid is declared before the picker and so outlives it, which keeps the view passed to
    // SetBillView valid for the picker's whole life.
    platform::ui::GridView* bill = billGrid.CreateView();
    // UMName gives its caption to InvUM, PackUMName to InvPackUM and PackQty to InvCurrPack. The
    // first entry spells out std::pair so that the plain braces after it get their type.
    for (auto [field, caption] : {std::pair{"UMName", "单位"}, {"PackUMName", "包装"}, {"PackQty", "件数"}})
        bill->CreateColumn(QLatin1String(field))->SetCaption(QString::fromUtf8(caption));

    std::unique_ptr<TSelInvPartForm> picker(TQXCustomForm::Create<TSelInvPartForm>());
    EXPECT_EQ(picker->lbTitle->text(), QStringLiteral(" 库存存货"));
    picker->SetBillView(bill);
    picker->SetWarehouse(QStringLiteral("W1"));
    picker->SetMultiSelect(true);
    picker->show();
    ClientDataSet& ds = *picker->cdsData;
    // No plant was set on the picker, so F1 comes from the session. The status condition is there
    // because disabled items are not shown by default.
    EXPECT_EQ(ds.CommandText().toStdString(), "TOP 2000  WHERE (FTCode = 'F1' AND WHCode = 'W1' AND StockMag = 1  AND "
                                              "PartStatus = 'AC')  ORDER BY InvLastDate DESC, LastDate DESC, PartCode");
    // Latest movement first; rows without one after them by the item's date.
    EXPECT_EQ(Column(ds, "PartCode"), (QStringList{"A002", "A001", "A003"}));
    // First and Next lead to A001, the second row, with 48 pieces in W1; its 9 pieces in W2 must
    // not count.
    ds.First();
    ds.Next();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("InvCurr")).AsFloat(), 48);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("InvPackUMName")).AsString(), QStringLiteral("箱"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("MCLevelCode")).AsString(), QStringLiteral("01.01"));
    platform::ui::GridView& grid = *picker->tvData;
    EXPECT_EQ(grid.ColumnByFieldName(QStringLiteral("InvUM"))->Caption(), QStringLiteral("单位"));
    EXPECT_EQ(grid.ColumnByFieldName(QStringLiteral("InvPackUM"))->Caption(), QStringLiteral("包装"));
    EXPECT_EQ(grid.ColumnByFieldName(QStringLiteral("InvCurrPack"))->Caption(), QStringLiteral("件数"));
    EXPECT_TRUE(picker->btnSelectAll->isEnabled());

    // Select all, then OK: every listed item in the grid's order.
    picker->btnSelectAll->click();
    Render(*picker, "SelInvPartForm");
    // IDs 2, 1, 3 are A002, A001, A003: the selection follows the displayed order, not the item
    // numbers.
    EXPECT_EQ(picker->SelectedPartIDs(), (QList<int>{2, 1, 3}));
    picker->Choose();
    EXPECT_EQ(picker->result(), QDialog::Accepted);
    // A caller that looks only at KeyValue still sees that something was chosen in
    // multi-selection.
    EXPECT_FALSE(picker->KeyValue.IsNull());
    picker->btnUnSelectAll->click();
    // Up to one item is allowed, which leaves open whether the current row still counts as
    // selected.
    EXPECT_LE(picker->SelectedPartIDs().size(), 1);

    // Disabled items, then by code; never the item without stock management.
    picker->show();
    // The form was closed by the accepted OK and is shown again before its options are clicked.
    picker->ckStop->click();
    EXPECT_FALSE(ds.CommandText().contains(QStringLiteral("PartStatus")));
    // A003 and A004 both have no movement, so LastDate decides: 03-01 comes before 01-01. A005
    // stays out because the stock management condition does not depend on this option.
    EXPECT_EQ(Column(ds, "PartCode"), (QStringList{"A002", "A001", "A003", "A004"}));
    picker->ckSortForCode->click();
    EXPECT_TRUE(ds.CommandText().endsWith(QStringLiteral("ORDER BY PartCode, InvLastDate DESC, LastDate DESC")));
    EXPECT_EQ(Column(ds, "PartCode"), (QStringList{"A001", "A002", "A003", "A004"}));
    // Hides disabled items again. The sort by code stays on, so all later lists run in code order.
    picker->ckStop->click();

    // A class lists its items and those of its subclasses.
    ClientDataSet& tree = *picker->cdsTree;
    // PickClass takes the tree's current row, so a failed Locate must end the test here.
    ASSERT_TRUE(tree.Locate(QStringLiteral("MCCode"), Variant(QStringLiteral("01"))));
    picker->PickClass();
    // The prefix is the class's level code: 01% covers A002 in 01 itself and A001 in 01.01, but
    // not A003 in 02.
    EXPECT_TRUE(ds.CommandText().contains(QStringLiteral("MCLevelCode LIKE '01%'")));
    EXPECT_EQ(Column(ds, "PartCode"), (QStringList{"A001", "A002"}));
    EXPECT_EQ(picker->edValue->text(), QStringLiteral("五金"));
    ASSERT_TRUE(tree.Locate(QStringLiteral("MCCode"), Variant(QStringLiteral("0101"))));
    picker->PickClass();
    // The class code 0101 stands for the level code 01.01, which leaves out A002 in the parent
    // class.
    EXPECT_EQ(Column(ds, "PartCode"), QStringList{"A001"});

    // The search with a quote; an empty text clears it and lists all again.
    picker->edValue->setText(QStringLiteral("O'K"));
    picker->ApplySearch();
    // Unlike the source pickers, this search covers the item's own description and search key, and
    // matches the class name anywhere in it.
    EXPECT_TRUE(ds.CommandText().contains(
        QStringLiteral("(PartCode LIKE 'O''K%' OR PartDesc LIKE '%O''K%' OR MCCode LIKE 'O''K%' OR MCName LIKE "
                       "'%O''K%' OR PartEDesc LIKE '%O''K%' OR SearchKey LIKE 'O''K%')")))
        << ds.CommandText().toStdString();
    // A001 is found by its description O'K 螺丝.
    EXPECT_EQ(Column(ds, "PartCode"), QStringList{"A001"});
    picker->edValue->setText(QStringLiteral("LS"));
    picker->ApplySearch();
    // Found by the search key, which only A001 has.
    EXPECT_EQ(Column(ds, "PartCode"), QStringList{"A001"});
    picker->edValue->clear();
    picker->ApplySearch();
    // A003 is back although it belongs to class 02, so clearing the text lifts the class
    // restriction as well.
    EXPECT_EQ(Column(ds, "PartCode"), (QStringList{"A001", "A002", "A003"}));

    // The options, plant and warehouse stay; an empty warehouse lists nothing
    // and OK warns.
    picker->SetWarehouse(QStringLiteral("W9"));
    // Showing a form that is already visible does nothing, so it is hidden first to make it load
    // the new warehouse.
    picker->hide();
    picker->show();
    EXPECT_EQ(ds.RecordCount(), 0);
    picker->setResult(0);
    picker->Choose();
    // One message in the whole test: the earlier OK with a selection gave no warning.
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("必须选择存货。")});
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->result(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ItemPickers, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // GoogleTest needs the suffix to be unique and made of letters,
                             // digits and underscores.
                             return tallytest::BackendText(backendInfo.param);
                         });

// ---- the line tools through their dialogs

using namespace billtest;

// A bill whose header has a customer and a supplier and whose lines have
// the fields the tools fill; ItemChanged records each item look-up.
class TPickBillDM : public TCountingBillDM {
public:
    // The provider name is the name registered with AddBillLines in the fixture, with QX_ in
    // front.
    explicit TPickBillDM(QObject* owner) : TCountingBillDM(QStringLiteral("QX_TestPickLn"), BillType, owner) {}
    // Fills nothing, so the texts on a picked line can only come from the tool itself.
    void ItemChanged() override { lookups << cdsPublic.ProviderName(); }
    // AddLine takes the item and quantity only; the line is then edited again for the code and
    // description. The description is read as UTF-8, the code as Latin-1.
    void TypeLine(int partID, const char* code, const char* desc, const char* qty)
    {
        AddLine(partID, qty);
        cdsItem.Edit();
        cdsItem.FieldByName(QStringLiteral("PartCode")).SetAsString(QLatin1String(code));
        cdsItem.FieldByName(QStringLiteral("ItDesc")).SetAsString(QString::fromUtf8(desc));
        cdsItem.Post();
    }
    QStringList lookups;
};

class TPickBillForm : public TBillEntryForm {
    Q_OBJECT
public:
    TPickBillForm()
    {
        resize(700, 360);
        // The module must exist before the grid is built, because BuildLineGrid binds the view to
        // the module's lines.
        CreateDataModule([](TBillEntryForm* owner) { return new TPickBillDM(owner); });
        platform::ui::GridView* view = BuildLineGrid(
            *this, {{"ItNum", "行号"}, {"PartCode", "存货编码"}, {"ItDesc", "存货描述"}, {"Qty", "数量"}, {"PartID", "内码"}},
            90);
        // Hidden so that the export test can show that invisible columns are left out of the file.
        view->ColumnByFieldName(QStringLiteral("PartID"))->SetVisible(false);
    }
    // The cast holds because the constructor creates this very type.
    TPickBillDM& DM() const { return static_cast<TPickBillDM&>(*DataModule()); }
};

// Gives each test an open bill with customer 7, supplier 8 and two typed lines, plus a way to
// answer the export dialog without a user.
class BillLineDialogs : public BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        // The base set-up may have skipped or failed, and env cannot be relied on then.
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& set = env->server.Set(QStringLiteral("demo"));
        SeedItems(set);
        SeedSources(set);
        // Nullable, so bills already in the table need no value.
        set.Execute(QStringLiteral("ALTER TABLE TTestBill ADD CustomerID int NULL"));
        set.Execute(QStringLiteral("ALTER TABLE TTestBill ADD SupplierID int NULL"));
        set.Execute(QStringLiteral("CREATE TABLE TTestPickLn (DocEntry int NOT NULL, DocIt int NOT NULL, ItNum int NULL, "
                                   "PartID int NULL, PartCode nvarchar(30) NULL, ItDesc nvarchar(100) NULL, "
                                   "Qty numeric(19,6) NULL)"));
        AddBillLines(*env, QStringLiteral("TestPickLn"), QStringLiteral("TTestPickLn"));
        // The new session starts once the tables and the provider exist, and before the form that
        // uses them is made.
        Relogin();
        form.reset(TQXCustomForm::Create<TPickBillForm>());
        form->SetModuleParams(QStringLiteral("C"), QString(), Variant());
        TPickBillDM& dm = form->DM();
        // The partners match the seeded sources; the item lists stay closed without one.
        dm.SetHeader("CustomerID", Variant(7));
        dm.SetHeader("SupplierID", Variant(8));
        dm.TypeLine(1, "A001", "螺丝", "2");
        dm.TypeLine(3, "A003", "电线", "4");
    }
    void TearDown() override
    {
        // The hook is static and shared by the whole process, and the one set by Export refers to
        // locals of that call. Leaving it in place would reach into later tests.
        TChildBrowseForm::RunExportDialog = savedExport;
        // The form goes before the environment it works on. After an early end of SetUp it is null
        // and this does nothing.
        form.reset();
        BillEntry::TearDown();
    }
    // Runs ExportLines with the save dialog answering name and filter.
    QString Export(const QString& name, int filterIndex)
    {
        QString offered;
        TChildBrowseForm::RunExportDialog = [&](QFileDialog& dialog, TChildBrowseForm::ExportChoice& choice) {
            // Recorded before the dialog is answered, so a cancelled export still returns a text.
            // An empty result means that the dialog was never opened.
            offered = dialog.windowTitle() + u'|' + dialog.nameFilters().join(u';') + u'|' + dialog.defaultSuffix();
            if (name.isEmpty())
                return false;
            // A native dialog is not a Qt widget that could be drawn into a picture.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.show();
            Render(dialog, "ExportDialog");
            dialog.hide();
            choice.fileName = folder.filePath(name);
            // Counted from 1 in the order of the offered filters: 1 xlsx, 2 html, 3 xml, 4 txt.
            choice.filterIndex = filterIndex;
            return true;
        };
        form->DM().RowActions().RowExport();
        return offered;
    }

    QTemporaryDir folder;
    std::unique_ptr<TPickBillForm> form;
    // Taken when the fixture is constructed, before a test can replace the hook.
    std::function<bool(QFileDialog&, TChildBrowseForm::ExportChoice&)> savedExport = TChildBrowseForm::RunExportDialog;
};

TEST_P(BillLineDialogs, ExportWritesTheLinesUnderTheVisibleColumns)
{
    TPickBillDM& dm = form->DM();
    ClientDataSet& lines = dm.cdsItem;
    dm.SetVisibleRowCount(6);
    ASSERT_EQ(lines.RecordCount(), 6);   // padded with blank rows
    // Row 2 rather than the first, so that a cursor merely reset to the start would be noticed.
    lines.SetRecNo(2);

    // An Excel workbook: the given ending is replaced by ".xlsx".
    const QString offered = Export(QStringLiteral("lines.xls"), 1);
    EXPECT_EQ(offered, QStringLiteral("导出文件|导出到 Excel 文件(*.xlsx);导出到 HTML 文件(*.html);导出到 XML 文件(*.xml);"
                                      "导出到文本文件(*.txt)|xlsx"));
    const platform::WorkbookSheet sheet = platform::Workbook::ReadFirstSheet(folder.filePath(QStringLiteral("lines.xlsx")));
    // PartID is bound to the grid but hidden, and so is missing here.
    EXPECT_EQ(sheet.headers, (QStringList{"行号", "存货编码", "存货描述", "数量"}));
    ASSERT_EQ(sheet.rows.size(), 2);   // the bill's lines, no blank rows
    EXPECT_EQ(platform::Workbook::CellText(sheet.rows[0][1]), QStringLiteral("A001"));
    EXPECT_EQ(platform::Workbook::CellText(sheet.rows[1][2]), QStringLiteral("电线"));
    EXPECT_EQ(platform::Workbook::CellText(sheet.rows[1][3]), QStringLiteral("4"));
    // Padded again, back on the row, guards set.
    EXPECT_EQ(lines.RecordCount(), 6);
    // The export takes the blank rows out and puts them back, so the row and the guards have to be
    // restored explicitly.
    EXPECT_EQ(lines.RecNo(), 2);
    EXPECT_TRUE(dm.FieldGuard);
    EXPECT_TRUE(dm.LineEventGuard);
    EXPECT_FALSE(dm.Updating());

    // Text: tab-separated display texts.
    Export(QStringLiteral("lines"), 4);
    QFile text(folder.filePath(QStringLiteral("lines.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(text.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The heading and two lines.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].trimmed(), QStringLiteral("行号\t存货编码\t存货描述\t数量"));
    // Only the start is compared; how the quantity is displayed is left open.
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("1\tA001\t螺丝\t"))) << rows[1].toStdString();

    // A folder that does not exist: the failure reaches the caller, and the
    // view and guards are back all the same.
    EXPECT_THROW(Export(QStringLiteral("missing/lines"), 2), platform::Error);
    EXPECT_EQ(lines.RecordCount(), 6);
    EXPECT_EQ(lines.RecNo(), 2);
    EXPECT_TRUE(dm.FieldGuard);
    EXPECT_TRUE(dm.LineEventGuard);
    EXPECT_FALSE(dm.Updating());

    // Cancelled: no file; without access: no dialog.
    Export(QString(), 3);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("lines.xml"))));
    EXPECT_EQ(lines.RecNo(), 2);
    dm.SetAccess(0);
    // An empty text, unlike after a cancel, shows that the missing access stopped the export
    // before the dialog.
    EXPECT_TRUE(Export(QStringLiteral("none"), 2).isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("none.html"))));
}

// Follows a ticked item from the partner's list to a numbered, calculated and saved line, then
// checks that an empty choice and closed conditions add nothing.
TEST_P(BillLineDialogs, PartnerItemListsAddTheTickedItemsAsLines)
{
    TPickBillDM& dm = form->DM();
    ClientDataSet& lines = dm.cdsItem;
    lines.SetRecNo(2);
    // The customer's items (A001 once, though it has two sources): A002 ticked.
    QStringList listed;
    // The steps must be in place before the tool is called, because the call returns only after
    // the modal dialog has closed.
    tallytest::ModalSteps steps{{QStringLiteral("SelCustPartGForm"), [&](QDialog& d) {
                                     auto& picker = static_cast<TSelCustPartGForm&>(d);
                                     Render(picker, "SelCustPartGForm-Lines");
                                     listed = Column(*picker.cdsData, "PartCode");
                                     // Reading the column moved the cursor to the end, and
                                     // ToggleRow ticks the current row.
                                     ASSERT_TRUE(picker.cdsData->Locate(QStringLiteral("PartCode"),
                                                                        Variant(QStringLiteral("A002"))));
                                     picker.ToggleRow();
                                     picker.Choose();
                                 }}};
    dm.PickCustomerItems();
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(listed, (QStringList{"A001", "A002"}));
    ASSERT_EQ(dm.LineCount(), 3);
    // Cut to three because the blank padding rows follow. The picked item goes after the typed
    // lines.
    EXPECT_EQ(Column(lines, "PartCode").mid(0, 3), (QStringList{"A001", "A003", "A002"}));
    EXPECT_EQ(Column(lines, "ItDesc").mid(0, 3), (QStringList{"螺丝", "电线", "垫片"}));
    EXPECT_EQ(Column(lines, "DocIt").mid(0, 3), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Column(lines, "ItNum").mid(0, 3), (QStringList{"1", "2", "3"}));
    // One look-up for the one new line. The typed lines caused none.
    EXPECT_EQ(dm.lookups, QStringList{QStringLiteral("QX_BMListSalMateriel")});
    // This counter only goes up, so 1 means a single calculation since the form was created.
    EXPECT_EQ(dm.amounts, 1);
    EXPECT_EQ(dm.totals, 1);
    EXPECT_GT(lines.RecordCount(), 3);
    EXPECT_TRUE(dm.FieldGuard);
    EXPECT_TRUE(dm.LineEventGuard);
    EXPECT_FALSE(dm.Updating());

    // The supplier's list with nothing ticked adds no line; from a blank row
    // the cursor goes to the first line.
    lines.SetRecNo(dm.LineCount() + 1);
    tallytest::ModalSteps none{{QStringLiteral("SelSuppPartGForm"), [&](QDialog& d) {
                                    auto& picker = static_cast<TSelSuppPartGForm&>(d);
                                    listed = Column(*picker.cdsData, "PartCode");
                                    picker.Choose();
                                }}};
    dm.PickSupplierItems();
    EXPECT_TRUE(none.Finished());
    // A001 is listed although the supplier's source for it is disabled, so this list does not keep
    // to valid sources as the single picker does.
    EXPECT_EQ(listed, (QStringList{"A001", "A003"}));
    EXPECT_EQ(dm.LineCount(), 3);
    EXPECT_EQ(lines.RecNo(), 1);
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    // Three rows stored: the blank padding rows are not saved.
    EXPECT_EQ(Count("TTestPickLn"), 3);

    // No partner, or not a draft: no list.
    dm.SetHeader("SupplierID", Variant(0));
    // No modal steps are set up from here on, so the calls have to return without opening a
    // dialog.
    dm.PickSupplierItems();
    // Customer 7 is set, so only the state can be what keeps the list closed.
    dm.SetHeader("CustomerID", Variant(7));
    dm.SetStateCode(2);
    dm.PickCustomerItems();
    EXPECT_EQ(dm.LineCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, BillLineDialogs, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace

#include "ItemPickersTest.moc"
