#pragma once
// The account rules of a voucher word (凭证字, NumCa): one engine for the GL
// voucher module and the voucher template module. A word's row of QX_DMPZZ
// holds six rule texts (InDebit, InCredit, InDebitOrCredit, OutDebit,
// OutCredit, OutDebitOrCredit), each empty (no rule) or a list of items
// separated by ",", an item being one account code or a range "from-to"
// split at its first "-". The In rules need some line of their kind on a
// listed account, the Out rules refuse any; the debit rules look at lines
// with ItDebit <> 0, the credit rules at lines with ItCredit <> 0, the
// either-side rules at every line. A range holds a code when from <= code
// <= to compared code unit by code unit (never by a locale's collation), so
// 500101 lies outside 4000-5001; a single item matches only the equal code
// (not its sub-accounts). Rows without an account code are no lines.

#include <QString>

namespace platform {
class ClientDataSet;
} // namespace platform

namespace VoucherWordRules {

struct WordCheck {
    // The voucher words (QX_DMPZZ): closed and opened again, so the rules
    // are read fresh.
    platform::ClientDataSet& words;
    // The scratch list of one rule's items (BeginAcctCode, EndAcctCode);
    // its fields (VoucherLineRules::DefineWordRuleList) are made here when
    // it has none.
    platform::ClientDataSet& items;
    // The lines (ItAcctCode, ItDebit, ItCredit), read in place.
    platform::ClientDataSet& lines;
    // A word not found on the first read is read once more.
    bool readAgainWhenMissing = false;
};

// The refusal of the first rule of voucher word numCa the lines break, in
// the order above; empty when they keep every rule or the word has no row.
QString BrokenRule(const WordCheck& check, int numCa);

// Whether code falls under one rule item (end empty: a single code).
bool ItemHolds(const QString& begin, const QString& end, const QString& code);

} // namespace VoucherWordRules
