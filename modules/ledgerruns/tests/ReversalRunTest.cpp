// The reversal run (TFinRunReverseForm) on both backends: which vouchers
// are due, the reversing voucher (every amount, foreign amount and quantity
// of the opposite sign, numbered for today), the due voucher's marks, and a
// run that commits whole or not at all.

#include "modules/ledgerruns/FinRunReverseForm.h"
#include "modules/ledgerruns/tests/LedgerRunsFixture.h"

#include "controls/widgets/QXCtrls.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QLineEdit>
#include "testing/VoucherNumberCheck.h"
#include <gtest/gtest.h>

namespace ledgerrunstest {
namespace {

// Drives the reversal form against six seeded vouchers and checks what the run writes. SetUp adds
// the vouchers, a test opens the form, calls its handlers directly, and then reads the tables back
// through the small SQL helpers. A reversing voucher is found by the due voucher's number in
// BaseEntry together with BaseType 2101. The message boxes a run raises are compared through
// boxes.seen, in the order they appeared. All dates hang on the fixture's today, so which vouchers
// are due does not depend on the calendar.
class ReversalRun : public Runs {
protected:
    void SetUp() override
    {
        Runs::SetUp();
        // A skip or fatal failure inside the base SetUp only leaves that function. Without this
        // return the body would go on to seed a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        const QDate yesterday = today.addDays(-1);
        // 201 posted, due yesterday, from source document 3521/77; 202 due
        // tomorrow; 203 a user draft; 204 a system-made draft; 205
        // cancelled; 206 approved, due two days ago.
        Due(201, "0001", "CL", "N", 1, yesterday, 3521, 77);
        Due(202, "0002", "AC", "N", 0, today.addDays(1));
        Due(203, "0003", "CG", "N", 0, yesterday);
        Due(204, "0004", "CG", "Y", 0, yesterday);
        Due(205, "0005", "CA", "N", 0, yesterday);
        Due(206, "0006", "AC", "N", 0, today.addDays(-2));
    }
    // baseType and baseEntry of 0 stand for a voucher without a source document. Only 201 passes
    // them, which is what the btnShowRef checks rely on.
    void Due(int id, const char* num, const char* status, const char* autoTag, int posted, const QDate& reverseDate,
             int baseType = 0, int baseEntry = 0)
    {
        ledgerrunsdata::AddDueVoucher(Db(), today, {id, num, status, autoTag, posted, reverseDate, baseType, baseEntry});
    }
    // BaseType is part of the condition because BaseEntry alone can hold the number of another
    // kind of document: 201 itself carries 77 there, from type 3521. The column name is spliced
    // into the SQL, so pass literals only.
    QString Reversing(int due, const char* column)
    {
        return Text(QStringLiteral("SELECT %1 FROM T0210100 WHERE BaseEntry = %2 AND BaseType = 2101")
                        .arg(QLatin1String(column))
                        .arg(due));
    }
    // The line table knows only its own DocEntry, so the join goes through the header to reach the
    // due voucher. In the seeded vouchers DocIt 1 is the debit line and DocIt 2 the credit line.
    double Line(int due, int docIt, const char* column)
    {
        return Num(QStringLiteral("SELECT L.%1 FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry WHERE "
                                  "H.BaseEntry = %2 AND H.BaseType = 2101 AND L.DocIt = %3")
                       .arg(QLatin1String(column))
                       .arg(due)
                       .arg(docIt));
    }
    // Packs four columns as ReverseTag|Reverse|ReverseDate|CancelDate, so that one comparison
    // covers them. A voucher still due yesterday reads 0|1|yesterday|<null>; once reversed it
    // reads 1|0|<null>|today.
    QString Marks(int due)
    {
        const Variant cancel = Db().Value(QStringLiteral("SELECT CancelDate FROM T0210100 WHERE DocEntry = %1").arg(due));
        // Going through ToBool gives the same 1 or 0 whichever form a backend returns for the
        // flag.
        const auto flag = [&](const char* column) {
            return Db().Value(QStringLiteral("SELECT %1 FROM T0210100 WHERE DocEntry = %2").arg(QLatin1String(column)).arg(due))
                           .ToBool()
                       ? QStringLiteral("1")
                       : QStringLiteral("0");
        };
        const Variant date = Db().Value(QStringLiteral("SELECT ReverseDate FROM T0210100 WHERE DocEntry = %1").arg(due));
        return flag("ReverseTag") + u'|' + flag("Reverse") + u'|' +
               (date.IsEmpty() ? QStringLiteral("<null>") : date.ToDateTime().Date().toString(Qt::ISODate)) + u'|' +
               (cancel.IsEmpty() ? QStringLiteral("<null>") : cancel.ToDateTime().Date().toString(Qt::ISODate));
    }
};

TEST_P(ReversalRun, DueVouchersAreReversedWithTheOppositeSign)
{
    TFinRunReverseForm& form = Open<TFinRunReverseForm>();
    // Due by now, not a user draft, not cancelled; by ReverseDate.
    EXPECT_EQ(Listed(form), "206 201 204");
    ClientDataSet& ds = *form.cdsData;
    ASSERT_TRUE(ds.Locate(QStringLiteral("DocEntry"), Variant(201)));
    // Locate only moves the cursor here, so the test asks for the button state itself. 201 has a
    // source document to show, 206 has none.
    form.UpdateState();
    EXPECT_TRUE(form.btnShowRef->isEnabled());
    ASSERT_TRUE(ds.Locate(QStringLiteral("DocEntry"), Variant(206)));
    form.UpdateState();
    EXPECT_FALSE(form.btnShowRef->isEnabled());
    // A row whose box is cleared is left out and stays due.
    Choose(form, "Reverse", 204, false);

    form.btnRunClick();
    // The whole list is compared, so this also proves that a successful run shows nothing after
    // its question.
    EXPECT_EQ(boxes.seen, QStringList{QStringLiteral("question 确定自动产生选择凭证的冲销凭证？")});
    // Three rows were listed and 204 was cleared, which leaves two reversals.
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE BaseType = 2101")), 2);
    // The list is read again after the run: 206 and 201 have gone from it, and 204 can still be
    // reversed later.
    EXPECT_EQ(Listed(form), "204");

    // Debit 100 (foreign 15, quantity 2) becomes debit -100, -15, -2 on the
    // same account and items; the credit side likewise; header sums too.
    EXPECT_EQ(Line(201, 1, "ItDebit"), -100.0);
    EXPECT_EQ(Line(201, 1, "ItDebitFC"), -15.0);
    EXPECT_EQ(Line(201, 1, "ItTotalFC"), -15.0);
    EXPECT_EQ(Line(201, 1, "Qty"), -2.0);
    EXPECT_EQ(Line(201, 1, "ItAcctID"), 7.0);
    EXPECT_EQ(Line(201, 1, "DeptID"), 5.0);
    // The reversal keeps each amount on its own side with the sign turned; it does not move the
    // debit to the credit column. A negated zero would compare equal to 0.0 as well.
    EXPECT_EQ(Line(201, 1, "ItCredit"), 0.0);
    EXPECT_EQ(Line(201, 2, "ItCredit"), -100.0);
    EXPECT_EQ(Line(201, 2, "ItCreditFC"), -15.0);
    // The rate keeps its sign: 100 / 15 is 6.6667, and -100 / -15 is the same. Turning the rate
    // too would make foreign amount times rate positive again.
    EXPECT_EQ(Line(201, 2, "ExchRate"), 6.6667);
    EXPECT_EQ(Num(QStringLiteral("SELECT DocDebit FROM T0210100 WHERE BaseEntry = 201")), -100.0);
    EXPECT_EQ(Num(QStringLiteral("SELECT DocCredit FROM T0210100 WHERE BaseEntry = 201")), -100.0);
    EXPECT_EQ(Text(QStringLiteral("SELECT MIN(L.ItStatus) FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry "
                                  "WHERE H.BaseEntry = 201")),
              u"0");
    // A draft of today, numbered in today's month, pointing back.
    EXPECT_EQ(Reversing(201, "DocStatus") + u'|' + Reversing(201, "StatusDesc") + u'|' + Reversing(201, "PeriodID") +
                  u'|' + Reversing(201, "BaseRef") + u'|' + Reversing(201, "Handler") + u'|' + Reversing(201, "JrnlMemo"),
              QStringLiteral("CG|草稿-自动冲销|7|记-0001|王五|预提费用"));
    // Numbers are taken in list order. 206 fell due two days ago and 201 yesterday, so 206 gets
    // the lower number although its own entry number is higher.
    EXPECT_EQ(Reversing(206, "DocNum"), u"0008");
    EXPECT_EQ(Reversing(201, "DocNum"), u"0009");
    // The reversing voucher is dated on the day of the run, not on the ReverseDate that made it
    // due, which was yesterday.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT DocDate FROM T0210100 WHERE BaseEntry = 201")).ToDateTime().Date(), today);
    // The due vouchers (the posted one too) are marked reversed.
    const QString done = QStringLiteral("1|0|<null>|") + today.toString(Qt::ISODate);
    EXPECT_EQ(Marks(201), done);
    EXPECT_EQ(Marks(206), done);
    // The voucher left out keeps its flags and its date, so the next run finds it again.
    EXPECT_EQ(Marks(204), QStringLiteral("0|1|") + today.addDays(-1).toString(Qt::ISODate) + QStringLiteral("|<null>"));    // The reversing vouchers store their word and display number.
    {
        QList<int> made;
        for (const auto& row : Db().Rows(QStringLiteral("SELECT DocEntry FROM T0210100 WHERE StatusDesc LIKE '%自动冲销'")))
            made << row.value(0).ToInt();
        // Guards against a query that matches nothing, where the number check below would have no
        // voucher to look at.
        EXPECT_FALSE(made.isEmpty());
        EXPECT_EQ(tallytest::VoucherNumberFaults(Db(), made), QStringList());
    }
}

// The failing voucher has to be the last in the list. With the order 206, 201, 204 the run has
// dealt with two vouchers before it fails, so unchanged tables show that their work was undone
// too.
TEST_P(ReversalRun, AFailureOnTheThirdVoucherLeavesNothing)
{
    // 204's word has no numbering: its number cannot be taken.
    Db().Execute(QStringLiteral("UPDATE T0210100 SET NumCa = 9 WHERE DocEntry = 204"));
    TFinRunReverseForm& form = Open<TFinRunReverseForm>();
    ASSERT_EQ(Listed(form), "206 201 204");

    form.btnRunClick();
    // ASSERT rather than EXPECT, because the next line indexes the second box.
    ASSERT_EQ(boxes.seen.size(), 2);
    EXPECT_TRUE(boxes.seen[1].startsWith(u"warning ")) << boxes.seen[1].toStdString();
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210100")), 6);
    // Two lines for each of the six seeded vouchers; a thirteenth would be left over from a
    // half-made reversal.
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210120")), 12);
    // The first four characters hold just the two flags, so the dates are not compared here.
    for (int due : {201, 204, 206})
        EXPECT_EQ(Marks(due).left(4), u"0|1|") << due;
    EXPECT_EQ(Listed(form), "206 201 204");
    // The boxes stay ticked after the failure, so the same selection can be run again once the
    // cause is removed.
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(form.RowSelected(row));
}

TEST_P(ReversalRun, TodaysPeriodPostedWritesNothing)
{
    // Period 7 is the one today falls in, as the PeriodID of the reversing voucher in the first
    // test shows.
    Db().Execute(QStringLiteral("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID = 7"));
    TFinRunReverseForm& form = Open<TFinRunReverseForm>();
    form.btnRunClick();
    // The period is checked after the user has confirmed, hence the question first and the error
    // second.
    EXPECT_EQ(boxes.seen, (QStringList{QStringLiteral("question 确定自动产生选择凭证的冲销凭证？"),
                                       QStringLiteral("error 当前记账日期所在期间已经登帐，不能执行经常性登帐。")}));
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210100")), 6);
    EXPECT_EQ(Marks(201).left(4), u"0|1|");
}

// Both forms load their lists before either one runs, so the second still shows three vouchers as
// due when the first has already reversed them. The run must compare with the database and not
// trust its list.
TEST_P(ReversalRun, TwoRunsOfOneListMakeOneReversalPerVoucher)
{
    TFinRunReverseForm& first = Open<TFinRunReverseForm>();
    TFinRunReverseForm& second = Open<TFinRunReverseForm>();
    first.btnRunClick();
    ASSERT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE BaseType = 2101")), 3);
    // Drops the first run's question, so the count below belongs to the second run alone.
    boxes.seen.clear();
    second.btnRunClick();
    ASSERT_EQ(boxes.seen.size(), 2);
    EXPECT_TRUE(boxes.seen[1].contains(u"已被其他用户冲销或修改")) << boxes.seen[1].toStdString();
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE BaseType = 2101")), 3);
}

TEST_P(ReversalRun, SearchTextsNarrowTheList)
{
    TFinRunReverseForm& form = Open<TFinRunReverseForm>();
    // Covers the displayed number with its word, the bare number and the handler's name. The
    // apostrophe in O'Brien would break the SQL if it were not escaped, and the empty text must
    // bring the full list back.
    for (const auto& [text, listed] : {std::pair{"记-0001", "201"}, {"0004", "204"}, {"王五", "206 201 204"},
                                       {"P6", "206 201 204"}, {"O'Brien", ""}, {"", "206 201 204"}}) {
        form.edValue->setText(QString::fromUtf8(text));
        // QLineEdit::setText does not emit editingFinished, so the handler is called by hand.
        form.edValueValidate();
        EXPECT_EQ(Listed(form), listed) << text;
        // An empty list must come from a query that ran and matched nothing, not from a dataset
        // left closed by an error.
        EXPECT_TRUE(form.cdsData->Active()) << text;
    }
}

// Runs each test once per backend and puts the backend's name into the test name, so a failure
// shows which one it was.
INSTANTIATE_TEST_SUITE_P(Backends, ReversalRun, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
} // namespace ledgerrunstest
