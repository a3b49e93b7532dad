/*
 * Describes the finder once, in a function-local static that PlantBillFinder builds at first use,
 * and passes a reference to it to the base form TKeyFindForm.
 */
#include "modules/costshare/InvCostShareFindFrom.h"

#include "documents/stock/PlantBillFinder.h"

const KeyFinderKind& TInvCostShareFindFrom::Kind()
{
    static const KeyFinderKind kind =
        PlantBillFinder::Kind(QStringLiteral("InvCostShareFindFrom"), QStringLiteral(" 成本重估"),
                              QStringLiteral("QX_INVDocCostShare"), QStringLiteral("调价日期"), {},
                              {"DeptName", "DocNum", "StatusDesc", "Remark"});
    return kind;
}

TInvCostShareFindFrom::TInvCostShareFindFrom(QWidget* parent) : TKeyFindForm(Kind(), parent) {}
