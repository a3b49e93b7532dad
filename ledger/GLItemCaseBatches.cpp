// The case batches of the check-item books: one set of templates
// (batches/GLI_*.sql) for both column modes, the mode's pieces filled here
// before the book's placeholders.

#include "ledger/GLItemCaseBatches.h"

#include "ledger/GLItemFragments.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/core/Errors.h"
#include "platform/remote/ServerConnection.h"

namespace GLItemCaseBatches {
namespace {

using BookBatch::Params;
using BookBatch::Template;

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
QString Num(int v) { return QString::number(v); }

// The pieces of the column mode: the period column of #TAcctItemSource
// (definition, insert column, value from T0211008, value from a voucher
// header, the begin period as value) and the book's result table, which
// the source step drops. Without the period every piece is empty and the
// steps group by the account and the nineteen check-item columns only.
Params ModeParams(PeriodColumn col)
{
    const bool kept = col == PeriodColumn::Kept;
    const auto piece = [kept](const char* text) { return kept ? QString::fromLatin1(text) : QString(); };
    return {{QStringLiteral("@PerDef"), piece("PeriodID int NOT NULL, ")},
            {QStringLiteral("@PerCol"), piece("PeriodID, ")},
            {QStringLiteral("@PerBal"), piece("PeriodID, ")},
            {QStringLiteral("@PerDoc"), piece("H.PeriodID, ")},
            {QStringLiteral("@PerBegin"), piece("@BeginPeriodID, ")},
            {QStringLiteral("@PerResult"),
             kept ? QStringLiteral("#TGLItemPeriodBalance") : GLItemFragments::DefaultBalanceTable}};
}

// The six movement sums of the unposted lines (quantity, amount and
// foreign amount of the debit, then of the credit), each ROUND(SUM(…), 6);
// with `yearFrom` (a period number or variable) only the lines of the
// periods from it on count, and a group without such a line sums to NULL.
// Without it the text is the movement's own, so that a statement that
// holds it twice has the database compute each sum once.
QString UnpostedSums(const QString& yearFrom)
{
    static const char* const values[] = {
        "CASE WHEN ISNULL(L.ItDebit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END", "ISNULL(L.ItDebit, 0)",
        "ISNULL(L.ItDebitFC, 0)",
        "CASE WHEN ISNULL(L.ItCredit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END", "ISNULL(L.ItCredit, 0)",
        "ISNULL(L.ItCreditFC, 0)"};
    QStringList sums;
    for (const char* v : values) {
        const QString value = QString::fromLatin1(v);
        sums << QStringLiteral("ROUND(SUM(%1), 6)")
                    .arg(yearFrom.isEmpty() ? value
                                            : QStringLiteral("CASE WHEN H.PeriodID >= %1 THEN %2 END").arg(yearFrom, value));
    }
    return sums.join(QStringLiteral(", "));
}

int InfoInt(const platform::ClientDataSet* info, const char* name)
{
    const platform::Field* f =
        info && info->Active() && !info->IsEmpty() ? info->FindField(QLatin1String(name)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

Case ChooseCase(const Periods& p)
{
    if (p.begin <= p.glNow)
        return Case::One;
    return p.glNowYear == p.beginYear ? Case::Two : Case::Three;
}

Params SourceColumnParams(const QStringList& columns, const QList<QPair<QString, QString>>& keys)
{
    QString keyColumns, keyValues;
    for (const auto& [column, value] : keys) {
        keyColumns += QStringLiteral(", ") + column;
        keyValues += QStringLiteral(", ") + value;
    }
    QString plain, line;
    for (const QString& c : columns) {
        // Column names only: anything else would change what the SQL does.
        if (!GLItemFragments::SourceItemColumns().contains(c))
            throw platform::Error(QStringLiteral("来源表没有核算列“%1”。").arg(c));
        plain += QStringLiteral(", ") + c;
        line += QStringLiteral(", L.") + c;
    }
    return {{QStringLiteral("@SrcItems"), plain},
            {QStringLiteral("@SrcLineItems"), line},
            {QStringLiteral("@SrcKeyCols"), keyColumns},
            {QStringLiteral("@SrcKeyVals"), keyValues}};
}

QString CaseText(Case c, PeriodColumn col, const QStringList& columns, const QList<QPair<QString, QString>>& keys,
                 YearSums years)
{
    const char* name = c == Case::One ? "ledgerbooks/GLI_cmOne.sql"
                       : c == Case::Two ? "ledgerbooks/GLI_cmTwo.sql"
                                        : "ledgerbooks/GLI_cmThree.sql";
    // Every case ends with the posted movement of the range and the unposted
    // vouchers; the first case has read the begin period whole already.
    const Params range{{QStringLiteral("@RangeFrom"), c == Case::One ? QStringLiteral("> @BeginPeriodID")
                                                                      : QStringLiteral(">= @BeginPeriodID")}};
    const QString unposted = Template(QStringLiteral("ledgerbooks/GLI_cmUnposted.sql"));
    const auto unpostedStep = [&unposted](const QString& ifText, const QString& yearFrom) {
        return BookBatch::Fill(unposted, {{QStringLiteral("@UnpostedIf"), ifText},
                                          {QStringLiteral("@UnpostedSums"), UnpostedSums(QString())},
                                          {QStringLiteral("@UnpostedYearSums"), UnpostedSums(yearFrom)}});
    };
    QString steps = Template(QStringLiteral("ledgerbooks/GLI_cmSource.sql")) + Template(QLatin1String(name)) +
                    Template(QStringLiteral("ledgerbooks/GLI_cmRange.sql"));
    if (years == YearSums::OfTheRange) {
        steps += unpostedStep(QString(), QString());
    } else {
        // The end year's step (its first period @EndYearFirst; the posted
        // rows' year sums replaced when the range crosses a year end) runs
        // first, so that one read of the range's lines gives both their
        // movement and their year sums: within one year every line of the
        // range counts for the year (the movement's own sums), across a
        // year end the lines from @EndYearFirst on. The runner decides
        // which of the two IFs runs (two integers).
        steps += Template(QStringLiteral("ledgerbooks/GLIB_cmEndYear.sql")) +
                 unpostedStep(QStringLiteral("IF @EndYearFirst <= @BeginPeriodID"), QString()) +
                 unpostedStep(QStringLiteral("IF @EndYearFirst > @BeginPeriodID"), QStringLiteral("@EndYearFirst"));
    }
    return BookBatch::Fill(steps, range + ModeParams(col) + SourceColumnParams(columns, keys));
}

QString CaseText(Case c, PeriodColumn col) { return CaseText(c, col, GLItemFragments::SourceItemColumns()); }

QString ResolvedCurrency(const QString& currCode, const QString& systemCurrency)
{
    return currCode.isEmpty() || currCode == QLatin1String("ALLCUR") ? systemCurrency : currCode;
}

Params CaseParams(const Periods& p, const GLItemFragments& frag, const Flags& f, const QString& currency,
                  const QString& updatePrice)
{
    return {{QStringLiteral("@BeginPeriodID"), Num(p.begin)},
            {QStringLiteral("@EndPeriodID"), Num(p.end)},
            {QStringLiteral("@GLNowPeriodID"), Num(p.glNow)},
            {QStringLiteral("@YearBeginPeriod"), Num(p.yearBegin)},
            {QStringLiteral("@DueTag"), Flag(f.dueTag)},
            {QStringLiteral("@CollectTag"), Flag(f.collectTag)},
            {QStringLiteral("@HideDetailTag"), Flag(f.hideDetailTag)},
            {QStringLiteral("@BeingTag"), Flag(f.beingTag)},
            {QStringLiteral("@BeingBalanceTag"), Flag(f.beingBalanceTag)},
            {QStringLiteral("@IsNotDebit"), Flag(f.isNotDebit)},
            {QStringLiteral("@IsNotCredit"), Flag(f.isNotCredit)},
            {QStringLiteral("@CurrCode"), BookBatch::SqlText(currency)},
            {QStringLiteral("@UpatePrice"), updatePrice},
            // The grouping lists carry column names only; the two
            // conditions, which carry the user's quoted texts, come last.
            {QStringLiteral("@SelectGroupItem"), frag.GetSelectGroupItem()},
            {QStringLiteral("@GroupItem"), frag.GetGroupItem()},
            {QStringLiteral("@SelectCollectItem"), frag.GetSelectCollectItem()},
            {QStringLiteral("@CollectItem"), frag.GetCollectItem()},
            {QStringLiteral("@BalanceWhere"), frag.GetBalanceWhere()},
            {QStringLiteral("@DocWhere"), frag.GetDocWhere()}};
}

QString FillOnce(const QString& text, const Params& params)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype at = text.indexOf(u'@', i);
        if (at < 0)
            break;
        out += QStringView(text).mid(i, at - i);
        // The longest placeholder that starts here wins.
        const QPair<QString, QString>* hit = nullptr;
        for (const auto& p : params)
            if (!p.first.isEmpty() && QStringView(text).mid(at).startsWith(p.first) &&
                (!hit || p.first.size() > hit->first.size()))
                hit = &p;
        if (hit) {
            out += hit->second;
            i = at + hit->first.size();
        } else {
            out += u'@';
            i = at + 1;
        }
    }
    out += QStringView(text).mid(i);
    return out;
}

Periods SessionPeriods(const platform::ClientDataSet* sysInitInfo, platform::remote::ServerConnection* connection,
                       int beginPeriodID, int endPeriodID, int beginYear)
{
    Periods p;
    p.begin = beginPeriodID;
    p.end = endPeriodID;
    p.glNow = InfoInt(sysInitInfo, "GLNowPeriodID");
    p.glNowYear = InfoInt(sysInitInfo, "GLNowPeriodYear");
    // The shell's list holds the current period but not its year: the
    // year comes from the period table then.
    if (p.glNowYear == 0 && p.glNow > 0 && connection) {
        platform::ClientDataSet periods;
        periods.SetRemoteServer(connection);
        periods.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
        periods.SetCommandText(QStringLiteral("WHERE PeriodID = ") + Num(p.glNow));
        periods.Open();
        if (!periods.IsEmpty())
            p.glNowYear = periods.FieldByName(QStringLiteral("Year")).AsInteger();
    }
    p.glStart = InfoInt(sysInitInfo, "GLStartPeriodID");
    p.beginYear = beginYear;
    p.yearBegin = p.glStart;
    return p;
}

int YearBeginPeriod(platform::ClientDataSet& cdsPublic, int year, int fallback)
{
    cdsPublic.Close();
    cdsPublic.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    cdsPublic.SetCommandText(QStringLiteral("WHERE No = 1 AND Year = ") + Num(year));
    cdsPublic.Open();
    const platform::Field* f = cdsPublic.IsEmpty() ? nullptr : cdsPublic.FindField(QStringLiteral("PeriodID"));
    const int found = f && !f->IsNull() ? f->AsInteger() : 0;
    cdsPublic.Close();
    return found > 0 ? found : fallback;
}

} // namespace GLItemCaseBatches
