// The recurring voucher run (TFinBatchpostForm) on both backends: which
// templates are due, the vouchers made (numbered for today, in today's
// period, approval by rights), NextDate moved on, and a run that commits
// whole or not at all.

#include "modules/ledgerruns/FinBatchpostForm.h"
#include "modules/ledgerruns/tests/LedgerRunsFixture.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include "testing/VoucherNumberCheck.h"
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QThread>
#include <chrono>
#include <future>
#include <thread>

namespace ledgerrunstest {
namespace {

class RecurringRun : public Runs {
protected:
    void SetUp() override
    {
        Runs::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // 301 daily, due yesterday, approved, posting its lines; 302 monthly
        // on the 31st, due today, approved, not posting; 303 due tomorrow;
        // 304 a draft template; 305 proportional ("01"); 306 weekly, due.
        Templet(301, "房租", "D", "1", today.addDays(-1), "AC", 1, 1);
        Templet(302, "折旧", "M", "31", today, "AC", 1, 0);
        Templet(303, "明日", "D", "1", today.addDays(1), "AC", 1, 0);
        Templet(304, "草稿模板", "D", "1", today.addDays(-1), "CG", 0, 0);
        Templet(305, "比例", "D", "1", today.addDays(-1), "AC", 1, 0, "01");
        Templet(306, "周报", "W", "5", today.addDays(-2), "AC", 0, 0);
    }
    void Templet(int id, const char* desc, const char* frequency, const char* value, const QDate& next,
                 const char* status, int approve, int due, const char* type = "02")
    {
        ledgerrunsdata::AddTemplet(Db(), {id, desc, frequency, value, next, status, approve, due, type});
    }
    QString Voucher(int templet, const char* column)
    {
        return Text(QStringLiteral("SELECT %1 FROM T0210100 WHERE VTempletID = %2").arg(QLatin1String(column)).arg(templet));
    }
    QString NextDate(int templet)
    {
        const Variant v = Db().Value(QStringLiteral("SELECT NextDate FROM T0210200 WHERE DocEntry = %1").arg(templet));
        return v.IsEmpty() ? QStringLiteral("<null>") : v.ToDateTime().Date().toString(Qt::ISODate);
    }
};

TEST_P(RecurringRun, DueTemplatesBecomeVouchersOfTodayAndMoveOn)
{
    TFinBatchpostForm& form = Open<TFinBatchpostForm>();
    // Approved recurring templates due by now, by NextDate; all selected.
    EXPECT_EQ(Listed(form), "306 301 302");
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(form.RowSelected(row));
    EXPECT_TRUE(form.btnRun->isEnabled());
    EXPECT_TRUE(form.cxgData->ColumnByFieldName(QStringLiteral("ApproveTag"))->Visible());

    form.btnRunClick();
    EXPECT_EQ(boxes.seen, QStringList{QStringLiteral("question 确定产生经常性登帐凭证模板的记帐凭证？")});
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210100")), 3);

    const QString user = tallytest::PluginFixture::User;
    // In list order: numbered in today's month (its counter stood at 8),
    // not in the template's own month.
    for (const auto& [templet, num] : {std::pair{306, "0008"}, {301, "0009"}, {302, "0010"}}) {
        SCOPED_TRACE(templet);
        EXPECT_EQ(Voucher(templet, "DocNum"), QLatin1String(num));
        EXPECT_EQ(Voucher(templet, "DocSNum"), QStringLiteral("记-") + QLatin1String(num));
        EXPECT_EQ(Voucher(templet, "PeriodID"), u"7");
        EXPECT_EQ(Db().Value(QStringLiteral("SELECT DocDate FROM T0210100 WHERE VTempletID = %1").arg(templet))
                      .ToDateTime()
                      .Date(),
                  today);
        EXPECT_EQ(Voucher(templet, "DocType"), u"01");
        EXPECT_EQ(Voucher(templet, "AutoTag"), u"N");
        EXPECT_EQ(Voucher(templet, "Maker"), user);
        EXPECT_EQ(Num(QStringLiteral("SELECT DocDebit FROM T0210100 WHERE VTempletID = %1").arg(templet)), 1200.5);
        // Lines: every value of the template's, the voucher's own dates.
        const QString line = QStringLiteral("FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry WHERE "
                                            "H.VTempletID = %1 AND L.DocIt = %2");
        EXPECT_EQ(Num(QStringLiteral("SELECT L.ItDebit ") + line.arg(templet).arg(1)), 1200.5);
        EXPECT_EQ(Num(QStringLiteral("SELECT L.Qty ") + line.arg(templet).arg(1)), 2.0);
        EXPECT_EQ(Text(QStringLiteral("SELECT L.DeptID ") + line.arg(templet).arg(1)), u"5");
        EXPECT_EQ(Num(QStringLiteral("SELECT L.ItCreditFC ") + line.arg(templet).arg(2)), 184.69);
        EXPECT_EQ(Db().Value(QStringLiteral("SELECT L.PostDate ") + line.arg(templet).arg(2)).ToDateTime().Date(), today);
    }
    // Approval follows the template's ApproveTag under full rights; DueTag
    // puts the lines in state "C".
    EXPECT_EQ(Voucher(301, "DocStatus") + u'|' + Voucher(301, "StatusDesc") + u'|' + Voucher(301, "Ratifier"),
              QStringLiteral("AC|正文-经常性登帐|") + user);
    EXPECT_EQ(Voucher(302, "DocStatus"), u"AC");
    EXPECT_EQ(Voucher(306, "DocStatus") + u'|' + Voucher(306, "StatusDesc") + u'|' + Voucher(306, "Ratifier"),
              QStringLiteral("CG|草稿-经常性登帐|<null>"));
    const auto lineStatus = [&](int templet) {
        return Text(QStringLiteral("SELECT MIN(L.ItStatus) + MAX(L.ItStatus) FROM T0210120 L JOIN T0210100 H ON "
                                   "H.DocEntry = L.DocEntry WHERE H.VTempletID = %1")
                        .arg(templet));
    };
    EXPECT_EQ(lineStatus(301), u"CC");
    EXPECT_EQ(lineStatus(302), u"NN");
    EXPECT_EQ(lineStatus(306), u"00");
    // The sequence numbers come from the server under the voucher lock.
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(DISTINCT DocIndex) FROM T0210100 WHERE DocIndex > 0")), 3);

    // One step each; the daily one is due again today and listed again.
    EXPECT_EQ(NextDate(301), today.toString(Qt::ISODate));
    const QDate month = QDate(today.year(), today.month(), 1).addMonths(1);
    EXPECT_EQ(NextDate(302), QDate(month.year(), month.month(), month.daysInMonth()).toString(Qt::ISODate));
    EXPECT_EQ(NextDate(303), today.addDays(1).toString(Qt::ISODate));
    EXPECT_EQ(Listed(form), "301");    // The vouchers made store their word and display number.
    {
        QList<int> made;
        for (const auto& row : Db().Rows(QStringLiteral("SELECT DocEntry FROM T0210100 WHERE VTempletID > 0")))
            made << row.value(0).ToInt();
        EXPECT_FALSE(made.isEmpty());
        EXPECT_EQ(tallytest::VoucherNumberFaults(Db(), made), QStringList());
    }
}

TEST_P(RecurringRun, DraftRightsMakeDraftsAndUnselectedRowsStay)
{
    SetRights({2101, 2102, 2162}, 3);
    TFinBatchpostForm& form = Open<TFinBatchpostForm>();
    EXPECT_TRUE(form.btnRun->isEnabled());
    EXPECT_FALSE(form.cxgData->ColumnByFieldName(QStringLiteral("ApproveTag"))->Visible());
    EXPECT_FALSE(form.cxgData->ColumnByFieldName(QStringLiteral("DueTag"))->Visible());
    Choose(form, "SelectTag", 302, false);

    form.btnRunClick();
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210100")), 2);
    // The approved template makes a draft all the same.
    EXPECT_EQ(Voucher(301, "DocStatus") + u'|' + Voucher(301, "StatusDesc") + u'|' + Voucher(301, "Ratifier"),
              QStringLiteral("CG|草稿-经常性登帐|<null>"));
    EXPECT_FALSE(Db().Value(QStringLiteral("SELECT ApproveTag FROM T0210100 WHERE VTempletID = 301")).ToBool());
    // A draft right on templates moves an approved template's NextDate.
    EXPECT_EQ(NextDate(301), today.toString(Qt::ISODate));
    EXPECT_EQ(Voucher(302, "DocEntry"), u"<null>");
    EXPECT_EQ(NextDate(302), today.toString(Qt::ISODate));
    EXPECT_EQ(Listed(form), "301 302");
}

TEST_P(RecurringRun, AFailureOnTheThirdVoucherLeavesNothing)
{
    // 302's word has no numbering: its number cannot be taken.
    Db().Execute(QStringLiteral("UPDATE T0210200 SET NumCa = 9 WHERE DocEntry = 302"));
    TFinBatchpostForm& form = Open<TFinBatchpostForm>();
    ASSERT_EQ(Listed(form), "306 301 302");
    ClientDataSet& ds = *form.cdsData;
    ds.SetRecNo(2);

    form.btnRunClick();
    ASSERT_EQ(boxes.seen.size(), 2);
    EXPECT_TRUE(boxes.seen[1].startsWith(u"warning ")) << boxes.seen[1].toStdString();
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210100")), 0);
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210120")), 0);
    for (int templet : {301, 302})
        EXPECT_EQ(NextDate(templet), (templet == 301 ? today.addDays(-1) : today).toString(Qt::ISODate));
    // The list as it was: rows, selection, current row.
    EXPECT_EQ(Listed(form), "306 301 302");
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(form.RowSelected(row));
    EXPECT_EQ(ds.RecNo(), 2);
}

TEST_P(RecurringRun, TodaysPeriodMissingOrClosedStopsBeforeAnything)
{
    struct Case {
        const char* what;
        const char* sql;
        const char* message;
    };
    const Case cases[] = {
        {"closed", "UPDATE T0102000 SET GLPost = 1 WHERE PeriodID = 7", "当前记账日期所在期间已经登帐，不能执行经常性登帐。"},
        {"missing", "DELETE FROM T0102000 WHERE PeriodID = 7", "当前记账日期所在期间不存在，不能执行经常性登帐。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFinBatchpostForm& form = Open<TFinBatchpostForm>();
        Db().Execute(QString::fromLatin1(c.sql));
        boxes.seen.clear();
        form.btnRunClick();
        EXPECT_EQ(boxes.seen, (QStringList{QStringLiteral("question 确定产生经常性登帐凭证模板的记帐凭证？"),
                                           QStringLiteral("error ") + QString::fromUtf8(c.message)}));
        EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210100")), 0);
        EXPECT_EQ(NextDate(301), today.addDays(-1).toString(Qt::ISODate));
    }
}

TEST_P(RecurringRun, TwoRunsOfOneListMakeOneVoucherPerTemplate)
{
    // Both lists are read before either run.
    TFinBatchpostForm& first = Open<TFinBatchpostForm>();
    TFinBatchpostForm& second = Open<TFinBatchpostForm>();
    first.btnRunClick();
    ASSERT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210100")), 3);
    boxes.seen.clear();
    second.btnRunClick();
    ASSERT_EQ(boxes.seen.size(), 2);
    EXPECT_TRUE(boxes.seen[1].contains(u"已被其他用户修改或执行")) << boxes.seen[1].toStdString();
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210100")), 3);
    EXPECT_EQ(NextDate(301), today.toString(Qt::ISODate));
}

TEST_P(RecurringRun, SearchTextsNarrowTheList)
{
    TFinBatchpostForm& form = Open<TFinBatchpostForm>();
    for (const auto& [text, listed] : {std::pair{"记-30", "306 301 302"}, {"折", "302"}, {"张三", "306 301 302"},
                                       {"O'Brien", ""}, {"", "306 301 302"}}) {
        form.edValue->setText(QString::fromUtf8(text));
        form.edValueValidate();
        EXPECT_EQ(Listed(form), listed) << text;
        EXPECT_TRUE(form.cdsData->Active()) << text;
    }
}

TEST_P(RecurringRun, ACloseCommittedWhileTheRunWaitsForTheOptionRowStopsIt)
{
    TFinBatchpostForm& form = Open<TFinBatchpostForm>();
    // Another session, on a thread of its own, holds the option row (as a
    // close does) and closes today's period a second later.
    std::promise<void> holding;
    QString closing;
    std::unique_ptr<QThread> close(QThread::create([&] {
        auto other = env->server.Connect(tallytest::ConnectionKind::Local);
        const auto batch = [&](const QString& text) {
            tallytest::Result(*other, QStringLiteral("ExecuteBatch"), {Variant(text)});
            return tallytest::Result(*other, QStringLiteral("GetLastErrorInfo")).ToString();
        };
        env->server.Login(*other, QStringLiteral("Administrator"), QString(), QStringLiteral("demo"));
        tallytest::Result(*other, QStringLiteral("BeginTrans"));
        closing = batch(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = GLNowPeriodID WHERE DefID = 1"));
        holding.set_value();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        closing += batch(QStringLiteral("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID = 7"));
        tallytest::Result(*other, QStringLiteral("CommitTrans"));
    }));
    close->start();
    holding.get_future().wait();
    // The period is open when the run starts; it waits for the row, then
    // reads the period again.
    form.btnRunClick();
    close->wait();
    EXPECT_EQ(closing, QString());
    EXPECT_EQ(boxes.seen, (QStringList{QStringLiteral("question 确定产生经常性登帐凭证模板的记帐凭证？"),
                                       QStringLiteral("warning 当前记账日期所在期间已经登帐，不能执行经常性登帐。")}));
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210100")), 0);
    EXPECT_EQ(NextDate(301), today.addDays(-1).toString(Qt::ISODate));
}

INSTANTIATE_TEST_SUITE_P(Backends, RecurringRun, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) { return tallytest::BackendText(backendInfo.param); });

} // namespace
} // namespace ledgerrunstest
