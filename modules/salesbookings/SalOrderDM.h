#pragma once
// TSalOrderDM: the data module of the sales order (object type 8101,
// "销售订单"), on the sales document module. An order is the customer's
// binding order: promised (DlvDate) and requested (ItReqDate) delivery
// dates, a required advance, follow-up quantities later documents write
// into its lines, lines taken from the customer's approved quotations, and
// the order change of an approved order.
//
// Every save runs the server's document hooks of 8101. A save in change
// mode runs "exec P0810106 <DocEntry>" before and "exec P0810107
// <DocEntry>" after the base's apply, inside the save's one server
// transaction: any failure rolls all back and the order stays as stored.
//
// Change mode (BeginOrderChange, full access on an approved order): the
// order is editable in memory (state 1; its stored DocStatus stays "AC"),
// the lines present when it began are locked: not deleted, nothing
// inserted before them, their item not changed; a locked line can be
// cancelled ("A") and opened again ("N"), a completed one ("C") is left
// alone. Opening a document ends it.
//
// Orders are closed only without open prepayment (DocBalance) and open
// direct-ship delivery (OpenDlvBalance); they are not restored.

#include "documents/sales/SalEntryDM.h"

#include <QPointer>

class TSelRefdocForm;
class TSelRefitForm;

class TSalOrderDM : public TSalEntryDM {
public:
    static constexpr int ObjType = 8101;

    // Object type 8101, the providers QX_SALDocOrder, QX_SalDocOrderIt,
    // QX_SALDocOrder (navigation), QX_SalDocOrderExpns; the finder
    // TSalOrderFindForm; the server hooks on; the change routines P0810106
    // and P0810107 (the base's amendment runs them around its apply).
    explicit TSalOrderDM(QObject* owner = nullptr);
    ~TSalOrderDM() override;

    // ---- overrides, in slot order
    // Per line (the first failure wins): ItTotalFC 0 "无效行总计";
    // ShipDate after ItReqDate "装运日期不能大于交货日期！"; DlvDate after
    // ItReqDate "无效交货日期！"; while approving with CTRPRICE and the sales
    // option OrderTag, the minimum price. Then DlvExValue := the largest
    // number of days a line's ItReqDate lies after DlvDate (0 when none).
    bool ValidateDocument() override;
    // An order change runs P0810106 and P0810107 around the base's apply in
    // the save's transaction: it takes the separate calls.
    bool SavesInOneCall() const override { return !Amendment; }
    // The follow-up quantities of a line whose item was (re)chosen: 0, and
    // MakeEnterRate null.
    void ClearLineFollowUpQty() override;
    // A cancelled order is not restored: nothing happens.
    void RestoreDocument() override;
    // "销售订单存在未清预付款，不可以关闭此订单。" while DocBalance ≠ 0,
    // "销售订单存在未清直运发货，不可以关闭此订单。" while OpenDlvBalance ≠ 0,
    // else the base's close.
    void CloseDocument() override;
    // After a load: change mode off.
    void LoadContacts() override;
    // A change approved (or saved) and stored: change mode off, the order
    // approved again.
    void AuditDocument() override;
    bool SaveDocument() override;
    // A locked line's item is not changed in change mode:
    // "订单变更不可以改变存货编码。".
    void PartCodeEntered(platform::Variant& value, QString& errorText, bool& error) override;

    // ---- the order's own operations
    // "引用报价": the document picker on the customer's approved quotations
    // of the order's office and organisation (or none), then the line
    // picker on their lines in state "N" or "Y" (every row selected);
    // TakeQuotationLines. A cancelled document picker changes nothing; the
    // fees are spread again after the line picker, also when cancelled.
    // Answers whether lines were taken.
    bool CopyFromQuotations();
    // After the line picker's OK: every selected row, in grid order,
    // appended as a line (item, the source-line copy at the rate choice,
    // ItTotalFC from Qty x Price at the line's decimals, ItReqDate of the
    // quotation line and its customer and supplier part numbers where it
    // has them); the remark names the chosen quotations.
    void TakeQuotationLines();
    // The document picker's condition for the order's header.
    QString QuotationCondition() const;
    // A line's requested date entered: DlvExValue raised to its day
    // difference from DlvDate (never lowered here).
    void ItReqDateChanged(const platform::Variant& date);
    // "订单变更": the base's order change (BeginPartnerAmendment) with
    // CDocBalance from the customer's balances, read into cdsCheck.
    void BeginOrderChange();
    // "撤销行": the base's CancelAmendedLine.
    void CancelLine();

    TSelRefdocForm* DocPicker();
    TSelRefitForm* LinePicker();

protected:
    // The sales defaults, then the order's: no advance, DlvDate and
    // ValidFrom the session date, DlvExValue 0, ToPurchase off, the
    // progress and opening flags "0".
    void EntryAfterInsert() override;

private:
    QPointer<TSelRefdocForm> m_docPicker;
    QPointer<TSelRefitForm> m_linePicker;
};
