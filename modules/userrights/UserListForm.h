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

#include "modules/userrights/RightsListForm.h"

#include <QPointer>

class TSmUserMForm;

// The list design and its find, row limit, level and delete are
// TRightsListForm's.
class TSMUserForm : public TRightsListForm {
    Q_OBJECT
public:
    TSMUserForm();
    ~TSMUserForm() override;

    void ShowModule(bool& canShow) override;

    // The buttons after the rows, the current row and the level.
    void UpdateState();
    // Opens the dialog on a new user or the focused one; after OK the list
    // is reloaded on the saved user.
    void EditUser(bool add);
    void DeleteUser();
    void OpenGroups();

    TSmUserMForm* Dialog() const { return m_dialog; }

    // The reserved user's id, compared without case and braces.
    static bool IsReservedUser(const QString& userID);

protected:
    void States() override { UpdateState(); }
    void AddCommand() override { EditUser(true); }
    void EditCommand() override { EditUser(false); }
    void DeleteCommand() override { DeleteUser(); }
    // A double-click opens the focused user whatever "修改" says; the
    // dialog is read-only below level 2.
    void DoubleClicked() override;

private:
    QPointer<TSmUserMForm> m_dialog;
};
