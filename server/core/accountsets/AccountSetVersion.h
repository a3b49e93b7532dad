#pragma once
// The version texts of account-set databases (T0000000.DBVer) and of the
// schema scripts, compared as version numbers.

#include <QString>
#include <optional>

namespace AccountSetVersion {

// Compares two version texts as version numbers: the dot-separated parts
// (a plain number is one part) compare by value, a missing part counts as
// 0. An empty text is lower than every version. Nullopt when a text is
// neither empty nor made of digits and dots.
std::optional<int> Compare(const QString& a, const QString& b);
bool IsValid(const QString& version);

} // namespace AccountSetVersion
