// The system data of the chart of accounts, the check items and the general
// ledger tables their in-use checks read: the providers with the command
// texts the dialogs send, the initial data of a new account set, the entity
// classes and the indexes that back the account save; the voucher
// templates' registry rows, their save between the 2102 hooks and their
// unique voucher word and number.

#include "documents/finance/FinanceQueries.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/AppServer.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "testing/ProviderReads.h"
#include "testing/AdminSetTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <latch>
#include <thread>
#include <tuple>
#include <vector>

using namespace tallytest;
using platform::DataPacket;
using platform::DateTime;
using platform::remote::ServerConnection;

namespace {

// Checks the tables, providers and server methods behind the chart of accounts, the check items
// and the voucher templates, on both backends. Tests mostly write rows with SQL through Set() and
// read them back through a session's providers, or save through client datasets and then look into
// the tables. That way the joins of the providers and the spread of a save over several tables are
// both seen from the other side. The rest covers id and number hand-out, the in-use probes built
// by the finance functions, and saves of two sessions that get in each other's way.
class VoucherDeskData : public AdminSetTest {
protected:
    // A test arranges the set before its own log-ins (Session()).
    void SetUp() override { SetUpServer(); }
    // Stores an account past the providers. The tree is held in the level codes: a child's code
    // starts with its parent's, as 1.02.01. does under 1.02., and levels gives the depth. AcctType
    // is 1 for every account made here, whatever its code, and the name also serves as full name.
    // A row the database refuses makes the call throw, which AccountCodesAreUnique relies on.
    void AddAccount(int id, const char* code, const char* name, const char* levelCode, const char* parent, int levels,
                    bool leaf)
    {
        Set().Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, "
                                     "PLevelCode, FullName, IsNode) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?)"),
                      {Variant(id), Variant(QString::fromUtf8(code)), Variant(QString::fromUtf8(name)), Variant(levels),
                       Variant(QString::fromUtf8(levelCode)), Variant(QString::fromUtf8(parent)),
                       Variant(QString::fromUtf8(name)), Variant(leaf)});
    }
};

TEST_P(VoucherDeskData, NewSetHoldsTheCashFlowTypeAndItsColumns)
{
    // Nothing is arranged before the log-in, so what the providers answer here is exactly what a
    // new set brings with it.
    auto connection = Session();
    const DataPacket types = Records(*connection, QStringLiteral("QX_FINBaseACheckClass"),
                                     QStringLiteral("WHERE 1=1 ORDER BY ACheckCode"));
    // The whole column is compared, so this also proves that there is just one type. Its id is 0,
    // a valid id and not a mark for "none"; the cash-flow checks further down ask for type 0.
    EXPECT_EQ(Column(types, QStringLiteral("ACheckID")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Column(types, QStringLiteral("ACheckName")), QStringList{QStringLiteral("现金流量项目")});
    // Guards the access to rows[0] in the next check.
    ASSERT_EQ(types.rows.size(), 1u);
    // bit columns arrive as booleans on SQLite and as 0/1 on PostgreSQL.
    EXPECT_TRUE(types.rows[0].Value(types.FieldIndex(QStringLiteral("SysTag"))).ToBool());

    const DataPacket columns = Records(*connection, QStringLiteral("QX_FINBaseACheckClassDef"),
                                       QStringLiteral("WHERE 1=1 ORDER BY ACheckID, FieldIndex"));
    EXPECT_EQ(Column(columns, QStringLiteral("FieldName")),
              (QStringList{"DacvCode", "DacvName", "DacvLevel", "DacvDC"}));
    // In the order of the names above. The 129 for DacvName is the length that
    // ItemsAreWrittenIntoTheirThreeTables fills to the last character.
    EXPECT_EQ(Column(columns, QStringLiteral("Fieldlength")), (QStringList{"20", "129", "50", "1"}));
    // value(3) is the entry of DacvDC. It yields an empty string if the list is too short, so a
    // missing row fails the comparison and does not break off the run.
    EXPECT_EQ(Column(columns, QStringLiteral("FieldDesc")).value(3), QStringLiteral("方向"));
}

TEST_P(VoucherDeskData, EntityClassesHandOutIdsAboveTheStoredRows)
{
    // A stored id of 10004 makes 10005 the first free account id. Without this row the test could
    // not tell "highest stored id plus one" from a fixed start value.
    AddAccount(10004, "1001", "库存现金", "1.01.", "1.", 1, true);
    auto connection = Session();
    // Categories: a new set holds the system's 14 and 15.
    for (const auto& [tag, first] : {std::pair{"AccountID", 10005}, std::pair{"T0102051", 10000},
                                     std::pair{"T0102053", 16}, std::pair{"T0102055", 10000}}) {
        // Names the tag in a failure message, as all four run through the same two checks.
        SCOPED_TRACE(tag);
        // Starts at 10000 where no stored id lies above that range, and otherwise one above the
        // highest stored id. For T0102053 the stored 15 leads to 16, so the start value of 10000
        // is not applied to every tag.
        EXPECT_EQ(Result(*connection, QStringLiteral("GetEntityID"), {Variant(QLatin1String(tag)), Variant(1)}).ToInt(),
                  first);
        // A taken id is not handed out again before its row is stored.
        EXPECT_EQ(Result(*connection, QStringLiteral("GetEntityID"), {Variant(QLatin1String(tag)), Variant(1)}).ToInt(),
                  first + 1);
    }
}

TEST_P(VoucherDeskData, ProvidersAnswerTheDialogsCommandTexts)
{
    // The chart the cases rest on: 1002 is a parent with the leaf 100201 below it, 1001 and 2001
    // are leaves without children. AcctType is the same for all, so the sort by AcctType,
    // LevelCode, AcctID is decided by the level code and gives 1, 2, 3, 4.
    AddAccount(1, "1001", "库存现金", "1.01.", "1.", 1, true);
    AddAccount(2, "1002", "银行存款", "1.02.", "1.", 1, false);
    AddAccount(3, "100201", "工行", "1.02.01.", "1.02.", 2, true);
    AddAccount(4, "2001", "短期借款", "2.01.", "2.", 1, true);
    Set().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, PeriodID, DocStatus) VALUES (7, 1, 'CG')"));
    // The only voucher line lies on account 3. It is therefore found by that id and by the level
    // code prefix 1.02. of its parent, but not for account 1. The check item sits in the fifth of
    // the eight slots, so the long OR condition has to reach past the first ones.
    Set().Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, DefRef5) VALUES (7, 1, 3, 10001)"));
    // The split uses two different items, 10002 and 10003, in its two columns. The case that asks
    // for 10003 can only match through ExcursusDacvID.
    Set().Execute(QStringLiteral("INSERT INTO T0210111 (DocEntry, DocIt, AcctID, CurrCode, RowID, DacvID, "
                                 "ExcursusDacvID, ItTotal) VALUES (7, 1, 3, 'RMB', 1, 10002, 10003, 12.5)"));
    Set().Execute(QStringLiteral("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode) VALUES (1, 1, 'RMB')"));
    // The cashier rows name no bank flag of their own. QX_TillAccount tells them apart by the flag
    // of the account they point to, so account 3 must carry it for CAccountID 2 to count as a bank
    // account.
    Set().Execute(QStringLiteral("UPDATE T0102010 SET IsBank = 1 WHERE AcctID = 3"));
    Set().Execute(QStringLiteral("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BeginPeriod, LastPeriod) "
                                 "VALUES (2, 3, 'RMB', 1, 1)"));
    // An opening entry on the debit side only: DebitRecord counts 1, while the record sums, which
    // find no row in their table, stay empty.
    Set().Execute(QStringLiteral("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, ItDC, ItDebitFC, ItDebit, InitTag) "
                                 "VALUES (5, 3, 'RMB', 'D', 12.5, 12.5, 1)"));
    // Account 4 is used by this template line and by nothing else, so the case for
    // QX_FINDocVTempletIt can find it through no other table.
    Set().Execute(QStringLiteral("INSERT INTO T0210220 (DocEntry, DocIt, ItAcctID) VALUES (5, 1, 4)"));
    // A balance for account 3 alone. The probe by id finds it, and the one for level codes under
    // 2. must come back empty.
    Set().Execute(QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, Balance) "
                                 "VALUES (1, 3, 0, 'RMB', 100)"));
    Set().Execute(QStringLiteral("INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, "
                                 "DacvFullName, DacvLevels, DacvLevelCode, PDacvLevelCode) "
                                 "VALUES (20, 0, '01', '经营活动', '经营活动', 1, '0.01.', '0.')"));
    // DacvLevel 20 ties the item to the category stored just before, from which the provider takes
    // the SortCode 0.01.
    Set().Execute(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName, DacvLevel, DacvDC) "
                                 "VALUES (10002, 0, '0101', '销售商品收到的现金', 20, 'D')"));
    // Only the second of the item's three tables gets a row besides the main one. The item must
    // still be listed, with DacvSField6 filled and DacvSField11 empty, which a strict join over
    // all three tables would prevent.
    Set().Execute(QStringLiteral("INSERT INTO T0102056 (DacvID, DacvSField6) VALUES (10002, '附注')"));
    auto connection = Session();

    // One command text and the full content of one column in the answer. An empty values list
    // means that no row comes back, while a list with one empty string means one row whose value
    // is empty; the sum providers rely on that difference.
    struct Case {
        const char* provider;
        const char* commandText;
        const char* column;
        QStringList values;
    };
    // The list of postable accounts leaves out 1002, because IsNode is 0 for a parent. A condition
    // such as AcctCode = '1002' AND AcctID <> 3 has the form of the duplicate check: it looks for
    // the code on every account but the one being edited. TOP 1 probes ask only whether there is a
    // row at all, so one row is enough.
    const std::vector<Case> cases{
        {"QX_DMAccounting", "WHERE 1=1 ORDER BY AcctType, LevelCode, AcctID", "AcctID", {"1", "2", "3", "4"}},
        {"QX_DMAccounting", "WHERE AcctID = 3", "AcctCodeAndName", {"100201  工行"}},
        {"QX_DMAccounting", "WHERE AcctID = 3", "PositionDesc", {"之后　100201 - 工行"}},
        {"QX_DMAccounting", "WHERE AcctCode = '1002' AND AcctID <> 3", "AcctID", {"2"}},
        {"QX_BMSListAccounting", "WHERE IsNode = 1 AND Frozen = 0 ORDER BY LevelCode", "AcctCode",
         {"1001", "100201", "2001"}},
        {"QX_BMListAccounting", "WHERE AcctID = 3", "PLevelCode", {"1.02."}},
        // The in-use tests of an account (by id) and of a subtree (by level code).
        {"QX_FINDocVoucherItPost", "TOP 1 WHERE ItAcctID = 3", "DocEntry", {"7"}},
        {"QX_FINDocVoucherItPost", "TOP 1 WHERE LevelCode LIKE '1.02.%'", "ItAcctID", {"3"}},
        {"QX_FINDocVoucherItPost", "TOP 1 WHERE ItAcctID = 1", "DocEntry", {}},
        {"QX_TillAccountCheck", "TOP 1 WHERE AcctID = 1", "LevelCode", {"1.01."}},
        {"QX_FINDocVTempletIt", "TOP 1 WHERE ItAcctID = 4", "LevelCode", {"2.01."}},
        // The cashier's accounts and lines with their joined columns; the sum
        // providers answer one row, empty when nothing matches.
        {"QX_TillAccount", "WHERE IsBank = 0 ORDER BY CAccountID", "AcctCodeName", {"1001 库存现金"}},
        {"QX_TillAccount", "WHERE IsBank = 1", "CAccountID", {"2"}},
        {"QX_TillAccount", "WHERE CAccountID = 2 AND IsStop = 0", "AcctCurr", {"ALLCUR"}},
        {"QX_FINDocBankJournal", "WHERE JournalID = 5", "AcctCode", {"100201"}},
        {"QX_FINDocBankJournal", "WHERE JournalID = 5", "CollateTag", {"N"}},
        {"QX_FINDocBankRecord", "WHERE JournalID = 5", "JournalID", {}},
        {"QX_TreasuryJournalSum", "WHERE AcctCode = '100201' AND ItCur = 'RMB' AND InitTag = 1 GROUPWHERE 1=1 ",
         "DebitRecord", {"1"}},
        {"QX_TreasuryJournalSum", "WHERE AcctCode = 'O''K' AND ItCur = 'RMB' AND InitTag = 1 GROUPWHERE 1=1 ",
         "ItDebitFC", {""}},
        {"QX_TreasuryRecordSum", "WHERE AcctCode = '100201' AND ItCur = 'RMB' AND InitTag = 1 GROUPWHERE 1=1 ",
         "CreditRecord", {""}},
        {"QX_TillCurrDef", "WHERE 1=1", "FieldName", {}},
        {"QX_PeriodCloseBalance", "TOP 1 WHERE AcctID = 3", "AcctLevelCode", {"1.02.01."}},
        {"QX_PeriodCloseBalance", "TOP 1 WHERE AcctLevelCode LIKE '2.%'", "AcctID", {}},
        // The in-use tests of a check item: a line's slot, a cash-flow split.
        {"QX_FINDocVoucherItPost",
         "TOP 1 WHERE DefRef1 = 10001 OR DefRef2 = 10001 OR DefRef3 = 10001 OR DefRef4 = 10001 OR DefRef5 = 10001 "
         "OR DefRef6 = 10001 OR DefRef7 = 10001 OR DefRef8 = 10001 ORDER BY DocEntry DESC",
         "DocEntry",
         {"7"}},
        {"QX_FINDocVoucherFlowItem", "TOP 1 WHERE DacvID = 10003 OR ExcursusDacvID = 10003", "DocEntry", {"7"}},
        // Check items joined with their category and their other pool rows.
        {"QX_FINBaseACheckItem", "WHERE ACheckID = 0", "SortCode", {"0.01."}},
        {"QX_FINBaseACheckItem", "WHERE ACheckID = 0", "DacvNum", {"10002"}},
        {"QX_FINBaseACheckItem", "WHERE ACheckID = 0", "DacvSField6", {"附注"}},
        {"QX_FINBaseACheckItem", "WHERE ACheckID = 0", "DacvSField11", {""}},
        {"QX_FINBaseACheckItem", "TOP 1 WHERE DacvLevelCode LIKE '0.01.%'", "DacvID", {"10002"}},
        {"QX_FINBaseACheckItem", "TOP 1 WHERE ACheckID = 0 AND DacvLevel = 20", "DacvCode", {"0101"}},
        {"QX_FINBaseACheckItemSelect", "WHERE ACheckID = 0 AND DacvLevel <> 14", "DacvDesc",
         {"0101 - 销售商品收到的现金"}},
        // The set's own system categories 14 and 15 beside the fixture's.
        {"QX_FINBaseACheckLevels", "WHERE ACheckID = 0 ORDER BY DacvLevelCode, DacvClassCode", "DacvClassFullDesc",
         {"01 - 经营活动", "14 - 现金及现金等价物净增加额", "15 - 补充资料"}},
        {"QX_FINBaseACheckLevels", "WHERE DacvLevel <> -1 AND DacvClassCode = '01'", "DacvLevel", {"20"}},
        {"QX_DMAccttype", "WHERE 1=1 ORDER BY AcctType", "AcctType", {}},
        {"QX_FINCostRules", "WHERE 1=1", "CostRulesID", {}},
    };
    for (const Case& c : cases) {
        // Many cases share a provider, so the trace needs the command text as well to point to the
        // one that failed.
        SCOPED_TRACE(std::string(c.provider) + " " + c.commandText);
        const DataPacket packet = Records(*connection, QLatin1String(c.provider), QString::fromUtf8(c.commandText));
        // Compares the complete column, and with it the number of rows and their order.
        EXPECT_EQ(Column(packet, QLatin1String(c.column)), c.values);
    }
}

// The index on AcctCode backs the unique-code check of the account save:
// a second row with the same code is refused by the database.
TEST_P(VoucherDeskData, AccountCodesAreUnique)
{
    AddAccount(1, "1001", "库存现金", "1.01.", "1.", 1, true);
    // The second account differs from the first in id and level code, so the repeated AcctCode
    // alone can cause the refusal.
    EXPECT_ANY_THROW(AddAccount(2, "1001", "现金", "1.02.", "1.", 1, true));
    // An insert with a free code still works after the refused one. With the first account that
    // makes two rows; a third would mean that the duplicate had been stored.
    AddAccount(3, "1002", "银行存款", "1.02.", "1.", 1, true);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0102010")).ToInt(), 2);
}

// The statement-template account links of a saved subtree take the
// accounts' current codes (the account editor's statement after a save).
TEST_P(VoucherDeskData, StatementAccountLinksFollowASubtreesCodes)
{
    // Accounts 2 and 3 lie in the subtree 1.02., account 4 outside it. All three links start with
    // the code "old", so an untouched link can be told from an updated one.
    AddAccount(2, "1012", "银行存款", "1.02.", "1.", 1, false);
    AddAccount(3, "101201", "工行", "1.02.01.", "1.02.", 2, true);
    AddAccount(4, "2001", "短期借款", "2.01.", "2.", 1, true);
    for (const auto& [item, acct] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{3, 4}})
        Set().Execute(QStringLiteral("INSERT INTO T0200098 (TempID, ItemID, AcctID, ItemAcctCode) VALUES (1, ?, ?, 'old')"),
                      {Variant(item), Variant(acct)});
    auto connection = Session();
    // Gets the level code of the subtree's top account. The statement has to reach that account
    // itself as well as those below it.
    Result(*connection, QStringLiteral("ExecuteBatch"),
           {Variant(finance::StatementLinksStatement(QStringLiteral("1.02.")))});
    // An SQL error in the batch is asked for in a separate call, and an empty text means that
    // there was none.
    EXPECT_TRUE(Result(*connection, QStringLiteral("GetLastErrorInfo")).ToString().isEmpty());
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT ItemAcctCode FROM T0200098 WHERE ItemID = 1")).ToString(), "1012");
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT ItemAcctCode FROM T0200098 WHERE ItemID = 2")).ToString(), "101201");
    // The link to 2001 keeps its old text, which shows that the update stops at the subtree's
    // edge.
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT ItemAcctCode FROM T0200098 WHERE ItemID = 3")).ToString(), "old");
}

} // namespace

namespace {

// The dialogs' checks against the providers: a typed code with quotes and
// placeholders stays one literal; the in-use probes find what uses an
// account or a check item.
TEST_P(VoucherDeskData, TheDialogsChecksFindWhatTheyAskFor)
{
    // The quote would end an SQL literal early, and %2 is a place marker of QString::arg that a
    // later argument would replace. The code is found again below only if both come through as
    // plain characters.
    AddAccount(1, "10'01%2", "现金", "1.01.", "1.", 1, true);
    AddAccount(2, "1002", "银行存款", "1.02.", "1.", 1, true);
    AddAccount(3, "1003", "其他货币资金", "1.03.", "1.", 1, true);
    Set().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, PeriodID, DocStatus) VALUES (7, 1, 'CG')"));
    // From here on, account 2 is used by a voucher line and account 3 only by a period balance,
    // while account 1 stays unused. Each answer of the account probes thus has a single cause.
    Set().Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, DefRef5) VALUES (7, 1, 2, 10001)"));
    Set().Execute(QStringLiteral("INSERT INTO T0210111 (DocEntry, DocIt, AcctID, CurrCode, RowID, DacvID, "
                                 "ExcursusDacvID) VALUES (7, 1, 2, 'RMB', 1, 10002, 10003)"));
    Set().Execute(QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode) VALUES (1, 3, 0, 'RMB')"));
    Set().Execute(QStringLiteral("INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvLevels, DacvLevelCode, "
                                 "PDacvLevelCode) VALUES (20, 4, 'A''1', 1, '4.01.', '4.')"));
    Set().Execute(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvLevel) VALUES (10001, 4, 'x', 20)"));
    auto connection = Session();
    // Number of rows a provider returns for a condition, which is all that the checks below need
    // to know.
    const auto rows = [&](const QString& provider, const QString& commandText) {
        return Records(*connection, provider, commandText).rows.size();
    };
    using namespace finance;
    // The second argument is the account to leave out. With 9, an id nobody has, the stored
    // account counts as a duplicate; with 1 it is left out, so that saving an account under its
    // own code raises no conflict.
    EXPECT_EQ(rows(QStringLiteral("QX_DMAccounting"), SameAccountCodeCondition(QStringLiteral("10'01%2"), 9)), 1u);
    EXPECT_EQ(rows(QStringLiteral("QX_DMAccounting"), SameAccountCodeCondition(QStringLiteral("10'01%2"), 1)), 0u);
    // Collects the providers whose probe finds something, in the order of the probes. The checks
    // can so tell where an account is used, not just that it is.
    const auto used = [&](int acctID) {
        QStringList found;
        for (const UsageProbe& probe : AccountUsageProbes(acctID))
            if (rows(probe.provider, probe.commandText) > 0)
                found.append(probe.provider);
        return found;
    };
    EXPECT_EQ(used(1), QStringList{});
    EXPECT_EQ(used(2), QStringList{QStringLiteral("QX_FINDocVoucherItPost")});
    EXPECT_EQ(used(3), QStringList{QStringLiteral("QX_PeriodCloseBalance")});

    // Item ids are unique over all types: the voucher lines' slots are asked
    // for every type, the cash-flow split rows for type 0 as well.
    for (const auto& [type, id, found] : {std::tuple{4, 10001, 1u}, std::tuple{4, 10002, 0u}, std::tuple{0, 10002, 1u},
                                          std::tuple{0, 10003, 1u}, std::tuple{0, 10004, 0u}}) {
        SCOPED_TRACE(id);
        // Adds up the rows over all probes of the item. Item 10001 sits in a line slot and is
        // found for type 4. Item 10002 occurs only in the cash-flow split, so type 4 gives 0 and
        // type 0 gives 1; 10003 is found through the split's other column, and 10004 is used
        // nowhere.
        std::size_t hits = 0;
        for (const UsageProbe& probe : CheckItemUsageProbes(type, id))
            hits += rows(probe.provider, probe.commandText);
        EXPECT_EQ(hits, found);
    }
    // Asks by level code whether a category holds items. Item 10001 is in category 20, whose level
    // code is 4.01., so this finds one row, and 4.02., which belongs to no category, finds none.
    const UsageProbe inCategory = CategoryUsageProbe(QStringLiteral("4.01."));
    EXPECT_EQ(rows(inCategory.provider, inCategory.commandText), 1u);
    const UsageProbe inOther = CategoryUsageProbe(QStringLiteral("4.02."));
    EXPECT_EQ(rows(inOther.provider, inOther.commandText), 0u);
    // The same question asked by type and category id: type 4, category 20.
    const UsageProbe items = CategoryItemsProbe(4, 20);
    EXPECT_EQ(rows(items.provider, items.commandText), 1u);
    // Works like the account check, with the quote in A'1 kept as a character. The second argument
    // is the category to leave out: -1 leaves out none and finds the stored row, 20 leaves out the
    // row itself.
    EXPECT_EQ(rows(QStringLiteral("QX_FINBaseACheckLevels"), SameCategoryCodeCondition(QStringLiteral("A'1"), -1)), 1u);
    EXPECT_EQ(rows(QStringLiteral("QX_FINBaseACheckLevels"), SameCategoryCodeCondition(QStringLiteral("A'1"), 20)), 0u);

}

} // namespace

namespace {

using platform::ClientDataSet;

// Open fetches with the server, provider and command text set before it. The dataset works on the
// caller's connection again when it applies changes, so the connection has to outlive that use;
// the callers declare it first.
std::unique_ptr<ClientDataSet> Opened(ServerConnection& connection, const QString& provider, const QString& commandText)
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->SetRemoteServer(&connection);
    ds->SetProviderName(provider);
    ds->SetCommandText(commandText);
    ds->Open();
    return ds;
}

// Adds a first-level account of type 1 to an open chart, in the dataset only. The parent code is
// fixed to 1., so levelCode must lie directly below it, as 1.01. does.
void NewAccount(ClientDataSet& chart, int id, const char* code, const char* levelCode)
{
    chart.Append();
    chart.FieldByName(QStringLiteral("AcctID")).SetAsInteger(id);
    chart.FieldByName(QStringLiteral("AcctCode")).SetAsString(QString::fromUtf8(code));
    chart.FieldByName(QStringLiteral("AcctName")).SetAsString(QStringLiteral("新科目"));
    chart.FieldByName(QStringLiteral("AcctType")).SetAsInteger(1);
    chart.FieldByName(QStringLiteral("Levels")).SetAsInteger(1);
    chart.FieldByName(QStringLiteral("LevelCode")).SetAsString(QString::fromUtf8(levelCode));
    chart.FieldByName(QStringLiteral("PLevelCode")).SetAsString(QStringLiteral("1."));
    for (const char* flag : {"InFull", "IsNode"})
        chart.FieldByName(QLatin1String(flag)).SetAsBoolean(true);
    // These flags are set to false explicitly, so that the new row carries a value for each of
    // them and does not send them as null.
    for (const char* flag : {"Frozen", "IsCash", "IsBank", "IsEquivalent", "IsCashFlow", "Journal", "AdjustRate",
                             "QtyEnter", "ComeAndGoCheck", "IsCostRules", "IsControl", "ACurrAcct", "Budget", "Fixed",
                             "DeleteTag"})
        chart.FieldByName(QLatin1String(flag)).SetAsBoolean(false);
    chart.FieldByName(QStringLiteral("ACItemID")).SetAsInteger(0);
    chart.Post();
}

// Two sessions add one code at once: the unique index lets exactly one in.
TEST_P(VoucherDeskData, TwoSessionsAddingOneCodeExactlyOneSucceeds)
{
    // Each session has loaded the chart and added its account before the first apply, so neither
    // can see the other's row. Ids and level codes differ; only the code 1001 is shared.
    auto first = Session();
    auto second = Session();
    auto a = Opened(*first, QStringLiteral("QX_DMAccounting"), QStringLiteral("WHERE 1=1"));
    auto b = Opened(*second, QStringLiteral("QX_DMAccounting"), QStringLiteral("WHERE 1=1"));
    NewAccount(*a, 1, "1001", "1.01.");
    NewAccount(*b, 2, "1001", "1.02.");
    EXPECT_EQ(a->ApplyUpdates(0), 0);
    // One record is refused. The count that follows shows that the refused row left nothing in the
    // table.
    EXPECT_EQ(b->ApplyUpdates(0), 1);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0102010")).ToInt(), 1);
}

// Updates compare every old value: a save resting on a chart that another
// session renumbered in the meantime fails.
TEST_P(VoucherDeskData, ASaveOnAStaleChartFails)
{
    AddAccount(1, "1001", "库存现金", "1.01.", "1.", 1, true);
    AddAccount(2, "1002", "银行存款", "1.02.", "1.", 1, true);
    auto first = Session();
    auto second = Session();
    const QString chart = QStringLiteral("WHERE 1=1 ORDER BY AcctType, LevelCode, AcctID");
    // Both sessions load the chart before anything changes. The old values that b compares at its
    // save are the ones fetched here.
    auto a = Opened(*first, QStringLiteral("QX_DMAccounting"), chart);
    auto b = Opened(*second, QStringLiteral("QX_DMAccounting"), chart);
    // Session a puts a new first account in front: both move down.
    for (const auto& [id, code] : {std::pair{1, "1.02."}, std::pair{2, "1.03."}}) {
        // Account 1 moves from 1.01. to 1.02. and account 2 from 1.02. to 1.03., which frees 1.01.
        // for the new account 1000.
        ASSERT_TRUE(a->Locate(QStringLiteral("AcctID"), Variant(id)));
        a->Edit();
        a->FieldByName(QStringLiteral("LevelCode")).SetAsString(QLatin1String(code));
        a->Post();
    }
    NewAccount(*a, 3, "1000", "1.01.");
    EXPECT_EQ(a->ApplyUpdates(0), 0);
    // Session b, on the chart as it loaded it, renames account 2.
    ASSERT_TRUE(b->Locate(QStringLiteral("AcctID"), Variant(2)));
    // Only the name changes here, a column that session a never touched. The save still fails,
    // because the comparison covers the old LevelCode too: b looks for account 2 at 1.02., but the
    // row now holds 1.03. and no longer matches.
    b->Edit();
    b->FieldByName(QStringLiteral("AcctName")).SetAsString(QStringLiteral("银行"));
    b->Post();
    EXPECT_EQ(b->ApplyUpdates(0), 1);
    // The old name is still there, so the refused update wrote nothing.
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT AcctName FROM T0102010 WHERE AcctID = 2")).ToString(),
              QStringLiteral("银行存款"));
}

// A new check item is written into its three tables; a change of a pool
// column reaches the table that holds it.
TEST_P(VoucherDeskData, ItemsAreWrittenIntoTheirThreeTables)
{
    auto connection = Session();
    auto items = Opened(*connection, QStringLiteral("QX_FINBaseACheckItem"), QStringLiteral("WHERE 1=1"));
    items->Append();
    items->FieldByName(QStringLiteral("DacvID")).SetAsInteger(10000);
    items->FieldByName(QStringLiteral("ACheckID")).SetAsInteger(4);
    items->FieldByName(QStringLiteral("DacvCode")).SetAsString(QStringLiteral("01"));
    // Fills the name to its full length. The character takes three bytes in UTF-8, so a limit
    // counted in bytes would cut or refuse the 387 bytes of these 129 characters.
    items->FieldByName(QStringLiteral("DacvName")).SetAsString(QString(129, u'名'));
    // Fields 3, 7 and 20 are chosen so that each of the item's three tables receives one of them;
    // the queries after the save look each up in its own table.
    items->FieldByName(QStringLiteral("DacvSField3")).SetAsString(QStringLiteral("甲"));
    items->FieldByName(QStringLiteral("DacvSField7")).SetAsString(QStringLiteral("乙"));
    items->FieldByName(QStringLiteral("DacvSField20")).SetAsString(QStringLiteral("丙"));
    items->Post();
    // Stops here on failure, as all later checks read what this save stored.
    ASSERT_EQ(items->ApplyUpdates(0), 0);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT DacvSField3 FROM T0102055 WHERE DacvID = 10000")).ToString(), "甲");
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT DacvSField7 FROM T0102056 WHERE DacvID = 10000")).ToString(), "乙");
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT DacvSField20 FROM T0102057 WHERE DacvID = 10000")).ToString(), "丙");
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT DacvName FROM T0102055 WHERE DacvID = 10000")).ToString().size(), 129);

    // A freshly opened dataset works on the item as the provider joins it from the tables, so the
    // edit and the delete do not depend on what the first dataset remembers.
    auto again = Opened(*connection, QStringLiteral("QX_FINBaseACheckItem"), QStringLiteral("WHERE ACheckID = 4"));
    ASSERT_EQ(again->RecordCount(), 1);
    again->Edit();
    // The only change is to a column held in T0102056, not in the item's main table. The save has
    // to find the right table for it.
    again->FieldByName(QStringLiteral("DacvSField7")).SetAsString(QStringLiteral("丁"));
    again->Post();
    ASSERT_EQ(again->ApplyUpdates(0), 0);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT DacvSField7 FROM T0102056 WHERE DacvID = 10000")).ToString(), "丁");
    // One delete in the dataset must clear the item from all three tables. A new set holds no
    // items of its own, so the tables must end up empty.
    again->Delete();
    ASSERT_EQ(again->ApplyUpdates(0), 0);
    for (const char* table : {"T0102055", "T0102056", "T0102057"})
        EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).ToInt(), 0) << table;
}

} // namespace

namespace {

// ---- voucher templates (object type 2102): the registry rows of a new set,
// a save between the 2102 hooks, and the unique voucher word and number.

// A new draft header of voucher word 1 with the given number.
void NewTemplateHeader(ClientDataSet& header, int docEntry, const char* docNum)
{
    // The record is only posted into the dataset and waits there for ApplyUpdates. Callers can
    // therefore still edit it, or drop it with CancelUpdates and build another.
    header.Append();
    header.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(docEntry);
    header.FieldByName(QStringLiteral("ObjType")).SetAsInteger(2102);
    header.FieldByName(QStringLiteral("NumCa")).SetAsInteger(1);
    header.FieldByName(QStringLiteral("DocNum")).SetAsString(QLatin1String(docNum));
    header.FieldByName(QStringLiteral("HandWrtten")).SetAsBoolean(true);
    header.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CG"));
    header.FieldByName(QStringLiteral("StatusDesc")).SetAsString(QStringLiteral("草稿"));
    header.FieldByName(QStringLiteral("DocType")).SetAsString(QStringLiteral("02"));
    header.Post();
}

// A new set knows the template type: its object row, numbering per voucher
// word, ids over the header table, the two template types, and the lists the
// template module opens with.
TEST_P(VoucherDeskData, ANewSetHoldsTheTemplatesRows)
{
    auto connection = Session();
    const DataPacket type = Records(*connection, QStringLiteral("QX_BMListObjType"), QStringLiteral("WHERE ObjType = 2102"));
    for (auto [column, value] : {std::pair{"ObjCode", "FAVT"}, std::pair{"ObjName", "凭证模板"},
                                 std::pair{"DataObject", "QX_FINDocVTemplet"}, std::pair{"DocTag", "1"}})
        EXPECT_EQ(Column(type, QLatin1String(column)), QStringList{QString::fromUtf8(value)}) << column;

    // One running count per word, whatever the date.
    EXPECT_EQ(Column(Records(*connection, QStringLiteral("QX_BMListNumCa"), QStringLiteral("WHERE ObjType = 2102")),
                     QStringLiteral("NumDesc")),
              QStringList{QStringLiteral("记")});
    // The calls depend on their order, since each takes a number. The year changes between them,
    // yet the count goes on from 0001 to 0002 and does not start again.
    for (const QDate date : {QDate(2026, 3, 5), QDate(2027, 1, 1)})
        EXPECT_EQ(Result(*connection, QStringLiteral("GetDocNum"),
                         {Variant(2102), Variant(1), Variant(1), Variant(DateTime::FromDate(date))})
                      .ToString(),
                  date.year() == 2026 ? QStringLiteral("0001") : QStringLiteral("0002"));

    EXPECT_EQ(Result(*connection, QStringLiteral("GetEntityID"), {Variant("2102"), Variant(0)}).ToInt(), 10000);
    // A template stored without asking for an id. The following call must step over it to 10401,
    // although the last id handed out was 10000.
    Set().Execute(QStringLiteral("INSERT INTO T0210200 (DocEntry, NumCa, DocNum, DocStatus) VALUES (10400, 1, '0400', 'CG')"));
    EXPECT_EQ(Result(*connection, QStringLiteral("GetEntityID"), {Variant("2102"), Variant(0)}).ToInt(), 10401);

    const DataPacket types = Records(*connection, QStringLiteral("QX_BMListDocType"),
                                     QStringLiteral("WHERE ObjType = 2102 ORDER BY DocType"));
    EXPECT_EQ(Column(types, QStringLiteral("DocType")), (QStringList{"01", "02"}));
    EXPECT_EQ(Column(types, QStringLiteral("DocDesc")), (QStringList{"比例模板", "定期模板"}));

    // The voucher words with their six rules (the default word has none).
    const DataPacket words = Records(*connection, QStringLiteral("QX_DMPZZ"), QStringLiteral("WHERE 1=1 ORDER BY NumCa "));
    EXPECT_EQ(Column(words, QStringLiteral("CaptionDesc")), QStringList{QStringLiteral("记账凭证")});
    EXPECT_EQ(Column(words, QStringLiteral("NumDesc")), QStringList{QStringLiteral("记")});
    for (const char* rule : {"InDebit", "InCredit", "InDebitOrCredit", "OutDebit", "OutCredit", "OutDebitOrCredit"})
        EXPECT_EQ(Column(words, QLatin1String(rule)), QStringList{QString()}) << rule;

    // The template classes are level group 21; cost rules open empty.
    Set().Execute(QStringLiteral("INSERT INTO T0110100 (ID, GroupID, Code, Name, FullName, LevelCode, PLevelCode) "
                                 "VALUES ('c1', 21, '01', '月末', '月末', '01.', '')"));
    // Shares code and level code with the class before it and differs in the group. If the
    // provider ignored GroupID, 华东 would appear beside 月末.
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
TEST_P(VoucherDeskData, ATemplateSavedBetweenItsHooksReadsBack)
{
    // Account 4 is needed by all three template lines; its level code 5.01. is what the lines
    // provider must add to them.
    Set().Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, "
                                 "PLevelCode, FullName, IsNode) VALUES (4, '6601', '销售费用', 5, 1, '5.01.', '5.', "
                                 "'销售费用', 1)"));
    auto connection = Session();
    // The condition matches no template, so the datasets come back without rows but know their
    // columns.
    auto header = Opened(*connection, QStringLiteral("QX_FINDocVTemplet"), QStringLiteral("WHERE DocEntry = -1"));
    auto lines = Opened(*connection, QStringLiteral("QX_FINDocVTempletIt"), QStringLiteral("WHERE DocEntry = -1"));
    NewTemplateHeader(*header, 10000, "0001");
    // The header was posted by NewTemplateHeader and has to be reopened for the recurrence and the
    // sums. It is still a pending new record at this point.
    header->Edit();
    header->FieldByName(QStringLiteral("Frequency")).SetAsString(QStringLiteral("M"));
    header->FieldByName(QStringLiteral("FrequencyValue")).SetAsInteger(26);
    header->FieldByName(QStringLiteral("NextDate")).SetAsDateTime(DateTime::FromDate(QDate(2026, 4, 26)));
    // Given as text, like the line amounts below, so that no binary rounding gets in before the
    // exact comparison with 0.3.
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
        if (l.offsetting)
            lines->FieldByName(QStringLiteral("OffsettingDocIt")).SetAsInteger(l.offsetting);
        lines->Post();
    }

    // Everything up to CommitTrans runs on this one connection. A transaction belongs to its
    // session, so the hooks and both applies stand or fall together.
    Result(*connection, QStringLiteral("BeginTrans"));
    for (const char* hook : {"DocBeforeUpdates", "", "DocAfterUpdates"}) {
        // The empty name marks the place of the save itself, after the first hook and before the
        // second. The header is applied ahead of its lines.
        if (!*hook) {
            ASSERT_EQ(header->ApplyUpdates(0), 0);
            ASSERT_EQ(lines->ApplyUpdates(0), 0);
            continue;
        }
        VariantArray args{Variant(2102), Variant(10000), Variant(0), Variant(QString())};
        connection->Call(QLatin1String(hook), args, {0, 1, 2, 3});
        // The hook answers through its fourth argument, which is why args is a named variable. An
        // empty text is consent; anything else would be the reason for a refusal.
        EXPECT_EQ(args[3].ToString(), QString()) << hook;
    }
    Result(*connection, QStringLiteral("CommitTrans"));

    const DataPacket stored = Records(*connection, QStringLiteral("QX_FINDocVTemplet"), QStringLiteral("WHERE DocEntry = 10000"));
    EXPECT_EQ(Column(stored, QStringLiteral("Frequency")), QStringList{QStringLiteral("M")});
    EXPECT_EQ(Column(stored, QStringLiteral("FrequencyValue")), QStringList{QStringLiteral("26")});
    ASSERT_EQ(stored.rows.size(), 1u);
    EXPECT_EQ(stored.rows[0].Value(stored.FieldIndex(QStringLiteral("NextDate"))).ToDateTime().Date(), QDate(2026, 4, 26));
    // Compared through Decimal, so that the value counts and not the form in which a backend
    // delivers the column.
    for (const char* sum : {"DocDebit", "DocCredit"})
        EXPECT_EQ(platform::Decimal::FromVariant(stored.rows[0].Value(stored.FieldIndex(QLatin1String(sum)))).ToString(),
                  QStringLiteral("0.3"))
            << sum;

    const DataPacket read = Records(*connection, QStringLiteral("QX_FINDocVTempletIt"),
                                    QStringLiteral("WHERE DocEntry = 10000 ORDER BY DocIt"));
    EXPECT_EQ(Column(read, QStringLiteral("LevelCode")), (QStringList{"5.01.", "5.01.", "5.01."}));
    EXPECT_EQ(Column(read, QStringLiteral("TaxID")), (QStringList{"2", "2", "2"}));
    EXPECT_EQ(Column(read, QStringLiteral("OffsettingDocIt")), (QStringList{"", "", "1"}));
    QStringList totals;
    for (const platform::PacketRow& row : read.rows)
        totals << platform::Decimal::FromVariant(row.Value(read.FieldIndex(QStringLiteral("ItTotal")))).ToString();
    // Debit minus credit for each line: 0.1 - 0, 0.2 - 0 and 0 - 0.3.
    EXPECT_EQ(totals, (QStringList{"0.1", "0.2", "-0.3"}));
}

// Two sessions on their own threads save new templates with the same
// hand-typed voucher word and number at once, each in its own transaction
// and each having found the number free: the unique index lets exactly one
// in, the other's apply fails and stores nothing, and that session can
// still save the template under another number.
TEST_P(VoucherDeskData, TwoSessionsSavingOneTypedNumberOneSucceeds)
{
    constexpr int Sessions = 2;
    // Holds both threads back until each has its header ready, so that the two saves start as
    // close together as possible.
    std::latch ready(Sessions);
    // -1 means that a thread never got as far as its apply. It cannot be mistaken for 0, the
    // result of a successful save.
    int applied[Sessions] = {-1, -1};
    std::string failures[Sessions];
    // The server has to be running before the threads start, as each of them opens a connection of
    // its own.
    server->StartServer();
    std::vector<std::thread> threads;
    // Each thread gets its own copy of s, because the loop goes on changing the variable.
    // Everything else is shared by reference, which holds only because the threads are joined
    // before these locals go away. Each thread writes just its own element of applied and
    // failures, so no lock is needed.
    for (int s = 0; s < Sessions; ++s)
        threads.emplace_back([&, s] {
            bool arrived = false;
            // An exception that leaves a thread's function ends the whole program. It is caught
            // here and its text kept for the main thread to check.
            try {
                auto connection = server->Connect();
                if (server->Login(*connection, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")) != 0)
                    throw platform::Error(QStringLiteral("log-in failed"));
                auto header = Opened(*connection, QStringLiteral("QX_FINDocVTemplet"), QStringLiteral("WHERE DocEntry = -1"));
                NewTemplateHeader(*header, 10000 + s, "0007");
                // Set before the wait, since arrive_and_wait does the counting itself. If a later
                // step throws, the handler must not count a second time: a latch may not go below
                // zero.
                arrived = true;
                ready.arrive_and_wait();
                Result(*connection, QStringLiteral("BeginTrans"));
                // Runs inside the open transaction. The session whose row meets the same word and
                // number from the other one gets a result other than 0 here.
                applied[s] = header->ApplyUpdates(0);
                if (applied[s] == 0) {
                    // Holds its row a moment, so the other save meets it.
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    Result(*connection, QStringLiteral("CommitTrans"));
                    return;
                }
                // The failed transaction must be closed before the next attempt. PostgreSQL
                // refuses further statements in a transaction after an error until it is rolled
                // back.
                Result(*connection, QStringLiteral("RollbackTrans"));
                // Takes the refused 0007 out of the pending changes, so that the next apply sends
                // 0008 alone. The same DocEntry serves again, as nothing was stored under it.
                header->CancelUpdates();
                NewTemplateHeader(*header, 10000 + s, "0008");
                if (header->ApplyUpdates(0) != 0)
                    throw platform::Error(QStringLiteral("the other number was refused"));
            } catch (const std::exception& e) {
                failures[s] = e.what();
                // A thread that fails before the latch still has to be counted, or the other would
                // wait for ever and the joins below would never return.
                if (!arrived)
                    ready.count_down();   // the other session does not wait for this one
            }
        });
    // Both results are read only after the joins, when no thread can write to them any more.
    for (std::thread& t : threads)
        t.join();
    for (int s = 0; s < Sessions; ++s)
        EXPECT_EQ(failures[s], "") << "session " << s;
    // Which session wins is left to chance, so the check counts the successes and does not name
    // one.
    EXPECT_EQ(std::count(std::begin(applied), std::end(applied), 0), 1);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0210200 WHERE NumCa = 1 AND DocNum = '0007'")).ToInt(), 1);
    // The loser's second attempt is the only source of 0008, so one such row proves that its
    // session could still save after the refusal.
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0210200 WHERE NumCa = 1 AND DocNum = '0008'")).ToInt(), 1);
}

// Each test above becomes one test per backend, with the backend's text as the suffix of its name.
INSTANTIATE_TEST_SUITE_P(Backends, VoucherDeskData, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
