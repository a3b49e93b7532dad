#pragma once
// The address dialog of a trade document's header ("查阅", " 地址：详情"):
// the ship-to or pay-to address row (QX_DMAddress, by AddressID) with its
// name, street, postcode, district, country, the three telephones (buttons
// "1", "2", "3" switch the telephone box), e-mail and fax. The address's
// place is its district of the district tree, as the partner files keep it.
// The dialog only shows the row: nothing in it is written back.

#include "framework/QXDialogForms.h"

class QLabel;
class QToolButton;
class TQXBitBtn;

namespace platform::ui {
class TextEdit;
} // namespace platform::ui

class TAddressForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TAddressForm(QWidget* parent = nullptr);
    ~TAddressForm() override;

    // The address to show; set before each showing.
    int AddressID = 0;
    bool Loading = false;

    platform::ClientDataSet* cdsAddress = nullptr;
    QLabel* lbTitle = nullptr;
    platform::ui::TextEdit* edDesc = nullptr;
    platform::ui::TextEdit* edAddress = nullptr;
    platform::ui::TextEdit* edPostcode = nullptr;
    platform::ui::TextEdit* edDistrict = nullptr;
    platform::ui::TextEdit* edCountry = nullptr;
    platform::ui::TextEdit* edPhone = nullptr;
    platform::ui::TextEdit* edEMail = nullptr;
    platform::ui::TextEdit* edFax = nullptr;
    QToolButton* btnAdd1 = nullptr;
    QToolButton* btnAdd2 = nullptr;
    QToolButton* btnAdd3 = nullptr;
    TQXBitBtn* btnCancel = nullptr;

    void FormShow();
    // The telephone box shows AddPhone, AddPhone2 or AddPhone3 (n = 1..3)
    // and the pressed button in bold.
    void ShowPhone(int n);
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
};
