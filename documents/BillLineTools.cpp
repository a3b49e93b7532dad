// Line tools of the bill entry base that work through dialogs: the export
// of the lines and the multi-select pick lists of a partner's items.
#include "documents/BillEntryDM.h"

// Bodies still to come with the line tools' implementation.
void TBillEntryDM::PickSupplierItems() { NotProvided("PickSupplierItems"); }
void TBillEntryDM::PickCustomerItems() { NotProvided("PickCustomerItems"); }
void TBillEntryDM::ExportLines() { NotProvided("ExportLines"); }
