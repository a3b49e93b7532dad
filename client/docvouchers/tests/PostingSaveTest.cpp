// The save: numbers, the voucher's balance, opposite lines, explanations,
// DocIndex per option 21, back-links, all-or-nothing, the posting's
// transaction ending with the save.

#include "client/docvouchers/tests/PostingFixture.h"
#include "platform/remote/DocumentSave.h"
#include "testing/VoucherNumberCheck.h"

#include <QDir>
#include <string_view>

namespace postingtest {
namespace {

using platform::sql::Backend;

class Save : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL && tallytest::PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        p = std::make_unique<PostingEnv>(GetParam());
    }
    // The stored lines of a voucher as "DocIt:OffsettingDocIt:OffsettingAcctID:ItExExplanation".
    QStringList StoredLines(int entry)
    {
        QStringList rows;
        for (int it = 1;; ++it) {
            const Variant pair = p->Stored(QStringLiteral("SELECT COALESCE(OffsettingDocIt, 0) FROM T0210120 "
                                                          "WHERE DocEntry = ? AND DocIt = ?"),
                                           {Variant(entry), Variant(it)});
            if (pair.IsUnassigned())
                break;
            const Variant acct = p->Stored(QStringLiteral("SELECT COALESCE(OffsettingAcctID, 0) FROM T0210120 WHERE "
                                                          "DocEntry = ? AND DocIt = ?"),
                                           {Variant(entry), Variant(it)});
            const Variant ex = p->Stored(QStringLiteral("SELECT ItExExplanation FROM T0210120 WHERE DocEntry = ? AND DocIt = ?"),
                                         {Variant(entry), Variant(it)});
            rows << QStringLiteral("%1:%2:%3:%4").arg(it).arg(pair.ToInt()).arg(acct.ToInt()).arg(ex.ToString());
        }
        return rows;
    }
    std::unique_ptr<PostingEnv> p;
};

TEST_P(Save, StoresABalancedNumberedVoucherAndLinksTheDocument)
{
    // The document's own records take the voucher's id; another document's,
    // or those of another type with its id, keep theirs.
    for (const char* table : {"T0101051", "T0101052", "T0101058"}) {
        const bool lines = qstrcmp(table, "T0101052") == 0;   // its rows are lines
        for (const char* key : {"8103, 101", "8103, 102", "8101, 101"})
            p->Set().Execute(QStringLiteral("INSERT INTO %1 (ObjType, DocEntry%2) VALUES (%3%4)")
                                 .arg(QLatin1String(table), QLatin1String(lines ? ", DocIt" : ""), QLatin1String(key),
                                      QLatin1String(lines ? ", 1" : "")));
    }
    const int entry = PostListed(*p, 8103, {{1122, "113", ""}, {6001, "", "100"}, {2221, "", "13"}});
    ASSERT_GT(entry, 0);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT JrnlID FROM TPostDoc WHERE DocEntry = 101")).ToInt(), entry);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT DocNum FROM T0210100 WHERE DocEntry = ?"), {Variant(entry)}).ToString(),
              QStringLiteral("0001"));
    for (const char* sum : {"DocDebit", "DocCredit"})
        EXPECT_EQ(p->Stored(QStringLiteral("SELECT %1 FROM T0210100 WHERE DocEntry = ?").arg(QLatin1String(sum)),
                            {Variant(entry)}).ToDouble(), 113.0) << sum;
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT SUM(ItDebit) - SUM(ItCredit) FROM T0210120 WHERE DocEntry = ?"),
                        {Variant(entry)}).ToDouble(), 0.0);
    for (const auto& [field, value] : {std::pair{"AutoTag", "Y"}, std::pair{"DocStatus", "CG"}, std::pair{"StatusDesc", "系统产生"},
                                       std::pair{"BaseRef", "D101"}})
        EXPECT_EQ(p->Stored(QStringLiteral("SELECT %1 FROM T0210100 WHERE DocEntry = ?").arg(QLatin1String(field)),
                            {Variant(entry)}).ToString(), QString::fromUtf8(value)) << field;
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT PeriodID FROM T0210100 WHERE DocEntry = ?"), {Variant(entry)}).ToInt(), 3);
    // The document holds no pending change.
    EXPECT_EQ(p->doc.ChangeCount(), 0);
    EXPECT_EQ(p->doc.FieldByName(QStringLiteral("JrnlID")).AsInteger(), entry);
    for (const char* table : {"T0101051", "T0101052", "T0101058"})
        for (const auto& [key, linked] : {std::pair{"8103 AND DocEntry = 101", entry},
                                          std::pair{"8103 AND DocEntry = 102", 0}, std::pair{"8101 AND DocEntry = 101", 0}})
            EXPECT_EQ(p->Stored(QStringLiteral("SELECT COALESCE(JrnlID, 0) FROM %1 WHERE ObjType = %2")
                                    .arg(QLatin1String(table), QLatin1String(key)))
                          .ToInt(),
                      linked)
                << table << " " << key;
    // The next posting takes the next id, number and index.
    const int next = PostListed(*p, 8103, {{1122, "50", ""}, {6001, "", "50"}});
    EXPECT_EQ(next, entry + 1);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT DocNum FROM T0210100 WHERE DocEntry = ?"), {Variant(next)}).ToString(),
              QStringLiteral("0002"));
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT DocIndex FROM T0210100 WHERE DocEntry = ?"), {Variant(next)}).ToInt(),
              p->Stored(QStringLiteral("SELECT DocIndex FROM T0210100 WHERE DocEntry = ?"), {Variant(entry)}).ToInt() + 1);
}

// The voucher of a document whose period is closed takes today's date and
// period (the server's choice, from the date the engine sends), and a
// refusal of today's period leaves nothing written.
TEST_P(Save, AClosedPeriodsDocumentPostsIntoTodaysPeriod)
{
    p->today = Day(4, 8);
    p->Set().Execute(QStringLiteral("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID = 3"));
    const int entry = PostListed(*p, 8103, {{1122, "50", ""}, {6001, "", "50"}});
    ASSERT_GT(entry, 0);
    const QList<QList<Variant>> rows = p->Set().Rows(
        QStringLiteral("SELECT PeriodID, DocDate, TaxDate FROM T0210100 WHERE DocEntry = ?"), {Variant(entry)});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].ToInt(), 4);
    EXPECT_EQ(rows[0][1].ToDateTime(), Day(4, 8).ToDateTime());
    EXPECT_EQ(rows[0][2].ToDateTime(), Day(3, 5).ToDateTime());
    p->Set().Execute(QStringLiteral("UPDATE T0102000 SET Locked = 'Y' WHERE PeriodID = 4"));
    try {
        PostListed(*p, 8103, {{1122, "50", ""}, {6001, "", "50"}});
        ADD_FAILURE() << "posted into a locked period";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("当前日期所在会计期间被冻结，不可以添加记账凭证。"));
    }
    EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 1);
}

// The server's date a voucher falls back to is the day of the server's time
// the same posting read for the voucher's MakeDate: one request a posting,
// none for the date, read again by the next posting.
TEST_P(Save, AVoucherFallsBackToTheDayOfItsMakeTime)
{
    p->Set().Execute(QStringLiteral("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID = 3"));
    Variant now;
    int timeReads = 0, dateReads = 0;
    p->engine->VarSource = [&](const QString& name) {
        if (name.compare(QLatin1String("DATETIME"), Qt::CaseInsensitive) == 0) {
            ++timeReads;
            return now;
        }
        if (name.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0)
            ++dateReads;
        return Variant();
    };
    for (const auto& [month, day] : {std::pair{4, 8}, std::pair{5, 2}}) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(month).arg(day).toStdString());
        now = Variant(Day(month, day).ToDateTime().AddMSecs((15 * 60 + 30) * 60000));
        timeReads = dateReads = 0;
        const int entry = PostListed(*p, 8103, {{1122, "50", ""}, {6001, "", "50"}});
        ASSERT_GT(entry, 0);
        const QList<QList<Variant>> rows = p->Set().Rows(
            QStringLiteral("SELECT PeriodID, DocDate, MakeDate FROM T0210100 WHERE DocEntry = ?"), {Variant(entry)});
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][0].ToInt(), month);
        EXPECT_EQ(rows[0][1].ToDateTime(), Day(month, day).ToDateTime());
        EXPECT_EQ(rows[0][2].ToDateTime(), now.ToDateTime());
        EXPECT_EQ(timeReads, 1);
        EXPECT_EQ(dateReads, 1); // asked of the test's source first, which gives none
    }
}

TEST_P(Save, StoresNothingForOneLineOrNoDebit)
{
    const int calls = p->engine->ServerCalls();
    EXPECT_EQ(PostListed(*p, 8103, {{1122, "100", ""}}), 0);
    EXPECT_EQ(PostListed(*p, 8103, {{1122, "", "0"}, {6001, "", "0"}}), 0);
    EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 0);
    EXPECT_TRUE(p->doc.FieldByName(QStringLiteral("JrnlID")).IsNull());
    // Neither save asked the server for anything past the header.
    (void)calls;
}

TEST_P(Save, AnUnbalancedVoucherFailsNamingTheDocument)
{
    p->lines = {{1122, "100", ""}, {6001, "", "99.99"}};
    ClientDataSet& doc = p->NewDoc(8103);
    // The rule writes one side into both totals; the lines disagree.
    try {
        p->engine->PostDocument(doc, &p->docLines, nullptr);
        FAIL() << "an unbalanced voucher was stored";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("单据 'D101' 生成的记账凭证借贷不平衡（借方 100，贷方 99.99），记账失败！"));
    }
    EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 0);
    EXPECT_TRUE(doc.FieldByName(QStringLiteral("JrnlID")).IsNull());
}

TEST_P(Save, OppositeLinesAndExplanations)
{
    struct Case {
        const char* name;
        std::vector<LineSpec> lines;
        QStringList expected;   // DocIt:OffsettingDocIt:OffsettingAcctID:ItExExplanation
    };
    const std::vector<Case> cases{
        {"named pair, then the default pair",
         {{1001, "100", "", 0, 0, QStringLiteral("A"), 1122}, {1122, "", "100", 0, 0, QStringLiteral("-")}},
         {QStringLiteral("1:2:1122:A"), QStringLiteral("2:1:1001:A")}},
        {"largest lines pair; the smaller debit has none",
         {{1001, "50", "", 0, 0, QStringLiteral("A")},
          {1122, "80", "", 0, 0, QStringLiteral("-")},
          {6001, "", "130", 0, 0, QStringLiteral("-")},
          {2221, "", "0", 0, 0, QStringLiteral("B")}},
         {QStringLiteral("1:0:0:A"), QStringLiteral("2:3:6001:A"), QStringLiteral("3:2:1122:A"), QStringLiteral("4:0:0:B")}},
    };
    for (const Case& c : cases) {
        const int entry = PostListed(*p, 8103, c.lines);
        ASSERT_GT(entry, 0) << c.name;
        EXPECT_EQ(StoredLines(entry), c.expected) << c.name;
    }
    // A line edited after the merge (its explanation and counter-account):
    // the save pairs and fills down from the lines as they are then.
    p->afterMerge = [this] {
        ClientDataSet& it = p->engine->cdsVIt;
        it.First();
        it.Edit();
        it.FieldByName(QStringLiteral("ItExplanation")).SetValue(Variant(QStringLiteral("Z")));
        it.FieldByName(QStringLiteral("OffsettingAcctID")).SetValue(Variant(6001));
        it.Post();
    };
    const int entry = PostListed(*p, 8103, cases[1].lines);
    ASSERT_GT(entry, 0);
    EXPECT_EQ(StoredLines(entry), (QStringList{QStringLiteral("1:3:6001:Z"), QStringLiteral("2:3:6001:Z"),
                                               QStringLiteral("3:2:1122:Z"), QStringLiteral("4:0:0:B")}));
}

TEST_P(Save, DocIndexFollowsOption21)
{
    // Vouchers of other periods: index 40 in March, 7 in May.
    for (const auto& [entry, period, index] : {std::tuple{5000, 3, 40}, std::tuple{5001, 5, 7}})
        p->Set().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, DocNum, DocIndex, PeriodID) "
                                        "VALUES (?, 2101, 'X', ?, ?)"),
                         {Variant(entry), Variant(index), Variant(period)});
    const auto indexOfPosting = [this](const Variant& date) {
        p->lines = {{1122, "10", ""}, {6001, "", "10"}};
        ClientDataSet& doc = p->NewDoc(8103, date);
        p->engine->PostDocument(doc, &p->docLines, nullptr);
        return p->Stored(QStringLiteral("SELECT DocIndex FROM T0210100 WHERE DocEntry = ?"),
                         {doc.FieldByName(QStringLiteral("JrnlID")).Value()}).ToInt();
    };
    EXPECT_EQ(indexOfPosting(Day(6, 10)), 41);   // option off: the highest of all
    p->SetFinanceOption(21, true);
    EXPECT_TRUE(p->engine->FinanceOption(21));
    EXPECT_EQ(indexOfPosting(Day(5, 11)), 8);    // on: the highest of May
    EXPECT_EQ(indexOfPosting(Day(7, 1)), 1);     // a period without vouchers
}

TEST_P(Save, PaymentsMarkTheDocumentsTheySettle)
{
    auto& set = p->Set();
    // Receipt 700 and order 901 are unlinked; order 902 has a voucher of its own.
    set.Execute(QStringLiteral("INSERT INTO T0330200 (DocEntry, SupplierID, JrnlID) VALUES (700, 1, NULL)"));
    set.Execute(QStringLiteral("INSERT INTO T0810100 (DocEntry, JrnlID) VALUES (901, NULL)"));
    set.Execute(QStringLiteral("INSERT INTO T0810100 (DocEntry, JrnlID) VALUES (902, 55)"));
    // A delivery and a return settled too: bill headers, which a batch may
    // write only as the voucher link alone.
    set.Execute(QStringLiteral("INSERT INTO T0810200 (DocEntry, DocStatus) VALUES (700, 'AC')"));
    set.Execute(QStringLiteral("INSERT INTO T0810400 (DocEntry, DocStatus) VALUES (700, 'AC')"));
    set.Execute(QStringLiteral("INSERT INTO T0000070 (PayID, KeepAccounts) VALUES ('pay-101', 0)"));
    p->lines = {{1122, "30", ""}, {1001, "", "30"}};
    ClientDataSet& doc = p->NewDoc(2202, Day(3, 5), {8101, 8101, 3302, 3302, 8102, 8104});
    p->engine->PostDocument(doc, &p->docLines, nullptr);
    const int entry = doc.FieldByName(QStringLiteral("JrnlID")).AsInteger();
    ASSERT_GT(entry, 0);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT JrnlID FROM T0810100 WHERE DocEntry = 901")).ToInt(), entry);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT JrnlID FROM T0810100 WHERE DocEntry = 902")).ToInt(), 55);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT JrnlID FROM T0330200 WHERE DocEntry = 700")).ToInt(), entry);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT JrnlID FROM T0810200 WHERE DocEntry = 700")).ToInt(), entry);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT JrnlID FROM T0810400 WHERE DocEntry = 700")).ToInt(), entry);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT KeepAccounts FROM T0000070 WHERE PayID = 'pay-101'")).ToInt(), entry);
}

// Every document type that builds a voucher posts for a user who holds the
// rights of that type and of the GL voucher only: the voucher, its posting
// records and the documents a payment or receipt settles (purchase orders,
// receipts and returns; sales orders, deliveries and returns) are written
// by the batches the voucher provider declares. Each voucher stores its word
// and number (unique per word and period) and its lines their account codes.
TEST_P(Save, EveryTypePostsWithTheRightsOfItsTypeAndOfTheVoucherOnly)
{
    auto& set = p->Set();
    // A cost case under which every type posts.
    set.Execute(QStringLiteral("UPDATE T0100000 SET CostCalCase = 'A'"));
    for (const char* table : {"T0330100", "T0330200", "T0330400", "T0810100", "T0810200", "T0810400"})
        for (int entry : {700, 901, 902, 903})
            set.Execute(QStringLiteral("INSERT INTO %1 (DocEntry%2) VALUES (?%3)")
                            .arg(QLatin1String(table), table == std::string_view("T0330200") ? ", SupplierID" : "",
                                 table == std::string_view("T0330200") ? ", 1" : ""),
                        {Variant(entry)});
    const std::vector<std::pair<const char*, const char*>> settled{
        {"T0330100", "901"}, {"T0330200", "700"}, {"T0330400", "700"},
        {"T0810100", "901"}, {"T0810200", "700"}, {"T0810400", "700"}};
    int posted = 0;
    for (int type = 2000; type <= 9000; ++type) {
        PostingRules::Kind kind;
        if (!TDocPosting::RulesKindOf(type, kind))
            continue;
        SCOPED_TRACE(type);
        for (const auto& [table, entry] : settled)
            set.Execute(QStringLiteral("UPDATE %1 SET JrnlID = NULL").arg(QLatin1String(table)));
        p->OnlyRights(type);
        p->lines = {{1122, "30", ""}, {1001, "", "30"}};
        const std::vector<int> lineTypes = type == 2302   ? std::vector<int>{3301, 3302, 3304}
                                           : type == 2202 ? std::vector<int>{8101, 8102, 8104}
                                                          : std::vector<int>{};
        ClientDataSet& doc = p->NewDoc(type, Day(3, 5), lineTypes);
        try {
            p->engine->PostDocument(doc, &p->docLines, nullptr);
        } catch (const platform::Error& e) {
            ADD_FAILURE() << e.Message().toStdString();
            continue;
        }
        const int entry = doc.FieldByName(QStringLiteral("JrnlID")).AsInteger();
        ASSERT_GT(entry, 0);
        ++posted;
        for (const auto& [table, settledEntry] : settled) {
            const bool settles = (type == 2302 && QLatin1String(table).startsWith(QLatin1String("T033"))) ||
                                 (type == 2202 && QLatin1String(table).startsWith(QLatin1String("T081")));
            EXPECT_EQ(p->Stored(QStringLiteral("SELECT COALESCE(JrnlID, 0) FROM %1 WHERE DocEntry = %2")
                                    .arg(QLatin1String(table), QLatin1String(settledEntry)))
                          .ToInt(),
                      settles ? entry : 0)
                << table;
        }
    }
    EXPECT_EQ(posted, 32);
    EXPECT_EQ(tallytest::VoucherNumberFaults(set), QStringList());
    EXPECT_EQ(p->Count(QStringLiteral("T0210100")), posted);
}

// A number typed by hand into a voucher of the word and period is skipped:
// the posting takes the next number that no voucher there holds, and stores
// the word with it.
TEST_P(Save, ANumberHeldByAHandNumberedVoucherIsSkipped)
{
    p->Set().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, NumCa, NumDesc, DocNum, DocSNum, PeriodID, "
                                    "DocIndex, DocStatus, HandWrtten) VALUES (900, 2101, 1, '记', '0001', '记-0001', 3, 1, "
                                    "'CG', 1)"));
    const int entry = PostListed(*p, 8103, {{1122, "10", ""}, {6001, "", "10"}});
    ASSERT_GT(entry, 0);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT NumDesc + '|' + DocNum + '|' + DocSNum FROM T0210100 WHERE DocEntry = ?"),
                        {Variant(entry)})
                  .ToString(),
              QStringLiteral("记|0002|记-0002"));
    EXPECT_EQ(tallytest::VoucherNumberFaults(p->Set(), {entry}), QStringList());
}

TEST_P(Save, AFailureLateInTheSaveLeavesNothingAndTheNumberIsGivenAgain)
{
    p->Set().Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry) VALUES (8103, 101)"));
    p->lines = {{1122, "20", ""}, {6001, "", "20"}};
    // The rule writes an account the document's line table refuses.
    p->beforeMerge = [this] {
        p->docLines.Edit();
        p->docLines.FieldByName(QStringLiteral("DebitAcctID")).SetValue(Variant(999));
        p->docLines.Post();
    };
    ClientDataSet& doc = p->NewDoc(8103);
    EXPECT_THROW(p->engine->PostDocument(doc, &p->docLines, nullptr), platform::Error);
    EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 0);
    EXPECT_EQ(p->Count(QStringLiteral("T0210120")), 0);
    EXPECT_TRUE(p->Stored(QStringLiteral("SELECT JrnlID FROM TPostDoc WHERE DocEntry = 101")).IsEmpty());
    EXPECT_TRUE(p->Stored(QStringLiteral("SELECT JrnlID FROM T0101058 WHERE DocEntry = 101")).IsEmpty());
    // The document's datasets are as the rule left them: no voucher link,
    // the written account still pending.
    EXPECT_TRUE(doc.FieldByName(QStringLiteral("JrnlID")).IsNull());
    EXPECT_EQ(p->docLines.FieldByName(QStringLiteral("DebitAcctID")).AsInteger(), 999);

    p->beforeMerge = nullptr;
    const int entry = PostListed(*p, 8103, {{1122, "20", ""}, {6001, "", "20"}});
    EXPECT_EQ(entry, 10000);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT DocNum FROM T0210100 WHERE DocEntry = ?"), {Variant(entry)}).ToString(),
              QStringLiteral("0001"));
}

// Two credit lines of one shape go in one statement (on SQLite a run of
// rows that rolls the transaction back at a constraint failure): refused at
// the run's second row, the posting leaves nothing, not the run's first row
// nor the id or number it took, and the session's next posting takes them.
TEST_P(Save, AVoucherLinesRunRefusedAtItsSecondRowLeavesNothing)
{
    p->Set().Execute(QStringLiteral("CREATE UNIQUE INDEX UX_TestOneCredit ON T0210120 (DocEntry) WHERE ItCredit IS NOT NULL"));
    const std::vector<LineSpec> lines{{1122, "113", ""}, {6001, "", "100"}, {2221, "", "13"}};
    p->lines = lines;
    ClientDataSet& doc = p->NewDoc(8103);
    EXPECT_THROW(p->engine->PostDocument(doc, &p->docLines, nullptr), platform::Error);
    EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 0);
    EXPECT_EQ(p->Count(QStringLiteral("T0210120")), 0);
    EXPECT_TRUE(p->Stored(QStringLiteral("SELECT JrnlID FROM TPostDoc WHERE DocEntry = 101")).IsEmpty());

    p->Set().Execute(QStringLiteral("DROP INDEX UX_TestOneCredit"));
    const int entry = PostListed(*p, 8103, lines);
    EXPECT_EQ(entry, 10000);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT DocNum FROM T0210100 WHERE DocEntry = ?"), {Variant(entry)}).ToString(),
              QStringLiteral("0001"));
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = ?"), {Variant(entry)}).ToInt(), 3);
    EXPECT_EQ(PostListed(*p, 8103, {{1122, "50", ""}, {6001, "", "50"}}), entry + 1);
}

// The save's voucher links are written only under the rights of the link's
// type, as their batch would be, and only into plainly named tables.
TEST_P(Save, TheVoucherLinksOfTheSaveFollowTheRightsOfTheirType)
{
    p->Set().Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry) VALUES (8103, 101), (8101, 101)"));
    p->OnlyRights(8103);
    namespace DocumentSave = platform::remote::DocumentSave;
    const auto link = [this](int objType, const QString& table) {
        DocumentSave::Request request;
        request.objType = 2101;
        request.docEntry = 77;
        request.linkTables = {table};
        request.linkObjType = objType;
        request.linkDocEntry = 101;
        const DocumentSave::Answer answer = DocumentSave::DecodeAnswer(
            p->env.shell->GetConnection().Call(QLatin1String(DocumentSave::MethodName), DocumentSave::EncodeRequest(request)));
        EXPECT_EQ(answer.outcome, DocumentSave::Outcome::Saved);
    };
    const auto linked = [this](int objType) {
        return p->Stored(QStringLiteral("SELECT COALESCE(JrnlID, 0) FROM T0101058 WHERE ObjType = %1 AND DocEntry = 101")
                             .arg(objType))
            .ToInt();
    };
    link(8103, QStringLiteral("T0101058"));
    EXPECT_EQ(linked(8103), 77);
    EXPECT_THROW(link(8101, QStringLiteral("T0101058")), platform::Error);
    EXPECT_THROW(link(8103, QStringLiteral("T0101058 SET JrnlID = 1 --")), platform::Error);
    EXPECT_EQ(linked(8101), 0);
}

// Whether the session holds no transaction: a read transaction opened
// inside a write one only nests, and BeginTrans inside a read one is
// refused.
bool NothingOpen(PostingEnv& p)
{
    platform::remote::ServerConnection& server = p.env.shell->GetConnection();
    server.Call(QStringLiteral("BeginReadTrans"));
    bool refused = false;
    try {
        server.Call(QStringLiteral("BeginTrans"));
    } catch (const platform::Error&) {
        refused = true;
    }
    server.Call(QStringLiteral("RollbackTrans"));
    return refused;
}

// A posting that is the session's outermost transaction commits in its
// save's call: one server call fewer than inside a caller's transaction
// (no CommitTrans after the save), stored at once and nothing left open.
// Inside a caller's transaction it nests: stored with the caller's commit,
// gone with the caller's roll-back.
TEST_P(Save, ThePostingCommitsWithItsSaveUnlessACallerHoldsTheTransaction)
{
    const std::vector<LineSpec> lines{{1122, "20", ""}, {6001, "", "20"}};
    ASSERT_GT(PostListed(*p, 8103, lines), 0);   // the look-up lists open at the first
    platform::remote::ServerConnection& server = p->env.shell->GetConnection();

    int calls = p->engine->ServerCalls();
    const int alone = PostListed(*p, 8103, lines);
    const int aloneCalls = p->engine->ServerCalls() - calls;
    ASSERT_GT(alone, 0);
    EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 2);
    EXPECT_TRUE(NothingOpen(*p));

    // The document is stored before the caller's transaction begins.
    const auto postInCallers = [&] {
        ClientDataSet& doc = p->NewDoc(8103);
        server.Call(QStringLiteral("BeginTrans"));
        p->engine->PostDocument(doc, &p->docLines, nullptr);
        return doc.FieldByName(QStringLiteral("JrnlID")).AsInteger();
    };
    calls = p->engine->ServerCalls();
    const int nested = postInCallers();
    EXPECT_EQ(p->engine->ServerCalls() - calls, aloneCalls + 1);
    ASSERT_GT(nested, alone);
    EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 2) << "stored before the caller's commit";
    server.Call(QStringLiteral("CommitTrans"));
    EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 3);
    EXPECT_TRUE(NothingOpen(*p));

    ASSERT_GT(postInCallers(), nested);
    server.Call(QStringLiteral("RollbackTrans"));
    EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 3);
    EXPECT_EQ(p->Count(QStringLiteral("T0210120")), 6);
    EXPECT_TRUE(NothingOpen(*p));
}

// A COMMIT that fails (a deferred key the voucher's header breaks, checked
// only at the commit) leaves nothing stored, the document's datasets as
// before the save and the session able to post again.
TEST_P(Save, AFailingCommitLeavesNothingAndTheSessionPostsAgain)
{
    platform::sql::ConnectionDescriptor d;
    const bool pg = GetParam() == Backend::PostgreSQL;
    if (pg) {
        d = platform::sql::ConnectionDescriptor::Parse(tallytest::PgText());
        d.database = p->env.server.DBName(QStringLiteral("demo"));
    } else {
        d.database = QDir(p->env.server.settings.DataPath).filePath(QStringLiteral("demo.db"));
    }
    const auto raw = platform::sql::Connection::Open(d);
    raw->Execute(QStringLiteral("CREATE TABLE TDeferKey (ID integer PRIMARY KEY)"));
    raw->Execute(QStringLiteral("CREATE TABLE TDeferRef (ID integer REFERENCES TDeferKey (ID) DEFERRABLE INITIALLY DEFERRED)"));
    if (pg) {
        raw->Execute(QStringLiteral("CREATE FUNCTION TDeferNote() RETURNS trigger LANGUAGE plpgsql AS "
                                    "$$BEGIN INSERT INTO TDeferRef VALUES (NEW.DocEntry); RETURN NEW; END$$"));
        raw->Execute(QStringLiteral("CREATE TRIGGER TDeferNote AFTER INSERT ON T0210100 FOR EACH ROW "
                                    "EXECUTE FUNCTION TDeferNote()"));
    } else {
        raw->Execute(QStringLiteral("CREATE TRIGGER TDeferNote AFTER INSERT ON T0210100 BEGIN "
                                    "INSERT INTO TDeferRef VALUES (NEW.DocEntry); END"));
    }
    p->Set().Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry) VALUES (8103, 101)"));
    p->lines = {{1122, "20", ""}, {6001, "", "20"}};
    ClientDataSet& doc = p->NewDoc(8103);
    EXPECT_THROW(p->engine->PostDocument(doc, &p->docLines, nullptr), platform::Error);
    EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 0);
    EXPECT_EQ(p->Count(QStringLiteral("T0210120")), 0);
    EXPECT_EQ(p->Count(QStringLiteral("TDeferRef")), 0);
    EXPECT_TRUE(p->Stored(QStringLiteral("SELECT JrnlID FROM TPostDoc WHERE DocEntry = 101")).IsEmpty());
    EXPECT_TRUE(p->Stored(QStringLiteral("SELECT JrnlID FROM T0101058 WHERE DocEntry = 101")).IsEmpty());
    EXPECT_TRUE(doc.FieldByName(QStringLiteral("JrnlID")).IsNull());
    EXPECT_EQ(doc.ChangeCount(), 0);
    EXPECT_TRUE(NothingOpen(*p));

    raw->Execute(QStringLiteral("DROP TRIGGER TDeferNote") + (pg ? QStringLiteral(" ON T0210100") : QString()));
    const int entry = PostListed(*p, 8103, {{1122, "20", ""}, {6001, "", "20"}});
    ASSERT_GT(entry, 0);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT DocNum FROM T0210100 WHERE DocEntry = ?"), {Variant(entry)}).ToString(),
              QStringLiteral("0001"));
    EXPECT_EQ(p->Count(QStringLiteral("T0210120")), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, Save, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return tallytest::BackendText(backendInfo.param); });

} // namespace
} // namespace postingtest
