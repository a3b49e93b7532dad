// The customer receipt records and the customer statement on both
// backends: the one-level client grouping (row order, RowID prefixes,
// currency rule, exact sums), the statement's row sets, opening row,
// running balance to the fen, switches, the customer look-up, the packet
// another module sends, a failing batch and the rights.

#include "modules/salesplus/SalGatheringBForm.h"
#include "modules/salesplus/SalGatheringCheckBForm.h"
#include "modules/salesplus/tests/FollowUpFixture.h"
#include "modules/querykit/tests/GroupQueryHelpers.h"
#include "modules/querykit/tests/StatementTextCheck.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "ledger/BookBatch.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

using followuptest::Values;
using platform::ClientDataSet;
using platform::Variant;

class Gathering : public followuptest::Fixture {
protected:
    std::unique_ptr<TSalGatheringBForm> Records()
    {
        auto form = querykittest::Prepared<TSalGatheringBForm>();
        form->DateFrame->SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
        form->LoadData(true);
        return form;
    }
    std::unique_ptr<TSalGatheringCheckBForm> Statement(int customer = 1)
    {
        auto form = querykittest::Prepared<TSalGatheringCheckBForm>();
        form->DateFrame->SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
        form->PartnerID = customer;
        form->LoadData(true);
        return form;
    }
    static QString Text(ClientDataSet& ds, int row, const char* field)
    {
        ds.SetRecNo(row);
        return ds.FieldByName(QLatin1String(field)).AsString();
    }
};

// Grouped by customer: title, rows, subtotal per customer, the total last;
// the refund subtracts; 0.1 + 0.2 sums exactly; a one-currency group shows
// its foreign sums, a mixed one its local sums in the session's format.
TEST_P(Gathering, ReceiptRecordsByCustomer)
{
    auto form = Records();
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(Values(ds, "DocNum"),
              QStringList({"", "RC1", "RC3", "RC4", "RF1", "", "", "RC5", "RC6", "", "", "RC7", "", ""}));
    EXPECT_EQ(Values(ds, "DataType"), QStringList({"1", "0", "0", "0", "0", "-1", "1", "0", "0", "-1", "1", "0", "-1", "-1000"}));
    const QStringList ids = Values(ds, "RowID");
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_TRUE(ids[0].startsWith(QStringLiteral("TTTT-")));
    EXPECT_TRUE(ids[5].startsWith(QStringLiteral("FFFF-")));
    EXPECT_TRUE(ids.last().startsWith(QStringLiteral("ZZZZ-")));
    EXPECT_EQ(Text(ds, 6, "DocTotal"), QStringLiteral("-59.7"));
    EXPECT_EQ(Text(ds, 6, "DocTotalFC"), QStringLiteral("-59.7"));
    EXPECT_EQ(form->RowText(), QStringLiteral("　C01 - 小　　计"));
    EXPECT_EQ(Text(ds, 1, "CustCode"), QStringLiteral("C01"));
    EXPECT_EQ(form->RowText(), QStringLiteral("C01 - 华东贸易"));
    ds.SetRecNo(2);
    EXPECT_EQ(form->RowText(), QStringLiteral("　王五 - 111"));
    // C02: USD and RMB: the local sums in the session's format.
    EXPECT_EQ(Text(ds, 10, "DocTotal"), QStringLiteral("180"));
    EXPECT_EQ(Text(ds, 10, "DocTotalFC"), QStringLiteral("180"));
    EXPECT_EQ(Text(ds, 10, "FormatStr"), QXDllExport::SysValues.CurFormat);
    // C03: one USD row: its foreign sum.
    EXPECT_EQ(Text(ds, 13, "DocTotal"), QStringLiteral("56"));
    EXPECT_EQ(Text(ds, 13, "DocTotalFC"), QStringLiteral("8"));
    // The total: mixed, local.
    EXPECT_EQ(Text(ds, 14, "DocTotal"), QStringLiteral("176.3"));
    EXPECT_EQ(Text(ds, 14, "DocTotalFC"), QStringLiteral("176.3"));
    EXPECT_EQ(form->RowText(), QStringLiteral("累　　计"));
}

// By salesperson and by account: the document rows show the customer; the
// state boxes build their OR-list; no rows, no group rows.
TEST_P(Gathering, ReceiptRecordsGroupingsAndStates)
{
    auto form = Records();
    form->SetGrouping(QStringLiteral("SpCode"));
    form->LoadData(true);
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(Values(ds, "SpCode").first(), QStringLiteral("E01"));
    ds.SetRecNo(2);
    EXPECT_EQ(form->RowText(), QStringLiteral("　C01 - 华东贸易"));
    form->SetGrouping(QStringLiteral("AcctCode"));
    form->LoadData(true);
    EXPECT_EQ(Values(ds, "AcctCode").first(), QStringLiteral("1001"));
    ds.SetRecNo(1);
    EXPECT_EQ(form->RowText(), QStringLiteral("1001 - 现金"));

    const struct {
        bool draft, approved, closed;
        QString condition;
    } cases[] = {{false, false, true, "DocStatus = 'CL'"},
                 {true, true, false, "DocStatus = 'CG' OR DocStatus = 'AC'"},
                 {false, false, false, ""},
                 {true, true, true, ""}};
    for (const auto& c : cases) {
        form->ckDocState1->setChecked(c.draft);
        form->ckDocState2->setChecked(c.approved);
        form->ckDocState3->setChecked(c.closed);
        EXPECT_EQ(form->StateCondition(), c.condition);
    }
    form->ckDocState1->setChecked(false);
    form->ckDocState2->setChecked(false);
    form->ckDocState3->setChecked(false);
    form->ckDocState3->click();
    EXPECT_EQ(form->cdsData->RecordCount(), 0) << "no closed receipt: no group rows";
}

// The statement of C01 for March: the opening row first (sums of the
// earlier rows, the two equal invoices both counted), the range's rows in
// date order, the running balance to the fen, zero cells empty, the zero
// rate counted as 1.
TEST_P(Gathering, StatementRowsAndRunningBalance)
{
    auto form = Statement();
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(Values(ds, "ObjType"), QStringList({"8113", "8102", "8104", "8103", "8107", "2302", "2302", "2302", "2303",
                                                  "2309", "2209"}));
    EXPECT_EQ(Text(ds, 1, "ItExplanation"), QStringLiteral("期初余额"));
    EXPECT_EQ(Text(ds, 1, "DocDebit"), QStringLiteral("220"));
    EXPECT_EQ(Text(ds, 1, "DocCredit"), QStringLiteral("30"));
    EXPECT_EQ(Text(ds, 1, "CustBalance"), QStringLiteral("190"));
    EXPECT_EQ(Text(ds, 2, "DocDebitFC"), QStringLiteral("30")) << "rate 0 counts as 1";
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("DocCredit")).IsNull()) << "zero cells are empty";
    EXPECT_EQ(Values(ds, "CustBalance"), QStringList({"190", "220", "215", "265.1", "255.1", "215.1", "215", "214.8",
                                                      "314.8", "319.8", "316.8"}));
    // Opening + debits - credits = the last balance.
    platform::Decimal sum;
    for (ds.First(); !ds.Eof(); ds.Next())
        sum += platform::Decimal::FromVariant(ds.FieldByName(QStringLiteral("DocDebit")).Value()) -
               platform::Decimal::FromVariant(ds.FieldByName(QStringLiteral("DocCredit")).Value());
    EXPECT_EQ(sum.ToString(), QStringLiteral("316.8"));
    EXPECT_FALSE(form->btnShowRef->isEnabled()) << "the opening row opens nothing";
    // Each row carries the customer file's code and its currency's display
    // format: the opening row the customer's currency, the documents theirs,
    // the receipt and write-off lines none (no line currency).
    EXPECT_EQ(Values(ds, "CustCode"), QStringList(11, QStringLiteral("C01")));
    const QString rmb = QStringLiteral(",0.00####;-,0.00####");
    EXPECT_EQ(Values(ds, "FormatStr"), QStringList({rmb, rmb, rmb, rmb, rmb, "", "", "", "", "", ""}));

    // Without open deliveries: no 8102/8104 row and none in the opening.
    form->ckDlv->click();
    EXPECT_FALSE(Values(ds, "ObjType").contains(QStringLiteral("8102")));
    EXPECT_FALSE(Values(ds, "ObjType").contains(QStringLiteral("8104")));
    EXPECT_EQ(Values(ds, "CustBalance").last(), QStringLiteral("291.8"));
    // With drafts: the draft invoice of the begin date after the opening row.
    form->ckDlv->click();
    form->ckDocState->click();
    EXPECT_EQ(Values(ds, "DocNum").mid(0, 2), QStringList({"", "IV4"}));
    EXPECT_EQ(Values(ds, "CustBalance").last(), QStringLiteral("323.8"));
}

// The shared statement text with the customer side's names: all filled,
// rights 8139, the reads line the tables it reads.
TEST_P(Gathering, StatementTextOfTheCustomerSide)
{
    auto form = querykittest::Prepared<TSalGatheringCheckBForm>();
    querykittest::ExpectStatementText(form->DataTemplate(), TSalGatheringCheckBForm::FormObjType);
    EXPECT_TRUE(form->DataTemplate().contains(QStringLiteral("INSERT INTO #TSalGatheringCheck")));
}

// A customer without earlier rows gets no opening row (a settled invoice
// still counts); an unknown customer an empty statement.
TEST_P(Gathering, StatementWithoutOpening)
{
    auto form = Statement(3);
    EXPECT_EQ(Values(*form->cdsData, "DocNum"), QStringList({"IV5", "RC7"}));
    EXPECT_EQ(Values(*form->cdsData, "CustBalance"), QStringList({"15", "-41"}));
    form->PartnerID = -1;
    form->LoadData(true);
    EXPECT_EQ(form->cdsData->RecordCount(), 0);
}

// Write-off lines before the range go to the opening row: a receipt
// write-off (2309) and a payment write-off (2209) in the customer side's
// cases, each with its own header's state and date; a line of another case
// and a draft's line (until drafts count) do not.
TEST_P(Gathering, StatementOpeningTakesEarlierWriteOffLines)
{
    Execute(QStringLiteral("INSERT INTO T0230900 (DocEntry, ObjType, DocNum, DocDate, DocStatus) VALUES "
                           "(93, 2309, 'WO2', '2026-02-10', 'AC'), (95, 2309, 'WO3', '2026-02-12', 'CG')"));
    Execute(QStringLiteral("INSERT INTO T0230920 (DocEntry, DocIt, CustomerID, ItCase, ItDebit, ItDebitFC, ItCredit, "
                           "ItCreditFC, ItBalance, ItBalanceFC) VALUES (93, 1, 3, 11, 0, 0, 7, 7, 2, 2), "
                           "(95, 1, 3, 12, 0, 0, 10, 10, 10, 10)"));
    Execute(QStringLiteral("INSERT INTO T0220900 (DocEntry, ObjType, DocNum, DocDate, DocStatus) VALUES "
                           "(94, 2209, 'WP2', '2026-02-11', 'AC')"));
    Execute(QStringLiteral("INSERT INTO T0220920 (DocEntry, DocIt, CustomerID, ItCase, ItDebit, ItDebitFC, ItCredit, "
                           "ItCreditFC, ItBalance, ItBalanceFC) VALUES (94, 1, 3, 13, 4.25, 4.25, 0, 0, 1, 1), "
                           "(94, 2, 3, 15, 100, 100, 0, 0, 0, 0)"));
    auto form = Statement(3);
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(Values(ds, "DocNum"), QStringList({"", "IV5", "RC7"}));
    EXPECT_EQ(Text(ds, 1, "DocDebit"), QStringLiteral("-4.25"));
    EXPECT_EQ(Text(ds, 1, "DocCredit"), QStringLiteral("-7"));
    EXPECT_EQ(Values(ds, "CustBalance"), QStringList({"2.75", "17.75", "-38.25"}));
    form->ckDocState->click();
    EXPECT_EQ(Text(ds, 1, "DocCredit"), QStringLiteral("-17"));
    EXPECT_EQ(Values(ds, "CustBalance").last(), QStringLiteral("-28.25"));
}

// The customer look-up: one match loads, none is refused, two open the
// picker with the same condition, a quote is doubled; empty clears.
TEST_P(Gathering, CustomerLookUp)
{
    auto form = Statement(0);
    QString error;
    EXPECT_TRUE(form->PartnerEntered(QStringLiteral("C03"), error));
    EXPECT_EQ(form->PartnerID, 3);
    EXPECT_EQ(form->edItemCode->EditText(), QStringLiteral("华南商行"));
    EXPECT_EQ(Values(*form->cdsData, "DocNum"), QStringList({"IV5", "RC7"}));
    EXPECT_FALSE(form->PartnerEntered(QStringLiteral("zz"), error));
    EXPECT_EQ(error, QStringLiteral("输入客户代码错误。"));
    EXPECT_TRUE(form->PartnerEntered(QStringLiteral("奥'凯"), error));
    EXPECT_EQ(form->PartnerID, 2);
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelCustomerForm"), [&](QDialog& d) {
                                         auto& picker = static_cast<TSelCustomerForm&>(d);
                                         EXPECT_EQ(picker.edValue->text(), QStringLiteral("华东"));
                                         EXPECT_TRUE(picker.WhereText.contains(QStringLiteral("CustName LIKE '%华东%'")));
                                         EXPECT_FALSE(picker.ckOpen->isChecked());
                                         d.reject();
                                     }}};
        EXPECT_TRUE(form->PartnerEntered(QStringLiteral("华东"), error));
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(form->edItemCode->EditText(), QString());
    EXPECT_TRUE(form->PartnerEntered(QString(), error));
    EXPECT_EQ(form->PartnerID, -1);
}

// Another module opens the statement by "S039" with a packet of customer
// and dates, as the balance table sends it.
TEST_P(Gathering, OpenedWithAPacket)
{
    env->modules << tallytest::ModuleRow{QStringLiteral("S039"), QStringLiteral("salesplus.dll"),
                                         QStringLiteral("TSalGatheringCheckBForm")};
    ClientDataSet packet;
    packet.AddField(QStringLiteral("CustomerID"), platform::FieldType::Integer);
    packet.AddField(QStringLiteral("CustName"), platform::FieldType::String, 100);
    packet.AddField(QStringLiteral("BeginDate"), platform::FieldType::DateTime);
    packet.AddField(QStringLiteral("EndDate"), platform::FieldType::DateTime);
    packet.CreateDataSet();
    packet.AppendRecord({Variant(1), Variant(QStringLiteral("华东贸易")),
                         Variant(platform::DateTime::FromDate(QDate(2026, 3, 1))),
                         Variant(platform::DateTime::FromDate(QDate(2026, 3, 31)))});
    const int handle = env->Open(QStringLiteral("S039"), 0, QStringLiteral("O"), QStringLiteral("Params"),
                                 Variant(packet.XMLData()));
    ASSERT_GT(handle, 0);
    auto* form = static_cast<TSalGatheringCheckBForm*>(env->Form(handle));
    EXPECT_EQ(form->PartnerID, 1);
    EXPECT_EQ(form->edItemCode->EditText(), QStringLiteral("华东贸易"));
    EXPECT_EQ(form->DateFrame->BeginDate(), QDate(2026, 3, 1));
    form->LoadData(true);
    EXPECT_EQ(Values(*form->cdsData, "CustBalance").last(), QStringLiteral("316.8"));
}

// A batch that fails raises the server's error and leaves no statement.
TEST_P(Gathering, FailingBatchRaisesItsError)
{
    auto form = Statement();
    platform::remote::ServerConnection* server = QXDllExport::AppServer;
    form->SetBatchRunner(std::make_unique<BookBatch::BatchRunner>(
        [server](const QString& batch) {
            const QString broken = QString(batch).replace(QStringLiteral("FROM T0811300"), QStringLiteral("FROM T0811399"));
            try {
                server->Call(QStringLiteral("ExecuteBatch"), {Variant(broken)});
            } catch (const platform::Error&) {
                // The failure is the session's last error.
            }
        },
        [] { return QXDllExport::GetServerErrorText(); }));
    QString error;
    try {
        form->LoadData(true);
    } catch (const platform::Error& e) {
        error = e.Message();
    }
    EXPECT_TRUE(error.contains(QStringLiteral("T0811399"), Qt::CaseInsensitive)) << error.toStdString();
    EXPECT_FALSE(form->cdsData->Active());
}

// Rights: without 8139 the statement is empty; a batch of its own reading
// the receipt tables under an access filter on receipts is refused.
TEST_P(Gathering, Rights)
{
    LogIn(1, 8139);
    auto form = Statement();
    EXPECT_TRUE(!form->cdsData->Active() || form->cdsData->IsEmpty());

    Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName, DataObject) VALUES (9398, '收款筛选', 'QX_SAlGeneralForGathering')"));
    Execute(QStringLiteral("UPDATE T0010010 SET UserDocID = 11 WHERE UserID = (SELECT MAX(UserID) FROM T0010010 WHERE UserGroup = %1)")
                .arg(tallytest::PluginFixture::UserGroup));
    Execute(QStringLiteral("INSERT INTO T0010031 (UserDocID, ObjType, AcceWhere) VALUES (11, 9398, 'DocEntry = 71')"));
    LogIn(1);
    QString refusal;
    try {
        QXDllExport::AppServer->Call(QStringLiteral("ExecuteBatch"),
                                     {Variant(QStringLiteral("SELECT DocEntry INTO #TSteal FROM T0230200"))});
        refusal = QXDllExport::GetServerErrorText();
    } catch (const platform::Error& e) {
        refusal = e.Message();
    }
    EXPECT_FALSE(refusal.isEmpty()) << "the receipts' access filter keeps a raw batch out";
}

FOLLOWUP_BACKENDS(Gathering);

} // namespace
