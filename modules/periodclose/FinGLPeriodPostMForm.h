#pragma once
// TFinGLPeriodPostMForm ("期末结账", object type 2055): closes the current
// GL period (number gaps, unposted vouchers posted by the shared posting
// step, profit and loss, cash journal, year-end backup) or re-opens the
// last closed one. The questions and the checks before the transaction
// are the form's; the transactions are GLCloseRun's (GLCloseRun.h).

#include "framework/QXCustomChildForm.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFinGLPeriodPostMForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    explicit TFinGLPeriodPostMForm(QWidget* parent = nullptr);
    ~TFinGLPeriodPostMForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;

    void ckDugClick();
    void ckReDugClick();
    void btnRunClick();
    void ClosePeriod();
    void ReopenPeriod();

    // ---- controls
    QLineEdit* edYear = nullptr;
    QLineEdit* edPeriodNo = nullptr;
    QRadioButton* ckDug = nullptr;
    QRadioButton* ckReDug = nullptr;
    QCheckBox* ckCheckNum = nullptr;
    QCheckBox* ckRedoc = nullptr;
    QPushButton* btnRun = nullptr;
    QLabel* lbInfo = nullptr;

    // ---- state of the last show
    int GLStartPeriodID = 0;
    int GLNowPeriodID = 0;
    int NowYear = 0, NowNo = 0;
    int PrevPeriodID = 0, PrevYear = 0, PrevNo = 0;

private:
    // The show of ShowModule and after a run: the option row read again
    // (reloadShell: the shell's CDS_SysInitInfo with it), the periods and
    // the controls.
    void ShowPeriods(bool reloadShell);
    void ShowPeriod(int year, int no);
    // Close's checks before its transaction; false: stopped (the message
    // shown, or a declined question).
    bool CloseChecks(const QString& y, const QString& n);
};
