// Document numbers and entity ids.
//
// A number or id that is taken (Changed > 0) is read, counted on and written
// back in one database transaction after the row that counts it is locked
// (a no-op UPDATE of the definition row: its row lock on PostgreSQL, the
// write lock that SQLite's BEGIN IMMEDIATE takes for the file), so
// concurrent sessions never take the same one. Inside a client transaction the work runs under
// a savepoint of it, and the lock lasts until the client ends it. A preview
// (Changed 0) only reads. What does not need the lock (the definition's
// template and limits, the posting period of the date) is read before it,
// and the counter is read with the definition's last date in one statement,
// so the lock is held for four: the lock, that read, the counter's write and
// the end of the reservation; none of them under a savepoint of its own.

#include "server/core/ServiceModule.h"
#include "server/core/DocNumFormat.h"
#include "server/core/ServiceCore.h"
#include "server/core/ServiceSupport.h"

#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

using platform::DateTime;
using platform::Variant;
using platform::sql::Statement;

namespace {

using ServiceSupport::MessageOf;
using ServiceSupport::Text;

const QString NoDefinitionText = QStringLiteral("没有对象类型为%1序号为%2的定义");
const QString LastNumExceededText = QStringLiteral("产生凭证序列号大于定义的最大序列号！");
const QString BadFormatText = QStringLiteral("定义凭证格式错误");
const QString NoPeriodBucket = QStringLiteral("00000000");
const QString ReserveSavepoint = QStringLiteral("tally_numbering");

qint64 Number(const Statement& st, const char* column)
{
    const Variant v = st.Value(QString::fromLatin1(column));
    return v.IsEmpty() ? 0 : v.ToInt64();
}

bool IsPlainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

} // namespace

struct TZarnServiceNWA::NumberingDef {
    int objType = 0;
    int numCa = 0;
    QString dateType;
    qint64 fristNum = 0;
    qint64 lastNum = 0;
    QString numFormat;
    Variant preDate;
};

void TZarnServiceNWA::StoreCallFailure(const QString& message)
{
    m_lastError = message;
    m_callFailure = message;
}

void TZarnServiceNWA::RunReserved(const std::function<void()>& work)
{
    RequireConnection();
    platform::sql::Connection& c = *m_connection;
    // The counter row stays locked until the transaction ends: its statements
    // run without a savepoint each (on PostgreSQL three round trips become
    // one). A failure undoes the whole reservation, so none is needed.
    c.SetStatementSavepoints(false);
    struct Restore {
        platform::sql::Connection& c;
        ~Restore() { c.SetStatementSavepoints(true); }
    } restore{c};
    if (c.InTransaction()) {
        c.Savepoint(ReserveSavepoint);
        try {
            work();
        } catch (...) {
            try {
                c.RollbackToSavepoint(ReserveSavepoint);
                c.ReleaseSavepoint(ReserveSavepoint);
            } catch (const std::exception&) {
                // The first failure is the one to report.
            }
            throw;
        }
        c.ReleaseSavepoint(ReserveSavepoint);
        return;
    }
    c.BeginTrans();
    try {
        work();
    } catch (...) {
        try {
            c.RollbackTrans();
        } catch (const std::exception&) {
        }
        throw;
    }
    c.CommitTrans();
}

// ------------------------------------------------------------------ templates

QString TZarnServiceNWA::GetDocNumVariable(const QString& name) const
{
    if (name == u"RYM")
        return m_info.EmpName;
    if (name == u"RYH")
        return m_info.EmpCode;
    if (name == u"BMM")
        return m_info.DeptName;
    if (name == u"BMH")
        return m_info.DeptCode;
    if (name == u"DOC")
        return {};
    throw platform::DataError(BadFormatText);
}

QString TZarnServiceNWA::FormatDocNum(const QString& numFormat, qint64 number, const DateTime& docDate) const
{
    if (numFormat.isEmpty())
        return QString::number(number);
    QString out;
    for (const DocNumFormat::Item& item : DocNumFormat::Items(numFormat)) {
        if (item.letter == u'C')
            out += item.argument;
        else if (item.letter == u'D')
            out += platform::FieldFormat::FormatDateTime(item.argument, docDate);
        else if (item.letter == u'N')
            out += QString::number(number).rightJustified(item.argument.size(), u'0');
        else if (item.letter == u'V')
            out += GetDocNumVariable(item.argument);
    }
    return out;
}

// ------------------------------------------------------------------ document numbers

TZarnServiceNWA::NumberingDef TZarnServiceNWA::ReadNumberingDef(int objType, int numCa)
{
    Statement st = m_query->OpenStatement(QStringLiteral("SELECT * FROM T0000030 WHERE ObjType = ? AND NumCa = ?"),
                                          {Variant(objType), Variant(numCa)});
    if (!st.Next())
        throw platform::DataError(NoDefinitionText.arg(objType).arg(numCa));
    NumberingDef def;
    def.objType = objType;
    def.numCa = numCa;
    def.dateType = Text(st, "DateType");
    def.fristNum = Number(st, "FristNum");
    def.lastNum = Number(st, "LastNum");
    def.numFormat = Text(st, "NumFormat").trimmed();
    def.preDate = st.Value(QStringLiteral("PreDate"));
    return def;
}

QString TZarnServiceNWA::DateBucket(const NumberingDef& def, const DateTime& date)
{
    const QDate d = date.Date();
    if (def.dateType == u"Y")
        return d.toString(QStringLiteral("yyyy"));
    if (def.dateType == u"M")
        return DocNumFormat::MonthBucket(d);
    if (def.dateType == u"D")
        return d.toString(QStringLiteral("yyyyMMdd"));
    if (def.dateType == u"P") {
        const Variant day(date.DateOnly());
        Statement st = m_query->OpenStatement(
            QStringLiteral("SELECT * FROM T0102000 WHERE PostingFrom <= ? AND PostingTo >= ?"), {day, day});
        if (!st.Next())
            return NoPeriodBucket;
        return DocNumFormat::PeriodBucket(int(Number(st, "Year")), int(Number(st, "No")));
    }
    return NoPeriodBucket;
}

QString TZarnServiceNWA::NextDocNum(const NumberingDef& def, const QString& bucket, int changed,
                                    const DateTime& docDate)
{
    const QList<Variant> key{Variant(def.objType), Variant(def.numCa), Variant(bucket)};
    qint64 n = def.fristNum;
    if (changed <= 0) {
        // A look without taking: the counter as committed, no lock.
        Statement st = m_query->OpenStatement(
            QStringLiteral("SELECT NextNum FROM T0000031 WHERE ObjType = ? AND NumCa = ? AND DateStr = ?"), key);
        if (st.Next() && !st.IsNull(0))
            n = st.Value(0).ToInt64();
        if (def.lastNum != 0 && def.lastNum < n)
            throw platform::DataError(LastNumExceededText);
        return FormatDocNum(def.numFormat, n, docDate);
    }

    // Taking: the definition's row is locked first (every taker locks in
    // the same order, definition then counter, so two sessions never wait
    // for each other) and answers its last date as it is under the lock;
    // the counter is advanced and read in one statement, which on
    // PostgreSQL sees what the session that held the lock before committed.
    // Both are written in the form both backends run (RETURNING), so they
    // go to the connection as they stand.
    Variant preDate;
    {
        Statement st = m_connection->Query(
            QStringLiteral("UPDATE T0000030 SET NextNum = NextNum WHERE ObjType = ? AND NumCa = ? RETURNING PreDate"),
            {key[0], key[1]});
        if (!st.Next())
            throw platform::DataError(NoDefinitionText.arg(def.objType).arg(def.numCa));
        preDate = st.Value(0);
    }
    bool counted = false;
    {
        Statement st = m_connection->Query(
            QStringLiteral("UPDATE T0000031 SET NextNum = COALESCE(NextNum, ?) + 1 WHERE ObjType = ? AND NumCa = ? "
                           "AND DateStr = ? RETURNING NextNum"),
            {Variant(def.fristNum), key[0], key[1], key[2]});
        if (st.Next()) {
            counted = true;
            n = st.Value(0).ToInt64() - 1;
        }
    }
    if (def.lastNum != 0 && def.lastNum < n)
        throw platform::DataError(LastNumExceededText);   // the reservation is undone whole
    const QString docNum = FormatDocNum(def.numFormat, n, docDate);
    const Variant next(n + 1);
    if (!counted)
        m_query->ExecuteStatement(
            QStringLiteral("INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (?, ?, ?, ?)"),
            {key[0], key[1], key[2], next});
    if (preDate.IsEmpty() || preDate.ToDateTime() < docDate)
        m_query->ExecuteStatement(
            QStringLiteral("UPDATE T0000030 SET PreDate = ?, NextNum = ? WHERE ObjType = ? AND NumCa = ?"),
            {Variant(docDate), next, key[0], key[1]});
    return docNum;
}

QString TZarnServiceNWA::TakeDocNum(int objType, int numCa, int changed,
                                    const std::function<QString(const NumberingDef&)>& number)
{
    try {
        RequireConnection();
        // Advancing a counter writes a document of the type: full or draft right.
        if (changed > 0) {
            const int level = Levels().Level(objType);
            if (level != RightMap::FullLevel && level != RightMap::DraftLevel)
                throw platform::AccessError(RightMap::RefusalText());
        }
        QString docNum;
        const auto take = [&] { docNum = number(ReadNumberingDef(objType, numCa)); };
        if (changed > 0)
            RunReserved(take);
        else
            take();
        return docNum;
    } catch (const std::exception& e) {
        StoreCallFailure(MessageOf(e));
        return {};
    }
}

QString TZarnServiceNWA::GetDocNum(int objType, int numCa, int changed, const DateTime& docDate)
{
    return TakeDocNum(objType, numCa, changed, [&](const NumberingDef& def) {
        // A date from outside the years 1 to 9999 would be stored as the
        // definition's PreDate and break every later number.
        docDate.RequireInRange(QStringLiteral("单据日期"));
        return NextDocNum(def, DateBucket(def, docDate), changed, docDate);
    });
}

QString TZarnServiceNWA::GetExDocNum(int objType, int numCa, int changed, const DateTime& docDate, int oldNumCa,
                                     const DateTime& oldDocDate, const QString& oldDocNum)
{
    return TakeDocNum(objType, numCa, changed, [&](const NumberingDef& def) {
        docDate.RequireInRange(QStringLiteral("单据日期"));
        oldDocDate.RequireInRange(QStringLiteral("原单据日期"));
        const QString bucket = DateBucket(def, docDate);
        if (numCa != oldNumCa || bucket != DateBucket(def, oldDocDate))
            return NextDocNum(def, bucket, changed, docDate);
        return oldDocNum;
    });
}

// ------------------------------------------------------------------ entity ids

int TZarnServiceNWA::GetEntityID(const QString& entityTag, int changed)
{
    // Database failures answer -1 with the message as the last error.
    try {
        return TakeEntityID(entityTag, changed);
    } catch (const std::exception& e) {
        StoreCallFailure(MessageOf(e));
        return -1;
    }
}

// Taking an id of a class bound to an object type writes a row of that
// type: full or draft right on it. Bound are the classes named by an object
// type of T0000050 ("3521", "2101") and the user-group number (1020, the
// user group list 1002). Other classes (codes, stock movement ids) are free.
void TZarnServiceNWA::RequireEntityRight(const QString& entityTag)
{
    if (!m_core.RightsChecks())
        return;
    bool numeric = false;
    const int number = entityTag.trimmed().toInt(&numeric);
    if (!numeric || number <= 0)
        return;
    int objType = 0;
    if (number == UserGroupEntity) {
        objType = RightMap::UserGroupListType;
    } else {
        Statement st = m_query->OpenStatement(QStringLiteral("SELECT ObjType FROM T0000050 WHERE ObjType = ?"),
                                              {Variant(number)});
        if (st.Next())
            objType = number;
    }
    if (objType == 0)
        return;
    const int level = Levels().Level(objType);
    if (level != RightMap::FullLevel && level != RightMap::DraftLevel)
        throw platform::AccessError(RightMap::RefusalText());
}

int TZarnServiceNWA::TakeEntityID(const QString& entityTag, int changed)
{
    QString tag = entityTag;
    if (tag == u"3312")
        tag = QStringLiteral("3302");
    else if (tag == u"8112")
        tag = QStringLiteral("8102");
    if (!tag.contains(u'_'))
        tag = m_info.SysTag + u'_' + tag;
    RequireConnection();
    if (changed > 0)
        RequireEntityRight(entityTag);

    const QString where = QStringLiteral(" WHERE SysTag + '_' + EntryTag = ?");
    int result = -1;
    bool known = false;
    const auto take = [&] {
        if (changed > 0)
            m_query->ExecuteStatement(QStringLiteral("UPDATE T0000040 SET EntryID = EntryID") + where, {Variant(tag)});
        QString entryName;
        QString fieldName;
        bool autoTag = false;
        qint64 entryID = 0;
        {
            Statement st = m_query->OpenStatement(
                QStringLiteral("SELECT EntryName, FieldName, AutoTag, EntryID FROM T0000040") + where, {Variant(tag)});
            if (!st.Next())
                return;
            entryName = Text(st, "EntryName").trimmed();
            fieldName = Text(st, "FieldName").trimmed();
            const Variant flag = st.Value(QStringLiteral("AutoTag"));
            autoTag = !flag.IsEmpty() && flag.ToBool();
            entryID = Number(st, "EntryID");
        }
        known = true;
        qint64 id = entryID;
        if (!entryName.isEmpty() && !fieldName.isEmpty() && autoTag) {
            const qint64 maxIndex = MaxEntityIndex(entityTag, entryName, fieldName);
            // EntryID keeps the next id handed out but not yet stored.
            id = std::max(maxIndex == 0 ? 10000 : maxIndex + 1, entryID);
        }
        if (id > std::numeric_limits<std::int32_t>::max())
            throw platform::RangeError(QStringLiteral("实体类别［%1］的编号已超出范围。").arg(entityTag));
        result = int(id);
        if (changed > 0)
            m_query->ExecuteStatement(QStringLiteral("UPDATE T0000040 SET EntryID = ?") + where,
                                      {Variant(id + 1), Variant(tag)});
    };
    if (changed > 0)
        RunReserved(take);
    else
        take();
    if (!known) {
        StoreCallFailure(QStringLiteral("没有定义实体类别号［%1］").arg(entityTag));
        return -1;
    }
    return result;
}

qint64 TZarnServiceNWA::MaxEntityIndex(const QString& entityTag, const QString& entryName, const QString& fieldName)
{
    // The names are data of the account set: used only when the schema has
    // that table and column, in the schema's spelling, quoted. The schema as
    // the statements see it (the connection's temporary tables and the
    // catalogue, which the connection keeps with its own table changes)
    // answers without a look-up in the database; a name it does not know is
    // looked up in the live schema, which also words the error.
    QString table;
    QString column;
    if (!IsPlainName(entryName) || !IsPlainName(fieldName)) {
        // neither look-up: the error below
    } else if (const auto known = m_connection->Types().Column(entryName, fieldName)) {
        table = known->table;
        column = known->column;
    } else if (m_connection->TableExists(entryName)) {
        for (const platform::sql::ColumnInfo& c : m_connection->Columns(entryName))
            if (c.name.compare(fieldName, Qt::CaseInsensitive) == 0)
                column = c.name;
        table = entryName;
    }
    if (column.isEmpty())
        throw platform::DataError(QStringLiteral("实体类别［%1］定义的表或字段不存在：%2.%3")
                                      .arg(entityTag, entryName, fieldName));
    Statement st = m_query->OpenStatement(
        QStringLiteral("SELECT MAX([%1]) AS MaxIndex FROM [%2]").arg(column, table), {});
    return st.Next() ? Number(st, "MaxIndex") : 0;
}
