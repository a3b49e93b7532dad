/*
 * Supplies the helpers for cash-flow assignment rows: field access that tolerates absent fields,
 * the commands for the main and supplementary item lists, currency conversion, numbering, summing
 * and the setup of lookup columns. LoadItemLists has to run before TakeItem, which looks up a
 * chosen item in those lists. Functions taking a non-const data set may edit it or move its
 * cursor, so a caller with handlers on that set must silence them, whereas SumOfAccount works on a
 * clone and leaves the caller's position alone.
 */
#include "modules/voucherdesk/FinVoucherFlowRows.h"

#include "client/ShellText.h"
#include "framework/QXDllExport.h"
#include "framework/common/PartLineRules.h"
#include "modules/voucherdesk/FinVoucherDM.h"
#include "platform/data/Field.h"
#include "client/QXListData_DM.h"
#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/core/Errors.h"
#include "platform/ui/GridColumn.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

using platform::Field;
using platform::Variant;

namespace flowrows {

Decimal Amount(const ClientDataSet& row, const char* field)
{
    return partlines::Exact(row.FindField(QLatin1String(field)));
}

int Integer(const ClientDataSet& row, const char* field)
{
    const Field* f = row.FindField(QLatin1String(field));
    // An absent field and a null both read as 0, which callers treat as nothing chosen.
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString Text(const ClientDataSet& row, const char* field)
{
    const Field* f = row.FindField(QLatin1String(field));
    return f ? f->AsString() : QString();
}

void Put(ClientDataSet& row, const char* field, const Variant& value)
{
    // An absent field is skipped silently, so the same calls serve row sets with different fields.
    if (Field* f = row.FindField(QLatin1String(field)))
        f->SetValue(value);
}

void PutAmount(ClientDataSet& row, const char* field, const Decimal& value)
{
    if (Field* f = row.FindField(QLatin1String(field)))
        partlines::Store(*f, value);
}

void EnsureEdit(ClientDataSet& row)
{
    // Edit starts only from browsing; a row being inserted or edited keeps its state.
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
    // The record found supplies DacvLevelCode, the prefix that separates supplementary items from
    // main ones.
    return QStringLiteral("WHERE ACheckID = 0 AND DacvLevel = 15");
}

namespace {

const QLatin1String kItemOrder(" ORDER BY ACheckID, DacvCode, SortCode");

QString ItemsOf(const QString& condition)
{
    // The condition is appended to an open WHERE clause, so it must be empty or begin with AND.
    return QStringLiteral("WHERE ACheckID = 0 AND DacvLevel <> 14") + condition + kItemOrder;
}

QString NoItems()
{
    // The condition is false for every row, so the list opens empty and lookups in it find
    // nothing.
    return QStringLiteral("WHERE 1 = -1") + kItemOrder;
}

QString BeginsWith(const QString& levelCode)
{
    return QStringLiteral("SortCode LIKE ") + ShellText::Quoted(levelCode + u'%');
}

} // namespace

QString MainItemsCommand(const QString& levelCode, bool hasLevel, bool supplementaryWithoutLevel)
{
    // Without a level the items cannot be split, so one list gets them all and the flag says
    // which.
    if (!hasLevel)
        return supplementaryWithoutLevel ? NoItems() : ItemsOf(QString());
    // In SQL a null SortCode makes NOT (... LIKE ...) unknown, which would drop the item from both
    // lists. The explicit null test keeps it among the main items.
    return ItemsOf(QStringLiteral(" AND (SortCode IS NULL OR NOT (") + BeginsWith(levelCode) + QStringLiteral("))"));
}

QString SupplementaryItemsCommand(const QString& levelCode, bool hasLevel, bool supplementaryWithoutLevel)
{
    if (!hasLevel)
        return supplementaryWithoutLevel ? ItemsOf(QString()) : NoItems();
    // The counterpart of the main list: with level code 05, SortCode 0501 comes here and 0601 goes
    // to the main items.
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
    // The code has to be read before the set is closed. The set is only borrowed for this query
    // and is closed again afterwards.
    const QString code = hasLevel ? Text(levels, "DacvLevelCode") : QString();
    levels.Close();
    // A level with an empty code would begin every item: it counts as none.
    const bool usable = hasLevel && !code.isEmpty();
    for (auto [list, command] : {std::pair{&mainItems, MainItemsCommand(code, usable, supplementaryWithoutLevel)},
                                 std::pair{&supplementary, SupplementaryItemsCommand(code, usable, supplementaryWithoutLevel)}}) {
        list->Close();
        list->SetCommandText(command);
        list->Open();
    }
}

void TakeItem(ClientDataSet& row, ClientDataSet& list, const Variant& key, const char* idField, const char* codeField,
              const char* nameField, const char* dcField)
{
    EnsureEdit(row);
    // Key 0 counts as no item, which matches the 0 that new rows start with.
    const bool found = !key.IsNull() && !key.IsEmpty() && key.ToInt() != 0 && list.Active() &&
                       list.Locate(QStringLiteral("DacvID"), key);
    if (!found) {
        // All four fields are emptied together, so that no code or name of an earlier item stays
        // beside an empty key.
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

// Sets one amount from the other after an entry. Writing the follower may fire its change handler,
// so the caller has to keep that silent or the two would convert back and forth.
void Follow(ClientDataSet& row, const char* entered, const char* other, bool toBase)
{
    EnsureEdit(row);
    Field& value = row.FieldByName(QLatin1String(entered));
    Field& follower = row.FieldByName(QLatin1String(other));
    // An emptied amount empties the other one too, rather than turning it into zero.
    if (value.IsNull()) {
        follower.Clear();
        return;
    }
    const Decimal amount = partlines::Exact(&value);
    // In the base currency both amounts are the same and the rate is not consulted.
    if (IsBaseCurrency(Text(row, "CurrCode"))) {
        partlines::Store(follower, amount);
        return;
    }
    const Decimal rate = Amount(row, "ExchRate");
    // At a rate of 7.1, 100 foreign becomes 710 base, and 710 entered as base becomes 100 foreign.
    // Each result uses the digits of its own currency.
    if (toBase)
        partlines::Store(follower, (amount * rate).Round(BaseDigits()));
    else
        partlines::Store(follower, partlines::SafeQuotient(amount, rate, Integer(row, "DeciDigit")));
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
    // Clearing first means that a closed or empty set, or one without a current record, leaves
    // zeros.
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
    // The bookmarks are collected before callers start to edit, so that posting or moving the
    // cursor inside their loops cannot skip or repeat a row.
    std::vector<platform::Bookmark> marks;
    marks.reserve(size_t(rows.RecordCount()));
    for (int row = 0; row < rows.RecordCount(); ++row)
        marks.push_back(rows.BookmarkAt(row));
    return marks;
}

Sums NumberRows(ClientDataSet& rows)
{
    Sums sums;
    int position = 0;
    for (const platform::Bookmark& mark : ViewRows(rows)) {
        rows.GotoBookmark(mark);
        ++position;
        // Rows that already have the right number are not posted. After deleting the second of
        // four rows, the former third and fourth become 2 and 3 and the first stays untouched. The
        // cursor ends on the last row.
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
    // A closed set sums to zero.
    if (!rows.Active())
        return sums;
    // The clone has its own cursor, so the caller's current row and any pending edit stay put.
    // Confirm sums accounts other than the filtered one, so the result must not depend on the
    // caller's filter.
    ClientDataSet all;
    all.CloneCursor(const_cast<ClientDataSet&>(rows), true);
    const int acct = all.FieldByName(QStringLiteral("AcctID")).Index();
    const int curr = all.FieldByName(QStringLiteral("CurrCode")).Index();
    const int base = all.FieldByName(QStringLiteral("ItTotal")).Index();
    const int foreign = all.FieldByName(QStringLiteral("ItTotalFC")).Index();
    for (int row = 0; row < all.RecordCount(); ++row) {
        // Currency is compared as well, because the same account can have separate totals in
        // several currencies.
        if (all.ValueAt(row, acct).ToInt() != acctID || all.ValueAt(row, curr).ToString() != currCode)
            continue;
        sums.base = sums.base + partlines::Exact(all.ValueAt(row, base));
        sums.foreign = sums.foreign + partlines::Exact(all.ValueAt(row, foreign));
    }
    return sums;
}

QString AccountMismatch(const ClientDataSet& account, bool unassignedPasses)
{
    const auto differs = [&account, unassignedPasses](const char* total, const char* assigned) {
        // Rounding to six places keeps a tiny remainder from counting as a difference.
        const Decimal open = (Amount(account, total) - Amount(account, assigned)).Round(6);
        // With 1000 in total, 400 assigned is a mismatch; 0 assigned is one too unless
        // unassignedPasses is set.
        return !open.IsZero() && !(unassignedPasses && Amount(account, assigned).Round(6).IsZero());
    };
    // The foreign amounts are tested first, so their message wins when both differ. An empty
    // result means that the account balances.
    if (differs("AcctTotalFC", "ItTotalFC"))
        return QStringLiteral("确认失败，指定现金流量项目的原币金额与科目原币金额不相等！");
    if (differs("AcctTotal", "ItTotal"))
        return QStringLiteral("确认失败，指定现金流量项目的本位币金额与科目本位币金额不相等！");
    return QString();
}

// ------------------------------------------------------------------ controls

void UseList(platform::ui::GridColumn& column, ClientDataSet* list, const QString& key, const QString& shown)
{
    platform::ui::EditorProperties p = column.Properties();
    // The column refers to the list without owning it, so the data set has to outlive the column's
    // use of it.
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
    // Without the shell's lists the column keeps its plain editor.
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
    // Push buttons in a Qt dialog are auto-default unless told otherwise, and Enter pressed in a
    // grid could then trigger one.
    b->setAutoDefault(false);
    return b;
}

void PlaceCentred(QWidget& dialog, int width)
{
    // A widget may have no screen and the application no primary one; the requested width then
    // serves as the area.
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, width, dialog.height());
    // The width is capped at the available area. A dialog 800 wide on an area 1920 wide starting
    // at 0 is placed at 560; its height and vertical position stay as they are.
    const int w = std::min(width, area.width());
    dialog.resize(w, dialog.height());
    dialog.move(area.left() + (area.width() - w) / 2, dialog.y());
}

void FormatForeignAmounts(TQXCustomForm& form, ClientDataSet& rows, const char* field)
{
    Field* f = rows.FindField(QLatin1String(field));
    if (!f)
        return;
    // The handler holds references to the form and the data set, so both must outlive its use.
    f->OnGetText = [&form, &rows](Field& amount, QString& text, bool displayText) {
        text = amount.IsNull() ? QString() : amount.AsString();
        // The format applies to display only; an editor gets the plain number. FormatStr comes
        // from the set's current row, and an empty one falls back to the system currency format.
        if (displayText) {
            const QString format = Text(rows, "FormatStr");
            form.FormatNumberText(text, format.isEmpty() ? QXDllExport::SysValues.CurFormat : format);
        }
    };
}

} // namespace flowrows
