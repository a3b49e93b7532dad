// The system data of voucher templates (object type 2102): the registry rows
// of a new account set, the header and line providers written the way the
// template module saves (inside the document hooks), and the unique voucher
// word and number that holds when two sessions save the same typed number.

#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Field.h"
#include "testing/ProviderReads.h"
#include "testing/TestServer.h"

#include <gtest/gtest.h>

using namespace tallytest;
using platform::ClientDataSet;
using platform::DataPacket;
using platform::DateTime;
using platform::remote::ServerConnection;

namespace {

// Checks what an account set holds and enforces for voucher templates, from the side of a client
// session. The fixture starts a test server with one set, demo, and the tests reach that set in
// two ways: Set() runs SQL straight on the tables, while a logged-in connection goes through the
// providers and server methods. Rows to be saved are built in client datasets by Opened and
// NewHeader and stay there until ApplyUpdates sends them. One test reads the registry data, one
// saves a header and its lines in a transaction, and one lets two sessions collide on a number.
class VTempletData : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        // A skip in SetUp returns at once and keeps the test body from running, so server may stay
        // null in that case.
        if (GetParam() == Backend::PostgreSQL && PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        server = std::make_unique<TestServer>(GetParam());
        server->AddAccountSet(QStringLiteral("demo"));
    }
    AccountSetDb& Set() { return server->Set(QStringLiteral("demo")); }
    // Uses EXPECT_EQ because the ASSERT macros return without a value and do not compile in a
    // function that returns one. After a failed log-in the caller still gets the connection, and
    // the test is marked as failed.
    std::unique_ptr<ServerConnection> LoggedIn()
    {
        auto connection = server->Connect(ConnectionKind::Local);
        EXPECT_EQ(server->Login(*connection, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
        return connection;
    }
    // The server, provider and command text are set before Open, which fetches with them. The
    // dataset gets only the connection's address and needs it again in ApplyUpdates, so the tests
    // declare the connection first; locals are destroyed in reverse order.
    static std::unique_ptr<ClientDataSet> Opened(ServerConnection& connection, const char* provider,
                                                 const QString& commandText)
    {
        auto ds = std::make_unique<ClientDataSet>();
        ds->SetRemoteServer(&connection);
        ds->SetProviderName(QLatin1String(provider));
        ds->SetCommandText(commandText);
        ds->Open();
        return ds;
    }
    // A new draft header of voucher word 1 with the given number.
    static void NewHeader(ClientDataSet& header, int docEntry, const char* docNum)
    {
        header.Append();
        header.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(docEntry);
        header.FieldByName(QStringLiteral("ObjType")).SetAsInteger(2102);
        header.FieldByName(QStringLiteral("NumCa")).SetAsInteger(1);
        header.FieldByName(QStringLiteral("DocNum")).SetAsString(QLatin1String(docNum));
        header.FieldByName(QStringLiteral("HandWrtten")).SetAsBoolean(true);
        header.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CG"));
        header.FieldByName(QStringLiteral("StatusDesc")).SetAsString(QStringLiteral("草稿"));
        // One of the two types a new set holds: 02 is 定期模板, as ANewSetHoldsTheTemplatesRows reads
        // it.
        header.FieldByName(QStringLiteral("DocType")).SetAsString(QStringLiteral("02"));
        // Post ends the edit in the client dataset only. The table sees the row when the test
        // calls ApplyUpdates.
        header.Post();
    }
    std::unique_ptr<TestServer> server;
};

// A new set knows the template type: its object row, numbering per voucher
// word, ids over the header table, the two template types, and the lists the
// template module opens with.
TEST_P(VTempletData, ANewSetHoldsTheTemplatesRows)
{
    auto connection = LoggedIn();
    const DataPacket type = Records(*connection, QStringLiteral("QX_BMListObjType"), QStringLiteral("WHERE ObjType = 2102"));
    for (auto [column, value] : {std::pair{"ObjCode", "FAVT"}, std::pair{"ObjName", "凭证模板"},
                                 std::pair{"DataObject", "QX_FINDocVTemplet"}, std::pair{"DocTag", "1"}})
        EXPECT_EQ(Column(type, QLatin1String(column)), QStringList{QString::fromUtf8(value)}) << column;

    // One running count per word, whatever the date.
    EXPECT_EQ(Column(Records(*connection, QStringLiteral("QX_BMListNumCa"), QStringLiteral("WHERE ObjType = 2102")),
                     QStringLiteral("NumDesc")),
              QStringList{QStringLiteral("记")});
    // Both calls ask for the same object type and word, and the first one uses up 0001. A count
    // kept per year or per period would start again at 0001 for 2027; the expected 0002 shows that
    // it runs on.
    for (const QDate date : {QDate(2026, 3, 5), QDate(2027, 1, 1)})
        EXPECT_EQ(Result(*connection, QStringLiteral("GetDocNum"),
                         {Variant(2102), Variant(1), Variant(1), Variant(DateTime::FromDate(date))})
                      .ToString(),
                  date.year() == 2026 ? QStringLiteral("0001") : QStringLiteral("0002"));

    EXPECT_EQ(Result(*connection, QStringLiteral("GetEntityID"), {Variant("2102"), Variant(0)}).ToInt(), 10000);
    // Stored past the id hand-out, directly by SQL. The next id must then follow the highest
    // stored DocEntry, 10400 + 1 = 10401, and not the 10000 handed out before.
    Set().Execute(QStringLiteral("INSERT INTO T0210200 (DocEntry, NumCa, DocNum, DocStatus) VALUES (10400, 1, '0400', 'CG')"));
    EXPECT_EQ(Result(*connection, QStringLiteral("GetEntityID"), {Variant("2102"), Variant(0)}).ToInt(), 10401);

    const DataPacket types = Records(*connection, QStringLiteral("QX_BMListDocType"),
                                     QStringLiteral("WHERE ObjType = 2102 ORDER BY DocType"));
    EXPECT_EQ(Column(types, QStringLiteral("DocType")), (QStringList{"01", "02"}));
    EXPECT_EQ(Column(types, QStringLiteral("DocDesc")), (QStringList{"比例模板", "定期模板"}));

    // The voucher words with their six rules (the default word has none).
    const DataPacket words = Records(*connection, QStringLiteral("QX_DMPZZ"), QStringLiteral("WHERE 1=1 ORDER BY NumCa "));
    EXPECT_EQ(Column(words, QStringLiteral("CaptionDesc")), QStringList{QStringLiteral("记")});
    for (const char* rule : {"InDebit", "InCredit", "InDebitOrCredit", "OutDebit", "OutCredit", "OutDebitOrCredit"})
        EXPECT_EQ(Column(words, QLatin1String(rule)), QStringList{QString()}) << rule;

    // The template classes are level group 21; cost rules open empty.
    Set().Execute(QStringLiteral("INSERT INTO T0110100 (ID, GroupID, Code, Name, FullName, LevelCode, PLevelCode) "
                                 "VALUES ('c1', 21, '01', '月末', '月末', '01.', '')"));
    // Same code and level code as the row before, but in group 10, so only the GroupID condition
    // can keep it out of the result.
    Set().Execute(QStringLiteral("INSERT INTO T0110100 (ID, GroupID, Code, Name, FullName, LevelCode, PLevelCode) "
                                 "VALUES ('d1', 10, '01', '华东', '华东', '01.', '')"));
    EXPECT_EQ(Column(Records(*connection, QStringLiteral("QX_DMLevel"), QStringLiteral("WHERE GroupID = 21")),
                     QStringLiteral("FullName")),
              QStringList{QStringLiteral("月末")});
    Set().Execute(QStringLiteral("INSERT INTO T0102015 (CostRulesID, CostRulesCode, CostRulesName) VALUES (3, '01', '按工时')"));
    EXPECT_EQ(Column(Records(*connection, QStringLiteral("QX_FINCostRules"), QStringLiteral("WHERE 1=1")),
                     QStringLiteral("CostRulesName")),
              QStringList{QStringLiteral("按工时")});
}

// A template saved as the bill base saves it (one transaction between the
// 2102 hooks, which accept) reads back with its recurrence, exact sums and
// line columns; the lines provider adds the account's level code and the
// line's base amount.
TEST_P(VTempletData, ATemplateSavedBetweenItsHooksReadsBack)
{
    // The template lines below point to AcctID 4. The lines provider takes their LevelCode from
    // this row, so without it the 5.01. expected at the end could not appear.
    Set().Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, "
                                 "PLevelCode, FullName, IsNode) VALUES (4, '6601', '销售费用', 5, 1, '5.01.', '5.', "
                                 "'销售费用', 1)"));
    auto connection = LoggedIn();
    // No row has DocEntry -1, so both datasets open empty but with their columns, ready for
    // Append.
    auto header = Opened(*connection, "QX_FINDocVTemplet", QStringLiteral("WHERE DocEntry = -1"));
    auto lines = Opened(*connection, "QX_FINDocVTempletIt", QStringLiteral("WHERE DocEntry = -1"));
    NewHeader(*header, 10000, "0001");
    // NewHeader has already posted the record, so it must be put back into edit state before more
    // fields can be set. Nothing has been applied yet.
    header->Edit();
    header->FieldByName(QStringLiteral("Frequency")).SetAsString(QStringLiteral("M"));
    header->FieldByName(QStringLiteral("FrequencyValue")).SetAsInteger(26);
    header->FieldByName(QStringLiteral("NextDate")).SetAsDateTime(DateTime::FromDate(QDate(2026, 4, 26)));
    // Amounts are handed over as text to stay decimal. In binary floating point 0.1 + 0.2 gives
    // 0.30000000000000004, which is not the 0.3 checked after the save.
    header->FieldByName(QStringLiteral("DocDebit")).SetAsString(QStringLiteral("0.3"));
    header->FieldByName(QStringLiteral("DocCredit")).SetAsString(QStringLiteral("0.3"));
    header->Post();
    struct Line {
        int docIt;
        const char* debit;
        const char* credit;
        int offsetting;
    };
    for (const Line& l : {Line{1, "0.1", "0", 0}, Line{2, "0.2", "0", 0}, Line{3, "0", "0.3", 1}}) {
        lines->Append();
        lines->FieldByName(QStringLiteral("DocEntry")).SetAsInteger(10000);
        lines->FieldByName(QStringLiteral("DocIt")).SetAsInteger(l.docIt);
        lines->FieldByName(QStringLiteral("ItNum")).SetAsInteger(l.docIt);
        lines->FieldByName(QStringLiteral("ItAcctID")).SetAsInteger(4);
        lines->FieldByName(QStringLiteral("ItDebit")).SetAsString(QLatin1String(l.debit));
        lines->FieldByName(QStringLiteral("ItCredit")).SetAsString(QLatin1String(l.credit));
        lines->FieldByName(QStringLiteral("TaxID")).SetAsInteger(2);
        // The field is left unset for 0, so that it reads back as empty text and not as "0".
        if (l.offsetting)
            lines->FieldByName(QStringLiteral("OffsettingDocIt")).SetAsInteger(l.offsetting);
        lines->Post();
    }

    Result(*connection, QStringLiteral("BeginTrans"));
    // The empty entry stands for the moment between the two hooks at which the datasets are
    // applied, header first. The transaction, the hooks and both applies use one connection, which
    // makes them a single unit.
    for (const char* hook : {"DocBeforeUpdates", "", "DocAfterUpdates"}) {
        if (!*hook) {
            ASSERT_EQ(header->ApplyUpdates(0), 0);
            ASSERT_EQ(lines->ApplyUpdates(0), 0);
            continue;
        }
        // The arguments need a variable of their own, because the fourth is read after the call:
        // it carries the hook's message, and an empty text means that the hook accepts the save.
        VariantArray args{Variant(2102), Variant(10000), Variant(0), Variant(QString())};
        connection->Call(QLatin1String(hook), args, {0, 1, 2, 3});
        EXPECT_EQ(args[3].ToString(), QString()) << hook;
    }
    Result(*connection, QStringLiteral("CommitTrans"));

    const DataPacket stored = Records(*connection, QStringLiteral("QX_FINDocVTemplet"), QStringLiteral("WHERE DocEntry = 10000"));
    EXPECT_EQ(Column(stored, QStringLiteral("Frequency")), QStringList{QStringLiteral("M")});
    EXPECT_EQ(Column(stored, QStringLiteral("FrequencyValue")), QStringList{QStringLiteral("26")});
    // Stops the test before rows[0] is read from an empty result.
    ASSERT_EQ(stored.rows.size(), 1u);
    EXPECT_EQ(stored.rows[0].values[stored.FieldIndex(QStringLiteral("NextDate"))].ToDateTime().Date(), QDate(2026, 4, 26));
    for (const char* sum : {"DocDebit", "DocCredit"})
        EXPECT_EQ(platform::Decimal::FromVariant(stored.rows[0].values[stored.FieldIndex(QLatin1String(sum))]).ToString(),
                  QStringLiteral("0.3"))
            << sum;

    const DataPacket read = Records(*connection, QStringLiteral("QX_FINDocVTempletIt"),
                                    QStringLiteral("WHERE DocEntry = 10000 ORDER BY DocIt"));
    EXPECT_EQ(Column(read, QStringLiteral("LevelCode")), (QStringList{"5.01.", "5.01.", "5.01."}));
    EXPECT_EQ(Column(read, QStringLiteral("TaxID")), (QStringList{"2", "2", "2"}));
    EXPECT_EQ(Column(read, QStringLiteral("OffsettingDocIt")), (QStringList{"", "", "1"}));
    QStringList totals;
    for (const platform::PacketRow& row : read.rows)
        totals << platform::Decimal::FromVariant(row.values[read.FieldIndex(QStringLiteral("ItTotal"))]).ToString();
    EXPECT_EQ(totals, (QStringList{"0.1", "0.2", "-0.3"}));
}

// Two sessions save new templates with the same hand-typed voucher word and
// number, each having checked before that the number was free: the unique
// index lets the first in and fails the second's apply, which stores
// nothing; another number still goes in.
TEST_P(VTempletData, TwoSessionsSavingOneTypedNumberOneSucceeds)
{
    auto first = LoggedIn();
    auto second = LoggedIn();
    auto a = Opened(*first, "QX_FINDocVTemplet", QStringLiteral("WHERE DocEntry = -1"));
    auto b = Opened(*second, "QX_FINDocVTemplet", QStringLiteral("WHERE DocEntry = -1"));
    // Both records are complete before either is applied. Their DocEntry values differ, so the
    // shared word and number are the only thing that can clash.
    NewHeader(*a, 10000, "0007");
    NewHeader(*b, 10001, "0007");
    EXPECT_EQ(a->ApplyUpdates(0), 0);
    // The result is the number of records refused: 0 means that all went in, 1 that this one did
    // not.
    EXPECT_EQ(b->ApplyUpdates(0), 1);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0210200 WHERE NumCa = 1 AND DocNum = '0007'")).ToInt(), 1);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0210200 WHERE DocEntry = 10001")).ToInt(), 0);
    // Drops the refused record from the pending changes. Otherwise the next ApplyUpdates would
    // send 0007 again along with 0008. The id 10001 can be used again because its first row was
    // never stored.
    b->CancelUpdates();
    NewHeader(*b, 10001, "0008");
    EXPECT_EQ(b->ApplyUpdates(0), 0);
}

// Runs each test once per backend. The text from BackendText becomes part of the test's name, so
// it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, VTempletData, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
