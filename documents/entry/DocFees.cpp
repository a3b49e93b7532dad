// The document fees of trade documents (documents/entry/DocEntryDM.h): the
// fee lines, their dialog, their tax and their spread over the lines, for
// sales and purchase alike (the side's FeeSide names what differs). The
// arithmetic is FeeDistribution's; this file reads the datasets into it and
// writes the results back.

#include "documents/entry/DocEntryDM.h"

#include "documents/dialogs/DocArithmetic.h"
#include "documents/dialogs/EntryFeeForm.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/FeeDistribution.h"
#include "framework/QXDialogForms.h"
#include "platform/data/Field.h"

#include <QDialog>

using namespace DocArithmetic;

void TDocEntryDM::SumFeeLineTax(ClientDataSet& fees, Decimal& taxSum, Decimal& taxSumFC, bool reconvert)
{
    taxSum = {};
    taxSumFC = {};
    if (!fees.Active() || fees.IsEmpty())
        return;
    const Decimal rate = Value(cdsEntry, "DocRate");
    const int dd = DocDigits(cdsEntry);
    const int at = fees.RecNo();
    for (fees.First(); !fees.Eof(); fees.Next()) {
        if (reconvert) {
            // The document-currency amounts follow the local ones at the
            // new rate; what was paid follows in proportion.
            const FeeDistribution::FeeAtRate now =
                FeeDistribution::RecomputeAtRate(Value(fees, "LineTotal"), Value(fees, "TaxSum"),
                                                 Value(fees, "LineTotalFC"), Value(fees, "PaidFC"), rate, dd);
            EnsureEdit(fees);
            if (Has(fees, "PaidFC"))
                Set(fees, "PaidFC", now.paidFC);
            Set(fees, "LineTotalFC", now.lineTotalFC);
            Set(fees, "TaxSumFC", now.taxSumFC);
            fees.Post();
        }
        taxSum += Value(fees, "TaxSum");
        taxSumFC += Value(fees, "TaxSumFC");
    }
    if (at > 0 && at <= fees.RecordCount())
        fees.SetRecNo(at);
}

void TDocEntryDM::SpreadFeeLines(ClientDataSet& fees, bool byWeight)
{
    if (!cdsItem.Active() || m_lineCount <= 0 || !cdsItem.FindField(QStringLiteral("DistrbSum")))
        return;
    // The fee lines and the counted lines' measures.
    std::vector<FeeDistribution::FeeAmount> feeLines;
    if (fees.Active()) {
        const int at = fees.RecNo();
        for (fees.First(); !fees.Eof(); fees.Next())
            feeLines.push_back({Text(fees, "DistrbMthd"), Value(fees, "LineTotal"), Value(fees, "LineTotalFC")});
        if (at > 0)
            fees.SetRecNo(at);
    }
    const bool weighed = byWeight && Has(cdsItem, "Weight1");
    std::vector<FeeDistribution::LineMeasure> lines;
    WalkCountedLines([this, weighed, &lines](int) {
        lines.push_back({Value(cdsItem, "ItTotal"), Value(cdsItem, "ItTotalFC"), Value(cdsItem, "Qty"),
                         weighed ? Value(cdsItem, "Weight1") : Decimal()});
    });
    const std::vector<FeeDistribution::Share> shares =
        FeeDistribution::DistributeFees(feeLines, lines, {Value(cdsEntry, "NetTotal"), Value(cdsEntry, "NetTotalFC")},
                                        {SessionDigits().amounts, DocDigits(cdsEntry)});
    WalkCountedLines([this, &shares](int row) {
        const std::size_t i = std::size_t(row - 1);
        const FeeDistribution::Share share = i < shares.size() ? shares[i] : FeeDistribution::Share{};
        EnsureEdit(cdsItem);
        Set(cdsItem, "DistrbSum", share.local);
        Set(cdsItem, "DistrbSumFC", share.docCur);
        cdsItem.Post();
    });
    UpdateLineEditing();
}

void TDocEntryDM::DistributeExpenses()
{
    if (m_fees)
        SpreadFeeLines(cdsExpns, m_fees->byWeight);
}

void TDocEntryDM::FeeLineAfterInsert()
{
    EntryData::SetIf(cdsExpns, "DocEntry", EntryData::ValueOf(cdsEntry, "DocEntry"));
    EntryData::SetIf(cdsExpns, m_fees->tagField, Variant(true));
}

void TDocEntryDM::EditDocumentFees()
{
    if (!m_fees)
        return;
    if (!m_feeForm)
        m_feeForm = TQXCustomForm::Create<TEntryFeeForm>(m_host ? m_host->HostWidget() : nullptr);
    TEntryFeeForm& form = *m_feeForm;
    ClientDataSet& e = cdsEntry;
    form.SetDocument(cdsExpns, e, QLatin1String(m_fees->kind));
    form.SetReadOnly(DocState() != 1);
    if (form.exec() != QDialog::Accepted || DocState() != 1)
        return;
    EnsureEdit(e);
    Set(e, "FeeSumFC", form.FeeSumFC);
    Set(e, "FeeSum", form.FeeSum);
    // The dialog answers the change of the fee tax against the rows it
    // showed, so a second showing adds no tax twice; the header carries
    // tax only while it computes tax (a header without the switch does).
    if (!Has(e, "IncludeTax") || Flag(e, "IncludeTax")) {
        Set(e, "TaxSumFC", Value(e, "TaxSumFC") + form.TaxChangeFC);
        Set(e, "TaxSum", Value(e, "TaxSum") + form.TaxChange);
    }
    e.Post();
    CalcDocTotals();
    if (m_lineCount > 0)
        DistributeExpenses();
}
