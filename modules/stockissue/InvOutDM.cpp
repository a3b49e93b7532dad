// The record of the other stock issue.

#include "modules/stockissue/InvOutDM.h"

namespace {

OtherStockKind MakeIssue()
{
    OtherStockKind k;
    k.objType = TInvOutDM::ObjType;
    k.formName = QStringLiteral("InvOutMForm");
    k.title = QStringLiteral("内部出库单");
    k.headerProvider = QStringLiteral("QX_INVDocOut");
    k.lineProvider = QStringLiteral("QX_INVDocOutIt");
    k.bearing = QStringLiteral("D");
    k.memo = QStringLiteral("其他出库");
    k.listForWarehouse = QStringLiteral("仓库出库");
    k.listForDepartment = QStringLiteral("部门出库");
    k.copyCaption = QStringLiteral("拷贝入库单");
    k.freeTagCaption = QStringLiteral("零成本出库");
    k.factCostCaption = QStringLiteral("按核算成本出库");
    k.dateCaption = QStringLiteral("出库日期");
    k.qtyCaption = QStringLiteral("出库数量");
    // Storing the lambda creates no module. It must stay deferred, because the TInvOutDM
    // constructor itself calls Issue() and would re-enter the initialisation of the static record
    // there.
    k.MakeModule = [](QObject* owner) -> TInvOtherDM* { return new TInvOutDM(owner); };
    return k;
}

} // namespace

const OtherStockKind& OtherOutKinds::Issue()
{
    // Built on the first call and kept until the program ends, so the form and the data module
    // share one record by reference.
    static const OtherStockKind kind = MakeIssue();
    return kind;
}
