#pragma once
// Banks and bank accounts of the finance set-up: the bank list
// TTreasuryBForm (module "F006", object type 2006, QX_DMBank: the bank row
// T0100051 and its address row T0100095 written together), its editor
// TTreasuryMForm, the bank groups TDefBankGroupForm (QX_DMBankGroups,
// T0100050), the bank account list TTreasuryAccountBForm ("F007", 2007,
// QX_DMBankAccount) and its editor TTreasuryAccountMForm. Nothing is
// deleted: the lists disable and enable (BKIsStop, BankAcctFrozen); a bank
// group a bank uses is not deleted. Changing rows needs full right.

#include "modules/bookssetup/SetupListForm.h"

#include <functional>

class QPushButton;
class TDefDistrictForm;

class TDefBankGroupForm : public TSetupCodeDialogForm {
    Q_OBJECT
public:
    explicit TDefBankGroupForm(QWidget* parent = nullptr);
    // "保存": false when refused or failed (message shown).
    bool SaveGroups() { return SaveRows(); }
};

// The common part of the two editors: the row of a key, the saved flag,
// the last key saved, the option to go on adding (the frame is
// TSetupRecordMForm's).
class TBankRecordMForm : public TSetupRecordMForm {
    Q_OBJECT
public:
    void Start(int key) override;
    bool Save();

protected:
    TBankRecordMForm(const QString& provider, const QString& keyField, const char* editTitle, const char* addTitle,
                     const char* option, QWidget* parent);
    bool SaveRecord() override { return Save(); }
    // The list's own parts.
    virtual void Prepare() {}
    virtual void NewRow() = 0;
    // A check's message with the box at fault; empty: all present.
    virtual bool Check() = 0;
    // New keys inside the save's transaction.
    virtual void NewKeys() = 0;

private:
    QString m_keyField;
    QString m_editTitle, m_addTitle;
};

class TTreasuryMForm : public TBankRecordMForm {
    Q_OBJECT
public:
    explicit TTreasuryMForm(QWidget* parent = nullptr);
    // The typed region: the first district node (not of type 13) in level
    // order whose full name begins with text; empty clears the region.
    void RegionEntered(const QString& text);
    // The region tree; RunRegions replaces its modal showing in tests.
    void PickRegion();
    // "1", "2", "3": the phone box edits AddPhone, AddPhone2, AddPhone3.
    void SelectPhone(int n);
    void EditGroups();
    std::function<int(TDefDistrictForm&)> RunRegions;
    std::function<int(TDefBankGroupForm&)> RunGroups;
    platform::ClientDataSet *cdsGroups, *cdsLevel;

protected:
    void Prepare() override;
    void NewRow() override;
    bool Check() override;
    void NewKeys() override;

private:
    void TakeRegion(const platform::ClientDataSet& node);
    QPushButton* m_phones[3] = {};
    TDefDistrictForm* m_regions = nullptr;
    TDefBankGroupForm* m_groups = nullptr;
};

class TTreasuryAccountMForm : public TBankRecordMForm {
    Q_OBJECT
public:
    explicit TTreasuryAccountMForm(QWidget* parent = nullptr);
    platform::ClientDataSet *cdsBanks, *cdsEmployees, *cdsCurrencies;

protected:
    void Prepare() override;
    void NewRow() override;
    bool Check() override;
    void NewKeys() override;
};

class TBankListBForm : public TSetupRecordListBForm<TBankRecordMForm> {
    Q_OBJECT
public:
    bool ToggleStop();

protected:
    TBankListBForm(const QString& objectName, const QString& caption, int objType, const QString& provider,
                   const QString& keyField, std::span<const platform::ui::ColumnSpec> columns, const char* addHint,
                   const char* editHint, const char* stopHint, const char* stopField, const char* stopText,
                   const char* question, const char* title, std::function<TBankRecordMForm*(QWidget*)> makeEditor);
    void Titles() override;
    void States() override;
    bool m_stopHintFollows = false;

private:
    QString m_stopField, m_stopText, m_question, m_title;
};

class TTreasuryBForm : public TBankListBForm {
    Q_OBJECT
public:
    TTreasuryBForm();
};

class TTreasuryAccountBForm : public TBankListBForm {
    Q_OBJECT
public:
    TTreasuryAccountBForm();
};
