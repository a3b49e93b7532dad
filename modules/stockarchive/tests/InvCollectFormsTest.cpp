// The receipt and issue summaries and the stock ledger as forms, offscreen,
// on both backends, over the records fixture (RecordsFixture.h).

#include "modules/stockarchive/InvBaseIfFrame.h"
#include "modules/stockarchive/InvCollectBatch.h"
#include "modules/stockarchive/InvCollectRForm.h"
#include "modules/stockarchive/InvStockAccountBForm.h"
#include "modules/stockarchive/tests/RecordsFixture.h"

#include "framework/ListFormBars.h"
#include "framework/common/pickers/DateifFrame.h"
#include "framework/common/pickers/SelPartForm.h"
#include "ledger/BookBatch.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QLabel>

namespace {

using namespace stockplustest;
using platform::Variant;

class InvCollectForms : public stockarchivetest::RecordsFixture {
protected:
    template <class Form>
    std::unique_ptr<Form> Open(const QDate& begin = QDate(2026, 12, 5), const QDate& end = QDate(2026, 12, 31))
    {
        auto form = std::make_unique<Form>();
        bool canShow = true;
        form->PrepareModule(canShow);
        form->DateFrame->SetDates(begin, end);
        return form;
    }

    static void Choose(stockarchive::TInvBaseIfFrame& frame, const QStringList& codes)
    {
        frame.LevelBox->Opened();
        for (int i = frame.LevelCount(); i >= 1; --i)
            frame.LevelBox->SetLevel(i, QString());
        for (int i = 0; i < codes.size(); ++i)
            frame.LevelBox->SetLevel(i + 1, codes[i]);
        frame.LevelBox->Close();
    }

    // The visible columns of the band "汇总项" in display order.
    static QStringList KeyColumns(platform::ui::BandedGridView& grid)
    {
        QStringList shown;
        for (platform::ui::GridColumn* c : grid.Bands(0)->Columns())
            if (c->Visible())
                shown << c->FieldName();
        return shown;
    }

    static QStringList BandCaptions(platform::ui::BandedGridView& grid)
    {
        QStringList captions;
        for (int i = 0; i < grid.BandCount(); ++i)
            captions << grid.Bands(i)->Caption();
        return captions;
    }

    // Runs a control's action as a click does: errors go to reportedErrors.
    template <class F>
    void Click(QWidget* form, F action)
    {
        reportedErrors.clear();
        ListFormBars::Run(form, action);
    }
};

// Both twins with class then item, titles and subtotals: the rows of the
// server's batch in ItemCode order, the bands of each twin, the level
// columns first (class name, item code and name, pack unit beside the
// item), the title and the no-data text at preparation.
TEST_P(InvCollectForms, SummariesShowTheirBandsAndLevels)
{
    const struct {
        bool kinds;
        const char* title;
        int bands;
        const char* lastBand;
        const char* kindField;
        const char* picture;
    } cases[] = {
        {false, "存货收发汇总表", 6, "期末结存", "InQty", "InvCollectSumR"},
        {true, "收发业务汇总表", 17, "期末结存", "PurQty", "InvCollectCaseR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<TInvCollectRForm> form;
        if (c.kinds)
            form = Open<TInvCollectCaseRForm>();
        else
            form = Open<TInvCollectSumRForm>();
        EXPECT_EQ(form->Title(), QString::fromUtf8(c.title));
        EXPECT_EQ(form->GetNoDataHint(), QStringLiteral("请指定%1查询条件后，单击刷新数据按钮！").arg(QString::fromUtf8(c.title)));
        const QStringList bands = BandCaptions(*form->grdData);
        EXPECT_EQ(bands.size(), c.bands);
        EXPECT_EQ(bands.value(0), QStringLiteral("汇总项"));
        EXPECT_EQ(bands.value(c.bands - 2), QString::fromUtf8(c.lastBand));
        Choose(*form->Frame, {QStringLiteral("MCCode"), QStringLiteral("PartCode")});
        form->ckTitleVisible->setChecked(true);
        form->ckSumVisible->click(); // reloads
        ASSERT_TRUE(form->cdsData->Active());
        EXPECT_EQ(Rows(*form->cdsData, {QStringLiteral("DataType"), QStringLiteral("MCName"), QStringLiteral("PartCode"),
                                        QStringLiteral("PartDesc"), QLatin1String(c.kindField), QStringLiteral("BalanceQty")}),
                  c.kinds ? QStringList({"-1|紧固件|-|-|-|-", "0|紧固件|B01|垫片|-|4", "1|紧固件|-|小计|-|4", "-1|螺栓类|-|-|-|-",
                                         "0|螺栓类|A01|螺栓|24|36", "1|螺栓类|-|小计|24|36", "1000|累计|-|-|24|40"})
                          : QStringList({"-1|紧固件|-|-|-|-", "0|紧固件|B01|垫片|-|4", "1|紧固件|-|小计|-|4", "-1|螺栓类|-|-|-|-",
                                         "0|螺栓类|A01|螺栓|29|36", "1|螺栓类|-|小计|29|36", "1000|累计|-|-|29|40"}));
        const QStringList keys = KeyColumns(*form->grdData);
        EXPECT_EQ(keys.mid(0, 5), QStringList({"MCName", "PartCode", "PartDesc", "PackUMName", "UMName"}));
        Render(*form, QString::fromUtf8(c.picture));
    }
}

// The base of the opening from the begin date: in a closed period it is
// that period; in the current inventory period or later the current
// period's balance and its movements; a begin date in no period, or before
// the supply chain's start, is refused and the grid keeps its rows.
TEST_P(InvCollectForms, BeginDateFindsTheBaseOrIsRefused)
{
    auto form = Open<TInvCollectSumRForm>();
    form->LoadData(true);
    ASSERT_EQ(form->cdsData->RecordCount(), 3);
    const struct {
        const char* name;
        QDate begin;
        int invStart;
        const char* error;  // null: loads
        QStringList rows;   // PartCode|InitQty
    } cases[] = {
        {"current period's first day", {2026, 12, 1}, 1, nullptr, {"A01|12", "B01|6", "-|18"}},
        {"later period: current balance and its movements", {2027, 1, 10}, 1, nullptr, {"A01|37", "B01|4", "-|41"}},
        {"no period", {2026, 10, 15}, 1, "输入开始日期必须大于供应链模块启用日期！", {}},
        {"before the supply chain's start", {2026, 11, 10}, 2, "输入开始日期必须大于供应链模块启用日期！", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Execute(QStringLiteral("UPDATE T0100000 SET InvStartPeriodID = %1").arg(c.invStart));
        const QStringList before = Rows(*form->cdsData, {QStringLiteral("PartCode"), QStringLiteral("InitQty")});
        form->DateFrame->SetDates(c.begin, QDate(2027, 1, 31));
        Click(form.get(), [&] { form->LoadData(true); });
        if (c.error) {
            EXPECT_EQ(reportedErrors, QStringList{QString::fromUtf8(c.error)});
            EXPECT_EQ(Rows(*form->cdsData, {QStringLiteral("PartCode"), QStringLiteral("InitQty")}), before);
        } else {
            EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join(u'\n').toStdString();
            EXPECT_EQ(Rows(*form->cdsData, {QStringLiteral("PartCode"), QStringLiteral("InitQty")}), c.rows);
        }
    }
}

// A failing batch: its error is shown and the list is emptied.
TEST_P(InvCollectForms, FailingBatchShowsItsErrorAndEmptiesTheList)
{
    auto form = Open<TInvCollectCaseRForm>();
    form->LoadData(true);
    ASSERT_FALSE(form->cdsData->IsEmpty());
    // The next run fails on the server: an update names a column the result table lacks.
    auto failing = std::make_unique<BookBatch::BatchRunner>(
        [](const QString& batch) { QXDllExport::ExecuteBatch(batch + QStringLiteral("\nUPDATE #TInvCollectCase SET NoSuchColumn = 1")); },
        [] { return QXDllExport::GetServerErrorText(); });
    form->SetBatchRunner(std::move(failing));
    Click(form.get(), [&] { form->LoadData(true); });
    ASSERT_EQ(reportedErrors.size(), 1);
    EXPECT_NE(reportedErrors[0].indexOf(QStringLiteral("NoSuchColumn"), 0, Qt::CaseInsensitive), -1)
        << reportedErrors[0].toStdString();
    EXPECT_TRUE(!form->cdsData->Active() || form->cdsData->IsEmpty());
    Render(*form, QStringLiteral("InvCollectCaseR_failed"));
}

// No right on the form: no rows. Under an access filter on the stock
// transfers (a keeper of W1) the summary counts only the movements the
// filter lets through: no receipt of the transfer at W2.
TEST_P(InvCollectForms, RightsAndAccessFilter)
{
    Grant(-1);
    {
        auto form = Open<TInvCollectSumRForm>();
        Click(form.get(), [&] { form->LoadData(true); });
        EXPECT_TRUE(!form->cdsData->Active() || form->cdsData->IsEmpty());
    }
    Execute(QStringLiteral("UPDATE T0010010 SET UserDocID = 21 WHERE UserName = '%1'").arg(tallytest::PluginFixture::User));
    Execute(QStringLiteral("INSERT INTO T0010031 (UserDocID, ObjType, AcceWhere) VALUES (21, 3503, 'WHCode = ''W1''')"));
    Grant(1);
    auto form = Open<TInvCollectCaseRForm>();
    Click(form.get(), [&] { form->LoadData(true); });
    EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join(u'\n').toStdString();
    EXPECT_EQ(Rows(*form->cdsData, {QStringLiteral("PartCode"), QStringLiteral("InQty"), QStringLiteral("PurQty"),
                                    QStringLiteral("MoveInQty"), QStringLiteral("MoveOutQty"), QStringLiteral("OutQty")}),
              QStringList({"A01|24|24|-|5|5", "B01|-|-|-|-|3", "-|24|24|-|5|8"}));
}

// The three forms open by their module codes in the shell.
TEST_P(InvCollectForms, OpenedByModuleCode)
{
    const struct {
        const char* code;
        const char* className;
    } modules[] = {{"W028", "TInvCollectSumRForm"}, {"W029", "TInvCollectCaseRForm"}, {"W030", "TInvStockAccountBForm"}};
    for (const auto& m : modules)
        env->modules << tallytest::ModuleRow{QLatin1String(m.code), QStringLiteral("stockarchive.dll"), QLatin1String(m.className)};
    for (const auto& m : modules) {
        const int handle = env->Open(QLatin1String(m.code), 0, QStringLiteral("B"));
        ASSERT_GT(handle, 0) << m.code;
        EXPECT_EQ(QByteArray(env->Form(handle)->metaObject()->className()), QByteArray(m.className));
    }
}

class InvStockAccountForm : public InvCollectForms {
protected:
    std::unique_ptr<TInvStockAccountBForm> Ledger(int partID, const QDate& begin, const QDate& end)
    {
        auto form = Open<TInvStockAccountBForm>(begin, end);
        if (partID > 0) {
            EXPECT_TRUE(form->Picker->cdsData->Locate(QStringLiteral("PartID"), Variant(partID)));
            form->SelectPart();
        }
        return form;
    }
    static QStringList Lines(TInvStockAccountBForm& form)
    {
        return Rows(*form.cdsData, {QStringLiteral("ObjName"), QStringLiteral("DocNum"), QStringLiteral("InQty"),
                                    QStringLiteral("OutQty"), QStringLiteral("InPrice"), QStringLiteral("BalanceQty"),
                                    QStringLiteral("BalanceTotal"), QStringLiteral("BalancePrice")});
    }
};

// The ledger's cases: December and January with month and cumulative rows
// (January's cumulative receipt price from both months), the opening only,
// a first movement months after the begin date (no month row before it),
// an opening of quantity 0 without a price, and one warehouse.
TEST_P(InvStockAccountForm, LedgerRows)
{
    Execute(QStringLiteral("INSERT INTO T0101057 (PeriodID, PartID, FTCode, WHCode, InitPackQty, InitQty, InitTotal) "
                           "VALUES (2, 3, 'F1', 'W1', 0, 0, 5)"));
    const struct {
        const char* name;
        int part;
        QDate begin, end;
        const char* warehouse;
        QStringList rows;
    } cases[] = {
        {"two months", 1, {2026, 12, 5}, {2027, 1, 31}, "-ALL-",
         {"期初余额|-|-|-|-|12|120|10", "采购订单|PR001|2|-|-|14|360|25.71", "存货调拨单|TR001|-|5|-|9|310|34.44",
          "存货调拨单|TR001|5|-|-|14|360|25.71", "小　　计|-|7|5|41.43|14|360|25.71", "累　　计|-|7|5|41.43|14|360|25.71",
          "其他入库单|QR002|1|-|-|15|370|24.67", "小　　计|-|1|0|10|15|370|24.67", "累　　计|-|8|5|37.5|15|370|24.67"}},
        {"opening only", 2, {2026, 12, 11}, {2026, 12, 31}, "-ALL-", {"期初余额|-|-|-|-|4|6|1.5"}},
        {"first movement in a later month", 1, {2026, 12, 20}, {2027, 1, 31}, "-ALL-",
         {"期初余额|-|-|-|-|14|360|25.71", "其他入库单|QR002|1|-|-|15|370|24.67", "小　　计|-|1|0|10|15|370|24.67",
          "累　　计|-|1|0|10|15|370|24.67"}},
        {"opening quantity 0: no price", 3, {2026, 12, 5}, {2026, 12, 31}, "-ALL-", {"期初余额|-|-|-|-|0|5|-"}},
        {"one warehouse", 1, {2026, 12, 5}, {2026, 12, 31}, "W2",
         {"存货调拨单|TR001|5|-|-|5|50|10", "小　　计|-|5|0|10|5|50|10", "累　　计|-|5|0|10|5|50|10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = Ledger(c.part, c.begin, c.end);
        form->cdsWhere->Edit();
        form->cdsWhere->FieldByName(QStringLiteral("WHCode")).SetAsString(QLatin1String(c.warehouse));
        form->cdsWhere->Post();
        Click(form.get(), [&] { form->LoadData(true); });
        EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join(u'\n').toStdString();
        EXPECT_EQ(Lines(*form), c.rows);
        EXPECT_EQ(form->cdsData->ChangeCount(), 0);
        if (c.part == 1 && c.begin == QDate(2026, 12, 5) && c.end.year() == 2027) {
            EXPECT_EQ(form->lbPartCode->text(), QStringLiteral("A01"));
            EXPECT_EQ(form->lbHSFFZ->text(), QStringLiteral("加权平均法"));
            Render(*form, QStringLiteral("InvStockAccountB"));
        }
    }
}

// A site change resets the warehouse to "-ALL-" and refreshes once; next
// on the last item does nothing and next without an item takes the first;
// a begin date before the business modules' start is refused; a failing
// batch empties the list; without a right no rows.
TEST_P(InvStockAccountForm, SiteItemsFailuresAndRights)
{
    auto form = Ledger(-1, QDate(2026, 12, 5), QDate(2026, 12, 31));
    EXPECT_EQ(form->lbPartCode->text(), QStringLiteral("未选择"));
    form->edWH->SetEditValue(Variant(QStringLiteral("W1")));
    form->cdsWhere->Edit();
    form->cdsWhere->FieldByName(QStringLiteral("WHCode")).SetAsString(QStringLiteral("W1"));
    form->cdsWhere->Post();
    const int refreshes = form->RefreshCount();
    form->edFT->SetEditValue(Variant(QStringLiteral("F2")));
    Click(form.get(), [&] { form->SiteChanged(); });
    EXPECT_EQ(form->cdsWhere->FieldByName(QStringLiteral("WHCode")).AsString(), QStringLiteral("-ALL-"));
    EXPECT_EQ(form->RefreshCount(), refreshes + 1);
    EXPECT_EQ(Rows(*form->cdsWH, {QStringLiteral("WHCode")}), QStringList({"-ALL-", "W3"}));

    // Next without an item: the first of the picker's list; next on the last: nothing.
    platform::ClientDataSet& list = *form->Picker->cdsData;
    Click(form.get(), [&] { form->StepPart(true); });
    list.First();
    const int first = list.FieldByName(QStringLiteral("PartID")).AsInteger();
    EXPECT_EQ(form->PartID(), first);
    list.Last();
    form->SelectPart();
    const int last = form->PartID();
    const int before = form->RefreshCount();
    Click(form.get(), [&] { form->StepPart(true); });
    EXPECT_EQ(form->PartID(), last);
    EXPECT_EQ(form->RefreshCount(), before);

    Execute(QStringLiteral("UPDATE T0100000 SET InvStartPeriodID = 2"));
    form->DateFrame->SetDates(QDate(2026, 11, 10), QDate(2026, 12, 31));
    Click(form.get(), [&] { form->LoadData(true); });
    EXPECT_EQ(reportedErrors, QStringList{QStringLiteral("输入开始日期必须大于业务模块启用日期！")});

    form->DateFrame->SetDates(QDate(2026, 12, 5), QDate(2026, 12, 31));
    form->SetBatchRunner(std::make_unique<BookBatch::BatchRunner>(
        [](const QString& batch) {
            QXDllExport::ExecuteBatch(batch + QStringLiteral("\nUPDATE #TStockOpeningStockAccount SET NoSuchColumn = 1"));
        },
        [] { return QXDllExport::GetServerErrorText(); }));
    Click(form.get(), [&] { form->LoadData(true); });
    ASSERT_EQ(reportedErrors.size(), 1);
    EXPECT_NE(reportedErrors[0].indexOf(QStringLiteral("NoSuchColumn"), 0, Qt::CaseInsensitive), -1);
    EXPECT_TRUE(!form->cdsData->Active() || form->cdsData->IsEmpty());

    Grant(-1);
    auto none = Ledger(1, QDate(2026, 12, 5), QDate(2026, 12, 31));
    Click(none.get(), [&] { none->LoadData(true); });
    EXPECT_TRUE(!none->cdsData->Active() || none->cdsData->IsEmpty());
}

// The ledger's rows come through the movement source put in as the session
// reads it: under the access filter on the stock transfers (a keeper of W1)
// the transfer's receipt at W2 is not among them, its issue at W1 is.
TEST_P(InvStockAccountForm, MovementSourceUnderTheAccessFilter)
{
    Execute(QStringLiteral("UPDATE T0010010 SET UserDocID = 21 WHERE UserName = '%1'").arg(tallytest::PluginFixture::User));
    Execute(QStringLiteral("INSERT INTO T0010031 (UserDocID, ObjType, AcceWhere) VALUES (21, 3503, 'WHCode = ''W1''')"));
    Grant(1);
    auto form = Ledger(1, QDate(2026, 12, 5), QDate(2026, 12, 31));
    Click(form.get(), [&] { form->LoadData(true); });
    EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join(u'\n').toStdString();
    EXPECT_EQ(Lines(*form), QStringList({"期初余额|-|-|-|-|12|120|10", "采购订单|PR001|2|-|-|14|360|25.71",
                                         "存货调拨单|TR001|-|5|-|9|310|34.44", "小　　计|-|2|5|120|9|310|34.44",
                                         "累　　计|-|2|5|120|9|310|34.44"}));
}

STOCKPLUS_BACKENDS(InvCollectForms);
STOCKPLUS_BACKENDS(InvStockAccountForm);

} // namespace
