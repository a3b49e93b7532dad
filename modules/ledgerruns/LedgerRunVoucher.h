#pragma once
// A new GL voucher made by a period-end run from the rows of another
// document (a recurring template, or a voucher due for reversal), saved
// through the voucher's save path on the server: the 2101 hooks around the
// header and line deltas, which check the sign-offs, refuse a number held
// by another voucher and give the voucher its DocIndex under the voucher
// lock (per period with finance option 21). The caller holds the server
// transaction; nothing here commits.

#include "platform/data/DataPacket.h"

#include <QDate>
#include <QString>

#include <functional>

namespace platform {
class ClientDataSet;
}

namespace ledgerruns {

// What a run decides of the voucher it makes.
struct VoucherPlan {
    QDate runDate;                 // DocDate, TaxDate, DueDate and the number's date
    int periodID = 0;              // the period of runDate
    bool approved = false;         // "AC" with the user as approver, else "CG"
    QString statusDesc;            // StatusDesc
    QString itStatus;              // every line's ItStatus
    bool reverse = false;          // amounts, quantities and header sums change sign
    // The run's own header fields (template or base references), set after
    // the common ones and before the number is taken.
    std::function<void(platform::ClientDataSet& header)> fillHeader;
};

// The three datasets of a run: the new header (QX_FINDocVoucher), its
// lines (QX_FINDocVoucherIt) and the source lines (read by the caller).
class VoucherWriter {
public:
    VoucherWriter(platform::ClientDataSet& header, platform::ClientDataSet& lines);
    // Opens both empty once and keeps their empty packets.
    void Prepare();
    // Makes and saves one voucher: header fields from source (the fields
    // named in copyHeader, when source has them), then the plan; one line
    // per row of sourceLines (in their order) with every field both have
    // but the line's own voucher, dates, status and read-only totals. The
    // new voucher's DocEntry.
    int Save(const platform::ClientDataSet& source, const QStringList& copyHeader, platform::ClientDataSet& sourceLines,
             const VoucherPlan& plan);

private:
    platform::ClientDataSet& m_header;
    platform::ClientDataSet& m_lines;
    platform::DataPacket m_emptyHeader;
    platform::DataPacket m_emptyLines;
};

} // namespace ledgerruns
