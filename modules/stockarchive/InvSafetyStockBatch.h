#pragma once
// The batch of the over and short stock list (TInvSafetyStockBForm, 3551):
// #TInvSafetyStorage recreated and filled with the warehouse rows (T0101013)
// and site rows (T0101015, no WHCode) whose stock is above a maximum that is
// not 0 or below a minimum that is not 0, with the differences
// (MaxDifference, MinDifference) and the limits and differences that are 0
// made NULL. The safety quantity is carried but compared with nothing.

#include <QString>

namespace stockarchive {

inline constexpr int SafetyStockObjType = 3551;

QString SafetyStockBatch();

} // namespace stockarchive
