// TInitReceivableCForm: the opening receivable's header form.

#include "modules/salesopening/InitReceivableCForm.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "modules/salesopening/InitReceivableDM.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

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

bool OGShown()
{
    ClientDataSet* init = EntryData::ShellList(QStringLiteral("CDS_InitSalValue"));
    return init && HasRow(*init) && init->FindField(QStringLiteral("OGTag")) &&
           init->FieldByName(QStringLiteral("OGTag")).AsBoolean();
}

} // namespace

TInitReceivableCForm::TInitReceivableCForm(QWidget* parent) : TBaseEntryForm(parent)
{
    setObjectName(QStringLiteral("InitReceivableCForm"));
    resize(900, 360);
    SetTitle(QStringLiteral("以往未清应收"));
    CreateDataModule<TInitReceivableDM>();
    BuildHeader();
    DM().cdsEntry.AfterOpen = [this](ClientDataSet& e) { BindHeaderFields(e); };
}

TInitReceivableCForm::~TInitReceivableCForm()
{
    delete m_accountPicker;
}

TInitReceivableDM& TInitReceivableCForm::DM() const
{
    return *static_cast<TInitReceivableDM*>(DataModule());
}

void TInitReceivableCForm::BuildHeader()
{
    TInitReceivableDM& dm = DM();
    ClientDataSet* e = &dm.cdsEntry;
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    const auto button = [this](QHBoxLayout* row, const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    sbListForCustomer = button(tools, "sbListForCustomer", QStringLiteral("客户应收"));
    btnImportRow = button(tools, "btnImportRow", QStringLiteral("批量导入"));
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
    const auto lookup = [&](const char* name, const char* field) {
        auto* ed = new platform::ui::LookupComboBox(this);
        ed->setObjectName(QLatin1String(name));
        ed->SetDataBinding(e, QLatin1String(field));
        return ed;
    };
    const auto amount = [&](const char* name, const char* field) {
        auto* ed = new platform::ui::CurrencyEdit(this);
        ed->setObjectName(QLatin1String(name));
        ed->SetDataBinding(e, QLatin1String(field));
        ed->SetDecimalPlaces(QXDllExport::SysValues.CurDigit);
        return ed;
    };

    edCustCode = new platform::ui::ButtonEdit(this);
    edCustCode->setObjectName(QStringLiteral("edCustCode"));
    edCustCode->SetDataBinding(e, QStringLiteral("CustCode"));
    btCustDoc = new QPushButton(QStringLiteral("..."), this);
    btCustDoc->setObjectName(QStringLiteral("btCustDoc"));
    place(QStringLiteral("客户"), edCustCode, btCustDoc);
    edSourceName = text("edSourceName", "DocCustName");
    edSourceName->SetReadOnly(true);
    edSourceName->setProperty("Tag", -1);
    place(QStringLiteral("客户名称"), edSourceName);
    cbHandWrtten = new platform::ui::CheckBox(QStringLiteral("手工编号"), this);
    cbHandWrtten->setObjectName(QStringLiteral("cbHandWrtten"));
    cbHandWrtten->SetDataBinding(e, QStringLiteral("HandWrtten"));
    edNumCa = lookup("edNumCa", "NumCa");
    BindList(edNumCa, &dm.cdsNumCa, "NumCa", "NumDesc");
    place(QStringLiteral("编号类别"), edNumCa, cbHandWrtten);

    edLinkMan = lookup("edLinkMan", "LinkManID");
    BindList(edLinkMan, &dm.cdsLinkMan, "LinkManID", "ShowName");
    btnLinkMan = new QPushButton(QStringLiteral("..."), this);
    btnLinkMan->setObjectName(QStringLiteral("btnLinkMan"));
    place(QStringLiteral("联系人"), edLinkMan, btnLinkMan);
    edLinkPhone = text("edLinkPhone", "LinkPhone");
    place(QStringLiteral("联系电话"), edLinkPhone);
    edDocNum = text("edDocNum", "DocNum");
    place(QStringLiteral("凭证编号"), edDocNum);

    edPayTermText = text("edPayTermText", "PayTermText");
    edPayTermText->SetReadOnly(true);
    btnPayTerm = new QPushButton(QStringLiteral("..."), this);
    btnPayTerm->setObjectName(QStringLiteral("btnPayTerm"));
    place(QStringLiteral("付款条款"), edPayTermText, btnPayTerm);
    edProject = lookup("edProject", "Project");
    BindList(edProject, ListOf("Project"), "Project", "ProjectName");
    place(QStringLiteral("所属项目"), edProject);
    edDocDate = new platform::ui::DateEdit(this);
    edDocDate->setObjectName(QStringLiteral("edDocDate"));
    edDocDate->SetDataBinding(e, QStringLiteral("DocDate"));
    place(QStringLiteral("开票日期"), edDocDate);

    edDocCur = lookup("edDocCur", "DocCur");
    BindList(edDocCur, ListOf("DocCur"), "CurrCode", "CurrName");
    place(QStringLiteral("货币"), edDocCur);
    edDocRate = amount("edDocRate", "DocRate");
    edDocRate->SetDecimalPlaces(6);
    lbDocRate = place(QStringLiteral("汇率"), edDocRate);
    edDocBalanceFC = amount("edDocBalanceFC", "DocBalanceFC");
    place(QStringLiteral("结欠"), edDocBalanceFC, new QLabel(QStringLiteral("预收款需输入负数结欠金额 "), this));

    edOGCode = lookup("edOGCode", "OGCode");
    BindList(edOGCode, ListOf("SalOG"), "OGCode", "OGName");
    lbOGCaption = place(QStringLiteral("销售事业部"), edOGCode);
    edSOCode = lookup("edSOCode", "SOCode");
    BindList(edSOCode, &dm.cdsSO, "SOCode", "SOName");
    place(QStringLiteral("销售部门"), edSOCode);
    edSp = lookup("edSp", "SpID");
    BindList(edSp, &dm.cdsSp, "SPID", "SPName");
    place(QStringLiteral("销售员"), edSp);

    edAcctCode = new platform::ui::ButtonEdit(this);
    edAcctCode->setObjectName(QStringLiteral("edAcctCode"));
    edAcctCode->SetDataBinding(e, QStringLiteral("AcctCode"));
    place(QStringLiteral("应收帐户"), edAcctCode);
    edAcctName = text("edAcctName", "AcctName");
    edAcctName->SetReadOnly(true);
    place(QStringLiteral("帐户名称"), edAcctName);
    edPONum = text("edPONum", "PONum");
    place(QStringLiteral("客户参考单号"), edPONum);

    edJrnlMemo = text("edJrnlMemo", "JrnlMemo");
    btnJrnlMemo = new QPushButton(QStringLiteral("凭证"), this);
    btnJrnlMemo->setObjectName(QStringLiteral("btnJrnlMemo"));
    place(QStringLiteral("日记账备注"), edJrnlMemo, btnJrnlMemo);
    edRemark = text("edRemark", "Remark");
    place(QStringLiteral("备注"), edRemark);
    cbPrinted = new platform::ui::CheckBox(QStringLiteral("已打印"), this);
    cbPrinted->setObjectName(QStringLiteral("cbPrinted"));
    cbPrinted->SetDataBinding(e, QStringLiteral("Printed"));
    cbPrinted->SetReadOnly(true);
    place(QStringLiteral("打印"), cbPrinted);
    layout->addLayout(grid);
    layout->addStretch(1);
    SetFirstControl(edCustCode);

    const bool og = OGShown();
    lbOGCaption->setVisible(og);
    edOGCode->setVisible(og);

    connect(edCustCode, &platform::ui::CustomEdit::ButtonClick, this, [this] {
        if (!edCustCode->EffectiveReadOnly())
            DM().PickPartner(QString(), QString());
    });
    connect(edAcctCode, &platform::ui::CustomEdit::ButtonClick, this, [this] { PickAccount(); });
    connect(btCustDoc, &QPushButton::clicked, this, [this] { DM().ShowPartnerInfo(); });
    connect(btnLinkMan, &QPushButton::clicked, this, [this] { DM().ShowContactInfo(); });
    connect(btnJrnlMemo, &QPushButton::clicked, this, [this] { DM().ShowJournalVoucher(); });
    connect(btnPayTerm, &QPushButton::clicked, this, [this] { DM().ShowPayTermDialog(); });
    connect(sbListForCustomer, &QPushButton::clicked, this, [this] { ListForCustomer(); });
    connect(btnImportRow, &QPushButton::clicked, this, [this] { DM().ImportBalances(); });
}

void TInitReceivableCForm::BindHeaderFields(ClientDataSet& e)
{
    TInitReceivableDM& dm = DM();
    using Typed = std::function<void(Variant&, QString&, bool&)>;
    // A typed value goes to the module's rule, which writes the fields.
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
            };
        }
    };
    typed("CustCode", [&dm](Variant& v, QString& t, bool& err) { dm.PartnerCodeEntered(v, t, err); });
    typed("AcctCode", [&dm](Variant& v, QString& t, bool& err) { dm.AccountEntered(v, t, err); });
    typed("DocTotalFC", [&dm](Variant& v, QString& t, bool& err) { dm.TotalChanged(v, t, err); });
    typed("DocBalanceFC", [&dm](Variant& v, QString&, bool&) { dm.BalanceChanged(v); });
    typed("DocRate", [&dm](Variant& v, QString&, bool&) { dm.RateChanged(v); });
    // A changed value runs the module's rule once.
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
        dm.OpenCurrency(f.AsString());
        dm.CurrencyChanged(f.AsString());
        ShowRateEditor();
    });
    changed("LinkManID", [&dm](const Field& f) { dm.ContactChanged(f.IsNull() ? -1 : f.AsInteger()); });
    changed("NumCa", [&dm](const Field& f) {
        if (!f.IsNull())
            dm.NumCaChanged(f.AsInteger());
    });
    changed("DocDate", [&dm](const Field& f) {
        if (!f.IsNull())
            dm.DocDateChanged(f.Value().ToDateTime());
    });
    changed("SOCode", [&dm](const Field& f) { dm.SalesOfficeChanged(f.AsString()); });
    changed("OGCode", [&dm](const Field& f) { dm.SalesOrgChanged(f.AsString()); });
    changed("PayTerm", [&dm](const Field& f) { dm.ApplyPayTerm(f.IsNull() ? 0 : f.AsInteger()); });
}

void TInitReceivableCForm::PrepareModule(bool& canShow)
{
    SetObjType(TInitReceivableDM::ObjType);
    TBaseEntryForm::PrepareModule(canShow);
    btnImportRow->setEnabled(AccessLevel() == 1 || AccessLevel() == 2);
}

void TInitReceivableCForm::ShowRateEditor()
{
    const QString cur = DM().cdsEntry.Active() && HasRow(DM().cdsEntry) ? EntryData::TextOf(DM().cdsEntry, "DocCur") : QString();
    const bool foreign = !cur.isEmpty() && cur != QXDllExport::SysValues.SysCur;
    edDocRate->setVisible(foreign);
    lbDocRate->setVisible(foreign);
    edDocRate->SetReadOnly(!(foreign && !edCustCode->EffectiveReadOnly()));
    if (HasRow(DM().cdsEntry)) {
        const Field* digits = DM().cdsEntry.FindField(QStringLiteral("DeciDigit"));
        if (digits && !digits->IsNull())
            edDocBalanceFC->SetDecimalPlaces(digits->AsInteger());
    }
}

void TInitReceivableCForm::UpdateState()
{
    TBaseEntryForm::UpdateState();
    if (!DataModule())
        return;
    const ClientDataSet& e = DM().cdsEntry;
    const bool hand = HasRow(e) && EntryData::ValueOf(e, "HandWrtten").IsEmpty() == false &&
                      e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean();
    edNumCa->setVisible(!hand);
    edDocNum->SetReadOnly(!(hand && EditMode() == 3));
    btnJrnlMemo->setVisible(HasRow(e) && EntryData::IntOf(e, "JrnlID") > 0);
    ShowRateEditor();
}

bool TInitReceivableCForm::CheckRequiredFields()
{
    const ClientDataSet& e = DM().cdsEntry;
    const auto blank = [&](const char* field) { return EntryData::TextOf(e, field).trimmed().isEmpty(); };
    const struct {
        bool missing;
        QWidget* focus;
        const char* message;
    } checks[] = {
        {blank("DocCur"), edDocCur, "没有选择币种！"},
        {blank("CustCode"), edCustCode, "没有选择客户！"},
        {blank("DocType"), edCustCode, "没有选择凭证类型！"},
        {edOGCode->isVisible() && blank("OGCode"), edOGCode, "没有选择销售事业部！"},
        {blank("SOCode"), edSOCode, "没有选择销售部门！"},
        {blank("SpID"), edSp, "没有选择销售员！"},
        {blank("DocNum"), edDocNum, "没有输入凭证编号！"},
        {blank("DocDate"), edDocDate, "没有输入凭证日期！"},
        {PartLineRules::Value(e, "DocBalanceFC").IsZero(), edDocBalanceFC, "没有输入结欠余额！"},
        {blank("AcctCode"), edAcctCode, "没有指定应收帐户！"},
    };
    for (const auto& check : checks) {
        if (check.missing) {
            if (check.focus->isVisible())
                check.focus->setFocus();
            QXUtils::ShowInformation(QString::fromUtf8(check.message));
            return false;
        }
    }
    return true;
}

void TInitReceivableCForm::ListForCustomer()
{
    TInitReceivableDM& dm = DM();
    const QString code = HasRow(dm.cdsEntry) ? EntryData::TextOf(dm.cdsEntry, "CustCode") : QString();
    if (code.isEmpty()) {
        edCustCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("需要选择客户！"));
        return;
    }
    EntryData::PostIf(dm.cdsEntry);
    dm.FindWhere(QStringLiteral("CustCode = ") + EntryData::Quoted(code));
}

void TInitReceivableCForm::PickAccount()
{
    if (edAcctCode->EffectiveReadOnly() || !DM().CanEdit())
        return;
    if (!m_accountPicker)
        m_accountPicker = TQXCustomForm::Create<TSelAccountingForm>(this);
    m_accountPicker->FixedWhereText = QStringLiteral("IsNode = 1 AND ") + TInitReceivableDM::AccountCondition();
    if (m_accountPicker->exec() != QDialog::Accepted || !m_accountPicker->cdsData || !HasRow(*m_accountPicker->cdsData))
        return;
    ClientDataSet& e = DM().cdsEntry;
    const ClientDataSet& a = *m_accountPicker->cdsData;
    const QScopedValueRollback<bool> guard(m_handling, true);
    EntryData::EnsureEdit(e);
    e.FieldByName(QStringLiteral("DocAcctID")).SetValue(a.FieldByName(QStringLiteral("AcctID")).Value());
    e.FieldByName(QStringLiteral("AcctCode")).SetValue(a.FieldByName(QStringLiteral("AcctCode")).Value());
    e.FieldByName(QStringLiteral("AcctName")).SetValue(a.FieldByName(QStringLiteral("AcctName")).Value());
}
