#include "modules/stockplus/StockDefBrowseForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/querykit/QueryBrowseForm.h"
#include "modules/stockplus/StockBrowse.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

using platform::ui::SummaryKind;
using stockplus::FooterFormat;

TStockDefBrowseForm::TStockDefBrowseForm(const QString& name, const QString& caption, int objType)
{
    setObjectName(name);
    setWindowTitle(caption);
    SetObjType(objType);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QXPanel2 = new QWidget(this);
    QXPanel2->setObjectName(QStringLiteral("QXPanel2"));
    auto* tools = new QHBoxLayout(QXPanel2);
    tools->setContentsMargins(4, 2, 4, 2);
    btnShow = new QToolButton(QXPanel2);
    btnShow->setObjectName(QStringLiteral("btnShow"));
    btnShow->setText(QStringLiteral("查询明细"));
    btnShow->setToolTip(QStringLiteral("查询明细..."));
    tools->addWidget(btnShow);
    tools->addStretch(1);
    QXPanel2->setVisible(false);
    layout->addWidget(QXPanel2);

    const TQueryBrowseForm::ConditionRow condition = TQueryBrowseForm::AddConditionRow(
        this, layout, QStringLiteral("查找条件(&B) - "), QStringLiteral("edValue"), QStringLiteral("edTop"));
    plNote = condition.panel;
    plNote->setObjectName(QStringLiteral("plNote"));
    plNoteLine = qobject_cast<QHBoxLayout*>(plNote->layout());
    edValue = condition.value;
    edTop = condition.top;

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("grdData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("RowID"));
    grdData->SetEditing(false);
    grdData->SetRowSelect(true);
    grdData->SetShowFooter(true);
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);

    browse = new stockplus::StockBrowse(this, plNote, edValue, [this] { LoadData(true); }, grdData);
    if (plNoteLine)
        plNoteLine->insertWidget(plNoteLine->indexOf(edValue) + 1, browse->edMCName);

    connect(edValue, &QLineEdit::returnPressed, this, [this] { ValueValidated(); });
    connect(edTop, &QSpinBox::editingFinished, this, [this] {
        if (TQueryBrowseForm::TopOf(edTop) != TopCount)
            TopValidated();
    });
}

TStockDefBrowseForm::~TStockDefBrowseForm() = default;

void TStockDefBrowseForm::PrepareModule(bool& canShow)
{
    TDefCustomBrowseBForm::PrepareModule(canShow);
    browse->Prepare();
    SetDetailDataSet(cdsData);
}

void TStockDefBrowseForm::ValueValidated()
{
    ListFormBars::Run(this, [this] {
        const QString value = edValue->text();
        if (value.isEmpty() && WhereText.isEmpty())
            return;
        if (value.isEmpty())
            WhereText.clear();
        else
            BuildQuickFind(value, WhereText);
        LoadData(true);
    });
}

void TStockDefBrowseForm::TopValidated()
{
    ListFormBars::Run(this, [this] {
        TopCount = TQueryBrowseForm::TopOf(edTop);
        TQueryBrowseForm::ShowTop(edTop, TopCount);
        LoadData(true);
    });
}

void TStockDefBrowseForm::AddFooter(std::span<const stockplus::FooterItem> items)
{
    for (int c = 0; c < grdData->ColumnCount(); ++c)
        if (grdData->Columns(c)->Summary() != SummaryKind::None)
            return;
    const QString quantity = QXDllExport::SysDecimal.QuantitiesFormat;
    const QString amount = QXDllExport::SysValues.CurFormat;
    grdData->BeginUpdate();
    for (const stockplus::FooterItem& f : items) {
        platform::ui::GridColumn* column = grdData->ColumnByFieldName(QLatin1String(f.field));
        if (!column)
            continue;
        column->SetSummary(f.kind);
        column->SetSummaryFormat(f.format == FooterFormat::Quantity ? quantity
                                 : f.format == FooterFormat::Amount ? amount
                                                                    : QStringLiteral(",0%;-,0%"));
    }
    grdData->EndUpdate();
}

void TStockDefBrowseForm::ShowModule(bool& canShow)
{
    TDefCustomBrowseBForm::ShowModule(canShow);
    PlaceNoDataHint();
}
