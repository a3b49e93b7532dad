#pragma once
// The display number of a GL voucher (T0210100.DocSNum): the voucher
// word's text (NumDesc of the word's numbering definition, T0000030 with
// ObjType 2101) and the voucher number joined by "-", as "记-0006"; the
// number alone without a word. A voucher without a number has none (null).
//
// Every path that writes a voucher stores it with the word: the server's
// 2101 after-hook (VoucherHooks::CheckSave) writes both where a save left
// them missing or wrong, so paths through the hooks are right whatever the
// client sent; the paths that apply vouchers without the hooks (the
// document posting engine, the journal's import) set both themselves under
// the voucher lock. The lists, the journal and the books read and sort by
// it.
//
// Header-only: the server and the client compose the same text.

#include <QString>

namespace VoucherNumberText {

inline QString Of(const QString& word, const QString& docNum)
{
    const QString number = docNum.trimmed();
    if (number.isEmpty())
        return QString();
    const QString w = word.trimmed();
    return w.isEmpty() ? number : w + u'-' + number;
}

} // namespace VoucherNumberText
