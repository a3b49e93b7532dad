// The purchase payment and refund modules through a test form on the
// in-process server, both backends: the defaults of a new document and of
// its supplier, currencies refused, the open items each document's pick
// list offers, the line amounts to the fen (a foreign bill in a local
// payment, a local bill in a foreign payment, a bill currency without
// decimals, the exchange gain, the limit of an invoice line and none on an
// advance, a full discount), the unsettled part taken by a new line, and
// the ledger: the approval drops zero lines and renumbers, settles the
// items and leaves the prepayment, a cancel gives back, a restore applies
// again.

#include "modules/owedledger/tests/PaymentFixture.h"

#include "framework/QXDialogForms.h"
#include "platform/remote/ServerConnection.h"

#include <memory>

using namespace paymenttest;
using billtest::Warnings;

namespace {

// The line of the module that settles the item numbered ref.
int RowOf(TTestPayDM& dm, const char* ref)
{
    for (int i = 1; i <= dm.LineCount(); ++i) {
        dm.cdsItem.SetRecNo(i);
        if (dm.cdsItem.FieldByName(QStringLiteral("BaseRef")).AsString() == QLatin1String(ref))
            return i;
    }
    ADD_FAILURE() << "no line of " << ref;
    return 1;
}

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// A new payment takes the cash account of the purchase options and the
// local currency; the supplier typed brings names, bank, contact, memo and
// its balance (the signed sum of its open items); a currency without a
// rate or with a fixed rate of 0 is refused and nothing changes; an empty
// typed rate is 1, a rate of 0 refused. A refund keeps its own memo texts.
TEST_P(Payables, NewDocumentsAndSupplierDefaults)
{
    const QString local = QXDllExport::SysValues.SysCur;
    TTestPayDM& dm = New();
    EXPECT_EQ(Head(dm, {"ObjType", "DocStatus", "DocCur", "JrnlMemo", "DocAcctID", "AcctCode", "AcctCurr", "PayMarginFC"}),
              QStringLiteral("ObjType=2202 DocStatus=CG DocCur=%1 JrnlMemo=采购付款 DocAcctID=1 AcctCode=1002 AcctCurr=%1 "
                             "PayMarginFC=0")
                  .arg(local));
    TypeSupplier(dm, "S001");
    EXPECT_EQ(Head(dm, {"SupplierID", "SuppCode", "DocSuppName", "SuppSName", "PayMethod", "DocBank", "DocBankNo", "JrnlMemo",
                        "LinkManID", "LinkMan", "LinkPhone", "DocAcctID", "DocCur", "SDocBalance"}),
              QStringLiteral("SupplierID=1 SuppCode=S001 DocSuppName=华北钢材有限公司 SuppSName=华北 PayMethod=电汇 "
                             "DocBank=建设银行 DocBankNo=6227001 JrnlMemo=付华北货款 LinkManID=1 LinkMan=李经理 "
                             "LinkPhone=010-6000 DocAcctID=1 DocCur=%1 SDocBalance=1140")
                  .arg(local));

    for (const char* currency : {"ZZZ", "XXX"}) {
        SCOPED_TRACE(currency);
        dm.OpenCurrency(QLatin1String(currency));
        EXPECT_FALSE(dm.DocCurChanged(QLatin1String(currency)));
        EXPECT_EQ(Head(dm, {"DocCur", "DocRate"}), QStringLiteral("DocCur=%1 DocRate=1").arg(local));
    }
    dm.OpenCurrency(QStringLiteral("USD"));
    ASSERT_TRUE(dm.DocCurChanged(QStringLiteral("USD")));
    EXPECT_EQ(F(dm.cdsEntry, "DocRate"), QStringLiteral("6.5"));
    EXPECT_FALSE(dm.DocRateChanged(Variant(0)));
    EXPECT_EQ(F(dm.cdsEntry, "DocRate"), QStringLiteral("6.5"));
    EXPECT_TRUE(dm.DocRateChanged(Variant()));
    EXPECT_EQ(F(dm.cdsEntry, "DocRate"), QStringLiteral("1"));

    TTestPayDM& refund = New(2203);
    EXPECT_EQ(Head(refund, {"ObjType", "JrnlMemo"}), QStringLiteral("ObjType=2203 JrnlMemo=采购退款"));
    TypeSupplier(refund, "S001");
    EXPECT_EQ(F(refund.cdsEntry, "JrnlMemo"), QStringLiteral("华北退货款"));
}

// The payment lists the supplier's (and its child supplier's) approved
// invoices, opening payables and orders, never a credit note; the refund
// only the credits. Picked lines take their case, account, order data,
// explanation and their supplier's balance; a refund of a supplier without credits lines nothing and
// says so.
TEST_P(Payables, PickListsOfPaymentAndRefund)
{
    TTestPayDM& dm = New();
    TypeSupplier(dm, "S001");
    EXPECT_EQ(Sorted(Pick(dm)), (QStringList{QStringLiteral("OP003"), QStringLiteral("PI001"), QStringLiteral("PI002"),
                                             QStringLiteral("PI008"), QStringLiteral("PJ006"), QStringLiteral("PO005")}));
    EXPECT_EQ(dm.OpenBillPicker()->ExtraWhereText, QStringLiteral("(SupplierID = 1 OR PSupplierID = 1)"));
    ClientDataSet& listed = *dm.OpenBillPicker()->cdsData;
    ASSERT_TRUE(listed.Locate(QStringLiteral("RefNum"), Variant(QStringLiteral("PI001"))));
    EXPECT_EQ(F(listed, "AcctDesc"), QStringLiteral("应付账款"));
    ASSERT_EQ(dm.LineCount(), 6);
    const auto fields = {"ItCase", "ItAcctID", "ACItemFormat", "ItOrdNum", "ItTotalFC", "ItExplanation", "SupplierID"};
    EXPECT_EQ(Line(dm, RowOf(dm, "PI001"), fields),
              QStringLiteral("ItCase=11 ItAcctID=2 ACItemFormat=[S:Y] ItOrdNum= ItTotalFC=100 ItExplanation=付华北钢材有限公司货款 "
                             "SupplierID=1"));
    EXPECT_EQ(Line(dm, RowOf(dm, "PO005"), fields),
              QStringLiteral("ItCase=12 ItAcctID=3 ACItemFormat=[S:Y] ItOrdNum=PO005 ItTotalFC=200 "
                             "ItExplanation=预付华北钢材有限公司货款 SupplierID=1"));
    EXPECT_EQ(Line(dm, RowOf(dm, "PI008"), {"ItCase", "SupplierID", "ItTotalFC"}), QStringLiteral("ItCase=11 SupplierID=3 ItTotalFC=30"));
    // Each line shows its supplier's balance: the header's, the child's own.
    EXPECT_EQ(Line(dm, RowOf(dm, "PI001"), {"ItSuppBalance"}), QStringLiteral("ItSuppBalance=") + F(dm.cdsEntry, "SDocBalance"));
    EXPECT_EQ(Line(dm, RowOf(dm, "PI008"), {"ItSuppBalance"}), QStringLiteral("ItSuppBalance=30"));

    TTestPayDM& refund = New(2203);
    TypeSupplier(refund, "S001");
    EXPECT_EQ(Pick(refund), QStringList{QStringLiteral("PC004")});
    EXPECT_EQ(Line(refund, 1, fields),
              QStringLiteral("ItCase=11 ItAcctID=2 ACItemFormat=[S:Y] ItOrdNum= ItTotalFC=60 "
                             "ItExplanation=华北钢材有限公司退货款 SupplierID=1"));

    Warnings w;
    TTestPayDM& none = New(2203);
    TypeSupplier(none, "S002");
    EXPECT_EQ(Pick(none), QStringList());
    EXPECT_EQ(none.LineCount(), 0);
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:目前没有此供应商的应付采购记录。")});
}

// A payment's line partner is the supplier: a typed code brings its id,
// names, bank, payable account and balance, a blank clears them; the
// customer is one of the line's look-up cells. Each document finds with
// its own finder.
TEST_P(Payables, LineSupplierAndFinders)
{
    TTestPayDM& dm = New();
    TypeSupplier(dm, "S001");
    ToEntryRow(dm);
    dm.ItCaseEntered(QStringLiteral("应付款"));
    Variant value(QStringLiteral("S001"));
    QString text;
    bool error = false;
    dm.LinePartnerCodeEntered(value, text, error);
    ASSERT_FALSE(error) << text.toStdString();
    EXPECT_EQ(Line(dm, 1, {"SupplierID", "SuppCode", "SuppName", "ItBank", "ItAcctID", "ItSuppBalance"}),
              QStringLiteral("SupplierID=1 SuppCode=S001 SuppName=华北钢材有限公司 ItBank=建设银行 ItAcctID=2 ItSuppBalance=1140"));
    value = Variant::Null();
    dm.LinePartnerCodeEntered(value, text, error);
    EXPECT_EQ(Line(dm, 1, {"SupplierID", "SuppCode", "ItSuppBalance", "ItAcctID"}),
              QStringLiteral("SupplierID= SuppCode= ItSuppBalance= ItAcctID=2"));
    TFinGatheringDM::LineCell cell;
    EXPECT_FALSE(dm.CellOfField(QStringLiteral("SuppCode"), cell));
    ASSERT_TRUE(dm.CellOfField(QStringLiteral("CustCode"), cell));
    EXPECT_EQ(cell, TFinGatheringDM::LineCell::Customer);

    for (auto [type, finder] : {std::pair{2202, "FinPaymentFindForm"}, std::pair{2203, "FinPayrefFindForm"}}) {
        TTestPayDM& doc = New(type);
        std::unique_ptr<TDocFindForm> made(doc.FindFormClass(nullptr));
        EXPECT_EQ(made->objectName(), QLatin1String(finder));
    }
}

// The line cells to the fen, as one table on one payment: the limit of an
// invoice line and none on the order's advance; a new current rate of the
// dollar bill gives the exchange gain; a full discount leaves no amount and
// no discount; a local discount of 10.00 on the yen bill (no decimals, 7)
// is 1 yen, 7.00 local. A local bill in a dollar payment: the line pays
// 15.38 dollars, 99.97 local.
TEST_P(Payables, LineCellsToTheFen)
{
    TTestPayDM& dm = New();
    TypeSupplier(dm, "S001");
    Pick(dm, {QStringLiteral("PI001"), QStringLiteral("PI002"), QStringLiteral("PJ006"), QStringLiteral("PO005")});
    ASSERT_EQ(dm.LineCount(), 4);
    EXPECT_EQ(Line(dm, RowOf(dm, "PI002"), {"ItDocExchRate", "ItTotalFC", "ItTotal", "ItDocTotalFC", "ItDocTotal", "BaseGain"}),
              QStringLiteral("ItDocExchRate=6.4 ItTotalFC=320 ItTotal=320 ItDocTotalFC=50 ItDocTotal=320 BaseGain="));
    using Handler = void (TFinGatheringDM::*)(Variant&, QString&, bool&);
    struct Case {
        const char* ref;
        Handler handler;
        Variant typed;
        const char* error;
        std::initializer_list<const char*> fields;
        const char* expected;
    };
    const Case cases[] = {
        {"PI001", &TFinGatheringDM::ItTotalFCEntered, Variant(100.01), "本次付款金额不能大于基础凭证结欠金额！", {"ItTotalFC"},
         "ItTotalFC=100"},
        {"PO005", &TFinGatheringDM::ItTotalFCEntered, Variant(250), "", {"ItTotalFC", "ItTotal"}, "ItTotalFC=250 ItTotal=250"},
        {"PI002", &TFinGatheringDM::ItDocExchRateEntered, Variant(6.5), "",
         {"ItTotalFC", "ItDocTotalFC", "ItDocTotal", "BaseGain"}, "ItTotalFC=320 ItDocTotalFC=49.23 ItDocTotal=320 BaseGain=4.93"},
        {"PI001", &TFinGatheringDM::DiscPrcntEntered, Variant(100), "", {"DiscPrcnt", "DiscSumFC", "DiscSum", "ItTotalFC", "ItTotal"},
         "DiscPrcnt= DiscSumFC= DiscSum= ItTotalFC= ItTotal="},
        {"PJ006", &TFinGatheringDM::DiscSumEntered, Variant(10), "", {"DiscSumFC", "DiscSum", "ItTotalFC", "ItDocTotalFC"},
         "DiscSumFC=1 DiscSum=7 ItTotalFC=693 ItDocTotalFC=99"},
        {"PJ006", &TFinGatheringDM::DiscSumEntered, Variant(700.01), "行最大折扣额不可大于基础凭证余额。", {"DiscSum"}, "DiscSum=7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        const int row = RowOf(dm, c.ref);
        EXPECT_EQ(Enter(dm, row, c.handler, c.typed), QString::fromUtf8(c.error));
        EXPECT_EQ(Line(dm, row, c.fields), QLatin1String(c.expected));
    }
    // The header sums follow the lines: 250 + 320 + 693.
    EXPECT_EQ(Head(dm, {"NetTotalFC", "NetTotal", "DiscSum", "PayMarginFC"}),
              QStringLiteral("NetTotalFC=1263 NetTotal=1263 DiscSum=7 PayMarginFC=1263"));

    TTestPayDM& dollars = New();
    TypeSupplier(dollars, "S001");
    dollars.OpenCurrency(QStringLiteral("USD"));
    ASSERT_TRUE(dollars.DocCurChanged(QStringLiteral("USD")));
    Pick(dollars, {QStringLiteral("PI001")});
    EXPECT_EQ(Line(dollars, 1, {"ItDocExchRate", "ItTotalFC", "ItTotal", "ItDocTotalFC", "ItDocTotal", "BaseGain"}),
              QStringLiteral("ItDocExchRate=1 ItTotalFC=15.38 ItTotal=99.97 ItDocTotalFC=99.97 ItDocTotal=99.97 BaseGain="));
}

// More paid than settled: a new line takes the unsettled part onto the
// prepayment account. The approval drops the line without amount and
// renumbers, settles the items, leaves the prepayment as an item of the
// supplier and posts; the supplier's balance falls by what was paid; a
// cancel gives all back, a restore applies again.
TEST_P(Payables, ApprovalSettlesItemsCancelGivesBackRestoreAppliesAgain)
{
    Warnings w;
    TTestPayDM& dm = New();
    TypeSupplier(dm, "S001");
    Pick(dm, {QStringLiteral("PI001"), QStringLiteral("PI002")});
    dm.DocTotalEntered(Variant(470));
    EXPECT_EQ(Head(dm, {"DocTotal", "PayMargin", "PayMarginFC"}), QStringLiteral("DocTotal=470 PayMargin=-50 PayMarginFC=-50"));
    ToEntryRow(dm);
    dm.ItCaseEntered(QStringLiteral("预付款"));
    EXPECT_EQ(Line(dm, 3, {"ItNum", "ItCase", "ItTotalFC", "ItTotal", "ItAcctID", "ItExplanation"}),
              QStringLiteral("ItNum=3 ItCase=12 ItTotalFC=50 ItTotal=50 ItAcctID=3 ItExplanation=预付华北货款"));
    EXPECT_EQ(F(dm.cdsEntry, "PayMarginFC"), QStringLiteral("0"));
    // A fee line without an amount (the margin is 0 now).
    ToEntryRow(dm);
    dm.ItCaseEntered(QStringLiteral("手续费"));
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("ItAcctID")).SetAsInteger(4);
    dm.cdsItem.Post();
    EXPECT_EQ(Line(dm, 4, {"ItNum", "ItCase", "ItTotalFC"}), QStringLiteral("ItNum=4 ItCase=22 ItTotalFC="));
    ASSERT_TRUE(dm.SaveBill()) << dm.CheckErrorText().toStdString();
    const QString untouched = QStringLiteral("100/100 320/50 80/80 60/60 200/200 700/100");
    EXPECT_EQ(Items(), untouched);
    EXPECT_EQ(SupplierBalance(1), QStringLiteral("1140"));

    dm.AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    const int entry = dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    const auto stored = [&] {
        QStringList rows;
        for (const auto& r : env->server.Set(QStringLiteral("demo"))
                                 .Rows(QStringLiteral("SELECT DocIt, ItNum, ItCase FROM T0220220 WHERE DocEntry = %1 "
                                                      "ORDER BY DocIt")
                                           .arg(entry)))
            rows << r[0].ToString() + u'/' + r[1].ToString() + u'/' + r[2].ToString();
        return rows.join(u' ');
    };
    EXPECT_EQ(stored(), QStringLiteral("1/1/11 2/2/11 3/3/12"));
    EXPECT_EQ(dm.LineCount(), 3);
    const QString settled = QStringLiteral("0/0 0/0 80/80 60/60 200/200 700/100");
    EXPECT_EQ(Items(), settled);
    EXPECT_EQ(posted, QStringList{F(dm.cdsEntry, "DocNum") + QStringLiteral(" 3 0")});
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocBalance FROM T0228200 WHERE BaseType = 2202 AND BaseEntry = %1").arg(entry)).ToDouble(),
              50);
    EXPECT_EQ(SupplierBalance(1), QStringLiteral("670"));

    dm.CancelBill();
    EXPECT_EQ(dm.StateCode(), 4) << dm.MessageText().toStdString();
    EXPECT_EQ(Items(), untouched);
    EXPECT_EQ(SupplierBalance(1), QStringLiteral("1140"));
    dm.RestoreBill();
    EXPECT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    EXPECT_EQ(Items(), settled);
    EXPECT_EQ(SupplierBalance(1), QStringLiteral("670"));
}

INSTANTIATE_TEST_SUITE_P(Backends, Payables, ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });
