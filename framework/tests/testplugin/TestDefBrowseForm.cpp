/*
 * Builds a grid that fills the form without margins over the dataset cdsData, then hands grid,
 * view and dataset to the browse base class; it creates no column and starts no load itself.
 */
#include "framework/tests/testplugin/TestDefBrowseForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"

#include <QVBoxLayout>

TTestDefBrowseForm::TTestDefBrowseForm()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    layout->addWidget(grid);
    m_data = CreateClientDataSet(QStringLiteral("cdsData"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(m_data);
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(m_data);
}
