// The voucher and template finders on the in-process server: the status
// and sort choices, the cashier choice's cash-or-bank rule, the search and
// number boxes sharing one condition, the amount and reference cells, the
// row limit, and the template finder's closed-template exclusion and
// category pick.

#include "modules/voucherdesk/templates/FinVTempletFindForm.h"
#include "modules/voucherdesk/entry/FinVoucherFindForm.h"
#include "modules/voucherdesk/tests/VoucherTestForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>

using namespace vouchertest;

namespace {

using Choices = TFinVoucherFindForm::Choices;
constexpr int Not = TFinVoucherFindForm::Not;
constexpr int Done = TFinVoucherFindForm::Done;
constexpr int All = TFinVoucherFindForm::All;

// The DocEntry values of a list, in its order, as "3 1 2".
QString Entries(ClientDataSet& ds)
{
    QStringList entries;
    ds.First();
    while (!ds.Eof()) {
        entries << ds.FieldByName(QStringLiteral("DocEntry")).AsString();
        ds.Next();
    }
    ds.First();
    return entries.join(u' ');
}

// The text the grid shows in the first row whose DocEntry is entry.
QString Cell(TFinFindForm& find, int entry, const char* field)
{
    platform::ui::DataSetModel* model = find.tvData->Model();
    int row = -1;
    find.cdsData->First();
    for (int r = 0; !find.cdsData->Eof(); ++r, find.cdsData->Next())
        if (find.cdsData->FieldByName(QStringLiteral("DocEntry")).AsInteger() == entry)
            row = r;
    for (int col = 0; col < model->columnCount(); ++col)
        if (model->ColumnAt(col) == find.tvData->ColumnByFieldName(QLatin1String(field)))
            return model->CellText(row, col);
    return QStringLiteral("<no column>");
}

class FindForms : public Voucher {
protected:
    void SetUp() override
    {
        Voucher::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        env->GrantRight(2102);
        auto& set = env->server.Set(QStringLiteral("demo"));
        for (const char* sql : {
                 // 100101 is a cash account, 1002 a bank account (fixture).
                 "UPDATE T0102010 SET IsCash = 1 WHERE AcctID = 2",
                 // Word by word: 1 and 5 wait for approval; 2 is done on every
                 // side and signed; 3 is approved, unposted, with a bank line
                 // and unsigned; 4 is system-made with a cash line and the
                 // cashier "0"; 5 has a number that is no number, a negative
                 // total and no references of its own (its number has a full-width
                 // digit).
                 "INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocSNum, DocIndex, PeriodID, DocDate, "
                 "DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, CashierID, DocDebit, JrnlMemo, "
                 "ObjName, BaseRef, RefInfo1, RefInfo2, Maker) VALUES "
                 "(1, 1, '记', '0004', '记-0004', 2, 1, '2026-03-05', 'CG', '草稿', 0, 0, 0, NULL, NULL, 100, "
                 "'差旅费', NULL, NULL, 'R1', 'R2', '张三'), "
                 "(2, 1, '记', '0002', '记-0002', 4, 1, '2026-03-06', 'AC', '已审核', 1, 1, 1, NULL, '41', 200, "
                 "'提现', NULL, NULL, NULL, NULL, '李四'), "
                 "(3, 2, '银', '0003', '银-0003', 1, 1, '2026-03-06', 'AC', '已审核', 1, 0, 0, NULL, NULL, 300, "
                 "'O''Brien 货款', NULL, NULL, NULL, NULL, '李四'), "
                 "(4, 1, '记', '0001', '记-0001', 3, 1, '2026-03-07', 'CG', '草稿', 0, 0, 0, 'Y', '0', 400, "
                 "'结转', NULL, NULL, NULL, NULL, '系统'), "
                 "(5, 1, '记', '１2', '记-A12', 5, 2, '2026-04-01', 'CG', '草稿', 0, 0, 0, NULL, '', -50, "
                 "'冲销', '发票', 'FP-9', NULL, NULL, '张三')",
                 "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItDebit, ItCredit) VALUES "
                 "(1, 1, 1, 7, 100, NULL), (1, 2, 2, 6, NULL, 100), (2, 1, 1, 7, 200, NULL), "
                 "(2, 2, 2, 2, NULL, 200), (3, 1, 1, 3, 300, NULL), (3, 2, 2, 6, NULL, 300), "
                 "(4, 1, 1, 2, 400, NULL), (4, 2, 2, 7, NULL, 400), (5, 1, 1, 7, -50, NULL), "
                 "(5, 2, 2, 6, NULL, -50)",
             })
            set.Execute(QString::fromUtf8(sql));
    }

    template <class T>
    std::unique_ptr<T> Finder()
    {
        return std::unique_ptr<T>(TQXCustomForm::Create<T>());
    }
};

// Every status group and both sort orders against the same five vouchers.
TEST_P(FindForms, StatusAndSortChoicesListTheirVouchers)
{
    struct Case {
        const char* name;
        Choices choices;
        const char* entries;   // in list order
    };
    const Case cases[] = {
        // Unposted only, by period and voucher word and number.
        {"default", {}, "4 1 3 5"},
        {"posting all", {All, All, All, All, false, false}, "4 2 1 3 5"},
        {"posted", {All, All, All, Done, false, false}, "2"},
        // System-made vouchers never wait for approval or review.
        {"not approved", {Not, All, All, All, false, false}, "1 5"},
        {"approved", {Done, All, All, All, false, false}, "2 3"},
        {"not reviewed", {All, Not, All, All, false, false}, "1 3 5"},
        {"reviewed", {All, Done, All, All, false, false}, "2"},
        // Only vouchers with a cash or bank line wait for a signature; "0"
        // and an empty text are no cashier.
        {"not signed", {All, All, Not, All, false, false}, "4 3"},
        {"signed", {All, All, Done, All, false, false}, "2"},
        {"by serial", {All, All, All, All, true, false}, "3 1 4 2 5"},
        {"by serial descending", {All, All, All, All, true, true}, "5 2 4 1 3"},
        {"by word descending", {All, All, All, All, false, true}, "5 3 1 2 4"},
    };
    auto find = Finder<TFinVoucherFindForm>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        find->SetChoices(c.choices);
        find->LoadData(true);
        EXPECT_EQ(Entries(*find->cdsData), QLatin1String(c.entries));
    }
    EXPECT_EQ(TFinVoucherFindForm::StatusCondition({}), QStringLiteral("1=1 AND ISNULL(DueTag,0) = 0 "));
    EXPECT_EQ(TFinVoucherFindForm::OrderOf({All, All, All, All, true, true}),
              QStringLiteral("PeriodID DESC, DocIndex DESC, DocDate DESC, DocEntry DESC, NumCa DESC, DocNum DESC"));
}

// The search box and the number box share one condition: the one validated
// last holds. A date lists its day; anything else is a keyword.
TEST_P(FindForms, SearchAndNumberReplaceEachOther)
{
    auto find = Finder<TFinVoucherFindForm>();
    find->SetChoices({All, All, All, All, true, false});
    struct Step {
        const char* box;    // "value" or "num"
        const char* text;
        const char* entries;
    };
    const Step steps[] = {
        {"value", "2026-3-6", "3 2"},
        // Not a date: a keyword, which matches nothing.
        {"value", "2026-13-45", ""},
        {"value", "O'Brien", "3"},
        // The number replaces the keyword; "１2" (a full-width digit) is no
        // number and is left out.
        {"num", "2", "3 1 2"},
        {"value", "张三", "1 5"},
        {"num", "4", "1"},
        {"num", "", "3 1 4 2 5"},
        {"value", "记-0", "1 4 2"},
        {"value", "发票", "5"},
        {"value", "", "3 1 4 2 5"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.box) + " " + s.text);
        if (QLatin1String(s.box) == QLatin1String("num")) {
            find->edNum->setText(QLatin1String(s.text));
            find->SearchNumber();
        } else {
            find->edValue->setText(QString::fromUtf8(s.text));
            find->Search();
        }
        EXPECT_EQ(Entries(*find->cdsData), QLatin1String(s.entries));
    }
    // Quotes double inside their literal; the number box takes digits only.
    EXPECT_TRUE(TFinVoucherFindForm::SearchCondition(QStringLiteral("x' OR '1'='1")).contains(
        QStringLiteral("JrnlMemo LIKE '%x'' OR ''1''=''1%'")));
    EXPECT_EQ(TFinVoucherFindForm::NumberCondition(QStringLiteral("1'2")), QStringLiteral("1=0"));
}

// The amount without its sign, red when negative; empty references show the
// source document's name and number; OK hands back the focused voucher.
TEST_P(FindForms, CellsAndChoice)
{
    auto find = Finder<TFinVoucherFindForm>();
    find->SetChoices({All, All, All, All, false, false});
    find->LoadData(true);
    EXPECT_EQ(Cell(*find, 5, "DocDebit"), QStringLiteral("50.00"));
    EXPECT_EQ(Cell(*find, 3, "DocDebit"), QStringLiteral("300.00"));
    const platform::ui::GridColumn* amount = find->tvData->ColumnByFieldName(QStringLiteral("DocDebit"));
    const platform::ui::GridColumn* memo = find->tvData->ColumnByFieldName(QStringLiteral("JrnlMemo"));
    // Rows in list order: 4 2 1 3 5.
    platform::ui::GridStyle* red = find->tvData->OnGetContentStyle(4, amount);
    ASSERT_TRUE(red);
    EXPECT_EQ(red->TextColor(), QColor(Qt::red));
    EXPECT_FALSE(find->tvData->OnGetContentStyle(3, amount));
    EXPECT_FALSE(find->tvData->OnGetContentStyle(4, memo));
    EXPECT_EQ(Cell(*find, 5, "RefInfo1"), QStringLiteral("发票"));
    EXPECT_EQ(Cell(*find, 5, "RefInfo2"), QStringLiteral("FP-9"));
    EXPECT_EQ(Cell(*find, 1, "RefInfo1"), QStringLiteral("R1"));

    find->cdsData->Locate(QStringLiteral("DocEntry"), Variant(3));
    find->Choose();
    EXPECT_EQ(find->result(), int(QDialog::Accepted));
    EXPECT_EQ(find->KeyValue.ToInt(), 3);
    find->edNum->setText(QStringLiteral("999"));
    find->SearchNumber();
    find->Choose();
    EXPECT_NE(find->result(), int(QDialog::Accepted));
}

// The row limit is the interface setting; the data modules make these
// finders from their find class.
TEST_P(FindForms, RowLimitAndDataModules)
{
    const int saved = QXFrame::CFindTopCount;
    QXFrame::CFindTopCount = 2;
    auto find = Finder<TFinVoucherFindForm>();
    QXFrame::CFindTopCount = saved;
    find->LoadData(true);
    EXPECT_EQ(Entries(*find->cdsData), QStringLiteral("4 1"));
    EXPECT_EQ(find->TopText, QStringLiteral("TOP 2 "));

    TTestVoucherDM& dm = NewVoucher();
    std::unique_ptr<TDocFindForm> made(dm.FindFormClass(form.get()));
    EXPECT_TRUE(qobject_cast<TFinVoucherFindForm*>(made.get()));
    std::unique_ptr<TVTempletTestForm> templetForm(TQXCustomForm::Create<TVTempletTestForm>());
    std::unique_ptr<TDocFindForm> templetFind(templetForm->DM().FindFormClass(templetForm.get()));
    EXPECT_TRUE(qobject_cast<TFinVTempletFindForm*>(templetFind.get()));
}

// Closed and cancelled templates are hidden until a keyword search or a
// category pick replaces the first condition; a category lists its
// subcategories' templates too.
TEST_P(FindForms, TemplateExclusionAndCategories)
{
    auto& set = env->server.Set(QStringLiteral("demo"));
    for (const char* sql : {
             "INSERT INTO T0110100 (ID, GroupID, Code, Name, FullName, LevelCode, PLevelCode) VALUES "
             "('901', 21, 'A', '费用', '费用', '001', NULL), ('902', 21, 'A1', '差旅', '费用/差旅', '001001', '001'), "
             "('903', 21, 'B', '收入', '收入', '002', NULL)",
             "INSERT INTO T0210200 (DocEntry, NumCa, NumDesc, DocNum, DocSNum, DocDate, TempletDesc, DocType, "
             "DocCredit, VTempletCode, VTempletFullName, VLevelCode, DocStatus, StatusDesc, Maker) VALUES "
             "(11, 1, '记', 'M1', '记-M1', '2026-01-01', '差旅报销', '02', 1200, 'A1', '费用/差旅', '001001', 'AC', "
             "'已审核', '张三'), "
             "(12, 1, '记', 'M2', '记-M2', '2026-01-02', '旧差旅', '02', 50, 'A1', '费用/差旅', '001001', 'CL', "
             "'已关闭', '张三'), "
             "(13, 1, '记', 'M3', '记-M3', '2026-01-03', '分摊费用', '01', 25, 'A', '费用', '001', 'CA', '已作废', "
             "'李四'), "
             "(14, 1, '记', 'M4', '记-M4', '2026-01-04', '收入确认', '02', 80, 'B', '收入', '002', 'CG', '草稿', "
             "'李四')",
         })
        set.Execute(QString::fromUtf8(sql));
    auto find = Finder<TFinVTempletFindForm>();
    find->LoadData(true);
    EXPECT_EQ(Entries(*find->cdsData), QStringLiteral("14 11"));
    find->edValue->setText(QStringLiteral("差旅"));
    find->Search();
    EXPECT_EQ(Entries(*find->cdsData), QStringLiteral("12 11"));
    EXPECT_EQ(find->ExtraWhereText, TFinVTempletFindForm::SearchCondition(QStringLiteral("差旅")));
    find->edValue->clear();
    find->Search();
    EXPECT_EQ(Entries(*find->cdsData), QStringLiteral("14 13 12 11"));

    ASSERT_TRUE(find->cdsTree->Active());
    ASSERT_TRUE(find->cdsTree->Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("001"))));
    find->ChooseCategory();
    EXPECT_EQ(Entries(*find->cdsData), QStringLiteral("13 12 11"));
    EXPECT_EQ(find->edValue->text(), QStringLiteral("费用"));
    EXPECT_EQ(find->cdsCase->FieldByName(QStringLiteral("VTempletCode")).AsString(), QStringLiteral("A"));
    ASSERT_TRUE(find->cdsTree->Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("001001"))));
    find->ChooseCategory();
    EXPECT_EQ(Entries(*find->cdsData), QStringLiteral("12 11"));
    EXPECT_EQ(find->edValue->text(), QStringLiteral("费用/差旅"));

    // Recurring amounts in money, the others as a percentage.
    find->edValue->clear();
    find->Search();
    EXPECT_EQ(Cell(*find, 11, "DocCredit"), QStringLiteral("1,200.00"));
    EXPECT_EQ(Cell(*find, 13, "DocCredit"), QStringLiteral("25%"));
    EXPECT_EQ(TFinVTempletFindForm::CategoryCondition(QStringLiteral("0'1")), QStringLiteral("VLevelCode LIKE '0''1%'"));
}

INSTANTIATE_TEST_SUITE_P(Backends, FindForms, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
