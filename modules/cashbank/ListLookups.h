#pragma once
// The look-up columns of a journal list read through a list provider that
// leaves them empty (QX_FINDocBankJournalList): the currency and the
// corresponding currency of each line (CurrName, CurrNameFC, FormatStrFC)
// and the periods of the line, of its voucher and of its collation
// (PeriodCode, PeriodName, DocPeriodYear, CashierPost, CollatePeriodCode,
// CollatePeriodName), filled from the currency and period tables (two small
// reads) in one pass over the rows. The values are those the line
// provider's joins give; a key that names no row leaves its columns empty.
// Fields the list does not have are skipped; the change log is merged, so
// nothing of it is ever sent to the server.

#include "modules/cashbank/RunningBalance.h"

namespace platform {
class ClientDataSet;
}

namespace cashbank {

void FillJournalLookups(platform::ClientDataSet& data);

// The same look-ups as the columns of the running balance's pass (the two
// reads made now; the fill reads data's rows by view position). No rows,
// or none of the columns: no fields.
LineFill JournalLookupFill(platform::ClientDataSet& data);

} // namespace cashbank
