#pragma once
// The deletion of draft vouchers that the GL journal and the cashier's
// journals share, inside the caller's server transaction: the vouchers of
// the entries that are still drafts neither approved, checked nor posted
// (and meet the caller's further condition, such as the journals' "made
// here" ForType = 'Cash') are read again, their lines, cash-flow rows and
// headers deleted through the voucher providers (the server's bill rule
// checks each deletion again), then the clean-up batch (VoucherDeleteSql:
// voucher lock, write-off records, the four journals' references, the
// released posting queue) and the drafts' state rows go. The server calls
// come from the caller (its shell's), as for VoucherApply.

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class ClientDataSet;
}

namespace VoucherDelete {

struct Server {
    // A dataset of the provider opened with "WHERE " + where.
    std::function<std::unique_ptr<platform::ClientDataSet>(const QString& provider, const QString& where)> open;
    // Applies a dataset's delta; raises the server's text of a failed apply.
    std::function<void(platform::ClientDataSet& dataSet)> apply;
    // Runs a batch; raises the server's error text.
    std::function<void(const QString& batch)> execute;
};

// Returns the entries deleted (those still qualifying), in their order.
QList<int> DeleteDrafts(const Server& server, const QList<int>& entries, const QString& furtherCondition = QString());

} // namespace VoucherDelete
