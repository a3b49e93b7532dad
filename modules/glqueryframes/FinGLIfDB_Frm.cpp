/*
 * Builds the filter frame's controls, keeps them in step with the one-row record cdsWhere, and
 * turns that record into SQL text. A chosen or typed account is first located in cdsAccount, then
 * copied from its current row into the begin or end fields, and the edits are repainted from the
 * record. Changes to levels or options rebuild the list filter, which can in turn drop a chosen
 * account. The flags Initializing, m_loading and m_showing hold back the handlers that such
 * internal writes would otherwise set off. InitFrame has to run before the account, level and
 * fragment methods are used, because it creates the record they read.
 */
#include "modules/glqueryframes/FinGLIfDB_Frm.h"

#include "client/ShellText.h"
#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/glqueryframes/GLAccountPopup.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFrameStyles.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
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
using platform::FieldType;
using platform::Variant;

using glframes::Flag;
using glframes::Guard;
using glframes::Label;
using glframes::Number;
using glframes::Text;

namespace {

// The condition record of the general-ledger frame, in its order.
const glframes::RecordField kRecord[] = {
    {"ShowStyle", FieldType::WideString, 8},       {"DataType", FieldType::Integer, 0},
    {"BeginLevels", FieldType::Integer, 0},        {"EndLevels", FieldType::Integer, 0},
    {"BeginAcctID", FieldType::Integer, 0},        {"EndAcctID", FieldType::Integer, 0},
    {"BeginAcctType", FieldType::Integer, 0},      {"BeginLevelCode", FieldType::WideString, 50},
    {"EndAcctType", FieldType::Integer, 0},        {"EndLevelCode", FieldType::WideString, 50},
    {"BeginAcctCode", FieldType::WideString, 60},  {"BeginAcctName", FieldType::WideString, 128},
    {"BeginCurrCode", FieldType::WideString, 8},   {"BeginAcctDC", FieldType::WideString, 1},
    {"EndAcctCode", FieldType::WideString, 60},    {"EndAcctName", FieldType::WideString, 128},
    {"BeginPeriodID", FieldType::Integer, 0},      {"EndPeriodID", FieldType::Integer, 0},
    {"BeginPeriodCode", FieldType::WideString, 32}, {"BeginDate", FieldType::DateTime, 0},
    {"EndPeriodCode", FieldType::WideString, 64},  {"EndDate", FieldType::DateTime, 0},
    {"CurrCode", FieldType::WideString, 8},        {"CurrName", FieldType::WideString, 32},
    {"OnlyIsNode", FieldType::Boolean, 0},         {"BeingTag", FieldType::Boolean, 0},
    {"BeingBalanceTag", FieldType::Boolean, 0},    {"DueTag", FieldType::Boolean, 0},
    {"Frozen", FieldType::Boolean, 0},             {"IsOffsetting", FieldType::Boolean, 0},
    {"ACItemFormat", FieldType::WideString, 256},  {"QtyEnter", FieldType::Boolean, 0},
    {"BeginFullName", FieldType::WideString, 128}, {"EndFullName", FieldType::WideString, 128},
    {"BeginYear", FieldType::Integer, 0},
};

// ClearBegin empties these together, so no code, name or level code is left without its id.
// CurrCode is not among them: clearing an account leaves the chosen currency alone.
const char* const kBeginFields[] = {"BeginAcctID",  "BeginAcctCode", "BeginAcctName", "BeginFullName", "BeginAcctType",
                                    "BeginLevelCode", "BeginCurrCode", "BeginAcctDC",  "ACItemFormat"};
// The end side holds fewer fields, since the currency, DC and item format are taken from the begin
// account alone.
const char* const kEndFields[] = {"EndAcctID", "EndAcctCode", "EndAcctType", "EndLevelCode", "EndAcctName", "EndFullName"};

} // namespace

// The datasets are created without an owner and are deleted in the destructor. BuildControls comes
// last because it hands cdsCur, cdsShowStyle, cdsAccount and escWrite to the controls it makes.
TFinGLIfDBFrame::TFinGLIfDBFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FinGLIfDBFrame"));
    cdsWhere = new ClientDataSet(QStringLiteral("cdsWhere"));
    cdsAccount = new ClientDataSet(QStringLiteral("cdsAccount"));
    cdsAccount->SetProviderName(QStringLiteral("QX_BMListAccounting"));
    cdsAccount->SetCommandText(QStringLiteral("WHERE 1 = 1 ORDER BY AcctType,LevelCode"));
    cdsCur = new ClientDataSet(QStringLiteral("cdsCur"));
    cdsCur->SetProviderName(QStringLiteral("QX_BMListCurrency"));
    cdsPeriods = new ClientDataSet(QStringLiteral("cdsPeriods"));
    cdsPeriods->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    // A condition that is never true: opened with this text the dataset has its columns but no
    // rows.
    cdsPeriods->SetCommandText(QStringLiteral("WHERE -1=1"));
    cdsShowStyle = new ClientDataSet(QStringLiteral("cdsShowStyle"));
    cdsPublic = new ClientDataSet(QStringLiteral("cdsPublic"));
    escWrite = new platform::ui::EditStyle(this);
    escWrite->setObjectName(QStringLiteral("escWrite"));
    escRead = new platform::ui::EditStyle(this);
    escRead->setObjectName(QStringLiteral("escRead"));
    BuildControls();
}

TFinGLIfDBFrame::~TFinGLIfDBFrame()
{
    // The combo boxes are child widgets and outlive this body, as QWidget destroys its children
    // afterwards. They must therefore let go of their list and record datasets before those are
    // deleted.
    edCur->SetListDataSet(nullptr);
    edShowStyle->SetListDataSet(nullptr);
    edCur->SetDataBinding(nullptr, QString());
    edShowStyle->SetDataBinding(nullptr, QString());
    // Deleted ahead of the datasets because it works on cdsAccount and is bound to cdsWhere.
    // Deleting a child here also takes it off the parent's list, so it is not destroyed a second
    // time.
    delete accountList;
    delete cdsWhere;
    delete cdsAccount;
    delete cdsCur;
    delete cdsPeriods;
    delete cdsShowStyle;
    delete cdsPublic;
}

void TFinGLIfDBFrame::BuildControls()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(3);

    edBeginAcct = new platform::ui::PopupEdit(this);
    edBeginAcct->setObjectName(QStringLiteral("edBeginAcct"));
    edEndAcct = new platform::ui::PopupEdit(this);
    edEndAcct->setObjectName(QStringLiteral("edEndAcct"));
    for (platform::ui::PopupEdit* e : {edBeginAcct, edEndAcct}) {
        e->setFixedWidth(170);
        e->SetStyleController(escWrite);
    }

    periods = std::make_unique<glframes::PeriodInputs>(this, glframes::PeriodRules{13, true});

    edCur = new platform::ui::LookupComboBox(this);
    edCur->setObjectName(QStringLiteral("edCur"));
    edCur->setFixedWidth(120);
    edCur->SetListDataSet(cdsCur);
    edCur->SetKeyFieldNames(QStringLiteral("CurrCode"));
    edCur->SetListFieldNames(QStringLiteral("CurrName"));
    edCur->SetShowListHeader(false);
    edCur->SetStyleController(escWrite);
    edShowStyle = new platform::ui::LookupComboBox(this);
    edShowStyle->setObjectName(QStringLiteral("edShowStyle"));
    edShowStyle->SetListDataSet(cdsShowStyle);
    edShowStyle->SetKeyFieldNames(QStringLiteral("ShowStyleCode"));
    edShowStyle->SetListFieldNames(QStringLiteral("ShowStyleName"));
    edShowStyle->hide();
    auto* lbShowStyle = Label(this, QStringLiteral("样式"), "lbShowStyle");
    lbShowStyle->hide();

    btnRefresh = glframes::MakeRefreshButton(this);
    ckOnlySelect = new QCheckBox(QStringLiteral("仅汇总选择的子阶科目"), this);
    ckOnlySelect->setObjectName(QStringLiteral("ckOnlySelect"));
    ckOnlySelect->setChecked(true);
    ckOnlySelect->hide();
    // Connected after setChecked(true), so building the frame does not raise OnOptionChange; only
    // later changes of the value do.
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

    // The account popup: the grid over the list and the option panel.
    accountList = new glframes::AccountPopup(this, *cdsAccount, QStringLiteral("plAcctPopup"),
                                            [this] { return AccountNameText(); });
    // These members are shortcuts into accountList, which makes the widgets. They are valid only
    // as long as accountList is.
    plAcctPopup = accountList->panel;
    grdData = accountList->grid;
    plOptions = accountList->options;
    ckOnlyIsNode = accountList->ckOnlyIsNode;
    ckFrozen = accountList->ckFrozen;
    edBeginLevels = accountList->edBeginLevels;
    sbBeginLevels = accountList->sbBeginLevels;
    edEndLevels = accountList->edEndLevels;
    sbEndLevels = accountList->sbEndLevels;
    // The popup starts out with the begin edit; the two button handlers below pass it back and
    // forth.
    edBeginAcct->SetPopupControl(plAcctPopup);

    // The side is recorded each time a popup opens, because both edits show the same grid and a
    // double click in it has no other way to tell which end is meant.
    connect(edBeginAcct, &platform::ui::PopupEdit::InitPopup, this, [this] { Guard(this, [this] { OpenAccountPopup(QStringLiteral("B")); }); });
    connect(edEndAcct, &platform::ui::PopupEdit::InitPopup, this, [this] { Guard(this, [this] { OpenAccountPopup(QStringLiteral("E")); }); });
    // The end edit shares the popup: it borrows it on its button.
    connect(edEndAcct, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        // The popup is taken from one edit before the other gets it, so that it is never attached
        // to both.
        edBeginAcct->SetPopupControl(nullptr);
        edEndAcct->SetPopupControl(plAcctPopup);
    });
    connect(edBeginAcct, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        edEndAcct->SetPopupControl(nullptr);
        edBeginAcct->SetPopupControl(plAcctPopup);
    });
    for (platform::ui::PopupEdit* e : {edBeginAcct, edEndAcct}) {
        connect(e, &platform::ui::PopupEdit::PopupClosed, this, [this](bool) { Guard(this, [this] { CloseAccountPopup(); }); });
        const bool begin = e == edBeginAcct;
        connect(e, &platform::ui::CustomEdit::EditValueChanged, this, [this, e, begin] {
            // ShowAccounts writes the full names into the edits, which would otherwise be read
            // here as typed codes.
            if (m_showing)
                return;
            Guard(this, [&] {
                try {
                    ValidateAccountCode(begin, e->EditText().trimmed());
                } catch (...) {
                    // Focus goes back to the edit with the rejected code, and the error is thrown
                    // on so that the surrounding Guard deals with it.
                    e->setFocus();
                    throw;
                }
            });
        });
    }
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] {
        Guard(this, [this] {
            // The account is taken first and the popup closed after. A query started by the choice
            // thus runs while the popup may still be down, and an exception from it skips CloseUp.
            platform::ui::PopupEdit* open = m_side == u"B" ? edBeginAcct : edEndAcct;
            grdDataDblClick();
            if (open->IsDroppedDown())
                open->CloseUp(true);
        });
    });
    connect(accountList, &glframes::AccountPopup::OptionToggled, this, [this] {
        Guard(this, [this] {
            // The level edits are restyled first, since OnlyIsNode decides their state; the list
            // is then filtered by the new options, which may clear a chosen account.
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
    // Both boxes share one handler, and it compares the currency text alone.
    for (platform::ui::LookupComboBox* box : {edCur, edShowStyle})
        connect(box, &platform::ui::CustomEdit::EditValueChanged, this, [this] { Guard(this, [this] { CurrencyChanged(); }); });
    connect(btnRefresh, &TQXSpeedButton::OnClick, this, [this] { btnRefreshClick(); });
}

// ---- initialisation ----------------------------------------------------------------

void TFinGLIfDBFrame::InitFrame()
{
    // While this is set, CurrencyChanged and ApplyAccountFilter return at once, so filling the
    // record neither starts a query nor filters a half-built one. The local struct resets the flag
    // even when opening a dataset throws.
    Initializing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{Initializing};
    glframes::FillParent(*this);
    grdData->setFont(font());
    glframes::InitStyles(*this, *escWrite, *escRead, palette().color(QPalette::WindowText));

    // The display styles (their list and label stay hidden).
    cdsShowStyle->Close();
    cdsShowStyle->ClearFields();
    cdsShowStyle->AddField(QStringLiteral("ShowStyleCode"), FieldType::WideString, 8);
    cdsShowStyle->AddField(QStringLiteral("ShowStyleName"), FieldType::WideString, 36);
    cdsShowStyle->CreateDataSet();
    for (const auto& [code, name] : {std::pair{u"1", u"金额式"}, {u"2", u"外币金额式"}, {u"3", u"数量金额式"}, {u"4", u"数量外币式"}})
        cdsShowStyle->AppendRecord({Variant(QString::fromUtf16(code)), Variant(QString::fromUtf16(name))});
    cdsShowStyle->MergeChangeLog();

    periods->SetCurrentPeriod(*cdsPeriods);

    // An open list is kept, so calling InitFrame again resets the conditions without fetching the
    // chart of accounts a second time.
    if (!cdsAccount->Active()) {
        cdsAccount->SetRemoteServer(QXDllExport::ShellConnection);
        cdsAccount->Open();
        accountList->ShowList();
    }
    if (!cdsCur->Active()) {
        cdsCur->SetRemoteServer(QXDllExport::ShellConnection);
        cdsCur->Open();
        // Inside the condition on purpose: the extra row is added once per opening, and a repeated
        // InitFrame does not add it twice.
        glframes::InsertAllCurrencies(*cdsCur);
    }

    // The controls are unbound while the record is created anew and filled, and bound again only
    // once the row is posted, so they do not follow a dataset whose fields are being replaced.
    edCur->SetDataBinding(nullptr, QString());
    edShowStyle->SetDataBinding(nullptr, QString());
    accountList->Bind(nullptr);
    glframes::CreateRecord(*cdsWhere, kRecord);
    cdsWhere->Append();
    glframes::SetConditionDefaults(*cdsWhere, false, 1, 4);
    ShowLevels();
    cdsWhere->Post();
    edCur->SetDataBinding(cdsWhere, QStringLiteral("CurrCode"));
    edShowStyle->SetDataBinding(cdsWhere, QStringLiteral("ShowStyle"));
    accountList->Bind(cdsWhere);
    ShowAccounts();
    LevelStateChanged();

    // Cleared by hand before the struct does it, because ApplyAccountFilter does nothing while the
    // flag is set and the first filter would be lost.
    Initializing = false;
    ApplyAccountFilter();
}

// ---- the record ---------------------------------------------------------------------

void TFinGLIfDBFrame::EditWhere()
{
    glframes::EditRecord(*cdsWhere);
}

void TFinGLIfDBFrame::PostWhere()
{
    glframes::PostRecord(*cdsWhere);
}

void TFinGLIfDBFrame::ClearBegin()
{
    // The record is put into edit state but not posted; the caller posts, which lets
    // ApplyAccountFilter clear both ends and post once.
    EditWhere();
    for (const char* name : kBeginFields)
        cdsWhere->FieldByName(QLatin1String(name)).Clear();
}

void TFinGLIfDBFrame::ClearEnd()
{
    EditWhere();
    for (const char* name : kEndFields)
        cdsWhere->FieldByName(QLatin1String(name)).Clear();
}

void TFinGLIfDBFrame::ShowAccounts()
{
    // The earlier value is restored rather than false, so a nested call does not lift the guard of
    // the outer one.
    const bool was = m_showing;
    m_showing = true;
    edBeginAcct->SetEditValue(Variant(Text(*cdsWhere, "BeginFullName")));
    edEndAcct->SetEditValue(Variant(Text(*cdsWhere, "EndFullName")));
    m_showing = was;
}

void TFinGLIfDBFrame::ShowLevels()
{
    accountList->ShowLevels(*cdsWhere);
}

// ---- account list ---------------------------------------------------------------------

void TFinGLIfDBFrame::ApplyAccountFilter()
{
    // Needs both the open list and the record, as the filter is built from the record's flags and
    // levels.
    if (Initializing || !cdsAccount->Active() || !cdsWhere->Active())
        return;
    const bool onlyNode = Flag(*cdsWhere, "OnlyIsNode");
    const bool frozen = Flag(*cdsWhere, "Frozen");
    const QString filter = glframes::AccountFilter(onlyNode, frozen, Number(*cdsWhere, "BeginLevels"),
                                                   Number(*cdsWhere, "EndLevels"), false);
    cdsAccount->SetFilter(filter);
    cdsAccount->SetFiltered(true);

    // A chosen account the list no longer shows leaves the range (an empty
    // side has nothing to clear: the system currency stays).
    const auto unlisted = [this](const char* idField) {
        // Locate sees only the rows that pass the filter just set, so a miss means the account is
        // now hidden. A found account becomes the list's current row, so callers must not count on
        // the cursor staying put.
        const platform::Field& id = cdsWhere->FieldByName(QLatin1String(idField));
        return !id.IsNull() && !cdsAccount->Locate(QStringLiteral("AcctID"), id.Value());
    };
    // Losing the begin account clears the end as well, even if that one is still listed; losing
    // the end leaves the begin. With levels 1 to 2 set, a begin account of level 3 and an end of
    // level 2, both edits become empty.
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

QString TFinGLIfDBFrame::AccountNameText() const
{
    // The popup gets this method as a callback when it is built, before InitFrame has created the
    // record. Until then the text is worked out with the leaf option off and level 1.
    const bool active = cdsWhere->Active();
    return glframes::AccountNameText(*cdsAccount, active && Flag(*cdsWhere, "OnlyIsNode"),
                                     active ? Number(*cdsWhere, "BeginLevels") : 1);
}

int TFinGLIfDBFrame::AccountPopupHeight() const
{
    return accountList->Height();
}

void TFinGLIfDBFrame::OpenAccountPopup(const QString& side)
{
    // Puts the grid on the account this side already holds, then fits the popup to the rows
    // listed. With no account held the cursor stays where it was.
    m_side = side;
    const char* id = side == u"B" ? "BeginAcctID" : "EndAcctID";
    if (cdsAccount->Active() && !cdsWhere->FieldByName(QLatin1String(id)).IsNull())
        cdsAccount->Locate(QStringLiteral("AcctID"), cdsWhere->FieldByName(QLatin1String(id)).Value());
    accountList->Fit(font());
}

void TFinGLIfDBFrame::CloseAccountPopup()
{
    // Stores what was chosen in the popup, since TakeBeginAccount and TakeEndAccount leave the
    // record unposted, and then opens it for editing again.
    PostWhere();
    EditWhere();
}

void TFinGLIfDBFrame::grdDataDblClick()
{
    // Control updates are switched off while the row is taken. The struct switches them on again
    // on every way out, including the early return for the begin side and an exception from the
    // query.
    cdsAccount->DisableControls();
    struct Enable {
        ClientDataSet* ds;
        ~Enable() { ds->EnableControls(); }
    } enable{cdsAccount};
    if (m_side == u"B") {
        // No query from here for the begin side: TakeBeginAccount moves the focus to the end edit
        // and queries by itself only when it also moved the end.
        TakeBeginAccount();
        return;
    }
    TakeEndAccount();
    // Choosing the end completes the range, so the book loads. If either edit is still empty, the
    // focus moves on to the currency instead.
    if (!edBeginAcct->EditText().isEmpty() && !edEndAcct->EditText().isEmpty()) {
        if (OnRefresh)
            OnRefresh(1);
    } else {
        edCur->setFocus();
    }
}

// Takes the current row of cdsAccount, so the caller must have positioned the list first; an empty
// or closed list changes nothing.
void TFinGLIfDBFrame::TakeBeginAccount()
{
    if (!cdsAccount->Active() || cdsAccount->IsEmpty())
        return;
    EditWhere();
    // Both ids are read before anything is copied, because the copy overwrites BeginAcctID. With
    // 15 and 15 held and account 20 chosen, the range becomes 20 to 20 and a query follows; with
    // 15 and 18 only the begin changes, to 20 and 18.
    const int beginId = Number(*cdsWhere, "BeginAcctID");
    const bool moveEnd = beginId != 0 && !cdsWhere->FieldByName(QStringLiteral("EndAcctID")).IsNull() &&
                         beginId == Number(*cdsWhere, "EndAcctID");
    if (moveEnd)
        TakeEndAccount();
    glframes::CopyFields(*cdsWhere, *cdsAccount,
                         {{"BeginAcctID", "AcctID"}, {"BeginAcctCode", "AcctCode"}, {"BeginAcctName", "AcctName"},
                          {"BeginAcctType", "AcctType"}, {"BeginLevelCode", "LevelCode"}, {"BeginCurrCode", "CurrCode"},
                          {"BeginAcctDC", "DC"}, {"ACItemFormat", "ACItemFormat"}, {"QtyEnter", "QtyEnter"},
                          {"BeginFullName", "FullName"}});
    const int id = Number(*cdsAccount, "AcctID");
    // The colour depends on the account's level and leaf flag, so the edit is recoloured only when
    // a different account is taken.
    if (id != m_lastBeginAcct) {
        ColourAccountEdit(edBeginAcct, Number(*cdsAccount, "Levels"), Flag(*cdsAccount, "IsNode"));
        m_lastBeginAcct = id;
    }
    ShowAccounts();
    edEndAcct->setFocus();
    // LoadConditions sets m_loading because it has more to apply after this call and raises its
    // own query at the end.
    if (moveEnd && !m_loading && OnRefresh)
        OnRefresh(1);
}

// The counterpart of TakeBeginAccount, working on the same current row. It starts no query and
// moves no focus, so that callers can use it as one step of a larger change.
void TFinGLIfDBFrame::TakeEndAccount()
{
    if (!cdsAccount->Active() || cdsAccount->IsEmpty())
        return;
    EditWhere();
    glframes::CopyFields(*cdsWhere, *cdsAccount,
                         {{"EndAcctID", "AcctID"}, {"EndAcctCode", "AcctCode"}, {"EndAcctType", "AcctType"},
                          {"EndLevelCode", "LevelCode"}, {"EndAcctName", "AcctName"}, {"EndFullName", "FullName"}});
    ColourAccountEdit(edEndAcct, Number(*cdsAccount, "Levels"), Flag(*cdsAccount, "IsNode"));
    ShowAccounts();
}

void TFinGLIfDBFrame::ColourAccountEdit(platform::ui::PopupEdit* edit, int levels, bool leaf)
{
    // The base colour passed on is the text colour of escWrite if it has one, otherwise the
    // palette's, so the edit follows the frame's style.
    edit->Style()->SetTextColor(glframes::AccountColour(levels, leaf, escWrite->HasTextColor() ? escWrite->TextColor()
                                                                                                : palette().color(QPalette::Text)));
}

void TFinGLIfDBFrame::ValidateAccountCode(bool begin, const QString& text)
{
    // An emptied edit clears that side and posts. Nothing is queried; the book reloads on the next
    // refresh.
    if (text.isEmpty()) {
        if (begin)
            ClearBegin();
        else
            ClearEnd();
        PostWhere();
        ShowAccounts();
        return;
    }
    // The edit shows the full name of the account it holds: that is no new code.
    if (text == Text(*cdsWhere, begin ? "BeginFullName" : "EndFullName"))
        return;
    // The search runs on the filtered list, so a code hidden by the level, leaf or frozen options
    // is refused like an unknown one. ShowAccounts puts the held name back before the error is
    // thrown, and the record is unchanged.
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

void TFinGLIfDBFrame::ValidateBeginLevels()
{
    // The record takes the typed level first, then the edits are redrawn from it so that they show
    // what was stored, and last the list is filtered. That filter step can remove a chosen account
    // from the range.
    glframes::TakeLevel(*cdsWhere, true, edBeginLevels->text());
    ShowLevels();
    ApplyAccountFilter();
}

void TFinGLIfDBFrame::ValidateEndLevels()
{
    glframes::TakeLevel(*cdsWhere, false, edEndLevels->text());
    ShowLevels();
    ApplyAccountFilter();
}

void TFinGLIfDBFrame::LevelStateChanged()
{
    // Without an open record the leaf option counts as off.
    accountList->ShowLevelState(cdsWhere->Active() && Flag(*cdsWhere, "OnlyIsNode"), *escWrite, *escRead);
}

// ---- currency and refresh --------------------------------------------------------------

void TFinGLIfDBFrame::CurrencyChanged()
{
    // InitFrame and LoadConditions set the currency themselves; a query for each such write would
    // run on half-filled conditions.
    if (Initializing || m_loading)
        return;
    // Loads only when the name shown differs from the CurrName in the record, so a change event
    // that leaves the same name does not reload the book.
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
    glframes::ResolvePeriods(*periods, *cdsPeriods, *cdsWhere);
}

// Builds the book's filter on the joined chart of accounts. For a single account with level code
// 0102 and both options off, the result is " AND ((TA.Frozen = 0) AND (TA.LevelCode Like '0102%')
// ) ". The leading AND means it can only be appended to an existing condition.
void TFinGLIfDBFrame::GetAcctWhere(QString& text) const
{
    text.clear();
    if (!ckOnlySelect->isChecked())
        return;
    // The account codes decide which case applies, while the level codes supply the values, since
    // the tree is expressed in LevelCode. Equal ends or a single filled end select that account
    // with everything below it.
    const QString bc = Text(*cdsWhere, "BeginAcctCode");
    const QString ec = Text(*cdsWhere, "EndAcctCode");
    const QString x = Text(*cdsWhere, "BeginLevelCode");
    const QString y = Text(*cdsWhere, "EndLevelCode");
    // For two different ends the letter A is added to the upper bound so that accounts below the
    // end are included. With an end of 0105, the code 010501 sorts before 0105A and is kept, while
    // 0106 sorts after it. This relies on digits sorting before letters.
    if (!bc.isEmpty() && bc == ec)
        text = QStringLiteral("(TA.LevelCode Like ") + ShellText::Quoted(x + u'%') + QStringLiteral(") ");
    else if (!bc.isEmpty() && !ec.isEmpty())
        text = QStringLiteral("(TA.LevelCode >= ") + ShellText::Quoted(x) + QStringLiteral(" AND TA.LevelCode <= ") +
               ShellText::Quoted(y + u'A') + QStringLiteral(") ");
    else if (!bc.isEmpty())
        text = QStringLiteral("(TA.LevelCode Like ") + ShellText::Quoted(x + u'%') + QStringLiteral(") ");
    else if (!ec.isEmpty())
        text = QStringLiteral("(TA.LevelCode Like ") + ShellText::Quoted(y + u'%') + QStringLiteral(") ");
    // Each flag is put in front of what is there, or stands alone when no account is chosen.
    // Frozen set means frozen accounts are included, so the restriction is added only when it is
    // off.
    if (Flag(*cdsWhere, "OnlyIsNode"))
        text = text.isEmpty() ? QStringLiteral("TA.IsNode = 1") : QStringLiteral("(TA.IsNode = 1) AND ") + text;
    if (!Flag(*cdsWhere, "Frozen"))
        text = text.isEmpty() ? QStringLiteral("TA.Frozen = 0") : QStringLiteral("(TA.Frozen = 0) AND ") + text;
    if (!text.isEmpty())
        text = QStringLiteral(" AND (") + text + QStringLiteral(") ");
}

void TFinGLIfDBFrame::GetLevelWhere(QString& text) const
{
    // The leaf option replaces the level range rather than adding to it, so the levels entered
    // have no effect while it is on.
    if (Flag(*cdsWhere, "OnlyIsNode"))
        text = QStringLiteral("IsNode = 1");
    else
        text = QStringLiteral("((Levels >= %1 AND Levels <= %2))")
                   .arg(Number(*cdsWhere, "BeginLevels"))
                   .arg(Number(*cdsWhere, "EndLevels"));
    if (!Flag(*cdsWhere, "Frozen"))
        text += QStringLiteral(" AND Frozen = 0");
    const QString bc = Text(*cdsWhere, "BeginAcctCode");
    const QString ec = Text(*cdsWhere, "EndAcctCode");
    const QString x = Text(*cdsWhere, "BeginLevelCode");
    const QString y = Text(*cdsWhere, "EndLevelCode");
    // Equal ends match the one level code exactly, unlike GetAcctWhere, which takes the accounts
    // below as well: the query covers the whole branch but the display keeps that account's own
    // row.
    if (!bc.isEmpty() && bc == ec)
        text += QStringLiteral(" AND (LevelCode = ") + ShellText::Quoted(x) + QStringLiteral(" OR AcctType <=0 ) ");
    else if (!bc.isEmpty() && !ec.isEmpty())
        text += QStringLiteral(" AND ((LevelCode >= ") + ShellText::Quoted(x) + QStringLiteral(" AND LevelCode <= ") +
                ShellText::Quoted(y + u'A') + QStringLiteral(") OR AcctType <=0 ) ");
    else if (!bc.isEmpty())
        text += QStringLiteral(" AND (LevelCode Like ") + ShellText::Quoted(x + u'%') + QStringLiteral(" OR AcctType <=0 ) ");
    else if (!ec.isEmpty())
        text += QStringLiteral(" AND (LevelCode Like ") + ShellText::Quoted(y + u'%') + QStringLiteral(" OR AcctType <=0 ) ");
}

// Depends on the account range alone; the levels, the flags and ckOnlySelect play no part. For a
// begin of 0102 with no end it gives "(((LevelCode Like '0102%' OR AcctType <=0 ) ) OR (AcctType =
// 9))".
void TFinGLIfDBFrame::GetBalanceRowWhere(QString& text) const
{
    text.clear();
    const QString bc = Text(*cdsWhere, "BeginAcctCode");
    const QString ec = Text(*cdsWhere, "EndAcctCode");
    const QString x = Text(*cdsWhere, "BeginLevelCode");
    const QString y = Text(*cdsWhere, "EndLevelCode");
    auto under = [](const QString& code) {
        return QStringLiteral("(LevelCode Like ") + ShellText::Quoted(code + u'%') + QStringLiteral(" OR AcctType <=0 ) ");
    };
    // Equal ends are left out here on purpose and fall to the begin case, which yields the same
    // branch condition as a single filled end.
    if (!bc.isEmpty() && !ec.isEmpty() && bc != ec)
        text = QStringLiteral("((LevelCode >= ") + ShellText::Quoted(x) + QStringLiteral(" AND LevelCode <= ") +
               ShellText::Quoted(y + u'A') + QStringLiteral(") OR AcctType <=0 ) ");
    else if (!bc.isEmpty())
        text = under(x);
    else if (!ec.isEmpty())
        text = under(y);
    // Without a range the text stays empty, because adding the AcctType 9 part alone would filter
    // out the other rows.
    if (!text.isEmpty())
        text = QStringLiteral("((") + text + QStringLiteral(") OR (AcctType = 9))");
}

// ---- passed conditions ----------------------------------------------------------------

void TFinGLIfDBFrame::LoadConditions(const QString& xml)
{
    // The flag keeps TakeBeginAccount and CurrencyChanged from querying while the record is
    // applied piece by piece. Its former value is restored on every return and on an exception.
    const bool was = m_loading;
    m_loading = true;
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{m_loading, was};
    // Decoding goes into cdsPublic, so a record that fails to decode never reaches cdsWhere.
    if (!glframes::ReadPassedRecord(*cdsPublic, xml))
        return;
    try {
        // A form may be handed conditions before InitFrame has created the record; the row is then
        // added here.
        if (!cdsWhere->Active()) {
            glframes::CreateRecord(*cdsWhere, kRecord);
            cdsWhere->Append();
        }
        const auto passed = [this](const char* name) { return glframes::PassedField(*cdsPublic, name); };
        glframes::PostingPeriod begin, end;
        if (!glframes::TakePassedPeriods(*cdsPublic, *cdsPeriods, *periods, *cdsWhere, begin, end))
            return;   // no such period: what was applied stays, no query
        const platform::Field* curr = passed("CurrCode");
        if (curr)
            cdsWhere->FieldByName(QStringLiteral("CurrCode")).SetValue(curr->Value());
        if (const platform::Field* due = passed("DueTag"))
            cdsWhere->FieldByName(QStringLiteral("DueTag")).SetValue(due->Value());
        // Posted before the account is looked up, so that the periods, the currency and DueTag
        // remain even when the account is missing and the method returns below.
        PostWhere();

        const platform::Field* acct = passed("BeginAcctID");
        if (!acct || !cdsAccount->Active() || !cdsAccount->Locate(QStringLiteral("AcctID"), acct->Value()))
            return;
        // Both calls copy the row that Locate found, so the range becomes exactly one account,
        // with the passed begin account at either end.
        TakeBeginAccount();
        TakeEndAccount();
        if (begin.id != 0)
            periods->SetBegin(begin.year, begin.no);
        // The passed currency and begin period are written again after the accounts, so that they
        // have the last word before the query.
        EditWhere();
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
            // If even the post fails, the pending edit is dropped so that the record is not left
            // half edited.
            cdsWhere->Cancel();
        }
    }
}
