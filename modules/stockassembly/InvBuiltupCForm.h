#pragma once
// TInvBuiltupCForm: the entry form of the form conversion (caption
// "形态转换单", module WHBC, object type 3505) on the value bills' form
// TInvPlantBillForm: its header's document type (组装, 拆卸) and its lines'
// kind ("类型": "转换前" / "转换后", a fixed list), warehouse (a lookup on the
// module's warehouses), quantity, price, cost rate ("分摊成本 %") and the
// warehouse's stock figures. The bar code and a typed unit code go to the
// module's handlers.

#include "documents/stock/InvPlantBillForm.h"
#include "modules/stockassembly/InvBuiltupDM.h"

class TInvBuiltupCForm : public TInvPlantBillForm {
    Q_OBJECT
public:
    explicit TInvBuiltupCForm(QWidget* parent = nullptr);
    ~TInvBuiltupCForm() override;
    static const PlantBillKind& BuiltupKind();

    TInvBuiltupDM& DM() const { return static_cast<TInvBuiltupDM&>(PlantDM()); }

    // The kinds of lines: Code "C" 转换前, "D" 转换后.
    platform::ClientDataSet* cdsBuiltup = nullptr;

protected:
    std::vector<std::pair<const char*, CellHandler>> LineCells() override;
};
