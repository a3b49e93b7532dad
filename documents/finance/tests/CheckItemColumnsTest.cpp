// Column definitions of a check-item type: pool columns, limits, insert and
// delete renumbering, type pinning.

#include "documents/finance/CheckItemColumns.h"

#include <gtest/gtest.h>

#include <functional>

using namespace finance;

namespace {

QStringList Names(const QList<CheckItemColumn>& columns)
{
    QStringList names;
    for (const CheckItemColumn& c : columns)
        names.append(c.fieldName);
    return names;
}

// "rowID:fieldIndex desc" per column.
QStringList Numbers(const QList<CheckItemColumn>& columns)
{
    QStringList numbers;
    for (const CheckItemColumn& c : columns)
        numbers.append(QStringLiteral("%1:%2 %3").arg(c.rowID).arg(c.fieldIndex).arg(c.fieldDesc));
    return numbers;
}

// A column as if already stored: the fieldName sets it apart from a bare NewColumn, since it pins
// the type and uses up that pool name.
CheckItemColumn Saved(const char* name, const char* desc, int at)
{
    CheckItemColumn c = NewColumn(5, at);
    c.fieldName = QLatin1String(name);
    c.fieldDesc = QString::fromUtf8(desc);
    c.numID = at;
    return c;
}

TEST(CheckItemColumns, ANewTypeSavedAloneHasTheThreeFixedColumns)
{
    // The type has no id yet, so -1 is passed until NumberColumnsForSave stamps 12 on the columns,
    // as aCheckID shows below.
    QList<CheckItemColumn> columns = FixedColumns(-1);
    EXPECT_FALSE(CheckColumns(columns));
    NumberColumnsForSave(columns, 12);
    EXPECT_EQ(Names(columns), (QStringList{"DacvCode", "DacvName", "DacvLevel"}));
    EXPECT_EQ(Numbers(columns), (QStringList{"1:1 项目编号", "2:2 项目名称", "3:3 项目分类"}));
    EXPECT_EQ(columns[1].fieldLength, 129);
    EXPECT_EQ(columns[2].aCheckID, 12);
    // An argument of 1 gives "002": one higher, padded to three digits.
    EXPECT_EQ(ProposedTypeCode(1), QStringLiteral("002"));
}

TEST(CheckItemColumns, NewColumnsTakeTheNextPoolColumnsInDisplayOrder)
{
    QList<CheckItemColumn> columns = FixedColumns(5);
    columns.append(Saved("DacvSField1", "甲", 4));
    columns.append(Saved("DacvSField2", "乙", 5));
    // The saved columns hold DacvSField1 and 2, so the first two appended ones, text unless told
    // otherwise, get 3 and 4.
    AppendColumn(columns, 5);
    columns.last().fieldDesc = QStringLiteral("丙");
    AppendColumn(columns, 5);
    columns.last().fieldDesc = QStringLiteral("丁");
    AppendColumn(columns, 5);
    columns.last().fieldDesc = QStringLiteral("日期");
    // The type has to be set before NumberColumnsForSave, which picks the pool by it: as a date
    // this column gets DacvDField1, not DacvSField5.
    columns.last().fieldType = QStringLiteral("D");
    NumberColumnsForSave(columns, 5);
    EXPECT_EQ(Names(columns).mid(3),
              (QStringList{"DacvSField1", "DacvSField2", "DacvSField3", "DacvSField4", "DacvDField1"}));
    EXPECT_EQ(columns.last().numID, 8);
}

TEST(CheckItemColumns, InsertAndDeleteRenumber)
{
    QList<CheckItemColumn> columns = FixedColumns(5);
    // The position counts from 1, so the new column lands at index 1, and the two below it move to
    // rows 3 and 4 along with their display numbers.
    InsertColumn(columns, 5, 2);
    columns[1].fieldDesc = QStringLiteral("新");
    EXPECT_EQ(Numbers(columns), (QStringList{"1:1 项目编号", "2:2 新", "3:3 项目名称", "4:4 项目分类"}));
    // A display number that did not follow its row stays.
    columns[3].fieldIndex = 9;
    // fieldIndex follows a move only while it equals rowID: this insert takes 4:9 to 5:9, but 3:3
    // to 4:4.
    InsertColumn(columns, 5, 1);
    EXPECT_EQ(Numbers(columns), (QStringList{"1:1 ", "2:2 项目编号", "3:3 新", "4:4 项目名称", "5:9 项目分类"}));
    // CanDeleteColumn takes an index from 0, DeleteColumn a row from 1: index 0 here and row 1
    // below are both the blank column just inserted.
    EXPECT_TRUE(CanDeleteColumn(columns, 0));
    EXPECT_FALSE(CanDeleteColumn(columns, 1));   // saved
    DeleteColumn(columns, 1);
    EXPECT_EQ(Numbers(columns), (QStringList{"1:1 项目编号", "2:2 新", "3:3 项目名称", "4:9 项目分类"}));
}

TEST(CheckItemColumns, TypesArePinnedToTheirPhysicalColumns)
{
    EXPECT_EQ(PinnedType(Saved("DacvSField2", "x", 4), QStringLiteral("D")), QStringLiteral("S"));
    EXPECT_EQ(PinnedType(Saved("DacvIField1", "x", 4), QStringLiteral("S")), QStringLiteral("I"));
    // DacvDC starts like the date pool's DacvDField names yet is text, so the prefix DacvD alone
    // can't decide the type.
    EXPECT_EQ(PinnedType(Saved("DacvDC", "x", 4), QStringLiteral("B")), QStringLiteral("S"));
    // Without a fieldName there is nothing to pin to, and the requested type stands.
    EXPECT_EQ(PinnedType(NewColumn(5, 4), QStringLiteral("D")), QStringLiteral("D"));
}

TEST(CheckItemColumns, ChecksAndLimits)
{
    struct Case {
        const char* name;
        std::function<void(QList<CheckItemColumn>&)> change;
        // Index from 0 of the column at fault, or -1 when the list as a whole breaks a limit; the
        // -2 of the passing case is never compared.
        int index;
        const char* message;
    };
    const auto add = [](QList<CheckItemColumn>& c, const char* type, int count) {
        for (int i = 0; i < count; ++i) {
            AppendColumn(c, 5);
            c.last().fieldDesc = QStringLiteral("列");
            c.last().fieldType = QLatin1String(type);
        }
    };
    // The three fixed text columns don't count towards the 20, so 23 in all still pass. The cases
    // that add a single column expect 3, the index right after the fixed ones.
    const std::vector<Case> cases{
        {"20 text columns", [&](auto& c) { add(c, "S", 20); }, -2, nullptr},
        {"21 text columns", [&](auto& c) { add(c, "S", 21); }, -1, "辅助核算项最多只能定义20个文本列！"},
        {"7 logical", [&](auto& c) { add(c, "B", 7); }, -1, "辅助核算项最多只能定义6个逻辑列！"},
        {"7 integer", [&](auto& c) { add(c, "I", 7); }, -1, "辅助核算项最多只能定义6个整数列！"},
        {"10 real", [&](auto& c) { add(c, "F", 10); }, -1, "辅助核算项最多只能定义9个实数列！"},
        {"10 date", [&](auto& c) { add(c, "D", 10); }, -1, "辅助核算项最多只能定义9个日期列！"},
        {"no caption", [&](auto& c) { add(c, "S", 1); c.last().fieldDesc = QStringLiteral(" "); }, 3, "必须指定列名称！"},
        {"no type", [&](auto& c) { add(c, "S", 1); c.last().fieldType.clear(); }, 3, "必须指定列类型！"},
        {"no length", [&](auto& c) { add(c, "S", 1); c.last().fieldLength = 0; }, 3, "必须指定列长度！"},
        {"no display number", [&](auto& c) { add(c, "S", 1); c.last().fieldIndex = 0; }, 3, "必须指定显示列号！"},
        {"no width", [&](auto& c) { add(c, "S", 1); c.last().fieldWidth = -1; }, 3, "必须指定显示宽度！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<CheckItemColumn> columns = FixedColumns(5);
        c.change(columns);
        const auto problem = CheckColumns(columns);
        if (!c.message) {
            EXPECT_FALSE(problem);
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->message, QString::fromUtf8(c.message));
        EXPECT_EQ(problem->index, c.index);
    }
}

} // namespace
