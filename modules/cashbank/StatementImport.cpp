/*
 * Turns statement rows into posted lines of one new dataset and sends them to the server in one
 * apply. Rows are first split into one-sided lines, and the dates of the rows set the range for
 * which accounting periods are read. Each line is then matched to its period, and one refusal ends
 * the import before a key is taken or a record made. After that check the lines and their periods
 * are walked by the same index, so both lists must keep equal length and order.
 */
#include "modules/cashbank/StatementImport.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/rules/CashBankRules.h"
#include "modules/cashbank/LineFields.h"
#include "modules/cashbank/TillLines.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace cashbank {

namespace {

// One side of a statement row, the amount already rounded and not zero. Income is the debit side,
// expense the credit side; row is kept for the refusal text.
struct Line {
    int row;
    QDate date;
    QString text;
    Decimal amount;
    bool debit;
};

// An accounting period with both end days included, as periodOf compares them.
struct Period {
    int id, year, no;
    QString code, name;
    QDate from, to;
};

// A missing column and a NULL value both give an invalid date.
QDate DateOf(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsDateTime().Date() : QDate();
}

// The accounting periods that meet first..last, read once.
std::vector<Period> ReadPeriods(const QDate& first, const QDate& last)
{
    std::vector<Period> periods;
    // No valid date in the rows means no period to read; the lines are then refused one by one for
    // their empty dates.
    if (!first.isValid())
        return periods;
    ClientDataSet p;
    p.SetRemoteServer(QXDllExport::ShellConnection);
    p.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    // The condition asks for overlap, not containment: with monthly periods, rows from 20 January
    // to 5 March bring January, February and March.
    p.SetCommandText(QStringLiteral("WHERE PostingFrom <= ") + IsoDateText(last) + QStringLiteral(" AND PostingTo >= ") +
                     IsoDateText(first) + QStringLiteral(" ORDER BY PostingFrom"));
    p.Open();
    for (p.First(); !p.Eof(); p.Next())
        periods.push_back(Period{FieldInt(p, "PeriodID"), FieldInt(p, "Year"), FieldInt(p, "No"), FieldText(p, "PeriodCode"),
                                 FieldText(p, "PeriodName"), DateOf(p, "PostingFrom"), DateOf(p, "PostingTo")});
    return periods;
}

} // namespace

StatementImportResult WriteStatementLines(const StatementTarget& target, const std::vector<StatementRow>& rows)
{
    StatementImportResult result;
    std::vector<Line> lines;
    // Room for one line per row plus an eighth for rows that carry both sides; more than that only
    // makes the vector grow.
    lines.reserve(rows.size() + rows.size() / 8);
    QDate first, last;
    // The currency amounts to their currency's decimals (a statement in
    // yen holds whole yen), before their local amounts are computed.
    const auto own = [&](const Decimal& amount) {
        // With an empty deciDigit the amount stays as the file gave it. With 0 digits an amount of
        // 0.4 becomes 0 and is dropped by the tests below.
        return target.deciDigit.IsEmpty() ? amount : CashBankRules::CurrencyAmount(amount, target.deciDigit.ToInt());
    };
    for (const StatementRow& r : rows) {
        const Decimal income = own(r.income), expense = own(r.expense);
        if (!income.IsZero())
            lines.push_back(Line{r.row, r.date, r.text, income, true});
        if (!expense.IsZero())
            lines.push_back(Line{r.row, r.date, r.text, expense, false});
        // Rows without an amount widen the range too, which at most reads more periods than
        // needed.
        if (r.date.isValid()) {
            first = first.isValid() ? std::min(first, r.date) : r.date;
            last = last.isValid() ? std::max(last, r.date) : r.date;
        }
    }
    // No amounts at all: the result has 0 lines and no refusals, even if some rows had empty
    // dates, and the server is not called.
    if (lines.empty())
        return result;

    // The cache and linePeriods point into this vector, so it must stay unchanged until the
    // records are filled.
    const std::vector<Period> periods = ReadPeriods(first, last);
    // Periods are few and ordered: the last one found serves the next line
    // of the same stretch of dates.
    const Period* cached = nullptr;
    const auto periodOf = [&](const QDate& d) -> const Period* {
        if (cached && cached->from <= d && d <= cached->to)
            return cached;
        for (const Period& p : periods)
            if (p.from <= d && d <= p.to)
                return cached = &p;
        return nullptr;
    };
    std::vector<const Period*> linePeriods;
    linePeriods.reserve(lines.size());
    for (const Line& l : lines) {
        const Period* p = l.date.isValid() ? periodOf(l.date) : nullptr;
        // An invalid open day refuses every line. Only lines are tested here, so a row without
        // amounts is not refused for its date.
        if (!p || !target.open.isValid() || l.date < target.open) {
            const QString entry = QStringLiteral("第%1行：%2").arg(l.row).arg(
                l.date.isValid() ? l.date.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("日期为空"));
            // The two lines of one row stand next to each other, so comparing with the last entry
            // is enough to name row 12 once when its income and its expense are both refused.
            if (result.refused.isEmpty() || result.refused.back() != entry)
                result.refused << entry;
        }
        linePeriods.push_back(p);
    }
    if (!result.refused.isEmpty())
        return result;

    // LocalAmount and the ExchRate column both take this value, so a rate of 0 is stored as 1 as
    // well.
    const Decimal rate = target.rate.IsZero() ? Decimal::FromInteger(1) : target.rate;
    ClientDataSet record;
    record.SetRemoteServer(QXDllExport::ShellConnection);
    record.SetProviderName(BankRecord().provider);
    // The condition is never true: the open brings the columns without rows, and the later apply
    // holds nothing but inserts.
    record.SetCommandText(QStringLiteral("WHERE -1=1"));
    record.Open();
    // Taken after the refusal check, so a refused import uses up no keys, and before the
    // transaction below opens.
    const int firstKey = NewLineKeys(BankRecord(), int(lines.size()));
    // Values shared by the lines are fetched once, so the whole import carries one maker and one
    // MakeDate.
    const Variant maker(QXDllExport::GetUserName()), makerID(QXDllExport::GetUserID()), made(QXDllExport::GetSysDateTime()),
        account(target.acctID), currency(target.currCode), exchRate(rate.ToVariant()), zero(0), yes(true), no(false),
        collate(QStringLiteral("N")), source(QStringLiteral("手工录入")), debitSide(QStringLiteral("D")),
        creditSide(QStringLiteral("C"));
    const auto field = [&record](const char* name) { return record.FindField(QLatin1String(name)); };
    Field *id = field("JournalID"), *itYear = field("ItYear"), *date = field("DocDate"), *dateIndex = field("DateIndex"),
          *hand = field("HandWrtten"), *init = field("InitTag"), *collateTag = field("CollateTag"),
          *sourceDesc = field("SourceDesc"), *makerF = field("Maker"), *makerIDF = field("MakerID"),
          *makeDate = field("MakeDate"), *text = field("ItExplanation"), *debitFC = field("ItDebitFC"),
          *creditFC = field("ItCreditFC"), *debit = field("ItDebit"), *credit = field("ItCredit"),
          *totalFC = field("ItTotalFC"), *dc = field("ItDC"), *acct = field("ItAcctID"), *cur = field("ItCur"),
          *rateF = field("ExchRate"), *digits = field("DeciDigit"), *format = field("FormatStr"),
          *periodID = field("PeriodID"), *docPeriodID = field("DocPeriodID"), *periodNo = field("PeriodNo"),
          *docPeriodNo = field("DocPeriodNo"), *docPeriodCode = field("DocPeriodCode"),
          *docPeriodName = field("DocPeriodName");
    // A column the provider does not deliver is skipped without an error.
    const auto put = [](Field* f, const Variant& v) {
        if (f)
            f->SetValue(v);
    };
    record.DisableControls();
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        // Not null here: a line without a period would have ended the import above.
        const Period& p = *linePeriods[i];
        const Variant fc = l.amount.ToVariant();
        record.Append();
        // With a first key of 501, three lines get 501, 502 and 503, exactly the run that was
        // reserved.
        put(id, Variant(firstKey + int(i)));
        put(itYear, Variant(p.year));
        put(date, Variant(platform::DateTime::FromDate(l.date)));
        put(dateIndex, zero);
        put(hand, yes);
        put(init, no);
        put(collateTag, collate);
        put(sourceDesc, source);
        put(makerF, maker);
        put(makerIDF, makerID);
        put(makeDate, made);
        put(text, Variant(l.text));
        // Only the line's own side is written; the other side's two columns are left as Append
        // made them.
        put(l.debit ? debitFC : creditFC, fc);
        put(l.debit ? debit : credit, CashBankRules::LocalAmount(rate, l.amount, target.localDigits).ToVariant());
        put(totalFC, fc);
        put(dc, l.debit ? debitSide : creditSide);
        put(acct, account);
        put(cur, currency);
        put(rateF, exchRate);
        put(digits, target.deciDigit);
        put(format, target.formatStr);
        put(periodID, Variant(p.id));
        put(docPeriodID, Variant(p.id));
        put(periodNo, Variant(p.no));
        put(docPeriodNo, Variant(p.no));
        put(docPeriodCode, Variant(p.code));
        put(docPeriodName, Variant(p.name));
        record.Post();
    }
    record.EnableControls();
    // An error raised by the apply skips Commit, and leaving the scope then rolls the transaction
    // back. The line count is set only after the commit.
    QXDllExport::ServerTransaction transaction;
    QXDllExport::ApplyUpdatesChecked(record);
    transaction.Commit();
    result.lines = int(lines.size());
    return result;
}

} // namespace cashbank
