#pragma once
// TFinSetAcctShowTypeForm ("选项", "凭证录入选项：设置"): the modal dialog in
// which a user sets how vouchers and voucher templates are entered on this
// computer: how a line's account is shown, what a new line carries over
// from the line before, a few automatic steps and the width of the voucher
// edit area. It edits the interface settings CAcctShowType, CFormMinWidth,
// CFormMaxWidth and CAcctEnterOption: shown from the values in memory,
// stored on OK in memory and under the user's settings key (the key that
// cannot be written leaves the values in memory changed). Positions 11-20
// and 29-30 of CAcctEnterOption are always "0"; 24 and 25 have no box
// shown and are written back as they were.

#include "framework/QXDialogForms.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class TQXBitBtn;

class TFinSetAcctShowTypeForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinSetAcctShowTypeForm(QWidget* parent = nullptr);
    ~TFinSetAcctShowTypeForm() override;

    // Shows the values in memory.
    void LoadValues();
    // "确认": checks the widths, stores the four values and closes with OK;
    // a refused width leaves the dialog open and stores nothing.
    void Confirm();

    // The option text of the boxes: ckItemCopy1..10, ten "0", ck1..8, "00".
    QString OptionText() const;

    QRadioButton* rb1 = nullptr;
    QRadioButton* rb2 = nullptr;
    QRadioButton* rb3 = nullptr;
    QRadioButton* rb4 = nullptr;
    std::array<QCheckBox*, 10> ckItemCopy{};
    std::array<QCheckBox*, 8> ck{};
    QLineEdit* edMinWidth = nullptr;
    QLineEdit* edMaxWidth = nullptr;
    TQXBitBtn* btnOK = nullptr;
    TQXBitBtn* btnCancel = nullptr;

private:
    // An empty or "0" field gives fallback; false: refused (message shown).
    static bool ReadWidth(const QString& text, int fallback, int& value);
};
