#pragma once
// TFinGLVoucherPostMForm ("凭证登帐", object type 2051): posts the unposted
// vouchers of the current GL period, all of them or those dated on or
// before a chosen date, through the shared posting step (GLPostRun). The
// period is not chosen: the form shows the current one and stops when it
// changed before the run.

#include "framework/QXCustomChildForm.h"

#include <QDate>
#include <QString>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace platform::ui {
class DateEdit;
}

class TFinGLVoucherPostMForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    explicit TFinGLVoucherPostMForm(QWidget* parent = nullptr);
    ~TFinGLVoucherPostMForm() override;

    void PrepareModule(bool& canShow) override;
    // Reads options 9 and 10, the option row and the current period (year,
    // number, PostingTo into edDate); without a GL start period the run is
    // disabled and lbInfo shown.
    void ShowModule(bool& canShow) override;

    void ckAllClick();
    void ckForDateClick();
    void btnRunClick();

    // ---- controls
    QSpinBox* edYear = nullptr;
    QSpinBox* edPeriodNo = nullptr;
    QRadioButton* ckAll = nullptr;
    QRadioButton* ckForDate = nullptr;
    platform::ui::DateEdit* edDate = nullptr;
    QPushButton* btnRun = nullptr;
    QLabel* lbInfo = nullptr;

    // ---- state of the last show
    int PeriodID = 0;
    QDate PostingTo;
    bool ApprovalFirst = false;   // finance option 9
    bool CashierFirst = false;    // finance option 10
};
