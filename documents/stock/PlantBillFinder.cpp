/*
 * Builds a finder description from the caller's names, date caption, extra columns and search
 * fields, on top of a fixed set of seven columns.
 */
#include "documents/stock/PlantBillFinder.h"

namespace PlantBillFinder {

KeyFinderKind Kind(const QString& objectName, const QString& title, const QString& provider, const QString& dateCaption,
                   const std::vector<KeyFinderColumn>& extraColumns, std::initializer_list<const char*> searchFields)
{
    KeyFinderKind k;
    k.objectName = objectName;
    k.caption = QStringLiteral("从清单选择");
    k.title = title;
    k.provider = provider;
    k.columns = {{"Printed", QStringLiteral("打印"), 40, true},     {"DocNum", QStringLiteral("＃"), 110, true},
                 {"DocDate", dateCaption, 90, true},                 {"DeptName", QStringLiteral("负责部门"), 110, true},
                 {"Principal", QStringLiteral("负责人"), 80, true}, {"Remark", QStringLiteral("备注"), 160, true},
                 {"StatusDesc", QStringLiteral("状态"), 80, true}};
    // Appended after the fixed seven, so a caller's columns come last and keep the order in which
    // they were passed.
    k.columns.insert(k.columns.end(), extraColumns.begin(), extraColumns.end());
    // Each name becomes a search field of its own with Contains matching; an empty list adds no
    // search field.
    for (const char* field : searchFields)
        k.search << TSelListForm::SearchField{QLatin1String(field), TSelListForm::Match::Contains};
    return k;
}

} // namespace PlantBillFinder
