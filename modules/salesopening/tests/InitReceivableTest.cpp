// The opening receivable (8113) on a logged-in shell of the in-process
// server, on both backends: a new document's defaults, the customer fill,
// the amount rules as a table, the payment-term texts, the account
// condition, the approval's received part and the customer's balance, the
// form by its module code (required fields, "E" cancelled, browse mode),
// and the workbook import (fixture workbooks) written all or nothing.

#include "documents/tests/EntryFormSteps.h"
#include "documents/tests/OpeningBalanceSteps.h"
#include "documents/tests/TestSales.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/salesopening/InitReceivableCForm.h"
#include "modules/salesopening/InitReceivableDM.h"
#include "modules/salesopening/InitReceivableFindForm.h"
#include "modules/salesopening/InitReceivableImportForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/workbook/Workbook.h"
#include "documents/entry/EntryData.h"
#include "documents/sales/SalFinders.h"
#include "testing/ModalSteps.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

using openingtest::Amount;
using openingtest::Fixture;

// Tests here share one base data set and mostly call the data module's handlers as the form would,
// then compare its header dataset. What reached the database is read back through Stored or a
// provider. SetUp runs anew for each test and each backend, so the rates, accounts and ids it
// writes are the numbers the expectations are built on.
class InitReceivable : public salestest::SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so without this
        // check the inserts would run on an environment that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The amount tests and the import count on this rate: 200 USD becomes 1300 in local
        // currency.
        Execute(QStringLiteral("UPDATE T0100035 SET FixPrcnt = 6.5 WHERE CurrCode = 'USD'"));
        // Account 1122 carries a customer check item and 1001 has none, which gives the account
        // entry one account to take and one to refuse.
        Execute(QStringLiteral(
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, IsNode, ACItemFormat) VALUES "
            "(501, '1122', '应收账款', '应收账款-客户', 1, '[C:Y]'), (502, '1001', '库存现金', '库存现金', 1, NULL)"));
        // There is no WHERE, so every row gets account 501; this is the DocAcctID expected once a
        // customer is chosen.
        Execute(QStringLiteral("UPDATE T0108010 SET DealAcctID = 501"));
        Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (7, 'E07', '张三'), (8, 'E08', '李四')"));
        // Office S1 leads to salesperson 7. The tests set only the office and rely on this row for
        // SpID.
        Execute(QStringLiteral("INSERT INTO T0108120 (SPID, SOCode) VALUES (7, 'S1'), (8, 'S2')"));
        Execute(QStringLiteral("INSERT INTO T0100048 (Project, ProjCode, ProjTitle) VALUES (3, 'P3', '一号工程')"));
        // Term 30 is a plain 30 days; term 31 is the month-end kind with day 31 for both due date
        // and discount, at 1.5 percent.
        Execute(QStringLiteral("INSERT INTO T0100043 (PayTerm, TermDesc, PayTermCase, DiscDays, DueDays, DiscPrcnt, FeePrcnt) "
                               "VALUES (30, '30天到期', 3, 10, 30, 2, 0), (31, '月底', 4, 31, 31, 1.5, 0)"));
        // The right and the module row are in place before Relogin, so the new session starts with
        // them.
        env->GrantRight(TInitReceivableDM::ObjType, 1);
        env->AddModules({{QStringLiteral("SPII"), QStringLiteral("salesopening.dll"), QStringLiteral("TInitReceivableCForm")}});
        Relogin();
        // The terms were inserted behind the shell's back; reopening its list makes it read them.
        env->shell->ReopenListDataSet(QStringLiteral("CDS_PayTerm"));
    }
    // A new draft of customer 9 with an owed balance and a salesperson.
    void Fill(TInitReceivableDM& dm, const char* balance)
    {
        // Call NewDocument first: Fill only changes the current header and does not save it. No
        // salesperson is set by hand, since the office change brings in number 7.
        dm.ChoosePartner(9);
        dm.SalesOfficeChanged(QStringLiteral("S1"));
        dm.BalanceChanged(Variant(QString::fromLatin1(balance)));
    }
    // Asks the database directly, not the data module's copy, so it shows what was really written.
    // The result is an int, so use it for counts and whole amounts only.
    int Stored(const QString& sql) { return env->server.Set(QStringLiteral("demo")).Value(sql).ToInt(); }
};

// Follows one document through three stages: the fresh defaults, the fields that the customer
// fills in, and refused entries that must leave those fields as they were.
TEST_P(InitReceivable, NewDocumentDefaultsAndTheCustomer)
{
    TInitReceivableDM dm;
    dm.NewDocument();
    // A reference to the live dataset, not a copy, so the reads further down see what
    // ChoosePartner and the entry handlers changed.
    const ClientDataSet& e = dm.cdsEntry;
    EXPECT_EQ(dm.Title(), QStringLiteral("以往未清应收"));
    EXPECT_EQ(e.FieldByName(QStringLiteral("DocCur")).AsString(), QXDllExport::SysValues.SysCur);
    EXPECT_EQ(Amount(e, "DocRate"), QStringLiteral("1"));
    // The other dates are measured from the document's own date, not from the clock, so the test
    // does not depend on the day it runs.
    const QDate date = e.FieldByName(QStringLiteral("DocDate")).Value().ToDateTime().Date();
    EXPECT_EQ(e.FieldByName(QStringLiteral("TaxDate")).Value().ToDateTime().Date(), date);
    EXPECT_EQ(e.FieldByName(QStringLiteral("DueDate")).Value().ToDateTime().Date(), date.addDays(30));
    EXPECT_EQ(e.FieldByName(QStringLiteral("JrnlMemo")).AsString(), QStringLiteral("以往未清应收"));
    EXPECT_EQ(e.FieldByName(QStringLiteral("PLCode")).AsInteger(), 1);
    EXPECT_EQ(e.FieldByName(QStringLiteral("DiscCode")).AsInteger(), 1);
    // Customer 9 has no default contact: the first one, with the extension.
    dm.ChoosePartner(9);
    // Choosing the customer appends its code to the default memo.
    EXPECT_EQ(e.FieldByName(QStringLiteral("JrnlMemo")).AsString(), QStringLiteral("以往未清应收 - C01"));
    EXPECT_EQ(e.FieldByName(QStringLiteral("AcctCode")).AsString(), QStringLiteral("1122"));
    EXPECT_EQ(e.FieldByName(QStringLiteral("DocAcctID")).AsInteger(), 501);
    EXPECT_EQ(e.FieldByName(QStringLiteral("LinkManID")).AsInteger(), 1);
    EXPECT_EQ(e.FieldByName(QStringLiteral("LinkPhone")).AsString(), QStringLiteral("021-6000-8"));
    EXPECT_EQ(e.FieldByName(QStringLiteral("PayTermText")).AsString().isEmpty(), true);
    // Typed codes: none (a quote in the code is only text), and the
    // account's customer check item.
    QString error;
    bool failed = false;
    for (const QString& typed : {QStringLiteral("ZZZ"), QStringLiteral("C0' OR '1'='1")}) {
        Variant code(typed);
        // Reset on each round; otherwise a refusal of the first code would hide that the second
        // one was accepted.
        failed = false;
        dm.PartnerCodeEntered(code, error, failed);
        EXPECT_TRUE(failed) << typed.toStdString();
        EXPECT_EQ(error, QStringLiteral("输入客户代码错误。"));
    }
    // Both refused codes leave the earlier customer in place.
    EXPECT_EQ(e.FieldByName(QStringLiteral("CustomerID")).AsInteger(), 9);
    failed = false;
    Variant cash(QStringLiteral("1001"));
    dm.AccountEntered(cash, error, failed);
    EXPECT_TRUE(failed);
    // Account 1001 is in the table, yet it gets the not-found text because it lacks the customer
    // check item. The header keeps 1122.
    EXPECT_EQ(error, QStringLiteral("输入会计科目不存在"));
    EXPECT_EQ(e.FieldByName(QStringLiteral("AcctCode")).AsString(), QStringLiteral("1122"));
}

// The amount rules: balance at a rate, the total against the balance, a
// typed rate, a currency change.
TEST_P(InitReceivable, AmountsFollowTheirRules)
{
    // The steps run in order on a single document, and the four amounts are its state after the
    // step, not the effect of that step alone. Inserting or moving a row therefore changes what
    // the later rows must expect. The FC columns are in the document's currency, the others in
    // local currency.
    const struct Step {
        const char* what;   // "cur", "balance", "total", "rate"
        const char* value;
        const char* refusal;
        const char* totalFC, *total, *balanceFC, *balance;
    } steps[] = {
        {"cur", "USD", nullptr, "0", "0", "0", "0"},
        {"balance", "1000", nullptr, "1000", "6500", "1000", "6500"},
        {"total", "800", nullptr, "800", "5200", "800", "5200"},
        // A stored document of total 1000 and balance 600 (partly received).
        {"stored", "", nullptr, "1000", "6500", "600", "3900"},
        {"total", "500", "实际总金额不可以小于未收款余额！", "1000", "6500", "600", "3900"},
        {"total", "800", nullptr, "800", "5200", "600", "3900"},
        // A typed rate: both currency amounts from the local ones.
        {"rate", "7", nullptr, "742.86", "5200", "557.14", "3900"},
        {"cur", "RMB", nullptr, "5200", "5200", "3900", "3900"},
    };
    TInitReceivableDM dm;
    dm.NewDocument();
    ClientDataSet& e = dm.cdsEntry;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.what) + " " + s.value);
        Variant value(QString::fromLatin1(s.value));
        QString error;
        bool failed = false;
        const QString what = QLatin1String(s.what);
        if (what == QLatin1String("cur")) {
            // The currency is opened first and then reported as changed. Going back to RMB
            // rebuilds the currency amounts from the local ones: 742.86 and 557.14 become 5200 and
            // 3900.
            dm.OpenCurrency(value.ToString());
            dm.CurrencyChanged(value.ToString());
        } else if (what == QLatin1String("balance")) {
            // With no total yet, the balance sets the total too: 1000 at 6.5 gives 6500 for both.
            dm.BalanceChanged(value);
        } else if (what == QLatin1String("stored")) {
            // Writes the four amounts straight into the fields, past the change handlers, because
            // those would not leave a total of 1000 beside a balance of 600.
            EntryData::EnsureEdit(e);
            for (const auto& [field, amount] : {std::pair{"DocTotalFC", 1000}, std::pair{"DocTotal", 6500},
                                                std::pair{"DocBalanceFC", 600}, std::pair{"DocBalance", 3900}})
                PartLineRules::Store(e.FieldByName(QLatin1String(field)), Decimal::FromInteger(amount));
        } else if (what == QLatin1String("total")) {
            // While balance and total are equal, the balance follows the total: 800 gives 800 and
            // 5200 in both. With 600 still open out of 1000, a total of 800 leaves the balance
            // alone, and 500 is refused because it is below 600.
            dm.TotalChanged(value, error, failed);
        } else {
            // The local amounts stay fixed: 5200 / 7 gives 742.86 and 3900 / 7 gives 557.14.
            dm.RateChanged(value);
        }
        // Checks both directions: a refusal that is missing fails the step, and so does one that
        // was not expected.
        EXPECT_EQ(failed, s.refusal != nullptr);
        if (s.refusal) {
            EXPECT_EQ(error, QString::fromUtf8(s.refusal));
        }
        // Compared after a refused step as well, which proves that the refused total changed
        // nothing.
        EXPECT_EQ(Amount(e, "DocTotalFC"), QLatin1String(s.totalFC));
        EXPECT_EQ(Amount(e, "DocTotal"), QLatin1String(s.total));
        EXPECT_EQ(Amount(e, "DocBalanceFC"), QLatin1String(s.balanceFC));
        EXPECT_EQ(Amount(e, "DocBalance"), QLatin1String(s.balance));
    }
}

TEST_P(InitReceivable, PayTermTextsAndDates)
{
    const Decimal two = Decimal::FromInteger(2);
    // Each row pairs a term with its full text. The discount clause after the semicolon appears
    // only with a percentage, so kind 3 with days 10 and 30 reads differently for none and for 2.
    // In kinds 4 and 6 the numbers are days of the month and 31 is worded as month end; in kinds 3
    // and 5 they count days. A kind outside the known ones gives the "unknown" text.
    const struct {
        int kind, disc, due;
        Decimal percent;
        const char* text;
    } cases[] = {
        {1, 0, 0, {}, "货到付款"},
        {2, 0, 0, {}, "预缴"},
        {3, 10, 30, {}, "30天到期"},
        {3, 10, 30, two, "30天到期；10天内减2%"},
        {4, 31, 31, {}, "本月月底前付清"},
        {4, 10, 25, two, "本月25号前付清；10号前减2%"},
        {4, 31, 20, two, "本月20号前付清；本月月底前减2%"},
        {5, 5, 15, two, "月结后15天内付清；5天内减2%"},
        {6, 31, 31, {}, "下月月底前付清"},
        {6, 10, 15, two, "下月15号前付清；10号前减2%"},
        {9, 0, 0, {}, "未知"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TInitReceivableDM::BuildPayTermText(c.kind, c.disc, c.due, c.percent), QString::fromUtf8(c.text))
            << c.kind << "/" << c.due;
    // Kind 4 at day 31 in February: the month's last day.
    TInitReceivableDM dm;
    dm.NewDocument();
    // The document date must be set before the term is applied, because the due date is worked out
    // from it: 10 February 2026 with day 31 gives 28 February.
    dm.SetDocDate(Variant(platform::DateTime::FromDate(QDate(2026, 2, 10))));
    dm.ApplyPayTerm(31);
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("DueDate")).Value().ToDateTime().Date(), QDate(2026, 2, 28));
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("PayTermText")).AsString(), QStringLiteral("本月月底前付清；本月月底前减1.5%"));
}

// Approval: total 800, balance 600 → 200 received; the customer's balance
// counts the approved opening receivable in the credit texts.
TEST_P(InitReceivable, ApprovalRecordsTheReceivedPartAndTheCustomerOwesIt)
{
    const auto custBalance = [this](const char* provider) {
        // A new dataset for each call, so the balance comes from the server every time and not
        // from rows fetched earlier.
        ClientDataSet list;
        list.SetRemoteServer(QXDllExport::AppServer);
        list.SetProviderName(QLatin1String(provider));
        list.SetCommandText(QStringLiteral("WHERE CustomerID = 9"));
        list.Open();
        return PartLineRules::Value(list, "CustBalance").ToString();
    };
    // Taken before the draft exists; the later checks are relative to it, so customer 9 may
    // already owe something.
    const QString before = custBalance("QX_BMListCustomer");
    TInitReceivableDM dm;
    dm.NewDocument();
    Fill(dm, "800");
    dm.BalanceChanged(Variant(QStringLiteral("800")));
    QString error;
    bool failed = false;
    Variant total(QStringLiteral("800"));
    dm.TotalChanged(total, error, failed);
    EntryData::EnsureEdit(dm.cdsEntry);
    // Set directly in the fields so that the total stays at 800. Approval then has 800 - 600 = 200
    // to record as received. The document is in local currency, so both balance fields take the
    // same number.
    PartLineRules::Store(dm.cdsEntry.FieldByName(QStringLiteral("DocBalanceFC")), Decimal::FromInteger(600));
    PartLineRules::Store(dm.cdsEntry.FieldByName(QStringLiteral("DocBalance")), Decimal::FromInteger(600));
    ASSERT_TRUE(dm.Save());
    EXPECT_EQ(custBalance("QX_BMListCustomer"), before);   // a draft owes nothing yet
    dm.Approve();
    ASSERT_EQ(dm.State(), 3);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocGathering FROM T0811300 WHERE DocEntry = %1").arg(dm.CurrentEntry())), 200);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocGatheringFC FROM T0811300 WHERE DocEntry = %1").arg(dm.CurrentEntry())), 200);
    // Only the open 600 is added, not the total of 800. A balance text that is not a number counts
    // as zero.
    const Decimal owed = Decimal::FromString(before).value_or(Decimal()) + Decimal::FromInteger(600);
    // The list and the customer card are separate providers and must report the same balance.
    for (const char* provider : {"QX_BMListCustomer", "QX_DMCustomer"})
        EXPECT_EQ(custBalance(provider), owed.ToString()) << provider;
    // Not handed to posting, no voucher.
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("JrnlID")).AsInteger(), 0);
}

// The form by its module code: required fields in order, print, "E"
// cancelled is never shown, a voided document's form closes without asking.
TEST_P(InitReceivable, TheFormChecksAndCloses)
{
    const int handle = env->Open(QStringLiteral("SPII"), 0, QStringLiteral("C"), QString(), Variant());
    ASSERT_GT(handle, 0);
    // The cast relies on SetUp having registered the module code SPII with this form class.
    auto* form = static_cast<TInitReceivableCForm*>(env->Form(handle));
    TInitReceivableDM& dm = form->DM();
    EXPECT_EQ(dm.State(), 1);
    EXPECT_EQ(form->EditMode(), 3);
    billtest::Warnings w;
    // Each entry holds the message expected next and the action that satisfies it, so the next
    // Save gets as far as the following check. The entries must stay in the order in which Save
    // checks.
    const struct {
        const char* message;
        std::function<void()> fill;
    } checks[] = {
        {"没有选择客户！", [&] { dm.ChoosePartner(9); }},
        {"没有选择销售员！", [&] { dm.SalesOfficeChanged(QStringLiteral("S1")); }},
        {"没有输入结欠余额！", [&] { dm.BalanceChanged(Variant(QStringLiteral("-200"))); }},
    };
    EntryData::EnsureEdit(dm.cdsEntry);
    // The office's change picks its first salesperson: clear it after.
    dm.cdsEntry.FieldByName(QStringLiteral("SOCode")).SetAsString(QStringLiteral("S1"));
    // Setting the field is enough to bring in the salesperson; no handler is called here.
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("SpID")).AsInteger(), 7);
    dm.cdsEntry.FieldByName(QStringLiteral("SpID")).Clear();
    for (const auto& c : checks) {
        // Cleared on each round, so the comparison below also proves that Save stops at one
        // message and does not list all that is missing.
        w.texts.clear();
        EXPECT_FALSE(dm.Save());
        EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:") + QString::fromUtf8(c.message)});
        c.fill();
    }
    ASSERT_TRUE(dm.Save());   // an advance receipt (-200) passes
    dm.Approve();
    EXPECT_EQ(dm.State(), 3);
    // Print: the printing module of documents takes the header's packet.
    QStringList printed;
    formtest::CapturePrinting(*env, printed);
    form->ChildFormIntf()->Print();
    EXPECT_EQ(printed, (QStringList{QStringLiteral("open PRTD O 8113"), QStringLiteral("77 D Entry 1"),
                                    QStringLiteral("77 R  0")}));
    // The picture of the approved receivable (offscreen).
    form->resize(960, 340);
    const QString pictures = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../gui"));
    // Saving a picture does not create folders, so the path is made first.
    QDir().mkpath(pictures);
    EXPECT_TRUE(form->grab().save(pictures + QStringLiteral("/init-receivable.png")));
    dm.CancelDocument();
    EXPECT_EQ(dm.State(), 4);
    EXPECT_EQ(form->EditMode(), 1);
    w.texts.clear();
    // Starts as false, so a true afterwards can only come from CloseQuery.
    bool canClose = false;
    form->CloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_TRUE(w.texts.isEmpty());
    // The form is closed by its handle before the next open; form and dm are not used after this.
    EXPECT_EQ(env->Library(QStringLiteral("SPII")).Plugin().CloseForm(handle), 0);
    // "E" with the finder cancelled: no form stays open.
    tallytest::ModalSteps steps{{QStringLiteral("InitReceivableFindForm"), [](QDialog& finder) { finder.reject(); }}};
    EXPECT_EQ(env->Open(QStringLiteral("SPII"), 0, QStringLiteral("E"), QString(), Variant()), 0);
}

// The finder's search: customer code begins, name, number, status, remark
// contain.
TEST_P(InitReceivable, TheFinderSearchesByCustomerCode)
{
    TInitReceivableDM dm;
    for (int customer : {9, 10}) {
        dm.NewDocument();
        Fill(dm, "100");
        // Fill chooses customer 9, so the wanted customer is set after it; the other way round
        // both documents would belong to 9.
        dm.ChoosePartner(customer);
        ASSERT_TRUE(dm.Save());
    }
    ClientDataSet list;
    list.SetRemoteServer(QXDllExport::AppServer);
    list.SetProviderName(QStringLiteral("QX_InitDocReceivable"));
    // SearchCondition returns the bare condition, so the WHERE is added here. Customer 9 has code
    // C01, so only the other document may match.
    list.SetCommandText(QStringLiteral("WHERE ") +
                        TKeyFindForm::SearchCondition(SalFinders::InitReceivable(), QStringLiteral("C02")));
    list.Open();
    EXPECT_EQ(list.RecordCount(), 1);
}

// The import: headers in any order, currency by name, the rows' own
// messages, three rows written with consecutive ids and numbers, a USD row
// at the fixed rate, drafts from an approved shown document, all or none.
TEST_P(InitReceivable, TheWorkbookImportWritesAllOrNothing)
{
    openingtest::ExpectBothKindsRead<TInitReceivableImportForm>("opening-receivables", "CustomerID", 9, 501);
    {
        TInitReceivableImportForm form;
        // Faulty rows are loaded too, each with its own message; the nullptr below stands for the
        // tenth row, which has none.
        ASSERT_EQ(form.LoadWorkbook(Fixture("opening-receivable-faults.xlsx")), 10);
        openingtest::ExpectRowMessages(form,
                                       {"输入开票日期无效。", "必须输入以往未清应收金额。", "输入货币无效！", "必须输入客户。",
                                        "输入客户无效。", "输入应收帐户无效。", "输入销售部门无效。", "输入销售员无效。",
                                        "输入工程项目无效。", nullptr},
                                       [](const ClientDataSet& row) {
                                           // Both values are keys of rows inserted by SetUp:
                                           // employee 7 and project 3.
                                           EXPECT_EQ(row.FieldByName(QStringLiteral("SpID")).AsInteger(), 7);
                                           EXPECT_EQ(row.FieldByName(QStringLiteral("Project")).AsString(), QStringLiteral("3"));
                                       });
        // CheckAll has to throw, hence the failure right after it. It reports the first faulty row
        // only and puts the row number before that row's message.
        try {
            form.CheckAll();
            ADD_FAILURE() << "the faults passed";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("第1行：输入开票日期无效。"));
        }
    }
    // The shown document is approved; the next id is 501.
    Execute(QStringLiteral("INSERT INTO T0811300 (DocEntry, ObjType, DocNum, DocStatus, StatusDesc, CustomerID, NumCa, DocType) "
                           "VALUES (500, 8113, 'X500', 'AC', '正文', 9, 1, NULL)"));
    TInitReceivableDM dm;
    dm.OpenDocument(500);
    ASSERT_EQ(dm.State(), 3);
    TInitReceivableImportForm form;
    ASSERT_EQ(form.LoadWorkbook(Fixture("opening-receivables.xlsx")), 3);
    // A server failure on the third row stores none of them.
    // (the third row's number is taken by a row below 500 under a unique index).
    Execute(QStringLiteral("INSERT INTO T0811300 (DocEntry, ObjType, DocNum, DocStatus) VALUES (100, 8113, 'QY26010003', 'CA')"));
    Execute(QStringLiteral("CREATE UNIQUE INDEX UX_TestDocNum ON T0811300 (DocNum)"));
    EXPECT_THROW(dm.WriteImported(*form.cdsData), platform::Error);
    // Rows 100 and 500 were inserted by the test and fall outside the filter, so zero means that
    // the two rows before the failing one were not kept either.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0811300 WHERE DocEntry > 500")), 0);
    // Index and blocking row both go before the second try, which uses the same loaded rows again
    // and must still get 501 as its first id.
    Execute(QStringLiteral("DROP INDEX UX_TestDocNum"));
    Execute(QStringLiteral("DELETE FROM T0811300 WHERE DocEntry = 100"));
    const int first = dm.WriteImported(*form.cdsData);
    ClientDataSet stored;
    stored.SetRemoteServer(QXDllExport::AppServer);
    stored.SetProviderName(QStringLiteral("QX_InitDocReceivable"));
    stored.SetCommandText(QStringLiteral("WHERE DocEntry > 500 ORDER BY DocEntry"));
    stored.Open();
    ASSERT_EQ(stored.RecordCount(), 3);
    QStringList seen;
    for (stored.First(); !stored.Eof(); stored.Next())
        seen << QStringLiteral("%1 %2 %3 %4/%5 %6/%7 %8 %9")
                    .arg(stored.FieldByName(QStringLiteral("DocEntry")).AsString(),
                         stored.FieldByName(QStringLiteral("DocNum")).AsString(),
                         stored.FieldByName(QStringLiteral("DocCur")).AsString(), Amount(stored, "DocTotalFC"),
                         Amount(stored, "DocTotal"), Amount(stored, "DocBalanceFC"), Amount(stored, "DocBalance"),
                         stored.FieldByName(QStringLiteral("DocStatus")).AsString(), Amount(stored, "DocGathering"));
    EXPECT_EQ(first, 501);
    // The USD row shows the fixed rate at work: 200 x 6.5 = 1300. All three are drafts, so nothing
    // is recorded as received.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("501 QY26010001 RMB 1000/1000 1000/1000 CG 0"),
                                 QStringLiteral("502 QY26010002 USD 200/1300 200/1300 CG 0"),
                                 QStringLiteral("503 QY26010003 RMB 250.5/250.5 250.5/250.5 CG 0")}));

    // A local amount given (the column "金额(本位币)") sets the total and its
    // rate; a currency whose fixed rate is not above 0 stops the import at
    // its row, and nothing of it is stored.
    const auto secondRowLocal = [&](TInitReceivableImportForm& again, const char* local) {
        ASSERT_EQ(again.LoadWorkbook(Fixture("opening-receivables.xlsx")), 3);
        // Record numbers start at 1; the second row is the USD one.
        again.cdsData->SetRecNo(2);
        again.cdsData->Edit();
        again.cdsData->FieldByName(QStringLiteral("DocTotal")).SetAsString(QLatin1String(local));
        again.cdsData->Post();
    };
    TInitReceivableImportForm withLocal;
    // A failed ASSERT inside the lambda leaves only the lambda, so this wrapper is what stops the
    // test.
    ASSERT_NO_FATAL_FAILURE(secondRowLocal(withLocal, "1250"));
    const int next = dm.WriteImported(*withLocal.cdsData);
    EXPECT_EQ(next, 504);
    stored.SetCommandText(QStringLiteral("WHERE DocEntry = 505"));
    // The dataset is still open with the old rows; it is closed and opened again to run the new
    // command.
    stored.Close();
    stored.Open();
    // The given local amount wins over the fixed rate: 1250 / 200 = 6.25 instead of 6.5, and the
    // balance follows the total.
    EXPECT_EQ(Amount(stored, "DocTotal") + u' ' + Amount(stored, "DocBalance") + u' ' + Amount(stored, "DocRate"),
              QStringLiteral("1250 1250 6.25"));
    Execute(QStringLiteral("UPDATE T0100035 SET FixPrcnt = 0 WHERE CurrCode = 'USD'"));
    TInitReceivableImportForm zeroRate;
    // Loading still accepts all three rows; the rate is refused only when they are written.
    ASSERT_EQ(zeroRate.LoadWorkbook(Fixture("opening-receivables.xlsx")), 3);
    try {
        dm.WriteImported(*zeroRate.cdsData);
        ADD_FAILURE() << "a zero rate passed";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("第2行：货币“USD”的汇率无效。"));
    }
    // The import before this one took ids 504 to 506. Nothing above them means that the first row,
    // in RMB and valid by itself, was dropped with the second.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0811300 WHERE DocEntry > 506")), 0);
}

// Runs every test above once per backend. The name function puts the backend's text into the test
// name in place of an index; the names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, InitReceivable, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
