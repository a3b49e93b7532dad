// TFinCashMoveMForm: the bank deposit's and withdrawal's header form.

#include "modules/deposits/FinCashMoveMForm.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "modules/deposits/DepositAccounts.h"
#include "modules/deposits/DepositFormParts.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using EntryData::HasRow;

namespace {

// Both names come from the list's own fields: key identifies the row and shown is the column the
// user reads. A missing list leaves the editor unbound instead of failing, which matters for the
// lists fetched from the shell in PrepareModule.
void BindList(platform::ui::LookupComboBox* edit, ClientDataSet* list, const char* key, const char* shown)
{
    if (!list)
        return;
    edit->SetListDataSet(list);
    edit->SetKeyFieldNames(QLatin1String(key));
    edit->SetListFieldNames(QLatin1String(shown));
    edit->SetResultFieldName(QLatin1String(shown));
}

} // namespace

// The texts are a function-local static, built at the first call and kept until the program ends,
// so the reference a form stores in m_texts stays valid. The closing false leaves the payment
// editors out.
const CashMoveTexts& CashMoveTexts::Deposit()
{
    static const CashMoveTexts t{QStringLiteral("银行存款"),        QStringLiteral("存款日期"),
                                 QStringLiteral("存款金额"),        QStringLiteral("支出帐户"),
                                 QStringLiteral("没有选择支出帐户！"), QStringLiteral("没有输入存款日期！"),
                                 QStringLiteral("必须输入存款金额！"), false};
    return t;
}

// Same field order as Deposit(). The closing true makes BuildHeader create the payment editors and
// CheckRequiredFields demand a payment method.
const CashMoveTexts& CashMoveTexts::Withdrawal()
{
    static const CashMoveTexts t{QStringLiteral("银行取款"),        QStringLiteral("取款日期"),
                                 QStringLiteral("支取金额"),        QStringLiteral("收款帐户"),
                                 QStringLiteral("没有选择收款帐户！"), QStringLiteral("没有输入取款日期！"),
                                 QStringLiteral("必须输入取款金额！"), true};
    return t;
}

// The order matters: BuildHeader ties its editors to DM().cdsEntry, so the data module has to
// exist first. The field rules wait for AfterOpen because they attach to the fields of the opened
// data set. The form keeps only a reference to texts, so texts must outlive it.
TFinCashMoveMForm::TFinCashMoveMForm(const CashMoveSide& side, const CashMoveTexts& texts, QWidget* parent)
    : TBaseEntryForm(parent), m_texts(texts)
{
    resize(900, 360);
    SetTitle(texts.caption);
    CreateDataModule([&side](TBaseEntryForm* owner) -> TBaseEntryDM* { return new TFinCashMoveDM(owner, side); });
    BuildHeader();
    DM().cdsEntry.AfterOpen = [this](ClientDataSet& e) { BindHeaderFields(e); };
}

// The one picker shared by both account buttons belongs to the form; if no picker was ever made
// the pointer is null and the delete does nothing.
TFinCashMoveMForm::~TFinCashMoveMForm()
{
    delete m_accountPicker;
}

// The cast holds because the constructor's factory creates a TFinCashMoveDM and nothing else. The
// result is a dereferenced pointer, so call it only after CreateDataModule; UpdateState tests
// DataModule() first for that reason.
TFinCashMoveDM& TFinCashMoveMForm::DM() const
{
    return *static_cast<TFinCashMoveDM*>(DataModule());
}

// Runs once, from the constructor. The deposit skips the payment block, so edPayMethod, btnBill
// and edBizNum stay null there and later code has to test them or m_texts.payment before use.
void TFinCashMoveMForm::BuildHeader()
{
    TFinCashMoveDM& dm = DM();
    DepositForm::Builder b(this, &dm.cdsEntry);
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    sbListForBank = b.Button(tools, "sbListForBank", QStringLiteral("银行帐户"));
    btnAcct = b.Button(tools, "btnAcct", m_texts.counterLabel);
    tools->addStretch(1);
    layout->addLayout(tools);

    edBankAcctCode = b.ButtonEdit("edBankAcctCode", "BankAcctCode");
    b.Place(QStringLiteral("银行帐户"), edBankAcctCode);
    edBankAcctName = b.ReadOnly("edBankAcctName", "BankAcctName");
    b.Place(QStringLiteral("帐户名称"), edBankAcctName);
    cbHandWrtten = b.Check("cbHandWrtten", QStringLiteral("手工编号"), "HandWrtten");
    edNumCa = b.Lookup("edNumCa", "NumCa");
    // The number series list belongs to the data module and can be bound now; the currency and
    // payment lists come from the shell and are bound in PrepareModule.
    BindList(edNumCa, &dm.cdsNumCa, "NumCa", "NumDesc");
    lbNumCa = b.Place(QStringLiteral("序列"), edNumCa, cbHandWrtten);

    edDocCur = b.Lookup("edDocCur", "DocCur");
    b.Place(QStringLiteral("货币"), edDocCur);
    edDocRate = b.Amount("edDocRate", "DocRate", 6, QStringLiteral("0.00####;"));
    // Closed from the start; UpdateCurrencyEditors opens it when the document's currency and edit
    // mode allow.
    edDocRate->SetReadOnly(true);
    lbDocRate = b.Place(QStringLiteral("汇率"), edDocRate);
    edDocNum = b.ReadOnly("edDocNum", "DocNum");
    b.Place(QStringLiteral("编号"), edDocNum);

    edAcctCode = b.ButtonEdit("edAcctCode", "AcctCode");
    b.Place(m_texts.counterLabel, edAcctCode);
    edAcctName = b.ReadOnly("edAcctName", "AcctName");
    b.Place(QStringLiteral("帐户名称"), edAcctName);
    edDocDate = b.Date("edDocDate", "DocDate");
    b.Place(m_texts.dateLabel, edDocDate);

    // Despite its name this editor works on DocTotalFC, the amount in the document currency.
    // DocTotal, the local amount, has no editor here and follows from the rate. The six decimals
    // are replaced by the local digits in PrepareModule and then by the currency's own.
    edDocTotal = b.Amount("edDocTotal", "DocTotalFC", 6, QStringLiteral(",0.00####;-,0.00####"));
    b.Place(m_texts.amountLabel, edDocTotal);
    if (m_texts.payment) {
        edPayMethod = b.Lookup("edPayMethod", "PayMethod");
        btnBill = b.Button(nullptr, "btnBill", QStringLiteral("..."));
        btnBill->setToolTip(QStringLiteral("支付详细情况"));
        b.Place(QStringLiteral("支取方式"), edPayMethod, btnBill);
        edBizNum = b.Text("edBizNum", "BizNum");
        b.Place(QStringLiteral("交易编号"), edBizNum);
    }
    layout->addLayout(b.Grid());

    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("记帐摘要"), this), 0, 0);
    edJrnlMemo = b.Text("edJrnlMemo", "JrnlMemo");
    bottom->addWidget(edJrnlMemo, 0, 1);
    btnJrnlMemo = b.Button(nullptr, "btnJrnlMemo", QStringLiteral("凭证"));
    bottom->addWidget(btnJrnlMemo, 0, 2);
    bottom->addWidget(new QLabel(QStringLiteral("备注"), this), 1, 0);
    edRemark = b.Text("edRemark", "Remark");
    edRemark->setProperty("Tag", 1);
    bottom->addWidget(edRemark, 1, 1);
    cbPrinted = b.Check("cbPrinted", QStringLiteral("已打印"), "Printed", true);
    bottom->addWidget(cbPrinted, 1, 2);
    lbMoney = new QLabel(this);
    lbMoney->setObjectName(QStringLiteral("lbMoney"));
    bottom->addWidget(lbMoney, 2, 1);
    layout->addLayout(bottom);
    layout->addStretch(1);
    SetFirstControl(edBankAcctCode);

    connect(edBankAcctCode, &platform::ui::CustomEdit::ButtonClick, this, [this] { PickBankAccount(); });
    connect(edAcctCode, &platform::ui::CustomEdit::ButtonClick, this, [this] { PickCounterAccount(); });
    connect(btnJrnlMemo, &QPushButton::clicked, this, [this] { DM().ShowJournalVoucher(); });
    connect(sbListForBank, &QPushButton::clicked, this, [this] { ListForBank(); });
    connect(btnAcct, &QPushButton::clicked, this, [this] { ListForCounter(); });
    if (btnBill)
        connect(btnBill, &QPushButton::clicked, this, [this] { DM().ShowPayInfo(); });
    // Qt emits clicked for a user's action and not for setChecked, so loading a document does not
    // run this. UpdateState comes before setFocus because it decides whether the number editor is
    // writable. The series is handed to NumCaChanged only when the row holds one above 0.
    connect(cbHandWrtten, &QCheckBox::clicked, this, [this] {
        UpdateState();
        edDocNum->setFocus();
        const ClientDataSet& h = DM().cdsEntry;
        if (HasRow(h) && EntryData::IntOf(h, "NumCa") > 0)
            DM().NumCaChanged(EntryData::IntOf(h, "NumCa"));
    });
}

// Called from AfterOpen, so the rules are attached again each time the header data set opens. All
// of them share m_handling with the pickers: one change in progress marks the whole header as
// busy, so the fields it fills in are not taken for typed input.
void TFinCashMoveMForm::BindHeaderFields(ClientDataSet& e)
{
    TFinCashMoveDM& dm = DM();
    const auto typed = [&](const char* name, DepositForm::TypedRule rule, std::function<void()> after) {
        DepositForm::BindTyped(e, name, m_handling, [this] { return DM().CanEdit(); }, std::move(rule), std::move(after));
    };
    const auto editors = [this] { UpdateCurrencyEditors(); };
    typed("BankAcctCode", [&dm](Variant& v, QString& t, bool& err) { dm.BankCodeEntered(v, t, err); }, editors);
    typed("AcctCode", [&dm](Variant& v, QString& t, bool& err) { dm.CounterCodeEntered(v, t, err); }, editors);
    typed("DocRate", [&dm](Variant& v, QString& t, bool& err) { dm.SetDocRate(v, t, err); }, editors);
    // The amount also needs UpdateState, since the amount in words under the form is written there
    // and not in UpdateCurrencyEditors.
    typed("DocTotalFC", [this, &dm](Variant& v, QString&, bool&) {
        dm.SetDocTotalFC(v);
        UpdateState();
    }, editors);
    DepositForm::BindDocumentChanges(e, m_handling, dm, [this] { UpdateCurrencyEditors(); });
}

// The object type is set before the base class prepares the form, so the base already works with
// 2207 or 2208. The lists are bound after it.
void TFinCashMoveMForm::PrepareModule(bool& canShow)
{
    SetObjType(DM().Side().objType);
    TBaseEntryForm::PrepareModule(canShow);
    edDocTotal->SetDecimalPlaces(QXDllExport::SysValues.CurDigit);
    BindList(edDocCur, TBillEntryForm::ShellList(QStringLiteral("DocCur")), "CurrCode", "CurrName");
    if (edPayMethod)
        BindList(edPayMethod, TBillEntryForm::ShellList(QStringLiteral("PayMethod")), "PayMethod", "PayMthDesc");
}

// The rate is shown only for a foreign document: with SysCur RMB, a DocCur of USD shows it, while
// RMB or an empty currency hides it. Showing is not opening: the rate is writable only if the bank
// code editor is writable too and EditMode() is 3.
void TFinCashMoveMForm::UpdateCurrencyEditors()
{
    const ClientDataSet& e = DM().cdsEntry;
    const bool open = e.Active() && HasRow(e);
    const QString cur = open ? EntryData::TextOf(e, "DocCur") : QString();
    const bool foreign = !cur.isEmpty() && cur != QXDllExport::SysValues.SysCur;
    edDocRate->setVisible(foreign);
    lbDocRate->setVisible(foreign);
    edDocRate->SetReadOnly(!(foreign && !edBankAcctCode->EffectiveReadOnly() && EditMode() == 3));
    // The date editor's state stands in for whether the header can be edited, as this form never
    // changes it itself. The currency's own read-only state cannot serve, because this line sets
    // it.
    edDocCur->SetReadOnly(!(DM().CurrencyFree() && !edDocDate->EffectiveReadOnly()));
    // Decimals and format come from the copy of the currency's settings in the row. A null
    // DeciDigit or an empty FormatStr leaves the editor as it was; a DeciDigit of 0 is a real
    // value and is applied.
    if (open) {
        const Field* digits = e.FindField(QStringLiteral("DeciDigit"));
        if (digits && !digits->IsNull())
            edDocTotal->SetDecimalPlaces(digits->AsInteger());
        const QString format = EntryData::TextOf(e, "FormatStr");
        if (!format.isEmpty())
            edDocTotal->SetDisplayFormat(format);
    }
}

// The base class state comes first, then the parts special to this form. A hand-numbered document
// hides the series and opens the number in edit mode 3; otherwise the number is read-only.
void TFinCashMoveMForm::UpdateState()
{
    TBaseEntryForm::UpdateState();
    if (!DataModule())
        return;
    const ClientDataSet& e = DM().cdsEntry;
    const bool open = e.Active() && HasRow(e);
    const bool hand = open && e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean();
    edNumCa->setVisible(!hand);
    lbNumCa->setVisible(!hand);
    edDocNum->SetReadOnly(!(hand && EditMode() == 3));
    btnJrnlMemo->setVisible(open && EntryData::IntOf(e, "JrnlID") > 0);
    UpdateCurrencyEditors();
    // Only an amount above zero is spelled out; without a row the amount is zero and the label is
    // emptied. The double serves this text alone and never flows back into the document.
    const platform::Decimal amount = open ? DocArithmetic::Value(e, "DocTotalFC") : platform::Decimal();
    lbMoney->setText(amount > platform::Decimal() ? QXUtils::MoneyToChineseUpper(amount.ToDouble()) : QString());
}

// Each entry pairs a failed condition with its editor and message. Text is trimmed, so a code of
// spaces counts as missing. For the deposit edPayMethod is null, but its condition is then false
// as well, so the null editor never belongs to a failed entry.
bool TFinCashMoveMForm::CheckRequiredFields()
{
    const ClientDataSet& e = DM().cdsEntry;
    const auto blank = [&](const char* field) { return EntryData::TextOf(e, field).trimmed().isEmpty(); };
    return DepositForm::CheckRequired(
        {
            {blank("DocCur"), edDocCur, QStringLiteral("没有选择币种！")},
            {blank("BankAcctCode"), edBankAcctCode, QStringLiteral("没有选择银行帐户！")},
            {blank("AcctCode"), edAcctCode, m_texts.counterMissing},
            {blank("DocNum"), edDocNum, QStringLiteral("没有输入凭证编号！")},
            {m_texts.payment && blank("PayMethod"), edPayMethod, QStringLiteral("没有选择支取方法！")},
            {blank("DocDate"), edDocDate, m_texts.dateMissing},
            {DocArithmetic::Value(e, "DocTotalFC").IsZero(), edDocTotal, m_texts.amountMissing},
        },
        [](const QString& message) { QXUtils::ShowInformation(message); });
}

// A cancelled picker returns no row and the account stays. While a row is taken m_handling is
// true, so writing the account code does not run the typed-code rule on top; the guard restores
// the flag on every way out. The editors are refreshed afterwards, as the account may have changed
// the currency.
void TFinCashMoveMForm::PickBankAccount()
{
    if (edBankAcctCode->EffectiveReadOnly() || !DM().CanEdit())
        return;
    if (const ClientDataSet* row = DepositForm::PickAccount(this, m_accountPicker, DM().BankPickerCondition())) {
        const QScopedValueRollback<bool> guard(m_handling, true);
        DM().TakeBankAccount(row);
    }
    UpdateCurrencyEditors();
}

// Works as PickBankAccount does, through the same picker, with the condition for the counter
// account.
void TFinCashMoveMForm::PickCounterAccount()
{
    if (edAcctCode->EffectiveReadOnly() || !DM().CanEdit())
        return;
    if (const ClientDataSet* row = DepositForm::PickAccount(this, m_accountPicker, DM().CounterPickerCondition())) {
        const QScopedValueRollback<bool> guard(m_handling, true);
        DM().TakeCounterAccount(row);
    }
    UpdateCurrencyEditors();
}

// An empty code means there is nothing to search for and no finder opens. The code goes through
// Quoted because it becomes part of a condition text.
void TFinCashMoveMForm::ListForBank()
{
    TFinCashMoveDM& dm = DM();
    const QString code = DepositForm::ListCode(dm.cdsEntry, "BankAcctCode", edBankAcctCode, QStringLiteral("需要选择银行帐户！"));
    if (!code.isEmpty())
        dm.FindWhere(QStringLiteral("BankAcctCode = ") + EntryData::Quoted(code));
}

void TFinCashMoveMForm::ListForCounter()
{
    TFinCashMoveDM& dm = DM();
    const QString code = DepositForm::ListCode(dm.cdsEntry, "AcctCode", edAcctCode, dm.Side().counterMissing);
    if (!code.isEmpty())
        dm.FindWhere(QStringLiteral("AcctCode = ") + EntryData::Quoted(code));
}

TFinDepositsMForm::TFinDepositsMForm(QWidget* parent)
    : TFinCashMoveMForm(CashMoveSide::Deposit(), CashMoveTexts::Deposit(), parent)
{
    setObjectName(QStringLiteral("FinDepositsMForm"));
}

// The withdrawal differs from the deposit only in the two parameter sets passed here; a change to
// the engine reaches both forms.
TFinDrawmoneyMForm::TFinDrawmoneyMForm(QWidget* parent)
    : TFinCashMoveMForm(CashMoveSide::Withdrawal(), CashMoveTexts::Withdrawal(), parent)
{
    setObjectName(QStringLiteral("FinDrawmoneyMForm"));
}
