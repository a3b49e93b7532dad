// The close's and the re-open's transactions: the batches of GLCloseBatches
// and the shared posting step, with the period rows read through their
// providers on the same connection.

#include "ledger/GLCloseRun.h"
#include "ledger/GLCloseBatches.h"
#include "ledger/PeriodCloseRows.h"
#include "ledger/GLPostRun.h"
#include "ledger/GLBalanceBatches.h"
#include "ledger/GLBatchText.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace GLCloseRun {
namespace {

using platform::remote::ServerConnection;

// The outcome is read by a second call, GetLastErrorInfo, not from ExecuteBatch's result. Empty
// text counts as success; any other text is raised, which makes InTransaction roll back everything
// done so far.
void Batch(ServerConnection& c, const QString& text)
{
    c.Call(QStringLiteral("ExecuteBatch"), {platform::Variant(text)});
    const platform::Variant error = c.Call(QStringLiteral("GetLastErrorInfo"));
    if (!error.IsEmpty() && !error.ToString().isEmpty())
        throw platform::Error(error.ToString());
}

// The period goes into the batch as plain digits in place of @PeriodID. Close and ReopenPeriod
// fill the same two templates through it, with different periods.
QString WithPeriod(const QString& text, int period)
{
    return GLBatchText::ReplaceParam(text, {{QStringLiteral("@PeriodID"), QString::number(period)}});
}

// The first period row of the command text: PeriodID and GLPost, or
// PeriodID 0 when there is none.
struct PeriodRow {
    int id = 0;
    bool closed = false;
};
// Only the row the set opens on is read, so the command text has to bring its own TOP, WHERE and
// ORDER BY to decide which period counts as first.
PeriodRow Period(ServerConnection& c, const QString& commandText)
{
    platform::ClientDataSet ds;
    ds.SetRemoteServer(&c);
    ds.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    ds.SetCommandText(commandText);
    ds.Open();
    if (ds.IsEmpty())
        return {};
    const platform::Field& post = ds.FieldByName(QStringLiteral("GLPost"));
    // A null GLPost counts as not closed.
    return {ds.FieldByName(QStringLiteral("PeriodID")).AsInteger(), !post.IsNull() && post.AsBoolean()};
}

// The GL start period, or 0 without a row in QX_SysInitInfo; ReopenPeriod then takes every
// positive period as lying after the start.
int StartPeriod(ServerConnection& c)
{
    platform::ClientDataSet ds;
    ds.SetRemoteServer(&c);
    ds.SetProviderName(QStringLiteral("QX_SysInitInfo"));
    ds.Open();
    return ds.IsEmpty() ? 0 : ds.FieldByName(QStringLiteral("GLStartPeriodID")).AsInteger();
}

// The lock of the option row, held to the end of the transaction.
void Lock(ServerConnection& c) { Batch(c, GLCloseBatches::Header() + GLBalanceBatches::LockStatement()); }

// The closed mark of one period and the current period, in one batch.
void SetPeriods(ServerConnection& c, int period, bool closed, int current)
{
    Batch(c, GLCloseBatches::Header() + QStringLiteral("UPDATE T0102000 SET GLPost = %1 WHERE PeriodID = %2\n"
                                                "UPDATE T0100000 SET GLNowPeriodID = %3 WHERE DefID = 1\n")
                                     .arg(closed ? 1 : 0)
                                     .arg(period)
                                     .arg(current));
}

// fn inside one transaction: committed, or rolled back and raised again.
template <typename Fn>
int InTransaction(ServerConnection& c, Fn fn)
{
    // Outside the try: when the transaction cannot begin, there is nothing to roll back.
    c.Call(QStringLiteral("BeginTrans"));
    try {
        const int result = fn();
        // Inside the try, so a failing commit takes the rollback path too, and the result is
        // returned only once the commit has succeeded.
        c.Call(QStringLiteral("CommitTrans"));
        return result;
    } catch (...) {
        try {
            c.Call(QStringLiteral("RollbackTrans"));
        } catch (const platform::Error&) {
            // the first failure is the one to report
        }
        // The bare throw raises the first exception again with its own type, even after the inner
        // handler has caught a rollback error.
        throw;
    }
}

} // namespace

// The rows are taken by value, so sorting them leaves the caller's list as it was. With 1, 2, 4 in
// one word the third place expects "3", so the row with "4" is returned: the first voucher after
// the gap, not the missing number.
std::optional<std::pair<QString, QString>> FirstNumberGap(QList<std::pair<QString, QString>> rows)
{
    // By word, then by value ("007" after "6"; a number that is no number after the numbers).
    const auto value = [](const QString& number) {
        bool ok = false;
        const qlonglong v = number.toLongLong(&ok);
        // Text that does not parse, zero and negative numbers all get the largest value and so
        // sort to the end of their word, where the place check returns the first of them unless an
        // earlier row fails.
        return ok && v > 0 ? v : std::numeric_limits<qlonglong>::max();
    };
    // A stable sort keeps rows of equal value in the caller's order, which settles which of two
    // duplicates is reported.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return value(a.second) < value(b.second);
    });
    int n = 0;
    for (int i = 0; i < rows.size(); ++i) {
        // The count starts again at 1 with each new word, which relies on the sort having put a
        // word's rows together.
        n = (i == 0 || rows[i].first != rows[i - 1].first) ? 1 : n + 1;
        const QString& number = rows[i].second;
        // The place is padded to the width of the number itself, so "6" followed by "007" passes.
        // A duplicate fails: a second "3" stands in place 4 and is compared with "4". An empty
        // number fails as well, since padding never shortens the place.
        if (number != QString::number(n).rightJustified(number.size(), u'0'))
            return rows[i];
    }
    return std::nullopt;
}

bool ProfitAndLossLeft(ServerConnection& connection, const GLPostRun::Request& post, bool withUnposted)
{
    // A subquery kept as text and set into each of the three conditions below, so the balances and
    // the voucher lines are limited to the same accounts.
    const QString accounts = QStringLiteral("SELECT AcctID FROM T0102010 WHERE AcctType IN (SELECT AcctType FROM T0102011 "
                                            "WHERE SYAdjust = 1)");
    const auto open = [&](platform::ClientDataSet& ds, const QString& provider, const QString& commandText) {
        ds.SetRemoteServer(&connection);
        ds.SetProviderName(provider);
        ds.SetCommandText(commandText);
        ds.Open();
    };
    // Without the posting, and for the periods before (closed, so posted
    // whole), the rows as they are.
    platform::ClientDataSet left;
    // With withUnposted the period itself is left out here (< instead of <=), because its rows
    // still lack the vouchers to be posted; it is worked out below.
    open(left, QStringLiteral("QX_PeriodCloseBalance"),
         QStringLiteral("TOP 1 WHERE AcctID IN (%1) AND ISNULL(Balance,0) <> 0 AND ISNULL(BalanceFC,0) <> 0 AND PeriodID %2 %3")
             .arg(accounts, withUnposted ? QStringLiteral("<") : QStringLiteral("<="))
             .arg(post.period));
    if (!left.IsEmpty())
        return true;
    if (!withUnposted)
        return false;
    // post.period's balances after the posting, per account, data type and currency.
    struct Sum {
        platform::Decimal local, foreign;
    };
    // A key seen first in either read starts a new sum, so an account with voucher lines but no
    // balance row yet is counted too.
    QHash<QString, Sum> sums;
    const auto key = [](int account, int dataType, const QString& currency) {
        return QStringLiteral("%1/%2/%3").arg(account).arg(dataType).arg(currency);
    };
    platform::ClientDataSet balances;
    open(balances, QStringLiteral("QX_PeriodCloseBalance"),
         QStringLiteral("WHERE AcctID IN (%1) AND PeriodID = %2").arg(accounts).arg(post.period));
    for (balances.First(); !balances.Eof(); balances.Next()) {
        Sum& sum = sums[key(PeriodCloseRows::Int(balances, "AcctID"), PeriodCloseRows::Int(balances, "DataType"),
                            PeriodCloseRows::Text(balances, "CurrCode"))];
        sum.local += PeriodCloseRows::Amount(balances, "Balance");
        sum.foreign += PeriodCloseRows::Amount(balances, "BalanceFC");
    }
    platform::ClientDataSet lines;
    // Both texts are filled in by one arg call, so a percent sign inside the selection cannot be
    // taken for a placeholder.
    open(lines, QStringLiteral("QX_FINDocVoucherItPost"),
         QStringLiteral("WHERE DocEntry IN (SELECT DocEntry FROM T0210100 WHERE %1) AND ItAcctID IN (%2)")
             .arg(GLPostRun::Selection(post), accounts));
    for (lines.First(); !lines.Eof(); lines.Next()) {
        // The posting's rows: data type 0, the line's currency.
        Sum& sum = sums[key(PeriodCloseRows::Int(lines, "ItAcctID"), 0, PeriodCloseRows::Text(lines, "ItCur"))];
        // Debit minus credit, added to the balance. A balance of 500 in both amounts and an
        // unposted credit line of 500 in both give 0 and 0, so nothing is left.
        sum.local += PeriodCloseRows::Amount(lines, "ItDebit") - PeriodCloseRows::Amount(lines, "ItCredit");
        sum.foreign += PeriodCloseRows::Amount(lines, "ItDebitFC") - PeriodCloseRows::Amount(lines, "ItCreditFC");
    }
    // Both amounts must differ from 0, the same test as in the first query; a sum with only one of
    // them left does not count.
    return std::any_of(sums.cbegin(), sums.cend(),
                       [](const Sum& s) { return s.local.Sign() != 0 && s.foreign.Sign() != 0; });
}

int Close(ServerConnection& connection, const GLPostRun::Request& post)
{
    return InTransaction(connection, [&] {
        Lock(connection);
        // Read after the lock, so no other session holding the same lock can change the current
        // period between this check and the commit.
        if (GLPostRun::CurrentPeriod(connection) != post.period)
            throw platform::Error(post.periodChanged);
        Batch(connection, WithPeriod(GLCloseBatches::PeriodReset(), post.period));
        GLPostRun::PostInTransaction(connection, post);
        // The next existing row by PeriodID, not the period plus 1: after 202312 it finds 202401.
        const PeriodRow next =
            Period(connection, QStringLiteral("TOP 1 WHERE PeriodID > %1 ORDER BY PeriodID").arg(post.period));
        // Raised after the posting has run; the rollback takes the reset and the posting back with
        // it.
        if (next.id == 0)
            throw platform::Error(QStringLiteral("结帐失败，必须添加新的会计期间后才能结帐。"));
        Batch(connection, WithPeriod(GLCloseBatches::Carry(), post.period));
        SetPeriods(connection, post.period, true, next.id);
        return next.id;
    });
}

int AddFollowingYear(ServerConnection& connection, int year)
{
    return InTransaction(connection, [&] {
        Lock(connection);
        platform::ClientDataSet periods;
        periods.SetRemoteServer(&connection);
        periods.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
        periods.SetCommandText(QStringLiteral("WHERE [Year] >= %1 ORDER BY PeriodID").arg(year));
        periods.Open();
        struct Pattern {
            int id, no;
            QString code, name;
            QDate from, to;
        };
        // The year's rows are copied out first, because the new rows are appended to the same data
        // set and field() reads and writes its current row.
        QList<Pattern> pattern;
        int lastId = 0;
        const auto field = [&](const char* name) -> platform::Field& {
            return periods.FieldByName(QLatin1String(name));
        };
        for (periods.First(); !periods.Eof(); periods.Next()) {
            // Taken over the rows of later years as well, so continued numbering starts beyond
            // them.
            lastId = std::max(lastId, field("PeriodID").AsInteger());
            const int rowYear = field("Year").AsInteger();
            if (rowYear == year + 1)
                return 0;
            if (rowYear == year)
                pattern.append({field("PeriodID").AsInteger(), field("No").AsInteger(), field("PeriodCode").AsString(),
                                field("PeriodName").AsString(), field("PostingFrom").AsDateTime().Date(),
                                field("PostingTo").AsDateTime().Date()});
        }
        if (pattern.isEmpty())
            throw platform::Error(QStringLiteral("添加会计期间失败，没有 %1 年的会计期间。").arg(year));
        // 28 February 2023 is a month end and becomes 29 February 2024; 28 February 2024 is not,
        // and stays the 28th in 2025.
        const auto nextYear = [](const QDate& date) {
            // A month end stays a month end (28 February ↔ 29 February).
            if (date.day() == date.daysInMonth()) {
                const QDate month = QDate(date.year() + 1, date.month(), 1);
                return QDate(month.year(), month.month(), month.daysInMonth());
            }
            return date.addYears(1);
        };
        const QString from = QString::number(year);
        const QString to = QString::number(year + 1);
        // One period outside the scheme is enough to give up year numbering for all. Number 3 of
        // 2024 with ID 202403 becomes 202503; where the last ID is 24, the new periods get 25, 26
        // and so on.
        const bool yearNumbered = std::all_of(pattern.begin(), pattern.end(),
                                              [&](const Pattern& p) { return p.id == year * 100 + p.no; });
        int id = lastId;
        for (const Pattern& p : pattern) {
            id = yearNumbered ? (year + 1) * 100 + p.no : id + 1;
            // Copies, since replace changes the string in place. Every occurrence of the year is
            // changed ("2024-01" gives "2025-01"); a code without it is carried over unchanged.
            QString code = p.code;
            QString name = p.name;
            periods.Append();
            field("PeriodID").SetValue(platform::Variant(id));
            field("Year").SetValue(platform::Variant(year + 1));
            field("No").SetValue(platform::Variant(p.no));
            field("PeriodCode").SetValue(platform::Variant(code.replace(from, to)));
            field("PeriodName").SetValue(platform::Variant(name.replace(from, to)));
            field("PostingFrom").SetValue(platform::Variant(platform::DateTime::FromDate(nextYear(p.from))));
            field("PostingTo").SetValue(platform::Variant(platform::DateTime::FromDate(nextYear(p.to))));
            field("Active").SetValue(platform::Variant(QStringLiteral("Y")));
            field("Locked").SetValue(platform::Variant(QStringLiteral("N")));
            field("GLPost").SetValue(platform::Variant(false));
            field("CashierPost").SetValue(platform::Variant(false));
            field("InvPost").SetValue(platform::Variant(false));
            periods.Post();
        }
        // Any count other than 0 means rows were refused; raising here rolls back the whole year
        // instead of keeping part of it.
        if (periods.ApplyUpdates(0) != 0)
            throw platform::Error(QStringLiteral("添加 %1 年的会计期间失败。").arg(year + 1));
        return int(pattern.size());
    });
}

int ReopenPeriod(ServerConnection& connection, const Reopen& request)
{
    return InTransaction(connection, [&] {
        Lock(connection);
        // The nearest existing period before the current one, so a jump in the IDs between two
        // years does no harm.
        const PeriodRow closed = Period(
            connection, QStringLiteral("TOP 1 WHERE PeriodID < %1 ORDER BY PeriodID DESC").arg(request.period));
        // Tested before the current period, so when another session has already re-opened this
        // one, this message appears and not request.periodChanged.
        if (closed.id == 0 || !closed.closed)
            throw platform::Error(QStringLiteral("反结账失败，选择期间已经被其他用户反结账。"));
        if (GLPostRun::CurrentPeriod(connection) != request.period)
            throw platform::Error(request.periodChanged);
        const int q = closed.id;
        Batch(connection, WithPeriod(GLCloseBatches::PeriodReset(), request.undoPostings ? q : request.period));
        // The reset has removed the rows after q, so the carry writes those of the following
        // period anew from what q holds now.
        if (request.undoPostings && q > StartPeriod(connection))
            Batch(connection, WithPeriod(GLCloseBatches::Carry(), q));
        // Only q's closed mark is cleared; the GLPost of request.period is not touched.
        SetPeriods(connection, q, false, q);
        return q;
    });
}

} // namespace GLCloseRun
