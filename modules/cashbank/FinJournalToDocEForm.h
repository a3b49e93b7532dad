#pragma once
// TFinJournalToDocEForm ("选项", " 依据日记账产生凭证：选项"): the modal
// dialog that makes vouchers from the journal lines a list hands over
// (cashbank/JournalToDoc.h): the category, one voucher per line or one
// summarised with its merge options and line order. The journal table is
// the opener's (T0211400, T0211200, T0211300). OK after a successful run.

#include "framework/QXDialogForms.h"
#include "modules/cashbank/JournalToDoc.h"

class QCheckBox;
class QRadioButton;
class QWidget;
class TQXBitBtn;

namespace platform::ui {
class LookupComboBox;
}

class TFinJournalToDocEForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinJournalToDocEForm(QWidget* parent = nullptr);
    ~TFinJournalToDocEForm() override;

    void SetSource(const platform::ClientDataSet& lines, const QString& table);
    cashbank::ToDocOptions Options() const;
    void UpdateOkState();
    // "确认": runs the vouchers and shows the result with its log.
    cashbank::ToDocResult btnOkClick();

    platform::ClientDataSet* cdsSource = nullptr;
    platform::ClientDataSet* cdsNumCa = nullptr;
    platform::ui::LookupComboBox* edNumCa = nullptr;
    QRadioButton* rkSingle = nullptr;
    QRadioButton* rkSum = nullptr;
    QWidget* plSUM = nullptr;
    QCheckBox* ckOption1 = nullptr;
    QCheckBox* ckOption2 = nullptr;
    QCheckBox* ckOption3 = nullptr;
    QCheckBox* ckOption4 = nullptr;
    QCheckBox* ckOption5 = nullptr;
    QCheckBox* ckOption6 = nullptr;
    QCheckBox* ckOption7 = nullptr;
    QRadioButton* rbSort1 = nullptr;
    QRadioButton* rbSort2 = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

private:
    QString m_table;
    bool m_includeAcctCode = false;
};
