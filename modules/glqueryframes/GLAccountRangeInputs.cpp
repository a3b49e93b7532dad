/*
 * Keeps two popup edits, one shared account list and the condition record in step. Typed codes,
 * double-clicks and level changes end in the same few steps: change the record, refilter the list
 * if needed, then rewrite the edits from the record. The list's current row is the account being
 * taken, so it must be positioned before TakeBegin or TakeEnd runs. A record has to be bound
 * before input is handled, and m_showing marks edit changes made by the code itself.
 */
#include "modules/glqueryframes/GLAccountRangeInputs.h"

#include "modules/glqueryframes/GLAccountPopup.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFrameLists.h"
#include "modules/glqueryframes/GLFrameStyles.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/GridView.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

using platform::ClientDataSet;
using platform::Variant;

namespace glqueryframes {

namespace {

// These go blank together when the begin side is cleared. ACItemFormat carries no side prefix but
// belongs here, as TakeBegin fills it from the begin account.
const char* const kBeginFields[] = {"BeginAcctID",   "BeginAcctCode",  "BeginAcctName", "BeginFullName", "BeginAcctType",
                                    "BeginLevelCode", "BeginCurrCode", "BeginAcctDC",   "ACItemFormat"};
const char* const kEndFields[] = {"EndAcctID", "EndAcctCode", "EndAcctType", "EndLevelCode", "EndAcctName", "EndFullName"};

// "Begin" and "AcctCode" give "BeginAcctCode". The result is a temporary, so constData() on it may
// be used only within the same expression.
QByteArray SideField(const char* side, const char* field)
{
    return QByteArray(side) + field;
}

} // namespace

AccountRangeInputs::AccountRangeInputs(QWidget* frame, ClientDataSet& accounts, platform::ui::EditStyle& write,
                                       platform::ui::EditStyle& read, const QString& beginName, const QString& endName,
                                       const QString& panelName, const AccountRangeRules& rules)
    : QObject(frame), m_frame(frame), m_accounts(accounts), m_write(write), m_read(read), m_rules(rules)
{
    edBegin = new platform::ui::PopupEdit(frame);
    edBegin->setObjectName(beginName);
    edEnd = new platform::ui::PopupEdit(frame);
    edEnd->setObjectName(endName);
    for (platform::ui::PopupEdit* e : {edBegin, edEnd})
        e->SetStyleController(&write);
    list = new AccountPopup(frame, accounts, panelName, [this] { return NameText(); });
    edBegin->SetPopupControl(list->panel);
    // Defaults that let the range work alone; an owner may replace them but should leave them
    // callable, as ValidateAccountCode calls them untested.
    OnTakeBegin = [this] { TakeBegin(); };
    OnTakeEnd = [this] { TakeEnd(); };

    connect(edBegin, &platform::ui::PopupEdit::InitPopup, this, [this] { Guard(m_frame, [this] { OpenPopup(QStringLiteral("B")); }); });
    connect(edEnd, &platform::ui::PopupEdit::InitPopup, this, [this] { Guard(m_frame, [this] { OpenPopup(QStringLiteral("E")); }); });
    // The two edits share the popup: each borrows it on its button.
    connect(edEnd, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        // The panel is taken from the other edit before it is handed over, so one edit at a time
        // holds it.
        edBegin->SetPopupControl(nullptr);
        edEnd->SetPopupControl(list->panel);
    });
    connect(edBegin, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        edEnd->SetPopupControl(nullptr);
        edBegin->SetPopupControl(list->panel);
    });
    for (platform::ui::PopupEdit* e : {edBegin, edEnd}) {
        connect(e, &platform::ui::PopupEdit::PopupClosed, this, [this](bool) { Guard(m_frame, [this] { ClosePopup(); }); });
        const bool begin = e == edBegin;
        connect(e, &platform::ui::CustomEdit::EditValueChanged, this, [this, e, begin] {
            if (m_showing)
                return;
            Guard(m_frame, [&] {
                try {
                    ValidateAccountCode(begin, e->EditText().trimmed());
                } catch (...) {
                    // Focus returns to the rejected edit, and the error goes on to Guard.
                    e->setFocus();
                    throw;
                }
            });
        });
    }
    connect(list->grid, &QAbstractItemView::doubleClicked, this, [this] {
        Guard(m_frame, [this] {
            // The edit is picked before the callback runs, so a change of side in there cannot
            // close the wrong popup.
            platform::ui::PopupEdit* open = m_side == u"B" ? edBegin : edEnd;
            m_accounts.DisableControls();
            // The destructor turns the controls on again even if the callback throws; otherwise
            // the grid would stay frozen.
            struct Enable {
                ClientDataSet& ds;
                ~Enable() { ds.EnableControls(); }
            } enable{m_accounts};
            if (OnDoubleClick)
                OnDoubleClick();
            if (open->IsDroppedDown())
                open->CloseUp(true);
        });
    });
    connect(list, &AccountPopup::OptionToggled, this, [this] {
        Guard(m_frame, [this] {
            ShowLevelState();
            ApplyAccountFilter();
        });
    });
    connect(list, &AccountPopup::LevelEntered, this, [this](bool begin) { Guard(m_frame, [this, begin] { ValidateLevels(begin); }); });
}

// The list is a child of the frame, not of this object, and its name callback calls NameText here,
// so it has to go first.
AccountRangeInputs::~AccountRangeInputs()
{
    delete list;
}

void AccountRangeInputs::Bind(ClientDataSet* where)
{
    m_where = where;
    list->Bind(where);
}

void AccountRangeInputs::Edit()
{
    EditRecord(*m_where);
}

void AccountRangeInputs::Post()
{
    PostRecord(*m_where);
}

// Leaves the record in edit; posting is up to the caller.
void AccountRangeInputs::ClearBegin()
{
    Edit();
    for (const char* name : kBeginFields)
        m_where->FieldByName(QLatin1String(name)).Clear();
}

void AccountRangeInputs::ClearEnd()
{
    Edit();
    for (const char* name : kEndFields)
        m_where->FieldByName(QLatin1String(name)).Clear();
}

// Without m_showing, writing the edits would start ValidateAccountCode through EditValueChanged.
void AccountRangeInputs::ShowAccounts()
{
    if (!m_where)
        return;
    const bool was = m_showing;
    m_showing = true;
    edBegin->SetEditValue(Variant(Text(*m_where, SideField("Begin", m_rules.shownField).constData())));
    edEnd->SetEditValue(Variant(Text(*m_where, SideField("End", m_rules.shownField).constData())));
    m_showing = was;
}

void AccountRangeInputs::ShowLevels()
{
    list->ShowLevels(*m_where);
}

// With no active record the level controls count as editable.
void AccountRangeInputs::ShowLevelState()
{
    list->ShowLevelState(m_where && m_where->Active() && Flag(*m_where, "OnlyIsNode"), m_write, m_read);
}

// Runs for the list's calculated name column, possibly before a record is bound; level 1 then
// serves as the base of the indent.
QString AccountRangeInputs::NameText() const
{
    const bool active = m_where && m_where->Active();
    return AccountNameText(m_accounts, active && Flag(*m_where, "OnlyIsNode"), active ? Number(*m_where, "BeginLevels") : 1);
}

void AccountRangeInputs::ApplyAccountFilter()
{
    if (Initializing || !m_where || !m_accounts.Active() || !m_where->Active())
        return;
    // With listFromLevelOne the list starts at level 1 while NameText still indents from
    // BeginLevels. For levels 2 to 3, level 1 accounts are listed too, unindented, and level 3
    // accounts get one space.
    m_accounts.SetFilter(AccountFilter(Flag(*m_where, "OnlyIsNode"), Flag(*m_where, "Frozen"),
                                       m_rules.listFromLevelOne ? 1 : Number(*m_where, "BeginLevels"),
                                       Number(*m_where, "EndLevels"), false));
    m_accounts.SetFiltered(true);

    // A chosen account the list no longer shows leaves the range (an empty
    // side has nothing to clear: the system currency of a fresh record stays).
    if (Unlisted(*m_where, m_accounts, "BeginAcctID")) {
        ClearBegin();
        ClearEnd();
        Post();
    } else if (Unlisted(*m_where, m_accounts, "EndAcctID")) {
        ClearEnd();
        Post();
    }
    ShowAccounts();
}

// The record is corrected first and then shown, so both edits display the ordered range before the
// list is filtered by it. Entering begin 4 over end 2 shows 4 and 4.
void AccountRangeInputs::ValidateLevels(bool begin)
{
    TakeLevel(*m_where, begin, (begin ? list->edBeginLevels : list->edEndLevels)->text());
    ShowLevels();
    ApplyAccountFilter();
}

// A side other than "B" is handled as the end. If that side holds no account, the list stays on
// its current row.
void AccountRangeInputs::OpenPopup(const QString& side)
{
    m_side = side;
    const QLatin1String id(side == u"B" ? "BeginAcctID" : "EndAcctID");
    if (m_accounts.Active() && m_where && !m_where->FieldByName(id).IsNull())
        m_accounts.Locate(QStringLiteral("AcctID"), m_where->FieldByName(id).Value());
    list->Fit(m_frame->font());
}

// Posts what was picked and reopens the record, so later changes find it in edit.
void AccountRangeInputs::ClosePopup()
{
    Post();
    Edit();
}

// Takes level and leaf flag from the list's current row, so call it while that row is still the
// chosen account.
void AccountRangeInputs::Colour(platform::ui::PopupEdit* edit)
{
    edit->Style()->SetTextColor(AccountColour(Number(m_accounts, "Levels"), Flag(m_accounts, "IsNode"),
                                              m_write.HasTextColor() ? m_write.TextColor()
                                                                     : m_frame->palette().color(QPalette::Text)));
}

// The record enters edit even when the list is closed or empty and nothing is copied. m_lastBegin
// spares recolouring when the same account is taken again.
void AccountRangeInputs::TakeBegin()
{
    Edit();
    if (!m_accounts.Active() || m_accounts.IsEmpty())
        return;
    CopyFields(*m_where, m_accounts,
               {{"BeginAcctID", "AcctID"}, {"BeginAcctCode", "AcctCode"}, {"BeginAcctName", "AcctName"},
                {"BeginAcctType", "AcctType"}, {"BeginLevelCode", "LevelCode"}, {"BeginCurrCode", "CurrCode"},
                {"BeginAcctDC", "DC"}, {"ACItemFormat", "ACItemFormat"}, {"BeginFullName", "FullName"}});
    if (m_rules.copyQtyEnter)
        CopyFields(*m_where, m_accounts, {{"QtyEnter", "QtyEnter"}});
    const int id = Number(m_accounts, "AcctID");
    if (id != m_lastBegin) {
        Colour(edBegin);
        m_lastBegin = id;
    }
    ShowAccounts();
}

void AccountRangeInputs::TakeEnd()
{
    Edit();
    if (!m_accounts.Active() || m_accounts.IsEmpty())
        return;
    CopyFields(*m_where, m_accounts,
               {{"EndAcctID", "AcctID"}, {"EndAcctCode", "AcctCode"}, {"EndAcctType", "AcctType"},
                {"EndLevelCode", "LevelCode"}, {"EndAcctName", "AcctName"}, {"EndFullName", "FullName"}});
    Colour(edEnd);
    ShowAccounts();
}

void AccountRangeInputs::ValidateAccountCode(bool begin, const QString& text)
{
    if (text.isEmpty()) {
        if (begin)
            ClearBegin();
        else
            ClearEnd();
        Post();
        // The rule decides whether the record stays posted after clearing or is opened again at
        // once.
        if (m_rules.editAfterClear)
            Edit();
        ShowAccounts();
        return;
    }
    // The edit shows the account it holds: that is no new code.
    if (text == Text(*m_where, SideField(begin ? "Begin" : "End", m_rules.shownField).constData()))
        return;
    // The search moves the list to the typed account, whose row the callbacks below then copy. If
    // it fails, the edit goes back to the account the record still holds before the error is
    // passed on.
    try {
        LocateTypedAccount(m_accounts, text);
    } catch (...) {
        ShowAccounts();
        throw;
    }
    if (begin)
        OnTakeBegin();
    else
        OnTakeEnd();
}

} // namespace glqueryframes
