// The state rule of the cheques (QX_FINDocCheck, table T0211800), run for
// every row of its applies inside the apply's transaction. Object type
// 2156 is no bill type: its rule is its own, on the session's level on
// 2156 (the generic delta check already asked for level 1 or 2):
//   - an insert is an unused range ("00"/"0") or a cheque taken out
//     ("CG"/"A"), with no approver, check-back or void marks;
//   - a delete removes a range or a "CG" cheque;
//   - a change that keeps "CG" is a draft save (levels 1 and 2; the
//     cheque may become written out "C", never void or unused);
//   - approval ("AC", or an approver set) needs level 1, a cheque that was
//     neither approved nor checked back, the session user as approver and
//     a maker other than the session user;
//   - check back ("CL") needs level 1 and a cheque not checked back;
//   - void ("CA"/"D") needs level 1 and a cheque not void and not approved;
//   - restore leaves "CA" only for "CG"/"A", at level 1;
//   - nothing else changes the state of a cheque, and an approved, checked
//     back or void cheque is not edited otherwise.
// A refusal fails the whole apply (RefuseRow: the text is the last error).

#include "server/core/ServiceModule.h"

#include "platform/core/Errors.h"

using platform::Variant;

namespace {

constexpr int ChequeType = 2156;

QString Trimmed(const Variant& v)
{
    return v.IsNull() || v.IsUnassigned() ? QString() : v.ToString().trimmed();
}

} // namespace

const QString& TZarnServiceNWA::SameMakerText()
{
    static const QString text = QStringLiteral("制单人与审核人不能是同一人。");
    return text;
}

void TZarnServiceNWA::GuardChequeWrites(TQXDataSetProvider& provider)
{
    // The rule of an insert reads the row's new values and the session's
    // level only, and writes nothing: a take-out's thousands of cheques and
    // ranges are written as multi-row runs, each row checked at its turn.
    provider.HooksAllowBatchedInserts = true;
    provider.BeforeUpdateRecord = [this](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind, bool&) {
        CheckChequeRow(delta, kind);
    };
}

void TZarnServiceNWA::CheckChequeRow(TQXPacketDataSet& delta, TUpdateKind kind)
{
    const auto at = [&](const char* name) { return delta.FieldIndex(QLatin1String(name)); };
    const auto oldText = [&](const char* name) {
        const int i = at(name);
        return i < 0 ? QString() : Trimmed(delta.OldValue(i));
    };
    const auto newText = [&](const char* name) {
        const int i = at(name);
        if (i < 0)
            return QString();
        const Variant v = delta.NewValue(i);
        return v.IsUnassigned() ? (kind == ukInsert ? QString() : Trimmed(delta.OldValue(i))) : Trimmed(v);
    };
    const int level = Levels().Level(ChequeType);
    const QString number = kind == ukInsert ? newText("DocNum") : oldText("DocNum");
    const auto refuse = [&](const QString& what) {
        RefuseRow(QStringLiteral("支票“%1”：%2").arg(number, what));
    };
    const auto needFull = [&](const char* action) {
        if (level != 1)
            refuse(QStringLiteral("只有拥有全部权限的用户可以%1支票。").arg(QString::fromUtf8(action)));
    };

    if (kind == ukInsert) {
        const QString doc = newText("DocStatus");
        const QString status = newText("CheckStatus");
        const bool range = doc == u"00" && status == u"0";
        const bool taken = doc == u"CG" && status == u"A";
        if (!range && !taken)
            refuse(QStringLiteral("新支票只能是未使用的号码或已领用的支票。"));
        for (const char* mark : {"RatifierID", "Ratifier", "CheckBack", "BlankOut"})
            if (!newText(mark).isEmpty())
                refuse(QStringLiteral("新支票不能带有审核、核销或作废信息。"));
        return;
    }
    const QString oldDoc = oldText("DocStatus");
    if (kind == ukDelete) {
        if (oldDoc != u"00" && oldDoc != u"CG")
            refuse(QStringLiteral("不可以删除此支票。"));
        return;
    }

    const QString oldStatus = oldText("CheckStatus");
    const QString doc = newText("DocStatus");
    const QString status = newText("CheckStatus");
    const QString oldRatifier = oldText("RatifierID");
    const QString ratifier = newText("RatifierID");
    if (oldDoc == u"00" || doc == u"00" || status == u"0")
        refuse(QStringLiteral("未使用的号码只能领用。"));

    if (oldDoc == u"CA" && doc != u"CA") {
        needFull("恢复");
        if (doc != u"CG" || status != u"A")
            refuse(QStringLiteral("恢复作废的支票只能回到已领用状态。"));
        return;
    }
    const QString user = HookUser().userID.trimmed();
    if (ratifier != oldRatifier || (doc == u"AC" && oldDoc != u"AC")) {
        // Approval (or a change of the approver).
        needFull("审核");
        if (!oldRatifier.isEmpty() || oldDoc == u"CL" || doc != u"AC" || ratifier.isEmpty())
            refuse(QStringLiteral("支票已经审核或核销，不能再审核。"));
        if (ratifier.compare(user, Qt::CaseInsensitive) != 0)
            refuse(QStringLiteral("审核人只能是当前登录的用户。"));
        if (newText("MakerID").compare(user, Qt::CaseInsensitive) == 0)
            refuse(SameMakerText());
        if (status != oldStatus && !(oldStatus == u"A" && status == u"C"))
            refuse(QStringLiteral("审核不能改变支票的使用状态。"));
        return;
    }
    if (doc == u"CL" && oldDoc != u"CL") {
        needFull("核销");
        if (status != oldStatus && !(oldStatus == u"A" && status == u"C"))
            refuse(QStringLiteral("核销不能改变支票的使用状态。"));
        return;
    }
    if (doc == u"CA" && oldDoc != u"CA") {
        needFull("作废");
        if (!oldRatifier.isEmpty())
            refuse(QStringLiteral("支票已经审核，不能作废。"));
        if (status != u"D")
            refuse(QStringLiteral("作废的支票状态应为“已作废”。"));
        return;
    }
    if (doc != oldDoc)
        refuse(QStringLiteral("支票的状态不能这样改变。"));
    // The state stays: a draft save of a cheque taken out.
    if (doc != u"CG")
        refuse(QStringLiteral("支票已经审核、核销或作废，不能修改。"));
    if (status != oldStatus && !(oldStatus == u"A" && status == u"C"))
        refuse(QStringLiteral("支票的使用状态不能这样改变。"));
}
