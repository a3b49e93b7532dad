/*
 * Gives the shared rights list the design of the user table and decides what may happen to its
 * focused row. The m_list dataset is the state the methods share: its current row names the user
 * that EditUser opens and DeleteUser removes, and UpdateState derives the buttons from its row
 * count, its position and the level. EditUser hands an id to the dialog, then reloads and looks
 * for the id the dialog saved. DeleteUser passes through its refusals and the question before
 * DeleteFocused removes the row.
 */
#include "modules/userrights/UserListForm.h"
#include "platform/sql/SqlLiteral.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/userrights/UserDialogForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"

#include <QToolButton>
#include <QUuid>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using platform::sql::QuotedLiteral;

constexpr int UserListType = 1001;
constexpr int GroupListType = 1002;
// Kept without braces, because IsReservedUser strips them from the id it is given before
// comparing.
constexpr const char* ReservedUser = "cc2f56e1-f4fd-4389-95b5-b9268d4286b2";

} // namespace

bool TSMUserForm::IsReservedUser(const QString& userID)
{
    QString id = userID.trimmed();
    // Braces come off only as a pair: "{CC2F56E1-...}" has 38 characters and leaves the inner 36,
    // while an id with a single brace stays as it is and does not match. An empty id does not
    // match either.
    if (id.startsWith(u'{') && id.endsWith(u'}'))
        id = id.mid(1, id.size() - 2);
    return id.compare(QLatin1String(ReservedUser), Qt::CaseInsensitive) == 0;
}

namespace {

const TRightsListForm::ListKind UserList{"SMUserForm", "系统用户清单", "用户", "查找用户 - ", "QX_SysUser", "UserID",
                                         "UserName", "RightNUM", UserListType, GroupListType, "SMSG", "权限组维护",
                                         "btnGroups", nullptr, true};

const TRightsListForm::Column UserColumns[] = {{"UserName", "用户名称", 130},
                                               {"UGDesc", "权限组", 120},
                                               {"Lock", "锁定", 50, true, true},
                                               {"Stop", "停用", 50, true, true},
                                               {"Manager", "管理用户", 70, true, true},
                                               {"Remark", "备注", 200},
                                               {"MaxDisc", "限制凭证最大折扣金额", 130},
                                               {"DefVDesc", "默认值", 100, false},
                                               {"UDDesc", "凭证访问控制", 120, false},
                                               {"UDDesc2", "凭证访问控制2", 120, false},
                                               {"RightNUM", "权限码", 80, false},
                                               {"CtrDocTotal", "凭证总金额审核限制", 80, false, true},
                                               {"MaxDocTotal", "限制凭证最大总金额", 120, false},
                                               {"PriceShowLimit", "禁止显示存货价格列", 80, false, true},
                                               {"CostShowLimit", "禁止显示存货成本列", 80, false, true},
                                               {"CtrQty", "凭证数量限制", 80, false, true},
                                               {"CtrPrice", "购销价格限制", 80, false, true},
                                               {"CtrCredit", "客户信用限制", 80, false, true}};

} // namespace

TSMUserForm::TSMUserForm() : TRightsListForm(UserList, UserColumns)
{
    // These are field names from UserColumns with "col" in front, so renaming one of those fields
    // means changing it here too.
    AmountColumns = {QStringLiteral("colMaxDisc"), QStringLiteral("colMaxDocTotal")};
}

TSMUserForm::~TSMUserForm()
{
    // The QPointer reads null if the dialog is already gone, which makes this delete harmless.
    delete m_dialog;
}

void TSMUserForm::ShowModule(bool& canShow)
{
    TChildBrowseForm::ShowModule(canShow);
    UpdateState();
}

void TSMUserForm::DoubleClicked()
{
    ListFormBars::Run(this, [this] { EditUser(false); });
}

void TSMUserForm::UpdateState()
{
    // A closed dataset counts as no rows, which turns all six buttons off. With 3 rows and the
    // cursor on row 1, "btnFirst" is off and "btnLast" is on; "btnPrior" and "btnNext" depend on
    // the count alone.
    const int rows = m_list->Active() ? m_list->RecordCount() : 0;
    const int at = m_list->Active() ? m_list->RecNo() : 0;
    Button("btnFirst")->setEnabled(rows > 1 && at != 1);
    Button("btnLast")->setEnabled(rows > 1 && at != rows);
    Button("btnPrior")->setEnabled(rows > 1);
    Button("btnNext")->setEnabled(rows > 1);
    Button("btnEdit")->setEnabled(rows > 0 && m_level == 1);
    Button("btnDelete")->setEnabled(rows > 0 && m_level == 1);
}

void TSMUserForm::EditUser(bool add)
{
    // Only editing needs a current row; a new user can be added to an empty list.
    if (!add && (!m_list->Active() || m_list->IsEmpty()))
        return;
    if (!m_dialog) {
        m_dialog = new TSmUserMForm(this);
        // Set once, when the dialog is made; later calls reuse it in the same mode.
        m_dialog->SetBrowseMode((m_level == 0 || m_level == 3) && !m_manager);
    }
    // A fresh id matches no row: the dialog starts a new user.
    m_dialog->EditUserID = add ? QUuid::createUuid().toString(QUuid::WithBraces).toUpper()
                               : m_list->FieldByName(QStringLiteral("UserID")).AsString();
    if (m_dialog->exec() != QDialog::Accepted)
        return;
    const QString saved = m_dialog->SavedUserID();
    LoadData(true);
    // Has to follow the reload, since a new user's row is not in the list before it.
    if (!saved.isEmpty())
        m_list->Locate(QStringLiteral("UserID"), Variant(saved));
    UpdateState();
}

void TSMUserForm::OpenGroups()
{
    OpenOther();
}

void TSMUserForm::DeleteUser()
{
    if (!m_list->Active() || m_list->IsEmpty())
        return;
    const QString userID = m_list->FieldByName(QStringLiteral("UserID")).AsString();
    if (IsReservedUser(userID)) {
        QXUtils::ShowWarningInfo(QStringLiteral("此用户为系统保留用户，不可以被删除。"));
        return;
    }
    // The account set's users, not the list's rows: a quick find that
    // leaves one row does not block a delete.
    {
        ClientDataSet others;
        others.SetRemoteServer(QXDllExport::ShellConnection);
        others.SetProviderName(QStringLiteral("QX_SysUser"));
        // One other user is enough to know, hence TOP 1. With users A and B and A focused, B comes
        // back and the delete goes on; with A alone the result is empty and the delete is refused.
        others.SetCommandText(QStringLiteral("TOP 1 WHERE UserID <> ") + QuotedLiteral(userID));
        others.Open();
        if (others.IsEmpty()) {
            QXUtils::ShowWarningInfo(QStringLiteral("不可以删除系统中唯一用户。"));
            return;
        }
    }
    if (QXUtils::AskQuestion(QStringLiteral("是否删除选择记录行？")) != 1)
        return;
    // The text is a prefix: the server's reason for refusing is shown after it.
    DeleteFocused(QStringLiteral("删除用户失败，"));
}
