#pragma once
// TPriceHistoryForm: the recent prices of one item on either side of trade
// ("最近销售价格列表", "最近采购价格列表"): the newest 100 lines of the
// side's documents of a kind (the combo box edType, one text per kind)
// that name the item, drafts and lines in status "0" left out, of every
// partner or, with the side's "all partners" box unticked, of the
// document's partner only; newest first (DocDate Desc, ItNum). Each price
// shows in its document's currency format. Nothing is taken over into the
// document; the dialog keeps its kind and check box between showings.
//
// One engine with a side record (PriceHistorySide): the dialog's name and
// title, the kinds with their provider, the partner field of the
// condition, the check box and the columns. TSalPriceListForm and
// TPurPriceListForm are the two sides.

#include "framework/QXDialogForms.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class TQXBitBtn;

namespace platform::ui {
class Grid;
class GridView;
} // namespace platform::ui

struct PriceHistorySide {
    struct Kind {
        QString code;       // "SO", "SD", "PO", "PD"
        QString text;       // the combo box's text
        QString provider;   // the lines of that kind
    };
    struct Column {
        const char* field;
        QString caption;
        int width;
        QString format;     // a fixed display format; empty: none (Price: the row's)
        bool visible = true;
    };
    QString objectName;
    QString title;
    std::vector<Kind> kinds;          // the first is the kind of a new dialog
    QString partnerField;             // CustomerID / SupplierID
    QString allCaption;               // "全部客户价格" / "全部供应商价格"
    std::vector<Column> columns;
};

class TPriceHistoryForm : public TChildDialogForm {
    Q_OBJECT
public:
    TPriceHistoryForm(const PriceHistorySide& side, QWidget* parent);
    ~TPriceHistoryForm() override;

    // Set by the caller before each showing; the partner id stays from the
    // previous call when a document names none.
    int PartID = 0;
    int PartnerID = 0;
    QString Kind;
    void SetItem(const QString& code, const QString& description);

    const PriceHistorySide& Side() const { return m_side; }

    platform::ClientDataSet* cdsPrice = nullptr;
    QLabel* lbPartCode = nullptr;
    QLabel* lbPartDesc = nullptr;
    QComboBox* edType = nullptr;
    QCheckBox* cbAll = nullptr;
    platform::ui::Grid* grdItemPrice = nullptr;
    platform::ui::GridView* tvItemPrice = nullptr;
    TQXBitBtn* btnOk = nullptr;

    // The command the list opens with for the current kind and options.
    QString PriceCommand() const;
    void LoadPrices();
    void edTypePropertiesChange();
    void btnOkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const PriceHistorySide::Kind& KindOf(const QString& code) const;

    const PriceHistorySide& m_side;
    bool m_showing = false;
};
