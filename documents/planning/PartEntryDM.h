#pragma once
// TPartEntryDM: the data module of planning bills (the purchase
// requisition, the master production schedule), on the item bill base.
// What it adds:
// - a line filled from an item by the multi-select item picker, by an item
//   id or by a typed item code, each within an extra condition the derived
//   bill passes (the master schedule's "IsMake = 1");
// - the item's attributes, units and pack rate into the line
//   (ItemChanged): PackUMRate is the server's conversion of one pack unit
//   into the line unit, rounded to the session's quantity decimals; a
//   result not above 0 stores 1;
// - the line supplier, customer and employee (salesperson), each by key,
//   by typed code and by picker;
// - three line-amount hooks (RecalcLine, AddLineTotal, SubtractLineTotal)
//   that keep a header total: empty here, a derived bill fills them.
// From TItemBillDM: the header supplier and customer refused while lines
// exist, the line checks (with the required item properties), the posting
// hand-over of an approved bill, and no cancel, restore or close (close is
// never allowed). A planning bill writes no stock movement record.

#include "documents/entry/ItemBillDM.h"

#include <QString>

class TSelPartForm;
class TSelEmployeeForm;

class TPartEntryDM : public TItemBillDM {
public:
    TPartEntryDM(QObject* owner, int objType);
    ~TPartEntryDM() override;

    // ---- line-amount hooks (the base's amounts stay out of planning bills)
    virtual void RecalcLine() {}
    void CalcLineAmounts() override { RecalcLine(); }
    void AddLineTotal() override {}
    void SubtractLineTotal() override {}

    // The edit guard of the base (CanEditLines).
    virtual bool CheckEditable() { return CanEditLines(); }

    // ---- items
    // The multi-select item picker (TSelPartForm) within the extra
    // condition; a search text is preset with the item search condition
    // (code begins with it, description contains it, bar code, search key
    // or SWWData equal it). The chosen rows fill lines in selection order
    // (TakeItems); answers the first chosen item's code, empty when nothing
    // was chosen.
    QString FindItems(const QString& searchText, const QString& condition = QString());
    // With the edit guard: the item (within the condition) into the
    // current line.
    virtual void PickItemById(int partID, const QString& condition = QString());
    // A typed item code (with the edit guard, not while loading, and only
    // when it differs from the line's code): empty clears the line (its
    // amount leaves the total first); one match of the quick look-up is
    // taken; none clears the line and is refused ("输入<item word>编码无效。");
    // two open the picker with the text and the value becomes the first
    // chosen code.
    virtual void PartCodeEntered(platform::Variant& value, QString& errorText, bool& error,
                                 const QString& condition = QString());
    // The look-up and picker of a typed code (PartCodeEntered): the plan
    // items of the condition here; a derived bill may list other items
    // (the requisition: the purchasable items of its plant).
    virtual void FindTypedItems(const QString& text, const QString& condition) { FindPlanItems(text, condition); }
    virtual QString PickTypedItems(const QString& text, const QString& condition) { return FindItems(text, condition); }
    // The item row of cdsPublic into the line (the base's line fill).
    void FillLineFromItem() { TakeItemIntoLine(); }
    // The item's attributes, units and pack rate (see above); nothing for a
    // line without PartID. Ends with ClearLineFollowUpQty.
    void ItemChanged() override;

    // ---- line partners: by key (with the edit guard, whatever lines
    // exist), typed code (empty clears; one match taken; none refused
    // "输入供应商代码错误。", "输入客户代码错误。", "输入职员代码错误。"; two open the
    // picker with the text) and picker (OK: by key).
    virtual void LineSupplierChosen(int supplierID);
    virtual void LineCustomerChosen(int customerID);
    virtual void LineEmployeeChosen(int empID);
    virtual void LineSuppCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    virtual void LineCustCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    virtual void LineEmpCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    void PickLineSupplier(const QString& mode, const QString& searchText, bool clearOpen);
    void PickLineCustomer(const QString& mode, const QString& searchText, bool clearOpen);
    void PickEmployee(const QString& searchText);

    TSelPartForm* ItemPicker();
    TSelEmployeeForm* EmployeePicker();

protected:
    // A line partner: the line's fields and the row's.
    struct LineSide;
    static const LineSide& LineSupplierSide();
    static const LineSide& LineCustomerSide();
    static const LineSide& LineEmployeeSide();
    void LinePartnerChosen(const LineSide& side, int id);
    void LinePartnerCodeEntered(const LineSide& side, platform::Variant& value, QString& errorText, bool& error);
    void PickLinePartner(const LineSide& side, const QString& mode, const QString& searchText, bool clearOpen);
    void TakeLinePartner(const LineSide& side);

    TSelPartForm* m_itemPicker = nullptr;
    TSelEmployeeForm* m_employeePicker = nullptr;
};
