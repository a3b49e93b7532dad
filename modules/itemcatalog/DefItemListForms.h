#pragma once
// The small lists items refer to, on the code-table engine
// (TCodeTableForm): manufacturers (TDefManufacturerForm), input and output
// taxes (one tax editor TDefTaxForm, its twins TDefPurTaxForm "J" and
// TDefSalTaxForm "X"), and the item groups with their posting accounts
// (TDefMCaForm). Every save is one server transaction (new ids taken,
// rows sent, commit — or nothing); a row that items or document lines
// name cannot be deleted (the server refuses the delete).

#include "framework/common/masterdata/CodeTableForm.h"

#include <QMap>

class QLineEdit;
class TSelAccountingForm;

class TDefManufacturerForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefManufacturerForm(QWidget* parent = nullptr);
};

// One tax type: "J" input, "X" output.
class TDefTaxForm : public TCodeTableForm {
    Q_OBJECT
public:
    TDefTaxForm(const TCodeTableSpec& spec, const QString& type, QWidget* parent = nullptr);

    // Refuses a row without code or description ("请输入记录的完整数据!",
    // the row focused) before anything is sent.
    void Save() override;
    // The tax account: the picked leaf account, or a typed code (empty
    // clears; false with "输入会计科目不存在" when there is none).
    void PickAccount();
    bool SetAccountCode(const QString& code);
    TSelAccountingForm* AccountPicker();

    const QString TaxType;

protected:
    void RowsOpened() override;

private:
    struct SettingAccount {
        explicit SettingAccount(TDefTaxForm& form);
        ~SettingAccount();
        TDefTaxForm& m_form;
    };
    // The tax row's account fields from an account row (in edit state).
    void TakeAccount(platform::ClientDataSet& account);
    bool m_settingAccount = false;
    int m_rowsBefore = 0;
    TSelAccountingForm* m_picker = nullptr;
};

class TDefPurTaxForm : public TDefTaxForm {
    Q_OBJECT
public:
    explicit TDefPurTaxForm(QWidget* parent = nullptr);
};

class TDefSalTaxForm : public TDefTaxForm {
    Q_OBJECT
public:
    explicit TDefSalTaxForm(QWidget* parent = nullptr);
};

// The item groups, with the eleven posting accounts of the focused group
// beside the grid. A group's account row exists locally from its first
// focus (PartAcctID negative) and reaches the server only when an account
// is chosen in it; a group without accounts is saved with PartAcctID null.
class TDefMCaForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefMCaForm(QWidget* parent = nullptr);

    static const QStringList& Kinds();
    void Save() override;
    // The focused group's account row (made locally when missing).
    void ShowAccounts();
    void PickAccount(const QString& kind);
    bool SetAccountCode(const QString& kind, const QString& code);
    TSelAccountingForm* AccountPicker();

    platform::ClientDataSet* cdsAcct = nullptr;
    QMap<QString, QLineEdit*> AccountCodes;
    QMap<QString, QLineEdit*> AccountNames;

protected:
    void RowsOpened() override;

private:
    void TakeAccount(const QString& kind, const platform::Variant& id, const platform::Variant& code,
                     const platform::Variant& name);
    bool m_busy = false;
    int m_rowsBefore = 0;
    TSelAccountingForm* m_picker = nullptr;
};
