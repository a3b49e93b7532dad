/*
 * Closes and re-opens cashier periods of cash and bank accounts, and compares a cashier balance
 * with the general ledger. Run puts one server transaction around its work: it locks the account
 * rows, reads them again, lets CloseOne or ReopenOne send one SQL batch per account, and finally
 * checks where each account ended up. An Account holds what the list showed and may be out of
 * date, while a Fresh holds the row read under the lock; comparing the two detects a stale list.
 * Server access goes through Calls, whose exceptions make Run roll back. CheckAgainstGL stands
 * apart and just reads.
 */
#include "modules/till/TillPeriodClose.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/cashbank/LineFields.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <memory>

using cashbank::FieldAmount;
using cashbank::FieldDate;
using cashbank::FieldInt;
using cashbank::FieldText;
using cashbank::QuotedText;
using platform::ClientDataSet;
using platform::Decimal;

namespace till::periodclose {

namespace {

using platform::Variant;

// The run's session: its reads, batches, ids and transaction.
class Calls {
public:
    // Refusing a null server here lets the other methods use the pointer without testing it.
    explicit Calls(const Session& s) : m_s(s)
    {
        if (!s.server)
            throw platform::Error(QStringLiteral("没有服务器连接。"));
    }
    std::unique_ptr<ClientDataSet> Open(const QString& provider, const QString& text) const;
    Variant Call(const QString& method, const platform::VariantArray& args = {}) const
    {
        return m_s.server->Call(method, args);
    }
    QString LastError() const
    {
        const Variant text = Call(QStringLiteral("GetLastErrorInfo"));
        return text.IsEmpty() ? QString() : text.ToString();
    }
    // The batch, its last error raised.
    void Batch(const QString& text) const
    {
        // The result of ExecuteBatch is not looked at; a failed batch shows itself through the
        // error text asked for right after it. No other call may come between the two, or the text
        // could belong to that call.
        Call(QStringLiteral("ExecuteBatch"), {Variant(text)});
        if (const QString error = LastError(); !error.isEmpty())
            throw platform::Error(error);
    }
    int NewID(const QString& tag) const
    {
        // An answer of -1 means that no id was given out, and the reason is then fetched from the
        // server.
        const int id = Call(QStringLiteral("GetEntityID"), {Variant(tag), Variant(1)}).ToInt();
        if (id == -1)
            throw platform::Error(LastError());
        return id;
    }
    const Session& session() const { return m_s; }

private:
    // A reference and not a copy, so the Session must outlive this object.
    const Session& m_s;
};

// The text is a clause such as "WHERE ..." or "TOP 1 WHERE ...", not a whole statement. Each call
// makes a new dataset owned by the caller, so several results can be held side by side.
std::unique_ptr<ClientDataSet> Calls::Open(const QString& provider, const QString& text) const
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->SetRemoteServer(m_s.server);
    ds->SetProviderName(provider);
    ds->SetCommandText(text);
    ds->Open();
    return ds;
}

// A number in its shortest text: no trailing zeros, no trailing point.
QString Num(const Decimal& d)
{
    // The result goes into SQL as well as into messages. "12.500" becomes "12.5" and "3.000"
    // becomes "3"; the test for a point keeps the zeros of a whole number such as "100".
    QString text = d.Round(6).ToString();
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

// For ids 3 and 8 this gives "3, 8", ready for an IN list. An empty list would leave "IN ()",
// which is not valid SQL; Run returns early on an empty list.
QString Ids(const QList<Account>& accounts)
{
    QStringList ids;
    for (const Account& a : accounts)
        ids << QString::number(a.cAccountID);
    return ids.join(QStringLiteral(", "));
}

// What the run needs of an account row as it stands under the lock.
struct Fresh {
    int beginPeriod = 0, lastPeriod = 0;
    Decimal balance, balanceFC, bankBalance, bankBalanceFC;
};

// An account without a row simply has no entry in the result, and the caller decides what that
// means: Run refuses when the cash account is missing, but accepts a missing running-ledger row.
QHash<int, Fresh> ReadAccounts(const Calls& c, const QList<Account>& accounts, const char* provider)
{
    QHash<int, Fresh> rows;
    const auto ds = c.Open(QLatin1String(provider), QStringLiteral("WHERE CAccountID IN (") + Ids(accounts) + u')');
    for (ds->First(); !ds->Eof(); ds->Next())
        rows.insert(FieldInt(*ds, "CAccountID"),
                    {FieldInt(*ds, "BeginPeriod"), FieldInt(*ds, "LastPeriod"), FieldAmount(*ds, "Balance"),
                     FieldAmount(*ds, "BalanceFC"), FieldAmount(*ds, "BankBalance"), FieldAmount(*ds, "BankBalanceFC")});
    return rows;
}

// The latest closing of one kind at or before period p.
struct Closing {
    int periodID = 0;   // 0: none
    Decimal balance, balanceFC;
};

// The bound includes p itself, so one read answers two questions. With p = 5, a result of 5 means
// the period is closed already, and a result of 4 or less is the closing whose balance is carried
// forward.
Closing LatestClosing(const Calls& c, const char* provider, const Account& a, int p)
{
    const auto ds = c.Open(QLatin1String(provider), QStringLiteral("TOP 1 WHERE (AcctID = %1 AND CurrCode = %2) AND PeriodID <= %3 "
                                                                 "ORDER BY PeriodID DESC")
                                                      .arg(a.acctID)
                                                      .arg(QuotedText(a.currCode))
                                                      .arg(p));
    if (ds->IsEmpty())
        return {};
    return {FieldInt(*ds, "PeriodID"), FieldAmount(*ds, "Balance"), FieldAmount(*ds, "BalanceFC")};
}

// One closing row: its opening, and the lines its sums run over.
struct ClosingRow {
    QString table;        // T0211002 or T0211004
    QString lines;        // the line table
    // When set, InsertClosing leaves the opening items out of the sums.
    bool bankLines = false;
    bool debitSide = true;
    Decimal init, initFC;
};

// INSERT … SELECT of one closing: the period's sums over the account's
// lines, the balance in the account's direction.
QString InsertClosing(const Session& s, const ClosingRow& c, int id, const Account& a, int p)
{
    // The sign turns debit minus credit into the account's direction. With an opening of 1000,
    // debits of 105 and credits of 30, a debit account closes at 1000 + 75 = 1075 and a credit
    // account at 1000 - 75 = 925.
    const QString sign = c.debitSide ? QStringLiteral("+") : QStringLiteral("-");
    // NULL is named explicitly because InitTag = 0 alone would also drop the lines whose tag was
    // not set.
    const QString opening = c.bankLines ? QStringLiteral(" AND (InitTag = 0 OR InitTag IS NULL)") : QString();
    // SUM without GROUP BY yields one row even when no line matches, so a period without movements
    // still gets its closing row; its sums are NULL, and COALESCE keeps the balance equal to the
    // opening. Places %5 to %12 are filled by a single arg call, so a percent sign and digits
    // inside a user name are not taken for another place.
    return QStringLiteral("INSERT INTO %1 (CBalanceID, PeriodID, AcctID, CurrCode, InitBalanceFC, InitBalance, DebitFC, Debit, "
                          "CreditFC, Credit, BalanceFC, Balance, Maker, MakerID, MakeDate) "
                          "SELECT %2, %3, %4, %5, %6, %7, S.DFC, S.D, S.CFC, S.C, "
                          "%6 %8 (COALESCE(S.DFC, 0) - COALESCE(S.CFC, 0)), %7 %8 (COALESCE(S.D, 0) - COALESCE(S.C, 0)), "
                          "%9, %10, GETDATE() "
                          "FROM (SELECT SUM(ItDebitFC) AS DFC, SUM(ItDebit) AS D, SUM(ItCreditFC) AS CFC, SUM(ItCredit) AS C "
                          "FROM %11 WHERE ItAcctID = %4 AND ItCur = %5 AND DocPeriodID = %3%12) S")
        .arg(c.table)
        .arg(id)
        .arg(p)
        .arg(a.acctID)
        .arg(QuotedText(a.currCode), Num(c.initFC), Num(c.init), sign, QuotedText(s.userName),
             QuotedText(s.userID), c.lines, opening);
}

// CashierPost of period p: 1 exactly when no account is in it.
QString CashierPostOf(int p)
{
    // The two conditions exclude each other, so just one UPDATE takes effect. It must follow the
    // LastPeriod move in the batch to see the new state: with two accounts in period 5, closing
    // the first leaves the flag at 0 and closing the second sets it to 1.
    return QStringLiteral("UPDATE T0102000 SET CashierPost = 0 WHERE PeriodID = %1 AND EXISTS "
                          "(SELECT 1 FROM T0211001 WHERE LastPeriod = %1);\n"
                          "UPDATE T0102000 SET CashierPost = 1 WHERE PeriodID = %1 AND NOT EXISTS "
                          "(SELECT 1 FROM T0211001 WHERE LastPeriod = %1);\n")
        .arg(p);
}

QString Failure(const Account& a, bool reopen, const QString& what)
{
    return QStringLiteral("第 ") + QString::number(a.row) +
           (reopen ? QStringLiteral(" 行出纳账户执行反结账失败，") : QStringLiteral(" 行出纳账户执行结账失败，")) + what;
}

int NextPeriod(const Calls& c, int p)
{
    // Period ids may have gaps: after 12 the next may be 15. When the table holds no later period,
    // p + 1 is used, so the last account period can still be closed.
    const auto ds = c.Open(QStringLiteral("QX_TillPeriodPost"),
                         QStringLiteral("TOP 1 WHERE PeriodID > %1 ORDER BY PeriodID").arg(p));
    return ds->IsEmpty() ? p + 1 : FieldInt(*ds, "PeriodID");
}

// Closes one account; answers the period it moves to.
int CloseOne(const Calls& c, const Account& a, const Fresh& now, const Fresh* wasteBook)
{
    const int p = a.lastPeriod;
    const Closing journal = LatestClosing(c, "QX_TillAccountPost", a, p);
    const Closing second = LatestClosing(c, "QX_TillWasteBookPost", a, p);
    // This test comes before the stale-list test, so an account that another session has just
    // closed is reported as closed, not as needing a refresh.
    if (journal.periodID == p || second.periodID == p)
        throw platform::Error(Failure(a, false, QStringLiteral("账户处理期间已经结账。")));
    // From here on p, which came from the list, is known to equal the stored LastPeriod.
    if (now.lastPeriod != p)
        throw platform::Error(Failure(a, false, QStringLiteral("需要刷新出纳账户。")));

    ClosingRow first{QStringLiteral("T0211002"), a.isBank ? QStringLiteral("T0211400") : QStringLiteral("T0211200"),
                     a.isBank, a.acctDC == u"D", {}, {}};
    // The order of the two ifs matters, since an earlier closing overrides the account's own
    // opening. An account that begins in 3 and is now in 5, with a closing of 4 at 1075, opens at
    // 1075; one that begins in 5 and has no closing opens at its stored balance.
    if (now.beginPeriod == p) {
        first.init = now.balance;
        first.initFC = now.balanceFC;
    }
    if (journal.periodID > 0) {
        first.init = journal.balance;
        first.initFC = journal.balanceFC;
    }
    // The second closing of a bank account has its own direction, BalanceDC, as the statement may
    // run opposite to the journal; a cash account uses AcctDC for both.
    ClosingRow other{QStringLiteral("T0211004"), a.isBank ? QStringLiteral("T0211500") : QStringLiteral("T0211300"),
                     a.isBank, (a.isBank ? a.balanceDC : a.acctDC) == u"D", {}, {}};
    // The two account types keep this opening in different places: a bank account in its own row,
    // a cash account in its running-ledger row. A cash account without such a row arrives with a
    // null pointer, and its opening stays 0 unless an earlier closing supplies one.
    if (a.isBank) {
        if (now.beginPeriod == p) {
            other.init = now.bankBalance;
            other.initFC = now.bankBalanceFC;
        }
    } else if (wasteBook && wasteBook->beginPeriod == wasteBook->lastPeriod) {
        other.init = wasteBook->balance;
        other.initFC = wasteBook->balanceFC;
    }
    if (second.periodID > 0) {
        other.init = second.balance;
        other.initFC = second.balanceFC;
    }
    const int next = NextPeriod(c, p);
    // Both ids are fetched before the batch is sent, so a failure here ends the run before
    // anything is written for this account.
    const int firstID = c.NewID(QStringLiteral("T0211002"));
    const int otherID = c.NewID(QStringLiteral("T0211004"));
    QString batch = BatchHead();
    batch += InsertClosing(c.session(), first, firstID, a, p) + QStringLiteral(";\n");
    batch += InsertClosing(c.session(), other, otherID, a, p) + QStringLiteral(";\n");
    // The last condition makes the move a no-op if the row is no longer in p. The database does
    // not count that as an error, so Run compares the stored period with the value returned here.
    batch += QStringLiteral("UPDATE T0211001 SET LastPeriod = %1 WHERE CAccountID = %2 AND LastPeriod = %3;\n")
                 .arg(next)
                 .arg(a.cAccountID)
                 .arg(p);
    // A bank account has no running ledger to move. For a cash account whose ledger row stands in
    // another period this changes nothing, and Run does not check it.
    if (!a.isBank)
        batch += QStringLiteral("UPDATE T0211005 SET LastPeriod = %1 WHERE CAccountID = %2 AND LastPeriod = %3;\n")
                     .arg(next)
                     .arg(a.cAccountID)
                     .arg(p);
    batch += CashierPostOf(p);
    c.Batch(batch);
    return next;
}

// Re-opens one account; answers the period it returns to (its LastPeriod
// when it has nothing to re-open).
int ReopenOne(const Calls& c, const Account& a, const Fresh& now)
{
    // An account still in its first period has nothing to undo. This return skips the stale-list
    // test below, but Run's final comparison still refuses when the stored period differs from the
    // list's.
    if (a.beginPeriod == a.lastPeriod)
        return a.lastPeriod;
    const auto prior = c.Open(QStringLiteral("QX_TillPeriodPost"),
                            QStringLiteral("TOP 1 WHERE PeriodID < %1 ORDER BY PeriodID DESC").arg(a.lastPeriod));
    // A missing earlier period, or a NULL GLPost, counts as not closed in the ledger and does not
    // block.
    if (!prior->IsEmpty()) {
        const platform::Field& gl = prior->FieldByName(QStringLiteral("GLPost"));
        if (!gl.IsNull() && gl.AsBoolean())
            throw platform::Error(QStringLiteral("第 ") + QString::number(a.row) +
                                  QStringLiteral(" 行出纳账户执行反扎账失败，反扎账期间已执行总账期末结账。"));
    }
    // With BeginPeriod 4 and LastPeriod 6, an earlier period 5 gives 5. If period ids skip from 2
    // to 6, the result 2 is raised to 4, and with no earlier period at all the account returns to
    // 4.
    int target = prior->IsEmpty() ? a.beginPeriod : FieldInt(*prior, "PeriodID");
    if (target < a.beginPeriod)
        target = a.beginPeriod;
    if (now.lastPeriod != a.lastPeriod)
        throw platform::Error(Failure(a, true, QStringLiteral("需要刷新出纳账户。")));
    QString batch = BatchHead();
    // A closing is stored under the period it closed, which is the one returned to. If either row
    // stayed, CloseOne would later refuse this period as closed already.
    for (const char* table : {"T0211002", "T0211004"})
        batch += QStringLiteral("DELETE FROM %1 WHERE AcctID = %2 AND CurrCode = %3 AND PeriodID = %4;\n")
                     .arg(QLatin1String(table))
                     .arg(a.acctID)
                     .arg(QuotedText(a.currCode))
                     .arg(target);
    batch += QStringLiteral("UPDATE T0211001 SET LastPeriod = %1 WHERE CAccountID = %2 AND LastPeriod = %3;\n")
                 .arg(target)
                 .arg(a.cAccountID)
                 .arg(a.lastPeriod);
    // The condition here is the ledger's start, not its present period: a ledger that begins after
    // the target stays where it is.
    if (!a.isBank)
        batch += QStringLiteral("UPDATE T0211005 SET LastPeriod = %1 WHERE CAccountID = %2 AND BeginPeriod <= %1;\n")
                     .arg(target)
                     .arg(a.cAccountID);
    // The target now holds this account again, so its flag drops to 0.
    batch += CashierPostOf(target);
    c.Batch(batch);
    return target;
}

} // namespace

QString BatchHead()
{
    // Both lines are SQL comments. The final line break is needed, as otherwise the first
    // statement appended would become part of the comment.
    return QStringLiteral("-- rights: 2159\n-- writes: T0211001, T0211002, T0211004, T0211005, T0102000, T0100000\n");
}

Account FromRow(const ClientDataSet& list, int row)
{
    Account a;
    a.row = row;
    a.cAccountID = FieldInt(list, "CAccountID");
    a.acctID = FieldInt(list, "AcctID");
    a.acctCode = FieldText(list, "AcctCode");
    a.currCode = FieldText(list, "CurrCode");
    a.fullName = FieldText(list, "FullName");
    a.currName = FieldText(list, "CurrName");
    a.acctDC = FieldText(list, "AcctDC");
    a.balanceDC = FieldText(list, "BalanceDC");
    // A list without the IsBank column, or with NULL in it, yields a cash account.
    if (const platform::Field* f = list.FindField(QStringLiteral("IsBank")); f && !f->IsNull())
        a.isBank = f->AsBoolean();
    a.beginPeriod = FieldInt(list, "BeginPeriod");
    a.lastPeriod = FieldInt(list, "LastPeriod");
    a.lastFrom = FieldDate(list, "LastPostingFrom");
    a.lastTo = FieldDate(list, "LastPostingTo");
    a.balance = FieldAmount(list, "Balance");
    a.balanceFC = FieldAmount(list, "BalanceFC");
    a.bankBalance = FieldAmount(list, "BankBalance");
    a.bankBalanceFC = FieldAmount(list, "BankBalanceFC");
    return a;
}

Session ShellSession()
{
    // The shell's values are read at the moment of the call. A null connection is passed on and
    // refused when Calls is constructed.
    return {QXDllExport::ShellConnection, QXDllExport::GetUserName(), QXDllExport::GetUserID()};
}

void Run(const Session& session, Mode mode, const QList<Account>& accounts)
{
    if (accounts.isEmpty())
        return;
    // Calls is built and the transaction begun before the try block, so a failure in either does
    // not lead to a rollback of a transaction that was not started.
    const Calls c(session);
    const bool reopen = mode == Mode::Reopen;
    c.Call(QStringLiteral("BeginTrans"));
    try {
        // Sorting a copy gives concurrent runs the same lock order. If one run chose accounts 1
        // and 2 and another 2 and 1, each could otherwise hold one row and wait for the other. The
        // original list keeps its order for the work and the messages.
        QList<Account> byKey = accounts;
        std::sort(byKey.begin(), byKey.end(),
                  [](const Account& l, const Account& r) { return l.cAccountID < r.cAccountID; });
        QString lock = BatchHead();
        for (const Account& a : byKey)
            lock += QStringLiteral("UPDATE T0211001 SET LastPeriod = LastPeriod WHERE CAccountID = %1;\n").arg(a.cAccountID);
        c.Batch(lock);

        // These reads must follow the lock batch; taken earlier, the values could change before
        // they are used. Running-ledger rows are skipped when re-opening, since ReopenOne has no
        // use for them.
        const QHash<int, Fresh> now = ReadAccounts(c, accounts, "QX_TillAccount");
        const QHash<int, Fresh> wasteBooks = reopen ? QHash<int, Fresh>() : ReadAccounts(c, accounts, "QX_TillWBAccount");
        // Maps each account to the period it should be in afterwards, for the check at the end.
        QHash<int, int> moved;
        for (const Account& a : accounts) {
            const auto found = now.constFind(a.cAccountID);
            if (found == now.cend())
                throw platform::Error(Failure(a, reopen, QStringLiteral("需要刷新出纳账户。")));
            const auto wb = wasteBooks.constFind(a.cAccountID);
            moved.insert(a.cAccountID, reopen ? ReopenOne(c, a, *found)
                                              : CloseOne(c, a, *found, wb == wasteBooks.cend() ? nullptr : &*wb));
        }
        // Sent after the last account so that MIN sees the final periods: with accounts in 5 and 7
        // the cashier's current period is 5, and earlier periods are flagged closed. This batch
        // sets the flag just to 1; CashierPostOf is what clears it.
        c.Batch(BatchHead() +
                                  QStringLiteral("UPDATE T0100000 SET CashierNowPeriodID = "
                                                 "(SELECT MIN(T0211001.LastPeriod) FROM T0211001);\n"
                                                 "UPDATE T0102000 SET CashierPost = 1 WHERE PeriodID < "
                                                 "(SELECT MIN(T0211001.LastPeriod) FROM T0211001);\n"));
        // Each conditional move must have moved its row.
        const QHash<int, Fresh> after = ReadAccounts(c, accounts, "QX_TillAccount");
        // If a row has disappeared, value() returns a default Fresh with period 0, which does not
        // match the expected period and so refuses as well.
        for (const Account& a : accounts)
            if (after.value(a.cAccountID).lastPeriod != moved.value(a.cAccountID))
                throw platform::Error(Failure(a, reopen, QStringLiteral("需要刷新出纳账户。")));
        // Committing inside the try block means that an exception from it is followed by a
        // rollback too.
        c.Call(QStringLiteral("CommitTrans"));
    } catch (...) {
        // The inner handler has ended when the bare throw below runs, so that throw raises the
        // first exception again and not the one from the rollback.
        try {
            c.Call(QStringLiteral("RollbackTrans"));
        } catch (const std::exception&) {
            // The failure that stopped the run is the one reported.
        }
        throw;
    }
}

// ---- option 51

namespace {

struct Sums {
    Decimal debit, debitFC, credit, creditFC;
};

Sums SumOf(const Calls& c, const QString& provider, const QString& text)
{
    const auto ds = c.Open(provider, text);
    return {FieldAmount(*ds, "ItDebit"), FieldAmount(*ds, "ItDebitFC"), FieldAmount(*ds, "ItCredit"),
            FieldAmount(*ds, "ItCreditFC")};
}

} // namespace

// Each side starts from a stored balance, adds the movements between that balance and the period's
// first day, then those of the period itself. With a cashier closing of period 3 and the account
// in period 5, the lines of period 4 go into the opening and those of period 5 into the movements.
QString CheckAgainstGL(const Session& session, const Account& a, int glNow, int glStart)
{
    const Calls c(session);
    const int p = a.lastPeriod;
    const QString account =
        QStringLiteral("(AcctCode = ") + QuotedText(a.acctCode) + QStringLiteral(" AND CurrCode = ") + QuotedText(a.currCode) + u')';
    // Cashier opening.
    Decimal init, initFC;
    // Limits the lines to those the chosen opening does not contain yet. After a closing the bound
    // excludes its period, whereas an account's own opening precedes its first period, so there
    // the bound includes it.
    QString cashierBound;
    {
        const auto ds = c.Open(QStringLiteral("QX_TillAccountPost"),
                             QStringLiteral("TOP 1 WHERE ") + account +
                                 QStringLiteral(" AND PeriodID < %1 AND CashierPost = 1 ORDER BY PeriodID DESC").arg(p));
        if (!ds->IsEmpty()) {
            init = FieldAmount(*ds, "Balance");
            initFC = FieldAmount(*ds, "BalanceFC");
            cashierBound = QStringLiteral(" AND DocPeriodID > %1").arg(FieldInt(*ds, "PeriodID"));
        } else {
            init = a.balance;
            initFC = a.balanceFC;
            cashierBound = QStringLiteral(" AND DocPeriodID >= %1").arg(a.beginPeriod);
        }
    }
    // Ledger opening.
    Decimal glInit, glInitFC;
    QString glBound;
    {
        // While the ledger is still in its starting period there is no earlier closing to build
        // on. The starting row's InitBalance is taken instead, and vouchers count from that period
        // on; otherwise Balance is taken and vouchers count from the period after.
        const bool firstPeriod = glNow == glStart;
        const auto ds = c.Open(QStringLiteral("QX_PeriodCloseBalance"),
                             QStringLiteral("TOP 1 WHERE ") + account +
                                 (firstPeriod ? QStringLiteral(" AND PeriodID = %1 ORDER BY PeriodID").arg(glStart)
                                              : QStringLiteral(" AND PeriodID < %1 ORDER BY PeriodID DESC").arg(p)));
        if (!ds->IsEmpty()) {
            const int g = FieldInt(*ds, "PeriodID");
            if (g == glStart && firstPeriod) {
                glInit = FieldAmount(*ds, "InitBalance");
                glInitFC = FieldAmount(*ds, "InitBalanceFC");
                glBound = QStringLiteral(" AND PeriodID >= %1").arg(g);
            } else {
                glInit = FieldAmount(*ds, "Balance");
                glInitFC = FieldAmount(*ds, "BalanceFC");
                glBound = QStringLiteral(" AND PeriodID > %1").arg(g);
            }
        } else {
            // The fallback: the ledger balance of the highest period not after P.
            const auto any = c.Open(QStringLiteral("QX_PeriodCloseBalance"),
                                  QStringLiteral("TOP 1 WHERE ") + account +
                                      QStringLiteral(" AND PeriodID <= %1 ORDER BY PeriodID DESC").arg(p));
            if (!any->IsEmpty()) {
                glInit = FieldAmount(*any, "Balance");
                glInitFC = FieldAmount(*any, "BalanceFC");
                glBound = QStringLiteral(" AND PeriodID >= %1").arg(a.beginPeriod);
            } else {
                // With no ledger row for the account the opening stays 0, and vouchers count from
                // the ledger's current period: for glNow = 5 the bound is "> 4".
                glBound = QStringLiteral(" AND PeriodID > %1").arg(glNow - 1);
            }
        }
    }
    const QString cashierSum = a.isBank ? QStringLiteral("QX_TreasuryJournalSum") : QStringLiteral("QX_TillJournalSum");
    // The bracket opened here, and the one in vouchers, is left open on purpose so that the date
    // conditions fall inside it. Cashier queries close it with the added ')', voucher queries with
    // the second bracket at the end of posted. The period bound follows outside.
    const QString lines = QStringLiteral("WHERE (AcctCode = ") + QuotedText(a.acctCode) + QStringLiteral(" AND ItCur = ") +
                          QuotedText(a.currCode);
    const QString vouchers = QStringLiteral("WHERE (ItAcctID = %1 AND ItCur = ").arg(a.acctID) + QuotedText(a.currCode);
    // The split at the first day is strict on one side and inclusive on the other, so a movement
    // dated on that day counts once, in the period.
    const QString before = QStringLiteral(" AND DocDate < ") + cashbank::IsoDateText(a.lastFrom);
    const QString within = QStringLiteral(" AND DocDate >= ") + cashbank::IsoDateText(a.lastFrom) +
                           QStringLiteral(" AND DocDate <= ") + cashbank::IsoDateText(a.lastTo);
    // Vouchers with status 'CG' are left out unless their AutoTag is 'Y'.
    const QString posted = QStringLiteral(" AND (DocStatus <> 'CG' or AutoTag = 'Y'))");
    const QString group = QStringLiteral(" GROUPWHERE 1=1 ");
    const bool debitSide = a.acctDC == u"D";
    const auto by = [debitSide](const Decimal& dr, const Decimal& cr) { return debitSide ? dr - cr : cr - dr; };

    const Sums cb = SumOf(c, cashierSum, lines + before + u')' + cashierBound + group);
    const Sums gb = SumOf(c, QStringLiteral("QX_FINDocVoucherSum"), vouchers + before + posted + glBound + group);
    // From here init and its three companions hold the balance at the start of the period, no
    // longer the stored one.
    init += by(cb.debit, cb.credit);
    initFC += by(cb.debitFC, cb.creditFC);
    glInit += by(gb.debit, gb.credit);
    glInitFC += by(gb.debitFC, gb.creditFC);
    const Sums cp = SumOf(c, cashierSum, lines + within + u')' + cashierBound + group);
    const Sums g = SumOf(c, QStringLiteral("QX_FINDocVoucherSum"), vouchers + within + posted + glBound + group);
    // Rounding both sides to six places comes before the comparison, which is exact and allows no
    // tolerance. A difference in either the local or the foreign amount is enough to fail.
    const Decimal balance = (init + by(cp.debit, cp.credit)).Round(6);
    const Decimal balanceFC = (initFC + by(cp.debitFC, cp.creditFC)).Round(6);
    const Decimal glBalance = (glInit + by(g.debit, g.credit)).Round(6);
    const Decimal glBalanceFC = (glInitFC + by(g.debitFC, g.creditFC)).Round(6);
    if (balance == glBalance && balanceFC == glBalanceFC)
        return {};
    const QString gap = QStringLiteral("       出纳原币 ");
    const QString glGap = QStringLiteral("       总账原币 ");
    const QString glHead = QStringLiteral("    　　　　　总账本币 ");
    QStringList block;
    // A title line is followed by four pairs of lines for opening, debit, credit and closing, the
    // cashier's figures above the ledger's. Opening and closing differ by the movements in the
    // account's direction, so the block shows where a gap arises.
    block << QStringLiteral("科目：") + a.fullName + QStringLiteral(" - ") + a.currName +
                 QStringLiteral(" 账户余额与总账期末余额核对失败。");
    block << QStringLiteral("    期初余额：出纳本币 ") + Num(init) + gap + Num(initFC);
    block << glHead + Num(glInit) + glGap + Num(glInitFC);
    block << QStringLiteral("    本期借方：出纳本币 ") + Num(cp.debit) + gap + Num(cp.debitFC);
    block << glHead + Num(g.debit) + glGap + Num(g.debitFC);
    block << QStringLiteral("    本期贷方：出纳本币 ") + Num(cp.credit) + gap + Num(cp.creditFC);
    block << glHead + Num(g.credit) + glGap + Num(g.creditFC);
    block << QStringLiteral("    期末余额：出纳本币 ") + Num(balance) + gap + Num(balanceFC);
    block << glHead + Num(glBalance) + glGap + Num(glBalanceFC);
    return block.join(QStringLiteral("\r\n"));
}

} // namespace till::periodclose
