// TFinTransitionMForm: the held-receipt deposit's entry form.

#include "modules/deposits/FinTransitionMForm.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "modules/deposits/DepositAccounts.h"
#include "modules/deposits/FinTransitionDM.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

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

struct LineColumn {
    const char* field;
    const char* caption;
    int width;
    bool visible;
};

const LineColumn kLineColumns[] = {
    {"ItNum", "＃", 40, true},          {"RefNum", "凭证编号", 110, true}, {"DocDate", "日期", 90, true},
    {"PayMethod", "支付方法", 90, true}, {"BizNum", "交易编号", 110, true}, {"ExchRate", "当前汇率", 70, false},
    {"DocTotalFC", "金额", 110, true},   {"SelectTag", "选择", 50, true},    {"FreeTxt", "明细", 200, true},
    {"ItCur", "币种", 60, false},        {"FormatStr", "格式", 60, false},   {"DeciDigit", "小数位", 50, false},
};

} // namespace

TFinTransitionMForm::TFinTransitionMForm(QWidget* parent) : TBillEntryForm(parent)
{
    setObjectName(QStringLiteral("FinTransitionMForm"));
    resize(1000, 560);
    SetTitle(QStringLiteral("暂存资金存款"));
    CreateDataModule([](TBillEntryForm* owner) -> TBillEntryDM* { return new TFinTransitionDM(owner); });
    BuildForm();
    DM().cdsEntry.AfterOpen = [this](ClientDataSet& e) { BindHeaderFields(e); };
}

TFinTransitionMForm::~TFinTransitionMForm()
{
    delete m_accountPicker;
    DeleteDataModule();
}

TFinTransitionDM& TFinTransitionMForm::DM() const
{
    return *static_cast<TFinTransitionDM*>(DataModule());
}

void TFinTransitionMForm::BuildForm()
{
    TFinTransitionDM& dm = DM();
    ClientDataSet* e = &dm.cdsEntry;
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    const auto button = [this](QHBoxLayout* row, const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    sbListForBank = button(tools, "sbListForBank", QStringLiteral("银行存款"));
    btnAcct = button(tools, "btnAcct", QStringLiteral("暂存帐户存款"));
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
    const auto buttonEdit = [&](const char* name, const char* field) {
        auto* ed = new platform::ui::ButtonEdit(this);
        ed->setObjectName(QLatin1String(name));
        ed->SetDataBinding(e, QLatin1String(field));
        return ed;
    };
    const auto lookup = [&](const char* name, const char* field) {
        auto* ed = new platform::ui::LookupComboBox(this);
        ed->setObjectName(QLatin1String(name));
        ed->SetDataBinding(e, QLatin1String(field));
        return ed;
    };

    edBankAcctCode = buttonEdit("edBankAcctCode", "BankAcctCode");
    place(QStringLiteral("存入帐户"), edBankAcctCode);
    edBankAcctName = readOnly("edBankAcctName", "BankAcctName");
    place(QStringLiteral("帐户名称"), edBankAcctName);
    edDocDate = new platform::ui::DateEdit(this);
    edDocDate->setObjectName(QStringLiteral("edDocDate"));
    edDocDate->SetDataBinding(e, QStringLiteral("DocDate"));
    place(QStringLiteral("存款日期"), edDocDate);

    edDocCur = lookup("edDocCur", "DocCur");
    place(QStringLiteral("存款货币"), edDocCur);
    edDocRate = new platform::ui::CurrencyEdit(this);
    edDocRate->setObjectName(QStringLiteral("edDocRate"));
    edDocRate->SetDataBinding(e, QStringLiteral("DocRate"));
    edDocRate->SetDecimalPlaces(6);
    edDocRate->SetDisplayFormat(QStringLiteral("0.00####;"));
    lbDocRate = place(QStringLiteral("汇率"), edDocRate);
    cbHandWrtten = new platform::ui::CheckBox(QStringLiteral("手工编号"), this);
    cbHandWrtten->setObjectName(QStringLiteral("cbHandWrtten"));
    cbHandWrtten->SetDataBinding(e, QStringLiteral("HandWrtten"));
    edNumCa = lookup("edNumCa", "NumCa");
    BindList(edNumCa, &dm.cdsNumCa, "NumCa", "NumDesc");
    lbNumCa = place(QStringLiteral("序列"), edNumCa, cbHandWrtten);

    edAcctCode = buttonEdit("edAcctCode", "AcctCode");
    ckTempAcct = new platform::ui::CheckBox(QStringLiteral("暂存帐户"), this);
    ckTempAcct->setObjectName(QStringLiteral("ckTempAcct"));
    ckTempAcct->SetDataBinding(e, QStringLiteral("TempAcct"));
    place(QStringLiteral("帐户"), edAcctCode, ckTempAcct);
    edAcctName = readOnly("edAcctName", "AcctName");
    place(QStringLiteral("名称"), edAcctName);
    edDocNum = readOnly("edDocNum", "DocNum");
    place(QStringLiteral("编号"), edDocNum);
    layout->addLayout(grid);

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
    edJrnlMemo = text("edJrnlMemo", "JrnlMemo");
    bottom->addWidget(edJrnlMemo, 0, 1);
    btnJrnlMemo = new QPushButton(QStringLiteral("凭证"), this);
    btnJrnlMemo->setObjectName(QStringLiteral("btnJrnlMemo"));
    bottom->addWidget(btnJrnlMemo, 0, 2);
    bottom->addWidget(new QLabel(QStringLiteral("存款总额"), this), 0, 3);
    edDocTotal = new platform::ui::CurrencyEdit(this);
    edDocTotal->setObjectName(QStringLiteral("edDocTotal"));
    edDocTotal->SetDataBinding(e, QStringLiteral("DocTotalFC"));
    edDocTotal->SetReadOnly(true);
    edDocTotal->setProperty("Tag", -1);
    bottom->addWidget(edDocTotal, 0, 4);
    bottom->addWidget(new QLabel(QStringLiteral("备注"), this), 1, 0);
    edRemark = text("edRemark", "Remark");
    bottom->addWidget(edRemark, 1, 1);
    cbPrinted = new platform::ui::CheckBox(QStringLiteral("已打印"), this);
    cbPrinted->setObjectName(QStringLiteral("cbPrinted"));
    cbPrinted->SetDataBinding(e, QStringLiteral("Printed"));
    cbPrinted->SetReadOnly(true);
    cbPrinted->setProperty("Tag", -1);
    bottom->addWidget(cbPrinted, 1, 2);
    btnForBill = new QPushButton(QStringLiteral("全部选择 (&L)"), this);
    btnForBill->setObjectName(QStringLiteral("btnForBill"));
    bottom->addWidget(btnForBill, 1, 4);
    layout->addLayout(bottom);
    SetFirstControl(edBankAcctCode);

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
    connect(ckTempAcct, &QCheckBox::clicked, this, [this, guarded](bool on) {
        guarded([this, on] {
            const QScopedValueRollback<bool> guard(m_handling, true);
            DM().SetTempAcct(on);
        });
    });
    connect(cbHandWrtten, &QCheckBox::clicked, this, [this] {
        UpdateState();
        edDocNum->setFocus();
        const ClientDataSet& h = DM().cdsEntry;
        if (HasRow(h) && EntryData::IntOf(h, "NumCa") > 0)
            DM().NumCaChanged(EntryData::IntOf(h, "NumCa"));
    });
}

void TFinTransitionMForm::BindHeaderFields(ClientDataSet& e)
{
    TFinTransitionDM& dm = DM();
    using Typed = std::function<void(Variant&, QString&, bool&)>;
    const auto typed = [&](const char* name, Typed rule) {
        if (Field* f = e.FindField(QLatin1String(name))) {
            f->OnSetText = [this, rule](Field& field, const QString& text) {
                if (m_handling || !DM().CanEditLines()) {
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
    typed("AcctCode", [&dm](Variant& v, QString& t, bool& err) { dm.HoldingCodeEntered(v, t, err); });
    typed("DocRate", [&dm](Variant& v, QString& t, bool& err) { dm.SetDocRate(v, t, err); });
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

void TFinTransitionMForm::PrepareModule(bool& canShow)
{
    SetObjType(TFinTransitionDM::ObjType);
    TBillEntryForm::PrepareModule(canShow);
    BindList(edDocCur, ListOf("DocCur"), "CurrCode", "CurrName");
    if (GridColumn* pay = tvItem->ColumnByFieldName(QStringLiteral("PayMethod"))) {
        if (ClientDataSet* list = ListOf("PayMethod")) {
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

void TFinTransitionMForm::UpdateCurrencyEditors()
{
    const ClientDataSet& e = DM().cdsEntry;
    const bool open = e.Active() && HasRow(e);
    const QString cur = open ? EntryData::TextOf(e, "DocCur") : QString();
    const bool foreign = !cur.isEmpty() && cur != QXDllExport::SysValues.SysCur;
    edDocRate->setVisible(foreign);
    lbDocRate->setVisible(foreign);
    edDocRate->SetReadOnly(!(foreign && EditMode() == 3));
    edDocCur->SetReadOnly(!(DM().CurrencyFree() && !edDocDate->EffectiveReadOnly()));
    if (open) {
        const Field* digits = e.FindField(QStringLiteral("DeciDigit"));
        if (digits && !digits->IsNull())
            edDocTotal->SetDecimalPlaces(digits->AsInteger());
    }
}

void TFinTransitionMForm::UpdateState()
{
    TBillEntryForm::UpdateState();
    if (!DataModule())
        return;
    const ClientDataSet& e = DM().cdsEntry;
    const bool open = e.Active() && HasRow(e);
    const bool edit = EditMode() == 3;
    ckTempAcct->setEnabled(EntryData::ShellList(QStringLiteral("CDS_GLAcct")) && [] {
        ClientDataSet* list = EntryData::ShellList(QStringLiteral("CDS_GLAcct"));
        return HasRow(*list) && list->FindField(QStringLiteral("TempRevenue")) &&
               list->FieldByName(QStringLiteral("TempRevenue")).AsInteger() > 0;
    }());
    const bool hand = open && e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean();
    edNumCa->setVisible(!hand);
    lbNumCa->setVisible(!hand);
    edDocNum->SetReadOnly(!(hand && edit));
    edAcctCode->SetReadOnly(!(edit && !(open && e.FieldByName(QStringLiteral("TempAcct")).AsBoolean())));
    btnJrnlMemo->setVisible(open && EntryData::IntOf(e, "JrnlID") > 0);
    btnForBill->setEnabled(edit);
    UpdateCurrencyEditors();
}

void TFinTransitionMForm::UpdateShellActions()
{
    TBillEntryForm::UpdateShellActions();
    if (QXDllExport::ShellIntf) {
        QXDllExport::ShellIntf->SetActionState(QStringLiteral("DataRowAppend"), false, true);
        QXDllExport::ShellIntf->SetActionState(QStringLiteral("DataRowDelete"), false, true);
    }
}

bool TFinTransitionMForm::ValidateInput()
{
    const ClientDataSet& e = DM().cdsEntry;
    const auto blank = [&](const char* field) { return EntryData::TextOf(e, field).trimmed().isEmpty(); };
    const struct {
        bool missing;
        QWidget* focus;
        const char* message;
    } checks[] = {
        {blank("BankAcctCode"), edBankAcctCode, "没有选择存入帐户！"},
        {blank("DocCur"), edDocCur, "没有选择币种！"},
        {blank("DocNum"), edDocNum, "没有输入凭证编号！"},
        {blank("DocDate"), edDocDate, "没有输入凭证日期！"},
        {PartLineRules::Value(e, "DocTotalFC").IsZero(), nullptr, "存款总额不能为零！"},
    };
    for (const auto& check : checks) {
        if (check.missing) {
            if (check.focus && check.focus->isVisible())
                check.focus->setFocus();
            QXUtils::ShowWarningInfo(QString::fromUtf8(check.message));
            return false;
        }
    }
    return true;
}

TSelAccountingForm* TFinTransitionMForm::Picker(const QString& condition)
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

void TFinTransitionMForm::PickBankAccount()
{
    if (edBankAcctCode->EffectiveReadOnly() || !DM().CanEditLines())
        return;
    if (TSelAccountingForm* picker = Picker(DM().BankPickerCondition())) {
        const QScopedValueRollback<bool> guard(m_handling, true);
        DM().TakeBankAccount(picker->cdsData);
    }
}

void TFinTransitionMForm::PickHoldingAccount()
{
    if (edAcctCode->EffectiveReadOnly() || !DM().CanEditLines())
        return;
    if (TSelAccountingForm* picker = Picker(DM().HoldingPickerCondition())) {
        const QScopedValueRollback<bool> guard(m_handling, true);
        DM().TakeHoldingAccount(picker->cdsData);
    }
}

void TFinTransitionMForm::ListForBank()
{
    TFinTransitionDM& dm = DM();
    const QString code = HasRow(dm.cdsEntry) ? EntryData::TextOf(dm.cdsEntry, "BankAcctCode") : QString();
    if (code.isEmpty()) {
        edBankAcctCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("需要选择存入帐户！"));
        return;
    }
    EntryData::PostIf(dm.cdsEntry);
    dm.SetFindText(QStringLiteral("BankAcctCode = ") + EntryData::Quoted(code));
    dm.FindBill();
}

void TFinTransitionMForm::ListForAccount()
{
    TFinTransitionDM& dm = DM();
    const QString code = HasRow(dm.cdsEntry) ? EntryData::TextOf(dm.cdsEntry, "AcctCode") : QString();
    if (code.isEmpty()) {
        edAcctCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("需要选择帐户！"));
        return;
    }
    EntryData::PostIf(dm.cdsEntry);
    dm.SetFindText(QStringLiteral("AcctCode = ") + EntryData::Quoted(code));
    dm.FindBill();
}
