// The cost carry-forward form in a logged-in shell on both backends: the
// vouchers of each summing mode from one seeded period (count, dates,
// bases, explanations, totals equal to their movement lines, marks), the
// merge of like lines (same side folded, opposite sides apart, units
// converted, price of the total), check items and both descriptions, the
// offset pair, a missing account that leaves nothing saved or marked, a
// second run that makes nothing, and read-only access.
//
// Period 2 is 2026-12 (the due period). Accounts: 1 1405 库存商品 (keeps
// quantities, check items W and P), 2 6401 主营业务成本 (department), 3
// 1403 原材料. Movements of the period, all with accounts already set
// (items without an account case, so the assignment leaves them):
//   3511 #1 QR001 12-05  A01 in 10 PCS 100 (1405 / 1403)
//   3521 #2 QI001 12-05  A01 out 2 BOX 48, B01 out 5 PCS 7.5 (6401 / 1405), dept 1
//   3521 #3 QI002 12-05  A01 out 6 PCS 60 (6401 / 1405), dept 1
//   3521 #4 QI003 12-08  B01 out 1 PCS 1.5 (6401 / 1405), no dept

#include "modules/stockplus/InvAutoPostMForm.h"
#include "modules/stockplus/tests/StockPlusFixture.h"

#include "platform/core/Decimal.h"
#include "framework/QXDllExportHelpers.h"
#include "testing/MessageDialogScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

using platform::Variant;

class CarryForwardForm : public stockplustest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        for (const char* sql : {
                 "DELETE FROM T0102000",
                 "INSERT INTO T0102000 (PeriodID, [Year], [No], PostingFrom, PostingTo, Active, Locked, GLPost) VALUES "
                 "(1, 2026, 11, '2026-11-01', '2026-11-30', 'Y', 'N', 0), "
                 "(2, 2026, 12, '2026-12-01', '2026-12-31', 'Y', 'N', 0), "
                 "(3, 2027, 1, '2027-01-01', '2027-01-31', 'Y', 'N', 0)",
                 "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 2, InvStartPeriodID = 1, InvNowPeriodID = 2",
                 "UPDATE T0101010 SET AcctCase = NULL",
                 "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, DC, CurrCode, IsNode, QtyEnter, "
                 "ACItemFormat, LevelCode, AcctType, Levels) VALUES "
                 "(1, '1405', '库存商品', '库存商品', 'D', 'ALLCUR', 1, 1, 'W:Y;P:Y;', '1405', 1, 1), "
                 "(2, '6401', '主营业务成本', '主营业务成本', 'D', 'ALLCUR', 1, 0, 'D:Y;', '6401', 1, 1), "
                 "(3, '1403', '原材料', '原材料', 'D', 'ALLCUR', 1, 0, NULL, '1403', 1, 1)",
                 "INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES (1, 'D01', '仓储部')",
                 "INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, DeptID, PostTag) VALUES "
                 "(3511, 1, 'QR001', '2026-12-05', NULL, 0), (3521, 2, 'QI001', '2026-12-05', 1, 0), "
                 "(3521, 3, 'QI002', '2026-12-05', 1, 0), (3521, 4, 'QI003', '2026-12-08', NULL, 0)",
                 "INSERT INTO T0101059 (InOutID, ObjType, DocEntry, DocIt, PartID, PartCode, ItDesc, FTCode, WHCode, "
                 "UMCode, InQty, InPrice, InTotal, OutQty, OutPrice, OutTotal, DebitAcctID, CreditAcctID) VALUES "
                 "(1, 3511, 1, 1, 1, 'A01', '螺栓', 'F1', 'W1', 'PCS', 10, 10, 100, NULL, NULL, NULL, 1, 3), "
                 "(2, 3521, 2, 1, 1, 'A01', '螺栓', 'F1', 'W1', 'BOX', NULL, NULL, NULL, 2, 24, 48, 2, 1), "
                 "(3, 3521, 2, 2, 2, 'B01', '垫片', 'F1', 'W1', 'PCS', NULL, NULL, NULL, 5, 1.5, 7.5, 2, 1), "
                 "(4, 3521, 3, 1, 1, 'A01', '螺栓', 'F1', 'W1', 'PCS', NULL, NULL, NULL, 6, 10, 60, 2, 1), "
                 "(5, 3521, 4, 1, 2, 'B01', '垫片', 'F1', 'W1', 'PCS', NULL, NULL, NULL, 1, 1.5, 1.5, 2, 1)",
             })
            Execute(QString::fromUtf8(sql));
        LogInWithRights({{TInvAutoPostMForm::FormObjType, 1}, {2101, 1}});
    }

    std::unique_ptr<TInvAutoPostMForm> Show()
    {
        auto form = std::make_unique<TInvAutoPostMForm>();
        bool canShow = true;
        form->PrepareModule(canShow);
        form->ShowModule(canShow);
        return form;
    }
    // Ticks the kinds (1 … 9), picks the mode and runs, answering 是.
    void Run(TInvAutoPostMForm& form, std::initializer_list<int> kinds, QRadioButton* mode)
    {
        for (QCheckBox* box : form.ck)
            box->setChecked(false);
        for (int k : kinds)
            form.ck[std::size_t(k - 1)]->setChecked(true);
        mode->setChecked(true);
        messages.seen.clear();
        messages.Answer({1});
        form.btnRunClick();
    }
    QStringList Rows(const QString& sql)
    {
        QStringList rows;
        for (const auto& row : Db().Rows(sql)) {
            QStringList values;
            for (const Variant& v : row)
                values << (v.IsEmpty()     ? QStringLiteral("-")
                           : v.IsNumeric() ? platform::Decimal::FromVariant(v).ToString()
                                           : v.ToString());
            rows << values.join(u'|');
        }
        return rows;
    }
    QString Value(const QString& sql)
    {
        const Variant v = Db().Value(sql);
        return v.IsEmpty() ? QStringLiteral("-") : platform::Decimal::FromVariant(v).ToString();
    }

    tallytest::RecordedMessages messages;
};

TEST_P(CarryForwardForm, ShowsTheDuePeriodTheWordAndTheDefaults)
{
    const auto form = Show();
    EXPECT_EQ(form->GetTitle(), QStringLiteral("期末成本结转"));
    EXPECT_EQ(form->edYear->value(), 2026);
    EXPECT_EQ(form->edPeriodNo->value(), 12);
    EXPECT_EQ(form->edDate->date(), QDate(2026, 12, 31));
    EXPECT_EQ(form->edNumCa->currentText(), QStringLiteral("记"));
    EXPECT_TRUE(form->rb1->isChecked());
    EXPECT_TRUE(form->btnRun->isEnabled());
    EXPECT_TRUE(form->lbInfo->isHidden());
    for (const QCheckBox* box : form->ck)
        EXPECT_FALSE(box->isChecked());
    form->show();
    stockplustest::Render(*form, QStringLiteral("InvAutoPostMForm"));

    // The explanation's markers.
    const struct {
        const char* text;
        const char* explanation;
    } cases[] = {{"[单据类型] + 成本结转", "其他出库单成本结转"},
                 {"结转 + [单据类型]", "结转其他出库单"},
                 {"月末结转", "月末结转"}};
    for (const auto& c : cases) {
        form->edExplanation->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(form->Explanation(QStringLiteral("其他出库单")), QString::fromUtf8(c.explanation)) << c.text;
    }

    // Read-only access shows the period but cannot run.
    LogInWithRights({{TInvAutoPostMForm::FormObjType, 2}, {2101, 1}});
    EXPECT_FALSE(Show()->btnRun->isEnabled());
}

TEST_P(CarryForwardForm, EachSummingModeMakesBalancedVouchersOfItsGroupsAndMarksTheirHeaders)
{
    const QString vouchers =
        "SELECT DocDate, BaseType, BaseRef, JrnlMemo, DocDebit, DocCredit, DocStatus, StatusDesc FROM T0210100 "
        "ORDER BY DocEntry";
    const struct {
        const char* mode;
        QStringList vouchers;
    } cases[] = {
        {"rb1",
         {"2026-12-31|3511|QR001|其他入库单成本结转|100|100|CG|系统产生",
          "2026-12-31|3521|QI001|其他出库单成本结转|117|117|CG|系统产生"}},
        {"rb2",
         {"2026-12-05|3511|QR001|其他入库单成本结转|100|100|CG|系统产生",
          "2026-12-05|3521|QI001|其他出库单成本结转|55.5|55.5|CG|系统产生",
          "2026-12-05|3521|QI002|其他出库单成本结转|60|60|CG|系统产生",
          "2026-12-08|3521|QI003|其他出库单成本结转|1.5|1.5|CG|系统产生"}},
        {"rb3",
         {"2026-12-05|3511|QR001|其他入库单成本结转|100|100|CG|系统产生",
          "2026-12-05|3521|QI001|其他出库单成本结转|115.5|115.5|CG|系统产生",
          "2026-12-08|3521|QI003|其他出库单成本结转|1.5|1.5|CG|系统产生"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Execute("DELETE FROM T0210120");
        Execute("DELETE FROM T0210100");
        Execute("UPDATE T0101058 SET PostTag = 0, PostID = 0, JrnlID = NULL");
        auto form = Show();
        Run(*form, {4, 5}, form->findChild<QRadioButton*>(QLatin1String(c.mode)));
        ASSERT_EQ(messages.seen,
                  (QStringList{"question 是否开始期末成本结转？",
                               QStringLiteral("information 完成期末成本结转凭证制作，共产生 %1 张期末成本结转凭证。")
                                   .arg(c.vouchers.size())}));
        const QStringList dates = Rows(vouchers);
        QStringList shown;
        for (const QString& row : dates)
            shown << row.section(u'|', 0, 0).left(10) + u'|' + row.section(u'|', 1);
        EXPECT_EQ(shown, c.vouchers);
        // Every voucher balances and equals its lines; every movement
        // header is in the voucher that took its lines.
        EXPECT_EQ(Rows("SELECT V.DocEntry FROM T0210100 V WHERE V.DocDebit <> (SELECT SUM(ItDebit) FROM T0210120 L "
                       "WHERE L.DocEntry = V.DocEntry) OR V.DocCredit <> (SELECT SUM(ItCredit) FROM T0210120 L WHERE "
                       "L.DocEntry = V.DocEntry)"),
                  QStringList());
        EXPECT_EQ(Value("SELECT SUM(ItDebit) FROM T0210120"), "217");
        EXPECT_EQ(Rows("SELECT H.DocEntry FROM T0101058 H WHERE H.PostTag <> 1 OR H.PostID <> 1 OR NOT EXISTS (SELECT 1 "
                       "FROM T0210100 V WHERE V.DocEntry = H.JrnlID AND V.BaseType = H.ObjType)"),
                  QStringList());
        EXPECT_EQ(Value("SELECT COUNT(DISTINCT JrnlID) FROM T0101058"), QString::number(c.vouchers.size()));
        // The lines link their voucher, the numbers and indexes are unique.
        EXPECT_EQ(Value("SELECT COUNT(DISTINCT DocNum) FROM T0210100"), QString::number(c.vouchers.size()));
        EXPECT_EQ(Value("SELECT COUNT(DISTINCT DocIndex) FROM T0210100 WHERE DocIndex > 0"),
                  QString::number(c.vouchers.size()));
    }

    // A second run finds nothing left.
    auto form = Show();
    Run(*form, {4, 5}, form->rb1);
    EXPECT_EQ(messages.seen.last(), QStringLiteral("information 没有需要进行期末成本结转的收发存单据。"));

    // Deleting QI003's voucher in the journal hands its header back (under
    // release run 2): the next run, post id 3, makes that voucher again.
    const QString jrnl = Value("SELECT JrnlID FROM T0101058 WHERE DocEntry = 4");
    QXDllExport::ExecuteBatch(QStringLiteral("EXEC P0105922 0, '%1'").arg(jrnl));
    Execute(QStringLiteral("DELETE FROM T0210120 WHERE DocEntry = %1").arg(jrnl));
    Execute(QStringLiteral("DELETE FROM T0210100 WHERE DocEntry = %1").arg(jrnl));
    Run(*form, {4, 5}, form->rb1);
    EXPECT_EQ(messages.seen.last(), QStringLiteral("information 完成期末成本结转凭证制作，共产生 1 张期末成本结转凭证。"));
    EXPECT_EQ(Rows("SELECT H.PostID, V.BaseRef, V.DocDebit FROM T0101058 H JOIN T0210100 V ON V.DocEntry = H.JrnlID "
                   "WHERE H.DocEntry = 4"),
              QStringList{"3|QI003|1.5"});
}

TEST_P(CarryForwardForm, FoldsLikeLinesWithCheckItemsDescriptionsAndTheOffsetPair)
{
    Execute("UPDATE T0100000 SET IncludeAcctCode = 1");
    auto form = Show();
    Run(*form, {5}, form->rb2);
    ASSERT_EQ(messages.seen.size(), 2) << messages.seen.join(u'\n').toStdString();
    const QString lines = "SELECT L.DocIt, L.ItNum, L.ItAcctID, L.ItDebit, L.ItCredit, L.Qty, L.UMCode, L.Price, "
                          "L.DeptID, L.PartID, L.WHCode, L.ItDesc, L.OffsettingDocIt, L.OffsettingAcctID "
                          "FROM T0210120 L JOIN T0210100 V ON V.DocEntry = L.DocEntry WHERE V.BaseRef = '%1' "
                          "ORDER BY L.DocIt";
    // QI001: the two debit lines on 6401 (same department) fold; the two
    // credit lines on 1405 keep their item and stay apart; the largest
    // debit and credit point at each other.
    EXPECT_EQ(Rows(lines.arg("QI001")),
              (QStringList{"1|1|2|55.5|-|-|-|-|1|-|-|6401 - 主营业务成本/D01 - 仓储部|2|1",
                           "2|2|1|-|48|2|BOX|24|-|1|W1|1405 - 库存商品/F1 - W1 - 原料库/A01 - 螺栓|1|2",
                           "3|3|1|-|7.5|5|PCS|1.5|-|2|W1|1405 - 库存商品/F1 - W1 - 原料库/B01 - 垫片|-|-"}));
    EXPECT_EQ(Rows(lines.arg("QI003")),
              (QStringList{"1|1|2|1.5|-|-|-|-|-|-|-|6401 - 主营业务成本|2|1",
                           "2|2|1|-|1.5|1|PCS|1.5|-|2|W1|1405 - 库存商品/F1 - W1 - 原料库/B01 - 垫片|1|2"}));

    // Without the codes the descriptions name the account and each part
    // by name alone, the site by its warehouse's name.
    Execute("DELETE FROM T0210120");
    Execute("DELETE FROM T0210100");
    Execute("UPDATE T0101058 SET PostTag = 0, PostID = 0, JrnlID = NULL");
    Execute("UPDATE T0100000 SET IncludeAcctCode = 0");
    form = Show();
    Run(*form, {5}, form->rb2);
    EXPECT_EQ(Rows("SELECT L.ItDesc FROM T0210120 L JOIN T0210100 V ON V.DocEntry = L.DocEntry "
                   "WHERE V.BaseRef = 'QI001' ORDER BY L.DocIt"),
              (QStringList{"主营业务成本/仓储部", "库存商品/原料库/螺栓", "库存商品/原料库/垫片"}));
}

TEST_P(CarryForwardForm, QuantitiesOfOtherUnitsAreConvertedAndPricedOnTheTotal)
{
    Execute("UPDATE T0101059 SET OutTotal = 50 WHERE InOutID = 4");
    const QString credits = "SELECT L.ItCredit, L.Qty, L.UMCode, L.Price FROM T0210120 L JOIN T0210100 V ON "
                            "V.DocEntry = L.DocEntry WHERE V.DocDate < '2026-12-06' AND L.ItCredit IS NOT NULL "
                            "ORDER BY L.DocIt";
    // 12-05 on 1405 by item: A01 2 BOX (48) and 6 PCS (50) fold into 2.5
    // BOX priced on their total; B01 stays apart.
    auto form = Show();
    Run(*form, {5}, form->rb3);
    ASSERT_EQ(messages.seen.size(), 2) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Rows(credits), (QStringList{"98|2.5|BOX|39.2", "7.5|5|PCS|1.5"}));

    // Without the item as a check item the lines carry no item: their
    // quantities are added as they stand.
    Execute("DELETE FROM T0210120");
    Execute("DELETE FROM T0210100");
    Execute("UPDATE T0101058 SET PostTag = 0, PostID = 0, JrnlID = NULL");
    Execute("UPDATE T0102010 SET ACItemFormat = 'W:Y;' WHERE AcctID = 1");
    form = Show();
    Run(*form, {5}, form->rb3);
    EXPECT_EQ(Rows(credits), QStringList{"105.5|13|BOX|8.12"});
}

// Lines of no amount and sides summing to 0 in QI003 (B01, 12-08): a
// line keeps its side when its folded sum is 0 (the credit on 1405 stays a
// credit line of no amount, keeping its own quantity and price), and the
// credit line of the movement without amount folds into the later debit
// line of its key (1405, W1, B01), adding its quantity there.
TEST_P(CarryForwardForm, LinesOfNoAmountAndSidesSummingToZeroKeepTheirPlaces)
{
    Execute("INSERT INTO T0101059 (InOutID, ObjType, DocEntry, DocIt, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, "
            "OutQty, OutPrice, OutTotal, DebitAcctID, CreditAcctID) VALUES "
            "(6, 3521, 4, 2, 2, 'B01', '垫片', 'F1', 'W1', 'PCS', 3, 0, 0, 2, 1), "
            "(7, 3521, 4, 3, 2, 'B01', '垫片', 'F1', 'W1', 'PCS', -1, 1.5, -1.5, 2, 1), "
            "(8, 3521, 4, 4, 2, 'B01', '垫片', 'F1', 'W1', 'PCS', 2, 2, 4, 1, 3)");
    auto form = Show();
    Run(*form, {5}, form->rb2);
    ASSERT_EQ(messages.seen.last(), QStringLiteral("information 完成期末成本结转凭证制作，共产生 3 张期末成本结转凭证。"));
    EXPECT_EQ(Rows("SELECT L.DocIt, L.ItNum, L.ItAcctID, L.ItDebit, L.ItCredit, L.ItTotalFC, L.Qty, L.Price, "
                   "L.OffsettingDocIt FROM T0210120 L JOIN T0210100 V ON V.DocEntry = L.DocEntry "
                   "WHERE V.BaseRef = 'QI003' ORDER BY L.DocIt"),
              (QStringList{"1|1|2|-|-|0|-|-|-", "2|2|1|4|-|4|5|0.8|4", "3|3|1|-|-|0|1|1.5|-", "4|4|3|-|4|4|-|-|2"}));
    EXPECT_EQ(Rows("SELECT DocDebit, DocCredit FROM T0210100 WHERE BaseRef = 'QI003'"), QStringList{"4|4"});
}

TEST_P(CarryForwardForm, AMissingAccountStopsTheWholeRunAndLeavesNothing)
{
    // The other receipt's lines are fine; QI003's credit account left the
    // chart: the voucher of 3511 made first is rolled back too.
    Execute("UPDATE T0101059 SET CreditAcctID = 99 WHERE InOutID = 5");
    auto form = Show();
    Run(*form, {4, 5}, form->rb2);
    EXPECT_EQ(messages.seen,
              (QStringList{"question 是否开始期末成本结转？",
                           "error 未设置[其他出库单:QI003]单据中存货 - '垫片' 的贷方记账科目，记账失败！"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T0210100"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T0210120"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T0101058 WHERE PostTag <> 0 OR PostID <> 0 OR JrnlID IS NOT NULL"), "0");

    // Mended, the next run carries everything.
    Execute("UPDATE T0101059 SET CreditAcctID = 1 WHERE InOutID = 5");
    Run(*form, {4, 5}, form->rb2);
    EXPECT_EQ(messages.seen.last(), QStringLiteral("information 完成期末成本结转凭证制作，共产生 4 张期末成本结转凭证。"));
}

// A voucher typed by hand with the number the counter gives next: the run
// passes over that number, as it passes over every number a voucher of the
// period and word holds.
TEST_P(CarryForwardForm, NumbersHeldByHandTypedVouchersArePassedOver)
{
    auto form = Show();
    const int numCa = form->findChild<QComboBox*>(QStringLiteral("edNumCa"))->currentData().toInt();
    const QString next =
        QXDllExport::GetNextDocNum(2101, numCa, false, platform::DateTime::FromDate(QDate(2026, 12, 31)));
    ASSERT_FALSE(next.isEmpty());
    Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, PeriodID, NumCa, DocNum, DocDate, DocIndex, DocDebit, "
                           "DocCredit, DocStatus) VALUES (900, 2, %1, '%2', '2026-12-20', 900, 0, 0, 'CG')")
                .arg(numCa)
                .arg(next));
    Run(*form, {4, 5}, form->rb1);
    EXPECT_EQ(messages.seen.last(), QStringLiteral("information 完成期末成本结转凭证制作，共产生 2 张期末成本结转凭证。"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE DocNum = '%1'").arg(next)), "1");
    EXPECT_EQ(Value("SELECT COUNT(DISTINCT DocNum) FROM T0210100"), "3");
}

// Vouchers saved in batches get what each would get saved alone, in
// voucher order: consecutive ids, the counter's numbers over two dates
// with the one a hand-typed voucher holds passed over, running indexes
// after the largest, the word and display number.
TEST_P(CarryForwardForm, BatchedVouchersAreNumberedAsOneAtATime)
{
    auto form = Show();
    const int numCa = form->edNumCa->currentData().toInt();
    ASSERT_EQ(QXDllExport::GetNextDocNum(2101, numCa, false, platform::DateTime::FromDate(QDate(2026, 12, 5))),
              QStringLiteral("0001"));
    Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, PeriodID, NumCa, DocNum, DocDate, DocIndex, DocDebit, "
                           "DocCredit, DocStatus) VALUES (900, 2, %1, '0002', '2026-12-20', 900, 0, 0, 'CG')")
                .arg(numCa));
    Run(*form, {4, 5}, form->rb2);
    ASSERT_EQ(messages.seen.last(), QStringLiteral("information 完成期末成本结转凭证制作，共产生 4 张期末成本结转凭证。"));
    const QStringList saved = Rows("SELECT DocEntry - (SELECT MIN(DocEntry) FROM T0210100 WHERE DocEntry <> 900), "
                                   "BaseRef, DocNum, DocIndex, NumDesc, DocSNum, PeriodID FROM T0210100 "
                                   "WHERE DocEntry <> 900 ORDER BY DocEntry");
    EXPECT_EQ(saved, (QStringList{"0|QR001|0001|901|记|记-0001|2", "1|QI001|0003|902|记|记-0003|2",
                                  "2|QI002|0004|903|记|记-0004|2", "3|QI003|0005|904|记|记-0005|2"}));
}

// More vouchers than one batch holds: every header carried once into its
// own voucher, ids, numbers and indexes unique and without gaps.
TEST_P(CarryForwardForm, ARunOfMoreVouchersThanABatchSavesAndMarksThemAll)
{
    const int extra = TInvAutoPostMForm::VouchersPerSave + 5;
    QStringList headers, lines;
    for (int n = 0; n < extra; ++n) {
        headers << QStringLiteral("(3521, %1, 'QX%1', '2026-12-%2', 1, 0)").arg(100 + n).arg(10 + n % 3);
        lines << QStringLiteral("(%1, 3521, %1, 1, 2, 'B01', '垫片', 'F1', 'W1', 'PCS', 1, 1.5, 1.5, 2, 1)").arg(100 + n);
    }
    Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, DeptID, PostTag) VALUES ") +
            headers.join(u','));
    Execute(QStringLiteral("INSERT INTO T0101059 (InOutID, ObjType, DocEntry, DocIt, PartID, PartCode, ItDesc, FTCode, "
                           "WHCode, UMCode, OutQty, OutPrice, OutTotal, DebitAcctID, CreditAcctID) VALUES ") +
            lines.join(u','));
    auto form = Show();
    Run(*form, {4, 5}, form->rb2);
    const int vouchers = extra + 4;
    ASSERT_EQ(messages.seen.last(), QStringLiteral("information 完成期末成本结转凭证制作，共产生 %1 张期末成本结转凭证。")
                                        .arg(vouchers));
    const QString all = QString::number(vouchers);
    for (const char* column : {"DocEntry", "DocNum", "DocIndex"})
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(DISTINCT %1), MAX(CAST(%1 AS INT)) - MIN(CAST(%1 AS INT)) + 1 FROM "
                                      "T0210100")
                           .arg(QLatin1String(column))),
                  QStringList{all + u'|' + all})
            << column;
    EXPECT_EQ(Rows("SELECT H.DocEntry FROM T0101058 H WHERE H.PostTag <> 1 OR NOT EXISTS (SELECT 1 FROM T0210100 V "
                   "WHERE V.DocEntry = H.JrnlID AND V.BaseType = H.ObjType AND V.BaseEntry = H.DocEntry)"),
              QStringList());
    EXPECT_EQ(Value("SELECT COUNT(DISTINCT JrnlID) FROM T0101058"), all);
    EXPECT_EQ(Rows("SELECT V.DocEntry FROM T0210100 V WHERE V.DocDebit <> (SELECT SUM(ItDebit) FROM T0210120 L WHERE "
                   "L.DocEntry = V.DocEntry) OR V.DocCredit <> (SELECT SUM(ItCredit) FROM T0210120 L WHERE L.DocEntry = "
                   "V.DocEntry)"),
              QStringList());
}

TEST_P(CarryForwardForm, AVoucherDateOutsideThePeriodOrAPeriodMovedOnSendsNothing)
{
    auto form = Show();
    form->edDate->setDate(QDate(2027, 1, 1));
    Run(*form, {4}, form->rb1);
    EXPECT_EQ(messages.seen.last(), QStringLiteral("warning 凭证日期必须在指定会计期间之内。"));
    form->edDate->setDate(QDate(2026, 12, 1));   // the first day is inside
    // No voucher word chosen (none is "记" or the list is empty).
    form->edNumCa->setCurrentIndex(-1);
    Run(*form, {4}, form->rb1);
    EXPECT_EQ(messages.seen.last(), QStringLiteral("warning 请选择凭证字。"));
    form->edNumCa->setCurrentIndex(0);
    Execute("UPDATE T0102000 SET InvPost = 1 WHERE PeriodID = 2");
    Run(*form, {4}, form->rb1);
    EXPECT_EQ(messages.seen.last(), QStringLiteral("information 显示会计期间不可进行存货核算。"));
    EXPECT_EQ(form->edPeriodNo->value(), 1);
    Execute("UPDATE T0102000 SET InvPost = 0 WHERE PeriodID = 2");
    form = Show();
    form->edDate->setDate(QDate(2026, 12, 1));
    Run(*form, {4}, form->rb1);
    EXPECT_EQ(messages.seen.last(), QStringLiteral("information 完成期末成本结转凭证制作，共产生 1 张期末成本结转凭证。"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T0210100 WHERE DocDate = '2026-12-01'"), "1");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T0210100"), "1");
}

STOCKPLUS_BACKENDS(CarryForwardForm);

} // namespace
