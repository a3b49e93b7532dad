#pragma once
// The finance options of an account set: one flag a character in the set's
// option flags (CDS_FinOption's BooleanStr), option n at position n (from
// 1). An option is on when its character is "1"; a position before the
// first or past the flags' end (short or empty flags: a set whose options
// were never written) is off. Each reader fetches the flags its own way
// and asks this rule.
//
// Header-only, on Qt only: the engine, the plug-ins and the client share it.

#include <QString>

namespace FinanceOptions {

inline bool IsOn(const QString& flags, int position)
{
    return position >= 1 && position <= flags.size() && flags.at(position - 1) == u'1';
}

} // namespace FinanceOptions
