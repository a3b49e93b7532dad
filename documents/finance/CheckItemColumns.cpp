/*
 * Edits, checks and numbers an in-memory list of column definitions. InsertColumn and DeleteColumn
 * share Renumber, which keeps rowID equal to the list position plus one. A negative numID or an
 * empty fieldName marks a column as unsaved, and CanDeleteColumn and PinnedType decide by these.
 * Run CheckColumns before NumberColumnsForSave, which does not test the pool limits itself.
 */
#include "documents/finance/CheckItemColumns.h"

#include <algorithm>
#include <array>
#include <map>

namespace finance {

namespace {

bool IsFixedName(const QString& name)
{
    return name == u"DacvCode" || name == u"DacvName" || name == u"DacvLevel" || name == u"DacvDC";
}

struct Pool {
    char type;
    const char* prefix;
    int limit;
    const char* message;
};

// In the order the limits are checked.
const std::array<Pool, 5> kPools{{
    {'S', "DacvSField", 20, "辅助核算项最多只能定义20个文本列！"},
    {'B', "DacvBField", 6, "辅助核算项最多只能定义6个逻辑列！"},
    {'I', "DacvIField", 6, "辅助核算项最多只能定义6个整数列！"},
    {'F', "DacvFField", 9, "辅助核算项最多只能定义9个实数列！"},
    {'D', "DacvDField", 9, "辅助核算项最多只能定义9个日期列！"},
}};

// Reduces the type text to one upper-case letter, so " s" and "S" count alike. A blank type gives
// '\0', which matches no entry of kPools.
char TypeLetter(const CheckItemColumn& c)
{
    const QString t = c.fieldType.trimmed();
    return t.isEmpty() ? '\0' : char(t.at(0).toUpper().toLatin1());
}

// Columns per pool type, the fixed text columns not counted.
std::map<char, int> PoolCounts(const QList<CheckItemColumn>& columns)
{
    std::map<char, int> counts;
    for (const CheckItemColumn& c : columns) {
        const char type = TypeLetter(c);
        // Fixed columns use up no pool place: DacvCode, DacvName, DacvLevel and two other S
        // columns count as 2.
        if (type == 'S' && IsFixedName(c.fieldName))
            continue;
        ++counts[type];
    }
    return counts;
}

// Runs after the list has changed; followDelta is the old row number minus the new one. A display
// number equal to the old row number moves with the row, another one stays. Inserting at 2 into
// display numbers 1, 2, 7 makes the old second row number 3, while the old third row becomes row 4
// and keeps 7.
void Renumber(QList<CheckItemColumn>& columns, int from, int followDelta)
{
    for (int i = from; i < columns.size(); ++i) {
        const int recNo = i + 1;
        if (columns[i].fieldIndex == recNo + followDelta)
            columns[i].fieldIndex = recNo;
        columns[i].rowID = recNo;
    }
}

} // namespace

QString ProposedTypeCode(int typeCount)
{
    // Three is the minimum width: 7 types give "008", 999 types give "1000".
    return QStringLiteral("%1").arg(typeCount + 1, 3, 10, QLatin1Char('0'));
}

QList<CheckItemColumn> FixedColumns(int aCheckID)
{
    struct Fixed {
        const char* name;
        const char* desc;
        int length;
        int width;
    };
    static const std::array<Fixed, 3> fixed{{{"DacvCode", "项目编号", 20, 90},
                                             {"DacvName", "项目名称", 129, 320},
                                             {"DacvLevel", "项目分类", 50, 260}}};
    QList<CheckItemColumn> columns;
    for (int i = 0; i < int(fixed.size()); ++i) {
        CheckItemColumn c;
        c.aCheckID = aCheckID;
        // A positive numID makes CanDeleteColumn refuse these columns even before the first save.
        c.rowID = c.numID = c.fieldIndex = i + 1;
        c.fieldName = QLatin1String(fixed[i].name);
        c.fieldDesc = QString::fromUtf8(fixed[i].desc);
        c.fieldType = QStringLiteral("S");
        c.fieldLength = fixed[i].length;
        c.fieldWidth = fixed[i].width;
        c.isEnter = c.isShow = true;
        columns.append(c);
    }
    return columns;
}

CheckItemColumn NewColumn(int aCheckID, int recNo)
{
    CheckItemColumn c;
    c.aCheckID = aCheckID;
    c.rowID = recNo;
    c.fieldIndex = recNo;
    return c;
}

void AppendColumn(QList<CheckItemColumn>& columns, int aCheckID)
{
    columns.append(NewColumn(aCheckID, int(columns.size()) + 1));
}

void InsertColumn(QList<CheckItemColumn>& columns, int aCheckID, int recNo)
{
    recNo = std::clamp(recNo, 1, int(columns.size()) + 1);
    columns.insert(recNo - 1, NewColumn(aCheckID, recNo));
    Renumber(columns, recNo, -1);
}

bool CanDeleteColumn(const QList<CheckItemColumn>& columns, int index)
{
    return index >= 0 && index < columns.size() && columns[index].numID < 0;
}

void DeleteColumn(QList<CheckItemColumn>& columns, int recNo)
{
    // recNo counts from 1, while CanDeleteColumn takes an index from 0. Its test is not repeated
    // here, so the caller makes it first.
    if (recNo < 1 || recNo > columns.size())
        return;
    columns.removeAt(recNo - 1);
    Renumber(columns, recNo - 1, 1);
}

QString PinnedType(const CheckItemColumn& column, const QString& newType)
{
    if (IsFixedName(column.fieldName))
        return QStringLiteral("S");
    if (column.fieldName.size() >= 5)
        return column.fieldName.mid(4, 1);
    return newType;
}

std::optional<ColumnProblem> CheckColumns(const QList<CheckItemColumn>& columns)
{
    // Sorts positions, not columns, because ColumnProblem must report the index in the caller's
    // order. The first problem in display order wins.
    QList<int> order(columns.size());
    for (int i = 0; i < columns.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return columns[a].fieldIndex < columns[b].fieldIndex; });
    for (int i : order) {
        const CheckItemColumn& c = columns[i];
        if (c.fieldDesc.trimmed().isEmpty())
            return ColumnProblem{i, QStringLiteral("必须指定列名称！")};
        if (c.fieldType.trimmed().isEmpty())
            return ColumnProblem{i, QStringLiteral("必须指定列类型！")};
        if (c.fieldLength <= 0)
            return ColumnProblem{i, QStringLiteral("必须指定列长度！")};
        if (c.fieldIndex <= 0)
            return ColumnProblem{i, QStringLiteral("必须指定显示列号！")};
        if (c.fieldWidth <= 0)
            return ColumnProblem{i, QStringLiteral("必须指定显示宽度！")};
    }
    const std::map<char, int> counts = PoolCounts(columns);
    for (const Pool& pool : kPools) {
        const auto it = counts.find(pool.type);
        if (it != counts.end() && it->second > pool.limit)
            return ColumnProblem{-1, QString::fromUtf8(pool.message)};
    }
    return std::nullopt;
}

void NumberColumnsForSave(QList<CheckItemColumn>& columns, int aCheckID)
{
    std::map<char, int> counts = PoolCounts(columns);
    std::stable_sort(columns.begin(), columns.end(), [](const CheckItemColumn& a, const CheckItemColumn& b) {
        if (a.aCheckID != b.aCheckID)
            return a.aCheckID < b.aCheckID;
        if (a.fieldIndex != b.fieldIndex)
            return a.fieldIndex < b.fieldIndex;
        if (a.rowID != b.rowID)
            return a.rowID < b.rowID;
        return a.fieldDesc < b.fieldDesc;
    });
    int n = int(columns.size());
    for (int i = int(columns.size()) - 1; i >= 0; --i, --n) {
        CheckItemColumn& c = columns[i];
        c.aCheckID = aCheckID;
        c.rowID = c.numID = c.fieldIndex = n;
        // A named column keeps its physical column, since its values live there; only its numbers
        // change.
        if (!c.fieldName.isEmpty())
            continue;
        const char type = TypeLetter(c);
        for (const Pool& pool : kPools)
            if (pool.type == type) {
                // Counts down from the pool's total, named and new columns together. With
                // DacvSField1 taken and two new S columns the count is 3, so the later one becomes
                // DacvSField3 and the earlier DacvSField2. The names are free as long as the named
                // columns hold the lowest numbers of their pool.
                c.fieldName = QLatin1String(pool.prefix) + QString::number(counts[type]--);
                break;
            }
    }
}

} // namespace finance
