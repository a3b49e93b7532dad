/*
 * Runs the filter row of the detailed ledger, which works on one account at a time. A double-click
 * in the popup, a typed code and the step buttons all position cdsAccount and end in
 * SelectAccount, which copies the row into the record cdsWhere, adapts the currency and starts a
 * short timer that raises OnRefresh. The refresh button, a currency change and LoadConditions
 * raise it directly. Loading, m_internalChange and m_showing separate changes made by code from
 * those of the user. InitFrame must have created the record before an account is taken.
 */
#include "modules/glqueryframes/FinGLDetailedIfDBFrame.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/common/CurrencyChoices.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/glqueryframes/GLAccountPopup.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFrameStyles.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

using glqueryframes::Flag;
using glqueryframes::Guard;
using glqueryframes::Label;
using glqueryframes::Number;
using glqueryframes::Text;

namespace {

// The condition record of the detailed ledger, in its order.
const glqueryframes::RecordField kRecord[] = {
    {"DataType", FieldType::Integer, 0},           {"BeginLevels", FieldType::Integer, 0},
    {"EndLevels", FieldType::Integer, 0},          {"BeginAcctID", FieldType::Integer, 0},
    {"EndAcctID", FieldType::Integer, 0},          {"BeginAcctType", FieldType::Integer, 0},
    {"BeginLevelCode", FieldType::WideString, 50}, {"BeginUMName", FieldType::WideString, 32},
    {"EndAcctType", FieldType::Integer, 0},        {"EndLevelCode", FieldType::WideString, 50},
    {"BeginAcctCode", FieldType::WideString, 60},  {"BeginAcctName", FieldType::WideString, 128},
    {"BeginCurrCode", FieldType::WideString, 8},   {"BeginAcctDC", FieldType::WideString, 1},
    {"EndAcctCode", FieldType::WideString, 60},    {"BeginPeriodID", FieldType::Integer, 0},
    {"EndPeriodID", FieldType::Integer, 0},        {"BeginPeriodCode", FieldType::WideString, 32},
    {"EndPeriodCode", FieldType::WideString, 32},  {"BeginDate", FieldType::DateTime, 0},
    {"EndDate", FieldType::DateTime, 0},           {"CurrCode", FieldType::WideString, 8},
    {"CurrName", FieldType::WideString, 32},       {"BeingTag", FieldType::Boolean, 0},
    {"BeingBalanceTag", FieldType::Boolean, 0},    {"DueTag", FieldType::Boolean, 0},
    {"Frozen", FieldType::Boolean, 0},             {"IsOffsetting", FieldType::Boolean, 0},
    {"ACItemFormat", FieldType::WideString, 256},  {"BeginIsBank", FieldType::Boolean, 0},
    {"ItemDesc", FieldType::WideString, 512},      {"QtyEnter", FieldType::Boolean, 0},
    {"BeginFullName", FieldType::WideString, 256}, {"EndFullName", FieldType::WideString, 256},
    {"OnlyIsNode", FieldType::Boolean, 0},
};

// The account fields an empty code clears.
const char* const kAccountFields[] = {"BeginAcctID",    "BeginAcctCode", "BeginAcctName", "BeginAcctType", "BeginLevelCode",
                                      "BeginCurrCode", "BeginAcctDC",   "BeginUMName",   "ACItemFormat"};

const QString kAllCur = QStringLiteral("ALLCUR");
const QString kAllCurEach = QStringLiteral("ALLCUR_A");

// Tells a single currency from the two entries that stand for all of them: "USD" gives true,
// "ALLCUR" and "ALLCUR_A" give false. The comparison is exact, and an empty code also counts as
// real.
bool RealCurrency(const QString& code)
{
    return code != kAllCur && code != kAllCurEach;
}

TQXSpeedButton* StepButton(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* button = new TQXSpeedButton(parent);
    button->setObjectName(QLatin1String(name));
    button->SetCaption(caption);
    button->setToolTip(hint);
    button->SetFlat(true);
    button->setFixedSize(18, 22);
    return button;
}

} // namespace

TFinGLDetailedIfDBFrame::TFinGLDetailedIfDBFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FinGLDetailedIfDBFrame"));
    cdsWhere = new ClientDataSet(QStringLiteral("cdsWhere"));
    dsWhere = cdsWhere;
    cdsAccount = new ClientDataSet(QStringLiteral("cdsAccount"));
    cdsAccount->SetProviderName(QStringLiteral("QX_BMListAccounting"));
    cdsAccount->SetCommandText(QStringLiteral("WHERE 1 = 1 ORDER BY AcctType,LevelCode"));
    m_ownCur = std::make_unique<ClientDataSet>(QStringLiteral("cdsCur"));
    m_ownCur->SetProviderName(QStringLiteral("QX_BMListCurrency"));
    // cdsCur only points at the list held by m_ownCur, so it must not be deleted through this
    // pointer. The other datasets are plain pointers that the destructor deletes.
    cdsCur = m_ownCur.get();
    cdsPeriods = new ClientDataSet(QStringLiteral("cdsPeriods"));
    cdsPeriods->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    cdsPeriods->SetCommandText(QStringLiteral("WHERE -1=1"));
    cdsPublic = new ClientDataSet(QStringLiteral("cdsPublic"));
    escWrite = new platform::ui::EditStyle(this);
    escWrite->setObjectName(QStringLiteral("escWrite"));
    escRead = new platform::ui::EditStyle(this);
    escRead->setObjectName(QStringLiteral("escRead"));
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // Single shot, started anew for each newly chosen account, so quick steps through the list end
    // in one load. Three clicks 100 ms apart give one load, 200 ms after the third.
    Timer->setSingleShot(true);
    Timer->setInterval(200);
    connect(Timer, &QTimer::timeout, this, [this] { Guard(this, [this] { TimerFired(); }); });
    BuildControls();
}

// The timer stops first, so no load can start during the teardown. The currency edit is a child
// widget and outlives the body of the destructor as well as the member m_ownCur, so it has to let
// go of both datasets here. The popup is detached from its edit and deleted before the account
// list it was built on.
TFinGLDetailedIfDBFrame::~TFinGLDetailedIfDBFrame()
{
    Timer->stop();
    edCur->SetListDataSet(nullptr);
    edCur->SetDataBinding(nullptr, QString());
    edBeginAcctCode->SetPopupControl(nullptr);
    delete m_accountList;
    delete cdsWhere;
    delete cdsAccount;
    delete cdsPeriods;
    delete cdsPublic;
}

void TFinGLDetailedIfDBFrame::BuildControls()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(3);

    edBeginAcctCode = new platform::ui::PopupEdit(this);
    edBeginAcctCode->setObjectName(QStringLiteral("edBeginAcctCode"));
    edBeginAcctCode->setFixedWidth(110);
    edBeginAcctCode->SetStyleController(escWrite);
    // The step buttons walk through the account list as it is filtered, without opening the popup.
    btnPriorAcct = StepButton(this, "btnPriorAcct", QStringLiteral("◀"), QStringLiteral("显示上一科目"));
    btnNextAcct = StepButton(this, "btnNextAcct", QStringLiteral("▶"), QStringLiteral("显示下一科目"));
    auto* steps = new QHBoxLayout;
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(0);
    steps->addWidget(btnPriorAcct);
    steps->addWidget(btnNextAcct);
    edFullName = new QLineEdit(this);
    edFullName->setObjectName(QStringLiteral("edFullName"));
    edFullName->setReadOnly(true);
    edFullName->setFixedWidth(200);

    edCur = new platform::ui::LookupComboBox(this);
    edCur->setObjectName(QStringLiteral("edCur"));
    edCur->setFixedWidth(110);
    edCur->SetKeyFieldNames(QStringLiteral("CurrCode"));
    edCur->SetListFieldNames(QStringLiteral("CurrName"));
    edCur->SetShowListHeader(false);
    edCur->SetDropDownRows(18);
    edCur->SetStyleController(escWrite);

    periods = std::make_unique<glqueryframes::PeriodInputs>(this, glqueryframes::PeriodRules{60, false, true});
    edBeginYear = periods->edBeginYear;
    sbBeginYear = periods->sbBeginYear;
    edBeginPeriod = periods->edBeginPeriod;
    sbBeginPeriod = periods->sbBeginPeriod;
    edEndYear = periods->edEndYear;
    sbEndYear = periods->sbEndYear;
    edEndPeriod = periods->edEndPeriod;
    sbEndPeriod = periods->sbEndPeriod;
    btnRefresh = glqueryframes::MakeRefreshButton(this);

    row->addWidget(Label(this, QStringLiteral("会计科目"), "lbAcctCode"));
    row->addWidget(edBeginAcctCode);
    row->addLayout(steps);
    row->addWidget(edFullName);
    row->addSpacing(8);
    row->addWidget(Label(this, QStringLiteral("货币"), "lbCur"));
    row->addWidget(edCur);
    row->addSpacing(8);
    periods->AddTo(*row);
    row->addWidget(btnRefresh);
    row->addStretch(1);

    // The account popup: the grid over the list and the option panel.
    m_accountList = new glqueryframes::AccountPopup(this, *cdsAccount, QStringLiteral("plAcctPopop"),
                                            [this] { return AccountNameText(); });
    // The popup's parts are published as members of the frame. They are the same objects, so a
    // change through either name shows in both.
    plAcctPopop = m_accountList->panel;
    grdData = m_accountList->grid;
    plOptions = m_accountList->options;
    ckOnlyIsNode = m_accountList->ckOnlyIsNode;
    ckFrozen = m_accountList->ckFrozen;
    edBeginLevels = m_accountList->edBeginLevels;
    sbBeginLevels = m_accountList->sbBeginLevels;
    edEndLevels = m_accountList->edEndLevels;
    sbEndLevels = m_accountList->sbEndLevels;
    edBeginAcctCode->SetPopupControl(plAcctPopop);

    connect(edBeginAcctCode, &platform::ui::PopupEdit::InitPopup, this, [this] { Guard(this, [this] { OpenAccountPopup(); }); });
    connect(edBeginAcctCode, &platform::ui::PopupEdit::PopupClosed, this,
            [this](bool) { Guard(this, [this] { CloseAccountPopup(); }); });
    connect(edBeginAcctCode, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        // ShowAccount writes to this edit too. Without the test, a code put there by the program
        // would be validated like a typed one and could lead back into SelectAccount and
        // ShowAccount.
        if (m_showing)
            return;
        Guard(this, [this] {
            try {
                ValidateAccountCode(edBeginAcctCode->EditText().trimmed());
            } catch (...) {
                // The user is kept at the edit with the refused code, and the error is thrown on
                // so that Guard receives it.
                edBeginAcctCode->setFocus();
                throw;
            }
        });
    });
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] {
        Guard(this, [this] {
            grdDataDblClick();
            // The account is taken before the popup closes, while the list still stands on the row
            // that was clicked.
            if (edBeginAcctCode->IsDroppedDown())
                edBeginAcctCode->CloseUp(true);
        });
    });
    connect(m_accountList, &glqueryframes::AccountPopup::OptionToggled, this, [this] {
        Guard(this, [this] {
            // The look of the level inputs follows the option at once. The filter waits while
            // Loading is set, because InitFrame applies it once when all values are in place.
            LevelStateChanged();
            if (!Loading)
                ApplyAccountFilter();
        });
    });
    connect(m_accountList, &glqueryframes::AccountPopup::LevelEntered, this, [this](bool begin) {
        Guard(this, [this, begin] {
            if (begin)
                ValidateBeginLevels();
            else
                ValidateEndLevels();
        });
    });
    connect(edCur, &platform::ui::CustomEdit::EditValueChanged, this, [this] { Guard(this, [this] { CurrencyChanged(); }); });
    connect(btnRefresh, &TQXSpeedButton::OnClick, this, [this] { Guard(this, [this] { btnRefreshClick(); }); });
    connect(btnPriorAcct, &TQXSpeedButton::OnClick, this, [this] { Guard(this, [this] { btnPriorAcctClick(); }); });
    connect(btnNextAcct, &TQXSpeedButton::OnClick, this, [this] { Guard(this, [this] { btnNextAcctClick(); }); });
}

// ---- initialisation ----------------------------------------------------------------

void TFinGLDetailedIfDBFrame::InitFrame()
{
    grdData->setFont(font());
    // No account has this id, so the first one chosen counts as a change and starts a load, even
    // if it is the one chosen before a repeated InitFrame.
    m_lastAcctId = -1;
    Loading = true;
    const glqueryframes::FlagScope loading(Loading, false);
    glqueryframes::FillParent(*this);
    glqueryframes::InitStyles(*this, *escWrite, *escRead, QColor(46, 54, 56));
    QPalette readOnly = edFullName->palette();
    // Has to follow InitStyles, which receives escRead to set it up. The full name is a plain
    // QLineEdit without a style controller, so its background is set through the palette.
    readOnly.setColor(QPalette::Base, escRead->Color());
    edFullName->setPalette(readOnly);

    // Period 1 of the current GL year up to the current GL period.
    periods->SetCurrentPeriod(*cdsPeriods);
    periods->SetBegin(periods->BeginYear(), 1);

    if (!cdsAccount->Active()) {
        cdsAccount->SetRemoteServer(QXDllExport::ShellConnection);
        cdsAccount->Open();
        m_accountList->ShowList();
    }
    if (!cdsCur->Active()) {
        cdsCur->SetProviderName(QStringLiteral("QX_BMListCurrency"));
        cdsCur->SetRemoteServer(QXDllExport::ShellConnection);
        cdsCur->Open();
    }
    // The list is searched for the entry instead of relying on having just opened it. A list that
    // is already open, as on a second InitFrame, does not get the entries twice.
    if (!cdsCur->Locate(QStringLiteral("CurrCode"), Variant(kAllCur)))
        CurrencyChoices::InsertAllCurrencies(*cdsCur, true);
    edCur->SetListDataSet(cdsCur);

    // The edits let go of the record before it is rebuilt. Unlike the two lists, the record is
    // created anew on every call, so a repeated InitFrame drops the chosen account and all
    // conditions.
    edCur->SetDataBinding(nullptr, QString());
    m_accountList->Bind(nullptr);
    glqueryframes::CreateRecord(*cdsWhere, kRecord);
    cdsWhere->Append();
    glqueryframes::SetConditionDefaults(*cdsWhere, false, 1, 4);
    cdsWhere->FieldByName(QStringLiteral("DueTag")).SetValue(Variant(false));   // the book decides
    cdsWhere->Post();
    // The starting value FollowAccountCurrency falls back to until the user picks a currency.
    m_lastCurrCode = kAllCur;
    edCur->SetDataBinding(cdsWhere, QStringLiteral("CurrCode"));
    m_accountList->Bind(cdsWhere);
    ShowLevels();
    LevelStateChanged();
    ShowAccount();

    // Cleared before the filter is applied. The timer is stopped last, so that nothing done during
    // the set-up is followed by a delayed load.
    Loading = false;
    ApplyAccountFilter();
    Timer->stop();
}

// ---- the record ---------------------------------------------------------------------

void TFinGLDetailedIfDBFrame::EditWhere()
{
    glqueryframes::EditRecord(*cdsWhere);
}

void TFinGLDetailedIfDBFrame::PostWhere()
{
    glqueryframes::PostRecord(*cdsWhere);
}

void TFinGLDetailedIfDBFrame::ShowLevels()
{
    m_accountList->ShowLevels(*cdsWhere);
}

// Shows the account code of the record in the edit. The flag marks the write as the program's own,
// so the edit's change handler leaves it alone.
void TFinGLDetailedIfDBFrame::ShowAccount()
{
    const glqueryframes::FlagScope showing(m_showing, true);
    edBeginAcctCode->SetEditValue(Variant(Text(*cdsWhere, "BeginAcctCode")));
}

void TFinGLDetailedIfDBFrame::LevelStateChanged()
{
    // The record is tested first because an option can change before InitFrame has created it; the
    // state is then shown as if OnlyIsNode were off.
    m_accountList->ShowLevelState(cdsWhere->Active() && Flag(*cdsWhere, "OnlyIsNode"), *escWrite, *escRead);
}

// ---- account list -------------------------------------------------------------------

QString TFinGLDetailedIfDBFrame::AccountFilter(bool onlyIsNode, bool frozen, int beginLevels, int endLevels)
{
    return glqueryframes::AccountFilter(onlyIsNode, frozen, beginLevels, endLevels, true);
}

// Filters the account dataset itself and not just the grid, so typed codes, the step buttons and
// LoadConditions search the same reduced list. Call it after each change of the options or levels
// in the record. It does nothing until both datasets are open.
void TFinGLDetailedIfDBFrame::ApplyAccountFilter()
{
    if (!cdsAccount->Active() || !cdsWhere->Active())
        return;
    cdsAccount->SetFilter(AccountFilter(Flag(*cdsWhere, "OnlyIsNode"), Flag(*cdsWhere, "Frozen"),
                                        Number(*cdsWhere, "BeginLevels"), Number(*cdsWhere, "EndLevels")));
    cdsAccount->SetFiltered(true);
}

QString TFinGLDetailedIfDBFrame::AccountNameText() const
{
    const bool active = cdsWhere->Active();
    return glqueryframes::AccountNameText(*cdsAccount, active && Flag(*cdsWhere, "OnlyIsNode"), sbBeginLevels->value());
}

int TFinGLDetailedIfDBFrame::AccountPopupHeight() const
{
    return m_accountList->Height();
}

void TFinGLDetailedIfDBFrame::OpenAccountPopup()
{
    // Puts the grid on the account taken last. The test for a positive id skips the search while
    // m_lastAcctId is still -1.
    if (cdsAccount->Active() && m_lastAcctId > 0)
        cdsAccount->Locate(QStringLiteral("AcctID"), Variant(m_lastAcctId));
    m_accountList->Fit(font());
}

void TFinGLDetailedIfDBFrame::CloseAccountPopup()
{
    // Posting stores what the popup's options wrote into the record; it is then opened for editing
    // again, so that later changes find it ready.
    PostWhere();
    EditWhere();
}

void TFinGLDetailedIfDBFrame::grdDataDblClick()
{
    SelectAccount();
}

// Takes the row cdsAccount stands on, so each caller has to position the list first. With a closed
// or empty list only the full name is cleared and the account fields of the record stay as they
// are.
void TFinGLDetailedIfDBFrame::SelectAccount()
{
    EditWhere();
    if (!cdsAccount->Active() || cdsAccount->IsEmpty()) {
        edFullName->clear();
        return;
    }
    glqueryframes::CopyFields(*cdsWhere, *cdsAccount,
                         {{"BeginAcctID", "AcctID"}, {"BeginAcctCode", "AcctCode"}, {"BeginAcctName", "FullName"},
                          {"BeginAcctType", "AcctType"}, {"BeginLevelCode", "LevelCode"}, {"BeginCurrCode", "CurrCode"},
                          {"BeginAcctDC", "DC"}, {"BeginIsBank", "IsBank"}, {"ACItemFormat", "ACItemFormat"},
                          {"QtyEnter", "QtyEnter"}, {"BeginUMName", "UMName"}});
    edFullName->setText(Text(*cdsAccount, "FullName"));
    ShowAccount();

    const int id = Number(*cdsWhere, "BeginAcctID");
    // Taking the same account again refreshes the copied fields but starts no load. For a new one
    // the pending timer is stopped first and started only after the currency has been adapted, so
    // the load finds account and currency that belong together.
    if (id != m_lastAcctId) {
        Timer->stop();
        m_lastAcctId = id;
        // The colour depends on the account's level and on whether it is a leaf. It goes to both
        // the code and the full name, so the two always look alike.
        const QColor colour = glqueryframes::AccountColour(Number(*cdsAccount, "Levels"), Flag(*cdsAccount, "IsNode"),
                                                      escWrite->HasTextColor() ? escWrite->TextColor()
                                                                               : palette().color(QPalette::Text));
        edBeginAcctCode->Style()->SetTextColor(colour);
        QPalette p = edFullName->palette();
        p.setColor(QPalette::Text, colour);
        edFullName->setPalette(p);
        FollowAccountCurrency(Text(*cdsAccount, "CurrCode"));
        Timer->start();
    }
    edFullName->setFocus();
}

// Fits the currency to a newly chosen account. If the user picked "USD" and the account is kept in
// "EUR", the record changes to "EUR" while m_lastCurrCode stays "USD"; a following account with
// "ALLCUR" brings "USD" back. The record must already be in edit mode, which SelectAccount sees
// to.
void TFinGLDetailedIfDBFrame::FollowAccountCurrency(const QString& acctCurr)
{
    // Makes CurrencyChanged ignore this change. Otherwise the account's currency would be
    // remembered as the user's choice, and a load could start ahead of the timer.
    const glqueryframes::FlagScope internal(m_internalChange, true);
    const QString chosen = Text(*cdsWhere, "CurrCode");
    QString next = chosen;
    if (acctCurr != kAllCur && RealCurrency(chosen))
        next = acctCurr;
    else
        next = m_lastCurrCode;
    if (next != chosen)
        cdsWhere->FieldByName(QStringLiteral("CurrCode")).SetValue(Variant(next));
}

void TFinGLDetailedIfDBFrame::TimerFired()
{
    Timer->stop();
    // A timer that runs out while conditions are being set is dropped, not postponed; the code
    // that sets them decides about the load.
    if (!Loading && OnRefresh)
        OnRefresh(true);
}

void TFinGLDetailedIfDBFrame::ValidateAccountCode(const QString& text)
{
    // An empty code is a valid input and means that no account is chosen. It clears the listed
    // fields and the full name and starts no load, as the timer is left alone.
    if (text.isEmpty()) {
        EditWhere();
        for (const char* name : kAccountFields)
            cdsWhere->FieldByName(QLatin1String(name)).Clear();
        edFullName->clear();
        PostWhere();
        EditWhere();
        ShowAccount();
        return;
    }
    if (!cdsAccount->Active() || !cdsAccount->Locate(QStringLiteral("AcctCode"), Variant(text))) {
        // Puts the code of the record back into the edit before the error is raised, so the
        // refused text does not stay there looking like a valid choice.
        ShowAccount();
        throw platform::Error(QStringLiteral("输入科目代码无效。"));
    }
    SelectAccount();
}

void TFinGLDetailedIfDBFrame::MoveAccount(int step)
{
    if (!cdsAccount->Active() || cdsAccount->IsEmpty())
        return;
    // Starts from the account in the record, not from the row the grid happens to stand on. If
    // none is chosen, or the current filter hides it, the search begins at the first row.
    const int chosen = Number(*cdsWhere, "BeginAcctID");
    if (chosen > 0 && cdsAccount->Locate(QStringLiteral("AcctID"), Variant(chosen)))
        cdsAccount->MoveBy(step);
    else
        cdsAccount->First();
    // At either end of the list the button does nothing.
    if (step < 0 ? cdsAccount->Bof() : cdsAccount->Eof())
        return;
    // Reached only if the move stayed inside the list. At the last account a step forward sets Eof
    // and returns above, so the chosen account and the shown data remain.
    SelectAccount();
}

void TFinGLDetailedIfDBFrame::btnPriorAcctClick()
{
    MoveAccount(-1);
}

void TFinGLDetailedIfDBFrame::btnNextAcctClick()
{
    MoveAccount(1);
}

// ---- levels ----------------------------------------------------------------------------

void TFinGLDetailedIfDBFrame::ValidateBeginLevels()
{
    // The typed text goes into the record first and is then shown again from there, so the inputs
    // show what was really taken. The filter comes last because it reads the levels from the
    // record.
    glqueryframes::TakeLevel(*cdsWhere, true, edBeginLevels->text());
    ShowLevels();
    ApplyAccountFilter();
}

void TFinGLDetailedIfDBFrame::ValidateEndLevels()
{
    glqueryframes::TakeLevel(*cdsWhere, false, edEndLevels->text());
    ShowLevels();
    ApplyAccountFilter();
}

// ---- currency and refresh --------------------------------------------------------------

void TFinGLDetailedIfDBFrame::CurrencyChanged()
{
    if (Loading || m_internalChange)
        return;
    // Posted first, so that the code read next is the one just picked. It is remembered as the
    // user's own choice, which FollowAccountCurrency returns to after an account has imposed its
    // currency.
    PostWhere();
    m_lastCurrCode = Text(*cdsWhere, "CurrCode");
    if (edCur->DisplayText() != Text(*cdsWhere, "CurrName") && OnRefresh)
        OnRefresh(true);
}

void TFinGLDetailedIfDBFrame::btnRefreshClick()
{
    // Drops a load still waiting from an account change, so that pressing the button right after
    // it gives one load instead of two.
    Timer->stop();
    if (OnRefresh)
        OnRefresh(true);
}

// ---- periods and passed conditions -------------------------------------------------

void TFinGLDetailedIfDBFrame::ResolvePeriods()
{
    glqueryframes::ResolvePeriods(*periods, *cdsPeriods, *cdsWhere);
}

glqueryframes::FrameConditions TFinGLDetailedIfDBFrame::Conditions() const
{
    glqueryframes::FrameConditions c;
    c.query.record = cdsWhere;
    // Whether an account is chosen is read from the shown full name, which SelectAccount fills and
    // an empty code clears. The currency name and the periods come from the controls as well, so
    // the result matches what the user sees.
    c.accountChosen = !edFullName->text().isEmpty();
    c.currName = edCur->DisplayText();
    glqueryframes::ReadShownPeriods(*periods, c);
    return c;
}

void TFinGLDetailedIfDBFrame::LoadConditions(const QString& xml, const QString&)
{
    // Both flags hold until the method returns, the load at the end included. Currency events
    // therefore neither change m_lastCurrCode nor start a load of their own.
    const glqueryframes::FlagScope loading(Loading, true);
    const glqueryframes::FlagScope internal(m_internalChange, true);
    // Text that cannot be read as a record ends the call before any condition has changed, and no
    // load follows.
    if (!glqueryframes::ReadPassedRecord(*cdsPublic, xml))
        return;
    try {
        if (!cdsWhere->Active())
            InitFrame();
        // Set once more because InitFrame changes the flag itself.
        Loading = true;
        const auto passed = [this](const char* name) { return glqueryframes::PassedField(*cdsPublic, name); };
        glqueryframes::PostingPeriod begin, end;
        if (!glqueryframes::TakePassedPeriods(*cdsPublic, *cdsPeriods, *periods, *cdsWhere, begin, end)) {
            PostWhere();
            return;   // no such period: what was applied stays, no load
        }
        // The field is kept for a second use further down, after the account has been taken.
        const platform::Field* curr = passed("CurrCode");
        if (curr)
            cdsWhere->FieldByName(QStringLiteral("CurrCode")).SetValue(curr->Value());
        if (const platform::Field* due = passed("DueTag"))
            cdsWhere->FieldByName(QStringLiteral("DueTag")).SetValue(due->Value());

        // The level range only widens.
        bool levels = false;
        // With 2 to 4 in the record and 1 to 3 passed, the range becomes 1 to 4: the begin level
        // drops to 1, and the smaller end level is ignored.
        if (const platform::Field* b = passed("BeginLevels"); b && b->AsInteger() < Number(*cdsWhere, "BeginLevels")) {
            cdsWhere->FieldByName(QStringLiteral("BeginLevels")).SetValue(Variant(b->AsInteger()));
            levels = true;
        }
        if (const platform::Field* e = passed("EndLevels"); e && e->AsInteger() > Number(*cdsWhere, "EndLevels")) {
            cdsWhere->FieldByName(QStringLiteral("EndLevels")).SetValue(Variant(e->AsInteger()));
            levels = true;
        }
        PostWhere();
        EditWhere();
        if (levels) {
            ShowLevels();
            // The wider filter must be in place before the account is looked up below, or an
            // account on one of the added levels would not be found.
            ApplyAccountFilter();
        }

        const platform::Field* acct = passed("BeginAcctID");
        // Without a passed account, or with one the list does not contain, the periods, currency
        // and levels already applied stay, but nothing is loaded.
        if (!acct || !cdsAccount->Active() || !cdsAccount->Locate(QStringLiteral("AcctID"), acct->Value()))
            return;
        SelectAccount();
        // SelectAccount has started the timer for a new account. It is stopped because the load at
        // the end of this method takes its place.
        Timer->stop();
        if (begin.id != 0)
            periods->SetBegin(begin.year, begin.no);
        // Written a second time because SelectAccount may have replaced the currency through
        // FollowAccountCurrency. The passed currency has priority over the account's own.
        if (curr)
            cdsWhere->FieldByName(QStringLiteral("CurrCode")).SetValue(curr->Value());
        PostWhere();
        cdsWhere->MergeChangeLog();
    } catch (...) {
        // A failure part-way leaves what was applied; no load follows.
        try {
            // Tries to keep the values written so far. If the record cannot be posted either, its
            // pending edit is discarded, and in both cases the caller gets the first error.
            PostWhere();
        } catch (...) {
            cdsWhere->Cancel();
        }
        throw;
    }
    // Called directly, since TimerFired would do nothing while Loading is set. It stands outside
    // the try block, so an error from the load itself does not touch the record.
    if (OnRefresh)
        OnRefresh(true);
}
