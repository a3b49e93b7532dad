/*
 * Turns item choices, typed amounts, new rows and deletions in a cash-flow assignment grid into
 * consistent dataset rows. The free functions read and write fields by name, build the item list
 * commands, derive one currency amount from the other, and number and sum rows. RowEditor hooks
 * the dataset's events and the dialog's show, hide and key events, and calls the rules the dialog
 * hands it as std::function members. Its suppress count and previous amounts are the shared state:
 * while the count is above zero, post, scroll and field-change events do no work. The count starts
 * held, so the dialog's show steps have to call Shown before edits are tracked.
 */
#include "modules/voucherdesk/cashflow/FinVoucherFlowRows.h"

#include "client/ShellText.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "platform/data/Field.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/core/Errors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <unordered_map>

using platform::Field;
using platform::Variant;

namespace FinVoucherFlowRows {

const QString& FieldName(const char* field)
{
    // Kept by the literal's address; the text is checked, and an address
    // that spells another name gets a new entry. The UTF-16 copies live as
    // long as the program: the names handed out point into them.
    struct Kept {
        const char* spelled;
        QString name;
    };
    // One map per thread, so no lock is needed. Rehashing an unordered_map does not move its
    // elements, so a returned reference outlives later insertions; it ends with the thread, while
    // a QString copied from it goes on pointing at text that is never freed.
    thread_local std::unordered_map<const char*, Kept> kept;
    const auto it = kept.find(field);
    // The address alone proves nothing when the caller passes a buffer whose text changes, so the
    // text kept at that time is compared with what the address spells now.
    if (it != kept.end() && std::strcmp(it->second.spelled, field) == 0)
        return it->second.name;
    const std::size_t length = std::strlen(field);
    char* spelled = new char[length + 1];
    std::memcpy(spelled, field, length + 1);
    char16_t* text = new char16_t[length + 1];
    // The cast to unsigned char keeps Latin-1 letters above 127 intact: byte 0xE9 becomes U+00E9,
    // where a signed char would widen to 0xFFE9. The loop runs to length inclusive to copy the
    // terminator, which the QString's own length leaves out.
    for (std::size_t i = 0; i <= length; ++i)
        text[i] = char16_t(static_cast<unsigned char>(field[i]));
    Kept& entry = kept[field];
    entry = Kept{spelled, QString::fromRawData(reinterpret_cast<const QChar*>(text), qsizetype(length))};
    return entry.name;
}

Decimal Amount(const ClientDataSet& row, const char* field)
{
    return PartLineRules::Exact(row.FindField(FieldName(field)));
}

int Integer(const ClientDataSet& row, const char* field)
{
    const Field* f = row.FindField(FieldName(field));
    // A missing field and a null one both answer 0, so a caller cannot tell them from a stored
    // zero.
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString Text(const ClientDataSet& row, const char* field)
{
    const Field* f = row.FindField(FieldName(field));
    return f ? f->AsString() : QString();
}

void Put(ClientDataSet& row, const char* field, const Variant& value)
{
    // A field the dataset lacks is skipped silently, so the same code serves row sets with
    // different columns.
    if (Field* f = row.FindField(FieldName(field)))
        f->SetValue(value);
}

void PutAmount(ClientDataSet& row, const char* field, const Decimal& value)
{
    if (Field* f = row.FindField(FieldName(field)))
        PartLineRules::Store(*f, value);
}

void EnsureEdit(ClientDataSet& row)
{
    // Only a browsed row is switched; a row already being inserted or edited keeps its state and
    // its pending values.
    if (row.State() == platform::dsBrowse)
        row.Edit();
}

int BaseDigits()
{
    return QXDllExport::SysValues.CurDigit;
}

bool IsBaseCurrency(const QString& currCode)
{
    return TFinVoucherDM::IsSystemCurrency(currCode);
}

// ------------------------------------------------------------------ item lists

QString LevelCommand()
{
    return QStringLiteral("WHERE ACheckID = 0 AND DacvLevel = 15");
}

namespace {

// Begins with a space because it is appended straight after the condition.
const QLatin1String kItemOrder(" ORDER BY ACheckID, DacvCode, SortCode");

// condition is pasted behind the WHERE clause as it is, so it has to be empty or start with " AND
// ".
QString ItemsOf(const QString& condition)
{
    return QStringLiteral("WHERE ACheckID = 0 AND DacvLevel <> 14") + condition + kItemOrder;
}

// The condition holds for no row, so the list still opens but is empty, and TakeItem finds no key
// in it and clears the fields.
QString NoItems()
{
    return QStringLiteral("WHERE 1 = -1") + kItemOrder;
}

QString BeginsWith(const QString& levelCode)
{
    return QStringLiteral("SortCode LIKE ") + ShellText::Quoted(levelCode + u'%');
}

} // namespace

QString MainItemsCommand(const QString& levelCode, bool hasLevel, bool supplementaryWithoutLevel)
{
    if (!hasLevel)
        return supplementaryWithoutLevel ? NoItems() : ItemsOf(QString());
    // In SQL a null SortCode makes both LIKE and its NOT unknown, which would drop the item from
    // both lists; the IS NULL test keeps it in the main one. With level code 05, sort code 0101
    // and a null one are main items, while 0501 is not.
    return ItemsOf(QStringLiteral(" AND (SortCode IS NULL OR NOT (") + BeginsWith(levelCode) + QStringLiteral("))"));
}

// The counterpart of MainItemsCommand: for the same arguments each item outside level 14 falls
// into exactly one of the two lists. Both have to get the same hasLevel and flag, or items would
// show up twice or nowhere.
QString SupplementaryItemsCommand(const QString& levelCode, bool hasLevel, bool supplementaryWithoutLevel)
{
    if (!hasLevel)
        return supplementaryWithoutLevel ? ItemsOf(QString()) : NoItems();
    return ItemsOf(QStringLiteral(" AND ") + BeginsWith(levelCode));
}

void LoadItemLists(ClientDataSet& levels, ClientDataSet& mainItems, ClientDataSet& supplementary,
                   bool supplementaryWithoutLevel)
{
    levels.Close();
    levels.SetProviderName(QStringLiteral("QX_FINBaseACheckLevels"));
    levels.SetCommandText(LevelCommand());
    levels.Open();
    const bool hasLevel = !levels.IsEmpty();
    // Read before the Close below, while the level row is still there. Only the row the dataset
    // stands on after opening counts.
    const QString code = hasLevel ? Text(levels, "DacvLevelCode") : QString();
    levels.Close();
    // A level with an empty code would begin every item: it counts as none.
    const bool usable = hasLevel && !code.isEmpty();
    for (auto [list, command] : {std::pair{&mainItems, MainItemsCommand(code, usable, supplementaryWithoutLevel)},
                                 std::pair{&supplementary, SupplementaryItemsCommand(code, usable, supplementaryWithoutLevel)}}) {
        // Closed first so that Open fetches with the new command. The provider is not set here;
        // both lists must already have theirs, as CreateDialogSets gives them.
        list->Close();
        list->SetCommandText(command);
        list->Open();
    }
}

void TakeItem(ClientDataSet& row, ClientDataSet& list, const Variant& key, const char* idField, const char* codeField,
              const char* nameField, const char* dcField)
{
    EnsureEdit(row);
    // A key of 0 counts as no choice, like null or empty. Locate comes last since it moves the
    // list's cursor, and the copies below read the item from that position.
    const bool found = !key.IsNull() && !key.IsEmpty() && key.ToInt() != 0 && list.Active() &&
                       list.Locate(QStringLiteral("DacvID"), key);
    if (!found) {
        for (const char* f : {idField, codeField, nameField, dcField})
            if (Field* field = row.FindField(QLatin1String(f)))
                field->Clear();
        return;
    }
    Put(row, idField, list.FieldByName(QStringLiteral("DacvID")).Value());
    Put(row, codeField, list.FieldByName(QStringLiteral("DacvCode")).Value());
    Put(row, nameField, list.FieldByName(QStringLiteral("DacvName")).Value());
    Put(row, dcField, list.FieldByName(QStringLiteral("DacvDC")).Value());
}

// ------------------------------------------------------------------ amounts

namespace {

// Computes other from entered, in the direction toBase gives. With rate 7.1234 and 2 base digits,
// 100 foreign becomes 712.34 base; the reverse divides 712.34 by 7.1234 and gives 100. Writing the
// follower is itself a field change, so handlers on both fields should be attached through
// RowEditor::OnChange, whose hold stops the two from answering each other.
void Follow(ClientDataSet& row, const char* entered, const char* other, bool toBase)
{
    EnsureEdit(row);
    Field& value = row.FieldByName(QLatin1String(entered));
    Field& follower = row.FieldByName(QLatin1String(other));
    // Null and zero differ: null empties the follower, while an entered 0 goes through the
    // arithmetic below.
    if (value.IsNull()) {
        follower.Clear();
        return;
    }
    const Decimal amount = PartLineRules::Exact(&value);
    // For the base currency both amounts are the same figure, so ExchRate is not consulted,
    // whatever the row holds there.
    if (IsBaseCurrency(Text(row, "CurrCode"))) {
        PartLineRules::Store(follower, amount);
        return;
    }
    const Decimal rate = Amount(row, "ExchRate");
    if (toBase)
        PartLineRules::Store(follower, (amount * rate).Round(BaseDigits()));
    else
        PartLineRules::Store(follower, PartLineRules::SafeQuotient(amount, rate, Integer(row, "DeciDigit")));
}

} // namespace

void ForeignAmountEntered(ClientDataSet& row)
{
    Follow(row, "ItTotalFC", "ItTotal", true);
}

void BaseAmountEntered(ClientDataSet& row)
{
    Follow(row, "ItTotal", "ItTotalFC", false);
}

void Previous::Take(const ClientDataSet& rows)
{
    // Cleared first, so every early return leaves zeros rather than the amounts of the row focused
    // before.
    Clear();
    if (!rows.Active() || rows.IsEmpty() || rows.RecNo() < 1)
        return;
    foreign = Amount(rows, "ItTotalFC");
    base = Amount(rows, "ItTotal");
    collateDocIt = Integer(rows, "CollateDocIt");
}

// ------------------------------------------------------------------ numbering

std::vector<platform::Bookmark> ViewRows(const ClientDataSet& rows)
{
    std::vector<platform::Bookmark> marks;
    marks.reserve(size_t(rows.RecordCount()));
    for (int row = 0; row < rows.RecordCount(); ++row)
        marks.push_back(rows.BookmarkAt(row));
    return marks;
}

// Walks the view with the dataset's own cursor and leaves it on the last row, so the caller has to
// restore the position. Its moves and posts raise the dataset's events; DeleteFocused therefore
// calls it under a Hold, which keeps the row checks and totals out of the renumbering.
Sums NumberRows(ClientDataSet& rows)
{
    Sums sums;
    int position = 0;
    // The bookmarks are gathered once before the first Post, so the walk does not depend on
    // positions that change while rows are written.
    for (const platform::Bookmark& mark : ViewRows(rows)) {
        rows.GotoBookmark(mark);
        ++position;
        // After the third of four rows is deleted the numbers read 1, 2, 4: only the last row is
        // edited, to 3, and the others are not posted again.
        if (Integer(rows, "ItNum") != position || Integer(rows, "RowID") != position) {
            rows.Edit();
            Put(rows, "ItNum", Variant(position));
            Put(rows, "RowID", Variant(position));
            rows.Post();
        }
        sums.base = sums.base + Amount(rows, "ItTotal");
        sums.foreign = sums.foreign + Amount(rows, "ItTotalFC");
    }
    return sums;
}

Sums SumOfAccount(const ClientDataSet& rows, int acctID, const QString& currCode)
{
    Sums sums;
    if (!rows.Active())
        return sums;
    // The clone carries its own filter state, so rows hidden in the grid are summed too, and the
    // rows are read by index without moving the cursor of the caller's dataset.
    ClientDataSet all;
    all.CloneCursor(const_cast<ClientDataSet&>(rows), true);
    const int acct = all.FieldByName(QStringLiteral("AcctID")).Index();
    const int curr = all.FieldByName(QStringLiteral("CurrCode")).Index();
    const int base = all.FieldByName(QStringLiteral("ItTotal")).Index();
    const int foreign = all.FieldByName(QStringLiteral("ItTotalFC")).Index();
    for (int row = 0; row < all.RecordCount(); ++row) {
        if (all.ValueAt(row, acct).ToInt() != acctID || all.ValueAt(row, curr).ToString() != currCode)
            continue;
        sums.base = sums.base + PartLineRules::Exact(all.ValueAt(row, base));
        sums.foreign = sums.foreign + PartLineRules::Exact(all.ValueAt(row, foreign));
    }
    return sums;
}

QString AccountMismatch(const ClientDataSet& account, bool unassignedPasses)
{
    // Rounding the difference to 6 decimals ignores tiny remainders: 100 against 99.9999999 leaves
    // 0.0000001, which rounds to zero and passes. The unassigned allowance is judged for each
    // amount by itself: with 0 of 100 foreign and 50 of 700 base assigned, the foreign amount
    // passes and the base amount fails.
    const auto differs = [&account, unassignedPasses](const char* total, const char* assigned) {
        const Decimal open = (Amount(account, total) - Amount(account, assigned)).Round(6);
        return !open.IsZero() && !(unassignedPasses && Amount(account, assigned).Round(6).IsZero());
    };
    if (differs("AcctTotalFC", "ItTotalFC"))
        return QStringLiteral("确认失败，指定现金流量项目的原币金额与科目原币金额不相等！");
    if (differs("AcctTotal", "ItTotal"))
        return QStringLiteral("确认失败，指定现金流量项目的本位币金额与科目本位币金额不相等！");
    return QString();
}

// ------------------------------------------------------------------ controls

void CreateDialogSets(TQXCustomForm& form, ClientDataSet*& flowItem, ClientDataSet*& flowToAcct, ClientDataSet*& dacv,
                      ClientDataSet*& edacv, ClientDataSet*& levels)
{
    flowItem = form.CreateClientDataSet(QStringLiteral("cdsFlowItem"));
    flowItem->SetProviderName(QStringLiteral("QX_FINDocVoucherFlowItem"));
    flowToAcct = form.CreateClientDataSet(QStringLiteral("cdsFlowToAcct"));
    dacv = form.CreateClientDataSet(QStringLiteral("cdsDacv"));
    edacv = form.CreateClientDataSet(QStringLiteral("cdsEDacv"));
    // The two lists share a provider and differ only by the command text LoadItemLists gives them;
    // that function also sets the provider of levels.
    for (ClientDataSet* list : {dacv, edacv})
        list->SetProviderName(QStringLiteral("QX_FINBaseACheckItemSelect"));
    levels = form.CreateClientDataSet(QStringLiteral("cdsPublic"));
}

QLabel* AddTitle(QWidget& dialog, QVBoxLayout*& layout)
{
    dialog.setWindowTitle(QStringLiteral("编辑"));
    // Constructing the layout with the dialog as parent installs it as the dialog's layout, so the
    // caller only adds to it.
    layout = new QVBoxLayout(&dialog);
    auto* title = new QLabel(QStringLiteral(" 现金流量项目：指定"), &dialog);
    title->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(title);
    return title;
}

platform::ui::GridView* AddGrid(QWidget& dialog, ClientDataSet* rows, const QString& gridName, const QString& viewName,
                                platform::ui::Grid*& grid)
{
    // The grid is created but not laid out; the caller places it through the grid reference.
    grid = new platform::ui::Grid(&dialog);
    grid->setObjectName(gridName);
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(viewName);
    view->SetDataSet(rows);
    return view;
}

platform::ui::GridColumn* AddColumn(platform::ui::GridView& view, const char* field, const QString& caption, int width)
{
    platform::ui::GridColumn* c = view.CreateColumn(QLatin1String(field));
    c->SetCaption(caption);
    c->SetWidth(width);
    return c;
}

void UseList(platform::ui::GridColumn& column, ClientDataSet* list, const QString& key, const QString& shown)
{
    // p is a local copy, so none of these settings reach the column before SetProperties. The
    // shown field also serves as the result field.
    platform::ui::EditorProperties p = column.Properties();
    p.listDataSet = list;
    p.keyFieldNames = key;
    p.listFieldNames = shown;
    p.resultFieldName = shown;
    p.showListHeader = false;
    p.dropDownRows = 12;
    column.SetEditorKind(platform::ui::EditorKind::LookupCombo);
    column.SetProperties(p);
    // The key is a number, the text shown is not.
    column.SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void UseShellList(platform::ui::GridColumn& column, const QString& listName, const QString& key, const QString& shown)
{
    if (!QXDllExport::ListData)
        return;
    try {
        UseList(column, &QXDllExport::ListData->DataSetByName(listName), key, shown);
    } catch (const platform::Error&) {
        // A list the session does not have: the column shows the key.
    }
}

TQXBitBtn* Button(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new TQXBitBtn(parent);
    b->SetCaption(caption);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so Enter pressed while editing could click one
    // of them; this turns that off.
    b->setAutoDefault(false);
    return b;
}

void OnClick(TQXBitBtn& button, QWidget& dialog, std::function<void()> action)
{
    // The dialog is the connection's context object: Qt drops the connection when the dialog is
    // destroyed, so the captured reference is not used afterwards. Exceptions are caught here
    // because they must not travel through Qt's signal delivery.
    QObject::connect(&button, &QPushButton::clicked, &dialog, [&dialog, action = std::move(action)] {
        try {
            action();
        } catch (...) {
            platform::ui::ReportCurrentException(&dialog);
        }
    });
}

void PlaceCentred(QWidget& dialog, int width)
{
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, width, dialog.height());
    // On an area 1920 wide starting at 0, a width of 1000 lands at x = 460; a width of 2500 is cut
    // to 1920 and lands at 0. The vertical position and the height stay as they are.
    const int w = std::min(width, area.width());
    dialog.resize(w, dialog.height());
    dialog.move(area.left() + (area.width() - w) / 2, dialog.y());
}

void FormatForeignAmounts(TQXCustomForm& form, ClientDataSet& rows, const char* field)
{
    Field* f = rows.FindField(QLatin1String(field));
    if (!f)
        return;
    // The handler belongs to this Field object, so it has to be set again once a new packet has
    // made new fields. It keeps references to form and rows, which must outlive it. Text for
    // editing stays unformatted; for display, FormatStr is taken from the row the dataset stands
    // on at that moment, with the session's format when it is empty.
    f->OnGetText = [&form, &rows](Field& amount, QString& text, bool displayText) {
        text = amount.IsNull() ? QString() : amount.AsString();
        if (displayText) {
            const QString format = Text(rows, "FormatStr");
            form.FormatNumberText(text, format.isEmpty() ? QXDllExport::SysValues.CurFormat : format);
        }
    };
}

// ------------------------------------------------------------------ row editor

RowEditor::RowEditor(QDialog& dialog, ClientDataSet& rows, platform::ui::GridView& view)
    : m_dialog(dialog), m_rows(rows), m_view(view)
{
    dialog.installEventFilter(this);
    view.installEventFilter(this);
    // Runs even while events are held. The numbers are written after FillNewRow so the editor's
    // own values win, and they come from m_newRowNumber, which Append sets beforehand. The
    // previous amounts become zero because a new row has added nothing to the totals yet.
    m_rows.OnNewRecord = [this](ClientDataSet& row) {
        if (FillNewRow)
            FillNewRow(row);
        Put(row, "ItNum", Variant(m_newRowNumber));
        Put(row, "RowID", Variant(m_newRowNumber));
        m_previous.Clear();
    };
    // CheckRow refuses by throwing, which leaves before CarryTotals runs, so a refused row does
    // not change the running totals.
    m_rows.BeforePost = [this](ClientDataSet&) {
        if (Suppressed())
            return;
        if (CheckRow)
            CheckRow();
        if (CarryTotals)
            CarryTotals();
    };
    // Retaken after each post, so the next change to the same row is measured against the amounts
    // just posted, not against those from when the row was focused.
    m_rows.AfterPost = [this](ClientDataSet& row) {
        if (!Suppressed())
            m_previous.Take(row);
    };
    // The previous values are taken before Guide, so a GuideFocus rule that reads them sees the
    // new row.
    m_rows.AfterScroll = [this](ClientDataSet& row) {
        if (Suppressed())
            return;
        m_previous.Take(row);
        Guide();
    };
}

RowEditor::~RowEditor() = default;

bool RowEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_dialog) {
        // Spontaneous show events come from the window system, for instance when a minimised
        // window is restored; they do not run the show steps again.
        if (event->type() == QEvent::Show && !event->spontaneous() && OnShow) {
            try {
                OnShow();
            } catch (...) {
                // The show steps may have failed before reaching Shown. The dialog stays open, so
                // its events are switched on here as well.
                m_suppress = 0;
                platform::ui::ReportCurrentException(&m_dialog);
            }
        } else if (event->type() == QEvent::Hide) {
            // No event of the closing grids touches the totals.
            Hidden();
        }
    } else if (watched == &m_view && DownKey(*event)) {
        // Taking the key keeps the grid from moving its own focus on top of the append.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void RowEditor::Shown()
{
    // Sets the count instead of lowering it, so no Hold may be alive at this call: its destructor
    // would push the count below zero, and the next Hold would then no longer suppress anything.
    m_suppress = 0;
    m_previous.Take(m_rows);
}

void RowEditor::OnChange(const char* field, std::function<void()> handler)
{
    if (Field* f = m_rows.FindField(QLatin1String(field)))
        f->OnChange = [this, handler = std::move(handler)](Field&) {
            if (Suppressed())
                return;
            // The handler usually writes other fields of the row; under the hold their change
            // handlers return at once, so one entry does not set off a chain.
            const Hold hold(*this);
            handler();
        };
}

void RowEditor::Refuse(platform::ui::GridColumn* column, const QString& message)
{
    // Focus moves before the throw, so the user is already at the offending column when the
    // message appears.
    if (column)
        m_view.SetFocusedColumn(column);
    throw platform::Error(message);
}

// GuideFocus may move the focus and so cause another call to Guide; m_guiding ends that recursion.
// It is reset on an exception too, otherwise guidance would stay off for the rest of the editor's
// life.
void RowEditor::Guide()
{
    if (m_guiding || Suppressed() || !m_rows.Active() || !GuideFocus)
        return;
    m_guiding = true;
    try {
        GuideFocus();
    } catch (...) {
        m_guiding = false;
        throw;
    }
    m_guiding = false;
}

bool RowEditor::PostPending()
{
    if (!m_rows.Active() || m_rows.State() == platform::dsBrowse)
        return true;
    // Only an appended row can be dropped as blank; an existing row whose fields were emptied is
    // posted and checked like any other.
    if (m_rows.State() == platform::dsInsert && IsBlank && IsBlank()) {
        m_rows.Cancel();
        m_previous.Take(m_rows);
        return true;
    }
    try {
        m_rows.Post();
    } catch (...) {
        // After a refused post the row stays pending with its values, so the user can correct it.
        platform::ui::ReportCurrentException(&m_dialog);
        return false;
    }
    return true;
}

void RowEditor::Append()
{
    if (ReadOnly || !PostPending())
        return;
    // Counted after PostPending, which may drop a blank row, and before Append, whose new-record
    // event reads it. With three rows and a blank pending fourth, the blank one goes and the new
    // row is number 4.
    m_newRowNumber = m_rows.RecordCount() + 1;
    m_rows.Append();
    if (FirstColumn)
        m_view.SetFocusedColumn(FirstColumn);
}

void RowEditor::DeleteFocused()
{
    if (ReadOnly || !m_rows.Active())
        return;
    {
        // The hold covers cancelling, deleting and renumbering, and its block ends before the
        // steps below, so a replacement row is appended with events on.
        const Hold hold(*this);
        // A row that was never posted is not in the totals, so cancelling it is enough and TakeOff
        // is not called.
        if (m_rows.State() == platform::dsInsert) {
            m_rows.Cancel();
        } else {
            // Unposted edits are dropped first: the totals contain the amounts last posted, which
            // are the ones m_previous holds.
            if (m_rows.State() == platform::dsEdit)
                m_rows.Cancel();
            if (!m_rows.IsEmpty()) {
                if (!m_previous.IsZero() && TakeOff)
                    TakeOff(m_previous);
                // Remembered because NumberRows leaves the cursor on the last row. Deleting row 2
                // of 3 returns to position 2, the former third row; deleting row 3 gives min(3, 2)
                // = 2.
                const int at = m_rows.RecNo();
                m_rows.Delete();
                NumberRows(m_rows);
                if (!m_rows.IsEmpty())
                    m_rows.SetRecNo(std::min(at, m_rows.RecordCount()));
            }
        }
        if (Deleted)
            Deleted();
    }
    // The scroll events were held during the deletion, so the values of the row now focused have
    // to be taken by hand.
    m_previous.Take(m_rows);
    if (FirstColumn)
        m_view.SetFocusedColumn(FirstColumn);
    if (m_rows.IsEmpty()) {
        m_previous.Clear();
        Append();
    }
}

void RowEditor::CopyBack(ClientDataSet* target)
{
    const Hold hold(*this);
    // The filter comes off so that Data covers the hidden rows too. It is not put back here; a
    // caller that keeps the dialog open has to filter again.
    m_rows.SetFiltered(false);
    if (target)
        target->SetData(m_rows.Data());
}

bool RowEditor::Confirm(const std::function<QString()>& check, const std::function<void()>& copyBack)
{
    if (ReadOnly) {
        m_dialog.done(QDialog::Rejected);
        return true;
    }
    // Settled before check, so the check and the copy see the values still being typed. Exceptions
    // from check or copyBack leave this method with the dialog still open.
    if (!PostPending())
        return false;
    const QString failure = check();
    if (!failure.isEmpty()) {
        QXUtils::ShowWarningInfo(failure);
        return false;
    }
    copyBack();
    m_dialog.done(QDialog::Accepted);
    return true;
}

bool RowEditor::DownKey(const QEvent& event)
{
    if (ReadOnly || event.type() != QEvent::KeyPress)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    // An empty set and a row still being inserted count as the end too, since there is no later
    // row to move to.
    const bool atEnd = m_rows.Active() && (m_rows.IsEmpty() || m_rows.State() == platform::dsInsert ||
                                           m_rows.RecNo() == m_rows.RecordCount());
    if (key.key() != Qt::Key_Down || key.modifiers() != Qt::NoModifier || !atEnd)
        return false;
    try {
        Append();
    } catch (...) {
        platform::ui::ReportCurrentException(&m_dialog);
    }
    // The key counts as taken even if the append was refused or failed, so the cursor stays on the
    // row that needs correcting.
    return true;
}

} // namespace FinVoucherFlowRows
