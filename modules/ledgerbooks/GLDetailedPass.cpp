/*
 * Turns the delivered voucher lines into a ledger with running balances and total rows. One walk
 * over the lines in row order updates the balance and the day, period and year sums, and writes
 * each line's figures in place. Whenever the day or period changes, AddTotal builds the total rows
 * from the state at that moment and sets them aside; they are inserted after the walk. So a total
 * must be made before the next line is accumulated and before the period fields move on. RunAll
 * does this for several ledgers on a few threads, with one Pass object per ledger.
 */
#include "modules/ledgerbooks/GLDetailedPass.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/RowReader.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <atomic>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace GLDetailedPass {

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::FieldType;
using platform::Variant;
using platform::VariantArray;

QString YearOpeningText() { return QStringLiteral("年初余额"); }
QString OpeningText() { return QStringLiteral("期初余额"); }
QString DayTotalText() { return QStringLiteral("本日合计"); }
QString PeriodTotalText() { return QStringLiteral("本期合计"); }
QString YearTotalText() { return QStringLiteral("本年累计"); }

// The balance is expected on the account's own side, as the pass writes it. With direction "C", 50
// gives "贷" and -50 gives "借"; with "D" it is the reverse. The pass stores a zero balance as null,
// which is why empty means "平"; a zero that is not empty takes the account's own side.
QString DirectionText(const Variant& balance, const QString& direction, const QString& ownText)
{
    if (balance.IsEmpty())
        return QStringLiteral("平");
    const bool debit = direction == QLatin1String("D");
    if (!debit && direction != QLatin1String("C"))
        return ownText;
    const bool notBelow = Decimal::FromVariant(balance).Sign() >= 0;
    return notBelow == debit ? QStringLiteral("借") : QStringLiteral("贷");
}

QList<Period> ReadPeriods(ClientDataSet& periods)
{
    QList<Period> out;
    // A closed dataset gives an empty list, with which Run returns false and leaves the ledger as
    // it was.
    if (!periods.Active())
        return out;
    Field* id = periods.FindField(QStringLiteral("PeriodID"));
    Field* year = periods.FindField(QStringLiteral("Year"));
    Field* no = periods.FindField(QStringLiteral("No"));
    Field* name = periods.FindField(QStringLiteral("PeriodName"));
    Field* from = periods.FindField(QStringLiteral("PostingFrom"));
    Field* to = periods.FindField(QStringLiteral("PostingTo"));
    const int n = periods.RecordCount();
    out.reserve(n);
    for (int r = 0; r < n; ++r) {
        // A column the dataset lacks yields an empty value, so the period gets that type's
        // conversion of empty instead of failing.
        auto value = [&](Field* f) { return f ? periods.ValueAt(r, f->Index()) : Variant(); };
        Period p;
        p.id = value(id).ToInt();
        p.year = value(year).ToInt();
        p.no = value(no).ToInt();
        p.name = value(name).ToString();
        p.from = value(from).ToDateTime();
        p.to = value(to).ToDateTime();
        out.append(p);
    }
    return out;
}

namespace {

// The columns the pass reads or writes.
enum Col {
    cRowID, cItNum, cAcctDC, cDocDate, cDocMonth, cDocDay, cPeriodID, cPeriodNo, cPeriodName,
    cDebitUMName, cCreditUMName, cUMName, cQty, cItBalance, cItBalanceFC, cItCur, cExchRate,
    cDeciDigit, cFormatStr, cPrintAcctName, cPrintAcctCode, cPrintGroup, cItExExplanation,
    cItDebit, cItCredit, cItDebitFC, cItCreditFC, cDebitQty, cCreditQty, cDebitPrice, cCreditPrice,
    cPrice, cBalancePrice, cItTotalFC, cDocEntry, cCount
};

// The order must be that of Col, since a name is looked up by its enum value. A name too few would
// still compile and leave a null pointer at the end.
constexpr std::array<const char*, cCount> kNames = {
    "RowID", "ItNum", "AcctDC", "DocDate", "DocMonth", "DocDay", "PeriodID", "PeriodNo", "PeriodName",
    "DebitUMName", "CreditUMName", "UMName", "Qty", "ItBalance", "ItBalanceFC", "ItCur", "ExchRate",
    "DeciDigit", "FormatStr", "PrintAcctName", "PrintAcctCode", "PrintGroup", "ItExExplanation",
    "ItDebit", "ItCredit", "ItDebitFC", "ItCreditFC", "DebitQty", "CreditQty", "DebitPrice", "CreditPrice",
    "Price", "BalancePrice", "ItTotalFC", "DocEntry",
};

// The columns the pass writes into the delivered lines.
constexpr std::array<Col, 19> kLineWritten = {
    cItDebit, cItCredit, cItDebitFC, cItCreditFC, cDebitQty, cCreditQty, cDebitPrice, cCreditPrice,
    cDebitUMName, cCreditUMName, cItBalance, cItBalanceFC, cQty, cBalancePrice, cItTotalFC, cPrice,
    cPrintAcctName, cPrintAcctCode, cPrintGroup,
};

using Fields = std::array<Field*, cCount>;
using ColPos = std::array<int, cCount>;

// Debit and credit in base currency, line currency and quantity.
struct Sums {
    Decimal debit, credit, debitFC, creditFC, debitQty, creditQty;
    // Zeros (most lines have no foreign amount or quantity) are not added.
    void Add(const Sums& o)
    {
        auto add = [](Decimal& to, const Decimal& d) {
            if (!d.IsZero())
                to += d;
        };
        add(debit, o.debit);
        add(credit, o.credit);
        add(debitFC, o.debitFC);
        add(creditFC, o.creditFC);
        add(debitQty, o.debitQty);
        add(creditQty, o.creditQty);
    }
};

// The figures of one row as the pass computes them.
struct RowFigures {
    Sums m;
    Decimal debitPrice, creditPrice, price, balancePrice, totalFC;
    // Balances after this row, on the account's own side: a credit balance of a credit account is
    // positive.
    Decimal bal, balFC, qty;
};

Decimal Abs(const Decimal& d) { return d.Sign() < 0 ? -d : d; }

Decimal Exact(const Variant& v) { return Decimal::FromVariant(v); }

// An empty value counts as 0 digits, and the result is held within 0 to 12: 15 becomes 12, -1
// becomes 0.
int Digits(const Variant& v) { return std::clamp(v.IsEmpty() ? 0 : v.ToInt(), 0, 12); }

// A numeric value as the field keeps it: BCD as Currency, others as the
// nearest double.
Variant Num(const Field* f, const Decimal& d)
{
    // A missing field takes the other branch; its value is then dropped by Writer, whose slot for
    // it is -1.
    if (f && f->DataType() == FieldType::BCD)
        return Variant(d.ToCurrency());
    return d.ToVariant();
}

// Writes values into one row's value list through a column map.
class Writer {
public:
    // The slot map decides what a column's position means. For an added row it is the field's
    // index in the whole record; for a delivered line it is the place in the field list given to
    // SetFieldsInRows. A slot of -1 drops the write. The writer holds references, so values, map
    // and fields must outlive it.
    Writer(QList<Variant>& values, const ColPos& colPos, const Fields& fields)
        : m_values(values), m_slots(colPos), m_fields(fields)
    {
    }
    void Set(Col c, const Variant& v)
    {
        if (m_slots[c] >= 0)
            m_values[m_slots[c]] = v;
    }
    // Values made for the call (amounts, the print columns) are moved in.
    void Set(Col c, Variant&& v)
    {
        if (m_slots[c] >= 0)
            m_values[m_slots[c]] = std::move(v);
    }
    // Zero is written as null so that the grid shows a blank cell.
    void Amount(Col c, const Decimal& d) { Set(c, d.IsZero() ? Variant::Null() : Num(m_fields[c], d)); }

private:
    QList<Variant>& m_values;
    const ColPos& m_slots;
    const Fields& m_fields;
};

// The print columns, then zero amounts made empty and prices positive.
void WriteFigures(Writer& w, const RowFigures& f, const Book& book)
{
    w.Set(cPrintAcctName, book.acctName);
    w.Set(cPrintAcctCode, book.acctCode);
    w.Set(cPrintGroup, book.printGroup);
    // Takes effect only for a book with entryIsGroup; otherwise the field pointer is null, the
    // slot is -1 and the voucher's own entry stays.
    w.Set(cDocEntry, book.printGroup);
    w.Amount(cItTotalFC, f.totalFC);
    // The base amount decides for the foreign amount and the unit name of its side: with debit 0
    // they are emptied even if debitFC is not 0. Quantities and prices further down go by their
    // own values, so a line with debit 0 and debit quantity 5 still shows the 5.
    if (f.m.debit.IsZero()) {
        w.Set(cItDebit, Variant::Null());
        w.Set(cItDebitFC, Variant::Null());
        w.Set(cDebitUMName, Variant::Null());
    } else {
        w.Amount(cItDebit, f.m.debit);
        w.Amount(cItDebitFC, f.m.debitFC);
    }
    if (f.m.credit.IsZero()) {
        w.Set(cItCredit, Variant::Null());
        w.Set(cItCreditFC, Variant::Null());
        w.Set(cCreditUMName, Variant::Null());
    } else {
        w.Amount(cItCredit, f.m.credit);
        w.Amount(cItCreditFC, f.m.creditFC);
    }
    w.Amount(cItBalance, f.bal);
    w.Amount(cItBalanceFC, f.balFC);
    w.Amount(cQty, f.qty);
    w.Amount(cPrice, Abs(f.price));
    w.Amount(cBalancePrice, Abs(f.balancePrice));
    w.Amount(cDebitQty, f.m.debitQty);
    w.Amount(cDebitPrice, Abs(f.debitPrice));
    w.Amount(cCreditQty, f.m.creditQty);
    w.Amount(cCreditPrice, Abs(f.creditPrice));
}

// amount ÷ quantity ÷ rate to digits decimals, positive; 0 when the
// amount or the quantity is 0.
Decimal UnitPrice(const Decimal& amount, const Decimal& qty, const Decimal& rate, int digits)
{
    if (amount.IsZero() || qty.IsZero() || rate.IsZero())
        return {};
    // Quantity and rate are multiplied first, so there is one division and one rounding. Amount
    // 1200, quantity 10 and rate 6 give 20.
    return Abs(Decimal::Divide(amount, qty * rate, digits));
}

class Pass {
public:
    // Keeps references to all four arguments, which must live until Run has returned. Columns the
    // list lacks stay null, and every later use checks for that.
    Pass(ClientDataSet& list, const QList<Period>& periods, const Figures& opening, const Book& book)
        : m_list(list), m_periods(periods), m_opening(opening), m_book(book)
    {
        for (int c = 0; c < cCount; ++c)
            m_fields[c] = list.FindField(QLatin1String(kNames[c]));
        // The voucher's entry stays unless the rows are a batch print's group.
        if (!book.entryIsGroup)
            m_fields[cDocEntry] = nullptr;
        // If a period id occurs twice, the later entry wins.
        for (int i = 0; i < periods.size(); ++i)
            m_periodIndex.insert(periods[i].id, i);
        // Any direction other than "D" is treated as credit.
        m_debitSide = book.direction == QLatin1String("D");
    }

    bool Run();

private:
    // A total row waiting to be inserted, with one value per field of the list.
    struct Added {
        int before;   // delivered row it goes before; -1: at the end
        VariantArray values;
    };

    const Period* FindPeriod(int id) const
    {
        // Null for a period outside the range; the callers then fall back to the line's own date
        // and the current year.
        const auto it = m_periodIndex.constFind(id);
        return it == m_periodIndex.cend() ? nullptr : &m_periods[*it];
    }
    void AddTotal(int before, const QString& text, const platform::DateTime& date, const Sums& amounts);
    void Accumulate(RowFigures& f, const Variant& lineRate, int digits);
    // A day's lines go into the period's and the year's sums when the day
    // ends (exact sums: the same as adding each line to all three).
    void CloseDay()
    {
        // Has to run after the day's total row is made and before the period's and the year's, or
        // those two would lack the last day.
        m_period.Add(m_day);
        m_year.Add(m_day);
        m_day = Sums{};
    }

    ClientDataSet& m_list;
    const QList<Period>& m_periods;
    const Figures& m_opening;
    const Book& m_book;
    Fields m_fields{};
    QHash<int, int> m_periodIndex;
    bool m_debitSide = true;

    // Number of lines before any row is inserted; it also sets where the numbering of added rows
    // starts.
    int m_delivered = 0;
    int m_addedCount = 0;   // day totals counted also when they are not kept
    std::vector<Added> m_added;

    // Running balances on the account's own side, so an increase is positive for debit and credit
    // accounts alike.
    Decimal m_bal, m_balFC, m_qty;
    // m_day is the open day only. m_period and m_year lag behind by that day until CloseDay;
    // m_year starts from the opening's movement.
    Sums m_day, m_period, m_year;
    platform::DateTime m_date;
    int m_periodId = 0;
    int m_periodNo = 0;
    QString m_periodName;
    int m_curYear = 0;
};

void Pass::Accumulate(RowFigures& f, const Variant& lineRate, int digits)
{
    // The movement is taken on the account's own side: a credit account standing at 100 goes to
    // 130 with a credit of 30 and to 70 with a debit of 30.
    if (m_debitSide) {
        m_bal += f.m.debit - f.m.credit;
        m_balFC += f.m.debitFC - f.m.creditFC;
        m_qty += f.m.debitQty - f.m.creditQty;
    } else {
        m_bal += f.m.credit - f.m.debit;
        m_balFC += f.m.creditFC - f.m.debitFC;
        m_qty += f.m.creditQty - f.m.debitQty;
    }
    f.bal = m_bal;
    f.balFC = m_balFC;
    f.qty = m_qty;
    // The rate comes from the balances themselves when both are non-zero, else from the line, else
    // it is 1. Balance 1300, foreign balance 200 and quantity 10 give rate 6.5 and the unit price
    // 1300 / (10 * 6.5) = 20, in foreign currency.
    Decimal rate = (!m_bal.IsZero() && !m_balFC.IsZero()) ? Decimal::Divide(m_bal, m_balFC, m_book.rateDigits)
                                                         : Exact(lineRate);
    if (rate.IsZero())
        rate = Decimal::FromInteger(1);
    f.balancePrice = UnitPrice(m_bal, m_qty, rate, digits);
}

// FillTotalRow, the amounts, ComputeUnitPrices and ClearZeroValues of one
// added row.
void Pass::AddTotal(int before, const QString& text, const platform::DateTime& date, const Sums& amounts)
{
    // The number is taken before the day total may be skipped, so the RowIDs of the other rows do
    // not depend on showDaySum.
    const int number = m_addedCount++;
    if (text == DayTotalText() && !m_book.showDaySum)
        return;
    // Sized for every field of the list, since the row is inserted as a whole record.
    Added row{before, VariantArray(m_list.FieldCount())};
    ColPos colPos;
    for (int c = 0; c < cCount; ++c)
        colPos[c] = m_fields[c] ? m_fields[c]->Index() : -1;
    // No Boolean field of an added row is left empty.
    for (int i = 0; i < m_list.FieldCount(); ++i) {
        if (m_list.Fields(i).DataType() == FieldType::Boolean)
            row.values[i] = Variant(false);
    }
    Writer w(row.values, colPos, m_fields);
    // Negative and falling, so that added rows differ from each other: with 10 delivered lines the
    // opening row is -11 and the next one -12.
    w.Set(cRowID, QString::number(-1 - m_delivered - number));
    w.Set(cItNum, -1);
    w.Set(cAcctDC, m_book.direction);
    w.Set(cDocDate, date);
    const QDate d = date.Date();
    w.Set(cDocMonth, d.month());
    w.Set(cDocDay, d.day());
    // Period id, number and name come from the current state, so a period's totals have to be made
    // before Run moves these fields on.
    w.Set(cPeriodID, m_periodId);
    w.Set(cPeriodNo, m_periodNo);
    w.Set(cPeriodName, m_periodName);
    w.Set(cDebitUMName, m_book.umName);
    w.Set(cCreditUMName, m_book.umName);
    w.Set(cUMName, m_book.umName);
    w.Set(cItCur, m_book.currCode);
    Decimal exchRate;
    // The rate implied by the balance, left blank on the row when either balance is 0 or the book
    // is in mode "ALLCUR_A".
    if (!m_bal.IsZero() && !m_balFC.IsZero() && m_book.currMode != QLatin1String("ALLCUR_A"))
        exchRate = Decimal::Divide(m_bal, m_balFC, m_book.rateDigits);
    w.Amount(cExchRate, exchRate);
    w.Set(cDeciDigit, m_book.priceDigits);
    w.Set(cFormatStr, m_book.formatStr);
    w.Set(cItExExplanation, text);

    RowFigures f;
    f.m = amounts;
    f.bal = m_bal;
    f.balFC = m_balFC;
    f.qty = m_qty;
    // The prices need a divisor other than 0: the implied rate first, then the book's fixed rate,
    // then 1.
    Decimal rate = exchRate;
    if (rate.IsZero())
        rate = m_book.fixRate;
    if (rate.IsZero())
        rate = Decimal::FromInteger(1);
    f.debitPrice = UnitPrice(f.m.debit, f.m.debitQty, rate, m_book.priceDigits);
    f.creditPrice = UnitPrice(f.m.credit, f.m.creditQty, rate, m_book.priceDigits);
    // When a total has both prices, the credit price is the one shown.
    f.price = !f.creditPrice.IsZero() ? f.creditPrice : f.debitPrice;
    f.balancePrice = UnitPrice(f.bal, f.qty, rate, m_book.priceDigits);
    WriteFigures(w, f, m_book);
    // Only set aside here: inserting while the lines are being walked would shift the row numbers
    // the walk relies on.
    m_added.push_back(std::move(row));
}

bool Pass::Run()
{
    // Checked before anything is changed, so a false result leaves the list untouched. The first
    // period of the book must itself be in the list; it supplies the opening row's date and text.
    const Period* begin = FindPeriod(m_book.beginPeriodId);
    if (m_periods.isEmpty() || !begin)
        return false;
    m_list.CheckBrowseMode();
    // The ledger's rows are the list's data, not changes to send: nothing
    // is logged while they are written (the log is merged at the end).
    const bool logging = m_list.LogChanges();
    m_list.MergeChangeLog();
    m_list.SetLogChanges(false);
    // Gives the caller's log setting back after the final merge, and also when the pass throws.
    struct RestoreLog {
        ClientDataSet& list;
        bool on;
        ~RestoreLog() { list.SetLogChanges(on); }
    } restoreLog{m_list, logging};
    // Columns marked read-only would stand in the way of the writes below; the mark stays lifted
    // after the pass.
    for (Field* f : m_fields) {
        if (f)
            f->SetReadOnly(false);
    }
    m_delivered = m_list.RecordCount();

    // Opening figures; balances follow the account's own side.
    if (m_opening.found) {
        m_bal = m_opening.value;
        m_balFC = m_opening.valueFC;
        m_qty = m_opening.qty;
        m_year.debit = m_opening.yearDebit;
        m_year.debitFC = m_opening.yearDebitFC;
        m_year.debitQty = m_opening.yearDebitQty;
        m_year.credit = m_opening.yearCredit;
        m_year.creditFC = m_opening.yearCreditFC;
        m_year.creditQty = m_opening.yearCreditQty;
    }
    // The opening comes debit positive, so a credit account's -500 becomes 500. The year's
    // movement is not turned, because its debit and credit are held apart.
    if (!m_debitSide) {
        m_bal = -m_bal;
        m_balFC = -m_balFC;
        m_qty = -m_qty;
    }

    // These fields must be set before the opening row, which copies them.
    m_periodId = begin->id;
    m_periodNo = begin->no;
    m_periodName = begin->name;
    m_curYear = begin->year;
    AddTotal(m_delivered > 0 ? 0 : -1, begin->no == 1 ? YearOpeningText() : OpeningText(), begin->from, Sums{});

    // Without lines the ledger is three rows: opening, a period total of zero, and the year total
    // with the movement brought in. Only the first period gets totals, even if the range is
    // longer.
    if (m_delivered == 0) {
        AddTotal(-1, PeriodTotalText(), begin->to, Sums{});
        AddTotal(-1, YearTotalText(), begin->to, m_year);
    } else {
        QList<Field*> fields;
        ColPos colPos;
        colPos.fill(-1);
        // colPos records where each column lands in the field list, which is also its place in the
        // values handed to the callback. A missing column keeps -1: it reads as zero and is not
        // written.
        for (Col c : kLineWritten) {
            if (m_fields[c]) {
                colPos[c] = int(fields.size());
                fields.append(m_fields[c]);
            }
        }
        if (m_fields[cDocEntry]) {
            colPos[cDocEntry] = int(fields.size());
            fields.append(m_fields[cDocEntry]);
        }
        auto column = [this](Col c) { return m_fields[c] ? m_fields[c]->Index() : -1; };
        const int iDate = column(cDocDate), iPeriod = column(cPeriodID), iPeriodNo = column(cPeriodNo);
        const int iRate = column(cExchRate), iDigits = column(cDeciDigit);
        // The rows are read as they stand before the pass writes any (the
        // columns read here are not among those written).
        const platform::RowReader lines(m_list);
        auto at = [&lines](int row, int col) { return col >= 0 ? lines.Value(row, col) : Variant(); };
        auto get = [&](const QList<Variant>& values, Col c) {
            return colPos[c] >= 0 ? Exact(values[colPos[c]]) : Decimal();
        };

        // Running balance and sums carry over from call to call, so this depends on the rows
        // coming in ascending order from 0.
        m_list.SetFieldsInRows(fields, [&](int row, QList<Variant>& values) {
            RowFigures f;
            f.m.debit = get(values, cItDebit);
            f.m.credit = get(values, cItCredit);
            f.m.debitFC = get(values, cItDebitFC);
            f.m.creditFC = get(values, cItCreditFC);
            f.m.debitQty = get(values, cDebitQty);
            f.m.creditQty = get(values, cCreditQty);
            f.debitPrice = get(values, cDebitPrice);
            f.creditPrice = get(values, cCreditPrice);
            f.price = get(values, cPrice);
            f.totalFC = get(values, cItTotalFC);
            // Amount, foreign amount, quantity and price change sides together: debit 80 becomes
            // credit 80 and debit 0. Only the debit is tested, so a line is taken to have one side
            // filled. This comes before the sums, which therefore hold the turned figures.
            if (m_book.offsetting) {
                // The line is the other account's: its side turns.
                if (!f.m.debit.IsZero()) {
                    f.m.credit = f.m.debit;
                    f.m.creditFC = f.m.debitFC;
                    f.m.creditQty = f.m.debitQty;
                    f.creditPrice = f.debitPrice;
                    f.m.debit = f.m.debitFC = f.m.debitQty = f.debitPrice = Decimal();
                } else {
                    f.m.debit = f.m.credit;
                    f.m.debitFC = f.m.creditFC;
                    f.m.debitQty = f.m.creditQty;
                    f.debitPrice = f.creditPrice;
                    f.m.credit = f.m.creditFC = f.m.creditQty = f.creditPrice = Decimal();
                }
            }
            const platform::DateTime date = at(row, iDate).ToDateTime();
            const int periodId = at(row, iPeriod).ToInt();
            const Period* period = FindPeriod(periodId);
            // The first line sets the current period without closing one, so periods of the range
            // before it get no total rows.
            if (row == 0) {
                m_periodId = periodId;
                m_periodNo = at(row, iPeriodNo).ToInt();
                m_periodName = period ? period->name : QString();
                // The range may begin in a year whose first lines come later.
                if (period && period->year != m_curYear) {
                    m_year = Sums{};
                    m_curYear = period->year;
                }
                m_date = date;
            } else if (date.Date() != m_date.Date() || periodId != m_periodId) {
                // Lines of one date in two periods are closed as two days, since a change of
                // period also ends the day. The totals show the balance after the previous line,
                // because this line is accumulated only below.
                AddTotal(row, DayTotalText(), m_date, m_day);
                CloseDay();
                if (periodId != m_periodId) {
                    const Period* current = FindPeriod(m_periodId);
                    // A period outside the range has no end date, so its totals carry the date of
                    // its last line.
                    const platform::DateTime end = current ? current->to : m_date;
                    AddTotal(row, PeriodTotalText(), end, m_period);
                    m_period = Sums{};
                    AddTotal(row, YearTotalText(), end, m_year);
                    // An unknown period is taken to lie in the current year, so the yearly sums
                    // run on.
                    const int year = period ? period->year : m_curYear;
                    // The reset follows the year total row, which still has to show the year that
                    // has ended.
                    if (year != m_curYear) {
                        m_year = Sums{};
                        m_curYear = year;
                    }
                    m_periodId = periodId;
                    m_periodNo = at(row, iPeriodNo).ToInt();
                    m_periodName = period ? period->name : QString();
                }
                m_date = date;
            }
            // Added after a possible close above, so the line counts for its own day and not for
            // the one before.
            m_day.Add(f.m);
            Accumulate(f, at(row, iRate), Digits(at(row, iDigits)));
            Writer w(values, colPos, m_fields);
            WriteFigures(w, f, m_book);
            return true;
        });

        // No later line closes the last day, period and year, so that is done here, in the same
        // order as in the walk, with the rows going to the end.
        AddTotal(-1, DayTotalText(), m_date, m_day);
        CloseDay();
        const Period* current = FindPeriod(m_periodId);
        const platform::DateTime end = current ? current->to : m_date;
        AddTotal(-1, PeriodTotalText(), end, m_period);
        AddTotal(-1, YearTotalText(), end, m_year);
    }

    // The added rows go in at once, each before its delivered row.
    int inserted = 0;
    for (const Added& a : m_added) {
        if (a.before < 0) {
            m_list.AppendRecord(a.values);
        } else {
            m_list.SetRecNo(a.before + inserted + 1);
            m_list.InsertRecord(a.values);
        }
        ++inserted;
    }
    m_list.First();
    m_list.MergeChangeLog();
    return true;
}

} // namespace

// False means the book's first period is not among periods; the list is then unchanged.
bool Run(ClientDataSet& list, const QList<Period>& periods, const Figures& opening, const Book& book)
{
    return Pass(list, periods, opening, book).Run();
}

// A failure does not stop the other jobs and is not thrown from here: it is kept in the job's
// failure, which the caller has to look at. The period list is shared by all threads and only
// read.
void RunAll(std::vector<Job>& jobs, const QList<Period>& periods)
{
    // The passes are independent: each reads its own rows and writes its
    // own dataset. A thread takes the next job until none is left.
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to one thread only, so no job is run twice.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            Job& job = jobs[i];
            try {
                Pass(*job.list, periods, *job.opening, job.book).Run();
                // Runs on the thread that did the pass, also when the pass returned false, but not
                // when it threw. What it touches must be fit for use beside other jobs.
                if (job.after)
                    job.after();
            } catch (...) {
                job.failure = std::current_exception();
            }
        }
    };
    size_t rows = 0;
    // Counted before a thread starts, while no pass is changing its list.
    for (const Job& job : jobs)
        rows += size_t(job.list->RecordCount());
    // Small ledgers are not worth a thread. With 3 jobs, 10000 rows in all and 4 cores, 10000 /
    // 4096 gives 2 threads, the calling one included.
    constexpr size_t RowsPerThread = 4096;
    // The library may report 0 when the number of cores is unknown; that counts as 1.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min({size_t(4), cores, jobs.size(), std::max(size_t(1), rows / RowsPerThread)});
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;   // no thread to be had: the ones there take the jobs
        }
    }
    // The calling thread takes jobs as well, so all of them get done even if no helper could be
    // started.
    work();
    // The helpers use next and jobs by reference, so they must have ended before this function
    // returns.
    for (std::thread& h : helpers)
        h.join();
}

} // namespace GLDetailedPass
