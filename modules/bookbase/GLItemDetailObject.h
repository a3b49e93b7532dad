#pragma once
// The detail object ("明细对象") of the check-item books: the second
// dimension beside the item type that decides how a book groups its rows,
// and what the detailed ledger and the balance table derive from it alike.
//
// The three views (ItemType I, DetailType D of the condition record):
// - Account:   D = "A"            rows item × account, grouped by item;
// - Same:      D = I              rows account × item, grouped by account;
// - Statistic: D neither "A" nor I: I becomes the statistic item (the Stat
//   columns), D the detail item (the Item columns); accounts summed away.
//
// What the helpers give both books:
// - the view of a record and its tests (IsStatisticView), the tree-shaped
//   detail types whose depth the level chooser sets (IsTreeDetailType), the
//   class part of a type (DetailAcctTypeOf), whether the level button shows;
// - the reset of the Detail* fields when the detail object changes;
// - the table caption of a query (the book's word: "明细账", "余额表");
// - the column rule of the item books' grids (ColumnRule / ApplyColumns):
//   statistic band, item band caption, StatCode/ItemCode hidden for the
//   "SYS:" types whose codes mean nothing to the user (all but SYS:PM,
//   SYS:PC and SYS:CI), the columns the "hide detail" option keeps, the
//   foreign-currency columns and the order of the three key bands. A book
//   describes its grid in an ItemGrid (the bands and columns the rule
//   touches); the rule is a pure function of the conditions (PlanColumns)
//   applied to that description in one grid update.

#include <QList>
#include <QString>
#include <QStringList>

namespace bookbase {
class BookGrid;
}

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class BandedGridView;
class GridBand;
class GridColumn;
} // namespace platform::ui

namespace bookbase {

enum class DetailView { Account, Same, Statistic };

DetailView ViewOf(const QString& itemType, const QString& detailType);
// The view of the record's current ItemType and DetailType.
DetailView ViewOf(const platform::ClientDataSet& where);
// DetailType neither "A" nor ItemType.
bool IsStatisticView(const platform::ClientDataSet& where);
bool IsStatisticView(const QString& itemType, const QString& detailType);

// "LEVEL:…", "SYS:SQ", "SYS:CQ", "SYS:PM", "SYS:PC": types summed to a depth.
bool IsTreeDetailType(const QString& type);
// The class part of a type: the text after "LEVEL:", "DEF:" or "SYS:", else
// the whole type.
QString DetailAcctTypeOf(const QString& type);
// A "SYS:" type other than SYS:PM, SYS:PC and SYS:CI: its code column hides.
bool HidesCode(const QString& type);
// The level button / level panel beside the detail object: the detail type
// differs from the item type and is tree-shaped.
bool ShowsDetailLevels(const QString& itemType, const QString& detailType);

// The detail object changed: DetailID, DetailCode, DetailLevelCode,
// DetailFTCode, DetailProject emptied, DetailDesc "全部", DetailAcctType :=
// DetailAcctTypeOf(DetailType). The record is put into edit and left there
// (the caller posts). Fields the record lacks are skipped.
void ResetDetailFields(platform::ClientDataSet& where);

// The table caption of a query: statistic view detailText + itemText +
// word; detail object "A" itemText + word; detail object = item type
// itemText + "科目" + word.
QString TableCaptionOf(DetailView view, const QString& itemText, const QString& detailText, const QString& word);

// ---- the column rule

// What the rule reads.
struct ColumnInputs {
    QString itemType;
    QString detailType;
    QString itemTypeText;    // the text of the frame's item type chooser
    QString detailTypeText;  // the text of the detail object chooser
    bool hideDetail = false;
    bool foreign = false;    // CurrCode neither "ALLCUR" nor the system currency
};

// What the rule decides.
struct ColumnPlan {
    bool statBand = false, statCode = false, statName = false;
    bool acctBand = false, acctCode = false, acctName = false;
    bool itemBand = false, itemCode = false, itemName = false;
    QString statCaption;     // the item type's text
    QString itemCaption;     // the detail object's text, the item type's with "A"
    bool foreign = false;
    bool itemBandBeforeAccount = false;   // detail object "A"
};

ColumnPlan PlanColumns(const ColumnInputs& in);

// The inputs of the record's ItemType, DetailType and CurrCode (foreign:
// neither empty, "ALLCUR" nor systemCurrency), with the texts and the
// hide option as the book shows them.
ColumnInputs ColumnInputsOf(const platform::ClientDataSet& where, const QString& itemTypeText,
                            const QString& detailTypeText, bool hideDetail, const QString& systemCurrency);

// The grid of a book as the rule sees it. Any member may be null (a book
// without it). acctName is the column that names the account (AcctName, or
// FullName in a book that shows the full name instead).
struct ItemGrid {
    platform::ui::BandedGridView* view = nullptr;
    platform::ui::GridBand* statBand = nullptr;
    platform::ui::GridBand* acctBand = nullptr;
    platform::ui::GridBand* itemBand = nullptr;
    platform::ui::GridColumn* statCode = nullptr;
    platform::ui::GridColumn* statName = nullptr;
    platform::ui::GridColumn* acctCode = nullptr;
    platform::ui::GridColumn* acctName = nullptr;
    platform::ui::GridColumn* itemCode = nullptr;
    platform::ui::GridColumn* itemName = nullptr;
    // Shown for a foreign currency, hidden otherwise.
    QList<platform::ui::GridColumn*> foreignColumns;
    // Hidden for a foreign currency, shown otherwise (the balance table;
    // the detailed ledger keeps its base columns and leaves this empty).
    QList<platform::ui::GridColumn*> baseColumns;
};

// Applies a plan to a grid: every change inside one update of the view,
// begun at the first change (updates nest: a caller may hold one around
// its own changes). The three key bands keep the positions they
// take together and are ordered statistic band, then account and item
// band, or item and account band with detail object "A". Returns whether
// anything changed.
bool ApplyColumns(const ItemGrid& grid, const ColumnPlan& plan);

// The ItemGrid of a book's grid: the key bands by number, the columns
// StatCode, StatName, AcctCode, acctNameField, ItemCode, ItemName and the
// foreign and base columns by field name.
struct ItemGridBands {
    int stat = 0;
    int acct = 0;
    int item = 0;
};
ItemGrid ItemGridOf(const bookbase::BookGrid& grid, const ItemGridBands& bands, const QString& acctNameField,
                    const QStringList& foreignFields, const QStringList& baseFields = {});

} // namespace bookbase
