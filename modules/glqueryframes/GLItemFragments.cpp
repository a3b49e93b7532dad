/*
 * Builds the T-SQL fragments for balances and vouchers grouped by one or two dimensions, as the
 * current row of a condition record asks. The item and detail types give a layout, which decides
 * the dimension behind the Item columns and whether the Stat columns are used. Filters select
 * rows, key statements write each source row's dimension into an id or code column, grouping
 * fragments name that column, and name statements look up texts by it in the balance table. These
 * stages must agree, type by type, on whether id or code is the key. The fragments are only
 * returned as text, and input that fits no rule raises a FormatError.
 */
#include "modules/glqueryframes/GLItemFragments.h"

#include "client/ShellText.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QStringList>

#include <utility>

namespace glitems {

namespace {

using ShellText::Quoted;

const QString kDef = QStringLiteral("DEF:");
const QString kLevel = QStringLiteral("LEVEL:");
const QString kCrLf = QStringLiteral("\r\n");

// Only the prefix is tested. The check-item number that reaches the SQL comes from the AcctType
// field through CheckItemId, not from the text after the colon.
bool IsDef(const QString& t) { return t.startsWith(kDef); }
bool IsLevel(const QString& t) { return t.startsWith(kLevel); }

// Being noreturn, it can close an if chain in a function that returns a value. A new item type
// therefore has to be added to Filter, KeyStatements and NameStatement, or the first of them to
// meet it throws here.
[[noreturn]] void UnknownType(const QString& type)
{
    throw platform::FormatError(QStringLiteral("未知的核算类别“%1”，无法生成查询语句。").arg(type));
}

// The key columns a statement writes: the Item or the Stat set.
struct Columns {
    // id or code carries the grouping key, depending on the type. levelCode is written only by
    // name statements, which move a key there when the code column is needed for the displayed
    // code.
    QString id, code, name, levelCode;
};
const Columns kItemColumns{QStringLiteral("ItemID"), QStringLiteral("ItemCode"), QStringLiteral("ItemName"),
                           QStringLiteral("ItemLevelCode")};
// In the two-dimension layout these columns hold the ItemType dimension, while the Item columns
// hold the DetailType one. NameStatement also recognises this set by comparing the id name with
// "StatID", so the two sets must keep different id names.
const Columns kStatColumns{QStringLiteral("StatID"), QStringLiteral("StatCode"), QStringLiteral("StatName"),
                           QStringLiteral("StatLevelCode")};

// Lets one statement text serve both column sets: "{Code} = DeptCode" becomes "ItemCode =
// DeptCode" or "StatCode = DeptCode". The table name is joined on outside this call and so is
// never searched for placeholders.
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
    // Type code as stored in the record, for example "C", "SYS:SG" or "DEF:7"; it is empty when
    // the field is null.
    QString type;
    QString prefix;   // "Item" or "Detail"
    // Projects are filtered by this field, not by the prefix's Code field, and its name does not
    // follow the prefix pattern for the Item side.
    QString project;  // "Project" or "DetailProject"
};

} // namespace

// Tells which column KeyStatements leaves the grouping key in: true for the code column, false for
// the id column. The list has to match the branches there. A type that sets the code but is
// missing here would be grouped by an id column that its statement never fills. LEVEL types get
// both columns, yet group by the code, because several ids can share one ancestor code.
bool IsCodeKeyed(const QString& type)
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
    // Keeps a reference to the dataset, so a Record must not outlive it. Each getter makes its own
    // and reads whatever row is current at that moment.
    explicit Record(const platform::ClientDataSet& ds) : ds_(ds) {}

    // A null field reads as empty here, as 0 in Int and as false in Bool. The filters take an
    // empty code or an id below 1 to mean that no single value was chosen, so null and unset
    // behave alike.
    QString Text(const QString& name) const
    {
        const platform::Field& f = ds_.FieldByName(name);
        return f.IsNull() ? QString() : f.AsString();
    }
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
        // The id goes into the SQL without quotes, so it is parsed and printed again instead of
        // being copied: " 12 " gives 12, while "12a", an empty text or a null field throws.
        const QString text = Text(d.prefix + QStringLiteral("AcctType")).trimmed();
        bool ok = false;
        const qlonglong id = text.toLongLong(&ok);
        if (!ok)
            throw platform::FormatError(
                QStringLiteral("核算类别“%1”的辅助核算编号“%2”不是整数。").arg(d.type, text));
        return QString::number(id);
    }

    // The prefix is joined with ID, Code, LevelCode, AcctType, FTCode or Levels to form field
    // names, so the same builders can read either side of the record.
    Dimension Item() const { return {Text(QStringLiteral("ItemType")), QStringLiteral("Item"), QStringLiteral("Project")}; }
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
    const QString& t = d.type;
    const int id = r.Int(d.prefix + QStringLiteral("ID"));
    const QString code = r.Text(d.prefix + QStringLiteral("Code"));
    const QString level = r.Text(d.prefix + QStringLiteral("LevelCode"));
    const QString idText = QString::number(id);

    // A custom check item may sit in any of the columns DefRef1 to DefRef8, so one subquery is
    // tested against each. DEF narrows it by id and LEVEL by level-code prefix. Without a chosen
    // value both accept every member of the check-item class, which is stricter than the IS NOT
    // NULL used by the other types, as a DefRef column can hold members of other classes.
    if (IsDef(t) || IsLevel(t)) {
        const QString a = r.CheckItemId(d);
        QString s;
        if (IsDef(t) && id >= 1)
            s = QStringLiteral("IN (SELECT DacvID FROM T0102055 WHERE ACheckID = ") + a + QStringLiteral(" AND DacvID = ") +
                idText + u')';
        else if (IsLevel(t) && !level.isEmpty())
            s = QStringLiteral("IN (SELECT T0102055.DacvID FROM T0102055 LEFT OUTER JOIN T0102053 ON T0102055.DacvLevel = "
                               "T0102053.DacvLevel AND T0102055.ACheckID = T0102053.ACheckID WHERE T0102055.ACheckID = ") +
                a + QStringLiteral(" AND DacvLevelCode LIKE ") + Quoted(level + u'%') + u')';
        else
            s = QStringLiteral("IN (SELECT DacvID FROM T0102055 WHERE ACheckID = ") + a + u')';
        // The result is a bare chain, "DefRef1 IN (…) OR DefRef2 IN (…) …", with no outer
        // parentheses. Callers must put parentheses round it before adding AND, since AND binds
        // tighter than OR and would otherwise apply to the last column only.
        QString f = QStringLiteral(" DefRef1 ") + s;
        for (int i = 2; i <= 8; ++i)
            f += QStringLiteral(" OR DefRef") + QString::number(i) + u' ' + s;
        return f;
    }

    // Id tests: "<col> IS NOT NULL" or "<col> = id" / a subquery on id.
    const auto byId = [&](const QString& col, const QString& withValue) {
        // With no id chosen the dimension only has to be present. For type S, an ItemID of 0 gives
        // "SupplierID IS NOT NULL" and 25 gives "SupplierID = 25". The withValue text is built by
        // the caller in both cases and dropped when it isn't needed.
        return id < 1 ? col + QStringLiteral(" IS NOT NULL") : withValue;
    };
    const auto byCode = [&](const QString& col, const QString& withValue) {
        return code.isEmpty() ? col + QStringLiteral(" IS NOT NULL") : withValue;
    };
    const auto byLevel = [&](const QString& col, const QString& withValue) {
        return level.isEmpty() ? col + QStringLiteral(" IS NOT NULL") : withValue;
    };
    // A prefix match takes the chosen node together with everything below it: level code 0102
    // becomes the pattern 0102%, which matches 0102 and 010203.
    const QString like = Quoted(level + u'%');
    // Goes from a partner's address to its district. %1 is the partner table and is filled before
    // the pattern is appended, so the % of the pattern never passes through arg().
    const QString district = QStringLiteral(" LEFT OUTER JOIN T0100095 ON %1.AddressID = T0100095.AddressID "
                                            "LEFT OUTER JOIN T0110100 ON T0100095.DistrictID = T0110100.ID WHERE LevelCode LIKE ");

    if (t == u"D")
        return byId(QStringLiteral("DeptID"), QStringLiteral("DeptID = ") + idText);
    // The balance and voucher rows keep an empty plant as NULL, the
    // warehouse table as '': the plant is compared as the key statement
    // builds it, so a warehouse without a plant is found too.
    if (t == u"W")
        return byCode(QStringLiteral("WHCode"), QStringLiteral("ISNULL(FTCode,'') = ") +
                                                    Quoted(r.Text(d.prefix + QStringLiteral("FTCode"))) +
                                                    QStringLiteral(" AND WHCode = ") + Quoted(code));
    if (t == u"S")
        return byId(QStringLiteral("SupplierID"), QStringLiteral("SupplierID = ") + idText);
    if (t == u"C")
        return byId(QStringLiteral("CustomerID"), QStringLiteral("CustomerID = ") + idText);
    if (t == u"P")
        return byId(QStringLiteral("PartID"), QStringLiteral("PartID = ") + idText);
    if (t == u"E")
        return byId(QStringLiteral("EmpID"), QStringLiteral("EmpID = ") + idText);
    // For these three types the column name is the type code plus "Code", for example OGCode, so
    // the type text itself becomes part of the SQL. The comparison above limits it to the three
    // known values.
    if (t == u"OG" || t == u"SO" || t == u"PO") {
        const QString col = t + QStringLiteral("Code");
        return byCode(col, col + QStringLiteral(" = ") + Quoted(code));
    }
    if (t == u"PJ") {
        const QString project = r.Text(d.project);
        return project.isEmpty() ? QStringLiteral("Project IS NOT NULL") : QStringLiteral("Project = ") + Quoted(project);
    }
    if (t == u"SYS:SG")
        return byId(QStringLiteral("SupplierID"),
                    QStringLiteral("SupplierID IN (SELECT SupplierID FROM T0103010 WHERE SuppGroupID = ") + idText + u')');
    if (t == u"SYS:SQ")
        return byLevel(QStringLiteral("SupplierID"), QStringLiteral("SupplierID IN (SELECT T0103010.SupplierID FROM T0103010") +
                                                         district.arg(QStringLiteral("T0103010")) + like + u')');
    if (t == u"SYS:CG")
        return byId(QStringLiteral("CustomerID"),
                    QStringLiteral("CustomerID IN (SELECT CustomerID FROM T0108010 WHERE CustGroupID = ") + idText + u')');
    if (t == u"SYS:CQ")
        return byLevel(QStringLiteral("CustomerID"), QStringLiteral("CustomerID IN (SELECT T0108010.CustomerID FROM T0108010") +
                                                         district.arg(QStringLiteral("T0108010")) + like + u')');
    // The code belongs to the customer master, not to the rows being filtered, so it is translated
    // into a set of CustomerID values.
    const auto customerBy = [&](const QString& col) {
        return byCode(QStringLiteral("CustomerID"), QStringLiteral("CustomerID IN (SELECT CustomerID FROM T0108010 WHERE ") + col +
                                                        QStringLiteral(" = ") + Quoted(code) + u')');
    };
    if (t == u"SYS:DC")
        return customerBy(QStringLiteral("DCCode"));
    if (t == u"SYS:SA")
        return customerBy(QStringLiteral("SACode"));
    if (t == u"SYS:CI")
        return customerBy(QStringLiteral("Industry"));
    if (t == u"SYS:PG")
        return byId(QStringLiteral("PartID"), QStringLiteral("PartID IN (SELECT PartID FROM T0101010 WHERE MCa = ") + idText + u')');
    // Both types read the same category tree and differ in the part column that points into it,
    // MCID or MCSID. The id decides whether to narrow at all, and the level code then supplies the
    // pattern.
    if (t == u"SYS:PM" || t == u"SYS:PC")
        return byId(QStringLiteral("PartID"), QStringLiteral("PartID IN (SELECT PartID FROM T0101010 LEFT OUTER JOIN T0101001 ON ") +
                                                  (t == u"SYS:PM" ? QStringLiteral("T0101010.MCID") : QStringLiteral("T0101010.MCSID")) +
                                                  QStringLiteral(" = T0101001.MCID WHERE LevelCode LIKE ") + like + u')');
    // Type "A", the account, also ends here. The Detail filter must therefore be requested only
    // when the detail is a real dimension, as WhereOf does by checking for the two-dimension
    // layout.
    UnknownType(t);
}

// The statements that set the key columns `c` of the source table T from
// the dimension columns of type d.type (the fields of d.prefix).
QStringList KeyStatements(const Record& r, const Dimension& d, const QString& T, const Columns& c)
{
    const QString& t = d.type;
    const int levels = r.Int(d.prefix + QStringLiteral("Levels"));
    QStringList out;
    const QString update = QStringLiteral("UPDATE ") + T;
    // The table name is already in place; %1 stays open for the key column, which is the id for
    // DEF and LEVEL and the code for districts and sub-categories.
    const QString deleteNull = QStringLiteral("DELETE ") + T + QStringLiteral(" WHERE %1 IS NULL");

    if (IsDef(t) || IsLevel(t)) {
        const QString a = r.CheckItemId(d);
        // One UPDATE per DefRef column copies the reference into the id column if it is a member
        // of this class. With check item 7 and i = 3 it matches T.DefRef3 = T0102055.DacvID and
        // ACheckID = 7. If two columns of a row match, the higher-numbered one wins because it
        // runs last.
        for (int i = 1; i <= 8; ++i) {
            const QString n = QString::number(i);
            out << update + QStringLiteral(" SET ") + c.id + QStringLiteral(" = DefRef") + n + QStringLiteral(" FROM T0102055 WHERE ") + T +
                       QStringLiteral(".DefRef") + n + QStringLiteral(" = T0102055.DacvID AND T0102055.ACheckID = ") + a;
        }
        // Runs after the eight updates because it finds the level code through the id they set.
        // Without a depth the code is the member's own level code. With ItemLevels 2 it is
        // dbo.GetLevelCode(DacvLevelCode,3), so members below the same ancestor end up with one
        // shared key.
        if (IsLevel(t)) {
            const QString set = levels < 1 ? QStringLiteral(" SET ") + c.code + QStringLiteral(" = DacvLevelCode FROM T0102055 LEFT OUTER JOIN T0102053 ")
                                           : QStringLiteral(" SET ") + c.code + QStringLiteral(" = dbo.GetLevelCode(DacvLevelCode,") +
                                                 QString::number(levels + 1) + QStringLiteral(") FROM T0102055 LEFT OUTER JOIN T0102053 ");
            out << update + set +
                       QStringLiteral("ON T0102055.DacvLevel = T0102053.DacvLevel AND T0102055.ACheckID = T0102053.ACheckID "
                                      "WHERE T0102055.ACheckID = ") +
                       a + QStringLiteral(" AND ") + T + u'.' + c.id + QStringLiteral(" = T0102055.DacvID");
        }
        // Has to stay last: a row whose id is still NULL matched none of the eight columns, and
        // deleting earlier would remove rows that a later update fills.
        out << deleteNull.arg(c.id);
        return out;
    }

    // " SET <code> = LevelCode" or the ancestor's code at the chosen depth;
    // districts pass the depth, material categories the depth plus one.
    const auto levelSet = [&](int depthAdd, const QString& table) {
        if (levels < 1)
            return QStringLiteral(" SET ") + c.code + QStringLiteral(" = LevelCode FROM ") + table + u' ';
        // With a depth of 2, a district type (depthAdd 0) asks GetLevelCode for 2, and a material
        // category (depthAdd 1) asks for 3.
        return QStringLiteral(" SET ") + c.code + QStringLiteral(" = dbo.GetLevelCode(LevelCode,") + QString::number(levels + depthAdd) +
               QStringLiteral(") FROM ") + table + u' ';
    };
    const QString j1 = QStringLiteral("LEFT OUTER JOIN T0100095 ON T0103010.AddressID = T0100095.AddressID ");
    const QString j1c = QStringLiteral("LEFT OUTER JOIN T0100095 ON T0108010.AddressID = T0100095.AddressID ");
    const QString j2 = QStringLiteral("LEFT OUTER JOIN T0110100 ON T0100095.DistrictID = T0110100.ID ");
    const QString j3 = QStringLiteral("LEFT OUTER JOIN T0101001 ON T0101010.MCID = T0101001.MCID ");
    const QString j4 = QStringLiteral("LEFT OUTER JOIN T0101001 ON T0101010.MCSID = T0101001.MCID ");
    const QString bySupplier = QStringLiteral(".SupplierID = T0103010.SupplierID ");
    const QString byCustomer = QStringLiteral(".CustomerID = T0108010.CustomerID ");
    const QString byPart = QStringLiteral(".PartID = T0101010.PartID ");

    // first holds the SET part and, if another table is needed, its FROM up to an open "WHERE ".
    // second is the join condition without its table name, and extra an optional clean-up
    // statement. A branch that ends first with WHERE must also set second.
    QString first, second, extra;
    const auto set = [&](const QString& col, const QString& value) { return QStringLiteral(" SET ") + col + QStringLiteral(" = ") + value; };
    if (t == u"D")
        first = set(c.id, QStringLiteral("DeptID"));
    else if (t == u"W")
        first = set(c.code, QStringLiteral("ISNULL(FTCode,'') + '#_#' + WHCode"));
    else if (t == u"S")
        first = set(c.id, QStringLiteral("SupplierID"));
    else if (t == u"C")
        first = set(c.id, QStringLiteral("CustomerID"));
    else if (t == u"P")
        first = set(c.id, QStringLiteral("PartID"));
    else if (t == u"E")
        first = set(c.id, QStringLiteral("EmpID"));
    else if (t == u"OG" || t == u"SO" || t == u"PO")
        first = set(c.code, t + QStringLiteral("Code"));
    else if (t == u"PJ")
        first = set(c.code, QStringLiteral("Project"));
    else if (t == u"SYS:SG") {
        first = set(c.id, QStringLiteral("SuppGroupID FROM T0103010 WHERE "));
        second = bySupplier;
    } else if (t == u"SYS:SQ") {
        // The outer joins leave the level code NULL for a supplier without an address or district.
        // The extra statement then deletes those rows, so they form no group of their own.
        first = levelSet(0, QStringLiteral("T0103010")) + j1 + j2 + QStringLiteral("WHERE ");
        second = bySupplier;
        extra = deleteNull.arg(c.code);
    } else if (t == u"SYS:CG") {
        first = set(c.id, QStringLiteral("CustGroupID FROM T0108010 WHERE "));
        second = byCustomer;
    } else if (t == u"SYS:CQ") {
        first = levelSet(0, QStringLiteral("T0108010")) + j1c + j2 + QStringLiteral("WHERE ");
        second = byCustomer;
        extra = deleteNull.arg(c.code);
    } else if (t == u"SYS:DC" || t == u"SYS:SA" || t == u"SYS:CI") {
        const QString col = t == u"SYS:DC" ? QStringLiteral("DCCode") : t == u"SYS:SA" ? QStringLiteral("SACode") : QStringLiteral("Industry");
        first = set(c.code, col + QStringLiteral(" FROM T0108010 WHERE "));
        second = byCustomer;
    } else if (t == u"SYS:PG") {
        first = set(c.id, QStringLiteral("MCa FROM T0101010 WHERE "));
        second = byPart;
    } else if (t == u"SYS:PM") {
        // Main categories keep the source rows without a category.
        first = levelSet(1, QStringLiteral("T0101010")) + j3 + QStringLiteral("WHERE ");
        second = byPart;
    } else if (t == u"SYS:PC") {
        first = levelSet(1, QStringLiteral("T0101010")) + j4 + QStringLiteral("WHERE ");
        second = byPart;
        extra = deleteNull.arg(c.code);
    } else {
        UnknownType(t);
    }
    // For type D this gives "UPDATE T SET ItemID = DeptID" with no FROM. For SYS:SG it gives
    // "UPDATE T SET ItemID = SuppGroupID FROM T0103010 WHERE T.SupplierID = T0103010.SupplierID",
    // where T is put in front of second.
    out << update + first + (second.isEmpty() ? QString() : T + second);
    if (!extra.isEmpty())
        out << extra;
    return out;
}

// The statement that fills names and codes of the balance table T for type
// d.type into the columns `c`.
QString NameStatement(const Record& r, const Dimension& d, const QString& T, const Columns& c)
{
    const QString& t = d.type;
    QString first, second;
    if (IsDef(t)) {
        first = QStringLiteral(" SET {Code} = DacvCode, {Name} = DacvName FROM T0102055 WHERE ");
        second = QStringLiteral(".{ID} = T0102055.DacvID ");
    } else if (IsLevel(t)) {
        // The Stat columns name the level code first.
        first = c.id == kStatColumns.id
                    ? QStringLiteral(" SET {LC} = T0102053.DacvLevelCode, {ID} = T0102053.DacvLevel, {Code} = DacvClassCode, "
                                     "{Name} = DacvFullName FROM T0102053 WHERE ")
                    : QStringLiteral(" SET {ID} = T0102053.DacvLevel, {LC} = T0102053.DacvLevelCode, {Code} = DacvClassCode, "
                                     "{Name} = DacvFullName FROM T0102053 WHERE ");
        // {Code} still holds the level code here, possibly an ancestor's, so the name found is
        // that of the chosen depth. The statement then moves the level code to {LC} and puts the
        // class code in its place.
        second = QStringLiteral(".{Code} = T0102053.DacvLevelCode AND T0102053.ACheckID = ") + r.CheckItemId(d);
    } else if (t == u"D") {
        first = QStringLiteral(" SET {Code} = DeptCode, {Name} = DeptName FROM T0100020 WHERE ");
        second = QStringLiteral(".{ID} = T0100020.DeptID ");
    } else if (t == u"W") {
        first = QStringLiteral(" SET {ID} = T0100030.WHID, FTCode = T0100030.FTCode, {Code} = T0100030.WHCode, "
                               "{Name} = T0100030.WHName FROM T0100030 WHERE ");
        // Matches the packed plant and warehouse key, after which the same statement replaces it
        // with the plain WHCode and writes the plant to FTCode.
        second = QStringLiteral(".{Code} = ISNULL(T0100030.FTCode,'') + '#_#' + T0100030.WHCode");
    } else if (t == u"S") {
        first = QStringLiteral(" SET {Code} = SuppCode, {Name} = SuppName FROM T0103010 WHERE ");
        second = QStringLiteral(".{ID} = T0103010.SupplierID ");
    } else if (t == u"C") {
        first = QStringLiteral(" SET {Code} = CustCode, {Name} = CustName FROM T0108010 WHERE ");
        second = QStringLiteral(".{ID} = T0108010.CustomerID ");
    } else if (t == u"P") {
        first = QStringLiteral(" SET {Code} = PartCode, {Name} = PartDesc FROM T0101010 WHERE ");
        second = QStringLiteral(".{ID} = T0101010.PartID ");
    } else if (t == u"E") {
        first = QStringLiteral(" SET {Code} = EmpCode, {Name} = EmpName FROM T0100025 WHERE ");
        second = QStringLiteral(".{ID} = T0100025.EmpID ");
    } else if (t == u"OG") {
        first = QStringLiteral(" SET {Code} = OGCode, {Name} = OGName FROM T0108101 WHERE ");
        second = QStringLiteral(".{Code} = T0108101.OGCode ");
    } else if (t == u"SO") {
        // The office is found by its SOCode in {Code}. That key is kept in {LC}, while id and code
        // are taken over by the office's department; through the outer join both become NULL if it
        // has none.
        first = QStringLiteral(" SET {LC} = T0108104.SOCode, {ID} = T0100020.DeptID, {Code} = T0100020.DeptCode, {Name} = SOName "
                               "FROM T0108104 LEFT OUTER JOIN T0100020 ON T0108104.SODeptID = T0100020.DeptID WHERE ");
        second = QStringLiteral(".{Code} = T0108104.SOCode ");
    } else if (t == u"PO") {
        first = QStringLiteral(" SET {LC} = T0103020.POCode, {ID} = T0100020.DeptID, {Code} = T0100020.DeptCode, {Name} = POName "
                               "FROM T0103020 LEFT OUTER JOIN T0100020 ON T0103020.PODeptID = T0100020.DeptID WHERE ");
        second = QStringLiteral(".{Code} = T0103020.POCode ");
    } else if (t == u"PJ") {
        // Projects (T0100048) are keyed by a whole number; the rows carry
        // the key as text.
        first = QStringLiteral(" SET {LC} = CAST(T0100048.Project AS nvarchar(30)), {Code} = ProjCode, {Name} = ProjTitle "
                               "FROM T0100048 WHERE ");
        second = QStringLiteral(".{Code} = CAST(T0100048.Project AS nvarchar(30)) ");
    } else if (t == u"SYS:SG") {
        first = QStringLiteral(" SET {Code} = CAST(SuppGroupID as varchar), {Name} = SuppGroupName FROM T0103011 WHERE ");
        second = QStringLiteral(".{ID} = T0103011.SuppGroupID ");
    } else if (t == u"SYS:SQ" || t == u"SYS:CQ") {
        first = QStringLiteral(" SET {LC} = LevelCode, {Code} = LevelCode, {Name} = T0110100.FullName FROM T0110100 WHERE ");
        second = QStringLiteral(".{Code} = T0110100.LevelCode AND T0110100.GroupID = 10 ");
    } else if (t == u"SYS:CG") {
        first = QStringLiteral(" SET {Code} = CAST(CustGroupID as varchar), {Name} = CustGroupName FROM T0108011 WHERE ");
        second = QStringLiteral(".{ID} = T0108011.CustGroupID ");
    } else if (t == u"SYS:DC") {
        first = QStringLiteral(" SET {Code} = DCCode, {Name} = DCName FROM T0108102 WHERE ");
        second = QStringLiteral(".{Code} = T0108102.DCCode ");
    } else if (t == u"SYS:SA") {
        first = QStringLiteral(" SET {ID} = SAID, {Code} = SACode, {Name} = SAName FROM T0108103 WHERE ");
        second = QStringLiteral(".{Code} = T0108103.SACode ");
    } else if (t == u"SYS:CI") {
        first = QStringLiteral(" SET {Code} = InduCode, {Name} = InduDesc FROM T0100007 WHERE ");
        second = QStringLiteral(".{Code} = T0100007.InduCode ");
    } else if (t == u"SYS:PG") {
        first = QStringLiteral(" SET {Code} = CAST(MCa as varchar), {Name} = MCaDesc FROM T0101000 WHERE ");
        second = QStringLiteral(".{ID} = T0101000.MCa ");
    } else if (t == u"SYS:PM" || t == u"SYS:PC") {
        first = QStringLiteral(" SET {LC} = T0101001.LevelCode, {Code} = MCCode, {Name} = T0101001.FullName FROM T0101001 WHERE ");
        // Main and sub-categories share T0101001, so the GroupID condition keeps a level code from
        // matching a row of the other kind: 10 goes with SYS:PM and 20 with SYS:PC.
        second = QStringLiteral(".{Code} = T0101001.LevelCode AND T0101001.GroupID = ") +
                 (t == u"SYS:PM" ? QStringLiteral("10 ") : QStringLiteral("20 "));
    } else {
        UnknownType(t);
    }
    // T is inserted twice, as the table to update and in front of the join condition, because
    // every second text begins with a dot.
    return QStringLiteral("UPDATE ") + T + Fill(first, c) + T + Fill(second, c);
}

} // namespace

// The source table is changed by the key statements and the balance table by the name statements;
// the condition record supplies types, values and switches.
GLItemFragments::GLItemFragments(const platform::ClientDataSet& where, QString sourceTable, QString balanceTable)
    : where_(where), source_(std::move(sourceTable)), balance_(std::move(balanceTable))
{
}

// Equal types are tested before "A". Item C with detail C lists items within accounts, C with A
// lists accounts within an item, and C with D crosses two dimensions. An empty detail throws, even
// if the item type is empty too.
Layout GLItemFragments::GetLayout() const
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

// The prefix is compared exactly and chooses the set of record fields. The result may be an OR
// chain without outer parentheses, so the caller has to add them.
QString GLItemFragments::GetItemFilter(const QString& prefix) const
{
    const Record r(where_);
    if (prefix == u"Item")
        return Filter(r, r.Item());
    if (prefix == u"Detail")
        return Filter(r, r.Detail());
    throw platform::FormatError(QStringLiteral("核算条件的前缀“%1”无效。").arg(prefix));
}

namespace {

// GetBalanceWhere and GetDocWhere: one text over different account and
// currency columns.
QString WhereOf(const GLItemFragments& g, const platform::ClientDataSet& where, const QString& acctColumn,
                const QString& currColumn)
{
    const Record r(where);
    const QString f = g.GetItemFilter(QStringLiteral("Item"));
    // A chosen account is used alone, even if it is frozen. Without one, a true Frozen flag
    // accepts every account, and otherwise accounts marked frozen are excluded. With BeginAcctID
    // 15 the text is "(filter) AND (AcctID = 15)".
    const int acct = r.Int(QStringLiteral("BeginAcctID"));
    QString out;
    if (acct > 0)
        out = u'(' + f + QStringLiteral(") AND (") + acctColumn + QStringLiteral(" = ") + QString::number(acct) + u')';
    else if (r.Bool(QStringLiteral("Frozen")))
        out = u'(' + f + u')';
    else
        out = u'(' + f + QStringLiteral(") AND (") + acctColumn +
              QStringLiteral(" NOT IN (SELECT AcctID FROM T0102010 WHERE Frozen = 1))");
    // Only here is the detail a second condition. In the other layouts it repeats the item type or
    // is the account, which Filter does not accept.
    if (g.GetLayout() == Layout::TwoDimensions)
        out += QStringLiteral(" AND (") + g.GetItemFilter(QStringLiteral("Detail")) + u')';
    const QString curr = r.Text(QStringLiteral("CurrCode"));
    // ALLCUR is the one value that leaves the currency open; anything else, an empty code
    // included, adds a comparison.
    if (curr != u"ALLCUR")
        out += QStringLiteral(" AND (") + currColumn + QStringLiteral(" = ") + Quoted(curr) + u')';
    return out;
}

} // namespace

QString GLItemFragments::GetBalanceWhere() const
{
    return WhereOf(*this, where_, QStringLiteral("AcctID"), QStringLiteral("CurrCode"));
}

// The dimension columns keep the same names as in the balance condition, so the voucher rows must
// offer them too; only account and currency are named differently.
QString GLItemFragments::GetDocWhere() const
{
    return WhereOf(*this, where_, QStringLiteral("ItAcctID"), QStringLiteral("ItCur"));
}

namespace {

// Chooses between two ready texts, which may be single column names, comparisons or whole select
// lists. The code variant comes first at every call.
QString KeyOf(const QString& type, const QString& code, const QString& id) { return IsCodeKeyed(type) ? code : id; }

} // namespace

// Columns of the finest grouping. Item C with detail C gives "AcctID, ItemID"; item C with detail
// W gives "StatID, ItemCode", because in two dimensions the item type moves to the Stat columns
// and the detail takes the Item columns.
QString GLItemFragments::GetGroupItem() const
{
    const Record r(where_);
    const QString i = r.Item().type;
    if (GetLayout() != Layout::TwoDimensions)
        return QStringLiteral("AcctID, ") + KeyOf(i, QStringLiteral("ItemCode"), QStringLiteral("ItemID"));
    return KeyOf(i, QStringLiteral("StatCode"), QStringLiteral("StatID")) + QStringLiteral(", ") +
           KeyOf(r.Detail().type, QStringLiteral("ItemCode"), QStringLiteral("ItemID"));
}

// Always yields eight columns and a trailing comma, so further columns must follow. AcctID is
// first, ItemID second, ItemCode third, StatID sixth and StatCode seventh, with NULL wherever the
// layout has no value. The order must stay the same as in GetSelectCollectItem.
QString GLItemFragments::GetSelectGroupItem() const
{
    const Record r(where_);
    const QString i = r.Item().type;
    if (GetLayout() != Layout::TwoDimensions)
        return KeyOf(i, QStringLiteral("AcctID, NULL, ItemCode, NULL, NULL, NULL, NULL, NULL,"),
                     QStringLiteral("AcctID, ItemID, NULL, NULL, NULL, NULL, NULL, NULL,"));
    // The detail part supplies columns one to five and the item part columns six to eight, so a
    // change to either piece must keep its count.
    return KeyOf(r.Detail().type, QStringLiteral("NULL, NULL, ItemCode, NULL, NULL, "), QStringLiteral("NULL, ItemID, NULL, NULL, NULL, ")) +
           KeyOf(i, QStringLiteral("NULL, StatCode, NULL, "), QStringLiteral("StatID, NULL, NULL, "));
}

// The coarser grouping, made of the leading part of GetGroupItem, except when accounts are listed
// within an item; there the item is the total and the account the detail.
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

// Uses the same eight positions as GetSelectGroupItem but fills only the total's key. With item
// type C in two dimensions, StatID is sixth and everything else NULL.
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

// The column that tells detail rows apart. "A" is handled first because it is no dimension type,
// and KeyOf would answer ItemID for it.
QString GLItemFragments::GetDetailKeyField() const
{
    const QString d = Record(where_).Detail().type;
    if (d == u"A")
        return QStringLiteral("AcctID");
    return KeyOf(d, QStringLiteral("ItemCode"), QStringLiteral("ItemID"));
}

QString GLItemFragments::GetGroupChangeTest() const
{
    const Record r(where_);
    const QString i = r.Item().type;
    const Layout layout = GetLayout();
    // The tests must name the same column as the grouping. The other column of the pair is
    // selected as NULL, and a <> comparison with NULL is not true in SQL, so a change of group
    // would go unnoticed.
    const QString stat = KeyOf(i, QStringLiteral("@StatCode <> @CStatCode"), QStringLiteral("@StatID <> @CStatID"));
    const QString itemOfI = KeyOf(i, QStringLiteral("@ItemCode <> @CItemCode"), QStringLiteral("@ItemID <> @CItemID"));
    // With details hidden only the key of the total is compared, matching GetCollectItem.
    // Otherwise a change in either of the two grouping columns starts a new group, matching
    // GetGroupItem.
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
               KeyOf(r.Detail().type, QStringLiteral("@ItemCode <> @CItemCode"), QStringLiteral("@ItemID <> @CItemID")) + u')';
    return QStringLiteral("(@AcctID <> @CAcctID) OR (") + itemOfI + u')';
}

namespace {

// The dimension the Item builders work on: D with the Detail fields in the
// two-dimension layout, else I with the Item fields.
Dimension KeyDimension(const GLItemFragments& g, const Record& r)
{
    return g.GetLayout() == Layout::TwoDimensions ? r.Detail() : r.Item();
}

} // namespace

// Can return several statements separated by line breaks, which have to run in the given order and
// before anything groups the source table by the key column.
QString GLItemFragments::GetItemKeySQL() const
{
    const Record r(where_);
    return KeyStatements(r, KeyDimension(*this, r), source_, kItemColumns).join(kCrLf);
}

// Empty outside the two-dimension layout, so the caller must cope with having no statement to run.
// The Item fields of the record are used here, although GetItemKeySQL then works on the Detail
// fields.
QString GLItemFragments::GetStatKeySQL() const
{
    if (GetLayout() != Layout::TwoDimensions)
        return {};
    const Record r(where_);
    return KeyStatements(r, r.Item(), source_, kStatColumns).join(kCrLf);
}

// Meant for the balance table once its rows carry the grouping key, since the look-up joins on
// that key.
QString GLItemFragments::GetItemNameSQL() const
{
    const Record r(where_);
    return NameStatement(r, KeyDimension(*this, r), balance_, kItemColumns);
}

// Empty under the same condition as GetStatKeySQL, so Stat names are requested only if Stat keys
// were written.
QString GLItemFragments::GetStatNameSQL() const
{
    if (GetLayout() != Layout::TwoDimensions)
        return {};
    const Record r(where_);
    return NameStatement(r, r.Item(), balance_, kStatColumns);
}

} // namespace glitems
