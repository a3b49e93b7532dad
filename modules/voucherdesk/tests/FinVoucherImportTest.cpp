// The voucher import dialog on the journal's fixture (four vouchers of March
// 2026, 记-0001, 0002, A12, 0012): reading .xls and .xlsx sheets, the line
// check, the grouping into vouchers, the sequence numbers, the refusals
// before saving and the roll-back of a failed save. SQLite and PostgreSQL.

#include "modules/voucherdesk/import/DefVoucherImportForm.h"
#include "modules/voucherdesk/lines/VoucherLineRules.h"
#include "modules/voucherdesk/tests/JournalFixture.h"
#include "modules/voucherdesk/tests/VoucherSheet.h"

#include "framework/QXDllExportHelpers.h"
#include "client/QXListDataDM.h"
#include "platform/data/ClientDataSet.h"

#include <QFile>
#include <QTemporaryDir>
#include "controls/widgets/QXCtrls.h"
#include "testing/VoucherNumberCheck.h"
#include <gtest/gtest.h>

using namespace vouchertest;

// QString values in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString Fixtures = QStringLiteral(VOUCHERDESK_FIXTURES);

SheetCell T(const char* text)
{
    return QString::fromUtf8(text);
}
SheetCell N(double value)
{
    return value;
}
SheetCell D(int month, int day)
{
    return QDate(2026, month, day);
}
const SheetCell E;

// The rows of tests/fixtures/voucher-import.xls under other headers.
std::vector<SheetRow> ValidRows(const SheetRow& headers)
{
    return {headers,
            {D(3, 10), T("记"), T("0101"), N(1), T("报销差旅费"), N(6602), T("管理费用"), N(300), E, E, E, T("D01"), T("行政部")},
            {D(3, 10), T("记"), T("0101"), N(2), T("付现"), N(100101), T("库存现金 - 人民币"), E, N(300), T("RMB"), N(1), E, E},
            {D(3, 11), T("记"), T("0102"), N(1), T("美元付款"), N(1003), T("美元户"), N(650), E, T("美元"), N(0), E, E},
            {D(3, 11), T("记"), T("0102"), N(2), T("付款"), N(1002), T("银行存款"), E, N(650), E, E, E, E}};
}

const SheetRow CaptionHeaders = {T("记账日期"), T(" 凭证字 "), T("凭证号"), T("行号"), T("摘要"), T("科目代码"), T("科目名称"),
                                 T("借方"), T("贷方"), T("货币"), T("汇率"), T("部门代码"), T("部门名称")};
const SheetRow FieldHeaders = {T("docdate"), T("NumDesc"), T("DocNum"), T("ItNum"), T("ItExplanation"), T("ItAcctCode"),
                               T("ItAcctName"), T("ItDebit"), T("ItCredit"), T("ItCur"), T("ExchRate"), T("DeptCode"),
                               T("DeptName")};

// A short sheet: date, word, number, explanation, account code and name,
// debit, credit.
SheetRow Row(int month, int day, const char* number, const char* explanation, double debit, double credit,
              const char* acct = "6602", const char* name = "管理费用")
{
    return {D(month, day), T("记"), T(number), T(explanation), T(acct), T(name), debit ? N(debit) : E,
            credit ? N(credit) : E};
}
const SheetRow ShortHeaders = {T("记账日期"), T("凭证字"), T("凭证号"), T("摘要"), T("科目代码"), T("科目名称"), T("借方"),
                               T("贷方")};

class VoucherImport : public Journal {
protected:
    void SetUp() override
    {
        Journal::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Db().Execute(QStringLiteral("UPDATE T0210100 SET DocIndex = DocEntry"));
    }
    void TearDown() override
    {
        dialog.reset();
        Journal::TearDown();
    }
    TDefVoucherImportForm& Dialog()
    {
        dialog.reset(TQXCustomForm::Create<TDefVoucherImportForm>());
        dialog->FormShow();
        return *dialog;
    }
    QString Sheet(const std::vector<SheetRow>& rows)
    {
        const QString path = folder.filePath(QStringLiteral("sheet%1.xlsx").arg(++sheets));
        EXPECT_TRUE(WriteXlsx(path, rows));
        return path;
    }
    // The dialogs a step shows, "kind:text" joined by "|".
    std::string Run(const std::function<void()>& step)
    {
        billtest::Warnings w;
        step();
        return w.texts.join(u'|').toStdString();
    }
    std::string Read(const QString& path)
    {
        if (!dialog)
            Dialog();
        return Run([&] { dialog->ReadSheet(path); });
    }
    std::string Import()
    {
        return Run([&] { dialog->btnOkClick(); });
    }
    // "field=value" of the line at row (1-based).
    std::string Line(int row, std::initializer_list<const char*> fields)
    {
        ClientDataSet& d = *dialog->cdsData;
        d.SetRecNo(row);
        QStringList parts;
        for (const char* f : fields)
            parts << QLatin1String(f) + u'=' + billtest::FieldText(d, f);
        return parts.join(u' ').toStdString();
    }
    // The imported vouchers: "DocNum:PeriodID:DocIndex:lines" by number.
    std::string Imported()
    {
        ClientDataSet list;
        list.SetRemoteServer(QXDllExport::AppServer);
        list.SetProviderName(QStringLiteral("QX_FINDocVoucher"));
        list.SetCommandText(QStringLiteral("WHERE StatusDesc = '导入' ORDER BY DocNum, PeriodID"));
        list.Open();
        QStringList out;
        for (list.First(); !list.Eof(); list.Next()) {
            const int entry = list.FieldByName(QStringLiteral("DocEntry")).AsInteger();
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(list.FieldByName(QStringLiteral("DocNum")).AsString())
                       .arg(list.FieldByName(QStringLiteral("PeriodID")).AsInteger())
                       .arg(list.FieldByName(QStringLiteral("DocIndex")).AsInteger())
                       .arg(Count(QStringLiteral("T0210120 WHERE DocEntry = %1").arg(entry)));
        }
        return out.join(u' ').toStdString();
    }
    qint64 Count(const QString& tableAndCondition)
    {
        return Stored(QStringLiteral("SELECT COUNT(*) FROM ") + tableAndCondition).ToInt64();
    }
    qint64 Rows(const char* table) { return Count(QLatin1String(table)); }
    QString Text(const QString& sql) { return StoredText(sql); }

    QTemporaryDir folder;
    int sheets = 0;
    std::unique_ptr<TDefVoucherImportForm> dialog;
};

// The same two vouchers from the committed .xls, an .xlsx under the
// captions (one header in blanks) and an .xlsx under field names in any
// case: the lines are completed alike and saved as two draft vouchers.
TEST_P(VoucherImport, ReadsXlsAndXlsxSheetsAndSavesDrafts)
{
    const QString sources[] = {Fixtures + QStringLiteral("/voucher-import.xls"), Sheet(ValidRows(CaptionHeaders)),
                               Sheet(ValidRows(FieldHeaders))};
    for (const QString& source : sources) {
        SCOPED_TRACE(source.toStdString());
        Dialog();
        EXPECT_EQ(Read(source), "information:完成记账凭证的读取！");
        ASSERT_EQ(dialog->cdsData->RecordCount(), 4);
        const auto fields = {"NumCa", "DocNum", "PeriodID", "ItAcctID", "ItAcctName", "ItCur", "ExchRate", "ItDebit",
                             "ItCredit", "ItTotalFC", "DeptID", "ItDesc"};
        EXPECT_EQ(Line(1, fields), "NumCa=1 DocNum=0101 PeriodID=3 ItAcctID=7 ItAcctName=管理费用 ItCur=RMB ExchRate=1 "
                                   "ItDebit=300 ItCredit= ItTotalFC=300 DeptID=5 ItDesc=管理费用/行政部");
        // The account named by its full name keeps it.
        EXPECT_EQ(Line(2, fields), "NumCa=1 DocNum=0101 PeriodID=3 ItAcctID=2 ItAcctName=库存现金 - 人民币 ItCur=RMB "
                                   "ExchRate=1 ItDebit= ItCredit=300 ItTotalFC=300 DeptID= ItDesc=库存现金 - 人民币");
        // A foreign line given rate 0 gets rate 1.
        EXPECT_EQ(Line(3, fields), "NumCa=1 DocNum=0102 PeriodID=3 ItAcctID=4 ItAcctName=银行存款 - 美元户 ItCur=USD "
                                   "ExchRate=1 ItDebit=650 ItCredit= ItTotalFC=650 DeptID= ItDesc=银行存款 - 美元户");

        EXPECT_EQ(Import(), "information:记账凭证导入成功。");
        EXPECT_EQ(Imported(), "0101:3:5:2 0102:3:6:2");
        // A draft that still needs approval, the approver already the importing user.
        QStringList header;
        for (const char* field : {"DocStatus", "StatusDesc", "AutoTag", "Ratifier", "Maker"})
            header << Text(QStringLiteral("SELECT %1 FROM T0210100 WHERE DocNum = '0102'").arg(QLatin1String(field)));
        EXPECT_EQ(header.join(u'/').toStdString(), QStringLiteral("CG/导入/N/%1/%1").arg(QXDllExport::GetUserName()).toStdString());
        EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE DocNum = '0102' AND ApproveTag = 0 "
                                        "AND DocDebit = 650 AND DocCredit = 650")).ToInt64(),
                  1);
        EXPECT_EQ(Text(QStringLiteral("SELECT ItExplanation FROM T0210120 L JOIN T0210100 H ON H.DocEntry = "
                                            "L.DocEntry WHERE H.DocNum = '0101' AND L.ItNum = 2"))
                      .toStdString(),
                  "付现");
        // Each imported voucher stores its word and display number.
        QList<int> imported;
        for (const auto& row : Db().Rows(QStringLiteral("SELECT DocEntry FROM T0210100 WHERE StatusDesc = '导入'")))
            imported << row.value(0).ToInt();
        EXPECT_EQ(imported.size(), 2);
        EXPECT_EQ(tallytest::VoucherNumberFaults(Db(), imported), QStringList());
        Db().Execute(QStringLiteral("DELETE FROM T0210120 WHERE DocEntry IN "
                                    "(SELECT DocEntry FROM T0210100 WHERE StatusDesc = '导入')"));
        Db().Execute(QStringLiteral("DELETE FROM T0210100 WHERE StatusDesc = '导入'"));
    }
}

// Consecutive lines of one word, number and period are one voucher; the
// same number in another period is another voucher. The sequence numbers
// follow the largest of all vouchers, or of the period with option 21 (a
// period without vouchers starts at 1); the numbering counter advances
// once per voucher.
TEST_P(VoucherImport, GroupsLinesAndNumbersTheSequence)
{
    struct Case {
        bool option21;
        const char* imported;
    };
    for (const Case& c : {Case{false, "0201:3:5:2 0201:4:7:2 0202:3:6:2"}, Case{true, "0201:3:5:2 0201:4:1:2 0202:3:6:2"}}) {
        SCOPED_TRACE(c.option21);
        if (c.option21)
            SetFinanceOptions({21});
        const auto next = [] {
            return QXDllExport::GetNextDocNum(2101, 1, false, platform::DateTime::FromDate(QDate(2026, 3, 31))).toInt();
        };
        const int before = next();
        Dialog();
        Read(Sheet({ShortHeaders, Row(3, 5, "0201", "一", 10, 0), Row(3, 5, "0201", "一", 0, 10),
                    Row(3, 6, "0202", "二", 20, 0), Row(3, 6, "0202", "二", 0, 20), Row(4, 2, "0201", "三", 30, 0),
                    Row(4, 2, "0201", "三", 0, 30)}));
        EXPECT_EQ(dialog->VoucherStarts(), (QList<int>{1, 3, 5}));
        EXPECT_EQ(Import(), "information:记账凭证导入成功。");
        EXPECT_EQ(Imported(), c.imported);
        EXPECT_EQ(next(), before + 2);
        Db().Execute(QStringLiteral("DELETE FROM T0210120 WHERE DocEntry IN "
                                    "(SELECT DocEntry FROM T0210100 WHERE StatusDesc = '导入')"));
        Db().Execute(QStringLiteral("DELETE FROM T0210100 WHERE StatusDesc = '导入'"));
    }
}

// Each check names the first bad value of a line; the check button stops
// at the first bad line and leaves it focused.
TEST_P(VoucherImport, TheLineCheckNamesTheFirstBadValue)
{
    Dialog();
    Read(Sheet(ValidRows(CaptionHeaders)));
    ClientDataSet& d = *dialog->cdsData;
    struct Case {
        std::vector<std::pair<const char*, Variant>> values;
        const char* message;
    };
    const Variant null = Variant::Null();
    const Case cases[] = {
        {{{"NumCa", Variant(99)}}, "输入凭证字无效！"},
        {{{"ItCur", Variant(QStringLiteral("XXX"))}}, "输入货币无效！"},
        {{{"DocDate", null}}, "必须输入凭证日期。"},
        {{{"DocNum", Variant(QString())}}, "必须输入凭证号。"},
        {{{"ItExplanation", Variant(QString())}}, "必须输入分录摘要。"},
        {{{"ItDebit", null}}, "必须输入分录金额。"},
        {{{"PayMethod", Variant(QStringLiteral("ZZ"))}}, "输入付款方式无效。"},
        {{{"DocDate", Variant(platform::DateTime::FromDate(QDate(2031, 1, 1)))}}, "输入凭证日期无效。"},
        {{{"ItAcctCode", Variant(QStringLiteral("1001"))}, {"ItAcctName", Variant(QStringLiteral("库存现金"))}},
         "输入分录科目无效。"},
        {{{"ItAcctName", Variant(QStringLiteral("管理"))}}, "输入分录科目无效。"},
        {{{"UMCode", Variant(QStringLiteral("PC"))}, {"UMName", Variant(QStringLiteral("盒"))}}, "输入计量单位无效。"},
        {{{"TaxID", Variant(999)}}, "输入税率无效。"},
        {{{"FTCode", Variant(QStringLiteral("ZZ"))}}, "输入场所代码无效。"},
        {{{"WHCode", Variant(QStringLiteral("W9"))}}, "输入仓库代码无效。"},
        {{{"SuppCode", Variant(QStringLiteral("S9"))}}, "输入供应商无效。"},
        {{{"CustCode", Variant(QStringLiteral("C9"))}}, "输入客户无效。"},
        {{{"EmpCode", Variant(QStringLiteral("E9"))}}, "输入职员无效。"},
        {{{"DeptName", Variant(QStringLiteral("财务部"))}}, "输入部门无效。"},
        {{{"DefRef3Code", Variant(QStringLiteral("X"))}}, "输入自定义核算项3无效。"},
        {{{"OGCode", Variant(QStringLiteral("OG9"))}}, "输入事业部无效。"},
        {{{"SOCode", Variant(QStringLiteral("SO9"))}}, "输入销售部门无效。"},
        {{{"POCode", Variant(QStringLiteral("PO9"))}}, "输入采购部门无效。"},
        {{{"ProjCode", Variant(QStringLiteral("P9"))}}, "输入工程项目无效。"},
        {{{"PartCode", Variant(QStringLiteral("I9"))}}, "输入存货无效。"},
    };
    dialog->Checking = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        d.SetRecNo(1);
        d.Edit();
        for (const auto& [field, value] : c.values)
            d.FieldByName(QLatin1String(field)).SetValue(value);
        QString message;
        try {
            dialog->CheckRow();
        } catch (const platform::Error& e) {
            message = e.Message();
        }
        d.Cancel();
        EXPECT_EQ(message.toStdString(), c.message);
    }
    dialog->Checking = true;
    // The check button: the first bad line (the third) stays focused.
    d.SetRecNo(3);
    d.Edit();
    d.FieldByName(QStringLiteral("ItAcctCode")).SetAsString(QStringLiteral("9999"));
    dialog->Checking = false;
    d.Post();
    dialog->Checking = true;
    QString message;
    try {
        dialog->btnCheckClick();
    } catch (const platform::Error& e) {
        message = e.Message();
    }
    EXPECT_EQ(message.toStdString(), "输入分录科目无效。");
    EXPECT_EQ(d.RecNo(), 3);
    // An edited line is checked when posted: a bad value keeps it in edit.
    d.SetRecNo(1);
    d.Edit();
    d.FieldByName(QStringLiteral("ItCur")).SetAsString(QStringLiteral("XXX"));
    EXPECT_THROW(d.Post(), platform::Error);
    EXPECT_NE(d.State(), platform::dsBrowse);
    d.Cancel();
}

// The refusals before saving name the line and save nothing: a date before
// the open GL period, an unbalanced voucher, a number held in its period,
// a number given twice in one period of the sheet. An invalid line stops
// the import with its check message.
TEST_P(VoucherImport, RefusalsNameTheLineAndSaveNothing)
{
    Db().Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 3, StopAutoPost = 0"));
    Relogin();
    struct Case {
        std::vector<SheetRow> rows;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {{ShortHeaders, Row(3, 9, "0301", "一", 10, 0), Row(3, 9, "0301", "一", 0, 10), Row(2, 20, "0302", "二", 5, 0),
          Row(2, 20, "0302", "二", 0, 5)},
         1,
         "error:第 1 行：输入日期错误，凭证日期所在期间已经完成期末结账，不能再添加此期间的凭证。"},
        {{ShortHeaders, Row(3, 9, "0301", "一", 10, 0), Row(3, 9, "0301", "一", 0, 10), Row(3, 10, "0302", "二", 5, 0),
          Row(3, 10, "0302", "二", 0, 4.999999)},
         3,
         "error:第 3 行：凭证“记-0302”借贷金额不平衡（借方 5，贷方 4.999999），不能导入。"},
        {{ShortHeaders, Row(3, 9, "0301", "一", 10, 0), Row(3, 9, "0301", "一", 0, 10), Row(3, 12, "0012", "二", 5, 0),
          Row(3, 12, "0012", "二", 0, 5)},
         3,
         "error:第 3 行：凭证“记-0012”的凭证字号在其会计期间已被使用，不能导入。"},
        {{ShortHeaders, Row(3, 9, "0301", "一", 10, 0), Row(3, 9, "0301", "一", 0, 10), Row(3, 10, "0302", "二", 5, 0),
          Row(3, 10, "0302", "二", 0, 5), Row(3, 11, "0301", "三", 5, 0), Row(3, 11, "0301", "三", 0, 5)},
         5,
         "error:第 5 行：凭证“记-0301”在导入文件的同一会计期间出现了两次，不能导入。"},
        {{ShortHeaders, Row(3, 9, "0301", "一", 10, 0), Row(3, 9, "0301", "一", 0, 10, "9999", "无")}, 2,
         "error:输入分录科目无效。"},
    };
    const qint64 headers = Rows("T0210100");
    const qint64 lines = Rows("T0210120");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Dialog();
        Read(Sheet(c.rows));
        EXPECT_EQ(Import(), c.message);
        EXPECT_EQ(dialog->cdsData->RecNo(), c.line);
        EXPECT_EQ(Rows("T0210100"), headers);
        EXPECT_EQ(Rows("T0210120"), lines);
    }
}

// A save failing after the first voucher's header and lines were sent rolls
// the headers and lines back and keeps the dialog's lines, so the import can
// run again; the counter numbers taken before the save stay taken.
TEST_P(VoucherImport, AFailedSaveRollsBackEverything)
{
    // Two lines of the sheet with the same explanation and account break a
    // unique index of the test when the lines are sent.
    Db().Execute(QStringLiteral("CREATE UNIQUE INDEX IX_Test_Explanation ON T0210120 (ItExplanation, ItAcctID)"));
    const auto next = [] {
        return QXDllExport::GetNextDocNum(2101, 1, false, platform::DateTime::FromDate(QDate(2026, 3, 31))).toInt();
    };
    const int before = next();
    Dialog();
    Read(Sheet({ShortHeaders, Row(3, 9, "0301", "一", 10, 0), Row(3, 9, "0301", "付", 0, 10, "1002", "银行存款"),
                Row(3, 10, "0302", "一", 5, 0), Row(3, 10, "0302", "付", 0, 5, "1002", "银行存款")}));
    const qint64 headers = Rows("T0210100");
    const qint64 lines = Rows("T0210120");
    EXPECT_EQ(Import().rfind("error:记账凭证导入失败，失败原因：", 0), 0u);
    EXPECT_EQ(Rows("T0210100"), headers);
    EXPECT_EQ(Rows("T0210120"), lines);
    EXPECT_EQ(next(), before + 2);
    EXPECT_EQ(dialog->cdsData->RecordCount(), 4);
    Db().Execute(QStringLiteral("DROP INDEX IX_Test_Explanation"));
    EXPECT_EQ(Import(), "information:记账凭证导入成功。");
    EXPECT_EQ(Imported(), "0301:3:5:2 0302:3:6:2");
}

// The journal's "导入凭证": offered at levels 1 and 2, the dialog kept over
// the journal's grid, the list reloaded after an import; a file that is no
// workbook keeps the lines read before.
TEST_P(VoucherImport, TheJournalImportsAndReloads)
{
    TFinVoucherBForm& journal = Open();
    EXPECT_TRUE(journal.btnImportDoc->isEnabled());
    const QString sheet = Sheet({ShortHeaders, Row(3, 9, "0301", "一", 10, 0), Row(3, 9, "0301", "一", 0, 10)});
    const QString notAWorkbook = folder.filePath(QStringLiteral("lines.xls"));
    {
        QFile f(notAWorkbook);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("DocDate\tDocNum\n");
    }
    const auto saved = TFinVoucherBForm::RunExchangeDialog;
    std::string shown;
    TFinVoucherBForm::RunExchangeDialog = [&](QDialog& d) {
        auto& import = dynamic_cast<TDefVoucherImportForm&>(d);
        EXPECT_EQ(import.TemplateView, journal.cxgData);
        import.FormShow();
        billtest::Warnings w;
        import.ReadSheet(sheet);
        import.ReadSheet(notAWorkbook);
        EXPECT_EQ(import.cdsData->RecordCount(), 2);
        import.btnOkClick();
        shown = w.texts.join(u'|').toStdString();
        return import.result();
    };
    journal.btnImportDocClick();
    TFinVoucherBForm::RunExchangeDialog = saved;
    EXPECT_EQ(shown, "information:完成记账凭证的读取！|error:打开导入文件失败，无法读取记账凭证文件！|"
                     "information:记账凭证导入成功。");
    EXPECT_NE(Vouchers().find(Text(QStringLiteral("SELECT DocEntry FROM T0210100 WHERE DocNum = '0301'")).toStdString()),
              std::string::npos);

    // Read-only vouchers (level 3): no import.
    Db().Execute(QStringLiteral("UPDATE T0010021 SET RightValue = 2 WHERE ObjType = 2101"));
    Relogin();
    EXPECT_FALSE(Open().btnImportDoc->isEnabled());
}

// A line's sales office and purchase department are described by the code
// of the department their list row names (the shell lists deliver the
// department's id), by their own code when they name none.
TEST_P(VoucherImport, OfficesAreDescribedByTheirDepartmentsCode)
{
    Db().Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES (91, 'D91', '销售部'), "
                                "(92, 'D92', '采购部')"));
    Db().Execute(QStringLiteral("INSERT INTO T0108104 (SOCode, SOName, SODeptID) VALUES ('S1', '一办', 91), "
                                "('S2', '二办', NULL)"));
    Db().Execute(QStringLiteral("INSERT INTO T0103020 (POCode, POName, PODeptID) VALUES ('P1', '采购一组', 92)"));
    for (const char* list : {"CDS_SalSO", "CDS_POCode"}) {
        ClientDataSet& rows = QXDllExport::ListData->DataSetByName(QLatin1String(list));
        rows.Close();
        rows.Open();
    }
    ClientDataSet line;
    for (const char* f : {"ItAcctCode", "ItAcctName", "SOCode", "SOName", "POCode", "POName"})
        line.AddField(QLatin1String(f), platform::FieldType::WideString, 40);
    line.CreateDataSet();
    const struct {
        const char* so;
        const char* soName;
        const char* po;
        const char* poName;
        const char* desc;
    } cases[] = {
        {"S1", "一办", "", "", "6001 - 主营业务收入/D91 - 一办"},
        {"S2", "二办", "", "", "6001 - 主营业务收入/S2 - 二办"},
        {"", "", "P1", "采购一组", "6001 - 主营业务收入/D92 - 采购一组"},
        {"S9", "未列", "", "", "6001 - 主营业务收入/S9 - 未列"},
    };
    for (const auto& c : cases) {
        line.AppendRecord({Variant(QStringLiteral("6001")), Variant(QStringLiteral("主营业务收入")), Variant(QLatin1String(c.so)),
                           Variant(QString::fromUtf8(c.soName)), Variant(QLatin1String(c.po)), Variant(QString::fromUtf8(c.poName))});
        EXPECT_EQ(VoucherLineRules::LineDescription(line, true).toStdString(), c.desc) << c.so << c.po;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, VoucherImport, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
