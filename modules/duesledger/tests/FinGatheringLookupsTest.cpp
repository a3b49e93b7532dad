// The look-up cells of the settlement lines, both backends, as one table:
// a typed text with one match fills the line and answers the code, two
// open the cell's picker with the text and the condition (the row picked
// is taken), none gives the cell's message and changes nothing; items are
// found by EAN code, search key and SWWData; a quote is matched literally;
// an empty text clears. The check-item columns read their class from the
// line account's format and refuse a column the account does not keep.

#include "modules/duesledger/tests/ReceiptFixture.h"

#include "framework/common/pickers/SelListForm.h"
#include "platform/core/Errors.h"

#include <QLineEdit>

using namespace receipttest;
using billtest::Warnings;
using Cell = TFinGatheringDM::LineCell;

namespace {

class Lookups : public Receipt {
protected:
    void SetUp() override
    {
        Receipt::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* sql : {
                 "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, LastPurDate) VALUES "
                 "(1, 'S001', '东方供应', '2026-01-02'), (2, 'S002', '东方二厂', '2026-01-01'), (3, 'S003', 'O''Neil 五金', NULL)",
                 "INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES (1, 'D01', '销售部'), (2, 'D02', '市场部')",
                 "INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (1, 'E01', '张三'), (2, 'E02', '张四')",
                 "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, '01', 'W01', '成品库')",
                 "INSERT INTO T0101010 (PartID, PartCode, PartDesc, EANCode, SearchKey, SWWData, LastDate) VALUES "
                 "(1, 'P001', '螺丝', '6901234', 'LS', 'SW-1', '2026-01-01'), (2, 'P002', '螺母', NULL, NULL, NULL, '2026-01-02')",
                 "INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvLevels, DacvLevelCode, "
                 "PDacvLevelCode) VALUES (30, 12, '01', '项目', 1, '12.01.', NULL)",
                 "INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName, DacvLevel, DacvDC) VALUES "
                 "(5, 12, 'K01', '项目甲', 30, 'D'), (6, 12, 'K02', '项目''乙', 30, 'D'), (7, 13, 'K01', '别类', 30, 'D')",
             })
            Execute(sql);
    }
    // A receipt of C001 with one manual receivable line, current.
    TTestGatheringDM& WithLine()
    {
        TTestGatheringDM& dm = NewReceipt();
        TypeCustomer(dm, "C001");
        ToEntryRow(dm);
        dm.ItCaseEntered(QStringLiteral("应收款"));
        dm.cdsItem.SetRecNo(1);
        return dm;
    }
};

// The picker of a typed text with several matches: its search box and
// filter are recorded, and the row whose code is `take` is chosen (none:
// the picker is left).
struct PickerStep {
    PickerStep(QString name, const char* code, QString row) : dialog(std::move(name)), codeField(code), take(std::move(row)) {}
    QString dialog;
    const char* codeField;
    QString take;
    QString searched, filter;
    std::unique_ptr<tallytest::ModalSteps> steps;
    void Arm()
    {
        steps = std::make_unique<tallytest::ModalSteps>(std::initializer_list<tallytest::ModalSteps::Step>{
            {dialog, [this](QDialog& d) {
                 auto& picker = static_cast<TSelListForm&>(d);
                 searched = picker.edValue->text();
                 filter = picker.WhereText;
                 if (take.isEmpty()) {
                     picker.reject();
                     return;
                 }
                 ASSERT_TRUE(picker.cdsData->Locate(QLatin1String(codeField), Variant(take)));
                 picker.accept();
             }}});
    }
};

} // namespace

TEST_P(Lookups, TypedCellsAsOneTable)
{
    struct Case {
        Cell cell;
        const char* typed;
        const char* error;     // the cell's message, else ""
        const char* fields;    // the line's three fields afterwards
        const char* picker;    // the picker opened, else ""
        const char* take;      // the code picked there
    };
    const Case cases[] = {
        {Cell::Customer, "C002", "", "CustomerID=2 CustCode=C002 CustName=华南商行", "", ""},
        {Cell::Supplier, "S001", "", "SupplierID=1 SuppCode=S001 SuppName=东方供应", "", ""},
        {Cell::Supplier, "东方", "", "SupplierID=2 SuppCode=S002 SuppName=东方二厂", "SelSupplierForm", "S002"},
        {Cell::Supplier, "O'Neil", "", "SupplierID=3 SuppCode=S003 SuppName=O'Neil 五金", "", ""},
        {Cell::Supplier, "zz", "输入供应商代码错误。", "SupplierID=3 SuppCode=S003 SuppName=O'Neil 五金", "", ""},
        {Cell::Supplier, "", "", "SupplierID= SuppCode= SuppName=", "", ""},
        {Cell::Dept, "销售", "", "DeptID=1 DeptCode=D01 DeptName=销售部", "", ""},
        {Cell::Dept, "zz", "未找到指定部门编号记录！", "DeptID=1 DeptCode=D01 DeptName=销售部", "", ""},
        {Cell::Employee, "E0", "", "EmpID=2 EmpCode=E02 EmpName=张四", "SelEmployeeForm", "E02"},
        {Cell::Employee, "张", "", "EmpID=2 EmpCode=E02 EmpName=张四", "SelEmployeeForm", ""},
        {Cell::Warehouse, "成品", "", "FTCode=01 WHCode=W01 WHName=成品库", "", ""},
        {Cell::Warehouse, "zz", "未找到指定仓库号记录！", "FTCode=01 WHCode=W01 WHName=成品库", "", ""},
        {Cell::Item, "6901234", "", "PartID=1 ItPartCode=P001 ItPartDesc=螺丝", "", ""},
        {Cell::Item, "", "", "PartID= ItPartCode= ItPartDesc=", "", ""},
        {Cell::Item, "LS", "", "PartID=1 ItPartCode=P001 ItPartDesc=螺丝", "", ""},
        {Cell::Item, "SW-1", "", "PartID=1 ItPartCode=P001 ItPartDesc=螺丝", "", ""},
        {Cell::Item, "P00", "", "PartID=2 ItPartCode=P002 ItPartDesc=螺母", "SelPartForm", "P002"},
        {Cell::Item, "zz", "未找到指定存货编码记录！", "PartID=2 ItPartCode=P002 ItPartDesc=螺母", "", ""},
    };
    static const char* const fieldsOf[][3] = {{"CustomerID", "CustCode", "CustName"},
                                              {"SupplierID", "SuppCode", "SuppName"},
                                              {"DeptID", "DeptCode", "DeptName"},
                                              {"EmpID", "EmpCode", "EmpName"},
                                              {"FTCode", "WHCode", "WHName"},
                                              {"PartID", "ItPartCode", "ItPartDesc"}};
    Warnings w;
    TTestGatheringDM& dm = WithLine();
    for (const Case& c : cases) {
        const std::string label = std::string(c.typed) + " in cell " + std::to_string(int(c.cell));
        static const char* const pickedCode[] = {"CustCode", "SuppCode", "DeptCode", "EmpCode", "WHCode", "PartCode"};
        PickerStep step{QLatin1String(c.picker), pickedCode[int(c.cell)], QString::fromUtf8(c.take)};
        if (*c.picker)
            step.Arm();
        Variant value = *c.typed ? Variant(QString::fromUtf8(c.typed)) : Variant::Null();
        QString text;
        bool error = false;
        dm.cdsItem.SetRecNo(1);
        dm.LineCellEntered(c.cell, value, text, error);
        EXPECT_EQ(error ? text : QString(), QString::fromUtf8(c.error)) << label;
        const char* const* f = fieldsOf[int(c.cell)];
        EXPECT_EQ(Line(dm, 1, {f[0], f[1], f[2]}), QString::fromUtf8(c.fields)) << label;
        if (*c.picker) {
            EXPECT_TRUE(step.steps->Finished()) << label;
            EXPECT_EQ(step.searched, QString::fromUtf8(c.typed)) << label;
            EXPECT_TRUE(step.filter.contains(QString::fromUtf8(c.typed))) << step.filter.toStdString();
        }
        // The value answered: the code taken, empty when the picker was left.
        if (!error && *c.typed) {
            EXPECT_EQ(value.IsEmpty() ? QString() : value.ToString(), *c.take || !*c.picker ? F(dm.cdsItem, f[1]) : QString())
                << label;
        }
    }
    EXPECT_TRUE(w.texts.isEmpty()) << w.texts.join(u'\n').toStdString();
}

// A line customer typed: the customer's bank, receivable account and debt
// and the explanation come with it; a blank text clears the customer only.
TEST_P(Lookups, LineCustomerFillsAndClears)
{
    TTestGatheringDM& dm = WithLine();
    Variant value(QStringLiteral("C002"));
    QString text;
    bool error = false;
    dm.LinePartnerCodeEntered(value, text, error);
    ASSERT_FALSE(error) << text.toStdString();
    EXPECT_EQ(value.ToString(), QStringLiteral("C002"));
    EXPECT_EQ(Line(dm, 1, {"CustomerID", "CustCode", "CustName", "ItAcctID", "ItCustBalance", "ItExplanation"}),
              QStringLiteral("CustomerID=2 CustCode=C002 CustName=华南商行 ItAcctID=2 ItCustBalance=70 ItExplanation=收华南货款"));
    value = Variant::Null();
    dm.LinePartnerCodeEntered(value, text, error);
    EXPECT_EQ(Line(dm, 1, {"CustomerID", "CustCode", "ItBank", "ItCustBalance", "ItAcctID", "ItExplanation"}),
              QStringLiteral("CustomerID= CustCode= ItBank= ItCustBalance= ItAcctID=2 ItExplanation=收华南货款"));
}

// The class of a check-item column comes from the account's format; a
// column the account does not keep, or no check-item column at all, is
// refused and changes nothing; a typed code is looked up in that class.
TEST_P(Lookups, CheckItemColumns)
{
    const struct {
        const char* column;
        const char* format;
        int checkClass;   // -2: refused
    } classes[] = {
        {"DefRef3Name", "DR3:Y=12;", 12},   {"DefRef3Name", "[C:Y][DR3:Y=12]", 12}, {"DefRef3Name", "[DR3:Y=]", -1},
        {"DefRef1Name", "[DR1:N=7", 7},    {"DefRef2Name", "[DR3:Y=12;]", -2},     {"ItTotal", "[DR3:Y=12;]", -2},
    };
    for (const auto& c : classes) {
        try {
            EXPECT_EQ(TFinGatheringDM::CheckClassOf(QLatin1String(c.column), QLatin1String(c.format)), c.checkClass)
                << c.column << ' ' << c.format;
        } catch (const platform::Error& e) {
            EXPECT_EQ(c.checkClass, -2) << c.column << ' ' << c.format;
            EXPECT_EQ(e.Message(), QStringLiteral("指定科目未按此核算项进行辅助核算。"));
        }
    }

    Warnings w;
    TTestGatheringDM& dm = WithLine();
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("ACItemFormat")).SetAsString(QStringLiteral("[C:Y][DR1:Y=12;]"));
    dm.cdsItem.Post();
    const auto typed = [&](const char* column, const char* text, QString* errorText = nullptr) {
        Variant value = *text ? Variant(QString::fromUtf8(text)) : Variant::Null();
        QString message;
        bool error = false;
        dm.cdsItem.SetRecNo(1);
        dm.LineCheckItemEntered(QLatin1String(column), value, error, message);
        if (errorText)
            *errorText = error ? message : QString();
        return value;
    };
    EXPECT_EQ(typed("DefRef1Name", "K01").ToString(), QStringLiteral("K01"));
    EXPECT_EQ(Line(dm, 1, {"DefRef1", "DefRef1Code", "DefRef1Name"}), QStringLiteral("DefRef1=5 DefRef1Code=K01 DefRef1Name=项目甲"));
    // A quote is literal.
    typed("DefRef1Name", "'乙");
    EXPECT_EQ(Line(dm, 1, {"DefRef1", "DefRef1Code"}), QStringLiteral("DefRef1=6 DefRef1Code=K02"));
    QString message;
    typed("DefRef1Name", "zz", &message);
    EXPECT_EQ(message, QStringLiteral("未找到指定核销项编码记录！"));
    {
        PickerStep step{QStringLiteral("SelAccountingCheckItemForm"), "DacvCode", QStringLiteral("K01")};
        step.Arm();
        EXPECT_EQ(typed("DefRef1Name", "项目").ToString(), QStringLiteral("K01"));
        EXPECT_TRUE(step.steps->Finished());
        EXPECT_EQ(step.searched, QStringLiteral("项目"));
    }
    EXPECT_EQ(Line(dm, 1, {"DefRef1"}), QStringLiteral("DefRef1=5"));
    try {
        typed("DefRef2Name", "K01");
        ADD_FAILURE() << "a column the account does not keep was looked up";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("指定科目未按此核算项进行辅助核算。"));
    }
    EXPECT_EQ(Line(dm, 1, {"DefRef1", "DefRef2"}), QStringLiteral("DefRef1=5 DefRef2="));
    typed("DefRef1Name", "");
    EXPECT_EQ(Line(dm, 1, {"DefRef1", "DefRef1Code", "DefRef1Name"}), QStringLiteral("DefRef1= DefRef1Code= DefRef1Name="));
}

INSTANTIATE_TEST_SUITE_P(Backends, Lookups, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
