// The line rule of the cashier's bank lines (QX_FINDocBankJournal,
// QX_FINDocBankRecord), run for every row of their applies inside the
// apply's transaction: the line's account row in T0211001 is locked by a
// no-op UPDATE (held to the commit, so a cashier closing of the account
// waits or fails), then the old and the new values of the line must lie in
// a period not before the account's cashier period LastPeriod; an opening
// item (InitTag) is held instead to the account having no closing yet
// (BeginPeriod = LastPeriod); a reconciled line ("Y") is not deleted; a
// change of the reconciliation fields alone is not held to the period.
// A voucher line (DocEntry, DocIt both 1 or more) enters a line table at
// most once: an inserted line, or a changed line whose voucher reference
// changes, that names a voucher line another line of the table names is
// refused — checked after the account lock, so two imports of one period
// into one account take each voucher line once.
// A refusal fails the whole apply. After an opening item is written (old or
// new values), its account's balance rule is recomputed under the lock.
//
// The account rows (QX_TillAccount): after each row is written (the
// UPDATE or INSERT holds the row), the balance rule is recomputed from the
// stored opening values and opening items. Both paths lock the account row
// before they read the items, so two sessions cannot leave a stale
// adjusted balance.

#include "server/core/ServiceModule.h"

#include "ledger/rules/CashBankRules.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"

using platform::Decimal;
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
    Variant journalID, acctID, currCode, docDate, initTag, collateTag, docEntry, docIt;
};

// The old or the new values of the delta's current row.
LineSide SideOf(TQXPacketDataSet& delta, bool newSide)
{
    const auto value = [&](const char* name) {
        const int i = delta.FieldIndex(QLatin1String(name));
        if (i < 0)
            return Variant();
        return newSide ? delta.Value(i) : delta.OldValue(i);
    };
    LineSide s;
    s.journalID = value("JournalID");
    s.acctID = value("ItAcctID");
    s.currCode = value("ItCur");
    s.docDate = value("DocDate");
    s.initTag = value("InitTag");
    s.collateTag = value("CollateTag");
    s.docEntry = value("DocEntry");
    s.docIt = value("DocIt");
    return s;
}

const QString& LockAccountText()
{
    static const QString text = QStringLiteral("UPDATE T0211001 SET IsStop = IsStop WHERE AcctID = ? AND CurrCode = ?");
    return text;
}

} // namespace

void TZarnServiceNWA::RecomputeTillBalance(const Variant& acctID, const Variant& currCode)
{
    Statement row = m_query->OpenStatement(
        QStringLiteral("SELECT T.CAccountID, T.AcctDC, T.BalanceDC, T.ExchRate, ISNULL(T.DeciDigit, ISNULL(C.DeciDigit, 2)), "
                       "T.BalanceFC, T.BankBalanceFC, A.IsBank FROM T0211001 T "
                       "LEFT JOIN T0102010 A ON A.AcctID = T.AcctID LEFT JOIN T0100035 C ON C.CurrCode = T.CurrCode "
                       "WHERE T.AcctID = ? AND T.CurrCode = ?"),
        {acctID, currCode});
    // Cash rows keep no statement side: the rule is the bank rows'.
    if (!row.Next() || row.Value(7).ToInt() != 1)
        return;
    const Variant key = row.Value(0);
    CashBankRules::AccountOpening a;
    a.acctDC = row.Value(1).ToString();
    a.balanceDC = row.Value(2).ToString();
    a.exchRate = Decimal::FromVariant(row.Value(3));
    a.deciDigit = row.Value(4).ToInt();
    a.balanceFC = Decimal::FromVariant(row.Value(5));
    a.bankBalanceFC = Decimal::FromVariant(row.Value(6));
    const auto items = [&](const char* table) {
        Statement st = m_query->OpenStatement(
            QStringLiteral("SELECT SUM(ItDebitFC), SUM(ItCreditFC) FROM %1 WHERE ItAcctID = ? AND ItCur = ? AND InitTag = 1")
                .arg(QLatin1String(table)),
            {acctID, currCode});
        CashBankRules::ItemSums sums;
        if (st.Next()) {
            sums.debitFC = Decimal::FromVariant(st.Value(0)).Round(CashBankRules::StoredDigits);
            sums.creditFC = Decimal::FromVariant(st.Value(1)).Round(CashBankRules::StoredDigits);
        }
        return sums;
    };
    const CashBankRules::AdjustedBalances r = CashBankRules::BalanceRule(a, items("T0211500"), items("T0211400"));
    m_query->ExecuteStatement(
        QStringLiteral("UPDATE T0211001 SET AdjustBalanceFC = ?, AdjustBalance = ?, AdjustBankBalanceFC = ?, "
                       "AdjustBankBalance = ?, IsBalance = %1 WHERE CAccountID = ?")
            .arg(r.isBalance ? 1 : 0),
        {r.adjustBalanceFC.ToVariant(), r.adjustBalance.ToVariant(), r.adjustBankBalanceFC.ToVariant(),
         r.adjustBankBalance.ToVariant(), key});
}

void TZarnServiceNWA::GuardTillAccountWrites(TQXDataSetProvider& provider)
{
    provider.AfterUpdateRecord = [this](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind) {
        if (kind == ukDelete)
            return;
        const int acct = delta.FieldIndex(QStringLiteral("AcctID"));
        const int curr = delta.FieldIndex(QStringLiteral("CurrCode"));
        if (acct < 0 || curr < 0)
            return;
        // The write above holds the row; a key change moves the rule along.
        RecomputeTillBalance(delta.Value(acct), delta.Value(curr));
    };
}

void TZarnServiceNWA::GuardTillLineWrites(TQXDataSetProvider& provider, const QString& table)
{
    provider.BeforeUpdateRecord = [this, table](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind, bool&) {
        const auto side = [&](bool newSide) { return SideOf(delta, newSide); };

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
                m_query->ExecuteStatement(LockAccountText(), {old.acctID, old.currCode});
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
            m_query->ExecuteStatement(LockAccountText(), {s.acctID, s.currCode});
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

        // The voucher line named once per table (the account is locked).
        if (kind == ukDelete)
            return;
        const LineSide now = side(true);
        if (kind == ukModify) {
            const int e = delta.FieldIndex(QStringLiteral("DocEntry"));
            const int i = delta.FieldIndex(QStringLiteral("DocIt"));
            const bool changes = (e >= 0 && !delta.NewValue(e).IsUnassigned()) ||
                                 (i >= 0 && !delta.NewValue(i).IsUnassigned());
            if (!changes)
                return;
        }
        if (now.docEntry.IsEmpty() || now.docIt.IsEmpty() || now.docEntry.ToInt() < 1 || now.docIt.ToInt() < 1)
            return;
        Statement taken = m_query->OpenStatement(
            QStringLiteral("SELECT JournalID FROM %1 WHERE DocEntry = ? AND DocIt = ? AND JournalID <> ?").arg(table),
            {now.docEntry, now.docIt, now.journalID.IsEmpty() ? Variant(0) : now.journalID});
        if (taken.Next())
            RefuseRow(QStringLiteral("银行记录（序号 %1）对应的凭证分录（凭证 %2 第 %3 行）已经由记录（序号 %4）引入，不能重复引入。")
                          .arg(now.journalID.ToString(), now.docEntry.ToString(), now.docIt.ToString(),
                               taken.Value(0).ToString()));
    };
    // An opening item written, changed or deleted changes its account's
    // adjusted balances (the lock is held since the row was checked).
    provider.AfterUpdateRecord = [this](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind) {
        QList<std::pair<Variant, Variant>> accounts;
        const auto note = [&](const LineSide& s) {
            if (s.initTag.ToInt() == 0 || s.acctID.IsEmpty() || s.currCode.IsEmpty())
                return;
            const std::pair<Variant, Variant> account{s.acctID, s.currCode};
            if (!accounts.contains(account))
                accounts.append(account);
        };
        if (kind != ukInsert)
            note(SideOf(delta, false));
        if (kind != ukDelete)
            note(SideOf(delta, true));
        for (const auto& [acct, curr] : accounts)
            RecomputeTillBalance(acct, curr);
    };
}
