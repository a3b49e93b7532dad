#pragma once
// The record of the two source pickers of a sales document that takes
// lines from one kind of its customer's documents (the sales order from
// quotations, the pre-billing document from orders): "从清单选择", the
// customer's fields, the documents oldest first, searched by customer
// name, number, status text or remark containing the text and by sales
// organisation or office beginning with it; the document columns (the id
// shown as the member asks) and the line columns, with quantity, price and
// open amount in their row's format and the rate choice. The kind names
// the providers, the line picker's label and the remark.

#include "documents/entry/SourcePickers.h"

namespace SalSourceRecord {

SourcePickerKind OneKind(const SourceKind& kind, const QString& docTitle, const QString& okCaption, bool entryShown);

} // namespace SalSourceRecord
