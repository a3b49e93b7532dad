#pragma once
// The right map: which object types govern each provider, and the access
// levels of a session on object types. The levels come from the stored
// rights of the user's group (T0010021) and the user's Manager flag; a
// session keeps them until a committed change of rights, of a user's group
// or of a Manager flag raises the core's rights generation. See
// docs/server-rights.md ("Rights on the server").

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace platform::sql {
class GatewayQuery;
}

namespace RightMap {

// Access levels: 1 full, 2 draft, 3 read only, 0 none.
enum Level : int { NoLevel = 0, FullLevel = 1, DraftLevel = 2, ReadLevel = 3 };

// The level of a stored right value: 1 → 1, 3 → 2, 2 → 3, anything else 0.
int LevelOfValue(int rightValue);

// The object types a manager holds full right on whatever his group holds:
// the user list (1001) and the user group list (1002).
inline constexpr int UserListType = 1001;
inline constexpr int UserGroupListType = 1002;

// The message of a refused write.
inline QString RefusalText() { return QStringLiteral("操作权限限制！"); }

// The tables whose committed changes end every session's cached levels.
bool IsRightsTable(const QString& table);
// Tables only the server's own paths write: the account-set version row
// (T0000000), the options row with the start flag (T0100000), users, groups
// and rights. No batch writes them (but the current period of T0100000,
// see the batch map), no provider delta writes T0000000 or T0010010, and the
// providers that do write the others carry their rules (the start flag,
// stored rights, group deletes) whatever provider writes the table.
bool IsServerOnlyTable(const QString& table);

// The rights of one provider as stored in T0000120.
struct ProviderRights {
    bool mapped = false;      // the definition has a rights line
    bool guarded = false;     // reads need a level on a governing type
    QList<int> types;         // governing object types
    QList<int> readOnlyTypes; // types whose level reads the rows, never writes them
    QString column;           // or: the column carrying each row's type
    QString groupColumn;      // or ("group:"): the column of the user group whose rows the session reads
    QStringList readTables;   // permanent tables batches may read under the types
    QStringList writeTables;  // permanent tables batches declaring them may write under the types
    // Declared tables shared by object types ("T0000080(ObjType)"): lower-case
    // table → the column carrying each row's type; a batch reaches only the
    // rows of the types it may write.
    QHash<QString, QString> writeTypeColumns;
    bool writesRights = false; // an update table is one of the rights tables
    bool writesGroupRights = false; // an update table is T0010021
    // Bills of the governing types: the provider writes their headers or
    // their lines; billTable is the header table (a header provider's
    // first update table).
    bool billHeader = false;
    bool billLines = false;
    QString billTable;
    // The state changes of a header the provider's types refuse at every
    // level (BillRole "header|refuses:restore,close,cancel when DocType='03'"):
    // command "cancel" (to "CA"), "close" (to "CL") or "restore" (from "CA"
    // back to "AC"); with a column, only when the stored header's column
    // holds the value.
    struct StateRefusal {
        QString command;
        QString column;
        QString value;
    };
    std::vector<StateRefusal> stateRefusals;

    // From the stored texts: RightTypes ("3303,3307", "8102,read 8104" or
    // "column:ObjType"),
    // RightRead ("guarded"/"open"; empty: no rights line), ReadTables.
    // BillRole: "header" (with "|refuses:<changes>" where its types refuse state changes) or "lines:<header table>"; empty
    // for none.
    // WriteTables: like ReadTables; an entry "T0000080(ObjType)" names the
    // column carrying each row's type.
    static ProviderRights FromStored(const QString& rightTypes, const QString& rightRead, const QString& readTables,
                                     const QString& billRole = {}, const QString& writeTables = {});
};

// The order of levels from none to full (0 none, 1 read only, 2 draft,
// 3 full), to compare two rights.
int RankOfLevel(int level);
// Whether RightPos ("0"/"1" for none, full, read only, draft) allows the
// right value; a value outside 0-3 is never allowed.
bool RightPosAllows(const QString& rightPos, int rightValue);

// The state rules of bills and trade documents. A write of one row of a
// bill's header or lines is described by what is stored and what the row
// writes; BillWriteRefusal answers the refusal text, empty when the write is
// allowed. Level 2 writes drafts ("CG") and cancels and closes (to "CA",
// "CL"); every change of state to "AC" (approving "CG"/"CH", restoring "CA")
// and every other change of state need level 1, so no sequence of level-2
// saves reaches "AC"; lines of a document stored "CL"/"CA"
// never change, those of one stored "AC"/"CH" only at level 1; only a stored
// "CG" is deleted; under ModifyLimit a row whose stored maker is another
// user is neither changed nor deleted. A write of only state, period,
// sign-off, modifier and posting write-back fields is no change of content.
enum class BillPart { Header, Lines };

struct BillWrite {
    BillPart part = BillPart::Header;
    enum Kind { Insert, Modify, Delete } kind = Modify;
    QString storedStatus;     // the header's stored DocStatus (empty: none stored)
    QString newStatus;        // the header's DocStatus after the write (header rows)
    QString storedMakerID;    // the header's stored MakerID
    bool contentChanged = false; // a field outside BillBookkeepingField changed
};

// Fields whose change is no change of a bill's content: DocStatus,
// StatusDesc, PeriodID, the sign-off fields (the GL voucher's approval,
// check and cashier signature among them) and modifier fields, the
// posting write-backs, the GL voucher's reversal marks and a recurring
// template's next due day (written by the period-end runs).
bool BillBookkeepingField(const QString& field);

inline QString ModifyLimitText() { return QStringLiteral("系统禁止修改/删除他人填制凭证。"); }

QString BillWriteRefusal(const BillWrite& write, int level, bool modifyLimit, const QString& userID);

// The state command a header write makes: "cancel" (to "CA"), "close" (to
// "CL"), "restore" (leaving a stored "CA"); empty for any other write.
QString StateCommandOf(const QString& storedStatus, const QString& newStatus);
// The refusal of a state command a type refuses.
QString StateCommandRefusalText(const QString& command);

// The approval limits of trade documents. The user's CTRDOCTOTAL,
// MAXDOCTOTAL and MAXDISC, the control tag of the object type in the
// purchase or sales options (none for a type without one; a tag that is
// off lifts the discount limit) and DiscPrcntLimit of the sales options.
// A document total above MAXDOCTOTAL is refused while CTRDOCTOTAL is on,
// the tag is not off and the type is an order, receipt, invoice, return,
// quotation, delivery, retail slip or opening document; a header discount
// (DiscSum) above a positive discount limit while DiscPrcntLimit is on for
// the sales types. ApprovalLimitRefusal answers the refusal text of an
// approval, empty when it is allowed.
struct ApprovalLimits {
    bool ctrDocTotal = false;
    double maxDocTotal = 0;
    double maxDisc = 0;
    bool hasTag = false;
    bool tag = false;
    bool discPrcntLimit = false;
};
// The options table ("T0001001" purchase, "T0001002" sales) and column of
// the type's control tag; false for a type without one.
bool ApprovalTagColumn(int objType, QString& table, QString& column);
QString ApprovalLimitRefusal(int objType, const ApprovalLimits& limits, bool hasDocTotal, double docTotal,
                             bool hasDiscSum, double discSum);

// The levels of one session.
class SessionLevels {
public:
    // Reads the user's group and Manager flag from T0010010 and the group's
    // rights from T0010021. A user without a row has no level anywhere.
    void Load(platform::sql::GatewayQuery& query, const QString& userID);

    int Level(int objType) const;
    bool Manager() const { return m_manager; }
    std::int32_t UserGroup() const { return m_userGroup; }
    // True when the session has a level (1, 2 or 3) on any of the types.
    bool ReadsAny(const QList<int>& types) const;
    // The stored right value of the group on the type (0 without a row).
    int StoredValue(int objType) const { return m_values.value(objType, 0); }
    // The object types on which the session has a level, ascending.
    QList<int> TypesWithLevel() const;

    // The loaded generation; Load does not set it.
    std::uint64_t generation = 0;
    bool loaded = false;

private:
    QHash<int, int> m_levels;
    QHash<int, int> m_values;   // the group's stored right values
    bool m_manager = false;
    std::int32_t m_userGroup = 0;
};

// The provider SQL a session may read: the SQL itself when the reads are
// open or the session has a level on a governing type; wrapped to give no
// rows when it has none; for a provider whose rows carry their type, wrapped
// to the rows of the types the session has a level on. The wrapping keeps
// the columns, so a client still gets the packet's fields.
QString ReadableSql(const QString& sql, const QString& providerName, const ProviderRights& rights,
                    const SessionLevels& levels);

} // namespace RightMap
