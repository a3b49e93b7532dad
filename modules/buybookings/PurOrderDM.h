#pragma once
// TPurOrderDM: the data module of the purchase order (object type 3301,
// "采购订单"), on the purchase document module. An order carries its
// delivery date (DlvDate) and the requested dates of its lines, the
// follow-up codes later documents write, lines taken from open
// requisitions, and the order change of an approved order.
//
// Every save runs the server's document hooks of 3301. A save in change
// mode runs "exec P0330106 <DocEntry>" before and "exec P0330107
// <DocEntry>" after the base's apply, inside the save's one server
// transaction: any failure rolls all back and the order stays in change
// mode with its edits.
//
// Change mode (EnterChangeMode, access level 1 on an approved order): the
// order is editable in memory, the lines present when it began are
// locked (the base's amendment); a locked line is cancelled ("A") and
// opened again ("N") by CancelLine, a completed one ("C") is left alone.
// Opening a document ends it.
//
// Restore and close do nothing for an order; a direct-shipment order
// (DocType "03") is not cancelled. The server refuses the same.

#include "documents/purchase/PurEntryDM.h"

#include <QPointer>

class TSelRefdocForm;
class TSelRefitForm;
class TSelReqitForm;

class TPurOrderDM : public TPurEntryDM {
public:
    static constexpr int ObjType = 3301;

    // Object type 3301, the providers QX_PURDocOrder, QX_PURDocOrderIt,
    // QX_PURDocOrder (navigation), QX_PURDocOrderExpns; the finder
    // TPurOrderFindFrom; the server hooks on; the change routines
    // P0330106 and P0330107 (the base's amendment runs them around its
    // apply).
    explicit TPurOrderDM(QObject* owner = nullptr);
    ~TPurOrderDM() override;

    // ---- overrides, in slot order
    // Per line (the first failure wins): ItTotalFC 0 "无效行总计"; DlvDate
    // later than ItReqDate (an empty one counts as the earliest)
    // "第N行<desc><item word>的预交日期输入无效。"; the maximum purchase
    // price while approving. Then DlvExValue := the largest number of days
    // a line's ItReqDate lies after DlvDate (kept when none lies later).
    bool ValidateDocument() override;
    // A change runs its routines around the base's apply in the save's
    // transaction: it takes the separate calls.
    bool SavesInOneCall() const override { return !Amendment; }
    // "不可以取消直运采购订单。" for DocType "03", else the base's cancel.
    void CancelDocument() override;
    void RestoreDocument() override {}
    void CloseDocument() override {}
    // After a load: change mode off; the purchase contacts, then the
    // customer's addresses (LoadCustomerAddresses).
    void LoadContacts() override;
    // A document type chosen: the customer's address list closed (the
    // editor writes DocType itself; an empty type is accepted).
    void DocTypeChanged(const QString& docType) override;
    // A ship-to address chosen (-1: none): for a direct-shipment order its
    // description from the customer's addresses (nothing while that list is
    // closed or for -1), else from the plant's; an unknown id empties it.
    void ShipToChanged(int addressID) override;
    // The base's unit picker; a unit chosen also converts a DemQty other
    // than 0 from the old unit to the new one, unrounded.
    void ChangeLineUnit() override;
    // A change approved or saved and stored: change mode off, the order
    // approved again.
    void AuditDocument() override;
    bool SaveDocument() override;

    // ---- the order's own operations
    // "选择待订货": the requisition picker over the open lines of the
    // header's plant (the supplier's unless all are shown); the chosen rows
    // become lines (TakeRequisitionLines). Answers whether lines were
    // taken; a cancelled picker changes nothing.
    bool CopyRequisitionLines();
    // The picker's chosen rows, in grid order, as lines: the item's
    // purchase fill of the header's plant, then from the requisition its
    // code, description and unit, Price = (PurPrice when above 0, else
    // Price) / ExchRate at the line's decimals (FixPrice the same), Qty,
    // OpenQty and DemQty its open quantity, ItReqDate its DemDate, the
    // source reference (BaseType 3308, BaseEntry, BaseIt), the properties,
    // PackQty = Qty / PackUMRate rounded to the session's quantity decimals
    // and up to a whole pack. ForDemand on; CustomerID, SalDocNum and
    // SalDocType cleared.
    void TakeRequisitionLines();
    // The grid's requested date of a line: DlvExValue raised to its days
    // after DlvDate (never lowered here).
    void ItReqDateChanged(const platform::Variant& date);
    // "订单变更": the base's order change (BeginPartnerAmendment) with
    // SDocBalance from the supplier's balances, read into cdsRef and closed.
    void EnterChangeMode();
    // "撤销行": the base's CancelAmendedLine, for an order not copied from
    // sales documents.
    void CancelLine();

    // "选择订单" (plain purchase for sales) and the direct-shipment sales
    // documents: the sales document picker (approved, follow-up not
    // complete; one customer for a direct shipment), then the line picker
    // over the chosen documents' open lines. A direct shipment deletes the
    // order's lines first (the form has asked); a plain copy appends. A
    // cancelled document picker changes nothing; after a confirmed one the
    // expenses are spread again. Answers whether lines were taken.
    bool CopySalesLines(bool directShipment);
    // The line picker's chosen rows, in grid order, as lines: the item's
    // purchase fill of the header's plant over the source line's copy
    // (the rate as the picker's " 使用当前汇率" says: the order's rate when
    // checked, else the sales line's; a price the copy brings stays unless
    // the supplier's source price rule "5" gives one), Qty the sales line's
    // open quantity in the order line's unit at the line's quantity decimals
    // (0 for whole packs), OpenQty and DemQty the same, ItReqDate the sales
    // line's, PackQty = Qty / PackUMRate, ToCustomer the flag. Then the
    // header: ForDemand off, SalDocNum the chosen lines' numbers joined by
    // ";" and CustomerID the first line's customer (both empty for a plain
    // copy), Remark "基于销售单 " + those numbers, ToCustomer the flag,
    // SalDocType 8101 or 8103, the ship-to of SetShipToForCustomer.
    void TakeSalesLines(bool directShipment);
    // Ship-to from the customer's first address (true) or the plant's
    // pay-to address (false); nothing unless the order may be edited.
    void SetShipToForCustomer(bool forCustomer);
    // cdsCustAddress of the header's customer, each Relation prefixed
    // "客户地址：" in the client's copy only; on its first row.
    void LoadCustomerAddresses();

    TSelReqitForm* RequisitionPicker();
    TSelRefdocForm* SalesDocPicker();
    TSelRefitForm* SalesLinePicker();

    platform::ClientDataSet cdsCustAddress{QStringLiteral("cdsCustAddress")}; // QX_BMListCustAddress

protected:
    // The purchase defaults, then the order's: DlvDate the session date,
    // DlvExValue 0, ForDemand and ToCustomer off, the follow-up codes "0".
    void EntryAfterInsert() override;

private:
    QPointer<TSelReqitForm> m_requisitionPicker;
    QPointer<TSelRefdocForm> m_salesDocPicker;
    QPointer<TSelRefitForm> m_salesLinePicker;
};
