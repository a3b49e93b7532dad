#pragma once
// TPurReqokMForm: the sourcing confirmation of one requisition line
// (caption "采购需求货源确认"), opened by the sourcing browse. The buyer sets
// the supplier, the confirmed price (and total), the purchase date, the
// purchase office and the buyer; the quotations ("货源清单") and past
// purchase prices ("历史价格") of the item can be double-clicked into the
// line. "确认" checks supplier, purchase date, confirmed price, office and
// buyer in that order (the first missing one is refused, nothing is sent),
// then sends the line through QX_PURDocRequisitionList in one server
// transaction; the server finds the line by its old sourcing values, so a
// line another buyer confirmed meanwhile is refused ("数据已被使用，或其他用户
// 已修改数据。", the server's own text in design mode) and the dialog stays
// open. On success the browse's row takes the stored values.
//
// A read-only dialog (the opener's access level 0 or 3) changes nothing:
// double-clicks and the supplier button do nothing, "确认" only closes.

#include "framework/QXDialogForms.h"

class QCheckBox;
class QTabWidget;
class TQXBitBtn;
class TSelSupplierForm;

namespace platform::ui {
class CurrencyEdit;
class DateEdit;
class Grid;
class GridView;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

class TPurReqokMForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TPurReqokMForm(QWidget* parent = nullptr);
    ~TPurReqokMForm() override;

    // Set by the opener before each showing.
    QString RowID;
    platform::ClientDataSet* ListData = nullptr;
    void SetReadOnly(bool on);
    bool IsReadOnly() const { return m_readOnly; }

    // The showing: the line, its quotations and past prices.
    void LoadLine();
    void LoadSources();
    // The office changed: its buyers; outside the loading the first of them
    // (none: no buyer).
    void OfficeChanged();
    void SourceChosen();
    void HistoryChosen();
    void PickSupplier();
    // A typed supplier code ("输入供应商代码错误。" when none begins with it;
    // empty clears the supplier); raises when refused.
    void SuppCodeEntered(const QString& text);
    void PurPriceEntered(const QString& text);
    // "确认": raises the check's or the save's failure text.
    void Confirm();

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsSource = nullptr;
    platform::ClientDataSet* cdsHPrice = nullptr;
    platform::ClientDataSet* cdsBuyer = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;
    platform::ui::TextEdit* edSuppCode = nullptr;
    platform::ui::TextEdit* edSuppName = nullptr;
    platform::ui::CurrencyEdit* edPurPrice = nullptr;
    platform::ui::DateEdit* edPurDate = nullptr;
    platform::ui::LookupComboBox* edFTCode = nullptr;
    platform::ui::LookupComboBox* edPOCode = nullptr;
    platform::ui::LookupComboBox* edBuyer = nullptr;
    QCheckBox* cbShowAll = nullptr;
    QTabWidget* pcPages = nullptr;
    platform::ui::GridView* tvSource = nullptr;
    platform::ui::GridView* tvHPrice = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int PartID() const;
    void EnsureEdit();
    void Fail(QWidget* editor, const QString& text);
    void CopyIntoList();

    TSelSupplierForm* m_supplierPicker = nullptr;
    bool m_loading = false;
    bool m_readOnly = false;
};
