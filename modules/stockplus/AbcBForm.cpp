#include "modules/stockplus/AbcBForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/querykit/QueryBrowseForm.h"
#include "modules/stockplus/StockBrowse.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Decimal;
using platform::ui::SummaryKind;

namespace {

enum class Format { Quantity, Amount, Percent };

const struct {
    const char* field;
    SummaryKind kind;
    Format format;
} Footer[] = {
    {"FTUsable", SummaryKind::Sum, Format::Quantity},   {"FTCurr", SummaryKind::Sum, Format::Quantity},
    {"FTAllocated", SummaryKind::Sum, Format::Quantity}, {"FTInOrder", SummaryKind::Sum, Format::Quantity},
    {"FTPlanQty", SummaryKind::Sum, Format::Quantity},  {"FTUseless", SummaryKind::Sum, Format::Quantity},
    {"FTAvgPrice", SummaryKind::Average, Format::Amount}, {"FTAvgValue", SummaryKind::Sum, Format::Amount},
    {"PlanTotal", SummaryKind::Sum, Format::Amount},    {"PlanCost", SummaryKind::Average, Format::Amount},
    {"ValueRate", SummaryKind::Sum, Format::Percent},
};

} // namespace

TAbcBForm::TAbcBForm()
{
    setObjectName(QStringLiteral("AbcBForm"));
    setWindowTitle(QStringLiteral("库存价值比重分析"));
    SetObjType(FormObjType);
    ShowNo = QStringLiteral("1");   // the data-object number of its columns and layouts
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The tool panel with the detail button, shown when the definition names
    // a detail provider.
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
    condition.panel->setObjectName(QStringLiteral("plNote"));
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

    browse = new stockplus::StockBrowse(this, condition.panel, edValue, [this] { LoadData(true); }, grdData);
    if (auto* row = qobject_cast<QBoxLayout*>(condition.panel->layout()))
        row->insertWidget(row->indexOf(edValue) + 1, browse->edMCName);

    connect(btnShow, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { ShowDetail(); }); });
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnShow->isVisibleTo(this) && btnShow->isEnabled())
            ListFormBars::Run(this, [this] { ShowDetail(); });
    });
    connect(edValue, &QLineEdit::returnPressed, this, [this] { ValueValidated(); });
    connect(edTop, &QSpinBox::editingFinished, this, [this] {
        if (TQueryBrowseForm::TopOf(edTop) != TopCount)
            TopValidated();
    });
}

TAbcBForm::~TAbcBForm() = default;

std::vector<std::optional<Decimal>> TAbcBForm::Shares(const std::vector<Decimal>& values)
{
    Decimal total;
    for (const Decimal& v : values)
        total += v;
    std::vector<std::optional<Decimal>> shares(values.size());
    if (total.IsZero())
        return shares;
    const Decimal hundred = Decimal::FromInteger(100);
    Decimal running;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i + 1 == values.size()) {
            shares[i] = hundred - running;
        } else {
            shares[i] = Decimal::Divide(values[i] * hundred, total, 4);
            running += *shares[i];
        }
    }
    return shares;
}

void TAbcBForm::PrepareModule(bool& canShow)
{
    SetObjType(FormObjType);
    TDefCustomBrowseBForm::PrepareModule(canShow);
    TopCount = 0;
    TQueryBrowseForm::ShowTop(edTop, 0);
    browse->Prepare();
    SetDetailDataSet(cdsData);
}

void TAbcBForm::LoadDefinition()
{
    TDefCustomBrowseBForm::LoadDefinition();
    QXPanel2->setVisible(!SourceProvider.isEmpty());
}

void TAbcBForm::DataLoaded()
{
    TDefCustomBrowseBForm::DataLoaded();
    FillShares();
    AddFooter();
}

void TAbcBForm::FillShares()
{
    platform::Field* rate = cdsData->Active() ? cdsData->FindField(QStringLiteral("ValueRate")) : nullptr;
    const platform::Field* value = cdsData->Active() ? cdsData->FindField(QStringLiteral("FTAvgValue")) : nullptr;
    if (!rate || !value || cdsData->IsEmpty())
        return;
    rate->SetReadOnly(false);
    const int current = cdsData->RecNo();
    cdsData->DisableControls();
    struct Enable {
        ClientDataSet* ds;
        ~Enable() { ds->EnableControls(); }
    } enable{cdsData};
    std::vector<Decimal> values;
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next())
        values.push_back(Decimal::FromVariant(value->Value()));
    const std::vector<std::optional<Decimal>> shares = Shares(values);
    size_t i = 0;
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next(), ++i) {
        cdsData->Edit();
        rate->SetValue(shares[i] ? shares[i]->ToVariant() : platform::Variant::Null());
        cdsData->Post();
    }
    // The shares are the form's, not changes for the server.
    cdsData->MergeChangeLog();
    if (current >= 1)
        cdsData->SetRecNo(current);
    else
        cdsData->First();
}

void TAbcBForm::AddFooter()
{
    for (int c = 0; c < grdData->ColumnCount(); ++c)
        if (grdData->Columns(c)->Summary() != SummaryKind::None)
            return;
    const QString quantity = QXDllExport::SysDecimal.QuantitiesFormat;
    const QString amount = QXDllExport::SysValues.CurFormat;
    for (const auto& f : Footer) {
        platform::ui::GridColumn* column = grdData->ColumnByFieldName(QLatin1String(f.field));
        if (!column)
            continue;
        column->SetSummary(f.kind);
        column->SetSummaryFormat(f.format == Format::Quantity ? quantity
                                 : f.format == Format::Amount ? amount
                                                              : QStringLiteral(",0%;-,0%"));
    }
}

void TAbcBForm::ValueValidated()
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

void TAbcBForm::TopValidated()
{
    ListFormBars::Run(this, [this] {
        TopCount = TQueryBrowseForm::TopOf(edTop);
        TQueryBrowseForm::ShowTop(edTop, TopCount);
        LoadData(true);
    });
}
