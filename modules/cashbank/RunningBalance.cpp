/*
 * Builds the running balance of a cash or bank list: each line gets the balance after it, and rows
 * for the brought-forward balance, day and period ends and closing totals are put between the
 * lines. ReadOpeningPoint finds a starting balance and the sums of the movements between it and
 * the first day shown; BuildRunningBalance hands both to Builder. Builder walks the lines once,
 * carrying one balance and three spans of sums, notes balances and made rows in memory, and writes
 * them afterwards. The walk compares a line with the one before it, so the list must be in date
 * order and hold no made rows yet. The four BalanceSpec functions supply the providers, column
 * names and captions per kind of list.
 */
#include "modules/cashbank/RunningBalance.h"
#include "modules/cashbank/LineFields.h"

#include "framework/QXDllExport.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <array>
#include <vector>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace cashbank {

namespace {

// Amounts are rounded to this many decimals as they are read, before any adding, so the sums and
// balances carry no finer remainders.
constexpr int StoredDigits = 6;

// A column the list lacks and a null value both count as 0, so callers can pass the result of
// FindField unchecked.
Decimal AmountOf(const Field* f)
{
    return f && !f->IsNull() ? Decimal::FromVariant(f->Value()).Round(StoredDigits) : Decimal();
}

// A missing column or a null value gives an invalid QDate, which callers test with isValid.
QDate DateOf(const Field* f)
{
    return f && !f->IsNull() ? f->AsDateTime().Date() : QDate();
}

// The running sums of one span (a day, a period, everything shown).
struct Sums {
    Decimal debit, credit, debitFC, creditFC;
    // Parallel to Columns::extra: entry i is the sum of the column at entry i there.
    std::vector<Decimal> extra;
};

// The fields of the list the routine reads and writes, found once.
struct Columns {
    // The key is looked up with FieldByName, the other columns with FindField; those may be null,
    // and reading and writing both allow for it.
    Field* key = nullptr;
    Field* date = nullptr;
    Field* periodCode = nullptr;
    Field* acctCode = nullptr;
    Field* explanation = nullptr;
    Field* formatStr = nullptr;
    Field* debit = nullptr;
    Field* credit = nullptr;
    Field* debitFC = nullptr;
    Field* creditFC = nullptr;
    Field* totalFC = nullptr;
    Field* balance = nullptr;
    Field* balanceFC = nullptr;
    // Keeps a null entry for a name the list lacks, so positions still agree with Sums::extra.
    std::vector<Field*> extra;
    std::vector<Field*> booleans;
};

// Sets a field even when it is read-only, putting the flag back afterwards. A null field is
// skipped, which lets Fill name columns that not every list has.
void Write(Field* f, const Variant& v)
{
    if (!f)
        return;
    const bool readOnly = f->ReadOnly();
    f->SetReadOnly(false);
    f->SetValue(v);
    f->SetReadOnly(readOnly);
}

// A row the list makes itself: its caption, sums, date, period, display
// format and the balance after it, shown before the line of view position
// `before` (-1: after the last line).
struct MadeRow {
    // A 0-based view position counted before any made row is placed.
    int before = -1;
    QString caption;
    Sums sums;
    QDate date;
    QString period;
    QString format;
    Decimal balance, balanceFC;
    bool broughtForward = false;
};

// Reads the lines once (values of the view, the cursor untouched), works
// out every line's balance and the made rows, then writes the balances in
// one pass and puts the made rows in place: the list's rows are moved only
// by the few hundred made rows, never edited one by one.
class Builder {
public:
    // spec and also are kept by reference and pointer, so both must outlive the Builder. The
    // balance starts at the opening point's; the movements since then are added in Run.
    Builder(ClientDataSet& data, const BalanceSpec& spec, const OpeningPoint& opening, const QString& acctDC,
            const LineFill* also)
        : m_data(data), m_spec(spec), m_also(also), m_debitSide(acctDC == u"D"), m_balance(opening.balance),
          m_balanceFC(opening.balanceFC)
    {
        const auto find = [&](const QString& name) { return data.FindField(name); };
        m_c.key = &data.FieldByName(spec.keyField);
        m_c.date = find(QStringLiteral("DocDate"));
        m_c.periodCode = find(QStringLiteral("DocPeriodCode"));
        m_c.acctCode = find(QStringLiteral("AcctCode"));
        m_c.explanation = find(QStringLiteral("ItExplanation"));
        m_c.formatStr = find(QStringLiteral("FormatStr"));
        m_c.debit = find(QStringLiteral("ItDebit"));
        m_c.credit = find(QStringLiteral("ItCredit"));
        m_c.debitFC = find(QStringLiteral("ItDebitFC"));
        m_c.creditFC = find(QStringLiteral("ItCreditFC"));
        m_c.totalFC = find(QStringLiteral("ItTotalFC"));
        m_c.balance = find(QStringLiteral("ItBalance"));
        m_c.balanceFC = find(QStringLiteral("ItBalanceFC"));
        for (const QString& name : spec.extraSums)
            m_c.extra.push_back(find(name));
        for (int i = 0; i < data.FieldCount(); ++i)
            if (data.Fields(i).DataType() == platform::FieldType::Boolean)
                m_c.booleans.push_back(&data.Fields(i));
        // Sized once here because ReadLineSums writes extra[i] without a check, and Add stops at
        // the shorter of two vectors: an unsized one would silently drop the extra sums.
        for (Sums* s : {&m_day, &m_period, &m_all, &m_line})
            s->extra.assign(m_c.extra.size(), Decimal());
    }

    // Works in three stages whose order matters: the walk fills m_made and m_lineBalance, the line
    // balances are written while row numbers still mean lines, and the made rows go in last. For
    // example, with an opening of 1000 on the debit side, lines of debit 100 and credit 30 on one
    // day and debit 50 on the next get 1100, 1070 and 1120; the first day's total goes before
    // position 2 and shows 1070.
    void Run(const OpeningPoint& opening, const QString& formatStr, const QDate& begin, const QDate& end)
    {
        m_format = formatStr;
        const int lines = m_data.RecordCount();
        // The brought-forward row before the first line.
        Sums brought;
        brought.debit = opening.debit;
        brought.credit = opening.credit;
        brought.debitFC = opening.debitFC;
        brought.creditFC = opening.creditFC;
        // No local movement before the first day means the opening balance still stands as it was
        // at the opening point, so the row takes the period caption and the opening point's date.
        // Otherwise it takes the day caption and the begin date.
        const bool bothZero = opening.debit.IsZero() && opening.credit.IsZero();
        // Must come before Make, which copies the current balance into the row. An opening of 1000
        // with debit 200 and credit 50 brings forward 1150 on the debit side and 850 on the credit
        // side.
        Step(brought);
        Make(lines > 0 ? 0 : -1, bothZero ? m_spec.captions.broughtForwardPeriod : m_spec.captions.broughtForwardDay,
             brought, bothZero ? opening.date : begin, QString(), true);
        if (lines == 0) {
            // The extra sums are sized even without lines, as in the totals of a filled list; all
            // amounts are zero and are shown empty.
            const Sums empty{{}, {}, {}, {}, std::vector<Decimal>(m_c.extra.size())};
            Make(-1, m_spec.captions.currentTotal, empty, end, QString());
            Make(-1, m_spec.captions.currentCumulative, empty, end, QString());
        } else {
            QDate day;
            QString period;
            m_lineBalance.reserve(size_t(lines));
            // A line's period code is read where the date changes and its
            // display format where a row is made after it (by m_lastLine):
            // two texts of every line decoded for a few hundred made rows.
            for (int row = 0; row < lines; ++row) {
                // Without a DocDate column all dates are invalid and equal, so the list is treated
                // as one day.
                const QDate date = m_c.date ? DateAt(row, m_c.date) : QDate();
                if (row == 0) {
                    day = date;
                    period = PeriodAt(row);
                } else if (date != day) {
                    // Made before this line is added, so the sums and the balance are those after
                    // the previous line. Make copies the sums, which is why the reset can follow
                    // at once.
                    Make(row, m_spec.captions.dayTotal, m_day, day, period);
                    Reset(m_day);
                    // The period is compared only at a change of date; lines of one day are taken
                    // to share the period of the day's first line.
                    if (const QString code = PeriodAt(row); code != period) {
                        Make(row, m_spec.captions.periodTotal, m_period, day, period);
                        Reset(m_period);
                        // m_all is not reset here: this row and the closing cumulative row count
                        // from the first line shown.
                        Make(row, m_spec.captions.yearTotal, m_all, day, period);
                        period = code;
                    }
                    day = date;
                }
                ReadLineSums(row);
                for (Sums* s : {&m_day, &m_period, &m_all})
                    Add(*s, m_line);
                Step(m_line);
                // Set after the line is counted, so a row made at the next change of date takes
                // its display format from this line, not from the one that follows.
                m_lastLine = row;
                m_lineBalance.emplace_back(m_balance, m_balanceFC);
            }
            // The last day has no following line to trigger its total. The two closing rows carry
            // the end date rather than the last line's, and the current total covers the lines
            // since the last change of period.
            Make(-1, m_spec.captions.dayTotal, m_day, day, period);
            Make(-1, m_spec.captions.currentTotal, m_period, end, period);
            Make(-1, m_spec.captions.currentCumulative, m_all, end, period);
        }
        WriteLineBalances();
        PlaceMadeRows(lines);
        m_data.First();
    }

private:
    QDate DateAt(int row, const Field* f)
    {
        const Variant v = m_data.ValueAt(row, f->Index());
        return v.IsEmpty() ? QDate() : v.ToDateTime().Date();
    }
    Decimal AmountAt(int row, const Field* f)
    {
        if (!f)
            return Decimal();
        const Variant v = m_data.ValueAt(row, f->Index());
        return v.IsEmpty() ? Decimal() : Decimal::FromVariant(v).Round(StoredDigits);
    }
    QString PeriodAt(int row)
    {
        return m_c.periodCode ? m_data.ValueAt(row, m_c.periodCode->Index()).ToString() : QString();
    }
    // The line's amounts into m_line (its vector kept from line to line).
    void ReadLineSums(int row)
    {
        m_line.debit = AmountAt(row, m_c.debit);
        m_line.credit = AmountAt(row, m_c.credit);
        m_line.debitFC = AmountAt(row, m_c.debitFC);
        m_line.creditFC = AmountAt(row, m_c.creditFC);
        for (size_t i = 0; i < m_c.extra.size(); ++i)
            m_line.extra[i] = AmountAt(row, m_c.extra[i]);
    }
    // The display format of the last line read (the format given before
    // the first line, or when the list has no FormatStr).
    const QString& Format()
    {
        // Several rows made after the same line decode its text once; m_formatLine remembers which
        // line m_format came from.
        if (m_c.formatStr && m_lastLine >= 0 && m_formatLine != m_lastLine) {
            m_format = m_data.ValueAt(m_lastLine, m_c.formatStr->Index()).ToString();
            m_formatLine = m_lastLine;
        }
        return m_format;
    }
    static void Add(Sums& to, const Sums& line)
    {
        to.debit += line.debit;
        to.credit += line.credit;
        to.debitFC += line.debitFC;
        to.creditFC += line.creditFC;
        for (size_t i = 0; i < to.extra.size() && i < line.extra.size(); ++i)
            to.extra[i] += line.extra[i];
    }
    static void Reset(Sums& s)
    {
        s.debit = s.credit = s.debitFC = s.creditFC = Decimal();
        for (Decimal& d : s.extra)
            d = Decimal();
    }
    // Moves both balances by one set of sums: debits raise them for an account on the debit side,
    // credits for one on the credit side. Used for the brought-forward movements as well as the
    // lines.
    void Step(const Sums& s)
    {
        if (m_debitSide) {
            m_balance += s.debit - s.credit;
            m_balanceFC += s.debitFC - s.creditFC;
        } else {
            m_balance += s.credit - s.debit;
            m_balanceFC += s.creditFC - s.debitFC;
        }
    }
    // Takes the balance and format as they stand at the call, so its place relative to Step and
    // m_lastLine decides what the row shows.
    void Make(int before, const QString& caption, const Sums& s, const QDate& date, const QString& period,
              bool broughtForward = false)
    {
        m_made.push_back(MadeRow{before, caption, s, date, period, Format(), m_balance, m_balanceFC, broughtForward});
    }
    // Every line's balance, and the columns of m_also, in one pass over the
    // rows.
    void WriteLineBalances()
    {
        QList<Field*> fields;
        for (Field* f : {m_c.balance, m_c.balanceFC})
            if (f)
                fields << f;
        // The balance columns come first in fields, none to two of them; the columns of m_also
        // start at this index, which is passed to fill.
        const qsizetype balances = fields.size();
        if (m_also)
            fields << m_also->fields;
        if (fields.isEmpty() || m_lineBalance.empty())
            return;
        // The flags are lifted once for the whole pass and put back on success and on an exception
        // alike.
        QList<bool> readOnly;
        for (Field* f : fields) {
            readOnly << f->ReadOnly();
            f->SetReadOnly(false);
        }
        const auto restore = [&] {
            for (qsizetype i = 0; i < fields.size(); ++i)
                fields[i]->SetReadOnly(readOnly[i]);
        };
        try {
            m_data.SetFieldsInRows(fields, [&](int row, QList<Variant>& values) {
                // Relies on row being the line's position during the walk, which holds only until
                // made rows are inserted.
                const auto& [balance, balanceFC] = m_lineBalance[size_t(row)];
                qsizetype k = 0;
                if (m_c.balance)
                    values[k++] = AmountValue(m_c.balance, balance);
                // k is 1 after a written balance and 0 when the list has only the currency balance
                // column.
                if (m_c.balanceFC)
                    values[k] = AmountValue(m_c.balanceFC, balanceFC);
                const bool filled = m_also && m_also->fill && m_also->fill(row, values, balances);
                return balances > 0 || filled;
            });
        } catch (...) {
            restore();
            throw;
        }
        restore();
    }
    // The made rows in place: those after the last line appended in order,
    // then the others inserted from the last to the first, so the view
    // positions they name still hold. Keys count on from the rows of the
    // list in the order the rows were made.
    void PlaceMadeRows(int lines)
    {
        for (size_t i = 0; i < m_made.size(); ++i) {
            if (m_made[i].before >= 0)
                continue;
            m_data.Append();
            // Keys are negative and follow the order of making, not of placing: with 3 lines the
            // brought-forward row gets -4, the next made row -5.
            Fill(-(lines + 1 + int(i)), m_made[i]);
            m_data.Post();
        }
        // Going backwards also keeps rows that share a position in order: a day total and a period
        // total both before position 2 are inserted period first, then the day total in front of
        // it.
        for (size_t i = m_made.size(); i-- > 0;) {
            if (m_made[i].before < 0)
                continue;
            // Record numbers count from 1, view positions from 0.
            m_data.SetRecNo(m_made[i].before + 1);
            m_data.Insert();
            Fill(-(lines + 1 + int(i)), m_made[i]);
            m_data.Post();
        }
    }
    // Expects the data set to be between Insert or Append and Post. Columns that make no sense for
    // a sum are emptied, and boolean ones set to false.
    void Fill(int key, const MadeRow& m)
    {
        const Sums& s = m.sums;
        Write(m_c.key, Variant(key));
        Write(m_c.date, m.date.isValid() ? Variant(platform::DateTime::FromDate(m.date)) : Variant::Null());
        Write(m_c.periodCode, m.period.isEmpty() ? Variant::Null() : Variant(m.period));
        Write(m_c.acctCode, Variant::Null());
        Write(m_c.explanation, Variant(m.caption));
        Write(m_c.formatStr, Variant(m.format));
        for (Field* f : m_c.booleans)
            Write(f, Variant(false));
        // Each amount empty only when it is zero itself: a currency sum
        // whose local sum nets to 0 is still shown.
        Write(m_c.debit, NullIfZero(s.debit));
        Write(m_c.debitFC, NullIfZero(s.debitFC));
        Write(m_c.credit, NullIfZero(s.credit));
        Write(m_c.creditFC, NullIfZero(s.creditFC));
        Write(m_c.totalFC, Variant::Null());
        // The brought-forward sums have no extra entries, so these columns are left alone in that
        // row.
        if (!m.broughtForward)
            for (size_t i = 0; i < m_c.extra.size(); ++i)
                Write(m_c.extra[i], i < s.extra.size() ? NullIfZero(s.extra[i]) : Variant::Null());
        Write(m_c.balance, AmountValue(m_c.balance, m.balance));
        Write(m_c.balanceFC, AmountValue(m_c.balanceFC, m.balanceFC));
    }

    ClientDataSet& m_data;
    const BalanceSpec& m_spec;
    const LineFill* m_also;
    Columns m_c;
    bool m_debitSide;
    Decimal m_balance, m_balanceFC;
    QString m_format;
    int m_lastLine = -1, m_formatLine = -1;
    Sums m_day, m_period, m_all, m_line;
    std::vector<std::pair<Decimal, Decimal>> m_lineBalance;
    std::vector<MadeRow> m_made;
};

} // namespace

// Built at the first call and kept for the life of the program, so the reference may be held. The
// values go in by position and must follow the order of the fields in BalanceSpec. The extra sums
// are totalled in the made rows beside debit and credit.
const BalanceSpec& BankJournalBalance()
{
    static const BalanceSpec spec{
        QStringLiteral("QX_TillAccountPost"),
        QStringLiteral("QX_TillAccount"),
        QStringLiteral("QX_TreasuryJournalSum"),
        QStringLiteral("Balance"),
        QStringLiteral("JournalID"),
        {QStringLiteral("CurrValueFC0"), QStringLiteral("CurrValueFC1"), QStringLiteral("CurrValueFC2"),
         QStringLiteral("CurrValueFC3"), QStringLiteral("CurrValueFC4"), QStringLiteral("CurrValueFC5")},
        {QStringLiteral("上日结转"), QStringLiteral("上期结转"), QStringLiteral("本日合计"), QStringLiteral("本期合计"),
         QStringLiteral("本年累计"), QStringLiteral("当前合计"), QStringLiteral("当前累计")},
        QStringLiteral(" AND (InitTag = 0 OR InitTag IS NULL)")};
    return spec;
}

// Uses the same account provider as the bank journal but takes the opening from BankBalance and
// BankBalanceFC.
const BalanceSpec& BankRecordBalance()
{
    static const BalanceSpec spec{
        QStringLiteral("QX_TillWasteBookPost"),
        QStringLiteral("QX_TillAccount"),
        QStringLiteral("QX_TreasuryRecordSum"),
        QStringLiteral("BankBalance"),
        QStringLiteral("JournalID"),
        {},
        {QStringLiteral("本日结转"), QStringLiteral("期初余额"), QStringLiteral("本日合计"), QStringLiteral("本期合计"),
         QStringLiteral("累\u3000\u3000计"), QStringLiteral("当前合计"), QStringLiteral("当前累计")},
        QStringLiteral(" AND (InitTag = 0 OR InitTag IS NULL)")};
    return spec;
}

const BalanceSpec& CashJournalBalance()
{
    static const BalanceSpec spec{
        QStringLiteral("QX_TillAccountPost"),
        QStringLiteral("QX_TillAccount"),
        QStringLiteral("QX_TillJournalSum"),
        QStringLiteral("Balance"),
        QStringLiteral("JournalID"),
        {},
        {QStringLiteral("上日结转"), QStringLiteral("上期结转"), QStringLiteral("本日合计"), QStringLiteral("本期合计"),
         QStringLiteral("本年累计"), QStringLiteral("当前合计"), QStringLiteral("当前累计")},
        QString()};
    return spec;
}

// Unlike the other three, reads the account's opening from a provider of its own.
const BalanceSpec& CashWasteBookBalance()
{
    static const BalanceSpec spec{
        QStringLiteral("QX_TillWasteBookPost"),
        QStringLiteral("QX_TillWBAccount"),
        QStringLiteral("QX_TillWasteBookSum"),
        QStringLiteral("Balance"),
        QStringLiteral("JournalID"),
        {},
        {QStringLiteral("本日结转"), QStringLiteral("期初余额"), QStringLiteral("本日合计"), QStringLiteral("本期合计"),
         QStringLiteral("累\u3000\u3000计"), QStringLiteral("当前合计"), QStringLiteral("当前累计")},
        QString()};
    return spec;
}

// Looks for the newest cashier-posted closing that ends before begin and falls back to the
// account's own opening balance. Either way, the movements from there up to the day before begin
// are then summed on the server and returned separately, not added to the balance.
OpeningPoint ReadOpeningPoint(const BalanceSpec& spec, const QString& acctCode, const QString& currCode,
                              const QDate& begin, const QDate& end)
{
    OpeningPoint o;
    o.date = begin;
    ClientDataSet q;
    q.SetRemoteServer(QXDllExport::ShellConnection);
    const QString account = QStringLiteral("(AcctCode = ") + QuotedText(acctCode) + QStringLiteral(" AND CurrCode = ") +
                            QuotedText(currCode) + u')';
    if (!spec.closingsProvider.isEmpty()) {
        q.SetProviderName(spec.closingsProvider);
        q.SetCommandText(QStringLiteral("TOP 1 WHERE ") + account + QStringLiteral(" AND PostingTo < ") +
                         IsoDateText(begin) + QStringLiteral(" AND CashierPost = 1 ORDER BY PeriodID DESC"));
        q.Open();
    }
    // Active is tested because the closings query is skipped for a spec without such a provider.
    if (q.Active() && !q.IsEmpty()) {
        o.balance = AmountOf(q.FindField(QStringLiteral("Balance")));
        o.balanceFC = AmountOf(q.FindField(QStringLiteral("BalanceFC")));
        o.period = q.FieldByName(QStringLiteral("PeriodID")).AsInteger();
        // The closing balance already contains its own period, so the sums start after it: a
        // closing with PeriodID 14 gives DocPeriodID > 14. The account's opening balance stands
        // before its first period, which must be included: BeginPeriod 14 gives >= 14.
        o.inclusive = false;
        o.date = DateOf(q.FindField(QStringLiteral("PostingTo"))).addDays(1);
    } else {
        q.Close();
        q.SetProviderName(spec.accountProvider);
        q.SetCommandText(QStringLiteral("TOP 1 WHERE ") + account);
        q.Open();
        if (!q.IsEmpty()) {
            const QDate from = DateOf(q.FindField(QStringLiteral("PostingFrom")));
            o.period = q.FieldByName(QStringLiteral("BeginPeriod")).AsInteger();
            o.inclusive = true;
            o.date = from;
            // An account that starts after the last day shown contributes no opening balance; its
            // period and start date are still returned.
            if (from.isValid() && end >= from) {
                o.balance = AmountOf(q.FindField(spec.balanceField));
                o.balanceFC = AmountOf(q.FindField(spec.balanceField + QStringLiteral("FC")));
            }
        }
    }
    q.Close();
    q.SetProviderName(spec.sumProvider);
    q.SetCommandText(QStringLiteral("WHERE (AcctCode = ") + QuotedText(acctCode) + QStringLiteral(" AND ItCur = ") +
                     QuotedText(currCode) + QStringLiteral(" AND DocDate < ") + IsoDateText(begin) +
                     u')' + spec.sumFilter + QStringLiteral(" AND DocPeriodID ") +
                     (o.inclusive ? QStringLiteral(">= ") : QStringLiteral("> ")) + QString::number(o.period) +
                     QStringLiteral(" GROUPWHERE 1=1 "));
    q.Open();
    if (!q.IsEmpty()) {
        o.debit = AmountOf(q.FindField(QStringLiteral("ItDebit")));
        o.credit = AmountOf(q.FindField(QStringLiteral("ItCredit")));
        o.debitFC = AmountOf(q.FindField(QStringLiteral("ItDebitFC")));
        o.creditFC = AmountOf(q.FindField(QStringLiteral("ItCreditFC")));
    }
    return o;
}

// Does nothing on a closed data set. The list is rebuilt in place with the controls disabled and
// the change log off, and both are restored before an exception goes on to the caller.
void BuildRunningBalance(ClientDataSet& data, const BalanceSpec& spec, const OpeningPoint& opening,
                         const QString& acctDC, const QString& formatStr, const QDate& begin, const QDate& end,
                         const LineFill* also)
{
    if (!data.Active())
        return;
    data.DisableControls();
    const bool logChanges = data.LogChanges();
    data.SetLogChanges(false);   // nothing of the build goes to the server
    const auto restore = [&] {
        data.SetLogChanges(logChanges);
        data.EnableControls();
    };
    try {
        Builder(data, spec, opening, acctDC, also).Run(opening, formatStr, begin, end);
        // Reached only when the build succeeded, and while logging is still off.
        data.MergeChangeLog();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

} // namespace cashbank
