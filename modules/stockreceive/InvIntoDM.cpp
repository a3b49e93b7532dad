// The record of the other stock receipt.

#include "modules/stockreceive/InvIntoDM.h"

namespace {

// Fills the one record that sets the shared other-stock engine up as a receipt, which TInvIntoDM
// and TInvIntoMForm pass to their base classes. MakeModule must create a TInvIntoDM, because
// TInvIntoMForm::DM() casts the form's data module to that type without a check.
OtherStockKind MakeReceipt()
{
    OtherStockKind k;
    k.objType = TInvIntoDM::ObjType;
    k.formName = QStringLiteral("InvIntoMForm");
    k.title = QStringLiteral("其他入库单");
    k.headerProvider = QStringLiteral("QX_INVDocInto");
    k.lineProvider = QStringLiteral("QX_INVDocIntoIt");
    k.bearing = QStringLiteral("A");
    k.memo = QStringLiteral("其他入库单");
    k.listForWarehouse = QStringLiteral("仓库入库");
    k.listForDepartment = QStringLiteral("部门入库");
    k.copyCaption = QStringLiteral("拷贝入库单");
    k.freeTagCaption = QStringLiteral("零成本入库");
    k.dateCaption = QStringLiteral("入库日期");
    k.qtyCaption = QStringLiteral("入库数量");
    k.MakeModule = [](QObject* owner) -> TInvOtherDM* { return new TInvIntoDM(owner); };
    return k;
}

} // namespace

const OtherStockKind& OtherIntoKinds::Receipt()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const OtherStockKind kind = MakeReceipt();
    return kind;
}
