// The warehouses against an in-process server on SQLite and PostgreSQL:
// a new warehouse's defaults and costing lists, the duplicate code refused
// in its site and accepted in another, two sessions saving one code, the
// account link of an existing warehouse, the group codes after a deletion,
// and the rights on the list.

#include "modules/itemcatalog/DefWareHouseForm.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "server/core/hooks/DocumentHooks.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"
#include "modules/itemcatalog/tests/CatalogTestFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

using catalogtest::Messages;

QStringList Codes(ClientDataSet& ds, const char* field = "PropValue")
{
    return catalogtest::Values(ds, QLatin1String(field));
}

class WareHouse : public catalogtest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        Db().Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂'), ('F2', '分厂')"));
        Db().Execute(QStringLiteral("INSERT INTO T0100006 (PropID, PropType, PropValue, SortNo, Remark) VALUES "
                                    "(901, 'WHType', '01', 1, '原料组'), (902, 'WHType', '02', 2, '成品组'), "
                                    "(903, 'WHType', '03', 3, '杂品组')"));
        // An existing warehouse linked to an empty account row, another to
        // a row with a stock account.
        Db().Execute(QStringLiteral("INSERT INTO T0102029 (PartAcctID) VALUES (7)"));
        Db().Execute(QStringLiteral("INSERT INTO T0102029 (PartAcctID, Stock, StockCode) VALUES (8, 12, '1243')"));
        Db().Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName, WHType, WhDate, PartAcctID) "
                                    "VALUES (5, 'F1', 'W1', '原料库', '01', '2026-01-01', 7), "
                                    "(6, 'F1', 'W2', '成品库', '02', '2026-01-01', 8)"));
    }
    void LogIn(int whRight) { Fixture::LogIn({{1030, whRight}, {1015, 1}}); }
    std::unique_ptr<TDefWareHouseForm> OpenList() { return Prepared<TDefWareHouseForm>(); }
    std::unique_ptr<TDefWareHouseMForm> NewDialog()
    {
        std::unique_ptr<TDefWareHouseMForm> d(TQXCustomForm::Create<TDefWareHouseMForm>());
        d->NewRecord();
        return d;
    }
    static void Type(TDefWareHouseMForm& d, const QString& site, const QString& code, const QString& name)
    {
        ClientDataSet& ds = *d.cdsData;
        ds.FieldByName(QStringLiteral("FTCode")).SetAsString(site);
        ds.FieldByName(QStringLiteral("WHCode")).SetAsString(code);
        ds.FieldByName(QStringLiteral("WHName")).SetAsString(name);
    }
    int Count(const QString& where)
    {
        return Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0100030 WHERE ") + where).ToInt();
    }
};

// A new warehouse's defaults, the costing lists without "BA", "BF", "V"
// (the batch list without "V"), a code refused in its own site and
// accepted in another.
TEST_P(WareHouse, DefaultsListsAndDuplicates)
{
    LogIn(1);
    auto d = NewDialog();
    EXPECT_EQ(Codes(*d->cdsCoCase), (QStringList{"A", "M", "F"}));
    EXPECT_EQ(Codes(*d->cdsBatchCoCase), (QStringList{"A", "M", "F", "BA", "BF"}));
    ClientDataSet& ds = *d->cdsData;
    EXPECT_EQ(ds.FieldByName(QStringLiteral("WHID")).AsInteger(), -1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("FTCode")).AsString(), QStringLiteral("F1"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("WHType")).AsString(), QStringLiteral("01"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CoCase")).AsString(), QStringLiteral("A"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("BatchCoCase")).AsString(), QStringLiteral("A"));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Nettable")).AsBoolean());
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("Lock")).AsBoolean());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("WhDate")).AsDateTime().Date(), QXDllExport::GetSysDate().Date());

    // A missing name stops the save before anything is sent.
    {
        Messages m;
        Type(*d, QStringLiteral("F1"), QStringLiteral("W7"), QString());
        d->btnSaveClick();
        Type(*d, QStringLiteral("F1"), QStringLiteral("W1"), QStringLiteral("新库"));
        d->btnSaveClick();
        EXPECT_EQ(m.seen, (QStringList{"warning 必须输入完整数据！", "warning 保存失败，仓库代码重复！"}));
    }
    EXPECT_EQ(Count(QStringLiteral("WHCode = 'W1'")), 1);
    Type(*d, QStringLiteral("F2"), QStringLiteral("W1"), QStringLiteral("分厂原料库"));
    ASSERT_TRUE(d->SaveRecord());
    EXPECT_EQ(Count(QStringLiteral("WHCode = 'W1' AND FTCode = 'F2' AND CoCase = 'A' AND PartAcctID IS NULL")), 1);
    EXPECT_GT(ds.FieldByName(QStringLiteral("WHID")).AsInteger(), 6);
    // Saved: site, code and date are no longer writable, the name is.
    EXPECT_TRUE(d->edWHCode->ReadOnly());
    EXPECT_TRUE(d->edWhDate->ReadOnly());
    EXPECT_FALSE(d->edWHName->ReadOnly());
    d->grab().save(QDir::current().filePath(QStringLiteral("DefWareHouseMForm.png")));
}

// Two sessions save one new code: the second finds no row in its check,
// the table's key refuses its insert, nothing is stored twice, and its
// warehouse gives back the id taken in the rolled-back transaction.
TEST_P(WareHouse, TwoSessionsSavingOneCode)
{
    LogIn(1);
    auto d = NewDialog();
    Type(*d, QStringLiteral("F1"), QStringLiteral("W9"), QStringLiteral("新库"));
    bool raced = false;
    d->cdsCheck->AfterClose = [&](ClientDataSet&) {
        if (!raced)
            Db().Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (50, 'F1', 'W9', '他人')"));
        raced = true;
    };
    EXPECT_THROW(d->SaveRecord(), platform::Error);
    EXPECT_EQ(Count(QStringLiteral("WHCode = 'W9'")), 1);
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("WHID")).AsInteger(), -1);
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("WHName")).AsString(), QStringLiteral("新库"));
}

// An existing warehouse keeps its code and site; its empty account row is
// deleted and the link cleared; a row with an account stays.
TEST_P(WareHouse, AccountLinkOfAnExistingWarehouse)
{
    LogIn(1);
    std::unique_ptr<TDefWareHouseMForm> d(TQXCustomForm::Create<TDefWareHouseMForm>());
    for (const char* code : {"W1", "W2"}) {
        d->LoadRecord(Variant(platform::VariantArray{Variant(QLatin1String(code)), Variant(QStringLiteral("F1"))}));
        EXPECT_TRUE(d->edWHCode->ReadOnly());
        d->cdsData->Edit();
        d->cdsData->FieldByName(QStringLiteral("Location")).SetAsString(QStringLiteral("东区"));
        ASSERT_TRUE(d->SaveRecord()) << code;
    }
    EXPECT_EQ(Count(QStringLiteral("Location = '东区'")), 2);
    EXPECT_EQ(Count(QStringLiteral("WHID = 5 AND PartAcctID IS NULL")), 1);
    EXPECT_EQ(Count(QStringLiteral("WHID = 6 AND PartAcctID = 8")), 1);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0102029")).ToInt(), 1);

    // The transaction hooks run once each with the warehouse's keys; a
    // refusal fails the save whole ("保存数据错误。" for an existing row).
    QStringList calls;
    QString refusal;
    DocumentHooks::RegisterOperation(
        1030,
        [&](platform::sql::Connection&, const DocumentHooks::OperationArgs& a, QString& e) {
            calls << QStringLiteral("before ") + a.paramStr[0] + u' ' + a.paramStr[1];
            e = refusal;
        },
        [&](platform::sql::Connection&, const DocumentHooks::OperationArgs& a, QString&) {
            calls << QStringLiteral("after ") + a.paramStr[0] + u' ' + a.paramStr[1];
        });
    d->cdsData->Edit();
    d->cdsData->FieldByName(QStringLiteral("Location")).SetAsString(QStringLiteral("西区"));
    ASSERT_TRUE(d->SaveRecord());
    EXPECT_EQ(calls, (QStringList{"before F1 W2", "after F1 W2"}));
    refusal = QStringLiteral("仓库已盘点");
    d->cdsData->Edit();
    d->cdsData->FieldByName(QStringLiteral("Location")).SetAsString(QStringLiteral("北区"));
    try {
        d->SaveRecord();
        ADD_FAILURE() << "the refused save went through";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("保存数据错误。"));
    }
    DocumentHooks::UnregisterOperation(1030);
    EXPECT_EQ(Count(QStringLiteral("Location = '西区'")), 1);
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("Location")).AsString(), QStringLiteral("北区"));
}

// The group editor proposes the next number after the highest code, so a
// deletion never brings a code back twice.
TEST_P(WareHouse, GroupCodesAfterADeletion)
{
    LogIn(1);
    std::unique_ptr<TDefWHTypeForm> g(TQXCustomForm::Create<TDefWHTypeForm>());
    g->LoadData();
    ASSERT_EQ(Codes(*g->cdsData), (QStringList{"01", "02", "03"}));
    ASSERT_TRUE(g->cdsData->Locate(QStringLiteral("PropValue"), Variant(QStringLiteral("02"))));
    g->cdsData->Delete();
    g->NewRow();
    EXPECT_EQ(g->cdsData->FieldByName(QStringLiteral("PropValue")).AsString(), QStringLiteral("04"));
    EXPECT_EQ(g->cdsData->FieldByName(QStringLiteral("SortNo")).AsInteger(), 3);
    g->cdsData->FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("辅料组"));
    g->SaveAndClose();
    EXPECT_EQ(g->ResultValue.ToString(), QStringLiteral("04"));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0100006 WHERE PropType = 'WHType'")).ToInt(), 3);
}

// A saved warehouse reloads the list; rights on the list: full adds and
// edits, draft only adds, read only neither, none lists nothing.
TEST_P(WareHouse, RightsAndTheListAfterASave)
{
    LogIn(1);
    auto form = OpenList();
    EXPECT_EQ(form->GetTitle(), QStringLiteral("仓库"));
    form->ApplyFind(QStringLiteral("成品"));
    EXPECT_EQ(Codes(*form->cdsData, "WHCode"), QStringList{"W2"});
    form->ApplyFind(QStringLiteral("O'K"));
    EXPECT_EQ(form->cdsData->RecordCount(), 0);
    form->ApplyFind(QString());
    QTimer::singleShot(0, [&] {
        TDefWareHouseMForm* d = form->Dialog();
        ASSERT_TRUE(d && d->isVisible());
        EXPECT_TRUE(d->ckEnter->isChecked());
        d->ckEnter->setChecked(false);
        Type(*d, QStringLiteral("F2"), QStringLiteral("W3"), QStringLiteral("分厂库"));
        d->btnSaveClick();
    });
    form->OpenRecord(true);
    EXPECT_EQ(Codes(*form->cdsData, "WHCode"), (QStringList{"W1", "W2", "W3"}));
    EXPECT_EQ(env->shell->WaitCount(), 0);
    form->grab().save(QDir::current().filePath(QStringLiteral("DefWareHouseForm.png")));
    form.reset();
    const struct {
        int stored;
        bool adds;
        bool edits;
        int rows;
    } cases[] = {{1, true, true, 3}, {3, true, false, 3}, {2, false, false, 3}, {-1, false, false, 0}};
    for (const auto& c : cases) {
        LogIn(c.stored);
        auto list = OpenList();
        EXPECT_EQ(list->Button("sbNew")->isEnabled(), c.adds) << c.stored;
        EXPECT_EQ(list->Button("sbEdit")->isEnabled(), c.edits) << c.stored;
        EXPECT_EQ(list->cdsData->RecordCount(), c.rows) << c.stored;
        // Without "修改" a double-click opens nothing.
        if (!c.edits && c.rows > 0) {
            emit list->GridView()->doubleClicked(list->GridView()->model()->index(0, 1));
            EXPECT_EQ(list->Dialog(), nullptr) << c.stored;
        }
    }
}

CATALOG_BACKENDS(WareHouse);

} // namespace
