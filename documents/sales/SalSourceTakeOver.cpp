// TSalEntryDM::TakeCustomerSources: the source take-over of the sales
// documents that take lines from the customer's documents (the delivery,
// the return), under the customer's condition.

#include "documents/entry/EntryData.h"
#include "documents/entry/SourceTakeOver.h"
#include "documents/sales/SalEntryDM.h"
#include "platform/data/Field.h"

bool TSalEntryDM::TakeCustomerSources(TSelRefDocForm& docs, TSelRefItForm& lines, bool copyMode, const QString& docTitle,
                                      const QString& lineTitle, const std::function<void()>& take)
{
    if (!EntryData::HasRow(cdsEntry))
        return false;
    const SourceTakeOver::Partner customer{
        QStringLiteral("CustomerID = ") + QString::number(cdsEntry.FieldByName(QStringLiteral("CustomerID")).AsInteger()),
        QStringLiteral("DocCustName")};
    return SourceTakeOver::Run(*this, docs, lines, copyMode, customer, docTitle, lineTitle, take);
}
