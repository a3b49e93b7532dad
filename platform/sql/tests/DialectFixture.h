#pragma once
// A small account-set schema for the dialect tests: known to the rewriter
// through an in-memory TypeLookup, and creatable on a real database from
// the same T-SQL column list.

#include "platform/sql/Connection.h"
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
    if (v.IsEmpty())
        return QStringLiteral("NULL");
    switch (v.Type()) {
    case VariantType::DateTime:
        return StoredDateText(v.ToDateTime());
    case VariantType::Boolean:
        return v.ToBool() ? QStringLiteral("1") : QStringLiteral("0");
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
    while (q.Next()) {
        QStringList cells;
        for (int i = 0; i < q.ColumnCount(); ++i)
            cells.append(CellText(q.Value(i)));
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// Texts as std::string, so that failures print them readably.
inline std::string S(const QString& s) { return s.toStdString(); }
inline std::vector<std::string> S(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}

class MemoryTypes : public TypeLookup {
public:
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
            ColumnType c = SqlRewriter::TypeOfName(type);
            c.table = table;
            c.column = name;
            t.columns.append(c);
            t.ddl.append(name + u' ' + type);
        }
        m_tables.insert(table.toLower(), t);
        m_order.append(table);
    }

    const Table* Find(QStringView table) const
    {
        const auto it = m_tables.constFind(table.toString().toLower());
        return it == m_tables.cend() ? nullptr : &*it;
    }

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

    std::optional<ColumnType> FindColumn(const QStringList& tables, QStringView column) const override
    {
        std::optional<ColumnType> found;
        for (const QString& t : tables) {
            if (auto c = Column(t, column)) {
                if (found)
                    return std::nullopt;
                found = c;
            }
        }
        return found;
    }

    std::optional<QString> TableName(QStringView table) const override
    {
        if (const Table* t = Find(table))
            return t->name;
        return std::nullopt;
    }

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
        for (const QString& name : m_order) {
            const Table& t = m_tables[name.toLower()];
            out.append(QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, t.ddl.join(QStringLiteral(", "))));
        }
        return out;
    }

private:
    QHash<QString, Table> m_tables;
    QStringList m_order;
};

// The tables the rewrite table and the run tests use.
inline std::shared_ptr<MemoryTypes> FixtureTypes()
{
    auto t = std::make_shared<MemoryTypes>();
    const QString code = QStringLiteral("nvarchar(20)");
    const QString money = QStringLiteral("numeric(19, 6)");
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
    std::vector<std::pair<QString, QString>> lines = {
        {"DocEntry", "int"}, {"PartID", "int"}, {"FTCode", "nvarchar(8)"}, {"WHCode", "nvarchar(8)"},
        {"PackQty", money}, {"PackUM", "nvarchar(8)"}, {"Qty", money}, {"UMCode", "nvarchar(8)"}, {"ItTotal", money}};
    for (int i = 0; i < 10; ++i)
        lines.push_back({QStringLiteral("Factor%1").arg(i), money});
    for (int i = 0; i < 10; ++i)
        lines.push_back({QStringLiteral("DefProp%1").arg(i), QStringLiteral("nvarchar(60)")});
    t->Add(QStringLiteral("T0352620"), lines);
    t->Add(QStringLiteral("T0101010"), {{"PartID", "int"}, {"PartCode", code}, {"PartDesc", "nvarchar(60)"},
                                        {"MCID", "int"}, {"UMCode", "nvarchar(8)"}, {"CuxUM", "nvarchar(8)"},
                                        {"DynamicUM", "bit"}});
    t->Add(QStringLiteral("T0101001"), {{"MCID", "int"}, {"MCCode", code}, {"MCName", "nvarchar(60)"}});
    t->Add(QStringLiteral("T0100045"), {{"UMCode", "nvarchar(8)"}, {"UMName", "nvarchar(20)"}});
    t->Add(QStringLiteral("T0100030"), {{"FTCode", "nvarchar(8)"}, {"WHCode", "nvarchar(8)"}, {"WHName", "nvarchar(60)"}});
    t->Add(QStringLiteral("T0100020"), {{"DeptID", "int"}, {"DeptCode", code}, {"DeptName", "nvarchar(60)"}});
    return t;
}

// Rows of the fixture tables, as a T-SQL batch.
inline QString FixtureRows()
{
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

} // namespace platform::sql::fixture
