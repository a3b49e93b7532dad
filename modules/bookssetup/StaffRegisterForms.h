#pragma once
// The registers of finance staff: accountants (TFinPurseBearerBForm, module
// "F004", object type 2004, QX_DMPurseBearer over T0211110) and cashiers
// (TTillCashierBForm, "F005", 2005, QX_DMCashier over T0211100), one design
// whose differences are a StaffKind; their editors TFinPurseBearerMForm and
// TTillCashierMForm; the job titles TDefJobTitleForm (QX_BMListProperty,
// PropType "JobTitle").
//
// A register row's key is its employee's EmpID. The editor writes the
// register row and the employee row (code, name, title, office phone,
// extension, e-mail; a new employee with its joining date and state "AC")
// in one server transaction. The staff number is checked against the other
// employees on every save. Nothing is deleted: the duty toggle marks a
// person as left (Frozen, EndDate the server date) or back on duty. The
// voucher's cashier signature reads the cashier register: only an unfrozen
// row of the user's employee signs.

#include "modules/bookssetup/SetupListForm.h"

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class TSelEmployeeForm;

namespace platform::ui {
class CustomEdit;
class GridView;
class LookupComboBox;
} // namespace platform::ui

struct StaffKind {
    const char* provider;
    const char* keyField;
    const char* certField;
    const char* certCaption;
    const char* remarkField;
    int objType;
    const char* listCaption;
    const char* listTitle;
    const char* addHint;
    const char* editHint;
    const char* dutyHint;
    const char* question;   // after "确定" + the button's caption
    const char* editTitle;
    const char* addTitle;
    const char* option;
    bool hintOnActivate;

    static const StaffKind& Accountants();
    static const StaffKind& Cashiers();
};

class TDefJobTitleForm : public TSetupCodeDialogForm {
    Q_OBJECT
public:
    explicit TDefJobTitleForm(QWidget* parent = nullptr);
    // "保存": false when it failed (message shown); the focused title's
    // PropValue becomes the result.
    bool SaveTitles() { return SaveRows(); }
};

// The editor of one person (the frame is TSetupRecordMForm's).
class TStaffRegisterMForm : public TSetupRecordMForm {
    Q_OBJECT
public:
    // Opens the row of key (0 or unknown: a new one).
    void Start(int key) override;
    // A typed staff number, checked when the box is left.
    void StaffCodeEntered(const QString& text);
    // The employee of the current row of rows (the pick list's choice).
    void TakeEmployee(const platform::ClientDataSet& employee);
    // The staff number's pick button: the chosen employee's row, read
    // whole from the employee master.
    void PickEmployee();
    std::function<int(TSelEmployeeForm&)> RunPicker;
    // "产生新职员编号".
    void NewStaffCode();
    // "保存": false when refused or failed (message shown).
    bool Save();

    const StaffKind& Kind() const { return m_kind; }
    QPushButton* NewCodeButton() const { return m_newCode; }
    platform::ClientDataSet *cdsEmployee, *cdsTitles;
    // Test hook: runs the job title editor in place of its modal showing.
    std::function<int(TDefJobTitleForm&)> RunTitles;
    void EditTitles();

protected:
    TStaffRegisterMForm(const StaffKind& kind, QWidget* parent);
    bool SaveRecord() override { return Save(); }

private:
    void Reload(int key);

    const StaffKind& m_kind;
    QPushButton* m_newCode = nullptr;
    TDefJobTitleForm* m_titleEditor = nullptr;
    TSelEmployeeForm* m_picker = nullptr;
};

class TFinPurseBearerMForm : public TStaffRegisterMForm {
    Q_OBJECT
public:
    explicit TFinPurseBearerMForm(QWidget* parent = nullptr);
};

class TTillCashierMForm : public TStaffRegisterMForm {
    Q_OBJECT
public:
    explicit TTillCashierMForm(QWidget* parent = nullptr);
};

class TStaffRegisterBForm : public TSetupRecordListBForm<TStaffRegisterMForm> {
    Q_OBJECT
public:
    // The duty toggle ("离岗" / "在岗").
    bool ToggleDuty();
    TStaffRegisterMForm* Editor() const { return CurrentEditor(); }
    // The shell's attachments command: the focused person's attachments
    // (the kind's object type, the register key).
    void Accessories() override;
    // "BillAccessories" enabled while the list has rows.
    void UpdateShellActions() override;

protected:
    TStaffRegisterBForm(const StaffKind& kind, std::function<TStaffRegisterMForm*(QWidget*)> makeEditor);
    void Titles() override;
    void States() override;

private:
    const StaffKind& m_kind;
};

class TFinPurseBearerBForm : public TStaffRegisterBForm {
    Q_OBJECT
public:
    TFinPurseBearerBForm();
};

class TTillCashierBForm : public TStaffRegisterBForm {
    Q_OBJECT
public:
    TTillCashierBForm();
};
