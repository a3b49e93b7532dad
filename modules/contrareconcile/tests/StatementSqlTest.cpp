// The current-account statement's server side on SQLite and PostgreSQL, on
// the check-item ledger of ItemLedgerSeed.h (supplier 7 on the credit
// account 2202, opening −10 000 at the start period 2): the lines of
// QX_FinGLComeGoList under the statement's condition (cancelled vouchers
// and drafts left out, one item, one currency), the opening batch for a
// begin period at, after and a year after the current one, with and
// without unposted vouchers, and typed codes with quotes.

#include "modules/contrareconcile/FinGLComeGoListSql.h"
#include "ledger/tests/ItemLedgerSeed.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/ProviderReads.h"

#include <gtest/gtest.h>

using namespace tallytest;
using platform::Decimal;
using platform::Variant;

namespace {

struct Cond {
    int begin = 3, end = 3;
    int acct = 2202;
    const char* itemType = "S";
    int itemID = 7;
    const char* itemCode = "S07";
    const char* ftCode = "";
    const char* project = "";
    const char* curr = "RMB";
    bool dueTag = true;   // unposted vouchers count
};

std::unique_ptr<platform::ClientDataSet> Where(const Cond& c)
{
    auto where = std::make_unique<platform::ClientDataSet>();
    auto& defs = where->GetFieldDefs();
    for (const char* name : {"BeginPeriodID", "EndPeriodID", "BeginAcctType", "ItemID"})
        defs.Add(QLatin1String(name), platform::FieldType::Integer);
    for (const char* name : {"BeginLevelCode", "BeginAcctCode", "CurrCode", "ItemType", "ItemCode", "ItemFTCode", "Project"})
        defs.Add(QLatin1String(name), platform::FieldType::WideString, 64);
    defs.Add(QStringLiteral("DueTag"), platform::FieldType::Boolean);
    defs.Add(QStringLiteral("IsOffsetting"), platform::FieldType::Boolean);
    where->CreateDataSet();
    where->Append();
    const ledgertest::Account* a = ledgertest::LedgerBook::Find(c.acct);
    where->FieldByName(QStringLiteral("BeginPeriodID")).SetAsInteger(c.begin);
    where->FieldByName(QStringLiteral("EndPeriodID")).SetAsInteger(c.end);
    where->FieldByName(QStringLiteral("BeginAcctType")).SetAsInteger(a ? a->type : 0);
    where->FieldByName(QStringLiteral("BeginLevelCode")).SetAsString(a ? QLatin1String(a->levelCode) : QString());
    where->FieldByName(QStringLiteral("BeginAcctCode")).SetAsString(a ? QLatin1String(a->code) : QString());
    where->FieldByName(QStringLiteral("CurrCode")).SetAsString(QLatin1String(c.curr));
    where->FieldByName(QStringLiteral("ItemType")).SetAsString(QLatin1String(c.itemType));
    if (c.itemID)
        where->FieldByName(QStringLiteral("ItemID")).SetAsInteger(c.itemID);
    where->FieldByName(QStringLiteral("ItemCode")).SetAsString(QString::fromUtf8(c.itemCode));
    where->FieldByName(QStringLiteral("ItemFTCode")).SetAsString(QString::fromUtf8(c.ftCode));
    where->FieldByName(QStringLiteral("Project")).SetAsString(QString::fromUtf8(c.project));
    where->FieldByName(QStringLiteral("DueTag")).SetAsBoolean(c.dueTag);
    where->FieldByName(QStringLiteral("IsOffsetting")).SetAsBoolean(false);
    where->Post();
    return where;
}

Decimal D(const char* text) { return *Decimal::FromString(QString::fromLatin1(text)); }

// The amounts of one column as shortest texts ("" for null).
QStringList Amounts(const platform::DataPacket& packet, const char* name)
{
    QStringList out;
    const int index = packet.FieldIndex(QLatin1String(name));
    EXPECT_GE(index, 0) << name;
    for (const platform::PacketRow& row : packet.rows)
        out << (index < 0 || row.Value(index).IsEmpty() ? QString() : Decimal::FromVariant(row.Value(index)).ToString());
    return out;
}

TEST(StatementCondition, ItemConditionsQuoteTheirCodes)
{
    struct Row {
        Cond c;
        const char* expected;
    };
    const Row rows[] = {
        {{.itemType = "S", .itemID = 7}, "AND ISNULL(SupplierID,0) = 7"},
        {{.itemType = "C", .itemID = 0, .itemCode = "A'1"}, "AND CAST(ISNULL(CustomerID,0) AS nvarchar(20)) = 'A''1'"},
        {{.itemType = "E", .itemID = 0, .itemCode = ""}, "AND ISNULL(EmpID,0) <> 0"},
        {{.itemType = "W", .itemID = 0, .itemCode = "W'1", .ftCode = "F1"},
         "AND ISNULL(WHCode,'') = 'W''1' AND ISNULL(FTCode,'') = 'F1'"},
        {{.itemType = "W", .itemID = 0, .itemCode = ""}, "AND ISNULL(WHCode,'') <> ''"},
        {{.itemType = "SO", .itemID = 0, .itemCode = "SO1"}, "AND ISNULL(SOCode,'') = 'SO1'"},
        {{.itemType = "PJ", .itemID = 0, .itemCode = "x", .project = "50'1"}, "AND ISNULL(Project,'') = '50''1'"},
        {{.itemType = "PJ", .itemID = 0, .itemCode = "x"}, "AND ISNULL(Project,'') <> ''"},
        {{.itemType = "", .itemID = 7}, ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ComeGoStatementSql::ItemCondition(*Where(r.c)), QString::fromUtf8(r.expected)) << r.c.itemType;

    // The list: the ledger's period, subtree, currency and posting
    // condition, drafts only when the system made them, the item's column.
    const QString high(QChar(0xFFFF));
    EXPECT_EQ(ComeGoStatementSql::ListWhere(*Where({.begin = 3, .end = 5, .itemType = "PJ", .itemCode = "P'J",
                                                    .curr = "U'S", .dueTag = false})),
              QStringLiteral("PeriodID >= 3 AND PeriodID <= 5 AND AcctType = 2 AND AcctLevelCode >= '2.01.' AND "
                             "AcctLevelCode < '2.01.%1' AND AcctLevelCode Like '2.01.%' AND ItCur = 'U''S' AND "
                             "DueTag = 1 AND (ISNULL(DocStatus, '') <> 'CG' OR AutoTag = 'Y') AND "
                             "ISNULL(Project,'') = 'P''J'")
                  .arg(high));
    EXPECT_TRUE(ComeGoStatementSql::ListWhere(*Where({.curr = "ALLCUR"})).endsWith(QStringLiteral(
        "Like '2.01.%' AND (ISNULL(DocStatus, '') <> 'CG' OR AutoTag = 'Y') AND SupplierID = 7")));
    EXPECT_TRUE(ComeGoStatementSql::ListWhere(*Where({.itemID = 0})).endsWith(QStringLiteral("AND ISNULL(SupplierID,0) = 0")));

    // Codes are filled last and in one pass: a code that reads like a
    // placeholder stays as typed.
    const QString text = ComeGoStatementSql::OpeningText(
        *Where({.itemType = "W", .itemID = 0, .itemCode = "@DueWhere'", .ftCode = "@PeriodID", .dueTag = false}));
    EXPECT_TRUE(text.startsWith(QStringLiteral("-- rights: 2042\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("ISNULL(WHCode,'') = '@DueWhere''' AND ISNULL(FTCode,'') = '@PeriodID'")));
    EXPECT_TRUE(text.contains(QStringLiteral("TD.PeriodID < 3 AND")));
    EXPECT_TRUE(text.contains(QStringLiteral("AutoTag = 'Y') AND TD.DueTag = 1")));
}

class StatementSql : public ledgertest::LedgerBookTest {
protected:
    void SetUp() override
    {
        LedgerBookTest::SetUp();
        if (IsSkipped())
            return;
        ledgertest::SeedItems(*book);
        // Every saved voucher approved but 14601, which stays a draft.
        Db().Execute(QStringLiteral("UPDATE T0210100 SET DocStatus = 'AC' WHERE DocStatus = 'CG' AND DocEntry <> 14601"));
        initBalance.SetRemoteServer(session.get());
        initBalance.SetProviderName(QStringLiteral("QX_FINAcctCBalance"));
    }

    BookBatch::BatchRunner Runner()
    {
        return BookBatch::BatchRunner(
            [this](const QString& batch) { Result(*session, QStringLiteral("ExecuteBatch"), {Variant(batch)}); },
            [this] { return Result(*session, QStringLiteral("GetLastErrorInfo")).ToString(); });
    }

    ComeGoStatementRows::Opening Opening(const Cond& c)
    {
        BookBatch::BatchRunner runner = Runner();
        return ComeGoStatementSql::FetchOpening(runner, initBalance, *Where(c));
    }

    platform::DataPacket Lines(const Cond& c)
    {
        return Records(*session, QStringLiteral("QX_FinGLComeGoList"),
                       QStringLiteral("WHERE %1 ORDER BY PeriodID, DocDate, DocTaxDate, DocEntry, ItNum, RowID")
                           .arg(ComeGoStatementSql::ListWhere(*Where(c))));
    }

    platform::ClientDataSet initBalance;
};

TEST_P(StatementSql, LinesOfOneItemWithoutCancelledOrDraftVouchers)
{
    const platform::DataPacket all = Lines({.begin = 2, .end = 14});
    // 2603 is cancelled, 14601 a draft; 3601 carries the supplier and a project.
    EXPECT_EQ(Column(all, QStringLiteral("DocEntry")),
              (QStringList{"2601", "3601", "12601", "13602"}));
    EXPECT_EQ(Amounts(all, "ItCredit"), (QStringList{"500", "300", "", "80"}));
    EXPECT_EQ(Amounts(all, "ItDebit"), (QStringList{"", "", "1000", ""}));
    EXPECT_EQ(Column(all, QStringLiteral("AcctDC")), (QStringList{"C", "C", "C", "C"}));
    EXPECT_EQ(Column(all, QStringLiteral("RowID")).first(), QStringLiteral("2601.2"));
    EXPECT_EQ(FieldNames(all).join(u','),
              QStringLiteral("RowID,ObjType,DocEntry,BaseType,BaseEntry,PeriodID,PeriodNo,PeriodName,DocDate,DocTaxDate,"
                             "DocSNum,ItNum,ItExExplanation,ItDesc,ItCur,ExchRate,ItDebit,ItCredit,ItDebitFC,ItCreditFC,"
                             "ItTotalFC,AcctDC,ItBalance,ItBalanceFC,DeciDigit,FormatStr,ItAcctCode,DocStatus,AutoTag,"
                             "DueTag,AcctType,AcctLevelCode,SupplierID,CustomerID,DeptID,EmpID,PartID,WHCode,OGCode,"
                             "SOCode,POCode,Project"));
    EXPECT_EQ(Column(Lines({.begin = 2, .end = 14, .itemID = 8}), QStringLiteral("DocEntry")),
              (QStringList{"2602", "5601", "13601"}));
    EXPECT_TRUE(Lines({.begin = 2, .end = 14, .curr = "USD"}).rows.empty());
    // Nothing is posted: posted only leaves nothing.
    EXPECT_TRUE(Lines({.begin = 2, .end = 14, .dueTag = false}).rows.empty());
    // A project typed with a quote is a literal.
    EXPECT_TRUE(Lines({.begin = 2, .end = 14, .itemType = "PJ", .itemID = 0, .itemCode = "50'2"}).rows.empty());
    EXPECT_EQ(Lines({.begin = 2, .end = 14, .itemType = "PJ", .itemID = 0, .itemCode = "502"}).rows.size(), 1);
}

TEST_P(StatementSql, OpeningAtAfterAndAYearAfterTheCurrentPeriod)
{
    ASSERT_EQ(book->Now(), 2);
    struct Row {
        Cond c;
        const char* value;
        const char* yearDebit;
        const char* yearCredit;
    };
    const Row rows[] = {
        // The current period: its balance rows.
        {{.begin = 2}, "-10000", "0", "0"},
        // One later: period 2's approved line (2601, credit 500) added.
        {{.begin = 3}, "-10500", "0", "500"},
        // Posted only: nothing more.
        {{.begin = 3, .dueTag = false}, "-10000", "0", "0"},
        // The next year: 2026's lines in the balance, its year sums start over.
        {{.begin = 13}, "-9800", "0", "0"},
        // In 2027 after its first period: the year's lines before the begin.
        {{.begin = 14}, "-9880", "0", "80"},
        // An item with no balance row (customer 21): the lines alone.
        {{.begin = 4, .acct = 11220102, .itemType = "C", .itemID = 21}, "300", "300", "0"},
        {{.begin = 13, .curr = "ALLCUR"}, "-9800", "0", "0"},
        {{.begin = 3, .curr = "USD"}, "0", "0", "0"},
        // A typed code with a quote matches nothing and breaks nothing.
        {{.begin = 3, .itemType = "W", .itemID = 0, .itemCode = "W'1", .ftCode = "F'1"}, "0", "0", "0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(QStringLiteral("begin %1, item %2, %3%4")
                         .arg(r.c.begin)
                         .arg(r.c.itemID)
                         .arg(QLatin1String(r.c.curr), r.c.dueTag ? QString() : QStringLiteral(", posted only"))
                         .toStdString());
        const ComeGoStatementRows::Opening o = Opening(r.c);
        EXPECT_TRUE(o.found);
        EXPECT_EQ(o.value, D(r.value)) << qPrintable(o.value.ToString());
        EXPECT_EQ(o.yearDebit, D(r.yearDebit)) << qPrintable(o.yearDebit.ToString());
        EXPECT_EQ(o.yearCredit, D(r.yearCredit)) << qPrintable(o.yearCredit.ToString());
    }
    // The table is dropped after the read.
    Result(*session, QStringLiteral("ExecuteBatch"), {Variant(QStringLiteral("SELECT COUNT(*) FROM #TAcctCBalance"))});
    EXPECT_NE(Result(*session, QStringLiteral("GetLastErrorInfo")).ToString(), QString());
}

TEST_P(StatementSql, AClosedBeginPeriodReadsItsOwnBalanceRows)
{
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    // Period 12's own rows: the opening before it and the year before it.
    const ComeGoStatementRows::Opening o = Opening({.begin = 12});
    EXPECT_EQ(o.value, D("-10800"));
    EXPECT_EQ(o.yearDebit, D("0"));
    EXPECT_EQ(o.yearCredit, D("800"));
    const ComeGoStatementRows::Opening n = Opening({.begin = 13, .dueTag = false});
    EXPECT_EQ(n.value, D("-9800"));
    EXPECT_EQ(n.yearCredit, D("0"));
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementSql, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
