/*
 * Supplies the customer's description to the partner import engine: table and provider names, key
 * fields, lookups and default values. CustomerSide() builds that description once, and the
 * constructor does nothing but hand it to TPartnerImportForm together with the parent.
 */
#include "modules/salesmasters/DefCustImportForm.h"

using platform::Variant;

// Static because the constructor calls it while the base class is still being built, when no
// member of this form exists yet.
const TPartnerImportSide& TDefCustImportForm::CustomerSide()
{
    // The values are matched by position, so their order must follow TPartnerImportSide. In the
    // lookup entries the paired names are spelled alike except for SpID, which is paired with
    // SPID; keep that difference when editing the list.
    static const TPartnerImportSide side{
        "DefCustImportForm", "客户", "QX_DMCustomer", "QX_BMListCustomer", "QX_DMCustLinkMan", "QX_DMCustAddress",
        "CustomerID", "1810", "CustCode", "CustName", "CustSName", true,
        TPartnerImportSide::SharedLookups(
            {{"CustGroupID", "cdsCustGroup", "QX_BMListCustGroup", nullptr, {"CustGroupName", "CustGroupID"},
              {{"CustGroupID", "CustGroupID"}}, "CustGroupID", nullptr},
             {"DCCode", "cdsDC", "QX_BMListDC", nullptr, {"DCName", "DCCode"}, {{"DCCode", "DCCode"}}, "DCCode", nullptr},
             {"SACode", "cdsSA", "QX_DefSalSA", nullptr, {"SAName", "SACode"}, {{"SACode", "SACode"}}, "SACode", nullptr},
             {"PLCode", "cdsPL", "QX_BMListSalPL", nullptr, {"PLName", "PLCode"}, {{"PLCode", "PLCode"}}, "PLCode",
              nullptr},
             {"DiscCode", "cdsDiscCode", "QX_BMListSalDisc", nullptr, {"DiscName", "DiscCode"},
              {{"DiscCode", "DiscCode"}}, "DiscCode", nullptr},
             {"SOCode", "cdsSO", "QX_BMListSO", nullptr, {"SOName", "SOCode"}, {{"SOCode", "SOCode"}}, "SOCode", nullptr},
             {"SpID", "cdsSp", "QX_BMListSP", nullptr, {"SPName", "SPID"}, {{"SpID", "SPID"}}, "SPID", nullptr}}),
        {{"CustCase", Variant(QStringLiteral("C"))}, {"CustGroupID", Variant(1)}, {"CreditLevel", Variant(QStringLiteral("C"))},
         {"CreditDays", Variant(30)}, {"CustBalance", Variant(0)}, {"DlvBalance", Variant(0)}, {"OrdBalance", Variant(0)},
         {"Advance", Variant(0)}, {"LoanBalance", Variant(0)}, {"ReturnBalance", Variant(0)}, {"Bailment", Variant(false)},
         {"PLCode", Variant(1)}, {"DiscCode", Variant(1)}, {"CustPart", Variant(false)}, {"TempCust", Variant(false)},
         {"CustStatus", Variant(QStringLiteral("AC"))}, {"BizTerm", Variant(1)}},
        "LastSalDate", "SOCODE", "SOCode", "SpID", "CDS_InitSalValue",
        {"CustGroupID", "DCCode", "SACode", "CreditLevel", "CreditDays", "CreditValue", "TrnspCode", "PayTerm",
         "PayMethod", "EnterpriseKind", "DealAcctID", "DealAcctCode", "DealAcctName", "RevenueAcctID",
         "RevenueAcctCode", "RevenueAcctName", "DlvLead"}};
    // The object lives until the program ends, so the base form may keep the reference.
    return side;
}

TDefCustImportForm::TDefCustImportForm(QWidget* parent) : TPartnerImportForm(CustomerSide(), parent) {}
