// TFinCashMoveMForm: the bank deposit's and withdrawal's header form.

#include "modules/deposits/FinCashMoveMForm.h"

#include "client/QXListDataDM.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "modules/deposits/DepositAccounts.h"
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

ClientDataSet* ListOf(const char* name)
{
    if (!QXDllExport::ListData)
        return nullptr;
    try {
        return QXDllExport::ListData->DataSourceByName(QLatin1String(name)).DataSet();
    } catch (const std::exception&) {
        return nullptr;
    }
}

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

const CashMoveTexts& CashMoveTexts::Deposit()
{
    static const CashMoveTexts t{QStringLiteral("银行存款"),        QStringLiteral("存款日期"),
                                 QStringLiteral("存款金额"),        QStringLiteral("支出帐户"),
                                 QStringLiteral("没有选择支出帐户！"), QStringLiteral("没有输入存款日期！"),
                                 QStringLiteral("必须输入存款金额！"), false};
    return t;
}

const CashMoveTexts& CashMoveTexts::Withdrawal()
{
    static const CashMoveTexts t{QStringLiteral("银行取款"),        QStringLiteral("取款日期"),
                                 QStringLiteral("支取金额"),        QStringLiteral("收款帐户"),
                                 QStringLiteral("没有选择收款帐户！"), QStringLiteral("没有输入取款日期！"),
                                 QStringLiteral("必须输入取款金额！"), true};
    return t;
}

TFinCashMoveMForm::TFinCashMoveMForm(const CashMoveSide& side, const CashMoveTexts& texts, QWidget* parent)
    : TBaseEntryForm(parent), m_texts(texts)
{
    resize(900, 360);
    SetTitle(texts.caption);
    CreateDataModule([&side](TBaseEntryForm* owner) -> TBaseEntryDM* { return new TFinCashMoveDM(owner, side); });
    BuildHeader();
    DM().cdsEntry.AfterOpen = [this](ClientDataSet& e) { BindHeaderFields(e); };
}

TFinCashMoveMForm::~TFinCashMoveMForm()
{
    delete m_accountPicker;
}

TFinCashMoveDM& TFinCashMoveMForm::DM() const
{
    return *static_cast<TFinCashMoveDM*>(DataModule());
}

void TFinCashMoveMForm::BuildHeader()
{
    TFinCashMoveDM& dm = DM();
    ClientDataSet* e = &dm.cdsEntry;
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    const auto button = [this](QHBoxLayout* row, const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    sbListForBank = button(tools, "sbListForBank", QStringLiteral("银行帐户"));
    btnAcct = button(tools, "btnAcct", QStringLiteral("支出帐户"));
    tools->addStretch(1);
    layout->addLayout(tools);

    auto* grid = new QGridLayout;
    int row = 0;
    int col = 0;
    const auto place = [&](const QString& caption, QWidget* editor, QWidget* extra = nullptr) {
        auto* label = new QLabel(caption, this);
        grid->addWidget(label, row, col * 3);
        grid->addWidget(editor, row, col * 3 + 1);
        if (extra)
            grid->addWidget(extra, row, col * 3 + 2);
        if (++col == 3) {
            col = 0;
            ++row;
        }
        return label;
    };
    const auto text = [&](const char* name, const char* field) {
        auto* ed = new platform::ui::TextEdit(this);
        ed->setObjectName(QLatin1String(name));
        ed->SetDataBinding(e, QLatin1String(field));
        return ed;
    };
    const auto readOnly = [&](const char* name, const char* field) {
        auto* ed = text(name, field);
        ed->SetReadOnly(true);
        ed->setProperty("Tag", -1);
        return ed;
    };
    const auto lookup = [&](const char* name, const char* field) {
        auto* ed = new platform::ui::LookupComboBox(this);
        ed->setObjectName(QLatin1String(name));
        ed->SetDataBinding(e, QLatin1String(field));
        return ed;
    };
    const auto buttonEdit = [&](const char* name, const char* field) {
        auto* ed = new platform::ui::ButtonEdit(this);
        ed->setObjectName(QLatin1String(name));
        ed->SetDataBinding(e, QLatin1String(field));
        return ed;
    };

    edBankAcctCode = buttonEdit("edBankAcctCode", "BankAcctCode");
    place(QStringLiteral("银行帐户"), edBankAcctCode);
    edBankAcctName = readOnly("edBankAcctName", "BankAcctName");
    place(QStringLiteral("帐户名称"), edBankAcctName);
    cbHandWrtten = new platform::ui::CheckBox(QStringLiteral("手工编号"), this);
    cbHandWrtten->setObjectName(QStringLiteral("cbHandWrtten"));
    cbHandWrtten->SetDataBinding(e, QStringLiteral("HandWrtten"));
    edNumCa = lookup("edNumCa", "NumCa");
    BindList(edNumCa, &dm.cdsNumCa, "NumCa", "NumDesc");
    lbNumCa = place(QStringLiteral("序列"), edNumCa, cbHandWrtten);

    edDocCur = lookup("edDocCur", "DocCur");
    place(QStringLiteral("货币"), edDocCur);
    edDocRate = new platform::ui::CurrencyEdit(this);
    edDocRate->setObjectName(QStringLiteral("edDocRate"));
    edDocRate->SetDataBinding(e, QStringLiteral("DocRate"));
    edDocRate->SetDecimalPlaces(6);
    edDocRate->SetDisplayFormat(QStringLiteral("0.00####;"));
    edDocRate->SetReadOnly(true);
    lbDocRate = place(QStringLiteral("汇率"), edDocRate);
    edDocNum = readOnly("edDocNum", "DocNum");
    place(QStringLiteral("编号"), edDocNum);

    edAcctCode = buttonEdit("edAcctCode", "AcctCode");
    place(m_texts.counterLabel, edAcctCode);
    edAcctName = readOnly("edAcctName", "AcctName");
    place(QStringLiteral("帐户名称"), edAcctName);
    edDocDate = new platform::ui::DateEdit(this);
    edDocDate->setObjectName(QStringLiteral("edDocDate"));
    edDocDate->SetDataBinding(e, QStringLiteral("DocDate"));
    place(m_texts.dateLabel, edDocDate);

    edDocTotal = new platform::ui::CurrencyEdit(this);
    edDocTotal->setObjectName(QStringLiteral("edDocTotal"));
    edDocTotal->SetDataBinding(e, QStringLiteral("DocTotalFC"));
    edDocTotal->SetDecimalPlaces(6);
    edDocTotal->SetDisplayFormat(QStringLiteral(",0.00####;-,0.00####"));
    place(m_texts.amountLabel, edDocTotal);
    if (m_texts.payment) {
        edPayMethod = lookup("edPayMethod", "PayMethod");
        btnBill = new QPushButton(QStringLiteral("..."), this);
        btnBill->setObjectName(QStringLiteral("btnBill"));
        btnBill->setToolTip(QStringLiteral("支付详细情况"));
        place(QStringLiteral("支取方式"), edPayMethod, btnBill);
        edBizNum = text("edBizNum", "BizNum");
        place(QStringLiteral("交易编号"), edBizNum);
    }
    layout->addLayout(grid);

    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("记帐摘要"), this), 0, 0);
    edJrnlMemo = text("edJrnlMemo", "JrnlMemo");
    bottom->addWidget(edJrnlMemo, 0, 1);
    btnJrnlMemo = new QPushButton(QStringLiteral("凭证"), this);
    btnJrnlMemo->setObjectName(QStringLiteral("btnJrnlMemo"));
    bottom->addWidget(btnJrnlMemo, 0, 2);
    bottom->addWidget(new QLabel(QStringLiteral("备注"), this), 1, 0);
    edRemark = text("edRemark", "Remark");
    edRemark->setProperty("Tag", 1);
    bottom->addWidget(edRemark, 1, 1);
    cbPrinted = new platform::ui::CheckBox(QStringLiteral("已打印"), this);
    cbPrinted->setObjectName(QStringLiteral("cbPrinted"));
    cbPrinted->SetDataBinding(e, QStringLiteral("Printed"));
    cbPrinted->SetReadOnly(true);
    cbPrinted->setProperty("Tag", -1);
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
    connect(cbHandWrtten, &QCheckBox::clicked, this, [this] {
        UpdateState();
        edDocNum->setFocus();
        const ClientDataSet& h = DM().cdsEntry;
        if (HasRow(h) && EntryData::IntOf(h, "NumCa") > 0)
            DM().NumCaChanged(EntryData::IntOf(h, "NumCa"));
    });
}

void TFinCashMoveMForm::BindHeaderFields(ClientDataSet& e)
{
    TFinCashMoveDM& dm = DM();
    using Typed = std::function<void(Variant&, QString&, bool&)>;
    const auto typed = [&](const char* name, Typed rule) {
        if (Field* f = e.FindField(QLatin1String(name))) {
            f->OnSetText = [this, rule](Field& field, const QString& text) {
                if (m_handling || !DM().CanEdit()) {
                    field.SetAsString(text);
                    return;
                }
                const QScopedValueRollback<bool> guard(m_handling, true);
                Variant value(text);
                QString errorText;
                bool error = false;
                rule(value, errorText, error);
                if (error)
                    throw platform::Error(errorText);
                UpdateCurrencyEditors();
            };
        }
    };
    typed("BankAcctCode", [&dm](Variant& v, QString& t, bool& err) { dm.BankCodeEntered(v, t, err); });
    typed("AcctCode", [&dm](Variant& v, QString& t, bool& err) { dm.CounterCodeEntered(v, t, err); });
    typed("DocRate", [&dm](Variant& v, QString& t, bool& err) { dm.SetDocRate(v, t, err); });
    typed("DocTotalFC", [this, &dm](Variant& v, QString&, bool&) {
        dm.SetDocTotalFC(v);
        UpdateState();
    });
    const auto changed = [&](const char* name, std::function<void(const Field&)> rule) {
        if (Field* f = e.FindField(QLatin1String(name))) {
            f->OnChange = [this, rule](Field& field) {
                if (m_handling || DM().Loading)
                    return;
                const QScopedValueRollback<bool> guard(m_handling, true);
                rule(field);
            };
        }
    };
    changed("DocCur", [this, &dm](const Field& f) {
        if (f.IsNull() || f.AsString().isEmpty())
            return;
        const QString code = f.AsString();
        // A currency without a rate above 0 is refused: the document keeps
        // the currency it had.
        if (code != dm.DocumentCurrency() && !dm.SetDocCurrency(code))
            dm.cdsEntry.FieldByName(QStringLiteral("DocCur")).SetAsString(dm.DocumentCurrency());
        UpdateCurrencyEditors();
    });
    changed("NumCa", [&dm](const Field& f) {
        if (!f.IsNull())
            dm.NumCaChanged(f.AsInteger());
    });
    changed("DocDate", [&dm](const Field& f) {
        if (!f.IsNull())
            dm.DocDateChanged(f.Value().ToDateTime());
    });
}

void TFinCashMoveMForm::PrepareModule(bool& canShow)
{
    SetObjType(DM().Side().objType);
    TBaseEntryForm::PrepareModule(canShow);
    edDocTotal->SetDecimalPlaces(QXDllExport::SysValues.CurDigit);
    BindList(edDocCur, ListOf("DocCur"), "CurrCode", "CurrName");
    if (edPayMethod)
        BindList(edPayMethod, ListOf("PayMethod"), "PayMethod", "PayMthDesc");
}

void TFinCashMoveMForm::UpdateCurrencyEditors()
{
    const ClientDataSet& e = DM().cdsEntry;
    const bool open = e.Active() && HasRow(e);
    const QString cur = open ? EntryData::TextOf(e, "DocCur") : QString();
    const bool foreign = !cur.isEmpty() && cur != QXDllExport::SysValues.SysCur;
    edDocRate->setVisible(foreign);
    lbDocRate->setVisible(foreign);
    edDocRate->SetReadOnly(!(foreign && !edBankAcctCode->EffectiveReadOnly() && EditMode() == 3));
    edDocCur->SetReadOnly(!(DM().CurrencyFree() && !edDocDate->EffectiveReadOnly()));
    if (open) {
        const Field* digits = e.FindField(QStringLiteral("DeciDigit"));
        if (digits && !digits->IsNull())
            edDocTotal->SetDecimalPlaces(digits->AsInteger());
        const QString format = EntryData::TextOf(e, "FormatStr");
        if (!format.isEmpty())
            edDocTotal->SetDisplayFormat(format);
    }
}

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
    const platform::Decimal amount = open ? DocArithmetic::Value(e, "DocTotalFC") : platform::Decimal();
    lbMoney->setText(amount > platform::Decimal() ? QXUtils::MoneyToChineseUpper(amount.ToDouble()) : QString());
}

bool TFinCashMoveMForm::CheckRequiredFields()
{
    const ClientDataSet& e = DM().cdsEntry;
    const auto blank = [&](const char* field) { return EntryData::TextOf(e, field).trimmed().isEmpty(); };
    const struct {
        bool missing;
        QWidget* focus;
        QString message;
    } checks[] = {
        {blank("DocCur"), edDocCur, QStringLiteral("没有选择币种！")},
        {blank("BankAcctCode"), edBankAcctCode, QStringLiteral("没有选择银行帐户！")},
        {blank("AcctCode"), edAcctCode, m_texts.counterMissing},
        {blank("DocNum"), edDocNum, QStringLiteral("没有输入凭证编号！")},
        {m_texts.payment && blank("PayMethod"), edPayMethod, QStringLiteral("没有选择支取方法！")},
        {blank("DocDate"), edDocDate, m_texts.dateMissing},
        {DocArithmetic::Value(e, "DocTotalFC").IsZero(), edDocTotal, m_texts.amountMissing},
    };
    for (const auto& check : checks) {
        if (check.missing) {
            if (check.focus && check.focus->isVisible())
                check.focus->setFocus();
            QXUtils::ShowInformation(check.message);
            return false;
        }
    }
    return true;
}

TSelAccountingForm* TFinCashMoveMForm::Picker(const QString& condition)
{
    if (!m_accountPicker) {
        m_accountPicker = TQXCustomForm::Create<TSelAccountingForm>(this);
        if (m_accountPicker->ckOnlyLeaf) {
            m_accountPicker->ckOnlyLeaf->setChecked(true);
            m_accountPicker->ckOnlyLeaf->setVisible(false);
        }
    }
    m_accountPicker->FixedWhereText = condition;
    if (m_accountPicker->exec() != QDialog::Accepted || !m_accountPicker->cdsData || !HasRow(*m_accountPicker->cdsData))
        return nullptr;
    return m_accountPicker;
}

void TFinCashMoveMForm::PickBankAccount()
{
    if (edBankAcctCode->EffectiveReadOnly() || !DM().CanEdit())
        return;
    if (TSelAccountingForm* picker = Picker(DM().BankPickerCondition())) {
        const QScopedValueRollback<bool> guard(m_handling, true);
        DM().TakeBankAccount(picker->cdsData);
    }
    UpdateCurrencyEditors();
}

void TFinCashMoveMForm::PickCounterAccount()
{
    if (edAcctCode->EffectiveReadOnly() || !DM().CanEdit())
        return;
    if (TSelAccountingForm* picker = Picker(DM().CounterPickerCondition())) {
        const QScopedValueRollback<bool> guard(m_handling, true);
        DM().TakeCounterAccount(picker->cdsData);
    }
    UpdateCurrencyEditors();
}

void TFinCashMoveMForm::ListForBank()
{
    TFinCashMoveDM& dm = DM();
    const QString code = HasRow(dm.cdsEntry) ? EntryData::TextOf(dm.cdsEntry, "BankAcctCode") : QString();
    if (code.isEmpty()) {
        edBankAcctCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("需要选择银行帐户！"));
        return;
    }
    EntryData::PostIf(dm.cdsEntry);
    dm.FindWhere(QStringLiteral("BankAcctCode = ") + EntryData::Quoted(code));
}

void TFinCashMoveMForm::ListForCounter()
{
    TFinCashMoveDM& dm = DM();
    const QString code = HasRow(dm.cdsEntry) ? EntryData::TextOf(dm.cdsEntry, "AcctCode") : QString();
    if (code.isEmpty()) {
        edAcctCode->setFocus();
        QXUtils::ShowInformation(dm.Side().counterMissing);
        return;
    }
    EntryData::PostIf(dm.cdsEntry);
    dm.FindWhere(QStringLiteral("AcctCode = ") + EntryData::Quoted(code));
}

TFinDepositsMForm::TFinDepositsMForm(QWidget* parent)
    : TFinCashMoveMForm(CashMoveSide::Deposit(), CashMoveTexts::Deposit(), parent)
{
    setObjectName(QStringLiteral("FinDepositsMForm"));
}

TFinDrawmoneyMForm::TFinDrawmoneyMForm(QWidget* parent)
    : TFinCashMoveMForm(CashMoveSide::Withdrawal(), CashMoveTexts::Withdrawal(), parent)
{
    setObjectName(QStringLiteral("FinDrawmoneyMForm"));
}
