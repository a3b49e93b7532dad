// The opening payable (3313) on a logged-in shell of the in-process server,
// on both backends: the supplier's defaults, the
// amounts at a rate (a rate or currency change keeps the local amounts and
// DocBalance = DocBalanceFC x DocRate), a total below a reduced balance
// refused, the form's required fields in order, the approval's paid part
// with the server's open item and supplier balance (a prepayment saved
// negative), and the workbook import from fixture workbooks: headers in
// any case, a currency by name, an account by its full name, the refusals,
// an empty sheet, three rows with consecutive numbers written all or none.

#include "documents/tests/EntryFormSteps.h"
#include "documents/tests/OpeningBalanceSteps.h"
#include "documents/tests/TestPurchase.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/buyopening/InitPayableCForm.h"
#include "modules/buyopening/InitPayableDM.h"
#include "modules/buyopening/InitPayableImportForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

using openingtest::Amount;
using openingtest::Fixture;

class InitPayable : public purtest::PurchaseFixture {
protected:
    void SetUp() override
    {
        PurchaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, Symbol, "
                               "Amt, LastPrcnt, AdjustTag, Active) VALUES ('USD', '2', 2, 6.5, ',0.00', '美元', '$', '分', 6.5, 0, 1)"));
        Execute(QStringLiteral(
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, IsNode, ACItemFormat) VALUES "
            "(601, '2202', '应付账款', '负债-应付账款', 1, '[S:Y]'), (602, '22', '负债', '负债', 0, '[S:Y]')"));
        Execute(QStringLiteral("UPDATE T0103010 SET DealAcctID = 601 WHERE SupplierID = 5"));
        GrantFullRight(TInitPayableDM::ObjType, QStringLiteral("以往未清应付"));
        env->AddModules({{QStringLiteral("PUII"), QStringLiteral("buyopening.dll"), QStringLiteral("TInitPayableCForm")}});
        Relogin();
    }
    int Stored(const QString& sql) { return env->server.Set(QStringLiteral("demo")).Value(sql).ToInt(); }
    QString StoredText(const QString& sql) { return env->server.Set(QStringLiteral("demo")).Value(sql).ToString(); }
    static void Supplier(TInitPayableDM& dm)
    {
        Variant code{QStringLiteral("S01")};
        QString text;
        bool error = false;
        dm.PartnerCodeEntered(code, text, error);
        ASSERT_FALSE(error) << text.toStdString();
    }
};

TEST_P(InitPayable, SupplierDefaultsAndAmountsKeepTheirInvariant)
{
    TInitPayableDM dm;
    dm.NewDocument();
    ClientDataSet& e = dm.cdsEntry;
    EXPECT_EQ(dm.Title(), QStringLiteral("以往未清应付"));
    EXPECT_EQ(e.FieldByName(QStringLiteral("JrnlMemo")).AsString(), QStringLiteral("以往未清应付"));
    // The plant takes its default ship-to and pay-to addresses.
    dm.PlantChanged(QStringLiteral("01"));
    EXPECT_EQ(e.FieldByName(QStringLiteral("FTCode")).AsString(), QStringLiteral("01"));
    EXPECT_EQ(e.FieldByName(QStringLiteral("ShipTo")).AsString(), QStringLiteral("天津市南京路2号"));
    EXPECT_EQ(e.FieldByName(QStringLiteral("PayTo")).AsString(), QStringLiteral("天津市河西路1号"));
    ASSERT_NO_FATAL_FAILURE(Supplier(dm));
    EXPECT_EQ(e.FieldByName(QStringLiteral("JrnlMemo")).AsString(), QStringLiteral("以往未清应付 - S01"));
    EXPECT_EQ(e.FieldByName(QStringLiteral("DocAcctID")).AsInteger(), 601);
    QString error;
    bool failed = false;
    Variant leaf(QStringLiteral("22"));
    dm.AccountEntered(leaf, error, failed);
    EXPECT_EQ(error, QStringLiteral("输入会计科目不存在"));

    const struct {
        const char* what;
        const char* value;
        const char* refusal;
        const char* amounts;   // DocTotalFC DocTotal DocBalanceFC DocBalance
    } steps[] = {
        {"cur", "USD", nullptr, "0 0 0 0"},
        {"balance", "1000", nullptr, "1000 6500 1000 6500"},
        // Partly paid: total 1000, balance 400.
        {"stored", "", nullptr, "1000 6500 400 2600"},
        {"total", "300", "实际总金额不可以小于未付款余额！", "1000 6500 400 2600"},
        // A rate keeps the local amounts; the balance's stays its FC x rate.
        {"rate", "6.5", nullptr, "1000 6500 400 2600"},
        {"rate", "5", nullptr, "1300 6500 520 2600"},
        {"cur", "RMB", nullptr, "6500 6500 2600 2600"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.what) + " " + s.value);
        Variant value(QString::fromLatin1(s.value));
        error.clear();
        failed = false;
        const QString what = QLatin1String(s.what);
        if (what == QLatin1String("cur")) {
            dm.OpenCurrency(value.ToString());
            dm.CurrencyChanged(value.ToString());
        } else if (what == QLatin1String("balance")) {
            dm.BalanceChanged(value);
        } else if (what == QLatin1String("stored")) {
            EntryData::EnsureEdit(e);
            PartLineRules::Store(e.FieldByName(QStringLiteral("DocBalanceFC")), Decimal::FromInteger(400));
            PartLineRules::Store(e.FieldByName(QStringLiteral("DocBalance")), Decimal::FromInteger(2600));
        } else if (what == QLatin1String("total")) {
            dm.TotalChanged(value, error, failed);
        } else {
            dm.RateChanged(value);
        }
        EXPECT_EQ(error, QString::fromUtf8(s.refusal ? s.refusal : ""));
        EXPECT_EQ(QStringList({Amount(e, "DocTotalFC"), Amount(e, "DocTotal"), Amount(e, "DocBalanceFC"),
                               Amount(e, "DocBalance")}).join(u' '),
                  QLatin1String(s.amounts));
    }
}

// The form checks its required fields in order; the approval of total 1000
// and balance 400 fixes the paid part 600 and the server leaves the open
// item of 400 and the supplier's balance; a prepayment is saved negative.
TEST_P(InitPayable, TheFormChecksApprovesAndTheServerBooksTheBalance)
{
    // Opened by its module code in the running shell.
    const int handle = env->Open(QStringLiteral("PUII"), 0, QStringLiteral("C"), QString(), Variant());
    ASSERT_GT(handle, 0);
    auto* form = static_cast<TInitPayableCForm*>(env->Form(handle));
    TInitPayableDM& dm = form->DM();
    ASSERT_NO_FATAL_FAILURE(Supplier(dm));
    billtest::Warnings w;
    form->Save();
    ASSERT_FALSE(w.texts.isEmpty());
    EXPECT_EQ(w.texts.value(0), QStringLiteral("information:没有选择采购部门！"));
    const auto set = [&dm](const char* field, const Variant& value) {
        EntryData::EnsureEdit(dm.cdsEntry);
        dm.cdsEntry.FieldByName(QLatin1String(field)).SetValue(value);
    };
    const struct {
        const char* field;
        Variant value;
        const char* next;
    } fill[] = {
        {"POCode", Variant(QStringLiteral("P1")), "没有选择采购员！"},
        {"BuyerID", Variant(1), "没有选择收料场所！"},
        {"FTCode", Variant(QStringLiteral("01")), "没有输入结欠余额！"},
    };
    for (const auto& f : fill) {
        set(f.field, f.value);
        w.texts.clear();
        form->Save();
        EXPECT_EQ(w.texts.value(0), QStringLiteral("information:") + QString::fromUtf8(f.next)) << f.field;
    }
    dm.BalanceChanged(Variant(QStringLiteral("1000")));
    EntryData::EnsureEdit(dm.cdsEntry);
    PartLineRules::Store(dm.cdsEntry.FieldByName(QStringLiteral("DocBalanceFC")), Decimal::FromInteger(400));
    PartLineRules::Store(dm.cdsEntry.FieldByName(QStringLiteral("DocBalance")), Decimal::FromInteger(400));
    w.texts.clear();
    form->Save();
    const int entry = dm.CurrentEntry();
    ASSERT_GT(entry, 0) << w.texts.join(u'|').toStdString();
    formtest::ShowAndRender(*form, QStringLiteral("init_payable_form.png"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0228200 WHERE BaseType = 3313")), 0);   // a draft books nothing
    w.Answer({1});
    form->Audit();
    ASSERT_EQ(dm.State(), 3) << w.texts.join(u'|').toStdString();
    const QString at = QString::number(entry);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocPayment FROM T0331300 WHERE DocEntry = ") + at), 600);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocBalance FROM T0228200 WHERE BaseType = 3313 AND BaseEntry = ") + at), 400);
    EXPECT_EQ(Stored(QStringLiteral("SELECT SuppBalance FROM T0103010 WHERE SupplierID = 5")), 400);

    // A prepayment: a negative balance saves and approves.
    TInitPayableDM prepaid;
    prepaid.NewDocument();
    ASSERT_NO_FATAL_FAILURE(Supplier(prepaid));
    EntryData::EnsureEdit(prepaid.cdsEntry);
    prepaid.cdsEntry.FieldByName(QStringLiteral("POCode")).SetAsString(QStringLiteral("P1"));
    prepaid.cdsEntry.FieldByName(QStringLiteral("BuyerID")).SetAsInteger(1);
    prepaid.cdsEntry.FieldByName(QStringLiteral("FTCode")).SetAsString(QStringLiteral("01"));
    prepaid.BalanceChanged(Variant(QStringLiteral("-300")));
    ASSERT_TRUE(prepaid.Save());
    prepaid.Approve();
    ASSERT_EQ(prepaid.State(), 3);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocPayment FROM T0331300 WHERE DocEntry = %1").arg(prepaid.CurrentEntry())), 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT Direction FROM T0228200 WHERE BaseType = 3313 AND BaseEntry = %1")
                         .arg(prepaid.CurrentEntry())),
              -1);
    EXPECT_EQ(Stored(QStringLiteral("SELECT SuppBalance FROM T0103010 WHERE SupplierID = 5")), 100);
}

// The import: both file kinds map the headers (trimmed, any case), take a
// currency by name and an account by its full name; the refusals; an empty
// sheet; three rows written with consecutive numbers, balance = total,
// a foreign row with and without its local amount; a failure on the third
// row stores none.
TEST_P(InitPayable, TheWorkbookImportWritesAllOrNothing)
{
    openingtest::ExpectBothKindsRead<TInitPayableImportForm>("opening-payables", "SupplierID", 5, 601);
    {
        TInitPayableImportForm empty;
        EXPECT_EQ(empty.LoadWorkbook(Fixture("opening-payables-empty.xlsx")), 0);
        TInitPayableImportForm form;
        ASSERT_EQ(form.LoadWorkbook(Fixture("opening-payable-faults.xlsx")), 4);
        openingtest::ExpectRowMessages(form, {nullptr, "必须输入以往未清应付金额。", "输入供应商无效。", "输入应付帐户无效。"},
                                       [](const ClientDataSet&) {});
    }
    TInitPayableDM dm;
    dm.NewDocument();
    TInitPayableImportForm form;
    ASSERT_EQ(form.LoadWorkbook(Fixture("opening-payables.xlsx")), 3);
    // The third row's number is taken under a unique index: nothing is stored.
    Execute(QStringLiteral("INSERT INTO T0331300 (DocEntry, ObjType, DocNum, DocStatus) VALUES (900, 3313, 'QF26010003', 'CA')"));
    Execute(QStringLiteral("CREATE UNIQUE INDEX UX_TestPayNum ON T0331300 (DocNum)"));
    EXPECT_THROW(dm.WriteImported(*form.cdsData), platform::Error);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0331300 WHERE DocEntry <> 900")), 0);
    Execute(QStringLiteral("DROP INDEX UX_TestPayNum"));
    Execute(QStringLiteral("DELETE FROM T0331300 WHERE DocEntry = 900"));
    const int first = dm.WriteImported(*form.cdsData);
    ClientDataSet stored;
    stored.SetRemoteServer(QXDllExport::AppServer);
    stored.SetProviderName(QStringLiteral("QX_InitDocPayable"));
    stored.SetCommandText(QStringLiteral("WHERE DocEntry >= %1 ORDER BY DocEntry").arg(first));
    stored.Open();
    QStringList seen;
    for (stored.First(); !stored.Eof(); stored.Next())
        seen << QStringLiteral("%1 %2 %3/%4 %5/%6 %7 %8")
                    .arg(stored.FieldByName(QStringLiteral("DocNum")).AsString(),
                         stored.FieldByName(QStringLiteral("DocCur")).AsString(), Amount(stored, "DocTotalFC"),
                         Amount(stored, "DocTotal"), Amount(stored, "DocBalanceFC"), Amount(stored, "DocBalance"),
                         stored.FieldByName(QStringLiteral("DocStatus")).AsString(), Amount(stored, "DocPayment"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("QF26010001 RMB 1000/1000 1000/1000 CG 0"),
                                 QStringLiteral("QF26010002 USD 200/1300 200/1300 CG 0"),
                                 QStringLiteral("QF26010003 USD -50.5/-328.25 -50.5/-328.25 CG 0")}));
    // Drafts book nothing on the server.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0228200 WHERE BaseType = 3313")), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, InitPayable, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
