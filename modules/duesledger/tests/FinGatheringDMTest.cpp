// The sales receipt module through a test form on the in-process server,
// both backends: the defaults of a new receipt and of its customer, the
// open bills picked into lines and their amounts to the fen (discounts,
// foreign bills, settle-all, re-rating, random edits keeping the sums),
// the save checks in their order, the zero lines an approval removes, and
// the ledger: an approval settles the bills and posts with the fee rows, a
// cancel gives back, a restore applies again or is refused whole, a failed
// posting stores nothing and the retry takes new keys.

#include "modules/duesledger/tests/ReceiptFixture.h"

#include "documents/dialogs/EntryFeeForm.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "platform/core/Decimal.h"
#include "platform/remote/ServerConnection.h"

#include <QLineEdit>
#include <QRandomGenerator>

using namespace receipttest;
using billtest::Warnings;
using platform::Decimal;

namespace {

// The sums the lines keep in the header, against the lines themselves.
void ExpectHeaderSums(TTestGatheringDM& dm, const std::string& where)
{
    ClientDataSet& l = dm.cdsItem;
    Decimal net, netFC;
    for (int i = 1; i <= dm.LineCount(); ++i) {
        l.SetRecNo(i);
        net += PartLineRules::Exact(l.FindField(QStringLiteral("ItTotal")));
        netFC += PartLineRules::Exact(l.FindField(QStringLiteral("ItTotalFC")));
    }
    const ClientDataSet& e = dm.cdsEntry;
    const auto v = [&](const char* f) { return PartLineRules::Exact(e.FindField(QLatin1String(f))); };
    EXPECT_EQ(v("NetTotal").ToString(), net.ToString()) << where;
    EXPECT_EQ(v("NetTotalFC").ToString(), netFC.ToString()) << where;
    EXPECT_EQ(v("PayMargin").ToString(), (v("NetTotal") - v("FeeSum") - v("DocTotal")).ToString()) << where;
    EXPECT_EQ(v("PayMarginFC").ToString(), (v("NetTotalFC") - v("FeeSumFC") - v("DocTotalFC")).Round(2).ToString()) << where;
}

} // namespace

// A new receipt takes the cash-receipt account of the sales options and
// the local currency; the customer typed brings its names, bank, contact,
// memo and current debt; a receiving account of its own brings its
// currency; two matches open the picker, none is refused, a quote is
// literal, an empty code clears; a rate of 0 is refused.
TEST_P(Receipt, NewReceiptAndCustomerDefaults)
{
    const QString local = QXDllExport::SysValues.SysCur;
    TTestGatheringDM& dm = NewReceipt();
    EXPECT_EQ(Head(dm, {"ObjType", "DocStatus", "DocCur", "DocRate", "JrnlMemo", "DocAcctID", "AcctCode", "AcctName", "AcctCurr",
                        "PayMargin", "PayMarginFC"}),
              QStringLiteral("ObjType=2302 DocStatus=CG DocCur=%1 DocRate=1 JrnlMemo=销售收款 DocAcctID=1 AcctCode=1002 "
                             "AcctName=银行存款 AcctCurr=%1 PayMargin=0 PayMarginFC=0")
                  .arg(local));
    EXPECT_FALSE(dm.cdsEntry.FieldByName(QStringLiteral("TempAcct")).AsBoolean());

    TypeCustomer(dm, "C001");
    EXPECT_EQ(Head(dm, {"CustomerID", "CustCode", "DocCustName", "CustSName", "PayMethod", "DocBank", "DocBankNo", "JrnlMemo",
                        "LinkManID", "LinkMan", "LinkPhone", "DocAcctID", "DocCur", "CDocBalance"}),
              QStringLiteral("CustomerID=1 CustCode=C001 DocCustName=华东商贸有限公司 CustSName=华东 PayMethod=电汇 DocBank=工商银行 "
                             "DocBankNo=6222001 JrnlMemo=收华东货款 LinkManID=1 LinkMan=王经理 LinkPhone=021-6000-8 DocAcctID=1 "
                             "DocCur=%1 CDocBalance=800")
                  .arg(local));

    // C002 receives on the dollar account: the currency follows it; the
    // currency change then brings the rate and the format.
    TypeCustomer(dm, "C002");
    EXPECT_EQ(Head(dm, {"CustomerID", "DocAcctID", "AcctCode", "AcctCurr", "DocCur", "LinkManID", "CDocBalance"}),
              QStringLiteral("CustomerID=2 DocAcctID=5 AcctCode=100201 AcctCurr=USD DocCur=USD LinkManID= CDocBalance=70"));
    dm.OpenCurrency(QStringLiteral("USD"));
    ASSERT_TRUE(dm.DocCurChanged(QStringLiteral("USD")));
    EXPECT_EQ(Head(dm, {"DocRate", "DeciDigit", "FormatStr"}), QStringLiteral("DocRate=6.5 DeciDigit=2 FormatStr=,0.00"));
    EXPECT_FALSE(dm.DocRateChanged(Variant(0)));
    EXPECT_EQ(dm.MessageText(), QStringLiteral("汇率不可以为零。"));
    EXPECT_EQ(F(dm.cdsEntry, "DocRate"), QStringLiteral("6.5"));

    // "C00" matches two customers: the one picked is filled in.
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelCustomerForm"), [&](QDialog& d) {
                                         auto& picker = static_cast<TSelCustomerForm&>(d);
                                         EXPECT_EQ(picker.edValue->text(), QStringLiteral("C00"));
                                         picker.KeyValue = Variant(1);
                                         picker.accept();
                                     }}};
        TypeCustomer(dm, "C00");
        EXPECT_TRUE(steps.Finished());
        EXPECT_EQ(F(dm.cdsEntry, "CustCode"), QStringLiteral("C001"));
    }
    // A name with a quote matches literally; nothing matches "zz".
    TypeCustomer(dm, "北方'");
    EXPECT_EQ(F(dm.cdsEntry, "CustomerID"), QStringLiteral("3"));
    Variant value(QStringLiteral("zz"));
    QString text;
    bool error = false;
    dm.CustCodeEntered(value, text, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(text, QStringLiteral("输入客户代码错误。"));
    TypeCustomer(dm, "");
    EXPECT_EQ(Head(dm, {"CustomerID", "CustCode", "JrnlMemo"}), QStringLiteral("CustomerID= CustCode= JrnlMemo=销售收款"));
}

// Open bills of the customer into lines: an invoice with 100 open is a
// case-11 line of 100; the dollar invoice 50 at 6.4 is 320 at the
// receipt's rate; over the open amount is refused; 10 % discount gives 90;
// a settled amount in the bill's currency at a new rate of the bill gives
// the exchange gain; settle-all settles the rest less the discount and
// clears advance lines; re-rating and random edits keep the header sums.
TEST_P(Receipt, OpenBillsIntoLinesToTheFen)
{
    TTestGatheringDM& dm = NewReceipt();
    TypeCustomer(dm, "C001");
    EXPECT_EQ(Pick(dm, {QStringLiteral("SI001"), QStringLiteral("SI002")}),
              (QStringList{QStringLiteral("OP004"), QStringLiteral("SI001"), QStringLiteral("SI002"), QStringLiteral("SI003"),
                           QStringLiteral("SO005")}));
    ASSERT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(dm.OpenBillPicker()->ExtraWhereText, QStringLiteral("(CustomerID = 1)"));
    EXPECT_EQ(dm.OpenBillPicker()->edValue->text(), QStringLiteral("华东商贸有限公司"));
    const auto fields = {"ItCase", "ItTotalFC", "ItTotal", "ItDocTotalFC", "ItDocTotal", "ItDocExchRate", "BaseGain"};
    EXPECT_EQ(Line(dm, 1, fields), QStringLiteral("ItCase=11 ItTotalFC=100 ItTotal=100 ItDocTotalFC=100 ItDocTotal=100 "
                                                 "ItDocExchRate=1 BaseGain="));
    EXPECT_EQ(Line(dm, 1, {"BaseType", "BaseEntry", "TrnsObjType", "TrnsEntry", "BaseRef", "ItAcctID", "ACItemFormat",
                           "ItExplanation", "CustomerID"}),
              QStringLiteral("BaseType=8103 BaseEntry=1 TrnsObjType=8103 TrnsEntry=1 BaseRef=SI001 ItAcctID=2 "
                             "ACItemFormat=[C:Y] ItExplanation=收华东商贸有限公司货款 CustomerID=1"));
    EXPECT_EQ(Line(dm, 2, fields), QStringLiteral("ItCase=11 ItTotalFC=320 ItTotal=320 ItDocTotalFC=50 ItDocTotal=320 "
                                                 "ItDocExchRate=6.4 BaseGain="));
    EXPECT_EQ(Head(dm, {"NetTotal", "NetTotalFC", "PayMargin"}), QStringLiteral("NetTotal=420 NetTotalFC=420 PayMargin=420"));

    EXPECT_EQ(Enter(dm, 1, &TFinGatheringDM::ItTotalFCEntered, Variant(120)),
              QStringLiteral("本次付款金额不能大于基础凭证结欠金额！"));
    EXPECT_EQ(F(dm.cdsItem, "ItTotalFC"), QStringLiteral("100"));
    Variant back;
    EXPECT_EQ(Enter(dm, 1, &TFinGatheringDM::DiscPrcntEntered, Variant(10), &back), QString());
    EXPECT_EQ(Line(dm, 1, {"DiscPrcnt", "DiscSumFC", "DiscSum", "ItTotalFC", "ItTotal"}),
              QStringLiteral("DiscPrcnt=10 DiscSumFC=10 DiscSum=10 ItTotalFC=90 ItTotal=90"));
    EXPECT_EQ(Enter(dm, 1, &TFinGatheringDM::DiscPrcntEntered, Variant(101)), QStringLiteral("行最大折扣率不可大于100%！"));
    EXPECT_EQ(Enter(dm, 1, &TFinGatheringDM::DiscSumEntered, Variant(101)), QStringLiteral("行最大折扣额不可大于基础凭证余额。"));
    // The bill's rate today is 6.5: all of its 50 is 325 now, 5 gained.
    EXPECT_EQ(Enter(dm, 2, &TFinGatheringDM::ItDocExchRateEntered, Variant(6.5)), QString());
    EXPECT_EQ(Enter(dm, 2, &TFinGatheringDM::ItDocTotalFCEntered, Variant(50)), QString());
    EXPECT_EQ(Line(dm, 2, fields), QStringLiteral("ItCase=11 ItTotalFC=325 ItTotal=325 ItDocTotalFC=50 ItDocTotal=325 "
                                                 "ItDocExchRate=6.5 BaseGain=5"));
    EXPECT_EQ(Head(dm, {"NetTotal", "DiscSum", "DiscSumFC"}), QStringLiteral("NetTotal=415 DiscSum=10 DiscSumFC=10"));

    // An advance line by its case takes the advance account; it is not
    // limited; settle-all without advances clears it, the rest is settled
    // at the open balance less the discount.
    ToEntryRow(dm);
    dm.ItCaseEntered(QStringLiteral("预收款"));
    ASSERT_EQ(dm.LineCount(), 3);
    EXPECT_EQ(Line(dm, 3, {"ItCase", "ItAcctID", "ItExplanation", "CustomerID", "ItTotalFC"}),
              QStringLiteral("ItCase=12 ItAcctID=3 ItExplanation=预收华东货款 CustomerID=1 ItTotalFC="));
    EXPECT_EQ(Enter(dm, 3, &TFinGatheringDM::ItTotalFCEntered, Variant(500)), QString());
    EXPECT_EQ(Enter(dm, 2, &TFinGatheringDM::ItTotalFCEntered, Variant(100)), QString());
    dm.SettleOpenBalances(false);
    EXPECT_EQ(Line(dm, 1, {"ItTotalFC", "DiscSumFC"}), QStringLiteral("ItTotalFC=90 DiscSumFC=10"));
    EXPECT_EQ(Line(dm, 2, fields), QStringLiteral("ItCase=11 ItTotalFC=325 ItTotal=325 ItDocTotalFC=50 ItDocTotal=325 "
                                                 "ItDocExchRate=6.5 BaseGain=5"));
    EXPECT_EQ(Line(dm, 3, {"ItTotalFC", "ItTotal"}), QStringLiteral("ItTotalFC= ItTotal="));
    ExpectHeaderSums(dm, "settled");

    // The received amount and the fees move the margin; the more received
    // than settled goes to a new line.
    dm.DocTotalEntered(Variant(500));
    EXPECT_EQ(Head(dm, {"DocTotal", "PayMargin"}), QStringLiteral("DocTotal=500 PayMargin=-85"));
    ToEntryRow(dm);
    dm.ItCaseEntered(QStringLiteral("预收款"));
    EXPECT_EQ(Line(dm, 4, {"ItCase", "ItTotalFC", "ItTotal"}), QStringLiteral("ItCase=12 ItTotalFC=85 ItTotal=85"));
    EXPECT_EQ(Head(dm, {"PayMargin"}), QStringLiteral("PayMargin=0"));

    // Re-rating at 2: every line and the header follow.
    ASSERT_TRUE(dm.DocRateChanged(Variant(2)));
    EXPECT_EQ(Line(dm, 1, {"ExchRate", "ItTotalFC", "ItTotal"}), QStringLiteral("ExchRate=2 ItTotalFC=90 ItTotal=180"));
    EXPECT_EQ(Head(dm, {"DocTotal", "NetTotal"}), QStringLiteral("DocTotal=1000 NetTotal=1000"));
    ExpectHeaderSums(dm, "re-rated");

    // Random edits of amounts, discounts, rates and the received amount.
    QRandomGenerator random(81);
    for (int step = 0; step < 60; ++step) {
        const int row = 1 + int(random.bounded(dm.LineCount()));
        const Variant amount(double(random.bounded(40000)) / 100.0);
        switch (random.bounded(7)) {
        case 0: Enter(dm, row, &TFinGatheringDM::ItTotalFCEntered, amount); break;
        case 1: Enter(dm, row, &TFinGatheringDM::ItTotalChanged, amount); break;
        case 2: Enter(dm, row, &TFinGatheringDM::DiscPrcntEntered, Variant(double(random.bounded(3000)) / 100.0)); break;
        case 3: Enter(dm, row, &TFinGatheringDM::DiscSumFCEntered, Variant(double(random.bounded(500)) / 100.0)); break;
        case 4: Enter(dm, row, &TFinGatheringDM::ItDocExchRateEntered, Variant(6.0 + double(random.bounded(100)) / 1000.0)); break;
        case 5: dm.DocTotalEntered(amount); break;
        default: dm.SettleOpenBalances(random.bounded(2) == 1); break;
        }
        ExpectHeaderSums(dm, "step " + std::to_string(step));
        if (HasFailure())
            break;
    }
}

// A new rate on a dollar receipt: the dollar invoice SI002 (50 at 6.4),
// in the receipt's currency, is settled at the receipt's rate, so its
// rate follows to 7.3 and the settlement, 365, and the gain, 45, with it;
// the local invoice SI001 keeps its own rate.
TEST_P(Receipt, ANewRateReRatesTheBillsInTheReceiptsCurrency)
{
    TTestGatheringDM& dm = NewReceipt();
    TypeCustomer(dm, "C001");
    dm.OpenCurrency(QStringLiteral("USD"));
    ASSERT_TRUE(dm.DocCurChanged(QStringLiteral("USD")));
    Pick(dm, {QStringLiteral("SI001"), QStringLiteral("SI002")});
    ASSERT_EQ(dm.LineCount(), 2);
    const auto fields = {"BaseCur", "ExchRate", "ItDocExchRate", "ItTotalFC", "ItTotal", "ItDocTotalFC", "ItDocTotal", "BaseGain"};
    EXPECT_EQ(Line(dm, 2, fields), QStringLiteral("BaseCur=USD ExchRate=6.5 ItDocExchRate=6.5 ItTotalFC=50 ItTotal=325 "
                                                 "ItDocTotalFC=50 ItDocTotal=325 BaseGain=5"));
    ASSERT_TRUE(dm.DocRateChanged(Variant(7.3)));
    EXPECT_EQ(Line(dm, 2, fields), QStringLiteral("BaseCur=USD ExchRate=7.3 ItDocExchRate=7.3 ItTotalFC=50 ItTotal=365 "
                                                 "ItDocTotalFC=50 ItDocTotal=365 BaseGain=45"));
    EXPECT_EQ(Line(dm, 1, {"ExchRate", "ItDocExchRate"}), QStringLiteral("ExchRate=7.3 ItDocExchRate=1"));
    ExpectHeaderSums(dm, "re-rated");
}

// The save checks in their order, the first failure only; a posted receipt
// is not checked; a fee-case line needs no customer check item.
TEST_P(Receipt, SaveChecksInTheirOrder)
{
    TTestGatheringDM& dm = NewReceipt();
    TypeCustomer(dm, "C001");
    Pick(dm, {QStringLiteral("SI001")});
    ASSERT_EQ(dm.LineCount(), 1);
    const auto set = [&](const char* field, const Variant& value) {
        dm.cdsItem.SetRecNo(1);
        dm.cdsItem.Edit();
        dm.cdsItem.FieldByName(QLatin1String(field)).SetValue(value);
        dm.cdsItem.Post();
    };
    struct Case {
        std::vector<std::pair<const char*, Variant>> line;
        const char* text;
    };
    const std::vector<Case> cases{
        {{{"ItTotalFC", Variant(100.01)}, {"CustomerID", Variant::Null()}}, "第1行本次收款金额不能大于基础凭证结欠金额！"},
        {{{"ItCase", Variant::Null()}, {"CustomerID", Variant::Null()}}, "必须指定收款行的款项类别。"},
        {{{"CustomerID", Variant::Null()}, {"ItAcctID", Variant::Null()}}, "必须指定收款行的客户。"},
        {{{"ItAcctID", Variant::Null()}, {"ACItemFormat", Variant::Null()}}, "必须指定收款行的记帐科目。"},
        {{{"ItAcctID", Variant(1)}, {"ACItemFormat", Variant(QStringLiteral("[D:Y]"))}}, "选择记账科目必须按客户辅助核算。"},
        {{{"ItCase", Variant(22)}, {"ItAcctID", Variant(4)}, {"ACItemFormat", Variant::Null()}}, ""},
        {{{"BaseType", Variant(8101)}, {"ItTotalFC", Variant(120)}}, ""},
    };
    for (const Case& c : cases) {
        dm.cdsItem.SetRecNo(1);
        dm.cdsItem.Edit();
        for (const char* f : {"ItCase", "CustomerID", "ItAcctID", "ACItemFormat", "ItTotalFC", "BaseType"})
            dm.cdsItem.FieldByName(QLatin1String(f)).SetValue(Variant::Null());
        dm.cdsItem.FieldByName(QStringLiteral("ItCase")).SetValue(Variant(11));
        dm.cdsItem.FieldByName(QStringLiteral("CustomerID")).SetValue(Variant(1));
        dm.cdsItem.FieldByName(QStringLiteral("ItAcctID")).SetValue(Variant(2));
        dm.cdsItem.FieldByName(QStringLiteral("ACItemFormat")).SetValue(Variant(QStringLiteral("[C:Y]")));
        dm.cdsItem.FieldByName(QStringLiteral("ItTotalFC")).SetValue(Variant(100));
        dm.cdsItem.FieldByName(QStringLiteral("BaseType")).SetValue(Variant(8103));
        dm.cdsItem.Post();
        for (const auto& [field, value] : c.line)
            set(field, value);
        EXPECT_EQ(dm.Validate(), *c.text == 0) << c.text;
        EXPECT_EQ(dm.MessageText(), QString::fromUtf8(c.text));
    }
    // Posted: nothing is checked.
    set("CustomerID", Variant::Null());
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("JrnlID")).SetAsInteger(5);
    EXPECT_TRUE(dm.Validate());
}

// Lines without an amount stay on a draft and go with the approval, the
// rest renumbered; every stored line names its bill in TrnsObjType and
// TrnsEntry too.
TEST_P(Receipt, ZeroLinesGoOnApprovalOnly)
{
    Warnings w;
    TTestGatheringDM& dm = NewReceipt();
    TypeCustomer(dm, "C001");
    ToEntryRow(dm);
    dm.ItCaseEntered(QStringLiteral("预收款"));
    Pick(dm, {QStringLiteral("SI003")});
    ASSERT_EQ(dm.LineCount(), 2);
    dm.FillDocTotalFromNet();
    ASSERT_TRUE(dm.SaveBill()) << dm.CheckErrorText().toStdString();
    const int entry = dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    const auto stored = [&] {
        QStringList rows;
        for (const auto& r : env->server.Set(QStringLiteral("demo"))
                                 .Rows(QStringLiteral("SELECT DocIt, ItNum, ItCase, TrnsObjType, TrnsEntry FROM T0230220 "
                                                          "WHERE DocEntry = %1 ORDER BY DocIt")
                                           .arg(entry)))
            rows << r[0].ToString() + u'/' + r[1].ToString() + u'/' + r[2].ToString() + u'/' + r[3].ToString() + u'.' +
                        r[4].ToString();
        return rows.join(u' ');
    };
    // The picked line names its bill in the Trns pair as well.
    EXPECT_EQ(stored(), QStringLiteral("1/1/12/. 2/2/11/8103.3"));
    dm.AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    EXPECT_EQ(stored(), QStringLiteral("1/1/11/8103.3"));
    EXPECT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(Balance("T0810300", 3), QStringLiteral("0/0"));
}

// The approval settles the bills and posts header, lines and fee rows in
// the same save; the customer's figures follow; a cancel gives back, a
// restore applies again and is refused whole once another receipt took a
// bill's balance.
TEST_P(Receipt, ApprovalSettlesPostsCancelGivesBackRestoreIsChecked)
{
    Execute("INSERT INTO T0100047 (ExpnsID, ExpnsCode, ExpnsName) VALUES (1, 'F01', '手续费')");
    Warnings w;
    const QString untouched = QStringLiteral("100/100 320/50 300/300 80/80");
    TTestGatheringDM& dm = NewReceipt();
    TypeCustomer(dm, "C001");
    Pick(dm, {QStringLiteral("SI001"), QStringLiteral("SI002"), QStringLiteral("SI003")});
    ASSERT_EQ(dm.LineCount(), 3);
    // 25 of the dollar invoice (160 at its 6.4), and 50 advance money.
    EXPECT_EQ(Enter(dm, 2, &TFinGatheringDM::ItTotalFCEntered, Variant(160)), QString());
    ToEntryRow(dm);
    dm.ItCaseEntered(QStringLiteral("预收款"));
    EXPECT_EQ(Enter(dm, 4, &TFinGatheringDM::ItTotalFCEntered, Variant(50)), QString());
    tallytest::ModalSteps fees{{QStringLiteral("EntryFeeForm"), [&](QDialog& d) {
                                    auto& form = static_cast<TEntryFeeForm&>(d);
                                    form.cdsFee->SetRecNo(1);
                                    form.cdsFee->Edit();
                                    form.cdsFee->FieldByName(QStringLiteral("LineTotalFC")).SetText(QStringLiteral("10"));
                                    form.cdsFee->Post();
                                    form.btnOkClick();
                                }}};
    dm.EditFees();
    ASSERT_TRUE(fees.Finished());
    EXPECT_EQ(Head(dm, {"FeeSum", "FeeSumFC", "NetTotal"}), QStringLiteral("FeeSum=10 FeeSumFC=10 NetTotal=610"));
    dm.FillDocTotalFromNet();
    EXPECT_EQ(Head(dm, {"DocTotal", "PayMargin"}), QStringLiteral("DocTotal=600 PayMargin=0"));
    ASSERT_TRUE(dm.SaveBill()) << dm.CheckErrorText().toStdString();
    EXPECT_EQ(Bills(), untouched);

    dm.AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    const QString docNum = F(dm.cdsEntry, "DocNum");
    EXPECT_EQ(posted, QStringList{docNum + QStringLiteral(" 4 1")});
    EXPECT_EQ(Bills(), QStringLiteral("0/0 160/25 0/0 80/80"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT JrnlID FROM T0230200 WHERE DocNum = '%1'").arg(docNum)).ToInt(), 77);
    // Owed: 160 + 80, less the advance 50.
    EXPECT_EQ(Decimal::FromVariant(QXDllExport::AppServer->Call(QStringLiteral("GetCustBalance"), {Variant(1), Variant(1)}))
                  .ToString(),
              QStringLiteral("190"));

    dm.CancelBill();
    EXPECT_EQ(dm.StateCode(), 4) << dm.MessageText().toStdString();
    EXPECT_EQ(Bills(), untouched);
    dm.RestoreBill();
    EXPECT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    EXPECT_EQ(Bills(), QStringLiteral("0/0 160/25 0/0 80/80"));

    // Cancelled again; another receipt settles 1 of invoice 3 meanwhile:
    // the restore is refused whole.
    dm.CancelBill();
    TTestGatheringDM& other = NewReceipt();
    TypeCustomer(other, "C001");
    Pick(other, {QStringLiteral("SI003")});
    EXPECT_EQ(Enter(other, 1, &TFinGatheringDM::ItTotalFCEntered, Variant(1)), QString());
    other.FillDocTotalFromNet();
    other.AuditBill();
    ASSERT_EQ(other.StateCode(), 3) << other.MessageText().toStdString();
    dm.RestoreBill();
    EXPECT_EQ(dm.StateCode(), 4);
    EXPECT_TRUE(w.texts.join(u'\n').contains(QStringLiteral("第3行本次收款金额不能大于基础凭证结欠金额！")))
        << w.texts.join(u'\n').toStdString();
    EXPECT_EQ(Bills(), QStringLiteral("100/100 320/50 299/299 80/80"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0230200 WHERE DocNum = '%1'").arg(docNum)).ToString(),
              QStringLiteral("CA"));
}

// A posting that fails rolls the approving save of a new receipt back:
// nothing stored, the balance kept; the keys go back to -1 and the retry
// stores the receipt under the key it then takes, lines included.
TEST_P(Receipt, FailedPostingStoresNothingAndTheRetryTakesNewKeys)
{
    Warnings w;
    TTestGatheringDM& dm = NewReceipt();
    TypeCustomer(dm, "C001");
    Pick(dm, {QStringLiteral("SI001")});
    dm.FillDocTotalFromNet();
    postingFailure = QStringLiteral("记账失败：科目未设置。");
    dm.AuditBill();
    EXPECT_EQ(dm.StateCode(), 1);
    EXPECT_EQ(dm.MessageText(), postingFailure);
    EXPECT_EQ(Count("T0230200"), 0);
    EXPECT_EQ(Balance("T0810300", 1), QStringLiteral("100/100"));
    EXPECT_EQ(F(dm.cdsEntry, "DocEntry"), QStringLiteral("-1"));
    dm.cdsItem.SetRecNo(1);
    EXPECT_EQ(F(dm.cdsItem, "DocEntry"), QStringLiteral("-1"));

    postingFailure.clear();
    dm.AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    const int entry = dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    EXPECT_GT(entry, 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0230220 WHERE DocEntry = %1").arg(entry)).ToInt(), 1);
    EXPECT_EQ(Balance("T0810300", 1), QStringLiteral("0/0"));
}

// Picking with no customer lists every customer's open bills; cancelling
// the picker adds nothing; OK with none selected adds nothing and says so.
TEST_P(Receipt, PickerWithoutCustomerAndWithoutChoice)
{
    Warnings w;
    TTestGatheringDM& dm = NewReceipt();
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelForGatheringItForm"), [&](QDialog& d) { d.reject(); }}};
        dm.PickOpenBills();
    }
    EXPECT_EQ(dm.LineCount(), 0);
    EXPECT_TRUE(dm.OpenBillPicker()->ExtraWhereText.isEmpty());
    EXPECT_EQ(Pick(dm, {QStringLiteral("none")}).size(), 6);
    EXPECT_EQ(dm.LineCount(), 0);
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:目前没有此客户的应收销售记录。")});
}

// An order asking an advance is listed by what is still to receive: picked
// it is an advance line (case 12) on the advance account, not limited;
// the approved receipt lowers what the list shows, and the order leaves
// the list once all of it came; a cancel brings it back.
TEST_P(Receipt, OrderAdvanceIsListedUntilReceived)
{
    Warnings w;
    const auto open = [&](TTestGatheringDM& dm) {
        QString balance;
        tallytest::ModalSteps steps{{QStringLiteral("SelForGatheringItForm"), [&](QDialog& d) {
                                         ClientDataSet& rows = *dm.OpenBillPicker()->cdsData;
                                         if (rows.Locate(QStringLiteral("RowID"), Variant(QStringLiteral("8101.5"))))
                                             balance = F(rows, "DocBalance") + u'/' + F(rows, "DocBalanceFC");
                                         d.reject();
                                     }}};
        dm.PickOpenBills();
        return balance;
    };
    TTestGatheringDM& dm = NewReceipt();
    TypeCustomer(dm, "C001");
    Pick(dm, {QStringLiteral("SO005")});
    ASSERT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(Line(dm, 1, {"ItCase", "BaseType", "ItOrdNum", "ItAcctID", "ItTotalFC", "BaseBalanceFC", "ItExplanation"}),
              QStringLiteral("ItCase=12 BaseType=8101 ItOrdNum=SO005 ItAcctID=3 ItTotalFC=200 BaseBalanceFC=200 "
                             "ItExplanation=预收华东商贸有限公司货款"));
    EXPECT_EQ(Enter(dm, 1, &TFinGatheringDM::ItTotalFCEntered, Variant(250)), QString());
    EXPECT_EQ(Enter(dm, 1, &TFinGatheringDM::ItTotalFCEntered, Variant(50)), QString());
    dm.FillDocTotalFromNet();
    dm.AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();

    TTestGatheringDM& next = NewReceipt();
    TypeCustomer(next, "C001");
    EXPECT_EQ(open(next), QStringLiteral("150/150"));
    Pick(next, {QStringLiteral("SO005")});
    next.FillDocTotalFromNet();
    next.AuditBill();
    ASSERT_EQ(next.StateCode(), 3) << next.MessageText().toStdString();
    TTestGatheringDM& third = NewReceipt();
    TypeCustomer(third, "C001");
    EXPECT_EQ(open(third), QString());
    next.CancelBill();
    EXPECT_EQ(open(third), QStringLiteral("150/150"));
}

INSTANTIATE_TEST_SUITE_P(Backends, Receipt, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
