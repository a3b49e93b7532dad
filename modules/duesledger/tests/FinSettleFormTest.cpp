// The receipt and refund entry forms opened by their module codes (FRAC,
// FRTC) from the receivables plug-in on a logged-in shell, offscreen, both
// backends: a receipt and a refund entered through the form's editors and
// buttons, saved, approved and posted; the header check in its order for
// both forms; the gate in front of the picker; the currency rule; the
// header and line accounts; the standard explanation; line states and
// their colours; and the finders with the customer's documents.

#include "modules/duesledger/FinSettleForms.h"
#include "modules/duesledger/tests/ReceiptFixture.h"
#include "documents/tests/MoneyFormSteps.h"

#include "controls/widgets/QXCtrls.h"
#include "documents/dialogs/EntryFeeForm.h"
#include "documents/finance/FinFindForms.h"
#include "framework/common/levels/DefLevelForm.h"
#include "framework/common/masterdata/DefExplanationForm.h"
#include "platform/core/Decimal.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace receipttest;
using namespace moneyformtest;
using billtest::Warnings;

namespace {

class SettleForm : public ModuleForms<Receipt, TFinSettleMForm> {
protected:
    void SetUp() override
    {
        ModuleForms::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Execute("INSERT INTO T0810700 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, DocTotal, "
                "DocTotalFC, DocBalance, DocBalanceFC, DocAcctID, DeciDigit) VALUES "
                "(9, 'CN009', '2026-02-15', 1, 'AC', 'RMB', 1, 60, 60, 60, 60, 2, 2)");
        Execute("INSERT INTO T0100047 (ExpnsID, ExpnsCode, ExpnsName) VALUES (1, 'F01', '手续费')");
        env->GrantRight(2303);
        Relogin();
        UseTwoDecimals();
        env->shell->ReopenListDataSet(QStringLiteral("CDS_InitSalValue"));
        env->shell->ReopenListDataSet(QStringLiteral("CDS_GLAcct"));
        env->modules << tallytest::ModuleRow{QStringLiteral("FRAC"), QStringLiteral("duesledger.dll"),
                                             QStringLiteral("TFinGatheringMForm")}
                     << tallytest::ModuleRow{QStringLiteral("FRTC"), QStringLiteral("duesledger.dll"),
                                             QStringLiteral("TFinRecrefMForm")};
    }
    // The picker of the form's pick button: the bills of the numbers given.
    static void PickThrough(TFinSettleMForm& form, const QStringList& numbers)
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelForGatheringItForm"),
                                     [&](QDialog&) { settletest::SelectAndAccept(*form.DM().OpenBillPicker(), numbers); }}};
        Click(form.btnWaitDoc);
        EXPECT_TRUE(steps.Finished());
    }
    // A fee of the amount through the fee button.
    static void Fee(TFinSettleMForm& form, const char* amount)
    {
        tallytest::ModalSteps fees{{QStringLiteral("EntryFeeForm"), [&](QDialog& d) {
                                        auto& dialog = static_cast<TEntryFeeForm&>(d);
                                        dialog.cdsFee->SetRecNo(1);
                                        dialog.cdsFee->Edit();
                                        dialog.cdsFee->FieldByName(QStringLiteral("LineTotalFC")).SetText(QLatin1String(amount));
                                        dialog.cdsFee->Post();
                                        dialog.btnOkClick();
                                    }}};
        Click(form.btnFeeSum);
        EXPECT_TRUE(fees.Finished());
    }
};

} // namespace

// A receipt from the module tree's code: the customer typed, two invoices
// picked, a fee of 5.00, the amount received by a double click, saved,
// approved and posted: the invoices' balances fall, JrnlID is set.
TEST_P(SettleForm, ReceiptEnteredSavedApprovedAndPosted)
{
    Warnings w;
    TFinSettleMForm& form = OpenForm("FRAC");
    EXPECT_EQ(QByteArray(form.metaObject()->className()), QByteArray("TFinGatheringMForm"));
    EXPECT_EQ(form.GetTitle(), QStringLiteral("销售收款"));
    EXPECT_EQ(form.btnWaitDoc->Caption(), QStringLiteral("选择待收款"));
    Type(form.edPartner, QStringLiteral("C001"));
    TFinGatheringDM& dm = form.DM();
    EXPECT_EQ(Head(dm, {"CustomerID", "PayMethod", "JrnlMemo"}), QStringLiteral("CustomerID=1 PayMethod=电汇 JrnlMemo=收华东货款"));
    PickThrough(form, {QStringLiteral("SI001"), QStringLiteral("SI003")});
    ASSERT_EQ(dm.LineCount(), 2);
    Fee(form, "5.00");
    DoubleClick(form.edDocTotal->InnerWidget() ? form.edDocTotal->InnerWidget() : form.edDocTotal);
    EXPECT_EQ(Head(dm, {"NetTotalFC", "FeeSumFC", "DocTotalFC", "PayMarginFC"}),
              QStringLiteral("NetTotalFC=400 FeeSumFC=5 DocTotalFC=395 PayMarginFC=0"));
    form.Save();
    const int entry = dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    ASSERT_GT(entry, 0) << w.texts.join(u'|').toStdString();
    EXPECT_EQ(Bills(), QStringLiteral("100/100 320/50 300/300 80/80"));
    w.Answer({1});
    form.Audit();
    ASSERT_EQ(dm.StateCode(), 3) << w.texts.join(u'|').toStdString();
    EXPECT_EQ(Bills(), QStringLiteral("0/0 320/50 0/0 80/80"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT JrnlID FROM T0230200 WHERE DocEntry = %1").arg(entry)).ToInt(), 77);
    EXPECT_EQ(posted.size(), 1);
    form.UpdateState();
    EXPECT_TRUE(form.btnJrnlMemo->isVisible());
    EXPECT_FALSE(form.btnWaitDoc->isEnabled());
    form.grab().save(QDir::current().filePath(QStringLiteral("FinGatheringMForm.png")));
}

// The same for a refund of a credit note; a second refund of it above
// what is left is refused on approval and nothing of it is stored.
TEST_P(SettleForm, RefundOfACreditNoteAndASecondAboveItsBalance)
{
    Warnings w;
    TFinSettleMForm& form = OpenForm("FRTC");
    EXPECT_EQ(QByteArray(form.metaObject()->className()), QByteArray("TFinRecrefMForm"));
    EXPECT_EQ(form.sbListForDept->Caption(), QStringLiteral("客户退款"));
    Type(form.edPartner, QStringLiteral("C001"));
    PickThrough(form, {QStringLiteral("CN009")});
    TFinGatheringDM& dm = form.DM();
    ASSERT_EQ(dm.LineCount(), 1);
    // A second refund picks the credit note at its 60 as well.
    TFinSettleMForm& other = OpenForm("FRTC");
    Type(other.edPartner, QStringLiteral("C001"));
    PickThrough(other, {QStringLiteral("CN009")});
    ASSERT_EQ(other.DM().LineCount(), 1);
    EXPECT_EQ(Enter(other.DM(), 1, &TFinGatheringDM::ItTotalFCEntered, Variant(30)), QString());
    DoubleClick(other.edDocTotal->InnerWidget() ? other.edDocTotal->InnerWidget() : other.edDocTotal);

    EXPECT_EQ(Enter(dm, 1, &TFinGatheringDM::ItTotalFCEntered, Variant(40)), QString());
    DoubleClick(form.edDocTotal->InnerWidget() ? form.edDocTotal->InnerWidget() : form.edDocTotal);
    w.Answer({1});
    form.Audit();
    ASSERT_EQ(dm.StateCode(), 3) << w.texts.join(u'|').toStdString();
    EXPECT_EQ(Balance("T0810700", 9), QStringLiteral("20/20"));
    const int entry = dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    EXPECT_EQ(Stored(QStringLiteral("SELECT JrnlID FROM T0230300 WHERE DocEntry = %1").arg(entry)).ToInt(), 77);
    form.grab().save(QDir::current().filePath(QStringLiteral("FinRecrefMForm.png")));

    w.texts.clear();
    w.Answer({1});
    other.Audit();
    EXPECT_EQ(other.DM().StateCode(), 1);
    EXPECT_TRUE(w.texts.join(u'|').contains(QStringLiteral("第1行本次退款金额不能大于基础凭证结欠金额！")))
        << w.texts.join(u'|').toStdString();
    EXPECT_EQ(Count("T0230300"), 1);
    EXPECT_EQ(Balance("T0810700", 9), QStringLiteral("20/20"));
}

// The header check of both forms in its order, the first failure only;
// the refund checks the memo after the amount and the difference; a memo
// of blanks passes, a number of blanks does not.
TEST_P(SettleForm, HeaderCheckInItsOrder)
{
    for (const char* code : {"FRAC", "FRTC"}) {
        TFinSettleMForm& form = OpenForm(code);
        const bool refund = QLatin1String(code) == QLatin1String("FRTC");
        TFinGatheringDM& dm = form.DM();
        Type(form.edPartner, QStringLiteral("C001"));
        PickThrough(form, {refund ? QStringLiteral("CN009") : QStringLiteral("SI001")});
        const auto set = [&](const char* field, const Variant& value) { Set(form, field, value); };
        struct Case {
            std::vector<std::pair<const char*, Variant>> header;
            const char* text;
            const char* receiptText;   // when the receipt answers otherwise
            QWidget* editor;
        };
        const std::vector<Case> cases{
            {{{"DocCur", Variant::Null()}}, "没有选择币种！", nullptr, form.edDocCur},
            {{{"DocNum", Variant(QStringLiteral("  "))}}, "没有输入凭证编号！", nullptr, form.edDocNum},
            {{{"DocDate", Variant::Null()}}, "没有输入凭证日期！", nullptr, form.edDocDate},
            {{{"PayMethod", Variant::Null()}}, "需要选择结算方式。", nullptr, form.edPayMethod},
            {{{"JrnlMemo", Variant::Null()}, {"DocTotalFC", Variant::Null()}}, "必须输入结算金额！", "必须输入记账摘要。",
             form.edDocTotal},
            {{{"JrnlMemo", Variant(QStringLiteral(" "))}, {"DocTotalFC", Variant::Null()}}, "必须输入结算金额！", nullptr,
             form.edDocTotal},
            {{{"JrnlMemo", Variant::Null()}, {"PayMarginFC", Variant(0.01)}}, "结算差额必须等于零！", "必须输入记账摘要。",
             form.edDocTotal},
            {{{"PayMarginFC", Variant(0.01)}}, "结算差额必须等于零！", nullptr, form.edDocTotal},
            {{{"JrnlMemo", Variant::Null()}}, "必须输入记账摘要。", nullptr, form.edJrnlMemo},
            {{}, "", nullptr, nullptr},
        };
        for (const Case& c : cases) {
            dm.FillDocTotalFromNet();
            set("DocCur", Variant(QXDllExport::SysValues.SysCur));
            set("DocNum", Variant(QStringLiteral("SK0001")));
            set("DocDate", Variant(platform::DateTime::FromDate(QDate(2026, 3, 5))));
            set("PayMethod", Variant(QStringLiteral("电汇")));
            set("JrnlMemo", Variant(QStringLiteral("收款")));
            dm.FillDocTotalFromNet();
            set("PayMarginFC", Variant(0));
            for (const auto& [field, value] : c.header)
                set(field, value);
            form.activateWindow();
            QApplication::processEvents();
            Warnings w;
            const bool passed = form.CheckHeader();
            const char* expected = !refund && c.receiptText ? c.receiptText : c.text;
            EXPECT_EQ(passed, *expected == 0) << code << ' ' << expected;
            EXPECT_EQ(w.texts.join(u'|'), *expected ? QStringLiteral("warning:") + QString::fromUtf8(expected) : QString())
                << code;
            QWidget* focus = form.focusWidget();
            QWidget* editor = !refund && c.receiptText && QLatin1String(c.receiptText) == QLatin1String("必须输入记账摘要。")
                                  ? form.edJrnlMemo
                                  : c.editor;
            if (editor) {
                EXPECT_TRUE(focus == editor || editor->isAncestorOf(focus)) << code << ' ' << expected;
            }
        }
    }
}

// In front of the picker the first empty of settlement method, account,
// currency, number and date gets the focus, without a message; the
// currency box is writable only for an "ALLCUR" account; a typed header
// account brings its currency, an empty one clears four fields, an empty
// line account is refused; the fee button wants an account first.
TEST_P(SettleForm, GatesCurrencyRuleAndAccounts)
{
    Warnings w;
    TFinSettleMForm& form = OpenForm("FRAC");
    TFinGatheringDM& dm = form.DM();
    Type(form.edPartner, QStringLiteral("D001"));
    EXPECT_TRUE(F(dm.cdsEntry, "PayMethod").isEmpty());
    form.activateWindow();
    Click(form.btnWaitDoc);
    EXPECT_TRUE(form.edPayMethod->hasFocus() || form.edPayMethod->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(dm.OpenBillPicker(), nullptr);
    EXPECT_TRUE(w.texts.isEmpty()) << w.texts.join(u'|').toStdString();

    // The cash account of the sales options is bound to the local currency.
    form.UpdateState();
    EXPECT_TRUE(form.edDocCur->ReadOnly());
    Type(form.edAcctCode, QStringLiteral("100201"));
    EXPECT_EQ(Head(dm, {"DocAcctID", "AcctCode", "AcctCurr", "DocCur"}),
              QStringLiteral("DocAcctID=5 AcctCode=100201 AcctCurr=USD DocCur=USD"));
    EXPECT_EQ(Head(dm, {"DocRate"}), QStringLiteral("DocRate=6.5"));
    EXPECT_TRUE(form.edDocCur->ReadOnly());
    EXPECT_TRUE(form.edDocRate->isVisible());
    Type(form.edAcctCode, QStringLiteral("1122"));
    EXPECT_FALSE(form.edDocCur->ReadOnly());
    Type(form.edAcctCode, QString());
    EXPECT_EQ(Head(dm, {"DocAcctID", "AcctCode", "AcctName", "AcctCurr"}),
              QStringLiteral("DocAcctID= AcctCode= AcctName= AcctCurr="));
    EXPECT_TRUE(form.edDocCur->ReadOnly());
    form.EditFees();
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:请选择帐户！")});

    ToEntryRow(dm);
    dm.ItCaseEntered(QStringLiteral("应收款"));
    dm.cdsItem.SetRecNo(1);
    Variant empty = Variant::Null();
    QString text;
    bool error = false;
    form.LineAccountEntered(empty, text, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(text, QStringLiteral("输入会计科目不存在"));
    Variant code(QStringLiteral("6603"));
    error = false;
    form.LineAccountEntered(code, text, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(Line(dm, 1, {"ItAcctID", "ItAcctCode", "ItAcctDesc"}),
              QStringLiteral("ItAcctID=4 ItAcctCode=6603 ItAcctDesc=财务费用"));
}

// A standard explanation on a receivable line keeps the line's account; on
// a bank-charge line it brings the explanation's account.
TEST_P(SettleForm, StandardExplanationAndAccountByCase)
{
    Execute("INSERT INTO T0110100 (ID, ExplanationID, GroupID, TypeID, Code, Name, FullName, LevelCode, Levels, IsLeaf, "
            "InFull, Frozen, AcctID) VALUES (1, 1, 20, 0, '01', '银行手续费', '银行手续费', '20.01.', 1, 1, 0, 0, 4)");
    TFinSettleMForm& form = OpenForm("FRAC");
    TFinGatheringDM& dm = form.DM();
    Type(form.edPartner, QStringLiteral("C001"));
    const auto explain = [&] {
        tallytest::ModalSteps steps{{QStringLiteral("DefExplanationForm"), [](QDialog& d) {
                                         auto& list = static_cast<TDefExplanationForm&>(d);
                                         ASSERT_TRUE(list.cdsData->Locate(QStringLiteral("Code"), Variant(QStringLiteral("01"))));
                                         list.ResultValue = list.cdsData->FieldByName(QStringLiteral("FullName")).Value();
                                         list.accept();
                                     }}};
        form.PickExplanation();
        EXPECT_TRUE(steps.Finished());
    };
    ToEntryRow(dm);
    dm.ItCaseEntered(QStringLiteral("应收款"));
    dm.cdsItem.SetRecNo(1);
    explain();
    EXPECT_EQ(Line(dm, 1, {"ItExplanation", "ItAcctID"}), QStringLiteral("ItExplanation=银行手续费 ItAcctID=2"));
    ToEntryRow(dm);
    dm.ItCaseEntered(QStringLiteral("手续费"));
    dm.cdsItem.SetRecNo(2);
    explain();
    EXPECT_EQ(Line(dm, 2, {"ItCase", "ItExplanation", "ItAcctID", "ItAcctCode"}),
              QStringLiteral("ItCase=22 ItExplanation=银行手续费 ItAcctID=4 ItAcctCode=6603"));
}

// Line states are shown by name, closed lines in the grey text colour and
// partly settled ones in the caption colour; other states take the painter.
TEST_P(SettleForm, LineStatesAndTheirColours)
{
    const struct {
        const char* code;
        const char* text;
    } states[] = {{"0", "草稿"}, {"N", "未冲销"}, {"Y", "部分冲销"}, {"C", "已关闭"}, {"X", "X"}};
    for (const auto& s : states)
        EXPECT_EQ(TFinSettleMForm::LineStatusText(QLatin1String(s.code)), QString::fromUtf8(s.text));
    TFinSettleMForm& form = OpenForm("FRAC");
    TFinGatheringDM& dm = form.DM();
    Type(form.edPartner, QStringLiteral("C001"));
    PickThrough(form, {QStringLiteral("SI001"), QStringLiteral("SI003")});
    ASSERT_EQ(dm.LineCount(), 2);
    const platform::ui::GridColumn* column = form.tvItem->ColumnByFieldName(QStringLiteral("ItTotalFC"));
    const auto colourOf = [&](int row, const char* status) {
        dm.cdsItem.SetRecNo(row + 1);
        dm.cdsItem.Edit();
        dm.cdsItem.FieldByName(QStringLiteral("ItStatus")).SetAsString(QLatin1String(status));
        dm.cdsItem.Post();
        platform::ui::GridStyle* style = form.tvItem->OnGetContentStyle(row, column);
        return style ? style->TextColor() : QColor();
    };
    EXPECT_EQ(colourOf(0, "C"), QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    EXPECT_EQ(colourOf(1, "Y"), QApplication::palette().color(QPalette::Active, QPalette::Highlight));
    dm.cdsItem.SetRecNo(1);
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("ItStatus")).DisplayText(), QStringLiteral("已关闭"));
    const QColor other = colourOf(0, "N");
    EXPECT_NE(other, QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
}

// The receipt finder: drafts and approved receipts newest first, closed
// and cancelled ones hidden until a search; a search by part of a name,
// number, state or remark; a quote searched literally; an empty list
// closes as cancelled; totals in each receipt's own currency format; the
// customer's receipts in every state from "客户付款".
TEST_P(SettleForm, FindersAndTheCustomersReceipts)
{
    Execute("INSERT INTO T0230200 (DocEntry, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
            "DocCur, DocTotalFC, FormatStr, Remark) VALUES "
            "(101, 'SK01', '2026-03-01', 'AC', '正文', 1, 'C001', '华东商贸有限公司', 'RMB', 1234.5, ',0.00', NULL), "
            "(102, 'SK02', '2026-03-02', 'CG', '草稿', 2, 'C002', 'ABC 华南', 'USD', 50, '$,0.000', NULL), "
            "(103, 'SK03', '2026-03-02', 'CL', '关闭', 1, 'C001', '华东商贸有限公司', 'RMB', 10, ',0.00', 'AB 尾款'), "
            "(104, 'SK04', '2026-03-03', 'CA', '作废', 3, 'D001', '北方''公司', 'RMB', 20, ',0.00', NULL)");
    TFinSettleMForm& form = OpenForm("FRAC");
    TFinGatheringDM& dm = form.DM();
    const auto listed = [](TKeyFindForm& finder) {
        QStringList rows;
        ClientDataSet& data = *finder.cdsData;
        for (data.First(); !data.Eof(); data.Next())
            rows << data.FieldByName(QStringLiteral("DocNum")).AsString() + u'=' +
                        data.FieldByName(QStringLiteral("DocTotalFC")).DisplayText();
        return rows.join(u' ');
    };
    const auto search = [](TKeyFindForm& finder, const QString& text) {
        finder.edValue->setText(text);
        finder.Search();
    };
    QStringList seen;
    {
        tallytest::ModalSteps steps{{QStringLiteral("FinGatheringFindForm"), [&](QDialog& d) {
                                         auto& finder = static_cast<TKeyFindForm&>(d);
                                         seen << finder.lbTitle->text() << finder.windowTitle() << listed(finder);
                                         search(finder, QStringLiteral("AB"));
                                         seen << listed(finder);
                                         search(finder, QStringLiteral("北方'"));
                                         seen << listed(finder);
                                         search(finder, QStringLiteral("zz"));
                                         seen << listed(finder);
                                         finder.Choose();
                                     }}};
        dm.FindBill();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral(" 客户付款单"), QStringLiteral("从清单选择"),
                                 QStringLiteral("SK02=$50.000 SK01=1,234.50"), QStringLiteral("SK03=10.00 SK02=$50.000"),
                                 QStringLiteral("SK04=20.00"), QString()}));
    // Nothing opened: the new receipt stays.
    EXPECT_FALSE(F(dm.cdsEntry, "DocNum").startsWith(QLatin1String("SK0"))) << F(dm.cdsEntry, "DocNum").toStdString();

    // "客户付款" of C001: every state, and the chosen receipt opens.
    Type(form.edPartner, QStringLiteral("C001"));
    QString customers;
    {
        tallytest::ModalSteps steps{{QStringLiteral("FinGatheringFindForm"), [&](QDialog& d) {
                                         auto& finder = static_cast<TKeyFindForm&>(d);
                                         customers = listed(finder);
                                         ASSERT_TRUE(finder.cdsData->Locate(QStringLiteral("DocNum"), Variant(QStringLiteral("SK01"))));
                                         finder.Choose();
                                     }}};
        Warnings w;
        w.Answer({7, 7});
        form.ListForPartner();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(customers, QStringLiteral("SK03=10.00 SK01=1,234.50"));
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger(), 101);

    // The finders' titles and total columns.
    for (const auto& [kind, title, total, shown] :
         {std::tuple{FinFinderKind::Recref, " 销售退款单", "总金额", true}, std::tuple{FinFinderKind::Income, " 收款单", "总额", true},
          std::tuple{FinFinderKind::RecCheck, " 应收冲销单", "冲销总额", false},
          std::tuple{FinFinderKind::Payment, " 采购付款单", "付款总额", true},
          std::tuple{FinFinderKind::Payref, " 供应商退款单", "退款金额", true},
          std::tuple{FinFinderKind::PayCheck, " 应付冲销单", "冲销总额", false},
          std::tuple{FinFinderKind::Payout, " 支出单", "总额", true}}) {
        const KeyFinderKind dialog = FinFinderDialog(kind);
        EXPECT_EQ(dialog.title, QString::fromUtf8(title));
        const auto column = std::find_if(dialog.columns.begin(), dialog.columns.end(),
                                         [](const KeyFinderColumn& c) { return QLatin1String(c.field) == QLatin1String("DocTotalFC"); });
        ASSERT_NE(column, dialog.columns.end());
        EXPECT_EQ(column->caption, QString::fromUtf8(total));
        EXPECT_EQ(column->visible, shown);
    }
    EXPECT_EQ(TKeyFindForm::SearchCondition(FinFinderDialog(FinFinderKind::Income), QStringLiteral("A'1")),
              QStringLiteral("SourceName LIKE '%A''1%' OR EmpCode = 'A''1' OR SuppCode = 'A''1' OR CustCode = 'A''1' OR "
                             "AcctCode = 'A''1' OR DocNum LIKE '%A''1%' OR StatusDesc LIKE '%A''1%' OR Remark LIKE '%A''1%'"));
}

INSTANTIATE_TEST_SUITE_P(Backends, SettleForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
