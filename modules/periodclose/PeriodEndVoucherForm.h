#pragma once
// TPeriodEndVoucherForm: what the two period-end voucher forms share — the
// exchange-rate adjustment (TFinGLAdjustRateMForm, "期末调汇") and the
// profit-and-loss carry-forward (TFinGLCarryForwardMForm, "结转损益"). Each
// names its differences in a Texts record: caption, object type, the
// period box's caption, the voucher split's captions, the preselected
// numbering category, the default summary and the no-start-period hint.
//
// Shared here: the current GL period (read-only year and number, the
// voucher date preset to its PostingTo; without a GL start period the run
// is disabled and lbInfo shown), the numbering categories of vouchers
// (object type 2101), the voucher split check boxes (ckALL against
// ckDiffGain/ckDiffLoss), the voucher field checks in their order (date,
// category, summary, the date's period), the account picker and the typed
// account look-up, the unposted-voucher probe, the in-memory parameter
// record cdsIF, and the module TPeriodCloseDM (made on the first run,
// freed with the form) to which the run is handed.

#include "framework/QXCustomChildForm.h"

#include <QDate>
#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class TPeriodCloseDM;
class TSelAccountingForm;

namespace platform {
class ClientDataSet;
class Variant;
} // namespace platform

namespace platform::ui {
class DateEdit;
class Grid;
class GridColumn;
class GridView;
class LookupComboBox;
} // namespace platform::ui

class TPeriodEndVoucherForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    // The differences of the two forms.
    struct Texts {
        QString caption;              // window caption and title
        int objType = 0;              // object type for rights
        QString periodBox;            // "调汇期间" / "结转期间"
        QString splitBox;             // "产生凭证分类" / "产生分类"
        QString allText, gainText, lossText;   // the three split check boxes
        QString numDesc;              // the preselected category's NumDesc
        QString explanation;          // the default summary
        QString noStartInfo;          // lbInfo
        QString question;             // asked before a run
    };

    TPeriodEndVoucherForm(const Texts& texts, QWidget* parent = nullptr);
    ~TPeriodEndVoucherForm() override;

    // Title and sub-title ("处理"); the numbering categories of vouchers,
    // the first whose NumDesc is the form's preselected.
    void PrepareModule(bool& canShow) override;

    // Voucher split: checking ckALL clears the other two; unchecking it
    // while both are clear checks both. Checking one of the others clears
    // ckALL; clearing it while the other is clear checks ckALL.
    void ckALLClick();
    void ckDiffGainClick();
    void ckDiffLossClick();

    // The run: the form's question, then Run; a refusal or failure is shown
    // in an error box, and the wait cursor ends however the run ends.
    void btnRunClick();

    // ---- shared controls
    QSpinBox* edYear = nullptr;
    QSpinBox* edPeriodNo = nullptr;
    QCheckBox* ckALL = nullptr;
    QCheckBox* ckDiffGain = nullptr;
    QCheckBox* ckDiffLoss = nullptr;
    platform::ui::LookupComboBox* edNumCa = nullptr;
    platform::ui::DateEdit* edDate = nullptr;
    QLineEdit* edExplanation = nullptr;
    QPushButton* btnRun = nullptr;
    QLabel* lbInfo = nullptr;

    // Owned by the form.
    platform::ClientDataSet* cdsNumCa = nullptr;   // QX_BMListNumCa
    platform::ClientDataSet* cdsIF = nullptr;      // the run's parameter record
    platform::ClientDataSet* cdsPublic = nullptr;  // scratch look-ups

    // ---- state of the last show
    int PeriodID = 0;          // GLNowPeriodID; 0 without a GL start period
    QDate PostingTo;

    // The module, made on first use and owned by the form.
    TPeriodCloseDM& Module();

    // The account picker (made on first use, freed with the form) limited
    // by fixedWhere; the picked row (its cdsData) on OK with a row, else
    // null. RunPicker replaces the modal showing in tests.
    platform::ClientDataSet* PickAccount(const QString& fixedWhere);
    std::function<int(TSelAccountingForm& picker)> RunPicker;

    // The first leaf account whose code begins with the typed code (a
    // quoted literal), within condition when not empty; none raises
    // "输入科目代码无效。".
    platform::ClientDataSet& TypedAccount(const QString& code, const QString& condition = QString());

    // Whether a check-item format keeps check-item balances (":Y").
    static bool KeepsItems(const QString& format);
    // The voucher date (null when empty).
    QDate VoucherDate() const;

protected:
    // The form's checks, the parameter record and the hand-over.
    virtual void Run() = 0;

    // A field's text or whole number (empty and 0 for null or missing).
    static QString Text(const platform::ClientDataSet& rows, const char* name);
    static int Int(const platform::ClientDataSet& rows, const char* name);
    // A column of a list grid.
    static platform::ui::GridColumn* AddColumn(platform::ui::GridView& view, const char* field, const QString& caption,
                                               int width, bool readOnly, bool visible = true);

    // The period box shows the current GL period, or the server date's year
    // and period 1 without a start period; false without one.
    bool ShowPeriod();
    // The voucher fields in order: date "必须输入凭证日期。", category
    // "必须输入凭证字。", summary "必须输入凭证摘要。" (each focuses its
    // editor), then the date's period: none "凭证日期所在期间不存在，不能
    // 保存凭证。", not the period shown "凭证日期必须是当前期间！". Raises
    // platform::Error; answers the date's PeriodID.
    int CheckVoucherFields();
    // An unposted voucher of the period exists.
    bool HasUnpostedVoucher(int period);
    // Opens cdsPublic on a provider with a command text.
    platform::ClientDataSet& Public(const QString& provider, const QString& command);

    // cdsIF made empty with the fields of layout in order, one row appended
    // for the caller to fill. The layout names each field with its type:
    // "PeriodID:I Explanation:S128 DocDate:D DueTag:B" (I integer, B
    // boolean, D date, S<n> text of n characters).
    void NewParameterRecord(const QString& layout);
    void SetParam(const char* name, const platform::Variant& value);
    // The shared fields of cdsIF: DocPeriodID, DocDate, NumCa, Explanation,
    // TaxDateTo, ValueDateTo, CaDesc and the split flags.
    void FillVoucherParameters(int docPeriodID);
    // Posts and merges cdsIF and gives the module a copy of it.
    TPeriodCloseDM& HandOver();

    // The screen's work area is under 600 pixels high.
    static bool SmallScreen();
    // The grid made tall enough for rows rows (at least one) and no more.
    static void FitGridRows(platform::ui::Grid& grid, const platform::ui::GridView& view, int rows);

    // The body between the period box and the voucher box (the form's own
    // editors), and the voucher box's grid for the form's check boxes.
    QVBoxLayout* Body() const { return m_body; }
    QGroupBox* VoucherBox() const { return m_voucherBox; }
    // The row of the voucher box after the shared editors.
    int NextVoucherRow() const { return 4; }

    const Texts m_texts;

private:
    QVBoxLayout* m_body = nullptr;
    QGroupBox* m_voucherBox = nullptr;
    TPeriodCloseDM* m_module = nullptr;
    TSelAccountingForm* m_picker = nullptr;
};
