/*
 * Builds the filter row of the account daily report and turns what the user picks into SQL
 * condition texts. The controls write into the one-row dataset cdsWhere, and the period and text
 * methods read from there, not from the controls. The account edits, their popup and the level
 * checks belong to the shared range helper; the methods here mostly forward to it and then move
 * the focus. InitFrame has to run before the period and text methods, because it creates the
 * record they read. ResolvePeriods posts the record and stores the period ids in it.
 */
#include "modules/glqueryframes/FinGLDailyIfDB_Frm.h"

#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/glqueryframes/GLAccountPopup.h"
#include "modules/glqueryframes/GLAccountRangeInputs.h"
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

// A value of the shell's CDS_SysInitInfo (null when there is none).
Variant SysInitValue(const char* name)
{
    // A missing dataset, a closed one and an unknown field all end in a null Variant, so a caller
    // needs one test only. InitFrame stores such a null as an empty date, and ResolvePeriods reads
    // it as start period 0.
    const ClientDataSet* info = QXDllExport::SysInitInfoData;
    const platform::Field* f = info && info->Active() ? info->FindField(QLatin1String(name)) : nullptr;
    return f ? f->Value() : Variant();
}

// Gives the date with its quotes, so 5 March 2024 becomes '2024-03-05' and goes into a condition
// as it is. An invalid QDate would give just two quotes, which is why ResolvePeriods tests isValid
// before it builds a text.
QString DateLiteral(const QDate& date)
{
    return QLatin1Char('\'') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

} // namespace

// Names the datasets and their providers but opens none of them, as the connection is set only in
// InitFrame. The two edit styles must exist before BuildControls, which dereferences both.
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
    // A condition that never holds, so the command text by itself selects no period. Each look-up
    // in ResolvePeriods hands ReadPeriod a condition of its own.
    cdsPeriods->SetCommandText(QStringLiteral("WHERE -1=1"));
    escWrite = new platform::ui::EditStyle(this);
    escWrite->setObjectName(QStringLiteral("escWrite"));
    escRead = new platform::ui::EditStyle(this);
    escRead->setObjectName(QStringLiteral("escRead"));
    BuildControls();
}

// The datasets are created without a parent and are deleted here by hand, while the edits are
// children of the frame and live until the QWidget destructor runs. The edits are therefore
// released from their datasets first, or they would keep pointers to deleted objects.
TFinGLDailyIfDBFrame::~TFinGLDailyIfDBFrame()
{
    edCur->SetListDataSet(nullptr);
    edCur->SetDataBinding(nullptr, QString());
    edBeginDate->SetDataBinding(nullptr, QString());
    edEndDate->SetDataBinding(nullptr, QString());
    delete range;   // before the account list it shows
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

    // The helper receives the account list and both styles by reference, so these have to outlive
    // it. The edits and popup parts it builds are then published as members of the frame, which
    // point at the same objects.
    range = new glframes::AccountRangeInputs(this, *cdsAccount, *escWrite, *escRead, QStringLiteral("edBeginAcctCode"),
                                             QStringLiteral("edEndAcctCode"), QStringLiteral("plAcctPopop"),
                                             {"AcctName", true, false, true});
    edBeginAcctCode = range->edBegin;
    edEndAcctCode = range->edEnd;
    for (platform::ui::PopupEdit* e : {edBeginAcctCode, edEndAcctCode})
        e->setFixedWidth(150);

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
    // Both edits work with whole days: the time is neither shown nor saved. DateOf also drops any
    // time part when it reads the record back.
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

    accountList = range->list;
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
    // The helper reports a pick through these callbacks instead of completing it alone. The
    // frame's methods hand the work back to the helper and add the focus change, so a pick made in
    // code and one made in the popup take the same path.
    range->OnTakeBegin = [this] { TakeBeginAccount(); };
    range->OnTakeEnd = [this] { TakeEndAccount(); };
    range->OnDoubleClick = [this] { grdDataDblClick(); };

    connect(edCur, &platform::ui::CustomEdit::EditValueChanged, this, [this] { Guard(this, [this] { CurrencyChanged(); }); });
    connect(btnRefresh, &TQXSpeedButton::OnClick, this, [this] { btnRefreshClick(); });
}

// ---- initialisation ----------------------------------------------------------------

void TFinGLDailyIfDBFrame::InitFrame()
{
    // Keeps CurrencyChanged from starting a load while the edits are bound and filled. The local
    // Done object clears the flag on every way out, including an exception from opening a dataset;
    // otherwise later currency changes would stay ignored.
    Initializing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{Initializing};
    glframes::FillParent(*this);
    grdData->setFont(font());
    glframes::InitStyles(*this, *escWrite, *escRead, palette().color(QPalette::WindowText));

    // The lists are opened only while they are closed, so a repeated call does not fetch them
    // again. The entry for all currencies goes in right after the opening and for that reason is
    // not inserted twice.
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

    // The edits are detached while the record is created and filled, and bound again once it is
    // posted, so they first show a complete row.
    edCur->SetDataBinding(nullptr, QString());
    edBeginDate->SetDataBinding(nullptr, QString());
    edEndDate->SetDataBinding(nullptr, QString());
    range->Bind(nullptr);
    // The record gets its defaults only when it does not exist yet. A second call therefore keeps
    // the conditions the user has set and only refreshes the styles and bindings.
    if (!cdsWhere->Active()) {
        glframes::CreateRecord(*cdsWhere, kRecord);
        cdsWhere->Append();
        glframes::SetConditionDefaults(*cdsWhere, false, 1, 4);
        cdsWhere->FieldByName(QStringLiteral("BeginDate")).SetValue(SysInitValue("GLNowPostingFrom"));
        cdsWhere->FieldByName(QStringLiteral("EndDate")).SetValue(SysInitValue("GLNowPostingTo"));
        cdsWhere->Post();
    }
    edCur->SetDataBinding(cdsWhere, QStringLiteral("CurrCode"));
    edBeginDate->SetDataBinding(cdsWhere, QStringLiteral("BeginDate"));
    edEndDate->SetDataBinding(cdsWhere, QStringLiteral("EndDate"));
    range->Bind(cdsWhere);
    range->ShowLevels();
    range->ShowAccounts();
    range->ShowLevelState();

    // Cleared by hand before the last call, since ApplyAccountFilter copies the flag into the
    // range helper and would otherwise pass on that initialisation is still running.
    Initializing = false;
    ApplyAccountFilter();
}

// ---- the account range ------------------------------------------------------------

QDate TFinGLDailyIfDBFrame::DateOf(const char* field) const
{
    const platform::Field* f = cdsWhere->FindField(QLatin1String(field));
    // A missing or null field gives an invalid QDate, which ResolvePeriods reports as a wrong
    // input.
    return f && !f->IsNull() ? f->AsDateTime().Date() : QDate();
}

void TFinGLDailyIfDBFrame::ApplyAccountFilter()
{
    range->Initializing = Initializing;
    range->ApplyAccountFilter();
}

QString TFinGLDailyIfDBFrame::AccountNameText() const
{
    return range->NameText();
}

int TFinGLDailyIfDBFrame::AccountPopupHeight() const
{
    return accountList->Height();
}

void TFinGLDailyIfDBFrame::OpenAccountPopup(const QString& side)
{
    range->OpenPopup(side);
}

void TFinGLDailyIfDBFrame::CloseAccountPopup()
{
    range->ClosePopup();
}

const QString& TFinGLDailyIfDBFrame::PopupSide() const
{
    return range->Side();
}

void TFinGLDailyIfDBFrame::grdDataDblClick()
{
    // The popup serves both account edits, and the side tells which one is being filled. A begin
    // account only moves on to the end edit; a load starts after an end account, provided both
    // edits then show a text. If one is still empty, the focus goes to the currency, replacing the
    // focus on the begin date that TakeEndAccount has just set.
    if (range->Side() == u"B") {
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
    range->TakeBegin();
    edEndAcctCode->setFocus();
}

void TFinGLDailyIfDBFrame::TakeEndAccount()
{
    range->TakeEnd();
    edBeginDate->setFocus();
}

void TFinGLDailyIfDBFrame::ValidateAccountCode(bool begin, const QString& text)
{
    range->ValidateAccountCode(begin, text);
}

void TFinGLDailyIfDBFrame::ValidateBeginLevels()
{
    range->ValidateLevels(true);
}

void TFinGLDailyIfDBFrame::ValidateEndLevels()
{
    range->ValidateLevels(false);
}

// ---- currency and refresh --------------------------------------------------------------

void TFinGLDailyIfDBFrame::CurrencyChanged()
{
    if (Initializing)
        return;
    // Only a shown name that differs from the record's CurrName starts a load, so an event that
    // leaves the two equal costs no query.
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
    // Posts pending edits first, so that the dates read next are the ones the user sees.
    glframes::PostRecord(*cdsWhere);
    const QDate beginDate = DateOf("BeginDate");
    const QDate endDate = DateOf("EndDate");
    glframes::PostingPeriod begin;
    // The tests run from left to right, so an invalid date never reaches the look-up text. The
    // descending order with TOP 1 picks the last period that has begun: with periods starting on 1
    // January, 1 February and 1 March, 15 February gives the one from 1 February.
    if (!beginDate.isValid() ||
        !glframes::ReadPeriod(*cdsPeriods,
                              QStringLiteral("TOP 1 WHERE PostingFrom <= %1 ORDER BY PeriodID DESC").arg(DateLiteral(beginDate)),
                              begin)) {
        edBeginDate->setFocus();
        throw platform::Error(QStringLiteral("输入开始日期无效。"));
    }
    // Without a start period the value is 0, and no period with a positive id is moved. With start
    // 13 and a begin period 5, period 13 is read and replaces it; if 13 cannot be read, period 5
    // stays.
    const int start = SysInitValue("GLStartPeriodID").IsNull() ? 0 : SysInitValue("GLStartPeriodID").ToInt();
    glframes::PostingPeriod first;
    if (begin.id < start && glframes::ReadPeriod(*cdsPeriods, QStringLiteral("WHERE PeriodID = %1").arg(start), first))
        begin = first;   // the begin date stays for the date tests of the batches

    glframes::PostingPeriod end;
    // Equal dates pass, so a range of one day is valid. An end date before the begin date is
    // refused here without a look-up.
    if (!endDate.isValid() || endDate < beginDate ||
        !glframes::ReadPeriod(*cdsPeriods,
                              QStringLiteral("TOP 1 WHERE PostingTo >= %1 ORDER BY PeriodID").arg(DateLiteral(endDate)), end)) {
        edEndDate->setFocus();
        throw platform::Error(QStringLiteral("输入结束日期无效。"));
    }
    // The period fields are written only after both look-ups have succeeded. A refused date thus
    // leaves the periods of the last valid run in the record.
    glframes::EditRecord(*cdsWhere);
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
    // GetAcctWhere replaces the whole text, so the voucher condition has to be appended after it.
    // Setting DueTag means no restriction; the extra condition is added when it is off.
    GetAcctWhere(text);
    if (!Flag(*cdsWhere, "DueTag"))
        text += QStringLiteral(" AND (TV.DueTag = 1)");
}

void TFinGLDailyIfDBFrame::GetLevelWhere(QString& text) const
{
    // Showing leaf accounts only takes the place of the level range, and the two are never
    // combined. With OnlyIsNode and Frozen off and levels 2 to 3, the text starts "(Levels >= 2
    // AND Levels <= 3) AND Frozen = 0".
    if (Flag(*cdsWhere, "OnlyIsNode"))
        text = QStringLiteral("IsNode = 1");
    else
        text = QStringLiteral("(Levels >= %1 AND Levels <= %2)")
                   .arg(Number(*cdsWhere, "BeginLevels"))
                   .arg(Number(*cdsWhere, "EndLevels"));
    if (!Flag(*cdsWhere, "Frozen"))
        text += QStringLiteral(" AND Frozen = 0");
    // The range text is joined on without a separator, so it has to bring its own AND whenever it
    // is not empty.
    text += glframes::RangeOnRows(glframes::AccountRange::Of(*cdsWhere));
}

void TFinGLDailyIfDBFrame::GetBalanceRowWhere(QString& text) const
{
    text = glframes::BalanceRowWhere(glframes::AccountRange::Of(*cdsWhere));
}
