/*
 * Turns the query frame's condition record into pieces of SQL text; nothing is run here. ItemType
 * and DetailType choose one of three layouts, and the layout decides which key columns are
 * grouped, selected, compared and named. With two dimensions the Item type is written to the Stat
 * columns and the Detail type to the Item columns; otherwise the Item type uses the Item columns
 * and the Stat set stays unused. The statements come from text tables looked up by type, and an
 * unknown type throws. The key statements have to run on the source table before its rows are
 * grouped by those keys, and the name statements after that, because they find their rows by the
 * key and may overwrite it.
 */
#include "ledger/GLItemFragments.h"

#include "ledger/BookBatch.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

using BookBatch::SqlLiteral;
using Layout = GLItemFragments::Layout;

// A type starting with one of these two prefixes is a check item, whose number stands in the
// record's AcctType field and not in the type text. It has no row in the tables below, so each
// lookup tests the prefixes first.
const QString kDef = QStringLiteral("DEF:");
const QString kLevel = QStringLiteral("LEVEL:");
const QString kCrLf = QStringLiteral("\r\n");

bool IsDef(const QString& t)
{
    return t.startsWith(kDef);
}
bool IsLevel(const QString& t)
{
    return t.startsWith(kLevel);
}

// Declared noreturn so that functions returning a value can end with this call. Throwing here
// stops a half-built statement from reaching the server when a type is missing from one of the
// tables.
[[noreturn]] void UnknownType(const QString& type)
{
    throw platform::FormatError(QStringLiteral("未知的核算类别“%1”，无法生成查询语句。").arg(type));
}

// The key columns a statement writes: the Item or the Stat set.
struct Columns {
    // These names replace {ID}, {Code}, {Name} and {LC} in the templates, so one template serves
    // both the Item and the Stat set.
    QString id, code, name, levelCode;
};
const Columns kItemColumns{QStringLiteral("ItemID"), QStringLiteral("ItemCode"), QStringLiteral("ItemName"),
                           QStringLiteral("ItemLevelCode")};
const Columns kStatColumns{QStringLiteral("StatID"), QStringLiteral("StatCode"), QStringLiteral("StatName"),
                           QStringLiteral("StatLevelCode")};

// Works on the fixed templates and on a check item's number, not on values typed in the form, so
// no condition text can be mistaken for a placeholder. The order of the replacements does not
// matter, as no column name contains a brace.
QString Fill(QString text, const Columns& c)
{
    text.replace(QLatin1String("{ID}"), c.id);
    text.replace(QLatin1String("{Code}"), c.code);
    text.replace(QLatin1String("{Name}"), c.name);
    text.replace(QLatin1String("{LC}"), c.levelCode);
    return text;
}

// One dimension of the record: its type and the fields of its prefix.
struct Dimension {
    QString type;
    // Put in front of a field name to read it: prefix "Detail" with "LevelCode" gives
    // DetailLevelCode. The project field doesn't follow that pattern in its use, so it has its own
    // member.
    QString prefix;  // "Item" or "Detail"
    QString project; // "Project" or "DetailProject"
};

} // namespace

// Tells whether a type's group key is in the Code column or in the ID column, and has to agree
// with what the key statements write: a type whose template sets {Code} belongs in this list, one
// that sets {ID} does not. A mismatch would group by a column that was left NULL. LEVEL types
// write both columns, but the id is the single value and the code is the level they are grouped
// by, hence the code counts.
bool GLItemFragments::IsCodeKeyed(const QString& type)
{
    static const QStringList codes{QStringLiteral("W"),      QStringLiteral("OG"),     QStringLiteral("SO"),
                                   QStringLiteral("PO"),     QStringLiteral("PJ"),     QStringLiteral("SYS:SQ"),
                                   QStringLiteral("SYS:CQ"), QStringLiteral("SYS:DC"), QStringLiteral("SYS:SA"),
                                   QStringLiteral("SYS:CI"), QStringLiteral("SYS:PM"), QStringLiteral("SYS:PC")};
    return IsLevel(type) || codes.contains(type);
}

namespace {

// Reads the condition record's current row.
class Record {
public:
    explicit Record(const platform::ClientDataSet& ds) : ds_(ds) {}

    // A NULL field and an empty one both come back empty, which the filters take as no value
    // chosen.
    QString Text(const QString& name) const
    {
        const platform::Field& f = ds_.FieldByName(name);
        return f.IsNull() ? QString() : f.AsString();
    }
    // NULL becomes 0, and the callers treat a number below 1 as not set: no id chosen, no account
    // chosen, or no level depth.
    int Int(const QString& name) const
    {
        const platform::Field& f = ds_.FieldByName(name);
        return f.IsNull() ? 0 : f.AsInteger();
    }
    bool Bool(const QString& name) const
    {
        const platform::Field& f = ds_.FieldByName(name);
        return !f.IsNull() && f.AsBoolean();
    }

    // The check-item id of a DEF:n/LEVEL:n dimension as a whole number.
    QString CheckItemId(const Dimension& d) const
    {
        const QString text = Text(d.prefix + QStringLiteral("AcctType")).trimmed();
        bool ok = false;
        // The text is parsed and written back as a number because it goes into the SQL without
        // quotes: " 012 " becomes 12, while an empty or non-numeric text throws.
        const qlonglong id = text.toLongLong(&ok);
        if (!ok)
            throw platform::FormatError(QStringLiteral("核算类别“%1”的辅助核算编号“%2”不是整数。").arg(d.type, text));
        return QString::number(id);
    }

    Dimension Item() const
    {
        return {Text(QStringLiteral("ItemType")), QStringLiteral("Item"), QStringLiteral("Project")};
    }
    Dimension Detail() const
    {
        return {Text(QStringLiteral("DetailType")), QStringLiteral("Detail"), QStringLiteral("DetailProject")};
    }

private:
    const platform::ClientDataSet& ds_;
};

// The condition of one dimension (the filter table of the item types).
QString Filter(const Record& r, const Dimension& d)
{
    // Returns a bare condition that may be a chain of ORs, so the caller must put brackets round
    // it before joining it with AND. Where no value is chosen, the condition still asks that the
    // dimension's column be filled, which leaves out rows that carry no such item.
    const QString& t = d.type;
    const int id = r.Int(d.prefix + QStringLiteral("ID"));
    const QString code = r.Text(d.prefix + QStringLiteral("Code"));
    const QString level = r.Text(d.prefix + QStringLiteral("LevelCode"));
    const QString idText = QString::number(id);

    if (IsDef(t) || IsLevel(t)) {
        const QString a = r.CheckItemId(d);
        // One value of a check item: the row holds it in one of the eight
        // columns, and it is a value of that item. One EXISTS over the
        // item's row (its key, DacvID, and its item) with the value among
        // the row's eight columns: PostgreSQL takes it as a semi-join and
        // reads the one item row first, then the rows it filters, as the
        // same selection written as a join; SQLite looks the item row up by
        // its key for each row the other terms leave. Eight "DefRefN IN
        // (SELECT …)" tests probed a subquery per column and row; an
        // uncorrelated EXISTS beside "id IN (DefRef1, …)" led PostgreSQL to
        // a parallel scan that cost more than it saved on one period's
        // rows. The columns are the outer row's: T0102055 has none of that
        // name. Where the id is not the item's value, or no column holds
        // it, the test is FALSE; it is only ever ANDed into a WHERE, where
        // FALSE and NULL leave out the same rows.
        if (IsDef(t) && id >= 1) {
            // Builds the list DefRef1 to DefRef8 for the IN test against the one value chosen.
            QString refs = QStringLiteral("DefRef1");
            for (int i = 2; i <= 8; ++i)
                refs += QStringLiteral(", DefRef") + QString::number(i);
            return QStringLiteral(" EXISTS (SELECT 1 FROM T0102055 WHERE ACheckID = ") + a +
                   QStringLiteral(" AND DacvID = ") + idText + QStringLiteral(" AND DacvID IN (") + refs +
                   QStringLiteral("))");
        }
        // Reached by a DEF type without an id and by LEVEL types, whose id is not looked at. The
        // subquery lists the values of the check item: those below the chosen level code, or all
        // of them when no level is given. Level code 0102 gives LIKE '0102%', which takes that
        // level and the codes that begin with it.
        QString s;
        if (IsLevel(t) && !level.isEmpty())
            s = QStringLiteral(
                    "IN (SELECT T0102055.DacvID FROM T0102055 LEFT OUTER JOIN T0102053 ON T0102055.DacvLevel = "
                    "T0102053.DacvLevel AND T0102055.ACheckID = T0102053.ACheckID WHERE T0102055.ACheckID = ") +
                a + QStringLiteral(" AND DacvLevelCode LIKE ") + SqlLiteral(level + u'%') + u')';
        else
            s = QStringLiteral("IN (SELECT DacvID FROM T0102055 WHERE ACheckID = ") + a + u')';
        // The same subquery is tested against each of the eight columns, since a row may hold the
        // item's value in any of them. The ORs are left open here, and WhereOf adds the brackets.
        QString f = QStringLiteral(" DefRef1 ") + s;
        for (int i = 2; i <= 8; ++i)
            f += QStringLiteral(" OR DefRef") + QString::number(i) + u' ' + s;
        return f;
    }

    // Id tests: "<col> IS NOT NULL" or "<col> = id" / a subquery on id.
    const auto byId = [&](const QString& col, const QString& withValue) {
        // An id below 1 means that no single value was chosen, so it widens to the rows that have
        // the column filled. For example id 7 on CustomerID gives "CustomerID = 7", and id 0 gives
        // "CustomerID IS NOT NULL".
        return id < 1 ? col + QStringLiteral(" IS NOT NULL") : withValue;
    };
    const auto byCode = [&](const QString& col, const QString& withValue) {
        return code.isEmpty() ? col + QStringLiteral(" IS NOT NULL") : withValue;
    };
    const auto byLevel = [&](const QString& col, const QString& withValue) {
        return level.isEmpty() ? col + QStringLiteral(" IS NOT NULL") : withValue;
    };
    // The wildcard is added before quoting so that it ends up inside the literal. An empty level
    // would give '%', but byLevel does not use it in that case.
    const QString like = SqlLiteral(level + u'%');
    // Left open after LIKE: districtOf appends the pattern and the closing bracket. The %1 is the
    // partner table, which occurs once in the join and is filled there.
    const QString district =
        QStringLiteral(" LEFT OUTER JOIN T0100095 ON %1.AddressID = T0100095.AddressID "
                       "LEFT OUTER JOIN T0110100 ON T0100095.DistrictID = T0110100.ID WHERE LevelCode LIKE ");

    if (t == u"D")
        return byId(QStringLiteral("DeptID"), QStringLiteral("DeptID = ") + idText);
    // The balance and voucher rows keep an empty plant as NULL, the
    // warehouse table as '': the plant is compared as the key statement
    // builds it, so a warehouse without a plant is found too.
    if (t == u"W")
        return byCode(QStringLiteral("WHCode"), QStringLiteral("ISNULL(FTCode,'') = ") +
                                                    SqlLiteral(r.Text(d.prefix + QStringLiteral("FTCode"))) +
                                                    QStringLiteral(" AND WHCode = ") + SqlLiteral(code));
    if (t == u"S")
        return byId(QStringLiteral("SupplierID"), QStringLiteral("SupplierID = ") + idText);
    if (t == u"C")
        return byId(QStringLiteral("CustomerID"), QStringLiteral("CustomerID = ") + idText);
    if (t == u"P")
        return byId(QStringLiteral("PartID"), QStringLiteral("PartID = ") + idText);
    if (t == u"E")
        return byId(QStringLiteral("EmpID"), QStringLiteral("EmpID = ") + idText);
    // For these three the column is the type followed by "Code", so "OG" tests OGCode. A further
    // type may join this branch only if its column is named the same way.
    if (t == u"OG" || t == u"SO" || t == u"PO") {
        const QString col = t + QStringLiteral("Code");
        return byCode(col, col + QStringLiteral(" = ") + SqlLiteral(code));
    }
    if (t == u"PJ") {
        // The project comes from its own field of the record, Project or DetailProject, and not
        // from the dimension's Code field.
        const QString project = r.Text(d.project);
        return project.isEmpty() ? QStringLiteral("Project IS NOT NULL")
                                 : QStringLiteral("Project = ") + SqlLiteral(project);
    }
    // A partner's group or its district's subtree: supplier or customer.
    const auto groupOf = [&](const QString& key, const QString& table, const QString& group) {
        return byId(key, key + QStringLiteral(" IN (SELECT ") + key + QStringLiteral(" FROM ") + table +
                             QStringLiteral(" WHERE ") + group + QStringLiteral(" = ") + idText + u')');
    };
    const auto districtOf = [&](const QString& key, const QString& table) {
        // arg() is applied to the join text before the pattern is appended. The pattern contains a
        // percent sign, so filling the placeholder after joining the pieces could change the
        // user's value. The WHERE on LevelCode also drops partners without a district, although
        // the joins are outer ones.
        return byLevel(key, key + QStringLiteral(" IN (SELECT ") + table + u'.' + key + QStringLiteral(" FROM ") + table +
                                district.arg(table) + like + u')');
    };
    if (t == u"SYS:SG")
        return groupOf(QStringLiteral("SupplierID"), QStringLiteral("T0103010"), QStringLiteral("SuppGroupID"));
    if (t == u"SYS:SQ")
        return districtOf(QStringLiteral("SupplierID"), QStringLiteral("T0103010"));
    if (t == u"SYS:CG")
        return groupOf(QStringLiteral("CustomerID"), QStringLiteral("T0108010"), QStringLiteral("CustGroupID"));
    if (t == u"SYS:CQ")
        return districtOf(QStringLiteral("CustomerID"), QStringLiteral("T0108010"));
    // For attributes of the customer that the rows themselves don't carry: the chosen code is
    // looked up in the customer table and the rows are matched by CustomerID.
    const auto customerBy = [&](const QString& col) {
        return byCode(QStringLiteral("CustomerID"),
                      QStringLiteral("CustomerID IN (SELECT CustomerID FROM T0108010 WHERE ") + col +
                          QStringLiteral(" = ") + SqlLiteral(code) + u')');
    };
    if (t == u"SYS:DC")
        return customerBy(QStringLiteral("DCCode"));
    if (t == u"SYS:SA")
        return customerBy(QStringLiteral("SACode"));
    if (t == u"SYS:CI")
        return customerBy(QStringLiteral("Industry"));
    if (t == u"SYS:PG")
        return byId(QStringLiteral("PartID"),
                    QStringLiteral("PartID IN (SELECT PartID FROM T0101010 WHERE MCa = ") + idText + u')');
    // The id decides whether the test applies, but the comparison is by level code, so the
    // categories below the chosen one are included. The two types differ in the category column of
    // the part that is joined, MCID or MCSID.
    if (t == u"SYS:PM" || t == u"SYS:PC")
        return byId(QStringLiteral("PartID"),
                    QStringLiteral("PartID IN (SELECT PartID FROM T0101010 LEFT OUTER JOIN T0101001 ON ") +
                        (t == u"SYS:PM" ? QStringLiteral("T0101010.MCID") : QStringLiteral("T0101010.MCSID")) +
                        QStringLiteral(" = T0101001.MCID WHERE LevelCode LIKE ") + like + u')');
    UnknownType(t);
}

// The key statement of the other types: "UPDATE " T, the first text, then
// T and the second text where there is one; {L} is the level-code piece of
// the level-coded types over levelTable; the types marked deleteEmpty then
// delete the source rows without a key. Main categories (SYS:PM) keep them.
struct KeyTexts {
    // Matched exactly against the record's type. OwnKeys searches the same table, so a change to
    // an entry also affects which keys can be taken straight from the row.
    const char* type;
    const char* first;
    // Begins with a dot because the table name is put in front of it. It is empty where the key
    // comes from the row's own columns, and then no table name follows the first text.
    const char* second;
    const char* levelTable = nullptr;
    // Added to the record's level depth before it is passed to dbo.GetLevelCode; it has no effect
    // when no depth is set.
    int levelAdd = 0;
    // Deletes the rows whose Code column is still NULL after the update, so it suits code-keyed
    // types alone.
    bool deleteEmpty = false;
};
// The partner table is spliced in by joining string literals, so the argument must itself be a
// literal. The text starts with {L}, which KeyStatements replaces by the SET and FROM pieces, and
// ends in WHERE for the second text to complete.
#define JOIN_DISTRICT(partner)                                                                                         \
    "{L}LEFT OUTER JOIN T0100095 ON " partner ".AddressID = T0100095.AddressID LEFT OUTER JOIN T0110100 ON "           \
    "T0100095.DistrictID = T0110100.ID WHERE "
const KeyTexts kKeys[] = {
    {"D", " SET {ID} = DeptID", ""},
    {"W", " SET {Code} = ISNULL(FTCode,'') + '#_#' + WHCode", ""},
    {"S", " SET {ID} = SupplierID", ""},
    {"C", " SET {ID} = CustomerID", ""},
    {"P", " SET {ID} = PartID", ""},
    {"E", " SET {ID} = EmpID", ""},
    {"OG", " SET {Code} = OGCode", ""},
    {"SO", " SET {Code} = SOCode", ""},
    {"PO", " SET {Code} = POCode", ""},
    {"PJ", " SET {Code} = Project", ""},
    {"SYS:SG", " SET {ID} = SuppGroupID FROM T0103010 WHERE ", ".SupplierID = T0103010.SupplierID "},
    {"SYS:SQ", JOIN_DISTRICT("T0103010"), ".SupplierID = T0103010.SupplierID ", "T0103010", 0, true},
    {"SYS:CG", " SET {ID} = CustGroupID FROM T0108010 WHERE ", ".CustomerID = T0108010.CustomerID "},
    {"SYS:CQ", JOIN_DISTRICT("T0108010"), ".CustomerID = T0108010.CustomerID ", "T0108010", 0, true},
    {"SYS:DC", " SET {Code} = DCCode FROM T0108010 WHERE ", ".CustomerID = T0108010.CustomerID "},
    {"SYS:SA", " SET {Code} = SACode FROM T0108010 WHERE ", ".CustomerID = T0108010.CustomerID "},
    {"SYS:CI", " SET {Code} = Industry FROM T0108010 WHERE ", ".CustomerID = T0108010.CustomerID "},
    {"SYS:PG", " SET {ID} = MCa FROM T0101010 WHERE ", ".PartID = T0101010.PartID "},
    {"SYS:PM", "{L}LEFT OUTER JOIN T0101001 ON T0101010.MCID = T0101001.MCID WHERE ", ".PartID = T0101010.PartID ",
     "T0101010", 1, false},
    {"SYS:PC", "{L}LEFT OUTER JOIN T0101001 ON T0101010.MCSID = T0101001.MCID WHERE ", ".PartID = T0101010.PartID ",
     "T0101010", 1, true},
};
#undef JOIN_DISTRICT

// The statements that set the key columns `c` of the source table T from
// the dimension columns of type d.type (the fields of d.prefix).
QStringList KeyStatements(const Record& r, const Dimension& d, const QString& T, const Columns& c)
{
    // Returns the statements in the order they must run: keys first, then the delete of rows that
    // got none.
    const QString& t = d.type;
    const int levels = r.Int(d.prefix + QStringLiteral("Levels"));
    QStringList out;
    const QString update = QStringLiteral("UPDATE ") + T;
    const QString deleteNull = QStringLiteral("DELETE ") + T + QStringLiteral(" WHERE %1 IS NULL");

    if (IsDef(t) || IsLevel(t)) {
        // Read before anything is built, so a malformed check-item number throws instead of
        // yielding part of the statements.
        const QString a = r.CheckItemId(d);
        // One update per column, each setting the id where that column holds a value of this check
        // item. They run in order, so if DefRef3 and DefRef5 both hold one, the value of DefRef5
        // remains.
        for (int i = 1; i <= 8; ++i) {
            const QString n = QString::number(i);
            out << update + QStringLiteral(" SET ") + c.id + QStringLiteral(" = DefRef") + n +
                       QStringLiteral(" FROM T0102055 WHERE ") + T + QStringLiteral(".DefRef") + n +
                       QStringLiteral(" = T0102055.DacvID AND T0102055.ACheckID = ") + a;
        }
        if (IsLevel(t)) {
            // Without a depth the value's full level code is the key. With one, the code goes
            // through dbo.GetLevelCode with the depth plus one: a Levels field of 2 passes 3.
            const QString set =
                levels < 1
                    ? QStringLiteral(" SET ") + c.code +
                          QStringLiteral(" = DacvLevelCode FROM T0102055 LEFT OUTER JOIN T0102053 ")
                    : QStringLiteral(" SET ") + c.code + QStringLiteral(" = dbo.GetLevelCode(DacvLevelCode,") +
                          QString::number(levels + 1) + QStringLiteral(") FROM T0102055 LEFT OUTER JOIN T0102053 ");
            // Finds the value by the id column that the eight updates before it have just written,
            // so it has to stay behind them.
            out << update + set +
                       QStringLiteral(
                           "ON T0102055.DacvLevel = T0102053.DacvLevel AND T0102055.ACheckID = T0102053.ACheckID "
                           "WHERE T0102055.ACheckID = ") +
                       a + QStringLiteral(" AND ") + T + u'.' + c.id + QStringLiteral(" = T0102055.DacvID");
        }
        // Comes last because a row's value may be in DefRef8: deleting earlier would lose rows
        // that a later update still fills. What is left with a NULL id holds no value of this
        // check item and must not form a group.
        out << deleteNull.arg(c.id);
        return out;
    }

    const auto it =
        std::find_if(std::begin(kKeys), std::end(kKeys), [&](const KeyTexts& k) { return t == QLatin1String(k.type); });
    if (it == std::end(kKeys))
        UnknownType(t);
    // The text is copied because {L} is replaced in it below; the table entry itself stays as it
    // is.
    QString first = QString::fromUtf8(it->first);
    if (it->levelTable) {
        // " SET <code> = LevelCode" or the ancestor's code at the chosen
        // depth; districts pass the depth, material categories the depth
        // plus one.
        const QString table = QString::fromLatin1(it->levelTable);
        // Must be done before Fill, since the inserted text contains {Code}. With a depth of 2, a
        // district type passes 2 to dbo.GetLevelCode and a material category passes 3.
        first.replace(QLatin1String("{L}"), levels < 1 ? QStringLiteral(" SET {Code} = LevelCode FROM ") + table + u' '
                                                       : QStringLiteral(" SET {Code} = dbo.GetLevelCode(LevelCode,") +
                                                             QString::number(levels + it->levelAdd) +
                                                             QStringLiteral(") FROM ") + table + u' ');
    }
    // A type with a second text gets the table name again to qualify its join. For SYS:SG on the
    // Item columns this gives "UPDATE T SET ItemID = SuppGroupID FROM T0103010 WHERE T.SupplierID
    // = T0103010.SupplierID"; for D it ends after "ItemID = DeptID".
    out << update + Fill(first, c) + (*it->second ? T + QString::fromUtf8(it->second) : QString());
    // For these types a NULL code means that the partner has no district or the part no category,
    // and the row would otherwise fall into a group without a key.
    if (it->deleteEmpty)
        out << deleteNull.arg(c.code);
    return out;
}

// The key columns `c` of type d.type as values of the row's own check-item
// columns ("ItemID" = "CustomerID"), for the types whose key statement
// copies them (no other table, no rows deleted); empty for the others.
QList<QPair<QString, QString>> OwnKeys(const Dimension& d, const Columns& c)
{
    const auto it = std::find_if(std::begin(kKeys), std::end(kKeys),
                                 [&](const KeyTexts& k) { return d.type == QLatin1String(k.type); });
    // Check items are not in the table and fall out here too, which is needed because their
    // statements also delete rows. A second text, a level table or a delete means that the key
    // can't be had from the row alone.
    if (it == std::end(kKeys) || *it->second || it->levelTable || it->deleteEmpty)
        return {};
    const QString set = Fill(QString::fromUtf8(it->first), c);
    static const QString prefix = QStringLiteral(" SET ");
    // Splits the assignment at its first " = ". For "C" the text is " SET ItemID = CustomerID":
    // the prefix takes 5 characters and the sign is found at 11, so the column is the 6 characters
    // from 5 and the value starts at 14.
    const qsizetype eq = set.indexOf(QLatin1String(" = "));
    if (!set.startsWith(prefix) || eq < 0)
        return {};
    // The value may be an expression and not just a column name: for "W" it is the plant, the
    // separator and the warehouse joined together.
    return {{set.mid(prefix.size(), eq - prefix.size()), set.mid(eq + 3)}};
}

// The id-keyed types whose name step copies the code and the name of the
// master row with the row's id (a primary key): as a statement
// ("UPDATE T SET {Code} = code, {Name} = name FROM table WHERE T.{ID} =
// table.id") or joined into the INSERT that writes the row (NameJoin).
struct IdNames {
    const char* type;
    const char* table;
    const char* id;
    // Either a column or an expression. The group types have no separate code here, so their
    // number is cast to text to fit the code column.
    const char* code;
    const char* name;
};
const IdNames kIdNames[] = {
    {"D", "T0100020", "DeptID", "DeptCode", "DeptName"},
    {"S", "T0103010", "SupplierID", "SuppCode", "SuppName"},
    {"C", "T0108010", "CustomerID", "CustCode", "CustName"},
    {"P", "T0101010", "PartID", "PartCode", "PartDesc"},
    {"E", "T0100025", "EmpID", "EmpCode", "EmpName"},
    {"SYS:SG", "T0103011", "SuppGroupID", "CAST(SuppGroupID as varchar)", "SuppGroupName"},
    {"SYS:CG", "T0108011", "CustGroupID", "CAST(CustGroupID as varchar)", "CustGroupName"},
    {"SYS:PG", "T0101000", "MCa", "CAST(MCa as varchar)", "MCaDesc"},
};
// Stands apart because check items are recognised by their prefix, so its type text is never
// compared. The check-item number isn't needed in the match: the key step has already kept to
// values of that item.
const IdNames kDefNames{"DEF", "T0102055", "DacvID", "DacvCode", "DacvName"};

// Returns null for types named by code, including LEVEL types, and for unknown ones, without
// throwing. The callers use null to mean that the names can't be joined by id. The pointer refers
// to constant data at file level, so it stays valid.
const IdNames* IdNamesOf(const QString& type)
{
    if (IsDef(type))
        return &kDefNames;
    const auto it = std::find_if(std::begin(kIdNames), std::end(kIdNames),
                                 [&](const IdNames& n) { return type == QLatin1String(n.type); });
    return it == std::end(kIdNames) ? nullptr : it;
}

// The name statements of the balance table: "UPDATE " T, the first text,
// T, the second text; {ID}, {Code}, {Name} and {LC} stand for the key
// columns of the Item or the Stat set.
struct NameTexts {
    const char* type;
    const char* first;
    const char* second;
};
// Each statement finds its rows by the key still in {Code} and may put a display code in its
// place. SQL evaluates the match and the new values on the row as it was before the update, so
// that works once; afterwards the key may be gone, and running the statement again could match
// other rows or none.
const NameTexts kNames[] = {
    {"W",
     " SET {ID} = T0100030.WHID, FTCode = T0100030.FTCode, {Code} = T0100030.WHCode, {Name} = T0100030.WHName "
     "FROM T0100030 WHERE ",
     ".{Code} = ISNULL(T0100030.FTCode,'') + '#_#' + T0100030.WHCode"},
    {"OG", " SET {Code} = OGCode, {Name} = OGName FROM T0108101 WHERE ", ".{Code} = T0108101.OGCode "},
    // Sales offices and purchase organisations name their department; their
    // own code moves to the level code.
    {"SO",
     " SET {LC} = T0108104.SOCode, {ID} = T0100020.DeptID, {Code} = T0100020.DeptCode, {Name} = SOName "
     "FROM T0108104 LEFT OUTER JOIN T0100020 ON T0108104.SODeptID = T0100020.DeptID WHERE ",
     ".{Code} = T0108104.SOCode "},
    {"PO",
     " SET {LC} = T0103020.POCode, {ID} = T0100020.DeptID, {Code} = T0100020.DeptCode, {Name} = POName "
     "FROM T0103020 LEFT OUTER JOIN T0100020 ON T0103020.PODeptID = T0100020.DeptID WHERE ",
     ".{Code} = T0103020.POCode "},
    // Projects (T0100048) are keyed by a whole number; the rows carry the
    // key as text.
    {"PJ",
     " SET {LC} = CAST(T0100048.Project AS nvarchar(30)), {Code} = ProjCode, {Name} = ProjTitle FROM T0100048 WHERE ",
     ".{Code} = CAST(T0100048.Project AS nvarchar(30)) "},
    {"SYS:SQ", " SET {LC} = LevelCode, {Code} = LevelCode, {Name} = T0110100.FullName FROM T0110100 WHERE ",
     ".{Code} = T0110100.LevelCode AND T0110100.GroupID = 10 "},
    {"SYS:CQ", " SET {LC} = LevelCode, {Code} = LevelCode, {Name} = T0110100.FullName FROM T0110100 WHERE ",
     ".{Code} = T0110100.LevelCode AND T0110100.GroupID = 10 "},
    {"SYS:DC", " SET {Code} = DCCode, {Name} = DCName FROM T0108102 WHERE ", ".{Code} = T0108102.DCCode "},
    {"SYS:SA", " SET {ID} = SAID, {Code} = SACode, {Name} = SAName FROM T0108103 WHERE ", ".{Code} = T0108103.SACode "},
    {"SYS:CI", " SET {Code} = InduCode, {Name} = InduDesc FROM T0100007 WHERE ", ".{Code} = T0100007.InduCode "},
    {"SYS:PM", " SET {LC} = T0101001.LevelCode, {Code} = MCCode, {Name} = T0101001.FullName FROM T0101001 WHERE ",
     ".{Code} = T0101001.LevelCode AND T0101001.GroupID = 10 "},
    {"SYS:PC", " SET {LC} = T0101001.LevelCode, {Code} = MCCode, {Name} = T0101001.FullName FROM T0101001 WHERE ",
     ".{Code} = T0101001.LevelCode AND T0101001.GroupID = 20 "},
};

// The statement that fills names and codes of the balance table T for type
// d.type into the columns `c`.
QString NameStatement(const Record& r, const Dimension& d, const QString& T, const Columns& c)
{
    const QString& t = d.type;
    QString first, second;
    // Types with an id are tried first, then LEVEL types, then the table of code-keyed ones. For
    // "C" the Item columns get "SET ItemCode = CustCode, ItemName = CustName", matched by ItemID =
    // CustomerID.
    if (const IdNames* n = IdNamesOf(t)) {
        const QString table = QString::fromLatin1(n->table);
        first = QStringLiteral(" SET {Code} = ") + QString::fromLatin1(n->code) + QStringLiteral(", {Name} = ") +
                QString::fromLatin1(n->name) + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ");
        second = QStringLiteral(".{ID} = ") + table + u'.' + QString::fromLatin1(n->id) + u' ';
    } else if (IsLevel(t)) {
        // The Stat columns name the level code first.
        first = c.id == kStatColumns.id
                    ? QStringLiteral(
                          " SET {LC} = T0102053.DacvLevelCode, {ID} = T0102053.DacvLevel, {Code} = DacvClassCode, "
                          "{Name} = DacvFullName FROM T0102053 WHERE ")
                    : QStringLiteral(
                          " SET {ID} = T0102053.DacvLevel, {LC} = T0102053.DacvLevelCode, {Code} = DacvClassCode, "
                          "{Name} = DacvFullName FROM T0102053 WHERE ");
        // The check item's number is part of the match so that a level with the same code under
        // another check item does not supply the name. The update also replaces the single value's
        // id by the level's own.
        second = QStringLiteral(".{Code} = T0102053.DacvLevelCode AND T0102053.ACheckID = ") + r.CheckItemId(d);
    } else {
        const auto it = std::find_if(std::begin(kNames), std::end(kNames),
                                     [&](const NameTexts& k) { return t == QLatin1String(k.type); });
        if (it == std::end(kNames))
            UnknownType(t);
        first = QString::fromUtf8(it->first);
        second = QString::fromUtf8(it->second);
    }
    // Only the two templates pass through Fill; the table name is put between them unchanged.
    return QStringLiteral("UPDATE ") + T + Fill(first, c) + T + Fill(second, c);
}

} // namespace

// The source table receives the key statements and the balance table the name statements. The
// record is not examined here: each builder reads the fields it needs when it is called.
GLItemFragments::GLItemFragments(const platform::ClientDataSet& where, QString sourceTable, QString balanceTable)
    : where_(where), source_(std::move(sourceTable)), balance_(std::move(balanceTable))
{
}

// With ItemType "C", a DetailType of "C" gives items within an account, "A" accounts within an
// item, and "D" two dimensions. An empty detail type throws, because it would otherwise pass as a
// second dimension and fail later with a less clear message.
GLItemFragments::Layout GLItemFragments::GetLayout() const
{
    const Record r(where_);
    const QString item = r.Text(QStringLiteral("ItemType"));
    const QString detail = r.Text(QStringLiteral("DetailType"));
    if (detail.isEmpty())
        throw platform::FormatError(QStringLiteral("未设置明细类别，无法生成查询语句。"));
    if (detail == item)
        return Layout::ItemsWithinAccount;
    if (detail == u"A")
        return Layout::AccountsWithinItem;
    return Layout::TwoDimensions;
}

QString GLItemFragments::GetItemFilter(const QString& prefix) const
{
    const Record r(where_);
    if (prefix == u"Item")
        return Filter(r, r.Item());
    if (prefix == u"Detail")
        return Filter(r, r.Detail());
    // A misspelt prefix throws, as an empty filter would leave invalid brackets in the WHERE text.
    throw platform::FormatError(QStringLiteral("核算条件的前缀“%1”无效。").arg(prefix));
}

namespace {

// GetBalanceWhere and GetDocWhere: one text over different account and
// currency columns.
QString WhereOf(const GLItemFragments& g, const platform::ClientDataSet& where, const QString& acctColumn,
                const QString& currColumn)
{
    const Record r(where);
    // Comes back without brackets and may contain ORs, so each branch below wraps it. Without them
    // the AND terms would bind to the last OR alone and let in rows of other accounts.
    const QString f = g.GetItemFilter(QStringLiteral("Item"));
    const int acct = r.Int(QStringLiteral("BeginAcctID"));
    QString out;
    // A named account is used as it is, even if frozen. Without one, the record's Frozen flag
    // decides whether frozen accounts are included or shut out by the subquery.
    if (acct > 0)
        out = u'(' + f + QStringLiteral(") AND (") + acctColumn + QStringLiteral(" = ") + QString::number(acct) + u')';
    else if (r.Bool(QStringLiteral("Frozen")))
        out = u'(' + f + u')';
    else
        out = u'(' + f + QStringLiteral(") AND (") + acctColumn +
              QStringLiteral(" NOT IN (SELECT AcctID FROM T0102010 WHERE Frozen = 1))");
    // Added for two dimensions alone: in the other layouts the detail type either repeats the item
    // type or is "A", which has no filter and would throw.
    if (g.GetLayout() == Layout::TwoDimensions)
        out += QStringLiteral(" AND (") + g.GetItemFilter(QStringLiteral("Detail")) + u')';
    // ALLCUR switches the currency test off, and other values are compared literally. With
    // customer 7, department 3 and no account, the text reads "(CustomerID = 7) AND (AcctID NOT IN
    // (…)) AND (DeptID = 3) AND (CurrCode = …)".
    const QString curr = r.Text(QStringLiteral("CurrCode"));
    if (curr != u"ALLCUR")
        out += QStringLiteral(" AND (") + currColumn + QStringLiteral(" = ") + SqlLiteral(curr) + u')';
    return out;
}

} // namespace

QString GLItemFragments::GetBalanceWhere() const
{
    return WhereOf(*this, where_, QStringLiteral("AcctID"), QStringLiteral("CurrCode"));
}

// Only the account and currency columns differ from the balance text. The dimension columns are
// written unqualified and alike in both, so the tables on both sides must have them under the same
// names.
QString GLItemFragments::GetDocWhere() const
{
    return WhereOf(*this, where_, QStringLiteral("ItAcctID"), QStringLiteral("ItCur"));
}

namespace {

// Chooses between two texts by the kind of key. The callers pass whole pieces of a select list as
// well as single columns.
QString KeyOf(const QString& type, const QString& code, const QString& id)
{
    return GLItemFragments::IsCodeKeyed(type) ? code : id;
}

} // namespace

// The columns of a detail group, outer level first when there are two dimensions. Item "D" with
// detail "W" gives "StatID, ItemCode"; "C" with "C" or "A" gives "AcctID, ItemID".
QString GLItemFragments::GetGroupItem() const
{
    const Record r(where_);
    const QString i = r.Item().type;
    if (GetLayout() != Layout::TwoDimensions)
        return QStringLiteral("AcctID, ") + KeyOf(i, QStringLiteral("ItemCode"), QStringLiteral("ItemID"));
    return KeyOf(i, QStringLiteral("StatCode"), QStringLiteral("StatID")) + QStringLiteral(", ") +
           KeyOf(r.Detail().type, QStringLiteral("ItemCode"), QStringLiteral("ItemID"));
}

// The select list that goes with GetGroupItem: eight columns in the order AcctID, ItemID,
// ItemCode, ItemName, FTCode, StatID, StatCode, StatName, with NULL for those not grouped by. The
// comma at the end lets further columns follow, and EightColumns relies on it.
QString GLItemFragments::GetSelectGroupItem() const
{
    const Record r(where_);
    const QString i = r.Item().type;
    if (GetLayout() != Layout::TwoDimensions)
        return KeyOf(i, QStringLiteral("AcctID, NULL, ItemCode, NULL, NULL, NULL, NULL, NULL,"),
                     QStringLiteral("AcctID, ItemID, NULL, NULL, NULL, NULL, NULL, NULL,"));
    // The detail type fills the first five positions and the item type the last three, so the two
    // halves can choose id or code independently.
    return KeyOf(r.Detail().type, QStringLiteral("NULL, NULL, ItemCode, NULL, NULL, "),
                 QStringLiteral("NULL, ItemID, NULL, NULL, NULL, ")) +
           KeyOf(i, QStringLiteral("NULL, StatCode, NULL, "), QStringLiteral("StatID, NULL, NULL, "));
}

// The coarser key, by which the groups are collected: the account, the statistic key or the item
// key. It has to be part of GetGroupItem in the same layout, or a collecting row would not sum
// whole groups.
QString GLItemFragments::GetCollectItem() const
{
    const QString i = Record(where_).Item().type;
    switch (GetLayout()) {
    case Layout::ItemsWithinAccount:
        return QStringLiteral("AcctID");
    case Layout::TwoDimensions:
        return KeyOf(i, QStringLiteral("StatCode"), QStringLiteral("StatID"));
    case Layout::AccountsWithinItem:
        break;
    }
    return KeyOf(i, QStringLiteral("ItemCode"), QStringLiteral("ItemID"));
}

// Keeps to the same eight positions as GetSelectGroupItem, so group rows and collecting rows can
// go into the same columns. The key that is summed over becomes NULL.
QString GLItemFragments::GetSelectCollectItem() const
{
    const QString i = Record(where_).Item().type;
    switch (GetLayout()) {
    case Layout::ItemsWithinAccount:
        return QStringLiteral("AcctID, NULL, NULL, NULL, NULL, NULL, NULL, NULL,");
    case Layout::TwoDimensions:
        return KeyOf(i, QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, StatCode, NULL,"),
                     QStringLiteral("NULL, NULL, NULL, NULL, NULL, StatID, NULL, NULL,"));
    case Layout::AccountsWithinItem:
        break;
    }
    return KeyOf(i, QStringLiteral("NULL, NULL, ItemCode, NULL, NULL, NULL, NULL, NULL,"),
                 QStringLiteral("NULL, ItemID, NULL, NULL, NULL, NULL, NULL, NULL,"));
}

// The two values for the kept code keys, item first and statistic second. A type keyed by id gives
// NULL, because its id column is not used up by the name step. Item "SO" with detail "D" gives
// "NULL, StatCode,".
QString GLItemFragments::GetSelectGroupKeys() const
{
    const Record r(where_);
    const QString i = r.Item().type;
    if (GetLayout() != Layout::TwoDimensions)
        return KeyOf(i, QStringLiteral("ItemCode, NULL,"), QStringLiteral("NULL, NULL,"));
    return KeyOf(r.Detail().type, QStringLiteral("ItemCode, "), QStringLiteral("NULL, ")) +
           KeyOf(i, QStringLiteral("StatCode,"), QStringLiteral("NULL,"));
}

// As for the group rows, but the code of the level summed over is left out: with two dimensions
// the item position is NULL whatever the detail type.
QString GLItemFragments::GetSelectCollectKeys() const
{
    const QString i = Record(where_).Item().type;
    switch (GetLayout()) {
    case Layout::ItemsWithinAccount:
        return QStringLiteral("NULL, NULL,");
    case Layout::TwoDimensions:
        return KeyOf(i, QStringLiteral("NULL, StatCode,"), QStringLiteral("NULL, NULL,"));
    case Layout::AccountsWithinItem:
        break;
    }
    return KeyOf(i, QStringLiteral("ItemCode, NULL,"), QStringLiteral("NULL, NULL,"));
}

// The key that tells the detail rows of one collecting group apart. Reading the detail type serves
// all three layouts, since it is the account, the same type as the item, or the type written to
// the Item columns.
QString GLItemFragments::GetDetailKeyField() const
{
    const QString d = Record(where_).Detail().type;
    if (d == u"A")
        return QStringLiteral("AcctID");
    return KeyOf(d, QStringLiteral("ItemCode"), QStringLiteral("ItemID"));
}

// A condition over SQL variables that holds the current row's key against the one carried from the
// row before. In SQL a comparison with NULL is not true, so a NULL key would not count as a
// change.
QString GLItemFragments::GetGroupChangeTest() const
{
    const Record r(where_);
    const QString i = r.Item().type;
    const Layout layout = GetLayout();
    const QString stat = KeyOf(i, QStringLiteral("@StatCode <> @CStatCode"), QStringLiteral("@StatID <> @CStatID"));
    const QString itemOfI = KeyOf(i, QStringLiteral("@ItemCode <> @CItemCode"), QStringLiteral("@ItemID <> @CItemID"));
    // With the details hidden just the collecting key is compared, so the test matches
    // GetCollectItem; otherwise both parts of GetGroupItem count.
    if (r.Bool(QStringLiteral("HideDetail"))) {
        switch (layout) {
        case Layout::ItemsWithinAccount:
            return QStringLiteral("@AcctID <> @CAcctID");
        case Layout::TwoDimensions:
            return stat;
        case Layout::AccountsWithinItem:
            break;
        }
        return itemOfI;
    }
    if (layout == Layout::TwoDimensions)
        return u'(' + stat + QStringLiteral(") OR (") +
               KeyOf(r.Detail().type, QStringLiteral("@ItemCode <> @CItemCode"),
                     QStringLiteral("@ItemID <> @CItemID")) +
               u')';
    return QStringLiteral("(@AcctID <> @CAcctID) OR (") + itemOfI + u')';
}

namespace {

// The dimension the Item builders work on: D with the Detail fields in the
// two-dimension layout, else I with the Item fields.
Dimension KeyDimension(const GLItemFragments& g, const Record& r)
{
    // Shared by the key step, the name step and the joined names, so that they agree on whose
    // values the Item columns hold.
    return g.GetLayout() == Layout::TwoDimensions ? r.Detail() : r.Item();
}

} // namespace

// The statements are separated by line ends and have to run in that order. For some types they
// delete source rows without a key, so they must come before sums are taken from the table.
QString GLItemFragments::GetItemKeySQL() const
{
    const Record r(where_);
    return KeyStatements(r, KeyDimension(*this, r), source_, kItemColumns).join(kCrLf);
}

// Empty when there is no second dimension, so the caller can append it in any layout. It changes
// the same source table as the item step and may delete further rows from it.
QString GLItemFragments::GetStatKeySQL() const
{
    if (GetLayout() != Layout::TwoDimensions)
        return {};
    const Record r(where_);
    return KeyStatements(r, r.Item(), source_, kStatColumns).join(kCrLf);
}

// Works on the balance table, whose rows must already carry the keys. Grouping or matching by
// ItemCode has to be finished or use kept keys by then, as the code may be replaced.
QString GLItemFragments::GetItemNameSQL() const
{
    const Record r(where_);
    return NameStatement(r, KeyDimension(*this, r), balance_, kItemColumns);
}

namespace {

// The source columns the key statement of `type` reads (KeyStatements).
QStringList KeyColumnsOf(const QString& type)
{
    // Must name the columns that the key statement of the type reads: one left out here would be
    // absent from GetSourceColumns. A check item may be in any of the eight columns, so it needs
    // them all.
    if (IsDef(type) || IsLevel(type)) {
        QStringList refs;
        for (int i = 1; i <= 8; ++i)
            refs << QStringLiteral("DefRef") + QString::number(i);
        return refs;
    }
    static const QList<std::pair<QStringList, QStringList>> byType{
        {{QStringLiteral("PJ")}, {QStringLiteral("Project")}},
        {{QStringLiteral("S"), QStringLiteral("SYS:SG"), QStringLiteral("SYS:SQ")}, {QStringLiteral("SupplierID")}},
        {{QStringLiteral("C"), QStringLiteral("SYS:CG"), QStringLiteral("SYS:CQ"), QStringLiteral("SYS:DC"),
          QStringLiteral("SYS:SA"), QStringLiteral("SYS:CI")},
         {QStringLiteral("CustomerID")}},
        {{QStringLiteral("D")}, {QStringLiteral("DeptID")}},
        {{QStringLiteral("E")}, {QStringLiteral("EmpID")}},
        {{QStringLiteral("P"), QStringLiteral("SYS:PG"), QStringLiteral("SYS:PM"), QStringLiteral("SYS:PC")},
         {QStringLiteral("PartID")}},
        {{QStringLiteral("PO")}, {QStringLiteral("POCode")}},
        {{QStringLiteral("OG")}, {QStringLiteral("OGCode")}},
        {{QStringLiteral("SO")}, {QStringLiteral("SOCode")}},
        {{QStringLiteral("W")}, {QStringLiteral("FTCode"), QStringLiteral("WHCode")}},
    };
    for (const auto& [types, columns] : byType)
        if (types.contains(type))
            return columns;
    UnknownType(type);
}

} // namespace

// The nineteen dimension columns in one fixed order: eleven named ones, then DefRef1 to DefRef8.
// The list is built once and returned by reference, so callers share it.
const QStringList& GLItemFragments::SourceItemColumns()
{
    static const QStringList order = [] {
        QStringList o{QStringLiteral("Project"), QStringLiteral("SupplierID"), QStringLiteral("CustomerID"),
                      QStringLiteral("DeptID"),  QStringLiteral("EmpID"),      QStringLiteral("PartID"),
                      QStringLiteral("POCode"),  QStringLiteral("OGCode"),     QStringLiteral("SOCode"),
                      QStringLiteral("FTCode"),  QStringLiteral("WHCode")};
        for (int i = 1; i <= 8; ++i)
            o << QStringLiteral("DefRef") + QString::number(i);
        return o;
    }();
    return order;
}

// Walking the fixed list instead of joining the two needs keeps the order stable and removes
// duplicates: item "SYS:SG" with detail "S" asks for SupplierID twice and gets it once. "W" with
// "D" gives DeptID, FTCode, WHCode.
QStringList GLItemFragments::GetSourceColumns() const
{
    const Record r(where_);
    QStringList read = KeyColumnsOf(r.Item().type);
    if (GetLayout() == Layout::TwoDimensions)
        read += KeyColumnsOf(r.Detail().type);
    QStringList out;
    for (const QString& c : SourceItemColumns())
        if (read.contains(c))
            out << c;
    return out;
}

// Pairs of key column and value that let the keys be written together with the rows. Item "S" with
// detail "D" gives ItemID = DeptID and StatID = SupplierID.
QList<QPair<QString, QString>> GLItemFragments::GetSourceKeys() const
{
    const Record r(where_);
    QList<QPair<QString, QString>> keys = OwnKeys(KeyDimension(*this, r), kItemColumns);
    if (keys.isEmpty() || GetLayout() != Layout::TwoDimensions)
        return keys;
    const QList<QPair<QString, QString>> stat = OwnKeys(r.Item(), kStatColumns);
    // It is both dimensions or neither: if one still needs its key statements, the list is empty
    // and they are used for both. Returning half of the pairs would leave the Stat keys unset
    // without notice.
    return stat.isEmpty() ? QList<QPair<QString, QString>>{} : keys + stat;
}

bool GLItemFragments::ItemNamesJoined() const
{
    const Record r(where_);
    return IdNamesOf(KeyDimension(*this, r).type) != nullptr;
}

// The layout is tested first because outside two dimensions the item type belongs to the Item
// columns, and the Stat columns have nothing to name.
bool GLItemFragments::StatNamesJoined() const
{
    return GetLayout() == Layout::TwoDimensions && IdNamesOf(Record(where_).Item().type) != nullptr;
}

namespace {

// The eight columns of a select list, trimmed.
QStringList EightColumns(const QString& list)
{
    // Eight columns with a comma after each split into nine pieces, the last one blank. Any other
    // shape throws, because the callers address the columns by position. An expression containing
    // a comma would be miscounted, so the lists may hold plain names and NULL.
    QStringList cols = list.split(u',');
    if (cols.size() != 9 || !cols.last().trimmed().isEmpty())
        throw platform::FormatError(QStringLiteral("核算查询的列表“%1”不是八列。").arg(list));
    cols.removeLast();
    for (QString& c : cols)
        c = c.trimmed();
    return cols;
}

} // namespace

// For grouping rows that already carry their codes and names. Here `joins` holds extra aggregate
// columns for the inner select, not table joins, while `select` is the list reading them. "AcctID,
// ItemID, NULL, NULL, …" becomes "AcctID, ItemID, NameItemCode, NameItemName, …".
GLItemFragments::NamedSelect GLItemFragments::GetCarriedNames(const QString& list) const
{
    QStringList cols = EightColumns(list);
    NamedSelect out;
    const auto carry = [&](bool joined, const QString& set, int idAt) {
        // The position has to hold the id column itself. A collecting list that sums over the
        // items has NULL there, and a name taken from one of them would be wrong for the sum.
        if (!joined || cols[idAt] != set + QStringLiteral("ID"))
            return;
        const QString key = QStringLiteral("Name") + set;
        cols[idAt + 1] = key + QStringLiteral("Code");
        cols[idAt + 2] = key + QStringLiteral("Name");
        // The code and name are not grouped by, so they need an aggregate. They depend on the id,
        // which is the same throughout the group, so MIN just picks that one value.
        out.joins += QStringLiteral(", MIN(%1Code) AS %2Code, MIN(%1Name) AS %2Name").arg(set, key);
    };
    carry(ItemNamesJoined(), QStringLiteral("Item"), 1);
    carry(StatNamesJoined(), QStringLiteral("Stat"), 5);
    out.select = cols.join(QStringLiteral(", ")) + u',';
    return out;
}

// The counterpart for rows without names: it joins the master table to the rows known by `alias`
// and reads code and name from there. Code-keyed types come back with their list unchanged and no
// join, and need the name statement instead.
GLItemFragments::NamedSelect GLItemFragments::GetNamedSelect(const QString& list, const QString& alias) const
{
    const Record r(where_);
    // Positions in the eight columns: AcctID, ItemID, ItemCode, ItemName,
    // FTCode, StatID, StatCode, StatName.
    QStringList cols = EightColumns(list);
    NamedSelect out;
    const auto join = [&](const IdNames* n, const QString& set, int idAt) {
        // Skips types without an id to join by, and lists in which the id is NULL because the row
        // sums over that dimension.
        if (!n || cols[idAt] != set + QStringLiteral("ID"))
            return;
        const QString key = QStringLiteral("Name") + set;
        cols[idAt + 1] = key + QStringLiteral("Code");
        cols[idAt + 2] = key + QStringLiteral("Name");
        // The master table is wrapped in a select that renames its columns, so they can't clash
        // with the source's, even when both dimensions use the same table. For "C" and alias g it
        // ends in "FROM T0108010) NameItem ON NameItem.NameItemID = g.ItemID". The outer join
        // keeps rows whose id has no master row, with NULL names.
        out.joins += QStringLiteral(" LEFT OUTER JOIN (SELECT %1 AS %2ID, %3 AS %2Code, %4 AS %2Name FROM %5) %2 ON %2.%2ID = %6.%7ID")
                         .arg(QString::fromLatin1(n->id), key, QString::fromLatin1(n->code), QString::fromLatin1(n->name),
                              QString::fromLatin1(n->table), alias, set);
    };
    join(IdNamesOf(KeyDimension(*this, r).type), QStringLiteral("Item"), 1);
    if (GetLayout() == Layout::TwoDimensions)
        join(IdNamesOf(r.Item().type), QStringLiteral("Stat"), 5);
    out.select = cols.join(QStringLiteral(", ")) + u',';
    return out;
}

// The Stat counterpart of GetItemNameSQL. The two write separate columns, apart from FTCode, which
// a warehouse type sets from either side.
QString GLItemFragments::GetStatNameSQL() const
{
    if (GetLayout() != Layout::TwoDimensions)
        return {};
    const Record r(where_);
    return NameStatement(r, r.Item(), balance_, kStatColumns);
}

