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

#include "documents/entry/ItemBillDM.h"

#include <QList>
#include <QString>
#include <functional>

class TSelInvPartForm;

class TInvEntryDM : public TItemBillDM {
public:
    // The base constructor; a derived document names its providers (and,
    // for customer documents, QX_BMListCLinkMan for cdsLinkMan) afterwards.
    TInvEntryDM(QObject* owner, int objType);
    // Frees the item picker before the base goes.
    ~TInvEntryDM() override;

    // ---- virtual operations of the bill base that stock bills replace
    // (the line checks, cancel, restore and close: TItemBillDM)
    void LinesCleared() override {}
    // Fills the line's stock data, units and price from the looked-up
    // warehouse item (cdsPublic, QX_BMListWHMateriel); nothing for a line
    // without PartID.
    void ItemChanged() override;
    // The posting hand-over of TItemBillDM; nothing for an object type 3503
    // whose header MFtTag is false.
    void PostToLedger() override;

    // ---- operations stock bills add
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
    // The inventory item picker (empty plant or warehouse: the header's);
    // the chosen items go through TakePickedItems. firstCode is the first
    // chosen item's code, empty when nothing was chosen.
    virtual void PickItems(const QString& plant, const QString& warehouse, QString& firstCode,
                           const QString& searchText = QString());
    // A typed item code: equal nothing, empty clears the line (its amount
    // leaves the total first), one warehouse match is taken, none is
    // refused ("输入<item word>编码无效。"), two open the picker with the text.
    virtual void PartCodeEntered(platform::Variant& value, QString& errorText, bool& error);

    // The items chosen in the picker (TakeItems over the plant and
    // warehouse's items).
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

    TSelInvPartForm* ItemPicker();

    platform::ClientDataSet cdsDept{QStringLiteral("cdsDept")};       // QX_BMListDept
    platform::ClientDataSet cdsEmp{QStringLiteral("cdsEmp")};         // QX_BMListEmp
    platform::ClientDataSet cdsWH{QStringLiteral("cdsWH")};           // QX_BMListWH
    platform::ClientDataSet cdsCustos{QStringLiteral("cdsCustos")};   // QX_BMListWHCustos
    platform::ClientDataSet cdsLinkMan{QStringLiteral("cdsLinkMan")}; // QX_BMListSLinkMan / CLinkMan

protected:
    // The flags of a save of a bill that moves stock on approval: the save
    // that approves it (state not yet 3, DocStatus "AC") runs the document
    // hooks and writes the batch and serial records; every other save runs
    // neither.
    void SetApprovingSaveFlags();
    // The base defaults, then the session plant (else CDS_Plant's current
    // row), the session warehouse from cdsWH and the session employee from
    // cdsCustos.
    void EntryAfterInsert() override;

    void OpenContacts(const PartnerSide& side);
    // The loop of WarehouseChanged (full false) and RefillLines (full true).
    void RelookLines(bool full);
    // Runs edit on each line of the bill in turn (cdsItem on the row, in
    // edit), posting it after, with the field and line events off and the
    // grid's updates held; the current row comes back after. A failure
    // cancels the line's edit and goes on up.
    void EditEachLine(const std::function<void()>& edit);
    // The item (PartID) the current line is to be filled from, the line put
    // in edit; 0 without a line, an item row in cdsPublic or an item.
    int LineItemToFill();

    TSelInvPartForm* m_itemPicker = nullptr;
    // The plant cdsWH and cdsDept were last opened for.
    QString m_listPlant;

    // Rows of a picker taken as new lines after the last one, in the keys'
    // order (a key not found in rows is passed over): the row located by
    // keyField, a line appended with DocIt = ItNum = the line count + 1 and
    // PartID from partField, the item's row at the header's plant and
    // warehouse (OpenWarehouseItem) and ItemChanged, then fill for the
    // picker's own fields; the line posted with the header's plant and
    // warehouse, its amounts computed and added to DocTotal, and counted.
    // The line events are off and the controls held meanwhile (LineBatch,
    // also on failure); the first line is current afterwards.
    void AppendPickedLines(platform::ClientDataSet& rows, const char* keyField, const QList<int>& keys,
                           const char* partField, const std::function<void(platform::ClientDataSet& row)>& fill);
};
