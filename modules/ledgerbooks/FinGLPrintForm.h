#pragma once
// TFinGLPrintForm ("科目选择"): the account-range dialog of the ledgers'
// batch print. It asks for a period range, a level range, a begin and an
// end account and three options, in the one-row record cdsAccounting, and
// closes with OK only after its checks have passed and both periods are
// resolved into the record. GLPrintRange::AskRange (GLPrintRange.h) fills the
// record from the book's proposal, shows the dialog and reads it back.
//
// Periods: the four year and period inputs of the GL query frames
// (glqueryframes::PeriodInputs, periods 1 to 13), not bound to the record; on
// every show they take BeginYear, BeginPeriod, EndYear and EndPeriod of the
// record. Levels: edBeginLevels and edEndLevels are bound to BeginLevels
// and EndLevels; an empty or 0 level becomes 2, and when the end level is
// then below the begin level the other end takes the changed value. The
// spin buttons write the record the same way and follow its changes.
// Accounts: a typed code takes the leaf account with exactly that code
// ("输入会计科目不存在" refuses any other text and keeps the focus in the
// editor); the button's picker (made on first use, freed with the dialog)
// also takes parent accounts; an emptied code clears its side.

#include "framework/QXDialogForms.h"

#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QSpinBox;
class TQXBitBtn;
class TSelAccountingForm;

namespace glqueryframes {
class PeriodInputs;
}
namespace platform {
class ClientDataSet;
class Field;
}
namespace platform::ui {
class ButtonEdit;
class CheckBox;
class MaskEdit;
class TextEdit;
} // namespace platform::ui

class TFinGLPrintForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinGLPrintForm(QWidget* parent = nullptr);
    ~TFinGLPrintForm() override;

    // ---- datasets
    platform::ClientDataSet* cdsAccounting = nullptr;   // the dialog's record (one row, ID 1)
    platform::ClientDataSet* cdsPeriods = nullptr;      // QX_FINPostingPeriods look-ups

    // ---- controls
    QLabel* lbTitle = nullptr;                          // "批量打印：科目范围选择"
    glqueryframes::PeriodInputs* periods = nullptr;          // edBeginYear/sbBeginYear ... edEndPeriod/sbEndPeriod
    platform::ui::MaskEdit* edBeginLevels = nullptr;    // BeginLevels
    QSpinBox* sbBeginLevels = nullptr;
    platform::ui::MaskEdit* edEndLevels = nullptr;      // EndLevels
    QSpinBox* sbEndLevels = nullptr;
    platform::ui::ButtonEdit* edBeginCode = nullptr;    // BeginCode
    platform::ui::TextEdit* edBeginName = nullptr;      // BeginName, read-only
    platform::ui::ButtonEdit* edEndCode = nullptr;      // EndCode
    platform::ui::TextEdit* edEndName = nullptr;        // EndName, read-only
    platform::ui::CheckBox* ckOnlyIsNode = nullptr;     // "仅打印明细科目", OnlyIsNode
    QCheckBox* ck1 = nullptr;                           // "不打印无发生额的科目"
    QCheckBox* ck2 = nullptr;                           // "不打印无发生额且余额为零的科目"
    TQXBitBtn* btnOk = nullptr;                         // "打印预览"
    TQXBitBtn* btnCancel = nullptr;                     // "取消", also Escape

    // The record made with its one row (ID 1, levels 1 to 1, periods 1 to
    // 12) when it is not open yet.
    void OpenRecord();
    // The period inputs and the level spin buttons show the record.
    void ShowRecord();

    // ---- levels: the record's level of a side after its editor (empty or
    // 0 gives 2) or its spin button, then the range kept in order.
    void ValidateLevels(bool begin);
    void SpinLevels(bool begin);

    // ---- accounts
    // A typed code for a side; the refusal's text, empty when taken.
    QString SetAccountCode(bool begin, const QString& code);
    // The button of a side: the picker, parent accounts allowed; true when
    // an account was taken.
    bool PickAccount(bool begin);
    TSelAccountingForm* Picker() const { return m_picker; }
    // Replaces the picker's modal run (tests); returns its dialog result.
    std::function<int(TSelAccountingForm& picker)> RunPicker;

    // ---- OK: the checks in order. The first failure's message and the
    // control to focus (error: the message is an error, else an
    // information); an empty text when every check passed, the periods
    // then resolved into the record and the record posted.
    struct Refusal {
        QString text;
        QWidget* focus = nullptr;
        bool error = false;
    };
    Refusal CheckRange();
    // CheckRange, then the message and focus of a failure, else OK.
    void btnOkClick();
    void ck1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void EditRecord();
    void TakeLevel(bool begin, int value);
    void TakeAccount(bool begin, const platform::ClientDataSet* account);
    void ValidateCode(bool begin, platform::Field& field);

    TSelAccountingForm* m_picker = nullptr;
    bool m_taking = false;   // the form itself writes an account or a level
};
