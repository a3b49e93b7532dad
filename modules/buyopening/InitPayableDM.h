#pragma once
// TInitPayableDM: the data module of the opening payable (object type 3313,
// "以往未清应付") on the opening balances engine (documents/finance/
// InitBalanceDM.h) on T0331300 through QX_InitDocPayable: one supplier
// invoice open at the start, its total, its owed balance ("结欠", negative
// for a prepayment) and its payables account (a leaf with the supplier
// check item). Every save runs the server's document hooks of 3313; the
// approving one books the open item and the supplier's balance there
// (server/routines/PurOpening), and the client fixes the paid part
// DocPayment(FC) := total - balance as the server does. The supplier side
// adds the purchase department with its buyers and the plant with its
// default ship-to and pay-to addresses.

#include "documents/finance/InitBalanceDM.h"

class TInitPayableDM : public TInitBalanceDM {
public:
    static constexpr int ObjType = 3313;

    explicit TInitPayableDM(QObject* owner = nullptr);

    static const InitBalanceSide& SupplierSide();

    // The department's buyers; when editable its first buyer (none: the
    // buyer cleared).
    void PurchaseDeptChanged(const QString& poCode);
    // The plant's addresses; when editable the plant and its default
    // ship-to and pay-to addresses (each cleared when none is flagged).
    void PlantChanged(const QString& ftCode);

    platform::ClientDataSet cdsBuyer{QStringLiteral("cdsBuyer")};
    platform::ClientDataSet cdsFTAddress{QStringLiteral("cdsFTAddress")};

protected:
    // The session's purchase department and plant (else the shell lists'
    // first), the plant's default addresses and the session's buyer.
    void OrganisationDefaults() override;
    // The row's department and buyer or the shown header's, the shown
    // header's plant, addresses and manager.
    void ImportedFields(platform::ClientDataSet& out, const platform::ClientDataSet& row,
                        const std::function<platform::Variant(const char*)>& shown) override;
    TSelPartnerForm* NewPartnerPicker(QWidget* parent) override;
    TInitBalanceImportForm* NewImportForm(QWidget* parent) override;

private:
    void OpenBuyers(const QString& poCode);
    void OpenAddresses(const QString& ftCode);
    // The plant's default addresses into the header.
    void ApplyAddresses();
};
