/*
 * Supplies the schema, rows, helpers and one large report batch that the dialect tests run through
 * the rewriter and compare. One list of column names and T-SQL types feeds both the type lookups
 * and the CREATE TABLE texts, so the rewriter and a real database see the same schema. The row
 * batch needs those tables to exist first and relies on their column order. For the report, the
 * init text creates an empty temp table, the column types read from it are passed to the batch
 * builder, and the builder embeds the same init text again before filling the table. Result rows
 * are flattened to plain text for comparison.
 */
#pragma once
// A small account-set schema for the dialect tests: known to the rewriter
// through an in-memory TypeLookup, and creatable on a real database from
// the same T-SQL column list.

#include "platform/sql/Connection.h"
#include "platform/sql/RoutineRegistry.h"
#include "platform/sql/SqlRewriter.h"
#include "platform/sql/TypeLookup.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::sql::fixture {

// A result value as the expected rows write it: NULL, numbers in their
// shortest form, booleans as 1/0, date-times in the stored form.
inline QString CellText(const Variant& v)
{
    // Emptiness is tested before the type, so a NULL in a column of whatever type gives the same
    // word and no conversion below sees an empty value.
    if (v.IsEmpty())
        return QStringLiteral("NULL");
    switch (v.Type()) {
    case VariantType::DateTime:
        return StoredDateText(v.ToDateTime());
    case VariantType::Boolean:
        return v.ToBool() ? QStringLiteral("1") : QStringLiteral("0");
    // The four number types share one path through double, so an Int64 3 and a Currency 3.00 both
    // give the same text, whichever type a driver reports. Int64 values beyond 2^53 would lose
    // digits here.
    case VariantType::Integer:
    case VariantType::Int64:
    case VariantType::Double:
    case VariantType::Currency:
        return FloatToText(v.ToDouble());
    default:
        return v.ToString();
    }
}

// The rows of a statement, cells joined by "|".
inline QStringList ResultRows(Statement& q)
{
    QStringList rows;
    // Next() runs before the first Value(), so the statement must be executed but not yet
    // advanced, or the leading rows are missed. No rows gives an empty list.
    while (q.Next()) {
        QStringList cells;
        for (int i = 0; i < q.ColumnCount(); ++i)
            cells.append(CellText(q.Value(i)));
        // The separator is not escaped, so a text that itself contains "|" looks like two cells in
        // the expected row.
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// Texts as std::string, so that failures print them readably.
inline std::string S(const QString& s) { return s.toStdString(); }
// Keeps order and length, so a failed comparison shows which row differs.
inline std::vector<std::string> S(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}

// Table and column names match without regard to case, as the lookups fold or compare them that
// way, while the spelling given to Add is what comes back and what goes into the DDL.
class MemoryTypes : public TypeLookup {
public:
    // Both lists are filled in the same loop in Add, so entry i of the DDL describes entry i of
    // the columns.
    struct Table {
        QString name;
        QList<ColumnType> columns;
        QStringList ddl;   // "Name nvarchar(20)" per column, as written
    };

    // Columns as "Name type" pairs in T-SQL.
    void Add(const QString& table, const std::vector<std::pair<QString, QString>>& columns)
    {
        Table t;
        t.name = table;
        for (const auto& [name, type] : columns) {
            // The type text alone goes in here, so the table and column names have to be filled in
            // afterwards.
            ColumnType c = SqlRewriter::TypeOfName(type);
            c.table = table;
            c.column = name;
            t.columns.append(c);
            t.ddl.append(name + u' ' + type);
        }
        m_tables.insert(table.toLower(), t);
        // The name is appended even if the table is already known, while the hash entry is
        // replaced. Add a table once, or CreateScripts writes its CREATE TABLE twice.
        m_order.append(table);
    }

    // The pointer refers into the hash and may be invalid after the next Add, so use it at once
    // and do not keep it. An unknown table gives nullptr.
    const Table* Find(QStringView table) const
    {
        const auto it = m_tables.constFind(table.toString().toLower());
        return it == m_tables.cend() ? nullptr : &*it;
    }

    // An unknown table and an unknown column both give nullopt; a caller that must tell them apart
    // can ask TableName first.
    std::optional<ColumnType> Column(QStringView table, QStringView column) const override
    {
        if (const Table* t = Find(table)) {
            for (const ColumnType& c : t->columns) {
                if (c.column.compare(column, Qt::CaseInsensitive) == 0)
                    return c;
            }
        }
        return std::nullopt;
    }

    // Resolves a column written without a table prefix, which works when exactly one listed table
    // has it. With T0352620 and T0352600, PartID is found in the first, but DocEntry is in both
    // and gives nullopt.
    std::optional<ColumnType> FindColumn(const QStringList& tables, QStringView column) const override
    {
        std::optional<ColumnType> found;
        for (const QString& t : tables) {
            if (auto c = Column(t, column)) {
                // A second match ends the search as ambiguous rather than letting the first table
                // win. A table listed twice, as in a self join, makes its own columns ambiguous
                // too.
                if (found)
                    return std::nullopt;
                found = c;
            }
        }
        return found;
    }

    // Turns any casing into the spelling given to Add, so "t0300100" comes back as "T0300100".
    std::optional<QString> TableName(QStringView table) const override
    {
        if (const Table* t = Find(table))
            return t->name;
        return std::nullopt;
    }

    // Columns come back in the order they were added, which is also their order in the CREATE
    // TABLE text. Nullopt means the table is unknown, as distinct from a table with an empty
    // column list.
    std::optional<QList<ColumnType>> Columns(QStringView table) const override
    {
        if (const Table* t = Find(table))
            return t->columns;
        return std::nullopt;
    }

    // CREATE TABLE texts of every table, in T-SQL.
    QStringList CreateScripts() const
    {
        QStringList out;
        // Walks the separate name list because a QHash has no dependable order; the scripts thus
        // come out in the order of the Add calls.
        for (const QString& name : m_order) {
            // Indexing a const QHash returns a copy, and binding it to a const reference keeps
            // that copy alive for the loop body.
            const Table& t = m_tables[name.toLower()];
            out.append(QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, t.ddl.join(QStringLiteral(", "))));
        }
        return out;
    }

private:
    // Keyed by the lower-cased table name; look up with a key folded the same way.
    QHash<QString, Table> m_tables;
    // Table names as passed to Add, in call order.
    QStringList m_order;
};

// The tables the rewrite table and the run tests use.
inline std::shared_ptr<MemoryTypes> FixtureTypes()
{
    // Each call builds a separate instance, so a test that adds tables of its own does not affect
    // another.
    auto t = std::make_shared<MemoryTypes>();
    const QString code = QStringLiteral("nvarchar(20)");
    const QString money = QStringLiteral("numeric(19, 6)");
    // Column order matters from here on: most INSERTs in FixtureRows name no columns and fill them
    // by position. Adding, removing or moving a column means changing those rows as well.
    t->Add(QStringLiteral("T0110100"), {{"ID", "nvarchar(38)"}, {"GroupID", "int"}, {"TypeID", "int"},
                                        {"LevelCode", "nvarchar(100)"}, {"PLevelCode", "nvarchar(100)"},
                                        {"Code", "nvarchar(100)"}, {"Levels", "int"}, {"Name", "nvarchar(60)"},
                                        {"FullName", "nvarchar(255)"}, {"InFull", "bit"}, {"IsLeaf", "bit"}});
    t->Add(QStringLiteral("T0211001"), {{"CAccountID", "int"}, {"AcctID", "int"}, {"CurrCode", code},
                                        {"BeginPeriod", "int"}, {"LastPeriod", "int"}});
    t->Add(QStringLiteral("T0102000"), {{"PeriodID", "int"}, {"PeriodName", code}, {"CashierPost", "bit"},
                                        {"GLPost", "bit"}, {"PostingFrom", "datetime"}});
    t->Add(QStringLiteral("T0100000"), {{"CashierNowPeriodID", "int"}});
    t->Add(QStringLiteral("T0211002"), {{"CBalanceID", "int"}, {"AcctID", "int"}, {"CurrCode", code},
                                        {"PeriodID", "int"}, {"Balance", money}});
    t->Add(QStringLiteral("T0101059"), {{"InOutID", "int"}, {"EnterID", "int"}, {"PostTag", "bit"},
                                        {"InQty", money}, {"InPrice", money}, {"InTotal", money},
                                        {"OutQty", money}, {"OutPrice", money}, {"OutTotal", money}});
    t->Add(QStringLiteral("T0300100"), {{"DocEntry", "int"}, {"CustCode", code}, {"CustName", "nvarchar(60)"},
                                        {"DocDate", "datetime"}, {"DocStatus", "nvarchar(2)"}, {"DocTotal", money}});
    t->Add(QStringLiteral("T0300120"), {{"DocEntry", "int"}, {"LineNum", "int"}, {"ItemID", "int"},
                                        {"Qty", money}, {"Year", "int"}});
    t->Add(QStringLiteral("T0352600"), {{"DocEntry", "int"}, {"DocDate", "datetime"}, {"DocStatus", "nvarchar(2)"},
                                        {"ObjType", "int"}, {"DeptID", "int"}});
    // Collected in a vector first because the numbered columns are appended in loops: 9 fixed
    // columns, Factor0 to Factor9 and DefProp0 to DefProp9 make 29.
    std::vector<std::pair<QString, QString>> lines = {
        {"DocEntry", "int"}, {"PartID", "int"}, {"FTCode", "nvarchar(8)"}, {"WHCode", "nvarchar(8)"},
        {"PackQty", money}, {"PackUM", "nvarchar(8)"}, {"Qty", money}, {"UMCode", "nvarchar(8)"}, {"ItTotal", money}};
    for (int i = 0; i < 10; ++i)
        lines.push_back({QStringLiteral("Factor%1").arg(i), money});
    for (int i = 0; i < 10; ++i)
        lines.push_back({QStringLiteral("DefProp%1").arg(i), QStringLiteral("nvarchar(60)")});
    t->Add(QStringLiteral("T0352620"), lines);
    // The report batch converts quantities into UMCode and pack quantities into CuxUM, except that
    // DynamicUM = 1 leaves the pack quantity at rate 1.
    t->Add(QStringLiteral("T0101010"), {{"PartID", "int"}, {"PartCode", code}, {"PartDesc", "nvarchar(60)"},
                                        {"MCID", "int"}, {"UMCode", "nvarchar(8)"}, {"CuxUM", "nvarchar(8)"},
                                        {"DynamicUM", "bit"}});
    // FixtureRows puts nothing in this table, so the report's left join to it finds no match and
    // must still keep the part.
    t->Add(QStringLiteral("T0101011"), {{"PurPartID", "int"}, {"PurUM", "nvarchar(8)"}});
    t->Add(QStringLiteral("T0101001"), {{"MCID", "int"}, {"MCCode", code}, {"MCName", "nvarchar(60)"}});
    t->Add(QStringLiteral("T0100045"), {{"UMCode", "nvarchar(8)"}, {"UMName", "nvarchar(20)"}});
    t->Add(QStringLiteral("T0100030"), {{"FTCode", "nvarchar(8)"}, {"WHCode", "nvarchar(8)"}, {"WHName", "nvarchar(60)"}});
    t->Add(QStringLiteral("T0100020"), {{"DeptID", "int"}, {"DeptCode", code}, {"DeptName", "nvarchar(60)"}});
    return t;
}

// Rows of the fixture tables, as a T-SQL batch.
inline QString FixtureRows()
{
    // The values hold edge cases that expected results depend on: NULL beside '' in PLevelCode, a
    // trailing blank in 'A003 ', mixed case in 'a002', three spellings of dates, and a time of
    // 15:30 on the last day of a month. The statements have no separators, as T-SQL allows.
    // Changing a value can alter expected rows elsewhere.
    return QStringLiteral(R"(
INSERT T0110100 VALUES ('{A}', 21, 0, '01.', NULL, '01', 1, 'Assets', 'Assets', 1, 0)
INSERT T0110100 VALUES ('{B}', 21, 0, '01.01.', '01.', '01.01', 2, 'Cash', 'Assets - Cash', 0, 1)
INSERT T0110100 VALUES ('{C}', 21, 0, '02.', NULL, '02', 1, 'Costs', 'Costs', 0, 0)
INSERT T0110100 VALUES ('{D}', 21, 0, '02.01.', '02.', '02.01', 2, 'Rent', 'Rent', 0, 1)
INSERT T0110100 VALUES ('{E}', 10, 0, '01.', NULL, '01', 1, 'China', 'China', 1, 1)
INSERT T0110100 VALUES ('{F}', 21, 0, '03.', '', '03', 1, 'Other', 'Other', 0, 1)
INSERT T0211001 VALUES (1, 101, 'RMB', 1, 3)
INSERT T0211001 VALUES (2, 102, 'USD', 1, 2)
INSERT T0211001 VALUES (3, 103, 'RMB', 2, 3)
INSERT T0102000 VALUES (1, '2013-01', 0, 1, '2013-01-01')
INSERT T0102000 VALUES (2, '2013-02', 0, 1, '20130201')
INSERT T0102000 VALUES (3, '2013-03', 0, 0, '2013/3/1')
INSERT T0100000 VALUES (0)
INSERT T0211002 VALUES (1, 101, 'RMB', 2, 100.5)
INSERT T0211002 VALUES (2, 101, 'RMB', 3, 20)
INSERT T0211002 VALUES (3, 102, 'USD', 2, 7)
INSERT T0101059 (InOutID, EnterID, PostTag, InQty, OutQty) VALUES (1, 0, 0, 10, 0)
INSERT T0101059 (InOutID, EnterID, PostTag, InQty, OutQty) VALUES (2, 0, 1, 5, 0)
INSERT T0101059 (InOutID, EnterID, PostTag, InQty, OutQty) VALUES (3, 0, 0, 0, 4)
INSERT T0300100 VALUES (1, 'A001', 'Alpha', '2013-01-05', 'AC', 100)
INSERT T0300100 VALUES (2, 'a002', 'beta', '2013-01-31 15:30:00', 'CG', 50.25)
INSERT T0300100 VALUES (3, 'B001', NULL, '2013-02-01', 'AC', 0)
INSERT T0300100 VALUES (4, 'A003 ', 'Gamma', '2012-12-31', 'CL', 10)
INSERT T0300120 VALUES (1, 1, 10, 2, 2013)
INSERT T0300120 VALUES (1, 2, 11, 3, 2013)
INSERT T0300120 VALUES (2, 1, 10, 5, 2013)
INSERT T0300120 VALUES (3, 1, 12, 1, 2012)
INSERT T0352600 VALUES (1, '2013-01-10', 'AC', 3526, 1)
INSERT T0352600 VALUES (2, '2013-01-20', 'CG', 3526, 2)
INSERT T0352600 VALUES (3, '2013-02-02', 'AC', 3526, 1)
INSERT T0352600 VALUES (4, '2013-01-25', 'CL', 3526, 2)
INSERT T0352620 (DocEntry, PartID, FTCode, WHCode, PackQty, PackUM, Qty, UMCode, ItTotal, Factor0, DefProp0) VALUES (1, 10, 'F1', 'W1', 1, 'BOX', 12, 'PCS', 120, 1.5, NULL)
INSERT T0352620 (DocEntry, PartID, FTCode, WHCode, PackQty, PackUM, Qty, UMCode, ItTotal, Factor0, DefProp0) VALUES (1, 11, 'F1', 'W2', NULL, NULL, 5, 'KG', 50, NULL, 'red')
INSERT T0352620 (DocEntry, PartID, FTCode, WHCode, PackQty, PackUM, Qty, UMCode, ItTotal, Factor0, DefProp0) VALUES (2, 10, 'F1', 'W1', 2, 'BOX', 24, 'PCS', 240, 3, '')
INSERT T0352620 (DocEntry, PartID, FTCode, WHCode, PackQty, PackUM, Qty, UMCode, ItTotal, Factor0, DefProp0) VALUES (3, 12, 'F1', 'W1', 1, 'BOX', 10, 'PCS', 0, 0, NULL)
INSERT T0352620 (DocEntry, PartID, FTCode, WHCode, Qty, UMCode, ItTotal) VALUES (4, 12, 'F1', 'W1', 2, 'BOX', 30)
INSERT T0101010 VALUES (10, 'P10', 'Bolt', 1, 'PCS', 'BOX', 0)
INSERT T0101010 VALUES (11, 'P11', 'Nut', 1, 'KG', 'BAG', 1)
INSERT T0101010 VALUES (12, 'P12', 'Washer', 2, 'PCS', 'BOX', 0)
INSERT T0101001 VALUES (1, 'MC1', 'Metal')
INSERT T0101001 VALUES (2, 'MC2', 'Plastic')
INSERT T0100045 VALUES ('PCS', 'Piece')
INSERT T0100045 VALUES ('BOX', 'Box')
INSERT T0100045 VALUES ('KG', 'Kilogram')
INSERT T0100045 VALUES ('BAG', 'Bag')
INSERT T0100030 VALUES ('F1', 'W1', 'Main')
INSERT T0100030 VALUES ('F1', 'W2', 'Side')
INSERT T0100020 VALUES (1, 'D1', 'Production')
INSERT T0100020 VALUES (2, 'D2', 'Assembly')
)");
}

// Converts a quantity between units: a box holds ten pieces.
inline ScalarFunction ConvertUMFunction()
{
    ScalarFunction f;
    f.name = QStringLiteral("ConvertUM");
    f.argCount = 4;
    // Arguments are part, from-unit, to-unit and quantity; the part is not read. 2 from BOX to PCS
    // gives 20, while other pairs, including PCS to BOX, return the quantity unchanged. A NULL
    // quantity stays NULL.
    f.body = [](const QList<Variant>& a) -> Variant {
        if (a[3].IsNull())
            return Variant::Null();
        const bool boxToPiece = a[1].ToString().trimmed() == u"BOX" && a[2].ToString().trimmed() == u"PCS";
        return Variant(a[3].ToDouble() * (boxToPiece ? 10 : 1));
    };
    // The PostgreSQL twin of the body above; change both together, or the same query gives
    // different results per database. It needs no NULL test, since NULL * 10 is already NULL.
    f.pgDefinition = QStringLiteral(
        "CREATE OR REPLACE FUNCTION ConvertUM(integer, text, text, numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS "
        "$$ SELECT CASE WHEN rtrim($2) = 'BOX' AND rtrim($3) = 'PCS' THEN $4 * 10 ELSE $4 END $$");
    return f;
}

// The empty result table of the production material usage report.
inline QString UsageInitText()
{
    // The condition -1=1 is false for every row, so SELECT INTO creates the table with its column
    // names and types but no rows. ValuePercent and AvgPrice select ItTotal merely to take over
    // its type, and the CASTs give types to constants. T0100045 is joined twice, once for the unit
    // name and once as TPackUM for the pack unit name. The leading DROP lets the text run again on
    // the same connection.
    return QStringLiteral(
        "IF object_id('tempdb..#TInvYLTJB') is not null DROP TABLE #TInvYLTJB\r\n"
        "SELECT NEWID() AS RowID,  \r\n"
        "  T0100020.DeptCode, T0100020.DeptName, TB.FTCode, TB.WHCode, T0100030.WHName, \r\n"
        "  T0101001.MCCode, T0101001.MCName, T0101010.PartCode, T0101010.PartDesc,\r\n"
        "  TB.PackQty, TB.PackUM, TPackUM.UMName AS PackUMName, TB.Qty, TB.UMCode, T0100045.UMName, \r\n"
        "  TB.ItTotal, TB.ItTotal AS ValuePercent, TB.ItTotal AS AvgPrice, \r\n"
        "  TB.Factor0, TB.Factor1, TB.Factor2, TB.Factor3, TB.Factor4, \r\n"
        "  TB.Factor5, TB.Factor6, TB.Factor7, TB.Factor8, TB.Factor9, \r\n"
        "  TB.DefProp0, TB.DefProp1, TB.DefProp2, TB.DefProp3, TB.DefProp4, \r\n"
        "  TB.DefProp5, TB.DefProp6, TB.DefProp7, TB.DefProp8, TB.DefProp9, \r\n"
        "  YEAR(TA.DocDate) AS DocYear, MONTH(TA.DocDate) AS DocMonth, DAY(TA.DocDate) AS DocDay, \r\n"
        "  CAST(0 AS INTEGER) AS DocQuarter, CAST(NULL AS NVARCHAR(256)) AS ItemCode, \r\n"
        "  TA.ObjType, TA.DeptID, TB.PartID, T0101010.MCID,\r\n"
        "  CAST(NULL AS varchar(1)) AS NullStr, CAST(0 AS INTEGER) AS DataType\r\n"
        "INTO #TInvYLTJB \r\n"
        "FROM T0352620 AS TB LEFT OUTER JOIN T0352600 AS TA ON TB.DocEntry = TA.DocEntry \r\n"
        "  LEFT OUTER JOIN T0101010 ON TB.PartID = T0101010.PartID  \r\n"
        "  LEFT OUTER JOIN T0101001 ON T0101010.MCID = T0101001.MCID \r\n"
        "  LEFT OUTER JOIN T0100045 ON TB.UMCode = T0100045.UMCode \r\n"
        "  LEFT OUTER JOIN T0100045 AS TPackUM ON TB.PackUM = TPackUM.UMCode \r\n"
        "  LEFT OUTER JOIN T0100030 ON TB.FTCode = T0100030.FTCode AND TB.WHCode = T0100030.WHCode \r\n"
        "  LEFT OUTER JOIN T0100020 ON TA.DeptID = T0100020.DeptID\r\n"
        "WHERE -1=1");
}

// The report's batch for one grouping level, by item, built as the form
// builds it from the columns of the empty result table.
inline QString UsageBatchText(const QList<ColumnType>& resultColumns)
{
    // The columns of the empty table make the ALTER COLUMN statements, as
    // the form does from the packet it read.
    QStringList alters;
    // Filled in step with sumList, so the column list and the SELECT list of the INSERTs below
    // match by position.
    QStringList sums;
    QStringList sumList;
    for (const ColumnType& c : resultColumns) {
        // Stays empty for types not handled here, such as GUIDs and date-times, and such a column
        // is then skipped and keeps its type.
        QString type;
        if (IsTextType(c.type) && c.type != FieldType::Guid)
            type = QStringLiteral("nvarchar(%1)").arg(c.size);
        else if (c.type == FieldType::Integer)
            type = QStringLiteral("int");
        else if (c.type == FieldType::BCD || c.type == FieldType::FMTBcd)
            type = QStringLiteral("numeric(19, 2)");
        // RowID is also excluded by name, so it keeps its type even where a driver reports it as
        // text.
        if (c.column == u"RowID" || type.isEmpty())
            continue;
        // The explicit NULL matters because the INSERTs below leave most columns unset. Decimal
        // columns become numeric(19, 2), so sums are stored with two decimals.
        alters.append(QStringLiteral(" ALTER TABLE #TInvYLTJB ALTER COLUMN %1 %2 NULL ").arg(c.column, type));
        // ValuePercent and AvgPrice are ratios worked out later from the summed values; adding up
        // their per-row values would be meaningless.
        if ((c.type == FieldType::BCD || c.type == FieldType::FMTBcd) && c.column != u"ValuePercent" && c.column != u"AvgPrice") {
            sums.append(c.column);
            // A single arg call replaces both marks, giving for example "SUM(Qty) AS Qty".
            sumList.append(QStringLiteral("SUM(%1) AS %1").arg(c.column));
        }
    }
    const QString execSql = UsageInitText() + QStringLiteral("\r\n") + alters.join(QStringLiteral("\r\n"));
    // Becomes a derived table below, so its column names must be unique. The constant PackUMRate
    // only reserves a column that the first UPDATE fills.
    const QString provider = QStringLiteral(
        "SELECT TB.DocEntry, TA.DocDate, TA.DocStatus, TA.ObjType, TA.DeptID, TB.PartID, T0101010.PartCode, T0101010.MCID, "
        "TB.FTCode, TB.WHCode, YEAR(TA.DocDate) AS DocYear, MONTH(TA.DocDate) AS DocMonth, TB.PackQty, TB.PackUM, "
        "CAST(1 AS numeric(19, 6)) AS PackUMRate, TB.Qty, TB.UMCode, TB.ItTotal, TB.Factor0, TB.Factor1, TB.Factor2, "
        "TB.Factor3, TB.Factor4, TB.Factor5, TB.Factor6, TB.Factor7, TB.Factor8, TB.Factor9, TB.DefProp0, TB.DefProp1, "
        "TB.DefProp2, TB.DefProp3, TB.DefProp4, TB.DefProp5, TB.DefProp6, TB.DefProp7, TB.DefProp8, TB.DefProp9 "
        "FROM T0352620 AS TB LEFT OUTER JOIN T0352600 AS TA ON TB.DocEntry = TA.DocEntry "
        "LEFT OUTER JOIN T0101010 ON TB.PartID = T0101010.PartID");
    QString text = QStringLiteral("IF object_id('tempdb..#TInvYLTJBSource') is not null DROP TABLE #TInvYLTJBSource\r\n");
    text += execSql + QStringLiteral("\r\n");
    // With the fixture rows, documents 1 (AC, 10 January) and 4 (CL, 25 January) pass; 2 fails on
    // status and 3 on date. That leaves three lines, for parts 10, 11 and 12. The upper bound is
    // midnight at the start of 31 January. The outer alias TA does not clash with the inner one,
    // which is local to the parentheses.
    text += QStringLiteral("SELECT *, CAST(1 AS numeric(25, 12)) AS UMRate, CAST(0 AS integer) AS DocQuarter INTO #TInvYLTJBSource FROM (\r\n")
          + provider + QStringLiteral(") AS TA  WHERE DocDate >= '2013-01-01' AND DocDate <= '2013-01-31'"
                                      " AND (DocStatus = 'AC' OR DocStatus = 'CL') ORDER BY PartCode\r\n"
                                      " ALTER TABLE #TInvYLTJBSource ALTER COLUMN PackUMRate numeric(25, 12) NULL \r\n");
    // The first UPDATE can read the old units and overwrite them in one statement, because T-SQL
    // evaluates the right-hand sides on the row as it was. The second must follow, as it
    // multiplies by the stored rates. For part 12, 2 BOX with base unit PCS gets UMRate 10 and
    // becomes Qty 20; ItTotal is an amount and is not scaled.
    text += QStringLiteral(
        "UPDATE #TInvYLTJBSource SET \r\n"
        "  PackUMRate = CASE WHEN T0101010.DynamicUM = 0 THEN dbo.ConvertUM(#TInvYLTJBSource.PartID,#TInvYLTJBSource.PackUM,T0101010.CuxUM,1) ELSE 1 END, \r\n"
        "  UMRate = dbo.ConvertUM(#TInvYLTJBSource.PartID,#TInvYLTJBSource.UMCode,T0101010.UMCode,1), \r\n"
        "  PackUM = T0101010.CuxUM, UMCode = T0101010.UMCode\r\n"
        "FROM T0101010 \r\n"
        "WHERE #TInvYLTJBSource.PartID = T0101010.PartID \r\n"
        "UPDATE #TInvYLTJBSource SET PackQty = PackQty * PackUMRate, Qty = Qty * UMRate, \r\n"
        "  Factor0 = Factor0 * UMRate, Factor1 = Factor1 * UMRate, Factor2 = Factor2 * UMRate, \r\n"
        "  Factor3 = Factor3 * UMRate, Factor4 = Factor4 * UMRate, Factor5 = Factor5 * UMRate, \r\n"
        "  Factor6 = Factor6 * UMRate, Factor7 = Factor7 * UMRate, Factor8 = Factor8 * UMRate, \r\n"
        "  Factor9 = Factor9 * UMRate,   DocQuarter = CASE WHEN DocMonth >= 1 and DocMonth <=3 THEN 1 WHEN DocMonth >= 4 and DocMonth <=6 THEN 2 \r\n"
        "    WHEN DocMonth >= 7 and DocMonth <=9 THEN 3 WHEN DocMonth >= 10 and DocMonth <=12 THEN 4 END \r\n");
    // Folds NULL and '' into '-', so both count as one value.
    for (int i = 0; i < 10; ++i)
        text += QStringLiteral("UPDATE #TInvYLTJBSource SET DefProp%1 = '-' WHERE DefProp%1 IS NULL OR DefProp%1 = '' \r\n").arg(i);
    // Writes one row per part with DataType 0. At least one summed column is needed, because the
    // commas before the inserted lists are fixed.
    text += QStringLiteral("INSERT INTO #TInvYLTJB(RowID, DataType, PartID, %1 )\r\nSELECT NewID(), 0, PartID,%2\r\n"
                           "FROM #TInvYLTJBSource\r\nGROUP BY PartID\r\n")
                .arg(sums.join(QStringLiteral(", ")), sumList.join(u','));
    // Fills in the descriptive columns that the grouped INSERT left NULL. ItemCode is NULL at this
    // point, hence the ISNULL; part P10 ends with ' - P10'.
    text += QStringLiteral(
        "UPDATE #TInvYLTJB SET ItemCode = ISNULL(ItemCode,'') + ' - ' + TR.PartCode, PartCode = TR.PartCode, "
        "PartDesc = TR.PartDesc, UMCode = TR.UMCode, PackUM = TR.CuxUM, UMName = T0100045.UMName, PackUMName = TPackUM.UMName "
        "FROM T0101010 AS TR LEFT OUTER JOIN T0101011 AS TPUR ON TR.PartID = TPUR.PurPartID "
        "LEFT OUTER JOIN T0100045 ON TR.UMCode = T0100045.UMCode LEFT OUTER JOIN T0100045 AS TPackUM ON TR.CuxUM = TPackUM.UMCode "
        "WHERE #TInvYLTJB.PartID = TR.PartID \r\n");
    // The grand total row is marked by DataType 1000. A SUM without GROUP BY returns one row even
    // from an empty source, so the count test prevents a total row full of NULLs when no part was
    // found.
    text += QStringLiteral("UPDATE #TInvYLTJB SET ItemCode = ISNULL(ItemCode,'') + 'Z' WHERE DataType > 0 AND DataType < 1\r\n"
                           "DECLARE @iCount integer\r\nSELECT @iCount = COUNT(*) FROM #TInvYLTJB\r\nIF ISNULL(@iCount,0) > 0\r\n"
                           "INSERT INTO #TInvYLTJB(RowID, DataType, ItemCode, %1 )\r\nSELECT NewID(), 1000, 'ZZZZZZZZ-', %2\r\n"
                           "FROM #TInvYLTJBSource\r\n")
                .arg(sums.join(QStringLiteral(", ")), sumList.join(u','));
    // Needs the total row in place, as @TotalValue is read from it. The fixture totals are 120, 50
    // and 30, together 200, so part 10 gets 120 / 200 * 100 = 60 percent and an average of 120 /
    // 12 = 10. The CASEs yield NULL instead of dividing by zero.
    text += QStringLiteral(
        "DECLARE @TotalValue numeric(19, 6) \r\n"
        "SELECT @TotalValue = ItTotal FROM #TInvYLTJB WHERE DataType = 1000\r\n"
        "UPDATE #TInvYLTJB SET\r\n"
        "  ValuePercent = CASE ISNULL(@TotalValue,0) WHEN 0 THEN NULL ELSE ROUND(ItTotal / @TotalValue * 100,4) END,\r\n"
        "  AvgPrice = CASE ISNULL(Qty,0) WHEN 0 THEN NULL ELSE ROUND(ItTotal / Qty,2) END \r\n"
        "WHERE ISNULL(ItTotal,0) <> 0\r\n"
        "UPDATE #TInvYLTJB SET PartDesc = '累计' WHERE DataType = 1000 \r\n");
    // Turns zero sums into NULL on part rows and the total row alike, so afterwards a zero sum and
    // a missing one look the same.
    for (const QString& s : sums)
        text += QStringLiteral("UPDATE #TInvYLTJB SET %1 = NULL WHERE ISNULL(%1,0) = 0\r\n").arg(s);

    return text;
}

} // namespace platform::sql::fixture
