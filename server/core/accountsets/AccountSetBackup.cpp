/*
 * Writes an account set's tables to one backup file and reads such a file back. BackupAccountSet
 * drives the writing: BuildBackupRows reads the table list from the system database, SelectRows
 * fetches each table's rows for the chosen level, and the clean-ups reset values in those packets
 * in memory, not in the account set. BackupPacket then nests each table as XML text in one outer
 * packet, which WriteBackupFile stores in binary form. The backup date is recorded in the account
 * set after the file is in place. ReadBackupFile reverses the nesting and rejects a malformed file
 * as a whole.
 */
#include "server/core/accountsets/AccountSetBackup.h"

#include "controls/QXProvider.h"
#include "platform/core/Errors.h"
#include "platform/core/FileAccess.h"
#include "platform/data/AppServer.h"
#include "platform/data/RowStore.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/core/accountsets/BalanceVersion.h"
#include "server/core/accountsets/ChartVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

namespace AccountSetBackup {

using platform::DataPacket;
using platform::PacketRow;
using platform::Variant;
namespace sql = platform::sql;

namespace {

// The UserID of the one T0010010 row that InitCleanUps resets; it is compared trimmed and without
// regard to case.
const QString AdministratorID = QStringLiteral("cc2f56e1-f4fd-4389-95b5-b9268d4286b2");

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Table names go unquoted into SelectRows' query text, so only letters, digits and underscores
// pass, with no digit first. T0000030 passes; an empty name or one with a space does not.
bool PlainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// Gives an empty string for an empty value, so callers can trim and compare without testing first.
QString Text(const Variant& value)
{
    return value.IsEmpty() ? QString() : value.ToString();
}

// The value as the field's type holds it; Null stays Null.
Variant Typed(const platform::FieldDesc& field, const Variant& value)
{
    if (value.IsEmpty())
        return Variant::Null();
    return platform::detail::CanonicalValue(field.type, value);
}

// A column the packet lacks is skipped without a word, so the clean-up lists may name columns that
// a given account set does not have.
void SetValue(DataPacket& packet, PacketRow& row, const QString& column, const Variant& value)
{
    const int index = packet.FieldIndex(column);
    if (index >= 0)
        row.Set(index, Typed(packet.fields[index], value));
}

// The callback is optional, and calling an empty one would throw.
void Report(const AccountSetCreation::Progress& progress, const QString& text)
{
    if (progress)
        progress(text);
}

// A clean-up of one table: the rows found in the backup, else a note.
template <typename Change>
void CleanUp(QList<TableRows>& tables, const QString& table, const AccountSetCreation::Progress& progress, Change change,
             bool onlyWhenPresent = false)
{
    // The change gets a reference to the packet inside the list, so what it does ends up in the
    // backup. A table can be missing because the level leaves it out or the account set lacks it;
    // that is no error.
    TableRows* rows = FindTable(tables, table);
    if (!rows) {
        if (!onlyWhenPresent)
            Report(progress, QStringLiteral("备份中没有数据表 %1，跳过它的数据整理").arg(table));
        return;
    }
    change(rows->rows);
}

// Each value is converted to its column's type by SetColumn, so plain numbers, booleans and
// strings can be listed for fields of any type they convert to.
void SetEveryRow(DataPacket& packet, std::initializer_list<std::pair<const char*, Variant>> values)
{
    for (const auto& [column, value] : values)
        SetColumn(packet, QLatin1String(column), value);
}

// Entity-id counters: a counter of a listed table is raised to 10000, any
// other one set to 10000.
void EntityIdRule(DataPacket& packet, const QList<TableListRow>& tableList)
{
    // Without an EntryID column there is nothing to raise, and the table stays as read.
    const int entry = packet.FieldIndex(QStringLiteral("EntryID"));
    if (entry < 0)
        return;
    for (PacketRow& row : packet.rows) {
        const QString name = Text(ColumnValue(packet, row, QStringLiteral("EntryName"))).trimmed();
        const Variant current = row.Value(entry);
        const bool listed = !name.isEmpty() && FindListRow(tableList, name);
        // Listed with 12500 stays 12500; listed with 37 or with no value becomes 10000; unlisted
        // with 12500 also becomes 10000. The empty test comes before ToInt, so an empty value is
        // not converted.
        const int id = listed && !current.IsEmpty() && current.ToInt() >= 10000 ? current.ToInt() : 10000;
        row.Set(entry, Typed(packet.fields[entry], Variant(id)));
    }
}

// Deletes the first row and appends one with the given values (other columns empty).
void ReplaceFirstRow(DataPacket& packet, std::initializer_list<std::pair<const char*, Variant>> values)
{
    // An empty table just gains the new row. Rows after the first are kept, and the new one goes
    // behind them.
    if (!packet.rows.empty())
        packet.rows.erase(packet.rows.begin());
    PacketRow row;
    // The row needs one value per field before SetValue can set any by index; columns not listed
    // stay Null.
    for (qsizetype i = 0; i < packet.fields.size(); ++i)
        row.Append(Variant::Null());
    for (const auto& [column, value] : values)
        SetValue(packet, row, QLatin1String(column), value);
    packet.rows.push_back(std::move(row));
}

// Brings the configuration tables to a starting state: numbers restart, account links are emptied
// and the option rows are replaced by fixed ones. The order of the tables does not matter, as each
// step touches one table. T0000040 also needs the table list, to tell listed counters from others.
void InitCleanUps(QList<TableRows>& tables, const QList<TableListRow>& tableList, const AccountSetCreation::Progress& progress)
{
    const Variant no(false), yes(true), null = Variant::Null();
    // All rows get the same NextNum, whatever number they had reached.
    CleanUp(tables, QStringLiteral("T0000030"), progress, [&](DataPacket& p) { SetEveryRow(p, {{"NextNum", Variant(1)}}); });
    CleanUp(tables, QStringLiteral("T0000040"), progress, [&](DataPacket& p) { EntityIdRule(p, tableList); });
    CleanUp(tables, QStringLiteral("T0000050"), progress, [&](DataPacket& p) { SetEveryRow(p, {{"AcctNumCa", null}}); });
    CleanUp(tables, QStringLiteral("T0001001"), progress, [&](DataPacket& p) {
        ReplaceFirstRow(p, {{"ValueID", Variant(1)},       {"InvoiceTag", no},   {"ReceiptTag", no},    {"OrderTag", no},
                            {"PreInvoice", no},           {"AutoRefdoc", yes},  {"CYFFL", yes},        {"YEToAdvance", yes},
                            {"AutoChargeOff", yes},       {"ImmStocks", yes},   {"ReReceipt", yes},    {"JrnlForCode", no},
                            {"JrnlForName", yes},         {"JrnlForPartName", no}, {"JrnlForMCName", no},
                            {"PriceFor", Variant(QStringLiteral("1"))},
                            // the column's default: the group of a new supplier
                            {"SuppGroupID", Variant(2)}});
    });
    // Same scheme as for T0001001: the old first row goes with all its settings, and a column not
    // named here is empty in the new row.
    CleanUp(tables, QStringLiteral("T0001002"), progress, [&](DataPacket& p) {
        ReplaceFirstRow(p, {{"ValueID", Variant(1)},   {"CommitmentLimit", no}, {"CreditLimit", yes},  {"DiscPrcntLimit", yes},
                            {"ConsiderDlv", no},      {"InvoiceTag", yes},     {"DeliveryTag", yes},  {"OrderTag", yes},
                            {"QuotationTag", yes},    {"PreInvoice", no},      {"OGTag", no},         {"AutoRefdoc", yes},
                            {"CYSFL", yes},           {"YEToAdvance", yes},    {"AutoChargeOff", yes}, {"ImmStocks", yes},
                            {"JrnlForCode", no},      {"JrnlForName", yes},    {"JrnlForPartName", no}, {"JrnlForMCName", no},
                            {"PriceFor", Variant(QStringLiteral("1"))}, {"CostFor", Variant(QStringLiteral("1"))},
                            // the columns' defaults: what a new customer has
                            {"CustGroupID", Variant(1)}, {"CreditLevel", Variant(QStringLiteral("C"))},
                            {"CreditDays", Variant(30)}});
    });
    // Rows are kept here and just three columns change: PartAcctID becomes 0, not Null, while the
    // two codes are emptied.
    CleanUp(tables, QStringLiteral("T0001003"), progress, [&](DataPacket& p) {
        SetEveryRow(p, {{"PartAcctID", Variant(0)}, {"PartFTCode", null}, {"PartWHCode", null}});
    });
    // Changes the administrator's row alone; other users that the selection let through keep their
    // values. If no row has that UserID, nothing changes and none is added.
    CleanUp(tables, QStringLiteral("T0010010"), progress, [&](DataPacket& p) {
        for (PacketRow& row : p.rows) {
            if (Text(ColumnValue(p, row, QStringLiteral("UserID"))).trimmed().compare(AdministratorID, Qt::CaseInsensitive) != 0)
                continue;
            // The first element spells out the pair type, from which the compiler takes the type
            // of the braced ones after it.
            for (const auto& [column, value] :
                 {std::pair<const char*, Variant>{"Password", null}, {"EmpID", Variant(0)}, {"Manager", yes}, {"Lock", no},
                  {"Stop", no}, {"Email", null}, {"Phone", null}, {"Fax", null}, {"Mobph", null}, {"Remark", null}})
                SetValue(p, row, QLatin1String(column), value);
        }
    });
    CleanUp(tables, QStringLiteral("T0000051"), progress, [&](DataPacket& p) { SetEveryRow(p, {{"DocTypeAcctID", null}}); });
    // The last argument drops the note when the backup has no such table.
    CleanUp(tables, QStringLiteral("T0200098"), progress, [&](DataPacket& p) { SetEveryRow(p, {{"AcctID", null}}); }, true);
}

} // namespace

// Clears running totals that come from documents, which a base backup does not carry over as such.
// The columns of T0103010 and T0108010 become Null, those of T0101013 and T0101015 become 0. The
// rows themselves stay. It stands outside the unnamed namespace, so code in other sources can call
// it on its own list of tables.
void BaseBalanceCleanUps(QList<TableRows>& tables, const AccountSetCreation::Progress& progress)
{
    const Variant null = Variant::Null(), zero(0);
    CleanUp(tables, QStringLiteral("T0103010"), progress, [&](DataPacket& p) {
        SetEveryRow(p, {{"SuppBalance", null}, {"LoanBalance", null}, {"DlvBalance", null}, {"ReturnBalance", null},
                        {"InvoDlvBalance", null}, {"OrdBalance", null}, {"Advance", null}});
    });
    CleanUp(tables, QStringLiteral("T0108010"), progress, [&](DataPacket& p) {
        SetEveryRow(p, {{"CustBalance", null}, {"LoanBalance", null}, {"DlvBalance", null}, {"ReturnBalance", null},
                        {"InvoDlvBalance", null}, {"OrdBalance", null}, {"Advance", null}});
    });
    CleanUp(tables, QStringLiteral("T0101013"), progress, [&](DataPacket& p) {
        SetEveryRow(p, {{"InvCurr", zero}, {"InvAllocated", zero}, {"InvInOrder", zero}, {"InvPlanQty", zero},
                        {"InvRemain", zero}, {"InvFreeze", zero}, {"InvUseless", zero}, {"InvChecking", zero},
                        {"InvUsable", zero}, {"InvMaxTotal", zero}, {"InvMinTotal", zero}, {"InvAvgValue", zero}});
    });
    CleanUp(tables, QStringLiteral("T0101015"), progress, [&](DataPacket& p) {
        SetEveryRow(p, {{"FTCurr", zero}, {"FTAllocated", zero}, {"FTInOrder", zero}, {"FTPlanQty", zero},
                        {"FTRemain", zero}, {"FTFreeze", zero}, {"FTUseless", zero}, {"FTChecking", zero},
                        {"FTUsable", zero}, {"FTWaitToInv", zero}, {"FTMaxTotal", zero}, {"FTMinTotal", zero},
                        {"FTAvgValue", zero}});
    });
}

namespace {

// Does the Base level's clean-ups: rows of T0000031 are filtered by the table list, entity
// counters follow the same rule as at Init, and the balances are reset.
void BaseCleanUps(QList<TableRows>& tables, const QList<TableListRow>& tableList, const AccountSetCreation::Progress& progress)
{
    CleanUp(tables, QStringLiteral("T0000031"), progress, [&](DataPacket& p) {
        // A row stays only if its ObjType belongs to a listed table with BaseTag. One with an
        // empty or unknown ObjType goes, and so does one whose table is in the backup for its
        // InitTag alone.
        std::erase_if(p.rows, [&](const PacketRow& row) {
            const TableListRow* listed = FindListRowByObjType(tableList, ColumnValue(p, row, QStringLiteral("ObjType")));
            return !listed || !listed->BaseTag;
        });
    });
    CleanUp(tables, QStringLiteral("T0000040"), progress, [&](DataPacket& p) { EntityIdRule(p, tableList); });
    BaseBalanceCleanUps(tables, progress);
}

platform::FieldDesc Field(const char* name, platform::FieldType type, int size = 0)
{
    platform::FieldDesc field;
    field.name = QLatin1String(name);
    field.type = type;
    field.size = size;
    return field;
}

// Throws in every case; [[noreturn]] tells the compiler that code after a call is not reached, so
// ReadBackupFile needs no return after its checks.
[[noreturn]] void Malformed(const QString& file, const QString& what)
{
    throw platform::DataError(QStringLiteral("账套备份文件“%1”无效：%2").arg(QDir::toNativeSeparators(file), what));
}

} // namespace

// Spaces around the word and its case do not matter: " Full " gives Full. Anything else, an empty
// text included, gives nullopt, and the caller decides what that means.
std::optional<Level> ParseLevel(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == u"init")
        return Level::Init;
    if (t == u"base")
        return Level::Base;
    if (t == u"full")
        return Level::Full;
    return std::nullopt;
}

// The order by TableName carries through: SelectRows keeps it, and so do the rows of the backup
// file.
QList<TableListRow> ReadTableList(sql::Connection& systemDb)
{
    sql::SqlRewriter rewriter(systemDb.BackendKind(), &systemDb.Types());
    auto rows = systemDb.Query(rewriter.Rewrite(QStringLiteral(
        "SELECT TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType FROM T0000193 ORDER BY TableName")));
    QList<TableListRow> list;
    while (rows.Next()) {
        TableListRow row;
        row.TableName = Text(rows.Value(0)).trimmed();
        // An empty tag counts as false, so a row with neither tag set is used by a Full backup
        // alone.
        row.InitTag = !rows.Value(1).IsEmpty() && rows.Value(1).ToBool();
        row.BaseTag = !rows.Value(2).IsEmpty() && rows.Value(2).ToBool();
        row.InitWhere = Text(rows.Value(3)).trimmed();
        row.BaseWhere = Text(rows.Value(4)).trimmed();
        row.ObjType = rows.Value(5);
        list.append(row);
    }
    return list;
}

// Reads the tables of one level, each into a packet of its own. A listed table that the account
// set lacks is reported and skipped, so the result can be shorter than the list; an existing table
// without matching rows still gets an entry.
QList<TableRows> SelectRows(const QList<TableListRow>& tableList, sql::Connection& accountSetDb, Level level,
                            const AccountSetCreation::Progress& progress)
{
    sql::SqlRewriter rewriter(accountSetDb.BackendKind(), &accountSetDb.Types());
    sql::GatewayQuery query(accountSetDb, rewriter);
    TQXProvider provider(QStringLiteral("QX_Backup"));
    // The query text comes with each GetRecords call instead of being fixed in the dataset, hence
    // this option.
    provider.Options = poAllowCommandText;
    provider.SetDataSet(&query);

    QList<TableRows> result;
    for (const TableListRow& listed : tableList) {
        // Init takes tables with InitTag, Base those with either tag, and Full passes both tests
        // with every table.
        if (level == Level::Init && !listed.InitTag)
            continue;
        if (level == Level::Base && !listed.InitTag && !listed.BaseTag)
            continue;
        if (!PlainName(listed.TableName) || !accountSetDb.TableExists(listed.TableName)) {
            Report(progress, QStringLiteral("账套中没有数据表 %1，跳过").arg(listed.TableName));
            continue;
        }
        Report(progress, QStringLiteral("读取 %1 表中的数据").arg(listed.TableName));
        QString text = QStringLiteral("select * from ") + listed.TableName;
        // The condition follows the level, not the tag: at Base a table taken for its InitTag is
        // still filtered by BaseWhere, and if that is empty all its rows are read. Full has no
        // condition. The const reference keeps the chosen temporary string alive to the end of the
        // loop body.
        const QString& condition = level == Level::Init ? listed.InitWhere : level == Level::Base ? listed.BaseWhere : QString();
        if (!condition.isEmpty())
            text += QStringLiteral(" where ") + condition;
        int records = 0;
        Variant params;
        Variant ownerData;
        // -1 asks for all rows at once. The metadata brings the field list, which the clean-ups
        // need to find columns and which keeps an empty table's structure in the backup.
        DataPacket rows = provider.GetRecords(-1, records, platform::grMetaData | platform::grReset, text, params, ownerData);
        result.append(TableRows{listed.TableName, std::move(rows)});
    }
    // Detaches the provider from the local query before both are destroyed; the cast names the
    // SetDataSet overload meant.
    provider.SetDataSet(static_cast<sql::GatewayQuery*>(nullptr));
    return result;
}

// The pointer leads into the caller's list and is good until that list is changed or destroyed.
// Names are compared without regard to case, and the first match wins.
TableRows* FindTable(QList<TableRows>& tables, const QString& name)
{
    for (TableRows& t : tables) {
        if (SameName(t.TableName, name))
            return &t;
    }
    return nullptr;
}

const TableListRow* FindListRow(const QList<TableListRow>& tableList, const QString& table)
{
    for (const TableListRow& row : tableList) {
        if (SameName(row.TableName, table))
            return &row;
    }
    return nullptr;
}

// Both sides are tested for emptiness, so a row without an ObjType does not get paired with a
// listed table that has none either.
const TableListRow* FindListRowByObjType(const QList<TableListRow>& tableList, const Variant& objType)
{
    if (objType.IsEmpty())
        return nullptr;
    for (const TableListRow& row : tableList) {
        if (!row.ObjType.IsEmpty() && row.ObjType == objType)
            return &row;
    }
    return nullptr;
}

// The value is converted once and then shared by all rows; a packet without the column stays
// unchanged.
void SetColumn(DataPacket& packet, const QString& column, const Variant& value)
{
    const int index = packet.FieldIndex(column);
    if (index < 0)
        return;
    const Variant typed = Typed(packet.fields[index], value);
    for (PacketRow& row : packet.rows)
        row.Set(index, typed);
}

// An absent column gives a default Variant instead of an error, so rules can ask for a column
// without checking the packet first.
Variant ColumnValue(const DataPacket& packet, const PacketRow& row, const QString& column)
{
    const int index = packet.FieldIndex(column);
    return index < 0 ? Variant() : row.Value(index);
}

// Gives the rows as they go into the file. The table list is read once and serves both the
// selection and the clean-ups, so both judge by the same tags.
QList<TableRows> BuildBackupRows(sql::Connection& systemDb, sql::Connection& accountSetDb, Level level,
                                 const AccountSetCreation::Progress& progress)
{
    const QList<TableListRow> tableList = ReadTableList(systemDb);
    QList<TableRows> tables = SelectRows(tableList, accountSetDb, level, progress);
    // The version rows of the opening balances' stored rows and of the
    // chart's tree are the set's own state (BalanceVersion, ChartVersion):
    // a restored set makes its own, so no Version of another set passes for
    // its current one.
    for (TableRows& t : tables)
        if (t.TableName.compare(QLatin1String(BalanceVersion::Table), Qt::CaseInsensitive) == 0
            || t.TableName.compare(QLatin1String(ChartVersion::Table), Qt::CaseInsensitive) == 0)
            t.rows.rows.clear();
    // Full has no branch: apart from the version rows its tables go into the backup as they were
    // read. The version tables themselves stay in the list, with their fields but no rows.
    if (level == Level::Init)
        InitCleanUps(tables, tableList, progress);
    else if (level == Level::Base)
        BaseCleanUps(tables, tableList, progress);
    return tables;
}

// Builds the outer packet, with one row per table in the order of the list: dataID, the table's
// name and its whole packet as XML text.
DataPacket BackupPacket(const QList<TableRows>& tables, int dataID)
{
    DataPacket packet;
    packet.fields = {Field("DataID", platform::FieldType::Integer), Field("TableName", platform::FieldType::WideString, 60),
                     Field("BackupData", platform::FieldType::WideMemo)};
    for (const TableRows& table : tables) {
        // Base data only: every row unmodified, no change log.
        DataPacket rows = table.rows;
        // Works on a copy, so the caller's packets keep their change log and row states.
        rows.attributes.Remove(QStringLiteral("CHANGE_LOG"));
        for (PacketRow& row : rows.rows)
            row.state = platform::rsUnmodified;
        PacketRow row;
        // The encoder gives UTF-8 bytes and the field holds text, hence the conversion;
        // ReadBackupFile turns it back with toUtf8 before decoding.
        row.SetValues({Variant(dataID), Variant(table.TableName), Variant(QString::fromUtf8(platform::EncodeXmlPacket(rows)))});
        packet.rows.push_back(std::move(row));
    }
    return packet;
}

// QSaveFile writes to a temporary file and puts it in place at commit, so a failure leaves an
// earlier backup under that name as it was. With the fallback off it does not write straight into
// the target when no temporary file can be made.
void WriteBackupFile(const DataPacket& packet, const QString& file, FileReach reach)
{
    const QByteArray bytes = platform::EncodeBinaryPacket(packet);
    QSaveFile out(file);
    out.setDirectWriteFallback(false);
    // A backup holds the whole account set: its owner's only.
    const auto permit = [&] {
        // Any reach other than Owner gives the owner read and write access and everyone else read
        // access.
        return reach == FileReach::Owner
                   ? platform::RestrictToOwner(out)
                   : out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ReadOther);
    };
    // The file has to be open before its permissions can be set, and they are set before the first
    // byte is written.
    if (!out.open(QIODevice::WriteOnly) || !permit())
        throw platform::IoError(QStringLiteral("不能写入文件“%1”：%2").arg(QDir::toNativeSeparators(file), out.errorString()));
    // A short write counts as a failure. Without a commit, the destructor of out discards the
    // temporary file.
    if (out.write(bytes) != bytes.size() || !out.commit())
        throw platform::IoError(QStringLiteral("不能写入文件“%1”：%2").arg(QDir::toNativeSeparators(file), out.errorString()));
}

// Checks the file from outside in: readable, a whole packet, the needed fields, at least one
// table, then each row. The first problem throws, so a caller gets all tables or none. The level
// is not stored and cannot be read back, and the outer DataID is not looked at.
QList<TableRows> ReadBackupFile(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw platform::IoError(QStringLiteral("不能打开账套备份文件“%1”：%2").arg(QDir::toNativeSeparators(file), in.errorString()));
    const QByteArray bytes = in.readAll();
    // readAll returns what it had read when an error struck, so the error is asked for separately;
    // otherwise a cut-off file would look like a damaged one.
    if (in.error() != QFileDevice::NoError)
        throw platform::IoError(QStringLiteral("不能读取账套备份文件“%1”：%2").arg(QDir::toNativeSeparators(file), in.errorString()));
    in.close();

    DataPacket packet;
    try {
        packet = platform::DecodePacket(bytes);
    } catch (const platform::Error& e) {
        Malformed(file, QStringLiteral("不是完整的数据包（%1）").arg(e.Message()));
    }
    const int tableField = packet.FieldIndex(QStringLiteral("TableName"));
    const int dataField = packet.FieldIndex(QStringLiteral("BackupData"));
    if (tableField < 0 || dataField < 0)
        Malformed(file, QStringLiteral("缺少字段 TableName 或 BackupData"));
    // A backup in which no table was selected would have no rows; it is refused here instead of
    // giving an empty list.
    if (packet.rows.empty())
        Malformed(file, QStringLiteral("没有任何数据表"));

    QList<TableRows> tables;
    QSet<QString> seen;
    for (const PacketRow& row : packet.rows) {
        // Rows marked inserted pass as well as unmodified ones; any other state means the packet
        // carries edits, not plain data.
        if (row.state != platform::rsUnmodified && row.state != platform::rsInserted)
            Malformed(file, QStringLiteral("含有修改记录"));
        const QString table = Text(row.Value(tableField)).trimmed();
        if (!PlainName(table))
            Malformed(file, QStringLiteral("数据表名称“%1”不正确").arg(table));
        // Names differing only in case are the same table: T0000030 and t0000030 clash. FindTable
        // would return just the first of them, and the rows of the second would be lost from
        // sight.
        if (seen.contains(table.toUpper()))
            Malformed(file, QStringLiteral("数据表 %1 出现了两次").arg(table));
        seen.insert(table.toUpper());
        TableRows rows{table, {}};
        try {
            // The same decoder reads the binary outer packet and the XML inside it. An error here
            // names the table, so one damaged table can be told from a damaged file.
            rows.rows = platform::DecodePacket(Text(row.Value(dataField)).toUtf8());
        } catch (const platform::Error& e) {
            Malformed(file, QStringLiteral("数据表 %1 的数据已损坏（%2）").arg(table, e.Message()));
        }
        tables.append(std::move(rows));
    }
    return tables;
}

// Month and day are padded to two digits, so the names of one account set's backups sort by date.
// desc goes in unchanged.
QString ProposedFileName(const QString& desc, const QDate& today)
{
    return desc + QStringLiteral("[备份日期") + today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("].qbk");
}

// This form, with hyphens, is the one stored in the BackupDate column; the file name uses the date
// without them.
QString BackupDateText(const QDate& today)
{
    return today.toString(QStringLiteral("yyyy-MM-dd"));
}

void BackupAccountSet(sql::Connection& systemDb, sql::Connection& accountSetDb, Level level, const QString& file,
                      const AccountSetCreation::Progress& progress)
{
    // Gives each failure the same opening words and keeps the error code of its cause.
    auto fail = [](const QString& message, platform::ErrorCode code) -> void {
        throw platform::Error(QStringLiteral("备份失败：") + message, code);
    };
    // Stands before the try block: thrown inside it, this error would be caught below and get the
    // opening words twice.
    if (file.trimmed().isEmpty())
        fail(QStringLiteral("必须指定备份文件名称。"), platform::ErrorCode::General);
    try {
        const QList<TableRows> tables = BuildBackupRows(systemDb, accountSetDb, level, progress);
        Report(progress, QStringLiteral("写入备份文件"));
        // The file comes before the date, so a date is not recorded for a backup that could not be
        // written.
        WriteBackupFile(BackupPacket(tables), file.trimmed());

        bool hasColumn = false;
        for (const sql::ColumnInfo& column : accountSetDb.Columns(QStringLiteral("T0100000")))
            hasColumn = hasColumn || SameName(column.name, QStringLiteral("BackupDate"));
        // The backup counts as done without this column: the file exists, and the missing date is
        // just reported.
        if (!hasColumn) {
            Report(progress, QStringLiteral("账套选项表没有 BackupDate 列，未记录备份日期"));
            return;
        }
        sql::SqlRewriter rewriter(accountSetDb.BackendKind(), &accountSetDb.Types());
        // Marks the options row with the lowest DefID and no other. If this statement fails, the
        // caller gets an error although the finished file stays where it is.
        accountSetDb.Execute(rewriter.Rewrite(QStringLiteral(
                                 "UPDATE T0100000 SET BackupDate = ? WHERE DefID = (SELECT MIN(DefID) FROM T0100000)")),
                             {Variant(BackupDateText())});
    } catch (const platform::Error& e) {
        fail(e.Message(), e.Code());
    } catch (const std::exception& e) {
        // Errors from outside the platform library carry no code of their own and get the general
        // one.
        fail(QString::fromUtf8(e.what()), platform::ErrorCode::General);
    }
}

} // namespace AccountSetBackup
