#pragma once
// What the two cash-flow assignment dialogs share: the item lists of check
// class 0 (main and supplementary items), the choice of an item, the
// amounts of an assignment row (each follows the other through the row's
// rate), the previous values of the focused row and the gapless numbering
// of the rows. The voucher dialog (TFinVoucherFlowMForm) and the line
// dialog (TFinVoucherRowFlowMForm) run their own rules on top of these.
//
// Amounts are read as exact decimals (PartLineRules::Exact) and written rounded
// once, half away from zero: base amounts to CURDIGIT, foreign amounts to
// the row's DeciDigit.

#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QDialog;
class QEvent;
class QLabel;
class QVBoxLayout;
class QWidget;
class TQXBitBtn;
class TQXCustomForm;

namespace platform::ui {
class Grid;
class GridColumn;
class GridView;
} // namespace platform::ui


namespace FinVoucherFlowRows {

using platform::ClientDataSet;
using platform::Decimal;

// The field name a C string literal spells (Latin-1), as a QString over
// text that is never freed, made once a literal: ClientDataSet::FindField
// finds such a name by its address without hashing it.
const QString& FieldName(const char* field);

Decimal Amount(const ClientDataSet& row, const char* field);
int Integer(const ClientDataSet& row, const char* field);
QString Text(const ClientDataSet& row, const char* field);
void Put(ClientDataSet& row, const char* field, const platform::Variant& value);
void PutAmount(ClientDataSet& row, const char* field, const Decimal& value);
// Puts the row into edit state when it is browsed.
void EnsureEdit(ClientDataSet& row);

// The command texts of the item lists. levelCode: DacvLevelCode of check
// class 0's level 15 (quoted into the text); hasLevel false when there is
// no such level: the main list then holds every item outside level 14 and
// the supplementary list none (voucher dialog), or the supplementary list
// holds them and the main list none (line dialog, supplementaryWithoutLevel).
QString LevelCommand();
QString MainItemsCommand(const QString& levelCode, bool hasLevel, bool supplementaryWithoutLevel);
QString SupplementaryItemsCommand(const QString& levelCode, bool hasLevel, bool supplementaryWithoutLevel);
// Reads the level through levels (QX_FINBaseACheckLevels) and opens both
// lists (QX_FINBaseACheckItemSelect).
void LoadItemLists(ClientDataSet& levels, ClientDataSet& mainItems, ClientDataSet& supplementary,
                   bool supplementaryWithoutLevel);

// The item of key in list goes into the row's four fields (DacvID,
// DacvCode, DacvName, DacvDC of the list); an empty key, or one the list
// lacks, clears them.
void TakeItem(ClientDataSet& row, ClientDataSet& list, const platform::Variant& key, const char* idField,
              const char* codeField, const char* nameField, const char* dcField);

// A foreign amount was entered: an empty one empties the base amount, else
// the base amount is value x ExchRate (CURDIGIT) for a foreign currency
// and the value itself for the base currency. The base amount likewise
// makes the foreign amount (value / ExchRate to the row's DeciDigit).
void ForeignAmountEntered(ClientDataSet& row);
void BaseAmountEntered(ClientDataSet& row);

// The amounts and offset line of the focused row as they were when it was
// last focused or posted.
struct Previous {
    Decimal foreign;
    Decimal base;
    int collateDocIt = 0;
    bool IsZero() const { return foreign.IsZero() && base.IsZero(); }
    void Clear() { *this = Previous(); }
    // From the dataset's current row; zero when it has none.
    void Take(const ClientDataSet& rows);
};

// ItNum and RowID of the rows of the current view equal their position
// (rows already right are not touched); answers the sums of their ItTotal
// and ItTotalFC.
struct Sums {
    Decimal base;
    Decimal foreign;
};
Sums NumberRows(ClientDataSet& rows);
// The bookmarks of the rows of the current view, first to last.
std::vector<platform::Bookmark> ViewRows(const ClientDataSet& rows);

// The sums of ItTotal and ItTotalFC over every row of one cash account
// and currency, whatever the rows' filter shows.
Sums SumOfAccount(const ClientDataSet& rows, int acctID, const QString& currCode);
// The check of OK on a cash account or line (AcctTotal, AcctTotalFC
// against the assigned ItTotal, ItTotalFC, both rounded to 6 decimals;
// the foreign amounts first): the message, empty when it passes. With
// unassignedPasses an amount of which nothing is assigned passes.
QString AccountMismatch(const ClientDataSet& account, bool unassignedPasses);

// ---- the dialogs' datasets and controls
// The datasets both dialogs make (owned by the form): the assignment rows
// (QX_FINDocVoucherFlowItem), the offset lines, the main and supplementary
// item lists (QX_FINBaseACheckItemSelect) and the level look-up.
void CreateDialogSets(TQXCustomForm& form, ClientDataSet*& flowItem, ClientDataSet*& flowToAcct, ClientDataSet*& dacv,
                      ClientDataSet*& edacv, ClientDataSet*& levels);
// The caption "编辑" and the title label " 现金流量项目：指定" on top of
// a new layout of the dialog.
QLabel* AddTitle(QWidget& dialog, QVBoxLayout*& layout);
// A grid named name over rows (its view tvData or tvFlow by the caller's
// name), and a column of a view.
platform::ui::GridView* AddGrid(QWidget& dialog, ClientDataSet* rows, const QString& gridName, const QString& viewName,
                                platform::ui::Grid*& grid);
platform::ui::GridColumn* AddColumn(platform::ui::GridView& view, const char* field, const QString& caption, int width);
// A lookup column over list (key field, shown field).
void UseList(platform::ui::GridColumn& column, ClientDataSet* list, const QString& key, const QString& shown);
// A lookup column over one of the shell's lists ("DocCur"); the key is
// shown when the session has no such list.
void UseShellList(platform::ui::GridColumn& column, const QString& listName, const QString& key, const QString& shown);
TQXBitBtn* Button(QWidget* parent, const QString& caption, const QString& name);
// A click runs action; its failure is reported over the dialog.
void OnClick(TQXBitBtn& button, QWidget& dialog, std::function<void()> action);
// The dialog width wide (never wider than the screen), centred
// horizontally on the screen.
void PlaceCentred(QWidget& dialog, int width);
// The foreign amounts of field are shown with the row's FormatStr.
void FormatForeignAmounts(TQXCustomForm& form, ClientDataSet& rows, const char* field);

// The assignment rows of a dialog as the user edits them: the events of
// the rows' dataset (a new row, the checks and totals of a post, the
// previous values), the handlers of the fields the grid writes, settling
// the pending row, appending, deleting, the down-arrow key and the copy
// back on OK. Both dialogs own one and give it their own rules. It watches
// the dialog (showing runs OnShow, hiding holds the events) and the grid
// (the down-arrow key on the last row appends).
class RowEditor : public QObject {
public:
    RowEditor(QDialog& dialog, ClientDataSet& rows, platform::ui::GridView& view);
    ~RowEditor() override;

    // The dialog's show steps (a failure is reported, the dialog stays).
    std::function<void()> OnShow;

    // ---- the dialog's rules
    // The new row's fields (ItNum and RowID come from the editor).
    std::function<void(ClientDataSet& row)> FillNewRow;
    // Throws the refusal (Refuse) of a row that may not be posted.
    std::function<void()> CheckRow;
    // After the checks of a post: the running totals follow the row.
    std::function<void()> CarryTotals;
    // A pending appended row with nothing in it (it is dropped).
    std::function<bool()> IsBlank;
    // Deleting: the previous amounts leave the running totals; after the
    // deletion the dialog's own steps.
    std::function<void(const Previous& amounts)> TakeOff;
    std::function<void()> Deleted;
    // Where the focus goes whenever the row or the column changes.
    std::function<void()> GuideFocus;
    // Focused after a row is appended or deleted.
    platform::ui::GridColumn* FirstColumn = nullptr;
    bool ReadOnly = true;

    // Dataset events leave the totals alone while held (showing, hiding,
    // refiltering, deleting, writing values).
    struct Hold {
        explicit Hold(RowEditor& e) : editor(e) { ++editor.m_suppress; }
        ~Hold() { --editor.m_suppress; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        RowEditor& editor;
    };
    bool Suppressed() const { return m_suppress > 0; }
    // The dialog shows (events on, previous values of the focused row) or
    // hides (events off).
    void Shown();
    void Hidden() { m_suppress = 1; }
    const Previous& PreviousValues() const { return m_previous; }
    void TakePrevious() { m_previous.Take(m_rows); }

    // handler runs (held) when the grid writes the field; fields are made
    // anew with every packet, so the dialog attaches them at each show.
    void OnChange(const char* field, std::function<void()> handler);
    // Focuses the column and throws the message.
    [[noreturn]] void Refuse(platform::ui::GridColumn* column, const QString& message);
    // A blank appended row is dropped, any other pending row posted; false:
    // the post was refused (the message was reported).
    bool PostPending();
    // Settles the pending row and appends one (ItNum, RowID: the rows + 1).
    void Append();
    // The focused row goes, its previous amounts off the totals, the rows
    // after it renumbered; the cursor stays at its position; the last row
    // leaves an empty one.
    void DeleteFocused();
    // The rows (all of them) replace target's.
    void CopyBack(ClientDataSet* target);
    // "确认": read only, the dialog closes with Cancel; else the pending row
    // is settled, check answers the failure (shown as a warning, the dialog
    // stays open) or nothing, and copyBack runs before the dialog closes
    // with OK. true when the dialog closed.
    bool Confirm(const std::function<QString()>& check, const std::function<void()>& copyBack);
    // Runs the dialog's GuideFocus unless it is already running.
    void Guide();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The down-arrow key on the last row appends; true when it was taken.
    bool DownKey(const QEvent& event);

    QDialog& m_dialog;
    ClientDataSet& m_rows;
    platform::ui::GridView& m_view;
    Previous m_previous;
    int m_suppress = 1;   // hidden
    int m_newRowNumber = 0;
    bool m_guiding = false;
};

// Digits of base amounts (CURDIGIT).
int BaseDigits();
// The currency is the session's base currency.
bool IsBaseCurrency(const QString& currCode);

} // namespace FinVoucherFlowRows
