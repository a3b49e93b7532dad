#pragma once
// One contact person of a customer or a supplier as read-only text: name,
// display name, job title, phones, fax, e-mails, whether the person has
// left, and the remark.
//
// Use (a document data module, which owns and keeps the dialog; it opens
// it only for a document whose LinkManID is above 0):
//   form->ContactKind = "C";   // "C" a customer's contact, "S" a supplier's
//   form->ContactID = linkManID;
//   form->exec();
// Another kind reads from the provider of the previous showing (a new
// dialog starts with the suppliers' contacts).

#include "framework/QXDialogForms.h"

class QLabel;
class TQXBitBtn;

class TLinkmanInfoForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TLinkmanInfoForm(QWidget* parent = nullptr);

    int ContactID = 0;
    QString ContactKind;

    platform::ClientDataSet* cdsData = nullptr;
    QLabel* lbFirstName = nullptr;   // family name
    QLabel* lbLastName = nullptr;    // given name
    QLabel* lbShowName = nullptr;
    QLabel* lbJobTitle = nullptr;
    QLabel* lbIsTemp = nullptr;      // "是" / "否"
    QLabel* lbBsPhone = nullptr;     // phone "-" extension
    QLabel* lbFax = nullptr;
    QLabel* lbMobph = nullptr;
    QLabel* lbHmPhone = nullptr;
    QLabel* lbEMail = nullptr;
    QLabel* lbEMail2 = nullptr;
    QLabel* lbRemark = nullptr;
    TQXBitBtn* btnClose = nullptr;

    // Reads the contact and shows its values (done at every showing).
    void LoadContact();

    // "关闭" is the default and the cancel button: every close is OK.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};
