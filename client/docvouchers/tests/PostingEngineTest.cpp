// The engine's entry, period check and header, line helpers and merge.

#include "client/docvouchers/tests/PostingFixture.h"
#include "client/docvouchers/PostingHandles.h"
#include "client/docvouchers/VoucherLineMerge.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <tuple>

namespace postingtest {
namespace {

using platform::FieldType;
using platform::sql::Backend;

// A local header row with the fields every posting reads, and the optional ones given.
void LocalHead(ClientDataSet& head, int objType, const std::vector<std::pair<const char*, Variant>>& extra = {})
{
    head.Close();
    head.ClearFields();
    for (const auto& [name, type] : {std::pair{"ObjType", FieldType::Integer}, std::pair{"DocEntry", FieldType::Integer},
                                     std::pair{"DocNum", FieldType::WideString}, std::pair{"DocDate", FieldType::DateTime},
                                     std::pair{"JrnlMemo", FieldType::WideString}, std::pair{"JrnlID", FieldType::Integer}})
        head.AddField(QLatin1String(name), type, type == FieldType::WideString ? 40 : 0);
    for (const auto& [name, value] : extra)
        head.AddField(QLatin1String(name),
                      value.Type() == platform::VariantType::Boolean ? FieldType::Boolean
                      : value.Type() == platform::VariantType::String ? FieldType::WideString
                                                                       : FieldType::Integer,
                      value.Type() == platform::VariantType::String ? 40 : 0);
    head.CreateDataSet();
    head.Append();
    head.FieldByName(QStringLiteral("ObjType")).SetValue(Variant(objType));
    head.FieldByName(QStringLiteral("DocEntry")).SetValue(Variant(1));
    head.FieldByName(QStringLiteral("DocNum")).SetValue(Variant(QStringLiteral("N-1")));
    head.FieldByName(QStringLiteral("DocDate")).SetValue(Day(3, 5));
    head.FieldByName(QStringLiteral("JrnlMemo")).SetValue(Variant(QStringLiteral("摘要")));
    for (const auto& [name, value] : extra)
        head.FieldByName(QLatin1String(name)).SetValue(value);
    head.Post();
}

class Engine : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL && tallytest::PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        p = std::make_unique<PostingEnv>(GetParam());
    }
    // Builds the header of a document without rules (type 3312), so the
    // voucher datasets hold the providers' layout; returns the failure text.
    QString Header(ClientDataSet& head)
    {
        try {
            p->engine->PostDocument(head, nullptr, nullptr);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QString();
    }
    QString V(const char* field) { return p->engine->cdsV.FieldByName(QLatin1String(field)).AsString(); }
    std::unique_ptr<PostingEnv> p;
};

TEST_P(Engine, SkippedDocumentsMakeNoServerCall)
{
    struct Case {
        const char* name;
        bool stop;
        const char* costCase;
        int objType;
        std::vector<std::pair<const char*, Variant>> extra;
        bool posted;   // the header is built
    };
    const std::vector<Case> cases{
        {"StopAutoPost", true, "", 8103, {}, false},
        {"cost case C, a purchase invoice", false, "C", 3304, {}, false},
        {"cost case C, a stock bill", false, "C", 3550, {}, false},
        {"cost case B, a purchase invoice", false, "B", 3304, {}, true},
        {"cost case B, a delivery", false, "B", 8102, {}, false},
        {"lower-case c skips nothing", false, "c", 3304, {}, true},
        {"CreatePost false", false, "", 8103, {{"CreatePost", Variant(false)}}, false},
        {"CreatePost true", false, "", 8103, {{"CreatePost", Variant(true)}}, true},
        {"FreeTag on 3511", false, "", 3511, {{"FreeTag", Variant(true)}}, false},
        {"FreeTag on 3512", false, "", 3512, {{"FreeTag", Variant(true)}}, true},
        {"outside the dispatch table", false, "", 3312, {}, true},
    };
    ClientDataSet head;
    for (const Case& c : cases) {
        p->MakeEngine();
        p->lines = {{1122, "10", ""}};   // one line: never stored
        p->engine->StopAutoPost = c.stop;
        p->engine->CostCalCase = QLatin1String(c.costCase);
        LocalHead(head, c.objType, c.extra);
        const int calls = p->engine->ServerCalls();
        p->engine->PostDocument(head, nullptr, nullptr);
        EXPECT_EQ(p->engine->cdsV.Active(), c.posted) << c.name;
        if (!c.posted) {
            EXPECT_EQ(p->engine->ServerCalls(), calls) << c.name;
        }
        EXPECT_EQ(p->env.shell->WaitCount(), 0) << c.name;
    }
    EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 0);
}

TEST_P(Engine, PeriodMessagesAndTheFallBackToTodaysPeriod)
{
    struct Case {
        const char* name;
        const char* march;   // period 3 (the document's): "" as arranged, "closed", "inactive", "locked", "gone"
        const char* today;   // period 4 (the server date 2026-04-08)
        QString message;     // empty: posted in period `period` dated `date`
        int period;
        int day;             // day of the voucher date; its month is the period's
    };
    const std::vector<Case> cases{
        {"open period", "", "", QString(), 3, 5},
        {"inactive", "inactive", "", QStringLiteral("单据日期所在会计期间没有激活，不可以添加记账凭证。"), 0, 0},
        {"locked", "locked", "", QStringLiteral("单据日期所在会计期间被冻结，不可以添加记账凭证。"), 0, 0},
        {"closed: today's period", "closed", "", QString(), 4, 8},
        {"gone, today's gone", "gone", "gone", QStringLiteral("当前日期所在期间不存在，不能保存凭证。"), 0, 0},
        {"closed, today's closed", "closed", "closed", QStringLiteral("当前日期所在会计期间已经结账，不可以添加记账凭证。"), 0, 0},
        {"closed, today's inactive", "closed", "inactive", QStringLiteral("当前日期所在会计期间没有激活，不可以添加记账凭证。"), 0, 0},
        {"closed, today's locked", "closed", "locked", QStringLiteral("当前日期所在会计期间被冻结，不可以添加记账凭证。"), 0, 0},
    };
    p->today = Day(4, 8);
    const auto arrange = [this](int period, const char* how) {
        const QString h = QLatin1String(how);
        p->Set().Execute(QStringLiteral("UPDATE T0102000 SET Active = ?, Locked = ?, GLPost = ?, PostingFrom = ?, "
                                        "PostingTo = ? WHERE PeriodID = ?"),
                         {Variant(h == u"inactive" ? QStringLiteral("N") : QStringLiteral("Y")),
                          Variant(h == u"locked" ? QStringLiteral("Y") : QStringLiteral("N")), Variant(h == u"closed" ? 1 : 0),
                          Variant(platform::DateTime::FromDate(h == u"gone" ? QDate(2030, 1, 1) : QDate(2026, period, 1))),
                          Variant(platform::DateTime::FromDate(h == u"gone" ? QDate(2030, 1, 2)
                                                                            : QDate(2026, period, 1).addMonths(1).addDays(-1))),
                          Variant(period)});
    };
    ClientDataSet head;
    for (const Case& c : cases) {
        arrange(3, c.march);
        arrange(4, c.today);
        LocalHead(head, 3312);
        EXPECT_EQ(Header(head), c.message) << c.name;
        if (c.message.isEmpty()) {
            EXPECT_EQ(p->engine->cdsV.FieldByName(QStringLiteral("PeriodID")).AsInteger(), c.period) << c.name;
            EXPECT_EQ(p->engine->cdsV.FieldByName(QStringLiteral("DocDate")).AsDateTime(),
                      Day(c.period, c.day).ToDateTime()) << c.name;
            EXPECT_EQ(p->engine->cdsV.FieldByName(QStringLiteral("TaxDate")).AsDateTime(), Day(3, 5).ToDateTime()) << c.name;
        }
    }
}

TEST_P(Engine, HeaderNumberClassCurrencyAndHandler)
{
    p->Set().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (31, 'E31', '王五')"));
    p->MakeEngine();
    struct Case {
        const char* name;
        int objType;
        int acctNumCa;   // -1: the type is not listed
        std::vector<std::pair<const char*, Variant>> extra;
        int numCa;
        QString cur, handler;
    };
    const std::vector<Case> cases{
        {"listed type, number class 2", 3312, 2, {{"DocCur", Variant(QStringLiteral("USD"))}, {"DocRate", Variant(6)}}, 2,
         QStringLiteral("USD"), QString()},
        {"number class 0 means 1; no DocCur: home currency", 3312, 0, {}, 1, QStringLiteral("RMB"), QString()},
        {"income with EmpID only: no handler", 2304, -1, {{"EmpID", Variant(31)}}, 1, QStringLiteral("RMB"), QString()},
        {"income with SpID: the salesperson", 2304, -1, {{"SpID", Variant(31)}, {"EmpID", Variant(7)}}, 1,
         QStringLiteral("RMB"), QStringLiteral("王五")},
        {"another type with EmpID", 3312, 0, {{"EmpID", Variant(31)}}, 1, QStringLiteral("RMB"), QStringLiteral("王五")},
    };
    ClientDataSet head;
    for (const Case& c : cases) {
        p->MakeEngine();
        p->Set().Execute(QStringLiteral("DELETE FROM T0000050 WHERE ObjType = ?"), {Variant(c.objType)});
        if (c.acctNumCa >= 0)
            p->Set().Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjCode, ObjName, AcctNumCa) VALUES (?, 'T', 't', ?)"),
                             {Variant(c.objType), Variant(c.acctNumCa)});
        LocalHead(head, c.objType, c.extra);
        ASSERT_EQ(Header(head), QString()) << c.name;
        EXPECT_EQ(p->engine->cdsV.FieldByName(QStringLiteral("NumCa")).AsInteger(), c.numCa) << c.name;
        EXPECT_EQ(V("DocCur"), c.cur) << c.name;
        EXPECT_EQ(V("Handler"), c.handler) << c.name;
        EXPECT_EQ(V("Maker"), User) << c.name;
        EXPECT_EQ(V("BaseRef"), QStringLiteral("N-1")) << c.name;
    }
}

// Within a posting a key found again puts the cursor on the row a Locate
// finds, with Bof and Eof cleared as Locate clears them, wherever the
// cursor stood; a key not there stays not found; a list whose rows changed
// (a key edited in place, a row deleted) is searched again, and a line's
// account values are read again after the account's row was edited.
TEST_P(Engine, AKeyLocatedAgainInAPostingStandsWhereLocatePutsIt)
{
    p->lines = {{1122, "10", ""}, {6001, "", "10"}};
    ClientDataSet& doc = p->NewDoc(8103);
    std::vector<std::string> faults;
    p->beforeMerge = [&] {
        TDocPosting& e = *p->engine;
        ClientDataSet& acct = e.cdsAcct;
        const QString id = QStringLiteral("AcctID"), code = QStringLiteral("AcctCode");
        acct.First();
        const Variant firstID = acct.FieldByName(id).Value(), firstCode = acct.FieldByName(code).Value();
        acct.Last();
        const Variant lastID = acct.FieldByName(id).Value();
        const int lastRow = acct.RecNo();
        if (lastRow < 2) {
            faults.push_back("the chart has fewer than two accounts");
            return;
        }
        const auto expect = [&](const char* what, const QString& field, const Variant& key, bool found, int row) {
            const bool got = e.LocateKey(acct, field, key);
            if (got != found || (found && (acct.RecNo() != row || acct.Bof() || acct.Eof())))
                faults.push_back(std::string(what) + ": found " + (got ? "yes" : "no") + " at row " +
                                 std::to_string(acct.RecNo()) + (acct.Bof() ? " bof" : "") + (acct.Eof() ? " eof" : ""));
        };
        // Found by a search, then again from another row and from the row
        // itself with Bof or Eof set.
        expect("first by id", id, firstID, true, 1);
        acct.Last();
        expect("first by id from the last row", id, firstID, true, 1);
        acct.First();
        expect("first by id standing on it with Bof", id, firstID, true, 1);
        expect("last by id", id, lastID, true, lastRow);
        acct.Last();
        expect("last by id standing on it with Eof", id, lastID, true, lastRow);
        expect("first by its code, a text key", code, firstCode, true, 1);
        acct.Last();
        expect("first by its code again", code, firstCode, true, 1);
        expect("an id not in the chart", id, Variant(987654), false, 1);
        expect("an id not in the chart again", id, Variant(987654), false, 1);
        // A line's account values are the row's as it stands: read again
        // after the row was edited in place.
        acct.Last();
        ClientDataSet& it = e.cdsVIt;
        const auto lineName = [&] {
            it.Append();
            e.InitVoucherLine();
            const QString name = it.FieldByName(QStringLiteral("ItAcctName")).AsString();
            it.Cancel();
            return name;
        };
        const QString before = lineName();
        if (before != acct.FieldByName(QStringLiteral("FullName")).AsString())
            faults.push_back("the line's account name is not the row's");
        acct.Edit();
        acct.FieldByName(QStringLiteral("FullName")).SetValue(Variant(QStringLiteral("改过的名称")));
        acct.Post();
        if (lineName() != QStringLiteral("改过的名称"))
            faults.push_back("the line's account name is the row's before its edit");
        // A key edited in place is not found by its old value.
        acct.Edit();
        acct.FieldByName(id).SetValue(Variant(987655));
        acct.Post();
        expect("the last account's old id", id, lastID, false, 0);
        expect("the last account's new id", id, Variant(987655), true, lastRow);
        // The first row deleted: the kept row is not taken again.
        acct.First();
        acct.Delete();
        expect("the deleted account's id", id, firstID, false, 0);
        expect("the deleted account's code", code, firstCode, false, 0);
    };
    p->engine->PostDocument(doc, &p->docLines, nullptr);
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    // Outside a posting every call is a Locate.
    ClientDataSet& acct = p->engine->cdsAcct;
    acct.Last();
    const Variant lastID = acct.FieldByName(QStringLiteral("AcctID")).Value();
    acct.First();
    EXPECT_TRUE(p->engine->LocateKey(acct, QStringLiteral("AcctID"), lastID));
    EXPECT_EQ(acct.FieldByName(QStringLiteral("AcctID")).Value(), lastID);
}

// The rows LocateKey found, and the account values a line read, stay for
// the postings after while the chart holds the same rows. A change between
// two postings drops them, also a reload of as many rows with no change
// logged and an edit through a clone: a key is then found at its new row,
// and each line is booked with its own account's values.
TEST_P(Engine, KeptRowsOutliveAPostingUntilTheListChanges)
{
    const QString id = QStringLiteral("AcctID"), code = QStringLiteral("AcctCode");
    // Account 1001, the first by id, gets id 9001: every other row moves up one.
    const auto moveFirst = [id](ClientDataSet& ds) {
        ASSERT_TRUE(ds.Locate(id, Variant(1001)));
        ds.Edit();
        ds.FieldByName(id).SetValue(Variant(9001));
        ds.Post();
    };
    struct Case {
        const char* name;
        std::function<void(ClientDataSet&)> change;   // null: none
    };
    const std::vector<Case> cases{
        {"unchanged", nullptr},
        {"a key edited", moveFirst},
        {"reloaded with as many rows",
         [&](ClientDataSet& acct) {
             ClientDataSet copy;
             copy.SetData(acct.Data());
             moveFirst(copy);
             copy.MergeChangeLog();
             // Closed first: the reopen takes the same fields back under
             // their generation.
             acct.Close();
             acct.SetData(copy.Data());
         }},
        {"a key edited through a clone",
         [&](ClientDataSet& acct) {
             ClientDataSet clone;
             clone.CloneCursor(acct, false);
             moveFirst(clone);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p->MakeEngine();
        TDocPosting& e = *p->engine;
        p->lines = {{1122, "10", ""}, {2221, "", "4"}, {6001, "", "6"}};
        std::vector<std::string> faults;
        std::vector<std::tuple<const char*, QString, Variant, int>> expected;   // row 0: not found
        p->beforeMerge = [&] {
            for (const auto& [what, field, key, row] : expected) {
                e.cdsAcct.Last();
                const bool found = e.LocateKey(e.cdsAcct, field, key);
                if (found != (row > 0) || (found && e.cdsAcct.RecNo() != row))
                    faults.push_back(std::string(what) + ": found " + (found ? "at row " + std::to_string(e.cdsAcct.RecNo()) : "no"));
            }
        };
        const auto post = [&] {
            ClientDataSet& doc = p->NewDoc(8103);
            e.PostDocument(doc, &p->docLines, nullptr);
            const int voucher = doc.FieldByName(QStringLiteral("JrnlID")).AsInteger();
            for (const auto& [acctID, acctCode] : {std::pair{1122, "1122"}, std::pair{2221, "2221"}, std::pair{6001, "6001"}})
                EXPECT_EQ(p->Count(QStringLiteral("T0210120 WHERE DocEntry = %1 AND ItAcctID = %2 AND ItAcctCode = '%3'")
                                       .arg(voucher)
                                       .arg(acctID)
                                       .arg(QLatin1String(acctCode))),
                          1)
                    << acctID;
        };
        expected = {{"1122 by id", id, Variant(1122), 2}, {"6001 by code", code, Variant(QStringLiteral("6001")), 4}};
        post();
        const bool moved = c.change != nullptr;
        if (moved)
            c.change(e.cdsAcct);
        expected = {{"1122 by id again", id, Variant(1122), moved ? 1 : 2},
                    {"6001 by code again", code, Variant(QStringLiteral("6001")), moved ? 3 : 4},
                    {"1001 by id", id, Variant(1001), moved ? 0 : 1},
                    {"9001 by id", id, Variant(9001), moved ? 4 : 0}};
        post();
        for (const std::string& fault : faults)
            ADD_FAILURE() << fault;
    }
}

// A field set bound to a dataset is bound afresh to one made where the
// first was freed, though both were built alike: the second's fields are
// found, never the freed one's (a document's datasets are the caller's,
// and the engine keeps its sets across postings).
TEST(PostingHandles, ADatasetMadeWhereAnotherWasFreedGetsFreshHandles)
{
    PostingHandles::Fields<2> fields({"ID", "Code"});
    std::optional<ClientDataSet> slot;
    const ClientDataSet* place = nullptr;
    for (const bool idFirst : {true, false}) {
        SCOPED_TRACE(idFirst);
        slot.emplace();
        if (place) {
            ASSERT_EQ(&*slot, place) << "the second dataset is made at the first one's place";
        }
        place = &*slot;
        slot->AddField(idFirst ? QStringLiteral("ID") : QStringLiteral("Code"), FieldType::Integer);
        slot->AddField(idFirst ? QStringLiteral("Code") : QStringLiteral("ID"), FieldType::Integer);
        slot->CreateDataSet();
        fields.Of(*slot);
        EXPECT_EQ(&fields[0], &slot->FieldByName(QStringLiteral("ID")));
        EXPECT_EQ(&fields[1], &slot->FieldByName(QStringLiteral("Code")));
        slot.reset();
    }
}

TEST_P(Engine, ReEntryAndUnbuiltRuleClassesFail)
{
    p->lines = {{1122, "10", ""}, {6001, "", "10"}};
    ClientDataSet& doc = p->NewDoc(8103);
    ClientDataSet other;
    LocalHead(other, 8103);
    p->beforeMerge = [&] { p->engine->PostDocument(other, nullptr, nullptr); };
    try {
        p->engine->PostDocument(doc, &p->docLines, nullptr);
        FAIL() << "a posting ran inside another";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("另一张单据正在生成记账凭证，请稍后再试。"));
    }
    EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 0);
    EXPECT_EQ(p->env.shell->WaitCount(), 0);

    p->beforeMerge = nullptr;
    p->engine->SetRulesFactory(PostingRules::Kind::Purchase, {});
    LocalHead(other, 3304);
    try {
        p->engine->PostDocument(other, nullptr, nullptr);
        FAIL() << "a purchase document was posted without rules";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("尚未提供采购单据的记账规则，单据 'N-1' 不能生成记账凭证。"));
    }
    // Two documents of one class share one rule object.
    EXPECT_GT(PostListed(*p, 8103, {{1122, "5", ""}, {6001, "", "5"}}), 0);
    ListedRules* first = p->listed;
    EXPECT_GT(PostListed(*p, 8103, {{1122, "6", ""}, {6001, "", "6"}}), 0);
    EXPECT_EQ(p->listed, first);
    EXPECT_EQ(first->builds, 3);
}

// ------------------------------------------------------------------ line helpers

class Lines : public Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        if (!p)
            return;
        head = &p->NewDoc(3312);
        ASSERT_EQ(Header(*head), QString());
        ClientDataSet& acct = p->engine->cdsAcct;
        acct.Close();
        acct.ClearFields();
        for (const char* text : {"AcctCode", "FullName", "CurrCode", "ACItemFormat"})
            acct.AddField(QLatin1String(text), FieldType::WideString, 80);
        for (const char* number : {"AcctID", "DeciDigit"})
            acct.AddField(QLatin1String(number), FieldType::Integer);
        acct.AddField(QStringLiteral("FixPrcnt"), FieldType::Float);
        for (const char* flag : {"IsBank", "QtyEnter"})
            acct.AddField(QLatin1String(flag), FieldType::Boolean);
        acct.CreateDataSet();
    }
    void Account(const QString& cur, const QString& format = QString(), bool qtyEnter = false)
    {
        ClientDataSet& acct = p->engine->cdsAcct;
        acct.EmptyDataSet();
        acct.AppendRecord({Variant(QStringLiteral("1122")), Variant(QStringLiteral("应收账款")), Variant(cur), Variant(format),
                           Variant(1122), Variant(4), Variant(6.5), Variant(false), Variant(qtyEnter)});
    }
    // A voucher line being appended, in the home currency.
    void NewLine()
    {
        ClientDataSet& v = p->engine->cdsVIt;
        v.CheckBrowseMode();
        v.Append();
        p->engine->InitVoucherLine();
        v.FieldByName(QStringLiteral("ItCur")).SetValue(Variant(QStringLiteral("RMB")));
        v.FieldByName(QStringLiteral("ExchRate")).SetValue(Variant(1.0));
        p->engine->LineDigits = 2;
    }
    QString Line(const char* field) { return p->engine->cdsVIt.FieldByName(QLatin1String(field)).AsString(); }
    ClientDataSet* head = nullptr;
};

TEST_P(Lines, AccountCurrencies)
{
    struct Case {
        const char* acctCur;
        const char* cur;
        bool accepted;
        const char* lineCur;
        const char* rate;
        int digits;
    };
    const std::vector<Case> cases{
        {"ALLCUR", "HKD", true, "RMB", "1", 2},
        {"HKD", "HKD", true, "RMB", "1", 2},
        {"SYSCUR", "RMB", true, "RMB", "1", 2},
        {"USD", "HKD", false, "USD", "6.5", 4},
        // An account kept in the home currency only books the line at home.
        {"SYSCUR", "HKD", false, "RMB", "1", 2},
    };
    for (const Case& c : cases) {
        Account(QLatin1String(c.acctCur));
        NewLine();
        p->engine->cdsVIt.FieldByName(QStringLiteral("ExchRate")).SetValue(Variant(1.0));
        EXPECT_EQ(p->engine->CheckAcctCurrency(QLatin1String(c.cur)), c.accepted) << c.acctCur << " " << c.cur;
        EXPECT_EQ(Line("ItCur"), QLatin1String(c.lineCur)) << c.acctCur << " " << c.cur;
        EXPECT_EQ(Line("ExchRate"), QLatin1String(c.rate)) << c.acctCur << " " << c.cur;
        EXPECT_EQ(p->engine->LineDigits, c.digits) << c.acctCur << " " << c.cur;
        p->engine->cdsVIt.Cancel();
    }
}

TEST_P(Lines, QuantityPriceCheckItemsAndDescriptions)
{
    ClientDataSet src;
    for (const char* text : {"UMCode", "CustCode", "CustName", "DefProp0", "DefProp3", "SOCode"})
        src.AddField(QLatin1String(text), FieldType::WideString, 40);
    for (const char* number : {"CustomerID"})
        src.AddField(QLatin1String(number), FieldType::Integer);
    for (const char* real : {"ExchRate", "PostPrice"})
        src.AddField(QLatin1String(real), FieldType::Float);
    src.CreateDataSet();
    src.AppendRecord({Variant(QStringLiteral("PCS")), Variant(QStringLiteral("C01")), Variant(QStringLiteral("甲公司")),
                      Variant(QStringLiteral("红")), Variant(QStringLiteral("大")), Variant(QStringLiteral("S1")), Variant(5),
                      Variant(1.0), Variant(-25.0)});
    // Slots 0 and 3 belong to check-item class 9.
    ClientDataSet& custom = p->engine->cdsPartCustomInfo;
    custom.Close();
    custom.ClearFields();
    for (int i = 0; i <= 9; ++i)
        custom.AddField(QStringLiteral("CheckID%1").arg(i), FieldType::Integer);
    custom.CreateDataSet();
    custom.Append();
    custom.FieldByName(QStringLiteral("CheckID0")).SetValue(Variant(9));
    custom.FieldByName(QStringLiteral("CheckID3")).SetValue(Variant(9));
    custom.Post();
    for (int slot : {0, 3}) {
        ClientDataSet& items = *p->engine->CheckItemSets[std::size_t(slot)];
        items.AddField(QStringLiteral("DacvName"), FieldType::WideString, 40);
        items.AddField(QStringLiteral("DacvCode"), FieldType::WideString, 40);
        items.AddField(QStringLiteral("DacvID"), FieldType::Integer);
        items.CreateDataSet();
        items.AppendRecord({Variant(QStringLiteral("大")), Variant(QStringLiteral("B")), Variant(72)});
        items.AppendRecord({Variant(QStringLiteral("红")), Variant(QStringLiteral("R")), Variant(71)});
    }
    struct Case {
        const char* name;
        const char* format;
        bool qtyEnter;
        const char* qty;
        const char* price;
        bool includeCode;
        QString desc, lineQty, linePrice, customer, defRef1, defRef2;
    };
    const std::vector<Case> cases{
        {"customer, plain", "C:Y", false, "0", "0", false, QStringLiteral("应收账款/甲公司"), "", "", "5", "", ""},
        {"customer, coded", "C:Y", false, "0", "0", true, QStringLiteral("1122 - 应收账款/C01 - 甲公司"), "", "", "5", "", ""},
        {"quantities, no quantity given", "", true, "0", "0", false, QStringLiteral("应收账款"), "", "", "", "", ""},
        {"the source's price, made positive", "", true, "3", "0", false, QStringLiteral("应收账款"), "3", "25", "", "", ""},
        {"the rule's price", "", true, "3", "-12.5", false, QStringLiteral("应收账款"), "3", "12.5", "", "", ""},
        {"no check item in the format", "D:N", false, "0", "0", false, QStringLiteral("应收账款"), "", "", "", "", ""},
        {"user item 1 without class id", "DR1:Y;", false, "0", "0", false, QStringLiteral("应收账款"), "", "", "", "", ""},
        {"two slots of class 9: the later wins", "DR2:Y;9;C:N", false, "0", "0", false,
         QStringLiteral("应收账款/甲公司/红/大"), "", "", "5", "", "72"},
        {"two slots, coded", "DR2:Y;9;", false, "0", "0", true,
         QStringLiteral("1122 - 应收账款/R - 红/B - 大"), "", "", "", "", "72"},
    };
    for (const Case& c : cases) {
        Account(QStringLiteral("ALLCUR"), QLatin1String(c.format), c.qtyEnter);
        p->engine->IncludeAcctCode = c.includeCode;
        NewLine();
        p->engine->FillVoucherLine(&src, true, Dec(c.qty), Dec(c.price));
        EXPECT_EQ(Line("ItDesc"), c.desc) << c.name;
        EXPECT_EQ(Line("Qty"), c.lineQty) << c.name;
        EXPECT_EQ(Line("Price"), c.linePrice) << c.name;
        EXPECT_EQ(Line("UMCode"), c.lineQty.isEmpty() ? QString() : QStringLiteral("PCS")) << c.name;
        EXPECT_EQ(Line("CustomerID"), c.customer) << c.name;
        EXPECT_EQ(Line("DefRef2"), c.defRef2) << c.name;
        EXPECT_EQ(Line("Ref1"), QStringLiteral("D101")) << c.name;
        p->engine->cdsVIt.Cancel();
    }
}

// The organisation parts of a line text come from the shell's lists as
// their providers deliver them: a sales division by its own code, a sales
// office or purchase department by the code of the department it names (its
// own code when it names none); a list the shell lacks stops the posting
// with a Chinese text naming it. The warehouse part comes only from lines.
TEST_P(Lines, OrganisationListsAndTheWarehousePart)
{
    auto& set = p->Set();
    set.Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES (31, 'D31', '销售部'), "
                               "(32, 'D32', '采购部')"));
    set.Execute(QStringLiteral("INSERT INTO T0108101 (OGCode, OGName) VALUES ('G1', '华东事业部')"));
    set.Execute(QStringLiteral("INSERT INTO T0108104 (SOCode, SOName, SODeptID) VALUES ('S1', '一办', 31), "
                               "('S2', '二办', NULL)"));
    set.Execute(QStringLiteral("INSERT INTO T0103020 (POCode, POName, PODeptID) VALUES ('P1', '采购一组', 32)"));
    TQXListData& lists = p->env.shell->GetListData();
    for (const char* list : {"CDS_SalOG", "CDS_SalSO", "CDS_POCode"}) {
        ClientDataSet& rows = lists.DataSetByName(QLatin1String(list));
        rows.Close();
        rows.Open();
    }
    ClientDataSet src;
    for (const char* text : {"OGCode", "SOCode", "POCode", "WHCode"})
        src.AddField(QLatin1String(text), FieldType::WideString, 40);
    src.CreateDataSet();
    struct Case {
        const char* name;
        const char* format;
        const char* og;
        const char* so;
        const char* po;
        const char* wh;
        QString desc;
    };
    const std::vector<Case> cases{
        {"sales division", "OG:Y", "G1", "", "", "", QStringLiteral("1122 - 应收账款/G1 - 华东事业部")},
        {"sales office by its department", "SO:Y", "", "S1", "", "", QStringLiteral("1122 - 应收账款/D31 - 一办")},
        {"sales office without a department", "SO:Y", "", "S2", "", "", QStringLiteral("1122 - 应收账款/S2 - 二办")},
        {"purchase department by its department", "PO:Y", "", "", "P1", "", QStringLiteral("1122 - 应收账款/D32 - 采购一组")},
        {"a warehouse without lines", "W:Y", "", "", "", "W01", QStringLiteral("1122 - 应收账款")},
    };
    p->engine->LinesData = nullptr;
    for (const Case& c : cases) {
        src.EmptyDataSet();
        src.AppendRecord({Variant(QLatin1String(c.og)), Variant(QLatin1String(c.so)), Variant(QLatin1String(c.po)),
                          Variant(QLatin1String(c.wh))});
        Account(QStringLiteral("ALLCUR"), QLatin1String(c.format));
        p->engine->IncludeAcctCode = true;
        NewLine();
        try {
            p->engine->FillVoucherLine(&src, true, Dec("0"), Dec("0"));
            EXPECT_EQ(Line("ItDesc"), c.desc) << c.name;
            EXPECT_EQ(Line("ItAcctCode"), QStringLiteral("1122")) << c.name;
        } catch (const platform::Error& e) {
            ADD_FAILURE() << c.name << ": " << e.Message().toStdString();
        }
        p->engine->cdsVIt.Cancel();
    }

    lists.DataSetByName(QStringLiteral("CDS_SalOG")).Close();
    src.EmptyDataSet();
    src.AppendRecord({Variant(QStringLiteral("G1")), Variant(QString()), Variant(QString()), Variant(QString())});
    Account(QStringLiteral("ALLCUR"), QStringLiteral("OG:Y"));
    NewLine();
    try {
        p->engine->FillVoucherLine(&src, true, Dec("0"), Dec("0"));
        FAIL() << "a line was described without the sales division list";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("客户端列表“CDS_SalOG”没有载入，记账失败！"));
    }
    p->engine->cdsVIt.Cancel();
}

// A line's draft takes a value as writing it into the row would: a text of
// its field's size as it is (a fixed-length field pads a shorter one), a
// longer text refused in the draft and in the row alike, and the draft
// keeps what it held before the refused value.
TEST_P(Lines, DraftValuesAreBoundByTheirFields)
{
    ClientDataSet& it = p->engine->cdsVIt;
    it.CheckBrowseMode();
    int texts = 0;
    for (int i = 0; i < it.FieldCount(); ++i) {
        platform::Field& f = it.Fields(i);
        const FieldType t = f.DataType();
        if (f.Kind() != platform::fkData || f.ReadOnly() || f.Size() <= 0 ||
            (t != FieldType::String && t != FieldType::WideString && t != FieldType::FixedChar))
            continue;
        ++texts;
        const QString name = f.FieldName();
        const QString full(f.Size(), u'账');
        p->engine->BeginLine();
        p->engine->SetLineValue(f, Variant(full));
        EXPECT_EQ(p->engine->LineValue(&f), Variant(full)) << name.toStdString();
        EXPECT_THROW(p->engine->SetLineValue(f, Variant(full + u'账')), platform::ConversionError) << name.toStdString();
        EXPECT_EQ(p->engine->LineValue(&f), Variant(full)) << name.toStdString();
        p->engine->SetLineValue(f, Variant(QStringLiteral("账")));
        EXPECT_EQ(p->engine->LineValue(&f), f.Convert(Variant(QStringLiteral("账")))) << name.toStdString();
        if (t == FieldType::FixedChar) {
            EXPECT_EQ(p->engine->LineValue(&f).ToString().size(), f.Size()) << name.toStdString();
        }
        it.Append();
        EXPECT_THROW(f.SetValue(Variant(full + u'账')), platform::ConversionError) << name.toStdString();
        it.Cancel();
    }
    EXPECT_GT(texts, 0);
    // A number goes through its field's range check.
    for (int i = 0; i < it.FieldCount(); ++i) {
        platform::Field& f = it.Fields(i);
        if (f.Kind() == platform::fkData && !f.ReadOnly() && f.DataType() == FieldType::SmallInt) {
            p->engine->BeginLine();
            EXPECT_THROW(p->engine->SetLineValue(f, Variant(70000)), platform::Error) << f.FieldName().toStdString();
        }
    }
    p->engine->BeginLine();
    it.CheckBrowseMode();
}

// The values a line takes from the voucher's header and its document are
// those of the header made last: a new header gives the next lines its own.
TEST_P(Lines, LinesTakeTheHeaderMadeLast)
{
    Account(QStringLiteral("ALLCUR"));
    NewLine();
    EXPECT_EQ(Line("ItExplanation"), QStringLiteral("销售商品"));
    const QString firstEntry = Line("RefEntry");
    EXPECT_EQ(Line("PostDate"), V("DocDate"));
    p->engine->cdsVIt.Cancel();
    ClientDataSet& other = p->NewDoc(3312, Day(4, 9));
    other.Edit();
    other.FieldByName(QStringLiteral("JrnlMemo")).SetValue(Variant(QStringLiteral("另一摘要")));
    other.Post();
    ASSERT_EQ(Header(other), QString());
    NewLine();
    EXPECT_EQ(Line("ItExplanation"), QStringLiteral("另一摘要"));
    EXPECT_NE(Line("RefEntry"), firstEntry);
    EXPECT_EQ(Line("RefEntry"), other.FieldByName(QStringLiteral("DocEntry")).AsString());
    EXPECT_EQ(Line("PostDate"), V("DocDate"));
    EXPECT_EQ(Line("TaxDate"), V("DocDate"));
    EXPECT_EQ(Line("ItStatus").trimmed(), QStringLiteral("1"));
    p->engine->cdsVIt.Cancel();
}

TEST_P(Lines, PostingAccountSetMessages)
{
    ClientDataSet& lines = p->docLines;
    lines.Close();
    lines.ClearFields();
    for (const char* text : {"AcctCase", "MCCode", "ItDesc"})
        lines.AddField(QLatin1String(text), FieldType::WideString, 40);
    lines.AddField(QStringLiteral("MCa"), FieldType::Integer);
    lines.CreateDataSet();
    p->engine->LinesData = &lines;
    const auto local = [](ClientDataSet& d, const std::vector<std::pair<const char*, FieldType>>& fields,
                          const std::vector<platform::VariantArray>& rows) {
        d.Close();
        d.ClearFields();
        for (const auto& [name, type] : fields)
            d.AddField(QLatin1String(name), type, type == FieldType::WideString ? 40 : 0);
        d.CreateDataSet();
        for (const auto& row : rows)
            d.AppendRecord(row);
    };
    local(p->engine->cdsMCCode, {{"MCCode", FieldType::WideString}, {"MCName", FieldType::WideString}, {"PartAcctID", FieldType::Integer}},
          {{Variant(QStringLiteral("A1")), Variant(QStringLiteral("原料")), Variant(5)},
           {Variant(QStringLiteral("A2")), Variant(QStringLiteral("辅料")), Variant(6)}});
    local(p->engine->cdsMCa, {{"MCa", FieldType::Integer}, {"MCaDesc", FieldType::WideString}, {"PartAcctID", FieldType::Integer}},
          {{Variant(3), Variant(QStringLiteral("小件")), Variant(8)}});
    local(p->engine->cdsPartAcctConfig, {{"PartAcctID", FieldType::Integer}}, {{Variant(5)}});
    struct Case {
        const char* acctCase;   // the row's
        const char* given;
        const char* mcCode;
        int mca;
        QString message;
    };
    const std::vector<Case> cases{
        {"C", "", "A1", 0, QString()},
        {"C", "", "Z9", 0, QStringLiteral("未查找到%1分类代码为 'Z9' 的分类记录，记账失败！")},
        {"C", "", "A2", 0, QStringLiteral("未查找到%1分类为 - '辅料' 的记账科目设置，记账失败！")},
        {"X", "G", "", 4, QStringLiteral("未查找到%1组ID为 '4' 的分组记录，记账失败！")},
        {"G", "", "", 3, QStringLiteral("未查找到%1组为 - '小件' 的记账科目设置，记账失败！")},
        {"", "", "", 0, QStringLiteral("未设置%1 - '螺丝' 所在场所 - '' 的总账方式，记账失败！")},
    };
    for (const Case& c : cases) {
        lines.EmptyDataSet();
        lines.AppendRecord({Variant(QLatin1String(c.acctCase)), Variant(QLatin1String(c.mcCode)), Variant(QStringLiteral("螺丝")),
                            Variant(c.mca)});
        QString message;
        try {
            p->engine->LocatePartAcctConfig(QLatin1String(c.given), QString());
        } catch (const platform::Error& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, c.message.isEmpty() ? QString() : c.message.arg(p->engine->ItemCaption())) << c.acctCase << c.mcCode;
    }
}

// ------------------------------------------------------------------ merge

struct MergeRow {
    int acct;
    const char* debit;
    const char* credit;
    int itNum;
    int group = 0;
    const char* explanation = "";
    const char* payDate = "";
    const char* qty = "";
    const char* unit = "";
    int partID = 0;
    const char* totalFC = nullptr;
};

class Merge : public Lines {
protected:
    // Writes a row's values through set (a field and its value) and store
    // (an amount field and its amount).
    template <typename Set, typename StoreAmount>
    static void Values(ClientDataSet& v, const MergeRow& r, Set set, StoreAmount store)
    {
        const auto field = [&](const char* name) -> platform::Field& { return v.FieldByName(QLatin1String(name)); };
        set(field("ItAcctID"), Variant(r.acct));
        set(field("ItNum"), Variant(r.itNum));
        set(field("ItGroupIndex"), Variant(r.group));
        set(field("ItCur"), Variant(QStringLiteral("RMB")));
        set(field("ItExplanation"), Variant(QLatin1String(r.explanation)));
        if (*r.payDate)
            set(field("PayDate"), Variant(QString::fromLatin1(r.payDate)));
        if (*r.debit)
            store(field("ItDebit"), Dec(r.debit));
        if (*r.credit)
            store(field("ItCredit"), Dec(r.credit));
        store(field("ItTotalFC"), Dec(r.totalFC ? r.totalFC : (*r.debit ? r.debit : (*r.credit ? r.credit : "0"))));
        if (*r.qty) {
            store(field("Qty"), Dec(r.qty));
            set(field("UMCode"), Variant(QLatin1String(r.unit)));
            set(field("Price"), Variant(1.0));
        }
        if (r.partID)
            set(field("PartID"), Variant(r.partID));
    }
    static void AppendRow(ClientDataSet& v, const MergeRow& r)
    {
        v.Append();
        Values(
            v, r, [](platform::Field& f, const Variant& value) { f.SetValue(value); },
            [](platform::Field& f, const platform::Decimal& d) { PostingValues::Store(f, d); });
        v.Post();
    }
    // Each row fed to the folder value by value; a row it does not fold
    // into one before is appended.
    static void Feed(ClientDataSet& v, VoucherLineMerge::Folder& folder, const std::vector<MergeRow>& rows)
    {
        for (const MergeRow& r : rows) {
            Values(
                v, r,
                [&](platform::Field& f, const Variant& value) {
                    if (folder.Wants(f))
                        folder.Put(f, value);
                },
                [&](platform::Field& f, const platform::Decimal& d) { folder.PutDecimal(f, d); });
            if (folder.Add())
                AppendRow(v, r);
        }
    }
    // The lines after the merge, in the dataset's natural order, as
    // "DocIt acct debit credit [qty price]".
    QStringList Run(const std::vector<MergeRow>& rows, bool withLines)
    {
        ClientDataSet& v = p->engine->cdsVIt;
        v.CheckBrowseMode();
        v.EmptyDataSet();
        for (const MergeRow& r : rows)
            AppendRow(v, r);
        p->engine->LinesData = withLines ? &p->docLines : nullptr;
        p->engine->MergeVoucherLines();
        QStringList out;
        for (v.First(); !v.Eof(); v.Next()) {
            QString row = QStringLiteral("%1 %2 %3 %4")
                              .arg(v.FieldByName(QStringLiteral("DocIt")).AsString(), v.FieldByName(QStringLiteral("ItAcctID")).AsString(),
                                   v.FieldByName(QStringLiteral("ItDebit")).IsNull() ? QStringLiteral("-")
                                                                                     : v.FieldByName(QStringLiteral("ItDebit")).AsString(),
                                   v.FieldByName(QStringLiteral("ItCredit")).IsNull() ? QStringLiteral("-")
                                                                                      : v.FieldByName(QStringLiteral("ItCredit")).AsString());
            if (!v.FieldByName(QStringLiteral("Qty")).IsNull())
                row += QStringLiteral(" %1 %2").arg(v.FieldByName(QStringLiteral("Qty")).AsString(),
                                                    v.FieldByName(QStringLiteral("Price")).AsString());
            EXPECT_EQ(v.FieldByName(QStringLiteral("ItNum")).AsString(), v.FieldByName(QStringLiteral("DocIt")).AsString());
            out << row;
        }
        return out;
    }
    // Every value of every row ("-" for null), in the natural order.
    static QStringList AllValues(ClientDataSet& v)
    {
        QStringList out;
        for (v.First(); !v.Eof(); v.Next()) {
            QStringList row;
            for (int k = 0; k < v.FieldCount(); ++k)
                row << (v.Fields(k).IsNull() ? QStringLiteral("-") : v.Fields(k).AsString());
            out << row.join(u'|');
        }
        return out;
    }
    // The rows given, merged by the whole merge over the dataset: every
    // value of every row.
    static QStringList WholeMerge(ClientDataSet& v, const std::vector<MergeRow>& rows,
                                  const VoucherLineMerge::Options& options)
    {
        v.CheckBrowseMode();
        v.EmptyDataSet();
        for (const MergeRow& r : rows)
            AppendRow(v, r);
        VoucherLineMerge::Merge(v, options);
        return AllValues(v);
    }
};

TEST_P(Merge, Cases)
{
    struct Case {
        const char* name;
        std::vector<MergeRow> rows;
        bool withLines;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"three debits fold into one", {{1122, "100", "", 1}, {1122, "50", "", 2}, {1122, "30", "", 3}}, true,
         {QStringLiteral("1 1122 180 -")}},
        {"a debit and a credit stay", {{1122, "100", "", 1}, {1122, "", "100", 2}}, true,
         {QStringLiteral("1 1122 100 -"), QStringLiteral("2 1122 - 100")}},
        {"different groups stay", {{1122, "100", "", 1, 0}, {1122, "50", "", 2, 1}}, true,
         {QStringLiteral("1 1122 100 -"), QStringLiteral("2 1122 50 -")}},
        {"explanations differ", {{1122, "1", "", 1, 0, "A"}, {1122, "2", "", 2, 0, "B"}}, true,
         {QStringLiteral("1 1122 1 -"), QStringLiteral("2 1122 2 -")}},
        {"pay dates differ", {{1122, "1", "", 1, 0, "", "2026-03-01"}, {1122, "2", "", 2, 0, "", "2026-03-02"}}, true,
         {QStringLiteral("1 1122 1 -"), QStringLiteral("2 1122 2 -")}},
        {"boxes and pieces", {{6001, "", "100", 1, 0, "", "", "2", "BOX", 7}, {6001, "", "120", 2, 0, "", "", "24", "PCS", 7}},
         true, {QStringLiteral("1 6001 - 220 4 55")}},
        {"without a lines dataset the quantity stays", {{6001, "", "100", 1, 0, "", "", "2", "BOX", 7}, {6001, "", "120", 2, 0, "", "", "24", "PCS", 7}},
         false, {QStringLiteral("1 6001 - 220 2 1")}},
        {"numbered by group and ItNum, natural order kept",
         {{1001, "1", "", 10}, {1122, "3", "", 30}, {6001, "2", "", 20}, {2221, "", "6", 5, 1}}, true,
         {QStringLiteral("1 1001 1 -"), QStringLiteral("3 1122 3 -"), QStringLiteral("2 6001 2 -"), QStringLiteral("4 2221 - 6")}},
        {"equal ItNum keep append order", {{1122, "1", "", 4}, {1001, "2", "", 4}, {6001, "3", "", 4}}, true,
         {QStringLiteral("1 1122 1 -"), QStringLiteral("2 1001 2 -"), QStringLiteral("3 6001 3 -")}},
        {"a line without amounts joins the first like line", {{1122, "", "", 1}, {1122, "5", "", 2}, {1122, "", "", 3}}, true,
         {QStringLiteral("1 1122 - -"), QStringLiteral("2 1122 5 -")}},
        {"sums are exact", {{1122, "0.1", "", 1}, {1122, "0.2", "", 2}, {1001, "", "0.3", 3}}, true,
         {QStringLiteral("1 1122 0.3 -"), QStringLiteral("2 1001 - 0.3")}},
        {"nothing folds: a stored 0 is written as null", {{1122, "100", "0", 1}, {1001, "0", "5", 2}}, true,
         {QStringLiteral("1 1122 100 -"), QStringLiteral("2 1001 - 5")}},
    };
    // The document lines stand on their second row and stay there.
    p->Set().Execute(QStringLiteral("INSERT INTO TPostDocIt (DocEntry, DocIt, ItCur, DeciDigit) VALUES (101, 2, 'RMB', 2)"));
    p->docLines.Close();
    p->docLines.Open();
    p->docLines.Last();
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.rows, c.withLines), c.expected) << c.name;
        EXPECT_EQ(p->docLines.RecNo(), 2) << c.name;
    }
    // Short vouchers are written in place, long ones through a copy of the
    // table: the same cases followed by 70 lines of a later group that fold
    // into nothing.
    for (const Case& c : cases) {
        std::vector<MergeRow> rows = c.rows;
        QStringList expected = c.expected;
        for (int i = 0; i < 70; ++i) {
            rows.push_back({5000 + i, "1", "", i, 9});
            expected << QStringLiteral("%1 %2 1 -").arg(c.expected.size() + i + 1).arg(5000 + i);
        }
        EXPECT_EQ(Run(rows, c.withLines), expected) << c.name << " (long)";
    }
}

// The merge fed line by line (VoucherLineMerge::Folder: a row only for a
// line that may stay, appended as the line is added) leaves the rows the
// merge over every line leaves: every value of every row, in the same
// order. Two rules of the sides are pinned: a line keeps its own side
// when its folded sum is 0 (a credit line summing to 0 does not join a
// debit line of its key), and a line without amounts joins a like debit
// line made after it (debit lines come first in the voucher).
TEST_P(Merge, FedLineByLineLeavesTheRowsOfTheWholeMerge)
{
    ClientDataSet& v = p->engine->cdsVIt;
    VoucherLineMerge::Options options;
    options.convert = [](int, const QString& from, const QString& to, const platform::Decimal& q) {
        return from == u"BOX" && to == u"PCS" ? q * Dec("12") : from == u"PCS" && to == u"BOX" ? platform::Decimal::Divide(q, Dec("12"), 6) : q;
    };
    options.priceDigits = [](const QString&) { return 2; };
    const auto whole = [&](const std::vector<MergeRow>& rows) { return WholeMerge(v, rows, options); };
    const auto fed = [&](const std::vector<MergeRow>& rows) {
        v.CheckBrowseMode();
        v.EmptyDataSet();
        VoucherLineMerge::Folder folder(v);
        Feed(v, folder, rows);
        EXPECT_EQ(folder.Rows(), v.RecordCount());
        folder.Write(v, options);
        return AllValues(v);
    };

    // Lines made as the carry-forward makes them: per movement line its
    // debit line (ItNum from 10) and its credit line (from 1 000 000 000).
    constexpr int D = 10, C = 1'000'000'000;
    struct Rule {
        const char* name;
        std::vector<MergeRow> rows;
        QStringList expected;   // Run's form
    };
    const Rule rules[] = {
        {"a credit line folded to 0 keeps its side",
         {{1, "5", "", D}, {2, "", "5", C}, {2, "7", "", D + 1}, {3, "", "7", C + 1}, {4, "-5", "", D + 2},
          {2, "", "-5", C + 2}},
         {"1 1 5 -", "4 2 - -", "2 2 7 -", "5 3 - 7", "3 4 -5 -"}},
        {"a line without amounts joins a like debit line made after it",
         {{1, "", "", D}, {2, "", "", C}, {2, "7", "", D + 1}, {3, "", "7", C + 1}},
         {"1 1 - -", "2 2 7 -", "3 3 - 7"}},
    };
    for (const Rule& r : rules) {
        EXPECT_EQ(Run(r.rows, false), r.expected) << r.name;
        EXPECT_EQ(fed(r.rows), whole(r.rows)) << r.name;
    }

    // Random vouchers of few keys: amounts of both signs and none, units,
    // groups, made in the carry-forward's order or in any order of ItNum,
    // short (written in place) and long (through a copy).
    std::mt19937 random(4711);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const char* amounts[] = {"", "0", "5", "-5", "2.5"};
    const char* explanations[] = {"", "A"};
    for (int trial = 0; trial < 60; ++trial) {
        const bool asMade = trial % 2 == 0;
        const int movements = 1 + pick(trial < 40 ? 20 : 80);
        std::vector<MergeRow> rows;
        for (int m = 0; m < movements; ++m) {
            const char* amount = amounts[pick(5)];
            const bool units = pick(3) == 0;
            for (const bool debit : {true, false}) {
                MergeRow r{1 + pick(3), debit ? amount : "", debit ? "" : amount, asMade ? (debit ? D : C) + m : pick(6)};
                r.group = asMade ? 0 : pick(2);
                r.explanation = explanations[pick(2)];
                if (units) {
                    r.qty = pick(2) ? "2" : "-1";
                    r.unit = pick(2) ? "BOX" : "PCS";
                    r.partID = 7;
                }
                rows.push_back(r);
            }
        }
        EXPECT_EQ(fed(rows), whole(rows)) << "trial " << trial;
    }
}

// A line added like an earlier one (Folder::AddLike: its amounts, Qty and
// ItNum put, every other value the earlier line's) is taken only where Add
// would give it no row; refused, it is added in full. Either way the rows
// written are those of the merge of every line.
TEST_P(Merge, ALineAddedLikeAnotherFoldsAsTheWholeMerge)
{
    ClientDataSet& v = p->engine->cdsVIt;
    VoucherLineMerge::Options options;
    options.priceDigits = [](const QString&) { return 2; };
    const auto whole = [&](const std::vector<MergeRow>& rows) { return WholeMerge(v, rows, options); };
    // The first row in full; each later one like it, else in full.
    const auto like = [&](const std::vector<MergeRow>& rows, std::vector<bool>& taken) {
        v.CheckBrowseMode();
        v.EmptyDataSet();
        VoucherLineMerge::Folder folder(v);
        Feed(v, folder, {rows.front()});
        const int first = folder.LastLine();
        taken.clear();
        for (std::size_t i = 1; i < rows.size(); ++i) {
            Values(
                v, rows[i],
                [&](platform::Field& f, const Variant& value) {
                    if (f.FieldName() == u"ItNum")
                        folder.Put(f, value);
                },
                [&](platform::Field& f, const platform::Decimal& d) { folder.PutDecimal(f, d); });
            taken.push_back(folder.AddLike(first));
            if (!taken.back())
                Feed(v, folder, {rows[i]});
        }
        EXPECT_EQ(folder.Rows(), v.RecordCount());
        folder.Write(v, options);
        return AllValues(v);
    };
    const MergeRow credit{13, "", "5", 10, 0, "A", "", "1", "PCS", 7};
    const auto line = [&](const char* debit, const char* creditSum, int itNum, const char* qty = "") {
        MergeRow r = credit;
        r.debit = debit;
        r.credit = creditSum;
        r.itNum = itNum;
        r.qty = qty;
        return r;
    };
    struct Case {
        const char* name;
        MergeRow later;
        bool taken;
    };
    const Case cases[] = {
        {"a credit joins the credit before it", line("", "2.25", 11, "3"), true},
        {"a negative credit joins it too", line("", "-7", 12), true},
        {"a debit has no debit before it", line("4", "", 11), false},
        {"a line of both sides keeps its row", line("4", "2", 11), false},
        {"a line of zero sums keeps its row", line("0", "0", 11), false},
        {"a line ordered before the first keeps its row", line("", "2", 9), false},
    };
    for (const Case& c : cases) {
        const std::vector<MergeRow> rows{credit, c.later, line("", "1", 20)};
        std::vector<bool> taken;
        EXPECT_EQ(like(rows, taken), whole(rows)) << c.name;
        EXPECT_EQ(taken, (std::vector<bool>{c.taken, true})) << c.name;
    }
}

// A folder's fields found for a layout of the lines (kept across vouchers,
// as the engine keeps them for cdsVIt) serve that layout only: after the
// lines' fields are made again in another order, the next folder finds them
// again, and both fold as the merge over every line does.
TEST_P(Merge, AKeptFoldLayoutServesOnlyItsLayout)
{
    ClientDataSet v;
    const auto build = [&](bool reversed) {
        v.Close();
        v.ClearFields();
        std::vector<std::pair<const char*, FieldType>> fields{
            {"DocIt", FieldType::Integer},      {"ItAcctID", FieldType::Integer},    {"ItNum", FieldType::Integer},
            {"ItGroupIndex", FieldType::Integer}, {"ItCur", FieldType::WideString},  {"ItExplanation", FieldType::WideString},
            {"PayDate", FieldType::WideString}, {"ItDebit", FieldType::BCD},         {"ItCredit", FieldType::BCD},
            {"ItTotalFC", FieldType::BCD},      {"Qty", FieldType::BCD},             {"UMCode", FieldType::WideString},
            {"Price", FieldType::Float},        {"PartID", FieldType::Integer}};
        if (reversed)
            std::reverse(fields.begin(), fields.end());
        for (const auto& [name, type] : fields)
            v.AddField(QLatin1String(name), type, type == FieldType::WideString ? 20 : 0);
        v.CreateDataSet();
    };
    const std::vector<MergeRow> rows{{1122, "100", "", 1}, {1122, "50", "", 2}, {6001, "", "150", 3},
                                     {1122, "", "7", 4},   {6001, "", "-2", 5}, {1122, "2", "", 6}};
    VoucherLineMerge::Options options;
    const auto whole = [&] {
        v.EmptyDataSet();
        for (const MergeRow& r : rows)
            AppendRow(v, r);
        VoucherLineMerge::Merge(v, options);
        return AllValues(v);
    };
    std::shared_ptr<const VoucherLineMerge::FolderLayout> kept;
    const auto fed = [&] {
        v.EmptyDataSet();
        VoucherLineMerge::Folder folder(v, kept);
        Feed(v, folder, rows);
        folder.Write(v, options);
        return AllValues(v);
    };
    build(false);
    const QStringList first = whole();
    EXPECT_EQ(first.size(), 3);   // the debits of 1122 fold, and the credits of 6001
    EXPECT_EQ(fed(), first);
    const auto* layout = kept.get();
    EXPECT_EQ(fed(), first);   // the same layout: the fields kept
    EXPECT_EQ(kept.get(), layout);
    build(true);
    const QStringList reversed = whole();
    EXPECT_EQ(fed(), reversed);
    EXPECT_NE(kept.get(), layout);
    for (QString row : reversed) {
        QStringList values = row.split(u'|');
        std::reverse(values.begin(), values.end());
        EXPECT_TRUE(first.contains(values.join(u'|'))) << row.toStdString();
    }
}

// A voucher line's values converted once (as SetLineValue converts them)
// and appended as they are give the rows and the change log that
// appending the values as given (converted by the append) gives; a row
// lacking a required value or a read-only field is refused before any row
// is added.
TEST_P(Merge, ConvertedValuesMakeTheRowsOfTheValuesGiven)
{
    ClientDataSet& v = p->engine->cdsVIt;
    std::vector<int> fields;
    std::vector<Variant> given;
    const std::vector<MergeRow> rows{{1122, "100.125", "", 1, 0, "A", "2026-03-01", "2.5", "BOX", 7},
                                     {6001, "", "0.1", 2, 1, "", "", "", "", 0, "0.3"}};
    const auto append = [&](const std::vector<MergeRow>& made, bool converted) {
        v.CheckBrowseMode();
        v.EmptyDataSet();
        for (const MergeRow& r : made) {
            fields.clear();
            given.clear();
            const auto keep = [&](platform::Field& f, const Variant& value) {
                fields.push_back(f.Index());
                given.push_back(converted ? f.Convert(value) : value);
            };
            Values(v, r, keep, [&](platform::Field& f, const platform::Decimal& d) {
                keep(f, f.DataType() == FieldType::BCD ? Variant(d.ToCurrency()) : d.ToVariant());
            });
            if (converted)
                v.AppendConvertedValues(fields, given);
            else
                v.AppendFromValues(fields, given);
        }
        return std::pair{AllValues(v), v.Delta()};
    };
    EXPECT_EQ(append(rows, true), append(rows, false));

    ClientDataSet d;
    d.AddField(QStringLiteral("ID"), FieldType::Integer);
    d.AddField(QStringLiteral("Code"), FieldType::WideString, 8);
    d.CreateDataSet();
    d.FieldByName(QStringLiteral("ID")).SetRequired(true);
    const std::vector<int> both{0, 1};
    EXPECT_THROW(d.AppendConvertedValues(both, std::vector<Variant>{Variant(1), Variant(QStringLiteral("a")), Variant::Null(),
                                                                     Variant(QStringLiteral("b"))},
                                         2),
                 platform::Error);
    EXPECT_EQ(d.RecordCount(), 0);
    d.FieldByName(QStringLiteral("Code")).SetReadOnly(true);
    EXPECT_THROW(d.AppendConvertedValues(both, std::vector<Variant>{Variant(1), Variant(QStringLiteral("a"))}), platform::Error);
    EXPECT_EQ(d.RecordCount(), 0);
    d.FieldByName(QStringLiteral("Code")).SetReadOnly(false);
    d.AppendConvertedValues(both, std::vector<Variant>{Variant(1), Variant(QStringLiteral("a")), Variant(2), Variant::Null()}, 2);
    EXPECT_EQ(AllValues(d), (QStringList{QStringLiteral("1|a"), QStringLiteral("2|-")}));
}

// Lines made while they fold, each first drafted for the fold only
// (BeginKeyDraft) and again in full when it keeps a row, leave the rows the
// same lines drafted in full leave. Per key field: a second line equal to
// the first but in that field keeps a row of its own; a line equal in every
// key field joins, its values outside the key dropped, its amounts summed.
TEST_P(Merge, KeyDraftsFoldOnEveryKeyField)
{
    ClientDataSet& v = p->engine->cdsVIt;
    TDocPosting& engine = *p->engine;
    engine.LinesData = nullptr;
    const auto field = [&](const char* name) -> platform::Field& { return v.FieldByName(QLatin1String(name)); };
    // One of two values of a key field of the lines' layout.
    const auto keyValue = [](const platform::Field& f, int which) {
        switch (f.DataType()) {
        case FieldType::Integer:
        case FieldType::SmallInt:
        case FieldType::LargeInt: return Variant(7 + which);
        case FieldType::Date:
        case FieldType::DateTime: return Variant(QStringLiteral("2026-03-0%1").arg(1 + which));
        default: return Variant(which ? QStringLiteral("B") : QStringLiteral("A"));
        }
    };
    struct Made {
        const char* key;   // the key field given `which`, or none
        int which;
        const char* debit;
        const char* desc;
    };
    const auto make = [&](const std::vector<Made>& lines, bool keyFirst) {
        v.CheckBrowseMode();
        v.EmptyDataSet();
        engine.FoldLines();
        int num = 1;
        for (const Made& m : lines) {
            const auto draft = [&] {
                engine.BeginLine();
                engine.SetLineValue(field("ItNum"), Variant(num));
                engine.SetLineValue(field("ItAcctID"), Variant(1122));
                engine.SetLineValue(field("ItCur"), Variant(QStringLiteral("RMB")));
                engine.SetLineValue(field("ExchRate"), Variant(1.0));
                engine.SetLineValue(field("ItDesc"), Variant(QLatin1String(m.desc)));
                engine.SetLineValue(field("Ref1"), Variant(QLatin1String(m.desc)));
                engine.StoreLineAmount(field("ItDebit"), Dec(m.debit));
                engine.StoreLineAmount(field("ItTotalFC"), Dec(m.debit));
                engine.StoreLineAmount(field("Qty"), Dec("2"));
                engine.SetLineValue(field("UMCode"), Variant(QStringLiteral("PCS")));
                engine.SetLineValue(field("ItGroupIndex"), Variant(0));
                if (m.key)
                    engine.SetLineValue(field(m.key), keyValue(field(m.key), m.which));
                engine.PostLine();
            };
            if (!keyFirst || !engine.BeginKeyDraft()) {
                draft();
            } else {
                draft();
                if (!engine.KeyDraftDone())
                    draft();
            }
            ++num;
        }
        EXPECT_EQ(engine.MadeDebit(), std::accumulate(lines.begin(), lines.end(), platform::Decimal(),
                                                      [](platform::Decimal s, const Made& m) { return s + Dec(m.debit); }));
        engine.MergeVoucherLines();
        return AllValues(v);
    };
    const char* keys[] = {"ItAcctID", "ItCur", "ItExplanation", "TaxID", "Project", "SupplierID", "POCode",
                          "CustomerID", "OGCode", "SOCode", "DeptID", "EmpID", "PartID", "FTCode", "WHCode",
                          "DefRef1", "DefRef2", "DefRef3", "DefRef4", "DefRef5", "DefRef6", "DefRef7", "DefRef8",
                          "OffsettingAcctID", "PayMethod", "PayNum", "PayDate", "ItGroupIndex"};
    int present = 0;
    for (const char* key : keys) {
        if (!v.FindField(QLatin1String(key)))
            continue;
        ++present;
        const std::vector<Made> lines{{key, 0, "1.10", "first"}, {key, 1, "2.20", "second"}, {key, 0, "3.30", "third"},
                                      {key, 1, "0.01", "fourth"}};
        const QStringList full = make(lines, false);
        EXPECT_EQ(make(lines, true), full) << key;
        ASSERT_EQ(full.size(), 2) << key;
        EXPECT_TRUE(full[0].contains(QStringLiteral("|first|"))) << key;
        EXPECT_EQ(v.RecordCount(), 2) << key;
    }
    EXPECT_GE(present, 20);
    // Equal keys: one row, the first line's values, the sums of all.
    const std::vector<Made> same{{nullptr, 0, "1.10", "first"}, {nullptr, 0, "2.20", "second"}};
    const QStringList one = make(same, true);
    EXPECT_EQ(one, make(same, false));
    ASSERT_EQ(one.size(), 1);
    v.First();
    EXPECT_EQ(field("ItDebit").AsString(), QStringLiteral("3.3"));
    EXPECT_EQ(field("ItDesc").AsString(), QStringLiteral("first"));
}

// The rules read a document line's amounts with TPostingRuleBase::AmountOf:
// what PostingValues::Exact reads, for every stored kind, a null, a number
// text, a value an edit wrote over the row and the fields it left; and a
// stored double that is no number (a packet from the server may hold one)
// fails with Exact's text naming the field.
TEST(RuleAmounts, AmountOfReadsAsExactReads)
{
    ClientDataSet rows;
    rows.AddField(QStringLiteral("Qty"), FieldType::Float);
    rows.AddField(QStringLiteral("Amt"), FieldType::Currency);
    rows.AddField(QStringLiteral("Cost"), FieldType::FMTBcd, 2);
    rows.AddField(QStringLiteral("N"), FieldType::Integer);
    rows.AddField(QStringLiteral("Txt"), FieldType::WideString, 20);
    rows.CreateDataSet();
    const std::vector<platform::VariantArray> given{
        {Variant(12.5), Variant(platform::Currency::FromUnits(1234567)), Variant(100.004), Variant(-7),
         Variant(QStringLiteral(" 3.25 "))},
        {Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant(QStringLiteral(""))},
        {Variant(0.1), Variant(0.1), Variant(-0.005), Variant(0), Variant(QStringLiteral("-0.10"))}};
    for (const auto& values : given)
        rows.AppendRecord(values);
    const auto same = [&](const char* what) {
        for (int f = 0; f < rows.FieldCount(); ++f) {
            const platform::Field& field = rows.Fields(f);
            EXPECT_EQ(TPostingRuleBase::AmountOf(field), PostingValues::Exact(&field))
                << what << " " << field.FieldName().toStdString() << " of row " << rows.RecNo();
        }
    };
    for (rows.First(); !rows.Eof(); rows.Next())
        same("stored");
    rows.First();
    rows.Edit();
    rows.FieldByName(QStringLiteral("Qty")).SetValue(Variant(2.75));
    rows.FieldByName(QStringLiteral("Txt")).SetValue(Variant(QStringLiteral("8")));
    same("edited");
    rows.Cancel();

    // A NaN only a packet brings in (a Float field refuses it on a write).
    rows.MergeChangeLog();
    platform::DataPacket packet = rows.Data();
    packet.rows.clear();
    packet.rows.emplace_back(platform::rsUnmodified,
                             QList<Variant>{Variant(std::numeric_limits<double>::quiet_NaN()), Variant::Null(),
                                            Variant::Null(), Variant::Null(), Variant::Null()});
    ClientDataSet loaded;
    loaded.SetData(packet);
    try {
        TPostingRuleBase::AmountOf(loaded.FieldByName(QStringLiteral("Qty")));
        FAIL() << "a stored NaN was read as an amount";
    } catch (const platform::DataError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("字段 Qty 的值不是有效的数字，记账失败！"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Engine, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return tallytest::BackendText(backendInfo.param); });
INSTANTIATE_TEST_SUITE_P(Backends, Lines, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return tallytest::BackendText(backendInfo.param); });
INSTANTIATE_TEST_SUITE_P(Backends, Merge, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return tallytest::BackendText(backendInfo.param); });

} // namespace
} // namespace postingtest

// A field name made from a passing buffer reads as what the buffer holds
// at each call, though the text of a name is kept by the buffer's address.
TEST(PostingValues, NamesReadWhatTheirBufferHolds)
{
    char buffer[16] = "ItDebit";
    EXPECT_EQ(PostingValues::S(buffer), QStringLiteral("ItDebit"));
    std::strcpy(buffer, "ItCredit");
    EXPECT_EQ(PostingValues::S(buffer), QStringLiteral("ItCredit"));
    std::strcpy(buffer, "ItCred");
    EXPECT_EQ(PostingValues::S(buffer), QStringLiteral("ItCred"));
    platform::ClientDataSet v;
    v.AddField(QStringLiteral("ItCredit"), platform::FieldType::Integer);
    v.CreateDataSet();
    EXPECT_EQ(v.FindField(PostingValues::S(buffer)), nullptr);
    std::strcpy(buffer, "ItCredit");
    EXPECT_EQ(v.FindField(PostingValues::S(buffer)), &v.FieldByName(QStringLiteral("ItCredit")));
}

// Exact over every kind of value a field holds: the exact decimal of the
// value (0 for null), the same as the Variant read gives; a double that is
// no finite number fails with the field's name, whether a Float field
// holds it or a decimal column was filled with it as stored.
TEST(PostingValues, ExactReadsEachKindOfValueExactly)
{
    using platform::Decimal;
    using platform::FieldType;
    using platform::Variant;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        FieldType type;
        int size;
        Variant value;   // as the field stores it
        const char* expected;   // nullptr: refused
    } cases[] = {
        {FieldType::Currency, 0, Variant::Null(), "0"},
        {FieldType::Currency, 0, platform::Currency::FromUnits(-1234567), "-123.4567"},
        {FieldType::BCD, 4, platform::Currency::FromUnits(922337203685477580), "92233720368547.758"},
        {FieldType::FMTBcd, 6, 0.1, "0.1"},
        {FieldType::FMTBcd, 6, 9999999999999.99, "9999999999999.99"},
        {FieldType::FMTBcd, 6, Variant::Null(), "0"},
        {FieldType::FMTBcd, 6, inf, nullptr},
        {FieldType::Integer, 0, -7, "-7"},
        {FieldType::SmallInt, 0, 300, "300"},
        {FieldType::LargeInt, 0, qint64(1) << 53, "9007199254740992"},
        {FieldType::Boolean, 0, true, "1"},
        {FieldType::Boolean, 0, false, "0"},
        {FieldType::Float, 0, 2.675, "2.675"},
        {FieldType::Float, 0, 1e-7, "0.0000001"},
        {FieldType::Float, 0, Variant::Null(), "0"},
        {FieldType::Float, 0, -inf, nullptr},
        {FieldType::Float, 0, nan, nullptr},
        {FieldType::WideString, 20, QStringLiteral(" 12.50 "), "12.5"},
        {FieldType::WideString, 20, QStringLiteral(""), "0"},
    };
    for (const Case& c : cases) {
        const QString label = QStringLiteral("%1 %2").arg(platform::FieldTypeName(c.type), c.value.ToString());
        platform::ClientDataSet d;
        d.AddField(QStringLiteral("Amt"), c.type, c.size);
        d.CreateDataSet();
        d.AppendConvertedValues(std::vector<int>{0}, std::vector<Variant>{c.value});
        const platform::Field* f = &d.FieldByName(QStringLiteral("Amt"));
        if (!c.expected) {
            try {
                PostingValues::Exact(f);
                ADD_FAILURE() << label.toStdString() << ": not refused";
            } catch (const platform::DataError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("字段 Amt 的值不是有效的数字，记账失败！")) << label.toStdString();
            }
            EXPECT_THROW(PostingValues::Exact(f, f->Value()), platform::DataError) << label.toStdString();
            continue;
        }
        const Decimal exact = PostingValues::Exact(f);
        EXPECT_EQ(exact.ToString(), QLatin1String(c.expected)) << label.toStdString();
        EXPECT_EQ(exact, PostingValues::Exact(f, f->Value())) << label.toStdString();
    }
    EXPECT_EQ(PostingValues::Exact(nullptr), Decimal());
}
