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
// Each account is locked and read once per apply: the lock is held to the
// commit, so its row (periods, code, name) cannot change under the apply,
// and a delta of many lines of one account (an import) pays one lock.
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

// An account row as the line rule reads it, once per apply.
struct TillAccountRow {
    bool found = false;
    int beginPeriod = 0, lastPeriod = 0;
    Variant postingFrom;
    QString periodName, acctCode, acctName;
};

struct LineSide {
    Variant journalID, acctID, currCode, docDate, initTag, collateTag, docEntry, docIt;
};

// The positions of LineSide's fields in a delta (-1: absent), found once
// per delta layout.
struct LineColumns {
    const TQXPacketDataSet* delta = nullptr;
    int fieldCount = -1;
    int journalID = -1, acctID = -1, currCode = -1, docDate = -1, initTag = -1, collateTag = -1, docEntry = -1,
        docIt = -1;
};

const LineColumns& ColumnsOf(TQXPacketDataSet& delta, LineColumns& kept)
{
    if (kept.delta == &delta && kept.fieldCount == delta.FieldCount())
        return kept;
    const auto at = [&](const char* name) { return delta.FieldIndex(QLatin1String(name)); };
    kept = {&delta,       delta.FieldCount(), at("JournalID"),  at("ItAcctID"), at("ItCur"),
            at("DocDate"), at("InitTag"),      at("CollateTag"), at("DocEntry"), at("DocIt")};
    return kept;
}

// The old or the new values of the delta's current row.
LineSide SideOf(TQXPacketDataSet& delta, const LineColumns& c, bool newSide)
{
    const auto value = [&](int i) {
        if (i < 0)
            return Variant();
        return newSide ? delta.Value(i) : delta.OldValue(i);
    };
    return {value(c.journalID), value(c.acctID),     value(c.currCode), value(c.docDate),
            value(c.initTag),   value(c.collateTag), value(c.docEntry), value(c.docIt)};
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
    // The accounts locked and read in the running apply, by account and
    // currency, and the delta's field positions; emptied when an apply
    // begins.
    struct ApplyState {
        QHash<std::pair<QString, QString>, TillAccountRow> accounts;
        LineColumns columns;
    };
    auto state = std::make_shared<ApplyState>();
    provider.BeforeApplyUpdates = [state, before = provider.BeforeApplyUpdates](TQXCustomProvider& sender,
                                                                                Variant& ownerData) {
        *state = ApplyState();
        if (before)
            before(sender, ownerData);
    };
    const auto lockAccount = [this, state](const LineSide& s) -> const TillAccountRow& {
        const std::pair<QString, QString> key{s.acctID.ToString(), s.currCode.ToString()};
        auto* locked = &state->accounts;
        if (const auto kept = locked->constFind(key); kept != locked->cend())
            return *kept;
        m_query->ExecuteStatement(LockAccountText(), {s.acctID, s.currCode});
        Statement st = m_query->OpenStatement(
            QStringLiteral("SELECT T.BeginPeriod, T.LastPeriod, L.PostingFrom, L.PeriodName, A.AcctCode, A.AcctName "
                           "FROM T0211001 T LEFT JOIN T0102000 L ON L.PeriodID = T.LastPeriod "
                           "LEFT JOIN T0102010 A ON A.AcctID = T.AcctID WHERE T.AcctID = ? AND T.CurrCode = ?"),
            {s.acctID, s.currCode});
        TillAccountRow row;
        if (st.Next()) {
            row.found = true;
            row.beginPeriod = st.Value(0).ToInt();
            row.lastPeriod = st.Value(1).ToInt();
            row.postingFrom = st.Value(2);
            row.periodName = st.Value(3).ToString();
            row.acctCode = st.Value(4).ToString();
            row.acctName = st.Value(5).ToString();
        }
        return *locked->insert(key, row);
    };
    const QString linkText =
        QStringLiteral("SELECT JournalID FROM %1 WHERE DocEntry = ? AND DocIt = ? AND JournalID <> ?").arg(table);
    provider.BeforeUpdateRecord = [this, state, linkText, lockAccount](TQXBaseProvider&, TQXPacketDataSet& delta,
                                                                       TUpdateKind kind, bool&) {
        const LineColumns& columns = ColumnsOf(delta, state->columns);
        const auto side = [&](bool newSide) { return SideOf(delta, columns, newSide); };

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
                lockAccount(side(false));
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
            const TillAccountRow& st = lockAccount(s);
            if (!st.found)
                RefuseRow(QStringLiteral("银行记录（序号 %1）的银行账户没有初始化，不能保存。").arg(s.journalID.ToString()));
            const QString account = st.acctCode + u' ' + st.acctName + u'（' + s.currCode.ToString() + u'）';
            const QString& periodName = st.periodName;
            if (s.initTag.ToInt() != 0) {
                if (st.beginPeriod != st.lastPeriod)
                    RefuseRow(QStringLiteral("银行账户%1已经进行出纳结账（当前出纳期间“%2”），不能修改期初未达记录（序号 %3）。")
                                  .arg(account, periodName, s.journalID.ToString()));
                continue;
            }
            if (st.postingFrom.IsEmpty() || s.docDate.IsEmpty() ||
                s.docDate.ToDateTime().Date() < st.postingFrom.ToDateTime().Date())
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
            const int e = columns.docEntry;
            const int i = columns.docIt;
            const bool changes = (e >= 0 && !delta.NewValue(e).IsUnassigned()) ||
                                 (i >= 0 && !delta.NewValue(i).IsUnassigned());
            if (!changes)
                return;
        }
        if (now.docEntry.IsEmpty() || now.docIt.IsEmpty() || now.docEntry.ToInt() < 1 || now.docIt.ToInt() < 1)
            return;
        // Plain SQL of both backends on the connection itself: one check a
        // line, so the gateway's rendering of the text would cost more than
        // the index seek.
        Statement taken = m_connection->Query(
            linkText, {now.docEntry, now.docIt, now.journalID.IsEmpty() ? Variant(0) : now.journalID});
        if (taken.Next())
            RefuseRow(QStringLiteral("银行记录（序号 %1）对应的凭证分录（凭证 %2 第 %3 行）已经由记录（序号 %4）引入，不能重复引入。")
                          .arg(now.journalID.ToString(), now.docEntry.ToString(), now.docIt.ToString(),
                               taken.Value(0).ToString()));
    };
    // An opening item written, changed or deleted changes its account's
    // adjusted balances (the lock is held since the row was checked).
    provider.AfterUpdateRecord = [this, state](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind) {
        const LineColumns& columns = ColumnsOf(delta, state->columns);
        const auto isItem = [&](bool newSide) {
            return columns.initTag >= 0 &&
                   (newSide ? delta.Value(columns.initTag) : delta.OldValue(columns.initTag)).ToInt() != 0;
        };
        if (!(kind != ukInsert && isItem(false)) && !(kind != ukDelete && isItem(true)))
            return;
        QList<std::pair<Variant, Variant>> accounts;
        const auto note = [&](const LineSide& s) {
            if (s.initTag.ToInt() == 0 || s.acctID.IsEmpty() || s.currCode.IsEmpty())
                return;
            const std::pair<Variant, Variant> account{s.acctID, s.currCode};
            if (!accounts.contains(account))
                accounts.append(account);
        };
        if (kind != ukInsert)
            note(SideOf(delta, columns, false));
        if (kind != ukDelete)
            note(SideOf(delta, columns, true));
        for (const auto& [acct, curr] : accounts)
            RecomputeTillBalance(acct, curr);
    };
}
