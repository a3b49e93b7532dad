#pragma once
// The posting batches of the GL balance tables T0211007 (period, account,
// currency) and T0211008 (the same plus nineteen check items), shared by
// every caller that posts or unposts vouchers: the GL journal and the
// period-end posting run. Each function answers a batch text with its `@`
// placeholders still in it; the caller replaces them (every occurrence) and
// sends the text with ExecuteBatch inside one server transaction.
//
// Placeholders:
//   @EndPeriod    last period id the roll and the write-back cover (digits)
//   @BeginPeriod  first period of an unposting (digits)
//   @DateWhere    "" or " AND (…)" on the header T0210100 (the selection)
//   @PurseBearer  the poster's name as a quoted literal
// The batches declare @GLStartPeriodID and @GLNowPeriodID themselves and
// read them from T0100000 (DefID 1, NULL as 0).
//
// Order of a posting:   Clear(); [transaction] Due(); ItemDue() + "\n\n" + IsNull()
// Order of an unposting: Clear(); [transaction] ReDug() + ItemReDug() + IsNull()
// Due() and ReDug() start with the account-set lock (a no-op update of the
// T0100000 row), held to the end of the transaction, so two sessions never
// sum the same voucher; they also fill #GLPostResultForDoc, the vouchers
// that the balance sums, the marking and QX_FinGLVoucherPost all take, and
// #T_VLineSum, those vouchers' lines summed once per account, currency and
// raw check items, which the check-item movement of ItemDue and ItemReDug
// reads and drops.

#include <QList>
#include <QString>
#include <QStringList>

namespace GLBalanceBatches {

// Drops #T_VLineSum, #T_VSum, #TGLTempPost, #T_VItemSum, #TGLTempItemPost,
// #TGLItemStored and #GLPostResultForDoc where they exist.
QString ClearTable();
// Posting into T0211007: lock, the chosen vouchers (unposted, not
// cancelled, of the current period, @DateWhere), their movement, the roll of
// the current period from the preceding one and the write-back.
QString Due();
// Posting into T0211008 (lines carrying a check item), then the vouchers of
// #GLPostResultForDoc marked posted ('CL', '已登帐', @PurseBearer).
QString ItemDue();
// Zero amounts of both tables set to NULL in the periods the batch before it
// wrote: @WrittenFrom (declared by ItemDue as the current period, by
// ItemReDug as @BeginPeriod) to @EndPeriod. Sent after ItemDue or ItemReDug.
QString IsNull();
// The same posting into the working tables only (#TGLTempPost after
// WorkingDue, #TGLTempItemPost after WorkingItemDue, which uses WorkingDue's
// #GLPostResultForDoc): the unposted, uncancelled vouchers of the current
// period (@DateWhere), their movement and the roll up to @EndPeriod; no
// lock, nothing written to the tables or the vouchers. The automatic
// transfers read their values from these working rows. No rights header:
// the caller opens the text with its own.
QString WorkingDue();
QString WorkingItemDue();
// The roll of the account table over several periods, for readers that
// simulate a posting without writing (the general ledger and the balance
// books): #TGLTempPost := the rows of @GLNowPeriodID to @EndPeriod as
// rolling each period from #T_VSum (the caller's: PeriodID, AcctID,
// CurrCode NOT NULL and MovementColumns()) onto the T0211007 rows of
// @GLNowPeriodID − 1 to @EndPeriod would leave them, period by period as
// the posting's roll of its period does (carry, new keys, opening and year
// values, movement, closing), written in closed form: one statement for all
// periods (running sums per key, year values restarting at each first
// period of a year). Then #T_VSum is dropped. Only the periods before
// @GLNowPeriodID + steps are rolled; steps must be at least @EndPeriod −
// @GLNowPeriodID + 1. The periods of T0102000 are consecutive. Needs
// @GLNowPeriodID declared and read; declares @RollPeriod (the last period
// rolled).
// With collapse the batch has set @RangeForm (GLLedgerBatches::RangeParams)
// and @BeginPeriod is filled in: at 1 #T_VSum holds one row per key, the
// movement of every period rolled, at 2 one row per key for the periods
// before @BeginPeriod; such a row is moved to the key's first period, and
// only that period and, at 1, the last one, at 2 those from @BeginPeriod on
// get a row. The first row's opening, the rows' movements summed and the
// last row's year values and closing are those of the roll period by
// period, at 2 every row from @BeginPeriod on too. At -1 (the range ends
// before @GLNowPeriodID, where no key's run reaches) only the empty
// #TGLTempPost is made.
// When the roll covers the current period alone, #T_VSum is empty and
// T0211007 holds no row in the period before it (the GL start before any
// close), the rolled rows are the period's stored rows with the closing
// recomputed from the opening and the movements: they are copied as such,
// without the working copy, the keys and the window passes.
// #TGLTempPost is indexed on its key for readers that find its rows by key;
// keyIndex false leaves the index out, for a reader that only reads its
// rows whole (the general ledger).
QString WorkingRollPeriods(int steps, bool collapse = false, bool keyIndex = true);
// Unposting from T0211007: lock, the chosen posted vouchers of
// @BeginPeriod to @EndPeriod, their movement subtracted, empty rows deleted.
QString ReDug();
// Unposting from T0211008 (sent in the same batch after ReDug, whose
// variables and #T_VSum… it uses), then the vouchers returned: approved ones to
// 'AC' ('正文', system-made '系统产生-正文'), the others to 'CG'
// ('系统产生' / '草稿').
QString ItemReDug();

// @DateWhere for a selection: " AND (T0210100.DocEntry IN (…))", each entry
// once (GLBatchText::KeyList), with approvedOnly followed by
// " AND (ApproveTag (NULL as 0) = 1 OR AutoTag (NULL as '') = 'Y')".
QString SelectionWhere(const QList<int>& docEntries, bool approvedOnly);

// ---- for the other writers of the tables (the period close's batches)
// The eighteen amount columns and the nineteen check-item columns in table
// order; the blank a NULL check item counts as ('' for the text items, 0
// for the ids); the account-set lock statement that Due and ReDug begin with.
QStringList AmountColumns();
// The six movement columns: DebitQty, Debit, DebitFC, CreditQty, Credit,
// CreditFC.
QStringList MovementColumns();
QStringList CheckItemColumns();
QString BlankOf(const QString& checkItem);
// Inline, so a caller that does not compile these batches in (the period-end
// runs) takes the same lock.
inline QString LockStatement()
{
    return QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = GLNowPeriodID WHERE DefID = 1\n");
}

} // namespace GLBalanceBatches
