#include "modules/userrights/UserListForm.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/core/ErrorText.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/userrights/UserDialogForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using platform::sql::QuotedLiteral;
using platform::MessageOf;

constexpr int UserListType = 1001;
constexpr int GroupListType = 1002;
constexpr const char* ReservedUser = "cc2f56e1-f4fd-4389-95b5-b9268d4286b2";

} // namespace

bool TSMUserForm::IsReservedUser(const QString& userID)
{
    QString id = userID.trimmed();
    if (id.startsWith(u'{') && id.endsWith(u'}'))
        id = id.mid(1, id.size() - 2);
    return id.compare(QLatin1String(ReservedUser), Qt::CaseInsensitive) == 0;
}

TSMUserForm::TSMUserForm()
{
    setObjectName(QStringLiteral("SMUserForm"));
    setWindowTitle(QStringLiteral("系统用户清单"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("tbTools"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    const struct {
        const char* text;
        const char* name;
        void (ClientDataSet::*move)();
    } moves[] = {{"第一条记录", "btnFirst", &ClientDataSet::First},
                 {"上一条记录", "btnPrior", &ClientDataSet::Prior},
                 {"下一条记录", "btnNext", &ClientDataSet::Next},
                 {"最后一条记录", "btnLast", &ClientDataSet::Last}};
    for (const auto& m : moves) {
        QToolButton* b = ListFormBars::AddToolButton(toolbar, tools, QString::fromUtf8(m.text), QLatin1String(m.name));
        const auto move = m.move;
        connect(b, &QToolButton::clicked, this, [this, move] {
            if (m_list->Active())
                (m_list->*move)();
            UpdateState();
        });
    }
    const auto add = [&](const char* text, const char* name, void (TSMUserForm::*action)()) {
        QToolButton* b = ListFormBars::AddToolButton(toolbar, tools, QString::fromUtf8(text), QLatin1String(name));
        if (action)
            connect(b, &QToolButton::clicked, this,
                    [this, action] { ListFormBars::Run(this, [this, action] { (this->*action)(); }); });
        return b;
    };
    connect(add("添加", "btnAdd", nullptr), &QToolButton::clicked, this,
            [this] { ListFormBars::Run(this, [this] { EditUser(true); }); });
    connect(add("修改", "btnEdit", nullptr), &QToolButton::clicked, this,
            [this] { ListFormBars::Run(this, [this] { EditUser(false); }); });
    add("权限组维护", "btnGroups", &TSMUserForm::OpenGroups);
    add("删除", "btnDelete", &TSMUserForm::DeleteUser);
    tools->addStretch(1);
    layout->addWidget(toolbar);

    auto* condition = new QWidget(this);
    auto* line = new QHBoxLayout(condition);
    line->setContentsMargins(4, 2, 4, 2);
    line->addWidget(new QLabel(QStringLiteral("查找用户 - "), condition));
    m_find = new QLineEdit(condition);
    m_find->setObjectName(QStringLiteral("edFind"));
    line->addWidget(m_find, 1);
    m_top = ListFormBars::AddTopBox(condition, line);
    layout->addWidget(condition);
    connect(m_find, &QLineEdit::editingFinished, this,
            [this] { ListFormBars::Run(this, [this] { ApplyFind(m_find->text()); }); });
    connect(m_top, &QSpinBox::editingFinished, this, [this] {
        ListFormBars::Run(this, [this] { ApplyTop(m_top->value()); });
        m_find->setFocus();
    });

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("grdMain"));
    m_list = CreateClientDataSet(QStringLiteral("cdsList"));
    m_list->SetProviderName(QStringLiteral("QX_SysUser"));
    m_list->SetRemoteServer(QXDllExport::ShellConnection);
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvMain"));
    view->SetDataSet(m_list);
    view->SetKeyFieldNames(QStringLiteral("UserID"));
    view->SetEditing(false);
    view->SetRowSelect(true);
    const struct {
        const char* field;
        const char* caption;
        int width;
        bool visible;
        bool check;
    } columns[] = {{"UserName", "用户名称", 130, true, false},
                   {"UGDesc", "权限组", 120, true, false},
                   {"Lock", "锁定", 50, true, true},
                   {"Stop", "停用", 50, true, true},
                   {"Manager", "管理用户", 70, true, true},
                   {"Remark", "备注", 200, true, false},
                   {"MaxDisc", "限制凭证最大折扣金额", 130, true, false},
                   {"DefVDesc", "默认值", 100, false, false},
                   {"UDDesc", "凭证访问控制", 120, false, false},
                   {"UDDesc2", "凭证访问控制2", 120, false, false},
                   {"RightNUM", "权限码", 80, false, false},
                   {"CtrDocTotal", "凭证总金额审核限制", 80, false, true},
                   {"MaxDocTotal", "限制凭证最大总金额", 120, false, false},
                   {"PriceShowLimit", "禁止显示存货价格列", 80, false, true},
                   {"CostShowLimit", "禁止显示存货成本列", 80, false, true},
                   {"CtrQty", "凭证数量限制", 80, false, true},
                   {"CtrPrice", "购销价格限制", 80, false, true},
                   {"CtrCredit", "客户信用限制", 80, false, true}};
    for (const auto& c : columns) {
        platform::ui::GridColumn* column = view->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("col") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
        if (c.check)
            column->SetEditorKind(platform::ui::EditorKind::CheckBox);
    }
    // A double-click opens the focused user whatever "修改" says; the
    // dialog is read-only below level 2.
    connect(view, &QAbstractItemView::doubleClicked, this,
            [this] { ListFormBars::Run(this, [this] { EditUser(false); }); });
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(m_list);

    // A burst of scrolling updates the buttons at its start and 200 ms
    // after its end.
    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setSingleShot(true);
    m_scrollTimer->setInterval(200);
    connect(m_scrollTimer, &QTimer::timeout, this, &TSMUserForm::UpdateState);
    m_list->AfterScroll = [this](ClientDataSet&) {
        if (!m_scrollTimer->isActive())
            UpdateState();
        m_scrollTimer->start();
    };
}

TSMUserForm::~TSMUserForm()
{
    m_list->AfterScroll = nullptr;
    delete m_dialog;
}

QToolButton* TSMUserForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

void TSMUserForm::PrepareModule(bool& canShow)
{
    SetObjType(UserListType);
    ClientDataSet user;
    user.SetRemoteServer(QXDllExport::ShellConnection);
    user.SetProviderName(QStringLiteral("QX_SysUser"));
    user.SetCommandText(QStringLiteral("WHERE UserID = ") + QuotedLiteral(QXDllExport::GetUserID()));
    user.Open();
    m_manager = !user.IsEmpty() && user.FieldByName(QStringLiteral("Manager")).AsBoolean();
    m_level = m_manager ? 1 : AccessLevel();
    SetAccessLevel(m_level);
    const int groupsLevel = QXDllExport::CheckRight(GroupListType);
    Button("btnGroups")->setEnabled(m_manager || (groupsLevel >= 1 && groupsLevel <= 3));
    const bool writes = m_manager || m_level == 1 || m_level == 2;
    Button("btnAdd")->setEnabled(writes);
    Button("btnEdit")->setEnabled(writes);

    TChildBrowseForm::PrepareModule(canShow);
    for (const char* amount : {"colMaxDisc", "colMaxDocTotal"})
        if (auto* column = GridView()->findChild<platform::ui::GridColumn*>(QLatin1String(amount)))
            column->SetDisplayFormat(QXDllExport::FormatByName(QStringLiteral("SYSCUR")));
    SetTitle(QStringLiteral("用户"));
    SetSubTitle(QStringLiteral("清单"));
    m_top->setValue(TopCount);
    WhereText.clear();
    FixedWhereText.clear();
    OrderText = QStringLiteral("RightNUM");
    FixedOrderText.clear();
    LoadData(false);
}

void TSMUserForm::ShowModule(bool& canShow)
{
    TChildBrowseForm::ShowModule(canShow);
    UpdateState();
}

void TSMUserForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    UpdateState();
}

void TSMUserForm::UpdateState()
{
    const int rows = m_list->Active() ? m_list->RecordCount() : 0;
    const int at = m_list->Active() ? m_list->RecNo() : 0;
    Button("btnFirst")->setEnabled(rows > 1 && at != 1);
    Button("btnLast")->setEnabled(rows > 1 && at != rows);
    Button("btnPrior")->setEnabled(rows > 1);
    Button("btnNext")->setEnabled(rows > 1);
    Button("btnEdit")->setEnabled(rows > 0 && m_level == 1);
    Button("btnDelete")->setEnabled(rows > 0 && m_level == 1);
}

void TSMUserForm::ApplyFind(const QString& text)
{
    if (text.isEmpty()) {
        if (WhereText.isEmpty())
            return;
        WhereText.clear();
    } else {
        WhereText = QStringLiteral("UserName Like '") + platform::sql::DoubledQuotes(text) + QStringLiteral("%'");
    }
    LoadData(true);
}

void TSMUserForm::ApplyTop(int count)
{
    TopCount = count;
    LoadData(true);
}

void TSMUserForm::EditUser(bool add)
{
    if (!add && (!m_list->Active() || m_list->IsEmpty()))
        return;
    if (!m_dialog) {
        m_dialog = new TSmUserMForm(this);
        m_dialog->SetBrowseMode((m_level == 0 || m_level == 3) && !m_manager);
    }
    // A fresh id matches no row: the dialog starts a new user.
    m_dialog->EditUserID = add ? QUuid::createUuid().toString(QUuid::WithBraces).toUpper()
                               : m_list->FieldByName(QStringLiteral("UserID")).AsString();
    if (m_dialog->exec() != QDialog::Accepted)
        return;
    const QString saved = m_dialog->SavedUserID();
    LoadData(true);
    if (!saved.isEmpty())
        m_list->Locate(QStringLiteral("UserID"), Variant(saved));
    UpdateState();
}

void TSMUserForm::OpenGroups()
{
    if (m_list->Active() && !m_list->IsEmpty())
        AutoRefresh = false;
    QXDllExport::OpenModule(QStringLiteral("SMSG"), Handle(), QStringLiteral("B"), QString(), Variant());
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
        others.SetCommandText(QStringLiteral("TOP 1 WHERE UserID <> ") + QuotedLiteral(userID));
        others.Open();
        if (others.IsEmpty()) {
            QXUtils::ShowWarningInfo(QStringLiteral("不可以删除系统中唯一用户。"));
            return;
        }
    }
    if (QXUtils::AskQuestion(QStringLiteral("是否删除选择记录行？")) != 1)
        return;
    QXDllExport::BeginWait();
    try {
        QXDllExport::ServerBeginTrans();
        m_list->Delete();
        QXDllExport::ApplyUpdatesChecked(*m_list, false);
        QXDllExport::ServerCommitTrans();
        m_list->MergeChangeLog();
        UpdateState();
        QXDllExport::EndWait(true);
    } catch (const std::exception& e) {
        const QString message = MessageOf(e);
        try {
            QXDllExport::ServerRollbackTrans();
        } catch (const std::exception&) {
            // The delete's failure is the one to show.
        }
        m_list->CancelUpdates();
        QXDllExport::EndWait(true);
        UpdateState();
        QString reason = message;
        while (reason.endsWith(u'。'))
            reason.chop(1);
        QXUtils::ShowWarningInfo(QStringLiteral("删除用户失败，") + reason + QStringLiteral("。"));
    }
}
