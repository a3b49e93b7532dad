#pragma once
// TInvLineListForm: what the lists of stock movements share (the movement
// journal TInvDetailsBForm on QX_INVDetailsList, the receipt and issue
// details TInvCollectDetailsBForm and the price entry TInvEnterPriceMForm
// on QX_InvCollectDetails): the toolbar with btnShow (the row's document)
// and the row buttons, the condition row with the value box, the class
// tree, the warehouse-stock button and the date range (TDateifFrame,
// preset list "M", the current month), the grid with the footer of the
// line columns it has (sums of the quantities and amounts, averages of the
// prices) and, for the line lists, the bottom panel QXPanel1 with ckRed
// "红字单据用红色显示" (reversing documents 3307, 3304, 2203, 8107, 8104, 2303 in
// red, repainted without reload). A load does nothing without both dates;
// the date condition is the kind's date field from the begin to the end
// day inclusive, then the form's own condition (LineCondition). The
// journal loads as soon as it is prepared; the line lists open empty with
// the no-data hint.

#include "modules/querykit/QueryBrowseForm.h"
#include "modules/querykit/QueryTexts.h"
#include "platform/ui/GridColumns.h"

#include <span>

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;
class QToolButton;
class TDateifFrame;

namespace stockkit {
class StockBrowse;
}

class TInvLineListForm : public TQueryBrowseForm {
    Q_OBJECT
public:
    // What a list names of its own.
    struct Kind {
        const char* name;
        const char* caption;
        int objType;
        const char* provider;
        const char* showCaption;   // btnShow
        const char* valueLabel;
        const char* dateField;
        bool withTop;
        bool lineList;             // bottom panel with ckRed; opens empty
        std::span<const platform::ui::ColumnSpec> columns;
        std::span<const querykit::ValueTerm> valueTerms;
    };
    explicit TInvLineListForm(const Kind& kind);
    ~TInvLineListForm() override;

    // The field's range of the frame's days (the end day whole).
    static QString DateCondition(const QString& field, const QDate& begin, const QDate& end);

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void UpdateState() override;

    void ValueValidated();

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* grdData = nullptr;
    QLineEdit* edValue = nullptr;
    QSpinBox* edTop = nullptr;
    QToolButton* btnShow = nullptr;
    QCheckBox* ckRed = nullptr;
    QWidget* QXPanel1 = nullptr;
    QHBoxLayout* bottomLine = nullptr;
    TDateifFrame* DateFrame = nullptr;
    stockkit::StockBrowse* browse = nullptr;

protected:
    // The form's condition after the dates (" AND …" or empty).
    virtual QString LineCondition() const = 0;
    // The no-data hint's text.
    virtual QString NoDataText() const = 0;
    bool m_prepared = false;

private:
    Kind m_kind;
};
