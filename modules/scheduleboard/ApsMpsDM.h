#pragma once
// TApsMpsDM: the data module of the master production schedule (7101) on
// the planning bill base TPartEntryDM. A schedule lists products made
// in-house (items "IsMake = 1") with their demand, planned quantities,
// customer and salesperson; lines are typed or taken from open
// make-to-order sales order lines (ImportOrderLines, LinkOrderLine, the
// picker TSelOrderItForm).
//
// - The server's document hooks run on the save that approves a schedule
//   and on plan-change saves (the state before the save not approved and
//   DocStatus "AC", or plan-change mode); drafts run none. The approval
//   raises the order lines' MakeQty on the server.
// - Plan change (BeginPlanChange, full right only) reopens an approved
//   schedule for editing: the state reads as a draft while DocStatus stays
//   "AC". Its save runs P0710106, the base's save and P0710107 in the
//   save's one transaction: any refusal rolls all back. Plan-change mode
//   ends when the change save succeeds, another schedule is loaded or a new
//   one started. In it the line tools (multi-quantity entry, export,
//   import, batch items, line copy, column copies) are refused
//   ("计划变更时不可以执行此操作。"), a line in production or received
//   (WorkPack or CompPack not 0, state "Y" or "C") is neither deleted
//   ("计划变更不可以删除已执行行。") nor given another item
//   ("计划变更不可以改变存货编码。"); the server checks the same.

#include "documents/dialogs/SelMakeLinesForm.h"
#include "documents/planning/PartEntryDM.h"

class TApsMpsDM;

namespace ApsMpsKinds {
const MakeLinesKind& OrderLines();
} // namespace ApsMpsKinds

class TSelOrderItForm : public TSelMakeLinesForm {
    Q_OBJECT
public:
    explicit TSelOrderItForm(QWidget* parent = nullptr) : TSelMakeLinesForm(ApsMpsKinds::OrderLines(), parent) {}
};

class TApsMpsDM : public TPartEntryDM {
public:
    static constexpr int ObjType = 7101;
    // A sales order line open for production.
    static QString MakeToOrderCondition();

    explicit TApsMpsDM(QObject* owner = nullptr);
    ~TApsMpsDM() override;

    // "待下订单...": the chosen open order lines become schedule lines; the
    // header's DocType becomes "02". False when cancelled.
    bool ImportOrderLines();
    // The base reference button: the current line from one open order line
    // of its item (and customer).
    bool LinkOrderLine();
    // "计划变更": with the full right on an approved schedule.
    bool CanBeginPlanChange() const;
    void BeginPlanChange();
    bool PlanChange() const { return m_planChange; }
    // Whether the current line may take another item in plan-change mode.
    bool LineItemChangeable() const;

    // The current line from the current order line row.
    void TakeOrderLine(platform::ClientDataSet& order);

    // cdsEntry's before-apply: the hooks run on the approving save and on
    // plan-change saves.
    void cdsEntryBeforeApplyUpdates();
    bool BeforeApplyRunsAhead() const override { return true; }

    // ---- overrides
    void ApplyDocumentUpdates() override;
    void UpdateStateCode() override;
    void LoadBill(int docEntry) override;
    bool SaveBill() override;
    void DeleteLine() override;
    void EnterMultiQty() override;
    void ExportLines() override;
    void ImportLines() override;
    void BatchEnterItems() override;
    void CopyLine() override;
    void CopyColumnForPrior() override;
    void CopyColumnForNext() override;
    void ClearLineFollowUpQty() override;
    void PartCodeEntered(platform::Variant& value, QString& errorText, bool& error,
                         const QString& condition = QString()) override;

    TSelOrderItForm* OrderPicker();

protected:
    bool SavesInOneCall() override { return !m_planChange && TPartEntryDM::SavesInOneCall(); }

private:
    // Throws "计划变更时不可以执行此操作。" in plan-change mode.
    void RefuseInPlanChange() const;

    TSelOrderItForm* m_orderPicker = nullptr;
    bool m_planChange = false;
};
