#pragma once
// TProductIntoDM: the finished-goods receipt (object type 3517,
// "产品入库单") on the production bill engine TProdBillDM. Its lines are
// typed or copied from open lines of approved master production schedules
// (QX_ApsMPS, "计划入库") and from open make-to-order lines of approved
// sales orders (QX_SALOrderList, "订单入库"); the customer stays on each
// line and may change while the receipt has lines. A new receipt starts
// with StandCost set exactly when automatic posting is on and the set costs
// by CostCalCase "A" (FreeTag false). The server's approval writes the
// sources back (a plan line's CompQty; an order line's MakeEnter only for a
// line taken straight from it).
//
// TSelPlanItForm and TSelOrderItForm are the picker engine's members for
// the plan and order lines waiting for receipt.

#include "documents/dialogs/SelMakeLinesForm.h"
#include "documents/stock/ProdBillDM.h"

namespace ProductIntoKinds {
const ProductionKind& Receipt();
const MakeLinesKind& PlanLines();
const MakeLinesKind& OrderLines();
} // namespace ProductIntoKinds

class TSelPlanItForm : public TSelMakeLinesForm {
    Q_OBJECT
public:
    explicit TSelPlanItForm(QWidget* parent = nullptr) : TSelMakeLinesForm(ProductIntoKinds::PlanLines(), parent) {}
};

class TSelOrderItForm : public TSelMakeLinesForm {
    Q_OBJECT
public:
    explicit TSelOrderItForm(QWidget* parent = nullptr) : TSelMakeLinesForm(ProductIntoKinds::OrderLines(), parent) {}
};

class TProductIntoDM : public TProdBillDM {
public:
    static constexpr int ObjType = 3517;
    // The fixed conditions of the pickers: the open order lines (less what
    // was scheduled and received), the lines of approved schedules not
    // cancelled.
    static QString OrderOpenCondition();
    static QString PlanOpenCondition();

    explicit TProductIntoDM(QObject* owner = nullptr);
    ~TProductIntoDM() override;

    // "订单入库" / "计划入库": the chosen source lines become new lines; the
    // picker's result minus 1 when cancelled, else 0.
    int PickOrderLines();
    int PickPlanLines();
    // The current line from one chosen source line (of the line's item and
    // customer); the plan variant answers the chosen DocNumIt.
    void PickOrderLineForLine(const QString& searchText);
    QString PickPlanLineForLine(const QString& searchText);
    // A source reference typed in the BaseRef cell.
    void BaseRefEntered(platform::Variant& value, QString& errorText, bool& error);
    // The current line from the current row of a source.
    void CopyOrderLine(platform::ClientDataSet& source);
    void CopyPlanLine(platform::ClientDataSet& source);
    // The base's clearing, then the order references.
    void ClearBaseReference() override;

    TSelPlanItForm* PlanPicker();
    TSelOrderItForm* OrderPicker();

private:
    // The source's item into the current line (its amount out of the total
    // first), its references and customer; quantities by `take`.
    void CopySource(platform::ClientDataSet& source, bool order);
    // The fixed condition of one line's source: its customer and item.
    QString LineCondition(bool order) const;
    void TakeChosen(TSelMakeLinesForm& picker, bool order);

    TSelPlanItForm* m_planPicker = nullptr;
    TSelOrderItForm* m_orderPicker = nullptr;
};
