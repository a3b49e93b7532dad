// The access condition's text and description from the builder's rows: one
// table of rows over a small structure, each with the exact text expected
// or the row it names as invalid.

#include "controls/AccessCondition.h"

#include "platform/data/DataPacket.h"

#include <gtest/gtest.h>

using namespace AccessCondition;

namespace {

// The number is the column's type code and decides how a value is written: the cases expect EmpID
// (3) bare and DeptCode (1) in quotes. MakerID has an empty caption, so its description has to
// fall back to the field name. Secret is left out on purpose, for the error about an unknown
// field.
const QHash<QString, Column> Structure{
    {"EmpID", {3, "职员"}},       {"DeptCode", {1, "部门代码"}}, {"Memo", {24, "备注"}},   {"Closed", {5, "关闭"}},
    {"Total", {7, "金额"}},       {"DocDate", {11, "日期"}},     {"MakerID", {35, ""}},    {"DocDay", {9, "单据日"}},
};

TEST(AccessCondition, RowsComposeTheExactTextAndDescription)
{
    struct Case {
        const char* what;
        QList<Row> rows;
        const char* where;
        const char* description;   // or the error
    };
    // A parameter may be typed as code or Chinese name, with or without brackets; the condition
    // always gets the code and the description the Chinese name. So 职员ID becomes [#EMPID#] in one
    // and [#职员ID#] in the other. LLike puts the % after the value ('01%') and RLike before it
    // ('%01'), but on the wide text column LLike gives '%x%'. A row lacking field, relation or
    // value is skipped, and " 7 " is trimmed to 7.
    const Case cases[] = {
        {"integer parameter by its Chinese name, bare after one blank", {{"EmpID", "=", "职员ID"}},
         "EmpID = [#EMPID#]", "（职员 等于 [#职员ID#]）"},
        {"text parameter without brackets, any case, quoted after two blanks", {{"DeptCode", "=", "#deptcode#"}},
         "DeptCode =  '[#DEPTCODE#]'", "（部门代码 等于 [#部门号#]）"},
        {"bracketed Chinese name", {{"DeptCode", "<>", "[#部门号#]"}}, "DeptCode <>  '[#DEPTCODE#]'",
         "（部门代码 不等于 [#部门号#]）"},
        {"token as written", {{"EmpID", ">=", "[#EMPID#]"}}, "EmpID >= [#EMPID#]", "（职员 大于等于 [#职员ID#]）"},
        {"LLike on text", {{"DeptCode", "LLike", "01"}}, "DeptCode Like  '01%'", "（部门代码 左包含 01）"},
        {"RLike on text", {{"DeptCode", "rlike", "01"}}, "DeptCode Like  '%01'", "（部门代码 右包含 01）"},
        {"LLike on wide text: both sides", {{"Memo", "LLike", "x"}}, "Memo Like  '%x%'", "（备注 左包含 x）"},
        {"Like on an integer compares text", {{"EmpID", "Like", "5"}}, "CAST(EmpID AS nvarchar(100)) Like  '%5%'",
         "（职员 包含 5）"},
        {"booleans y/t/n/f", {{"Closed", "=", "yes"}, {"Closed", "<>", "False"}, {"Closed", "=", "是"}},
         "Closed = 1 AND Closed <> 0 AND Closed = 1", "（关闭 等于 yes） 并且 （关闭 不等于 False） 并且 （关闭 等于 是）"},
        {"a quote is doubled", {{"DeptCode", "=", "a'b"}}, "DeptCode =  'a''b'", "（部门代码 等于 a'b）"},
        {"incomplete rows take no part", {{"DeptCode", "=", "  "}, {"", "=", "1"}, {"EmpID", "", "1"}, {"EmpID", "<", " 7 "}},
         "EmpID < 7", "（职员 小于 7）"},
        {"GUID field without a catalogue caption", {{"MakerID", "=", "[#USERID#]"}}, "MakerID =  '[#USERID#]'",
         "（MakerID 等于 [#用户ID#]）"},
        {"currency", {{"Total", ">", "100.5"}}, "Total > 100.5", "（金额 大于 100.5）"},
        {"date-time", {{"DocDate", ">=", "2026-01-31"}}, "DocDate >=  '2026-01-31'", "（日期 大于等于 2026-01-31）"},
        {"date unchecked", {{"DocDay", "=", "any"}}, "DocDay =  'any'", "（单据日 等于 any）"},
        {"no complete row", {{"EmpID", "=", ""}}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = Compose(c.rows, Structure);
        // Holds for the case without a complete row as well: an empty condition is a valid result,
        // not an error.
        EXPECT_EQ(r.error, QString());
        EXPECT_EQ(r.where, QString::fromUtf8(c.where));
        EXPECT_EQ(r.description, QString::fromUtf8(c.description));
    }
    // Rows are counted from 1, so a bad second row is named as row 2 although the first is fine. A
    // value has to be a number as a whole, which rules out "1 OR 1=1", and "nan" is refused even
    // though common number parsers take it.
    const std::pair<QList<Row>, const char*> invalid[] = {
        {{{"EmpID", "=", "1"}, {"EmpID", "=", "1 OR 1=1"}}, "第 2 行筛选值为无效整数。"},
        {{{"Closed", "=", "maybe"}}, "第 1 行筛选值为无效布尔值。"},
        {{{"Total", "=", "nan"}}, "第 1 行筛选值为无效浮点数。"},
        {{{"DocDate", "=", "soon"}}, "第 1 行筛选值为无效日期数据。"},
        {{{"Secret", "=", "1"}}, "第 1 行控制项“Secret”不是数据对象的字段。"},
        {{{"EmpID", "= 1 OR", "1"}}, "第 1 行控制关系“= 1 OR”无效。"},
    };
    for (const auto& [rows, error] : invalid) {
        SCOPED_TRACE(error);
        EXPECT_EQ(Compose(rows, Structure).error, QString::fromUtf8(error));
    }
}

TEST(AccessCondition, TheStoredRowsAreReadFromTheirPacket)
{
    platform::DataPacket packet;
    for (const char* name : {"ColIndex", "FieldName", "IFValue", "Value"}) {
        platform::FieldDesc f;
        f.name = QString::fromLatin1(name);
        // ColIndex is the only name that starts with C, so it alone becomes an integer field.
        f.type = name[0] == 'C' ? platform::FieldType::Integer : platform::FieldType::String;
        f.size = 512;
        packet.fields.append(f);
    }
    platform::PacketRow row;
    // The values follow the order of the names above: index, field, relation, value.
    row.SetValues({platform::Variant(1), platform::Variant("EmpID"), platform::Variant("="), platform::Variant("职员ID")});
    packet.rows.push_back(row);
    const auto rows = RowsOfPacket(QString::fromUtf8(platform::EncodeXmlPacket(packet)));
    // An assertion, because the result is dereferenced on the next lines.
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(Compose(*rows, Structure).where, QStringLiteral("EmpID = [#EMPID#]"));
    // Unreadable text gives no result at all, whereas an empty one gives a result with no rows, so
    // a caller can tell the two apart.
    EXPECT_FALSE(RowsOfPacket(QStringLiteral("<not a packet")));
    EXPECT_TRUE(RowsOfPacket(QString())->isEmpty());
}

} // namespace
