#pragma once
// The batches of the general ledger (F061): what fills #TGLBalance, which
// QX_FINGLLedgerFolio reads. Three batches run one after the other in the
// session (in the book's read snapshot):
//
//   1. GL_cmDueTag.sql, the simulated posting: the movement of the
//      unposted, uncancelled vouchers of the open periods (none unless the
//      condition "包含未登帐凭证" is on) into #T_VSum, then the posting's
//      own period roll (GLBalanceBatches::WorkingRollPeriods, the text the voucher
//      posting runs for its period) from the current GL period to the end
//      period into #TGLTempPost. The ledger's line pass (GL_cmLinePass.sql)
//      reads the moving vouchers' lines once for the movement and their
//      numbers (#TGLBalanceNUMHead, #TGLLineGroup). Error raised.
//   2. GL_cmUpDocNumStr.sql, the voucher numbers of each period row
//      ("记1~25、收3", at most 256 characters) built set-based (no cursor):
//      only the vouchers whose lines the row counts (posted ones, unposted
//      ones with "包含未登帐凭证", never cancelled; the row's currency and
//      @AcctWhere). Whole numbers (ASCII digits, up to nine) give a range
//      per voucher word; any other number is listed as written after the
//      word's range; the moving vouchers' numbers from batch 1's line
//      groups, the posted ones' from their lines. Not checked: a failure
//      leaves DocNumStr empty (its texts are written in its last statement).
//   3. GL_cmLedger.sql, the ledger, in one of two currency modes
//      (a currency, or "ALLCUR": every currency added up in the system
//      currency): closed periods from T0211007, open ones from
//      #TGLTempPost, empty rows for leaf accounts without any, the roll-up
//      into every ancestor (ancestor code = the prefix of the row account's
//      LevelCode of the ancestor's length, an equality on the chart's
//      (AcctType, LevelCode) index), every period of the range, the hide
//      options, the three row kinds (1 opening at an account's first
//      remaining period, 3 period totals, 4 year totals), direction D/C/E,
//      zero as NULL, the period rows with batch 2's numbers. Error raised.
//
// Every amount is exact (numeric(19,6); ROUND(…, 6) where SQLite sums
// doubles). The memo of the runner holds the texts of the last load: it is
// cleared before batch 1, so it holds the three batches of the last load.

#include "ledger/BookBatch.h"

#include <QString>
#include <QStringList>

namespace GLLedgerBatches {

// The values of the condition record that the batches use (a book builds
// them with ledger/BookConditions.h, LedgerConditions).
struct Conditions {
    int beginPeriodID = 0;
    int endPeriodID = 0;
    QString currCode;          // a currency code or "ALLCUR"
    QString systemCurrency;    // the session value SYSCUR
    bool dueTag = true;        // include unposted vouchers
    bool beingTag = false;     // leave out rows without movement
    bool beingBalanceTag = false; // ... and with a zero balance
    bool frozen = true;        // frozen accounts shown (the frame's AcctWhere applies it)
    bool onlyIsNode = false;
    int beginLevels = 1;
    int endLevels = 4;
    QString beginAcctType, beginLevelCode, endAcctType, endLevelCode;
    QString acctWhere;         // the frame's acctWhere (on the chart as TA)
    // The first period the roll may have to begin at: the current GL period
    // is never before the GL start period. The builder takes the session's
    // GL start (1 without one); the roll writes one guarded step per
    // period from here to the end period.
    int rollFrom = 1;
};

// The three batches in order, by the runner (errors of 1 and 2 raised with
// the server's text; 3 unchecked). The memo is cleared first.
void RunBatch(BookBatch::BatchRunner& runner, const Conditions& c);

// The placeholder values of each batch, in the order they are replaced.
BookBatch::Params DueTagParams(const Conditions& c);
// DueTagParams for a reader that takes from #TGLTempPost only the rows of
// BeginPeriod on: where the range allows it (RangeTest in
// GLLedgerBatches.cpp) the lines of the open periods before the range are
// grouped per key, not per period, and #TGLTempPost holds no row of those
// periods but each key's first. With totals the reader takes only each
// key's opening at the range's first period, its movements summed over the
// range and its year values and closing at the end (GL_RangeRows.sql
// without a step of the table's own): then the range's periods may be
// collapsed too, two rows per key (the first period of its run and the
// last). Values of the rows other than those are not the periods' own.
// Without unposted vouchers, for a range ending at the current GL period
// with no stored row in the period before it, #TGLTempPost stays empty:
// the reader's period rows (PeriodRowsText, RangeRowsText) read that
// period's stored rows themselves, as the roll would have copied them.
// endKeysOnly, for a reader that takes from the end period's rows only
// what does not depend on the period's own movement (the daily report's
// step: the opening, the year values less the movement, its own day
// sums): for a one-period range after the current GL period with unposted
// vouchers and @RangeForm 2, the end period's lines are read with the
// earlier ones for their keys only (their amounts left out), so every key
// they give has its rows and no line is grouped per period; the end
// period's movements, year values and closing are then those without its
// own lines (GLLedgerBatches.cpp, kEndKeySums).
BookBatch::Params RangeParams(const Conditions& c, bool totals, bool endKeysOnly = false);
// Batch 1 of the general ledger: DueTagParams with the ledger's own line
// pass (GL_cmLinePass.sql), which also groups the moving vouchers' numbers
// for batch 2, so an open range reads the lines once.
BookBatch::Params LinePassParams(const Conditions& c);
BookBatch::Params LedgerParams(const Conditions& c);
BookBatch::Params DocNumParams(const Conditions& c);
// The ledger batch's text for the currency mode of c (the template with its
// mode filled in, placeholders of LedgerParams still in it).
QString LedgerText(const Conditions& c);

// The period rows that batch 3 begins with (GL_PeriodRows.sql with the
// period grid, GL_PeriodGrid.sql), for the currency mode of c:
// #TGLBalancePost, #TGLAncestor, #TGLAcctBalance and #TGLAcctBalance_ALL
// with the hide options applied. The balance tables
// begin their batch with it too. postRowsStep runs once the posting rows
// are in #TGLBalancePost (before the empty leaf rows); extraColumns are
// columns it adds to #TGLBalancePost, summed by the roll-up and carried
// into the period grid. The placeholders of LedgerParams (@CurrCode,
// @BeingTag, @BeingBalanceTag, @AcctWhere, @BeginPeriod, @EndPeriod) stay.
QString PeriodRowsText(const Conditions& c, const QStringList& extraColumns = {}, const QString& postRowsStep = {});

// A column a table's step adds to #TGLBalancePost: taken at the range's
// first period (an opening) or summed over its periods.
struct ExtraColumn {
    QString name;
    bool opening = false;
    // Its type as the step added it (#TGLAcctRange is made with it).
    QString type = QStringLiteral("int");
};

// The period rows for a table that shows one row per account over the
// whole range and hides no account or period (GL_RangeRows.sql): the same
// posting rows and step, then each posting account's periods collapsed and
// rolled up into every ancestor, one row per account in #TGLAcctRange
// (PeriodID 0): the opening of the first period of the grid (@FirstPeriod,
// NULL when the grid is empty), the movements of its periods, the year
// values and the closing of its last (@MaxPeriod), each rounded once; the
// values PeriodRowsText's grid gives summed over its periods without a
// hide option, with a row (empty, PeriodID 0) for each account the grid
// lists without one (for all currencies every account of the chart).
QString RangeRowsText(const Conditions& c, const QList<ExtraColumn>& extraColumns, const QString& postRowsStep);

// An empty #TGLBalance (dropped first), for the empty structure of a form.
QString InitDataText();
// Drops every session table of the ledger that exists (#T_VSum,
// #TGLTempPost, #TGLBalancePost, #TGLAcctBalance, #TGLAcctBalance_ALL,
// #TGLBalance and the voucher-number tables); run unchecked before a load.
QString ClearTableText();
// Drops #TGLBalance when it exists (the book's closing).
QString DropResultText();

// The roll-up's map, #TGLAncestor (AcctID, AncestorID), indexed by AcctID:
// each account of the chart with itself and each ancestor (same type,
// LevelCode the account's cut to the ancestor's length), and #TGLCodeLen,
// the chart's code lengths (empty when no account is another's ancestor:
// the map is then each account with itself); both dropped first. The account summary rolls
// up through it too. #TGLMapVersion is dropped first: the period rows keep
// the map with the chart's version (#TGLMapVersion) from one load of the
// session to the next and make it again only when the chart's tree changed
// or a part of the map is missing; a map made here is never taken for a
// kept one.
QString AncestorsText();

} // namespace GLLedgerBatches
