#pragma once
// TInvEntryDM: the data module of stock bills, on the bill entry base. It
// adds what a bill that moves stock needs: a plant, a warehouse, a stock
// keeper and a department with its employee on the header (with the lists
// that follow them), the stock data of a line's item in the header's plant
// and warehouse, the filling of a line from a looked-up warehouse item
// (units converted by the server, a default price by PriceFor), the header
// supplier or customer guarded against change while lines exist (one engine
// for the twins), the inventory item picker, the validation of the lines
// with the item properties an item marks as required, and the hand-over of
// an approved bill to the shell's document posting. Cancelling and
// restoring do nothing; closing runs only with AllowClose.
//
// The line amounts and the document total are the base's
// (CalcLineAmounts, AddLineTotal, SubtractLineTotal, SumDocTotal): a line's
// amount leaves DocTotal before the line is cleared or replaced and comes
// back after it is filled, also when an item code is emptied; Validate ends
// with SumDocTotal, so DocTotal is the sum of the real lines' ItTotal.
//
// Every text that enters a list condition (plant, warehouse codes) goes in
// as a quoted literal with its quotes doubled (EntryData::Quoted).

#include "documents/entry/BillEntryDM.h"

#include <QList>
#include <QString>

class TSelInvPartForm;
class TSelSupplierForm;
class TSelCustomerForm;

class TInvEntryDM : public TBillEntryDM {
public:
    // The base constructor; a derived document names its providers (and,
    // for customer documents, QX_BMListCLinkMan for cdsLinkMan) afterwards.
    TInvEntryDM(QObject* owner, int objType);
    // Frees the item, customer and supplier pickers before the base goes.
    ~TInvEntryDM() override;

    // ---- virtual operations of the bill base that stock bills replace
    // The lines from the first: no rows "必须输入单据行！"; per row an empty
    // ItDesc, a zero Qty (negative passes), an empty UMName; then the
    // properties PartDefCheck marks as required (character i+1 "1" requires
    // DefProp<i>). The first failure goes to CheckErrorText and answers
    // false; success sets DocTotal to the sum of the lines (SumDocTotal).
    bool Validate() override;
    void LinesCleared() override {}
    // Fills the line's stock data, units and price from the looked-up
    // warehouse item (cdsPublic, QX_BMListWHMateriel); nothing for a line
    // without PartID.
    void ItemChanged() override;
    // Hands the header and the lines to IQXShell::PostDocument (mode 0);
    // nothing for an object type 3503 whose header MFtTag is false. Without
    // an installed engine the shell raises DocPosting::NotInstalledText.
    void PostToLedger() override;
    void CancelBill() override {}
    void RestoreBill() override {}
    // The base close, only when AllowClose is set.
    void CloseBill() override;

    // ---- operations stock bills add
    // Fills the current line from the looked-up item (cdsPublic's current
    // row): the blank row just after the real lines becomes a new line
    // (CommitNewLine); any other row first leaves the total and is cleared.
    virtual void TakeItemIntoLine();
    // Header SupplierID, SuppCode, SourceName (or CustomerID, CustCode,
    // SourceName) from the looked-up partner row.
    virtual void TakeSupplier();
    virtual void TakeCustomer();
    // Runs CanEditLines (which puts the header into edit state); the text
    // and the answer are not used.
    virtual void EnterEditState(const QString& text);
    // Reopens warehouses and departments of the plant; with a change
    // allowed the department is cleared, the warehouse becomes the plant's
    // first (or null) with its keepers, the keeper the first keeper's.
    virtual void PlantChanged(const QString& plant);
    // Reopens the warehouse's keepers; with a change allowed the header
    // takes the warehouse and the first keeper, and every real line takes
    // the header's plant and warehouse and the stock figures there.
    virtual void WarehouseChanged(const QString& warehouse);
    // Every real line looked up again in the header's plant and warehouse,
    // with units, prices and flags taken again (ItemChanged).
    virtual void RefillLines(const QString& text);
    // Employees of the department (-1 for none); with a change allowed the
    // header's EmpID and LinkManID become the first employee's, and
    // DeptCode, DeptName, SourceName the department's.
    virtual void DeptChanged(int deptID);
    // The header's partner; refused with an information message while the
    // bill has real lines ("修改供应商需要首先清除<item word>行。").
    virtual void SupplierChanged(int supplierID);
    virtual void CustomerChanged(int customerID);
    // Typed partner codes: equal to the header's code nothing, empty clears
    // the partner, one match is taken, none is refused ("输入供应商代码错误。"),
    // two open the picker with the text.
    virtual void SuppCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    virtual void CustCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    // The inventory item picker (empty plant or warehouse: the header's);
    // the chosen items go through TakePickedItems. firstCode is the first
    // chosen item's code, empty when nothing was chosen.
    virtual void PickItems(const QString& plant, const QString& warehouse, QString& firstCode,
                           const QString& searchText = QString());
    // A typed item code: equal nothing, empty clears the line (its amount
    // leaves the total first), one warehouse match is taken, none is
    // refused ("输入<item word>编码无效。"), two open the picker with the text.
    virtual void PartCodeEntered(platform::Variant& value, QString& errorText, bool& error);

    // The items chosen in the picker, in order: the first into the current
    // row, the others after the real lines; the cursor returns to the row
    // that was current. firstCode takes the first item's code. The wait,
    // the controls, the line position and LineEventGuard are restored also
    // on failure.
    void TakePickedItems(const QList<int>& partIDs, const QString& plant, const QString& warehouse,
                         QString& firstCode);

    // ---- lists
    // cdsWH and cdsDept: "WHERE FTCode = '<plant>'"; cdsCustos: the keepers
    // of one plant and warehouse; cdsEmp: "WHERE DeptID = <id>".
    void OpenPlantLists(const QString& plant);
    void OpenKeepers(const QString& plant, const QString& warehouse);
    void OpenDeptEmployees(int deptID);
    // cdsLinkMan on QX_BMListSLinkMan (QX_BMListCLinkMan) for the header's
    // SupplierID (CustomerID); closed when the header has none.
    void OpenSupplierContacts();
    void OpenCustomerContacts();

    // ---- pickers of partners, made on first use and kept
    // A non-empty mode goes to the picker's SetMode; clearOpen clears its
    // only-open box; a non-empty search text is preset with the partner
    // search condition. OK: the chosen partner through SupplierChanged
    // (CustomerChanged) and code the header's code then; cancel: code empty.
    void PickSupplier(const QString& mode, const QString& searchText, QString& code, bool clearOpen);
    void PickCustomer(const QString& mode, const QString& searchText, QString& code, bool clearOpen);

    TSelInvPartForm* ItemPicker();
    TSelSupplierForm* SupplierPicker();
    TSelCustomerForm* CustomerPicker();

    // cdsItem's before-delete: a line the user deletes leaves the total
    // (a line without item has no amount, so the total stays).
    void cdsItemBeforeDelete();

    // The display word of items (CaptionPartName, default "存货").
    QString ItemWord() const;

    // Set by a document whose bills may be closed; no stock issue sets it.
    bool AllowClose = false;

    platform::ClientDataSet cdsDept{QStringLiteral("cdsDept")};       // QX_BMListDept
    platform::ClientDataSet cdsEmp{QStringLiteral("cdsEmp")};         // QX_BMListEmp
    platform::ClientDataSet cdsWH{QStringLiteral("cdsWH")};           // QX_BMListWH
    platform::ClientDataSet cdsCustos{QStringLiteral("cdsCustos")};   // QX_BMListWHCustos
    platform::ClientDataSet cdsLinkMan{QStringLiteral("cdsLinkMan")}; // QX_BMListSLinkMan / CLinkMan

protected:
    // The base defaults, then the session plant (else CDS_Plant's current
    // row), the session warehouse from cdsWH and the session employee from
    // cdsCustos.
    void EntryAfterInsert() override;

    // One engine for the supplier and customer twins.
    struct PartnerSide;
    static const PartnerSide& SupplierSide();
    static const PartnerSide& CustomerSide();
    void PartnerChanged(const PartnerSide& side, int partnerID);
    void PartnerCodeEntered(const PartnerSide& side, platform::Variant& value, QString& errorText, bool& error);
    void TakePartner(const PartnerSide& side);
    void PickPartner(const PartnerSide& side, const QString& mode, const QString& searchText, QString& code,
                     bool clearOpen);
    void OpenContacts(const PartnerSide& side);
    // The loop of WarehouseChanged (full false) and RefillLines (full true).
    void RelookLines(bool full);

    TSelInvPartForm* m_itemPicker = nullptr;
    TSelSupplierForm* m_supplierPicker = nullptr;
    TSelCustomerForm* m_customerPicker = nullptr;
    // The plant cdsWH and cdsDept were last opened for.
    QString m_listPlant;
};
