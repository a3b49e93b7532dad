// Look-ups of the bill entry base into the master data (cdsPublic), the
// partner item pickers, master-file, contact, forecast and stock dialogs,
// and the find dialog's preset text.
#include "documents/BillEntryDM.h"

#include "documents/DocumentCore.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

// Leaves cdsPublic on the item's row in the master list, or empty when no row meets the filter.
// The rows of an earlier look-up are gone afterwards, so a caller must read what it needs from
// cdsPublic before the next one. The condition enters the command text as given: it has to be
// finished SQL whose literals are already quoted.
void TBillEntryDM::OpenItem(int partID, const QString& condition)
{
    // The look-ups share this one dataset, which may still be open on another provider, so it is
    // closed before the provider and the command text change.
    cdsPublic.Close();
    cdsPublic.SetProviderName(QStringLiteral("QX_BMListMateriel"));
    QString where = QStringLiteral("WHERE PartID = %1").arg(partID);
    // The brackets keep an OR in the condition from getting past the item filter: part 7 with "A =
    // 1 OR B = 2" gives WHERE PartID = 7 AND (A = 1 OR B = 2).
    if (!condition.isEmpty())
        where += QStringLiteral(" AND (%1)").arg(condition);
    cdsPublic.SetCommandText(where);
    cdsPublic.Open();
}

// Narrows the look-up to one item in one plant and warehouse; all three must match, so cdsPublic
// can come back empty for an item that OpenItem would find.
void TBillEntryDM::OpenWarehouseItem(int partID, const QString& plant, const QString& warehouse)
{
    cdsPublic.Close();
    cdsPublic.SetProviderName(QStringLiteral("QX_BMListWHMateriel"));
    // The two codes go in through one arg call, which fills both places in a single pass. Chained
    // calls would take a "%3" inside the plant code for the place of the warehouse.
    cdsPublic.SetCommandText(
        QStringLiteral("WHERE PartID = %1 AND FTCode = %2 AND WHCode = %3")
            .arg(partID)
            .arg(DocumentCore::Quoted(plant), DocumentCore::Quoted(warehouse)));
    cdsPublic.Open();
}

// Chooses the look-up by document type and by the fields the line dataset has, and leaves the
// result in cdsPublic either way.
void TBillEntryDM::OpenLineItem(int partID)
{
    const Field* plant = cdsEntry.FindField(QStringLiteral("FTCode"));
    const Field* warehouse = cdsEntry.FindField(QStringLiteral("WHCode"));
    // Both ends of the range count: 3501 and 3599 look in the warehouse list, 3600 in the item
    // list. The fields only have to exist; their content is not tested, so a line with a blank
    // warehouse still takes the warehouse look-up.
    if (m_objType >= 3501 && m_objType <= 3599 && plant && warehouse)
        OpenWarehouseItem(partID, plant->AsString(), warehouse->AsString());
    else
        OpenItem(partID);
}

// Bodies still to come with the look-ups' implementation.
QString TBillEntryDM::ItemSearchWhere(const QString&, const QString&, const QString&) { NotProvided("ItemSearchWhere"); }
void TBillEntryDM::FindWarehouseItems(const QString&, const QString&, const QString&) { NotProvided("FindWarehouseItems"); }
void TBillEntryDM::OpenSupplier(int) { NotProvided("OpenSupplier"); }
QString TBillEntryDM::SupplierSearchWhere(const QString&) { NotProvided("SupplierSearchWhere"); }
void TBillEntryDM::FindSuppliers(const QString&) { NotProvided("FindSuppliers"); }
QString TBillEntryDM::CustomerSearchWhere(const QString&) { NotProvided("CustomerSearchWhere"); }
void TBillEntryDM::OpenCustomer(int) { NotProvided("OpenCustomer"); }
void TBillEntryDM::FindCustomers(const QString&, const QString&) { NotProvided("FindCustomers"); }
void TBillEntryDM::OpenSalesItem(int, const QString&) { NotProvided("OpenSalesItem"); }
QString TBillEntryDM::PlanItemSearchWhere(const QString&, const QString&) { NotProvided("PlanItemSearchWhere"); }
void TBillEntryDM::FindPlanItems(const QString&, const QString&) { NotProvided("FindPlanItems"); }
void TBillEntryDM::OpenPlantItem(int, const QString&) { NotProvided("OpenPlantItem"); }
void TBillEntryDM::FindPlantItem(const QString&, const QString&) { NotProvided("FindPlantItem"); }
void TBillEntryDM::OpenBuyItem(int, const QString&) { NotProvided("OpenBuyItem"); }
QString TBillEntryDM::BuyItemSearchWhere(const QString&, const QString&) { NotProvided("BuyItemSearchWhere"); }
void TBillEntryDM::FindBuyItems(const QString&, const QString&) { NotProvided("FindBuyItems"); }
QString TBillEntryDM::SalesItemSearchWhere(const QString&, const QString&) { NotProvided("SalesItemSearchWhere"); }
void TBillEntryDM::FindSalesItems(const QString&, const QString&) { NotProvided("FindSalesItems"); }
QString TBillEntryDM::EmployeeSearchWhere(const QString&, const QString&) { NotProvided("EmployeeSearchWhere"); }
void TBillEntryDM::OpenEmployee(int, const QString&) { NotProvided("OpenEmployee"); }
void TBillEntryDM::FindEmployees(const QString&, const QString&) { NotProvided("FindEmployees"); }
void TBillEntryDM::OpenCurrency(const QString&) { NotProvided("OpenCurrency"); }
void TBillEntryDM::OpenTax(int) { NotProvided("OpenTax"); }
void TBillEntryDM::FindAccount(const QString&, const QString&) { NotProvided("FindAccount"); }
void TBillEntryDM::PickSupplierPart(int, int) { NotProvided("PickSupplierPart"); }
void TBillEntryDM::PickCustomerPart(int, int) { NotProvided("PickCustomerPart"); }
void TBillEntryDM::SetFindText(const QString&) { NotProvided("SetFindText"); }
void TBillEntryDM::CustPartNumEntered(Variant&, QString&, bool&, int, int) { NotProvided("CustPartNumEntered"); }
void TBillEntryDM::ShowPayInfo() { NotProvided("ShowPayInfo"); }
void TBillEntryDM::FindWithText(const QString&) { NotProvided("FindWithText"); }
void TBillEntryDM::FillWarehouseItemData() { NotProvided("FillWarehouseItemData"); }
void TBillEntryDM::FillPlantItemData() { NotProvided("FillPlantItemData"); }
void TBillEntryDM::ApplySupplierItem(ClientDataSet&) { NotProvided("ApplySupplierItem"); }
void TBillEntryDM::ApplyCustomerItem(ClientDataSet&) { NotProvided("ApplyCustomerItem"); }
void TBillEntryDM::StockEnquiry() { NotProvided("StockEnquiry"); }
void TBillEntryDM::ShowPartnerFile() { NotProvided("ShowPartnerFile"); }
void TBillEntryDM::ShowContact() { NotProvided("ShowContact"); }
void TBillEntryDM::ForecastStock() { NotProvided("ForecastStock"); }
