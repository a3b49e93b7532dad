// The voucher entry form's commands, save and approval on the in-process
// server: module parameters, the find presets, template numbers, the new
// account, printing to the stand-in "PRTB", the detailed ledger to the
// stand-in "F062", the save with option 23, the approval guards and the
// move to the next waiting voucher.

#include "modules/voucherdesk/entry/FinVoucherMForm.h"
#include "modules/voucherdesk/entry/FinVoucherMRules.h"
#include "modules/voucherdesk/tests/ListDialogProbe.h"
#include "modules/voucherdesk/tests/VoucherSaveFixture.h"

#include "documents/finance/FinAccountingEntryMForm.h"
#include "framework/QXDialogForms.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "testing/PrintProbe.h"

#include <QDialog>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

using namespace vouchertest;
using billtest::Warnings;

namespace {

// The find dialog of the module: records the condition it was preset with
// and closes with Cancel.
class RecordingFind : public TDocFindForm {
public:
    explicit RecordingFind(QWidget* owner, QStringList& seen) : TDocFindForm(owner), m_seen(seen) {}
    int exec() override
    {
        m_seen << WhereText;
        return QDialog::Rejected;
    }

private:
    QStringList& m_seen;
};

// What the shell frame's stand-ins for "PRTB" (handle 41) and "F062"
// (handle 42) received: "open <code> <kind> <title>" and "<handle> <kind>
// <name>"; the last packet handed over is kept.
struct ModuleStandIns {
    QStringList calls;
    QString packet;
    void Install(tallytest::PluginFixture& env)
    {
        env.frame.openModule = [this](const QString& code, int, const QString& kind, const QString& title,
                                      const Variant& value) {
            calls << QStringLiteral("open %1 %2 %3").arg(code, kind, title);
            if (code == QLatin1String("PRTB")) {
                calls << QStringLiteral("type %1").arg(value.ToInt());
                return 41;
            }
            if (code == QLatin1String("F062")) {
                packet = value.ToString();
                return 42;
            }
            return 0;
        };
        env.frame.setFormParams = [this](int handle, const QString& kind, const QString& name, const Variant& value) {
            calls << QStringLiteral("%1 %2 %3").arg(handle).arg(kind, name);
            if (!value.IsEmpty())
                packet = value.ToString();
        };
    }
};

} // namespace

class VoucherFormCommands : public VoucherSave {
protected:
    void TearDown() override
    {
        voucherForm.reset();
        VoucherSave::TearDown();
    }
    // The entry form with its module parameters ("C": a new voucher).
    TFinVoucherMForm& Form(const QString& kind = QStringLiteral("C"), const QString& name = QString(),
                           const Variant& value = Variant())
    {
        voucherForm.reset(TQXCustomForm::Create<TFinVoucherMForm>());
        TFinVoucherMForm& f = *voucherForm;
        bool canShow = true;
        f.PrepareModule(canShow);
        f.SetModuleParams(kind, name, value);
        f.ShowModule(canShow);
        f.VoucherDM().RunCheckEnterDialog = [](TFinVCheckEnterForm&) { return int(QDialog::Rejected); };
        return f;
    }
    TFinVoucherDM& DM() { return voucherForm->VoucherDM(); }
    static void Lines(TFinVoucherDM& dm, double debit, double credit)
    {
        PutTestRmbLine(dm, 1, {{"ItDebit", Variant(debit)}, {"ItExplanation", Variant(QStringLiteral("报销差旅费"))}});
        PutTestLine(dm, 2, {{"ItAcctID", Variant(2)}, {"ItAcctCode", Variant(QStringLiteral("100101"))},
                            {"AcctDC", Variant(QStringLiteral("D"))}, {"ItCur", Variant(QStringLiteral("RMB"))},
                            {"ExchRate", Variant(1.0)}, {"DeciDigit", Variant(2)}, {"ItCredit", Variant(credit)}});
    }
    int Entry() { return DM().cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger(); }
    std::unique_ptr<TFinVoucherMForm> voucherForm;
};

// "O", "B" and "E" open the voucher for entry alike; the sign-off modes
// open it in their mode; "C" with "Copy" or "Redoc" makes a new voucher
// from it.
TEST_P(VoucherFormCommands, ModuleParameters)
{
    const int source = SavedVoucher();
    struct Case {
        const char* kind;
        const char* name;
        const char* moduleMode;
        const char* voucherMode;
        bool opensSource;   // else a new voucher based on it
    };
    const Case cases[] = {
        {"O", "", "E", "E", true},          {"B", "", "E", "E", true},         {"E", "", "E", "E", true},
        {"Approve", "", "Approve", "Approve", true}, {"Check", "", "Check", "Check", true},
        {"Cashier", "", "Cashier", "Cashier", true}, {"C", "Copy", "C", "E", false}, {"C", "Redoc", "C", "E", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + "/" + c.name);
        TFinVoucherMForm& f = Form(QLatin1String(c.kind), QLatin1String(c.name), Variant(source));
        EXPECT_EQ(f.ModuleMode, QLatin1String(c.moduleMode));
        EXPECT_EQ(DM().VoucherMode, QLatin1String(c.voucherMode));
        EXPECT_EQ(Entry() == source, c.opensSource);
        EXPECT_EQ(DM().LineCount(), 2);
        if (!c.opensSource) {
            const bool reversal = QLatin1String(c.name) == QLatin1String("Redoc");
            EXPECT_EQ(Text(DM().cdsEntry, "BaseEntry"), reversal ? QString::number(source) : QStringLiteral("<null>"));
        }
    }
    TFinVoucherMForm& fresh = Form(QStringLiteral("C"), QString(), Variant(source));
    EXPECT_EQ(fresh.ModuleMode, QStringLiteral("C"));
    EXPECT_EQ(DM().LineCount(), 0);
    // A tree node opens the form with an empty text as its value.
    TFinVoucherMForm& fromTree = Form(QStringLiteral("C"), QString(), Variant(QString()));
    EXPECT_EQ(fromTree.ModuleMode, QStringLiteral("C"));
    EXPECT_EQ(DM().LineCount(), 0);
}

// The find presets: "本期凭证" needs a date; a date outside every period
// lists nothing.
TEST_P(VoucherFormCommands, FindPresets)
{
    TFinVoucherMForm& f = Form();
    QStringList seen;
    DM().FindFormClass = [&seen](QWidget* owner) -> TDocFindForm* { return new RecordingFind(owner, seen); };
    SetHeader(static_cast<TTestVoucherDM&>(DM()), "DocDate", Variant::Null());
    f.ListForPeriod();
    EXPECT_TRUE(seen.isEmpty()) << "an empty date does nothing";
    SetDate(static_cast<TTestVoucherDM&>(DM()), QDate(2031, 1, 5));
    f.ListForPeriod();
    SetDate(static_cast<TTestVoucherDM&>(DM()), QDate(2026, 3, 5));
    f.ListForPeriod();
    f.ListUnapproved();
    f.ListUnposted();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("(PeriodID = -1)"),
                                 QStringLiteral("(DocDate >= '2026-03-01' AND DocDate <= '2026-03-31')"),
                                 QStringLiteral("ApproveTag = 0"), QStringLiteral("DueTag = 0")}));
}

// An unknown template number fails the editor's validation and leaves the
// voucher as it was.
TEST_P(VoucherFormCommands, UnknownTemplateNumber)
{
    TFinVoucherMForm& f = Form();
    Lines(DM(), 10, 10);
    Variant value(QStringLiteral("T'99"));
    QString errorText;
    bool error = false;
    f.TempletNumEntered(value, errorText, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(errorText, QStringLiteral("未找到指定编号的凭证模板记录！"));
    EXPECT_EQ(DM().LineCount(), 2);
    EXPECT_EQ(Text(DM().cdsEntry, "VTempletID"), QStringLiteral("<null>"));
}

// The new-account dialog opens in add mode for a top-level account of
// type 1 with ckEnter unchecked, every time; a saved account is in the
// account list at once.
TEST_P(VoucherFormCommands, NewAccount)
{
    TFinVoucherMForm& f = Form();
    int shown = 0;
    f.RunDialog = [&](QDialog& dialog) {
        auto* editor = dynamic_cast<TFinAccountingEntryMForm*>(&dialog);
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return int(QDialog::Rejected);
        ++shown;
        EXPECT_EQ(editor->AcctID, 0);
        EXPECT_TRUE(editor->DefaultPLevelCode.isEmpty());
        EXPECT_EQ(editor->DefaultAcctType, 1);
        EXPECT_FALSE(editor->ckEnter->isChecked());
        EXPECT_FALSE(editor->Saved);
        EXPECT_FALSE(editor->lbItemDesc->isVisibleTo(editor));
        EXPECT_EQ(editor->cdsDC->RecordCount(), 2);
        EXPECT_EQ(editor->cdsControlType->RecordCount(), 3);
        EXPECT_TRUE(editor->cdsCur->Locate(QStringLiteral("CurrCode"), Variant(QStringLiteral("ALLCUR"))));
        editor->ckEnter->setChecked(true);
        if (shown == 2) {
            Db().Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, DC, CurrCode, IsNode, "
                                        "LevelCode, Frozen) VALUES (77, '6603', '财务费用', '财务费用', 'D', 'RMB', 1, '77.', 0)"));
            editor->Saved = true;
        }
        return int(QDialog::Accepted);
    };
    f.NewAccount();
    f.NewAccount();
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(f.cdsAcct->Active());
    EXPECT_TRUE(f.cdsAcct->Locate(QStringLiteral("AcctID"), Variant(77)));
}

// The line panel's list buttons, each dialog answered OK: the project's
// opens only while its editor is writable; the settlement method's opens
// whatever its editor (the editor is checked after it); both are titled
// "数据定义".
TEST_P(VoucherFormCommands, ListMaintenanceDialogs)
{
    TFinVoucherMForm& f = Form();
    Lines(DM(), 10, 10);
    EXPECT_EQ(ListDialogsShown(f), (QStringList{QStringLiteral("pay method 数据定义"), QStringLiteral("project 数据定义"),
                                  QStringLiteral("pay method 数据定义")}));
}

// Printing: an empty voucher warns; a saved one goes to "PRTB" as rows of
// header and line values; a changed one answered No prints nothing and
// keeps the changes.
TEST_P(VoucherFormCommands, Printing)
{
    ModuleStandIns standIns;
    standIns.Install(*env);
    Warnings w;
    TFinVoucherMForm& empty = Form();
    empty.PrintBill();
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("warning:不可以打印空凭证。")});
    EXPECT_TRUE(standIns.calls.isEmpty());

    const int id = SavedVoucher();
    TFinVoucherMForm& f = Form(QStringLiteral("O"), QString(), Variant(id));
    f.PrintBill();
    EXPECT_EQ(standIns.calls, (QStringList{QStringLiteral("open PRTB O 会计凭证"), QStringLiteral("type 2101"),
                                           QStringLiteral("41 D DATA"), QStringLiteral("41 R ")}));
    ClientDataSet rows;
    rows.SetXMLData(standIns.packet);
    ASSERT_EQ(rows.RecordCount(), 2);
    EXPECT_EQ(Text(rows, "DocEntry"), QString::number(id));
    EXPECT_EQ(Text(rows, "ItAcctCode"), QStringLiteral("6602"));
    EXPECT_EQ(Text(rows, "DocNum"), Text(DM().cdsEntry, "DocNum"));

    standIns.calls.clear();
    PutTestLine(DM(), 1, {{"ItExplanation", Variant(QStringLiteral("改过"))}});
    w.texts.clear();
    w.Answer({7});
    f.PrintBill();
    EXPECT_TRUE(standIns.calls.isEmpty()) << standIns.calls.join(u'|').toStdString();
    EXPECT_TRUE(DM().IsModified());
    EXPECT_EQ(StoredText(QStringLiteral("SELECT ItExplanation FROM T0210120 WHERE DocEntry = %1 AND ItNum = 1").arg(id)),
              QStringLiteral("报销差旅费"));
}

// With the real list print form (bin/Lib/printbay.so): the saved voucher's
// rows reach "PRTB", whose preview shows them with the voucher template.
TEST_P(VoucherFormCommands, PrintShowsTheVoucherInThePrintForm)
{
    env->AddModules({{QStringLiteral("PRTB"), QStringLiteral("printbay.dll"), QStringLiteral("TPrtBrowseChildForm")}});
    platform::report::Report report =
        tallytest::RowReport(QStringLiteral("frxDBData"), QStringLiteral("[<frxDBData.\"DocNum\">] [<frxDBData.\"ItAcctCode\">]"));
    tallytest::AddPrintTemplate(*env, QStringLiteral("{3C0D1E2F-5555-4B2C-9D3E-000000000001}"), 2101, 1,
                                QStringLiteral("记账凭证"), report);
    const int voucher = SavedVoucher();
    TFinVoucherMForm& f = Form(QStringLiteral("O"), QString(), Variant(voucher));
    int handle = 0;
    tallytest::RecordOpenedHandle(*env, handle);
    f.PrintBill();
    ASSERT_GT(handle, 0);
    const QStringList texts = tallytest::PreviewTexts(tallytest::FormOf(handle));
    const QString number = Text(DM().cdsEntry, "DocNum");
    ASSERT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.value(0), number + QStringLiteral(" 6602"));
    EXPECT_TRUE(texts.value(1).startsWith(number + u' '));
}

// The detailed ledger: no account warns; otherwise "F062" gets the
// condition record of the line's account and the voucher's period; a date
// outside every period raises.
TEST_P(VoucherFormCommands, DetailedLedger)
{
    ModuleStandIns standIns;
    standIns.Install(*env);
    Warnings w;
    TFinVoucherMForm& f = Form();
    PutTestLine(DM(), 1, {{"ItExplanation", Variant(QStringLiteral("摘要"))}});
    f.OpenAccountDetailBook();
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("warning:必须首先选择科目。")});
    EXPECT_TRUE(standIns.calls.isEmpty());

    Lines(DM(), 10, 10);
    DM().cdsItem.SetRecNo(1);
    f.OpenAccountDetailBook();
    EXPECT_EQ(standIns.calls, QStringList{QStringLiteral("open F062 O:GL GL")});
    ClientDataSet record;
    record.SetXMLData(standIns.packet);
    ASSERT_EQ(record.RecordCount(), 1);
    EXPECT_EQ(Text(record, "BeginAcctID"), QStringLiteral("7"));
    EXPECT_EQ(Text(record, "BeginPeriodID"), QStringLiteral("3"));
    EXPECT_EQ(Text(record, "EndPeriodID"), QStringLiteral("3"));
    EXPECT_EQ(Text(record, "DataType"), QStringLiteral("1001"));

    SetDate(static_cast<TTestVoucherDM&>(DM()), QDate(2031, 1, 5));
    try {
        f.OpenAccountDetailBook();
        ADD_FAILURE() << "no error for a date outside every period";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("给定记账日期无效"));
    }
}

// Option 23: a saved voucher is followed by a new one at once; without it
// the saved voucher stays.
TEST_P(VoucherFormCommands, SaveStartsANewVoucherWithOption23)
{
    for (const bool option : {true, false}) {
        SCOPED_TRACE(option ? "option 23 on" : "option 23 off");
        QXFrame::CAcctEnterOption[22] = option ? u'1' : u'0';
        Warnings w;
        TFinVoucherMForm& f = Form();
        Lines(DM(), 10, 10);
        const int before = Count("T0210100");
        f.Save();
        EXPECT_EQ(Count("T0210100"), before + 1) << w.texts.join(u'|').toStdString();
        EXPECT_EQ(DM().LineCount(), option ? 0 : 2);
        EXPECT_EQ(DM().cdsEntry.GetUpdateStatus() == platform::usInserted, option);
    }
}

// The form's check runs inside the save: a duplicate number is refused
// with its warning and nothing is stored.
TEST_P(VoucherFormCommands, SaveRunsTheFormCheck)
{
    Db().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DocIndex, DocStatus) VALUES "
                                "(900, 1, '0900', 3, 1, 'CG')"));
    Warnings w;
    TFinVoucherMForm& f = Form();
    Lines(DM(), 10, 10);
    SetHeader(static_cast<TTestVoucherDM&>(DM()), "DocNum", Variant(QStringLiteral("0900")));
    f.edDocNum->SetEditText(QStringLiteral("0900"));
    f.Save();
    EXPECT_TRUE(w.texts.contains(QStringLiteral("warning:输入凭证字号无效，凭证日期所在期间已经存在此凭证字号。")))
        << w.texts.join(u'|').toStdString();
    EXPECT_EQ(Count("T0210100"), 1);
}

class VoucherFormApproval : public VoucherFormCommands {
protected:
    void SetUp() override
    {
        VoucherFormCommands::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QXFrame::CAcctEnterOption[27] = u'1';
        Db().Execute(QStringLiteral("UPDATE T0100000 SET RatifierLimit = 0"));
        Relogin();
    }
    int Approved(int id) { return Stored(QStringLiteral("SELECT ApproveTag FROM T0210100 WHERE DocEntry = %1").arg(id)).ToInt(); }
};

// RatifierLimit stops the maker approving his own voucher (review is not
// affected); option 11 stops signing an approved voucher.
TEST_P(VoucherFormApproval, Guards)
{
    const int id = SavedVoucher();
    Db().Execute(QStringLiteral("UPDATE T0100000 SET RatifierLimit = 1"));
    Relogin();
    {
        Warnings w;
        TFinVoucherMForm& f = Form(QStringLiteral("Approve"), QString(), Variant(id));
        f.AuditBill();
        EXPECT_EQ(w.texts, QStringList{QStringLiteral("warning:审核人与制单人不能为同一人。")});
        EXPECT_EQ(Approved(id), 0);
    }
    Db().Execute(QStringLiteral("UPDATE T0210100 SET ApproveTag = 1, DocStatus = 'AC' WHERE DocEntry = %1").arg(id));
    {
        Warnings w;
        TFinVoucherMForm& f = Form(QStringLiteral("Check"), QString(), Variant(id));
        f.AuditBill();
        EXPECT_FALSE(w.texts.join(u'|').contains(QStringLiteral("warning:"))) << w.texts.join(u'|').toStdString();
        EXPECT_EQ(Stored(QStringLiteral("SELECT CheckTag FROM T0210100 WHERE DocEntry = %1").arg(id)).ToInt(), 1)
            << "the maker reviews his own voucher";
    }
    SetFinanceOptions({11});
    {
        Warnings w;
        TFinVoucherMForm& f = Form(QStringLiteral("Cashier"), QString(), Variant(id));
        f.AuditBill();
        EXPECT_EQ(w.texts, QStringList{QStringLiteral("warning:系统参数控制凭证审核后不允许出纳签字。")});
        EXPECT_EQ(StoredText(QStringLiteral("SELECT CashierID FROM T0210100 WHERE DocEntry = %1").arg(id)),
                  QStringLiteral("<null>"));
    }
}

// Approve and next: each approval shows the next voucher still waiting;
// the last one stays with the status text.
TEST_P(VoucherFormApproval, ApproveAndNext)
{
    const int first = SavedVoucher(QStringLiteral("一"));
    const int second = SavedVoucher(QStringLiteral("二"));
    Warnings w;
    TFinVoucherMForm& f = Form(QStringLiteral("Approve"), QString(), Variant(first));
    // A closed list is read with the condition of the mode.
    DM().cdsNavigation.Close();
    f.AuditBill();
    EXPECT_EQ(Approved(first), 1) << w.texts.join(u'|').toStdString();
    EXPECT_EQ(DM().NavigationWhere, FinVoucherMRules::SignOffNavigationWhere(QStringLiteral("Approve")));
    EXPECT_EQ(Entry(), second);
    env->frame.calls.clear();
    f.AuditBill();
    EXPECT_EQ(Approved(second), 1) << w.texts.join(u'|').toStdString();
    EXPECT_EQ(Entry(), second);
    EXPECT_TRUE(env->frame.calls.join(u'|').contains(QStringLiteral("已经是筛选凭证中的最后一张凭证。")))
        << env->frame.calls.join(u'|').toStdString();
}

// An approval the server refuses (another session approved the voucher)
// tells the user once: the module shows its message, the form not again.
TEST_P(VoucherFormApproval, ARefusedApprovalShowsOneMessage)
{
    const int id = SavedVoucher();
    Warnings w;
    TFinVoucherMForm& f = Form(QStringLiteral("Approve"), QString(), Variant(id));
    Db().Execute(QStringLiteral("UPDATE T0210100 SET ApproveTag = 1, DocStatus = 'AC' WHERE DocEntry = %1").arg(id));
    f.AuditBill();
    ASSERT_EQ(w.texts.size(), 2) << w.texts.join(u'|').toStdString();
    EXPECT_TRUE(w.texts[0].startsWith(QStringLiteral("question:"))) << w.texts[0].toStdString();
    EXPECT_EQ(w.texts[1], QStringLiteral("warning:其他用户已修改凭证。"));
}

INSTANTIATE_TEST_SUITE_P(Backends, VoucherFormCommands, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
INSTANTIATE_TEST_SUITE_P(Backends, VoucherFormApproval, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
