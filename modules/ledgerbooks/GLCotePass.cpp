#include "modules/ledgerbooks/GLCotePass.h"

#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QHash>
#include <array>
#include <deque>
#include <optional>
#include <vector>

namespace GLCotePass {

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::FieldType;
using platform::Variant;
using platform::VariantArray;

QString CarriedText() { return QStringLiteral("上年结转"); }
QString YearOpeningText() { return QStringLiteral("年初余额"); }
QString OpeningText() { return QStringLiteral("期初余额"); }
QString PeriodTotalText() { return QStringLiteral("本月合计"); }
QString CumulativeText() { return QStringLiteral("累\u3000\u3000计"); }
QString InputText() { return QStringLiteral("本月投入"); }
QString FinishedText() { return QStringLiteral("本月结转完工成本"); }
QString CostText() { return QStringLiteral("期末成本"); }
QString ToProductionText() { return QStringLiteral("本月转入生产成本"); }

QString DirectionText(const Variant& dc)
{
    const QString text = dc.IsEmpty() ? QString() : dc.ToString();
    if (text == QLatin1String("D"))
        return QStringLiteral("借");
    if (text == QLatin1String("C"))
        return QStringLiteral("贷");
    return QStringLiteral("平");
}

namespace {

constexpr int kDigits = 6;   // amounts are numeric(19, 6)

// The ledger columns the pass reads or writes.
enum Col {
    cRowID, cDocEntry, cSumTag, cExplanation, cCurrCode, cDebitQty, cDebit, cDebitFC, cCreditQty, cCredit,
    cCreditFC, cBalanceQty, cDC, cBalance, cBalanceFC, cDocDate, cDocSNum, cPeriodID, cPeriodNo, cPeriodName,
    cDeciDigit, cFormatStr, cCount
};

constexpr std::array<const char*, cCount> kNames = {
    "RowID", "DocEntry", "SumTag", "Explanation", "CurrCode", "DebitQty", "Debit",
    "DebitFC", "CreditQty", "Credit", "CreditFC", "BalanceQty", "DC", "Balance", "BalanceFC", "DocDate",
    "DocSNum", "PeriodID", "PeriodNo", "PeriodName", "DeciDigit", "FormatStr",
};

// One row of the ledger: a value per field of the list, by field index.
using Row = VariantArray;

bool IsText(FieldType t)
{
    return t == FieldType::String || t == FieldType::FixedChar || t == FieldType::WideString ||
           t == FieldType::Memo || t == FieldType::WideMemo;
}

// An amount read from a row, empty as 0. Amounts are kept at 6 decimals;
// a double of SQLite's arithmetic is read at that scale too.
Decimal Amount(const Row& row, int i)
{
    return i < 0 ? Decimal() : Decimal::FromVariant(row[i]).Round(kDigits);
}

bool Flag(const Row& row, int i)
{
    if (i < 0 || row[i].IsEmpty())
        return false;
    return !Decimal::FromVariant(row[i]).IsZero();
}

QString Text(const Row& row, int i)
{
    return i < 0 || row[i].IsEmpty() ? QString() : row[i].ToString();
}

// Debit and credit: amount, foreign currency, quantity.
struct Sums {
    Decimal debit, debitFC, debitQty, credit, creditFC, creditQty;
    void Add(const Sums& o)
    {
        debit += o.debit;
        debitFC += o.debitFC;
        debitQty += o.debitQty;
        credit += o.credit;
        creditFC += o.creditFC;
        creditQty += o.creditQty;
    }
};

// The four amounts of a row in one column.
struct ColumnSums {
    Decimal debit, debitFC, credit, creditFC;
    void Add(const ColumnSums& o)
    {
        debit += o.debit;
        debitFC += o.debitFC;
        credit += o.credit;
        creditFC += o.creditFC;
    }
};

// One column of the layout: its fields in the list and its working values.
struct Column {
    int debit = -1, debitFC = -1, credit = -1, creditFC = -1, dc = -1, balance = -1, balanceFC = -1;
    Decimal bal, balFC;                      // running balance, debit positive
    ColumnSums period, input, transfer, total;
    ColumnCounts counts;
};

class Pass {
public:
    Pass(ClientDataSet& list, const QList<Period>& periods, const Layout& layout);
    Result Run();

private:
    // Where the value of a field goes: field index, or -1 when the list has no such field.
    int F(Col c) const { return m_col[c]; }
    void Set(Row& row, int i, const Variant& v) const
    {
        if (i >= 0)
            row[i] = v;
    }
    // A number as its field keeps it; zero is written empty.
    void SetAmount(Row& row, int i, const Decimal& d) const;
    const Period* FindPeriod(int id) const
    {
        const auto it = m_periodIndex.constFind(id);
        return it == m_periodIndex.cend() ? nullptr : &m_periods[*it];
    }

    Sums LineSums(const Row& row) const;
    ColumnSums ColumnAmounts(const Row& row, const Column& c) const;
    void ApplyRunningBalance(Row& row, bool add);
    void AccumulateColumns(const Row& row);
    static void Count(ColumnCounts& counts, const ColumnSums& s);
    void SetPeriodFields(Row& row, int periodId) const;
    Row InitTotalRow(const QString& text);
    void WriteTotal(Row& row, const Sums& s, ColumnSums Column::*sums);
    void BlankZeroAmounts(Row& row) const;
    void Clean(Row& row) const;
    void ClosePeriod();
    void Cumulative();

    // The stages of the visible result: rows in list order with their added
    // rows (Emit), the transfer lines of kind "3" dropped, then the merge.
    void Emit(Row&& row);
    void Merge(Row&& row);
    void FlushAnchor();
    // The next row of the result; nullopt after the last.
    std::optional<Row> Next();
    void Step();
    Row Read(int row);

    ClientDataSet& m_list;
    const QList<Period>& m_periods;
    const Layout& m_layout;
    QHash<int, int> m_periodIndex;
    std::array<int, cCount> m_col{};
    std::vector<Field*> m_fieldAt;   // by field index
    std::vector<Column> m_cols;
    bool m_kind2 = false, m_kind3 = false;
    bool m_skipTransferColumns = false;   // kinds 1, 3, 4: transfer lines stay out of the column sums
    bool m_stripTransferColumns = true;   // all but kind 2: transfer lines show no column amounts
    bool m_finish = true;                 // the last line has a voucher number: closing rows, merge

    int m_delivered = 0;
    int m_added = 0;
    int m_next = 0;        // next delivered row to read
    bool m_done = false;

    Decimal m_bal, m_balFC, m_qty;
    Sums m_period, m_input, m_transfer, m_total;
    int m_periodId = 0;
    int m_year = 0;

    std::deque<Row> m_out;
    std::optional<Row> m_anchor;
    Sums m_anchorSums;
    std::vector<ColumnSums> m_anchorColumns;
    std::vector<ColumnSums> m_openingColumns;
};

Pass::Pass(ClientDataSet& list, const QList<Period>& periods, const Layout& layout)
    : m_list(list), m_periods(periods), m_layout(layout)
{
    for (int i = 0; i < periods.size(); ++i)
        m_periodIndex.insert(periods[i].id, i);
    auto index = [&list](const QString& name) {
        Field* f = list.FindField(name);
        return f && !f->IsCalculated() ? f->Index() : -1;
    };
    for (int c = 0; c < cCount; ++c)
        m_col[c] = index(QLatin1String(kNames[c]));
    m_fieldAt.resize(size_t(list.FieldCount()));
    for (int i = 0; i < list.FieldCount(); ++i)
        m_fieldAt[size_t(i)] = &list.Fields(i);
    for (int k = 1; k <= layout.columns; ++k) {
        const QString n = QString::number(k);
        Column c;
        c.debit = index(QStringLiteral("ItemDebit") + n);
        c.debitFC = index(QStringLiteral("ItemDebitFC") + n);
        c.credit = index(QStringLiteral("ItemCredit") + n);
        c.creditFC = index(QStringLiteral("ItemCreditFC") + n);
        c.dc = index(QStringLiteral("ItemDC") + n);
        c.balance = index(QStringLiteral("ItemBalance") + n);
        c.balanceFC = index(QStringLiteral("ItemBalanceFC") + n);
        m_cols.push_back(c);
    }
    m_anchorColumns.resize(m_cols.size());
    const QString& kind = layout.kind;
    m_kind2 = layout.hasTransfer && kind == QLatin1String("2");
    m_kind3 = layout.hasTransfer && kind == QLatin1String("3");
    m_skipTransferColumns = layout.hasTransfer && (kind == QLatin1String("1") || kind == QLatin1String("3") ||
                                                   kind == QLatin1String("4"));
    m_stripTransferColumns = !m_kind2;
}

void Pass::SetAmount(Row& row, int i, const Decimal& d) const
{
    if (i < 0)
        return;
    if (d.IsZero()) {
        row[i] = Variant::Null();
        return;
    }
    const FieldType t = m_fieldAt[size_t(i)]->DataType();
    const Variant v = t == FieldType::BCD ? Variant(d.ToCurrency()) : IsText(t) ? Variant(d.ToString()) : d.ToVariant();
    row[i] = v;
}

Sums Pass::LineSums(const Row& row) const
{
    Sums s;
    s.debit = Amount(row, F(cDebit));
    s.debitFC = Amount(row, F(cDebitFC));
    s.debitQty = Amount(row, F(cDebitQty));
    s.credit = Amount(row, F(cCredit));
    s.creditFC = Amount(row, F(cCreditFC));
    s.creditQty = Amount(row, F(cCreditQty));
    return s;
}

ColumnSums Pass::ColumnAmounts(const Row& row, const Column& c) const
{
    return ColumnSums{Amount(row, c.debit), Amount(row, c.debitFC), Amount(row, c.credit), Amount(row, c.creditFC)};
}

// The running balance of the ledger (rounded to 6 decimals and kept so)
// and of every column into the row; with add, the row's own amounts first.
void Pass::ApplyRunningBalance(Row& row, bool add)
{
    if (add) {
        const Sums s = LineSums(row);
        m_bal += s.debit - s.credit;
        m_balFC += s.debitFC - s.creditFC;
        m_qty += s.debitQty - s.creditQty;
    }
    m_bal = m_bal.Round(kDigits);
    if (m_bal.Sign() > 0) {
        Set(row, F(cDC), QStringLiteral("D"));
        SetAmount(row, F(cBalance), m_bal);
        SetAmount(row, F(cBalanceFC), m_balFC);
        SetAmount(row, F(cBalanceQty), m_qty);
    } else if (m_bal.Sign() < 0) {
        Set(row, F(cDC), QStringLiteral("C"));
        SetAmount(row, F(cBalance), -m_bal);
        SetAmount(row, F(cBalanceFC), -m_balFC);
        SetAmount(row, F(cBalanceQty), -m_qty);
    } else {
        Set(row, F(cDC), QStringLiteral("P"));
    }
    for (Column& c : m_cols) {
        if (add) {
            const ColumnSums s = ColumnAmounts(row, c);
            c.bal += s.debit - s.credit;
            c.balFC += s.debitFC - s.creditFC;
        }
        c.bal = c.bal.Round(kDigits);
        if (c.bal.Sign() > 0) {
            Set(row, c.dc, QStringLiteral("D"));
            SetAmount(row, c.balance, c.bal);
            SetAmount(row, c.balanceFC, c.balFC);
        } else if (c.bal.Sign() < 0) {
            Set(row, c.dc, QStringLiteral("C"));
            SetAmount(row, c.balance, -c.bal);
            SetAmount(row, c.balanceFC, -c.balFC);
        } else {
            Set(row, c.dc, QStringLiteral("P"));
        }
    }
}

void Pass::Count(ColumnCounts& counts, const ColumnSums& s)
{
    if (!s.debit.IsZero())
        ++counts.debitRecord;
    if (!s.credit.IsZero())
        ++counts.creditRecord;
    if (!s.debit.IsZero() || !s.credit.IsZero())
        ++counts.recordQty;
}

void Pass::AccumulateColumns(const Row& row)
{
    const bool transfer = Flag(row, F(cSumTag));
    if (transfer && m_skipTransferColumns)
        return;
    for (Column& c : m_cols) {
        const ColumnSums s = ColumnAmounts(row, c);
        c.period.Add(s);
        c.total.Add(s);
        (transfer ? c.transfer : c.input).Add(s);
        Count(c.counts, s);
    }
}

void Pass::SetPeriodFields(Row& row, int periodId) const
{
    Set(row, F(cPeriodID), periodId);
    if (const Period* p = FindPeriod(periodId)) {
        Set(row, F(cDocDate), p->to);
        Set(row, F(cPeriodNo), p->no);
        Set(row, F(cPeriodName), p->name);
    }
}

// A row added by the pass: numbered as the Nth row after the delivered
// ones, in the current period, with the running balances.
Row Pass::InitTotalRow(const QString& text)
{
    const Variant zero(0);
    Row row(int(m_fieldAt.size()));
    for (size_t i = 0; i < m_fieldAt.size(); ++i) {
        if (!m_fieldAt[i]->IsCalculated())
            row[qsizetype(i)] = m_fieldAt[i]->DataType() == FieldType::Boolean ? Variant(false) : Variant::Null();
    }
    if (F(cSumTag) >= 0 && m_fieldAt[size_t(F(cSumTag))]->DataType() != FieldType::Boolean)
        row[F(cSumTag)] = zero;
    Set(row, F(cRowID), QString::number(-(m_delivered + m_added) - 1));
    ++m_added;
    SetPeriodFields(row, m_periodId);
    Set(row, F(cCurrCode), m_layout.systemCurrency);
    Set(row, F(cDeciDigit), m_layout.currencyDigits);
    Set(row, F(cFormatStr), m_layout.currencyFormat);
    Set(row, F(cExplanation), text);
    ApplyRunningBalance(row, false);
    return row;
}

// Debit and credit of a total row and, per column, the chosen sums.
void Pass::WriteTotal(Row& row, const Sums& s, ColumnSums Column::*sums)
{
    SetAmount(row, F(cDebit), s.debit);
    SetAmount(row, F(cDebitFC), s.debitFC);
    SetAmount(row, F(cDebitQty), s.debitQty);
    SetAmount(row, F(cCredit), s.credit);
    SetAmount(row, F(cCreditFC), s.creditFC);
    SetAmount(row, F(cCreditQty), s.creditQty);
    if (sums) {
        for (const Column& c : m_cols) {
            const ColumnSums& v = c.*sums;
            SetAmount(row, c.debit, v.debit);
            SetAmount(row, c.debitFC, v.debitFC);
            SetAmount(row, c.credit, v.credit);
            SetAmount(row, c.creditFC, v.creditFC);
        }
    }
    BlankZeroAmounts(row);
}

void Pass::BlankZeroAmounts(Row& row) const
{
    const Variant null = Variant::Null();
    if (Amount(row, F(cDebit)).IsZero()) {
        Set(row, F(cDebit), null);
        Set(row, F(cDebitFC), null);
        Set(row, F(cDebitQty), null);
    }
    if (Amount(row, F(cCredit)).IsZero()) {
        Set(row, F(cCredit), null);
        Set(row, F(cCreditFC), null);
        Set(row, F(cCreditQty), null);
    }
    if (Amount(row, F(cBalance)).IsZero()) {
        Set(row, F(cBalance), null);
        Set(row, F(cDC), QStringLiteral("P"));
    }
    if (Amount(row, F(cBalanceFC)).IsZero())
        Set(row, F(cBalanceFC), null);
    if (Amount(row, F(cBalanceQty)).IsZero())
        Set(row, F(cBalanceQty), null);
}

// A row of the result as it is shown: zero amounts empty, and a transfer
// line's column amounts empty unless the layout carries costs (kind "2").
void Pass::Clean(Row& row) const
{
    BlankZeroAmounts(row);
    if (m_stripTransferColumns && Flag(row, F(cSumTag))) {
        for (const Column& c : m_cols) {
            for (int i : {c.debit, c.debitFC, c.credit, c.creditFC})
                Set(row, i, Variant::Null());
        }
    }
}

void Pass::ClosePeriod()
{
    if (m_kind2) {
        Row input = InitTotalRow(InputText());
        WriteTotal(input, m_input, &Column::input);
        Emit(std::move(input));
        Row finished = InitTotalRow(FinishedText());
        WriteTotal(finished, m_transfer, &Column::transfer);
        Emit(std::move(finished));
    }
    if (m_kind3) {
        Row production = InitTotalRow(ToProductionText());
        Sums credit;
        credit.credit = m_period.credit;
        credit.creditFC = m_period.creditFC;
        credit.creditQty = m_period.creditQty;
        WriteTotal(production, credit, nullptr);
        Emit(std::move(production));
    }
    Row total = InitTotalRow(m_kind2 ? CostText() : PeriodTotalText());
    WriteTotal(total, m_period, &Column::period);
    Emit(std::move(total));
    m_period = m_input = m_transfer = Sums{};
    for (Column& c : m_cols)
        c.period = c.input = c.transfer = ColumnSums{};
}

void Pass::Cumulative()
{
    Row row = InitTotalRow(CumulativeText());
    WriteTotal(row, m_total, &Column::total);
    Emit(std::move(row));
}

void Pass::Emit(Row&& row)
{
    // Kind "3": the transfer lines leave the ledger (added rows never carry the mark).
    if (m_finish && m_kind3 && Flag(row, F(cSumTag)))
        return;
    if (!m_finish) {
        m_out.push_back(std::move(row));
        return;
    }
    Merge(std::move(row));
}

// Consecutive lines of one voucher with the same explanation and transfer
// mark become one row: summed amounts, the balances after the last of them.
void Pass::Merge(Row&& row)
{
    const int entry = Amount(row, F(cDocEntry)) >= Decimal::FromInteger(1) ? row[F(cDocEntry)].ToInt() : 0;
    if (m_anchor) {
        Row& a = *m_anchor;
        if (entry >= 1 && entry == a[F(cDocEntry)].ToInt() && Text(row, F(cExplanation)) == Text(a, F(cExplanation)) &&
            Flag(row, F(cSumTag)) == Flag(a, F(cSumTag))) {
            m_anchorSums.Add(LineSums(row));
            for (size_t k = 0; k < m_cols.size(); ++k)
                m_anchorColumns[k].Add(ColumnAmounts(row, m_cols[k]));
            for (Col c : {cDC, cBalance, cBalanceFC, cBalanceQty}) {
                if (F(c) >= 0)
                    a[F(c)] = row[F(c)];
            }
            SetAmount(a, F(cDebit), m_anchorSums.debit);
            SetAmount(a, F(cDebitFC), m_anchorSums.debitFC);
            SetAmount(a, F(cDebitQty), m_anchorSums.debitQty);
            SetAmount(a, F(cCredit), m_anchorSums.credit);
            SetAmount(a, F(cCreditFC), m_anchorSums.creditFC);
            SetAmount(a, F(cCreditQty), m_anchorSums.creditQty);
            for (size_t k = 0; k < m_cols.size(); ++k) {
                const Column& c = m_cols[k];
                const ColumnSums& s = m_anchorColumns[k];
                SetAmount(a, c.debit, s.debit);
                SetAmount(a, c.debitFC, s.debitFC);
                SetAmount(a, c.credit, s.credit);
                SetAmount(a, c.creditFC, s.creditFC);
                for (int i : {c.dc, c.balance, c.balanceFC})
                    Set(a, i, i >= 0 ? row[i] : Variant());
            }
            Clean(a);
            return;
        }
        FlushAnchor();
    }
    if (entry < 1) {
        Clean(row);
        m_out.push_back(std::move(row));
        return;
    }
    m_anchorSums = LineSums(row);
    for (size_t k = 0; k < m_cols.size(); ++k)
        m_anchorColumns[k] = ColumnAmounts(row, m_cols[k]);
    Clean(row);
    m_anchor = std::move(row);
}

void Pass::FlushAnchor()
{
    if (m_anchor) {
        m_out.push_back(std::move(*m_anchor));
        m_anchor.reset();
    }
}

Row Pass::Read(int row)
{
    Row values(int(m_fieldAt.size()));
    for (size_t i = 0; i < m_fieldAt.size(); ++i) {
        if (!m_fieldAt[i]->IsCalculated())
            values[qsizetype(i)] = m_list.ValueAt(row, int(i));
    }
    return values;
}

// Reads the next delivered row (with the rows that go before it), or
// finishes the ledger after the last.
void Pass::Step()
{
    if (m_next >= m_delivered) {
        if (m_finish && m_delivered > 1) {
            ClosePeriod();
            if (!m_kind2)
                Cumulative();
        }
        FlushAnchor();
        m_done = true;
        return;
    }
    const int r = m_next++;
    Row row = Read(r);
    if (r == 0) {
        // The opening row: the running balances start from it.
        m_bal = Amount(row, F(cBalance));
        m_balFC = Amount(row, F(cBalanceFC));
        m_qty = Amount(row, F(cBalanceQty));
        for (const Column& c : m_cols)
            m_openingColumns.push_back(ColumnAmounts(row, c));
        const Period& begin = m_periods.first();
        m_periodId = begin.id;
        SetPeriodFields(row, begin.id);
        Set(row, F(cDocDate), begin.from);
        Set(row, F(cExplanation), begin.no == 1 ? (m_layout.hasTransfer ? CarriedText() : YearOpeningText())
                                                : OpeningText());
        ApplyRunningBalance(row, true);
        if (m_delivered == 1) {
            // Nothing but the opening: no closing rows, no merge.
            m_out.push_back(std::move(row));
            return;
        }
        Emit(std::move(row));
        return;
    }
    const int periodId = F(cPeriodID) >= 0 ? row[F(cPeriodID)].ToInt() : 0;
    const Period* period = FindPeriod(periodId);
    const int year = period ? period->year : 0;
    if (r == 1) {
        m_periodId = periodId;
        m_year = year;
    } else if (periodId != m_periodId) {
        ClosePeriod();
        if (!m_kind2)
            Cumulative();
        if (year != m_year) {
            m_total = Sums{};
            for (Column& c : m_cols)
                c.total = ColumnSums{};
            m_year = year;
        }
        m_periodId = periodId;
    }
    const Sums s = LineSums(row);
    m_period.Add(s);
    m_total.Add(s);
    (Flag(row, F(cSumTag)) ? m_transfer : m_input).Add(s);
    ApplyRunningBalance(row, true);
    AccumulateColumns(row);
    Emit(std::move(row));
}

std::optional<Row> Pass::Next()
{
    while (m_out.empty() && !m_done)
        Step();
    if (m_out.empty())
        return std::nullopt;
    Row row = std::move(m_out.front());
    m_out.pop_front();
    return row;
}

Result Pass::Run()
{
    Result result;
    result.columns = QList<ColumnCounts>(m_layout.columns < 0 ? 0 : m_layout.columns);
    if (m_periods.isEmpty() || !m_list.Active())
        return result;
    m_list.CheckBrowseMode();
    m_delivered = m_list.RecordCount();
    if (m_delivered == 0)
        return result;
    {
        const int last = m_delivered - 1;
        const Variant sNum = F(cDocSNum) >= 0 ? m_list.ValueAt(last, F(cDocSNum)) : Variant();
        m_finish = !sNum.IsEmpty() && !sNum.ToString().trimmed().isEmpty();
    }

    // The ledger's rows are the list's data, not changes to send; the
    // cursor's moves notify nobody until the pass is done.
    m_list.MergeChangeLog();
    const bool logging = m_list.LogChanges();
    auto afterScroll = std::move(m_list.AfterScroll);
    m_list.AfterScroll = nullptr;
    std::vector<std::pair<Field*, bool>> readOnly;
    QList<Field*> fields;
    for (Field* f : m_fieldAt) {
        if (f->IsCalculated())
            continue;
        readOnly.emplace_back(f, f->ReadOnly());
        f->SetReadOnly(false);
        fields.append(f);
    }
    struct Restore {
        ClientDataSet& list;
        bool logging;
        ClientDataSet::DataSetNotify& afterScroll;
        std::vector<std::pair<Field*, bool>>& readOnly;
        ~Restore()
        {
            list.SetLogChanges(logging);
            list.AfterScroll = std::move(afterScroll);
            for (auto& [f, on] : readOnly)
                f->SetReadOnly(on);
        }
    } restore{m_list, logging, afterScroll, readOnly};

    // The result is written over the delivered rows in order, one pass;
    // the rows beyond them are appended, the rows it no longer needs are
    // deleted from the end. So no row is inserted or deleted in the middle
    // and the cost stays linear in the rows.
    m_list.SetLogChanges(false);
    int written = 0;
    m_list.SetFieldsInRows(fields, [&](int at, QList<Variant>& values) {
        std::optional<Row> row = Next();
        if (at == m_delivered - 1) {
            // The delivered rows are overwritten when this pass ends: every
            // one still unread is read now (what is left over is at most
            // the added rows).
            while (!m_done)
                Step();
        }
        if (!row)
            return false;
        for (qsizetype i = 0; i < fields.size(); ++i)
            values[i] = (*row)[fields[i]->Index()];
        ++written;
        return true;
    });
    while (std::optional<Row> row = Next())
        m_list.AppendRecord(*row);
    if (written < m_delivered) {
        // Logged, a deleted row stays in place until the merge below, so
        // each delete from the end is a constant step.
        m_list.SetLogChanges(true);
        for (int r = m_delivered; r > written; --r) {
            m_list.SetRecNo(r);
            m_list.Delete();
        }
    }
    m_list.MergeChangeLog();

    if (m_finish && m_delivered > 1) {
        // The opening row's own column amounts count too.
        for (size_t k = 0; k < m_cols.size(); ++k)
            Count(m_cols[k].counts, m_openingColumns[k]);
    }
    for (qsizetype k = 0; k < result.columns.size() && k < qsizetype(m_cols.size()); ++k)
        result.columns[k] = m_cols[size_t(k)].counts;
    result.ran = true;
    return result;
}

} // namespace

Result Run(ClientDataSet& list, const QList<Period>& periods, const Layout& layout)
{
    Result result = Pass(list, periods, layout).Run();
    if (result.ran)
        list.First();
    return result;
}

bool RemoveEmptyOpening(ClientDataSet& list, int columns)
{
    if (!list.Active())
        return false;
    list.CheckBrowseMode();
    Field* rowId = list.FindField(QStringLiteral("RowID"));
    if (!rowId)
        return false;
    const int n = list.RecordCount();
    int opening = -1;
    for (int r = 0; r < n && opening < 0; ++r) {
        const Variant v = list.ValueAt(r, rowId->Index());
        if (!v.IsEmpty() && v.ToString() == QLatin1String("0"))
            opening = r;
    }
    if (opening < 0)
        return false;
    for (int k = 1; k <= columns; ++k) {
        const QString number = QString::number(k);
        for (const QString& name : {QStringLiteral("ItemDebit"), QStringLiteral("ItemDebitFC"),
                                    QStringLiteral("ItemCredit"), QStringLiteral("ItemCreditFC")}) {
            Field* f = list.FindField(name + number);
            if (f && !Decimal::FromVariant(list.ValueAt(opening, f->Index())).IsZero())
                return false;
        }
    }
    // The rows are plain data: the delete is not a change to send.
    const bool logging = list.LogChanges();
    list.SetLogChanges(false);
    struct Restore {
        ClientDataSet& list;
        bool on;
        ~Restore() { list.SetLogChanges(on); }
    } restore{list, logging};
    list.SetRecNo(opening + 1);
    list.Delete();
    list.First();
    return true;
}

} // namespace GLCotePass
