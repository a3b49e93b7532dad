#pragma once
// The check items a voucher line must carry when its account's check-item
// format marks them required ("S:Y", "DR3:Y", ...), in the order the save
// checks them: the marker, the line field that holds the code, the word
// of the warning ("供应商"; none for the item, whose word is the account
// set's item caption, and for the user-defined slots, whose word is the
// slot's label) and the auxiliary editor that takes the focus.

#include <QString>

namespace VoucherCheckItems {

struct RequiredItem {
    const char* marker;
    const char* field;
    const char* word;     // null: the item caption or the slot's label
    const char* editor;
    int slot;             // 1 .. 8 for the user-defined slots, else 0
};

inline constexpr RequiredItem kRequiredItems[] = {
    {"S:Y", "SuppCode", "供应商", "edSuppCode", 0},
    {"C:Y", "CustCode", "客户", "edCustCode", 0},
    {"D:Y", "DeptCode", "部门", "edDeptCode", 0},
    {"PO:Y", "POCode", "采购部门", "edPOCode", 0},
    {"OG:Y", "OGCode", "销售事业部", "edOGCode", 0},
    {"SO:Y", "SOCode", "销售部门", "edSOCode", 0},
    {"E:Y", "EmpCode", "职员", "edEmpCode", 0},
    {"W:Y", "WHCode", "仓库", "edWHCode", 0},
    {"P:Y", "PartCode", nullptr, "edPartCode", 0},
    {"DR1:Y", "DefRef1Code", nullptr, "edDefRef1Code", 1},
    {"DR2:Y", "DefRef2Code", nullptr, "edDefRef2Code", 2},
    {"DR3:Y", "DefRef3Code", nullptr, "edDefRef3Code", 3},
    {"DR4:Y", "DefRef4Code", nullptr, "edDefRef4Code", 4},
    {"DR5:Y", "DefRef5Code", nullptr, "edDefRef5Code", 5},
    {"DR6:Y", "DefRef6Code", nullptr, "edDefRef6Code", 6},
    {"DR7:Y", "DefRef7Code", nullptr, "edDefRef7Code", 7},
    {"DR8:Y", "DefRef8Code", nullptr, "edDefRef8Code", 8},
};

// The account's format (ACItemFormat) requires the item.
inline bool Requires(const QString& format, const RequiredItem& item)
{
    return format.contains(QLatin1String(item.marker));
}

} // namespace VoucherCheckItems
