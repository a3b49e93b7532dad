#pragma once
// TSmUserMForm ("定义", " 系统使用者：维护"): one user of QX_SysUser on two
// pages, "常规" (name, password, group, manager flag, the two access
// definitions, right code, employee, contact data, remark, locked,
// disabled) and "控制参数" (the document limits and the barred account
// codes). The editors are plain widgets read from and written to the
// record (ReadRecord, WriteRecord).
//
// The password: "修改用户密码" shows TSmNewPasswordForm, sends the typed text
// to the server's GetPassword and keeps the answer (the hash form, empty
// for none) in the record's NewPassword field; the plain text goes nowhere
// else and nothing is stored before "保存". The password box only ever
// shows eight masked spaces.
//
// The save checks the name and group (a beep and the focus), the document
// total limit, the name against the other users, previews the account
// condition (the server composes the stored one), then sends the record in
// one server transaction. On a failure the record stays in the dialog with
// its edits; the warning is "保存用户名称重复！" only when another user holds
// the name (the server's own text otherwise, and always in design mode).

#include "framework/QXDialogForms.h"

#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TDefUDocForm;
class TSelAccountingForm;
class TSelEmployeeForm;

class TSmUserMForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TSmUserMForm(QWidget* parent = nullptr);
    ~TSmUserMForm() override;

    // The user to open (set by the list before each show); no row: a new user.
    QString EditUserID;
    // The UserID of the record after a save (empty before one).
    QString SavedUserID() const { return m_savedID; }

    void SetBrowseMode(bool on);
    bool BrowseMode() const { return m_browse; }
    bool Editable() const { return !m_browse; }

    // Reopens the record of EditUserID (or appends a new one), the
    // look-ups and the editors; page "常规".
    void LoadUser();
    // "保存": true (the dialog accepts) after a save, or in browse mode.
    bool SaveUser();

    // The password round trip: the text as typed goes to GetPassword, the
    // answer into NewPassword. The picker-free half of "修改用户密码".
    void SetNewPassword(const QString& plain);
    void ChangePassword();
    // The employee: a picked or found row of QX_DMEmployee (fields EmpID,
    // EmpCode, EmpName, EmpTitle and the contact fields it has) is copied;
    // the user name becomes the employee's name.
    void ApplyEmployee(platform::ClientDataSet& employee);
    void PickEmployee();
    // A typed code: the first employee whose code starts with it; an empty
    // code clears the employee and the contact data. Throws
    // "未找到指定职员号记录！" when no employee matches.
    void EmployeeCodeEntered(const QString& code);
    // Appends an account code to the barred codes (after a ",").
    void AppendAccountCode(const QString& code);
    void PickAccount();
    // The access definition buttons: which = 1 or 2.
    void EditAccess(int which);
    void NewAccess(int which);
    // The document total switch.
    void SetCtrDocTotal(bool on);

    // The account condition for codes as the server composes it (a preview).
    static QString PreviewAccountingLimit(const QString& caption);

    // The access definition dialog, made on first use.
    TDefUDocForm* AccessDialog();

    platform::ClientDataSet* cdsUser() const { return m_user; }
    platform::ClientDataSet* cdsGroups() const { return m_groups; }
    platform::ClientDataSet* cdsUserDocs() const { return m_docs; }
    platform::ClientDataSet* cdsDefValues() const { return m_defValues; }
    QTabWidget* Pages() const { return m_pages; }
    QLineEdit* Edit(const char* name) const;
    QCheckBox* Check(const char* name) const;
    QComboBox* Combo(const char* name) const;
    QToolButton* Button(const char* name) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildGeneralPage(QWidget* page);
    void BuildControlPage(QWidget* page);
    void OpenLookups();
    void FillCombo(QComboBox* combo, platform::ClientDataSet& list, const char* key, const char* text);
    void ReadRecord();
    void WriteRecord();
    void UpdateEditors();
    void EditRecord();
    bool IsReserved() const;

    platform::ClientDataSet* m_user = nullptr;
    platform::ClientDataSet* m_groups = nullptr;
    platform::ClientDataSet* m_docs = nullptr;
    platform::ClientDataSet* m_defValues = nullptr;
    QTabWidget* m_pages = nullptr;
    QPointer<TDefUDocForm> m_access;
    QPointer<TSelEmployeeForm> m_employees;
    QPointer<TSelAccountingForm> m_accounts;
    QString m_savedID;
    bool m_browse = false;
    bool m_reading = false;
};
