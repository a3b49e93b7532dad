// Sales prices, discounts, the minimum sales price and the customer credit
// check of TSalEntryDM (documents/SalEntryDM.h).

#include "documents/SalEntryDM.h"

void TSalEntryDM::CheckPriceLists() {}
void TSalEntryDM::CheckDiscountLists() {}
void TSalEntryDM::PriceLineFromLists(bool subtractFirst) { (void)subtractFirst; }
void TSalEntryDM::RepriceAllLines(bool ask) { (void)ask; }
void TSalEntryDM::ApplyDefaultPrice() {}
bool TSalEntryDM::CheckMinimumPrice() { return true; }
void TSalEntryDM::RepriceForQuantity(bool recalc) { (void)recalc; }
void TSalEntryDM::SalesOrgChanged(const QString& ogCode) { (void)ogCode; }
void TSalEntryDM::PriceListChanged(int plCode) { (void)plCode; }
void TSalEntryDM::DiscountListChanged(int discCode) { (void)discCode; }
void TSalEntryDM::AuditDocument() { TDocEntryDM::AuditDocument(); }
