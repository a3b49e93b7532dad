#pragma once
// TAccountInitBForm: the cashier's account list on one of two sides
// (ListSide), the rows of QX_TillAccount by account code and currency,
// disabled ones too.
//
// Bank (module "FBJI", object type 2140, "银行账户初始化"; IsBank = 1):
// "添加" and "修改" open the account initialisation (TAccountInitMForm on
// its bank side; editing only while the account has no cashier closing),
// "禁用"/"启用" toggles IsStop, "企业未达账", "银行未达账" and "余额表" open
// FBJY, FBJX and FBJA for the row's account and currency.
//
// Cash (module "FCJI", object type 2150, "现金账户初始化"; IsCash = 1):
// "添加" (full or draft access) and "修改" (full access, the row's start
// period not cashier-closed) open the cash side of the initialisation,
// "禁用"/"启用" toggles IsStop, "流水账初始化" opens the running-ledger
// opening of the row's account (TAccountInitMForm's CashWasteBook side).
//
// The toggle runs in one server transaction (a refused toggle is
// discarded). Command states follow the row through a 200 ms timer: at once
// on the first move and once more after the last.

#include "framework/QXBrowseForm.h"

class QTimer;
class QToolButton;
class TAccountInitMForm;

class TAccountInitBForm : public TChildBrowseForm {
    Q_OBJECT
public:
    enum class ListSide { Bank, Cash };
    explicit TAccountInitBForm(ListSide side);
    ~TAccountInitBForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void AfterLoadData() override;
    void UpdateShellActions() override;

    void UpdateState();
    void AddAccount();
    void EditAccount();
    void ToggleStop();
    void OpenInitRecords();    // bank: "企业未达账": FBJY
    void OpenInitJournals();   // bank: "银行未达账": FBJX
    void OpenAdjustment();     // bank: "余额表": FBJA, as at the day before the start
    void OpenWasteBookInit();  // cash: "流水账初始化"
    // Reopens the list with its command text, back on the remembered key
    // (else the remembered record number, else the last row).
    void ReloadKeepingPosition();

    TAccountInitMForm* InitDialog() const { return m_dialog; }
    TAccountInitMForm* WasteBookDialog() const { return m_wbDialog; }
    // A command button; Arrow: one of the four row moves.
    QToolButton* Button(const char* name) const;
    QWidget* Arrow(const char* name) const;
    int Level() const { return m_level; }
    bool IsBank() const { return m_side == ListSide::Bank; }
    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;
    QTimer* Timer = nullptr;

protected:
    // The dialog of the list's side (wasteBook: the running-ledger opening),
    // owned by the list; each plug-in creates its own named classes.
    virtual TAccountInitMForm* NewDialog(bool wasteBook);

private:
    TAccountInitMForm& Dialog();
    void Move(void (TChildBrowseForm::*move)());
    void RunInit(int editID, bool continuous);
    void OpenCalls(const QList<std::tuple<QString, QString, platform::Variant>>& calls);
    bool CanAdd() const;
    ListSide m_side = ListSide::Bank;
    TAccountInitMForm* m_dialog = nullptr;
    TAccountInitMForm* m_wbDialog = nullptr;
    int m_level = 0;
};
