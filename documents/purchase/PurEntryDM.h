#pragma once
// TPurEntryDM: the data module every purchase document derives from
// (orders, receipts, invoices, returns, requests for quotation, credit
// notes, opening receipts), on the trade document base. It adds what they
// share: the defaults of a new header from the user's purchase office and
// plant; the supplier and what follows from it (terms, journal memo, due
// date, open balance, contact, currency), refused while lines exist; the
// buyer, plant and address editors; the purchase item picker and typed
// item codes with the fill of a line from the chosen item (units, supplier
// source, default price); the purchase checks of a save with the maximum
// purchase price of an approval; and the hand-off of an approved document
// to the shell's posting. The expense lines (cdsExpns), their dialog
// (EditDocumentFees) and their spread are the trade base's, on the
// purchase fee side (the purchase tax list, SuppTag, "W" by weight).
//
// The rules that need no dataset are in documents/purchase/PurRules.h.
// Texts typed into look-ups (supplier, item, office and plant codes) enter
// the command texts as quoted literals (EntryData::Quoted); ids as numbers.

#include "documents/entry/DocEntryDM.h"

#include <functional>

#include <QPointer>
#include <QString>

class TSelRefDocForm;
class TSelRefItForm;

class TPurEntryDM : public TDocEntryDM {
public:
    // owner: the entry form (its host) or any other object. The document
    // module names the providers of cdsEntry, cdsItem, cdsNavigation and
    // cdsExpns afterwards.
    TPurEntryDM(QObject* owner, int objType);
    ~TPurEntryDM() override;

    // ---- overrides of the trade document base, in slot order
    // Per line (first failure): zero ItTotalFC, Qty not above 0, negative
    // FreeQty, a required property (PartDefCheck) empty, the maximum
    // purchase price (3301-3303, only while approving), the warehouse
    // rules of the type, the consignment sources of 3304 and 3307. The
    // message goes to ValidationText.
    bool ValidateDocument() override;
    // After a load: contacts, supplier addresses, a draft's SDocBalance.
    void LoadContacts() override;
    // Puts the purchase item in cdsPublic into the current line (a line
    // that is not the first blank row is cleared first) and counts a new
    // line.
    void CountNewLine() override;
    // Hands cdsEntry, cdsItem and cdsExpns to the shell's PostDocument.
    void AutoPost() override;
    // The line fill's steps (TDocEntryDM::FillItemLine): the purchase partner's
    // item rows (cdsPrice), the default price by the purchase option
    // PriceFor, the type's own line fields.
    platform::ClientDataSet* PartnerItemRows() override;
    void LineDefaultPrice() override;
    void LineTypeFields() override;
    // The base's approval with the maximum purchase price checked.
    void AuditDocument() override;
    // The recent purchase prices of the line's item (TPurPriceListForm,
    // kind "PO" at first).
    void ShowLastPrice() override;

    // The supplier row in cdsPublic into the header: key, name, terms,
    // discount, journal memo, due date, balance, contact and currency.
    void ApplyPartner() override;
    // Returns (3304) and credit notes (3307) take the supplier's addresses.
    bool TakesPartnerAddresses() const override { return SupplierAddresses(); }

    // ---- virtual operations purchase modules add, in slot order
    virtual void DocTypeChanged(const QString& docType);
    virtual void ShipToChanged(int addressID);
    virtual void LineBuyerChanged(int buyerID);
    // The purchase item by id into the current line; a typed item code
    // (the base's item flow over the purchase items of the header's plant,
    // documents/entry/DocTradeSide.cpp).
    void ItemChosen(int partID) { AddSideItem(partID); }
    void PartCodeEntered(platform::Variant& value, QString& errorText, bool& error)
    {
        SideItemCodeEntered(value, errorText, error);
    }

    // ---- supplier, addresses, purchase office, buyer, plant
    // The supplier is the document's partner (the base's partner flow,
    // documents/entry/DocPartner.cpp): the picker with an extra condition,
    // the supplier by id and the typed code.
    void PickSupplier(const QString& extraCondition, const QString& searchText)
    {
        PickPartner(QString(), extraCondition, searchText);
    }
    void SupplierChanged(int supplierID) { SelectPartner(supplierID); }
    void SupplierCodeEntered(platform::Variant& value, QString& errorText, bool& error)
    {
        PartnerCodeEntered(value, errorText, error);
    }
    void PayToChanged(int addressID);
    void PurchaseOfficeChanged(const QString& poCode);
    // 0: none.
    void BuyerChanged(int buyerID);
    void ApplyBuyerToLines();
    void PlantChanged(const QString& ftCode);
    void ApplyPlantToLines();
    void ShowSupplierMaster() { ShowPartnerMaster(); }
    void ShowContactInfo() { ShowPartnerContact(); }

    // The cash or bank account of the payment or refund at once
    // (PayAcctID, AcctCode, AcctName), picked or typed
    // (TDocEntryDM::PaymentAccount).
    void TakePayAccount(const platform::ClientDataSet& account) { TakeHeaderAccount(PaymentAccount, account); }
    bool PayAccountEntered(const QString& text, QString& errorText)
    {
        return HeaderAccountEntered(PaymentAccount, text, errorText);
    }

    // ---- items
    // Multi-select purchase item picker; every chosen item becomes a line
    // (the first in the current row). firstPartCode: the first chosen
    // item's code, empty when nothing was chosen.
    void PickItems(const QString& searchText, QString& firstPartCode) { PickSideItems(searchText, QString(), firstPartCode); }

    // ---- source lines (documents/purchase/PurTakeOver.cpp)
    // What a purchase document's take-over does beyond the shared steps.
    struct TakeOverRules {
        // The receipt replaces its lines; the invoice keeps them (blank
        // trailing rows removed) and appends.
        bool append = false;
        // Pick mode: whether a source line's posting accounts become the
        // line's base accounts (BaseCreditAcctID, BaseDebitAcctID from
        // CreditAcctID, DebitAcctID, where the source row has them).
        std::function<bool(const platform::ClientDataSet& source)> takesAccounts;
        // Pick mode: a line from an order (3301) takes its ToCustomer.
        bool orderToCustomer = false;
        // Both modes, after the line's quantities (the credit note's
        // InvoiceRetrunTag); null: nothing.
        std::function<void(platform::ClientDataSet& line)> finishLine;
    };
    // "选择待…" (copyMode false) and "复制" (true): the document picker over
    // the supplier's documents of the header's site ("SupplierID = <id> AND
    // FTCode = <quoted site>"), the line picker on the chosen kind's lines
    // (documents/entry/SourceTakeOver), then TakeSourceLines. Answers
    // whether the line picker was confirmed.
    bool RunSupplierSources(TSelRefDocForm& docs, TSelRefItForm& lines, bool copyMode, const QString& docTitle,
                            const QString& lineTitle, const TakeOverRules& rules);
    // After the line picker's OK with at least one selected row, the rows
    // in grid order become lines (the item's purchase data of the header's
    // site, the source-line copy at the picker's rate choice). Copy mode:
    // no base or order reference, no WaitQty, Qty and OpenQty the source's
    // full Qty, PackQty in whole packs when the item counts them so. Pick
    // mode: WaitQty the open quantity taken (the copy's), the rules'
    // accounts and ToCustomer, and the remark the chosen documents
    // (remark); a kind offering another quantity than OpenQty (an
    // invoice's returnable OReturnQty) gives Qty and OpenQty that
    // quantity, PackQty as in copy mode and no WaitQty. ItTotalFC = Price ×
    // Qty. No selected row: the lines stay.
    void TakeSourceLines(TSelRefItForm& lines, bool copyMode, const QString& remark, const TakeOverRules& rules);
    // A new line at the end for the purchase item of the plant (numbered,
    // filled by ItemChanged), in edit state for the source's values.
    void AppendBuyItemLine(int partID, const QString& plant);
    // The pickers' parent (the host's widget, none without a host), and a
    // line picker made to take the line grid's looks.
    QWidget* PickerParent() const;
    void UseLineLooks(TSelRefItForm& lines) const;

    // The base's unit picker; a unit chosen also converts the named
    // quantities of the line from the old unit to the new one, each only
    // when not 0.
    void ChangeLineUnitConverting(std::initializer_list<const char*> quantities);

    // The approving save's payable values of the invoice and the credit
    // note, in this order: DocPayment and DocPaymentFC as numbers (null 0),
    // AcctPayment := DocPayment, DocBalance := DocTotal − DocPayment (both
    // currencies), each of `zeroed` 0, FixDate := DueDate. The server's
    // approval sets the same with its own authority.
    void FixPaymentForApproval(std::initializer_list<const char*> zeroed);

    // The decimals of a line's prices: its DeciDigit, else the session's.
    static int LinePriceDigits(const platform::ClientDataSet& line);
    // The decimals of a line's packs: the session's without a QtyDecimal
    // column, 0 for whole packs (PackQtyToInt), else its QtyDecimal (the
    // session's where empty).
    static int LinePackDigits(const platform::ClientDataSet& line);

    // A purchase option of CDS_InitPurValue (empty without the list).
    static platform::Variant PurOption(const QString& name);
    bool InAudit() const { return m_inAudit; }

    platform::ClientDataSet cdsRef{QStringLiteral("cdsRef")};
    platform::ClientDataSet cdsBuyer{QStringLiteral("cdsBuyer")};       // QX_BMListBuyer
    platform::ClientDataSet cdsFTAddress{QStringLiteral("cdsFTAddress")}; // QX_BMListFTAddress
    platform::ClientDataSet cdsWH{QStringLiteral("cdsWH")};             // QX_BMListWH
    platform::ClientDataSet cdsPrice{QStringLiteral("cdsPrice")};       // QX_BMListPurSource

protected:
    // The member's providers: QX_PURDoc<name> (header and navigation),
    // <name>It (first opened on "WHERE DocEntry = 1") and <name>Expns.
    void UseProviders(const char* name);
    // The base's defaults, then purchase office, plant, addresses, buyer.
    void EntryAfterInsert() override;
    void ItemBeforeDelete();
    // The maximum purchase price of the current line: false with the
    // message in ValidationText.
    bool CheckMaximumPrice(const QString& lead);
    // Returns (3304) and credit notes (3307) take their addresses from the
    // supplier, the others from the plant.
    bool SupplierAddresses() const { return m_objType == 3304 || m_objType == 3307; }

    // True only while the inherited approval runs.
    bool m_inAudit = false;
};
