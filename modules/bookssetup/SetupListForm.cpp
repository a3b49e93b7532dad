#include "modules/bookssetup/SetupListForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;

TSetupListBForm::TSetupListBForm(const QString& objectName, const QString& caption, int objType,
                                 const QString& provider, const QString& keyField,
                                 std::span<const platform::ui::ColumnSpec> columns, const std::vector<Command>& commands,
                                 const QString& emptyText)
    : m_objType(objType), m_keyField(keyField)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    SaveLayouts = false;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    ListFormBars::AddArrowButtons(
        toolbar, tools, [this] { First(); }, [this] { Prior(); }, [this] { Next(); }, [this] { Last(); });
    for (const Command& c : commands)
        ListFormBars::AddCommandButton(this, toolbar, tools, QString::fromUtf8(c.text), QLatin1String(c.name),
                                       QString::fromUtf8(c.hint), c.action);
    tools->addStretch(1);
    layout->addWidget(toolbar);
    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("grdData"));

    m_emptyBar = new QLabel(emptyText, grid);
    m_emptyBar->setObjectName(QStringLiteral("plNoData"));
    m_emptyBar->setAlignment(Qt::AlignCenter);
    m_emptyBar->setStyleSheet(QStringLiteral("background: #fff8dc; border: 1px solid #c0c0c0; padding: 8px;"));
    m_emptyBar->hide();

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(provider);
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("grdDataDBTableView1"));
    view->SetDataSet(cdsData);
    view->SetKeyFieldNames(keyField);
    platform::ui::AddColumns(*view, QStringLiteral("grdDataDBTableView1"), columns);
    connect(view, &QAbstractItemView::doubleClicked, this, [this] {
        if (QToolButton* edit = Button("btnEdit"); edit && edit->isEnabled())
            ListFormBars::Run(this, [this] { Button("btnEdit")->click(); });
    });
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(cdsData);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(true);
    Timer->setInterval(200);
    connect(Timer, &QTimer::timeout, this, [this] { UpdateState(); });
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (m_reloading)
            return;
        // The first move refreshes at once; further moves within 200 ms wait.
        if (!Timer->isActive())
            UpdateState();
        Timer->start();
    };
}

TSetupListBForm::~TSetupListBForm()
{
    m_reloading = true;
    cdsData->AfterScroll = nullptr;
}

QToolButton* TSetupListBForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

QWidget* TSetupListBForm::Arrow(const char* name) const
{
    return findChild<QWidget*>(QLatin1String(name));
}

bool TSetupListBForm::HasRows() const
{
    return cdsData->Active() && !cdsData->IsEmpty();
}

bool TSetupListBForm::CanChange() const
{
    return AccessLevel() == 1 || (DraftMayChange && AccessLevel() == 2);
}

Variant TSetupListBForm::FocusedKey() const
{
    return HasRows() ? cdsData->FieldByName(m_keyField).Value() : Variant::Null();
}

void TSetupListBForm::PrepareModule(bool& canShow)
{
    SetObjType(m_objType);
    if (QToolButton* add = Button("btnNew"))
        add->setEnabled(CanChange());
    Titles();
    TopCount = 0;
    WhereText.clear();
    FixedWhereText.clear();
    FixedOrderText.clear();
    TChildBrowseForm::PrepareModule(canShow);
}

void TSetupListBForm::ShowModule(bool& canShow)
{
    if (!cdsData->Active())
        Reload();
    TChildBrowseForm::ShowModule(canShow);
    UpdateState();
}

void TSetupListBForm::Reload(const Variant& key)
{
    const Variant before = FocusedKey();
    m_reloading = true;
    try {
        LoadData(true);
    } catch (...) {
        m_reloading = false;
        throw;
    }
    m_reloading = false;
    if (HasRows() && !(!key.IsEmpty() && cdsData->Locate(m_keyField, key)) && !before.IsEmpty())
        cdsData->Locate(m_keyField, before);
    UpdateEmptyBar();
    UpdateState();
}

void TSetupListBForm::UpdateEmptyBar()
{
    m_emptyBar->setVisible(!HasRows());
    if (m_emptyBar->isVisible())
        m_emptyBar->setGeometry(20, 30, std::max(200, m_emptyBar->parentWidget()->width() - 40), 40);
}

void TSetupListBForm::UpdateState()
{
    Timer->stop();
    const bool has = HasRows();
    const int count = has ? cdsData->RecordCount() : 0;
    const int rec = has ? cdsData->RecNo() : 0;
    Arrow("sbFrist")->setEnabled(count >= 2 && rec != 1);
    Arrow("sbLast")->setEnabled(count >= 2 && rec != count);
    Arrow("sbPrior")->setEnabled(count > 1);
    Arrow("sbNext")->setEnabled(count > 1);
    if (QToolButton* add = Button("btnNew"))
        add->setEnabled(CanChange());
    if (QToolButton* edit = Button("btnEdit"))
        edit->setEnabled(has && CanChange());
    States();
}

bool TSetupListBForm::Toggle(const QString& field, const QString& question,
                             const std::function<void(ClientDataSet&, bool)>& extra)
{
    if (!HasRows() || !CanChange())
        return false;
    if (QXUtils::AskQuestion(question) != 1)
        return false;
    bool begun = false;
    try {
        const bool now = !cdsData->FieldByName(field).AsBoolean();
        cdsData->Edit();
        cdsData->FieldByName(field).SetAsBoolean(now);
        if (extra)
            extra(*cdsData, now);
        cdsData->Post();
        QXDllExport::ServerBeginTrans();
        begun = true;
        QXDllExport::ApplyUpdatesChecked(*cdsData, true);
        QXDllExport::ServerCommitTrans();
        begun = false;
    } catch (const platform::Error& e) {
        if (cdsData->State() == platform::dsEdit)
            cdsData->Cancel();
        cdsData->CancelUpdates();
        if (begun) {
            try {
                QXDllExport::ServerRollbackTrans();
            } catch (const platform::Error&) {
            }
        }
        UpdateState();
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    UpdateState();
    return true;
}
