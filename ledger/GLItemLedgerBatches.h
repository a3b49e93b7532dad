#pragma once
// The batch of the check-item general ledger (F066/F066S): what fills
// #TGLItem, which the provider QX_FINGLItem reads. One batch per query,
// after the unchecked clear (GLIL_cmClearTable.sql):
//
//   the case template (GLItemCaseBatches, periods kept), the frame's item key
//   step, GLIL_cmCom.sql (one row per period and item into
//   #TGLItemPeriodBalance, the running balance), the frame's name step,
//   GLIL_cmData.sql (the three row kinds into #TGLItem).
//
// Items are grouped by the key the key step wrote (kept in GroupKey), not
// by the code the name step shows: the name step writes the department's
// code into ItemCode of sales and purchase offices, so two offices of one
// department stay two items. The running balance is a window sum over
// (GroupKey, PeriodID): each item starts from its own first opening, the
// year sums restart with each fiscal year. Every amount stays exact.

#include "ledger/BookBatch.h"
#include "ledger/GLItemCaseBatches.h"

#include <QString>

namespace platform {
class ClientDataSet;
}

namespace GLItemLedgerBatches {

struct Conditions {
    GLItemCaseBatches::Periods periods;
    bool dueTag = true;
    QString currCode;
    QString systemCurrency;
};

// The clear, then the batch over the frame's record `where` (the fragments
// are built on it with #TAcctItemSource and #TGLItemPeriodBalance); the
// server's error raised with its text.
void RunBatch(BookBatch::BatchRunner& runner, const platform::ClientDataSet& where, const Conditions& c);

// An empty #TGLItem (dropped first), for the form's empty list.
QString InitDataText();
// Drops #TGLItem when it exists.
QString DropResultText();

} // namespace GLItemLedgerBatches
