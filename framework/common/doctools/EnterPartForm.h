#pragma once
// Batch entry of document lines from a partner's item sources: one engine
// (TEnterPartForm), the customer twin for sales documents and the supplier
// twin for purchase documents, each naming its differences in a
// PartnerSide.
//
// The form lists the partner's sources (QX_BMListSalSource /
// QX_BMListPurSource) and lets the user type quantities directly, as pack
// quantities or through ten factors, change units, property values and
// descriptions and add rows; it writes nothing to the server. The caller
// sets the partner (SetFixedCondition) and its line grid
// (SetReferenceGridView), shows the form and on OK walks cdsData: rows
// whose Qty is not 0 become lines (every row with "导出全部存货"), their
// prices only with "导出价格".
//
// Quantities are exact decimals (the line rules of PartLineRules.h),
// rounded once to the session's quantity decimals, prices after a unit
// change to 6 decimals. A quotient whose
// divisor (the pack rate or a converted quantity) is 0 is 0, and the price
// after such a unit change is empty: nothing divides by zero. Unit
// conversions are the server's UnitConvert.

#include "framework/common/pickers/SelListForm.h"
#include "platform/core/Decimal.h"

#include <functional>
#include <memory>

class QCheckBox;
class TSelPartUnitForm;
class TPartLineRules;
class TSelTradePartForm;

class TEnterPartForm : public TSelListForm {
    Q_OBJECT
public:
    // Where the twins differ.
    struct PartnerSide {
        QString title;
        QString provider;        // the sources
        QString itemProvider;    // items with their trade units
        QString partnerField;    // CustomerID
        QString descField;       // CustPDesc
        QString descCaption;
        QString partNumCaption;
        QString priceCaption;
        QString totalField;      // CurrStock / QtyTotal
        QString totalCaption;
        QString unitPrefix;      // Sal: SalUM, SalUMName, SalPackUM, SalPackUMName
        QString emptyMessage;
        bool ignoreLoadError;    // a failing load leaves the rows there are
        bool quantitiesLast;     // the quantity and unit columns after the factors
        std::function<TSelTradePartForm*(QWidget* parent)> makeItemPicker;
    };

    TEnterPartForm(const PartnerSide& side, QWidget* parent = nullptr);
    ~TEnterPartForm() override;

    platform::ClientDataSet* cdsPublic = nullptr;
    TQXBitBtn* sbNew = nullptr;
    TQXBitBtn* btnInsert = nullptr;
    TQXBitBtn* sbDelete = nullptr;
    QCheckBox* ckStop = nullptr;
    QCheckBox* ckAll = nullptr;
    QCheckBox* ckPrice = nullptr;
    platform::Variant SelectedKey = platform::Variant::Null();

    // The factor rule (PartFactorCalCase, PartFactorCalValus of
    // CDS_SysInitInfo), read at creation.
    QString FactorCalCase;
    QString FactorCalValue;

    const PartnerSide& Side() const { return m_side; }

    // The partner whose sources the next showing lists.
    void SetFixedCondition(int partnerID);
    // The caller's line grid, whose item columns the list copies.
    void SetReferenceGridView(platform::ui::GridView* view) { TemplateView = view; }

    // Virtual operations, in slot order. The unit changes take the picked
    // unit and its name; they refuse what the row does not allow.
    virtual void ChangeUnit(const QString& unit, const QString& unitName);
    virtual void ChangePackUnit(const QString& packUnit, const QString& packUnitName);
    virtual void QtyChanged(const platform::Variant& value);
    virtual void PackQtyChanged(const platform::Variant& value);
    virtual void PackRateChanged(const platform::Variant& value);
    virtual void CalcQtyFromFactors();

    void SetupPartColumns() override;
    void LoadData(bool reload) override;

    // Appends ("新建") or inserts ("插入") a row with the new-row values.
    void NewRow(bool append);
    // Fills the current row from the current row of an item dataset.
    void FillFromItem(platform::ClientDataSet& item);
    // Item code: the picked item by id, or the first whose code begins
    // with the typed text; false when none was found (the row stays).
    bool TakeItem(int partID);
    bool TakeItemCode(const QString& codeStart);
    void PickItem();
    // Property N (0..9): the picker, or a typed code looked up.
    void PickPropValue(int n);
    void PropValueEntered(int n, const QString& text);
    // Before a row is posted: the item code and the partner's description.
    void CheckRow();
    // A factor typed into FactorN (empty clears it), then the quantity.
    void FactorEntered(int n, const platform::Variant& value);
    TSelPartUnitForm* GetUnitPicker();
    // "删除": asks, then deletes the focused row.
    void DeleteRow();
    // The unit pickers of the UMName and PackUMName buttons.
    void PickUnit(bool pack);
    // "批量输入": posts the row being edited, then as the picker base.
    void Choose() override;

protected:
    void EmptyList() override;
    void TakeRow() override;
    void showEvent(QShowEvent* event) override;

private:
    void HookFields();
    void EnsureEdit();
    void SetNumber(const QString& field, const platform::Decimal& value);
    void SetPackRates();

    PartnerSide m_side;
    std::unique_ptr<TPartLineRules> m_rules;
    std::unique_ptr<TSelTradePartForm> m_itemPicker;
    std::unique_ptr<TSelPartUnitForm> m_unitPicker;
};

class TEnterCustPartForm : public TEnterPartForm {
    Q_OBJECT
public:
    explicit TEnterCustPartForm(QWidget* parent = nullptr);
    static const PartnerSide& CustomerSide();
};

class TEnterSuppPartForm : public TEnterPartForm {
    Q_OBJECT
public:
    explicit TEnterSuppPartForm(QWidget* parent = nullptr);
    static const PartnerSide& SupplierSide();
};
