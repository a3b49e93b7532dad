// TFinTransitionMForm: the held-receipt deposit's entry form.

#include "modules/deposits/FinTransitionMForm.h"

#include "client/IQXShell.h"
#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "modules/deposits/DepositAccounts.h"
#include "modules/deposits/DepositFormParts.h"
#include "modules/deposits/FinTransitionDM.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <algorithm>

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
using platform::ui::GridColumn;
using EntryData::HasRow;

namespace {

// One row of the grid's column table. The field name also becomes the end of the column's object
// name (grdItem + field), and it is read as Latin-1 while the caption is read as UTF-8, so field
// names must stay plain ASCII.
struct LineColumn {
    const char* field;
    const char* caption;
    int width;
    bool visible;
};

// The columns are created in this order. PayMethod, DocTotalFC and SelectTag are matched by name
// further down, and a lookup that finds no column is skipped silently, so a renamed field loses
// its special setup without an error.
const LineColumn kLineColumns[] = {
    {"ItNum", "＃", 40, true},          {"RefNum", "凭证编号", 110, true}, {"DocDate", "日期", 90, true},
    {"PayMethod", "支付方法", 90, true}, {"BizNum", "交易编号", 110, true}, {"ExchRate", "当前汇率", 70, false},
    {"DocTotalFC", "金额", 110, true},   {"SelectTag", "选择", 50, true},    {"FreeTxt", "明细", 200, true},
    {"ItCur", "币种", 60, false},        {"FormatStr", "格式", 60, false},   {"DeciDigit", "小数位", 50, false},
};

} // namespace

// The data module has to exist before BuildForm, which binds its editors and the grid to that
// module's data sets.
TFinTransitionMForm::TFinTransitionMForm(QWidget* parent) : TBillEntryForm(parent)
{
    setObjectName(QStringLiteral("FinTransitionMForm"));
    resize(1000, 560);
    SetTitle(QStringLiteral("暂存资金存款"));
    CreateDataModule([](TBillEntryForm* owner) -> TBillEntryDM* { return new TFinTransitionDM(owner); });
    BuildForm();
    // The field rules are attached on every open of the header, because they belong to the fields
    // of the data set that was just opened.
    DM().cdsEntry.AfterOpen = [this](ClientDataSet& e) { BindHeaderFields(e); };
}

TFinTransitionMForm::~TFinTransitionMForm()
{
    // The picker is null if no account was ever picked, which delete accepts.
    delete m_accountPicker;
    DeleteDataModule();
}

// The cast is unchecked. It holds because the constructor's factory creates a TFinTransitionDM,
// and it needs a live module: code that may run without one tests DataModule() first, as
// UpdateState does.
TFinTransitionDM& TFinTransitionMForm::DM() const
{
    return *static_cast<TFinTransitionDM*>(DataModule());
}

// Builds the form from top to bottom (tool buttons, header fields, receipt grid, footer) and
// connects the signals last, when every control they use exists. Visibility and write access are
// mostly left to UpdateState.
void TFinTransitionMForm::BuildForm()
{
    TFinTransitionDM& dm = DM();
    DepositForm::Builder b(this, &dm.cdsEntry);
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    sbListForBank = b.Button(tools, "sbListForBank", QStringLiteral("银行存款"));
    btnAcct = b.Button(tools, "btnAcct", QStringLiteral("暂存帐户存款"));
    tools->addStretch(1);
    layout->addLayout(tools);

    edBankAcctCode = b.ButtonEdit("edBankAcctCode", "BankAcctCode");
    b.Place(QStringLiteral("存入帐户"), edBankAcctCode);
    edBankAcctName = b.ReadOnly("edBankAcctName", "BankAcctName");
    b.Place(QStringLiteral("帐户名称"), edBankAcctName);
    edDocDate = b.Date("edDocDate", "DocDate");
    b.Place(QStringLiteral("存款日期"), edDocDate);

    edDocCur = b.Lookup("edDocCur", "DocCur");
    b.Place(QStringLiteral("存款货币"), edDocCur);
    edDocRate = b.Amount("edDocRate", "DocRate", 6, QStringLiteral("0.00####;"));
    // The label is kept in a member because UpdateCurrencyEditors hides it together with the rate;
    // the series label is kept for the same reason.
    lbDocRate = b.Place(QStringLiteral("汇率"), edDocRate);
    cbHandWrtten = b.Check("cbHandWrtten", QStringLiteral("手工编号"), "HandWrtten");
    edNumCa = b.Lookup("edNumCa", "NumCa");
    BindList(edNumCa, &dm.cdsNumCa, "NumCa", "NumDesc");
    lbNumCa = b.Place(QStringLiteral("序列"), edNumCa, cbHandWrtten);

    edAcctCode = b.ButtonEdit("edAcctCode", "AcctCode");
    ckTempAcct = b.Check("ckTempAcct", QStringLiteral("暂存帐户"), "TempAcct");
    b.Place(QStringLiteral("帐户"), edAcctCode, ckTempAcct);
    edAcctName = b.ReadOnly("edAcctName", "AcctName");
    b.Place(QStringLiteral("名称"), edAcctName);
    edDocNum = b.ReadOnly("edDocNum", "DocNum");
    b.Place(QStringLiteral("编号"), edDocNum);
    layout->addLayout(b.Grid());

    grdItem = new platform::ui::Grid(this);
    grdItem->setObjectName(QStringLiteral("grdItem"));
    tvItem = grdItem->CreateView();
    tvItem->setObjectName(QStringLiteral("tvItem"));
    QXFrame::SetTag(tvItem, 1);
    tvItem->SetDataSet(&dm.cdsItem);
    tvItem->SetKeyFieldNames(QStringLiteral("DocIt"));
    for (const LineColumn& c : kLineColumns) {
        const QString field = QLatin1String(c.field);
        GridColumn* column = tvItem->CreateColumn(field);
        column->setObjectName(QStringLiteral("grdItem") + field);
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
        const bool tick = field == QLatin1String("SelectTag");
        // Only the tick can be written. The other columns show the receipt as it was loaded, so
        // the amounts behind the totals cannot be typed over.
        column->SetReadOnly(!tick);
        if (!tick)
            QXFrame::SetTag(column, -1);
        if (tick)
            column->SetEditorKind(platform::ui::EditorKind::CheckBox);
    }
    layout->addWidget(grdItem, 1);
    AttachGrid(grdItem);
    SetItemView(tvItem);

    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("记帐摘要"), this), 0, 0);
    edJrnlMemo = b.Text("edJrnlMemo", "JrnlMemo");
    bottom->addWidget(edJrnlMemo, 0, 1);
    btnJrnlMemo = b.Button(nullptr, "btnJrnlMemo", QStringLiteral("凭证"));
    bottom->addWidget(btnJrnlMemo, 0, 2);
    bottom->addWidget(new QLabel(QStringLiteral("存款总额"), this), 0, 3);
    // Despite its name this editor shows DocTotalFC, the total in the document's currency. The two
    // decimals and the format are starting values that UpdateCurrencyEditors replaces once a
    // header is open.
    edDocTotal = b.Amount("edDocTotal", "DocTotalFC", 2, QStringLiteral(",0.00;-,0.00"));
    edDocTotal->SetReadOnly(true);
    edDocTotal->setProperty("Tag", -1);
    bottom->addWidget(edDocTotal, 0, 4);
    bottom->addWidget(new QLabel(QStringLiteral("备注"), this), 1, 0);
    edRemark = b.Text("edRemark", "Remark");
    bottom->addWidget(edRemark, 1, 1);
    cbPrinted = b.Check("cbPrinted", QStringLiteral("已打印"), "Printed", true);
    bottom->addWidget(cbPrinted, 1, 2);
    btnForBill = b.Button(nullptr, "btnForBill", QStringLiteral("全部选择 (&L)"));
    bottom->addWidget(btnForBill, 1, 4);
    layout->addLayout(bottom);
    SetFirstControl(edBankAcctCode);

    // Runs one user action, shows a platform::Error as a warning and then refreshes the controls
    // in either case, so they match the data even after a step that stopped halfway. Other
    // exception types pass through. The connections below capture it by value because it is a
    // local of BuildForm.
    const auto guarded = [this](auto&& step) {
        try {
            step();
        } catch (const platform::Error& error) {
            QXUtils::ShowWarningInfo(error.Message());
        }
        UpdateState();
    };
    connect(edBankAcctCode, &platform::ui::CustomEdit::ButtonClick, this, [this, guarded] { guarded([this] { PickBankAccount(); }); });
    connect(edAcctCode, &platform::ui::CustomEdit::ButtonClick, this, [this, guarded] { guarded([this] { PickHoldingAccount(); }); });
    connect(btnJrnlMemo, &QPushButton::clicked, this, [this] { DM().ShowVoucher(); });
    connect(sbListForBank, &QPushButton::clicked, this, [this] { ListForBank(); });
    connect(btnAcct, &QPushButton::clicked, this, [this] { ListForAccount(); });
    connect(btnForBill, &QPushButton::clicked, this, [this, guarded] { guarded([this] { DM().SelectAll(); }); });
    // Qt sends clicked for a user's click but not for setChecked, so showing a stored value in the
    // box does not run SetTempAcct again.
    connect(ckTempAcct, &QCheckBox::clicked, this, [this, guarded](bool on) {
        guarded([this, on] {
            // This is the flag the header bindings receive, which marks the writes below as the
            // form's own rather than typed input. The rollback restores its earlier value even if
            // SetTempAcct throws.
            const QScopedValueRollback<bool> guard(m_handling, true);
            DM().SetTempAcct(on);
        });
    });
    connect(cbHandWrtten, &QCheckBox::clicked, this, [this] {
        // This must come before the focus change: UpdateState decides from HandWrtten whether the
        // number can be typed.
        UpdateState();
        edDocNum->setFocus();
        const ClientDataSet& h = DM().cdsEntry;
        // The numbering is worked out again only when a series is chosen; a NumCa of 0 or less is
        // left alone.
        if (HasRow(h) && EntryData::IntOf(h, "NumCa") > 0)
            DM().NumCaChanged(EntryData::IntOf(h, "NumCa"));
    });
}

// Connects the typed header fields to the data module's rules, each of which can refuse a value
// through its text and error flag. The rules hold a reference to the data module, so they are
// valid only until the destructor deletes it.
void TFinTransitionMForm::BindHeaderFields(ClientDataSet& e)
{
    TFinTransitionDM& dm = DM();
    const auto typed = [&](const char* name, DepositForm::TypedRule rule) {
        // Passed as a function, so the right to edit is asked when it is needed and not fixed at
        // the moment of binding.
        DepositForm::BindTyped(e, name, m_handling, [this] { return DM().CanEditLines(); }, std::move(rule),
                               [this] { UpdateCurrencyEditors(); });
    };
    typed("BankAcctCode", [&dm](Variant& v, QString& t, bool& err) { dm.BankCodeEntered(v, t, err); });
    typed("AcctCode", [&dm](Variant& v, QString& t, bool& err) { dm.HoldingCodeEntered(v, t, err); });
    typed("DocRate", [&dm](Variant& v, QString& t, bool& err) { dm.SetDocRate(v, t, err); });
    DepositForm::BindDocumentChanges(e, m_handling, dm, [this] { UpdateCurrencyEditors(); });
}

void TFinTransitionMForm::PrepareModule(bool& canShow)
{
    // Set before the base prepares the module, so that the base already works with type 2206.
    SetObjType(TFinTransitionDM::ObjType);
    TBillEntryForm::PrepareModule(canShow);
    BindList(edDocCur, ShellList(QStringLiteral("DocCur")), "CurrCode", "CurrName");
    if (GridColumn* pay = tvItem->ColumnByFieldName(QStringLiteral("PayMethod"))) {
        // Without the shell's list the column keeps its plain editor and shows the PayMethod value
        // itself instead of its PayMthDesc text.
        if (ClientDataSet* list = ShellList(QStringLiteral("PayMethod"))) {
            // This is a copy of the properties; changes take effect only through SetProperties
            // below.
            platform::ui::EditorProperties p = pay->Properties();
            p.listDataSet = list;
            p.keyFieldNames = QStringLiteral("PayMethod");
            p.listFieldNames = QStringLiteral("PayMthDesc");
            p.resultFieldName = QStringLiteral("PayMthDesc");
            pay->SetEditorKind(platform::ui::EditorKind::LookupCombo);
            pay->SetProperties(p);
        }
    }
    if (GridColumn* amount = tvItem->ColumnByFieldName(QStringLiteral("DocTotalFC"))) {
        platform::ui::EditorProperties p = amount->Properties();
        p.decimalPlaces = QXDllExport::SysValues.CurDigit;
        amount->SetEditorKind(platform::ui::EditorKind::Currency);
        amount->SetProperties(p);
    }
}

// Fits the rate, currency, total and amount column to the document's currency. It runs at the end
// of UpdateState and also alone after header changes, so it must not rely on anything UpdateState
// computed.
void TFinTransitionMForm::UpdateCurrencyEditors()
{
    const ClientDataSet& e = DM().cdsEntry;
    const bool open = e.Active() && HasRow(e);
    const QString cur = open ? EntryData::TextOf(e, "DocCur") : QString();
    // With RMB as SysCur, a USD document shows the rate, while an RMB document or an empty
    // currency hides it.
    const bool foreign = !cur.isEmpty() && cur != QXDllExport::SysValues.SysCur;
    edDocRate->setVisible(foreign);
    lbDocRate->setVisible(foreign);
    edDocRate->SetReadOnly(!(foreign && EditMode() == 3));
    // The date editor stands in for whether the header can be written: the currency opens only if
    // the accounts leave it free and the date is not read-only.
    edDocCur->SetReadOnly(!(DM().CurrencyFree() && !edDocDate->EffectiveReadOnly()));
    if (!open)
        return;
    // The lines are receipts in the document's currency: the total and the
    // amount column take its digits and format.
    const Field* digits = e.FindField(QStringLiteral("DeciDigit"));
    // A stored digit count is held within 0 to 15, so 18 becomes 15 and -1 becomes 0; a missing
    // field or a null falls back to CurDigit.
    const int places = digits && !digits->IsNull() ? std::clamp(digits->AsInteger(), 0, 15) : QXDllExport::SysValues.CurDigit;
    QString format = EntryData::TextOf(e, "FormatStr");
    if (format.isEmpty())
        format = QXDllExport::SysValues.CurFormat;
    edDocTotal->SetDecimalPlaces(places);
    if (GridColumn* amount = tvItem->ColumnByFieldName(QStringLiteral("DocTotalFC"))) {
        platform::ui::EditorProperties p = amount->Properties();
        p.decimalPlaces = places;
        amount->SetProperties(p);
        // If the header and the system setting both lack a format, the total and the column keep
        // the one they have.
        if (!format.isEmpty()) {
            edDocTotal->SetDisplayFormat(format);
            amount->SetDisplayFormat(format);
        }
    }
}

// Sets what is visible and writable from the header row and the edit mode (3 is editing). The base
// goes first so that the settings here have the last word.
void TFinTransitionMForm::UpdateState()
{
    TBillEntryForm::UpdateState();
    // DM() dereferences the module, so nothing below may run without one.
    if (!DataModule())
        return;
    const ClientDataSet& e = DM().cdsEntry;
    const bool open = e.Active() && HasRow(e);
    const bool edit = EditMode() == 3;
    // The box needs an account list with a current row whose TempRevenue is above 0. The inner
    // function dereferences the list without a test of its own and relies on the && before it to
    // stop on null.
    ckTempAcct->setEnabled(EntryData::ShellList(QStringLiteral("CDS_GLAcct")) && [] {
        ClientDataSet* list = EntryData::ShellList(QStringLiteral("CDS_GLAcct"));
        return HasRow(*list) && list->FindField(QStringLiteral("TempRevenue")) &&
               list->FieldByName(QStringLiteral("TempRevenue")).AsInteger() > 0;
    }());
    const bool hand = open && e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean();
    // The series and the typed number exclude each other: ticking HandWrtten hides the series and,
    // in edit mode, opens the number.
    edNumCa->setVisible(!hand);
    lbNumCa->setVisible(!hand);
    edDocNum->SetReadOnly(!(hand && edit));
    // While TempAcct is ticked the holding account comes from the account set, so its code is
    // locked. This also stops PickHoldingAccount, which tests the same editor.
    edAcctCode->SetReadOnly(!(edit && !(open && e.FieldByName(QStringLiteral("TempAcct")).AsBoolean())));
    btnJrnlMemo->setVisible(open && EntryData::IntOf(e, "JrnlID") > 0);
    btnForBill->setEnabled(edit);
    UpdateCurrencyEditors();
}

void TFinTransitionMForm::UpdateShellActions()
{
    TBillEntryForm::UpdateShellActions();
    if (QXDllExport::ShellIntf) {
        // Comes after the base call so that these two stay off whatever the base has set.
        QXDllExport::ShellIntf->SetActionState(QStringLiteral("DataRowAppend"), false, true);
        QXDllExport::ShellIntf->SetActionState(QStringLiteral("DataRowDelete"), false, true);
    }
}

// All conditions are evaluated while the list is built, before CheckRequired looks at the first
// one. The holding account has no entry of its own: without it no receipts are listed, so the
// total stays zero and the last entry refuses the save.
bool TFinTransitionMForm::ValidateInput()
{
    const ClientDataSet& e = DM().cdsEntry;
    // A field holding only spaces counts as blank.
    const auto blank = [&](const char* field) { return EntryData::TextOf(e, field).trimmed().isEmpty(); };
    return DepositForm::CheckRequired(
        {
            {blank("BankAcctCode"), edBankAcctCode, QStringLiteral("没有选择存入帐户！")},
            {blank("DocCur"), edDocCur, QStringLiteral("没有选择币种！")},
            {blank("DocNum"), edDocNum, QStringLiteral("没有输入凭证编号！")},
            {blank("DocDate"), edDocDate, QStringLiteral("没有输入凭证日期！")},
            {PartLineRules::Value(e, "DocTotalFC").IsZero(), nullptr, QStringLiteral("存款总额不能为零！")},
        },
        [](const QString& message) { QXUtils::ShowWarningInfo(message); });
}

void TFinTransitionMForm::PickBankAccount()
{
    if (edBankAcctCode->EffectiveReadOnly() || !DM().CanEditLines())
        return;
    // A null row means nothing was picked and the document stays as it is. The guard starts only
    // after the picker returns, so it covers just the write.
    if (const ClientDataSet* row = DepositForm::PickAccount(this, m_accountPicker, DM().BankPickerCondition())) {
        const QScopedValueRollback<bool> guard(m_handling, true);
        DM().TakeBankAccount(row);
    }
}

void TFinTransitionMForm::PickHoldingAccount()
{
    if (edAcctCode->EffectiveReadOnly() || !DM().CanEditLines())
        return;
    // Shares the picker with the bank account; only the condition differs, and it is built anew on
    // each click from the document's present state.
    if (const ClientDataSet* row = DepositForm::PickAccount(this, m_accountPicker, DM().HoldingPickerCondition())) {
        const QScopedValueRollback<bool> guard(m_handling, true);
        DM().TakeHoldingAccount(row);
    }
}

void TFinTransitionMForm::ListForBank()
{
    TFinTransitionDM& dm = DM();
    // An empty code ends the search before the finder's text is touched, so an earlier condition
    // is kept.
    const QString code = DepositForm::ListCode(dm.cdsEntry, "BankAcctCode", edBankAcctCode, QStringLiteral("需要选择存入帐户！"));
    if (code.isEmpty())
        return;
    // Quoted doubles a quote inside the code: 10'02 becomes '10''02'. The text must be set before
    // FindBill uses it.
    dm.SetFindText(QStringLiteral("BankAcctCode = ") + EntryData::Quoted(code));
    dm.FindBill();
}

void TFinTransitionMForm::ListForAccount()
{
    TFinTransitionDM& dm = DM();
    const QString code = DepositForm::ListCode(dm.cdsEntry, "AcctCode", edAcctCode, QStringLiteral("需要选择帐户！"));
    if (code.isEmpty())
        return;
    // The condition compares the holding account's code, so the finder lists deposits from that
    // account whichever bank account received the money.
    dm.SetFindText(QStringLiteral("AcctCode = ") + EntryData::Quoted(code));
    dm.FindBill();
}
