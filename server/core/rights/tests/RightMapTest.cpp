// The right map: stored rights to levels, the reads of guarded providers by
// level, and a committed change of rights reaching a running session.

#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "server/core/rights/RightMap.h"
#include "testing/AdminSetTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using namespace tallytest;
using platform::DataPacket;
using platform::remote::ServerConnection;

namespace {

// The stored right and the level are different numberings: stored 3 is level 2 and stored 2 is
// level 3, while 1 is the same in both. The pure rule tests below pass levels; the server tests
// store right values through Grant, so a 3 there means draft and a 2 means read only.
TEST(RightMap, StoredValuesGiveLevelsAndDefinitionsParse)
{
    // Each pair is the stored value and its level. Values outside 1 to 3, such as 4 or -1, fall to
    // level 0, so an unknown number in the table grants nothing.
    const std::pair<int, int> values[] = {{1, 1}, {3, 2}, {2, 3}, {0, 0}, {4, 0}, {-1, 0}};
    for (const auto& [value, level] : values)
        EXPECT_EQ(RightMap::LevelOfValue(value), level) << value;

    // The three strings are the governing types, the read mode and the tables a read touches. Both
    // lists are split at commas and keep their order: "3303,9307" becomes the two numbers 3303 and
    // 9307.
    const auto listed = RightMap::ProviderRights::FromStored(QStringLiteral("3303,9307"), QStringLiteral("guarded"),
                                                           QStringLiteral("T0100020,T0100025"));
    EXPECT_TRUE(listed.mapped && listed.guarded);
    EXPECT_EQ(listed.types, (QList<int>{3303, 9307}));
    EXPECT_EQ(listed.readTables, (QStringList{"T0100020", "T0100025"}));
    // With the "column:" prefix the type comes from the named column of each row, so the fixed
    // type list stays empty. The two forms exclude each other here.
    const auto column = RightMap::ProviderRights::FromStored(QStringLiteral("column:ObjType"), QStringLiteral("guarded"), {});
    EXPECT_EQ(column.column, QStringLiteral("ObjType"));
    EXPECT_TRUE(column.types.isEmpty());
    // A type that only reads: its level reads the rows, the writes stay the others'.
    const auto readOnly = RightMap::ProviderRights::FromStored(QStringLiteral("8102,read 8104"), QStringLiteral("guarded"), {});
    EXPECT_EQ(readOnly.types, (QList<int>{8102}));
    EXPECT_EQ(readOnly.readOnlyTypes, (QList<int>{8104}));
    // Null strings leave the provider neither mapped nor guarded. Since the flags are joined with
    // an or, the expectation fails if even one of them is set.
    const auto unmapped = RightMap::ProviderRights::FromStored({}, {}, {});
    EXPECT_FALSE(unmapped.mapped || unmapped.guarded);
}

// The state rules of bills: one row per write, the level and ModifyLimit,
// and the refusal expected ("" allowed, "R" the level refusal, "M" the
// ModifyLimit text, "X" closed/cancelled lines, "D" not a draft).
TEST(RightMap, BillStateRulesByLevelStateAndMaker)
{
    using RightMap::BillPart;
    using RightMap::BillWrite;
    // Short names keep one case to a line in the table below. H is a write to the bill header, L a
    // write to one of its lines.
    constexpr BillPart H = BillPart::Header, L = BillPart::Lines;
    constexpr auto Ins = BillWrite::Insert, Mod = BillWrite::Modify, Del = BillWrite::Delete;
    // For a header write, stored and status are the header's status before and after. For a line
    // write, stored is the status of the bill the line belongs to and status stays empty, as a
    // line has none of its own.
    struct Case {
        const char* what;
        BillPart part;
        BillWrite::Kind kind;
        const char* stored;
        const char* status;
        bool content;
        int level;
        bool limit;
        const char* maker;
        const char* expect;
    };
    // Cases come in groups that differ in one input, so the rule shows in the contrast. AC to AC
    // at level 2 is refused with content changed but passes without, which lets posting fill its
    // own fields. CA to AC at level 1 passes as a bare state change but gives the closed or
    // cancelled text once content changes too. Another's bill under the limit is refused even at
    // level 1, while approving or cancelling it without other changes is allowed.
    const Case cases[] = {
        {"draft insert, level 2", H, Ins, "", "CG", true, 2, false, "", ""},
        {"draft insert, read only", H, Ins, "", "CG", true, 3, false, "", "R"},
        {"draft insert, no level", H, Ins, "", "CG", true, 0, false, "", "R"},
        {"approved insert, level 2", H, Ins, "", "AC", true, 2, false, "", "R"},
        {"approved insert, level 1", H, Ins, "", "AC", true, 1, false, "", ""},
        {"draft change, level 2", H, Mod, "CG", "CG", true, 2, false, "", ""},
        {"approve, level 2", H, Mod, "CG", "AC", false, 2, false, "", "R"},
        {"approve held, level 2", H, Mod, "CH", "AC", false, 2, false, "", "R"},
        {"approve, level 1", H, Mod, "CG", "AC", true, 1, false, "", ""},
        {"cancel, level 2", H, Mod, "AC", "CA", false, 2, false, "", ""},
        {"close, level 2", H, Mod, "AC", "CL", false, 2, false, "", ""},
        {"restore, level 2", H, Mod, "CA", "AC", false, 2, false, "", "R"},
        {"restore, level 1", H, Mod, "CA", "AC", false, 1, false, "", ""},
        {"unapprove, level 2", H, Mod, "AC", "CG", false, 2, false, "", "R"},
        {"unapprove, level 1", H, Mod, "AC", "CG", false, 1, false, "", ""},
        {"approved header change, level 2", H, Mod, "AC", "AC", true, 2, false, "", "R"},
        {"approved header change, level 1", H, Mod, "AC", "AC", true, 1, false, "", ""},
        {"posting write-back on approved, level 2", H, Mod, "AC", "AC", false, 2, false, "", ""},
        {"closed header change, level 1", H, Mod, "CL", "CL", true, 1, false, "", "X"},
        {"cancel with a changed field", H, Mod, "CA", "AC", true, 1, false, "", "X"},
        {"delete draft, level 2", H, Del, "CG", "CG", true, 2, false, "", ""},
        {"delete approved, level 1", H, Del, "AC", "AC", true, 1, false, "", "D"},
        {"delete draft, read only", H, Del, "CG", "CG", true, 3, false, "", "R"},
        {"line of draft, level 2", L, Ins, "CG", "", true, 2, false, "", ""},
        {"line of approved, level 2", L, Mod, "AC", "", true, 2, false, "", "R"},
        {"line of held, level 2", L, Del, "CH", "", true, 2, false, "", "R"},
        {"order change line, level 1", L, Ins, "AC", "", true, 1, false, "", ""},
        {"line of closed, level 1", L, Mod, "CL", "", true, 1, false, "", "X"},
        {"line of cancelled, level 1", L, Del, "CA", "", true, 1, false, "", "X"},
        {"line write-back of closed", L, Mod, "CL", "", false, 2, false, "", ""},
        {"own bill under limit", H, Mod, "CG", "CG", true, 2, true, "u1", ""},
        {"other's bill under limit", H, Mod, "CG", "CG", true, 1, true, "u2", "M"},
        {"other's bill, no limit", H, Mod, "CG", "CG", true, 2, false, "u2", ""},
        {"approving other's bill only", H, Mod, "CG", "AC", false, 1, true, "u2", ""},
        {"cancelling other's bill only", H, Mod, "AC", "CA", false, 2, true, "u2", ""},
        {"deleting other's draft", H, Del, "CG", "CG", true, 2, true, "u2", "M"},
        {"other's line under limit", L, Ins, "CG", "", true, 2, true, "u2", "M"},
        {"own line, maker in other case", L, Mod, "CG", "", true, 2, true, "U1", ""},
    };
    // Only the first character of the code is looked at. For an allowed case the code is "", whose
    // first character is the terminating zero, so it reaches the default and gives the empty text
    // that stands for no refusal.
    const auto text = [](const char* code) {
        switch (code[0]) {
        case 'R': return RightMap::RefusalText();
        case 'M': return RightMap::ModifyLimitText();
        case 'X': return QStringLiteral("已关闭或已作废的凭证不能修改。");
        case 'D': return QStringLiteral("只有草稿状态的凭证可以删除。");
        default: return QString();
        }
    };
    // The writer is "u1" in every case, so the maker column alone decides whether the bill is the
    // writer's own. Maker "U1" passes under the limit, which shows that the maker is compared
    // without regard to case.
    for (const Case& c : cases) {
        BillWrite w;
        w.part = c.part;
        w.kind = c.kind;
        w.storedStatus = QLatin1String(c.stored);
        w.newStatus = QLatin1String(c.status);
        w.storedMakerID = QLatin1String(c.maker);
        w.contentChanged = c.content;
        EXPECT_EQ(RightMap::BillWriteRefusal(w, c.level, c.limit, QStringLiteral("u1")), text(c.expect)) << c.what;
    }
    // The state command of a header write: what a type's "refuses:" names.
    const std::pair<std::pair<const char*, const char*>, const char*> commands[] = {
        {{"AC", "CA"}, "cancel"}, {{"", "CA"}, "cancel"}, {{"AC", "CL"}, "close"}, {{"CA", "AC"}, "restore"},
        {{"CA", "CG"}, "restore"}, {{"CG", "AC"}, ""},      {{"CA", "CA"}, ""},       {{"AC", "AC"}, ""},
    };
    // The command comes from the pair of statuses, not from the new one alone: AC is a restore
    // when it follows CA but no command when it follows CG. An unchanged status gives the empty
    // name, and a new bill that arrives as CA already counts as a cancel.
    for (const auto& [change, command] : commands)
        EXPECT_EQ(RightMap::StateCommandOf(QLatin1String(change.first), QLatin1String(change.second)), QLatin1String(command))
            << change.first << " -> " << change.second;
    // Changes to these fields do not count as a change of content, so a write that touches nothing
    // else is judged by its state change. The lower-case "statusdesc" shows that names match in
    // any case.
    for (const char* field : {"DocStatus", "statusdesc", "PeriodID", "RatifierID", "ModifiyDate", "JrnlID", "DebitAcctID",
                              "CheckTag", "CashierID", "ReverseTag", "CancelDate", "NextDate", "PostPrice", "PostTotal"})
        EXPECT_TRUE(RightMap::BillBookkeepingField(QLatin1String(field))) << field;
    // Near misses must stay content: an empty name, a name cut short, one with a letter added and
    // one with another first letter. A match by prefix or by length alone would let real edits
    // pass as bookkeeping.
    for (const char* field : {"Qty", "MakerID", "DocDate", "PartID", "", "DocStatu", "DocStatusX", "XocStatus"})
        EXPECT_FALSE(RightMap::BillBookkeepingField(QLatin1String(field))) << field;
    // Names decided by the case-insensitive compare's folding: a first unit
    // outside ASCII that folds to the name's first letter (U+017F long s,
    // U+212A Kelvin sign) or one inside the name.
    for (const char16_t* field : {u"\u017FtatusDesc", u"\u017FTATUSDESC", u"Chec\u212ATag", u"DOCSTATUS"})
        EXPECT_TRUE(RightMap::BillBookkeepingField(QString::fromUtf16(field))) << QString::fromUtf16(field).toStdString();
    // The first letter folds to that of StatusDesc, but the last one does not fold to "c". A
    // shortcut that accepts the name on its first letter alone would fail here.
    EXPECT_FALSE(RightMap::BillBookkeepingField(QString::fromUtf16(u"\u017FtatusDes\u00E9")));
}

// The approval limits of trade documents: the total limit needs the
// control on and the type's tag not off; the discount limit a positive
// limit (none with the tag off) and the sales option; other types have none.
TEST(RightMap, ApprovalLimitsOfTradeDocuments)
{
    // total and disc are the document's own figures. The limits they are held against are the same
    // in all cases, 100 for the total and 20 for the discount, and are set in the loop.
    struct Case {
        const char* what;
        int type;
        bool ctr;
        bool hasTag;
        bool tag;
        bool discOption;
        double total;
        double disc;
        char expect;   // T total, D discount, - none
    };
    // A total of 150 exceeds 100 and is refused, while exactly 100 passes, so the limit itself is
    // still allowed. With the tag off, type 8104 passes even at total 150 and discount 30. Type
    // 3305 has no tag and is still limited, so having no tag is not the same as a tag that is off.
    // The discount of 30 is refused for type 8101 with the option on, but not for 3301.
    const Case cases[] = {
        {"total above, control on", 8104, true, true, true, false, 150, 0, 'T'},
        {"total at the limit", 8104, true, true, true, false, 100, 0, '-'},
        {"control off", 8104, false, true, true, false, 150, 0, '-'},
        {"tag off lifts both", 8104, true, true, false, true, 150, 30, '-'},
        {"type without tag", 3305, true, false, false, false, 150, 0, 'T'},
        {"type without limits", 3308, true, false, false, true, 150, 30, '-'},
        {"discount above", 8101, false, true, true, true, 50, 30, 'D'},
        {"discount without the option", 8101, false, true, true, false, 50, 30, '-'},
        {"discount on a purchase type", 3301, false, true, true, true, 50, 30, '-'},
    };
    for (const Case& c : cases) {
        // A new limits object for each case keeps a flag set by one case from reaching the next.
        RightMap::ApprovalLimits limits;
        limits.ctrDocTotal = c.ctr;
        limits.maxDocTotal = 100;
        limits.maxDisc = 20;
        limits.hasTag = c.hasTag;
        limits.tag = c.tag;
        limits.discPrcntLimit = c.discOption;
        const QString expect = c.expect == 'T'   ? QStringLiteral("最大金额限制，不能对此凭证进行确认操作。")
                               : c.expect == 'D' ? QStringLiteral("最大折扣限制，不能对此凭证进行确认操作。")
                                                 : QString();
        EXPECT_EQ(RightMap::ApprovalLimitRefusal(c.type, limits, true, c.total, true, c.disc), expect) << c.what;
    }
    QString table;
    QString column;
    // The function hands back the table and column through its arguments, so the test stops here
    // if it returns false rather than comparing strings it did not fill. Receipt and delivery tags
    // live in two different tables, which is why both parts are compared.
    ASSERT_TRUE(RightMap::ApprovalTagColumn(3304, table, column));
    EXPECT_EQ(table + u'.' + column, QStringLiteral("T0001001.ReceiptTag"));
    ASSERT_TRUE(RightMap::ApprovalTagColumn(8106, table, column));
    EXPECT_EQ(table + u'.' + column, QStringLiteral("T0001002.DeliveryTag"));
    // Type 8108 has no tag column. The strings still hold the answer for 8106 at this point, so
    // only the return value may be used.
    EXPECT_FALSE(RightMap::ApprovalTagColumn(8108, table, column));
}

// Reads through the provider as a client would and counts the rows that arrive in the packet; the
// recsOut counter and the params and owner outputs are not used. The default clause keeps every
// row, so what is left out of the count was held back by the rights. The call also asks for
// metadata, as a data set does when it opens.
int Rows(ServerConnection& connection, const QString& provider, const QString& commandText = QStringLiteral("WHERE 1=1"))
{
    int recsOut = 0;
    Variant params;
    Variant owner;
    return int(connection.AS_GetRecords(provider, -1, recsOut, platform::grMetaData, commandText, params, owner).rows.size());
}

// Several tests write this group as a plain 5 inside their command texts, for instance "WHERE
// UserGroup = 5". Change those along with the constant.
constexpr int ClerkGroup = 5;

// Fixture for the tests against a running server, repeated for each backend. It provides one user,
// the clerk, in a group that starts without rights; a test gives rights with Grant and then opens
// the session that is to use them. Set() is the account set's database, read and written directly
// when a test must see or arrange rows without the rights in the way.
class ServerRights : public AdminSetTest {
protected:
    void SetUp() override
    {
        SetUpServer();
        // A skip raised inside SetUpServer ends only that function. Without this return the set-up
        // would go on and use a server and an account set that were not started.
        if (IsSkipped())
            return;
        AccountSetDb& set = Set();
        set.Execute(QStringLiteral("CREATE TABLE TRightRows (ID int NOT NULL PRIMARY KEY, ObjType int NOT NULL)"));
        // Two rows of type 9302 and one of 9307. A provider guarded as a whole therefore shows 3
        // rows or 0, and one guarded by row shows 2 to a clerk who holds only 9302.
        for (const auto& [id, type] : {std::pair{1, 9302}, std::pair{2, 9302}, std::pair{3, 9307}})
            set.Execute(QStringLiteral("INSERT INTO TRightRows (ID, ObjType) VALUES (?, ?)"), {Variant(id), Variant(type)});
        // Two groups: the clerk's, and group 6, which has no user and so can be given rights or be
        // deleted. Together with the one group the account set already has there are three, the
        // number later tests count on.
        set.Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (?, '仓管')"), {Variant(ClerkGroup)});
        set.Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (6, '采购')"));
        set.Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName, RightTag) VALUES (9302, '采购订单', 1)"));
        // 9307 restricts through RightPos which rights may be stored for it, where 9302 leaves
        // that column unset. The test on group rights depends on the difference: for 9307 it
        // expects 1 to be stored and 2 to be refused.
        set.Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName, RightTag, RightPos) VALUES (9307, '采购发票', 1, '1101')"));
        // The id "u-clerk" is what the bill tests store as MakerID for the clerk's own bills;
        // "clerk" is the name used to log in. Mixing up the two would turn an own bill into
        // another's.
        server->AddUser(QStringLiteral("demo"), QStringLiteral("u-clerk"), QStringLiteral("clerk"), Variant(QString()), 0,
                        ClerkGroup);
        // Registers a provider over TRightRows, reached by clients as "QX_" and the tag. A null
        // types argument is stored as a database NULL, which makes the provider unmapped, and not
        // as an empty string.
        const auto provider = [&](const char* tag, const char* types, const char* read) {
            server->SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, "
                                                 "RightTypes, RightRead) VALUES ('QX', ?, 0, ?, 0, ?, ?)"),
                                  {Variant(QString::fromLatin1(tag)), Variant(QStringLiteral("SELECT ID, ObjType FROM TRightRows")),
                                   types ? Variant(QString::fromLatin1(types)) : Variant::Null(), Variant(QString::fromLatin1(read))});
        };
        provider("TestGuarded", "9302", "guarded");
        provider("TestColumn", "column:ObjType", "guarded");
        provider("TestOpen", nullptr, "open");
        // This table names the row table and key that a delta is written to, so the guarded and
        // the column provider can be written as well as read. TestOpen is only read in these tests
        // and gets no entry.
        for (const char* tag : {"TestGuarded", "TestColumn"})
            server->SystemExecute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode, KeyFieldList) "
                                                 "VALUES ('QX', ?, 'TRightRows', 0, 'ID')"),
                                  {Variant(QString::fromLatin1(tag))});
    }
    // Takes the stored value, not the level: 3 is draft, 2 is read only. It writes the table
    // directly, past the checks of the rights provider. It only inserts, so tests that grant the
    // same type repeatedly delete the group's rows first, and each test opens the session after
    // granting.
    void Grant(int objType, int rightValue)
    {
        Set()
            .Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (?, ?, ?)"),
                     {Variant(ClerkGroup), Variant(objType), Variant(rightValue)});
    }
};

// Every stored value on the governing type against the guarded, the
// per-row and the open provider, through GetRecords, GetProviderSQL and
// GetReportData.
TEST_P(ServerRights, ReadsOfGuardedProvidersFollowTheLevel)
{
    struct Case {
        int rightValue;   // on 9302; -1 for no row
        int guarded;      // rows of each provider
        int column;
    };
    // Stored 1, 2 and 3 all read, so they give the same counts: 3 rows from the provider governed
    // by 9302 as a whole, and 2 from the one that judges each row, since the 9307 row is not
    // covered. A stored 0 reads nothing, just as no row at all does.
    const Case cases[] = {{-1, 0, 0}, {0, 0, 0}, {1, 3, 2}, {2, 3, 2}, {3, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rightValue);
        // Clearing first makes the -1 case a true absence of a row and leaves Grant a free place
        // in the others.
        Set().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ?"),
                      {Variant(ClerkGroup)});
        if (c.rightValue >= 0)
            Grant(9302, c.rightValue);
        auto connection = Session(QStringLiteral("clerk"));
        EXPECT_EQ(Rows(*connection, QStringLiteral("QX_TestGuarded")), c.guarded);
        EXPECT_EQ(Rows(*connection, QStringLiteral("QX_TestColumn")), c.column);
        // The open provider returns all 3 rows even when the clerk has no right at all, which
        // shows that the zeros above come from the guard and not from the session.
        EXPECT_EQ(Rows(*connection, QStringLiteral("QX_TestOpen")), 3);
        // Fields still come without rows.
        int recsOut = 0;
        Variant params, owner;
        // A refused read is an empty packet and not an error: the field list still comes, so a
        // client can build its columns. FieldIndex gives a negative number for an unknown field,
        // hence the comparison with 0.
        EXPECT_GE(connection->AS_GetRecords(QStringLiteral("QX_TestGuarded"), -1, recsOut, platform::grMetaData,
                                            QStringLiteral("WHERE ID > 0"), params, owner)
                      .FieldIndex(QStringLiteral("ObjType")),
                  0);

        // The SQL text handed to a client is guarded too. Without the right it carries the
        // condition 1=0, so running it yields no rows; with the right that condition must not
        // appear, or a permitted reader would see nothing.
        const QString sql = Result(*connection, QStringLiteral("GetProviderSQL"), {Variant("QX_TestGuarded")}).ToString();
        EXPECT_EQ(sql.contains(QStringLiteral("1=0")), c.guarded == 0) << sql.toStdString();
        // The provider's SQL takes the place of #SQLText# in the report, so the guard has to hold
        // inside a subquery as well. COUNT(*) gives one row even over nothing, which is why the
        // packet must have exactly one row and the right shows in its value, 0 or 3.
        const QString report = Result(*connection, QStringLiteral("GetReportData"),
                                      {Variant("SELECT COUNT(*) AS N FROM (#SQLText#) TS"), Variant("QX_TestGuarded"),
                                       Variant("")})
                                   .ToString();
        const DataPacket packet = platform::DecodeXmlPacket(report.toUtf8());
        ASSERT_EQ(packet.rows.size(), 1u) << report.toStdString();
        EXPECT_EQ(packet.rows[0].Value(0).ToInt(), c.guarded);
    }
}

// The manager holds the user and group lists whatever his group holds; the
// rights providers are guarded by the group list.
TEST_P(ServerRights, ManagerReadsTheRightsOfEveryGroup)
{
    // This one granted row is what the manager is expected to find for group 5 below. It belongs
    // to the clerk's group, so it gives the manager himself no right on 9302.
    Grant(9302, 1);
    auto admin = Session(QStringLiteral("Administrator"));
    EXPECT_EQ(Rows(*admin, QStringLiteral("QX_SysUserGroupRight"), QStringLiteral("WHERE UserGroup = 5")), 1);
    // Being the manager opens the user and group lists, not the business data: for that he needs a
    // right like anybody else.
    EXPECT_EQ(Rows(*admin, QStringLiteral("QX_TestGuarded")), 0) << "the administrators' group holds no right on 9302";
    auto clerk = Session(QStringLiteral("clerk"));
    // The clerk has full right on 9302 but none on the group list, so the rights table is empty to
    // him, including the row of his own group.
    EXPECT_EQ(Rows(*clerk, QStringLiteral("QX_SysUserGroupRight")), 0);
    EXPECT_EQ(Rows(*clerk, QStringLiteral("QX_SysUserGroup")), 3) << "group names stay open to pickers";
}

// A right saved through the rights provider counts from the next call of a
// session that is already running; a change that was rolled back does not.
TEST_P(ServerRights, ACommittedChangeReachesARunningSession)
{
    // This session is opened before the first change and kept to the end. A new login would read
    // the rights afresh and prove nothing about a session that is already running.
    auto clerk = Session(QStringLiteral("clerk"));
    ASSERT_EQ(Rows(*clerk, QStringLiteral("QX_TestGuarded")), 0);
    auto admin = Session(QStringLiteral("Administrator"));

    // The manager's data set writes the right through the provider and not straight into the
    // table, because the point is what the server does after a save of its own.
    platform::ClientDataSet cds;
    cds.SetRemoteServer(admin.get());
    cds.SetProviderName(QStringLiteral("QX_SysUserGroupRight"));
    cds.SetCommandText(QStringLiteral("WHERE UserGroup = 5"));
    cds.Open();
    cds.Append();
    cds.FieldByName(QStringLiteral("UserGroup")).SetValue(Variant(ClerkGroup));
    cds.FieldByName(QStringLiteral("ObjType")).SetValue(Variant(9302));
    cds.FieldByName(QStringLiteral("RightValue")).SetValue(Variant(3));
    cds.Post();

    // ApplyUpdates now runs inside a transaction the client opened, so its success does not yet
    // mean a commit. If the server announced the new right on the save, the clerk would keep it
    // after the rollback.
    ASSERT_EQ(Result(*admin, QStringLiteral("BeginTrans")).ToInt(), 0);
    ASSERT_EQ(cds.ApplyUpdates(0), 0);
    Result(*admin, QStringLiteral("RollbackTrans"));
    EXPECT_EQ(Rows(*clerk, QStringLiteral("QX_TestGuarded")), 0);

    // The pending state of the first attempt is dropped and the same row entered again. This time
    // no transaction is open around the save, so it is committed, and the clerk's next read goes
    // from 0 rows to 3.
    cds.CancelUpdates();
    cds.Append();
    cds.FieldByName(QStringLiteral("UserGroup")).SetValue(Variant(ClerkGroup));
    cds.FieldByName(QStringLiteral("ObjType")).SetValue(Variant(9302));
    cds.FieldByName(QStringLiteral("RightValue")).SetValue(Variant(3));
    cds.Post();
    ASSERT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(Rows(*clerk, QStringLiteral("QX_TestGuarded")), 3);

    // The right taken away again: the next call sees it. Batches never
    // write the rights tables, a manager's neither.
    Result(*admin, QStringLiteral("ExecuteBatch"), {Variant("DELETE FROM T0010021 WHERE UserGroup = 5")});
    // The batch has to report an error, and the clerk still reading 3 rows proves that the right
    // was not deleted behind it.
    EXPECT_FALSE(TestServer::LastError(*admin).isEmpty());
    EXPECT_EQ(Rows(*clerk, QStringLiteral("QX_TestGuarded")), 3);
    // Reopening fetches what is really stored. The count of 1 confirms that the rolled back
    // attempt left no second row, and Delete then works on the row as the server knows it.
    cds.Close();
    cds.Open();
    ASSERT_EQ(cds.RecordCount(), 1);
    cds.Delete();
    ASSERT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(Rows(*clerk, QStringLiteral("QX_TestGuarded")), 0);
}

// Sets the rights (group, type, value) through the rights provider, each
// row an insert or, when stored, a change; the refusal text or empty.
QString SetRights(ServerConnection& connection, const QList<std::tuple<int, int, int>>& rights)
{
    platform::ClientDataSet cds;
    cds.SetRemoteServer(&connection);
    cds.SetProviderName(QStringLiteral("QX_SysUserGroupRight"));
    cds.SetCommandText(QStringLiteral("WHERE 1=1"));
    cds.Open();
    // All rights go into one data set and so into one delta. That lets a caller check whether a
    // forbidden row holds back the others sent with it.
    for (const auto& [group, type, value] : rights) {
        bool found = false;
        // Looks for a stored row with the same group and type. The break leaves the cursor on the
        // match, which Edit below relies on; without it the loop would run to the end and the
        // wrong row would be changed.
        for (cds.First(); !cds.Eof(); cds.Next())
            if (cds.FieldByName(QStringLiteral("UserGroup")).AsInteger() == group &&
                cds.FieldByName(QStringLiteral("ObjType")).AsInteger() == type) {
                found = true;
                break;
            }
        if (found) {
            cds.Edit();
        } else {
            // The key fields are set only for a new row. An existing one keeps its group and type,
            // so the server sees a change of value and not a move to another key.
            cds.Append();
            cds.FieldByName(QStringLiteral("UserGroup")).SetValue(Variant(group));
            cds.FieldByName(QStringLiteral("ObjType")).SetValue(Variant(type));
        }
        cds.FieldByName(QStringLiteral("RightValue")).SetValue(Variant(value));
        cds.Post();
    }
    // A refusal arrives as an exception and becomes the return value. If nothing is thrown, the
    // error count must be 0, so a failure reported only by number does not pass for success.
    try {
        EXPECT_EQ(cds.ApplyUpdates(0), 0);
    } catch (const platform::Error& e) {
        return e.Message();
    }
    return {};
}

// Who may store which rights: full right on the group list, values that the
// object allows, and never above the writer's own group.
TEST_P(ServerRights, GroupRightsCannotBeRaisedAboveTheWritersOwn)
{
    AccountSetDb& set = Set();
    // Draft right on the group list lets the clerk open it but not write rights, although the
    // value he tries to give is no higher than his own on 9302. The next step raises only this row
    // to full, so that the difference comes from 1002 alone.
    Grant(1002, 3);   // draft right on the group list
    Grant(9302, 3);
    auto clerk = Session(QStringLiteral("clerk"));
    EXPECT_EQ(SetRights(*clerk, {{6, 9302, 3}}), QStringLiteral("操作权限限制！")) << "draft right on 1002 writes no rights";

    set.Execute(QStringLiteral("UPDATE T0010021 SET RightValue = 1 WHERE UserGroup = ? AND ObjType = 1002"),
                {Variant(ClerkGroup)});
    // The right was changed directly in the table and not through the provider, so the clerk logs
    // in again to work under it.
    clerk = Session(QStringLiteral("clerk"));
    // The cases run in order on the same data. The clerk's group holds 3, draft, on 9302 and
    // nothing on 9307, so giving 1 on 9302 or 3 on 9307 exceeds it, while 3 on 9302 equals it and
    // is stored. The next case changes that row of group 6 to 2, and the last lowers the clerk's
    // own group to 2, which the check after the loop builds on.
    const struct {
        std::tuple<int, int, int> right;
        const char* refusal;   // part of the message; empty when stored
    } cases[] = {
        {{6, 9302, 1}, "超过自己用户组"},
        {{ClerkGroup, 9302, 1}, "超过自己用户组"},
        {{6, 9307, 3}, "超过自己用户组"},
        {{6, 9302, 4}, "不是有效的权限"},
        {{6, 3399, 2}, "没有功能对象 3399"},
        {{6, 9302, 3}, ""},
        {{6, 9302, 2}, ""},
        {{ClerkGroup, 9302, 2}, ""},   // lowering the own group
    };
    for (const auto& c : cases) {
        // Packs the three numbers into one for the failure message: group 6, type 9302, value 1
        // reads as 693021.
        SCOPED_TRACE(std::get<0>(c.right) * 100000 + std::get<1>(c.right) * 10 + std::get<2>(c.right));
        const QString refusal = SetRights(*clerk, {c.right});
        if (*c.refusal) {
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
        } else {
            EXPECT_EQ(refusal, QString());
        }
    }
    // Raising the own group back is refused, also in a delta with an allowed row.
    EXPECT_FALSE(SetRights(*clerk, {{6, 9302, 3}, {ClerkGroup, 9302, 3}}).isEmpty());
    // Group 6 still has the 2 stored by the loop. The delta was therefore refused whole, and its
    // row for group 6 was not written ahead of the refusal of the other.
    EXPECT_EQ(set.Value(QStringLiteral("SELECT RightValue FROM T0010021 WHERE UserGroup = 6 AND ObjType = 9302")).ToInt(), 2);

    // The manager stores any right the object allows.
    auto admin = Session(QStringLiteral("Administrator"));
    // The manager is still bound by what the object itself accepts: on 9307 value 2 is refused
    // with a text of its own, while 1 is stored.
    EXPECT_TRUE(SetRights(*admin, {{6, 9307, 2}}).contains(QStringLiteral("不允许")));
    EXPECT_EQ(SetRights(*admin, {{6, 9307, 1}}), QString());
}

// Deletes the group through the group provider; the refusal text or empty.
QString DeleteGroup(ServerConnection& connection, int group)
{
    platform::ClientDataSet cds;
    cds.SetRemoteServer(&connection);
    cds.SetProviderName(QStringLiteral("QX_SysUserGroup"));
    cds.SetCommandText(QStringLiteral("WHERE UserGroup = %1").arg(group));
    cds.Open();
    // Exactly one row must be there, as Delete acts on the current row. It also shows that the
    // caller may see the group, so that a refusal below concerns the deletion.
    EXPECT_EQ(cds.RecordCount(), 1);
    cds.Delete();
    QString refusal;
    // The refusal is collected from the reconcile callback here, not from an exception as in
    // SetRights. The handler must be in place before ApplyUpdates, which calls it. It writes to
    // the local string by reference, and raCancel gives up the change.
    cds.OnReconcileError = [&](platform::ClientDataSet&, const platform::ReconcileError& e, platform::UpdateKind,
                               platform::ReconcileAction& action) {
        refusal = e.message;
        action = platform::raCancel;
    };
    cds.ApplyUpdates(0);
    return refusal;
}

// A group in use and the last group stay; a deleted group takes its rights.
TEST_P(ServerRights, DeletingAGroupTakesItsRightsButNeverAUsedOrTheLastGroup)
{
    AccountSetDb& set = Set();
    // Counts straight in the table. Through a provider, a count of 0 could also mean that the
    // reader lacks the right.
    const auto rights = [&](int group) {
        return set.Value(QStringLiteral("SELECT COUNT(*) FROM T0010021 WHERE UserGroup = ?"), {Variant(group)}).ToInt();
    };
    const auto groups = [&] { return set.Value(QStringLiteral("SELECT COUNT(*) FROM T0010020")).ToInt(); };
    // Group 6 has a right but no user, and the clerk's group has both. That separates the two
    // outcomes: having rights does not keep a group from being deleted, having a user does.
    set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (6, 9302, 2)"));
    Grant(9302, 1);
    auto admin = Session(QStringLiteral("Administrator"));

    // The refusal must come before anything is removed: the right of the group in use is still
    // there afterwards. Deleting group 6 then takes its right along and leaves two of the three
    // groups.
    EXPECT_EQ(DeleteGroup(*admin, ClerkGroup), QStringLiteral("用户权限组已经被使用，不可以被删除。"));
    EXPECT_EQ(rights(ClerkGroup), 1);
    EXPECT_EQ(DeleteGroup(*admin, 6), QString());
    EXPECT_EQ(rights(6), 0);
    EXPECT_EQ(groups(), 2);

    // Nobody left in a group: the last one still stays.
    set.Execute(QStringLiteral("UPDATE T0010010 SET UserGroup = 99"));
    // With all users moved to 99, the clerk's group counts as unused and can go. Group 0 is then
    // the only one left, and although it is unused as well it is refused with the text for the
    // last group.
    EXPECT_EQ(DeleteGroup(*admin, ClerkGroup), QString());
    EXPECT_EQ(DeleteGroup(*admin, 0), QStringLiteral("不能删除最后一个用户权限组。"));
    EXPECT_EQ(groups(), 1);
}

// Writes the rows (id, type) as inserts through the provider; the refusal
// text when the server refused.
QString Insert(ServerConnection& connection, const QString& provider, const QList<std::pair<int, int>>& rows)
{
    platform::ClientDataSet cds;
    cds.SetRemoteServer(&connection);
    cds.SetProviderName(provider);
    // No stored rows are fetched, only the fields. The data set then holds nothing but the
    // appended rows, and the delta consists purely of inserts.
    cds.SetCommandText(QStringLiteral("WHERE 1=0"));
    cds.Open();
    for (const auto& [id, type] : rows) {
        cds.Append();
        cds.FieldByName(QStringLiteral("ID")).SetValue(Variant(id));
        cds.FieldByName(QStringLiteral("ObjType")).SetValue(Variant(type));
        cds.Post();
    }
    try {
        EXPECT_EQ(cds.ApplyUpdates(0), 0);
    } catch (const platform::Error& e) {
        return e.Message();
    }
    return {};
}

// Full and draft right write; read-only and none are refused whole; rows
// that carry their type each need the right on it.
TEST_P(ServerRights, DeltasNeedFullOrDraftRight)
{
    AccountSetDb& set = Set();
    const auto count = [&] { return set.Value(QStringLiteral("SELECT COUNT(*) FROM TRightRows")).ToInt(); };
    // Starts clear of the seeded ids 1 to 3 and moves on by two after each round, refused or not,
    // so a failure on a duplicate key cannot be taken for a refusal.
    int id = 100;
    for (const auto& [rightValue, writes] : {std::pair{-1, false}, std::pair{0, false}, std::pair{1, true},
                                             std::pair{2, false}, std::pair{3, true}}) {
        SCOPED_TRACE(rightValue);
        set.Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ?"), {Variant(ClerkGroup)});
        if (rightValue >= 0)
            Grant(9302, rightValue);
        auto clerk = Session(QStringLiteral("clerk"));
        const int before = count();
        // Two rows are sent so that a half-written delta would show: the count must rise by 2 or
        // stay the same, not go up by 1.
        const QString refusal = Insert(*clerk, QStringLiteral("QX_TestGuarded"), {{id, 9302}, {id + 1, 9302}});
        id += 2;
        EXPECT_EQ(refusal, writes ? QString() : QStringLiteral("操作权限限制！"));
        EXPECT_EQ(count(), before + (writes ? 2 : 0));
        if (!writes) {
            // The text must also be kept as the session's last error, for a client that asks for
            // it after the failed call.
            EXPECT_EQ(TestServer::LastError(*clerk), QStringLiteral("操作权限限制！"));
        }
    }

    // Draft right on 9302 only: a delta with a 9307 row writes nothing.
    auto clerk = Session(QStringLiteral("clerk"));
    const int before = count();
    // The loop ended with stored value 3, so the clerk has draft right on 9302 and none on 9307.
    // Row 200 alone would pass, but it shares the delta with 201 and must not be written either.
    // That id 200 can be inserted right afterwards confirms it.
    EXPECT_EQ(Insert(*clerk, QStringLiteral("QX_TestColumn"), {{200, 9302}, {201, 9307}}), QStringLiteral("操作权限限制！"));
    EXPECT_EQ(count(), before);
    EXPECT_EQ(Insert(*clerk, QStringLiteral("QX_TestColumn"), {{200, 9302}}), QString());
    EXPECT_EQ(count(), before + 1);
}

// The set-up and chart providers that carry object types: each refuses a
// change at level 0 and writes it at draft level on one of its types.
TEST_P(ServerRights, SetUpAndChartProvidersNeedAWritingRightOnTheirTypes)
{
    AccountSetDb& set = Set();
    // The helper below changes an existing row, so each provider needs at least one to show. These
    // inserts supply it for the account, class level, account type and configuration tables.
    set.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName) VALUES (7, '1001', '库存现金')"));
    set.Execute(QStringLiteral("INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassName) VALUES (9, 0, '经营活动')"));
    set.Execute(QStringLiteral("INSERT INTO T0102011 (AcctType, AcctTypeDesc) VALUES (1, '资产')"));
    set.Execute(QStringLiteral("INSERT INTO T0100040 (RowID, SalAdvanceName) VALUES (1, '')"));
    // The document types of the other stock receipt (3511) come with the account set's data.
    struct Case {
        const char* provider;
        int objType;       // the type the clerk is given
        const char* field; // a text column the change writes
        const char* value;
    };
    // Where a provider appears twice, its two cases write different texts, such as ",0.00" and
    // ",0.000" for the currency. Otherwise the closing search could find the value left by the
    // earlier case and pass without a write.
    const Case cases[] = {
        {"QX_DMAccounting", 2001, "AcctName", "现金"},
        {"QX_DMAccounting", 2101, "AcctName", "现金账户"},
        {"QX_FINBaseACheckClass", 2001, "ACheckName", "项目"},
        {"QX_FINBaseACheckClassDef", 2101, "FieldDesc", "名称"},
        {"QX_FINBaseACheckLevels", 1006, "DacvClassName", "投资活动"},
        {"QX_DMCurrency", 2052, "FormatStr", ",0.00"},
        {"QX_DMCurrency", 1006, "FormatStr", ",0.000"},
        {"QX_FINPostingPeriods", 1006, "PeriodName", "一月"},
        {"QX_InitPurValue", 1006, "PriceFor", "B"},
        {"QX_InitSalValue", 1006, "PriceFor", "C"},
        {"QX_DMAccttype", 1006, "AcctTypeDesc", "资产类"},
        {"QX_DMGLAccountingConfigure", 2002, "SalAdvanceName", "预收账款"},
        {"QX_DMObjType", 2002, "AcctNumCa", "2"},
        {"QX_DMDocType", 2002, "DocDesc", "盘盈入库"},
    };
    // Changes one field of the first row and returns the refusal, or empty when stored. With no
    // row to edit it returns a text of its own, which matches neither expected outcome, so an
    // empty provider cannot pass as refused or as written.
    const auto change = [](ServerConnection& connection, const Case& c, const QString& value) -> QString {
        platform::ClientDataSet cds;
        cds.SetRemoteServer(&connection);
        cds.SetProviderName(QString::fromLatin1(c.provider));
        cds.SetCommandText(QStringLiteral("WHERE 1=1"));
        cds.Open();
        EXPECT_FALSE(cds.IsEmpty()) << c.provider;
        if (cds.IsEmpty())
            return QStringLiteral("no row");
        cds.Edit();
        cds.FieldByName(QString::fromLatin1(c.field)).SetAsString(value);
        cds.Post();
        try {
            EXPECT_EQ(cds.ApplyUpdates(0), 0);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return {};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.provider) + " " + std::to_string(c.objType));
        const QString value = QString::fromUtf8(c.value);
        set.Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ?"), {Variant(ClerkGroup)});
        // Stores an explicit 0 for the type. The row must exist, because the second half of the
        // case raises it with an UPDATE instead of a new grant.
        Grant(c.objType, 0);
        Grant(9302, 3);   // draft right elsewhere does not count
        {
            auto clerk = Session(QStringLiteral("clerk"));
            EXPECT_EQ(change(*clerk, c, value), QStringLiteral("操作权限限制！"));
        }
        // Only the value on the case's own type changes, from 0 to 3. The change that was refused
        // above must now be stored, so the refusal hung on this type and on nothing else.
        set.Execute(QStringLiteral("UPDATE T0010021 SET RightValue = 3 WHERE UserGroup = ? AND ObjType = ?"),
                    {Variant(ClerkGroup), Variant(c.objType)});
        auto clerk = Session(QStringLiteral("clerk"));
        EXPECT_EQ(change(*clerk, c, value), QString());
        // A second data set reads the provider again. The one that made the change would show the
        // new value from its own memory whether or not the server had stored it.
        platform::ClientDataSet check;
        check.SetRemoteServer(clerk.get());
        check.SetProviderName(QString::fromLatin1(c.provider));
        check.SetCommandText(QStringLiteral("WHERE 1=1"));
        check.Open();
        bool found = false;
        for (check.First(); !check.Eof() && !found; check.Next())
            found = check.FieldByName(QString::fromLatin1(c.field)).AsString() == value;
        EXPECT_TRUE(found) << "the draft-level change is stored";
    }
}

// Advancing a document counter needs full or draft right on its type; a
// preview needs none.
TEST_P(ServerRights, GetDocNumAdvancesOnlyWithAWritingRight)
{
    AccountSetDb& set = Set();
    // The counter starts at 1. Only takes by a clerk with a writing right may move it, which the
    // last line of the test checks over all rounds together.
    set.Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, DateType, FristNum, LastNum, NumFormat, NextNum) "
                               "VALUES (9302, 1, 'X', 1, 0, '[N:000]', 1)"));
    // One fixed date for all calls, so that preview and take concern the same counter and the
    // result does not depend on the day the test runs.
    const platform::DateTime date = platform::DateTime::FromDateTime(QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    // The two refused values come first and the two that advance last, so an advance made by a
    // refused call would show up in the final count.
    for (const auto& [rightValue, advances] :
         {std::pair{0, false}, std::pair{2, false}, std::pair{3, true}, std::pair{1, true}}) {
        SCOPED_TRACE(rightValue);
        set.Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ?"), {Variant(ClerkGroup)});
        Grant(9302, rightValue);
        auto clerk = Session(QStringLiteral("clerk"));
        // The third argument separates the calls: 0 asks for the next number without using it, 1
        // takes it. The preview must answer even with a stored right of 0.
        const QString preview =
            Result(*clerk, QStringLiteral("GetDocNum"), {Variant(9302), Variant(1), Variant(0), Variant(date)}).ToString();
        EXPECT_FALSE(preview.isEmpty());
        const QString taken =
            Result(*clerk, QStringLiteral("GetDocNum"), {Variant(9302), Variant(1), Variant(1), Variant(date)}).ToString();
        // A refused take returns an empty string and leaves the reason as the session's last
        // error. A granted one must return the very number just previewed, so the preview itself
        // did not move the counter.
        EXPECT_EQ(taken.isEmpty(), !advances);
        if (advances) {
            EXPECT_EQ(taken, preview);
        } else {
            EXPECT_EQ(TestServer::LastError(*clerk), QStringLiteral("操作权限限制！"));
        }
    }
    // Four rounds with two granted takes: 1 goes to 2 and then to 3. The four previews and the two
    // refused takes left no trace.
    EXPECT_EQ(set.Value(QStringLiteral("SELECT MAX(NextNum) FROM T0000031 WHERE ObjType = 9302")).ToInt(), 3);
}

// A client on the socket gets the same answers: no rows, a refused delta
// and a refused counter, and nothing written.
TEST_P(ServerRights, ARawClientOnTheSocketIsRefusedAlike)
{
    Grant(9302, 2);   // read only
    // Connects and logs in step by step instead of using Session, to get a socket connection. The
    // rights must be enforced in the server and not in anything a particular kind of client adds.
    auto clerk = server->Connect(ConnectionKind::Socket);
    ASSERT_EQ(server->Login(*clerk, QStringLiteral("clerk"), QString(), QStringLiteral("demo")), 0);
    EXPECT_EQ(Rows(*clerk, QStringLiteral("QX_TestGuarded")), 3);
    EXPECT_EQ(Rows(*clerk, QStringLiteral("QX_SysUserGroupRight")), 0);

    platform::DataPacket delta;
    int recsOut = 0;
    Variant params, owner;
    // Fetches no rows, just the field layout that the hand-built delta needs. Filling the packet
    // directly leaves out ClientDataSet, so no client-side check can be what stops the write.
    delta = clerk->AS_GetRecords(QStringLiteral("QX_TestGuarded"), 0, recsOut, platform::grMetaData,
                                 QStringLiteral("WHERE 1=0"), params, owner);
    platform::PacketRow row;
    row.state = platform::rsInserted;
    // The values must stand in the order of the provider's SELECT, first ID and then ObjType. 50
    // is a free id and 9302 a type the clerk may read, so only the read-only right can refuse the
    // row.
    row.SetValues({Variant(50), Variant(9302)});
    delta.rows.push_back(row);
    int errors = 0;
    EXPECT_ANY_THROW(clerk->AS_ApplyUpdates(QStringLiteral("QX_TestGuarded"), delta, -1, errors, owner));
    EXPECT_EQ(TestServer::LastError(*clerk), QStringLiteral("操作权限限制！"));
    // Counted in the table: the three seeded rows are there and the sent one is not.
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM TRightRows")).ToInt(), 3);
}

// The bill state rules on deltas of a bill's header and lines providers:
// the stored bill, the clerk's level and ModifyLimit against each write;
// a refused delta leaves the bill as it was stored.
TEST_P(ServerRights, BillDeltasFollowTheStateRules)
{
    AccountSetDb& set = Set();
    // The columns are chosen for the rules: DocStatus, StatusDesc and RatifierID are bookkeeping
    // fields, whereas Memo is content. The lines table has the same split, with Qty as content and
    // DebitAcctID as bookkeeping.
    set.Execute(QStringLiteral("CREATE TABLE TBillH (DocEntry int NOT NULL PRIMARY KEY, DocStatus nvarchar(2) NULL, "
                               "StatusDesc nvarchar(30) NULL, MakerID nvarchar(20) NULL, RatifierID nvarchar(20) NULL, "
                               "Memo nvarchar(30) NULL)"));
    set.Execute(QStringLiteral("CREATE TABLE TBillL (DocEntry int NOT NULL, DocIt int NOT NULL, Qty int NULL, "
                               "DebitAcctID int NULL)"));
    // The last element tells the server what part of a bill the provider writes. A lines provider
    // names its header table after the colon, since the status and maker that rule a line are
    // stored there.
    for (auto [tag, sql, table, keys, role] :
         {std::tuple{"TestBillH", "SELECT * FROM TBillH", "TBillH", "DocEntry", "header"},
          std::tuple{"TestBillL", "SELECT * FROM TBillL", "TBillL", "DocEntry,DocIt", "lines:TBillH"}}) {
        server->SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, "
                                             "RightTypes, RightRead, BillRole) VALUES ('QX', ?, 0, ?, 0, '9302', 'guarded', ?)"),
                              {Variant(QLatin1String(tag)), Variant(QLatin1String(sql)), Variant(QLatin1String(role))});
        server->SystemExecute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode, KeyFieldList) "
                                             "VALUES ('QX', ?, ?, 0, ?)"),
                              {Variant(QLatin1String(tag)), Variant(QLatin1String(table)), Variant(QLatin1String(keys))});
    }
    // Sets one field of the current row and posts it. In spite of its name it serves the line
    // edits too, as it only depends on the data set it is given.
    const auto header = [](platform::ClientDataSet& cds, const char* field, const Variant& value) {
        cds.Edit();
        cds.FieldByName(QLatin1String(field)).SetValue(value);
        cds.Post();
    };
    using Edit = std::function<void(platform::ClientDataSet&)>;
    const Edit approve = [&](auto& c) { header(c, "DocStatus", Variant("AC")); };
    // Signs the approval as well. RatifierID is a bookkeeping field, so the write still counts as
    // a pure state change and passes even on another's bill under the limit.
    const Edit approveSigned = [&](auto& c) {
        header(c, "DocStatus", Variant("AC"));
        header(c, "RatifierID", Variant("u-clerk"));
    };
    const Edit cancel = [&](auto& c) { header(c, "DocStatus", Variant("CA")); };
    const Edit close = [&](auto& c) { header(c, "DocStatus", Variant("CL")); };
    // The same edit as approve. What makes it a restore is the stored status of the case, CA in
    // place of CG.
    const Edit restore = [&](auto& c) { header(c, "DocStatus", Variant("AC")); };
    const Edit memo = [&](auto& c) { header(c, "Memo", Variant("changed")); };
    const Edit remove = [](auto& c) { c.Delete(); };
    const Edit lineQty = [&](auto& c) { header(c, "Qty", Variant(9)); };
    const Edit lineAcct = [&](auto& c) { header(c, "DebitAcctID", Variant(77)); };
    const Edit lineAdd = [](auto& c) {
        c.Append();
        c.FieldByName(QStringLiteral("DocEntry")).SetValue(Variant(1));
        c.FieldByName(QStringLiteral("DocIt")).SetValue(Variant(2));
        c.Post();
    };
    // An empty function is false when tested, and the loop uses that twice: it stores no bill
    // beforehand, and it appends a header instead of editing one.
    const Edit insertAs = nullptr;   // header insert: the case's stored status is the new one
    const char* const R = "操作权限限制！";
    const char* const M = "系统禁止修改/删除他人填制凭证。";
    const char* const X = "已关闭或已作废的凭证不能修改。";
    const char* const D = "只有草稿状态的凭证可以删除。";
    const struct Case {
        const char* what;
        bool lines;
        Edit edit;
        const char* stored;   // DocStatus stored (of the new header for an insert)
        int rightValue;       // 1 full, 3 draft, 2 read only
        bool limit;
        const char* maker;
        const char* refusal;  // "" when written
    } cases[] = {
        {"draft insert, draft level", false, insertAs, "CG", 3, false, "u-clerk", ""},
        {"approved insert, draft level", false, insertAs, "AC", 3, false, "u-clerk", R},
        {"approved insert, full level", false, insertAs, "AC", 1, false, "u-clerk", ""},
        {"draft change, read only", false, memo, "CG", 2, false, "u-clerk", R},
        {"draft change, draft level", false, memo, "CG", 3, false, "u-clerk", ""},
        {"approve, draft level", false, approve, "CG", 3, false, "u-clerk", R},
        {"approve, full level", false, approveSigned, "CH", 1, false, "u-clerk", ""},
        {"cancel, draft level", false, cancel, "AC", 3, false, "u-clerk", ""},
        {"close, draft level", false, close, "AC", 3, false, "u-clerk", ""},
        // Restoring reaches "AC": the approval level, whatever came before.
        {"restore, draft level", false, restore, "CA", 3, false, "u-clerk", R},
        {"restore, full level", false, restore, "CA", 1, false, "u-clerk", ""},
        {"approved header change, draft level", false, memo, "AC", 3, false, "u-clerk", R},
        {"closed header change, full level", false, memo, "CL", 1, false, "u-clerk", X},
        {"delete draft, draft level", false, remove, "CG", 3, false, "u-clerk", ""},
        {"delete approved, full level", false, remove, "AC", 1, false, "u-clerk", D},
        {"line of draft, draft level", true, lineQty, "CG", 3, false, "u-clerk", ""},
        {"line of approved, draft level", true, lineAdd, "AC", 3, false, "u-clerk", R},
        {"order change line, full level", true, lineQty, "AC", 1, false, "u-clerk", ""},
        {"line of cancelled, full level", true, remove, "CA", 1, false, "u-clerk", X},
        {"line write-back of closed", true, lineAcct, "CL", 3, false, "u-clerk", ""},
        {"other's draft under limit", false, memo, "CG", 1, true, "u-other", M},
        {"other's draft, no limit", false, memo, "CG", 3, false, "u-other", ""},
        {"approving other's bill only", false, approveSigned, "CG", 1, true, "u-other", ""},
        {"deleting other's draft", false, remove, "CG", 3, true, "u-other", M},
        {"other's line under limit", true, lineAdd, "CG", 3, true, "u-other", M},
        {"own line under limit", true, lineQty, "CG", 3, true, "u-clerk", ""},
    };
    // Each case starts from empty tables and a single right. ModifyLimit belongs to the user's own
    // row, not to the group, and is written before the login so that the session starts with it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set.Execute(QStringLiteral("DELETE FROM TBillH"));
        set.Execute(QStringLiteral("DELETE FROM TBillL"));
        set.Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ?"), {Variant(ClerkGroup)});
        Grant(9302, c.rightValue);
        set.Execute(QStringLiteral("UPDATE T0010010 SET ModifyLimit = ? WHERE UserName = 'clerk'"), {Variant(c.limit ? 1 : 0)});
        if (c.edit) {
            set.Execute(QStringLiteral("INSERT INTO TBillH (DocEntry, DocStatus, MakerID, Memo) VALUES (1, ?, ?, 'stored')"),
                        {Variant(QLatin1String(c.stored)), Variant(QLatin1String(c.maker))});
            set.Execute(QStringLiteral("INSERT INTO TBillL (DocEntry, DocIt, Qty) VALUES (1, 1, 5)"));
        }
        // Joins counts, status, memo and sums into one string, for instance 1|CG|stored|1|5| and
        // then the account sum. Every edit used in an allowed case has to change one of these six
        // parts, so a new kind of edit may need a part of its own.
        const auto snapshot = [&] {
            return set.Value(QStringLiteral("SELECT COUNT(*) FROM TBillH")).ToString() + u'|' +
                   set.Value(QStringLiteral("SELECT MAX(DocStatus) FROM TBillH")).ToString() + u'|' +
                   set.Value(QStringLiteral("SELECT MAX(Memo) FROM TBillH")).ToString() + u'|' +
                   set.Value(QStringLiteral("SELECT COUNT(*) FROM TBillL")).ToString() + u'|' +
                   set.Value(QStringLiteral("SELECT SUM(Qty) FROM TBillL")).ToString() + u'|' +
                   set.Value(QStringLiteral("SELECT SUM(DebitAcctID) FROM TBillL")).ToString();
        };
        const QString before = snapshot();
        auto clerk = Session(QStringLiteral("clerk"));
        platform::ClientDataSet cds;
        cds.SetRemoteServer(clerk.get());
        cds.SetProviderName(c.lines ? QStringLiteral("QX_TestBillL") : QStringLiteral("QX_TestBillH"));
        cds.SetCommandText(QStringLiteral("WHERE 1=1"));
        cds.Open();
        if (c.edit) {
            c.edit(cds);
        } else {
            // The new header brings its own status and maker, since nothing is stored for it. This
            // is where an approved insert at draft level must be caught by the new status alone.
            cds.Append();
            cds.FieldByName(QStringLiteral("DocEntry")).SetValue(Variant(1));
            cds.FieldByName(QStringLiteral("DocStatus")).SetValue(Variant(QLatin1String(c.stored)));
            cds.FieldByName(QStringLiteral("MakerID")).SetValue(Variant(QLatin1String(c.maker)));
            cds.Post();
        }
        QString refusal;
        try {
            EXPECT_EQ(cds.ApplyUpdates(0), 0);
        } catch (const platform::Error& e) {
            refusal = e.Message();
        }
        EXPECT_EQ(refusal, QString::fromUtf8(c.refusal));
        // Checks both ways: a refused delta leaves no trace, and an accepted one must have changed
        // something. The second half catches a write that reports success but is dropped.
        if (*c.refusal)
            EXPECT_EQ(snapshot(), before);
        else
            EXPECT_NE(snapshot(), before);
    }
}

// A lines delta naming several bills: each line is checked against its own
// stored header, wherever it stands in the delta.
TEST_P(ServerRights, LinesOfSeveralBillsAreEachCheckedAgainstTheirOwnHeader)
{
    AccountSetDb& set = Set();
    set.Execute(QStringLiteral("CREATE TABLE TBillH (DocEntry int NOT NULL PRIMARY KEY, DocStatus nvarchar(2) NULL, "
                               "MakerID nvarchar(20) NULL)"));
    set.Execute(QStringLiteral("CREATE TABLE TBillL (DocEntry int NOT NULL, DocIt int NOT NULL, Qty int NULL)"));
    // Only the lines provider is registered. The header table has none here, so the server has to
    // find each bill's status through the table named in the role.
    server->SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, RightTypes, "
                                         "RightRead, BillRole) VALUES ('QX', 'TestBillL', 0, 'SELECT * FROM TBillL', 0, "
                                         "'9302', 'guarded', 'lines:TBillH')"));
    server->SystemExecute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode, KeyFieldList) "
                                         "VALUES ('QX', 'TestBillL', 'TBillL', 0, 'DocEntry,DocIt')"));
    // Bills 1 and 3 are drafts and bill 2 is approved, so any delta containing a line for 2 must
    // fail at draft level.
    set.Execute(QStringLiteral("INSERT INTO TBillH (DocEntry, DocStatus, MakerID) VALUES (1, 'CG', 'u-clerk'), "
                               "(2, 'AC', 'u-clerk'), (3, 'CG', 'u-clerk')"));
    Grant(9302, 3);   // draft level: lines of approved bills are refused
    // The approved bill stands in the middle, first and last in turn. A check that looked only at
    // the first or the last line, or kept the first header it found for all lines, would let one
    // of them through. The fourth case alternates between two drafts and must pass.
    const struct Case {
        QList<int> entries;   // the bill of each added line, in delta order
        const char* refusal;
    } cases[] = {
        {{1, 2, 1}, "操作权限限制！"},
        {{2, 1}, "操作权限限制！"},
        {{1, 1, 2}, "操作权限限制！"},
        {{1, 3, 1, 3}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.entries));
        set.Execute(QStringLiteral("DELETE FROM TBillL"));
        auto clerk = Session(QStringLiteral("clerk"));
        platform::ClientDataSet cds;
        cds.SetRemoteServer(clerk.get());
        cds.SetProviderName(QStringLiteral("QX_TestBillL"));
        cds.SetCommandText(QStringLiteral("WHERE 1=1"));
        cds.Open();
        // The line number runs on across the bills, so the pair of DocEntry and DocIt is unique in
        // the delta whatever the order of entries.
        int line = 0;
        for (const int entry : c.entries) {
            cds.Append();
            cds.FieldByName(QStringLiteral("DocEntry")).SetValue(Variant(entry));
            cds.FieldByName(QStringLiteral("DocIt")).SetValue(Variant(++line));
            cds.Post();
        }
        QString refusal;
        try {
            EXPECT_EQ(cds.ApplyUpdates(0), 0);
        } catch (const platform::Error& e) {
            refusal = e.Message();
        }
        EXPECT_EQ(refusal, QString::fromUtf8(c.refusal));
        // All or nothing: with {1, 2, 1} the permitted lines of bill 1 are not stored either,
        // while {1, 3, 1, 3} stores all 4.
        EXPECT_EQ(set.Value(QStringLiteral("SELECT COUNT(*) FROM TBillL")).ToInt(), *c.refusal ? 0 : int(c.entries.size()));
    }
}

// No sequence of draft-level saves reaches "AC": cancelling a draft is
// allowed, restoring it is the approval; and a line moved into another
// bill (a new DocEntry) is ruled by that bill as well as by its own.
TEST_P(ServerRights, ApprovalInStepsAndMovedLinesAreRefused)
{
    AccountSetDb& set = Set();
    set.Execute(QStringLiteral("CREATE TABLE TBillH (DocEntry int NOT NULL PRIMARY KEY, DocStatus nvarchar(2) NULL, "
                               "MakerID nvarchar(20) NULL)"));
    set.Execute(QStringLiteral("CREATE TABLE TBillL (DocEntry int NOT NULL, DocIt int NOT NULL, Qty int NULL)"));
    for (auto [tag, sql, table, keys, role] :
         {std::tuple{"TestBillH", "SELECT * FROM TBillH", "TBillH", "DocEntry", "header"},
          std::tuple{"TestBillL", "SELECT * FROM TBillL", "TBillL", "DocEntry,DocIt", "lines:TBillH"}}) {
        server->SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, "
                                             "RightTypes, RightRead, BillRole) VALUES ('QX', ?, 0, ?, 0, '9302', 'guarded', ?)"),
                              {Variant(QLatin1String(tag)), Variant(QLatin1String(sql)), Variant(QLatin1String(role))});
        server->SystemExecute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode, KeyFieldList) "
                                             "VALUES ('QX', ?, ?, 0, ?)"),
                              {Variant(QLatin1String(tag)), Variant(QLatin1String(table)), Variant(QLatin1String(keys))});
    }
    // One bill for each state the steps below need: 1 and 4 are drafts, 2 is approved, 3 is closed
    // and 5 is held.
    set.Execute(QStringLiteral("INSERT INTO TBillH (DocEntry, DocStatus, MakerID) VALUES (1, 'CG', 'u-clerk'), "
                               "(2, 'AC', 'u-clerk'), (3, 'CL', 'u-clerk'), (4, 'CG', 'u-clerk'), (5, 'CH', 'u-clerk')"));
    set.Execute(QStringLiteral("INSERT INTO TBillL (DocEntry, DocIt, Qty) VALUES (1, 1, 5)"));
    Grant(9302, 3);
    auto clerk = Session(QStringLiteral("clerk"));
    // Sets one field of the row whose key column holds key; the save's refusal.
    const auto save = [&](const char* provider, const char* keyField, int key, const char* field, const Variant& value) {
        // A new data set for each call reads the row as it is stored now, so a change refused
        // earlier is not carried into the next delta.
        platform::ClientDataSet cds;
        cds.SetRemoteServer(clerk.get());
        cds.SetProviderName(QLatin1String(provider));
        cds.SetCommandText(QStringLiteral("WHERE %1 = %2").arg(QLatin1String(keyField)).arg(key));
        cds.Open();
        cds.Edit();
        cds.FieldByName(QLatin1String(field)).SetValue(value);
        cds.Post();
        try {
            EXPECT_EQ(cds.ApplyUpdates(0), 0);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        // The lambda has no declared return type, so both returns must be a QString; an empty {}
        // as in the functions above would not compile here.
        return QString();
    };
    const auto status = [&](int entry) {
        return set.Value(QStringLiteral("SELECT DocStatus FROM TBillH WHERE DocEntry = ?"), {Variant(entry)}).ToString();
    };
    for (int entry : {1, 5}) {   // a draft and a held bill
        SCOPED_TRACE(entry);
        // Cancelling passes at draft level, from CG as from CH. The second save then tries to go
        // from CA to AC, which would amount to an approval in two steps, and the status must stay
        // CA. Bills 1 and 5 remain cancelled afterwards, and the moves below rely on that for bill
        // 1.
        EXPECT_EQ(save("QX_TestBillH", "DocEntry", entry, "DocStatus", Variant("CA")), QString());
        EXPECT_EQ(save("QX_TestBillH", "DocEntry", entry, "DocStatus", Variant("AC")), QStringLiteral("操作权限限制！"));
        EXPECT_EQ(status(entry), QStringLiteral("CA"));
    }

    // The clerk's line of bill 4 (a draft) moved into other bills.
    set.Execute(QStringLiteral("UPDATE TBillL SET DocEntry = 4"));
    // The line comes from a draft, so its own bill would allow the change and each refusal here is
    // due to the target. Writing 4 again sets the value already there and must not be treated as a
    // move.
    const struct Move {
        int into;
        const char* refusal;
    } moves[] = {
        {2, "操作权限限制！"},                    // approved
        {3, "已关闭或已作废的凭证不能修改。"},    // closed
        {1, "已关闭或已作废的凭证不能修改。"},    // cancelled above
        {4, ""},                                  // its own bill: no move
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.into);
        EXPECT_EQ(save("QX_TestBillL", "DocIt", 1, "DocEntry", Variant(m.into)), QString::fromUtf8(m.refusal));
        // Holds for all four cases, refused or not, and gives the next move the same starting
        // point.
        EXPECT_EQ(set.Value(QStringLiteral("SELECT DocEntry FROM TBillL")).ToInt(), 4);
    }
    // A fresh draft is needed as a target: bills 1 and 5 were cancelled above and 4 is where the
    // line already is. This move must pass, so it is the state of the target that refuses, not
    // moving as such.
    set.Execute(QStringLiteral("INSERT INTO TBillH (DocEntry, DocStatus, MakerID) VALUES (6, 'CG', 'u-clerk')"));
    EXPECT_EQ(save("QX_TestBillL", "DocIt", 1, "DocEntry", Variant(6)), QString()) << "draft into draft";
    EXPECT_EQ(set.Value(QStringLiteral("SELECT DocEntry FROM TBillL")).ToInt(), 6);
}

// Each ServerRights test runs once on SQLite and once on PostgreSQL, so the SQL written in the
// tests must be accepted by both. The function supplies the backend's name for the test name,
// which must be unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, ServerRights, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
