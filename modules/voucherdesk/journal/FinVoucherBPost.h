#pragma once
// Which selected journal lines a posting or unposting takes: pure logic on
// the list dataset, so the journal and its tests decide alike.

#include <QList>
#include <QString>

namespace platform {
class ClientDataSet;
}

namespace FinVoucherBPost {

struct Selection {
    QList<int> docs;   // DocEntry of each qualifying voucher, once, in selection order
    QString stop;      // the warning that stops the command ("" to go on)
};

// Posting: with option 9 a selected line of a hand-made voucher without
// approval (ApproveTag), with option 10 a line on a cash, bank or journal
// account without cashier stops the command (every selected line is tested,
// also those that do not qualify); a line qualifies when its voucher is of
// the period, not cancelled and not posted. AutoTag is read from any line of
// the voucher (the list keeps it on the first line only).
Selection ForPosting(platform::ClientDataSet& ds, const QList<int>& rows, int period, bool approval, bool cashier);
// Unposting: posted, not cancelled vouchers of the period.
Selection ForUnposting(platform::ClientDataSet& ds, const QList<int>& rows, int period);

} // namespace FinVoucherBPost
