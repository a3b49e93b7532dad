// The period-end voucher module (TPeriodCloseDM) on a shell logged in to
// the in-process server with the ledger of LedgerFixture and its
// foreign-currency, check-item and profit-and-loss balances: the builder
// (merging, saving, numbering, offset links), the rate adjustment and the
// carry-forward, each run's vouchers posted afterwards by the posting step
// and the balances checked exactly.

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "ledger/GLPostRun.h"
#include "modules/periodclose/PeriodCloseDM.h"
#include "ledger/tests/LedgerFixture.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/PluginFixture.h"
#include "testing/VoucherNumberCheck.h"

#include <tuple>

// Lists of texts print as their lines in failures.
static void PrintTo(const QList<QString>& list, std::ostream* os)
{
    *os << list.join(QStringLiteral(" | ")).toStdString();
}

using namespace periodtest;
using platform::ClientDataSet;
using platform::DateTime;
using platform::FieldType;

namespace {

const QDate kDocDate(2026, 2, 28);

class PeriodCloseDM : public ShellLedgerTest {
protected:
    QList<int> Rights() const override { return {2051, 2052, 2053, 2055, 2101}; }
    void Seed() override { SeedForeignLedger(Set(), start); }

    void SetUp() override
    {
        ShellLedgerTest::SetUp();
        if (IsSkipped())
            return;
        env->shell->ReopenListDataSet(QStringLiteral("CDS_PayMethod"));
        dm = std::make_unique<TPeriodCloseDM>();
        Mark();
    }
    void TearDown() override
    {
        dm.reset();
        ShellLedgerTest::TearDown();
    }

    // The parameter record of a run (the fields both forms hand over).
    void Parameters(bool allType, bool gain, bool loss, bool dueTag)
    {
        ClientDataSet& p = *dm->cdsIF;
        p.Close();
        p.ClearFields();
        p.GetFieldDefs().Clear();
        for (const auto& [name, type, size] :
             {std::tuple{"PeriodID", FieldType::Integer, 0}, {"REDiffGainID", FieldType::Integer, 0},
              {"REDiffGainCode", FieldType::WideString, 64}, {"REDiffGainName", FieldType::WideString, 128},
              {"REDiffLossID", FieldType::Integer, 0}, {"REDiffLossCode", FieldType::WideString, 64},
              {"REDiffLossName", FieldType::WideString, 128}, {"DC", FieldType::Boolean, 0},
              {"DiffGain", FieldType::Boolean, 0}, {"DiffLoss", FieldType::Boolean, 0},
              {"ALLType", FieldType::Boolean, 0}, {"DocPeriodID", FieldType::Integer, 0},
              {"DocDate", FieldType::Date, 0}, {"NumCa", FieldType::Integer, 0},
              {"Explanation", FieldType::WideString, 128}, {"CaDesc", FieldType::WideString, 32},
              {"DueTag", FieldType::Boolean, 0}})
            p.GetFieldDefs().Add(QLatin1String(name), type, size);
        p.CreateDataSet();
        p.Append();
        const auto set = [&p](const char* f, const Variant& v) { p.FieldByName(QLatin1String(f)).SetValue(v); };
        set("PeriodID", Variant(start));
        set("REDiffGainID", Variant(6301));
        set("REDiffGainCode", Variant(QStringLiteral("6301")));
        set("REDiffGainName", Variant(QStringLiteral("汇兑收益")));
        set("REDiffLossID", Variant(6711));
        set("REDiffLossCode", Variant(QStringLiteral("6711")));
        set("REDiffLossName", Variant(QStringLiteral("汇兑损失")));
        set("DC", Variant(dueTag));
        set("DueTag", Variant(dueTag));
        set("DiffGain", Variant(gain));
        set("DiffLoss", Variant(loss));
        set("ALLType", Variant(allType));
        set("DocPeriodID", Variant(start));
        set("DocDate", Variant(DateTime::FromDate(kDocDate)));
        set("NumCa", Variant(1));
        set("Explanation", Variant(QStringLiteral("期末凭证")));
        set("CaDesc", Variant(QStringLiteral("记")));
        p.Post();
        p.MergeChangeLog();
    }

    // The currencies as the rate form hands them: USD at the new rate.
    void Rates(const char* usd)
    {
        ClientDataSet& c = *dm->cdsCur;
        c.Close();
        c.SetCommandText(QStringLiteral("WHERE CurrCode <> 'RMB' ORDER BY CurrCode"));
        c.Open();
        for (int i = 0; i < c.FieldCount(); ++i)
            c.Fields(i).SetReadOnly(false);
        ASSERT_TRUE(c.Locate(QStringLiteral("CurrCode"), Variant(QStringLiteral("USD"))));
        c.Edit();
        PartLineRules::Store(c.FieldByName(QStringLiteral("AdjustPrcnt")), D(usd));
        c.FieldByName(QStringLiteral("AdjustOk")).SetValue(Variant(true));
        c.Post();
        c.MergeChangeLog();
    }

    // The carry-forward set-up: every profit-and-loss account to 4103,
    // except `without` (no target).
    void SetUpRows(int without = 0)
    {
        ClientDataSet& s = *dm->cdsCarryForward;
        s.Close();
        s.ClearFields();
        s.GetFieldDefs().Clear();
        for (const char* f : {"AcctID", "DugAcctID"})
            s.GetFieldDefs().Add(QLatin1String(f), FieldType::Integer);
        for (const char* f : {"AcctCode", "AcctName", "DugAcctCode", "DugFullName"})
            s.GetFieldDefs().Add(QLatin1String(f), FieldType::WideString, 64);
        s.CreateDataSet();
        for (const QList<Variant>& a :
             Set().Rows(QStringLiteral("SELECT AcctID, AcctCode, AcctName FROM T0102010 WHERE AcctType = 5 ORDER BY AcctCode"))) {
            s.Append();
            s.FieldByName(QStringLiteral("AcctID")).SetValue(a[0]);
            s.FieldByName(QStringLiteral("AcctCode")).SetValue(a[1]);
            s.FieldByName(QStringLiteral("AcctName")).SetValue(a[2]);
            if (a[0].ToInt() != without) {
                s.FieldByName(QStringLiteral("DugAcctID")).SetValue(Variant(4103));
                s.FieldByName(QStringLiteral("DugAcctCode")).SetValue(Variant(QStringLiteral("4103")));
                s.FieldByName(QStringLiteral("DugFullName")).SetValue(Variant(QStringLiteral("本年利润")));
            }
            s.Post();
        }
        s.MergeChangeLog();
    }

    // Posts every unposted voucher of the period on an administrator's
    // session; the number posted.
    int PostAll()
    {
        auto c = env->server.Connect(tallytest::ConnectionKind::Local);
        EXPECT_EQ(env->server.Login(*c, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
        GLPostRun::Request r;
        r.period = start;
        r.optionDate = kDocDate;
        r.userName = QStringLiteral("Administrator");
        r.periodChanged = QStringLiteral("期间已改变");
        return GLPostRun::Run(*c, r, QStringLiteral("RMB"));
    }

    // "local/foreign" of an account's row of the period in T0211007, or of
    // its supplier's row in T0211008.
    QString BalanceOf(int acct, int supplier = 0)
    {
        const QString sql = supplier ? QStringLiteral("SELECT Balance, BalanceFC FROM T0211008 WHERE PeriodID = %1 AND AcctID = %2 "
                                                      "AND SupplierID = %3")
                                           .arg(start)
                                           .arg(acct)
                                           .arg(supplier)
                                     : QStringLiteral("SELECT Balance, BalanceFC FROM T0211007 WHERE PeriodID = %1 AND AcctID = %2")
                                           .arg(start)
                                           .arg(acct);
        const auto rows = Set().Rows(sql);
        if (rows.isEmpty())
            return QStringLiteral("none");
        return glref::Dec(rows[0][0]).ToString() + u'/' + glref::Dec(rows[0][1]).ToString();
    }

    // The vouchers there are now are the test's own; Vouchers() lists those
    // saved since, oldest first.
    void Mark() { own = Set().Value(QStringLiteral("SELECT ISNULL(MAX(DocEntry), 0) FROM T0210100")).ToInt(); }
    QList<int> Vouchers()
    {
        QList<int> out;
        for (const auto& r : Set().Rows(QStringLiteral("SELECT DocEntry FROM T0210100 WHERE DocEntry > %1 ORDER BY DocEntry").arg(own)))
            out << r[0].ToInt();
        return out;
    }
    // Deletes the vouchers saved since the test's own.
    void Fresh()
    {
        Set().Execute(QStringLiteral("DELETE FROM T0210120 WHERE DocEntry > %1").arg(own));
        Set().Execute(QStringLiteral("DELETE FROM T0210100 WHERE DocEntry > %1").arg(own));
    }
    int own = 0;

    // "DocIt acct D|C amount [s supplier] [q qty p price] [>offset acct:docIt]" per line.
    QStringList LinesOf(int doc)
    {
        QStringList out;
        for (const auto& r : Set().Rows(QStringLiteral("SELECT DocIt, ItAcctID, ItDebit, ItCredit, SupplierID, Qty, Price, "
                                                       "OffsettingAcctID, OffsettingDocIt FROM T0210120 WHERE DocEntry = %1 "
                                                       "ORDER BY DocIt")
                                            .arg(doc))) {
            QString t = QStringLiteral("%1 %2 ").arg(r[0].ToInt()).arg(r[1].ToInt());
            t += r[2].IsNull() ? QStringLiteral("C ") + glref::Dec(r[3]).ToString() : QStringLiteral("D ") + glref::Dec(r[2]).ToString();
            if (!r[4].IsNull())
                t += QStringLiteral(" s%1").arg(r[4].ToInt());
            if (!r[5].IsNull())
                t += QStringLiteral(" q") + glref::Dec(r[5]).ToString() + QStringLiteral(" p") + glref::Dec(r[6]).ToString();
            out << t;
        }
        return out;
    }

    std::unique_ptr<TPeriodCloseDM> dm;
};

// ---- the builder

struct BuiltLine {
    int acct;
    const char* debit;
    const char* credit;
};

void AddLines(TPeriodCloseDM& dm, int buffer, std::initializer_list<BuiltLine> lines)
{
    ClientDataSet& it = dm.Lines(buffer);
    int n = it.RecordCount();
    for (const BuiltLine& l : lines) {
        it.Append();
        dm.NewVoucherLine(buffer);
        it.FieldByName(QStringLiteral("ItAcctID")).SetValue(Variant(l.acct));
        it.FieldByName(QStringLiteral("ItNum")).SetValue(Variant(++n));
        it.FieldByName(QStringLiteral("ItDesc")).SetValue(Variant(QStringLiteral("科目%1").arg(l.acct)));
        if (*l.debit)
            PartLineRules::Store(it.FieldByName(QStringLiteral("ItDebit")), D(l.debit));
        if (*l.credit)
            PartLineRules::Store(it.FieldByName(QStringLiteral("ItCredit")), D(l.credit));
        it.Post();
    }
}

TEST_P(PeriodCloseDM, BuilderMergesLikeLinesSavesNumberedDraftsAndLinksTheLargestLines)
{
    // An earlier voucher of period 1 holds index 7: with option 21 the
    // period's first voucher is 1, without it the table's largest + 1.
    Add({401, 1, QDate(2026, 1, 10), "CG", 0, "N", {{1001, "RMB", "1", "", "1", "", ""}, {2202, "RMB", "", "1", "", "1", ""}}});
    Set().Execute(QStringLiteral("UPDATE T0210100 SET DocIndex = 7 WHERE DocEntry = 401"));
    Mark();
    for (const bool option21 : {true, false}) {
        SCOPED_TRACE(option21 ? "option 21" : "no option 21");
        SetFinanceOptions(Set(), option21 ? QList<int>{21} : QList<int>{});
        Fresh();

        Parameters(true, false, false, true);
        dm->NewVoucherHeader(1);
        dm->NewVoucherHeader(2);
        EXPECT_EQ(dm->cdsV->State(), platform::dsEdit);
        EXPECT_EQ(dm->cdsV->FieldByName(QStringLiteral("StatusDesc")).AsString(), QStringLiteral("草稿"));
        // Two debits of 5001 merge; its credit stays apart; 1001's debits of
        // 4 and −4 merge to nothing (stored as null); 1001's credit of 12.
        AddLines(*dm, 1, {{5001, "10", ""}, {5001, "5", ""}, {5001, "", "3"}, {1001, "4", ""}, {1001, "-4", ""}, {1001, "", "12"}});
        AddLines(*dm, 2, {{5001, "1", ""}});   // one line: not saved
        dm->MergeVoucherLines(1);
        dm->MergeVoucherLines(2);
        ClientDataSet& it = *dm->cdsVIt;
        ASSERT_EQ(it.RecordCount(), 4);
        it.SetRecNo(3);
        EXPECT_TRUE(it.FieldByName(QStringLiteral("ItDebit")).IsNull());
        EXPECT_TRUE(it.FieldByName(QStringLiteral("ItCredit")).IsNull());

        QXDllExport::ServerBeginTrans();
        dm->SaveVouchers();
        QXDllExport::ServerCommitTrans();

        const QList<int> docs = Vouchers();
        ASSERT_EQ(docs.size(), 1);
        EXPECT_EQ(LinesOf(docs[0]), (QStringList{QStringLiteral("1 5001 D 15"), QStringLiteral("2 5001 C 3"),
                                                 QStringLiteral("3 1001 C 0"), QStringLiteral("4 1001 C 12")}));
        const auto head = Set().Rows(QStringLiteral("SELECT DocIndex, DocNum, DocStatus, ObjType, JrnlMemo, PeriodID, NumCa, "
                                                    "AutoTag FROM T0210100 WHERE DocEntry = %1")
                                         .arg(docs[0]));
        ASSERT_EQ(head.size(), 1);
        EXPECT_EQ(head[0][0].ToInt(), option21 ? 1 : 8);
        EXPECT_EQ(dm->cdsV->FieldByName(QStringLiteral("DocIndex")).AsInteger(), option21 ? 1 : 8);
        EXPECT_FALSE(head[0][1].ToString().isEmpty());
        EXPECT_EQ(head[0][1].ToString(), dm->cdsV->FieldByName(QStringLiteral("DocNum")).AsString());
        EXPECT_EQ(head[0][2].ToString(), QStringLiteral("CG"));
        EXPECT_EQ(head[0][3].ToInt(), 2101);
        EXPECT_EQ(head[0][4].ToString(), QStringLiteral("期末凭证"));
        EXPECT_EQ(head[0][5].ToInt(), start);
        EXPECT_EQ(head[0][7].ToString(), QStringLiteral("N"));
        // The largest debit (line 1) and credit (line 4) point at each other.
        const auto links = Set().Rows(QStringLiteral("SELECT DocIt, OffsettingAcctID, OffsettingDocIt, OffsettingItDesc FROM "
                                                     "T0210120 WHERE DocEntry = %1 AND OffsettingDocIt IS NOT NULL ORDER BY DocIt")
                                          .arg(docs[0]));
        ASSERT_EQ(links.size(), 2);
        EXPECT_EQ(links[0][0].ToInt(), 1);
        EXPECT_EQ(links[0][1].ToInt(), 1001);
        EXPECT_EQ(links[0][2].ToInt(), 4);
        EXPECT_EQ(links[0][3].ToString(), QStringLiteral("科目1001"));
        EXPECT_EQ(links[1][0].ToInt(), 4);
        EXPECT_EQ(links[1][1].ToInt(), 5001);
        EXPECT_EQ(links[1][2].ToInt(), 1);
    }
}

TEST_P(PeriodCloseDM, AMergedLineInAnotherUnitAddsItsConvertedQuantity)
{
    // Item 1 counts in pieces; a box holds 12.
    Set().Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PCS', '个', 'Q'), ('BOX', '盒', 'Q')"));
    Set().Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) VALUES "
                                 "(1, 1, 'PCS', 'Q', 1, 1, 'PCS', 'Q', 1), (2, 1, 'BOX', 'Q', 1, 12, 'PCS', 'Q', 12)"));
    Parameters(true, false, false, true);
    dm->NewVoucherHeader(1);
    AddLines(*dm, 1, {{5001, "60", ""}, {5001, "240", ""}});
    ClientDataSet& it = *dm->cdsVIt;
    for (const auto& [recNo, unit, qty] : {std::tuple{1, "PCS", "6"}, {2, "BOX", "2"}}) {
        it.SetRecNo(recNo);
        it.Edit();
        it.FieldByName(QStringLiteral("PartID")).SetValue(Variant(1));
        it.FieldByName(QStringLiteral("UMCode")).SetValue(Variant(QLatin1String(unit)));
        PartLineRules::Store(it.FieldByName(QStringLiteral("Qty")), D(qty));
        it.Post();
    }
    dm->MergeVoucherLines(1);
    ASSERT_EQ(it.RecordCount(), 1);
    EXPECT_EQ(PartLineRules::Value(it, "Qty").ToString(), QStringLiteral("30"));
    EXPECT_EQ(PartLineRules::Value(it, "ItDebit").ToString(), QStringLiteral("300"));
}

TEST_P(PeriodCloseDM, AFailedSaveLeavesNoVoucher)
{
    Parameters(true, false, false, true);
    dm->NewVoucherHeader(1);
    AddLines(*dm, 1, {{5001, "10", ""}, {1001, "", "10"}});
    // Both lines under one key: the second insert fails after the header's.
    for (ClientDataSet& it = *dm->cdsVIt; const int recNo : {1, 2}) {
        it.SetRecNo(recNo);
        it.Edit();
        it.FieldByName(QStringLiteral("DocIt")).SetValue(Variant(1));
        it.Post();
    }
    QXDllExport::ServerBeginTrans();
    EXPECT_THROW(dm->SaveVouchers(), platform::Error);
    QXDllExport::ServerRollbackTrans();
    EXPECT_EQ(Vouchers(), QList<int>{});
}

// ---- the rate adjustment

TEST_P(PeriodCloseDM, RateAdjustmentBringsEveryBalanceToForeignTimesTheNewRate)
{
    Parameters(true, false, false, true);
    Rates("7.2");
    Messages m;
    ASSERT_TRUE(dm->RunRateAdjustment()) << m.texts.join(u'\n').toStdString();
    const QList<int> docs = Vouchers();
    ASSERT_EQ(docs.size(), 1);
    const QString num = dm->cdsV->FieldByName(QStringLiteral("DocNum")).AsString();
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("information:期末调汇完成，系统生成一张期末调汇凭证，\n凭证字号为：记 - ") + num});
    // 1102 (book 7) gains 20 against the gain account; 1123 is at 7.2
    // already; 2203's items each lose 10 and its account line takes the
    // local difference back; 2204's item 8 is at 7.2 already and its items
    // cover it all (no account line); the loss account carries the losses.
    // Credit-natured rows come first (ORDER BY AcctDC): the loss account's
    // offset line leads its block.
    EXPECT_EQ(LinesOf(docs[0]), (QStringList{QStringLiteral("1 6711 D 20"), QStringLiteral("2 2203 C 10 s7"),
                                             QStringLiteral("3 2203 C 10 s8"), QStringLiteral("4 2203 C -10"),
                                             QStringLiteral("5 2204 C 10 s7"), QStringLiteral("6 1102 D 20"),
                                             QStringLiteral("7 6301 C 20")}));
    // Each line points at its offset line: 1102 at the gain line, 2203's at
    // the loss line (and back, the largest lines of each side).
    EXPECT_EQ(Set().Rows(QStringLiteral("SELECT OffsettingAcctID, OffsettingDocIt FROM T0210120 WHERE DocEntry = %1 AND "
                                        "DocIt = 6")
                             .arg(docs[0])),
              (QList<QList<Variant>>{{Variant(6301), Variant(7)}}));
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = %1 AND ItAcctID = 2203 AND "
                                         "OffsettingAcctID = 6711 AND OffsettingDocIt = 1")
                              .arg(docs[0]))
                  .ToInt(),
              3);
    // Bank lines carry the voucher date and the pay method "其他".
    const auto bank = Set().Rows(QStringLiteral("SELECT PayDate, PayMethod FROM T0210120 WHERE ItAcctID = 1102"));
    ASSERT_EQ(bank.size(), 1);
    EXPECT_EQ(bank[0][0].ToDateTime().Date(), kDocDate);
    EXPECT_EQ(bank[0][1].ToInt(), 9);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE PayMethod IS NOT NULL")).ToInt(), 1);
    // The rate reaches the currency table.
    EXPECT_EQ(glref::Dec(Set().Value(QStringLiteral("SELECT LastPrcnt FROM T0100035 WHERE CurrCode = 'USD'"))).ToString(),
              QStringLiteral("7.2"));

    ASSERT_EQ(PostAll(), 1);
    for (const auto& [acct, supplier, expected] :
         {std::tuple{1102, 0, "720/100"}, {1123, 0, "720/100"}, {2203, 0, "-720/-100"}, {2204, 0, "-720/-100"},
          {2203, 7, "-360/-50"}, {2203, 8, "-360/-50"}, {2204, 7, "-360/-50"}, {2204, 8, "-360/-50"},
          {6301, 0, "-20/-20"}, {6711, 0, "20/20"}})
        EXPECT_EQ(BalanceOf(acct, supplier), QLatin1String(expected)) << acct << "/" << supplier;
}

TEST_P(PeriodCloseDM, RateAdjustmentSidesAndSplits)
{
    // Rate 6.9: the debit-natured 1102 and 1123 lose 10 and 30, the
    // credit-natured 2203 and 2204 gain.
    struct Case {
        bool all, gain, loss, dueTag;
        QStringList first, second;   // lines of buffers 1 and 2
    };
    const QList<Case> cases{
        // 依据科目方向调汇 on: negative debits, the gain line a negative credit.
        {false, true, false, true, {"1 1102 D -10", "2 1123 D -30", "3 6301 C -40"}, {}},
        // off: credits of the positive amounts, the gain line a debit.
        {false, true, false, false, {"1 1102 C 10", "2 1123 C 30", "3 6301 D 40"}, {}},
        // 汇兑损失 alone: the credit-natured accounts into the second voucher.
        {false, false, true, true,
         {},
         {"1 6711 D -40", "2 2203 C -5 s7", "3 2203 C -5 s8", "4 2203 C -10", "5 2204 C -5 s7", "6 2204 C -15 s8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.join(u',').toStdString() + c.second.join(u',').toStdString());
        Fresh();
        Parameters(c.all, c.gain, c.loss, c.dueTag);
        Rates("6.9");
        Messages m;
        ASSERT_TRUE(dm->RunRateAdjustment()) << m.texts.join(u'\n').toStdString();
        const QList<int> docs = Vouchers();
        ASSERT_EQ(docs.size(), 1);
        EXPECT_EQ(LinesOf(docs[0]), c.first.isEmpty() ? c.second : c.first);
        const QString num = (c.first.isEmpty() ? dm->cdsV2 : dm->cdsV)->FieldByName(QStringLiteral("DocNum")).AsString();
        EXPECT_EQ(m.texts.value(0), QStringLiteral("information:期末调汇完成，系统生成一张期末调汇凭证，\n凭证字号为：") +
                                        (c.first.isEmpty() ? QStringLiteral("记 记 ") : QStringLiteral("记 - ")) + num);
    }
}

TEST_P(PeriodCloseDM, RateAdjustmentThatSavesNothingWritesNothing)
{
    // The period closed by another session after the form read it: the
    // save stops after the option row's lock.
    Parameters(true, false, false, true);
    Rates("7.2");
    Set().Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 3 WHERE DefID = 1"));
    {
        Messages m;
        EXPECT_FALSE(dm->RunRateAdjustment());
        EXPECT_EQ(m.texts, QStringList{QStringLiteral("error:会计当前期间已改变，不能保存期末凭证。")});
        EXPECT_EQ(Vouchers(), QList<int>{});
    }
    Set().Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 2 WHERE DefID = 1"));

    // Rate 7.1 is the book rate of both payables: with the losses alone
    // nothing is left.
    Parameters(false, false, true, true);
    Rates("7.1");
    Messages m;
    EXPECT_FALSE(dm->RunRateAdjustment());
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("information:科目不需要调汇！")});
    EXPECT_EQ(Vouchers(), QList<int>{});
    EXPECT_EQ(glref::Dec(Set().Value(QStringLiteral("SELECT LastPrcnt FROM T0100035 WHERE CurrCode = 'USD'"))).ToString(),
              QStringLiteral("7"));
}

// ---- the carry-forward

class CarryForward : public PeriodCloseDM {
protected:
    void SetUp() override
    {
        PeriodCloseDM::SetUp();
        if (IsSkipped())
            return;
        // Expenses 5001 100, 5002 −20 (a credit balance), 5003 40 + 60 on
        // suppliers; income 6001 −300, 6002 −100.5 with a quantity of 3.
        Add({301, start, QDate(2026, 2, 5), "CG", 0, "N", {{5001, "RMB", "100", "", "100", "", ""}, {1001, "RMB", "", "100", "", "100", ""}}});
        Add({302, start, QDate(2026, 2, 6), "CG", 0, "N", {{1001, "RMB", "20", "", "20", "", ""}, {5002, "RMB", "", "20", "", "20", ""}}});
        Add({303, start, QDate(2026, 2, 7), "CG", 0, "N", {{1001, "RMB", "300", "", "300", "", ""}, {6001, "RMB", "", "300", "", "300", ""}}});
        Add({304, start, QDate(2026, 2, 8), "CG", 0, "N", {{1001, "RMB", "100.5", "", "100.5", "", ""}, {6002, "RMB", "", "100.5", "", "100.5", "3"}}});
        Add({305, start, QDate(2026, 2, 9), "CG", 0, "N",
             {{5003, "RMB", "40", "", "40", "", "", 7}, {5003, "RMB", "60", "", "60", "", "", 8}, {1001, "RMB", "", "100", "", "100", ""}}});
        ASSERT_EQ(PostAll(), 5);
        Mark();
    }
};

TEST_P(CarryForward, CarriesEveryProfitAndLossBalanceToItsTarget)
{
    for (const bool dueTag : {false, true}) {
        SCOPED_TRACE(dueTag ? "按其余额相反方向结转" : "credited whatever the sign");
        Fresh();
        Parameters(true, false, false, dueTag);
        SetUpRows();
        Messages m;
        ASSERT_TRUE(dm->RunCarryForward()) << m.texts.join(u'\n').toStdString();
        const QList<int> docs = Vouchers();
        ASSERT_EQ(docs.size(), 1);
        const QString num = dm->cdsV->FieldByName(QStringLiteral("DocNum")).AsString();
        EXPECT_EQ(m.texts,
                  QStringList{QStringLiteral("information:期末结转损益完成，系统生成一张期末损益结转凭证，\n凭证字号为：记 - ") + num});
        // Income first (debited, its target credited), then the expenses
        // (credited, the target debited); 6002's quantity and price.
        EXPECT_EQ(LinesOf(docs[0]),
                  (QStringList{QStringLiteral("1 6001 D 300"), QStringLiteral("2 6002 D 100.5 q3 p33.5"),
                               QStringLiteral("3 4103 C 400.5"), QStringLiteral("4 4103 D 180"),
                               QStringLiteral("5 5001 C 100"), dueTag ? QStringLiteral("6 5002 D 20") : QStringLiteral("6 5002 C -20"),
                               QStringLiteral("7 5003 C 40 s7"), QStringLiteral("8 5003 C 60 s8")}));
        EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = %1 AND CarryForward = 1 AND "
                                             "CarryForwardPeriod = %2")
                                  .arg(docs[0])
                                  .arg(start))
                      .ToInt(),
                  8);
        // The carry-forward voucher stores its word and display number, its
        // lines their account codes, and it is a user draft ("N").
        EXPECT_EQ(tallytest::VoucherNumberFaults(Set(), docs), QStringList());
        EXPECT_EQ(Set().Value(QStringLiteral("SELECT AutoTag FROM T0210100 WHERE DocEntry = %1").arg(docs[0])).ToString(),
                  QStringLiteral("N"));
    }
    // Posted, every profit-and-loss account's balance of the period is 0.
    ASSERT_EQ(PostAll(), 1);
    for (const int acct : {5001, 5002, 5003, 6001, 6002})
        EXPECT_EQ(BalanceOf(acct), QStringLiteral("0/0")) << acct;
    EXPECT_EQ(BalanceOf(5003, 7), QStringLiteral("0/0"));
    EXPECT_EQ(BalanceOf(4103), QStringLiteral("-220.5/-220.5"));
}

TEST_P(CarryForward, SplitsStopsAndNothingToCarry)
{
    // 结转损失 alone: the expenses into the second voucher, the one-voucher
    // text of the second buffer.
    Parameters(false, false, true, true);
    SetUpRows();
    Messages m;
    ASSERT_TRUE(dm->RunCarryForward());
    QList<int> docs = Vouchers();
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("information:期末结转损益完成，系统生成一张期末损益结转凭证，\n凭证字号为：记 记 ") +
                                   dm->cdsV2->FieldByName(QStringLiteral("DocNum")).AsString()});
    EXPECT_EQ(LinesOf(docs[0]).value(0), QStringLiteral("1 4103 D 180"));

    // A profit-and-loss account without a target stops the run by name.
    Fresh();
    Parameters(true, false, false, true);
    SetUpRows(5001);
    m.texts.clear();
    EXPECT_FALSE(dm->RunCarryForward());
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("error:损益科目： 5001 - 管理费用 需要指定结转科目。")});
    EXPECT_EQ(Vouchers(), QList<int>{});

    // Carried and posted, nothing is left to carry.
    SetUpRows();
    ASSERT_TRUE(dm->RunCarryForward());
    ASSERT_EQ(PostAll(), 1);
    m.texts.clear();
    EXPECT_FALSE(dm->RunCarryForward());
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("information:各损益科目为零，不需要结转！")});
}

TEST_P(PeriodCloseDM, CarryForwardDropsAnOffsetLineThatNetsToZero)
{
    // Expenses of 100 and −100 carried whatever their sign: the target's
    // line comes to 0 and is not saved; the two lines balance alone.
    Add({311, start, QDate(2026, 2, 5), "CG", 0, "N", {{5001, "RMB", "100", "", "100", "", ""}, {1001, "RMB", "", "100", "", "100", ""}}});
    Add({312, start, QDate(2026, 2, 6), "CG", 0, "N", {{1001, "RMB", "100", "", "100", "", ""}, {5002, "RMB", "", "100", "", "100", ""}}});
    ASSERT_EQ(PostAll(), 2);
    Mark();
    Parameters(true, false, false, false);
    SetUpRows();
    Messages m;
    ASSERT_TRUE(dm->RunCarryForward()) << m.texts.join(u'\n').toStdString();
    const QList<int> docs = Vouchers();
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(LinesOf(docs[0]), (QStringList{QStringLiteral("1 5001 C 100"), QStringLiteral("2 5002 C -100")}));
    ASSERT_EQ(PostAll(), 1);
    // Zero, or no row at all once nothing moved on it.
    for (const int acct : {5001, 5002}) {
        const QString b = BalanceOf(acct);
        EXPECT_TRUE(b == u"0/0" || b == u"none") << acct << " " << b.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PeriodCloseDM, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });
INSTANTIATE_TEST_SUITE_P(Backends, CarryForward, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

// ---- texts without a server

TEST(PeriodCloseTexts, PlaceholdersAreReplacedWholeInOnePass)
{
    struct Case {
        const char *text, *placeholder, *value, *expected;
    } const cases[] = {
        {"WHERE PeriodID <= @EndPeriod AND x = @EndPeriod", "@EndPeriod", "5", "WHERE PeriodID <= 5 AND x = 5"},
        // A value holding its placeholder is not scanned again.
        {"a @P b", "@P", "@P@P", "a @P@P b"},
        // A longer placeholder that begins with this one stays.
        {"@Period and @PeriodID", "@Period", "3", "3 and @PeriodID"},
        {"no placeholder", "@X", "1", "no placeholder"},
        {"@DateWhere", "@DateWhere", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPeriodCloseDM::ReplaceParam(QString::fromUtf8(c.text), QString::fromUtf8(c.placeholder),
                                               QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.expected))
            << c.text;
}

TEST(PeriodCloseTexts, CheckItemTextOfBalanceRowsAndLines)
{
    for (const bool line : {false, true}) {
        ClientDataSet row;
        const QString acct = line ? QStringLiteral("ItAcct") : QStringLiteral("Acct");
        for (const QString& f : {acct + QStringLiteral("Code"), acct + QStringLiteral("Name"), QStringLiteral("SuppCode"),
                                 QStringLiteral("SuppName"), QStringLiteral("FTCode"), QStringLiteral("WHCode"),
                                 QStringLiteral("WHName"), QStringLiteral("DeptCode"), QStringLiteral("DeptName"),
                                 QStringLiteral("DefRef2Code"), QStringLiteral("DefRef2Name")})
            row.GetFieldDefs().Add(f, FieldType::WideString, 40);
        row.CreateDataSet();
        row.Append();
        const QStringList values{QStringLiteral("2203"), QStringLiteral("美元应付"), QStringLiteral("S7"), QStringLiteral("七号供应商"),
                                 QStringLiteral("F1"), QStringLiteral("W1"), QStringLiteral("一号库"), QString(), QStringLiteral("部门"),
                                 QStringLiteral("D2"), QStringLiteral("自定义二")};
        for (int i = 0; i < values.size(); ++i)
            row.Fields(i).SetValue(Variant(values[i]));
        row.Post();
        EXPECT_EQ(TPeriodCloseDM::BuildCheckItemText(row, true),
                  QStringLiteral("2203 - 美元应付/S7 - 七号供应商/F1 - W1 - 一号库/D2 - 自定义二"));
        EXPECT_EQ(TPeriodCloseDM::BuildCheckItemText(row, false), QStringLiteral("美元应付/七号供应商/一号库/自定义二"));
        row.Edit();
        row.Fields(0).SetValue(Variant(QString()));
        row.Post();
        EXPECT_EQ(TPeriodCloseDM::BuildCheckItemText(row, true), QString());
    }
}

} // namespace
