#pragma once
// TInitReceivableDM: the data module of the opening receivable (object type
// 8113, "以往未清应收") on the opening balances engine (documents/finance/
// InitBalanceDM.h) on T0811300 through QX_InitDocReceivable: one customer
// receivable open at the start, its total, its owed balance ("结欠") and
// its receivable account (a leaf with the customer check item). The
// approving save fixes the received part DocGathering(FC) := total -
// balance. The customer side adds the sales organisation, office and
// salesperson and the customer's price list and discount codes.

#include "documents/finance/InitBalanceDM.h"

class TInitReceivableDM : public TInitBalanceDM {
public:
    static constexpr int ObjType = 8113;

    explicit TInitReceivableDM(QObject* owner = nullptr);

    static const InitBalanceSide& CustomerSide();

    // Organisation code into OGCode (editable only).
    virtual void SalesOrgChanged(const QString& ogCode);
    // The office's salespersons; when editable the office and its first
    // salesperson into the header (both cleared for none).
    void SalesOfficeChanged(const QString& soCode);

    // The receivable account's condition (customer check item).
    static QString AccountCondition() { return TInitBalanceDM::AccountCondition("C:Y"); }

    platform::ClientDataSet cdsSp{QStringLiteral("cdsSp")};
    platform::ClientDataSet cdsSO{QStringLiteral("cdsSO")};

protected:
    // The organisation, office and salesperson of the session, price list
    // and discount code 1.
    void OrganisationDefaults() override;
    // The customer's price list and discount codes (1 when none).
    void ApplyPartnerMore(const platform::ClientDataSet& partner) override;
    // The shown header's organisation, the row's office and salesperson or
    // the shown header's, price list and discount code 1.
    void ImportedFields(platform::ClientDataSet& out, const platform::ClientDataSet& row,
                        const std::function<platform::Variant(const char*)>& shown) override;
    TSelPartnerForm* NewPartnerPicker(QWidget* parent) override;
    TInitBalanceImportForm* NewImportForm(QWidget* parent) override;
};
