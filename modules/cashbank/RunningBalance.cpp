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

constexpr int StoredDigits = 6;

Decimal AmountOf(const Field* f)
{
    return f && !f->IsNull() ? Decimal::FromVariant(f->Value()).Round(StoredDigits) : Decimal();
}

QDate DateOf(const Field* f)
{
    return f && !f->IsNull() ? f->AsDateTime().Date() : QDate();
}

// The running sums of one span (a day, a period, everything shown).
struct Sums {
    Decimal debit, credit, debitFC, creditFC;
    std::vector<Decimal> extra;
};

// The fields of the list the routine reads and writes, found once.
struct Columns {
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
    std::vector<Field*> extra;
    std::vector<Field*> booleans;
};

void Write(Field* f, const Variant& v)
{
    if (!f)
        return;
    const bool readOnly = f->ReadOnly();
    f->SetReadOnly(false);
    f->SetValue(v);
    f->SetReadOnly(readOnly);
}

class Builder {
public:
    Builder(ClientDataSet& data, const BalanceSpec& spec, const OpeningPoint& opening, const QString& acctDC)
        : m_data(data), m_spec(spec), m_debitSide(acctDC == u"D"), m_balance(opening.balance),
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
        for (Sums* s : {&m_day, &m_period, &m_all})
            s->extra.assign(m_c.extra.size(), Decimal());
    }

    void Run(const OpeningPoint& opening, const QString& formatStr, const QDate& begin, const QDate& end)
    {
        m_format = formatStr;
        // The brought-forward row before the first line.
        Sums brought;
        brought.debit = opening.debit;
        brought.credit = opening.credit;
        brought.debitFC = opening.debitFC;
        brought.creditFC = opening.creditFC;
        m_data.First();
        const bool none = m_data.Eof();
        const bool bothZero = opening.debit.IsZero() && opening.credit.IsZero();
        Insert(bothZero ? m_spec.captions.broughtForwardPeriod : m_spec.captions.broughtForwardDay, brought,
               bothZero ? opening.date : begin, QString(), false, true);
        Step(brought);
        WriteBalance();
        m_data.Post();
        m_data.Next();
        if (none) {
            const Sums empty{{}, {}, {}, {}, std::vector<Decimal>(m_c.extra.size())};
            Append(m_spec.captions.currentTotal, empty, end);
            Append(m_spec.captions.currentCumulative, empty, end);
            m_data.First();
            return;
        }

        bool first = true;
        QDate day;
        QString period;
        while (!m_data.Eof()) {
            const QDate date = DateOf(m_c.date);
            const QString code = m_c.periodCode ? m_c.periodCode->AsString() : QString();
            if (first) {
                day = date;
                period = code;
                first = false;
            } else if (date != day) {
                Insert(m_spec.captions.dayTotal, m_day, day, period);
                m_data.Next();
                Reset(m_day);
                if (code != period) {
                    Insert(m_spec.captions.periodTotal, m_period, day, period);
                    m_data.Next();
                    Reset(m_period);
                    Insert(m_spec.captions.yearTotal, m_all, day, period);
                    m_data.Next();
                    period = code;
                }
                day = date;
            }
            const Sums line = LineSums();
            for (Sums* s : {&m_day, &m_period, &m_all})
                Add(*s, line);
            if (m_c.formatStr)
                m_format = m_c.formatStr->AsString();
            Step(line);
            m_data.Edit();
            WriteBalance();
            m_data.Post();
            m_data.Next();
        }
        m_periodOfEnd = period;
        Append(m_spec.captions.dayTotal, m_day, day);
        Append(m_spec.captions.currentTotal, m_period, end);
        Append(m_spec.captions.currentCumulative, m_all, end);
        m_data.First();
    }

private:
    Sums LineSums() const
    {
        Sums s;
        s.debit = AmountOf(m_c.debit);
        s.credit = AmountOf(m_c.credit);
        s.debitFC = AmountOf(m_c.debitFC);
        s.creditFC = AmountOf(m_c.creditFC);
        for (Field* f : m_c.extra)
            s.extra.push_back(AmountOf(f));
        return s;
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
    void WriteBalance()
    {
        Write(m_c.balance, NullIfZero(m_balance));
        Write(m_c.balanceFC, NullIfZero(m_balanceFC));
    }
    // A made row before the current one (Insert) or at the end (Append),
    // left in insert state by Fill and posted here.
    void Insert(const QString& caption, const Sums& s, const QDate& date, const QString& period,
                bool post = true, bool broughtForward = false)
    {
        const int key = -(m_data.RecordCount() + 1);
        m_data.Insert();
        Fill(key, caption, s, date, period, broughtForward);
        if (post)
            m_data.Post();
    }
    void Append(const QString& caption, const Sums& s, const QDate& date)
    {
        const int key = -(m_data.RecordCount() + 1);
        m_data.Append();
        Fill(key, caption, s, date, m_periodOfEnd, false);
        m_data.Post();
    }
    void Fill(int key, const QString& caption, const Sums& s, const QDate& date, const QString& period,
              bool broughtForward)
    {
        Write(m_c.key, Variant(key));
        Write(m_c.date, date.isValid() ? Variant(platform::DateTime::FromDate(date)) : Variant::Null());
        Write(m_c.periodCode, period.isEmpty() ? Variant::Null() : Variant(period));
        Write(m_c.acctCode, Variant::Null());
        Write(m_c.explanation, Variant(caption));
        Write(m_c.formatStr, Variant(m_format));
        for (Field* f : m_c.booleans)
            Write(f, Variant(false));
        // Zero amounts empty; a zero local side empties its currency side.
        Write(m_c.debit, NullIfZero(s.debit));
        Write(m_c.debitFC, s.debit.IsZero() ? Variant::Null() : NullIfZero(s.debitFC));
        Write(m_c.credit, NullIfZero(s.credit));
        Write(m_c.creditFC, s.credit.IsZero() ? Variant::Null() : NullIfZero(s.creditFC));
        Write(m_c.totalFC, Variant::Null());
        if (!broughtForward)
            for (size_t i = 0; i < m_c.extra.size(); ++i)
                Write(m_c.extra[i], i < s.extra.size() ? NullIfZero(s.extra[i]) : Variant::Null());
        WriteBalance();
    }

    ClientDataSet& m_data;
    const BalanceSpec& m_spec;
    Columns m_c;
    bool m_debitSide;
    Decimal m_balance, m_balanceFC;
    QString m_format;
    Sums m_day, m_period, m_all;
    QString m_periodOfEnd;   // Q at the end: the period of the closing rows
};

} // namespace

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
         QStringLiteral("本年累计"), QStringLiteral("当前合计"), QStringLiteral("当前累计")}};
    return spec;
}

OpeningPoint ReadOpeningPoint(const BalanceSpec& spec, const QString& acctCode, const QString& currCode,
                              const QDate& begin, const QDate& end)
{
    OpeningPoint o;
    o.date = begin;
    ClientDataSet q;
    q.SetRemoteServer(QXDllExport::ShellConnection);
    const QString account = QStringLiteral("(AcctCode = ") + QuotedText(acctCode) + QStringLiteral(" AND CurrCode = ") +
                            QuotedText(currCode) + u')';
    q.SetProviderName(spec.closingsProvider);
    q.SetCommandText(QStringLiteral("TOP 1 WHERE ") + account + QStringLiteral(" AND PostingTo < ") + IsoDateText(begin) +
                     QStringLiteral(" AND CashierPost = 1 ORDER BY PeriodID DESC"));
    q.Open();
    if (!q.IsEmpty()) {
        o.balance = AmountOf(q.FindField(QStringLiteral("Balance")));
        o.balanceFC = AmountOf(q.FindField(QStringLiteral("BalanceFC")));
        o.period = q.FieldByName(QStringLiteral("PeriodID")).AsInteger();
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
                     QStringLiteral(") AND (InitTag = 0 OR InitTag IS NULL) AND DocPeriodID ") +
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

void BuildRunningBalance(ClientDataSet& data, const BalanceSpec& spec, const OpeningPoint& opening,
                         const QString& acctDC, const QString& formatStr, const QDate& begin, const QDate& end)
{
    if (!data.Active())
        return;
    data.DisableControls();
    try {
        Builder(data, spec, opening, acctDC).Run(opening, formatStr, begin, end);
        data.MergeChangeLog();
    } catch (...) {
        data.EnableControls();
        throw;
    }
    data.EnableControls();
}

} // namespace cashbank
