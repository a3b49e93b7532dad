// The statements' batches: the layout of the statement table built here,
// the value sets on the balance tables' engine and the account summary's
// batch (ledger/BalanceBatches, ledger/CollectBatches) with the
// statements' own steps (batches/statementbook/STM_*.sql).

#include "ledger/StatementBatches.h"

#include "ledger/BalanceBatches.h"
#include "ledger/CollectBatches.h"
#include "ledger/GLLedgerBatches.h"
#include "platform/core/Errors.h"

#include <QStringList>

#include <algorithm>

namespace StatementBatches {
namespace {

using BookBatch::Params;
using BookBatch::Template;

const QString kAllCurrencies = QStringLiteral("ALLCUR");
const QString kResult = QStringLiteral("#TFinAcctBalance");
const QString kKeptSimulation = QStringLiteral("#TFinTempPost");

QString Num(int v) { return QString::number(v); }

QString TableName(Kind kind) { return QLatin1Char('#') + QLatin1String(Info(kind).table); }

bool AllCurrencies(const Conditions& c) { return c.currCode.isEmpty() || c.currCode == kAllCurrencies; }

GLLedgerBatches::Conditions LedgerConditions(const Conditions& c, int first, int last)
{
    GLLedgerBatches::Conditions g;
    g.beginPeriodID = first;
    g.endPeriodID = last;
    g.currCode = c.currCode;
    g.systemCurrency = c.systemCurrency;
    g.dueTag = c.dueTag;
    g.rollFrom = c.rollFrom;
    return g;
}

// The columns of one group, in the table's order.
QString GroupColumns(int g, int values)
{
    QString s = QStringLiteral(", ItemID%1 int NULL, ItemLevels%1 int NULL, IsNode%1 bit NULL, Subtotal%1 bit NULL, "
                               "ItemDesc%1 nvarchar(260) NULL, LineNum%1 int NULL")
                    .arg(g);
    for (int k = 1; k <= values; ++k)
        s += QStringLiteral(", ItemValue%1%2 numeric(19,6) NULL").arg(g).arg(k);
    return s;
}

QString CreateTable(Kind kind, int groups, int values)
{
    QString s = QStringLiteral("CREATE TABLE %1 (RowID int NOT NULL, NullStr char(1) NULL").arg(TableName(kind));
    for (int g = 1; g <= groups; ++g)
        s += GroupColumns(g, values);
    return s + QStringLiteral(")\n");
}

QString GroupTable(int g) { return QStringLiteral("#T0200097_%1").arg(g); }

QString StatementRights() { return QStringLiteral("-- rights: 2091, 2092, 2093, 2095\n"); }

} // namespace

const QList<Kind>& Kinds()
{
    static const QList<Kind> kinds{Kind::BalanceSheet, Kind::ProfitLoss, Kind::ProfitDistribute, Kind::Other};
    return kinds;
}

const KindInfo& Info(Kind kind)
{
    static const KindInfo infos[] = {
        {Kind::BalanceSheet, "TFinBalanceSheet", "QX_FINBalanceSheet", 2091, 1, "资产负债表", "资产负债表", 2, false},
        {Kind::ProfitLoss, "TFinProfitLoss", "QX_FINProfitLoss", 2092, 2, "利润表", "利润表", 1, true},
        {Kind::ProfitDistribute, "TFinProfitdDistribute", "QX_FINProfitdDistribute", 2093, 3, "利润分配表", "利润分配表", 1, false},
        {Kind::Other, "TFinReportOther", "QX_FinReportOther", 2095, 4, "财务其它报表", "报表", 1, true},
    };
    return infos[int(kind)];
}

int ValueCount(int stored)
{
    if (stored <= 0)
        return 2;
    return std::min(stored, 10);
}

QString DropText(Kind kind, int groups)
{
    QString s = BookBatch::DropTableText(TableName(kind)) + BookBatch::DropTableText(QStringLiteral("#T0200097"));
    for (int g = 1; g <= groups; ++g)
        s += BookBatch::DropTableText(GroupTable(g));
    return s;
}

QString InitDataText(Kind kind)
{
    return BookBatch::DropTableText(TableName(kind)) + CreateTable(kind, Info(kind).initGroups, 2);
}

QString LayoutText(Kind kind, const Layout& l)
{
    const QString table = TableName(kind);
    const int values = ValueCount(l.values);
    QString s = QStringLiteral("-- rights: %1\n").arg(Info(kind).objType);
    s += DropText(kind, l.groups);
    s += CreateTable(kind, l.groups, values);
    // One line per position, every group's item id 0 until an item fills it.
    if (l.lines > 0) {
        QString zeros;
        for (int g = 1; g <= l.groups; ++g)
            zeros += QStringLiteral(", 0");
        QString cols = QStringLiteral("RowID");
        for (int g = 1; g <= l.groups; ++g)
            cols += QStringLiteral(", ItemID%1").arg(g);
        QStringList rows;
        for (int r = 1; r <= l.lines; ++r)
            rows << QStringLiteral("(%1%2)").arg(r).arg(zeros);
        // In slices, so no statement grows without bound.
        for (int from = 0; from < rows.size(); from += 200)
            s += QStringLiteral("INSERT INTO %1 (%2) VALUES %3\n")
                     .arg(table, cols, rows.mid(from, 200).join(QStringLiteral(", ")));
    }
    const QString desc = l.foreignNames ? QStringLiteral("ItemDescFC") : QStringLiteral("ItemDesc");
    for (int g = 1; g <= l.groups; ++g) {
        const QString gt = GroupTable(g);
        // The group's items numbered explicitly in item level code order.
        s += QStringLiteral("SELECT ROW_NUMBER() OVER (ORDER BY ItemLevelCode, ItemID) AS RowID, ItemID, ItemLevels, IsNode, "
                            "Subtotal, %1 AS ItemDesc, LineNum INTO %2 FROM T0200097 WHERE TempID = %3 AND CoteNum = %4\n")
                 .arg(desc, gt, Num(l.templateID), Num(g));
        s += QStringLiteral("UPDATE %1 SET ItemID%3 = %2.ItemID, ItemLevels%3 = %2.ItemLevels, IsNode%3 = %2.IsNode, "
                            "Subtotal%3 = %2.Subtotal, ItemDesc%3 = %2.ItemDesc, LineNum%3 = %2.LineNum FROM %2 "
                            "WHERE %1.RowID = %2.RowID\n")
                 .arg(table, gt, Num(g));
        s += QStringLiteral("DROP TABLE %1\n").arg(gt);
    }
    return s;
}

QString WriteBackText(Kind kind, const QList<LineValues>& lines)
{
    QString s;
    for (const LineValues& line : lines) {
        QStringList sets;
        for (int k = 0; k < line.values.size(); ++k)
            sets << QStringLiteral("ItemValue%1%2 = %3")
                        .arg(line.group)
                        .arg(k + 1)
                        .arg(line.values[k].isEmpty() ? QStringLiteral("NULL") : line.values[k]);
        if (sets.isEmpty())
            continue;
        s += QStringLiteral("UPDATE %1 SET %2 WHERE RowID = %3\n")
                 .arg(TableName(kind), sets.join(QStringLiteral(", ")), Num(line.rowID));
    }
    if (s.isEmpty())
        return s;
    return QStringLiteral("-- rights: %1\n").arg(Info(kind).objType) + s;
}

// ---- value sets -------------------------------------------------------------

QString SetName(Set set)
{
    static const char* names[] = {"cdsYInit", "cdsYInitPrior", "cdsValue", "cdsPValue", "cdsValuePrior", "cdsPValuePrior",
                                  "cdsSY",    "cdsPSY",        "cdsLSY",   "cdsYSY",    "cdsYPSY",       "cdsYLSY"};
    return QLatin1String(names[int(set)]);
}

bool IsBalanceSet(Set set) { return int(set) <= int(Set::PValuePrior); }

bool SameBatch(const PlannedSet& a, const PlannedSet& b)
{
    return IsBalanceSet(a.set) == IsBalanceSet(b.set) && a.first == b.first && a.last == b.last &&
           a.yearOpening == b.yearOpening;
}

QList<PlannedSet> Plan(Kind kind, const Periods& p, const Usage& u)
{
    const bool sheet = kind == Kind::BalanceSheet;
    // Window "D" before b..e, window "Q" the same rule on the year before.
    const auto before = [sheet](int b, int e) {
        PlannedSet w{Set::PValue};
        if (sheet) {
            w.first = b;
            w.last = e - 1;
            if (w.last < b)
                w.first = w.last = e - 1;
        } else {
            w.first = 2 * b - e - 1;
            w.last = b - 1;
            if (w.last > 0 && w.first < 1)
                w.first = 1;
        }
        return w;
    };
    const bool prior = p.PriorSet();
    const PlannedSet d = before(p.begin, p.end);
    const PlannedSet q = prior ? before(p.priorBegin, p.priorEnd) : PlannedSet{Set::PValuePrior};
    const bool profit = kind == Kind::ProfitLoss;
    QList<PlannedSet> out;
    const auto add = [&out](Set set, int first, int last, bool opening = false) {
        out.append({set, first, last, opening});
    };
    // A year opening whose window's own set begins with the year reads that
    // set: its opening columns (all NC, NJC and NDC read) are the year's.
    const bool valueOpens = u.values && p.begin == p.yearFirst;
    const bool priorOpens = u.values && u.pColumn && prior && p.priorBegin == p.priorFirst;
    if (u.yearOpening)
        add(Set::YInit, p.yearFirst, valueOpens ? p.end : p.yearFirst);
    if (u.yearOpening && (u.pColumn || u.qColumn) && prior)
        add(Set::YInitPrior, p.priorFirst, priorOpens ? p.priorEnd : p.priorFirst);
    if (u.values)
        add(Set::Value, p.begin, p.end);
    if (u.values && u.dColumn && d.first > 0)
        add(Set::PValue, d.first, d.last);
    if (u.values && u.pColumn && prior)
        add(Set::ValuePrior, p.priorBegin, p.priorEnd);
    if (u.values && u.qColumn && prior && q.first > 0)
        add(Set::PValuePrior, q.first, q.last);
    if (u.sy)
        add(Set::SY, p.begin, p.end);
    if (u.sy && u.dColumn && d.first > 0)
        add(Set::PSY, d.first, d.last);
    if (u.sl)
        add(Set::LSY, p.yearFirst, p.end, profit && p.startYear);
    if (prior && u.sy && u.pColumn)
        add(Set::YSY, p.priorBegin, p.priorEnd);
    if (prior && u.sy && u.qColumn && q.first > 0)
        add(Set::YPSY, q.first, q.last);
    if (prior && u.sl && (u.pColumn || u.qColumn))
        add(Set::YLSY, p.priorFirst, p.priorEnd, profit && p.priorStartYear);
    // Sets of one batch (kind, window, year-to-date part) next to each
    // other, so the batch runs once for them.
    QList<PlannedSet> grouped;
    for (const PlannedSet& s : out) {
        int at = int(grouped.size());
        for (int i = 0; i < grouped.size(); ++i)
            if (SameBatch(grouped[i], s))
                at = i + 1;
        grouped.insert(at, s);
    }
    return grouped;
}

QString ClearTableText()
{
    QString s = BalanceBatches::WorkDropText();
    for (const char* t : {"#TFinAcctBalance", "#TFinTempPost", "#TFinReportPost", "#TAcctCollect", "#TAcctCollect_Temp",
                          "#TFinYearLJ", "#TFinYearLJUp"})
        s += BookBatch::DropTableText(QLatin1String(t));
    return s;
}

QString SimulationText(const Conditions& c, int simulateTo)
{
    // The ledger's simulated posting up to the last period of the sets,
    // kept as #TFinTempPost for every balance set of the computation.
    const GLLedgerBatches::Conditions g = LedgerConditions(c, simulateTo, simulateTo);
    return BookBatch::Fill(Template(QStringLiteral("ledgerbooks/GL_cmDueTag.sql")), GLLedgerBatches::DueTagParams(g)) +
           QStringLiteral("\n") + BookBatch::DropTableText(kKeptSimulation) +
           QStringLiteral("SELECT * INTO %1 FROM #TGLTempPost\n").arg(kKeptSimulation);
}

QString RangeSimulationText(const Conditions& c, const PlannedSet& s)
{
    // The balance set's batch reads #TGLTempPost as the balance table does
    // (its range rows, no step of its own): the simulation of that window
    // alone (with the totals of the range: two rows a key at most, none
    // for a window before the current GL period).
    return BookBatch::Fill(Template(QStringLiteral("ledgerbooks/GL_cmDueTag.sql")),
                           GLLedgerBatches::RangeParams(LedgerConditions(c, s.first, s.last), true));
}

QString BalanceSetText(const Conditions& c, const PlannedSet& s, bool restore)
{
    BalanceBatches::Hooks hooks;
    hooks.resultTable = kResult;
    // The balance batch reads (and at its end drops) #TGLTempPost: the
    // kept simulation is put back first.
    const QString restoreText = !restore ? QString()
                                         : BookBatch::DropTableText(QStringLiteral("#TGLTempPost")) +
                                               QStringLiteral("SELECT * INTO #TGLTempPost FROM %1\n").arg(kKeptSimulation);
    const QString balance =
        BalanceBatches::BalanceText(LedgerConditions(c, s.first, s.last), BalanceBatches::Table::Balance, hooks);
    const QString post = BookBatch::Fill(Template(QStringLiteral("statementbook/STM_cmReportPost.sql")),
                                         {{QStringLiteral("@Source"), kResult},
                                          {QStringLiteral("@DirectionC"),
                                           AllCurrencies(c) ? QStringLiteral("C") : QStringLiteral("D")}});
    // The statements' rights head the batch (the engine's line inside it
    // is a comment after the first statement).
    return StatementRights() + restoreText + balance + QStringLiteral("\n") + post;
}

QString MovementSetText(const Conditions& c, const PlannedSet& s)
{
    CollectBatches::Conditions m;
    m.beginPeriodID = s.first;
    m.endPeriodID = s.last;
    m.currCode = c.currCode;
    m.systemCurrency = c.systemCurrency;
    // The evaluation reads the amounts alone.
    m.sumsOnly = true;
    // Posted vouchers only without the option; never a voucher with a line
    // on a carry-forward target (T0211009.DugAcctID): one uncorrelated
    // list on permanent tables (the targets' lines through their account
    // index), so SQLite builds it once and PostgreSQL keeps its parallel
    // line pass (a session table would forbid it).
    m.acctWhere = (c.dueTag ? QString() : QStringLiteral(" AND TV.DueTag = 1")) +
                  QStringLiteral(" AND TV.DocEntry NOT IN (SELECT XL.DocEntry FROM T0210120 XL WHERE XL.ItAcctID IN "
                                 "(SELECT XD.DugAcctID FROM T0211009 XD WHERE XD.DugAcctID IS NOT NULL))");
    QString text = StatementRights() + BookBatch::Fill(CollectBatches::CollectText(m), CollectBatches::CollectParams(m));
    if (s.yearOpening) {
        const QString currency = AllCurrencies(c) ? c.systemCurrency : c.currCode;
        text += QStringLiteral("\n") +
                BookBatch::Fill(Template(QStringLiteral("statementbook/STM_cmYearLJ.sql")),
                                {{QStringLiteral("@Ancestors"), GLLedgerBatches::AncestorsText()},
                                 {QStringLiteral("@CurrCode"), BookBatch::SqlText(currency)},
                                 {QStringLiteral("@BeginPeriod"), Num(s.first)}});
    }
    return text;
}

void LoadValueSets(BookBatch::BatchRunner& runner, const Conditions& c, const QList<PlannedSet>& sets,
                   const std::function<void(const PlannedSet&)>& fetch,
                   const std::function<void(const QString&)>& movementFailed)
{
    // With every balance set of one window (one balance batch) the set's
    // batch runs on the simulation of that window alone, nothing kept;
    // with several the simulation of every period up to the last any set
    // reads is kept for each.
    int simulateTo = 0;
    const PlannedSet* window = nullptr;
    bool oneWindow = true;
    for (const PlannedSet& s : sets)
        if (IsBalanceSet(s.set)) {
            simulateTo = std::max(simulateTo, s.last);
            if (window && !SameBatch(*window, s))
                oneWindow = false;
            window = &s;
        }
    runner.Run(ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
    bool simulated = false;
    const PlannedSet* built = nullptr;
    for (const PlannedSet& s : sets) {
        if (built && SameBatch(*built, s)) {
            // #TFinReportPost or #TAcctCollect holds this window already.
            if (fetch)
                fetch(s);
            continue;
        }
        built = &s;
        if (IsBalanceSet(s.set) && oneWindow) {
            runner.Run(RangeSimulationText(c, s));
            runner.Run(BalanceSetText(c, s, false));
        } else if (IsBalanceSet(s.set)) {
            if (!simulated) {
                runner.Run(SimulationText(c, simulateTo));
                simulated = true;
            }
            runner.Run(BalanceSetText(c, s));
        } else {
            try {
                runner.Run(MovementSetText(c, s));
            } catch (const platform::Error& e) {
                if (movementFailed)
                    movementFailed(e.Message());
                throw;
            }
        }
        if (fetch)
            fetch(s);
    }
    runner.Run(BookBatch::DropTableText(kKeptSimulation), {}, BookBatch::BatchRunner::Check::Ignore);
}

} // namespace StatementBatches
