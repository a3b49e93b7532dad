/*
 * Deletes draft vouchers in two stages: it first reads which requested entries still qualify, then
 * removes dependent rows, headers and leftover records for those alone. All steps share the
 * caller's server calls, and an exception from one stops the rest.
 */
#include "ledger/VoucherDelete.h"

#include "ledger/GLBatchText.h"
#include "ledger/VoucherDeleteSql.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace VoucherDelete {

namespace {

void DeleteAllRows(const Server& server, platform::ClientDataSet& ds)
{
    // Delete is repeated from the first row until the dataset is empty; the deletions reach the
    // server only with the apply below, which is skipped when nothing changed.
    ds.First();
    while (!ds.IsEmpty())
        ds.Delete();
    if (ds.ChangeCount() > 0)
        server.apply(ds);
}

} // namespace

QList<int> DeleteDrafts(const Server& server, const QList<int>& entries, const QString& furtherCondition)
{
    if (entries.isEmpty())
        return {};
    // The further condition is appended as it stands, so it must bring its own leading " AND ".
    std::unique_ptr<platform::ClientDataSet> headers =
        server.open(QStringLiteral("QX_FINDocVoucher"),
                    GLBatchText::KeyList(entries) +
                        QStringLiteral(" AND DocStatus = 'CG' AND ISNULL(ApproveTag, 0) = 0 AND ISNULL(CheckTag, 0) = 0 "
                                       "AND ISNULL(DueTag, 0) = 0") +
                        furtherCondition);
    // The ids are copied out now because deleting the header rows later empties this dataset.
    QList<int> still;
    const int entry = headers->FieldByName(QStringLiteral("DocEntry")).Index();
    for (int r = 0; r < headers->RecordCount(); ++r)
        still.append(headers->ValueAt(r, entry).ToInt());
    if (still.isEmpty())
        return still;
    const QString keys = GLBatchText::KeyList(still);
    for (const char* provider : {"QX_FINDocVoucherIt", "QX_FINDocVoucherFlowItem", "QX_FINDocVoucherFlow"})
        DeleteAllRows(server, *server.open(QLatin1String(provider), keys));
    DeleteAllRows(server, *headers);
    server.execute(VoucherDeleteSql::Batch(still));
    server.execute(QStringLiteral("-- rights: 2101\n-- writes: T0000080\n"
                                  "DELETE T0000080 WHERE DocStatus = 'CG' AND ObjType = 2101 AND ") +
                   keys);
    return still;
}

} // namespace VoucherDelete
