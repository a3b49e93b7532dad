#pragma once
// The case batches of the check-item books: the first part of the batch of
// the item ledger, the item balance table and the item detailed ledger,
// which fills the source table #TAcctItemSource with openings, movements and
// year sums per period (or per range), account and combination of the
// check-item columns, from the posted check-item balances T0211008 and the
// voucher lines.
//
// Which batch runs depends on where the begin period b lies against the
// current GL period n:
//   Case::One   (b <= n): T0211008 holds b's posted opening and year sums;
//               the later posted periods from T0211008, the unposted
//               vouchers of b..e from the lines.
//   Case::Two   (n < b, same year as n): the opening of n plus the vouchers
//               of n..b-1 (posted, or all with unposted vouchers included)
//               become b's opening; the year sums before n plus those
//               vouchers become b's year sums before b.
//   Case::Three (n < b, a later year): the same opening; the year sums are
//               the vouchers from the first period of b's year to b-1.
// Cancelled vouchers ("CA") never count.
//
// One template per case serves both column modes: PeriodColumn::Kept keeps
// a row per period (the item ledger's running balance needs it), Dropped
// groups every step by the account and the check-item columns only (a
// whole range in one row). The mode also names the result table the step
// drops before it starts (#TGLItemPeriodBalance or #TGLItemBalance).
//
// Placeholders: the period numbers and flags enter as integers; the
// currency as a quoted literal; the query frame's fragments (which carry
// the user's typed texts, quoted) are replaced last, so a typed text that
// happens to contain a placeholder name stays as typed.

#include "ledger/BookBatch.h"

#include <QString>
#include <QStringList>

namespace platform {
class ClientDataSet;
}
namespace platform::remote {
class ServerConnection;
}
class GLItemFragments;

namespace GLItemCaseBatches {

enum class PeriodColumn { Kept, Dropped };  // Kept: the item ledger (per period); Dropped: balance table, detailed ledger batch 1
enum class Case { One, Two, Three };

struct Periods {
    int begin = 0, end = 0, glNow = 0, glStart = 0, glNowYear = 0, beginYear = 0, yearBegin = 0;
};

// begin <= glNow: One; glNowYear == beginYear: Two; else Three.
Case ChooseCase(const Periods& p);

// The case template (batches/GLI_*.sql) for the column mode, placeholders
// still in it; the rows are grouped by all nineteen check-item columns.
QString CaseText(Case c, PeriodColumn col);
// The same with the rows grouped by the account and `columns` only (names
// of GLItemFragments::SourceItemColumns, in any order; GLItemFragments::
// GetSourceColumns gives those the key steps read), the others left NULL:
// far fewer groups to build over many lines, the same keys and sums after
// the key step. A name outside the nineteen raises platform::Error.
// `keys` (GLItemFragments::GetSourceKeys) are written with the rows.
// `years`: OfTheRange gives the rows year sums of the whole range (the
// item ledger); OfTheEndYear those of the end period's fiscal year (the
// balance table and the detailed ledger): GLIB_cmEndYear.sql runs before
// the unposted step, which reads the range's lines once for their movement
// and their year sums (the movement's own sums within one year, the lines
// from the end year's first period on across a year end).
enum class YearSums { OfTheRange, OfTheEndYear };
QString CaseText(Case c, PeriodColumn col, const QStringList& columns,
                 const QList<QPair<QString, QString>>& keys = {}, YearSums years = YearSums::OfTheRange);

// The pieces that list `columns` in the templates: "@SrcItems" (", A, B"
// over T0211008 and the source table) and "@SrcLineItems" (", L.A, L.B"
// over the voucher lines); "@SrcKeyCols" and "@SrcKeyVals" the key
// columns and their values (", ItemID" and ", CustomerID"; the names are
// unqualified, as the voucher header has no check-item column), empty
// without keys.
BookBatch::Params SourceColumnParams(const QStringList& columns, const QList<QPair<QString, QString>>& keys = {});

struct Flags {
    bool dueTag = true, collectTag = false, hideDetailTag = true, beingTag = false, beingBalanceTag = false,
         isNotDebit = false, isNotCredit = false;
};

// The currency the rows carry: the system currency for "ALLCUR".
QString ResolvedCurrency(const QString& currCode, const QString& systemCurrency);

// The first batch's values in replacement order, the fragments of `frag`
// last.
BookBatch::Params CaseParams(const Periods& p, const GLItemFragments& frag, const Flags& f,
                            const QString& currency, const QString& updatePrice);

// text with the params filled in one pass: at each "@" the longest
// placeholder of the list that starts there is replaced, and no inserted
// value is searched again, for any placeholder. BookBatch::Fill searches the
// values of earlier placeholders for the later ones, so a typed text that
// @BalanceWhere brings in would be searched for "@DocWhere"; with FillOnce
// it stays as typed. The values must therefore be complete (no placeholder
// of their own left to fill).
QString FillOnce(const QString& text, const BookBatch::Params& params);

// A session's GL periods (its system record CDS_SysInitInfo: GLNowPeriodID,
// GLNowPeriodYear, GLStartPeriodID; a missing or empty record gives 0s)
// with the record's range; yearBegin = glStart. The shell's list has no
// GLNowPeriodYear: without it the year of GLNowPeriodID is read through
// QX_FINPostingPeriods on the session's connection, when there is one (a
// year of 0 would choose Case::Three for every later begin period of the
// current year).
Periods SessionPeriods(const platform::ClientDataSet* sysInitInfo, platform::remote::ServerConnection* connection,
                       int beginPeriodID, int endPeriodID, int beginYear);
// For the forms: SessionPeriods of the shell's record and connection,
// defined by the book base on the plug-in's shell
// (modules/bookbase/LedgerSession.cpp) until the forms hand in their session.
Periods ShellPeriods(int beginPeriodID, int endPeriodID, int beginYear);

// PeriodID of period No 1 of `year` through the provider QX_FINPostingPeriods
// on `cdsPublic` ("WHERE No = 1 AND Year = <year>"), else fallback.
int YearBeginPeriod(platform::ClientDataSet& cdsPublic, int year, int fallback);

} // namespace GLItemCaseBatches
