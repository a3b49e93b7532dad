#pragma once
// The dialogs of the cheque plug-in, opened from the cheque list:
//   - TFinBuyCheckEForm " 支票购置": buys a book (bank account and
//     currency, type, pattern, first and last number, date, template) or
//     re-enters an unused one; a used book (or a user who may not change
//     books) gets edit mode 2, where only the template is stored.
//   - TFinBuyCheckBForm " 支票购置": the list of bought books with 新增,
//     修改, 删除 and the search box (type texts, dates, bank texts).
//   - TFinUseCheckSForm " 领用支票": takes the typed numbers out of a book
//     with unused numbers.
//   - TDraftBookFindForm "查询": the cheque list's query conditions.
// Each reports a failure in the system's message boxes; nothing half-saved
// stays (DraftBookActions.h).

#include "framework/QXDialogForms.h"

#include <QString>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDateifFrame;

namespace platform::ui {
class CurrencyEdit;
class DateEdit;
class GridView;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

class TFinBuyCheckEForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinBuyCheckEForm(QWidget* parent = nullptr);

    // Set before Prepare: the book (-1 new) and whether books may change.
    int CheckGroupID = -1;
    bool CanChange = true;
    // After OK: a book was saved.
    bool Saved = false;

    // FormShow: the templates, the accounts, the book and the edit mode.
    void Prepare();
    // OK: the template alone (mode 2) or the checks and the save; false
    // when a check or the save failed (the dialog stays).
    bool Confirm();

    platform::ClientDataSet* cdsCheckGroup = nullptr;
    platform::ClientDataSet* cdsAccount = nullptr;
    platform::ClientDataSet* cdsTemplates = nullptr;
    platform::ClientDataSet* cdsTypes = nullptr;
    platform::ui::GridView* grdData = nullptr;
    QLabel* lbAccount = nullptr;
    platform::ui::LookupComboBox* edCheckType = nullptr;
    platform::ui::LookupComboBox* edTemplate = nullptr;
    platform::ui::TextEdit* edFormatNum = nullptr;
    platform::ui::TextEdit* edBeginNum = nullptr;
    platform::ui::TextEdit* edEndNum = nullptr;
    platform::ui::DateEdit* edBuyDate = nullptr;
};

class TFinBuyCheckBForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinBuyCheckBForm(QWidget* parent = nullptr);

    bool CanChange = true;
    bool Changed = false;
    QString WhereText;

    void LoadData();
    void NewBook();
    void EditBook();
    void DeleteBook();
    // The search box: a date, a type text or any other text.
    void Search(const QString& text);
    static QString SearchCondition(const QString& text);

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* grdData = nullptr;
    QLineEdit* edValue = nullptr;
    TFinBuyCheckEForm* BuyDialog = nullptr;

private:
    void RunBuyDialog(int id);
};

class TFinUseCheckSForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinUseCheckSForm(QWidget* parent = nullptr);

    bool CanTake = true;
    // After OK: cheques were taken, and the first new cheque's id.
    bool Taken = false;
    int FirstCheckID = 0;
    int TakenCount = 0;

    void Prepare();
    // A book chosen: its first unused number goes to the number editor.
    void BookChosen();
    bool Confirm();

    platform::ClientDataSet* cdsData = nullptr;      // books with unused numbers
    platform::ClientDataSet* cdsDocCheck = nullptr;  // the entry row
    platform::ui::GridView* grdData = nullptr;
    QLabel* lbFormatNum = nullptr;
    platform::ui::TextEdit* edDocNum = nullptr;
    platform::ui::DateEdit* edDocDate = nullptr;
    platform::ui::DateEdit* edAdvanceDate = nullptr;
    platform::ui::CurrencyEdit* edLimitMoney = nullptr;
    platform::ui::TextEdit* edDeptName = nullptr;
    platform::ui::TextEdit* edUserName = nullptr;
    platform::ui::TextEdit* edAdvancePurpose = nullptr;
    platform::ui::TextEdit* edOffsettingName = nullptr;
};

// TFinUseCheckEForm "支票": one cheque with its use data; 领用, save,
// 审核, 核销, 作废/恢复 and delete, stepping through the list it came from.
class TFinUseCheckEForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinUseCheckEForm(QWidget* parent = nullptr);

    // Set before Prepare: the right level on 2156, the cheque, the list's
    // command text (its navigation).
    int RightLevel = 0;
    int CheckID = 0;
    QString ListCommandText;
    // After closing: something was changed.
    bool Changed = false;

    void Prepare();
    // Shows the cheque CheckID (wait cursor, title, edit mode, buttons).
    void ShowCheque();
    void UpdateButtons();
    // SaveCheckUse with an action: 'S', 'A', 'C' or 'D'; false on failure.
    bool SaveCheckUse(QChar action);
    void Approve();
    void CheckBackCheque();
    void BlankOut();
    void DeleteCheque();
    void TakeOut();
    // Navigation through the list: 0 first, 1 prior, 2 next, 3 last.
    void Move(int where);
    QPushButton* Button(const char* name) const;

    platform::ClientDataSet* cdsData = nullptr;   // the cheque
    platform::ClientDataSet* cdsNav = nullptr;    // the list, at the first move
    QLabel* lbTitle = nullptr;
    TFinUseCheckSForm* TakeOutDialog = nullptr;
};

class TDraftBookFindForm : public TFindDialogForm {
    Q_OBJECT
public:
    explicit TDraftBookFindForm(QWidget* parent = nullptr);

    // The condition from the boxes (throws the date frame's messages).
    QString BuildCondition();
    void SyncDateFrame();

    TDateifFrame* DateFrame = nullptr;
    QCheckBox* ckAllDate = nullptr;
    QCheckBox* ckStatus[4] = {};   // "0", "A", "C", "D"
    QButtonGroup* rgCheckBack = nullptr;   // 0 未核销, 1 已核销, 2 全部
    QCheckBox* ckSum = nullptr;
    QCheckBox* ckTotal = nullptr;
};
