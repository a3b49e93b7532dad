// The records of the issue to production and the return from production.

#include "modules/productionissue/LineUseForms.h"

namespace {

// Fills the whole issue record. MakeReturn starts from a copy of it, so a value set here also
// reaches the return unless it is overridden there.
ProductionKind MakeIssue()
{
    ProductionKind k;
    k.objType = TLineUseDM::ObjType;
    k.formName = QStringLiteral("LineUseMForm");
    k.title = QStringLiteral("生产领料单");
    k.headerProvider = QStringLiteral("QX_INVDocLineUse");
    k.lineProvider = QStringLiteral("QX_INVDocLineUseIt");
    k.bearing = QStringLiteral("D");
    k.memo = QStringLiteral("生产领料");
    k.memoPiece = QStringLiteral("领料");
    k.costTag = "FactCostTag";
    k.listForWarehouse = QStringLiteral("仓库出库");
    k.listForDepartment = QStringLiteral("部门出库");
    k.freeTagCaption = QStringLiteral("零成本出库");
    k.costTagCaption = QStringLiteral("按核算成本出库");
    k.dateCaption = QStringLiteral("出库日期");
    k.qtyCaption = QStringLiteral("数量");
    k.serialCaption = QStringLiteral("序列号串");
    // The module's constructor calls Issue(), so it may only run once the record is complete; the
    // lambda puts that off until a module is asked for.
    k.MakeModule = [](QObject* owner) -> TProdBillDM* { return new TLineUseDM(owner); };
    return k;
}

ProductionKind MakeReturn()
{
    // What is not assigned below stays as in the issue, such as costTag "FactCostTag".
    ProductionKind k = MakeIssue();
    k.objType = TLineReturnDM::ObjType;
    k.formName = QStringLiteral("LineReturnMForm");
    k.title = QStringLiteral("生产退料单");
    k.headerProvider = QStringLiteral("QX_INVDocLineReturn");
    k.lineProvider = QStringLiteral("QX_INVDocLineReturnIt");
    k.bearing = QStringLiteral("A");
    k.memo = QStringLiteral("生产退料");
    k.memoPiece = QStringLiteral("退料");
    k.listForWarehouse = QStringLiteral("仓库入库");
    k.listForDepartment = QStringLiteral("部门入库");
    k.freeTagCaption = QStringLiteral("按零成本入库");
    k.costTagCaption = QStringLiteral("按存库成本入库");
    k.dateCaption = QStringLiteral("入库日期");
    k.qtyCaption = QStringLiteral("入库数量");
    k.serialCaption = QStringLiteral("序列号");
    k.needsDepartment = true;
    k.namesLineStates = true;
    // Without this override the copied lambda would give the return a TLineUseDM.
    k.MakeModule = [](QObject* owner) -> TProdBillDM* { return new TLineReturnDM(owner); };
    return k;
}

} // namespace

const ProductionKind& LineUseKinds::Issue()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference;
    // later calls give the same object.
    static const ProductionKind kind = MakeIssue();
    return kind;
}

const ProductionKind& LineUseKinds::Return()
{
    static const ProductionKind kind = MakeReturn();
    return kind;
}
