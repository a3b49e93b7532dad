#pragma once
// The running index of a GL voucher (T0210100.DocIndex): the largest index
// of its scope plus 1. With finance option 21 the index restarts in each
// period (the scope is the voucher's period); without it the index runs
// over every voucher of the set. Gaps stay: a deleted voucher's index is not
// handed out again while a larger one is held.
//
// The server's 2101 after-hook (VoucherHooks::CheckSave) is authoritative:
// under the voucher lock it gives a voucher whose index is 0 or held by
// another voucher of its scope the next one of the scope (the largest of
// the others plus 1). The clients that take an index before they save (the
// voucher form, the document posting, the voucher import) take it by this
// rule, so a save the hook does not correct keeps the index the client
// showed; the period-end vouchers read back what the hook gave.
//
// Header-only, on platform/ only: the server and the clients share it.

#include "platform/core/Variant.h"

#include <QString>

namespace VoucherIndex {

// The finance option (position in the option flags, from 1) that makes the
// index restart in each period.
inline constexpr int PeriodOption = 21;

// The vouchers whose largest index the next one follows.
struct Scope {
    bool perPeriod = false;   // finance option 21
    int periodID = 0;         // the voucher's period

    // The scope as a condition (without WHERE): "PeriodID = <id>", or empty
    // for every voucher of the set.
    QString Where() const { return perPeriod ? QStringLiteral("PeriodID = %1").arg(periodID) : QString(); }
};

// The index after largest, the largest index of the scope: 1 when the scope
// holds none (largest empty, null or 0).
inline int Next(const platform::Variant& largest)
{
    return (largest.IsEmpty() || largest.IsNull() ? 0 : largest.ToInt()) + 1;
}

} // namespace VoucherIndex
