#pragma once
// Whether a new GL voucher may be added in its accounting period
// row: the refusal text for the period's Active and Locked marks
// and its GLPost (closed) flag, empty when the period takes it. Active
// must be "Y", Locked must not be "Y", and a closed period takes no new
// voucher; the first failing test gives the text.
//
// Header-only: the server's one-call save, the voucher desk and the cost
// carry-forward refuse with the same texts; each reads the row its own
// way and passes the marks as it read them.

#include <QString>
#include <QStringView>

namespace VoucherPeriod {

inline QString NewVoucherRefusal(QStringView active, QStringView locked, bool closed)
{
    if (active != u"Y")
        return QStringLiteral("凭证记账日期所在会计期间没有激活，不可以添加记账凭证。");
    if (locked == u"Y")
        return QStringLiteral("凭证记账日期所在会计期间被冻结，不可以添加记账凭证。");
    if (closed)
        return QStringLiteral("保存失败：凭证记账日期所在会计期间已经结账，无法添加新凭证。");
    return QString();
}

} // namespace VoucherPeriod
