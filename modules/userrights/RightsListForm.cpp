/*
 * Builds a browse form from a ListKind and a column table, and leaves button states and commands
 * to the derived class. The constructor creates the toolbar, find row, grid and data set without
 * loading anything. PrepareModule() then works out the user's level, enables the buttons that
 * depend on it and starts the first load. Loading, arrow clicks and scrolling all end in States(),
 * which the derived class uses to refresh its buttons. The find box and the row limit change the
 * query and load again.
 */
#include "modules/userrights/RightsListForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/ErrorText.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;

// The form keeps a reference to kind and reads it long after construction, so kind must outlive
// the form. The columns are read only here.
TRightsListForm::TRightsListForm(const ListKind& kind, std::span<const Column> columns) : m_kind(kind)
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(QString::fromUtf8(kind.caption));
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
        // The method pointer is copied into the click handler because the moves array is gone once
        // the constructor returns.
        const auto move = m.move;
        connect(b, &QToolButton::clicked, this, [this, move] {
            if (m_list->Active())
                (m_list->*move)();
            States();
        });
    }
    // The commands run through member pointers, so a click on "添加" dispatches virtually to the
    // derived class's AddCommand(). That is fine because clicks arrive only after construction.
    const auto command = [&](const char* text, const char* name, void (TRightsListForm::*action)()) {
        QToolButton* b = ListFormBars::AddToolButton(toolbar, tools, QString::fromUtf8(text), QLatin1String(name));
        connect(b, &QToolButton::clicked, this,
                [this, action] { ListFormBars::Run(this, [this, action] { (this->*action)(); }); });
        return b;
    };
    command("添加", "btnAdd", &TRightsListForm::AddCommand);
    command("修改", "btnEdit", &TRightsListForm::EditCommand);
    QToolButton* other = command(kind.otherText, kind.otherName, &TRightsListForm::OpenOther);
    if (kind.otherHint)
        other->setToolTip(QString::fromUtf8(kind.otherHint));
    command("删除", "btnDelete", &TRightsListForm::DeleteCommand);
    tools->addStretch(1);
    layout->addWidget(toolbar);

    auto* condition = new QWidget(this);
    auto* line = new QHBoxLayout(condition);
    line->setContentsMargins(4, 2, 4, 2);
    line->addWidget(new QLabel(QString::fromUtf8(kind.findCaption), condition));
    m_find = new QLineEdit(condition);
    m_find->setObjectName(QStringLiteral("edFind"));
    line->addWidget(m_find, 1);
    m_top = ListFormBars::AddTopBox(condition, line);
    layout->addWidget(condition);
    // editingFinished comes on Enter and also when the box loses focus; ApplyFind() therefore
    // ignores an empty text when no condition is set.
    connect(m_find, &QLineEdit::editingFinished, this,
            [this] { ListFormBars::Run(this, [this] { ApplyFind(m_find->text()); }); });
    connect(m_top, &QSpinBox::editingFinished, this, [this] {
        ListFormBars::Run(this, [this] { ApplyTop(m_top->value()); });
        m_find->setFocus();
    });

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("grdMain"));
    m_list = CreateClientDataSet(QStringLiteral("cdsList"));
    m_list->SetProviderName(QLatin1String(kind.provider));
    m_list->SetRemoteServer(QXDllExport::ShellConnection);
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvMain"));
    view->SetDataSet(m_list);
    view->SetKeyFieldNames(QLatin1String(kind.keyField));
    view->SetEditing(false);
    view->SetRowSelect(true);
    for (const Column& c : columns) {
        platform::ui::GridColumn* column = view->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("col") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
        if (c.format)
            column->SetDisplayFormat(QString::fromUtf8(c.format));
        if (c.check)
            column->SetEditorKind(platform::ui::EditorKind::CheckBox);
    }
    connect(view, &QAbstractItemView::doubleClicked, this, [this] { DoubleClicked(); });
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(m_list);

    m_scrollTimer = new QTimer(this);
    // Each scroll restarts this single-shot timer, so a burst gives one late update: scrolls at 0,
    // 50 and 100 ms call States() at about 300 ms.
    m_scrollTimer->setSingleShot(true);
    m_scrollTimer->setInterval(200);
    connect(m_scrollTimer, &QTimer::timeout, this, [this] { States(); });
    m_list->AfterScroll = [this](ClientDataSet&) {
        // An inactive timer means this scroll opens a new burst; the check must come before
        // start(), which makes the timer active.
        if (m_kind.statesAtScrollStart && !m_scrollTimer->isActive())
            States();
        m_scrollTimer->start();
    };
}

TRightsListForm::~TRightsListForm()
{
    // The derived part is already destroyed here and States() is pure virtual in this class, so a
    // scroll during the rest of the teardown must not reach the handler.
    m_list->AfterScroll = nullptr;
}

QToolButton* TRightsListForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

void TRightsListForm::PrepareModule(bool& canShow)
{
    SetObjType(m_kind.objType);
    ClientDataSet user;
    user.SetRemoteServer(QXDllExport::ShellConnection);
    user.SetProviderName(QStringLiteral("QX_SysUser"));
    user.SetCommandText(QStringLiteral("WHERE UserID = ") + platform::sql::QuotedLiteral(QXDllExport::GetUserID()));
    user.Open();
    // A user without a record counts as no manager.
    m_manager = !user.IsEmpty() && user.FieldByName(QStringLiteral("Manager")).AsBoolean();
    m_level = m_manager ? 1 : AccessLevel();
    SetAccessLevel(m_level);
    const int otherLevel = QXDllExport::CheckRight(m_kind.otherType);
    // Levels 1 to 3 open the other list, while adding and editing here stop at level 2.
    Button(m_kind.otherName)->setEnabled(m_manager || (otherLevel >= 1 && otherLevel <= 3));
    const bool writes = m_manager || m_level == 1 || m_level == 2;
    Button("btnAdd")->setEnabled(writes);
    Button("btnEdit")->setEnabled(writes);

    TChildBrowseForm::PrepareModule(canShow);
    // The names in AmountColumns are matched against object names, so they need the "col" prefix
    // set in the constructor. A name without a column is skipped.
    if (GridView())
        for (const QString& amount : AmountColumns)
            if (auto* column = GridView()->findChild<platform::ui::GridColumn*>(amount))
                column->SetDisplayFormat(QXDllExport::FormatByName(QStringLiteral("SYSCUR")));
    SetTitle(QString::fromUtf8(m_kind.title));
    SetSubTitle(QStringLiteral("清单"));
    // Setting the value from code does not emit editingFinished, so this causes no extra load.
    m_top->setValue(TopCount);
    WhereText.clear();
    FixedWhereText.clear();
    OrderText = QLatin1String(m_kind.orderText);
    FixedOrderText.clear();
    LoadData(false);
}

void TRightsListForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    States();
}

void TRightsListForm::ApplyFind(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        if (WhereText.isEmpty())
            return;
        WhereText.clear();
    } else {
        // Quotes in the text are doubled to keep the literal closed: a'b gives Like 'a''b%', a
        // match on the beginning of the name.
        WhereText = QLatin1String(m_kind.findField) + QStringLiteral(" Like '") + platform::sql::DoubledQuotes(t) +
                    QStringLiteral("%'");
    }
    LoadData(true);
}

void TRightsListForm::ApplyTop(int count)
{
    TopCount = count;
    LoadData(true);
}

void TRightsListForm::OpenOther()
{
    // With rows on screen the automatic refresh is switched off before the other module opens; an
    // empty or closed list leaves the setting as it is.
    if (m_list->Active() && !m_list->IsEmpty())
        AutoRefresh = false;
    QXDllExport::OpenModule(QLatin1String(m_kind.otherModule), Handle(), QStringLiteral("B"), QString(), Variant());
}

// The row is removed locally first, then the change is sent and committed. Only after the commit
// is it merged into the data set, because until then CancelUpdates() must still be able to bring
// the row back.
bool TRightsListForm::DeleteFocused(const QString& failure)
{
    QXDllExport::BeginWait();
    try {
        QXDllExport::ServerTransaction transaction;
        m_list->Delete();
        QXDllExport::ApplyUpdatesChecked(*m_list, false);
        transaction.Commit();
        m_list->MergeChangeLog();
        States();
        QXDllExport::EndWait(true);
        return true;
    } catch (const std::exception& e) {
        // The transaction object has already been destroyed when this handler starts, so the local
        // undo runs after the server transaction has ended.
        const QString message = platform::MessageOf(e);
        m_list->CancelUpdates();
        QXDllExport::EndWait(true);
        States();
        QString reason = message;
        // The reason loses its own full stops because one is added below; otherwise the warning
        // would end in "。。".
        while (reason.endsWith(u'。'))
            reason.chop(1);
        QXUtils::ShowWarningInfo(failure + reason + QStringLiteral("。"));
        return false;
    }
}
