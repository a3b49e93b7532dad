// TSalEntryDM::TakeCustomerSources: the one run of the two source pickers
// for the sales documents that take lines from the customer's documents
// (the delivery, the return).

#include "documents/entry/EntryData.h"
#include "documents/entry/SourcePickers.h"
#include "documents/sales/SalEntryDM.h"
#include "platform/data/Field.h"

#include <QLabel>

bool TSalEntryDM::TakeCustomerSources(TSelRefDocForm& docs, TSelRefItForm& lines, bool copyMode, const QString& docTitle,
                                      const QString& lineTitle, const std::function<void()>& take)
{
    platform::ClientDataSet& e = cdsEntry;
    if (!EntryData::HasRow(e))
        return false;
    docs.CopyMode = copyMode;
    docs.lbTitle->setText(docTitle);
    docs.SetFixedWhere(QStringLiteral("CustomerID = ") + QString::number(e.FieldByName(QStringLiteral("CustomerID")).AsInteger()));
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
        lines.SetFixedWhere(docs.ChosenValue + QStringLiteral(" AND ") + kind.openCondition);
    }
    lines.OpenPlusPurchase = kind.openPlusPurchase;
    lines.MadeLessDelivered = kind.madeLessDelivered;
    lines.OfferMadeFilter(kind.madeFilter);
    lines.lbPartner->setText(e.FieldByName(QStringLiteral("DocCustName")).AsString());
    lines.ShowPrices(!kind.unpriced);
    const bool taken = lines.exec() == QDialog::Accepted;
    if (taken)
        take();
    DistributeExpenses();
    if (Host())
        Host()->RefreshShellActions();
    return taken;
}
