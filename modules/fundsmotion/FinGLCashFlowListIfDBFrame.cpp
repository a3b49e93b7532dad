/*
 * Collects the conditions of the cash-flow query in a one-row record and turns them into SQL for
 * the list. The constructor builds and wires the inputs, but the record exists only after
 * InitFrame, which must run before the other methods use it. A changed option or currency, a
 * completed account range or the refresh button ends in OnRefresh, the owner's load.
 * CheckCurrency, ResolvePeriods and GetAcctWhere are public for that load: they test, complete and
 * read the same record.
 */
#include "modules/fundsmotion/FinGLCashFlowListIfDBFrame.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "ledger/BookBatch.h"
#include "ledger/RecordFields.h"
#include "modules/glqueryframes/GLAccountPopup.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFrameLists.h"
#include "modules/glqueryframes/GLFrameStyles.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QHBoxLayout>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace {

// The last number is the length of a text field and 0 for the other types. InitFrame, the option
// handlers and GetAcctWhere look fields up by name, so a name used there must stay in this list.
const glqueryframes::RecordField kRecord[] = {
    {"DataType", FieldType::Integer, 0},          {"BeginLevels", FieldType::Integer, 0},
    {"EndLevels", FieldType::Integer, 0},         {"BeginAcctID", FieldType::Integer, 0},
    {"EndAcctID", FieldType::Integer, 0},         {"BeginAcctType", FieldType::Integer, 0},
    {"EndAcctType", FieldType::Integer, 0},       {"BeginLevelCode", FieldType::WideString, 200},
    {"EndLevelCode", FieldType::WideString, 200}, {"BeginAcctCode", FieldType::WideString, 60},
    {"EndAcctCode", FieldType::WideString, 60},   {"BeginCurrCode", FieldType::WideString, 8},
    {"BeginAcctDC", FieldType::WideString, 1},    {"BeginPeriodID", FieldType::Integer, 0},
    {"EndPeriodID", FieldType::Integer, 0},       {"BeginPeriodCode", FieldType::WideString, 32},
    {"EndPeriodCode", FieldType::WideString, 32}, {"BeginDate", FieldType::DateTime, 0},
    {"EndDate", FieldType::DateTime, 0},          {"CurrCode", FieldType::WideString, 8},
    {"CurrName", FieldType::WideString, 32},      {"OnlyIsNode", FieldType::Boolean, 0},
    {"BeingTag", FieldType::Boolean, 0},          {"BeingBalanceTag", FieldType::Boolean, 0},
    {"DueTag", FieldType::Boolean, 0},            {"Frozen", FieldType::Boolean, 0},
    {"IsOffsetting", FieldType::Boolean, 0},      {"AllTag", FieldType::Boolean, 0},
    {"ForItemFind", FieldType::Boolean, 0},       {"ACItemFormat", FieldType::WideString, 256},
    {"ItemType", FieldType::WideString, 2},       {"ItemID", FieldType::Integer, 0},
    {"ItemCode", FieldType::WideString, 32},      {"ItemDesc", FieldType::WideString, 128},
    {"ItemFTCode", FieldType::WideString, 8},     {"Project", FieldType::WideString, 64},
    {"BeginAcctDesc", FieldType::WideString, 256}, {"BeginAcctName", FieldType::WideString, 128},
    {"BeginFullName", FieldType::WideString, 128}, {"EndAcctName", FieldType::WideString, 128},
    {"EndFullName", FieldType::WideString, 128},
};

} // namespace

// Nothing is bound to data here. The account edits and the currency box come from the base and are
// only placed in the row.
TFinGLCashFlowListIfDBFrame::TFinGLCashFlowListIfDBFrame(QWidget* parent)
    : TGLAccountRangeFrame(parent, QStringLiteral("edBeginAcctCode"), QStringLiteral("edEndAcctCode"),
                           QStringLiteral("plAcctPopup"), {"FullName", false, false, false})
{
    setObjectName(QStringLiteral("FinGLCashFlowListIfDBFrame"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(3);
    periods = std::make_unique<glqueryframes::PeriodInputs>(this, glqueryframes::PeriodRules{60, false});
    for (platform::ui::PopupEdit* e : {range->edBegin, range->edEnd})
        e->setFixedWidth(160);
    btnRefresh = glqueryframes::MakeRefreshButton(this);
    ckDueTag = new QCheckBox(QStringLiteral("包含未登帐凭证"), this);
    ckDueTag->setObjectName(QStringLiteral("ckDueTag"));
    ckForItemFind = new QCheckBox(QStringLiteral("按分录查询"), this);
    ckForItemFind->setObjectName(QStringLiteral("ckForItemFind"));
    periods->AddTo(*row);
    row->addSpacing(8);
    row->addWidget(glqueryframes::Label(this, QStringLiteral("会计科目"), "lbAcctCode"));
    row->addWidget(range->edBegin);
    row->addWidget(glqueryframes::Label(this, QStringLiteral("至"), "lbAcctTo"));
    row->addWidget(range->edEnd);
    row->addSpacing(8);
    row->addWidget(glqueryframes::Label(this, QStringLiteral("货币"), "lbCur"));
    row->addWidget(edCur);
    row->addWidget(ckDueTag);
    row->addWidget(ckForItemFind);
    row->addWidget(btnRefresh);
    row->addStretch(1);
    // Shared by both check boxes, which are not data-bound: the flag is written and posted first,
    // so the record already holds the new state when the load starts.
    const auto option = [this](const char* field, bool on) {
        // A toggle can come before InitFrame has opened the record, or from InitFrame's own
        // setChecked calls; neither may write or load.
        if (Initializing || !cdsWhere->Active())
            return;
        glqueryframes::EditRecord(*cdsWhere);
        cdsWhere->FieldByName(QLatin1String(field)).SetValue(Variant(on));
        glqueryframes::PostRecord(*cdsWhere);
        Refresh();
    };
    connect(ckDueTag, &QCheckBox::toggled, this, [option](bool on) { option("DueTag", on); });
    connect(ckForItemFind, &QCheckBox::toggled, this, [option](bool on) { option("ForItemFind", on); });
    // The box is bound to CurrCode in InitFrame, so this handler writes no field and only starts
    // the load.
    connect(edCur, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        if (!Initializing)
            glqueryframes::Guard(this, [this] { Refresh(); });
    });
    connect(btnRefresh, &TQXSpeedButton::OnClick, this, [this] { glqueryframes::Guard(this, [this] { Refresh(); }); });
}

TFinGLCashFlowListIfDBFrame::~TFinGLCashFlowListIfDBFrame() = default;

// Sets the inputs and the record to their defaults without starting a load. The order matters:
// unbind, create and fill the record, post it, then bind again.
void TFinGLCashFlowListIfDBFrame::InitFrame()
{
    // Covers the whole setup, since setting the inputs below fires their change signals, and the
    // handlers stay quiet while Initializing is set.
    const glqueryframes::FlagScope busy(Initializing, false);
    StartFrame();
    periods->SetCurrentPeriod(*cdsPeriods);
    // The currency box and the account range let go of the record before it is created anew, so
    // they do not follow it while it is half filled.
    edCur->SetDataBinding(nullptr, QString());
    range->Bind(nullptr);
    glqueryframes::CreateRecord(*cdsWhere, kRecord, int(std::size(kRecord)));
    cdsWhere->Append();
    const auto set = [this](const char* f, const Variant& v) { cdsWhere->FieldByName(QLatin1String(f)).SetValue(v); };
    set("DataType", Variant(1001));
    set("BeginLevels", Variant(2));
    set("EndLevels", Variant(10));
    // Together with DueTag and Frozen below, this gives every Boolean field of the record a value,
    // so none starts as NULL.
    for (const char* f : {"OnlyIsNode", "BeingTag", "BeingBalanceTag", "IsOffsetting", "AllTag", "ForItemFind"})
        set(f, Variant(false));
    set("DueTag", Variant(true));
    set("Frozen", Variant(true));
    set("ItemType", Variant(QString()));
    set("CurrCode", Variant(QXDllExport::SysValues.SysCur));
    cdsWhere->Post();
    // Without a binding the boxes must be matched to the record by hand: DueTag true, ForItemFind
    // false.
    ckDueTag->setChecked(true);
    ckForItemFind->setChecked(false);
    edCur->SetDataBinding(cdsWhere, QStringLiteral("CurrCode"));
    range->Bind(cdsWhere);
    FinishStart();
}

// The Initializing test also covers callers that do not check it themselves, such as
// RangeCompleted. An unset OnRefresh is skipped, because calling an empty std::function throws.
void TFinGLCashFlowListIfDBFrame::Refresh()
{
    if (!Initializing && OnRefresh)
        OnRefresh();
}

void TFinGLCashFlowListIfDBFrame::RangeCompleted() { Refresh(); }

bool TFinGLCashFlowListIfDBFrame::CheckCurrency()
{
    // Refuses only when both the box and the record are blank; a currency in either one is enough.
    if (edCur->EditValue().ToString().trimmed().isEmpty() &&
        ledger::Text(*cdsWhere, "CurrCode").trimmed().isEmpty()) {
        edCur->setFocus();
        QXUtils::ShowInformation(QStringLiteral("必须选择货币！"));
        return false;
    }
    return true;
}

void TFinGLCashFlowListIfDBFrame::ResolvePeriods()
{
    // Both periods are read before the record is touched, so an invalid end period throws without
    // leaving a new begin period beside the old end.
    const glqueryframes::PostingPeriod begin = glqueryframes::ReadBeginPeriod(*periods, *cdsPeriods);
    const glqueryframes::PostingPeriod end = glqueryframes::ReadEndPeriod(*periods, *cdsPeriods);
    glqueryframes::EditRecord(*cdsWhere);
    glqueryframes::WriteBeginPeriod(*cdsWhere, begin);
    glqueryframes::WriteEndPeriod(*cdsWhere, end);
    glqueryframes::PostRecord(*cdsWhere);
}

// The result is a condition without a leading AND, with a trailing space. It is in brackets, so
// its OR cannot spill into conditions joined to it.
QString TFinGLCashFlowListIfDBFrame::GetAcctWhere(const QString& column) const
{
    // Codes of blanks only count as not given.
    const QString b = ledger::Text(*cdsWhere, "BeginLevelCode").trimmed();
    const QString e = ledger::Text(*cdsWhere, "EndLevelCode").trimmed();
    const auto lit = [](const QString& v) { return BookBatch::SqlLiteral(v); };
    const auto below = [&](const QString& code) {
        return QStringLiteral("(%1 LIKE %2) ").arg(column, lit(code + u'%'));
    };
    if (!b.isEmpty() && b == e)
        return below(b);
    // With 1001 and 1002 this gives column >= '1001' AND (column <= '1002' OR column LIKE
    // '1002%'). Sub-account 100201 sorts after 1002, so the LIKE is what keeps it.
    if (!b.isEmpty() && !e.isEmpty())
        return QStringLiteral("(%1 >= %2 AND (%1 <= %3 OR %1 LIKE %4)) ").arg(column, lit(b), lit(e), lit(e + u'%'));
    if (!b.isEmpty())
        return below(b);
    if (!e.isEmpty())
        return below(e);
    // No account limit: the caller has to leave the condition out rather than join an empty one.
    return QString();
}
