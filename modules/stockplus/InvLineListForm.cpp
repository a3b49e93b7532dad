/*
 * Builds the window that the stock movement lists share and turns its controls into a query. A
 * Kind supplies the names, provider, columns and search terms, and derived forms add their part
 * through LineCondition and NoDataText. The constructor creates the widgets and the dataset,
 * PrepareModule adds the date range and makes the first load, and only from then on does LoadData
 * do anything. Each load rebuilds FixedWhereText from the controls, hands over to TQueryBrowseForm
 * and ends in UpdateState.
 */
#include "modules/stockplus/InvLineListForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/querykit/QueryTexts.h"
#include "modules/stockkit/StockBrowse.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

using platform::ClientDataSet;
using platform::ui::SummaryKind;

namespace {
// Quantities show up to six decimals and amounts at least two: 1234.5 appears as 1,234.5 and as
// 1,234.50.
const QString QuantityFormat = QStringLiteral(",0.######;-,0.######");
const QString AmountFormat = QStringLiteral(",0.00####;-,0.00####");
} // namespace

TInvLineListForm::TInvLineListForm(const Kind& kind) : m_kind(kind)
{
    setObjectName(QLatin1String(kind.name));
    setWindowTitle(QString::fromUtf8(kind.caption));
    SetObjType(kind.objType);
    RedObjTypes = {3307, 3304, 2203, 8107, 8104, 2303};
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The lambda reads cdsData at the click, which is why it can be set up before the dataset
    // exists.
    btnShow = AddBrowseToolbar(layout, QString::fromUtf8(kind.showCaption), [this] { OpenDocumentOf(cdsData); });
    btnShow->setText(QString::fromUtf8(kind.showCaption));
    const ConditionRow condition = AddConditionRow(this, layout, QString::fromUtf8(kind.valueLabel),
                                                   QStringLiteral("edValue"), QStringLiteral("edTop"));
    // PrepareModule and derived forms find the panel by this name.
    condition.panel->setObjectName(QStringLiteral("plNote"));
    edValue = condition.value;
    edTop = condition.top;
    // The box is created even when hidden, because the stock button is placed next to it further
    // down.
    edTop->setVisible(kind.withTop);

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("grdData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QLatin1String(kind.provider));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("RowID"));
    grdData->SetDataRowHeight(18);
    grdData->SetEditing(false);
    grdData->SetRowSelect(true);
    platform::ui::AddColumns(*grdData, QStringLiteral("grdData"), kind.columns);
    // Lists may lack some of these columns, so each one is looked up and skipped when absent; the
    // same holds for the two loops below.
    for (int p = 0; p < 10; ++p)
        if (auto* c = grdData->ColumnByFieldName(QStringLiteral("DefProp%1").arg(p)))
            c->SetCaption(QStringLiteral("存货属性%1").arg(p));
    for (const char* f : {"InPackQty", "InQty", "OutPackQty", "OutQty"})
        if (auto* c = grdData->ColumnByFieldName(QLatin1String(f))) {
            c->SetDisplayFormat(QuantityFormat);
            c->SetSummary(SummaryKind::Sum);
            c->SetSummaryFormat(QuantityFormat);
        }
    for (const char* f : {"InPrice", "InTotal", "OutPrice", "OutTotal"})
        if (auto* c = grdData->ColumnByFieldName(QLatin1String(f))) {
            c->SetDisplayFormat(AmountFormat);
            // Adding up unit prices has no meaning, so the footer averages them, while amounts are
            // summed.
            const bool price = QLatin1String(f).endsWith(QLatin1String("Price"));
            c->SetSummary(price ? SummaryKind::Average : SummaryKind::Sum);
            c->SetSummaryFormat(price ? QStringLiteral("#.00") : AmountFormat);
        }
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);

    auto* row = qobject_cast<QBoxLayout*>(condition.panel->layout());
    browse = new stockkit::StockBrowse(this, condition.panel, edValue, [this] { LoadData(true); }, grdData);
    // Positions are asked from the layout at each insertion, because the class box inserted here
    // shifts what follows it.
    row->insertWidget(row->indexOf(edValue) + 1, browse->edMCName);
    browse->AddStockButton(row, row->indexOf(edTop) + 1, cdsData);

    QXPanel1 = new QWidget(this);
    QXPanel1->setObjectName(QStringLiteral("QXPanel1"));
    bottomLine = new QHBoxLayout(QXPanel1);
    bottomLine->setContentsMargins(8, 2, 8, 2);
    ckRed = new QCheckBox(QStringLiteral("红字单据用红色显示"), QXPanel1);
    ckRed->setObjectName(QStringLiteral("ckRed"));
    ckRed->setChecked(true);
    bottomLine->addWidget(ckRed);
    bottomLine->addStretch(1);
    layout->addWidget(QXPanel1);
    // The panel exists for every kind, so code that uses it or bottomLine finds valid pointers;
    // the journal merely hides it.
    QXPanel1->setVisible(kind.lineList);
    if (kind.lineList)
        AttachRedRows(grdData, cdsData, ckRed);

    // A load moves the cursor too; those moves are ignored so that only scrolling outside a load
    // is followed up.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!Loading())
            DataScrolled();
    };
    connect(edValue, &QLineEdit::returnPressed, this, [this] { ValueValidated(); });
    // The row limit reloads with its value; Enter moves on to the value box.
    connect(edTop, &QSpinBox::editingFinished, this, [this] {
        // editingFinished comes on Enter and on loss of focus; the box still has the focus only in
        // the first case. This is read before the reload, which might move the focus.
        const bool enter = edTop->hasFocus();
        // Without this test merely leaving the box would query the server again.
        if (TopOf(edTop) != TopCount)
            ListFormBars::Run(this, [this] { ApplyTopBox(edTop); });
        if (enter)
            edValue->setFocus();
    });
}

TInvLineListForm::~TInvLineListForm() = default;

// The range is half open: an end day of the 31st becomes "< the 1st of the next month", so entries
// with a time on the last day are included. Both dates must be valid.
QString TInvLineListForm::DateCondition(const QString& field, const QDate& begin, const QDate& end)
{
    return field + QStringLiteral(" >= '") + begin.toString(Qt::ISODate) + QStringLiteral("' AND ") + field +
           QStringLiteral(" < '") + end.addDays(1).toString(Qt::ISODate) + u'\'';
}

void TInvLineListForm::PrepareModule(bool& canShow)
{
    TQueryBrowseForm::PrepareModule(canShow);
    browse->Prepare();
    SetFormKind(3);
    SetSubTitle(QStringLiteral("查询"));
    // The frame is built once; preparing the form again keeps the dates the user has chosen.
    if (!DateFrame) {
        auto* note = qobject_cast<QBoxLayout*>(findChild<QWidget*>(QStringLiteral("plNote"))->layout());
        DateFrame = new TDateifFrame(findChild<QWidget*>(QStringLiteral("plNote")));
        DateFrame->setObjectName(QStringLiteral("DateifFrame"));
        DateFrame->SetStyle(GetWriteStyle(), false);
        // The journal connects before the presets and so loads the current
        // month as soon as it is prepared; the line lists afterwards.
        if (!m_kind.lineList)
            DateFrame->OnRefresh = [this](bool reload) { LoadData(reload); };
        DateFrame->Init(QStringLiteral("AC"));
        DateFrame->SelectPreset(QStringLiteral("M"));
        DateFrame->OnRefresh = [this](bool reload) { LoadData(reload); };
        note->addWidget(DateFrame);
    }
    // Until this is set, LoadData in this class returns at once, so a refresh raised by the
    // presets above loads nothing here. The first load is the one that follows.
    m_prepared = true;
    if (!m_kind.lineList) {
        if (!cdsData->Active())
            LoadData(true);
        return;
    }
    // The list opens empty with its columns.
    WhereText = QStringLiteral("-1=1");
    // The condition -1=1 is false for every row, so the query brings the columns alone. LoadData
    // and the price entry form compare WhereText with exactly this text to recognise the opening
    // load.
    if (!cdsData->Active())
        LoadData(true);
    // Cleared again, or later refreshes would stay empty.
    WhereText.clear();
    ShowNoDataHint(NoDataText());
}

void TInvLineListForm::ShowModule(bool& canShow)
{
    AutoRefresh = false;
    TQueryBrowseForm::ShowModule(canShow);
    PlaceNoDataHint();
}

void TInvLineListForm::LoadData(bool reload)
{
    if (!m_prepared || !DateFrame || !DateFrame->BeginDate().isValid() || !DateFrame->EndDate().isValid())
        return;
    // Rebuilt at each load, so the query follows the controls as they stand now. LineCondition
    // must bring its own leading AND.
    FixedWhereText = DateCondition(QLatin1String(m_kind.dateField), DateFrame->BeginDate(), DateFrame->EndDate()) +
                     LineCondition();
    Timer().Stop();
    // Locals are destroyed in reverse order, also when the load throws: first the wait ends, then
    // the state is updated and the timer restarted.
    struct After {
        TInvLineListForm* form;
        ~After()
        {
            form->UpdateState();
            form->Timer().Start(ScrollInterval);
        }
    } after{this};
    QXDllExport::BeginWait();
    struct Wait {
        ~Wait() { QXDllExport::EndWait(); }
    } wait;
    TQueryBrowseForm::LoadData(reload);
    // The opening load is left out because PrepareModule shows the hint itself.
    if (m_kind.lineList && cdsData->Active() && cdsData->IsEmpty() && WhereText != u"-1=1")
        ShowNoDataHint(NoDataText());
}

void TInvLineListForm::UpdateState()
{
    TQueryBrowseForm::UpdateState();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    const platform::Field* entry = rows ? cdsData->FindField(QStringLiteral("DocEntry")) : nullptr;
    // A row without a document number above 0 has no document to open, so the button stays
    // disabled, as it does on an empty list.
    btnShow->setEnabled(entry && !entry->IsNull() && entry->AsInteger() > 0);
    UpdateMoveButtons(cdsData);
    browse->UpdateStockButton();
}

// Only the typed text is passed on; the lambda turns it into a condition with the terms of this
// kind.
void TInvLineListForm::ValueValidated()
{
    ListFormBars::Run(this, [this] {
        ApplyValue(edValue->text(), [this](const QString& v) { return querykit::ValueCondition(m_kind.valueTerms, v); });
    });
}
