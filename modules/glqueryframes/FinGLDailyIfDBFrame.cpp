/*
 * Collects the account range, currency and dates of the daily report in the one-row record
 * cdsWhere and turns them into SQL conditions. The account editors, currency lookup and record
 * come from the base frame; this class adds the dates and the layout. InitFrame must run first,
 * since it creates the record and binds the editors to it. For a query, ResolvePeriods posts the
 * input and translates the dates into period ids, and Conditions then builds the texts from the
 * record. Loading itself is left to the host through OnRefresh.
 */
#include "modules/glqueryframes/FinGLDailyIfDBFrame.h"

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

using glqueryframes::Flag;
using glqueryframes::Guard;
using glqueryframes::Label;
using glqueryframes::Number;
using glqueryframes::Text;

namespace {

// The condition record of the daily report, in its order.
const glqueryframes::RecordField kRecord[] = {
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

// Gives a quoted ISO date for the period look-ups: 5 March 2024 becomes '2024-03-05'. An invalid
// date would give just two quotes, so callers test isValid first.
QString DateLiteral(const QDate& date)
{
    return QLatin1Char('\'') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

} // namespace

TFinGLDailyIfDBFrame::TFinGLDailyIfDBFrame(QWidget* parent)
    : TGLAccountRangeFrame(parent, QStringLiteral("edBeginAcctCode"), QStringLiteral("edEndAcctCode"),
                           QStringLiteral("plAcctPopop"), {"AcctName", true, false, true})
{
    setObjectName(QStringLiteral("FinGLDailyIfDBFrame"));
    // BuildControls uses range, edCur, escWrite and accountList without creating them, so it
    // relies on the base constructor having done so.
    BuildControls();
}

TFinGLDailyIfDBFrame::~TFinGLDailyIfDBFrame()
{
    // The date editors are child widgets and outlive this body, until the QWidget base is
    // destroyed. They are unbound here while the record they point to still exists.
    edBeginDate->SetDataBinding(nullptr, QString());
    edEndDate->SetDataBinding(nullptr, QString());
}

void TFinGLDailyIfDBFrame::BuildControls()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(3);

    // These are second names for the range's own editors, placed in this row; they are not
    // separate controls.
    edBeginAcctCode = range->edBegin;
    edEndAcctCode = range->edEnd;
    for (platform::ui::PopupEdit* e : {edBeginAcctCode, edEndAcctCode})
        e->setFixedWidth(150);
    edCur->SetDropDownRows(18);

    edBeginDate = new platform::ui::DateEdit(this);
    edBeginDate->setObjectName(QStringLiteral("edBeginDate"));
    edEndDate = new platform::ui::DateEdit(this);
    edEndDate->setObjectName(QStringLiteral("edEndDate"));
    // Both ends of the range are whole days, so a time is neither shown nor saved.
    for (platform::ui::DateEdit* e : {edBeginDate, edEndDate}) {
        e->setFixedWidth(105);
        e->SetShowTime(false);
        e->SetSaveTime(false);
        e->SetStyleController(escWrite);
    }

    btnRefresh = glqueryframes::MakeRefreshButton(this);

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

    // Panel and options belong to the account list; the frame only keeps pointers to them.
    plAcctPopop = accountList->panel;
    plAcctIF = accountList->options;
    plAcctIF->setObjectName(QStringLiteral("plAcctIF"));

    connect(edCur, &platform::ui::CustomEdit::EditValueChanged, this, [this] { Guard(this, [this] { CurrencyChanged(); }); });
    connect(btnRefresh, &TQXSpeedButton::OnClick, this, [this] { btnRefreshClick(); });
}

// ---- initialisation ----------------------------------------------------------------

void TFinGLDailyIfDBFrame::InitFrame()
{
    // CurrencyChanged tests this flag, so that rebinding the currency editor below does not start
    // a query.
    const glqueryframes::FlagScope busy(Initializing, false);
    StartFrame();
    // The editors are detached before the record is created or filled, so none of them reacts to a
    // half-built row.
    edCur->SetDataBinding(nullptr, QString());
    edBeginDate->SetDataBinding(nullptr, QString());
    edEndDate->SetDataBinding(nullptr, QString());
    range->Bind(nullptr);
    // The record is built only on the first call. A later call keeps the conditions already
    // entered and just binds the editors again.
    if (!cdsWhere->Active()) {
        glqueryframes::CreateRecord(*cdsWhere, kRecord);
        cdsWhere->Append();
        glqueryframes::SetConditionDefaults(*cdsWhere, false, 1, 4);
        cdsWhere->FieldByName(QStringLiteral("BeginDate")).SetValue(glqueryframes::SysInitValue("GLNowPostingFrom"));
        cdsWhere->FieldByName(QStringLiteral("EndDate")).SetValue(glqueryframes::SysInitValue("GLNowPostingTo"));
        cdsWhere->Post();
    }
    // Binding comes after Post, so the editors start from the finished row.
    edCur->SetDataBinding(cdsWhere, QStringLiteral("CurrCode"));
    edBeginDate->SetDataBinding(cdsWhere, QStringLiteral("BeginDate"));
    edEndDate->SetDataBinding(cdsWhere, QStringLiteral("EndDate"));
    range->Bind(cdsWhere);
    range->ShowLevels();
    FinishStart();
}

// ---- the account range ------------------------------------------------------------

QDate TFinGLDailyIfDBFrame::DateOf(const char* field) const
{
    // A missing field and a null value both give an invalid QDate, which ResolvePeriods rejects.
    // The time part is dropped, so dates compare by day.
    const platform::Field* f = cdsWhere->FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsDateTime().Date() : QDate();
}

void TFinGLDailyIfDBFrame::RangeCompleted()
{
    if (OnRefresh)
        OnRefresh(true);
}

void TFinGLDailyIfDBFrame::TakeBeginAccount()
{
    // The base takes the account first; only then does the focus move on, from begin account to
    // end account to begin date.
    TGLAccountRangeFrame::TakeBeginAccount();
    edEndAcctCode->setFocus();
}

void TFinGLDailyIfDBFrame::TakeEndAccount()
{
    TGLAccountRangeFrame::TakeEndAccount();
    edBeginDate->setFocus();
}

// ---- currency and refresh --------------------------------------------------------------

void TFinGLDailyIfDBFrame::CurrencyChanged()
{
    if (Initializing)
        return;
    // A query runs only when the text shown differs from the record's CurrName. If both read 人民币,
    // the change event brought no new currency and is ignored.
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
    // Posting comes first so that the dates read below include an edit still pending in the
    // record.
    glqueryframes::PostRecord(*cdsWhere);
    const QDate beginDate = DateOf("BeginDate");
    const QDate endDate = DateOf("EndDate");
    glqueryframes::PostingPeriod begin;
    // Takes the highest PeriodID that starts on or before the begin date. If periods 5, 6 and 7
    // start on 1 January, 1 February and 1 March, 15 February matches 5 and 6, and the descending
    // order picks 6. A date before the first period finds no row and is refused. The validity test
    // stands first, so an invalid date never reaches the query text.
    if (!beginDate.isValid() ||
        !glqueryframes::ReadPeriod(*cdsPeriods,
                              QStringLiteral("TOP 1 WHERE PostingFrom <= %1 ORDER BY PeriodID DESC").arg(DateLiteral(beginDate)),
                              begin)) {
        // The focus is set before the throw, so the user is already in the wrong field when the
        // message appears.
        edBeginDate->setFocus();
        throw platform::Error(QStringLiteral("输入开始日期无效。"));
    }
    glqueryframes::TakeStartPeriod(*cdsPeriods, begin);   // the begin date stays for the date tests of the batches

    glqueryframes::PostingPeriod end;
    // Mirrors the begin look-up: the lowest PeriodID that ends on or after the end date. If
    // periods 5, 6 and 7 end on 31 January, 28 February and 31 March, 15 February matches 6 and 7,
    // and 6 is taken. Equal dates pass, giving a one-day range; an end before the begin is refused
    // without a query.
    if (!endDate.isValid() || endDate < beginDate ||
        !glqueryframes::ReadPeriod(*cdsPeriods,
                              QStringLiteral("TOP 1 WHERE PostingTo >= %1 ORDER BY PeriodID").arg(DateLiteral(endDate)), end)) {
        edEndDate->setFocus();
        throw platform::Error(QStringLiteral("输入结束日期无效。"));
    }
    // The period fields are written only after both dates have resolved, so a refused date does
    // not leave a new begin period beside an old end period.
    glqueryframes::EditRecord(*cdsWhere);
    cdsWhere->FieldByName(QStringLiteral("BeginPeriodID")).SetValue(Variant(begin.id));
    cdsWhere->FieldByName(QStringLiteral("BeginPeriodCode")).SetValue(Variant(begin.code));
    cdsWhere->FieldByName(QStringLiteral("EndPeriodID")).SetValue(Variant(end.id));
    cdsWhere->Post();
}

// ---- condition texts -------------------------------------------------------------------

glqueryframes::FrameConditions TFinGLDailyIfDBFrame::Conditions() const
{
    glqueryframes::FrameConditions c;
    // The record is handed over as the live dataset, so later edits show through it; the condition
    // texts below are fixed when built.
    c.query.record = cdsWhere;
    // This local value, read from the record, hides the member range, which holds the editors.
    const glqueryframes::AccountRange range = glqueryframes::AccountRange::Of(*cdsWhere);
    c.query.acctWhere = glqueryframes::AccountWhereOnAccounts(range, Flag(*cdsWhere, "OnlyIsNode"), Flag(*cdsWhere, "Frozen"));
    // The voucher condition starts as the account condition and may grow; acctWhere stays without
    // the posted test, which names the voucher alias TV.
    c.query.docWhere = c.query.acctWhere;
    // DueTag false limits the vouchers to posted ones; true adds no test, so posted and unposted
    // both count.
    if (!Flag(*cdsWhere, "DueTag"))
        c.query.docWhere += QStringLiteral(" AND (TV.DueTag = 1)");
    c.levelWhere = glqueryframes::LevelWhere(*cdsWhere, false);
    c.balanceRowWhere = glqueryframes::BalanceRowWhere(range);
    return c;
}
