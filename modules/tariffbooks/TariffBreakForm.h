#pragma once
// TTariffBreakForm: the quantity-break editor of one line ("定义"): the
// breaks of the line's item in a working copy, with ItNum, MinQty, SalPrice
// (or the base price), DiscRat, Price, TaxPrice and FreeTxt. Rows are added
// and deleted with the navigator; "确认" chains the rows (ItNum and MaxQty in
// ascending MinQty, the line's MaxQty and SubDisc) and hands the copy back
// to the list's break dataset, "取消" drops it. Browse mode (view-only
// users) allows no change.
//
// BreakKind names the three editors' differences: the price list's
// (TPriceListSubMForm), the discount's (TPriceDiscSubMForm) and the base
// price editor's (which saves itself, TPriceBaseListMForm).

#include "framework/QXDialogForms.h"
#include "platform/data/ClientDataSet.h"

class QLabel;
class TQXBitBtn;
namespace platform::ui {
class Grid;
class GridView;
} // namespace platform::ui

// The session's display formats on a pricing grid: price columns in the
// currency format; with quantities the quantity columns (MinQty, MaxQty)
// in the quantity format; with percents the discount percent (DiscRat) in
// the percent format (a factor keeps its plain digits). Formats left empty
// by the session leave the column as it is.
void FormatTariffColumns(platform::ui::GridView* view, bool quantities, bool percents);

struct BreakKind {
    QString heading;
    QString entityClass;        // PLItemSub / DiscItemSub
    QString keyField;           // PLItem / DiscItem
    QString zeroQtyText;
    bool salPriceFromLinePrice = true;   // a new row's SalPrice: line Price (else line SalPrice)
    bool percentFromLine = false;        // a new row's DiscRat: the line's (else 0)
    bool emptyPercentFromHeader = false; // an empty percent: the header's DiscRat (else 0)
    QString basePriceField = QStringLiteral("SalPrice");   // the base a row is priced from
    bool formatsAll = true;     // quantity and percent formats besides the prices'

    static const BreakKind& PriceList();
    static const BreakKind& Discount();
    static const BreakKind& BasePrice();
};

class TTariffBreakForm : public TChildDialogForm {
    Q_OBJECT
public:
    TTariffBreakForm(const BreakKind& kind, QWidget* parent = nullptr);

    // The editor on the list's header, line and break datasets; browse
    // for a view-only user.
    void Setup(platform::ClientDataSet& header, platform::ClientDataSet& line, platform::ClientDataSet& breaks,
               bool browse);
    // A cursor on the list's breaks filtered to the line's item, ordered
    // by ItNum.
    platform::ClientDataSet cdsSubItem{QStringLiteral("cdsSubItem")};

    // ---- the editor's steps (public for the form's cells and the tests)
    void AddBreak();
    void DeleteBreak();
    void MinQtyEntered(platform::Variant& value, QString& errorText, bool& error);
    void PercentEntered(platform::Variant& value, QString& errorText, bool& error);
    void PriceEntered(platform::Variant& value, QString& errorText, bool& error);
    // "确认": false (the row focused) when two breaks share a quantity.
    bool Confirm();
    void Discard();
    // The OK button's step: Confirm (the base price editor saves too).
    virtual bool Accept() { return Confirm(); }
    // The rows of the line's item, in ItNum order.
    QList<int> Rows();

    QLabel* lbHeading = nullptr;
    platform::ui::Grid* grdItem = nullptr;
    platform::ui::GridView* tvItem = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    TQXBitBtn* btnAdd = nullptr;
    TQXBitBtn* btnDelete = nullptr;

protected:
    void HookCells();
    void Renumber();

    const BreakKind& m_kind;
    platform::ClientDataSet* m_header = nullptr;
    platform::ClientDataSet* m_line = nullptr;
    platform::ClientDataSet* m_breaks = nullptr;
    int m_partID = 0;
    bool m_browse = false;
    platform::DataSetSnapshot m_before;
};

class TPriceListSubMForm : public TTariffBreakForm {
    Q_OBJECT
public:
    explicit TPriceListSubMForm(QWidget* parent = nullptr) : TTariffBreakForm(BreakKind::PriceList(), parent) {}
};

class TPriceDiscSubMForm : public TTariffBreakForm {
    Q_OBJECT
public:
    explicit TPriceDiscSubMForm(QWidget* parent = nullptr) : TTariffBreakForm(BreakKind::Discount(), parent) {}
};
