// SourceTakeOver::Run: the two source pickers in a row for a document that
// takes a partner's source lines.

#include "documents/entry/SourceTakeOver.h"

#include "documents/entry/DocEntryDM.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/SourcePickers.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QLabel>

namespace SourceTakeOver {

// Runs both pickers modally and returns true only when the line picker is accepted. The callback
// then reads the selection from the line picker, so it runs before anything reloads that list.
// Without an entry row, or when the document picker is cancelled, the entry and the line picker
// stay untouched.
bool Run(TDocEntryDM& dm, TSelRefDocForm& docs, TSelRefItForm& lines, bool copyMode, const Partner& partner,
         const QString& docTitle, const QString& lineTitle, const std::function<void()>& take)
{
    platform::ClientDataSet& e = dm.cdsEntry;
    if (!EntryData::HasRow(e))
        return false;
    docs.CopyMode = copyMode;
    docs.lbTitle->setText(docTitle);
    docs.SetFixedWhere(partner.where);
    if (docs.exec() != QDialog::Accepted)
        return false;

    const SourceKind& kind = docs.CheckedKind();
    lines.cdsData->Close();
    lines.cdsData->SetProviderName(kind.lineProvider);
    lines.lbTitle->setText(lineTitle.isEmpty() ? kind.lineTitle + QStringLiteral("行") : lineTitle);
    if (copyMode) {
        lines.SetQtyColumn(QStringLiteral("Qty"), QStringLiteral("数量"));
        lines.SetAmountColumn(QStringLiteral("ItTotalFC"));
        lines.SetFixedWhere(docs.ChosenValue);
    } else {
        lines.SetQtyColumn(kind.openColumn, QStringLiteral("数量"));
        lines.SetAmountColumn(kind.openAmount);
        // Both parts must be non-empty: documents 5 and 8 give "DocEntry IN (5, 8) AND" followed
        // by the kind's open-quantity condition.
        lines.SetFixedWhere(docs.ChosenValue + QStringLiteral(" AND ") + kind.openCondition);
    }
    // Assigned on every run, even when false, because the caller's form keeps the values of the
    // previous kind.
    lines.OpenPlusPurchase = kind.openPlusPurchase;
    lines.MadeLessDelivered = kind.madeLessDelivered;
    lines.OfferMadeFilter(kind.madeFilter);
    lines.lbPartner->setText(e.FieldByName(partner.nameField).AsString());
    lines.ShowPrices(!kind.unpriced);
    // A record whose line columns lack ItReqDate has no such grid column.
    if (platform::ui::GridColumn* due = lines.tvData->FindColumn(QStringLiteral("tvDataItReqDate")))
        due->SetVisible(kind.datedLines);
    const bool taken = lines.exec() == QDialog::Accepted;
    if (taken)
        take();
    // Also reached after a cancelled line picker; following the callback, it works on the lines
    // just taken.
    dm.DistributeExpenses();
    if (dm.Host())
        dm.Host()->RefreshShellActions();
    return taken;
}

} // namespace SourceTakeOver
