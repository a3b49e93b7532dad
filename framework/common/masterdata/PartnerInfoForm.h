#pragma once
// The read-only customer and supplier files that documents open for their
// partner: identification, overview, trade terms and balances, contacts,
// up to eight addresses, remark and attachments. One engine
// (TPartnerInfoForm) with the two parameter sets (TPartnerInfoSide);
// TShowCustInfoForm and TShowSuppInfoForm only choose theirs.
//
// Use (a document data module or form, which owns and keeps the dialog):
//   form->CustomerToShow = id;   // SupplierToShow; -1 or a missing id: a new record
//   form->exec();                // the result means nothing
//
// Nothing is written: edits the dialog makes (blanked balances, adjusted
// list codes, appended address rows, a new record) stay in its datasets
// until the next showing reloads them. A new record previews the next id
// and code without taking them (the server's counters stay as they are).
// The web-page button opens only http and https addresses.

#include "framework/QXDialogForms.h"

#include <QUrl>
#include <functional>

class TAccessoriesPage;
class QCheckBox;
class QFrame;
class QLabel;
class QTabWidget;
class TQXBitBtn;
class TQXSpeedButton;

namespace platform::ui {
class CheckBox;
class CustomEdit;
class Grid;
class GridView;
class MaskEdit;
} // namespace platform::ui

struct TPartnerInfoSide {
    bool customer;
    const char* name;           // object name
    const char* caption;
    const char* provider, *linkManProvider, *addressProvider;
    const char* key;            // CustomerID / SupplierID
    const char* code, *fullName, *foreignName, *shortName, *kindField, *statusField, *groupField, *balanceField;
    int objType;                // attachments, numbering, entity class
    const char* webHint;
};

class TPartnerInfoForm : public TEditDialogForm {
    Q_OBJECT
public:
    // The two parameter sets.
    static const TPartnerInfoSide& CustomerSide();
    static const TPartnerInfoSide& SupplierSide();

    TPartnerInfoForm(const TPartnerInfoSide& side, QWidget* parent = nullptr);
    ~TPartnerInfoForm() override;

    const TPartnerInfoSide& Side() const { return m_side; }

    // The partner to show; -1 shows a new record.
    int PartnerToShow = -1;
    bool Loading = false;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsLinkMan = nullptr;
    platform::ClientDataSet* cdsAddress = nullptr;
    platform::ClientDataSet* cdsAccessories = nullptr;
    platform::ClientDataSet* cdsEnterpriseKind = nullptr;
    platform::ClientDataSet* cdsDealInCase = nullptr;
    platform::ClientDataSet* cdsIndustry = nullptr;
    platform::ClientDataSet* cdsGroup = nullptr;        // customer or supplier groups
    platform::ClientDataSet* cdsJobTitle = nullptr;
    platform::ClientDataSet* cdsKind = nullptr;         // cdsCustCase / cdsSuppCase
    platform::ClientDataSet* cdsSexCa = nullptr;
    // Customer only.
    platform::ClientDataSet* cdsPL = nullptr;
    platform::ClientDataSet* cdsDiscList = nullptr;
    platform::ClientDataSet* cdsSP = nullptr;
    platform::ClientDataSet* cdsDC = nullptr;
    platform::ClientDataSet* cdsSA = nullptr;
    // Supplier only.
    platform::ClientDataSet* cdsBuyer = nullptr;

    QTabWidget* pcData = nullptr;
    platform::ui::CheckBox* cbStatus = nullptr;          // "禁用"
    TQXSpeedButton* sbOpenWeb = nullptr;
    platform::ui::GridView* tvLinkMan = nullptr;
    platform::ui::GridView* tvAccessories = nullptr;
    QLabel* lbNoAccessories = nullptr;
    // The attachments page (read only: open and download).
    TAccessoriesPage* accessories = nullptr;
    QLabel* lbGroup[8] = {};
    QFrame* blGroup[8] = {};
    int CurrentAddressLabel = 0;                          // 0 to 7
    platform::ui::MaskEdit* edPhone = nullptr;
    TQXBitBtn* btnPhone[3] = {};
    int CurrentPhone = 1;
    TQXBitBtn* btnClose = nullptr;
    // The record dialog's controls (TPartnerRecordForm); hidden in the
    // read-only file.
    TQXSpeedButton* sbGetCode = nullptr;                  // next to the code
    TQXSpeedButton* sbDistrict = nullptr;                 // next to the city or region
    TQXSpeedButton* sbDealAcct = nullptr;                 // next to the two account codes
    TQXSpeedButton* sbOtherAcct = nullptr;                // RevenueAcctCode / PayAcctCode
    TQXBitBtn* btnDefaultValue = nullptr;                 // "设置为默认地址"
    TQXBitBtn* btnOk = nullptr;                           // "保存"
    QCheckBox* ckSaveToNew = nullptr;

    // The customer's price lists (the condition of its codes), then its
    // discount lists; the discount lists alone.
    void LoadPriceLists();
    void LoadDiscountLists();
    // A click on address label n (0 to 7).
    virtual void AddressLabelClick(int n);
    // Binds the address panel's phone to AddPhone, AddPhone2 or AddPhone3.
    void SelectPhone(int number);
    void sbOpenWebClick();
    // The address the web-page button opens: http or https, a text without
    // a scheme taken as http; an empty URL for anything else.
    static QUrl WebPageUrl(const QString& text);
    // Opens a checked address (the desktop's URL handler; tests replace it).
    static std::function<void(const QUrl&)>& UrlOpener();

    static QString PriceListCondition(const QString& dc, const QString& sa, const QString& so, int plCode);
    static QString DiscountListCondition(int discCode, int plCode, int partnerID, int groupID);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The showing sequence: the partner, its attachments, contacts and
    // addresses, the address labels and the lists.
    virtual void LoadPartner();
    void FillNewRecord();
    // A new address row (temporary key, "定义新的"), posted.
    void AppendAddress();
    void UpdateWebButton();
    // Whether a rule of the dialog is correcting values (no list reloads).
    bool m_adjusting = false;

private:
    void BuildForm();
    void DepartmentChanged();
    platform::ClientDataSet* OwnList(const QString& name, const QString& provider, const QString& command);

    TPartnerInfoSide m_side;
    bool m_discountSwitch = true;
};

class TShowCustInfoForm : public TPartnerInfoForm {
    Q_OBJECT
public:
    explicit TShowCustInfoForm(QWidget* parent = nullptr);
    int& CustomerToShow = PartnerToShow;
};

class TShowSuppInfoForm : public TPartnerInfoForm {
    Q_OBJECT
public:
    explicit TShowSuppInfoForm(QWidget* parent = nullptr);
    int& SupplierToShow = PartnerToShow;
};
