#pragma once
// The finder kind of the value bills (cost allocation, form conversion):
// window caption "从清单选择", newest first, the columns "打印", "＃", the date,
// "负责部门", "负责人", "备注", "状态" and a member's own after them; a typed
// text matches the member's search fields containing it.

#include "documents/dialogs/KeyFindForm.h"

#include <initializer_list>
#include <vector>

namespace PlantBillFinder {

KeyFinderKind Kind(const QString& objectName, const QString& title, const QString& provider, const QString& dateCaption,
                   const std::vector<KeyFinderColumn>& extraColumns, std::initializer_list<const char*> searchFields);

} // namespace PlantBillFinder
