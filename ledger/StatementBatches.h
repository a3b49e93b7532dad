#pragma once
// The batches of the financial statements (balance sheet 2091, profit
// statement 2092, profit distribution 2093, other statements 2095): the
// statement table a template is laid out in, and the value sets the
// evaluation (ledger/StatementEval.h) reads.
//
// Statement table (#TFinBalanceSheet, #TFinProfitLoss,
// #TFinProfitdDistribute, #TFinReportOther; LayoutText): RowID 1 to
// LineCount, NullStr, and per column group g the columns ItemID<g>,
// ItemLevels<g>, IsNode<g>, Subtotal<g>, ItemDesc<g>, LineNum<g> and
// ItemValue<g><k> (k = 1 … values, numeric(19,6)). Line r of group g holds
// the r-th item of the group in ItemLevelCode order (numbered by
// ROW_NUMBER over ItemLevelCode, ItemID: never by insertion order); a line
// without an item has 0 in ItemID<g> and the group's other columns NULL.
//
// Value sets, each built by one batch and fetched right after it by the
// caller (LoadValueSets), all inside the caller's read snapshot:
// - account values (#TFinReportPost, read by QX_FINReportPost): the
//   balance tables' engine (BalanceBatches::RunEngine's balance text, on
//   the ledger's simulated posting GL_cmDueTag.sql and its period rows:
//   closed periods from T0211007, open ones from #TGLTempPost of periods
//   max(first, last closed + 1) to last, the roll-up through #TGLAncestor)
//   into #TFinAcctBalance, then statementbook/STM_cmReportPost.sql: signed
//   amounts on the account's own side (accounts of direction "C" negated),
//   the splits the net balance on one side, type rows (AcctID −type) and the
//   total (AcctID 0) over the level-1 accounts. When every balance set
//   reads one window, the simulated posting is the balance table's own for
//   that window (RunEngine's batch 1: only the rows its range rows read).
//   Otherwise it runs once per computation, up to the last period any set
//   needs, and is kept (#TFinTempPost) for every further set: its rows of a
//   period do not depend on the end period.
// - movements (#TAcctCollect, read by QX_FINAcctCollect): the account
//   summary's batch (CollectBatches) on the lines of vouchers not cancelled
//   (posted only without "包含未登帐凭证") leaving out every voucher that
//   has a line on a carry-forward target (T0211009.DugAcctID);
//   with yearOpening (the profit statement's year-to-date sets, when the
//   window's year is the year of the GL start period) the year-to-date
//   amounts entered before the GL start (T0211007 of the start period:
//   YearCredit − Credit for accounts of direction "C", YearDebit − Debit
//   for the others, with the quantities) added to every account, type and
//   total row, statementbook/STM_cmYearLJ.sql.
//
// Every amount is exact (numeric(19,6); ROUND(…, 6) where SQLite sums
// doubles).

#include "ledger/BookBatch.h"

#include <QList>
#include <QString>

#include <functional>

namespace StatementBatches {

// The four statements and what differs between them.
enum class Kind { BalanceSheet, ProfitLoss, ProfitDistribute, Other };

struct KindInfo {
    Kind kind;
    const char* table;      // the session table, without "#"
    const char* provider;   // its provider
    int objType;
    int templateType;       // T0200096.TempType
    const char* caption;    // form caption and first title
    const char* typeTitle;  // the frame's statement-kind label
    int initGroups;         // groups of the empty table (two values each)
    bool columnMoving;      // the form's columns dragged by their headers
};
const KindInfo& Info(Kind kind);
const QList<Kind>& Kinds();

// ---- the statement table

// The shape of a template's table and how its items are described.
struct Layout {
    int templateID = 0;
    int groups = 0;        // CoteCount
    int values = 2;        // TempValueCount, a stored 0 counted as 2
    int lines = 0;         // LineCount
    bool foreignNames = false; // ItemDescFC instead of ItemDesc
};
// TempValueCount as the statements count it (0 counts as 2; at most 10).
int ValueCount(int stored);

// The statement table dropped (with the group tables of layout.groups),
// created and filled with the template's items.
QString LayoutText(Kind kind, const Layout& layout);
// The empty table of a form's creation (Info(kind).initGroups groups, two
// values, no line), dropped first.
QString InitDataText(Kind kind);
// Drops the statement table and the group tables of up to groups groups.
QString DropText(Kind kind, int groups);

// One item's values written back: RowID is its line in its group.
struct LineValues {
    int rowID = 0;
    int group = 0;
    QList<QString> values;   // decimal texts, "" for NULL
};
// One batch of UPDATEs keyed by RowID (empty text for no line).
QString WriteBackText(Kind kind, const QList<LineValues>& lines);

// ---- value sets

enum class Set { YInit, YInitPrior, Value, PValue, ValuePrior, PValuePrior, SY, PSY, LSY, YSY, YPSY, YLSY };
// "cdsValue" … : the name the forms give the set's dataset.
QString SetName(Set set);
// True for the account value sets (balance batch), false for movements.
bool IsBalanceSet(Set set);

// What the template uses: the value sources of its columns and the value
// types of its account formula rows. values: a row of a type read from the
// window's account values (any type but SY, SL, NC, NJC, NDC); a template
// without one builds no account value set of a window (the evaluation
// would read none).
struct Usage {
    bool dColumn = false, pColumn = false, qColumn = false;
    bool sy = false, sl = false, yearOpening = false; // SY, SL, NC/NJC/NDC
    bool values = true;
};

// The periods of one computation (the frame's values, 0 when missing).
struct Periods {
    int begin = 0, end = 0;          // B, E
    int yearFirst = 0;               // YF
    int priorFirst = 0, priorBegin = 0, priorEnd = 0; // PF, PB, PE
    // The year (and the year before) is the year of the GL start: only then
    // the profit statement's year-to-date sets take the amounts entered
    // before the start (the batch checks it again).
    bool startYear = false, priorStartYear = false;
    bool PriorSet() const { return priorFirst > 0 && priorBegin > 0 && priorEnd > 0; }
};

struct PlannedSet {
    Set set;
    int first = 0, last = 0;
    bool yearOpening = false; // movement with the year-to-date amounts before the GL start
};
// The sets a template needs, in the order they are built, with their
// windows ("D" and "Q" by the statement's rule; a window starting at 0 or
// below is not built). A year-opening set whose year begins the window of
// the account value set of its year (the balance sheet's always) takes
// that window: the opening columns, all the year-opening types read, are
// the same, and both are fetched from one batch. Sets of one batch stand
// next to each other.
QList<PlannedSet> Plan(Kind kind, const Periods& p, const Usage& u);
// Both sets come from one batch: the same kind, window and year-to-date
// part.
bool SameBatch(const PlannedSet& a, const PlannedSet& b);

struct Conditions {
    bool dueTag = true;          // 包含未登帐凭证
    QString currCode = QStringLiteral("ALLCUR");
    QString systemCurrency;      // SYSCUR
    int rollFrom = 1;            // the GL start period (the roll's first step)
};

// The texts of one set's batch (for tests and the memo). The balance set
// reads #TGLTempPost: with restore put back from the kept #TFinTempPost
// first (SimulationText: every period up to simulateTo, kept), else the one
// RangeSimulationText left (the simulation of the set's window alone, what
// its range rows read; for a computation whose balance sets share one
// window).
QString BalanceSetText(const Conditions& c, const PlannedSet& s, bool restore = true);
QString SimulationText(const Conditions& c, int simulateTo);
QString RangeSimulationText(const Conditions& c, const PlannedSet& s);
QString MovementSetText(const Conditions& c, const PlannedSet& s);
// Drops every working table of the value sets (unchecked before a load).
QString ClearTableText();

// Builds the planned sets one after the other on the runner (errors
// raised with the server's text), calling fetch(set) right after each
// set's batch; the simulated posting runs once, before the first balance
// set: of that set's window alone when every balance set has it, else up
// to the last period of the balance sets, kept. A set of the batch built
// just before it (SameBatch: SY and SL of a window that begins with the
// year, the balance sheet's year opening and closing) is fetched from the
// same table without a second batch. movementFailed, when
// set, is called with the server's text before a failing movement batch's
// error is raised (the profit statement shows it first).
void LoadValueSets(BookBatch::BatchRunner& runner, const Conditions& c, const QList<PlannedSet>& sets,
                   const std::function<void(const PlannedSet&)>& fetch,
                   const std::function<void(const QString&)>& movementFailed = {});

} // namespace StatementBatches
