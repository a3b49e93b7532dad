/*
 * Builds a grid for reading only over cdsData and registers grid, view and dataset with the base
 * form, which does the actual loading. LoadData wraps that load: it drops the old columns, lets
 * the base read the rows, makes new columns from the fields that arrived and puts the stored
 * layout on top. The close button goes through reject(), so the dialog ends as rejected.
 */
#include "framework/ShowBrowseForm.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TShowBrowseForm::TShowBrowseForm(QWidget* parent) : TDocFindForm(parent)
{
    setObjectName(QStringLiteral("ShowBrowseForm"));
    setWindowTitle(QStringLiteral("浏览"));
    m_data = CreateClientDataSet(QStringLiteral("cdsData"));
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("浏览清单"), this);
    m_title->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(m_title);
    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(m_data);
    view->SetEditing(false);
    view->SetRowSelect(true);
    layout->addWidget(grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    m_close->setDefault(true);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_close, &QPushButton::clicked, this, [this] { reject(); });
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(m_data);
}

TShowBrowseForm::~TShowBrowseForm()
{
    m_data->Close();
    if (platform::ui::GridView* view = GridView())
        view->ClearColumns();
}

void TShowBrowseForm::LoadData(bool reload)
{
    platform::ui::GridView* view = GridView();
    view->BeginUpdate();
    // Ends the update on each way out of the function, so a base load that throws does not leave
    // the view locked.
    struct Unlock {
        platform::ui::GridView* view;
        ~Unlock() { view->EndUpdate(); }
    } unlock{view};
    view->ClearColumns();
    TDocFindForm::LoadData(reload);
    // Must follow the load, since the columns come from the fields just read, and precede the
    // layout, which is applied to existing columns.
    view->CreateAllColumns();
    if (IQXShell* shell = QXDllExport::ShellIntf) {
        try {
            shell->RestoreGridLayout(m_data->ProviderName(), QStringLiteral("0"), QStringLiteral("0"), view, true, true);
        } catch (const platform::Error&) {
            // The columns stay one per field.
        }
    }
    Relayout(0);
}
