// The multi-column detailed ledger's batches: templates of batches/
// (GLC_*.sql), the general ledger's simulated posting (GL_cmDueTag.sql
// under this book's right), and the texts generated per column.

#include "ledger/GLCoteDetailedBatches.h"

#include "ledger/GLLedgerBatches.h"

#include <QRegularExpression>

namespace GLCoteDetailedBatches {
namespace {

using BookBatch::Params;
using BookBatch::SqlText;
using BookBatch::Template;

QString Num(int v) { return QString::number(v); }

bool DebitSide(const Column& c) { return c.colDC.trimmed().compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0; }

// The eight fields of column k in table order.
QStringList FieldNames(int k)
{
    QStringList names;
    for (const char* f : {"ItemCur", "ItemDebit", "ItemDebitFC", "ItemCredit", "ItemCreditFC", "ItemDC", "ItemBalance",
                          "ItemBalanceFC"})
        names << QLatin1String(f) + Num(k);
    return names;
}

// The simulated posting's text with this book's declared type in place of
// the general ledger's: a session with a level on the multi-column ledger
// runs it and reads the tables QX_FINGLCoteDetailed lists.
QString DueTagText()
{
    QString text = Template(QStringLiteral("ledgerbooks/GL_cmDueTag.sql"));
    static const QRegularExpression rights(QStringLiteral("^-- rights:[^\\n]*\\n"));
    text.remove(rights);
    return QStringLiteral("-- rights: 2063\n") + text;
}

// The simulated posting reads the general ledger's conditions. Batch 3
// reads only the begin period's rows of #TGLTempPost, and a period's
// opening depends on the movement before it alone, so the roll ends at the
// begin period: the same openings without rolling the rest of the range.
GLLedgerBatches::Conditions LedgerConditions(const Conditions& c)
{
    GLLedgerBatches::Conditions g;
    g.beginPeriodID = c.beginPeriodID;
    g.endPeriodID = c.beginPeriodID;
    g.currCode = QStringLiteral("ALLCUR");
    g.systemCurrency = c.systemCurrency;
    g.dueTag = c.dueTag;
    g.rollFrom = c.rollFrom;
    return g;
}

// One row of #TGLCoteCol per column whose account is in the chart, with
// the account's type and level code; numbers and accounts as integers.
QString ColumnRows(const Conditions& c)
{
    QString s;
    for (int k = 0; k < c.columns.size(); ++k)
        s += QStringLiteral("INSERT INTO #TGLCoteCol (ColNo, AcctID, AcctType, LevelCode) SELECT %1, AcctID, AcctType, "
                            "LevelCode FROM T0102010 WHERE AcctID = %2\n")
                 .arg(k + 1)
                 .arg(c.columns[k].acctID);
    return s;
}

// One row of #TGLCoteCode per code, as a quoted literal: 1 transfer, 2
// excluded.
QString CodeRows(const Conditions& c)
{
    QString s;
    const auto add = [&](int kind, const QStringList& codes) {
        for (const QString& code : codes)
            s += QStringLiteral("INSERT INTO #TGLCoteCode (Kind, AcctCode) VALUES (%1, '%2')\n").arg(kind).arg(SqlText(code));
    };
    add(1, c.sumCodes);
    add(2, c.excludeCodes);
    return s;
}

Params AllCurrParams(const Conditions& c)
{
    // The generated texts first (they hold @CurrCode), the table's
    // definition before its field list.
    return {{QStringLiteral("@ResultTable"), Template(QStringLiteral("ledgerbooks/GLC_cmInitData.sql"))},
            {QStringLiteral("@FieldDefs"), ColumnFieldDefs(int(c.columns.size()))},
            {QStringLiteral("@FieldsNull"), ColumnNulls(int(c.columns.size()))},
            {QStringLiteral("@UpdateInit"), OpeningUpdates(c)},
            {QStringLiteral("@UpdateItems"), ColumnUpdates(c)},
            {QStringLiteral("@ColumnRows"), ColumnRows(c)},
            {QStringLiteral("@CurrCode"), SqlText(c.systemCurrency)},
            {QStringLiteral("@BeginPeriod"), Num(c.beginPeriodID)},
            {QStringLiteral("@EndPeriod"), Num(c.endPeriodID)},
            {QStringLiteral("@DueWhere"), c.dueTag ? QString() : QStringLiteral("AND H.DueTag = 1")},
            // The typed codes last: nothing is searched for in them.
            {QStringLiteral("@CodeRows"), CodeRows(c)}};
}

} // namespace

QStringList SplitCodes(const QString& caption)
{
    QStringList codes;
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    for (const QString& piece : caption.split(separators)) {
        const QString code = piece.trimmed();
        if (!code.isEmpty())
            codes << code;
    }
    return codes;
}

QString ColumnFieldDefs(int columns)
{
    QString s;
    for (int k = 1; k <= columns; ++k) {
        const QStringList f = FieldNames(k);
        s += QStringLiteral(", CAST(NULL AS nvarchar(128)) AS ") + f[0];
        for (int i = 1; i <= 4; ++i)
            s += QStringLiteral(", CAST(NULL AS numeric(19, 6)) AS ") + f[i];
        s += QStringLiteral(", CAST(NULL AS nvarchar(8)) AS ") + f[5];
        s += QStringLiteral(", CAST(NULL AS numeric(19, 6)) AS ") + f[6];
        s += QStringLiteral(", CAST(NULL AS numeric(19, 6)) AS ") + f[7];
    }
    return s;
}

QString ColumnNulls(int columns)
{
    return QStringLiteral(", NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL").repeated(std::max(0, columns));
}

// The opening row's column fields: the column's opening, on the column's
// side (a debit column shows the balance, a credit column its negation),
// empty when 0; the currency is the system currency.
QString OpeningUpdates(const Conditions& c)
{
    if (c.columns.isEmpty())
        return {};
    QStringList sets;
    for (int k = 1; k <= c.columns.size(); ++k) {
        const QStringList f = FieldNames(k);
        const bool debit = DebitSide(c.columns[k - 1]);
        const auto value = [&](const char* amount) {
            return QStringLiteral("(SELECT CASE WHEN ISNULL(O.%1, 0) = 0 THEN NULL ELSE %2O.%1 END FROM #TGLCoteOpen O "
                                  "WHERE O.ColNo = %3)")
                .arg(QLatin1String(amount), debit ? QString() : QStringLiteral("0 - "))
                .arg(k);
        };
        sets << QStringLiteral("%1 = '%2'").arg(f[0], SqlText(c.systemCurrency));
        sets << QStringLiteral("%1 = %2").arg(f[debit ? 1 : 3], value("InitBalance"));
        sets << QStringLiteral("%1 = %2").arg(f[debit ? 2 : 4], value("InitBalanceFC"));
    }
    return QStringLiteral("UPDATE #TGLCoteDetailed SET ") + sets.join(QStringLiteral(",\n    ")) +
           QStringLiteral("\nWHERE DocEntry = 0\n");
}

// The column fields of a line's row (the select list of the lines'
// INSERT, on the line L and its column M.ColNo): in its own column the
// line's debit minus credit on a debit column, credit minus debit on a
// credit column, empty when 0, the other side empty; every other column
// empty.
QString ColumnUpdates(const Conditions& c)
{
    QString s;
    for (int k = 1; k <= c.columns.size(); ++k) {
        const bool debit = DebitSide(c.columns[k - 1]);
        const auto net = [&](const char* d, const char* cr) {
            const QString plus = QLatin1String(debit ? d : cr), minus = QLatin1String(debit ? cr : d);
            return QStringLiteral("CASE WHEN M.ColNo = %1 AND ISNULL(L.%2, 0) <> ISNULL(L.%3, 0) THEN ISNULL(L.%2, 0) - "
                                  "ISNULL(L.%3, 0) ELSE NULL END")
                .arg(k)
                .arg(plus, minus);
        };
        const QString amount = net("ItDebit", "ItCredit"), foreign = net("ItDebitFC", "ItCreditFC");
        s += QStringLiteral(",\n    NULL, ");
        s += debit ? amount + QStringLiteral(", ") + foreign + QStringLiteral(", NULL, NULL")
                   : QStringLiteral("NULL, NULL, ") + amount + QStringLiteral(", ") + foreign;
        s += QStringLiteral(", NULL, NULL, NULL");
    }
    return s;
}

void RunBatch(BookBatch::BatchRunner& runner, const Conditions& c)
{
    runner.Run(ClearTableText());
    // The memo keeps the two batches that build the ledger.
    runner.ClearMemo();
    runner.Run(DueTagText(), GLLedgerBatches::DueTagParams(LedgerConditions(c)));
    runner.Run(Template(QStringLiteral("ledgerbooks/GLC_cmAllCurr.sql")), AllCurrParams(c));
}

QString InitDataText()
{
    return BookBatch::Fill(Template(QStringLiteral("ledgerbooks/GLC_cmInitData.sql")), {{QStringLiteral("@FieldDefs"), {}}});
}

QString ClearTableText() { return Template(QStringLiteral("ledgerbooks/GLC_cmClearTable.sql")); }

QString DropResultText() { return BookBatch::DropTableText(QStringLiteral("#TGLCoteDetailed")); }

} // namespace GLCoteDetailedBatches
