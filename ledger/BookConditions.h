#pragma once
// One condition builder for the ledger books: what a book hands the engine
// for one load (its frame's condition record and condition texts, one
// value) and the session values, turned into the Conditions of the book's
// batches. Each book's conditions are read here, in one place:
//
//   ledger::BookQuery query{&frame->cdsWhere, conditions.acctWhere, conditions.docWhere};
//   GLLedgerBatches::RunBatch(Batches(), ledger::LedgerConditions(query, session));
//
// The session values come from the caller (the plug-in reads them from its
// shell), so the engine does not reach for the shell's session itself.
//
// Record fields read (a field the record lacks or holds null takes the
// default in brackets): BeginPeriodID, EndPeriodID (0), CurrCode (empty),
// DueTag (on), BeingTag, BeingBalanceTag (off), Frozen (on), OnlyIsNode
// (off), BeginLevels (1), EndLevels (4), BeginAcctType, BeginLevelCode,
// EndAcctType, EndLevelCode (empty); the daily report also BeginDate and
// EndDate (no date); the account summary only the periods and CurrCode.

#include "ledger/BalanceBatches.h"
#include "ledger/CollectBatches.h"
#include "ledger/DailyBatches.h"
#include "ledger/GLLedgerBatches.h"

#include <QString>

namespace platform {
class ClientDataSet;
}

namespace ledger {

// The session values the book conditions take.
struct SessionValues {
    QString systemCurrency;   // the session's system currency (SYSCUR)
    int glStartPeriodID = 0;  // CDS_SysInitInfo GLStartPeriodID; 0 without one
};

// What a book hands the engine for one load.
struct BookQuery {
    const platform::ClientDataSet* record = nullptr;  // the frame's condition record (cdsWhere)
    QString acctWhere;   // @AcctWhere of the batches, on the chart joined as TA (" AND …" or empty)
    QString docWhere;    // the documents' filter (the daily report; chart TA, header TV)
};

// The general ledger's conditions; the roll begins at the GL start period
// when there is one (1 without). The account balance table and the trial
// balance take the same.
GLLedgerBatches::Conditions LedgerConditions(const BookQuery& query, const SessionValues& session);
BalanceBatches::Conditions BalanceConditions(const BookQuery& query, const SessionValues& session);
// The account daily report's: the balance table's, its dates and docWhere.
DailyBatches::Conditions DailyConditions(const BookQuery& query, const SessionValues& session);
// The account summary's: the periods, the currency and acctWhere.
CollectBatches::Conditions CollectConditions(const BookQuery& query, const SessionValues& session);

} // namespace ledger
