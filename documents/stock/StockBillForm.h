#pragma once
// TStockBillForm: what the entry forms of the stock bills share, on the
// bill entry form: the toolbar buttons, the two header columns with the
// spacer between them, the date editor that writes through the module's
// date validation, the numbering editors, the line display mode selector,
// the tabs "内容" (the line grid, whole rows, the rest to a filler) and
// "汇总" (the same columns, read only), the grid cells' hand-over to the
// module's handlers, the line focus rule and the warehouse list.
//
// A derived form builds its own header editors into plLeft and plRight and
// names its line columns; it owns a module derived from TInvEntryDM.

#include "documents/entry/BillEntryForm.h"

#include <functional>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QLayout;
class QLabel;
class QTabWidget;
class QVBoxLayout;
class TInvEntryDM;
class TQXSpeedButton;

namespace platform {
class Field;
}
namespace platform::ui {
class CheckBox;
class DateEdit;
class Grid;
class GridColumn;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

class TStockBillForm : public TBillEntryForm {
    Q_OBJECT
public:
    // The status text when entering the line grid sends the focus back to
    // an empty header editor.
    static QString HeaderFirstText() { return QStringLiteral("请先填写表头的必填项目，再输入单据行。"); }
    explicit TStockBillForm(QWidget* parent = nullptr);
    ~TStockBillForm() override;

    TInvEntryDM& StockDM() const;

    // A column of the line grid.
    struct LineColumn {
        const char* field;
        const char16_t* caption;   // empty: the field's own or the set's caption
        int width;
    };

    // The line layout, then the summary grid shows the same columns.
    void BuildItemColumns() override;
    // The line display mode (the layout of the line grid, a row of the
    // module's cdsItShow): the selector shows it and the columns follow.
    void SetLineDisplayMode(int mode);
    // A click on "手工编号".
    void HandNumberClicked();
    // "仓库出库"/"仓库出仓"/"仓库入库"/"仓库入仓": the bills of the header's plant and the shown warehouse.
    void ListForWarehouse();
    // "部门出库"/"部门入库": the bills of the department the editor shows
    // ("需要选择部门！" without one; "DeptID = 0" for an entry without id).
    void ListForDepartmentOf(platform::ui::LookupComboBox* dept);
    // The cost boxes of a bill (zero cost and one other): the price and
    // amount columns are shown only while neither box's field is set.
    void ShowPricesUnlessCosted(platform::ui::CheckBox* first, platform::ui::CheckBox* second);
    // A click on one of the two exclusive cost boxes: checking it clears
    // the other (not while loading or during the pair's own write); then
    // the price columns follow. draftOnly: only on an editable draft.
    void CostBoxClicked(platform::ui::CheckBox* box, platform::ui::CheckBox* other, bool& clicking, bool draftOnly);
    // The form became the active window: the header moves to its left edge.
    void Activated();
    // The line grid's focused row changed: a row that is no line (ItNum not
    // positive) gives the focus back to the line focused before; a line
    // with a number but no item code focuses the item code column.
    void LineFocused();

    // ---- controls
    QWidget* plHeader = nullptr;
    QWidget* plLeft = nullptr;
    QWidget* plSpacer = nullptr;
    QWidget* plRight = nullptr;
    platform::ui::LookupComboBox* edFTCode = nullptr;
    platform::ui::LookupComboBox* edWH = nullptr;
    platform::ui::LookupComboBox* edCustos = nullptr;
    platform::ui::DateEdit* edDocDate = nullptr;
    QLabel* lbNumCa = nullptr;
    platform::ui::LookupComboBox* edNumCa = nullptr;
    platform::ui::TextEdit* edDocNum = nullptr;
    platform::ui::CheckBox* cbHandWrtten = nullptr;
    platform::ui::LookupComboBox* edItShowOnly = nullptr;
    QTabWidget* pcItems = nullptr;
    platform::ui::Grid* grdItem = nullptr;
    platform::ui::GridView* tvItem = nullptr;
    QLabel* lbFiller = nullptr;
    platform::ui::GridView* tvSum = nullptr;

protected:
    static constexpr int HeaderWidth = 847;
    static constexpr int HeaderColumnWidth = 400;

    // The end of a derived form's construction: the cells' handlers, the
    // line display mode 1, the numbering editors and the first control.
    void FinishSetup(bool withPrices, QWidget* firstControl);
    // plHeader with plLeft, plSpacer and plRight, each column a grid of
    // label and editor.
    void BuildHeaderPanels(QVBoxLayout* layout, QGridLayout*& left, QGridLayout*& right);
    // The shared header editors: plant, warehouse and keeper (with the
    // module's reactions), the date editor, the numbering editors (a
    // layout of number and "手工编号") and the display mode selector.
    void MakeCommonEditors();
    QHBoxLayout* NumberRow();
    // Rows of a header column: a label (made with the caption and name, or
    // the given one) and the editor or layout beside it, from row `first`;
    // answers the row after the last.
    struct HeaderRow {
        const char16_t* caption;
        const char* name;
        QWidget* editor;
        QLayout* layout = nullptr;
        QLabel* label = nullptr;
    };
    int AddHeaderRows(QWidget* panel, QGridLayout* grid, std::initializer_list<HeaderRow> rows, int first = 0);
    // The right header column of a bill without cost boxes: the date (its
    // caption), numbering, display mode, extra rows, ledger memo with the
    // voucher button, remark.
    void BuildRightColumn(QGridLayout* right, const char16_t* dateCaption, std::initializer_list<HeaderRow> extra,
                          platform::ui::TextEdit*& memo, TQXSpeedButton*& voucher, platform::ui::TextEdit*& remark);
    static void ChainTabOrder(std::initializer_list<QWidget*> widgets);
    // The department editor hands its department to the module's
    // DeptChanged (-1 for none).
    void FollowDepartment(platform::ui::LookupComboBox* dept);
    // "仓库调拨"/"仓库盘点": the bills of the header's plant and warehouse by
    // their codes ("需要选择仓库！" without a warehouse).
    void ListForWarehouseCodes();
    // The tabs with the line grid and the summary grid over the columns.
    void BuildLines(QVBoxLayout* layout, const std::vector<LineColumn>& columns);
    // The fields of read-only line columns, of the hidden ones and of those
    // with a button (the base: item code, units and properties).
    virtual bool ReadOnlyColumn(const QString& field) const = 0;
    virtual bool HiddenColumn(const QString& field) const;
    virtual bool ButtonColumn(const QString& field) const;
    // A line cell's button: item picker, unit pickers, property values.
    virtual void LineButtonClicked(const QString& field);
    // A derived form's own line cells (field to the module's handler),
    // hooked after the shared ones whenever the lines open; a field named
    // there replaces the shared handler.
    virtual std::vector<std::pair<const char*, CellHandler>> LineCells() { return {}; }
    // The lists of the shared editors (plant, warehouse, keeper, numbering,
    // display mode).
    void BindCommonLists();
    // A header text, trimmed; empty without a row or field.
    static QString Trimmed(const platform::ClientDataSet& ds, const char* field);
    // The grid cells' handlers on the line fields (again whenever cdsItem
    // opens): item code, quantities, pack rate, properties, factors and,
    // with prices, Price and ItTotal with the batch dates.
    void HookLineFields(bool withPrices);
    // Number editor read-only unless a hand-written number is entered on a
    // new bill; numbering category hidden for a hand-written number.
    void UpdateNumbering();
    // The number formats of the quantity columns (QuantitiesFormat) and of
    // the amount and price columns (CurFormat), in the line and summary grids.
    void FormatQuantityColumns(std::initializer_list<const char*> fields);
    void FormatCurrencyColumns(std::initializer_list<const char*> fields);
    // A header check before a save: when `empty`, the editor gets the
    // focus and the text is shown as an information box. RunHeaderChecks
    // runs them in order and answers false at the first failing one.
    struct HeaderCheck {
        bool empty;
        QWidget* editor;
        QString text;
    };
    static bool RunHeaderChecks(std::initializer_list<HeaderCheck> checks);
    // The ledger memo editor with the voucher button "凭证" after it (the
    // button shows the module's voucher), in one row of panel.
    QHBoxLayout* MemoRow(QWidget* panel, platform::ui::TextEdit*& memo, TQXSpeedButton*& button);
    // MemoRow's voucher button shown while the bill has a voucher (JrnlID
    // above 0).
    void ShowVoucherButton(TQXSpeedButton* button);
    // Entering the line grid: the first empty of the editors, with
    // HeaderFirstText in the status bar.
    virtual bool FocusEmptyHeader() = 0;
    bool FocusFirstEmpty(const std::vector<std::pair<QString, QWidget*>>& editors);

    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormatColumns(std::initializer_list<const char*> fields, const QString& format);
    bool m_dateWriting = false;
    bool m_lineFocusing = false;
    int m_lineRecNo = 0;   // the line focused last (its record number)
};
