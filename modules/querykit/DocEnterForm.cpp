/*
 * Builds a read-only document list from an EnterKind and turns its boxes into the query the base
 * form runs. The constructor makes the toolbar, the condition row, the grid and the dataset and
 * wires their signals; PrepareModule then sets the row limit and default order and starts the
 * first load. LoadData writes the state boxes' condition to FixedWhereText before it hands over to
 * TQueryBrowseForm, while the value box goes through ApplyValue. Handlers that load or open a
 * document run inside ListFormBars::Run.
 */
#include "modules/querykit/DocEnterForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/querykit/QueryTexts.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

using platform::ClientDataSet;
using platform::ui::ColumnSpec;
using querykit::Match;
using querykit::ValueTerm;

namespace {

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The form keeps a reference to kind, not a copy, and reads it again in PrepareModule, at loads
// and in the handlers, so kind has to outlive the form.
TDocEnterForm::TDocEnterForm(const EnterKind& kind) : m_kind(kind)
{
    setObjectName(Utf8(kind.objectName));
    setWindowTitle(Utf8(kind.caption));
    SetObjType(kind.objType);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    btnShow = AddBrowseToolbar(layout, Utf8(kind.showHint), [this] { ShowDocument(); });
    const ConditionRow condition = AddConditionRow(this, layout, QStringLiteral("查找凭证 - "), QStringLiteral("edValue"),
                                                   QStringLiteral("edTop"));
    condition.panel->setObjectName(QStringLiteral("plNote"));
    edValue = condition.value;
    edTop = condition.top;

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("grdData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(Utf8(kind.provider));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdDataDBTableView1"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("RowID"));
    grdData->SetDataRowHeight(18);
    grdData->SetEditing(false);
    grdData->SetRowSelect(true);
    platform::ui::AddColumns(*grdData, QStringLiteral("grdData"), kind.columns);
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);

    const StateBoxes states = AddStateBoxes(layout, true, true, false);
    ckDocState1 = states.draft;
    ckDocState2 = states.approved;
    ckDocState3 = states.closed;

    // The total in the row's currency format.
    cdsData->AfterOpen = [this](ClientDataSet& ds) {
        if (platform::Field* f = ds.FindField(QStringLiteral("DocTotalFC")))
            f->OnGetText = [this, &ds](platform::Field& field, QString& text, bool) {
                text = field.IsNull() ? QString() : field.AsString();
                // The format is looked up when the text is asked for, since it belongs to the row
                // the dataset then stands on; a missing or empty FormatStr falls back to two to
                // six decimals.
                const platform::Field* format = ds.FindField(QStringLiteral("FormatStr"));
                const QString shown = format ? format->AsString() : QString();
                FormatNumberText(text, shown.isEmpty() ? QStringLiteral(",0.00####;-,0.00####") : shown);
            };
    };
    cdsData->AfterScroll = [this](ClientDataSet&) { DataScrolled(); };

    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] { ShowDocument(); });
    connect(edValue, &QLineEdit::returnPressed, this, [this] { ValueValidated(); });
    // editingFinished comes both on Enter and on leaving the box, so the focus tells the two
    // apart; it is read before the load below, which could move it.
    connect(edTop, &QSpinBox::editingFinished, this, [this] {
        // Enter (the box still has the focus) moves on to the value box on
        // the sides that ask so.
        const bool enter = m_kind.topEnterJumps && edTop->hasFocus();
        // Leaving the box with its number unchanged, say 100 with TopCount at 100, starts no load.
        if (TopOf(edTop) != TopCount)
            TopValidated();
        if (enter)
            edValue->setFocus();
    });
}

TDocEnterForm::~TDocEnterForm() = default;

void TDocEnterForm::PrepareModule(bool& canShow)
{
    TQueryBrowseForm::PrepareModule(canShow);
    SetFormKind(3);
    SetTitle(Utf8(m_kind.title));
    SetSubTitle(QStringLiteral("查询"));
    TopCount = QXFrame::CFindTopCount;
    ShowTop(edTop, TopCount);
    DefaultOrder = Utf8(m_kind.defaultOrder);
    LoadData(true);
}

QString TDocEnterForm::StateCondition() const
{
    if (ckDocState1->isChecked() && ckDocState2->isChecked() && ckDocState3->isChecked())
        return QString();
    // Draft and closed checked, for instance, give "DocStatus = 'CG' OR DocStatus = 'CL' OR
    // DocStatus = 'CA'"; with no box checked the parts are empty and so is the joined text.
    QStringList parts;
    if (ckDocState1->isChecked())
        parts << QStringLiteral("DocStatus = 'CG'");
    if (ckDocState2->isChecked())
        parts << QStringLiteral("DocStatus = 'AC'");
    if (ckDocState3->isChecked())
        parts << QStringLiteral("DocStatus = 'CL' OR DocStatus = 'CA'");
    return parts.join(QStringLiteral(" OR "));
}

QString TDocEnterForm::ValueText(const QString& value) const
{
    return querykit::ValueCondition(m_kind.valueTerms, value);
}

void TDocEnterForm::LoadData(bool reload)
{
    // Rebuilt at each load, so a changed state box counts from the next load on.
    FixedWhereText = StateCondition();
    TQueryBrowseForm::LoadData(reload);
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    // UpdateState leaves the buttons alone while the form is loading, so the load sets btnShow
    // itself once the rows are there.
    btnShow->setEnabled(rows);
    if (m_kind.moveButtonsOnLoad)
        SetMoveButtonsEnabled(rows);
}

void TDocEnterForm::UpdateState()
{
    TQueryBrowseForm::UpdateState();
    if (Loading())
        return;
    UpdateMoveButtons(cdsData);
    btnShow->setEnabled(cdsData->Active() && !cdsData->IsEmpty());
}

void TDocEnterForm::ShowDocument()
{
    ListFormBars::Run(this, [this] { OpenDocumentOf(cdsData); });
}

void TDocEnterForm::TopValidated()
{
    ListFormBars::Run(this, [this] { ApplyTopBox(edTop); });
}

void TDocEnterForm::ValueValidated()
{
    ListFormBars::Run(this, [this] {
        ApplyValue(edValue->text(), [this](const QString& v) { return ValueText(v); });
        edValue->setFocus();
    });
}
