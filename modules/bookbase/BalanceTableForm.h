#pragma once
// TBalanceTableForm: what the balance tables share (the account balance
// table, the trial balance, the account summary and the account daily
// report). Each table is a TGLBookForm whose result is one session table of
// account rows, one row per account type ("-" + type, AcctID = -type) and a
// total row (AcctID 0), read back through its provider with the account
// attributes (AcctCode, AcctName, FullName, Levels, IsNode, AcctDC,
// FormatStr, UMName, ...). Type and total rows have no AcctCode.
//
// A table describes its differences in a TableTraits (set in its
// constructor) and names its own steps; the base gives:
// - the grid built from the table's bands and columns (BuildGrid), Column()
//   and BandOf() by field;
// - the client naming pass (AfterLoadData): the total row "合计", the type
//   rows named after cdsAcctType (a copy of the shell's CDS_Accttype taken at
//   creation; a type missing from it keeps its number as name), the account
//   rows named and indented after the start level (AccountNames, the rules
//   of a table in its Naming()); optional deletion of the type rows and of a
//   lone total row; then the table's own AfterNamingPass;
// - the display texts: "借"/"贷"/"平" for the direction columns, the
//   quantities in the system quantity format (optionally followed by the
//   row's UMName), the foreign amounts and prices in the row's FormatStr;
// - the row colours (total olive, type rows and inner accounts in navy
//   lightened by level) and the underlined balances on the side opposite to
//   the account's normal side;
// - UpdateFCColumns (which foreign columns, and whether the captions turn
//   into base-currency captions), ApplyQtyBands (which bands and columns go
//   with the quantities, which band captions change), the year columns
//   (ckYearSum) and the name columns (ckFullName) where a table has them;
// - "明细账" (btnShow, or a double click while it is enabled): the detailed
//   ledger F062 opened with "O:GL" and the conditions of the last load, the
//   row's account as BeginAcctID; UpdateState enables it on an account row
//   when the begin period is not before the GL start period;
// - the drop of the result table when the form closes.

#include "ledger/BalanceBatches.h"
#include "ledger/BookBatch.h"
#include "modules/bookbase/GLBookForm.h"
#include "modules/bookbase/LedgerSession.h"
#include "modules/glqueryframes/GLFrameConditions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TQXSpeedButton;

namespace platform {
class Field;
}
namespace platform::ui {
class CheckBox;
class GridBand;
class GridColumn;
class GridStyle;
} // namespace platform::ui

class TBalanceTableForm : public TGLBookForm {
    Q_OBJECT
public:
    // ---- the table's differences --------------------------------------------------

    // A grid column: field, caption, width, shown at first.
    struct ColumnDef {
        QString field;
        QString caption;
        int width = 90;
        bool visible = true;
    };
    // A band of the grid with its columns, in order.
    struct BandDef {
        QString caption;
        bool fixedLeft = false;
        bool visible = true;
        QList<ColumnDef> columns;
    };
    // A foreign-currency column, shown for a foreign currency when its base
    // column (empty: none) is visible.
    struct ForeignColumn {
        QString field;
        QString shownWith;
    };
    // A caption that depends on a state: `plain` without it, `other` with it
    // (UpdateFCColumns: a column's caption, other = foreign currency;
    // ApplyQtyBands: the caption of the band of `field`, other = quantities
    // shown).
    struct CaptionSwap {
        QString field;
        QString plain;
        QString other;
    };
    // The quantity bands: shown and hidden together with QtyShown().
    struct QtyBands {
        QString triggerField;       // the band of this field tells whether the quantities show
        QStringList bandFields;     // bands (by one of their fields) shown with the quantities
        QStringList yearBandFields; // bands shown with the quantities only while ckYearSum is checked
        QStringList columns;        // columns shown with the quantities
        QList<CaptionSwap> bandCaptions;
    };
    // Where an account above the start level (n < 1) stands in the naming
    // pass.
    enum class AboveStart {
        IndentOne,        // one indentation unit, code in front unless the name holds it
        Keep,             // FullName unchanged
        CodeUnlessInName, // FullName, code in front unless AcctName holds it
    };
    // The row colours of a table.
    enum class RowColours {
        TotalAndTypeRows, // total olive, type rows navy + 15, inner accounts navy by level
        LevelZeroOlive,   // inner rows (IsNode false) with Levels <= 0 olive, others navy by level
    };
    struct TableTraits {
        int objType = 0;
        QString caption;
        QString provider;           // the list provider (QX_FINAcctBalance, ...)
        QString dropResultText;     // the batch that drops the result table when the form closes
        QList<BandDef> bands;
        QList<ForeignColumn> foreignColumns;
        QList<CaptionSwap> currencyCaptions; // empty: UpdateFCColumns changes no caption
        QStringList directionColumns = {QStringLiteral("InitDC"), QStringLiteral("DC")};
        QStringList quantityColumns;
        bool quantityWithUnit = false;       // the formatted quantity followed by UMName
        QStringList formatStrColumns;        // foreign amounts and prices in the row's FormatStr
        // Amount columns underlined by their direction column against AcctDC.
        QList<QPair<QString, QString>> underlines = {
            {QStringLiteral("InitBalance"), QStringLiteral("InitDC")},
            {QStringLiteral("InitBalanceFC"), QStringLiteral("InitDC")},
            {QStringLiteral("Balance"), QStringLiteral("DC")},
            {QStringLiteral("BalanceFC"), QStringLiteral("DC")},
        };
        QtyBands qtyBands;
        RowColours rowColours = RowColours::TotalAndTypeRows;
        AboveStart aboveStart = AboveStart::IndentOne;
        bool drillDown = true;               // "明细账" to F062
    };

    // The naming pass's rules for one load.
    struct Naming {
        int startLevel = 1;               // the level shown with one indentation unit
        bool detailOnly = false;          // OnlyIsNode: leaf accounts with their full names
        bool beginAccountChosen = false;  // BeginAcctID >= 1
        AboveStart aboveStart = AboveStart::IndentOne;
        bool dropTypeRows = false;        // type rows deleted (the summary's NotShowRoot)
        bool dropLoneTotal = false;       // a total row that is the only row is deleted
    };
    struct RowNames {
        QString acctName;
        QString fullName;
    };
    // The names an account row shows; C = code, the unit "　" (U+3000):
    // - detailOnly: AcctName := FullName, FullName := C + " - " + FullName
    //   unless FullName holds C;
    // - else n = levels + 1 - startLevel. n >= 1: prefix n units, base
    //   FullName (n = 1) or AcctName (n > 1), FullName := prefix + base, with
    //   C + " - " before base unless AcctName holds C. n < 1 after
    //   aboveStart (IndentOne applies only without a begin account; with one
    //   FullName stays).
    static RowNames AccountNames(const QString& code, const QString& acctName, const QString& fullName, int levels,
                                 const Naming& naming);
    // What the account balance table and the trial balance share in their
    // TableTraits (both read #TAcctBalance through QX_FINAcctBalance): the
    // provider, the drop of the result table, the ten foreign columns with
    // the base column each shows with, the quantity columns, and the
    // foreign amounts and prices shown in the row's FormatStr.
    static void AcctBalanceColumns(TableTraits& traits);
    // "借" for "D", "贷" for "C", else "平".
    static QString DirectionText(const QString& dc);
    // The list's fixed condition: the level rows (levelWhere) or the rows
    // without an account (type and total rows), those within the account
    // range when balanceRowWhere is not empty.
    static QString FixedRowWhere(const QString& levelWhere, const QString& balanceRowWhere);

    explicit TBalanceTableForm(QWidget* parent = nullptr);
    ~TBalanceTableForm() override;

    // ---- overrides
    // btnShow: rows, the current one an account (AcctID > 0), the
    // condition's BeginPeriodID not before the GL start period.
    void UpdateState() override;
    // The base's, then "BillSetup" enabled only in design mode.
    void UpdateShellActions() override;
    // The naming pass (header comment), then AfterNamingPass; the change
    // log merged and the first row focused.
    void AfterLoadData() override;
    // ckFullName follows the FullName column, ckYearSum the YearDebit
    // column of the restored layout; the year bands follow ckYearSum.
    void DataLoaded() override;

    // ---- the shared steps (public for the tables and tests)
    // Shows or hides the foreign columns after the condition's CurrCode
    // (foreign: neither "ALLCUR" nor the system currency) and swaps the
    // captions of TableTraits::currencyCaptions; with bracket set, begins a
    // grid update before the first change (the caller ends it). Returns
    // whether it changed the grid.
    bool UpdateFCColumns(bool bracket);
    // The quantity bands after QtyShown(), inside the wait cursor; a change
    // is bracketed and followed by the relayout.
    void ApplyQtyBands();
    // Whether the condition's CurrCode is a foreign currency.
    bool ForeignCurrency() const;
    // ckYearSum: the year bands and columns.
    void ApplyYearColumns();
    // ckFullName: FullName in place of AcctCode and AcctName, or the reverse.
    void ApplyFullName();
    // "明细账": F062 with "O:GL" and the focused row's account as BeginAcctID.
    void ShowDetailedLedger();
    // Whether the quantities are to show (ckShowQty by default; a table
    // whose box sits in its frame overrides it).
    virtual bool QtyShown() const;

    platform::ui::GridColumn* Column(const QString& field) const;
    platform::ui::GridBand* BandOf(const QString& field) const;
    const TableTraits& Traits() const { return m_traits; }

    // ---- state of the last load (the table's LoadData sets them)
    int StartLevel = 1;
    bool DetailOnly = false;
    bool BeginAccountChosen = false;
    // The frame in plNote (its type is the table's); deleted with the form.
    QWidget* Frame = nullptr;

    // ---- components
    platform::ClientDataSet* cdsAcctType = nullptr;
    TQXSpeedButton* btnShow = nullptr;           // made with the grid when the table drills down
    platform::ui::CheckBox* ckShowQty = nullptr; // made by AddQtyOption
    platform::ui::CheckBox* ckFullName = nullptr;
    platform::ui::CheckBox* ckYearSum = nullptr;

protected:
    // The query cycle of the account balance table and the trial balance
    // on their frame (both frames hand the same conditions), inside
    // RunGuardedLoad: the record posted and its periods resolved, then
    // `resolved` (the table's own step), the start level, CurrName from the
    // frame's conditions, the drop batch, the batches of `table`, the list
    // under the conditions' row and level texts (the start level one deeper
    // with a row filter), then `read`; the state update after it.
    template <class QueryFrame>
    void LoadBalance(QueryFrame& frame, BalanceBatches::Table table, const std::function<void()>& resolved = {},
                     const std::function<void()>& read = {})
    {
        RunGuardedLoad([&] {
            platform::ClientDataSet& where = *frame.cdsWhere;
            if (where.State() == platform::dsEdit || where.State() == platform::dsInsert)
                where.Post();
            frame.ResolvePeriods();
            if (resolved)
                resolved();
            const glqueryframes::FrameConditions conditions = frame.Conditions();
            ReadStartLevel(where, conditions.beginAccountLevels);
            where.Edit();
            where.FieldByName(QStringLiteral("CurrName")).SetAsString(conditions.currName);
            where.Post();
            where.MergeChangeLog();
            Batches().Run(BalanceBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
            BalanceBatches::RunBatch(Batches(), ledger::BalanceConditions(conditions.query, bookbase::LedgerSession()), table);
            if (!conditions.balanceRowWhere.isEmpty())
                ++StartLevel;
            LoadRows(FixedRowWhere(conditions.levelWhere, conditions.balanceRowWhere));
            if (read)
                read();
        });
        RunStateUpdate();
    }

    // The table's differences; call once in the constructor, before
    // BuildGrid.
    void SetTraits(const TableTraits& traits);
    // The table's bands and columns, the display texts, the cell styles
    // and btnShow.
    void BuildGrid();
    // Unbound option boxes of plCK, wired to their steps (clicks ignored
    // while Querying).
    platform::ui::CheckBox* AddUnboundOption(const QString& name, const QString& caption);
    platform::ui::CheckBox* AddQtyOption(const QString& caption);
    platform::ui::CheckBox* AddFullNameOption();
    platform::ui::CheckBox* AddYearOption();
    // The start level of a load: BeginLevels, or the begin account's level
    // in the chart (the conditions' beginAccountLevels) when higher;
    // DetailOnly := OnlyIsNode; BeginAccountChosen := BeginAcctID >= 1.
    void ReadStartLevel(const platform::ClientDataSet& where, int beginAccountLevels);
    // The naming rules of this load (by default from StartLevel, DetailOnly,
    // BeginAccountChosen and the table's aboveStart).
    virtual Naming NamingRules() const;
    // Runs after the naming pass, before the change log is merged.
    virtual void AfterNamingPass() {}
    // The font colour of a row (invalid: the grid's own).
    virtual QColor RowColour(int row) const;

    // The list read under fixedWhere and "ORDER BY AcctType, LevelCode"
    // (a body of RunGuardedLoad), then UpdateFCColumns with its bracket and
    // the relayout when it changed the grid.
    void LoadRows(const QString& fixedWhere);

    void GridDoubleClick() override;
    // Relayout and fit, after a change of columns.
    void RelayoutGrid();

private:
    void InstallDisplayTexts();
    platform::ui::GridStyle* CellStyle(int row, const platform::ui::GridColumn* column);
    QString SystemCurrency() const;

    TableTraits m_traits;
    QHash<QString, platform::ui::GridColumn*> m_columns;
    QList<platform::ui::GridBand*> m_bands;
    QHash<quint32, platform::ui::GridStyle*> m_styles;
};
