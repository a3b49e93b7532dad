/*
 * Selects one level's rows from a reference account set, cleans them up in memory and writes them
 * to the system database as one stored row per table. GenerateStoredData drives this: it checks
 * the kind, has BuildStoredRows select and clean the rows, then packs the result and swaps it in.
 * The clean-ups work on the list of TableRows passed by reference, each finding its table by name
 * and editing that packet in place, so the account set itself gets no writes from this code. They
 * can run only after SelectRows has filled the list, and packing must come after them.
 */
#include "server/core/accountsets/SetupData.h"

#include "platform/core/Errors.h"
#include "platform/data/RowStore.h"
#include "platform/sql/Connection.h"
#include "platform/sql/SqlRewriter.h"

namespace SetupData {

using AccountSetBackup::Level;
using AccountSetBackup::TableListRow;
using AccountSetBackup::TableRows;
using platform::DataPacket;
using platform::PacketRow;
using platform::Variant;
namespace sql = platform::sql;

namespace {

// UserID of the built-in administrator. InitCleanUps compares it without regard to case, so a
// stored id in capitals matches too.
const QString AdministratorID = QStringLiteral("cc2f56e1-f4fd-4389-95b5-b9268d4286b2");

// Turns an empty value into an empty string, so callers can trim and compare the result without a
// separate null test.
QString Text(const Variant& value)
{
    return value.IsEmpty() ? QString() : value.ToString();
}

// The public functions default progress to an empty callback, so it is tested before it is called.
void Report(const AccountSetCreation::Progress& progress, const QString& text)
{
    if (progress)
        progress(text);
}

// Finds the table in the selected rows and hands its packet to change, which edits it in place. A
// table that was not selected is no error: the step is skipped with a progress message, or
// silently when onlyWhenPresent is set.
template <typename Change>
void CleanUp(QList<TableRows>& tables, const QString& table, const AccountSetCreation::Progress& progress, Change change,
             bool onlyWhenPresent = false)
{
    TableRows* rows = AccountSetBackup::FindTable(tables, table);
    if (!rows) {
        if (!onlyWhenPresent)
            Report(progress, QStringLiteral("没有存储数据表 %1，跳过它的数据整理").arg(table));
        return;
    }
    change(rows->rows);
}

using Values = std::initializer_list<std::pair<const char*, Variant>>;

// Sets the named columns of one row and leaves the others as they are. The row must already hold a
// value for each field of the packet, because values are set by field index.
void SetRow(DataPacket& packet, PacketRow& row, Values values)
{
    for (const auto& [column, value] : values) {
        const int index = packet.FieldIndex(QLatin1String(column));
        // A column the packet does not have is passed over, so one list of values also serves a
        // table that lacks some of the columns.
        if (index < 0)
            continue;
        // Empty values are stored as null. Others are converted to the field's own type, so that a
        // plain 0 or false takes the form the column uses.
        row.Set(index, value.IsEmpty() ? Variant::Null()
                                       : platform::detail::CanonicalValue(packet.fields[index].type, value));
    }
}

void SetEveryRow(DataPacket& packet, Values values)
{
    for (PacketRow& row : packet.rows)
        SetRow(packet, row, values);
}

// A null row, meaning that the table list has no entry, counts as untagged. Levels other than Init
// are judged by BaseTag; the callers here pass only Init or Base.
bool Tagged(const TableListRow* row, Level level)
{
    return row && (level == Level::Init ? row->InitTag : row->BaseTag);
}

// Numbering definitions keep their next number only when their object type
// is listed with the level's tag.
void NumberingRule(DataPacket& packet, const QList<TableListRow>& tableList, Level level)
{
    for (PacketRow& row : packet.rows) {
        // For example, a row with NextNum 57 keeps 57 when its ObjType is found in the list with
        // the level's tag, and goes back to 1 when the type is unlisted or untagged.
        const Variant objType = AccountSetBackup::ColumnValue(packet, row, QStringLiteral("ObjType"));
        if (!Tagged(AccountSetBackup::FindListRowByObjType(tableList, objType), level))
            SetRow(packet, row, {{"NextNum", Variant(1)}});
    }
}

// Entity-id counters of a table listed with the level's tag are raised to
// 10000; all others are set to 10000.
void EntityIdRule(DataPacket& packet, const QList<TableListRow>& tableList, Level level)
{
    const int entry = packet.FieldIndex(QStringLiteral("EntryID"));
    if (entry < 0)
        return;
    for (PacketRow& row : packet.rows) {
        const QString name = Text(AccountSetBackup::ColumnValue(packet, row, QStringLiteral("EntryName"))).trimmed();
        const Variant current = row.Value(entry);
        const bool tagged = !name.isEmpty() && Tagged(AccountSetBackup::FindListRow(tableList, name), level);
        // The floor is 10000. In a tagged table 12345 stays, while 5 or an empty counter becomes
        // 10000; in an untagged one 12345 becomes 10000 as well. A blank EntryName counts as
        // untagged.
        const int id = tagged && !current.IsEmpty() && current.ToInt() >= 10000 ? current.ToInt() : 10000;
        row.Set(entry, platform::detail::CanonicalValue(packet.fields[entry].type, Variant(id)));
    }
}

// Changes the first row alone; further rows keep their values, and an empty packet is left empty.
void FirstRow(DataPacket& packet, Values values)
{
    if (!packet.rows.empty())
        SetRow(packet, packet.rows.front(), values);
}

// Each step edits a different table, so no step depends on the result of another. The lambdas
// capture locals by reference, which holds because CleanUp calls them before it returns.
void InitCleanUps(QList<TableRows>& tables, const QList<TableListRow>& tableList, const AccountSetCreation::Progress& progress)
{
    const Variant no(false), yes(true), zero(0), null = Variant::Null();
    CleanUp(tables, QStringLiteral("T0000030"), progress, [&](DataPacket& p) { NumberingRule(p, tableList, Level::Init); });
    CleanUp(tables, QStringLiteral("T0000040"), progress, [&](DataPacket& p) { EntityIdRule(p, tableList, Level::Init); });
    CleanUp(tables, QStringLiteral("T0000050"), progress, [&](DataPacket& p) { SetEveryRow(p, {{"AcctNumCa", null}}); });
    CleanUp(tables, QStringLiteral("T0001001"), progress, [&](DataPacket& p) {
        FirstRow(p, {{"PreInvoice", no}, {"DefInto", no}, {"POCode", null}, {"BuyerID", null}, {"DealAcctID", null},
                     {"PayAcctID", null}});
    });
    CleanUp(tables, QStringLiteral("T0001002"), progress, [&](DataPacket& p) {
        FirstRow(p, {{"PreInvoice", no}, {"DefOut", no}, {"SOCode", null}, {"SpID", null}, {"DealAcctID", null},
                     {"RevenueAcctID", null}});
    });
    CleanUp(tables, QStringLiteral("T0001003"), progress, [&](DataPacket& p) {
        SetEveryRow(p, {{"PartAcctID", Variant(0)}, {"PartFTCode", null}, {"PartWHCode", null}});
    });
    // Only the administrator's row is reset: unlinked from its employee, made manager, unlocked
    // and cleared of contact details. Rows of other users pass through unchanged.
    CleanUp(tables, QStringLiteral("T0010010"), progress, [&](DataPacket& p) {
        for (PacketRow& row : p.rows) {
            const QString id = Text(AccountSetBackup::ColumnValue(p, row, QStringLiteral("UserID"))).trimmed();
            if (id.compare(AdministratorID, Qt::CaseInsensitive) == 0)
                SetRow(p, row, {{"EmpID", Variant(0)}, {"Manager", yes}, {"Lock", no}, {"Stop", no}, {"Email", null},
                                {"Phone", null}, {"Fax", null}, {"Mobph", null}, {"Remark", null}});
        }
    });
    // Period ids go back to 0 or null and the audit and posting flags to false, so that the stored
    // row carries no bookkeeping progress of the reference set. The final true makes a missing
    // table pass without a message.
    CleanUp(
        tables, QStringLiteral("T0100000"), progress,
        [&](DataPacket& p) {
            SetEveryRow(p, {{"AcctTempDesc", Variant(QStringLiteral("企业会计制度科目"))}, {"LinkmanID", null},
                            {"AddressID", null}, {"AddressFCID", null}, {"GLStartPeriodID", zero}, {"GLNowPeriodID", zero},
                            {"CashierStartPeriodID", zero}, {"CashierNowPeriodID", null}, {"InitialAudit", no},
                            {"StopAutoPost", no},
                            {"FinInfo1", null}, {"FinInfo2", null}, {"FinInfo3", null}, {"FinInfo4", null},
                            {"FinInfo5", null}, {"FinInfo6", null}, {"FinSubtractTax", null}});
        },
        true);
    CleanUp(
        tables, QStringLiteral("T0100010"), progress,
        [&](DataPacket& p) {
            // The first row is dropped and a blank one is appended at the end, so a table with
            // rows keeps its row count and an empty one gains a row.
            if (!p.rows.empty())
                p.rows.erase(p.rows.begin());
            PacketRow row;
            // A new PacketRow has no values. One null per field has to be appended first, or
            // SetRow would have no positions to set.
            for (qsizetype i = 0; i < p.fields.size(); ++i)
                row.Append(Variant::Null());
            // The count is taken after the erase and before the append. With one row at the start,
            // none is left and the code is 1000; with three, two are left and the code is 1002.
            const QString code = QStringLiteral("100") + QString::number(p.rows.size());
            SetRow(p, row, {{"CoCode", Variant(code)}, {"CoName", Variant(QStringLiteral(" "))},
                            {"CoFullName", Variant(QStringLiteral(" "))}, {"ContAccu", no}, {"InvAccu", no}});
            p.rows.push_back(std::move(row));
        },
        true);
    CleanUp(tables, QStringLiteral("T0000051"), progress, [&](DataPacket& p) { SetEveryRow(p, {{"DocTypeAcctID", null}}); });
    CleanUp(tables, QStringLiteral("T0102010"), progress, [&](DataPacket& p) { SetEveryRow(p, {{"IsControl", no}}); }, true);
}

// Differs from the Init clean-ups in that users, item defaults and object types are not touched
// here, while counters by date string are filtered and balances are cleaned.
void BaseCleanUps(QList<TableRows>& tables, const QList<TableListRow>& tableList, const AccountSetCreation::Progress& progress)
{
    const Variant no(false), zero(0), null = Variant::Null();
    CleanUp(tables, QStringLiteral("T0000030"), progress, [&](DataPacket& p) { NumberingRule(p, tableList, Level::Base); });
    CleanUp(tables, QStringLiteral("T0000031"), progress, [&](DataPacket& p) {
        // Removes the counter rows whose object type is unlisted or lacks the base tag. Unlike in
        // T0000030, such rows are deleted rather than reset to 1.
        std::erase_if(p.rows, [&](const PacketRow& row) {
            const Variant objType = AccountSetBackup::ColumnValue(p, row, QStringLiteral("ObjType"));
            return !Tagged(AccountSetBackup::FindListRowByObjType(tableList, objType), Level::Base);
        });
    });
    CleanUp(tables, QStringLiteral("T0000040"), progress, [&](DataPacket& p) { EntityIdRule(p, tableList, Level::Base); });
    // Clears the same contact, period and tax columns as at Init, and in addition the organisation
    // columns. AcctTempDesc becomes null here instead of getting a fixed description.
    CleanUp(
        tables, QStringLiteral("T0100000"), progress,
        [&](DataPacket& p) {
            SetEveryRow(p, {{"UseOrg", null}, {"UseOrgFC", null}, {"AcctTempDesc", null}, {"LinkmanID", null},
                            {"AddressID", null}, {"AddressFCID", null}, {"GLStartPeriodID", zero}, {"GLNowPeriodID", zero},
                            {"CashierStartPeriodID", zero}, {"CashierNowPeriodID", null}, {"InitialAudit", no},
                            {"StopAutoPost", no},
                            {"FinInfo1", null}, {"FinInfo2", null}, {"FinInfo3", null}, {"FinInfo4", null},
                            {"FinInfo5", null}, {"FinInfo6", null}, {"FinSubtractTax", null}});
        },
        true);
    AccountSetBackup::BaseBalanceCleanUps(tables, progress);
}

} // namespace

QList<TableRows> BuildStoredRows(const QList<TableListRow>& tableList, sql::Connection& accountSetDb, Level level,
                                 const AccountSetCreation::Progress& progress)
{
    QList<TableRows> tables = AccountSetBackup::SelectRows(tableList, accountSetDb, level, progress);
    // The Full level matches neither branch, so its rows are returned just as they were selected.
    if (level == Level::Init)
        InitCleanUps(tables, tableList, progress);
    else if (level == Level::Base)
        BaseCleanUps(tables, tableList, progress);
    return tables;
}

int GenerateStoredData(sql::Connection& systemDb, sql::Connection& accountSetDb, int dataID, Level level,
                       const AccountSetCreation::Progress& progress)
{
    sql::SqlRewriter rewriter(systemDb.BackendKind(), &systemDb.Types());
    // The kind is checked before the account set is read, so an unknown dataID fails early and
    // without any change.
    if (systemDb.QueryValue(rewriter.Rewrite(QStringLiteral("SELECT COUNT(*) FROM T0000194 WHERE DataID = ?")), {Variant(dataID)})
            .ToInt() == 0)
        throw platform::DataError(QStringLiteral("系统数据种类 %1 不存在（T0000194 中没有这一行）。").arg(dataID));

    // Selecting and cleaning happen before the transaction starts. An error while reading
    // therefore needs no rollback, and the system database is not held in a transaction during the
    // long part.
    const QList<TableRows> tables = BuildStoredRows(AccountSetBackup::ReadTableList(systemDb), accountSetDb, level, progress);
    const DataPacket stored = AccountSetBackup::BackupPacket(tables, dataID);

    systemDb.BeginTrans();
    try {
        // The old rows must go first, since the new ones are inserted under the same DataID.
        // Tables that are no longer selected also disappear this way.
        systemDb.Execute(rewriter.Rewrite(QStringLiteral("DELETE FROM T0000195 WHERE DataID = ?")), {Variant(dataID)});
        auto insert = systemDb.Prepare(
            rewriter.Rewrite(QStringLiteral("INSERT INTO T0000195 (DataID, TableName, BackupData) VALUES (?, ?, ?)")));
        for (const PacketRow& row : stored.rows) {
            // Values are bound by position, so the field order of the packet from BackupPacket has
            // to match the column list of the INSERT: DataID, TableName, BackupData.
            insert.BindAll(row.Values());
            insert.Execute();
            insert.Reset();
        }
        systemDb.CommitTrans();
    } catch (...) {
        // Brings back the deleted rows, then passes the original exception on to the caller.
        systemDb.RollbackTrans();
        throw;
    }
    return int(stored.rows.size());
}

} // namespace SetupData
