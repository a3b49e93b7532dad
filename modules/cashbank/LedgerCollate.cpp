/*
 * Fills the caller's dataset with the comparison rows by running summing queries on the server and
 * writing their totals into the rows. Compute first settles an opening figure and a lower period
 * bound for each side, from stored rows or from the latest balances found. It then sums the
 * journal and voucher lines twice, before the range and inside it, and carries one running balance
 * through both steps. The bounds must be final before the first sum, because the summing lambda
 * reads them by reference.
 */
#include "modules/cashbank/LedgerCollate.h"

#include "framework/QXDllExport.h"
#include "modules/cashbank/LineFields.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

namespace cashbank::glcollate {

Side BankSide()
{
    return {QStringLiteral("QX_TreasuryJournalSum")};
}

Side CashSide()
{
    return {QStringLiteral("QX_TillJournalSum")};
}

namespace {

// Closes the dataset first, so one dataset can go from provider to provider; the figures of one
// query must be read out before the next call.
void OpenOn(ClientDataSet& ds, const QString& provider, const QString& text)
{
    ds.Close();
    ds.SetRemoteServer(QXDllExport::ShellConnection);
    ds.SetProviderName(provider);
    ds.SetCommandText(text);
    ds.Open();
}

// A lower period bound: "> n" or ">= n".
struct Bound {
    int period = 0;
    bool inclusive = false;
    QString Text(const char* field) const
    {
        // Begins with AND, so it can only follow an existing condition. Period 5 gives " AND
        // PeriodID > 5", or ">= 5" when inclusive.
        return QStringLiteral(" AND ") + QLatin1String(field) + (inclusive ? QStringLiteral(" >= ") : QStringLiteral(" > ")) +
               QString::number(period);
    }
};

// Read fills these by position, so the order of the members matters.
struct Figures {
    Decimal cashier, cashierFC, gl, glFC;
};

Decimal Amount(const ClientDataSet& ds, const char* name)
{
    return FieldAmount(ds, name);
}

void Put(ClientDataSet& ds, const char* name, const Variant& v)
{
    // A field the dataset lacks is skipped without an error; a read-only one is made writable and
    // stays so.
    if (platform::Field* f = ds.FindField(QLatin1String(name))) {
        if (f->ReadOnly())
            f->SetReadOnly(false);
        f->SetValue(v);
    }
}

Variant OrNull(const Decimal& d)
{
    // Differences pass through here too: 500.00 on both sides leaves DifferenceValue NULL, not
    // 0.00.
    return d.IsZero() ? Variant::Null() : d.ToVariant();
}

// The current row's figures, differences and blanks.
void Write(ClientDataSet& rows, const Figures& f)
{
    rows.Edit();
    Put(rows, "CashierValue", OrNull(f.cashier));
    Put(rows, "CashierValueFC", OrNull(f.cashierFC));
    Put(rows, "GLValue", OrNull(f.gl));
    Put(rows, "GLValueFC", OrNull(f.glFC));
    Put(rows, "DifferenceValue", OrNull(f.cashier - f.gl));
    Put(rows, "DifferenceValueFC", OrNull(f.cashierFC - f.glFC));
    rows.Post();
}

Figures Read(const ClientDataSet& rows)
{
    return {Amount(rows, "CashierValue"), Amount(rows, "CashierValueFC"), Amount(rows, "GLValue"),
            Amount(rows, "GLValueFC")};
}

bool Goto(ClientDataSet& rows, const char* code)
{
    // Moves the cursor. Write changes whichever row is current, so it must only follow a
    // successful call.
    return rows.Locate(QStringLiteral("ItemCode"), Variant(QLatin1String(code)));
}

} // namespace

void Compute(ClientDataSet& rows, const Side& side, const Request& r)
{
    const QString account = QStringLiteral("(AcctCode = ") + QuotedText(r.acctCode) + QStringLiteral(" AND CurrCode = ") +
                            QuotedText(r.currCode) + u')';
    const QString begin = IsoDateText(r.begin), end = IsoDateText(r.end);
    rows.Close();
    rows.SetRemoteServer(QXDllExport::ShellConnection);
    rows.SetProviderName(QStringLiteral("QX_TillCollate"));
    // Descending periods put the newest stored set first and TOP 4 cuts after it, which relies on
    // a stored period having one row for each of the four item codes.
    rows.SetCommandText(QStringLiteral("TOP 4 WHERE ") + account + QStringLiteral(" AND PostingTo < ") + begin +
                        QStringLiteral(" ORDER BY PeriodID DESC, ItemCode"));
    rows.Open();
    // Stays in force unless a posted balance replaces it: with current period 8 it reads "> 7", so
    // vouchers from period 8 on count.
    Bound gl{r.glNowPeriodID - 1, false};
    // Stays in force when the account has neither a closing nor a start row: the opening is then
    // zero and lines of periods above 0 count.
    Bound cashier{0, false};
    ClientDataSet q;
    Figures opening;
    if (rows.IsEmpty()) {
        int made = 0;
        for (const char* code : {"01", "02", "03", "04"}) {
            rows.Append();
            // The grid keys on this field, so the made rows get distinct values, -1 to -4.
            Put(rows, "CBalanceID", Variant(-(++made)));
            Put(rows, "AcctCode", Variant(r.acctCode));
            Put(rows, "AcctName", Variant(r.acctName));
            Put(rows, "AcctDC", Variant(r.acctDC));
            Put(rows, "CurrCode", Variant(r.currCode));
            Put(rows, "DeciDigit", Variant(r.deciDigit));
            Put(rows, "FormatStr", Variant(r.format));
            Put(rows, "ItemCode", Variant(QLatin1String(code)));
            rows.Post();
        }
        OpenOn(q, QStringLiteral("QX_TillAccountPost"),
               QStringLiteral("TOP 1 WHERE ") + account + QStringLiteral(" AND PostingTo < ") + begin +
                   QStringLiteral(" AND CashierPost = 1 ORDER BY PeriodID DESC"));
        if (!q.IsEmpty()) {
            opening.cashier = Amount(q, "Balance");
            opening.cashierFC = Amount(q, "BalanceFC");
            // Exclusive, because the closing balance already holds the lines of its own period.
            cashier = {FieldInt(q, "PeriodID"), false};
        } else {
            // Tested against the end of the range, so an account that starts inside the range
            // still finds its start row.
            OpenOn(q, QStringLiteral("QX_TillAccount"),
                   QStringLiteral("TOP 1 WHERE ") + account + QStringLiteral(" AND (PostingFrom <= ") + end + u')');
            if (!q.IsEmpty()) {
                opening.cashier = Amount(q, "Balance");
                opening.cashierFC = Amount(q, "BalanceFC");
                // Inclusive, because the start balance stands before the lines of that period.
                cashier = {FieldInt(q, "BeginPeriod"), true};
            }
        }
        const bool firstPeriod = r.glNowPeriodID == r.glStartPeriodID;
        OpenOn(q, QStringLiteral("QX_PeriodCloseBalance"),
               firstPeriod ? QStringLiteral("TOP 1 WHERE ") + account + QStringLiteral(" AND PeriodID = ") +
                                 QString::number(r.glStartPeriodID) + QStringLiteral(" ORDER BY PeriodID")
                           : QStringLiteral("TOP 1 WHERE ") + account + QStringLiteral(" AND PostingTo < ") + begin +
                                 QStringLiteral(" ORDER BY PeriodID DESC"));
        if (!q.IsEmpty()) {
            gl.period = FieldInt(q, "PeriodID");
            // With 5 as both first and current period, the opening is InitBalance of period 5 and
            // its vouchers count through ">= 5". A Balance already holds its period, so there the
            // bound stays exclusive.
            if (firstPeriod && gl.period == r.glStartPeriodID) {
                opening.gl = Amount(q, "InitBalance");
                opening.glFC = Amount(q, "InitBalanceFC");
                gl.inclusive = true;
            } else {
                opening.gl = Amount(q, "Balance");
                opening.glFC = Amount(q, "BalanceFC");
            }
        }
    } else {
        // Stored rows: their period bounds the cashier's lines.
        cashier = {FieldInt(rows, "PeriodID"), false};
        if (Goto(rows, "01"))
            opening = Read(rows);
    }

    // The voucher lines by their own account column: through a condition
    // on the joined account code the database cannot know how many lines
    // the account has, and each sum took twice as long on PostgreSQL.
    const QString voucherAccount = QStringLiteral("ItAcctID = ") + QString::number(r.acctID);
    // Any value other than "D" is treated as a credit account.
    const bool debitSide = r.acctDC == u"D";
    // Returns gross debits and credits for one date condition. Both queries get the same dates,
    // but each side keeps its own period bound. They share q, so the journal figures are copied
    // out before the voucher query reopens it.
    const auto sums = [&](const QString& dates) {
        Figures debit, credit;
        OpenOn(q, side.journalSum,
               QStringLiteral("WHERE (AcctCode = ") + QuotedText(r.acctCode) + QStringLiteral(" AND ItCur = ") +
                   QuotedText(r.currCode) + dates + u')' + cashier.Text("DocPeriodID") + QStringLiteral(" GROUPWHERE 1=1 "));
        debit.cashier = Amount(q, "ItDebit");
        debit.cashierFC = Amount(q, "ItDebitFC");
        credit.cashier = Amount(q, "ItCredit");
        credit.cashierFC = Amount(q, "ItCreditFC");
        OpenOn(q, QStringLiteral("QX_FINDocVoucherSum"),
               QStringLiteral("WHERE (") + voucherAccount + QStringLiteral(" AND ItCur = ") +
                   QuotedText(r.currCode) + dates + QStringLiteral(" AND (DocStatus <> 'CG' or AutoTag = 'Y'))") +
                   gl.Text("PeriodID") + QStringLiteral(" GROUPWHERE 1=1 "));
        debit.gl = Amount(q, "ItDebit");
        debit.glFC = Amount(q, "ItDebitFC");
        credit.gl = Amount(q, "ItCredit");
        credit.glFC = Amount(q, "ItCreditFC");
        return std::pair{debit, credit};
    };
    // Adds a movement in the account's own direction: debits of 300 and credits of 120 raise a
    // debit account by 180 and lower a credit account by 180.
    const auto move = [&](Figures& f, const Figures& debit, const Figures& credit) {
        const int s = debitSide ? 1 : -1;
        const auto by = [s](const Decimal& d, const Decimal& c) { return s > 0 ? d - c : c - d; };
        f.cashier += by(debit.cashier, credit.cashier);
        f.cashierFC += by(debit.cashierFC, credit.cashierFC);
        f.gl += by(debit.gl, credit.gl);
        f.glFC += by(debit.glFC, credit.glFC);
    };
    rows.DisableControls();
    // Openings end with a period, while the range may begin in the middle of one. With a closing
    // for period 5 and a range from the 10th of period 7, this adds period 6 and the first nine
    // days of period 7.
    const auto [beforeD, beforeC] = sums(QStringLiteral(" AND DocDate < ") + begin);
    Figures running = opening;
    move(running, beforeD, beforeC);
    if (Goto(rows, "01"))
        Write(rows, running);
    const auto [rangeD, rangeC] =
        sums(QStringLiteral(" AND DocDate >= ") + begin + QStringLiteral(" AND DocDate <= ") + end);
    // Rows "02" and "03" take the gross sums without the account's sign; only the running balance
    // nets them.
    if (Goto(rows, "02"))
        Write(rows, rangeD);
    if (Goto(rows, "03"))
        Write(rows, rangeC);
    // The closing follows from the opening row: 1,000 with debits of 300 and credits of 120 gives
    // 1,180 on a debit account.
    move(running, rangeD, rangeC);
    if (Goto(rows, "04"))
        Write(rows, running);
    // Folds the computed values into the base data, so they do not remain as pending changes.
    rows.MergeChangeLog();
    rows.First();
    rows.EnableControls();
}

} // namespace cashbank::glcollate
