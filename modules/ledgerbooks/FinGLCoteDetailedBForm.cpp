/*
 * Shows a ledger with a fixed set of base columns plus amount columns made at run time from the
 * layout chosen in the query frame. LoadData reads the layout's items into m_columns, runs the
 * batches, opens the result and shows what has records. Opening the result makes the generated
 * columns, AfterLoadData runs GLCotePass over the rows and keeps its counts in m_counts, and
 * ShowColumnsByCounts turns those counts into visible columns and bands. m_columns has to be
 * filled before the result opens, because the batch, the generated columns, the pass and the
 * display texts all work from it. The first open, in PrepareModule, is an empty one, which
 * FirstLoadDone tells apart from a real load.
 */
#include "modules/ledgerbooks/FinGLCoteDetailedBForm.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/BookBatch.h"
#include "modules/bookbase/BookLooks.h"
#include "modules/glqueryframes/FinGLCoteDetailedIfDBFrame.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/ledgerbooks/GLCoteColumns.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLineEdit>

using glqueryframes::Number;
using glqueryframes::Text;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using platform::ui::GridBand;
using platform::ui::GridColumn;

namespace {

constexpr int kObjType = 2063;
const QString kTitle = QStringLiteral("多栏式明细账");
// No row can meet this condition, so the first open brings the fields without rows. FirstLoadDone
// compares FixedWhereText with this very text, so a real condition must not be spelled the same
// way.
const QString kNeverTrue = QStringLiteral("-1=1");
const QString kForeignFormat = QStringLiteral(",#.######;-,#.######");

// Bands: 0 the year (fixed), 1 "凭证" (fixed), 2 "合计", 3 and 4 unused,
// 5 "借方", 6 "贷方", 7 "余额" (the layout columns), 8 "扩展".
const char* const kBands[] = {"年", "凭证", "合计", "-", "-", "借方", "贷方", "余额", "扩展"};

// The band is an index into kBands; reordering that list moves the columns to other bands.
struct ColumnDef {
    const char* field;
    const char* caption;
    int band;
    int width;
    bool visible;
};

// The columns of band 8 are marked visible but stay off the screen, because BuildGrid hides the
// band as a whole.
const ColumnDef kColumns[] = {
    {"DocDate", "日期", 0, 80, false},
    {"DocMonth", "月份", 0, 30, false},
    {"PeriodNo", "月", 0, 30, true},
    {"DocDay", "日", 0, 30, true},
    {"DocSNum", "凭证字号", 1, 80, true},
    {"Explanation", "摘要", 1, 200, true},
    {"PeriodName", "期间", 1, 90, false},
    {"CurrCode", "币别", 1, 50, false},
    {"UMName", "单位", 1, 50, false},
    {"DebitQty", "借方数量", 2, 80, false},
    {"DebitFC", "借方原币", 2, 100, false},
    {"Debit", "借方", 2, 110, true},
    {"CreditQty", "贷方数量", 2, 80, false},
    {"CreditFC", "贷方原币", 2, 100, false},
    {"Credit", "贷方", 2, 110, true},
    {"DC", "方向", 2, 36, true},
    {"BalanceQty", "余额数量", 2, 80, false},
    {"BalancePrice", "单价", 2, 80, false},
    {"BalanceFC", "余额原币", 2, 100, false},
    {"Balance", "余额", 2, 110, true},
    {"RowID", "RowID", 8, 60, true},
    {"PeriodID", "PeriodID", 8, 50, true},
    {"DeciDigit", "DeciDigit", 8, 40, true},
    {"FormatStr", "FormatStr", 8, 80, true},
};

// Shown and hidden as one group by ckShowQty; the unit price belongs to it.
const QStringList kQtyColumns = {QStringLiteral("DebitQty"), QStringLiteral("CreditQty"),
                                 QStringLiteral("BalancePrice"), QStringLiteral("BalanceQty")};
const QStringList kFCColumns = {QStringLiteral("DebitFC"), QStringLiteral("CreditFC"), QStringLiteral("BalanceFC")};

// A partially checked box counts as not ticked.
bool Ticked(const platform::ui::CheckBox* box)
{
    return box->checkState() == Qt::Checked;
}

// The system's currency format wins; the book default steps in when that is empty, so the result
// can go to a formatter without a test.
QString MoneyFormat()
{
    return QXDllExport::SysValues.CurFormat.isEmpty() ? bookbase::DefaultAmountFormat()
                                                      : QXDllExport::SysValues.CurFormat;
}

// The font colour of a row by its text (the focused row keeps its own).
QColor ExplanationColour(const QString& text)
{
    // Whole texts are compared, so a row gets its colour when GLCotePass wrote exactly one of
    // these strings. A text changed in one place alone loses its colour without any error.
    if (text == GLCotePass::InputText() || text == GLCotePass::ToProductionText() ||
        text == GLCotePass::FinishedText())
        return QColor(67, 78, 84);
    if (text == GLCotePass::PeriodTotalText() || text == GLCotePass::CostText() ||
        text == QStringLiteral("余\u3000\u3000额"))
        return QColor(128, 128, 0);
    if (text == GLCotePass::CumulativeText() || text == QStringLiteral("累计投入"))
        return QColor(0, 128, 0);
    if (text == GLCotePass::OpeningText() || text == GLCotePass::YearOpeningText() ||
        text == GLCotePass::CarriedText())
        return QColor(128, 0, 0);
    // An invalid colour stands for an ordinary row; RowStyle tests for it and leaves the row its
    // normal look.
    return {};
}

} // namespace

TFinGLCoteDetailedBForm::TFinGLCoteDetailedBForm(QWidget* parent) : TGLBookForm(parent)
{
    setObjectName(QStringLiteral("FinGLCoteDetailedBForm"));
    setWindowTitle(kTitle);
    // Option clicks before the first (empty) open start nothing.
    Querying = true;
    SetObjType(kObjType);
    SetTitle(kTitle);
    cdsData->SetProviderName(QStringLiteral("QX_FINGLCoteDetailed"));
    cdsCoteItem = CreateClientDataSet(QStringLiteral("cdsCoteItem"));
    cdsCoteItem->SetProviderName(QStringLiteral("QX_FINDefCoteDetailedItem"));
    cdsPeriods = CreateClientDataSet(QStringLiteral("cdsPeriods"));
    cdsPeriods->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    cdsColumnsName = CreateClientDataSet(QStringLiteral("cdsColumnsName"));
    // The same call as in RebuildDescription, with no layout columns and no counts, so that a
    // description exists before the first load.
    GLCoteColumns::BuildDescription(*cdsColumnsName, {}, {}, true, false);
    cdsCur = CreateClientDataSet(QStringLiteral("cdsCur"));
    if (QXDllExport::ListData) {
        try {
            // The list is copied through its XML, so lookups run on this form's own dataset and do
            // not move the cursor of the shared one.
            cdsCur->SetXMLData(QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_DocCur")).XMLData());
        } catch (const platform::Error&) {
            // A shell without the currency list: CurrName stays the code.
        }
    }
    // These two hooks tie the generated columns to the life of the result: made when it opens,
    // removed when it closes.
    cdsData->AfterOpen = [this](ClientDataSet&) { DataOpened(); };
    cdsData->AfterClose = [this](ClientDataSet&) { DataClosed(); };

    BuildGrid();
    BuildOptions();
    FilterBarPanels = {plNote, plCK};
    resize(1000, 560);
}

TFinGLCoteDetailedBForm::~TFinGLCoteDetailedBForm()
{
    // The handlers hold a pointer to this form. They are taken off first, since a later close of
    // the dataset would otherwise call into a form that is partly destroyed.
    cdsData->AfterOpen = nullptr;
    cdsData->AfterClose = nullptr;
    if (grdData)
        grdData->OnGetContentStyle = nullptr;
    // The layout columns are no part of the saved grid layout.
    FreeVariableColumns();
    // Without a query frame PrepareModule has not run, so no result table was set up and there is
    // nothing to drop. The catch is needed because an exception leaving a destructor ends the
    // program.
    if (QueryFrame) {
        try {
            Batches().Run(GLCoteDetailedBatches::DropResultText(), {}, BookBatch::BatchRunner::Check::Ignore);
        } catch (const std::exception&) {
            // No session any more: nothing to drop.
        }
    }
    // The frame is deleted here and not left to its parent plNote; Qt takes a deleted child off
    // its parent, so it is not deleted twice.
    delete QueryFrame;
    QueryFrame = nullptr;
}

// ---- components ---------------------------------------------------------------

void TFinGLCoteDetailedBForm::BuildGrid()
{
    grdData->SetShowBandHeaders(true);
    m_grid.Attach(grdData);
    // The bands come before the columns, and in the order of kBands, because a column names its
    // band by position.
    for (const char* caption : kBands)
        m_grid.AddBand(QString::fromUtf8(caption));
    m_grid.Band(0)->SetFixed(true);
    m_grid.Band(1)->SetFixed(true);
    // Bands 5 to 7 have no columns until a layout is loaded; ShowColumnsByCounts switches them on.
    for (int band : {3, 4, 5, 6, 7, 8})
        m_grid.Band(band)->SetVisible(false);
    for (const ColumnDef& def : kColumns)
        m_grid.AddColumn(QLatin1String(def.field), QString::fromUtf8(def.caption), def.width, def.band)
            ->SetVisible(def.visible);
    // Every name here has to stand in kColumns: Column returns null for an unknown name and the
    // result is used directly.
    for (const char* name : {"PeriodNo", "DocDay", "DocSNum", "DC"})
        Column(QLatin1String(name))->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    for (const char* name : {"DebitQty", "DebitFC", "Debit", "CreditQty", "CreditFC", "Credit", "BalanceQty",
                             "BalancePrice", "BalanceFC", "Balance"})
        Column(QLatin1String(name))->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grdData->SetCellHints(true);
    // One style object serves all rows and is recoloured by RowStyle on demand; the form owns it
    // as its parent.
    m_rowStyle = new platform::ui::GridStyle(this);
    grdData->OnGetContentStyle = [this](int row, const GridColumn*) { return RowStyle(row); };
}

void TFinGLCoteDetailedBForm::BuildOptions()
{
    // The cast is not checked at run time: it relies on the base form giving plCK a horizontal box
    // layout.
    auto* row = static_cast<QHBoxLayout*>(plCK->layout());
    // The boxes stand right-aligned in the order ckShowQty, ckShowBanlance,
    // ckBeingTag, ckDueTag, 20 pixels apart, before the buttons at the
    // right end of the panel.
    auto place = [row](QWidget* box, int at) {
        // Each call adds two layout items, the box and the gap behind it, so the callers move on
        // by 2.
        row->insertWidget(at, box);
        row->insertSpacing(at + 1, 20);
    };
    // This box and ckShowBanlance are not bound to the condition record. They change what is shown
    // of the loaded rows, so a click needs no new load.
    ckShowQty = new platform::ui::CheckBox(QStringLiteral("显示数量及单价"), plCK);
    ckShowQty->setObjectName(QStringLiteral("ckShowQty"));
    ckShowQty->SetEditValue(Variant(false));
    ckShowBanlance = new platform::ui::CheckBox(QStringLiteral("显示余额栏"), plCK);
    ckShowBanlance->setObjectName(QStringLiteral("ckShowBanlance"));
    ckShowBanlance->SetEditValue(Variant(false));
    ckBeingTag = AddOption(QStringLiteral("ckBeingTag"), QStringLiteral("无发生额且期初为零栏不显示"),
                           QStringLiteral("BeingTag"));
    ckDueTag = AddOption(QStringLiteral("ckDueTag"), QStringLiteral("包含未登帐凭证"), QStringLiteral("DueTag"));
    // AddOption put the two bound boxes left of the stretch: move them.
    row->removeWidget(ckBeingTag);
    // Removing a widget from a layout neither deletes it nor changes its parent, so the same box
    // can be inserted again below.
    row->removeWidget(ckDueTag);
    // This is the index of the last item, the one that has to stay at the right end. With 3 items
    // left it is 2: the boxes go to 2, 4, 6 and 8, and the last item ends up at 10.
    const int at = row->count() - 1;
    place(ckShowQty, at);
    place(ckShowBanlance, at + 2);
    place(ckBeingTag, at + 4);
    place(ckDueTag, at + 6);
    // The clicked signal is not sent when code sets the state, so SetEditValue does not start
    // these handlers.
    connect(ckShowQty, &QCheckBox::clicked, this, [this] { ckShowQtyClick(); });
    connect(ckShowBanlance, &QCheckBox::clicked, this, [this] { ckShowBanlanceClick(); });

    btnShowDoc = new TQXSpeedButton(plCK);
    btnShowDoc->setObjectName(QStringLiteral("btnShowDoc"));
    btnShowDoc->SetCaption(QStringLiteral("查阅凭证"));
    btnShowDoc->setToolTip(QStringLiteral("联查记帐凭证"));
    btnShowDoc->setFixedSize(64, 22);
    btnShowDoc->setEnabled(false);
    // Counted anew, because the boxes and gaps have moved the last item; the button lands just
    // before it.
    row->insertWidget(row->count() - 1, btnShowDoc);
    connect(btnShowDoc, &TQXSpeedButton::OnClick, this, [this] { bookbase::Guarded([this] { btnShowDocClick(); }); });
}

GridColumn* TFinGLCoteDetailedBForm::Column(const QString& fieldName) const
{
    // Base columns are searched first, then the generated ones, these without regard to case. Null
    // is a normal answer, for example for a generated column while no layout is loaded.
    if (GridColumn* c = m_grid.Column(fieldName))
        return c;
    for (GridColumn* c : m_variable)
        if (c->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

GridBand* TFinGLCoteDetailedBForm::Band(int index) const
{
    return m_grid.Band(index);
}

platform::ui::GridStyle* TFinGLCoteDetailedBForm::RowStyle(int row)
{
    // Null means that the row gets no style of its own.
    if (!cdsData->Active() || row == grdData->FocusedRow())
        return nullptr;
    const Field* f = cdsData->FindField(QStringLiteral("Explanation"));
    if (!f || row < 0 || row >= cdsData->RecordCount())
        return nullptr;
    // The value is read by row number and not through the current record, so painting need not
    // move the cursor.
    const Variant text = cdsData->ValueAt(row, f->Index());
    const QColor colour = ExplanationColour(text.IsEmpty() ? QString() : text.ToString());
    if (!colour.isValid())
        return nullptr;
    // The object is shared by all rows, so the returned style holds this row's colour just until
    // the next call.
    m_rowStyle->SetTextColor(colour);
    return m_rowStyle;
}

// ---- preparation ----------------------------------------------------------------

void TFinGLCoteDetailedBForm::PrepareModule(bool& canShow)
{
    SetTitle(kTitle);
    SetSubTitle(QStringLiteral("查阅"));
    QueryFrame = new TFinGLCoteDetailedIfDBFrame(plNote);
    QueryFrame->setFont(font());
    // The frame's refresh starts a full load; its argument is not used.
    QueryFrame->OnRefresh = [this](int) { LoadData(true); };
    QueryFrame->InitConditions();
    ClientDataSet& where = *QueryFrame->cdsWhere;
    // BeingTag is ticked from the start, so the first load hides the generated columns that have
    // no records, unless the user unticks it.
    glqueryframes::EditRecord(where);
    where.FieldByName(QStringLiteral("BeingTag")).SetValue(Variant(true));
    where.Post();

    TopCount = 0;
    WhereText.clear();
    FixedOrderText = QStringLiteral("DocDate, DocSNum, DocIndex, DocEntry, DocIt");
    // The empty result table gives the list its base columns.
    PrepareBook(canShow, QueryFrame->cdsWhere, QStringLiteral("请指定多栏明细账查询条件后，单击刷新数据按钮！"),
                [](BookBatch::BatchRunner& batches) { batches.Run(GLCoteDetailedBatches::InitDataText()); }, kNeverTrue);
    // PrepareBook decides whether the form may show. On a refusal the method leaves before
    // Querying is cleared, so the display options stay without effect.
    if (!canShow)
        return;
    grdData->BeginUpdate();
    // The foreign-currency columns are hidden here and no option of this form brings them back.
    // They get the same tag as the generated columns that MakeVariableColumns creates hidden.
    m_grid.Show(kFCColumns, false);
    for (const QString& name : kFCColumns)
        QXFrame::SetTag(Column(name), -1);
    m_grid.Show(kQtyColumns, false);
    m_grid.Band(0)->SetCaption(QueryFrame->Conditions().beginYearText + QStringLiteral("年"));
    grdData->EndUpdate();
    RelayoutGrid();
    // From here on the display options react: the grid has its base columns and the empty open is
    // over.
    Querying = false;
}

// ---- the load -------------------------------------------------------------------

bool TFinGLCoteDetailedBForm::FirstLoadDone() const
{
    // Turns true in LoadData just before LoadList, when FixedWhereText takes the real condition.
    // The open that follows therefore already counts as a real load.
    return FixedWhereText != kNeverTrue;
}

int TFinGLCoteDetailedBForm::LayoutID() const
{
    // Without a frame the answer is 0, which the callers treat as no layout.
    return QueryFrame ? Number(*QueryFrame->cdsWhere, "CoteDetailedID") : 0;
}

QString TFinGLCoteDetailedBForm::SystemCurrencyName() const
{
    const QString code = QXDllExport::SysValues.SysCur;
    if (cdsCur->Active() && cdsCur->FindField(QStringLiteral("CurrName"))) {
        // A code missing from the list, or listed with an empty name, falls through to the code
        // itself.
        const Variant name = cdsCur->Lookup(QStringLiteral("CurrCode"), Variant(code), QStringLiteral("CurrName"));
        if (!name.IsEmpty())
            return name.ToString();
    }
    return code;
}

// Copies m_columns and the period numbers, so LoadData calls it after it has read the layout items
// and resolved the periods.
GLCoteDetailedBatches::Conditions TFinGLCoteDetailedBForm::ReadConditions() const
{
    const ClientDataSet& where = *QueryFrame->cdsWhere;
    GLCoteDetailedBatches::Conditions c;
    c.coteDetailedID = LayoutID();
    c.beginPeriodID = Number(where, "BeginPeriodID");
    c.endPeriodID = Number(where, "EndPeriodID");
    c.dueTag = glqueryframes::Flag(where, "DueTag");
    c.systemCurrency = QXDllExport::SysValues.SysCur;
    c.columns = m_columns;
    // If the layout is not listed, both code lists keep the state they start with.
    if (const glqueryframes::FrameConditions::CoteLayout header = QueryFrame->Conditions().layout; header.listed) {
        // Transfer accounts: the stored condition says whether there are any;
        // the codes as typed make the condition, built by the batches.
        if (!header.sumAccount.trimmed().isEmpty())
            c.sumCodes = GLCoteDetailedBatches::SplitCodes(header.sumAccountCaption);
        c.excludeCodes = GLCoteDetailedBatches::SplitCodes(header.accountingCaption);
    }
    const int start = bookbase::GLStartPeriod();
    // A start period of 0 or less becomes 1; a start period of 5 stays 5.
    c.rollFrom = start > 0 ? start : 1;
    return c;
}

GLCotePass::Layout TFinGLCoteDetailedBForm::PassLayout() const
{
    GLCotePass::Layout layout;
    layout.columns = int(m_columns.size());
    if (const glqueryframes::FrameConditions::CoteLayout header = QueryFrame->Conditions().layout; header.listed) {
        // The same test as in ReadConditions, so the batch and the pass agree on whether the
        // layout has transfer accounts.
        layout.hasTransfer = !header.sumAccount.trimmed().isEmpty();
        const QString kind = header.sumDesc.trimmed();
        // A blank text leaves the kind that the Layout structure starts with.
        if (!kind.isEmpty())
            layout.kind = kind;
    }
    layout.systemCurrency = QXDllExport::SysValues.SysCur;
    layout.currencyDigits = QXDllExport::SysValues.CurDigit;
    layout.currencyFormat = MoneyFormat();
    return layout;
}

void TFinGLCoteDetailedBForm::LoadData(bool reload)
{
    // Each call is a full load; the two values of the argument make no difference.
    Q_UNUSED(reload);
    if (!QueryFrame || Closing())
        return;
    // With no layout chosen the call ends without touching the rows on screen.
    if (QueryFrame->Conditions().layoutName.isEmpty())
        return;
    ClientDataSet& where = *QueryFrame->cdsWhere;
    // Posts the condition record first, so that the conditions are read from a finished record.
    glqueryframes::PostRecord(where);
    // The steps depend on their order, and a failed one shows up as false, which is handled behind
    // the block.
    const bool ok = RunGuardedLoad([this, &where] {
        cdsCoteItem->Close();
        cdsCoteItem->SetCommandText(QStringLiteral("WHERE CoteDetailedID = %1 ORDER BY ColNo").arg(LayoutID()));
        cdsCoteItem->Open();
        // The order by ColNo fixes the numbering: entry 0 of this list belongs to the fields
        // ending in 1, entry 1 to those ending in 2, and so on.
        m_columns.clear();
        for (cdsCoteItem->First(); !cdsCoteItem->Eof(); cdsCoteItem->Next())
            m_columns.append({Number(*cdsCoteItem, "AcctID"), Text(*cdsCoteItem, "ColName"),
                              Text(*cdsCoteItem, "ColDC")});
        cdsCoteItem->First();
        // The flag is kept as it was at the load. If the user changes the box later without
        // loading again, the columns and the print description still match the rows on screen.
        m_queryBeingTag = glqueryframes::Flag(where, "BeingTag");
        m_counts.clear();

        // The periods are resolved before the conditions are copied, so the copy holds the
        // outcome.
        QueryFrame->ResolvePeriods();
        const glqueryframes::FrameConditions conditions = QueryFrame->Conditions();
        where.Edit();
        where.FieldByName(QStringLiteral("CoteName")).SetAsString(conditions.layoutName);
        where.FieldByName(QStringLiteral("CurrName")).SetAsString(SystemCurrencyName());
        where.Post();
        where.MergeChangeLog();

        // Runs before the list is opened, because it produces the rows that LoadList reads.
        GLCoteDetailedBatches::RunBatch(Batches(), ReadConditions());

        // Has to come before LoadList. As long as the text is the one that matches no row,
        // DataOpened makes no columns and AfterLoadData skips the pass.
        FixedWhereText = conditions.itemWhere;
        LoadList();
        // Folds the edits made so far into the data, so the rows no longer count as changed.
        cdsData->MergeChangeLog();
        GLCotePass::RemoveEmptyOpening(*cdsData, int(m_columns.size()));
        cdsData->First();

        // The caption carries the begin year, so 2020 gives 2020年, also when the range reaches
        // into a later year.
        m_grid.Band(0)->SetCaption(conditions.beginYearText + QStringLiteral("年"));
        SetTitle(Text(where, "CoteName"));
        // Visibility is settled before the grid is laid out, so the layout works with the columns
        // that really show.
        ShowColumnsByCounts();
        RelayoutGrid();
    });
    if (!ok) {
        // The list is empty: so are its counters and its printed columns.
        m_counts.clear();
        // With no counts, each generated column still in the grid counts as having no records, so
        // bands 5, 6 and 7 are switched off.
        ShowColumnsByCounts();
    }
    // Runs after success and failure alike, so the print description does not keep the columns of
    // an earlier load.
    RebuildDescription();
    RunStateUpdate();
}

void TFinGLCoteDetailedBForm::AfterLoadData()
{
    TGLBookForm::AfterLoadData();
    // Cleared ahead of the tests below, so an early return does not leave the counts of the
    // previous load behind.
    m_counts.clear();
    if (!QueryFrame || !FirstLoadDone() || LayoutID() <= 0 || !cdsData->Active() || cdsData->IsEmpty() ||
        AccessLevel() == 0)
        return;
    const ClientDataSet& where = *QueryFrame->cdsWhere;
    // The pass gets the posting periods from begin to end, both included, in ascending order.
    cdsPeriods->Close();
    cdsPeriods->SetCommandText(QStringLiteral("WHERE PeriodID >= %1 AND PeriodID <= %2 ORDER BY PeriodID")
                                   .arg(Number(where, "BeginPeriodID"))
                                   .arg(Number(where, "EndPeriodID")));
    cdsPeriods->Open();
    const QList<GLCotePass::Period> periods = GLCotePass::ReadPeriods(*cdsPeriods);
    // The pass moves the cursor to place its rows: one state update after it.
    const auto scrolled = std::move(cdsData->AfterScroll);
    cdsData->AfterScroll = nullptr;
    // The handler is put back by a destructor, so it returns even when the pass throws; without
    // that the form would no longer react to a change of row.
    struct Restore {
        ClientDataSet* ds;
        ClientDataSet::DataSetNotify handler;
        ~Restore() { ds->AfterScroll = handler; }
    } restore{cdsData, scrolled};
    const GLCotePass::Result result = GLCotePass::Run(*cdsData, periods, PassLayout());
    // A pass that did not run leaves the counts empty, which the later steps read as no records.
    if (result.ran)
        m_counts = result.columns;
}

// ---- the layout columns ---------------------------------------------------------

void TFinGLCoteDetailedBForm::DataOpened()
{
    // The texts are installed at each open, the empty one included; the layout columns are made
    // for a real load alone.
    InstallDisplayTexts();
    if (!FirstLoadDone() || LayoutID() <= 0 || !cdsCoteItem->Active())
        return;
    MakeVariableColumns();
}

void TFinGLCoteDetailedBForm::DataClosed()
{
    // The empty first table had no generated columns, so closing it leaves nothing to remove.
    if (!FirstLoadDone() || LayoutID() <= 0)
        return;
    FreeVariableColumns();
}

void TFinGLCoteDetailedBForm::MakeVariableColumns()
{
    // Removes what is left of an earlier set, so opening again cannot create the same columns
    // twice.
    FreeVariableColumns();
    // The bands stay hidden until the counts are known; ShowColumnsByCounts decides about them.
    for (int band : {5, 6, 7})
        m_grid.Band(band)->SetVisible(false);
    // These base columns serve as patterns: the generated ones take over their widths, and the
    // direction columns also the caption and alignment.
    const GridColumn* debit = Column(QStringLiteral("Debit"));
    const GridColumn* dc = Column(QStringLiteral("DC"));
    const GridColumn* format = Column(QStringLiteral("FormatStr"));
    for (int i = 0; i < m_columns.size(); ++i) {
        // Field names count from 1, the list from 0: the third layout column, m_columns[2], gets
        // the fields ending in 3.
        const QString k = QString::number(i + 1);
        for (const GLCoteColumns::VariableColumn& v : GLCoteColumns::VariableColumns()) {
            const QString field = QLatin1String(v.stem) + k;
            GridColumn* column = grdData->CreateColumn(field);
            column->setObjectName(QStringLiteral("grdData") + field);
            column->SetBand(m_grid.Band(v.band));
            column->SetVisible(v.visible);
            switch (v.kind) {
            case GLCoteColumns::VariableColumn::Direction:
                column->SetCaption(dc->Caption());
                column->SetWidth(dc->Width());
                column->SetAlignment(dc->Alignment());
                break;
            case GLCoteColumns::VariableColumn::Format:
                column->SetCaption(m_columns[i].colName + QString::fromUtf16(v.suffix));
                column->SetWidth(format->Width());
                break;
            default:
                column->SetCaption(m_columns[i].colName + QString::fromUtf16(v.suffix));
                column->SetWidth(debit->Width());
                column->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            }
            if (!v.visible)
                QXFrame::SetTag(column, -1);
            m_variable.append(column);
        }
    }
    // Kept apart from the size of m_columns, because LoadData refills that list while the columns
    // of the previous load are still in the grid.
    m_madeColumns = int(m_columns.size());
}

void TFinGLCoteDetailedBForm::FreeVariableColumns()
{
    for (GridColumn* column : m_variable)
        grdData->RemoveColumn(column);
    // The list is emptied together with the grid, since Column searches it and would otherwise
    // hand out columns already removed.
    m_variable.clear();
    m_madeColumns = 0;
}

void TFinGLCoteDetailedBForm::ShowColumnsByCounts()
{
    grdData->BeginUpdate();
    bool anyDebit = false, anyCredit = false, anyRecord = false;
    for (int i = 0; i < m_madeColumns; ++i) {
        // A column without an entry in m_counts is treated as having zero records.
        const GLCotePass::ColumnCounts c = i < m_counts.size() ? m_counts[i] : GLCotePass::ColumnCounts{};
        const QString k = QString::number(i + 1);
        // With BeingTag off the columns show whatever their counts. With it on, a second layout
        // column with 3 debit records and no credit records shows ItemDebit2 and hides
        // ItemCredit2.
        const bool all = !m_queryBeingTag;
        if (GridColumn* col = Column(QStringLiteral("ItemDebit") + k))
            col->SetVisible(all || c.debitRecord > 0);
        if (GridColumn* col = Column(QStringLiteral("ItemCredit") + k))
            col->SetVisible(all || c.creditRecord > 0);
        if (GridColumn* col = Column(QStringLiteral("ItemBalance") + k))
            col->SetVisible(all || c.recordQty > 0);
        // The direction shows only with the foreign amounts, which this
        // ledger never shows: the balance carries its sign instead.
        if (GridColumn* col = Column(QStringLiteral("ItemDC") + k))
            col->SetVisible(false);
        anyDebit = anyDebit || c.debitRecord > 0;
        anyCredit = anyCredit || c.creditRecord > 0;
        anyRecord = anyRecord || c.recordQty > 0;
    }
    // The bands go by the counts alone, whatever BeingTag says: one column with a debit record is
    // enough for band 5. The balance band also needs its option ticked.
    m_grid.Band(5)->SetVisible(anyDebit);
    m_grid.Band(6)->SetVisible(anyCredit);
    SetBalanceBandVisible(Ticked(ckShowBanlance) && anyRecord);
    grdData->EndUpdate();
}

void TFinGLCoteDetailedBForm::SetBalanceBandVisible(bool visible)
{
    m_grid.Band(7)->SetVisible(visible);
}

void TFinGLCoteDetailedBForm::RebuildDescription()
{
    // Takes the BeingTag of the last load but the balance option as it stands now, because that
    // option acts on the loaded rows at once.
    GLCoteColumns::BuildDescription(*cdsColumnsName, m_columns, m_counts, m_queryBeingTag, Ticked(ckShowBanlance));
}

// ---- display texts --------------------------------------------------------------

void TFinGLCoteDetailedBForm::InstallDisplayTexts()
{
    // The handlers below change the shown text and leave the stored values as they are, so sums
    // and printing work with the plain numbers.
    ClientDataSet& ds = *cdsData;
    const auto direction = [](Field& field, QString& text, bool) {
        text = GLCotePass::DirectionText(field.Value());
    };
    // The format is copied into the handler and stays the same until the texts are installed again
    // at the next open.
    const auto number = [this](const QString& format) {
        return [this, format](Field& field, QString& text, bool) {
            text = field.IsNull() ? QString() : field.AsString();
            FormatNumberText(text, format);
        };
    };
    const auto quantity = [this, &ds](Field& field, QString& text, bool) {
        text = field.IsNull() ? QString() : field.AsString();
        // Leaves before the unit is appended; an empty quantity would otherwise show the unit name
        // by itself.
        if (text.isEmpty())
            return;
        FormatNumberText(text, QXDllExport::SysDecimal.QuantitiesFormat.isEmpty()
                                   ? bookbase::DefaultAmountFormat()
                                   : QXDllExport::SysDecimal.QuantitiesFormat);
        text += Text(ds, "UMName");
    };
    // A column's balance is kept positive with its direction in ItemDC k;
    // shown, it is negative when that direction is not the column's side.
    const auto columnBalance = [this, &ds](int k) {
        // The side is fixed when the handler is made, another reason to fill m_columns before the
        // open. For ItemBalance3 k is 3 and the side comes from m_columns[2]; a k outside the list
        // counts as not debit.
        const bool debitSide = k >= 1 && k <= m_columns.size() && m_columns[k - 1].colDC == QLatin1String("D");
        const QString dcField = QStringLiteral("ItemDC%1").arg(k);
        return [this, &ds, debitSide, dcField](Field& field, QString& text, bool) {
            text = field.IsNull() ? QString() : field.AsString();
            if (text.isEmpty())
                return;
            const QString dc = Text(ds, dcField.toLatin1().constData());
            // In a debit column a stored 150 with direction C shows as -150, with direction D as
            // 150. In a credit column it is the reverse. Any other direction leaves the sign
            // alone.
            if ((dc == QLatin1String("D") && !debitSide) || (dc == QLatin1String("C") && debitSide))
                text = (-Decimal::FromVariant(field.Value())).ToString();
            FormatNumberText(text, MoneyFormat());
        };
    };
    for (int i = 0; i < ds.FieldCount(); ++i) {
        Field& f = ds.Fields(i);
        const QString name = f.FieldName();
        // The order of the tests matters: ItemBalanceFC1 also begins with ItemBalance, so the
        // foreign-currency names are tested before the shorter ones and would otherwise get the
        // wrong handler.
        if (name == QLatin1String("DC") || name.startsWith(QLatin1String("ItemDC")))
            f.OnGetText = direction;
        else if (name == QLatin1String("DebitQty") || name == QLatin1String("CreditQty") ||
                 name == QLatin1String("BalanceQty"))
            f.OnGetText = quantity;
        else if (name == QLatin1String("Debit") || name == QLatin1String("Credit") || name == QLatin1String("Balance"))
            f.OnGetText = number(MoneyFormat());
        else if (name.startsWith(QLatin1String("ItemDebitFC")) || name.startsWith(QLatin1String("ItemCreditFC")) ||
                 name.startsWith(QLatin1String("ItemBalanceFC")))
            f.OnGetText = number(kForeignFormat);
        else if (name.startsWith(QLatin1String("ItemBalance")))
            f.OnGetText = columnBalance(name.mid(int(qstrlen("ItemBalance"))).toInt());
        else if (name.startsWith(QLatin1String("ItemDebit")) || name.startsWith(QLatin1String("ItemCredit")))
            f.OnGetText = number(MoneyFormat());
    }
    // None of these four names meets a test of the loop above, so no handler set there is
    // replaced.
    bookbase::ShowInRowFormat(*this, ds, {QStringLiteral("DebitFC"), QStringLiteral("CreditFC"),
                                          QStringLiteral("BalancePrice"), QStringLiteral("BalanceFC")});
}

// ---- screen options -------------------------------------------------------------

void TFinGLCoteDetailedBForm::ckShowBanlanceClick()
{
    // Until the form is prepared there is no layout to show, and a click is ignored.
    if (Querying)
        return;
    // The same rule as in ShowColumnsByCounts: a ticked box shows the band when at least one
    // column has balance records.
    bool anyRecord = false;
    for (const GLCotePass::ColumnCounts& c : m_counts)
        anyRecord = anyRecord || c.recordQty > 0;
    SetBalanceBandVisible(Ticked(ckShowBanlance) && anyRecord);
    // The printed columns follow the screen.
    RebuildDescription();
    RelayoutGrid();
}

void TFinGLCoteDetailedBForm::ckShowQtyClick()
{
    if (Querying)
        return;
    grdData->BeginUpdate();
    // The print description is left as it is, because it is built without any regard to the
    // quantity option.
    m_grid.Show(kQtyColumns, Ticked(ckShowQty));
    grdData->EndUpdate();
    RelayoutGrid();
}

// ---- drill-down -----------------------------------------------------------------

void TFinGLCoteDetailedBForm::UpdateState()
{
    TGLBookForm::UpdateState();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    // A row without a voucher number, where the entry reads as 0, leaves the button disabled.
    btnShowDoc->setEnabled(rows && Number(*cdsData, "DocEntry") >= 1);
    // The shell's action follows the button; a closing form no longer touches it.
    if (IQXShell* shell = QXDllExport::ShellIntf; shell && !Closing())
        shell->SetActionState(QStringLiteral("sbKJDoc"), btnShowDoc->isEnabled(), true);
}

void TFinGLCoteDetailedBForm::UpdateShellActions()
{
    // The base class sets its states first, so the calls below have the last word.
    TGLBookForm::UpdateShellActions();
    if (Closing())
        return;
    IQXShell* shell = QXDllExport::ShellIntf;
    if (!shell)
        return;
    shell->SetActionState(QStringLiteral("sbAccessories"), false, true);
    shell->SetActionState(QStringLiteral("BillSetup"), QXDllExport::SysValues.DesignModule, true);
    shell->SetActionState(QStringLiteral("sbKJDoc"), btnShowDoc->isEnabled(), true);
}

void TFinGLCoteDetailedBForm::btnShowDocClick()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // Tested again although the button follows the same rule, because a double click gets here
    // without asking the button.
    const int entry = Number(*cdsData, "DocEntry");
    if (entry <= 0)
        return;
    QXDllExport::OpenModule(QStringLiteral("FAVC"), Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"),
                            Variant(entry));
}

void TFinGLCoteDetailedBForm::ShowVoucher()
{
    // Called from outside the button, it still goes by the button's state and so by the rule in
    // UpdateState.
    if (btnShowDoc->isEnabled())
        btnShowDocClick();
}

void TFinGLCoteDetailedBForm::GridDoubleClick()
{
    bookbase::Guarded([this] { btnShowDocClick(); });
}

// ---- printing -------------------------------------------------------------------

void TFinGLCoteDetailedBForm::Print()
{
    IQXShell* shell = QXDllExport::ShellIntf;
    // Without a query frame there are no conditions to send, and without a shell no module to
    // open.
    if (!shell || !QueryFrame)
        return;
    QXDllExport::WaitScope wait;
    const int handle = shell->OpenModule(QStringLiteral("PRTB"), Handle(), QStringLiteral("O"),
                                         QueryFrame->Conditions().layoutName, Variant(kObjType));
    // A handle of 0 or less means there is no print window to receive the data.
    if (handle <= 0)
        return;
    // Edits still in the change log are folded in before the rows are handed over.
    if (cdsData->Active())
        cdsData->MergeChangeLog();
    const QString data = QStringLiteral("D");
    // The column description goes out in any case, the rows just when the list is open, so the
    // print window can get a description without data.
    shell->SetFormParams(handle, data, QStringLiteral("COLUMNSNAME"), PacketWithoutChangeLog(*cdsColumnsName));
    if (cdsData->Active())
        shell->SetFormParams(handle, data, QStringLiteral("DATA"), PacketWithoutChangeLog(*cdsData));
    shell->SetFormParams(handle, data, QStringLiteral("WHERE"), PacketWithoutChangeLog(*QueryFrame->cdsWhere));
    // Names the key by which the grid identifies its rows, so the print window works with the same
    // one.
    shell->SetFormParams(handle, QStringLiteral("R"), QStringLiteral("KeyFieldName"), Variant(grdData->KeyFieldNames()));
}

void TFinGLCoteDetailedBForm::PrintPreview()
{
    Print();
}

void TFinGLCoteDetailedBForm::Find()
{
}

void TFinGLCoteDetailedBForm::Setup()
{
    ShowFixSetup();
}
