/*
 * Shows the documents of a chosen source in one grouped list, with source, currency, levels and
 * period picked in two frames above the grid. PrepareModule creates the frames, and their change
 * callbacks call LoadData, which turns the choices into provider, object type, FixedWhereText,
 * SortText and Levels before TGroupedQueryForm does the load. LoadData also notes the levels and
 * the currency format for the display code, such as LevelText, which works row by row later. The
 * constructor builds no frames, so LoadData does nothing until PrepareModule has set m_prepared.
 */
#include "modules/querykit/GroupBForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/querykit/QueryIfFrame.h"
#include "modules/querykit/QueryTexts.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QToolButton>

using platform::ClientDataSet;
using platform::ui::ColumnSpec;

namespace {

QString Quoted(const QString& text)
{
    // Doubles single quotes for use inside an SQL literal: A'B becomes A''B. The copy is needed
    // because replace changes the string it is called on.
    return QString(text).replace(u'\'', QStringLiteral("''"));
}

} // namespace

// Only a reference to kind is kept, and SourceOf hands out pointers into it, so kind must outlive
// the form and its sources must not change meanwhile.
TGroupBForm::TGroupBForm(const Kind& kind) : m_kind(kind)
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(QString::fromUtf8(kind.title));
    SetObjType(kind.createType);
    const GroupSide& side = kind.side;
    Spec.items = side.groupItems();
    Spec.items << querykit::DateGroupItems();
    for (const QString& a : kind.averaged)
        Spec.averaged.insert(a.toUpper());
    Spec.clearedFlags = kind.clearedFlags;
    Spec.totalClearedFlags = kind.totalClearedFlags;
    // Without levels the total's label is the item's when the rows carry
    // PartCode, else the party's (a kind may name its own places).
    Spec.totalLabels = kind.totalLabels.isEmpty() ? QStringList{QStringLiteral("PartDesc"), side.partyName} : kind.totalLabels;
    NameColumns = side.nameColumns;
    NameOnlyItems = side.nameOnlyItems;
    RedObjTypes = side.redTypes;
    StatusYWord = side.yWord;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    btnShowRef = AddBrowseToolbar(layout, side.documentHint, [this] { ShowDocument(); });
    btnShowRef->setObjectName(QStringLiteral("btnShowRef"));
    btnShowRef->setText(QString::fromUtf8(kind.showRefCaption));
    auto* tools = qobject_cast<QBoxLayout*>(btnShowRef->parentWidget()->layout());
    btnShow = ListFormBars::AddCommandButton(this, btnShowRef->parentWidget(), tools, QStringLiteral("查阅凭证"),
                                             QStringLiteral("btnShow"), QStringLiteral("显示记帐凭证"),
                                             [this] { ShowVoucher(); });
    // AddCommandButton has already placed btnShow in this row; it is taken out and put back
    // straight after btnShowRef, whose index is read after the removal and so is right.
    tools->removeWidget(btnShow);
    tools->insertWidget(tools->indexOf(btnShowRef) + 1, btnShow);

    plNote = new QWidget(this);
    plNote->setObjectName(QStringLiteral("plNote"));
    auto* note = new QHBoxLayout(plNote);
    note->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(plNote);

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("cxgData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    if (const Source* first = SourceOf(QStringLiteral("I")))
        cdsData->SetProviderName(QLatin1String(first->provider));
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("RowID"));
    grdData->SetDataRowHeight(18);
    grdData->SetEditing(false);
    grdData->SetRowSelect(true);
    std::vector<ColumnSpec> columns{{"RowID", "RowID", 60, false},
                                    kind.levelTexts ? ColumnSpec{"DataType", "分组", 200} : ColumnSpec{"DataType", "DataType", 40, false},
                                    {"DocNum", "凭证编号", 100},
                                    {"DocDate", "凭证日期", 80}};
    columns.insert(columns.end(), side.groupColumns.begin(), side.groupColumns.end());
    platform::ui::AddColumns(*grdData, QStringLiteral("grdData"), columns);
    // The form's own columns after them.
    platform::ui::AddColumns(*grdData, QStringLiteral("grdData"), kind.columns);
    // The level texts read from the left, their indents shown.
    if (kind.levelTexts)
        grdData->ColumnByFieldName(QStringLiteral("DataType"))->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);
    AddGroupSwitches(layout, QStringLiteral("包含未审核单据"), [this] { LoadData(true); });
    AttachGroupRows(grdData, cdsData);
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!Loading())
            DataScrolled();
    };
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] {
        // ShowDocument has no check of its own, so the double click asks the button's state, which
        // UpdateState keeps.
        if (btnShowRef->isEnabled())
            ShowDocument();
    });
}

TGroupBForm::~TGroupBForm()
{
    // The name columns go back to the user's choices before the framework
    // saves the layout.
    RestoreNameColumns(false, m_kind.side.closeCodes);
}

const TGroupBForm::Source* TGroupBForm::SourceOf(const QString& code) const
{
    for (const Source& s : m_kind.sources)
        if (code == QLatin1String(s.code))
            return &s;
    return nullptr;
}

void TGroupBForm::PrepareModule(bool& canShow)
{
    TGroupedQueryForm::PrepareModule(canShow);
    SetFormKind(3);
    SetTitle(QString::fromUtf8(m_kind.title));
    SetSubTitle(QStringLiteral("查询"));
    TopCount = 0;
    DefaultOrder = QLatin1String(m_kind.defaultOrder);
    if (!Frame) {
        auto* note = qobject_cast<QBoxLayout*>(plNote->layout());
        Frame = m_kind.side.createFrame(plNote);
        Frame->Initializing = true;
        Frame->SetStyle(GetWriteStyle());
        // A change the frame reports while it is first being set up leads to no load, since
        // m_prepared is still false and DateFrame still null.
        Frame->OnConditionChanged = [this](bool reload) { LoadData(reload); };
        Frame->WithStockItems = m_kind.withStockItems;
        Frame->InitConditions();
        note->addWidget(Frame);
        note->addStretch(1);
        DateFrame = TDateifFrame::ForQuery(plNote, GetWriteStyle(), [this](bool reload) { LoadData(reload); });
        note->addWidget(DateFrame);
        Frame->show();
        DateFrame->show();
        Frame->Initializing = false;
    }
    m_prepared = true;
    // A condition that is never true, so this first load opens the list with its columns but no
    // rows. It is cleared below, and the next load fetches data.
    WhereText = QStringLiteral("-1=1");
    // Without this LoadData could see a change of source and clear WhereText, and the empty
    // opening would fetch the whole period.
    m_lastSource = Frame->Source();
    if (!cdsData->Active()) {
        grdData->BeginUpdate();
        LoadData(true);
        grdData->EndUpdate();
    }
    WhereText.clear();
    ShowNoDataHint(QString::fromUtf8(NoDataHint));
}

void TGroupBForm::ShowModule(bool& canShow)
{
    AutoRefresh = !cdsData->Active();
    TGroupedQueryForm::ShowModule(canShow);
}

void TGroupBForm::LoadData(bool reload)
{
    if (!m_prepared || !Frame || !DateFrame)
        return;
    const QString source = Frame->Source();
    const QString currency = Frame->Currency();
    const QDate begin = DateFrame->BeginDate();
    const QDate end = DateFrame->EndDate();
    const Source* s = SourceOf(source);
    // An unknown source, no currency, no type text or an invalid date stops the load here, before
    // anything is changed; the old rows stay.
    if (!s || currency.isEmpty() || Frame->TypeText().isEmpty() || !begin.isValid() || !end.isValid())
        return;
    // Saved while the object type and provider are still those of the rows on screen; both are set
    // anew just below.
    if (cdsData->Active())
        SaveLayout(QStringLiteral("0"));
    SetObjType(s->objType);
    ListProviderName = QLatin1String(s->provider);
    cdsData->SetProviderName(ListProviderName);
    // Both ends count: March 2024 gives "DocDate >= '2024-03-01' AND DocDate <= '2024-03-31'".
    QString fixed = QStringLiteral("DocDate >= '") + begin.toString(Qt::ISODate) + QStringLiteral("' AND DocDate <= '") +
                    end.toString(Qt::ISODate) + u'\'';
    // With the box unchecked just AC and CL pass. The parentheses are needed because AND binds
    // tighter than OR: without them CL rows would escape the date limits.
    if (!ckDocState->isChecked())
        fixed += QStringLiteral(" AND (DocStatus = 'AC' OR DocStatus = 'CL')");
    if (currency != u"ALLCUR") {
        fixed += QStringLiteral(" AND DocCur = '") + Quoted(currency) + u'\'';
        m_amountFormat = Frame->CurrencyFormat(currency);
    } else {
        m_amountFormat = QXDllExport::SysValues.CurFormat;
    }
    FixedWhereText = fixed;
    SortText = Frame->GetGroupFields();
    Levels = Frame->Levels();
    // Kept for LevelText, which runs when a row is drawn and must match the levels of this load
    // rather than a later choice in the frame.
    m_indent = querykit::FullWidthSpaces(Frame->GroupCount);
    m_partyLevel = Levels.contains(m_kind.side.partyCode);
    m_itemLevel = Levels.contains(QStringLiteral("PartCode"));
    // A filter set for the old source may name columns the new one lacks, so it is dropped, and
    // the order becomes date and number.
    if (source != m_lastSource) {
        WhereText.clear();
        DefaultOrder = QStringLiteral("ORDER BY DocDate, DocNum");
    }
    m_local = currency == u"ALLCUR" || currency == QXDllExport::SysValues.SysCur;

    QXDllExport::WaitScope wait;
    grdData->BeginUpdate();
    cdsData->DisableControls();
    struct End {
        TGroupBForm& f;
        ~End()
        {
            f.cdsData->EnableControls();
            f.grdData->EndUpdate();
        }
    } end_{*this};
    RestoreNameColumns(false);
    Timer().Stop();
    TGroupedQueryForm::LoadData(reload);
    SetLoadingState(false);
    // The layout comes first and the name columns after it, since restoring the layout later would
    // overwrite the visibility they were given.
    RestoreLayout(QStringLiteral("0"), true, true);
    RestoreNameColumns(true);
    ShowAmountPairs(m_kind.amountPairs, m_local, m_amountFormat);
    ShowStatusWords(m_kind.statusFields);
    // PartCode is looked for in the loaded data, as withStockItems alone does not prove that this
    // source's rows carry it.
    if (m_kind.withStockItems && cdsData->FindField(QStringLiteral("PartCode")))
        ArrangeGroupColumns({QStringLiteral("PartCode"), QStringLiteral("PartDesc")});
    else
        ArrangeGroupColumns({m_kind.side.partyCode, m_kind.side.partyName});
    if (m_kind.levelTexts && cdsData->Active())
        if (platform::Field* type = cdsData->FindField(QStringLiteral("DataType")))
            type->OnGetText = [this](platform::Field&, QString& text, bool) { text = LevelText(); };
    // Noted only after the load: if that throws, the next call still sees the change of source.
    m_lastSource = source;
    UpdateState();
    if (cdsData->Active() && cdsData->IsEmpty())
        ShowNoDataHint(GetNoDataHint());
    if (!LastMerge.error.isEmpty())
        SetShellStatus(LastMerge.error);
}

void TGroupBForm::UpdateState()
{
    TGroupedQueryForm::UpdateState();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    // A missing field and a null, zero or negative id all count as no document, so the button
    // stays off on such rows.
    const auto positive = [this](const char* field) {
        const platform::Field* f = cdsData->FindField(QLatin1String(field));
        return f && !f->IsNull() && f->AsInteger() > 0;
    };
    btnShow->setEnabled(rows && positive("JrnlID"));
    btnShowRef->setEnabled(rows && positive("DocEntry"));
    UpdateMoveButtons(cdsData);
}

void TGroupBForm::ShowDocument()
{
    ListFormBars::Run(this, [this] { OpenDocumentOf(cdsData); });
}

void TGroupBForm::ShowVoucher()
{
    ListFormBars::Run(this, [this] { OpenVoucherOf(cdsData); });
}

QString TGroupBForm::LevelText() const
{
    const auto value = [this](const QString& field) {
        const platform::Field* f = field.isEmpty() ? nullptr : cdsData->FindField(field);
        return f && !f->IsNull() ? f->AsString() : QString();
    };
    // DataType read as text, empty as a detail row.
    const platform::Field* typeField = cdsData->FindField(QStringLiteral("DataType"));
    const int type = typeField ? querykit::RowKind(typeField->Value()) : querykit::DetailRow;
    const QString dash = QStringLiteral(" - ");
    if (type == querykit::DetailRow) {
        const GroupSide& side = m_kind.side;
        // A detail row names what the levels above it do not: the item when it is not a level, the
        // party when the item is one but the party is not, and the contact when both are.
        if (!m_itemLevel)
            return m_indent + value(QStringLiteral("PartCode")) + dash + value(QStringLiteral("PartDesc"));
        if (m_partyLevel)
            return m_indent + value(side.contactName) + dash + value(side.contactPhone);
        return m_indent + value(side.partyCode) + dash + value(side.partyName);
    }
    if (type == querykit::TotalRow)
        return QStringLiteral("累　　计");
    const int level = type < 0 ? -type : type;
    // The bound keeps Levels[level - 1] inside the list; a row kind beyond it shows as its plain
    // number.
    if (level > Levels.size() || !Frame)
        return QString::number(type);
    const QString& code = Levels[level - 1];
    const QString head = value(code) + dash + value(Frame->GroupNameField(code));
    if (type < 0)
        return querykit::FullWidthSpaces(level - 1) + head;
    return querykit::FullWidthSpaces(level) + head + QStringLiteral(" - 小　　计");
}

void TGroupBForm::Setup()
{
    TGroupedQueryForm::Setup();
    if (!m_kind.side.recordOnSetup)
        return;
    // With either result of the dialog: the visibility now shown is the
    // user's choice, and the layout is kept at once.
    RecordNameColumns();
    // The provider passed is that of the last load, not of a source picked since that could not be
    // loaded.
    SaveLayout(QStringLiteral("0"), ListProviderName);
}
