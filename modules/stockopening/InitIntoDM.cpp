// The record of the opening stock.

#include "modules/stockopening/InitIntoDM.h"

namespace {

OtherStockKind MakeOpeningStock()
{
    OtherStockKind k;
    k.objType = TInitIntoDM::ObjType;
    k.formName = QStringLiteral("InitIntoCForm");
    k.title = QStringLiteral("存货期初入库");
    k.headerProvider = QStringLiteral("QX_InitDocInto");
    k.lineProvider = QStringLiteral("QX_InitDocIntoIt");
    k.bearing = QStringLiteral("A");
    k.memo = QStringLiteral("初始库存量");
    k.listForWarehouse = QStringLiteral("仓库入库");
    k.listForDepartment = QStringLiteral("部门入库");
    k.dateCaption = QStringLiteral("入库日期");
    k.qtyCaption = QStringLiteral("入库数量");
    k.opening = true;
    k.MakeModule = [](QObject* owner) -> TInvOtherDM* { return new TInitIntoDM(owner); };
    return k;
}

} // namespace

const OtherStockKind& StockOpeningKinds::OpeningStock()
{
    static const OtherStockKind kind = MakeOpeningStock();
    return kind;
}
