// The seven record lists of the inventory records on both backends, over
// the stock fixture of the inventory extensions: opened by their module
// codes; the over and short list's batch (limits, safety ignored, site and
// warehouse rows, status, a failing batch); the warning lists per site and
// their class tree; the transfer and count lists (within a site, between
// sites, drafts, the date range); the slow-moving list's day limit and
// order; the row limit; no right, no rows.

#include "modules/stockarchive/InvRecordListForm.h"
#include "modules/stockarchive/tests/StockArchiveFixture.h"

#include "framework/ListFormBars.h"
#include "framework/common/pickers/DateifFrame.h"
#include "framework/common/pickers/SelFTForm.h"
#include "platform/ui/TreePopupEdit.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace {

using platform::Variant;
using stockplustest::Rows;

constexpr int ListObjTypes[] = {3551, 3552, 3553, 3561, 3562, 3563, 3575};

QString Day(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

class InvRecordLists : public stockplustest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        // The user works at F1; M1 has a sub-class, M11 none.
        Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, FTCode) VALUES (9, 'E9', '王五', 'F1')"));
        Db().Execute(QStringLiteral("UPDATE T0010010 SET EmpID = 9 WHERE UserName = ?"),
                     {Variant(tallytest::PluginFixture::User)});
        Execute(QStringLiteral("UPDATE T0101001 SET IsLeaf = CASE WHEN MCID = 1 THEN 0 ELSE 1 END"));
        Execute(QStringLiteral("UPDATE T0101010 SET PartStatus = 'AC', StockMag = 1"));
        LogInAll(1);
    }

    void LogInAll(int right)
    {
        QList<std::pair<int, int>> rights;
        for (int type : ListObjTypes)
            rights.append({type, right});
        LogInWithRights(rights);
    }

    template <class Form>
    std::unique_ptr<Form> OpenList()
    {
        auto form = std::make_unique<Form>();
        bool canShow = true;
        form->PrepareModule(canShow);
        return form;
    }

    static QStringList Keys(stockarchive::TInvRecordListForm& form, const QStringList& fields)
    {
        return Rows(*form.cdsData, fields);
    }

    // Chooses the tree's class of a code.
    static void ChooseClass(stockarchive::TInvRecordListForm& form, const QString& code)
    {
        platform::ClientDataSet* tree = form.browse->cdsTree;
        for (tree->First(); !tree->Eof(); tree->Next())
            if (tree->FieldByName(QStringLiteral("MCCode")).AsString() == code)
                break;
        ASSERT_FALSE(tree->Eof()) << code.toStdString();
        form.browse->ChooseClass();
    }

    // Transfers this month unless named otherwise: within F1, F1 to F2, F2
    // to F1, F2 to F3, a draft F1 to F2 and one within F1 last month;
    // a count at F1 with a gain and a loss, a draft count and one at F2.
    void SeedDocuments()
    {
        const QDate today = QDate::currentDate();
        const QString now = Day(today.addDays(1 - today.day()));
        const QString before = Day(today.addDays(-today.day()));
        Execute(QStringLiteral(
                    "INSERT INTO T0350300 (DocEntry, ObjType, DocNum, DocStatus, DocDate, FTCode, WHCode, ToFTCode, ToWHCode) VALUES "
                    "(1, 3503, 'TR001', 'AC', '%1', 'F1', 'W1', 'F1', 'W2'), (2, 3503, 'TR002', 'CL', '%1', 'F1', 'W1', 'F2', 'W3'), "
                    "(3, 3503, 'TR003', 'AC', '%1', 'F2', 'W3', 'F1', 'W2'), (4, 3503, 'TR004', 'AC', '%1', 'F2', 'W3', 'F3', 'W9'), "
                    "(5, 3503, 'TR005', 'CG', '%1', 'F1', 'W1', 'F2', 'W3'), (6, 3503, 'TR006', 'AC', '%2', 'F1', 'W2', 'F1', 'W1')")
                    .arg(now, before));
        Execute(QStringLiteral(
            "INSERT INTO T0350320 (DocEntry, DocIt, PartID, PartCode, FTCode, WHCode, ToFTCode, ToWHCode, UMCode, Qty) VALUES "
            "(1, 0, 1, 'A01', 'F1', 'W1', 'F1', 'W2', 'PCS', 4), (2, 0, 2, 'B01', 'F1', 'W1', 'F2', 'W3', 'PCS', 1), "
            "(3, 0, 1, 'A01', 'F2', 'W3', 'F1', 'W2', 'PCS', 2), (4, 0, 1, 'A01', 'F2', 'W3', 'F3', 'W9', 'PCS', 3), "
            "(5, 0, 1, 'A01', 'F1', 'W1', 'F2', 'W3', 'PCS', 9), (6, 0, 2, 'B01', 'F1', 'W2', 'F1', 'W1', 'PCS', 7)"));
        Execute(QStringLiteral("INSERT INTO T0350400 (DocEntry, ObjType, DocNum, DocStatus, DocDate, FTCode, WHCode) VALUES "
                               "(1, 3504, 'CK001', 'AC', '%1', 'F1', 'W1'), (2, 3504, 'CK002', 'CG', '%1', 'F1', 'W1'), "
                               "(3, 3504, 'CK003', 'AC', '%1', 'F2', 'W3')")
                    .arg(now));
        Execute(QStringLiteral(
            "INSERT INTO T0350420 (DocEntry, DocIt, PartID, PartCode, FTCode, WHCode, UMCode, AccQty, ActualQty, Qty, "
            "Price, ItTotal) VALUES (1, 0, 1, 'A01', 'F1', 'W1', 'PCS', 24, 26, 2, 10, 20), "
            "(1, 1, 2, 'B01', 'F1', 'W1', 'PCS', 5, 4, -1, 1.5, -1.5), (2, 0, 1, 'A01', 'F1', 'W1', 'PCS', 24, 20, -4, 10, -40), "
            "(3, 0, 1, 'A01', 'F2', 'W3', 'PCS', 2, 3, 1, 10, 10)"));
    }
};

// The module rows W021-W027 open the seven lists of the plug-in, in its
// order, each with its title.
TEST_P(InvRecordLists, OpensTheListsByTheirModuleCodes)
{
    auto modules = stockarchivetest::OpenProvider(QStringLiteral("SYS_SMModules"),
                                                  QStringLiteral("WHERE MCode LIKE 'W02%' ORDER BY MCode"));
    QStringList classes;
    for (modules->First(); !modules->Eof(); modules->Next()) {
        const QString code = modules->FieldByName(QStringLiteral("MCode")).AsString();
        if (code > u"W027")
            continue;
        env->modules.append({code, modules->FieldByName(QStringLiteral("DllFile")).AsString(),
                             modules->FieldByName(QStringLiteral("ClassName")).AsString()});
        classes << modules->FieldByName(QStringLiteral("ClassName")).AsString();
    }
    EXPECT_EQ(classes, QStringList({"TInvSafetyStockBForm", "TInvFTCautionStockBForm", "TInvWHCautionStockBForm",
                                    "TInvStockCheckBForm", "TInvFTMoveBForm", "TInvWHMoveBForm", "TInvDullDaysBForm"}));
    const char* titles[] = {"存货超储短缺表", "场所超储/短缺货品", "仓库超储/短缺货品", "货品盘点盈亏",
                            "场所货品转储",   "仓库货品转储",       "库存呆滞料"};
    for (int i = 0; i < classes.size(); ++i) {
        SCOPED_TRACE(classes[i].toStdString());
        env->frame.title.clear();
        const int handle = env->Open(QStringLiteral("W02%1").arg(i + 1));
        ASSERT_GT(handle, 0);
        EXPECT_EQ(QString::fromLatin1(env->Form(handle)->metaObject()->className()), classes[i]);
        EXPECT_TRUE(env->frame.title.startsWith(QString::fromUtf8(titles[i]))) << env->frame.title.toStdString();
    }
}

// 120 over a maximum of 100 gives 20; stock 5 under a minimum of 10 gives 5
// whatever the safety quantity; 20 over a minimum of 10 with safety 50 is
// not listed; warehouse and site rows both; an item not 'AC' never; the
// level tree narrows to a class and those below it; a top count of 0
// lists all rows and an emptied box counts as 0.
TEST_P(InvRecordLists, SafetyListLimitsAndRows)
{
    Execute(QStringLiteral("UPDATE T0101013 SET InvCurr = 120, InvMaxTotal = 100 WHERE InvPartID = 1 AND InvWHCode = 'W1'"));
    Execute(QStringLiteral("UPDATE T0101013 SET InvCurr = 5, InvMinTotal = 10, InvSafeStock = 50 WHERE InvPartID = 1 AND InvWHCode = 'W3'"));
    Execute(QStringLiteral("UPDATE T0101013 SET InvCurr = 20, InvMinTotal = 10, InvSafeStock = 50 WHERE InvPartID = 2"));
    Execute(QStringLiteral("UPDATE T0101015 SET FTCurr = 120, FTMaxTotal = 100 WHERE FTPartID = 1 AND FTFTCode = 'F1'"));
    Execute(QStringLiteral("UPDATE T0101015 SET FTCurr = 20, FTMinTotal = 10, FTSafeStock = 50 WHERE FTPartID = 2"));
    Execute(QStringLiteral("UPDATE T0101015 SET FTCurr = 0, FTMinTotal = 1 WHERE FTPartID = 3"));
    Execute(QStringLiteral("UPDATE T0101010 SET PartStatus = 'CA' WHERE PartID = 3"));
    auto form = OpenList<TInvSafetyStockBForm>();
    const QStringList fields{QStringLiteral("PartCode"), QStringLiteral("FTCode"), QStringLiteral("WHCode"),
                             QStringLiteral("MaxDifference"), QStringLiteral("MinDifference"), QStringLiteral("SafeQty")};
    EXPECT_EQ(form->GetTitle(), QStringLiteral("存货超储短缺表"));
    EXPECT_EQ(Keys(*form, fields), QStringList({"A01|F1|-|20|-|-", "A01|F1|W1|20|-|-", "A01|F2|W3|-|5|50"}));
    EXPECT_EQ(form->FixedWhereText, QStringLiteral("PartStatus = 'AC'"));
    EXPECT_EQ(form->plFTLabel, nullptr);

    // The stock changes: the next load computes again.
    Execute(QStringLiteral("UPDATE T0101013 SET InvCurr = 30 WHERE InvPartID = 2"));
    Execute(QStringLiteral("UPDATE T0101013 SET InvMaxTotal = 25 WHERE InvPartID = 2"));
    form->TopValidated();
    form->edTop->clear();
    form->TopValidated();
    EXPECT_EQ(form->TopCount, 0);
    EXPECT_EQ(form->edTop->text(), QStringLiteral("全部记录"));
    EXPECT_EQ(Keys(*form, fields).size(), 4);

    ChooseClass(*form, QStringLiteral("M1"));
    EXPECT_EQ(form->WhereText, QStringLiteral("MCLevelCode Like '01.%'"));
    EXPECT_EQ(Keys(*form, fields).size(), 4);
    ChooseClass(*form, QStringLiteral("M11"));
    EXPECT_EQ(Keys(*form, fields).size(), 3);
    // Typing replaces the class condition.
    form->edValue->setText(QStringLiteral("B0"));
    form->ValueValidated();
    EXPECT_EQ(Keys(*form, fields), QStringList({"B01|F1|W1|5|-|50"}));
    stockplustest::Render(*form, QStringLiteral("InvSafetyStockBForm"));
}

// A batch that fails on the server shows its error and leaves the list
// empty, not the rows of the load before.
TEST_P(InvRecordLists, FailingSafetyBatchShowsItsErrorAndEmptiesTheList)
{
    Execute(QStringLiteral("UPDATE T0101013 SET InvCurr = 120, InvMaxTotal = 100 WHERE InvPartID = 1 AND InvWHCode = 'W1'"));
    auto form = OpenList<TInvSafetyStockBForm>();
    ASSERT_FALSE(form->cdsData->IsEmpty());
    Execute(QStringLiteral("DROP TABLE T0101015"));
    reportedErrors.clear();
    ListFormBars::Run(form.get(), [&] { form->LoadData(true); });
    ASSERT_EQ(reportedErrors.size(), 1);
    EXPECT_FALSE(reportedErrors[0].isEmpty());
    EXPECT_TRUE(!form->cdsData->Active() || form->cdsData->IsEmpty());
}

// The warning lists: the session's site at first, another site chosen
// later; over a maximum or short of a minimum, active stock-managed items
// only; the class tree matches a class with sub-classes by its code's
// beginning and any other class by its code.
TEST_P(InvRecordLists, CautionListsPerSite)
{
    auto wh = OpenList<TInvWHCautionStockBForm>();
    auto ft = OpenList<TInvFTCautionStockBForm>();
    const QStringList whFields{QStringLiteral("FTCode"), QStringLiteral("WHCode"), QStringLiteral("PartCode"),
                               QStringLiteral("OverQty"), QStringLiteral("WantQty")};
    const QStringList ftFields{QStringLiteral("FTCode"), QStringLiteral("PartCode"), QStringLiteral("OverQty"),
                               QStringLiteral("WantQty")};
    EXPECT_EQ(wh->lbFTDesc->text(), QStringLiteral("总厂"));
    EXPECT_EQ(Keys(*wh, whFields), QStringList({"F1|W1|A01|14|-", "F1|W1|B01|-|3"}));
    EXPECT_EQ(Keys(*ft, ftFields), QStringList({"F1|B01|-|3"}));

    ChooseClass(*wh, QStringLiteral("M11"));
    EXPECT_EQ(wh->WhereText, QStringLiteral("MCCode = 'M11'"));
    EXPECT_EQ(Keys(*wh, whFields), QStringList({"F1|W1|A01|14|-"}));
    ChooseClass(*wh, QStringLiteral("M1"));
    EXPECT_EQ(wh->WhereText, QStringLiteral("MCCode Like 'M1%'"));
    EXPECT_EQ(Keys(*wh, whFields).size(), 2);

    // Not stock-managed, or not active: not listed.
    Execute(QStringLiteral("UPDATE T0101010 SET StockMag = 0 WHERE PartID = 1"));
    Execute(QStringLiteral("UPDATE T0101010 SET PartStatus = 'CA' WHERE PartID = 2"));
    wh->LoadData(true);
    EXPECT_TRUE(Keys(*wh, whFields).isEmpty());
    Execute(QStringLiteral("UPDATE T0101010 SET StockMag = 1, PartStatus = 'AC'"));

    // Site F2: its site row over its maximum; a code without a site: "无".
    Execute(QStringLiteral("UPDATE T0101015 SET FTMaxTotal = 1 WHERE FTPartID = 1 AND FTFTCode = 'F2'"));
    ft->SetSite(QStringLiteral("F2"));
    ft->LoadData(true);
    EXPECT_EQ(ft->lbFTDesc->text(), QStringLiteral("分厂"));
    EXPECT_EQ(Keys(*ft, ftFields), QStringList({"F2|A01|1|-"}));
    ft->SetSite(QStringLiteral("F'9"));
    ft->LoadData(true);
    EXPECT_EQ(ft->lbFTDesc->text(), QStringLiteral("无"));
    EXPECT_TRUE(Keys(*ft, ftFields).isEmpty());
    stockplustest::Render(*wh, QStringLiteral("InvWHCautionStockBForm"));
}

// Transfers of the current month at F1: within the site in the warehouse
// list only; from or to another site in the site list; between two other
// sites and drafts never; an earlier month once the range covers it; a
// reversed range keeps the rows; a double click opens the transfer.
TEST_P(InvRecordLists, TransferListsWithinAndBetweenSites)
{
    SeedDocuments();
    auto wh = OpenList<TInvWHMoveBForm>();
    auto ft = OpenList<TInvFTMoveBForm>();
    const QStringList fields{QStringLiteral("DocNum"), QStringLiteral("FTCode"), QStringLiteral("ToFTCode"),
                             QStringLiteral("WHName"), QStringLiteral("ToWHName")};
    EXPECT_EQ(Keys(*wh, fields), QStringList({"TR001|F1|F1|原料库|成品库"}));
    EXPECT_EQ(Keys(*ft, fields), QStringList({"TR002|F1|F2|原料库|分厂库", "TR003|F2|F1|分厂库|成品库"}));
    EXPECT_FALSE(wh->AutoRefresh);

    const QDate today = QDate::currentDate();
    wh->DateFrame->SetDates(today.addDays(-today.day() - 40), today.addDays(40));
    wh->LoadData(true);
    EXPECT_EQ(Keys(*wh, {QStringLiteral("DocNum")}), QStringList({"TR001", "TR006"}));

    reportedErrors.clear();
    wh->DateFrame->SetDates(today, today.addDays(-1));
    ListFormBars::Run(wh.get(), [&] { wh->LoadData(true); });
    EXPECT_EQ(reportedErrors, QStringList({QStringLiteral("输入开始日期不能大于截止日期！")}));
    EXPECT_EQ(Keys(*wh, {QStringLiteral("DocNum")}).size(), 2);

    // Site F2 through the picker: what leaves or enters it, in the range
    // shown; cancelling changes nothing.
    QTimer::singleShot(0, [&] {
        TSelFTForm* picker = ft->SitePicker();
        ASSERT_TRUE(picker && picker->isVisible());
        ASSERT_TRUE(picker->cdsData->Locate(QStringLiteral("FTCode"), Variant(QStringLiteral("F2"))));
        picker->Choose();
    });
    ft->ChooseSite();
    EXPECT_EQ(ft->Site(), QStringLiteral("F2"));
    EXPECT_EQ(ft->lbFTDesc->text(), QStringLiteral("分厂"));
    EXPECT_EQ(Keys(*ft, {QStringLiteral("DocNum")}), QStringList({"TR002", "TR003", "TR004"}));
    QTimer::singleShot(0, [&] { ft->SitePicker()->reject(); });
    ft->ChooseSite();
    EXPECT_EQ(ft->Site(), QStringLiteral("F2"));

    env->frame.calls.clear();
    env->frame.openModule = [](const QString&, int, const QString&, const QString&, const Variant&) { return 0; };
    ft->cdsData->First();
    ft->RowDoubleClicked();
    EXPECT_TRUE(env->frame.calls.join(u'\n').contains(QStringLiteral("OpenModule WHMC ")) &&
                env->frame.calls.join(u'\n').contains(QStringLiteral(" O DocEntry"))) << env->frame.calls.join(u'\n').toStdString();
    stockplustest::Render(*ft, QStringLiteral("InvFTMoveBForm"));
}

// Count differences of the site and range, drafts never.
TEST_P(InvRecordLists, CountListOfTheSite)
{
    SeedDocuments();
    auto form = OpenList<TInvStockCheckBForm>();
    EXPECT_EQ(Keys(*form, {QStringLiteral("DocNum"), QStringLiteral("PartCode"), QStringLiteral("Qty"),
                           QStringLiteral("ItTotal")}),
              QStringList({"CK001|A01|2|20", "CK001|B01|-1|-1.5"}));
    form->edValue->setText(QStringLiteral("原料库"));
    form->ValueValidated();
    EXPECT_EQ(Keys(*form, {QStringLiteral("PartCode")}).size(), 2);
    stockplustest::Render(*form, QStringLiteral("InvStockCheckBForm"));
}

// The slow-moving list: all rows at first; with the limit 120 stock unmoved
// for 119 days is not listed and 120 days is; an emptied limit lists every
// row of the site with stock, longest unmoved first; no stock, never.
TEST_P(InvRecordLists, SlowMovingDayLimitAndOrder)
{
    const QDate today = QDate::currentDate();
    Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, DocStatus, FTCode, WHCode, PostTag, CalID) "
                           "VALUES (3511, 1, 'QR001', '%1', 'AC', 'F1', 'W1', 0, 1), (3511, 2, 'QR002', '%2', 'AC', 'F1', 'W1', 0, 2), "
                           "(3511, 3, 'QR003', '%3', 'AC', 'F1', 'W2', 0, 3)")
                .arg(Day(today.addDays(-119)), Day(today.addDays(-120)), Day(today.addDays(-400))));
    Execute(QStringLiteral("INSERT INTO T0101059 (InOutID, ObjType, DocEntry, DocIt, CalID, PartID, PartCode, FTCode, WHCode, "
                           "UMCode, InQty) VALUES (1, 3511, 1, 0, 1, 1, 'A01', 'F1', 'W1', 'PCS', 1), "
                           "(2, 3511, 2, 0, 2, 2, 'B01', 'F1', 'W1', 'PCS', 1), (3, 3511, 3, 0, 3, 3, 'C''01', 'F1', 'W2', 'PCS', 1)"));
    auto form = OpenList<TInvDullDaysBForm>();
    EXPECT_EQ(form->TopCount, 0);
    EXPECT_EQ(form->edTop->text(), QStringLiteral("全部记录"));
    EXPECT_EQ(form->edDays->value(), 120);
    const QStringList fields{QStringLiteral("PartCode"), QStringLiteral("WHCode"), QStringLiteral("DullDays")};
    EXPECT_EQ(Keys(*form, fields), QStringList({"B01|W1|120"}));

    // The emptied limit counts at the next refresh only.
    form->edDays->clear();
    form->DaysValidated();
    EXPECT_EQ(form->DayLimit(), 0);
    EXPECT_EQ(Keys(*form, fields).size(), 1);
    form->btnRefresh->click();
    EXPECT_EQ(Keys(*form, fields), QStringList({"B01|W1|120", "A01|W1|119"}));
    stockplustest::Render(*form, QStringLiteral("InvDullDaysBForm"));
}

// Without a level on a list's object type no rows are read.
TEST_P(InvRecordLists, NoRightNoRows)
{
    SeedDocuments();
    Execute(QStringLiteral("UPDATE T0101013 SET InvCurr = 120, InvMaxTotal = 100 WHERE InvPartID = 1 AND InvWHCode = 'W1'"));
    LogInAll(-1);
    const auto empty = [](stockarchive::TInvRecordListForm& form) {
        return !form.cdsData->Active() || form.cdsData->IsEmpty();
    };
    EXPECT_TRUE(empty(*OpenList<TInvSafetyStockBForm>()));
    EXPECT_TRUE(empty(*OpenList<TInvFTCautionStockBForm>()));
    EXPECT_TRUE(empty(*OpenList<TInvWHCautionStockBForm>()));
    EXPECT_TRUE(empty(*OpenList<TInvStockCheckBForm>()));
    EXPECT_TRUE(empty(*OpenList<TInvFTMoveBForm>()));
    EXPECT_TRUE(empty(*OpenList<TInvWHMoveBForm>()));
    EXPECT_TRUE(empty(*OpenList<TInvDullDaysBForm>()));
}

STOCKPLUS_BACKENDS(InvRecordLists);

} // namespace
