// The receivables twins on both backends, by what they name apart from the
// payables side: the customer balance table's closing (opening + debit -
// credit), the receipts as credit, the opening deliveries taken when their
// open amount is negative too, ckFS testing the FC movements; the summary's
// double-click from any row (a total sends an empty customer: the detail
// covers every customer).

#include "modules/salesarchive/SalArchiveForms.h"
#include "modules/querykit/tests/GroupQueryHelpers.h"
#include "modules/querykit/tests/QueryListFixture.h"
#include "modules/recordkit/tests/RecordReportKit.h"

#include "framework/common/pickers/DateifFrame.h"
#include "platform/core/Decimal.h"

#include <QCheckBox>
#include <QDir>
#include <QLayout>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using platform::ClientDataSet;
using platform::Variant;
using querykittest::Values;

// Handed as one range to the ListFixture constructor below; a report type tested here has to be in
// this list.
inline constexpr int SalesTypes[] = {8131, 8132, 8140};

// Every expected amount in the tests is worked out from the rows in Seed, so a changed row there
// changes the figures further down.
class SalArchive : public querykittest::ListFixture {
protected:
    SalArchive() : ListFixture({std::begin(SalesTypes), std::end(SalesTypes)}) {}
    void Seed() override
    {
        Execute(QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (1, 'K01', '华南商贸'), "
                               "(2, 'K02', '北方百货')"));
        // Against the June range used below, SI01 (May) can only count in the opening, while SI02
        // and SI03 are movements. SI02 has 10 of its 30 already gathered, which gives a credit
        // without any receipt document.
        Execute(QStringLiteral(
            "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCur, DocRate, "
            "DocTotal, DocTotalFC, AcctGathering, AcctGatheringFC, DocBalance, DocBalanceFC) VALUES "
            "(1, 8103, 'SI01', '2026-05-10', 'AC', 1, 'K01', 'RMB', 1, 50, 50, 0, 0, 50, 50), "
            "(2, 8103, 'SI02', '2026-06-10', 'AC', 1, 'K01', 'RMB', 1, 30, 30, 10, 10, 20, 20), "
            "(3, 8103, 'SI03', '2026-06-20', 'AC', 2, 'K02', 'RMB', 1, 12, 12, 0, 0, 12, 12)"));
        // The receipt header names no customer; the party and the 5 received stand on its line,
        // inserted next.
        Execute(QStringLiteral("INSERT INTO T0230200 (DocEntry, ObjType, DocNum, DocDate, DocStatus) VALUES "
                               "(11, 2302, 'RA11', '2026-06-15', 'AC')"));
        Execute(QStringLiteral("INSERT INTO T0230220 (DocEntry, DocIt, CustomerID, ItTotal, ItTotalFC, ItBalance, ItBalanceFC) "
                               "VALUES (11, 1, 1, 5, 5, 0, 0)"));
        // Dated in May with an open amount of -3, so it lowers customer 1's opening balance from
        // 50 to 47.
        Execute(QStringLiteral("INSERT INTO T0810200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, "
                               "DocCur, DocRate, DocTotal, DocTotalFC, OpenDlvBalance, DocBalance, DocBalanceFC) VALUES "
                               "(21, 8102, 'SD21', '2026-05-05', 'AC', 1, 'K01', 'RMB', 1, -3, -3, -3, 0, 0)"));
    }
    void SetUp() override
    {
        ListFixture::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it has to be tested here
        // before env is dereferenced.
        if (IsSkipped())
            return;
        kit = std::make_unique<recordkittest::Kit>(*env);
    }
    template <class Form>
    std::unique_ptr<Form> Report()
    {
        return kit->Report<Form, TSalDaysIfDBFrame>();
    }
    // A null amount gives an empty text and so stays distinct from a stored 0; other values are
    // rounded to 2 places, so one expected text serves both backends.
    static QString Money(ClientDataSet& ds, const char* field)
    {
        const platform::Field& f = ds.FieldByName(QLatin1String(field));
        return f.IsNull() ? QString() : platform::Decimal::FromVariant(f.Value()).Round(2).ToString();
    }

    // Its opened list records the modules a form asks for: the tests read the module code at index
    // 0 and the parameter packet at index 3.
    std::unique_ptr<recordkittest::Kit> kit;
};

TEST_P(SalArchive, CustomerBalanceTable)
{
    auto form = querykittest::Prepared<TSalCustBalanceBForm>();
    form->DateFrame->SetDates(QDate(2026, 6, 1), QDate(2026, 6, 30));
    form->LoadData(true);
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(Values(ds, "CustCode"), (QStringList{"K01", "K02"}));
    ds.First();
    // Opening 50 - 3 (the negative open delivery counts before the range);
    // debit 30; credit 10 gathered on the invoice + 5 received; closing
    // opening + debit - credit.
    EXPECT_EQ((QStringList{Money(ds, "InitBalance"), Money(ds, "DocDebit"), Money(ds, "DocCredit"), Money(ds, "CustBalance")}),
              (QStringList{"47", "30", "15", "62"}));
    // Without open deliveries the -3 drops out of the opening: 50 + 30 - 15 = 65.
    form->ckDlv->setChecked(false);
    form->LoadData(true);
    ds.First();
    EXPECT_EQ(Money(ds, "CustBalance"), QStringLiteral("65"));
    // The cursor is still on K01 from First() above, which is why the statement's packet must name
    // customer 1.
    form->UpdateState();
    form->ShowStatement();
    ASSERT_EQ(kit->opened.size(), 1);
    EXPECT_EQ(kit->opened[0][0], QStringLiteral("S039"));
    ClientDataSet packet;
    packet.SetXMLData(kit->opened[0][3]);
    packet.First();
    EXPECT_EQ(packet.FieldByName(QStringLiteral("CustomerID")).AsInteger(), 1);
    EXPECT_EQ(packet.FieldByName(QStringLiteral("CustName")).AsString(), QStringLiteral("华南商贸"));
}

TEST_P(SalArchive, SummaryDrillsFromAnyRow)
{
    auto summary = Report<TSalGeneralDaysBForm>();
    // Two rows without a customer code follow the customers; the first of them, record 3, is the
    // total.
    EXPECT_EQ(Values(*summary->cdsData, "CustCode"), (QStringList{"K01", "K02", "", ""}));
    summary->cdsData->SetRecNo(3);   // the total
    summary->UpdateState();
    // The button is off on a total, yet ShowCurrent(true), the double-click's way, still opens the
    // detail.
    EXPECT_FALSE(summary->btnShow->isEnabled());
    summary->ShowCurrent(true);
    ASSERT_EQ(kit->opened.size(), 1);
    EXPECT_EQ(kit->opened[0].mid(0, 3), (QStringList{"S012", "O:SAL", "SAL"}));
    auto detail = Report<TSalDetailDaysBForm>();
    // The recorded packet is fed to a fresh detail form, so the test covers what the summary sends
    // as well as how the detail reads it.
    detail->SetModuleParams(QStringLiteral("O:SAL"), QStringLiteral("SAL"), Variant(kit->opened[0][3]));
    QStringList docs = Values(*detail->cdsData, "DocNum");   // one party's documents in no set order
    docs.sort();
    // Sorting puts the two rows without a document number first. The three invoices of both
    // customers appear, but neither the delivery SD21 nor the receipt RA11.
    EXPECT_EQ(docs, (QStringList{"", "", "SI01", "SI02", "SI03"}));
}

QUERYLIST_BACKENDS(SalArchive);

} // namespace
