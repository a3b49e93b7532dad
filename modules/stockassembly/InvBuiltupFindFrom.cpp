#include "modules/stockassembly/InvBuiltupFindFrom.h"

const KeyFinderKind& TInvBuiltupFindFrom::Kind()
{
    static const KeyFinderKind kind = [] {
        KeyFinderKind k;
        k.objectName = QStringLiteral("InvBuiltupFindFrom");
        k.caption = QStringLiteral("从清单选择");
        k.title = QStringLiteral(" 形态转换单");
        k.provider = QStringLiteral("QX_INVDocBuiltup");
        k.columns = {{"Printed", QStringLiteral("打印"), 40, true},     {"DocNum", QStringLiteral("＃"), 110, true},
                     {"DocDate", QStringLiteral("凭证日期"), 90, true}, {"DeptName", QStringLiteral("负责部门"), 110, true},
                     {"Principal", QStringLiteral("负责人"), 80, true}, {"Remark", QStringLiteral("备注"), 160, true},
                     {"StatusDesc", QStringLiteral("状态"), 80, true},  {"WHName", QStringLiteral("业务仓库"), 110, true},
                     {"Custos", QStringLiteral("保管员"), 80, true}};
        for (const char* field : {"DeptName", "WHName", "DocNum", "StatusDesc", "Remark"})
            k.search << TSelListForm::SearchField{QLatin1String(field), TSelListForm::Match::Contains};
        return k;
    }();
    return kind;
}

TInvBuiltupFindFrom::TInvBuiltupFindFrom(QWidget* parent) : TKeyFindForm(Kind(), parent) {}
