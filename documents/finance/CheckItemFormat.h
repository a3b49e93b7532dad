#pragma once
// The check-item format of an account (ACItemFormat): the bracketed list of
// the check items a voucher line on the account must or may carry.
//
// "[" + items + "]" or NULL; items are separated by ";". A standard item is
// its code, ":" and "Y" (required) or "N" (optional); a user-defined slot k
// (1 to 8) is "DRk:" + flag + "=" + the ACheckID of its check-item type.
// Writers put required standard items first (C, S, D, PO, SO, E, OG, W, P),
// then required slots 1 to 8, optional standard items (D, E, W, C, S, P, PO,
// OG, SO), optional slots. Readers drop the closing bracket and look for
// "code:" (present), "code:Y" (required); a slot's type is the number that
// starts six characters after its code.

#include <QHash>
#include <QString>
#include <array>
#include <optional>

namespace finance {

// The standard items in the order of the required part of the format.
enum class StandardItem { Customer, Supplier, Dept, PurchaseOrg, SalesOffice, Employee, SalesOrg, Warehouse, Item };
inline constexpr int StandardItemCount = 9;
inline constexpr int SlotCount = 8;

// "C", "S", "D", "PO", "SO", "E", "OG", "W", "P".
QString StandardItemCode(StandardItem item);
// "客户核算", "供应商核算", ...
QString StandardItemCaption(StandardItem item);

struct CheckItemSelection {
    std::array<bool, StandardItemCount> required{};
    std::array<bool, StandardItemCount> optional{};
    // ACheckID of the type each slot names; empty when the slot is unused.
    std::array<std::optional<int>, SlotCount> slotType{};
    std::array<bool, SlotCount> slotOptional{};
};

// The selection an ACItemFormat text holds (NULL or empty: nothing).
CheckItemSelection LoadFormat(const QString& acItemFormat);

// Whether the format names slot k (1 to 8): the account editor locks slots
// 1 to 4 that a saved account names.
bool FormatNamesSlot(const QString& acItemFormat, int slot);

// Whether the format holds at least one required item.
bool FormatHasRequiredItem(const QString& acItemFormat);

struct FormatText {
    QString format;        // without brackets; empty when nothing is chosen
    QString description;   // the readable list (two lines with optional entries)
};

// The format and description of a selection; typeNames gives the ACheckName
// of a type id.
FormatText ReadFormat(const CheckItemSelection& selection, const QHash<int, QString>& typeNames);

// What the account stores: "[" + format + "]", or a null text for none.
QString StoredFormat(const QString& format);

// The first pair of equal types among slots 1 to 4 (compared 1-2, 1-3, 1-4,
// 2-3, 2-4, 3-4): its later slot (1-based) and the text "核算项i不能与核算项j
// 相同！". Slots 5 to 8 are not compared.
struct SlotClash {
    int slot = 0;
    QString message;
};
std::optional<SlotClash> DuplicateSlot(const CheckItemSelection& selection);

} // namespace finance
