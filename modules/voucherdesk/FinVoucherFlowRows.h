#pragma once
// What the two cash-flow assignment dialogs share: the item lists of check
// class 0 (main and supplementary items), the choice of an item, the
// amounts of an assignment row (each follows the other through the row's
// rate), the previous values of the focused row and the gapless numbering
// of the rows. The voucher dialog (TFinVoucherFlowMForm) and the line
// dialog (TFinVoucherRowFlowMForm) run their own rules on top of these.
//
// Amounts are read as exact decimals (partlines::Exact) and written rounded
// once, half away from zero: base amounts to CURDIGIT, foreign amounts to
// the row's DeciDigit.

#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"

#include <QString>
#include <vector>

class QWidget;
class TQXBitBtn;
class TQXCustomForm;

namespace platform::ui {
class GridColumn;
}


namespace flowrows {

using platform::ClientDataSet;
using platform::Decimal;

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

// ---- the dialogs' controls
// A lookup column over list (key field, shown field).
void UseList(platform::ui::GridColumn& column, ClientDataSet* list, const QString& key, const QString& shown);
// A lookup column over one of the shell's lists ("DocCur"); the key is
// shown when the session has no such list.
void UseShellList(platform::ui::GridColumn& column, const QString& listName, const QString& key, const QString& shown);
TQXBitBtn* Button(QWidget* parent, const QString& caption, const QString& name);
// The dialog width wide (never wider than the screen), centred
// horizontally on the screen.
void PlaceCentred(QWidget& dialog, int width);
// The foreign amounts of field are shown with the row's FormatStr.
void FormatForeignAmounts(TQXCustomForm& form, ClientDataSet& rows, const char* field);

// Digits of base amounts (CURDIGIT).
int BaseDigits();
// The currency is the session's base currency.
bool IsBaseCurrency(const QString& currCode);

} // namespace flowrows
