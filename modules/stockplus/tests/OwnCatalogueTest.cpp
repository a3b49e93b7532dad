// The definition-driven stock lists in a fresh environment (no catalogue
// rows, no saved layout), on both backends: each writes its own catalogue
// rows at its data-object number, shows its Chinese captions with the
// technical columns hidden, and its value box searches the quick-find
// columns. The rows set no other list's defaults, and a catalogue that is
// already there is left as it is.

#include "modules/stockplus/AbcBForm.h"
#include "modules/stockplus/InvStorehouseBForm.h"
#include "modules/stockplus/LapseDaysBForm.h"
#include "modules/stockplus/tests/StockPlusFixture.h"

#include "client/IQXShell.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QDate>
#include <QLineEdit>
#include <functional>

namespace {

using platform::ClientDataSet;
using stockplustest::Rows;

struct ListCase {
    const char* name;
    std::function<std::unique_ptr<TStockDefBrowseForm>(stockplustest::Fixture&)> open;
    const char* provider;
    const char* showNo;
    const char* search;     // typed into the value box
    QStringList found;      // PartCode of the rows found
};

class OwnCatalogue : public stockplustest::Fixture {
protected:
    // The catalogue rows of a data object at a data-object number.
    static std::unique_ptr<ClientDataSet> Stored(const QString& dataObject, const QString& showNo)
    {
        auto rows = std::make_unique<ClientDataSet>();
        rows->SetRemoteServer(QXDllExport::ShellConnection);
        rows->SetProviderName(QStringLiteral("ENV_EnvDataObject"));
        rows->SetCommandText(QStringLiteral("WHERE DataObject = '%1' AND ShowNo = '%2' ORDER BY Index")
                                 .arg(dataObject, showNo));
        rows->Open();
        return rows;
    }
    static platform::Variant Value(ClientDataSet& rows, const char* column, const char* field)
    {
        if (!rows.Locate(QStringLiteral("ColumnName"), platform::Variant(QLatin1String(column)),
                         platform::loCaseInsensitive))
            return platform::Variant(QStringLiteral("<no row>"));
        return rows.FieldByName(QLatin1String(field)).Value();
    }
    template <class Form>
    static std::function<std::unique_ptr<TStockDefBrowseForm>(stockplustest::Fixture&)> Opener(const char* dataProvider)
    {
        return [dataProvider](stockplustest::Fixture& f) -> std::unique_ptr<TStockDefBrowseForm> {
            return static_cast<OwnCatalogue&>(f).OpenDefinitionList<Form>(dataProvider);
        };
    }
    // Another list (the items, data-object number "0") restores its layout
    // through the shell's store, which then works at its number.
    static void RestoreAnotherList(ClientDataSet& items)
    {
        items.SetRemoteServer(QXDllExport::ShellConnection);
        items.SetProviderName(QStringLiteral("QX_BMListMateriel"));
        items.Open();
        platform::ui::GridView view;
        view.SetDataSet(&items);
        QXDllExport::ShellIntf->RestoreGridLayout(QStringLiteral("other"), QStringLiteral("0"), QStringLiteral("0"),
                                                  &view, true, false);
    }
    std::vector<ListCase> Cases()
    {
        return {
            {"stock by warehouse", Opener<TInvStorehouseBForm>("W002;QX_InvStorehouseList"), "QX_InvStorehouseList",
             "W002", "垫片", {"B01"}},
            {"shelf life", Opener<TLapseDaysBForm>("W003;QX_InvLapseDaysList"), "QX_InvLapseDaysList", "W003", "B4",
             {"B01"}},
            {"value shares", Opener<TAbcBForm>("W004;QX_InvAbcList"), "QX_InvAbcList", "1", "紧固件", {"B01"}},
        };
    }
};

TEST_P(OwnCatalogue, FreshListsShowTheirCaptionsAndSearchTheirQuickFindColumns)
{
    AtSite("F1");
    Execute(QStringLiteral("INSERT INTO T0101071 (BatchRecID, BatchDocID, PartCode, Qty, OpenQty, UMCode, FTCode, "
                           "WHCode, BatchNo, LapseDate) VALUES (1, 1, 'A01', 5, 5, 'PCS', 'F1', 'W1', 'B1', %1), "
                           "(4, 1, 'B01', 2, 2, 'PCS', 'F1', 'W1', 'B4', %1)")
                .arg(QStringLiteral("'%1'").arg(QDate::currentDate().addDays(5).toString(Qt::ISODate))));
    for (const ListCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const QString provider = QLatin1String(c.provider);
        ASSERT_EQ(Stored(provider, QLatin1String(c.showNo))->RecordCount(), 0);
        auto form = c.open(*this);
        ASSERT_TRUE(form->cdsData->Active());
        ASSERT_FALSE(form->cdsData->IsEmpty());

        // The list's own rows: every field, the named ones shown in order.
        auto stored = Stored(provider, QLatin1String(c.showNo));
        EXPECT_EQ(stored->RecordCount(), form->cdsData->FieldCount());
        EXPECT_EQ(Value(*stored, "MCName", "Caption").ToString(), QStringLiteral("类别名称"));
        EXPECT_EQ(Value(*stored, "PartCode", "Index").ToInt(), 0);
        EXPECT_TRUE(Value(*stored, "PartCode", "DefWhereTag").ToBool());
        EXPECT_EQ(Value(*stored, "RowID", "Index").ToInt(), -1);
        EXPECT_FALSE(Value(*stored, "RowID", "DefWhereTag").ToBool());
        EXPECT_TRUE(Value(*stored, "RowID", "BasTag").ToBool());

        // The grid as the catalogue has it.
        platform::ui::GridColumn* mcName = form->grdData->ColumnByFieldName(QStringLiteral("MCName"));
        ASSERT_NE(mcName, nullptr);
        EXPECT_EQ(mcName->Caption(), QStringLiteral("类别名称"));
        EXPECT_TRUE(mcName->Visible());
        for (const char* hidden : {"RowID", "PartID", "MCLevelCode"}) {
            platform::ui::GridColumn* column = form->grdData->ColumnByFieldName(QLatin1String(hidden));
            EXPECT_TRUE(!column || !column->Visible()) << hidden;
        }
        stockplustest::Render(*form, QStringLiteral("stockplus-fresh-") + provider);

        // The value box searches the quick-find text columns.
        form->edValue->setText(QString::fromUtf8(c.search));
        form->ValueValidated();
        EXPECT_EQ(Rows(*form->cdsData, {QStringLiteral("PartCode")}), c.found);
        EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join(u'\n').toStdString();
    }

    // Another list's first catalogue (data-object number "0") takes none of
    // the stock lists' settings: field names, every column shown, no
    // quick find, all in its own number.
    ClientDataSet items;
    RestoreAnotherList(items);
    QXDllExport::ShellIntf->BuildDataObject(QStringLiteral("QX_BMListMateriel"), QString());
    auto other = Stored(QStringLiteral("QX_BMListMateriel"), QStringLiteral("0"));
    EXPECT_EQ(other->RecordCount(), items.FieldCount());
    EXPECT_EQ(Value(*other, "PartCode", "Caption").ToString(), QStringLiteral("PartCode"));
    EXPECT_FALSE(Value(*other, "PartCode", "DefWhereTag").ToBool());
    EXPECT_TRUE(Value(*other, "PartID", "IsVisible").ToBool());
    EXPECT_TRUE(Value(*other, "MCLevelCode", "IsVisible").ToBool());
}

// Another list restoring its layout in between (the shell's store then
// reads catalogues at that list's number) leaves the quick find as it was.
TEST_P(OwnCatalogue, AnotherListInBetweenKeepsTheQuickFind)
{
    auto form = OpenDefinitionList<TAbcBForm>("W004;QX_InvAbcList");
    ClientDataSet items;
    RestoreAnotherList(items);
    form->edValue->setText(QStringLiteral("紧固件"));
    form->ValueValidated();
    EXPECT_EQ(Rows(*form->cdsData, {QStringLiteral("PartCode")}), QStringList({"B01"}));
    EXPECT_EQ(Stored(QStringLiteral("QX_InvAbcList"), QStringLiteral("0"))->RecordCount(), 0);
}

// A catalogue that is there already (the user's set-up) is the list's: the
// form writes nothing and the grid follows it.
TEST_P(OwnCatalogue, AStoredCatalogueIsKept)
{
    Catalogue(QStringLiteral("QX_InvAbcList"), QStringLiteral("1"),
              {"PartCode:S:编码:1:0", "PartDesc:S:名称:0:0", "FTAvgValue:F:金额:0:0"});
    auto form = OpenDefinitionList<TAbcBForm>("W004;QX_InvAbcList");
    auto stored = Stored(QStringLiteral("QX_InvAbcList"), QStringLiteral("1"));
    EXPECT_EQ(stored->RecordCount(), 3);
    EXPECT_EQ(Value(*stored, "PartCode", "Caption").ToString(), QStringLiteral("编码"));
    EXPECT_EQ(form->grdData->ColumnByFieldName(QStringLiteral("FTAvgValue"))->Caption(), QStringLiteral("金额"));
    EXPECT_FALSE(form->WriteOwnCatalogue());
    // Only PartCode is searched: an item name finds nothing.
    form->edValue->setText(QStringLiteral("垫片"));
    form->ValueValidated();
    EXPECT_TRUE(form->cdsData->IsEmpty());
}

STOCKPLUS_BACKENDS(OwnCatalogue);

} // namespace
