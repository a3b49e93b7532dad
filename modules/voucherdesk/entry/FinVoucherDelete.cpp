// The deletion clean-up of a GL voucher (TFinVoucherDM::BeforeDelete).

#include "modules/voucherdesk/entry/FinVoucherDM.h"

#include "framework/QXDllExportHelpers.h"
#include "ledger/VoucherDeleteSql.h"

// The batch runs inside the deletion's server transaction; the wrapper
// raises the server's last error, so a failing statement ends the deletion
// through the base's rollback.
void TFinVoucherDM::BeforeDelete()
{
    if (!HasRow(cdsEntry))
        return;
    QXDllExport::ExecuteBatch(VoucherDeleteSql::Batch(cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger()));
}
