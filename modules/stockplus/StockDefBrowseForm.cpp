/*
 * Builds a browse window from a tool panel, a condition row and a grid over one client dataset,
 * and drives its reloads. The value box and the row limit change the filter state (WhereText,
 * TopCount) and then call LoadData; the class tree gets the same reload as a callback. When data
 * arrives, DataLoaded may first store column defaults on the server, then lets the base step build
 * the grid, then refreshes the buttons. Moving to another row runs the same button refresh, so
 * both paths end in UpdateState.
 */
#include "modules/stockplus/StockDefBrowseForm.h"

#include "client/GUIData.h"
#include "client/ShellText.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/querykit/QueryBrowseForm.h"
#include "modules/stockkit/StockBrowse.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QBoxLayout>
#include <QDebug>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

using platform::ui::SummaryKind;
using stockplus::FooterFormat;

// The columns are kept as a span, not copied, so the array passed in must outlive the form;
// WriteOwnCatalogue still reads it when data loads.
TStockDefBrowseForm::TStockDefBrowseForm(const QString& name, const QString& caption, int objType,
                                         const QString& showNo, std::span<const stockplus::ListColumn> columns,
                                         const QString& siteField)
    : m_columns(columns)
{
    ShowNo = showNo;   // the data-object number of its columns and layouts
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

    // Created after the condition row, the dataset and the grid because it is handed the panel,
    // the value box and the view; its callback reloads the list.
    browse = new stockkit::StockBrowse(this, plNote, edValue, [this] { LoadData(true); }, grdData);
    if (plNoteLine) {
        plNoteLine->insertWidget(plNoteLine->indexOf(edValue) + 1, browse->edMCName);
        // The position of edTop is looked up after edMCName has been inserted, so the shift by one
        // is already counted and the button lands directly behind the row limit.
        browse->AddStockButton(plNoteLine, plNoteLine->indexOf(edTop) + 1, cdsData, siteField);
    }
    // Hooked up only once browse exists, since UpdateState dereferences it without a check.
    cdsData->AfterScroll = [this](platform::ClientDataSet&) { UpdateState(); };

    connect(edValue, &QLineEdit::returnPressed, this, [this] { ValueValidated(); });
    // Qt emits editingFinished on loss of focus as well as on Enter, so the comparison with
    // TopCount keeps a mere visit to the box from reloading the list.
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
    // The return inside the lambda leaves only the lambda. With a filter in force, emptying the
    // box passes the first test, clears WhereText and reloads; a second Enter then finds both
    // empty and stops.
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
        // TopCount takes the new value before the reload, so a later editingFinished with the same
        // number compares equal and does nothing.
        TopCount = TQueryBrowseForm::TopOf(edTop);
        TQueryBrowseForm::ShowTop(edTop, TopCount);
        LoadData(true);
    });
}

void TStockDefBrowseForm::AddFooter(std::span<const stockplus::FooterItem> items)
{
    // One column with a summary is enough to leave the whole footer as it is, so repeated calls
    // are harmless. The test comes before BeginUpdate, which keeps that call paired with
    // EndUpdate.
    for (int c = 0; c < grdData->ColumnCount(); ++c)
        if (grdData->Columns(c)->Summary() != SummaryKind::None)
            return;
    const QString quantity = QXDllExport::SysDecimal.QuantitiesFormat;
    const QString amount = QXDllExport::SysValues.CurFormat;
    grdData->BeginUpdate();
    for (const stockplus::FooterItem& f : items) {
        // An item whose field has no column in the grid is skipped, so a list may name fields that
        // the current definition leaves out.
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

void TStockDefBrowseForm::DataLoaded()
{
    // The first load of a definition: the grid has no columns yet and takes
    // them from the catalogue in the base step.
    const bool first = grdData->ColumnCount() <= 1;
    // The flag is taken before the base step, which fills the grid; asked afterwards, the column
    // count would no longer show a first load. The defaults must also be stored before that step
    // reads them.
    if (first) {
        try {
            WriteOwnCatalogue();
        } catch (const std::exception& e) {
            // Another session may have written them at the same moment; the
            // list then shows what the catalogue holds.
            qWarning().noquote() << "stock list catalogue:" << e.what();
        }
    }
    TDefCustomBrowseBForm::DataLoaded();
    // The shell's store reads a catalogue at the data-object number of the
    // last layout it restored, which was this list's just now: the quick
    // find's catalogue is taken while it still is, not when another list
    // has restored its own layout in between.
    if (first) {
        // The built condition goes into a throwaway string, so the filter in WhereText is
        // untouched.
        QString unused;
        BuildQuickFind(QString(), unused);
    }
    UpdateState();
}

void TStockDefBrowseForm::UpdateState()
{
    TDefCustomBrowseBForm::UpdateState();
    browse->UpdateStockButton();
}

// Builds one catalogue row per dataset field in a local dataset and sends them in a single call.
// It needs an open cdsData, whose fields it walks. Exceptions are not caught here; DataLoaded logs
// those derived from std::exception and carries on loading.
bool TStockDefBrowseForm::WriteOwnCatalogue()
{
    if (m_columns.empty() || !cdsData->Active() || !QXDllExport::ShellConnection)
        return false;
    const QString dataObject = cdsData->ProviderName();
    const QString showNo = ShowNo.isEmpty() ? QStringLiteral("0") : ShowNo;
    platform::ClientDataSet rows(QStringLiteral("cdsOwnCatalogue"));
    rows.SetRemoteServer(QXDllExport::ShellConnection);
    rows.SetProviderName(QStringLiteral("ENV_EnvDataObject"));
    rows.SetCommandText(QStringLiteral("WHERE DataObject = ") + ShellText::Quoted(dataObject) +
                        QStringLiteral(" AND ShowNo = ") + ShellText::Quoted(showNo));
    rows.Open();
    // A single stored row for this data object and number is enough to stop, so existing settings
    // are never mixed with defaults.
    if (!rows.IsEmpty())
        return false;
    const auto set = [&rows](const char* field, const platform::Variant& value) {
        rows.FieldByName(QLatin1String(field)).SetValue(value);
    };
    // The loop follows the dataset, not m_columns: a named column that the data lacks gets no row.
    for (int i = 0; i < cdsData->FieldCount(); ++i) {
        const platform::Field& field = cdsData->Fields(i);
        const QString name = field.FieldName();
        const QString letter = TGUIData::DataTypeLetter(field.DataType());
        // The index is the position in m_columns, so the third entry gives 2, and -1 marks a field
        // the list does not name. Names match without regard to case.
        int index = -1;
        for (size_t c = 0; c < m_columns.size(); ++c)
            if (name.compare(QLatin1String(m_columns[c].field), Qt::CaseInsensitive) == 0)
                index = int(c);
        const stockplus::ListColumn* own = index >= 0 ? &m_columns[size_t(index)] : nullptr;
        // An unnamed field is captioned with its own name and its width is capped: a display width
        // of 500 is stored as 200. Quick find needs both the column's flag and the type letter S,
        // so a flagged number column stays out of it.
        rows.Append();
        set("DataObject", platform::Variant(dataObject));
        set("ShowNo", platform::Variant(showNo));
        set("ColumnName", platform::Variant(name));
        set("Index", platform::Variant(index));
        set("DataType", platform::Variant(letter));
        set("Caption", platform::Variant(own ? QString::fromUtf8(own->caption) : name));
        set("Width", platform::Variant(own ? own->width : std::min(field.DisplayWidth(), 200)));
        set("IsVisible", platform::Variant(own != nullptr));
        set("SumTag", platform::Variant(letter == u"F" || letter == u"M"));
        set("BasTag", platform::Variant(name.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0));
        set("KeyTag", platform::Variant(false));
        set("InnerTag", platform::Variant(false));
        set("LeftFixTag", platform::Variant(false));
        set("FindTag", platform::Variant(own != nullptr));
        set("DefWhereTag", platform::Variant(own && own->quickFind && letter == u"S"));
        set("RowCtrl", platform::Variant(false));
        set("DefFindTag", platform::Variant(false));
        rows.Post();
    }
    // Appended rows sit in the change log as pending inserts; merging turns them into plain rows,
    // and has to happen before XMLData packs the dataset.
    rows.MergeChangeLog();
    platform::VariantArray args{platform::Variant(rows.XMLData())};
    QXDllExport::ShellConnection->Call(QStringLiteral("UpdatesDataObject"), args, {});
    return true;
}
