// The voucher module's checks against the server: word rules as a table,
// the deficit warning of a supplier line (b = 300 in the line's format,
// declining, swapping, the option off, failures), the period of a typed
// date, and the line balance popup over a voucher saved before (its stored
// lines left out, its current amounts added), for the account alone and by
// supplier.

#include "modules/voucherdesk/lines/FinShowBalanceForm.h"
#include "modules/voucherdesk/tests/VoucherTestForm.h"

#include "platform/ui/GridStyle.h"
#include "testing/ModalSteps.h"

#include <gtest/gtest.h>

using namespace vouchertest;
using platform::Decimal;

namespace {

// Runs the voucher module against the test server's "demo" set. Rows written through Db() go
// straight into that set's tables, so a test can prepare word rules, balances and stored vouchers
// that the module then reads by itself.
class VoucherChecks : public Voucher {
protected:
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    // A supplier line of 2202 (credit side, "[S:Y]", supplier 7).
    static void PutSupplierLine(TTestVoucherDM& dm, int n)
    {
        // The format "[S:Y]" makes the supplier part of the balance that the deficit check looks
        // up; with "[S:N]" the check reads nothing. Supplier 7 must match the balance row a test
        // inserts, and the account and supplier names come back joined by a slash in the question.
        PutLine(dm, n, {{"ItAcctID", Variant(6)}, {"ItAcctCode", Variant(QStringLiteral("2202"))},
                        {"ItAcctName", Variant(QStringLiteral("应付账款"))}, {"AcctDC", Variant(QStringLiteral("C"))},
                        {"ACItemFormat", Variant(QStringLiteral("[S:Y]"))}, {"ItCur", Variant(QStringLiteral("RMB"))},
                        {"ExchRate", Variant(1.0)}, {"DeciDigit", Variant(2)},
                        {"FormatStr", Variant(QStringLiteral(",0.00;-,0.00"))}, {"SupplierID", Variant(7)},
                        {"SuppCode", Variant(QStringLiteral("S07"))}, {"SuppName", Variant(QStringLiteral("华东电子"))}});
    }
};

// Records message dialogs as "kind:text", so a test can compare both the kind of dialog and its
// wording. Answers queued with Answer are used in order: in the deficit tests 2 declines and 1
// accepts.
struct Questions : tallytest::MessageDialogScript {
    QStringList texts;
    int Answered(const QString& kind, const QString& text) override
    {
        texts << kind + u':' + text;
        return NextAnswer(1);
    }
};

TEST_P(VoucherChecks, WordRules)
{
    struct Line {
        const char* code;
        // A zero amount stands for an empty side. The loop stores it as null, so a line with debit
        // 100 and credit 0 has a debit and no credit at all.
        int debit;
        int credit;
    };
    struct Case {
        const char* name;
        // The rule column of T0210010 that the case fills. The In columns demand a matching line
        // and the Out columns forbid one; the name also says which side is looked at.
        const char* column;
        const char* rule;
        std::vector<Line> lines;
        bool passes;
        // Holds Chinese text and is therefore read as UTF-8, while codes, columns and rules are
        // plain ASCII and go through QLatin1String. It stays empty for a case that passes.
        const char* message;
    };
    // Codes compare as text, character by character. In the range 1001-1002, "100101" lies inside
    // because it sorts after "1001" and before "1002"; "100201" sorts after "1002" and "10" before
    // "1001", so both fall outside. An item without a dash needs the exact code, which is why 1001
    // does not accept 100101. Empty items between commas match nothing and do no harm.
    const Case cases[] = {
        {"required debit account missing", "InDebit", "1001,1002", {{"1122", 100, 0}, {"6001", 0, 100}}, false,
         "保存失败，凭证字必须包含借方科目检查错误。"},
        {"range holds a sub-account", "InDebit", "1001-1002", {{"100101", 100, 0}}, true, ""},
        {"range holds its upper end", "InDebit", "1001-1002", {{"1002", 100, 0}}, true, ""},
        {"range ends before 100201", "InDebit", "1001-1002", {{"100201", 100, 0}}, false,
         "保存失败，凭证字必须包含借方科目检查错误。"},
        {"range starts after 10", "InDebit", "1001-1002", {{"10", 100, 0}}, false,
         "保存失败，凭证字必须包含借方科目检查错误。"},
        {"single item is not its sub-account", "InDebit", "1001", {{"100101", 100, 0}}, false,
         "保存失败，凭证字必须包含借方科目检查错误。"},
        {"debit rule ignores a credit line", "InDebit", "1001", {{"1001", 0, 100}}, false,
         "保存失败，凭证字必须包含借方科目检查错误。"},
        {"either side sees a credit line", "InDebitOrCredit", "1001", {{"1001", 0, 100}}, true, ""},
        {"required credit account", "InCredit", "2202", {{"2202", 0, 100}}, true, ""},
        {"forbidden credit account", "OutCredit", "2202", {{"1001", 100, 0}, {"2202", 0, 100}}, false,
         "保存失败，凭证字不能包含贷方科目检查错误。"},
        {"forbidden credit account on the debit side", "OutCredit", "2202", {{"2202", 100, 0}}, true, ""},
        {"forbidden on either side", "OutDebitOrCredit", "6001-6999", {{"6602", 100, 0}}, false,
         "保存失败，凭证字不能包含科目检查错误。"},
        {"forbidden debit account", "OutDebit", "1001", {{"1001", 100, 0}}, false,
         "保存失败，凭证字不能包含借方科目检查错误。"},
        // Code units, not numbers: 500101 sorts after 5001.
        {"500101 outside 4000-5001", "InDebit", "4000-5001", {{"500101", 100, 0}}, false,
         "保存失败，凭证字必须包含借方科目检查错误。"},
        {"credit line in a forbidden range", "OutCredit", "5000-5999", {{"6001", 100, 0}, {"5101", 0, 100}}, false,
         "保存失败，凭证字不能包含贷方科目检查错误。"},
        {"credit line outside a forbidden range", "OutCredit", "5000-5999", {{"5101", 100, 0}, {"6001", 0, 100}}, true,
         ""},
        {"empty items between commas", "InDebit", ",1002,", {{"1002", 100, 0}}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the row of word 1, so the six rule columns are emptied first. Otherwise
        // the rule of the case before would still apply and could decide the result.
        Db().Execute(QStringLiteral("UPDATE T0210010 SET InDebit = NULL, InCredit = NULL, InDebitOrCredit = NULL, "
                                    "OutDebit = NULL, OutCredit = NULL, OutDebitOrCredit = NULL WHERE NumCa = 1"));
        // A column name cannot be a bound parameter, so it is put into the statement text; the
        // rule itself is bound as a value.
        Db().Execute(QStringLiteral("UPDATE T0210010 SET %1 = ? WHERE NumCa = 1").arg(QLatin1String(c.column)),
                     {Variant(QLatin1String(c.rule))});
        // A new voucher for the case keeps the second line of a longer case from being counted in
        // a following one-line case.
        TTestVoucherDM& dm = NewVoucher();
        int n = 0;
        for (const Line& l : c.lines)
            PutLine(dm, ++n, {{"ItAcctID", Variant(100 + n)}, {"ItAcctCode", Variant(QLatin1String(l.code))},
                              {"ItDebit", l.debit ? Variant(l.debit) : Variant::Null()},
                              {"ItCredit", l.credit ? Variant(l.credit) : Variant::Null()}});
        // The check returns the verdict and leaves its reason in CheckErrorText, so both are
        // compared. A passing check must leave that text empty.
        EXPECT_EQ(dm.CheckWordRules(), c.passes);
        EXPECT_EQ(dm.CheckErrorText(), c.passes ? QString() : QString::fromUtf8(c.message));
    }
    // A word without a row passes.
    TTestVoucherDM& dm = NewVoucher();
    // Word 1 still carries the last case's rule, a required debit on 1002. The credit line on 2202
    // would fail it, so passing here shows that the rule of another word is not applied.
    dm.cdsEntry.FieldByName(QStringLiteral("NumCa")).SetAsInteger(9);
    PutLine(dm, 1, {{"ItAcctID", Variant(1)}, {"ItAcctCode", Variant(QStringLiteral("2202"))}, {"ItCredit", Variant(5)}});
    EXPECT_TRUE(dm.CheckWordRules());
}

TEST_P(VoucherChecks, DeficitWarningOfASupplierLine)
{
    // The current ledger period must be the period of the balance rows inserted below, or the
    // check would not find the opening amounts.
    Db().Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 3"));
    // Balances are signed with debit positive, so -500 is a credit of 500 owed to supplier 7. The
    // 900 of supplier 8 shows whether the supplier condition works: with both rows the sum would
    // be -500 + 900 + 800 = 1200 and not 300.
    Db().Execute(QStringLiteral(
        "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, SupplierID, InitBalance, InitBalanceFC, Balance, "
        "BalanceFC) VALUES (3, 6, 0, 'RMB', 7, -500, -500, -500, -500), (3, 6, 0, 'RMB', 8, 900, 900, 900, 900)"));
    const QString question = QStringLiteral("question:科　　目：应付账款/华东电子\r\n赤字金额：借 300.00\r\n是否确认？");
    {
        SCOPED_TRACE("b = -500 + 800 = 300 on a credit account: asked; no declines");
        TTestVoucherDM& dm = NewVoucher();
        dm.WarnDeficit = true;
        PutSupplierLine(dm, 1);
        Questions q;
        // The first check is declined and returns false, the second is accepted and returns true.
        // The two questions are alike because a check does not add its 800 to the balance.
        q.Answer({2, 1});
        EXPECT_FALSE(dm.CheckDeficit(Decimal::FromInteger(800)));
        EXPECT_TRUE(dm.CheckDeficit(Decimal::FromInteger(800)));
        EXPECT_EQ(q.texts, (QStringList{question, question}));
        // cmExecSQL keeps the text of the balance query. The tests use it to see which condition
        // was sent, or, when it is empty, that no query was made.
        EXPECT_TRUE(dm.cmExecSQL.contains(QStringLiteral("(SupplierID = 7)")));
        // Within the balance: no question.
        EXPECT_TRUE(dm.CheckDeficit(Decimal::FromInteger(400)));
        // -500 + 400 = -100 is still on the credit side, the normal side of this account, so the
        // count stays at the two earlier questions.
        EXPECT_EQ(q.texts.size(), 2);
    }
    {
        SCOPED_TRACE("declining a typed debit keeps the line");
        TTestVoucherDM& dm = NewVoucher();
        dm.WarnDeficit = true;
        PutSupplierLine(dm, 1);
        Questions q;
        q.Answer({2});
        // Goes through the entry handler and not the check alone, to see what a refused question
        // does to the line itself.
        dm.DebitEntered(Variant(800));
        EXPECT_EQ(q.texts, QStringList{question});
        // The debit was empty before the entry, so refusing leaves it null, neither 800 nor 0. The
        // changed flag below is set all the same.
        EXPECT_EQ(Text(dm.cdsItem, "ItDebit"), QStringLiteral("<null>"));
        EXPECT_TRUE(dm.ItDebitChanged);
    }
    {
        SCOPED_TRACE("silent while swapping, the balance still read");
        TTestVoucherDM& dm = NewVoucher();
        dm.WarnDeficit = true;
        PutSupplierLine(dm, 1);
        Questions q;
        // The same 800 that raised the question above passes without one while this flag is set.
        // The query text tested at the end shows that the flag silences the question and does not
        // skip the reading.
        dm.SwappingAmounts = true;
        EXPECT_TRUE(dm.CheckDeficit(Decimal::FromInteger(800)));
        dm.SwappingAmounts = false;
        EXPECT_TRUE(q.texts.isEmpty());
        EXPECT_FALSE(dm.cmExecSQL.isEmpty());
    }
    {
        SCOPED_TRACE("option 6 off, or an account of no kind checked: nothing read");
        TTestVoucherDM& dm = NewVoucher();
        PutSupplierLine(dm, 1);
        Questions q;
        // WarnDeficit is still off here. The second check turns it on but takes the supplier out
        // of the format, so each of the two conditions is shown to stop the reading by itself.
        EXPECT_TRUE(dm.CheckDeficit(Decimal::FromInteger(800)));
        dm.WarnDeficit = true;
        PutLine(dm, 1, {{"ACItemFormat", Variant(QStringLiteral("[S:N]"))}});
        EXPECT_TRUE(dm.CheckDeficit(Decimal::FromInteger(800)));
        EXPECT_TRUE(q.texts.isEmpty());
        EXPECT_TRUE(dm.cmExecSQL.isEmpty());
    }
    {
        SCOPED_TRACE("a failing batch lets the edit go on; an unreachable result shows the status text");
        TTestVoucherDM& dm = NewVoucher();
        dm.WarnDeficit = true;
        PutSupplierLine(dm, 1);
        Questions q;
        // Makes the batch itself fail on a missing table. It is cleared again before the second
        // half, so that the failure there comes from the provider and not from this statement.
        dm.cmItemBalanceSQL = QStringLiteral("SELECT NoColumn FROM NoSuchTable");
        EXPECT_TRUE(dm.CheckDeficit(Decimal::FromInteger(800)));
        dm.cmItemBalanceSQL.clear();
        dm.cdsBalance.SetProviderName(QStringLiteral("QX_NoSuchProvider"));
        // Earlier calls are dropped first, so the status text found below must come from the check
        // that follows.
        env->frame.calls.clear();
        // Even with no result to read, the check returns true: a failure to get the balance does
        // not block the entry, and no deficit question appears.
        EXPECT_TRUE(dm.CheckDeficit(Decimal::FromInteger(800)));
        EXPECT_TRUE(env->frame.calls.join(u'\n').contains(QStringLiteral("E 访问应用服务器失败，请重新登录！")));
        EXPECT_TRUE(q.texts.isEmpty());
    }
}

TEST_P(VoucherChecks, PeriodOfATypedDate)
{
    TTestVoucherDM& dm = NewVoucher();
    // The order matters because one voucher takes the three dates in turn. 2030-01-01 has no
    // period, so PeriodID keeps the 4 of the date before and the error text is set; 2026-01-01
    // then moves it to 1 and must clear that text.
    const struct {
        const char* date;
        const char* period;
        bool found;
    } cases[] = {{"2026-04-30", "4", true}, {"2030-01-01", "4", false}, {"2026-01-01", "1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        Variant value(platform::DateTime::FromDate(QDate::fromString(QLatin1String(c.date), Qt::ISODate)));
        QString message;
        bool error = false;
        dm.SetDocDate(value, message, error);
        EXPECT_EQ(Text(dm.cdsEntry, "PeriodID"), QLatin1String(c.period));
        EXPECT_EQ(dm.CheckErrorText(),
                  c.found ? QString() : QStringLiteral("记账凭证记账日期所在期间不存在，不能保存。"));
    }
}

TEST_P(VoucherChecks, LineBalanceLeavesTheStoredLinesOutAndAddsTheCurrentOnes)
{
    Db().Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 3"));
    // The account as a whole opens at 100, while its two supplier rows below add up to 100 + 999 =
    // 1099. Adding up supplier rows for the account, or taking the wrong supplier, would change
    // the first row of the popup.
    Db().Execute(QStringLiteral(
        "INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalance, InitBalanceFC, Balance, BalanceFC) "
        "VALUES (3, 1, 0, 'RMB', 100, 100, 100, 100)"));
    Db().Execute(QStringLiteral(
        "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, SupplierID, InitBalance, InitBalanceFC, Balance, "
        "BalanceFC) VALUES (3, 1, 0, 'RMB', 7, 100, 100, 100, 100), (3, 1, 0, 'RMB', 8, 999, 999, 999, 999)"));
    struct Case {
        const char* name;
        Variant supplier;
    };
    // A null supplier gives the balance of the account alone, with an empty item condition;
    // supplier 7 gives the condition on that supplier. Both passes expect the same figures.
    for (const Case& c : {Case{"account", Variant::Null()}, Case{"by supplier", Variant(7)}}) {
        SCOPED_TRACE(c.name);
        TTestVoucherDM& dm = NewVoucher();
        const int docEntry = dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
        // The voucher as saved before: a credit of 70 on the same account.
        Db().Execute(QStringLiteral("DELETE FROM T0210120"));
        // With the stored lines and headers both gone, the second pass cannot pick up the credit
        // of 70 that the first one stored.
        Db().Execute(QStringLiteral("DELETE FROM T0210100"));
        Db().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DocStatus, DueTag) "
                                    "VALUES (?, 1, 'X', 3, 'CG', 0)"),
                     {Variant(docEntry)});
        // The stored credit carries the DocEntry of the voucher on screen, which marks it as an
        // older state of the same voucher. Counting it as well would give 150 + 70 = 220.
        Db().Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ItCredit, ItCreditFC, "
                                    "SupplierID) VALUES (?, 1, 1, 'RMB', 70, 70, ?)"),
                     {Variant(docEntry), c.supplier});
        // Now: credit 100 and 50 on two lines of the combination, one line
        // of another supplier that does not count.
        const auto line = [&](int n, int credit, const Variant& supplier) {
            PutLine(dm, n, {{"ItAcctID", Variant(1)}, {"ItAcctCode", Variant(QStringLiteral("1001"))},
                            {"ItAcctName", Variant(QStringLiteral("库存现金"))}, {"AcctDC", Variant(QStringLiteral("D"))},
                            {"ItCur", Variant(QStringLiteral("RMB"))}, {"ItCredit", Variant(credit)},
                            {"ItCreditFC", Variant(credit)}, {"DocEntry", Variant(docEntry)},
                            {"SupplierID", supplier}, {"ItDesc", Variant(QStringLiteral("1001 库存现金/华东电子"))}});
        };
        line(1, 100, c.supplier);
        line(2, 40, Variant(8));
        line(3, 50, c.supplier);
        QStringList rows;
        bool red = false;
        QString itemDesc;
        QString where;
        // The steps must be set up before ShowLineBalance, which does not return until its dialog
        // closes. The step reads the form while it is open, copies what the test needs into the
        // locals and then closes it.
        tallytest::ModalSteps steps{{QStringLiteral("FinShowBalanceForm"), [&](QDialog& d) {
                                         auto& form = static_cast<TFinShowBalanceForm&>(d);
                                         where = form.ItemWhere;
                                         // The line's description is "1001 库存现金/华东电子"; the label
                                         // shows the part after the slash.
                                         itemDesc = form.lbItemDesc->text();
                                         platform::ClientDataSet& ds = *form.cdsBalance;
                                         for (ds.First(); !ds.Eof(); ds.Next())
                                             rows << ds.FieldByName(QStringLiteral("DC")).AsString() + u' ' +
                                                         ds.FieldByName(QStringLiteral("Value")).AsString();
                                         ds.First();   // the selected row is not painted
                                         // A row can have no style of its own, so the pointer is
                                         // tested before its colour is read.
                                         red = form.RowStyle(5) != nullptr &&
                                               form.RowStyle(5)->TextColor() == QColor(Qt::red);
                                         d.reject();
                                     }}};
        dm.ShowLineBalance();
        // Stops here if the popup did not open, since the locals would still hold their starting
        // values and the comparisons below would say nothing useful.
        ASSERT_TRUE(steps.Finished());
        EXPECT_EQ(itemDesc, QStringLiteral("华东电子"));
        EXPECT_EQ(where, c.supplier.IsEmpty() ? QString() : QStringLiteral(" AND (SupplierID = 7)"));
        // Opening 100, the voucher's credit 150 (not 220, not 190): 50 on the credit side.
        EXPECT_EQ(rows, (QStringList{QStringLiteral("借 100"), QStringLiteral(" "), QStringLiteral(" 150"),
                                     QStringLiteral(" "), QStringLiteral(" 150"), QStringLiteral("贷 50")}));
        EXPECT_TRUE(red);
    }
}

TEST_P(VoucherChecks, BalanceItemConditionQuotesTheLineValues)
{
    TTestVoucherDM& dm = NewVoucher();
    // A customer of 0 and an empty warehouse code count as not filled in and add no condition.
    // Text values are put in quotes with an inner quote doubled, so P'1 becomes 'P''1', while
    // whole numbers such as 7 and 12 stay bare.
    PutLine(dm, 1, {{"ItAcctID", Variant(1)}, {"Project", Variant(QStringLiteral("P'1"))}, {"SupplierID", Variant(7)},
                    {"CustomerID", Variant(0)}, {"POCode", Variant(QStringLiteral("PO 1"))}, {"WHCode", Variant(QString())},
                    {"DefRef3", Variant(12)}});
    EXPECT_EQ(dm.BuildBalanceItemWhere(),
              QStringLiteral(" AND (Project = 'P''1') AND (SupplierID = 7) AND (POCode = 'PO 1') AND (DefRef3 = 12)"));
    Questions q;
    // An account of -1 stands for a line not yet filled in; the user gets a message in place of
    // the balance popup.
    PutLine(dm, 1, {{"ItAcctID", Variant(-1)}});
    dm.ShowLineBalance();
    EXPECT_EQ(q.texts, QStringList{QStringLiteral("information:请先填写该凭证的分录。")});
}

INSTANTIATE_TEST_SUITE_P(Backends, VoucherChecks,
                         ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
