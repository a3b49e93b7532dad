#pragma once
// TItemBillDM: what the bills of items share on the bill entry base, the
// stock bills (TInvEntryDM) and the planning bills (TPartEntryDM): the
// header supplier or customer guarded against change while lines exist
// (one engine for the twins, with their pickers), the validation of the
// lines with the item properties an item marks as required, the hand-over
// of an approved bill to the shell's document posting, and no cancel or
// restore; closing runs only with AllowClose.

#include "documents/entry/BillEntryDM.h"

#include <QList>
#include <QString>

#include <functional>

class TSelPartnerForm;
class TSelSupplierForm;
class TSelCustomerForm;

class TItemBillDM : public TBillEntryDM {
public:
    TItemBillDM(QObject* owner, int objType);
    // Frees the customer and supplier pickers before the base goes.
    ~TItemBillDM() override;

    // The lines from the first: no rows "必须输入单据行！"; per row an empty
    // ItDesc, a zero Qty (negative passes), an empty UMName; then, with
    // CheckItemProperties, the properties PartDefCheck marks as required
    // (character i+1 "1" requires DefProp<i>). The first failure goes to
    // CheckErrorText and answers false; success sets DocTotal to the sum of
    // the lines (SumDocTotal).
    bool Validate() override;
    // Hands the header and the lines to IQXShell::PostDocument (mode 0).
    // Without an installed engine the shell raises DocPosting::NotInstalledText.
    void PostToLedger() override;
    void CancelBill() override {}
    void RestoreBill() override {}
    // The base close, only when AllowClose is set.
    void CloseBill() override;

    // Fills the current line from the looked-up item (cdsPublic's current
    // row): the blank row just after the real lines becomes a new line
    // (CommitNewLine); any other row first leaves the total and is cleared.
    // Then PartID, PartCode, ItDesc, ItemChanged, CalcLineAmounts and the
    // line back into the total.
    virtual void TakeItemIntoLine();
    // Items chosen in a picker, in order: each looked up into cdsPublic by
    // lookUp (one not found is passed over), the first into the current
    // row, the others after the real lines; the cursor returns to the row
    // that was current. firstCode takes the first item's code. The wait,
    // the controls, the line position and LineEventGuard are restored also
    // on failure.
    void TakeItems(const QList<int>& partIDs, const std::function<void(int partID)>& lookUp, QString& firstCode);

    // Header SupplierID, SuppCode and the name (or CustomerID, CustCode and
    // the name) from the looked-up partner row. The name goes into
    // SourceName; with NameInPartnerField into SuppName (CustName) when the
    // header has that field.
    virtual void TakeSupplier();
    virtual void TakeCustomer();
    // The header's partner; refused with an information message while the
    // bill has real lines ("修改供应商需要首先清除<item word>行。").
    virtual void SupplierChanged(int supplierID);
    virtual void CustomerChanged(int customerID);
    // Typed partner codes: equal to the header's code nothing, empty clears
    // the partner, one match is taken, none is refused ("输入供应商代码错误。"),
    // two open the picker with the text.
    virtual void SuppCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    virtual void CustCodeEntered(platform::Variant& value, QString& errorText, bool& error);

    // ---- pickers of partners, made on first use and kept
    // A non-empty mode goes to the picker's SetMode; clearOpen clears its
    // only-open box; a non-empty search text is preset with the partner
    // search condition. OK: the chosen partner through SupplierChanged
    // (CustomerChanged) and code the header's code then; cancel: code empty.
    void PickSupplier(const QString& mode, const QString& searchText, QString& code, bool clearOpen);
    void PickCustomer(const QString& mode, const QString& searchText, QString& code, bool clearOpen);
    TSelSupplierForm* SupplierPicker();
    TSelCustomerForm* CustomerPicker();

    // cdsItem's before-delete: a line the user deletes leaves the total
    // (a line without item has no amount, so the total stays).
    void cdsItemBeforeDelete();

    // The display word of items (CaptionPartName, default "存货").
    QString ItemWord() const;

    // Set by a document whose bills may be closed; no stock issue and no
    // planning bill sets it.
    bool AllowClose = false;
    // Validate checks the required item properties.
    bool CheckItemProperties = true;
    // TakeSupplier / TakeCustomer write the name into the partner's own
    // name field when the header has it.
    bool NameInPartnerField = false;

protected:
    // One engine for the supplier and customer twins.
    struct PartnerSide {
        const char* idField;        // SupplierID / CustomerID
        const char* codeField;      // SuppCode / CustCode
        const char* nameField;      // SuppName / CustName: the row's name
        const char* refusal;        // "修改供应商需要首先清除" + item word + "行。"
        const char* wrongCode;      // "输入供应商代码错误。"
        const char* contactsProvider;
        void (*open)(TItemBillDM& dm, int id);
        void (*find)(TItemBillDM& dm, const QString& text);
        QString (*searchWhere)(const QString& text);
        TSelPartnerForm* (*picker)(TItemBillDM& dm);
        void (*changed)(TItemBillDM& dm, int id);
    };
    static const PartnerSide& SupplierSide();
    static const PartnerSide& CustomerSide();
    void PartnerChanged(const PartnerSide& side, int partnerID);
    void PartnerCodeEntered(const PartnerSide& side, platform::Variant& value, QString& errorText, bool& error);
    void TakePartner(const PartnerSide& side);
    void PickPartner(const PartnerSide& side, const QString& mode, const QString& searchText, QString& code,
                     bool clearOpen);

    TSelSupplierForm* m_supplierPicker = nullptr;
    TSelCustomerForm* m_customerPicker = nullptr;
};
