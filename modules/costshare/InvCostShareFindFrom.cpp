#include "modules/costshare/InvCostShareFindFrom.h"

const KeyFinderKind& TInvCostShareFindFrom::Kind()
{
    static const KeyFinderKind kind = [] {
        KeyFinderKind k;
        k.objectName = QStringLiteral("InvCostShareFindFrom");
        k.caption = QStringLiteral("从清单选择");
        k.title = QStringLiteral(" 成本重估");
        k.provider = QStringLiteral("QX_INVDocCostShare");
        k.columns = {{"Printed", QStringLiteral("打印"), 40, true},     {"DocNum", QStringLiteral("＃"), 110, true},
                     {"DocDate", QStringLiteral("调价日期"), 90, true}, {"DeptName", QStringLiteral("负责部门"), 110, true},
                     {"Principal", QStringLiteral("负责人"), 80, true}, {"Remark", QStringLiteral("备注"), 160, true},
                     {"StatusDesc", QStringLiteral("状态"), 80, true}};
        for (const char* field : {"DeptName", "DocNum", "StatusDesc", "Remark"})
            k.search << TSelListForm::SearchField{QLatin1String(field), TSelListForm::Match::Contains};
        return k;
    }();
    return kind;
}

TInvCostShareFindFrom::TInvCostShareFindFrom(QWidget* parent) : TKeyFindForm(Kind(), parent) {}
