// The line rule of the cashier's bank lines (QX_FINDocBankJournal,
// QX_FINDocBankRecord), run for every row of their applies inside the
// apply's transaction: the line's account row in T0211001 is locked by a
// no-op UPDATE (held to the commit, so a cashier closing of the account
// waits or fails), then the old and the new values of the line must lie in
// a period not before the account's cashier period LastPeriod; an opening
// item (InitTag) is held instead to the account having no closing yet
// (BeginPeriod = LastPeriod); a reconciled line ("Y") is not deleted; a
// change of the reconciliation fields alone is not held to the period.
// A refusal fails the whole apply.

#include "server/core/ServiceModule.h"

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"

using platform::Variant;
using platform::sql::Statement;

namespace {

const QStringList& CollationFields()
{
    static const QStringList fields{QStringLiteral("CollateTag"), QStringLiteral("CollateID"),
                                    QStringLiteral("CollateDate"), QStringLiteral("CollatePeriod")};
    return fields;
}

struct LineSide {
    Variant journalID, acctID, currCode, docDate, initTag, collateTag;
};

} // namespace

void TZarnServiceNWA::GuardTillLineWrites(TQXDataSetProvider& provider)
{
    provider.BeforeUpdateRecord = [this](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind, bool&) {
        const auto at = [&](const char* name) { return delta.FieldIndex(QLatin1String(name)); };
        const auto side = [&](bool newSide) {
            LineSide s;
            const auto value = [&](const char* name) {
                const int i = at(name);
                if (i < 0)
                    return Variant();
                return newSide ? delta.Value(i) : delta.OldValue(i);
            };
            s.journalID = value("JournalID");
            s.acctID = value("ItAcctID");
            s.currCode = value("ItCur");
            s.docDate = value("DocDate");
            s.initTag = value("InitTag");
            s.collateTag = value("CollateTag");
            return s;
        };

        if (kind == ukModify) {
            bool onlyCollation = true;
            for (int i = 0; i < delta.FieldCount() && onlyCollation; ++i) {
                if (!delta.NewValue(i).IsUnassigned() &&
                    !CollationFields().contains(delta.FieldDef(i).name, Qt::CaseInsensitive))
                    onlyCollation = false;
            }
            if (onlyCollation) {
                // Old lines can still be reconciled; the account is locked all
                // the same, so a closing does not sum under the change.
                const LineSide old = side(false);
                m_query->ExecuteStatement(
                    QStringLiteral("UPDATE T0211001 SET IsStop = IsStop WHERE AcctID = ? AND CurrCode = ?"),
                    {old.acctID, old.currCode});
                return;
            }
        }

        QList<LineSide> sides;
        if (kind != ukInsert)
            sides.append(side(false));
        if (kind != ukDelete)
            sides.append(side(true));
        if (kind == ukDelete && sides.front().collateTag.ToString() == u"Y")
            RefuseRow(QStringLiteral("银行记录（序号 %1）已经勾对，不能删除。").arg(sides.front().journalID.ToString()));

        for (const LineSide& s : sides) {
            if (s.acctID.IsEmpty() || s.currCode.IsEmpty())
                RefuseRow(QStringLiteral("银行记录（序号 %1）没有银行账户或币种，不能保存。").arg(s.journalID.ToString()));
            m_query->ExecuteStatement(
                QStringLiteral("UPDATE T0211001 SET IsStop = IsStop WHERE AcctID = ? AND CurrCode = ?"),
                {s.acctID, s.currCode});
            Statement st = m_query->OpenStatement(
                QStringLiteral("SELECT T.BeginPeriod, T.LastPeriod, L.PostingFrom, L.PeriodName, A.AcctCode, A.AcctName "
                               "FROM T0211001 T LEFT JOIN T0102000 L ON L.PeriodID = T.LastPeriod "
                               "LEFT JOIN T0102010 A ON A.AcctID = T.AcctID WHERE T.AcctID = ? AND T.CurrCode = ?"),
                {s.acctID, s.currCode});
            if (!st.Next())
                RefuseRow(QStringLiteral("银行记录（序号 %1）的银行账户没有初始化，不能保存。").arg(s.journalID.ToString()));
            const QString account = st.Value(4).ToString() + u' ' + st.Value(5).ToString() + u'（' +
                                    s.currCode.ToString() + u'）';
            const QString periodName = st.Value(3).ToString();
            if (s.initTag.ToInt() != 0) {
                if (st.Value(0).ToInt() != st.Value(1).ToInt())
                    RefuseRow(QStringLiteral("银行账户%1已经进行出纳结账（当前出纳期间“%2”），不能修改期初未达记录（序号 %3）。")
                                  .arg(account, periodName, s.journalID.ToString()));
                continue;
            }
            if (st.Value(2).IsEmpty() || s.docDate.IsEmpty() ||
                s.docDate.ToDateTime().Date() < st.Value(2).ToDateTime().Date())
                RefuseRow(QStringLiteral("银行记录（序号 %1，日期 %2）早于银行账户%3的当前出纳期间“%4”，不能保存。")
                              .arg(s.journalID.ToString(),
                                   s.docDate.IsEmpty() ? QStringLiteral("空")
                                                       : s.docDate.ToDateTime().Date().toString(QStringLiteral("yyyy-MM-dd")),
                                   account, periodName));
        }
    };
}
