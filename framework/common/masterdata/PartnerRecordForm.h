#pragma once
// TPartnerRecordForm: the writable customer and supplier file, one engine
// over the read-only file's form (TPartnerInfoForm) with a side record that
// names the partner's fields, messages, required entries and id classes.
// The sales master plug-in's TDefCustomerSMForm and the purchase master's
// supplier dialog only choose their side.
//
// Use (a list form, which owns and keeps the dialog):
//   dialog->ListDataSet = cdsData;        // the saved row is copied into it
//   dialog->AccessLevel = level;          // 1 full, 2 draft, 3 read only, 0 none
//   dialog->SetEditMode(1);               // the opener, at levels 0 and 3
//   dialog->PartnerToShow = id;           // -1: a new partner
//   dialog->exec();                       // Accepted after a save
//
// The rules (docs/modules.md "The customer file"):
// - Contacts: a new one gets a temporary key -(n + 1) and the current
//   address's phone and fax; the first contact, and a renamed main
//   contact, is the partner's main contact (LinkManID, LinkMan); family
//   and given names rebuild the display name (ShowNameAfter).
// - Addresses: eight slots; a titled address posted while the partner has
//   no default becomes the default pay-to and ship-to; "设置为默认地址"
//   moves the default; the default ship-to is copied into the partner's
//   AddressID, Address, Telephone and Fax.
// - Save: required entries in their order, a contact and a titled address,
//   a unique code, then ids (the partner's; the code counter moves only
//   when the proposed code was kept), untitled new addresses dropped,
//   contacts and addresses keyed anew (LinkManID and AddressID follow),
//   new files uploaded, and the four datasets written in one server
//   transaction. A failure rolls back and puts the rows back as they were
//   before the save, so a retry sends everything once again, fresh ids
//   included, and no file twice.

#include "framework/common/masterdata/PartnerInfoForm.h"

#include <QList>
#include <QPair>
#include <functional>

class QDialog;
class TDefDistrictForm;
class TSelAccountingForm;

struct TPartnerRecordSide {
    const TPartnerInfoSide& info;
    const char* listProvider;   // the partners' list provider (name checks)
    const char* noun;           // "客户" / "供应商"
    const char* otherAcct;      // RevenueAcct / PayAcct: the second account's prefix
    // Required entries (field, page: -1 above the pages, 0 overview, 1 trade).
    QList<QPair<const char*, int>> required;
};

class TPartnerRecordForm : public TPartnerInfoForm {
    Q_OBJECT
public:
    // The customer's side (the supplier's follows with its plug-in).
    static const TPartnerRecordSide& CustomerRecord();

    TPartnerRecordForm(const TPartnerRecordSide& side, QWidget* parent = nullptr);
    ~TPartnerRecordForm() override;

    const TPartnerRecordSide& RecordSide() const { return m_record; }

    platform::ClientDataSet* ListDataSet = nullptr;
    int AccessLevel = 1;
    bool Saving = false;
    // Runs the district and account pickers (tests answer them); exec when empty.
    std::function<int(QDialog&)> RunPicker;

    bool ReadOnly() const;

    // The display name after a family (family true) or given name change:
    // the old full name (family + given) at the start of the display name
    // is replaced by the new one, elsewhere in it replaced in place; a
    // display name without the old name becomes the changed name alone.
    static QString ShowNameAfter(const QString& oldFirst, const QString& oldLast, const QString& showName,
                                 const QString& first, const QString& last, bool family);

    // Whether no other partner has the code.
    bool IsCodeUnique();
    // The refusal of a name or short name another partner has ("" when free).
    QString NameRefusal(bool shortName, const QString& text);
    // "产生新的…代码": the next code, not taken.
    void ProposeCode();
    // "保存": false when a check stopped it (the messages of the contact,
    // address and code checks are raised); a server failure is shown and
    // returns false.
    bool Save();
    // "设置为默认地址" for the current address.
    void SetDefaultAddress();
    // The city or region: picked, or typed (a prefix of a district's full name).
    void PickDistrict();
    void TypeDistrict(const QString& text);
    // The receivable/payable account (deal true) or the second account.
    void PickAccount(bool deal);
    void TypeAccount(bool deal, const QString& text);
    // "禁用".
    void SetDisabled(bool disabled);
    // Posts pending contact and address edits.
    void PostDetails();
    void AddressLabelClick(int n) override;
    // A new contact row (the grid's "+"), left in edit.
    void AppendContact();

    TDefDistrictForm* DistrictPicker() const { return m_districts; }
    TSelAccountingForm* AccountPicker() const { return m_accounts; }

protected:
    void LoadPartner() override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HookRows();
    void ContactInserted();
    void ContactBeforePost();
    void NameChanged(bool family);
    void AddressBeforePost();
    void CopyAddress();
    bool HasDefault(int exceptRecNo) const;
    // Address recNo the one default pay-to and ship-to (the cursor on it).
    void MakeDefault(int recNo);
    void TakeDistrict(platform::ClientDataSet& row);
    void TakeAccount(bool deal, const platform::Variant& id, const platform::Variant& code, const platform::Variant& name);
    bool RequiredFilled();
    void EnsureDefaultAddress();
    void CopyToList();
    void EditPartner();
    int Run(QDialog& dialog);
    bool Titled() const;

    const TPartnerRecordSide& m_record;
    TDefDistrictForm* m_districts = nullptr;
    TSelAccountingForm* m_accounts = nullptr;
    QString m_oldFirst, m_oldLast;
};
