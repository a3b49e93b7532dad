#pragma once
// What a query frame hands its book for one load, as one value: the book's
// query for the ledger engine (ledger::BookQuery: the frame's condition
// record and the acctWhere/docWhere fragments, which the condition builder
// ledger/BookConditions.h turns into a batch's conditions), the display
// texts of the book's list, and what the frame's inputs show that the book
// writes into its record, titles or bands. A book takes it from its frame
// (`frame->Conditions()`, after ResolvePeriods when the load needs the
// periods) and reads this value, never the frame's controls:
//
//   const glqueryframes::FrameConditions c = frame->Conditions();
//   GLLedgerBatches::RunBatch(Batches(), ledger::LedgerConditions(c.query, bookbase::LedgerSession()));
//   FixedWhereText = c.levelWhere;
//
// A frame fills the members it has; the others stay empty (a book reads
// only the members of its frame). The condition record itself (the frame's
// cdsWhere, query.record) stays the frame's: the book posts it, reads its
// fields and passes it on to the forms it opens.

#include "ledger/BookConditions.h"

#include <QString>

namespace platform {
class ClientDataSet;
}

namespace glqueryframes {

class PeriodInputs;

struct FrameConditions {
    // ---- condition texts
    // The engine's query: record = the frame's cdsWhere; acctWhere the
    // batch's @AcctWhere (on the chart joined as TA); docWhere @DocWhere on
    // the voucher lines (the daily report).
    ledger::BookQuery query;
    QString levelWhere;        // the display filter of the book's result rows
    QString balanceRowWhere;   // the account range on the rows without an account (type and total rows)
    QString itemWhere;         // the check-item filter (the check-item frame, the multi-column ledger)

    // ---- what the inputs show
    QString currName;          // the currency editor's text
    QString beginYearText;     // the begin year as typed (the year band's caption is it + "年")
    int beginYear = 0;         // the period inputs' spin values
    int beginPeriod = 0;
    int endYear = 0;
    int endPeriod = 0;
    int beginAccountLevels = 0;   // the begin account's level in the chart (0: no begin account, or not listed)
    bool accountChosen = false;   // an account is shown in the account edit (the detailed ledger)
    bool rangeFragmentOn = false; // the account fragment is on (the hidden "仅汇总选择的子阶科目")
    bool showQty = false;         // "显示数量列" of the frame (the trial balance)
    QString docTypesText;      // the posted-state editor's text (the account summary's DocTypeStr)
    QString wordsText;         // the voucher-words editor's text (the account summary)
    QString layoutName;        // the chosen layout's name (the multi-column ledger)
    QString itemTypeText;      // the item-type editor's text (the check-item books)

    // The chosen multi-column layout's header (QX_FINDefCoteDetailed).
    struct CoteLayout {
        bool listed = false;   // the layout list has the record's CoteDetailedID
        QString sumAccount;    // the stored transfer-account condition
        QString sumAccountCaption;
        QString accountingCaption;
        QString sumDesc;
    } layout;
};

// The period inputs' texts and spin values into the value.
void ReadShownPeriods(const PeriodInputs& periods, FrameConditions& out);
// The Levels of the account acctId in the chart accounts (0 when acctId is
// 0, the chart is not open or does not list it).
int AccountLevels(platform::ClientDataSet* accounts, int acctId);

} // namespace glqueryframes
