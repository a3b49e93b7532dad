#pragma once
// TFinGLVoucherCheckMForm ("凭证检查", object type 2050): repairs the
// currency columns of the voucher lines from the begin date on (the rate
// repair of the posting step), then counts the vouchers that match the
// conditions and sums their debits and credits (QX_FinGLVoucherCheckResult
// over the session's #GLVoucherCheckResult).

#include "framework/QXCustomChildForm.h"

#include <QString>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class DateEdit;
class LookupComboBox;
class Memo;
} // namespace platform::ui

class TFinGLVoucherCheckMForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    explicit TFinGLVoucherCheckMForm(QWidget* parent = nullptr);
    ~TFinGLVoucherCheckMForm() override;

    void PrepareModule(bool& canShow) override;
    // The voucher words with "全部" (-1) first, the current period's dates,
    // the result cleared.
    void ShowModule(bool& canShow) override;

    void edPZZPropertiesEditValueChanged();
    void btnRunClick();

    // The condition of the check (on T0210120 joined to T0210100).
    struct Conditions {
        QString begin, end;    // dates as the editors show them
        int numCa = -1;        // -1: every word
        int fromNum = 0, toNum = 0;
        QString maker;
        bool unposted = false;   // include unposted vouchers
    };
    static QString CheckWhere(const Conditions& c);
    // The batch that fills #GLVoucherCheckResult for a condition.
    static QString CheckBatch(const QString& where);

    // ---- controls
    platform::ui::DateEdit* edBegin = nullptr;
    platform::ui::DateEdit* edEnd = nullptr;
    platform::ui::LookupComboBox* edPZZ = nullptr;
    QSpinBox* edB_PZH = nullptr;
    QSpinBox* edE_PZH = nullptr;
    QLineEdit* edZDR = nullptr;
    QCheckBox* ckDug = nullptr;
    QPushButton* btnRun = nullptr;
    platform::ui::Memo* edResult = nullptr;

    std::unique_ptr<platform::ClientDataSet> cdsNumCa;
    std::unique_ptr<platform::ClientDataSet> cdsResult;
    std::unique_ptr<platform::ClientDataSet> cdsPublic;
};
