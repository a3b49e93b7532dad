/*
 * Runs the condition strip for a begin and end account, a period range and a currency, on top of
 * the range frame that supplies the account inputs, the account list and the condition record.
 * InitFrame fills the one-row record cdsWhere and binds the inputs to it; user changes then write
 * to the record and ask the owner for a load through OnRefresh. The owner reads the result through
 * ResolvePeriods and Conditions. LoadConditions fills the same record from a passed one and asks
 * for at most one load of its own at the end.
 */
#include "modules/glqueryframes/FinGLIfDBFrame.h"

#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/glqueryframes/GLAccountPopup.h"
#include "modules/glqueryframes/GLAccountRangeInputs.h"
#include "modules/glqueryframes/GLAccountRangeText.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFrameLists.h"
#include "modules/glqueryframes/GLFrameStyles.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

using platform::ClientDataSet;

using glqueryframes::Flag;
using glqueryframes::Guard;
using glqueryframes::Label;
using glqueryframes::Number;
using glqueryframes::Text;

TFinGLIfDBFrame::TFinGLIfDBFrame(QWidget* parent)
    : TGLAccountRangeFrame(parent, QStringLiteral("edBeginAcct"), QStringLiteral("edEndAcct"),
                           QStringLiteral("plAcctPopup"), {"FullName", false, true, false})
{
    setObjectName(QStringLiteral("FinGLIfDBFrame"));
    // Must exist before BuildControls, which hands the pointer to the style edit.
    cdsShowStyle = new ClientDataSet(QStringLiteral("cdsShowStyle"));
    cdsPublic = new ClientDataSet(QStringLiteral("cdsPublic"));
    BuildControls();
}

TFinGLIfDBFrame::~TFinGLIfDBFrame()
{
    // The style edit is a child widget and is destroyed only in the QWidget base, after this body.
    // It has to let go of its list and of the condition record first, or it would still point at
    // deleted datasets.
    edShowStyle->SetListDataSet(nullptr);
    edShowStyle->SetDataBinding(nullptr, QString());
    delete cdsShowStyle;
    delete cdsPublic;
}

void TFinGLIfDBFrame::BuildControls()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(3);

    // The base constructor has already created range, accountList and edCur; the members set here
    // are shortcuts to its controls.
    edBeginAcct = range->edBegin;
    edEndAcct = range->edEnd;
    for (platform::ui::PopupEdit* e : {edBeginAcct, edEndAcct})
        e->setFixedWidth(170);

    // The period spins stop at 13 here, against 60 in the detailed ledger's frame.
    periods = std::make_unique<glqueryframes::PeriodInputs>(this, glqueryframes::PeriodRules{13, true});

    edShowStyle = glqueryframes::ShowStyleEdit(this, cdsShowStyle);
    auto* lbShowStyle = Label(this, QStringLiteral("样式"), "lbShowStyle");
    lbShowStyle->hide();

    btnRefresh = glqueryframes::MakeRefreshButton(this);
    ckOnlySelect = new QCheckBox(QStringLiteral("仅汇总选择的子阶科目"), this);
    ckOnlySelect->setObjectName(QStringLiteral("ckOnlySelect"));
    // Checked before the signal is connected, so the default does not call OnOptionChange. The box
    // stays hidden, and code changes it through SetAccountFragment.
    ckOnlySelect->setChecked(true);
    ckOnlySelect->hide();
    connect(ckOnlySelect, &QCheckBox::toggled, this, [this] {
        if (OnOptionChange)
            OnOptionChange();
    });

    row->addWidget(Label(this, QStringLiteral("会计科目"), "lbAcctCode"));
    row->addWidget(edBeginAcct);
    row->addWidget(Label(this, QStringLiteral("至"), "lbAcctTo"));
    row->addWidget(edEndAcct);
    row->addSpacing(8);
    periods->AddTo(*row);
    row->addSpacing(8);
    row->addWidget(Label(this, QStringLiteral("货币"), "lbCur"));
    row->addWidget(edCur);
    row->addWidget(lbShowStyle);
    row->addWidget(edShowStyle);
    row->addWidget(btnRefresh);
    row->addWidget(ckOnlySelect);
    row->addStretch(1);

    plAcctPopup = accountList->panel;
    plOptions = accountList->options;
    // The style box shares the currency handler, which compares only the currency text.
    for (platform::ui::LookupComboBox* box : {edCur, edShowStyle})
        connect(box, &platform::ui::CustomEdit::EditValueChanged, this, [this] { Guard(this, [this] { CurrencyChanged(); }); });
    connect(btnRefresh, &TQXSpeedButton::OnClick, this, [this] { btnRefreshClick(); });
}

// ---- initialisation ----------------------------------------------------------------

void TFinGLIfDBFrame::InitFrame()
{
    const glqueryframes::FlagScope busy(Initializing, false);
    StartFrame();

    // The display styles (their list and label stay hidden).
    glqueryframes::FillShowStyles(*cdsShowStyle);

    periods->SetCurrentPeriod(*cdsPeriods);

    // The inputs are unbound while the record is created and filled, and bound again only after
    // Post, so they never show or write to a half-built row.
    edCur->SetDataBinding(nullptr, QString());
    edShowStyle->SetDataBinding(nullptr, QString());
    range->Bind(nullptr);
    glqueryframes::CreateGLRecord(*cdsWhere, true);
    cdsWhere->Append();
    glqueryframes::SetConditionDefaults(*cdsWhere, false, 1, 4);
    // Needs the defaults already in the record, since the level inputs are filled from it.
    accountList->ShowLevels(*cdsWhere);
    cdsWhere->Post();
    edCur->SetDataBinding(cdsWhere, QStringLiteral("CurrCode"));
    edShowStyle->SetDataBinding(cdsWhere, QStringLiteral("ShowStyle"));
    range->Bind(cdsWhere);
    FinishStart();
}

// ---- the record ---------------------------------------------------------------------

void TFinGLIfDBFrame::EditWhere()
{
    glqueryframes::EditRecord(*cdsWhere);
}

void TFinGLIfDBFrame::PostWhere()
{
    glqueryframes::PostRecord(*cdsWhere);
}

// ---- account range ---------------------------------------------------------------

void TFinGLIfDBFrame::RangeCompleted()
{
    if (OnRefresh)
        OnRefresh(1);
}

void TFinGLIfDBFrame::TakeBeginAccount()
{
    if (!cdsAccount->Active() || cdsAccount->IsEmpty())
        return;
    EditWhere();
    // Equal ends move together: a new begin account takes the end along.
    const int beginId = Number(*cdsWhere, "BeginAcctID");
    // Has to be worked out before the base call below replaces the begin account. With begin and
    // end both 1001 the end moves along; with 1001 and 1005 only the begin changes. A begin of 0
    // or a null end counts as not chosen and moves nothing.
    const bool moveEnd = beginId != 0 && !cdsWhere->FieldByName(QStringLiteral("EndAcctID")).IsNull() &&
                         beginId == Number(*cdsWhere, "EndAcctID");
    if (moveEnd)
        TakeEndAccount();
    TGLAccountRangeFrame::TakeBeginAccount();
    edEndAcct->setFocus();
    // Only a move of both ends completes the range here and asks for a load. Otherwise the focus
    // waits in the end input and this method starts none. Nothing is started while m_loading is
    // set.
    if (moveEnd && !m_loading && OnRefresh)
        OnRefresh(1);
}

// ---- currency and refresh --------------------------------------------------------------

void TFinGLIfDBFrame::CurrencyChanged()
{
    if (Initializing || m_loading)
        return;
    // Compares the text on screen with the name held in the record, so choosing the same currency
    // again starts no load.
    if (edCur->DisplayText() != Text(*cdsWhere, "CurrName") && OnRefresh)
        OnRefresh(1);
}

void TFinGLIfDBFrame::btnRefreshClick()
{
    if (OnRefresh)
        OnRefresh(1);
}

// ---- periods and fragments -------------------------------------------------------------

void TFinGLIfDBFrame::ResolvePeriods()
{
    // The namespace is required: a plain ResolvePeriods would find this method itself, which takes
    // no arguments.
    glqueryframes::ResolvePeriods(*periods, *cdsPeriods, *cdsWhere);
}

glqueryframes::FrameConditions TFinGLIfDBFrame::Conditions() const
{
    glqueryframes::FrameConditions c;
    c.query.record = cdsWhere;
    const glqueryframes::AccountRange range = glqueryframes::AccountRange::Of(*cdsWhere);
    // With the box off, acctWhere keeps its default and rangeFragmentOn below tells the caller so.
    // The level and balance row conditions are filled in both cases.
    if (ckOnlySelect->isChecked())
        c.query.acctWhere = glqueryframes::AccountWhereOnAccounts(range, Flag(*cdsWhere, "OnlyIsNode"), Flag(*cdsWhere, "Frozen"));
    c.levelWhere = glqueryframes::LevelWhere(*cdsWhere, true);
    c.balanceRowWhere = glqueryframes::BalanceRowWhere(range);
    // The name and the periods come from the inputs and not from the record, so they can differ
    // from it until the record is brought up to date.
    c.currName = edCur->DisplayText();
    glqueryframes::ReadShownPeriods(*periods, c);
    c.beginAccountLevels = glqueryframes::AccountLevels(cdsAccount, Number(*cdsWhere, "BeginAcctID"));
    c.rangeFragmentOn = ckOnlySelect->isChecked();
    return c;
}

void TFinGLIfDBFrame::SetAccountFragment(bool on)
{
    // QCheckBox emits toggled only on a real change, so passing the current state does not call
    // OnOptionChange.
    ckOnlySelect->setChecked(on);
}

// ---- passed conditions ----------------------------------------------------------------

void TFinGLIfDBFrame::LoadConditions(const QString& xml)
{
    const glqueryframes::FlagScope loading(m_loading, true);
    // A record that cannot be read ends the call before the condition record is touched.
    if (!glqueryframes::ReadPassedRecord(*cdsPublic, xml))
        return;
    try {
        // Allows a call when no record is open yet; the appended row stays pending until the first
        // PostWhere.
        if (!cdsWhere->Active()) {
            glqueryframes::CreateGLRecord(*cdsWhere, true);
            cdsWhere->Append();
        }
        const auto passed = [this](const char* name) { return glqueryframes::PassedField(*cdsPublic, name); };
        glqueryframes::PostingPeriod begin, end;
        if (!glqueryframes::TakePassedPeriods(*cdsPublic, *cdsPeriods, *periods, *cdsWhere, begin, end))
            return;   // no such period: what was applied stays, no query
        // The pointer is kept because the currency is written twice. A field that was not passed
        // leaves the current value alone.
        const platform::Field* curr = passed("CurrCode");
        if (curr)
            cdsWhere->FieldByName(QStringLiteral("CurrCode")).SetValue(curr->Value());
        if (const platform::Field* due = passed("DueTag"))
            cdsWhere->FieldByName(QStringLiteral("DueTag")).SetValue(due->Value());
        // Posted before the account is looked up, so the periods, currency and DueTag stay even
        // when the account is missing or not listed and the method returns without a load.
        PostWhere();

        const platform::Field* acct = passed("BeginAcctID");
        // Locate also moves the list to the passed account, and the two Take calls below depend on
        // that position. Only BeginAcctID is looked up, so both ends become this account.
        if (!acct || !cdsAccount->Active() || !cdsAccount->Locate(QStringLiteral("AcctID"), acct->Value()))
            return;
        TakeBeginAccount();
        // Needed when the old ends differed: with 1001 and 1005 TakeBeginAccount leaves the end at
        // 1005. With equal ends it has already moved the end, and this call repeats it on the same
        // row.
        TakeEndAccount();
        // Sets the passed begin period in the inputs again after the account steps; an id of 0
        // means there is none to set.
        if (begin.id != 0)
            periods->SetBegin(begin.year, begin.no);
        EditWhere();
        // Written again after the accounts are taken, so the passed currency has the last word
        // over anything those steps stored.
        if (curr)
            cdsWhere->FieldByName(QStringLiteral("CurrCode")).SetValue(curr->Value());
        PostWhere();
        if (OnRefresh)
            OnRefresh(1);
    } catch (...) {
        // A failure part-way leaves what was applied; no query follows.
        try {
            PostWhere();
        } catch (...) {
            // When even the post fails, the pending edits are dropped so the record does not stay
            // in edit state; values posted earlier remain.
            cdsWhere->Cancel();
        }
    }
}
