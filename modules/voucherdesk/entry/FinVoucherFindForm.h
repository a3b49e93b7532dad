#pragma once
// TFinVoucherFindForm: the GL voucher finder (title " 记账凭证"), the find
// dialog of the voucher data module. It lists the headers of
// QX_FINDocVoucher (at most CFindTopCount rows), keyed by DocEntry; OK hands
// back the chosen voucher's DocEntry (KeyValue) and leaves the list in
// cdsData for the module's navigation.
//
// The list's condition, as the lookup base combines it:
// - fixed: "1=1" and the status choices of the popup panel behind edCheck
//   (approval, review, cashier signature, posting), rebuilt at every load;
// - extra: the search box or the number box, whichever was validated last;
// - the user's filter from the base's filter dialog.
// Every typed text enters as a quoted literal with its quotes doubled.
//
// The dialog is made once by its owner and keeps its choices and
// conditions from one show to the next; only the chosen value is cleared.

#include "modules/voucherdesk/entry/FinFindForm.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace platform::ui {
class GridStyle;
class PopupEdit;
}

class TFinVoucherFindForm : public TFinFindForm {
    Q_OBJECT
public:
    explicit TFinVoucherFindForm(QWidget* parent = nullptr);
    ~TFinVoucherFindForm() override;

    // The status choices; each group's choice is 0 ("未…"), 1 ("已…") or 2
    // ("全部").
    enum Choice { Not = 0, Done = 1, All = 2 };
    struct Choices {
        int approval = All;
        int review = All;
        int cashier = All;
        int posting = Not;
        bool bySerial = false;     // "按序号排序"; else "按凭证字排序"
        bool descending = false;   // "降序排列"
    };

    // "1=1" followed by the conditions of the status choices.
    static QString StatusCondition(const Choices& choices);
    static QString OrderOf(const Choices& choices);
    // The search box's condition: empty for an empty text; the vouchers of
    // the day for a text the system's date reader takes; else the keyword
    // match.
    static QString SearchCondition(const QString& text);
    // The number box's condition: the vouchers whose number is all digits
    // and at least the given number; empty for an empty box.
    static QString NumberCondition(const QString& digits);
    // One to nine characters in field, each an ASCII digit: the guard
    // under which the field may be cast to int (also the GL journal's).
    static QString DigitsOnlyTest(const QString& field);

    void SetChoices(const Choices& choices);

    // Sets the fixed condition and the order from the choices, then loads.
    void LoadData(bool reload) override;
    // The search box's and the number box's validation: the condition into
    // ExtraWhereText and the list loaded again (nothing when the box and
    // the condition are both empty).
    void Search() override;
    void SearchNumber();

    platform::ui::PopupEdit* edCheck = nullptr;
    QWidget* plCheck = nullptr;   // the status choices behind edCheck
    QRadioButton* rbSortSerial = nullptr;
    QRadioButton* rbSortWord = nullptr;
    QCheckBox* ckDescending = nullptr;
    QLineEdit* edNum = nullptr;

private:
    void ChoicesChanged();
    void ShowChoices();
    // Empty RefInfo1/RefInfo2 cells show ObjName/BaseRef.
    void HookFieldTexts();

    Choices m_choices;
    QButtonGroup* m_groups[4] = {};
    bool m_applying = false;
    platform::ui::GridStyle* m_negativeStyle = nullptr;
};
