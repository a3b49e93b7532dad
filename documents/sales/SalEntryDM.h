#pragma once
// TSalEntryDM: the data module every sales document derives from (orders,
// deliveries, invoices, returns, quotations, consignment deliveries, credit
// notes, pre-billing, retail slips, opening documents), on the trade
// document base. It adds what they share: the defaults of a new header from
// the user's sales organisation; the customer and what follows from it
// (terms, sales organisation, price and discount list, journal memo, open
// balance, contacts, ship-to and pay-to addresses), refused while lines
// exist; the sales item picker and typed item codes with the fill of a line
// from the chosen item; the line warehouse picker; the sales checks of a
// save; the hand-off of an approved document to the shell's posting.
//
// Prices, discounts, the minimum sales price and the customer credit check
// are in documents/sales/SalPricing.cpp (declared here, in their own block).
// The fee lines (cdsExpns), their dialog (EditDocumentFees) and their
// spread are the trade base's, on the sales fee side (the sales tax list,
// CustTag, "W" on the last line).
//
// Texts typed into look-ups (customer, item, sales office codes) enter the
// command texts as quoted literals with their quotes doubled
// (EntryData::Quoted); ids and quantities enter as numbers.

#include "documents/entry/DocEntryDM.h"

#include <QPointer>
#include <QString>

class TSelWHForm;
class TSalPriceListForm;
class TSelRefDocForm;
class TSelRefItForm;

class TSalEntryDM : public TDocEntryDM {
public:
    // owner: the entry form (its host) or any other object. The document
    // module names the providers of cdsEntry, cdsItem, cdsNavigation and
    // cdsExpns afterwards.
    TSalEntryDM(QObject* owner, int objType);
    // Frees the dialogs made on first use.
    ~TSalEntryDM() override;

    // ---- overrides of the trade document base, in slot order
    // No counted line: "必须输入单据行！" (EntryData::NoLinesText); then per line (first failure):
    // zero ItTotalFC, Qty not above 0, negative FreeQty / WastageQty, empty
    // FTCode, a required property (PartDefCheck) empty, for the issuing
    // types an empty WHCode, for 8101/8105/8109 the minimum price (only
    // while auditing). The message goes to ValidationText.
    bool ValidateDocument() override;
    // Re-applies the break discounts of the current line after its
    // quantity changed (SalPricing.cpp).
    void RepriceForQuantity(bool recalc) override;
    // After a load: contacts, fee lines, addresses, the price-list check.
    void LoadContacts() override;
    // Puts the item in cdsPublic into the current line (a line that is not
    // the first blank row is cleared first) and counts a new line.
    void CountNewLine() override;
    // Hands cdsEntry, cdsItem and cdsExpns to the shell's PostDocument.
    void AutoPost() override;
    // The line fill's steps (TDocEntryDM::FillItemLine): the sales partner's
    // item rows (cdsPrice), the default price by the sales option
    // PriceFor, the type's own line fields.
    platform::ClientDataSet* PartnerItemRows() override;
    void LineDefaultPrice() override;
    void LineTypeFields() override;
    // The recent sales prices of the line's item.
    void ShowLastPrice() override;
    // The credit check, then the base's approval (SalPricing.cpp).
    void AuditDocument() override;

    // The customer row in cdsPublic into the header: key, name, terms,
    // discount, price and discount list, journal memo, due date, balance,
    // contact and currency; the price lists checked once after.
    void ApplyPartner() override;

    // ---- virtual operations sales modules add, in slot order
    virtual void DocTypeChanged(const QString& docType);
    virtual void LineSalespersonChanged(int spID);
    // Header editors of the pricing terms (SalPricing.cpp).
    virtual void SalesOrgChanged(const QString& ogCode);
    virtual void PriceListChanged(int plCode);
    virtual void DiscountListChanged(int discCode);
    // The sales item by id into the current line; a typed item code (the
    // base's item flow over the sales items, documents/entry/DocTradeSide.cpp).
    void AddItemLine(int partID) { AddSideItem(partID); }
    virtual void PartCodeEntered(platform::Variant& value, QString& errorText, bool& error)
    {
        SideItemCodeEntered(value, errorText, error);
    }

    // ---- customer, addresses, sales organisation
    // The customer is the document's partner (the base's partner flow,
    // documents/entry/DocPartner.cpp): the picker (an empty mode keeps the
    // picker's mode), the customer by id and the typed code.
    void PickCustomer(const QString& mode, const QString& searchText) { PickPartner(mode, QString(), searchText); }
    void SelectCustomerByID(int customerID) { SelectPartner(customerID); }
    void CustCodeEntered(platform::Variant& value, QString& errorText, bool& error)
    {
        PartnerCodeEntered(value, errorText, error);
    }
    void ApplyShipToAddress(int addressID);
    void ApplyPayToAddress(int addressID);
    void ApplySalesOffice(const QString& soCode);
    // 0: cleared.
    void ApplySalesperson(int spID);
    void CopySalespersonToLines();
    // The customer's master file and the header contact (kind "C").
    void ShowCustomerMaster() { ShowPartnerMaster(); }
    void ShowContactInfo() { ShowPartnerContact(); }

    // ---- items and lines
    // Multi-select item picker; every chosen item becomes a line (the
    // first in the current row). firstPartCode: the first chosen item's
    // code, empty when nothing was chosen.
    void PickSalesItems(const QString& searchText, const QString& plant, QString& firstPartCode)
    {
        PickSideItems(searchText, plant, firstPartCode);
    }
    void PickLineWarehouse();
    void ClearLineWarehouse();

    // ---- prices, discounts, minimum price, credit (SalPricing.cpp)
    // Reopen cdsPL / cdsDiscList for the header and repair PLCode /
    // DiscCode.
    void CheckPriceLists();
    void CheckDiscountLists();
    // Prices the current line from the header's price and discount list
    // (subtractFirst: the line leaves the totals first).
    void PriceLineFromLists(bool subtractFirst);
    // Reprices every counted line after the pricing terms changed (ask:
    // the question first).
    void RepriceAllLines(bool ask);
    // The default price of a new line by the sales option PriceFor (a step
    // of the line fill, after the customer item source is in cdsPrice).
    void ApplyDefaultPrice();
    // The minimum sales price of the current line (a step of
    // ValidateDocument for 8101, 8105 and 8109): false with the message in
    // ValidationText.
    bool CheckMinimumPrice();

    // A sales option of CDS_InitSalValue (empty without the list).
    static platform::Variant SalOption(const QString& name);

    platform::ClientDataSet cdsSp{QStringLiteral("cdsSp")};               // QX_BMListSP
    platform::ClientDataSet cdsSO{QStringLiteral("cdsSO")};               // QX_BMListSO
    platform::ClientDataSet cdsPL{QStringLiteral("cdsPL")};               // QX_BMListSalPL
    platform::ClientDataSet cdsDiscList{QStringLiteral("cdsDiscList")};   // QX_BMListSalDisc
    platform::ClientDataSet cdsPLIt{QStringLiteral("cdsPLIt")};           // QX_DefPriceListIt
    platform::ClientDataSet cdsPLSubIt{QStringLiteral("cdsPLSubIt")};     // QX_DefPriceListSubIt
    platform::ClientDataSet cdsPLDiscIt{QStringLiteral("cdsPLDiscIt")};   // QX_DefPriceDiscIt
    platform::ClientDataSet cdsPLDiscSubIt{QStringLiteral("cdsPLDiscSubIt")}; // QX_DefPriceDiscSubIt
    platform::ClientDataSet cdsCheck{QStringLiteral("cdsCheck")};         // QX_BMListCustomer
    platform::ClientDataSet cdsTemp{QStringLiteral("cdsTemp")};           // QX_BMListSalSource
    platform::ClientDataSet cdsPrice{QStringLiteral("cdsPrice")};         // QX_BMListSalSource / QX_SALDocInvoiceList

    bool InAudit() const { return m_inAudit; }
    bool PricingChanged() const { return m_pricingChanged; }

protected:
    // The base's defaults, then sales organisation, office, salesperson and
    // price and discount list 1.
    void EntryAfterInsert() override;
    void ItemBeforeDelete();

    // The take-over of a customer's source lines through the two source
    // pickers, for every sales document that takes lines from the
    // customer's documents: the document picker (the customer's documents;
    // titled docTitle, in copy mode or not), then the line picker on the
    // chosen kind's lines (titled lineTitle, or with an empty one the
    // kind's lineTitle followed by "行"; copy mode: Qty and ItTotalFC of
    // every line of the chosen documents; else the kind's open column and
    // amount under its open condition), then take() after its OK. A
    // cancelled document picker changes nothing and answers false; after
    // the line picker (also cancelled) the fees are spread again and the
    // shell actions refreshed. Answers whether the line picker was
    // confirmed.
    bool TakeCustomerSources(TSelRefDocForm& docs, TSelRefItForm& lines, bool copyMode, const QString& docTitle,
                             const QString& lineTitle, const std::function<void()>& take);

    // The save flags of a document whose approval issues goods (cdsEntry's
    // before-apply): the server hooks run on every save; the approving save
    // (state not yet 3, DocStatus "AC") writes the batch and serial
    // out-records (StockMark "D"), any other save none ("-"). Answers
    // whether this save approves.
    bool IssuingSaveFlags();

    // True only while the inherited approval runs: the minimum-price check
    // of ValidateDocument is on.
    bool m_inAudit = false;
    // Price-list and discount-list applicability is rechecked on header
    // changes; both off while a customer is filled in.
    bool m_checkPriceLists = true;
    bool m_checkDiscountLists = true;
    // A price or discount list of the header was replaced: RepriceAllLines
    // acts only while it is set.
    bool m_pricingChanged = false;
    // Set while RepriceAllLines walks the lines: each line goes back into
    // the header sums without the document total, which is computed once
    // after the last line (SalPricing.cpp).
    bool m_repricingAll = false;

    // Dialogs made on first use, freed with the module.
    QPointer<TSelWHForm> m_whPicker;
};
