/*
 * Describes the find dialog once, on the first call to Kind, and passes that shared description to
 * TKeyFindForm, which runs the dialog. Kind is static because the constructor needs it before the
 * object exists.
 */
#include "modules/stockassembly/InvBuiltupFindFrom.h"

#include "documents/stock/PlantBillFinder.h"

const KeyFinderKind& TInvBuiltupFindFrom::Kind()
{
    static const KeyFinderKind kind = PlantBillFinder::Kind(
        QStringLiteral("InvBuiltupFindFrom"), QStringLiteral(" 形态转换单"), QStringLiteral("QX_INVDocBuiltup"),
        QStringLiteral("凭证日期"),
        {{"WHName", QStringLiteral("业务仓库"), 110, true}, {"Custos", QStringLiteral("保管员"), 80, true}},
        {"DeptName", "WHName", "DocNum", "StatusDesc", "Remark"});
    return kind;
}

TInvBuiltupFindFrom::TInvBuiltupFindFrom(QWidget* parent) : TKeyFindForm(Kind(), parent) {}
