#pragma once
// TTreasuryInitBForm (module "FBJI", object type 2140, "银行账户初始化"):
// the bank accounts of the set (QX_TillAccount, IsBank = 1, by account
// code and currency, disabled ones too). "添加" and "修改" open the account
// initialisation (TTreasuryInitMForm; editing only while the account has
// no cashier closing), "禁用"/"启用" toggles IsStop in one server
// transaction (a refused toggle is discarded), "企业未达账", "银行未达账"
// and "余额表" open FBJY, FBJX and FBJA for the row's account and
// currency (until those land the shell reports the unknown module).
// Command states follow the row through a 200 ms timer: at once on the
// first move and once more after the last.

#include "framework/QXBrowseForm.h"

class QTimer;
class QToolButton;
class TTreasuryInitMForm;

class TTreasuryInitBForm : public TChildBrowseForm {
    Q_OBJECT
public:
    TTreasuryInitBForm();
    ~TTreasuryInitBForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void AfterLoadData() override;
    void UpdateShellActions() override;

    void UpdateState();
    void AddAccount();
    void EditAccount();
    void ToggleStop();
    void OpenInitRecords();    // "企业未达账": FBJY
    void OpenInitJournals();   // "银行未达账": FBJX
    void OpenAdjustment();     // "余额表": FBJA, as at the day before the start
    // Reopens the list with its command text, back on the remembered key
    // (else the remembered record number, else the last row).
    void ReloadKeepingPosition();

    TTreasuryInitMForm* InitDialog() const { return m_dialog; }
    // A command button; Arrow: one of the four row moves.
    QToolButton* Button(const char* name) const;
    QWidget* Arrow(const char* name) const;
    int Level() const { return m_level; }
    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;
    QTimer* Timer = nullptr;

private:
    TTreasuryInitMForm& Dialog();
    void Move(void (TChildBrowseForm::*move)());
    void RunInit(int editID, bool continuous);
    void OpenCalls(const QList<std::tuple<QString, QString, platform::Variant>>& calls);
    TTreasuryInitMForm* m_dialog = nullptr;
    int m_level = 0;
};
