#pragma once
// Voucher summary texts (level group 20 of T0110100, QX_FINBaseSummary):
// the maintenance tree and pick list of the summary field. Headings and
// texts are nodes; only a node without children is picked, and the caller
// takes ResultValue (its FullName) and the row's AcctID (0 or less: none).
// Deleting a node deletes its subtree with their T0102031 rows. The node
// dialog adds the related account, typed by code prefix or mnemonic or
// picked from the account picker.

#include "framework/common/levels/DefLevelForm.h"
#include "framework/common/levels/DefLevelMForm.h"

class QLineEdit;
class QToolButton;
class TSelAccountingForm;

class TDefExplanationForm : public TDefLevelForm {
    Q_OBJECT
public:
    explicit TDefExplanationForm(QWidget* parent = nullptr);

    LevelTreeScheme Scheme() const override { return LevelTreeScheme::Summaries(); }

protected:
    void SetTexts() override;
    bool LocateInitial() override { return false; }
    TDefLevelMForm* MakeEditDialog() override;
};

class TDefExplanationMForm : public TDefLevelMForm {
    Q_OBJECT
public:
    explicit TDefExplanationMForm(QWidget* parent = nullptr);

    QLineEdit* edAcctCode = nullptr;
    QLineEdit* edAcctFullName = nullptr;
    QToolButton* btnAcct = nullptr;

    void Prepare() override;
    // A typed text: the first leaf account in code order whose code begins
    // with it or whose mnemonic is it; an empty text clears the account.
    // false (with the warning) when none is found.
    bool SetAccount(const QString& text);
    // Takes the picked account of the picker's current row.
    void PickAccount();
    TSelAccountingForm* AccountPicker();

    static QString AccountLookupText(const QString& text);

protected:
    void FillRow(platform::ClientDataSet& row) override;

private:
    platform::Variant m_acctID = platform::Variant::Null();
    QString m_acctCode;
    QString m_acctFullName;
    TSelAccountingForm* m_picker = nullptr;
};
