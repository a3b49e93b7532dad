// The production statistics on both backends: the condition frame's level
// editing, the material usage report's rows (one and two levels, titles and
// subtotals, months, the document type, empty ranges, zero amounts, units),
// the sums of every level against the source lines, the output report on
// receipts beside it, rights, the access filter and a failing batch.


#include "modules/stockplus/InvBaseIfFrame.h"
#include "modules/stockplus/InvStatBForm.h"
#include "modules/stockplus/ProductionStat.h"
#include "modules/stockplus/tests/InvStatFixture.h"

#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "ledger/BookBatch.h"
#include "platform/core/Decimal.h"

#include <QCheckBox>

namespace {

using platform::Decimal;
using platform::Variant;
using stockplustest::Rows;

class InvStat : public stockplustest::ProductionFixture {
protected:
    template <class Form = TInvYLTJBForm>
    std::unique_ptr<Form> Open()
    {
        auto form = std::make_unique<Form>();
        bool canShow = true;
        form->PrepareModule(canShow);
        form->DateFrame->SetDates(QDate(2026, 1, 1), QDate(2026, 12, 31));
        return form;
    }
    // Chooses the levels as the pop-up does and closes it.
    static void Choose(TInvBaseIfFrame& frame, const QStringList& codes)
    {
        frame.PopupOpened();
        for (int i = frame.GroupCount; i >= 1; --i)
            frame.SetLevel(i, QString());
        for (int i = 0; i < codes.size(); ++i)
            frame.SetLevel(i + 1, codes[i]);
        frame.LevelsClosed();
    }
    static QStringList Keys(TInvStatBForm& form, const QStringList& more)
    {
        return Rows(*form.cdsData, QStringList{QStringLiteral("DataType"), QStringLiteral("ItemCode")} + more);
    }
};

// The inventory condition frame's levels: repeats kept once, a cleared middle level
// closing the gap, every level cleared giving the item back, no property
// rows without properties; the level rows 2 + 2 + 2 + properties.
TEST_P(InvStat, ConditionFrameLevels)
{
    auto form = Open();
    TInvBaseIfFrame& f = *form->Frame;
    EXPECT_EQ(f.GetTypeCodeList(), QStringLiteral("PartCode"));
    EXPECT_EQ(f.TypeText(), QStringLiteral("存货"));
    EXPECT_EQ(f.cdsTypes->RecordCount(), 6);
    EXPECT_EQ(Rows(*f.cdsType, {QStringLiteral("TypeCode")}),
              QStringList({"", "DeptCode", "WHCode", "MCCode", "PartCode", "ObjType", "DocYear", "DocMonth",
                           "DocQuarter"}));
    struct Case {
        const char* name;
        QStringList chosen;
        int clearRow;   // 0: none
        QString codes;
        QString text;
    } cases[] = {
        {"repeat", {"DeptCode", "PartCode", "DeptCode"}, 0, "DeptCode,PartCode", "部门;存货"},
        {"gap", {"DeptCode", "WHCode", "DocMonth"}, 2, "DeptCode,DocMonth", "部门;月"},
        {"all cleared", {"DeptCode"}, 1, "PartCode", "存货"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(f, c.chosen);
        if (c.clearRow) {
            f.PopupOpened();
            f.SetLevel(c.clearRow, QString());
            f.LevelsClosed();
        }
        EXPECT_EQ(f.GetTypeCodeList(), c.codes);
        EXPECT_EQ(f.TypeText(), c.text);
        EXPECT_EQ(f.GroupCount, int(c.codes.split(u',').size()));
    }
    // Without DefaultToItem nothing chosen gives an empty list.
    TInvBaseIfFrame bare;
    bare.Init();
    EXPECT_EQ(bare.GetTypeCodeList(), QString());
    EXPECT_EQ(bare.TypeText(), QStringLiteral("没有分组"));
    EXPECT_EQ(bare.cdsTypes->RecordCount(), 2);
    EXPECT_EQ(bare.cdsType->RecordCount(), 3);

    // Two item properties named in the options packet: a row each after the
    // item, and two more level rows.
    platform::ClientDataSet props;
    props.AddField(QStringLiteral("DefProp0"), platform::FieldType::String, 30);
    props.AddField(QStringLiteral("DefProp1"), platform::FieldType::String, 30);
    props.CreateDataSet();
    props.AppendRecord({Variant(QStringLiteral("颜色")), Variant(QStringLiteral("长度"))});
    platform::ClientDataSet& info = *QXDllExport::SysInitInfoData;
    info.Edit();
    info.FieldByName(QStringLiteral("PartPropCount")).SetAsInteger(2);
    info.FieldByName(QStringLiteral("PartCustom")).SetAsString(props.XMLData());
    info.Post();
    TInvBaseIfFrame withProps;
    withProps.WithStockItems = true;
    withProps.WithItemProps = true;
    withProps.Init();
    EXPECT_EQ(withProps.cdsTypes->RecordCount(), 6);
    EXPECT_EQ(Rows(*withProps.cdsType, {QStringLiteral("TypeCode"), QStringLiteral("TypeDesc")}),
              QStringList({"| - ", "DeptCode|部门", "WHCode|仓库", "MCCode|分类", "PartCode|存货", "DefProp0|存货 - 颜色",
                           "DefProp1|存货 - 长度", "ObjType|单据类别"}));
    // Without the packet no property is offered.
    info.Edit();
    info.FieldByName(QStringLiteral("PartCustom")).SetAsString(QString());
    info.Post();
    withProps.Init();
    EXPECT_FALSE(Rows(*withProps.cdsType, {QStringLiteral("TypeCode")}).contains(QStringLiteral("DefProp0")));
}

// One level: a row per item in ItemCode order, the total "累计"; lines in
// other units converted (1 BOX = 12 PCS; the pack of 12 PCS = 1 BOX; the
// dynamic-unit item keeps its pack quantity), 0.125 summed exactly, shares
// and average prices; the not approved document left out until asked for.
TEST_P(InvStat, OneLevelUnitsAndShares)
{
    auto form = Open();
    form->LoadData(true);
    EXPECT_EQ(Keys(*form, {"PartDesc", "Qty", "PackQty", "UMName", "ItTotal", "ValuePercent", "AvgPrice"}),
              QStringList({"0| - A01|螺栓|12.25|1|个|122.5|96.4567|10",
                           "0| - B01|垫片|2.125|-|个|0.5|0.3937|0.24",
                           "0| - E01|装箱件|2|6|个|4|3.1496|2",
                           "1000|ZZZZZZZZ-|累计|16.375|7|-|127|100|7.76"}));
    // Shares add up to 100 within the rounding of 4 decimals.
    Decimal shares;
    for (const QString& share : Rows(*form->cdsData, {QStringLiteral("ValuePercent")}).mid(0, 3))
        shares += *Decimal::FromString(share);
    const Decimal off = shares - Decimal::FromInteger(100);
    EXPECT_LE(off < Decimal() ? -off : off, *Decimal::FromString(u"0.00015"));
    form->ckDocState->click();
    EXPECT_EQ(Rows(*form->cdsData, {QStringLiteral("ItemCode"), QStringLiteral("Qty")})[1],
              QStringLiteral(" - B01|7.125"));
    // The display texts: the total's share empty, a share with its sign.
    form->cdsData->First();
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("ValuePercent")).DisplayText(), QStringLiteral("89.42%"));
    form->cdsData->Last();
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("ValuePercent")).DisplayText(), QString());
    EXPECT_EQ(form->GetNoDataHint().isEmpty(), false);
}

// Two levels with titles and subtotals: per department a title, its items,
// a subtotal whose item name reads "小计"; a zero amount keeps its share and
// price empty ("不适用"); months with a leading zero; the document type keyed
// and labelled; an empty range gives nothing and the hint.
TEST_P(InvStat, LevelsTitlesAndSubtotals)
{
    auto form = Open();
    Choose(*form->Frame, {"DeptCode", "PartCode"});
    form->ckTitleVisible->click();
    form->ckSumVisible->click();
    EXPECT_EQ(Keys(*form, {"DeptName", "PartDesc", "Qty", "ItTotal", "ValuePercent"}),
              QStringList({"-1| - D1|一车间|-|-|-|-", "0| - D1 - A01|一车间|螺栓|12.125|121.25|95.4724",
                           "0| - D1 - B01|一车间|垫片|0.125|0.5|0.3937", "0| - D1 - E01|一车间|装箱件|2|4|3.1496",
                           "1| - D1Z|一车间|小计|14.25|125.75|99.0157", "-1| - D2|二车间|-|-|-|-",
                           "0| - D2 - A01|二车间|螺栓|0.125|1.25|0.9843", "0| - D2 - B01|二车间|垫片|2|-|-",
                           "1| - D2Z|二车间|小计|2.125|1.25|0.9843", "1000|ZZZZZZZZ-|累计|-|16.375|127|100"}));
    form->cdsData->Locate(QStringLiteral("ItemCode"), Variant(QStringLiteral(" - D2 - B01")));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("ValuePercent")).DisplayText(), QStringLiteral("不适用"));
    EXPECT_TRUE(form->cdsData->FieldByName(QStringLiteral("AvgPrice")).IsNull());

    Choose(*form->Frame, {"DocMonth", "ObjType"});
    form->LoadData(true);
    EXPECT_EQ(Keys(*form, {"DocMonth", "ObjType", "Qty"}),
              QStringList({"-1| - 03|3|-|-", "0| - 03 - 3526|3|3526|14.25", "1| - 03Z|3|0|14.25",
                           "-1| - 11|11|-|-", "0| - 11 - 3526|11|3526|2.125", "1| - 11Z|11|0|2.125",
                           "1000|ZZZZZZZZ-|-1|-|16.375"}));
    form->cdsData->First();
    form->cdsData->Next();
    form->cdsData->Next();
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("ObjType")).DisplayText(), QStringLiteral("小计"));
    form->cdsData->Last();
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("DocMonth")).DisplayText(), QStringLiteral("累计"));

    form->DateFrame->SetDates(QDate(2025, 1, 1), QDate(2025, 12, 31));
    form->LoadData(true);
    EXPECT_TRUE(form->cdsData->IsEmpty());
    EXPECT_EQ(form->GetNoDataHint(), QStringLiteral("未查询到满足条件的记录！"));
}

// Three levels with subtotals: every subtotal the sums of its rows, the
// total the sums of the source lines (to the fen and to 6 decimals), on the
// property level too (a blank property reads "-").
TEST_P(InvStat, SumsOfEveryLevel)
{
    auto form = Open();
    Choose(*form->Frame, {"WHCode", "DefProp0", "PartCode"});
    form->ckSumVisible->click();
    struct Row {
        int type;
        QString key;
        Decimal qty, total;
    };
    QList<Row> rows;
    platform::ClientDataSet& ds = *form->cdsData;
    for (ds.First(); !ds.Eof(); ds.Next())
        rows.append({ds.FieldByName(QStringLiteral("DataType")).AsInteger(),
                     ds.FieldByName(QStringLiteral("ItemCode")).AsString(),
                     Decimal::FromVariant(ds.FieldByName(QStringLiteral("Qty")).Value()),
                     Decimal::FromVariant(ds.FieldByName(QStringLiteral("ItTotal")).Value())});
    int subtotals = 0;
    for (const Row& r : rows) {
        if (r.type <= 0)
            continue;
        // A subtotal's key is its group's key and "Z" (the total's none).
        const QString prefix = r.type == 1000 ? QString() : r.key.chopped(1) + QStringLiteral(" - ");
        Decimal qty, total;
        for (const Row& d : rows)
            if (d.type == 0 && d.key.startsWith(prefix)) {
                qty += d.qty;
                total += d.total;
            }
        SCOPED_TRACE(r.key.toStdString());
        EXPECT_EQ(r.qty.Round(6), qty.Round(6));
        EXPECT_EQ(r.total.Round(2), total.Round(2));
        subtotals += r.type == 1000 ? 0 : 1;
    }
    EXPECT_EQ(subtotals, 5);   // 2 warehouses, 2 + 1 property groups
    // The total against the approved source lines in stock units.
    EXPECT_EQ(rows.last().qty, *Decimal::FromString(u"16.375"));
    EXPECT_EQ(rows.last().total, *Decimal::FromString(u"127"));
    EXPECT_TRUE(Rows(ds, {QStringLiteral("ItemCode")}).contains(QStringLiteral(" - F1 - W2 - - - E01")));
}

// The output report on receipts beside the usage report: each keeps its own
// session table and rows.
TEST_P(InvStat, BothReportsKeepTheirRows)
{
    auto usage = Open();
    auto output = Open<TInvCLTJBForm>();
    usage->LoadData(true);
    output->LoadData(true);
    EXPECT_EQ(Keys(*output, {"Qty", "ItTotal"}),
              QStringList({"0| - A01|3|30", "0| - B01|1|2", "1000|ZZZZZZZZ-|4|32"}));
    usage->cdsData->Close();
    usage->cdsData->Open();
    EXPECT_EQ(Keys(*usage, {"Qty"}).last(), QStringLiteral("1000|ZZZZZZZZ-|16.375"));
    EXPECT_NE(usage->LastBatch().indexOf(QStringLiteral("(#QX_INVInnerLineUseList#)")), -1);
    EXPECT_NE(output->LastBatch().indexOf(QStringLiteral("(#QX_INVDocProductIntoList#)")), -1);
}

// Without the right on 3592 the report is empty; under an access filter on
// the production issues it sums only the lines the filter lets through.
TEST_P(InvStat, RightsAndAccessFilter)
{
    Grant(-1, 1);
    {
        auto form = Open();
        form->LoadData(true);
        EXPECT_TRUE(form->cdsData->IsEmpty());
    }
    Execute(QStringLiteral("UPDATE T0010010 SET UserDocID = 21 WHERE UserName = '%1'")
                .arg(tallytest::PluginFixture::User));
    Execute(QStringLiteral("INSERT INTO T0010031 (UserDocID, ObjType, AcceWhere) VALUES (21, 3526, 'DeptID = 2')"));
    Grant(1, 1);
    auto form = Open();
    form->LoadData(true);
    EXPECT_EQ(Keys(*form, {"Qty"}),
              QStringList({"0| - A01|0.125", "0| - B01|2", "1000|ZZZZZZZZ-|2.125"}));
}

// A failing batch raises the server's text and leaves the list empty.
TEST_P(InvStat, FailingBatchShowsItsError)
{
    auto form = Open();
    form->LoadData(true);
    ASSERT_FALSE(form->cdsData->IsEmpty());
    form->SetBatchRunner(std::make_unique<BookBatch::BatchRunner>(
        [](const QString& batch) {
            const bool report = batch.startsWith(QStringLiteral("-- rights:"));
            QXDllExport::ExecuteBatch(batch + (report ? QStringLiteral("\nUPDATE #TInvYLTJB SET NoSuchColumn = 1") : QString()));
        },
        [] { return QString(); }));
    try {
        form->LoadData(true);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("NoSuchColumn"), 0, Qt::CaseInsensitive), -1)
            << e.what();
    }
    EXPECT_TRUE(!form->cdsData->Active() || form->cdsData->IsEmpty());
    stockplustest::Render(*form, QStringLiteral("InvStat_failed"));
}

// Pictures of both reports (two levels with titles and subtotals).
TEST_P(InvStat, Pictures)
{
    auto form = Open();
    Choose(*form->Frame, {"DeptCode", "PartCode"});
    form->ckTitleVisible->click();
    form->ckSumVisible->click();
    stockplustest::Render(*form, QStringLiteral("InvYLTJB_levels"));
    auto output = Open<TInvCLTJBForm>();
    output->LoadData(true);
    stockplustest::Render(*output, QStringLiteral("InvCLTJB_items"));
    EXPECT_TRUE(output->grdData->ColumnByFieldName(QStringLiteral("PartDesc"))->Visible());
    EXPECT_FALSE(output->grdData->ColumnByFieldName(QStringLiteral("PartCode"))->Visible());
}

STOCKPLUS_BACKENDS(InvStat);

} // namespace
