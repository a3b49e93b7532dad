/*
 * Keeps a trial balance's query conditions in the one-row record cdsWhere and turns that record,
 * together with the inputs, into SQL condition texts. InitFrame has to run first: it loads the
 * lists, creates the record and binds the editors to it. User input then travels from control to
 * record, on to the account list's filter, and for most inputs to OnRefresh. For a load,
 * ResolvePeriods writes the period and Conditions builds the texts. Two flags keep programmatic
 * changes from looking like input: m_loading holds back filtering and refreshing, m_showing the
 * check of typed account codes.
 */
#include "modules/glqueryframes/FinTrialBalanceIfDBFrame.h"

#include "client/ShellText.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/glqueryframes/GLAccountPopup.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFrameLists.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/glqueryframes/GLFrameStyles.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>
#include <algorithm>

using platform::ClientDataSet;
using platform::Variant;

using glqueryframes::Flag;
using glqueryframes::Guard;
using glqueryframes::Label;
using glqueryframes::Number;
using glqueryframes::Text;

namespace {

// The fields of a range end that leave the record with its account.
const char* const kBeginFields[] = {"BeginAcctID",   "BeginAcctCode", "BeginAcctName", "BeginFullName", "BeginAcctType",
                                    "BeginLevelCode", "BeginCurrCode", "BeginAcctDC",  "ACItemFormat"};
// The end has no currency, DC or ACItemFormat to clear, because TakeBeginAccount copies those for
// the begin account alone.
const char* const kEndFields[] = {"EndAcctID", "EndAcctCode", "EndAcctName", "EndFullName", "EndAcctType", "EndLevelCode"};

// The highest level the level inputs take.
constexpr int kLevelMax = 10;

// Leaves the record in edit state, so the caller has to post it. The count is passed separately
// because an array handed over as a pointer no longer knows its length.
void ClearFields(ClientDataSet& record, const char* const* names, int count)
{
    glqueryframes::EditRecord(record);
    for (int i = 0; i < count; ++i)
        record.FieldByName(QLatin1String(names[i])).Clear();
}

// A range end as the texts compare it: account type, "-", level code.
QString TypedCode(const ClientDataSet& where, const char* type, const char* levelCode)
{
    // Account type 1 with level code 1001 gives "1-1001". The SQL side builds the same form with
    // CAST(AcctType AS VarChar), so the two must change together.
    return QString::number(Number(where, type)) + u'-' + Text(where, levelCode);
}

// The code part of the row filter and of @AcctWhere; table is "" or "TA.".
QString RangeText(const ClientDataSet& where, const QString& table)
{
    // Whether an end is set is decided by its account code alone; type and level code are read but
    // not tested. With neither end set the result is an empty string, which callers take as "no
    // range" and must not wrap in brackets or join with AND.
    const bool begin = !Text(where, "BeginAcctCode").isEmpty();
    const bool end = !Text(where, "EndAcctCode").isEmpty();
    // Both %1 in the literal take the table prefix. The quoted values are joined with + after
    // arg() has run, so a % inside them, such as the Like wildcard, is never taken for a
    // placeholder.
    const QString typed = QStringLiteral("CAST(%1AcctType AS VarChar) + '-' + %1LevelCode").arg(table);
    const QString bt = TypedCode(where, "BeginAcctType", "BeginLevelCode");
    const QString et = TypedCode(where, "EndAcctType", "EndLevelCode");
    QString text;
    // A begin without an end is a prefix match: 1-1001 gives Like '1-1001%', which also finds
    // 1-100101. With an end it becomes the lower bound >= '1-1001'.
    if (begin)
        text = end ? u'(' + typed + QStringLiteral(" >= ") + ShellText::Quoted(bt) + u')'
                   : u'(' + typed + QStringLiteral(" Like ") + ShellText::Quoted(bt + u'%') + u')';
    // An end without a begin becomes an upper bound with a 9 appended: 2-1001 gives <= '2-10019'.
    // The comparison is on text, so the sub-account 2-100101 still passes, which it would not
    // against a plain '2-1001'.
    if (end) {
        if (begin)
            text += QStringLiteral(" AND (%1AcctType < %2 OR ").arg(table).arg(Number(where, "EndAcctType")) + typed +
                    QStringLiteral(" Like ") + ShellText::Quoted(et + u'%') + u')';
        else
            text = u'(' + typed + QStringLiteral(" <= ") + ShellText::Quoted(et + u'9') + u')';
    }
    return text;
}

} // namespace

// The datasets and edit styles must exist before BuildControls, which dereferences cdsAccount and
// hands the lists and escWrite to the editors. Nothing is loaded here; the lists and the record
// are filled in InitFrame.
TFinTrialBalanceIfDBFrame::TFinTrialBalanceIfDBFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FinTrialBalanceIfDBFrame"));
    cdsWhere = new ClientDataSet(QStringLiteral("cdsWhere"));
    cdsAccount = glqueryframes::NewAccountList();
    cdsCur = glqueryframes::NewCurrencyList();
    cdsPeriods = glqueryframes::NewPeriodList();
    cdsShowStyle = new ClientDataSet(QStringLiteral("cdsShowStyle"));
    glqueryframes::MakeEditStyles(*this, escWrite, escRead);
    BuildControls();
}

// The child editors are destroyed by the QWidget base after this body has run, so they outlive the
// datasets deleted here. Each editor is therefore detached from its list and its record field
// first. The account popup holds a reference to cdsAccount and has to go before it.
TFinTrialBalanceIfDBFrame::~TFinTrialBalanceIfDBFrame()
{
    edCur->SetListDataSet(nullptr);
    edShowStyle->SetListDataSet(nullptr);
    edCur->SetDataBinding(nullptr, QString());
    edShowStyle->SetDataBinding(nullptr, QString());
    for (platform::ui::CheckBox* box : {ckDueTag, ckBeingTag, ckBeingBalanceTag})
        box->SetDataBinding(nullptr, QString());
    delete accountList;
    delete cdsWhere;
    delete cdsAccount;
    delete cdsCur;
    delete cdsPeriods;
    delete cdsShowStyle;
}

// Creates the controls, lays them out and connects them, but binds none to the record, which does
// not exist until InitFrame. The pointers taken from accountList are aliases for the popup's own
// controls, so a change to them is a change to the popup's option and level inputs.
void TFinTrialBalanceIfDBFrame::BuildControls()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(3);

    // The account range: the shared popup, its inputs hidden.
    accountList = new glqueryframes::AccountPopup(this, *cdsAccount, QStringLiteral("plAcctPopop"),
                                            [this] { return AccountNameText(); });
    plAcctPopop = accountList->panel;
    grdData = accountList->grid;
    edBeginAcctCode = new platform::ui::PopupEdit(this);
    edBeginAcctCode->setObjectName(QStringLiteral("edBeginAcctCode"));
    edEndAcctCode = new platform::ui::PopupEdit(this);
    edEndAcctCode->setObjectName(QStringLiteral("edEndAcctCode"));
    for (platform::ui::PopupEdit* e : {edBeginAcctCode, edEndAcctCode}) {
        e->SetStyleController(escWrite);
        e->hide();
    }
    edBeginAcctCode->SetPopupControl(plAcctPopop);
    auto* lbAcctCode = Label(this, QStringLiteral("会计科目"), "lbAcctCode");
    lbAcctCode->hide();

    // The options and level inputs of the popup stand in the frame's row:
    // one set of controls, the popup's level rules.
    ckOnlyIsNode = accountList->ckOnlyIsNode;
    ckFrozen = accountList->ckFrozen;
    edBeginLevels = accountList->edBeginLevels;
    sbBeginLevels = accountList->sbBeginLevels;
    edEndLevels = accountList->edEndLevels;
    sbEndLevels = accountList->sbEndLevels;
    // Spinning cannot leave 1 to 10; text typed into the level edits is capped separately in
    // TakeLevel.
    for (QSpinBox* spin : {sbBeginLevels, sbEndLevels})
        spin->setRange(1, kLevelMax);
    accountList->options->hide();
    accountList->options->setFixedHeight(0);

    // One period: the begin inputs; the end inputs hidden, mirroring them.
    periods = std::make_unique<glqueryframes::PeriodInputs>(this, glqueryframes::PeriodRules{60, false, true});
    for (QWidget* w : std::initializer_list<QWidget*>{periods->edEndYear, periods->sbEndYear, periods->edEndPeriod,
                                                       periods->sbEndPeriod})
        w->hide();

    edCur = glqueryframes::CurrencyEdit(this, cdsCur, escWrite);
    edCur->SetDropDownRows(18);
    edShowStyle = glqueryframes::ShowStyleEdit(this, cdsShowStyle);

    ckDueTag = new platform::ui::CheckBox(QStringLiteral("包含未登帐凭证"), this);
    ckDueTag->setObjectName(QStringLiteral("ckDueTag"));
    ckBeingTag = new platform::ui::CheckBox(QStringLiteral("无发生额不显示"), this);
    ckBeingTag->setObjectName(QStringLiteral("ckBeingTag"));
    ckBeingTag->hide();
    ckBeingBalanceTag = new platform::ui::CheckBox(QStringLiteral("余额为零且无发生额不显示"), this);
    ckBeingBalanceTag->setObjectName(QStringLiteral("ckBeingBalanceTag"));
    ckBeingBalanceTag->hide();
    ckShowQty = new QCheckBox(QStringLiteral("显示数量列"), this);
    ckShowQty->setObjectName(QStringLiteral("ckShowQty"));
    ckShowQty->hide();
    ckOnlySelect = new QCheckBox(QStringLiteral("仅汇总选择的子阶科目"), this);
    ckOnlySelect->setObjectName(QStringLiteral("ckOnlySelect"));
    ckOnlySelect->hide();
    btnRefresh = glqueryframes::MakeRefreshButton(this);
    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->hide();

    // A widget added to the row gets the frame as its parent from the layout. The begin level
    // inputs are not added to it, so their parent is set by hand.
    edBeginLevels->setParent(this);
    sbBeginLevels->setParent(this);
    edBeginLevels->hide();
    sbBeginLevels->hide();

    row->addWidget(lbAcctCode);
    row->addWidget(edBeginAcctCode);
    row->addWidget(edEndAcctCode);
    row->addWidget(Label(this, QStringLiteral("会计期间"), "lbPeriod"));
    row->addWidget(periods->edBeginYear);
    row->addWidget(periods->sbBeginYear);
    row->addWidget(Label(this, QStringLiteral("年"), "lbYearUnit"));
    row->addWidget(periods->edBeginPeriod);
    row->addWidget(periods->sbBeginPeriod);
    row->addWidget(Label(this, QStringLiteral("期"), "lbPeriodUnit"));
    row->addSpacing(8);
    row->addWidget(Label(this, QStringLiteral("货币"), "lbCur"));
    row->addWidget(edCur);
    row->addSpacing(8);
    row->addWidget(Label(this, QStringLiteral("科目级次"), "lbLevels"));
    row->addWidget(edEndLevels);
    row->addWidget(sbEndLevels);
    row->addSpacing(8);
    row->addWidget(ckDueTag);
    row->addWidget(ckOnlyIsNode);
    row->addWidget(ckFrozen);
    row->addWidget(btnRefresh);
    row->addWidget(ckShowQty);
    row->addSpacing(8);
    row->addWidget(lbInfo);
    row->addStretch(1);
    // A hidden widget takes no room in a Qt layout, so these can stand behind the stretch without
    // moving the visible row.
    for (QWidget* w : std::initializer_list<QWidget*>{periods->edEndYear, periods->sbEndYear, periods->edEndPeriod,
                                                       periods->sbEndPeriod, ckBeingTag, ckBeingBalanceTag,
                                                       edShowStyle, ckOnlySelect})
        row->addWidget(w);

    // The hidden end follows the begin.
    connect(periods.get(), &glqueryframes::PeriodInputs::Changed, this,
            [this] { periods->SetEnd(periods->BeginYear(), periods->BeginPeriod()); });

    // The side passed here is kept in m_side, which later tells grdDataDblClick which end of the
    // range the chosen account belongs to.
    connect(edBeginAcctCode, &platform::ui::PopupEdit::InitPopup, this,
            [this] { Guard(this, [this] { OpenAccountPopup(QStringLiteral("B")); }); });
    connect(edEndAcctCode, &platform::ui::PopupEdit::InitPopup, this,
            [this] { Guard(this, [this] { OpenAccountPopup(QStringLiteral("E")); }); });
    // Both inputs share one popup panel. A click on either button first detaches the panel from
    // the other input and then attaches it here, so that it has one owner at a time.
    connect(edEndAcctCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        edBeginAcctCode->SetPopupControl(nullptr);
        edEndAcctCode->SetPopupControl(plAcctPopop);
    });
    connect(edBeginAcctCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        edEndAcctCode->SetPopupControl(nullptr);
        edBeginAcctCode->SetPopupControl(plAcctPopop);
    });
    for (platform::ui::PopupEdit* e : {edBeginAcctCode, edEndAcctCode}) {
        const bool begin = e == edBeginAcctCode;
        connect(e, &platform::ui::PopupEdit::PopupClosed, this, [this](bool) { Guard(this, [this] { CloseAccountPopup(); }); });
        // ShowAccounts writes into these editors too, and that raises the same signal. Without the
        // m_showing test each such write would be validated as a typed code, which takes the
        // account again and calls ShowAccounts once more.
        connect(e, &platform::ui::CustomEdit::EditValueChanged, this, [this, e, begin] {
            if (!m_showing)
                Guard(this, [&] { ValidateAccountCode(begin, e->EditText().trimmed()); });
        });
    }
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] { Guard(this, [this] { grdDataDblClick(); }); });

    connect(accountList, &glqueryframes::AccountPopup::OptionToggled, this, [this] { Guard(this, [this] { OptionClicked(); }); });
    connect(accountList, &glqueryframes::AccountPopup::LevelEntered, this,
            [this](bool begin) { Guard(this, [this, begin] { TakeLevel(begin); }); });
    // The unposted-voucher box and the currency reload at once. InitFrame sets both through their
    // bindings as well; Refresh ignores those changes while m_loading is set.
    connect(ckDueTag, &platform::ui::CheckBox::EditValueChanged, this, [this] { Guard(this, [this] { Refresh(); }); });
    connect(edCur, &platform::ui::CustomEdit::EditValueChanged, this, [this] { Guard(this, [this] { Refresh(); }); });
    connect(btnRefresh, &TQXSpeedButton::OnClick, this, [this] { btnRefreshClick(); });
    // These two boxes are not bound to the record. Conditions reads them directly, and a change
    // goes to OnOptionChange instead of OnRefresh, without a test of m_loading.
    for (QCheckBox* box : {ckShowQty, ckOnlySelect})
        connect(box, &QCheckBox::toggled, this, [this] {
            if (OnOptionChange)
                Guard(this, [this] { OnOptionChange(); });
        });
}

// ---- initialisation ----------------------------------------------------------------

void TFinTrialBalanceIfDBFrame::InitFrame()
{
    const glqueryframes::FlagScope busy(m_loading, false);
    // No begin account has been taken yet; -1 makes the first one taken count as a change, so that
    // its colour is set on the input.
    m_lastBeginAcct = -1;
    glqueryframes::FillParent(*this);
    grdData->setFont(font());
    glqueryframes::InitStyles(*this, *escWrite, *escRead, palette().color(QPalette::WindowText));

    glqueryframes::FillShowStyles(*cdsShowStyle);
    periods->SetCurrentPeriod(*cdsPeriods);
    glqueryframes::OpenAccountsAndCurrencies(*cdsAccount, *accountList, *cdsCur);

    // The record is created once. If InitFrame runs again, the conditions already entered are kept
    // and the steps below only bind and show them again.
    if (!cdsWhere->Active()) {
        glqueryframes::CreateGLRecord(*cdsWhere, false);
        cdsWhere->Append();
        glqueryframes::SetConditionDefaults(*cdsWhere, false, 1, 1);
        cdsWhere->Post();
    }
    // Bindings name fields of cdsWhere, so they come after the record has been created and its row
    // posted.
    edCur->SetDataBinding(cdsWhere, QStringLiteral("CurrCode"));
    edShowStyle->SetDataBinding(cdsWhere, QStringLiteral("ShowStyle"));
    ckDueTag->SetDataBinding(cdsWhere, QStringLiteral("DueTag"));
    ckBeingTag->SetDataBinding(cdsWhere, QStringLiteral("BeingTag"));
    ckBeingBalanceTag->SetDataBinding(cdsWhere, QStringLiteral("BeingBalanceTag"));
    accountList->Bind(cdsWhere);
    ShowLevels();
    ShowAccounts();
    LevelStateChanged();

    // ApplyAccountFilter returns at once while m_loading is set, so the flag has to drop before
    // the call, or the account list would start without its filter.
    m_loading = false;
    ApplyAccountFilter();
}

// ---- periods ----------------------------------------------------------------------------

void TFinTrialBalanceIfDBFrame::ResolvePeriods()
{
    // One period: the begin inputs name it, the end inputs show it.
    glqueryframes::PostingPeriod period = glqueryframes::ReadBeginPeriod(*periods, *cdsPeriods);
    if (glqueryframes::TakeStartPeriod(*cdsPeriods, period))
        periods->SetBegin(period.year, period.no);
    // The period is read and settled before the record goes into edit, so an exception from those
    // steps leaves cdsWhere as it was. Both ends get the same period.
    glqueryframes::EditRecord(*cdsWhere);
    glqueryframes::WriteBeginPeriod(*cdsWhere, period);
    glqueryframes::WriteEndPeriod(*cdsWhere, period);
    cdsWhere->Post();
    periods->SetEnd(period.year, period.no);
}

// ---- condition texts -------------------------------------------------------------------

// The display condition on the result rows.
static QString TrialLevelWhere(const ClientDataSet& w)
{
    // "Detail accounts only" replaces the level range instead of narrowing it. With levels 1 to 3
    // and frozen accounts off, the text starts "Levels >= 1 AND Levels <= 3 AND Frozen = 0"; with
    // OnlyIsNode on, it is "IsNode = 1 AND Frozen = 0" at any level.
    QString text = Flag(w, "OnlyIsNode")
               ? QStringLiteral("IsNode = 1")
               : QStringLiteral("Levels >= %1 AND Levels <= %2").arg(Number(w, "BeginLevels")).arg(Number(w, "EndLevels"));
    // The Frozen flag means "show them too", so the condition is added when the flag is off.
    if (!Flag(w, "Frozen"))
        text += QStringLiteral(" AND Frozen = 0");
    const QString beginCode = Text(w, "BeginAcctCode");
    const QString endCode = Text(w, "EndAcctCode");
    const QString typed = QStringLiteral("CAST(AcctType AS VarChar) + '-' + LevelCode");
    const QString bt = TypedCode(w, "BeginAcctType", "BeginLevelCode");
    const QString et = TypedCode(w, "EndAcctType", "EndLevelCode");
    // Rows with an account type of zero or below pass every range test here through the OR,
    // whatever their code. A begin alone matches by prefix; with an end it is a lower bound.
    if (!beginCode.isEmpty())
        text += QStringLiteral(" AND (") + typed +
                (endCode.isEmpty() ? QStringLiteral(" Like ") + ShellText::Quoted(bt + u'%')
                                   : QStringLiteral(" >= ") + ShellText::Quoted(bt)) +
                QStringLiteral(" OR AcctType <=0 ) ");
    // Equal codes mean one account, so the upper bound is the exact code: with 1-1001 at both
    // ends, 1-100101 sorts after '1-1001' and drops out. Different codes get the trailing 9, so
    // that sub-accounts of the end such as 1-100201 stay below '1-10029'.
    if (!endCode.isEmpty()) {
        if (endCode == beginCode)
            text += QStringLiteral(" AND (AcctType < %1 OR ").arg(Number(w, "EndAcctType")) + typed + QStringLiteral(" <= ") +
                    ShellText::Quoted(et) + QStringLiteral(" OR AcctType <=0 ) ");
        else
            text += QStringLiteral(" AND (") + typed + QStringLiteral(" <= ") + ShellText::Quoted(et + u'9') +
                    QStringLiteral(" OR AcctType <=0 ) ");
    }
    return text;
}

// Reads the record and the inputs and changes neither. Call ResolvePeriods first, so that the
// period in the record agrees with the one the inputs show. The result refers to cdsWhere itself,
// so it must not be used after the frame is gone, and later edits of the record show through it.
glqueryframes::FrameConditions TFinTrialBalanceIfDBFrame::Conditions() const
{
    glqueryframes::FrameConditions c;
    c.query.record = cdsWhere;
    const ClientDataSet& w = *cdsWhere;
    c.levelWhere = TrialLevelWhere(w);
    // With a range set, rows of account type 9 are let through beside it; without one the text
    // stays empty and no row filter applies.
    c.balanceRowWhere = RangeText(w, QString());
    if (!c.balanceRowWhere.isEmpty())
        c.balanceRowWhere = QStringLiteral("((") + c.balanceRowWhere + QStringLiteral(") OR (AcctType = 9))");
    // Only a checked ckOnlySelect produces an account fragment. With OnlyIsNode on, Frozen off and
    // no range it becomes " AND ((TA.Frozen = 0) AND TA.IsNode = 1) ". The leading AND means it
    // has to follow an existing condition. If no part applies, acctWhere is left unset, since
    // empty brackets would be invalid SQL.
    if (ckOnlySelect->isChecked()) {
        QString text = RangeText(w, QStringLiteral("TA."));
        if (Flag(w, "OnlyIsNode"))
            text = text.isEmpty() ? QStringLiteral("TA.IsNode = 1") : QStringLiteral("(TA.IsNode = 1) AND ") + text;
        if (!Flag(w, "Frozen"))
            text = text.isEmpty() ? QStringLiteral("TA.Frozen = 0") : QStringLiteral("(TA.Frozen = 0) AND ") + text;
        if (!text.isEmpty())
            c.query.acctWhere = QStringLiteral(" AND (") + text + QStringLiteral(") ");
    }
    c.currName = edCur->DisplayText();
    glqueryframes::ReadShownPeriods(*periods, c);
    c.beginAccountLevels = glqueryframes::AccountLevels(cdsAccount, Number(w, "BeginAcctID"));
    c.rangeFragmentOn = ckOnlySelect->isChecked();
    c.showQty = ckShowQty->isChecked();
    return c;
}

// setValue clamps to the spin's range, so 0 becomes 1. It emits nothing when the value is
// unchanged, hence the direct call, which applies the level rule in either case.
void TFinTrialBalanceIfDBFrame::SetBeginLevels(int levels)
{
    sbBeginLevels->setValue(levels);
    sbBeginLevelsPropertiesEditValueChanged();
}

// toggled is emitted only when the state really changes, so setting the state the box already has
// does not raise OnOptionChange.
void TFinTrialBalanceIfDBFrame::SetAccountFragment(bool on)
{
    ckOnlySelect->setChecked(on);
}

void TFinTrialBalanceIfDBFrame::ShowQtyOption()
{
    ckShowQty->show();
}

void TFinTrialBalanceIfDBFrame::ShowInfo(const QString& text, const QColor& colour)
{
    QPalette p = lbInfo->palette();
    p.setColor(QPalette::WindowText, colour);
    lbInfo->setPalette(p);
    lbInfo->setText(text);
    // isHidden asks whether the label itself was hidden. isVisible would also be false while the
    // surrounding form is not on screen yet.
    if (lbInfo->isHidden())
        lbInfo->show();
}

// Empties the text but leaves the label's visibility alone.
void TFinTrialBalanceIfDBFrame::ClearInfo()
{
    lbInfo->clear();
}

void TFinTrialBalanceIfDBFrame::SetInfoShown(bool shown)
{
    lbInfo->setVisible(shown);
}

// ---- levels and the account list -------------------------------------------------------

void TFinTrialBalanceIfDBFrame::ShowLevels()
{
    accountList->ShowLevels(*cdsWhere);
}

// Text that is no number reads as 0, and 12 becomes 10. The shared rule may adjust the value or
// the other end, so the levels are shown again from the record after posting. The account list is
// filtered anew because it depends on EndLevels, but OnRefresh is not raised from here.
void TFinTrialBalanceIfDBFrame::TakeLevel(bool begin)
{
    const QLineEdit* edit = begin ? edBeginLevels : edEndLevels;
    glqueryframes::TakeLevel(*cdsWhere, begin, QString::number(std::min(edit->text().trimmed().toInt(), kLevelMax)));
    glqueryframes::PostRecord(*cdsWhere);
    ShowLevels();
    ApplyAccountFilter();
}

// TakeLevel reads the edit and not the spin, so the spin's value has to be copied over first.
void TFinTrialBalanceIfDBFrame::sbBeginLevelsPropertiesEditValueChanged()
{
    edBeginLevels->setText(QString::number(sbBeginLevels->value()));
    TakeLevel(true);
}

// Called whenever OnlyIsNode may have changed, since the level range has no effect on the result
// while that option is on.
void TFinTrialBalanceIfDBFrame::LevelStateChanged()
{
    accountList->ShowLevelState(cdsWhere->Active() && Flag(*cdsWhere, "OnlyIsNode"), *escWrite, *escRead);
}

// Does nothing until both datasets are open and loading is over. It can change the record as well
// as the list, so it has to run before a load that uses the range.
void TFinTrialBalanceIfDBFrame::ApplyAccountFilter()
{
    if (m_loading || !cdsAccount->Active() || !cdsWhere->Active())
        return;
    cdsAccount->SetFilter(glqueryframes::AccountFilter(Flag(*cdsWhere, "OnlyIsNode"), Flag(*cdsWhere, "Frozen"), 1,
                                                  Number(*cdsWhere, "EndLevels"), false));
    // The filter must be active before the range ends are looked up, because the test is whether
    // the list as now filtered still holds them.
    cdsAccount->SetFiltered(true);
    // A range end the list no longer shows leaves the record.
    if (glqueryframes::Unlisted(*cdsWhere, *cdsAccount, "BeginAcctID")) {
        // Losing the begin account drops the whole range, while losing only the end keeps the
        // begin. If a begin account of level 3 is filtered out by an end level of 2, both inputs
        // become empty.
        ClearFields(*cdsWhere, kBeginFields, std::size(kBeginFields));
        ClearFields(*cdsWhere, kEndFields, std::size(kEndFields));
        glqueryframes::PostRecord(*cdsWhere);
    } else if (glqueryframes::Unlisted(*cdsWhere, *cdsAccount, "EndAcctID")) {
        ClearFields(*cdsWhere, kEndFields, std::size(kEndFields));
        glqueryframes::PostRecord(*cdsWhere);
    }
    ShowAccounts();
}

QString TFinTrialBalanceIfDBFrame::AccountNameText() const
{
    return glqueryframes::AccountNameText(*cdsAccount, cdsWhere->Active() && Flag(*cdsWhere, "OnlyIsNode"), 1);
}

// ---- the hidden account range -----------------------------------------------------------

void TFinTrialBalanceIfDBFrame::ShowAccounts()
{
    // The former value is restored instead of false, so a nested call does not lift the guard for
    // the one around it.
    const bool was = m_showing;
    m_showing = true;
    edBeginAcctCode->SetEditValue(Variant(Text(*cdsWhere, "BeginAcctCode")));
    edEndAcctCode->SetEditValue(Variant(Text(*cdsWhere, "EndAcctCode")));
    m_showing = was;
}

void TFinTrialBalanceIfDBFrame::OpenAccountPopup(const QString& side)
{
    m_side = side;
    const char* id = side == u"B" ? "BeginAcctID" : "EndAcctID";
    // The begin side returns to the account last taken, even if the range has been cleared since;
    // the end side goes by the record.
    const int at = side == u"B" ? m_lastBeginAcct : Number(*cdsWhere, id);
    if (cdsAccount->Active())
        cdsAccount->Locate(QStringLiteral("AcctID"), Variant(at));
    accountList->Fit(font());
}

void TFinTrialBalanceIfDBFrame::CloseAccountPopup()
{
    // Posts what was chosen and puts the record straight back into edit for the next input.
    glqueryframes::PostRecord(*cdsWhere);
    glqueryframes::EditRecord(*cdsWhere);
}

// Choosing an end account reloads only once both inputs are filled. For the begin,
// TakeBeginAccount decides for itself whether to reload. A typed end code does not pass through
// here, so it is taken without a reload.
void TFinTrialBalanceIfDBFrame::grdDataDblClick()
{
    if (m_side == u"B") {
        TakeBeginAccount();
        return;
    }
    TakeEndAccount();
    if (!edBeginAcctCode->EditText().isEmpty() && !edEndAcctCode->EditText().isEmpty())
        Refresh();
}

// Copies the current row of cdsAccount, so the caller must have placed the cursor. The record
// stays in edit unless Refresh posts it; otherwise CloseAccountPopup or a later step does.
void TFinTrialBalanceIfDBFrame::TakeBeginAccount()
{
    if (!cdsAccount->Active() || cdsAccount->IsEmpty())
        return;
    glqueryframes::EditRecord(*cdsWhere);
    // Must be read before the copies below overwrite the ids. If both ends are account 15 and 22
    // is chosen, both become 22 and the frame reloads. With 15 and 30 only the begin moves,
    // without a reload. The test against 0 keeps two empty ends from counting as one account.
    const int beginId = Number(*cdsWhere, "BeginAcctID");
    const bool oneAccount = beginId != 0 && beginId == Number(*cdsWhere, "EndAcctID");
    if (oneAccount)
        glqueryframes::CopyFields(*cdsWhere, *cdsAccount,
                             {{"EndAcctID", "AcctID"}, {"EndAcctCode", "AcctCode"}, {"EndAcctType", "AcctType"},
                              {"EndLevelCode", "LevelCode"}});
    glqueryframes::CopyFields(*cdsWhere, *cdsAccount,
                         {{"BeginAcctID", "AcctID"}, {"BeginAcctCode", "AcctCode"}, {"BeginAcctName", "AcctName"},
                          {"BeginFullName", "FullName"}, {"BeginAcctType", "AcctType"}, {"BeginLevelCode", "LevelCode"},
                          {"BeginCurrCode", "CurrCode"}, {"BeginAcctDC", "DC"}, {"ACItemFormat", "ACItemFormat"},
                          {"QtyEnter", "QtyEnter"}});
    const int id = Number(*cdsAccount, "AcctID");
    if (id != m_lastBeginAcct) {
        m_lastBeginAcct = id;
        edBeginAcctCode->Style()->SetTextColor(glqueryframes::AccountColour(Number(*cdsAccount, "Levels"),
                                                                       Flag(*cdsAccount, "IsNode"), escWrite->TextColor()));
    }
    ShowAccounts();
    // Moves on to the end input, the next one to fill.
    edEndAcctCode->setFocus();
    if (oneAccount)
        Refresh();
}

// Like TakeBeginAccount, works on the list's current row and leaves the record in edit. It never
// reloads by itself; grdDataDblClick does that.
void TFinTrialBalanceIfDBFrame::TakeEndAccount()
{
    if (!cdsAccount->Active() || cdsAccount->IsEmpty())
        return;
    glqueryframes::EditRecord(*cdsWhere);
    glqueryframes::CopyFields(*cdsWhere, *cdsAccount,
                         {{"EndAcctID", "AcctID"}, {"EndAcctCode", "AcctCode"}, {"EndAcctType", "AcctType"},
                          {"EndLevelCode", "LevelCode"}, {"EndFullName", "FullName"}});
    edEndAcctCode->Style()->SetTextColor(glqueryframes::AccountColour(Number(*cdsAccount, "Levels"), Flag(*cdsAccount, "IsNode"),
                                                                 escWrite->TextColor()));
    ShowAccounts();
}

void TFinTrialBalanceIfDBFrame::ValidateAccountCode(bool begin, const QString& text)
{
    // An emptied input is no error: it clears that end of the range and leaves the other as it is.
    if (text.isEmpty()) {
        if (begin)
            ClearFields(*cdsWhere, kBeginFields, std::size(kBeginFields));
        else
            ClearFields(*cdsWhere, kEndFields, std::size(kEndFields));
        glqueryframes::PostRecord(*cdsWhere);
        glqueryframes::EditRecord(*cdsWhere);
        ShowAccounts();
        return;
    }
    // A successful look-up leaves the list on the account found, which is the row the Take methods
    // copy. On failure the input goes back to the code in the record, which has not been touched,
    // and the exception passes on to the caller.
    try {
        glqueryframes::LocateTypedAccount(*cdsAccount, text);
    } catch (...) {
        ShowAccounts();
        throw;
    }
    if (begin)
        TakeBeginAccount();
    else
        TakeEndAccount();
}

// ---- refresh -------------------------------------------------------------------------------

void TFinTrialBalanceIfDBFrame::OptionClicked()
{
    // Filtering comes before the reload because it may remove range ends the list no longer shows;
    // the other way round, the load would still use them.
    LevelStateChanged();
    ApplyAccountFilter();
    Refresh();
}

// Without a handler, or while loading, nothing happens and the record is not posted. Otherwise it
// is posted first, so that the form's load reads finished values.
void TFinTrialBalanceIfDBFrame::Refresh()
{
    if (m_loading || !OnRefresh)
        return;
    glqueryframes::PostRecord(*cdsWhere);
    OnRefresh(true);
}

// Raises the load directly, with neither the m_loading test nor the posting that Refresh does;
// ResolvePeriods posts the record when the load calls it.
void TFinTrialBalanceIfDBFrame::btnRefreshClick()
{
    if (OnRefresh)
        OnRefresh(true);
}
