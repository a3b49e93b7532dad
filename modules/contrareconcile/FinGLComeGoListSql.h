#pragma once
// The current-account statement's server side as the form drives it: the
// list condition over QX_FinGLComeGoList and the opening batch
// (sql/batches/statement/CGL_cmInitItemSQL.sql, the resource
// "contrareconcile/statement/CGL_cmInitItemSQL.sql") that fills
// #TAcctCBalance, read through QX_FINAcctCBalance and dropped after.
//
// The condition record is the statement frame's cdsWhere (fields
// BeginPeriodID, EndPeriodID, BeginAcctType, BeginLevelCode, BeginAcctCode,
// CurrCode, DueTag, ItemType, ItemID, ItemCode, ItemFTCode, Project).
// Codes enter as quoted literals with their quotes doubled, ids and periods
// as whole numbers.

#include "modules/contrareconcile/FinGLComeGoListRows.h"
#include "ledger/BookBatch.h"

#include <QString>

namespace platform {
class ClientDataSet;
}

namespace ComeGoStatementSql {

// The check-item condition of the opening batch ("AND ISNULL(SupplierID,0)
// = 12", "AND ISNULL(WHCode,'') = 'A1' AND ISNULL(FTCode,'') = 'F'", "AND
// ISNULL(Project,'') <> ''" when no item is chosen, …); empty for an empty
// or unknown item type. An id type (S, C, D, E, P) without an id but with a
// code compares the id's text with the code.
QString ItemCondition(const platform::ClientDataSet& where);

// The list condition (without "WHERE"): the period range, drafts only when
// made by the system, the currency unless "ALLCUR", "DueTag = 1" unless the
// record's DueTag is set, the account subtree when an account is chosen and
// the check item's column (W: WHCode; PJ: the project text in ItemCode).
QString ListWhere(const platform::ClientDataSet& where);

// The opening batch's placeholders as two lists: first the ones without
// typed text (@PeriodID, @DueWhere), filled in order, then the fragments
// that carry codes (@CurrCode, @ItCur, @LevelCode, @ItemWhere), filled last
// in one pass (BookBatch::FillOnce), so no code is read as a placeholder.
struct OpeningParams {
    BookBatch::Params plain;
    BookBatch::Params coded;
};
OpeningParams MakeOpeningParams(const platform::ClientDataSet& where);

// The filled opening batch.
QString OpeningText(const platform::ClientDataSet& where);

// Runs the opening batch (Check::Raise: the server's error is raised as
// it stands), reads initBalance (a dataset on QX_FINAcctCBalance of the
// session) by DataType (0 opening, 3 year debit, 4 year credit) and drops
// the table in every case.
ComeGoStatementRows::Opening FetchOpening(BookBatch::BatchRunner& runner, platform::ClientDataSet& initBalance,
                                          const platform::ClientDataSet& where);

} // namespace ComeGoStatementSql
