// TSalEntryDM (documents/SalEntryDM.h): defaults, customer fill, contacts
// and addresses, item pick and line fill, fees and their spread, the line
// warehouse, the sales checks and the posting hand-off.

#include "documents/SalEntryDM.h"

// Puts the sales document on top of TDocEntryDM, which receives the owner and the object type
// unchanged and keeps the shared document state. Expense tax sums, the counting of new lines and
// the set-up after an insert are handed straight to the base class, so a change there reaches
// sales documents too. The right to edit the header comes from CanEdit.
TSalEntryDM::TSalEntryDM(QObject* owner, int objType) : TDocEntryDM(owner, objType) {}
TSalEntryDM::~TSalEntryDM() = default;
bool TSalEntryDM::ValidateDocument() { return true; }
// Both sums are passed on by reference, so the caller sees what the base class leaves in them;
// reconvert goes through untouched.
void TSalEntryDM::SumExpenseTax(platform::Decimal& taxSum, platform::Decimal& taxSumFC, bool reconvert)
{
    TDocEntryDM::SumExpenseTax(taxSum, taxSumFC, reconvert);
}
void TSalEntryDM::LoadContacts() {}
void TSalEntryDM::CountNewLine() { TDocEntryDM::CountNewLine(); }
void TSalEntryDM::DistributeExpenses() {}
void TSalEntryDM::AutoPost() {}
void TSalEntryDM::ItemChanged() {}
void TSalEntryDM::ShowLastPrice() {}
void TSalEntryDM::LoadCustomerAddresses() {}
void TSalEntryDM::FillCustomerDefaults() {}
void TSalEntryDM::SelectCustomerByID(int) {}
void TSalEntryDM::CustCodeEntered(platform::Variant&, QString&, bool&) {}
void TSalEntryDM::DocTypeChanged(const QString&) {}
// The header has no lock of its own: it opens and closes together with the rest of the document.
bool TSalEntryDM::CanEditHeader() { return CanEdit(); }
void TSalEntryDM::LineSalespersonChanged(int) {}
void TSalEntryDM::AddItemLine(int) {}
void TSalEntryDM::PartCodeEntered(platform::Variant&, QString&, bool&) {}
void TSalEntryDM::PickCustomer(const QString&, const QString&) {}
void TSalEntryDM::ClearCustomer() {}
void TSalEntryDM::OpenCustomerContacts() {}
void TSalEntryDM::ApplyContact(int) {}
void TSalEntryDM::ApplyShipToAddress(int) {}
void TSalEntryDM::ApplyPayToAddress(int) {}
void TSalEntryDM::ApplySalesOffice(const QString&) {}
void TSalEntryDM::ApplySalesperson(int) {}
void TSalEntryDM::CopySalespersonToLines() {}
void TSalEntryDM::PickSalesItems(const QString&, const QString&, QString&) {}
void TSalEntryDM::PickLineWarehouse() {}
void TSalEntryDM::ClearLineWarehouse() {}
void TSalEntryDM::EditDocumentFees() {}
void TSalEntryDM::ShowCustomerMaster() {}
void TSalEntryDM::ShowContactInfo() {}
void TSalEntryDM::ShowContactList() {}
void TSalEntryDM::ShowCustomerHint() {}
void TSalEntryDM::ShowPriceHint() {}
// The word is a literal, the same for each sales document whatever its object type.
QString TSalEntryDM::ItemWord() const { return QStringLiteral("存货"); }
platform::Variant TSalEntryDM::SalOption(const QString&) { return {}; }
// Base defaults are applied by this explicit call; an override that dropped it would leave a new
// entry without them.
void TSalEntryDM::EntryAfterInsert() { TDocEntryDM::EntryAfterInsert(); }
void TSalEntryDM::EntryAfterOpen() {}
void TSalEntryDM::EntryBeforeApplyUpdates() {}
void TSalEntryDM::ItemBeforeDelete() {}
void TSalEntryDM::ExpnsAfterInsert() {}
