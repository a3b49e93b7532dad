#pragma once
// TSMUserForm (module "SMSU", object type 1001): the list of the account
// set's users, read sorted by the right code behind the row limit and the
// quick find ("UserName Like 'text%'"). A manager counts as level 1; "添加"
// and "修改" need level 1 or 2 (or a manager), changing and deleting level
// 1. The user dialog (TSmUserMForm) is made on first use and reused; it is
// read-only when the level is 0 or 3 and the user is no manager.
//
// Deleting asks "是否删除选择记录行？" first. The reserved user and the only
// user of the account set (counted on the server, so a filtered list does
// not block a delete) are refused here with their messages; the server
// refuses both again in its transaction.

#include "framework/QXBrowseForm.h"

#include <QPointer>

class QLineEdit;
class QSpinBox;
class QTimer;
class QToolButton;
class TSmUserMForm;

class TSMUserForm : public TChildBrowseForm {
    Q_OBJECT
public:
    TSMUserForm();
    ~TSMUserForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void AfterLoadData() override;

    // The buttons after the rows, the current row and the level.
    void UpdateState();
    // The find box: "UserName Like 'text%'"; an empty text clears an
    // existing condition and reloads, and does nothing without one.
    void ApplyFind(const QString& text);
    void ApplyTop(int count);
    // Opens the dialog on a new user or the focused one; after OK the list
    // is reloaded on the saved user.
    void EditUser(bool add);
    void DeleteUser();
    void OpenGroups();

    bool Manager() const { return m_manager; }
    int Level() const { return m_level; }
    platform::ClientDataSet* cdsList() const { return m_list; }
    TSmUserMForm* Dialog() const { return m_dialog; }
    QToolButton* Button(const char* name) const;
    QLineEdit* edFind() const { return m_find; }
    QSpinBox* edTop() const { return m_top; }

    // The reserved user's id, compared without case and braces.
    static bool IsReservedUser(const QString& userID);

private:
    platform::ClientDataSet* m_list = nullptr;
    QLineEdit* m_find = nullptr;
    QSpinBox* m_top = nullptr;
    QTimer* m_scrollTimer = nullptr;
    QPointer<TSmUserMForm> m_dialog;
    bool m_manager = false;
    int m_level = 0;
};
