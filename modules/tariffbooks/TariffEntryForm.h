#pragma once
// TTariffEntryForm: the entry form of a price list or a discount on the
// bill entry form: a header of editors bound to cdsEntry (each tagged: 1
// stays editable on an approved list, -1 never), a toolbar and the line
// grid. The form's edit mode follows its module (0 base list, 1 view, 2
// approved, 3 draft); the grid is editable only with edit rights on a list
// other than 1. The twins (TPriceListMForm, TPriceDiscMForm) add their
// editors, columns and checks.

#include "documents/entry/BillEntryForm.h"

#include <vector>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class TQXSpeedButton;
class TTariffEntryDM;
class TTariffBreakForm;
class TSelTradePartForm;

namespace platform::ui {
class CheckBox;
class Grid;
class GridView;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

class TTariffEntryForm : public TBillEntryForm {
    Q_OBJECT
public:
    explicit TTariffEntryForm(QWidget* parent = nullptr);
    ~TTariffEntryForm() override;

    TTariffEntryDM& Engine() const;

    void PrepareModule(bool& canShow) override;
    void UpdateState() override;

    // "数量折扣...": the break editor of the current line (a line with an
    // item); browse-only for view-only users. Answers the dialog's result.
    int ShowBreaks();
    // The PartCode button: refused while the line's item has breaks, else
    // the sales item picker of the session's plant; the chosen item into
    // the line.
    void PickLineItem();
    // A finder on the lists of the header's scope: condition on the
    // header's field; without a value the editor is focused with the text.
    void ListForScope(const char* field, QWidget* editor, const QString& missing, bool numeric = false);

    platform::ui::Grid* grdItem = nullptr;
    platform::ui::GridView* tvItem = nullptr;
    TQXSpeedButton* sbSubDisc = nullptr;
    platform::ui::CheckBox* cbExpireTag = nullptr;

protected:
    struct LineColumn {
        const char* field;
        const char16_t* caption;
        int width;
        bool visible;
        bool readOnly;
    };
    // Layout helpers.
    QHBoxLayout* Toolbar();
    TQXSpeedButton* ToolButton(const char* name, const QString& caption, int width);
    platform::ui::TextEdit* HeaderText(const char* name, const char* field, int tag);
    platform::ui::LookupComboBox* HeaderLookup(const char* name, const char* field, int tag);
    QLabel* HeaderLabel(const QString& text);
    // The expired flag "失效" (tag 1): ticking or clearing it sets the expiry.
    platform::ui::CheckBox* MakeExpireTag();
    // A header cell: a caption and its editor (or a row of editors) in a
    // column pair of the header grid.
    struct HeaderCell {
        int row;
        int column;
        const char* caption;
        QWidget* editor;
        QLayout* editors = nullptr;
    };
    void PlaceHeader(std::initializer_list<HeaderCell> cells);
    // The required header fields in their order: the first blank one
    // focuses its editor, shows its text and answers false.
    struct Required {
        const char* field;
        QWidget* editor;
        const char* text;
    };
    bool CheckRequired(std::initializer_list<Required> fields);
    // Entering the line grid in an editable list: the first empty of the
    // twin's header fields takes the focus (no message); true when one did.
    bool FocusEmptyHeader();
    // The line cursor in an editable list: a numbered line without an
    // item focuses its item code; a row without a line number (the filler
    // below the entry row) sends the cursor back to the row it came from.
    void LineRowChanged();
    bool LineFocusSteers() const;
    virtual std::vector<std::pair<const char*, QWidget*>> GridEntryFields() const = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // An editor with its button at its right.
    static QHBoxLayout* WithButton(QWidget* editor, QWidget* button);
    // A "..." (or caption) button of the header.
    TQXSpeedButton* HeaderButton(const char* name, const QString& caption, int width);
    void BuildLines(const std::vector<LineColumn>& columns);
    // The twins' line grid: the line key (hidden), the base price column,
    // and the captions of the rate and price columns.
    void BuildTariffLines(const char* keyField, const LineColumn& basePrice, const char16_t* rateCaption,
                          const char16_t* priceCaption);
    static constexpr int EditorHeight = 22;
    // The cells' handlers and the break flag's text ("是" / "否").
    void HookLineFields();
    // The line cells' typed values to the module's handlers.
    void HookCells();
    // A break editor of the twin's kind.
    virtual TTariffBreakForm* MakeBreakEditor() = 0;
    // Runs an action; a failure is shown.
    void Run(const std::function<void()>& action);
    void ApplyFormats();

    QWidget* m_header = nullptr;
    QGridLayout* m_headerGrid = nullptr;
    QHBoxLayout* m_toolbar = nullptr;
    TTariffBreakForm* m_breakEditor = nullptr;
    TSelTradePartForm* m_itemPicker = nullptr;
    // Set while UpdateState runs (SetEditMode calls it again).
    bool m_stateUpdating = false;
    bool m_taxChanging = false;
    bool m_movingRow = false;
    // The record the line cursor last rested on (1-based), 0 none.
    int m_lastLine = 0;
};
