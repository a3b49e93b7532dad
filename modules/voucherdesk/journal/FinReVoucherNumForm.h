#pragma once
// TFinReVoucherNumForm ("设定", " 凭证整理:设定"): the GL journal's dialog
// for renumbering the vouchers of one accounting period. The user gives
// the year (edBeginYear with its spin button sbBeginYear, 1500 to 2500)
// and the period (edBeginPeriod, sbBeginPeriod, 1 to 60), both starting
// at the current GL period, and the order: by the old numbers (rbDocNum,
// the default) or by the voucher dates (rbDocDate). "重排" closes with OK
// only for a period that exists, is not closed in the ledger and is not
// before the current GL period; the chosen period is then in
// PeriodID/Year/PeriodNo.

#include "framework/QXDialogForms.h"

class QLineEdit;
class QRadioButton;
class QSpinBox;
class TQXBitBtn;

namespace platform {
class ClientDataSet;
}

class TFinReVoucherNumForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinReVoucherNumForm(QWidget* parent = nullptr);
    ~TFinReVoucherNumForm() override;

    void FormCreate();
    // "重排": the period checks; accept() when they pass, else a warning.
    void btnOkClick();
    void btnCancelClick();
    // A typed year: empty or "0" is the server date's year; the value is
    // clamped by the spin button and shown again.
    void edBeginYearPropertiesValidate();
    void sbBeginYearPropertiesEditValueChanged();
    // A typed period: empty or "0" is 1; clamped to 1 to 60.
    void edBeginPeriodPropertiesValidate();
    void sbBeginPeriodPropertiesEditValueChanged();

    bool ByNumber() const;
    int PeriodID = 0;
    int Year = 0;
    int PeriodNo = 0;

    QLineEdit* edBeginYear = nullptr;
    QSpinBox* sbBeginYear = nullptr;
    QLineEdit* edBeginPeriod = nullptr;
    QSpinBox* sbBeginPeriod = nullptr;
    QRadioButton* rbDocNum = nullptr;
    QRadioButton* rbDocDate = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    platform::ClientDataSet* cdsPeriods = nullptr;   // QX_FINPostingPeriods
};
