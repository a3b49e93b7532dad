/*
 * Describes to the partner import engine how supplier rows are resolved and filled, then starts
 * the engine with that description. Lookups, preset field values and field names all sit in one
 * constant table, so the form class adds no import logic of its own.
 */
#include "modules/buymasters/DefSuppImportForm.h"

using platform::Variant;

// Both account lookups search the same accounts and fill the same three fields, PayAcctID,
// PayAcctCode and PayAcctName, so either column alone can settle the account. A change to one
// mapping belongs in the other too.
const TPartnerImportSide& TDefSuppImportForm::SupplierSide()
{
    // An account cell: leaf accounts by code, then by name; the id comes
    // with its code and name.
    static const TPartnerImportSide side{
        "DefSuppImportForm", "供应商", "QX_DMSupplier", "QX_BMListSupplier", "QX_DMSuppLinkMan", "QX_DMSuppAddress",
        "SupplierID", "1310", "SuppCode", "SuppName", "SuppSName", false,
        TPartnerImportSide::SharedLookups(
            {{"SuppGroupID", "cdsSuppGroup", "QX_BMListSuppGroup", nullptr, {"SuppGroupName", "SuppGroupID"},
              {{"SuppGroupID", "SuppGroupID"}}, "SuppGroupID", nullptr},
             {"POCode", "cdsPO", "QX_BMListPO", nullptr, {"POName", "POCode"}, {{"POCode", "POCode"}}, "POCode", nullptr},
             {"BuyerID", "cdsBuyer", "QX_BMListBuyer", nullptr, {"BuyerName", "BuyerID"}, {{"BuyerID", "BuyerID"}},
              "BuyerID", nullptr}}) +
            QList<TPartnerImportSide::Lookup>{
                {"PayAcctCode", "cdsPayAcctCode", "QX_DMAccounting", "WHERE IsNode = 1", {"AcctCode", "AcctName"},
                 {{"PayAcctID", "AcctID"}, {"PayAcctCode", "AcctCode"}, {"PayAcctName", "FullName"}}, nullptr, nullptr},
                {"PayAcctName", "cdsPayAcctName", "QX_DMAccounting", "WHERE IsNode = 1", {"AcctCode", "AcctName"},
                 {{"PayAcctID", "AcctID"}, {"PayAcctCode", "AcctCode"}, {"PayAcctName", "FullName"}}, nullptr, nullptr}},
        {{"SuppCase", Variant(QStringLiteral("S"))}, {"SuppGroupID", Variant(2)}, {"CreditLevel", Variant(QStringLiteral("C"))},
         {"CreditDays", Variant(30)}, {"SuppBalance", Variant(0)}, {"DlvBalance", Variant(0)}, {"OrdBalance", Variant(0)},
         {"Advance", Variant(0)}, {"LoanBalance", Variant(0)}, {"ReturnBalance", Variant(0)},
         {"SuppStatus", Variant(QStringLiteral("AC"))}},
        "LastPurDate", "POCODE", "POCode", "BuyerID", "CDS_InitPurValue",
        {"SuppGroupID", "TrnspCode", "PayTerm", "PayMethod", "EnterpriseKind", "DealAcctID", "PayAcctID", "DlvLead"}};
    // The table is built on the first call and lives until the program ends, so the returned
    // reference stays valid for every form.
    return side;
}

// SupplierSide() is static because it runs before the base object exists.
TDefSuppImportForm::TDefSuppImportForm(QWidget* parent) : TPartnerImportForm(SupplierSide(), parent) {}
