#include "modules/glqueryframes/FinGLDailyIfDB_Frm.h"

#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/glqueryframes/GLAccountPopup.h"
#include "modules/glqueryframes/GLAccountRangeText.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/glqueryframes/GLFrameStyles.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/GridView.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

using glframes::Flag;
using glframes::Guard;
using glframes::Label;
using glframes::Number;
using glframes::Text;

namespace {

// The condition record of the daily report, in its order.
const glframes::RecordField kRecord[] = {
    {"DataType", FieldType::Integer, 0},           {"BeginLevels", FieldType::Integer, 0},
    {"EndLevels", FieldType::Integer, 0},          {"BeginAcctID", FieldType::Integer, 0},
    {"EndAcctID", FieldType::Integer, 0},          {"BeginAcctType", FieldType::Integer, 0},
    {"BeginLevelCode", FieldType::WideString, 50}, {"EndAcctType", FieldType::Integer, 0},
    {"EndLevelCode", FieldType::WideString, 50},   {"BeginAcctCode", FieldType::WideString, 60},
    {"BeginAcctName", FieldType::WideString, 128}, {"BeginFullName", FieldType::WideString, 128},
    {"BeginCurrCode", FieldType::WideString, 8},   {"BeginAcctDC", FieldType::WideString, 1},
    {"ACItemFormat", FieldType::WideString, 256},  {"EndAcctCode", FieldType::WideString, 60},
    {"EndAcctName", FieldType::WideString, 128},   {"EndFullName", FieldType::WideString, 128},
    {"BeginDate", FieldType::DateTime, 0},         {"EndDate", FieldType::DateTime, 0},
    {"BeginPeriodID", FieldType::Integer, 0},      {"BeginPeriodCode", FieldType::WideString, 32},
    {"EndPeriodID", FieldType::Integer, 0},        {"EndPeriodCode", FieldType::WideString, 32},
    {"CurrCode", FieldType::WideString, 8},        {"CurrName", FieldType::WideString, 64},
    {"OnlyIsNode", FieldType::Boolean, 0},         {"Frozen", FieldType::Boolean, 0},
    {"DueTag", FieldType::Boolean, 0},             {"BeingTag", FieldType::Boolean, 0},
    {"BeingBalanceTag", FieldType::Boolean, 0},    {"IsOffsetting", FieldType::Boolean, 0},
};

const char* const kBeginFields[] = {"BeginAcctID",   "BeginAcctCode",  "BeginAcctName", "BeginFullName", "BeginAcctType",
                                    "BeginLevelCode", "BeginCurrCode", "BeginAcctDC",   "ACItemFormat"};
const char* const kEndFields[] = {"EndAcctID", "EndAcctCode", "EndAcctType", "EndLevelCode", "EndAcctName", "EndFullName"};

// A value of the shell's CDS_SysInitInfo (null when there is none).
Variant SysInitValue(const char* name)
{
    const ClientDataSet* info = QXDllExport::SysInitInfoData;
    const platform::Field* f = info && info->Active() ? info->FindField(QLatin1String(name)) : nullptr;
    return f ? f->Value() : Variant();
}

QString DateLiteral(const QDate& date)
{
    return QLatin1Char('\'') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

} // namespace

TFinGLDailyIfDBFrame::TFinGLDailyIfDBFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FinGLDailyIfDBFrame"));
    cdsWhere = new ClientDataSet(QStringLiteral("cdsWhere"));
    cdsAccount = new ClientDataSet(QStringLiteral("cdsAccount"));
    cdsAccount->SetProviderName(QStringLiteral("QX_BMListAccounting"));
    cdsAccount->SetCommandText(QStringLiteral("WHERE 1 = 1 ORDER BY AcctType,LevelCode"));
    cdsCur = new ClientDataSet(QStringLiteral("cdsCur"));
    cdsCur->SetProviderName(QStringLiteral("QX_BMListCurrency"));
    cdsPeriods = new ClientDataSet(QStringLiteral("cdsPeriods"));
    cdsPeriods->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    cdsPeriods->SetCommandText(QStringLiteral("WHERE -1=1"));
    escWrite = new platform::ui::EditStyle(this);
    escWrite->setObjectName(QStringLiteral("escWrite"));
    escRead = new platform::ui::EditStyle(this);
    escRead->setObjectName(QStringLiteral("escRead"));
    BuildControls();
}

TFinGLDailyIfDBFrame::~TFinGLDailyIfDBFrame()
{
    edCur->SetListDataSet(nullptr);
    edCur->SetDataBinding(nullptr, QString());
    edBeginDate->SetDataBinding(nullptr, QString());
    edEndDate->SetDataBinding(nullptr, QString());
    delete accountList;
    delete cdsWhere;
    delete cdsAccount;
    delete cdsCur;
    delete cdsPeriods;
}

void TFinGLDailyIfDBFrame::BuildControls()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(3);

    edBeginAcctCode = new platform::ui::PopupEdit(this);
    edBeginAcctCode->setObjectName(QStringLiteral("edBeginAcctCode"));
    edEndAcctCode = new platform::ui::PopupEdit(this);
    edEndAcctCode->setObjectName(QStringLiteral("edEndAcctCode"));
    for (platform::ui::PopupEdit* e : {edBeginAcctCode, edEndAcctCode}) {
        e->setFixedWidth(150);
        e->SetStyleController(escWrite);
    }

    edCur = new platform::ui::LookupComboBox(this);
    edCur->setObjectName(QStringLiteral("edCur"));
    edCur->setFixedWidth(120);
    edCur->SetListDataSet(cdsCur);
    edCur->SetKeyFieldNames(QStringLiteral("CurrCode"));
    edCur->SetListFieldNames(QStringLiteral("CurrName"));
    edCur->SetShowListHeader(false);
    edCur->SetDropDownRows(18);
    edCur->SetStyleController(escWrite);

    edBeginDate = new platform::ui::DateEdit(this);
    edBeginDate->setObjectName(QStringLiteral("edBeginDate"));
    edEndDate = new platform::ui::DateEdit(this);
    edEndDate->setObjectName(QStringLiteral("edEndDate"));
    for (platform::ui::DateEdit* e : {edBeginDate, edEndDate}) {
        e->setFixedWidth(105);
        e->SetShowTime(false);
        e->SetSaveTime(false);
        e->SetStyleController(escWrite);
    }

    btnRefresh = glframes::MakeRefreshButton(this);

    row->addWidget(Label(this, QStringLiteral("会计科目"), "lbAcctCode"));
    row->addWidget(edBeginAcctCode);
    row->addWidget(Label(this, QStringLiteral("至"), "lbAcctTo"));
    row->addWidget(edEndAcctCode);
    row->addSpacing(8);
    row->addWidget(Label(this, QStringLiteral("货币"), "lbCur"));
    row->addWidget(edCur);
    row->addSpacing(8);
    row->addWidget(Label(this, QStringLiteral("日期范围"), "lbDate"));
    row->addWidget(edBeginDate);
    row->addWidget(Label(this, QStringLiteral("至"), "lbDateTo"));
    row->addWidget(edEndDate);
    row->addWidget(btnRefresh);
    row->addStretch(1);

    // The account popup: the grid over the list and the option panel.
    accountList = new glframes::AccountPopup(this, *cdsAccount, QStringLiteral("plAcctPopop"),
                                            [this] { return AccountNameText(); });
    plAcctPopop = accountList->panel;
    grdData = accountList->grid;
    plAcctIF = accountList->options;
    plAcctIF->setObjectName(QStringLiteral("plAcctIF"));
    ckOnlyIsNode = accountList->ckOnlyIsNode;
    ckFrozen = accountList->ckFrozen;
    edBeginLevels = accountList->edBeginLevels;
    sbBeginLevels = accountList->sbBeginLevels;
    edEndLevels = accountList->edEndLevels;
    sbEndLevels = accountList->sbEndLevels;
    edBeginAcctCode->SetPopupControl(plAcctPopop);

    connect(edBeginAcctCode, &platform::ui::PopupEdit::InitPopup, this,
            [this] { Guard(this, [this] { OpenAccountPopup(QStringLiteral("B")); }); });
    connect(edEndAcctCode, &platform::ui::PopupEdit::InitPopup, this,
            [this] { Guard(this, [this] { OpenAccountPopup(QStringLiteral("E")); }); });
    // The two edits share the popup: each borrows it on its button.
    connect(edEndAcctCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        edBeginAcctCode->SetPopupControl(nullptr);
        edEndAcctCode->SetPopupControl(plAcctPopop);
    });
    connect(edBeginAcctCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        edEndAcctCode->SetPopupControl(nullptr);
        edBeginAcctCode->SetPopupControl(plAcctPopop);
    });
    for (platform::ui::PopupEdit* e : {edBeginAcctCode, edEndAcctCode}) {
        connect(e, &platform::ui::PopupEdit::PopupClosed, this, [this](bool) { Guard(this, [this] { CloseAccountPopup(); }); });
        const bool begin = e == edBeginAcctCode;
        connect(e, &platform::ui::CustomEdit::EditValueChanged, this, [this, e, begin] {
            if (m_showing)
                return;
            Guard(this, [&] {
                try {
                    ValidateAccountCode(begin, e->EditText().trimmed());
                } catch (...) {
                    e->setFocus();
                    throw;
                }
            });
        });
    }
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] {
        Guard(this, [this] {
            platform::ui::PopupEdit* open = m_side == u"B" ? edBeginAcctCode : edEndAcctCode;
            grdDataDblClick();
            if (open->IsDroppedDown())
                open->CloseUp(true);
        });
    });
    connect(accountList, &glframes::AccountPopup::OptionToggled, this, [this] {
        Guard(this, [this] {
            LevelStateChanged();
            ApplyAccountFilter();
        });
    });
    connect(accountList, &glframes::AccountPopup::LevelEntered, this, [this](bool begin) {
        Guard(this, [this, begin] {
            if (begin)
                ValidateBeginLevels();
            else
                ValidateEndLevels();
        });
    });
    connect(edCur, &platform::ui::CustomEdit::EditValueChanged, this, [this] { Guard(this, [this] { CurrencyChanged(); }); });
    connect(btnRefresh, &TQXSpeedButton::OnClick, this, [this] { btnRefreshClick(); });
}

// ---- initialisation ----------------------------------------------------------------

void TFinGLDailyIfDBFrame::InitFrame()
{
    Initializing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{Initializing};
    glframes::FillParent(*this);
    grdData->setFont(font());
    glframes::InitStyles(*this, *escWrite, *escRead, palette().color(QPalette::WindowText));

    if (!cdsAccount->Active()) {
        cdsAccount->SetRemoteServer(QXDllExport::ShellConnection);
        cdsAccount->Open();
        accountList->ShowList();
    }
    if (!cdsCur->Active()) {
        cdsCur->SetRemoteServer(QXDllExport::ShellConnection);
        cdsCur->Open();
        glframes::InsertAllCurrencies(*cdsCur);
    }

    edCur->SetDataBinding(nullptr, QString());
    edBeginDate->SetDataBinding(nullptr, QString());
    edEndDate->SetDataBinding(nullptr, QString());
    accountList->Bind(nullptr);
    if (!cdsWhere->Active()) {
        glframes::CreateRecord(*cdsWhere, kRecord);
        cdsWhere->Append();
        glframes::SetConditionDefaults(*cdsWhere, false, 1, 4);
        cdsWhere->FieldByName(QStringLiteral("BeginDate")).SetValue(SysInitValue("GLNowPostingFrom"));
        cdsWhere->FieldByName(QStringLiteral("EndDate")).SetValue(SysInitValue("GLNowPostingTo"));
        cdsWhere->Post();
    }
    ShowLevels();
    edCur->SetDataBinding(cdsWhere, QStringLiteral("CurrCode"));
    edBeginDate->SetDataBinding(cdsWhere, QStringLiteral("BeginDate"));
    edEndDate->SetDataBinding(cdsWhere, QStringLiteral("EndDate"));
    accountList->Bind(cdsWhere);
    ShowAccounts();
    LevelStateChanged();

    Initializing = false;
    ApplyAccountFilter();
}

// ---- the record ---------------------------------------------------------------------

void TFinGLDailyIfDBFrame::EditWhere()
{
    glframes::EditRecord(*cdsWhere);
}

void TFinGLDailyIfDBFrame::PostWhere()
{
    glframes::PostRecord(*cdsWhere);
}

void TFinGLDailyIfDBFrame::ClearBegin()
{
    EditWhere();
    for (const char* name : kBeginFields)
        cdsWhere->FieldByName(QLatin1String(name)).Clear();
}

void TFinGLDailyIfDBFrame::ClearEnd()
{
    EditWhere();
    for (const char* name : kEndFields)
        cdsWhere->FieldByName(QLatin1String(name)).Clear();
}

void TFinGLDailyIfDBFrame::ShowAccounts()
{
    const bool was = m_showing;
    m_showing = true;
    edBeginAcctCode->SetEditValue(Variant(Text(*cdsWhere, "BeginAcctName")));
    edEndAcctCode->SetEditValue(Variant(Text(*cdsWhere, "EndAcctName")));
    m_showing = was;
}

void TFinGLDailyIfDBFrame::ShowLevels()
{
    accountList->ShowLevels(*cdsWhere);
}

QDate TFinGLDailyIfDBFrame::DateOf(const char* field) const
{
    const platform::Field* f = cdsWhere->FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsDateTime().Date() : QDate();
}

// ---- account list ---------------------------------------------------------------------

void TFinGLDailyIfDBFrame::ApplyAccountFilter()
{
    if (Initializing || !cdsAccount->Active() || !cdsWhere->Active())
        return;
    // The list starts at level 1 whatever the begin level says.
    cdsAccount->SetFilter(glframes::AccountFilter(Flag(*cdsWhere, "OnlyIsNode"), Flag(*cdsWhere, "Frozen"), 1,
                                                  Number(*cdsWhere, "EndLevels"), false));
    cdsAccount->SetFiltered(true);

    // A chosen account the list no longer shows leaves the range, with its
    // name, so that the edits never show an account the query ignores.
    const auto unlisted = [this](const char* idField) {
        const platform::Field& id = cdsWhere->FieldByName(QLatin1String(idField));
        return !id.IsNull() && !cdsAccount->Locate(QStringLiteral("AcctID"), id.Value());
    };
    if (unlisted("BeginAcctID")) {
        ClearBegin();
        ClearEnd();
        PostWhere();
    } else if (unlisted("EndAcctID")) {
        ClearEnd();
        PostWhere();
    }
    ShowAccounts();
}

QString TFinGLDailyIfDBFrame::AccountNameText() const
{
    const bool active = cdsWhere->Active();
    return glframes::AccountNameText(*cdsAccount, active && Flag(*cdsWhere, "OnlyIsNode"),
                                     active ? Number(*cdsWhere, "BeginLevels") : 1);
}

int TFinGLDailyIfDBFrame::AccountPopupHeight() const
{
    return accountList->Height();
}

void TFinGLDailyIfDBFrame::OpenAccountPopup(const QString& side)
{
    m_side = side;
    const char* id = side == u"B" ? "BeginAcctID" : "EndAcctID";
    if (cdsAccount->Active() && !cdsWhere->FieldByName(QLatin1String(id)).IsNull())
        cdsAccount->Locate(QStringLiteral("AcctID"), cdsWhere->FieldByName(QLatin1String(id)).Value());
    accountList->Fit(font());
}

void TFinGLDailyIfDBFrame::CloseAccountPopup()
{
    PostWhere();
    EditWhere();
}

void TFinGLDailyIfDBFrame::grdDataDblClick()
{
    cdsAccount->DisableControls();
    struct Enable {
        ClientDataSet* ds;
        ~Enable() { ds->EnableControls(); }
    } enable{cdsAccount};
    if (m_side == u"B") {
        TakeBeginAccount();
        return;
    }
    TakeEndAccount();
    if (!edBeginAcctCode->EditText().isEmpty() && !edEndAcctCode->EditText().isEmpty()) {
        if (OnRefresh)
            OnRefresh(true);
    } else {
        edCur->setFocus();
    }
}

void TFinGLDailyIfDBFrame::TakeBeginAccount()
{
    EditWhere();
    if (!cdsAccount->Active() || cdsAccount->IsEmpty())
        return;
    glframes::CopyFields(*cdsWhere, *cdsAccount,
                         {{"BeginAcctID", "AcctID"}, {"BeginAcctCode", "AcctCode"}, {"BeginAcctType", "AcctType"},
                          {"BeginLevelCode", "LevelCode"}, {"BeginCurrCode", "CurrCode"}, {"BeginAcctDC", "DC"},
                          {"ACItemFormat", "ACItemFormat"}, {"BeginFullName", "FullName"}, {"BeginAcctName", "AcctName"}});
    const int id = Number(*cdsAccount, "AcctID");
    if (id != m_lastBeginAcct) {
        ColourAccountEdit(edBeginAcctCode, Number(*cdsAccount, "Levels"), Flag(*cdsAccount, "IsNode"));
        m_lastBeginAcct = id;
    }
    ShowAccounts();
    edEndAcctCode->setFocus();
}

void TFinGLDailyIfDBFrame::TakeEndAccount()
{
    EditWhere();
    if (!cdsAccount->Active() || cdsAccount->IsEmpty())
        return;
    glframes::CopyFields(*cdsWhere, *cdsAccount,
                         {{"EndAcctID", "AcctID"}, {"EndAcctCode", "AcctCode"}, {"EndAcctType", "AcctType"},
                          {"EndLevelCode", "LevelCode"}, {"EndAcctName", "AcctName"}, {"EndFullName", "FullName"}});
    ColourAccountEdit(edEndAcctCode, Number(*cdsAccount, "Levels"), Flag(*cdsAccount, "IsNode"));
    ShowAccounts();
    edBeginDate->setFocus();
}

void TFinGLDailyIfDBFrame::ColourAccountEdit(platform::ui::PopupEdit* edit, int levels, bool leaf)
{
    edit->Style()->SetTextColor(glframes::AccountColour(levels, leaf, escWrite->HasTextColor() ? escWrite->TextColor()
                                                                                                : palette().color(QPalette::Text)));
}

void TFinGLDailyIfDBFrame::ValidateAccountCode(bool begin, const QString& text)
{
    if (text.isEmpty()) {
        if (begin)
            ClearBegin();
        else
            ClearEnd();
        PostWhere();
        EditWhere();
        ShowAccounts();
        return;
    }
    // The edit shows the name of the account it holds: that is no new code.
    if (text == Text(*cdsWhere, begin ? "BeginAcctName" : "EndAcctName"))
        return;
    if (!cdsAccount->Active() || !cdsAccount->Locate(QStringLiteral("AcctCode"), Variant(text))) {
        ShowAccounts();
        throw platform::Error(QStringLiteral("输入科目代码无效。"));
    }
    if (begin)
        TakeBeginAccount();
    else
        TakeEndAccount();
}

// ---- levels ------------------------------------------------------------------------------

void TFinGLDailyIfDBFrame::ValidateBeginLevels()
{
    glframes::TakeLevel(*cdsWhere, true, edBeginLevels->text());
    ShowLevels();
    ApplyAccountFilter();
}

void TFinGLDailyIfDBFrame::ValidateEndLevels()
{
    glframes::TakeLevel(*cdsWhere, false, edEndLevels->text());
    ShowLevels();
    ApplyAccountFilter();
}

void TFinGLDailyIfDBFrame::LevelStateChanged()
{
    accountList->ShowLevelState(cdsWhere->Active() && Flag(*cdsWhere, "OnlyIsNode"), *escWrite, *escRead);
}

// ---- currency and refresh --------------------------------------------------------------

void TFinGLDailyIfDBFrame::CurrencyChanged()
{
    if (Initializing)
        return;
    if (edCur->DisplayText() != Text(*cdsWhere, "CurrName") && OnRefresh)
        OnRefresh(true);
}

void TFinGLDailyIfDBFrame::btnRefreshClick()
{
    if (OnRefresh)
        OnRefresh(true);
}

// ---- dates into periods ---------------------------------------------------------------

void TFinGLDailyIfDBFrame::ResolvePeriods()
{
    PostWhere();
    const QDate beginDate = DateOf("BeginDate");
    const QDate endDate = DateOf("EndDate");
    glframes::PostingPeriod begin;
    if (!beginDate.isValid() ||
        !glframes::ReadPeriod(*cdsPeriods,
                              QStringLiteral("TOP 1 WHERE PostingFrom <= %1 ORDER BY PeriodID DESC").arg(DateLiteral(beginDate)),
                              begin)) {
        edBeginDate->setFocus();
        throw platform::Error(QStringLiteral("输入开始日期无效。"));
    }
    const int start = SysInitValue("GLStartPeriodID").IsNull() ? 0 : SysInitValue("GLStartPeriodID").ToInt();
    glframes::PostingPeriod first;
    if (begin.id < start && glframes::ReadPeriod(*cdsPeriods, QStringLiteral("WHERE PeriodID = %1").arg(start), first))
        begin = first;   // the begin date stays for the date tests of the batches

    glframes::PostingPeriod end;
    if (!endDate.isValid() || endDate < beginDate ||
        !glframes::ReadPeriod(*cdsPeriods,
                              QStringLiteral("TOP 1 WHERE PostingTo >= %1 ORDER BY PeriodID").arg(DateLiteral(endDate)), end)) {
        edEndDate->setFocus();
        throw platform::Error(QStringLiteral("输入结束日期无效。"));
    }
    EditWhere();
    cdsWhere->FieldByName(QStringLiteral("BeginPeriodID")).SetValue(Variant(begin.id));
    cdsWhere->FieldByName(QStringLiteral("BeginPeriodCode")).SetValue(Variant(begin.code));
    cdsWhere->FieldByName(QStringLiteral("EndPeriodID")).SetValue(Variant(end.id));
    cdsWhere->Post();
}

// ---- condition texts -------------------------------------------------------------------

void TFinGLDailyIfDBFrame::GetAcctWhere(QString& text) const
{
    text = glframes::AccountWhereOnAccounts(glframes::AccountRange::Of(*cdsWhere), Flag(*cdsWhere, "OnlyIsNode"),
                                            Flag(*cdsWhere, "Frozen"));
}

void TFinGLDailyIfDBFrame::GetDocWhere(QString& text) const
{
    GetAcctWhere(text);
    if (!Flag(*cdsWhere, "DueTag"))
        text += QStringLiteral(" AND (TV.DueTag = 1)");
}

void TFinGLDailyIfDBFrame::GetLevelWhere(QString& text) const
{
    if (Flag(*cdsWhere, "OnlyIsNode"))
        text = QStringLiteral("IsNode = 1");
    else
        text = QStringLiteral("(Levels >= %1 AND Levels <= %2)")
                   .arg(Number(*cdsWhere, "BeginLevels"))
                   .arg(Number(*cdsWhere, "EndLevels"));
    if (!Flag(*cdsWhere, "Frozen"))
        text += QStringLiteral(" AND Frozen = 0");
    text += glframes::RangeOnRows(glframes::AccountRange::Of(*cdsWhere));
}

void TFinGLDailyIfDBFrame::GetBalanceRowWhere(QString& text) const
{
    text = glframes::BalanceRowWhere(glframes::AccountRange::Of(*cdsWhere));
}
