/*
 * Computes a financial statement from a template and shows it in a grid whose columns follow the
 * computed table. PrepareModule builds the condition frame and an empty statement table, then
 * starts the first load. LoadData runs Compute, which lays out the table on the server, reads the
 * value sets, evaluates the template in memory and writes the lines back; LoadList then reads the
 * table and AfterLoadData rebuilds the columns. m_groups holds the number of column groups in the
 * server table and is needed to drop it again. The colours and the tax file work on the loaded
 * rows alone.
 */
#include "modules/statementbook/StatementBForm.h"

#include "client/IQXShell.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCommon.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/BookBatch.h"
#include "ledger/StatementRows.h"
#include "framework/BookSnapshot.h"
#include "modules/bookbase/LedgerSession.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/statementbook/StatementIfDBFrame.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QSaveFile>

using platform::ClientDataSet;
using platform::Variant;
using platform::ui::GridColumn;
using StatementBatches::Set;

using glqueryframes::Flag;
using glqueryframes::Number;
using glqueryframes::Text;

namespace {

// At least two and at most six decimals with group separators: 1234.5 reads 1,234.50, and the
// second section gives negatives their minus sign.
const QString kValueFormat = QStringLiteral(",0.00####;-,0.00####");

IQXShell* Shell() { return QXDllExport::ShellIntf; }

// Holds the shell's wait state for a scope, so a return or an exception also ends it. Copying is
// deleted because a copy would call EndWait a second time for one BeginWait. Without a shell it
// does nothing.
struct Wait {
    Wait()
    {
        if (Shell())
            Shell()->BeginWait();
    }
    ~Wait()
    {
        if (Shell())
            Shell()->EndWait(false);
    }
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;
};

// ValueAt reads without changing the dataset; the helpers take const rows.
Variant At(const ClientDataSet& ds, int row, int field)
{
    return const_cast<ClientDataSet&>(ds).ValueAt(row, field);
}

void Reopen(ClientDataSet& ds, const QString& command)
{
    // The dataset is closed first so that Open fetches with the new command text instead of
    // keeping the rows of the previous one.
    ds.Close();
    ds.SetRemoteServer(QXDllExport::ShellConnection);
    ds.SetCommandText(command);
    ds.Open();
}

// The row counts from zero. A missing field, a null and an empty value all give an empty string,
// so a caller cannot tell them apart.
QString RowText(const ClientDataSet& ds, int row, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    if (!f)
        return QString();
    const Variant v = At(ds, row, f->Index());
    return v.IsNull() || v.IsEmpty() ? QString() : v.ToString().trimmed();
}

bool RowFlag(const ClientDataSet& ds, int row, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    if (!f)
        return false;
    const Variant v = At(ds, row, f->Index());
    return !v.IsNull() && !v.IsEmpty() && v.ToBool();
}

// A value as plain decimal text: no group separators, no trailing zeros.
QString Plain(const Variant& v)
{
    if (v.IsNull() || v.IsEmpty())
        return QString();
    return StatementEval::Decimal::FromVariant(v).ToString();
}

} // namespace

TStatementBForm::TStatementBForm(StatementBatches::Kind kind, QWidget* parent) : TGLBookForm(parent), m_kind(kind)
{
    const StatementBatches::KindInfo& info = StatementBatches::Info(kind);
    setObjectName(QString::fromLatin1(metaObject()->className()).mid(1));
    SetObjType(info.objType);
    setWindowTitle(QString::fromUtf8(info.caption));
    cdsData->SetProviderName(QLatin1String(info.provider));
    // These two get no provider: Compute fills them locally, one from the frame's data and the
    // other from XML stored in the template.
    cdsDefValuesCol = CreateClientDataSet(QStringLiteral("cdsDefValuesCol"));
    cdsCoteDefault = CreateClientDataSet(QStringLiteral("cdsCoteDefault"));
    const auto Remote = [this](const QString& name, const QString& provider) {
        ClientDataSet* ds = CreateClientDataSet(name);
        ds->SetProviderName(provider);
        return ds;
    };
    cdsLine = Remote(QStringLiteral("cdsLine"), QStringLiteral("QX_StatementBookTempletItem"));
    cdsForAcct = Remote(QStringLiteral("cdsForAcct"), QStringLiteral("QX_StatementBookTempletForAcct"));
    cdsForSUM = Remote(QStringLiteral("cdsForSUM"), QStringLiteral("QX_StatementBookTempletForSUM"));
    cdsForConst = Remote(QStringLiteral("cdsForConst"), QStringLiteral("QX_StatementBookTempletForConst"));
    cdsForConstPrior = Remote(QStringLiteral("cdsForConstPrior"), QStringLiteral("QX_StatementBookTempletForConst"));
    // Walks the enumeration by number, so YInit must stay its first and YLSY its last value, with
    // no gaps between. The number is also the key under which ValueSet finds the dataset.
    for (int s = int(Set::YInit); s <= int(Set::YLSY); ++s)
        m_sets.insert(s, Remote(StatementBatches::SetName(Set(s)),
                                StatementBatches::IsBalanceSet(Set(s)) ? QStringLiteral("QX_FINReportPost")
                                                                      : QStringLiteral("QX_FINAcctCollect")));
    // The navigation bar is not shown; the grid is a plain table.
    plCK->hide();
    grdData->SetShowBandHeaders(false);
    grdData->SetDataRowHeight(18);
    grdData->SetGridLines(platform::ui::GridLines::Vertical);
    grdData->SetCellEndEllipsis(true);
    grdData->SetHeaderEndEllipsis(true);
    grdData->SetColumnMoving(info.columnMoving);
    m_band = grdData->CreateBand();
    m_subtotalStyle = new platform::ui::GridStyle(this);
    m_subtotalStyle->SetTextColor(QXCommon::ToQColor(clOlive));
    // CellStyle indexes this list by level − 1 and relies on its six entries. Level 3 is lightened
    // by 40 and stored at index 2; levels 5 and 6 both get 80.
    for (int level = 1; level <= 6; ++level) {
        auto* style = new platform::ui::GridStyle(this);
        // Navy lighter by (level − 1) × 20, by 80 below the fifth level.
        const int amount = level > 5 ? 80 : (level - 1) * 20;
        style->SetTextColor(QXCommon::ToQColor(QXCommon::LighterColor(clNavy, quint8(amount))));
        m_headingStyles.append(style);
    }
    grdData->OnGetContentStyle = [this](int row, const GridColumn* column) {
        return const_cast<platform::ui::GridStyle*>(CellStyle(row, column));
    };
    // Kept as a replaceable callback; an empty path, as after a cancelled dialog, makes
    // ExportTaxFile return without writing.
    AskFileName = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("导出到网上报税文件"), proposed,
                                            QStringLiteral("文本文件 (*.txt)"));
    };
    // No data is open yet, so this builds the default layout of one group with two value columns.
    BuildColumns();
    resize(1000, 560);
}

TStatementBForm::~TStatementBForm()
{
    // The callback captures this form and reads its maps and styles; a repaint during teardown
    // must not reach them once they are destroyed.
    grdData->OnGetContentStyle = nullptr;
    // The drop text needs the group count of the last layout, so m_groups must still describe the
    // table on the server.
    DropResultTable(StatementBatches::DropText(m_kind, m_groups));
}

ClientDataSet* TStatementBForm::ValueSet(Set set) const
{
    return m_sets.value(int(set));
}

// ---- preparation ------------------------------------------------------------

void TStatementBForm::PrepareModule(bool& canShow)
{
    const StatementBatches::KindInfo& info = StatementBatches::Info(m_kind);
    SetTitle(QString::fromUtf8(info.caption));
    SetSubTitle(QStringLiteral("查阅"));
    QueryFrame = new TStatementIfDBFrame(m_kind, plNote);
    QueryFrame->setFont(font());
    QueryFrame->OnRefresh = [this](bool) { LoadData(true); };
    // The error is caught inside the slot because an exception must not pass through Qt's signal
    // delivery.
    connect(QueryFrame->btnTaxFile, &TQXSpeedButton::OnClick, this, [this] {
        try {
            ExportTaxFile();
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
    });
    QueryFrame->InitFrame();
    plNote->setFixedHeight(35);
    // The empty statement table first: the list opens on it, with no rows.
    PrepareBook(canShow, QueryFrame->cdsWhere, QString(),
                [this](BookBatch::BatchRunner& batches) { batches.Run(StatementBatches::InitDataText(m_kind)); });
    if (!canShow)
        return;
    // The first template computed for the default periods; the lines in
    // their order.
    FixedWhereText = QStringLiteral("1=1");
    FixedOrderText = QStringLiteral("ORDER BY RowID");
    LoadData(true);
    WhereDataSet = QueryFrame->cdsWhere;
}

// The test on QueryFrame covers a show without a built condition frame; otherwise the template
// list is refreshed before the base shows the form.
void TStatementBForm::ShowModule(bool& canShow)
{
    // Templates edited meanwhile appear.
    if (QueryFrame)
        QueryFrame->ReloadTemplates();
    TGLBookForm::ShowModule(canShow);
}

void TStatementBForm::UpdateShellActions()
{
    // The base sets its action states first, so the two below have the last word.
    TGLBookForm::UpdateShellActions();
    if (Closing())
        return;
    if (IQXShell* shell = Shell()) {
        shell->SetActionState(QStringLiteral("sbAccessories"), false, true);
        shell->SetActionState(QStringLiteral("BillSetup"), QXDllExport::SysValues.DesignModule, true);
    }
}

// ---- the computation --------------------------------------------------------

void TStatementBForm::LoadData(bool reload)
{
    Q_UNUSED(reload);
    // Without a condition record or a template with a positive id nothing is touched, and the list
    // keeps the rows it had.
    if (Closing() || !QueryFrame || !ConditionRecord() || QueryFrame->TemplateID() <= 0)
        return;
    Wait wait;
    Querying = true;
    // The message is kept and shown last, after the snapshot has left its scope and Querying is
    // reset, because a message box runs its own event loop and events could reach the form
    // meanwhile.
    QString failure;
    // Without a level on the statement's type the server refuses its value
    // sets: nothing is computed and the list stays empty ("WHERE -1=1").
    if (AccessLevel() == 0) {
        LoadList();
        Querying = false;
        return;
    }
    try {
        // One view for layout, value sets and the read: a voucher posted
        // meanwhile counts once or not at all.
        bookbase::ReadSnapshot snapshot;
        // The list must be read after Compute has written the lines and before the commit closes
        // the common view. If either call throws, Commit is skipped and the title stays that of
        // the last statement loaded successfully.
        Compute();
        LoadList();
        snapshot.Commit();
        SetTitle(QueryFrame->TemplateText());
    } catch (const platform::Error& e) {
        failure = e.Message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    try {
        // Runs after a failed computation too. A platform::Error raised here is dropped, so the
        // computation's own message remains the one shown.
        RefreshOpenWhere();
    } catch (const platform::Error&) {
    }
    Querying = false;
    if (!failure.isEmpty())
        QXUtils::ShowErrorInfo(failure);
}

// The result goes into the statement table on the server, not into cdsData, so the caller has to
// reload the list. Errors are thrown on to LoadData, apart from the drop run with Check::Ignore
// and movement failures handed to a callback.
void TStatementBForm::Compute()
{
    TStatementIfDBFrame& frame = *QueryFrame;
    // Pending input is posted before the periods are resolved, since everything below reads the
    // condition record from the dataset.
    glqueryframes::PostRecord(*frame.cdsWhere);
    frame.ResolvePeriods();
    const ClientDataSet& temp = *frame.cdsTemp;
    const int templateID = frame.TemplateID();
    // Closed even when the frame has no column definitions; otherwise BuildColumns would put the
    // previous template's captions over the new values.
    cdsDefValuesCol->Close();
    if (frame.cdsDefValuesCol->Active())
        cdsDefValuesCol->SetData(frame.cdsDefValuesCol->Data());
    cdsCoteDefault->Close();
    if (!Text(temp, "TempCoteCaption").trimmed().isEmpty())
        cdsCoteDefault->SetXMLData(Text(temp, "TempCoteCaption"));
    const int groups = Number(temp, "CoteCount");
    BookBatch::BatchRunner& batches = Batches();
    batches.ClearMemo();
    UnresolvedItems.clear();
    // The larger count covers the table of the previous template as well as the new one: after a
    // statement of 3 groups, a template of 1 group still drops for 3.
    batches.Run(StatementBatches::DropText(m_kind, std::max(groups, m_groups)), {}, BookBatch::BatchRunner::Check::Ignore);
    // A template without groups has nothing to lay out. The empty initial table takes its place so
    // that LoadList still finds one to read, and m_groups takes that table's own width for the
    // next drop.
    if (groups <= 0) {
        batches.Run(StatementBatches::InitDataText(m_kind));
        m_groups = StatementBatches::Info(m_kind).initGroups;
        return;
    }
    batches.Run(frame.LayoutText());
    m_groups = groups;

    // The value sets the template uses, each read right after its batch.
    OpenTemplateRows(templateID);
    StatementBatches::Periods p;
    const ClientDataSet& where = *frame.cdsWhere;
    p.begin = Number(where, "BeginPeriodID");
    p.end = Number(where, "EndPeriodID");
    p.yearFirst = frame.YearFirstPeriodID;
    p.priorFirst = frame.PriorFirstPeriodID;
    p.priorBegin = frame.PriorBeginPeriodID;
    p.priorEnd = frame.PriorEndPeriodID;
    // Marks whether the chosen year, or the one before it, is the ledger's first. With a start
    // year of 2025 and a chosen year of 2026, startYear is false and priorStartYear is true.
    p.startYear = frame.periods->BeginYear() == frame.GLStartYear;
    p.priorStartYear = frame.periods->BeginYear() - 1 == frame.GLStartYear;
    StatementBatches::Conditions c;
    c.dueTag = Flag(where, "DueTag");
    c.currCode = Text(where, "CurrCode");
    const ledger::SessionValues session = bookbase::LedgerSession();
    c.systemCurrency = session.systemCurrency;
    // Kept at 1 or above, so a start period of 0 gives 1.
    c.rollFrom = std::max(1, session.glStartPeriodID);
    // All sets are closed before planning because only the planned ones are reopened. A set left
    // open from an earlier template would pass for a built one in ReadValueSets and add its old
    // amounts.
    for (ClientDataSet* set : std::as_const(m_sets))
        set->Close();
    // The plan depends on the template's columns and account terms, so cdsDefValuesCol and
    // cdsForAcct must both be loaded by now.
    const QList<StatementBatches::PlannedSet> plan = StatementBatches::Plan(m_kind, p, StatementRows::UsageOf(*cdsDefValuesCol, *cdsForAcct));
    std::function<void(const QString&)> movementFailed;
    // Only the profit and loss statement supplies a handler, which shows the text as information;
    // the other kinds pass an empty function.
    if (m_kind == StatementBatches::Kind::ProfitLoss)
        movementFailed = [](const QString& text) { QXUtils::ShowInformation(text); };
    StatementBatches::LoadValueSets(
        batches, c, plan,
        [this](const StatementBatches::PlannedSet& s) { Reopen(*ValueSet(s.set), QStringLiteral("WHERE 1=1")); },
        movementFailed);

    // Constants of the year and, with the prior ids, of the year before.
    const int year = QueryFrame->periods->BeginYear();
    // Selects three sorts of rows: those with year and period 0, those of the year with period 0,
    // and those of the year within the period range. For year 2026 and periods 27 to 29 that is
    // 0/0, 2026/0 and 2026/27 to 2026/29. Each arg call replaces all places of its marker, so the
    // year is passed once though it appears twice.
    const auto constants = [templateID](int y, int b, int e) {
        return QStringLiteral("WHERE TempID = %1 AND ((YearNo = 0 AND PeriodID = 0) OR (YearNo = %2 AND PeriodID = 0) OR "
                              "(YearNo = %2 AND PeriodID >= %3 AND PeriodID <= %4 )) ORDER BY ItemID, YearNo, PeriodID, ColNum")
            .arg(templateID)
            .arg(y)
            .arg(b)
            .arg(e);
    };
    Reopen(*cdsForConst, constants(year, p.begin, p.end));
    // Closed first, so that without prior periods it stays closed and ReadValueSets reports no
    // prior constants instead of those of an earlier run.
    cdsForConstPrior->Close();
    if (p.PriorSet())
        Reopen(*cdsForConstPrior, constants(year - 1, p.priorBegin, p.priorEnd));

    // The evaluation in memory.
    const QList<StatementEval::Item> items = StatementRows::Items(*cdsLine);
    const QList<StatementEval::Column> columns =
        StatementRows::Columns(*cdsDefValuesCol, StatementBatches::ValueCount(Number(temp, "TempValueCount")));
    const QList<StatementEval::AcctTerm> acct = StatementRows::AcctTerms(*cdsForAcct);
    const QList<StatementEval::SumTerm> sums = StatementRows::SumTerms(*cdsForSUM);
    const StatementEval::Result result = StatementEval::Evaluate(items, columns, acct, sums, ReadValueSets());
    Batches().Run(StatementBatches::WriteBackText(m_kind, StatementRows::Lines(*cdsLine, result,
                                                                               Number(*QueryFrame->cdsTemp, "LineCount"))));
    UnresolvedItems = result.unresolved;
    // These items have subtotal formulas that refer to one another. Their lines have already been
    // written back with the account and constant amounts, so this is a notice and not an error:
    // the statement still loads.
    if (!result.unresolved.isEmpty()) {
        QStringList names;
        for (const StatementEval::Item& i : items)
            if (result.unresolved.contains(i.itemID))
                names << QStringLiteral("第%1栏第%2行“%3”").arg(i.group).arg(i.lineNum).arg(i.name);
        QXUtils::ShowInformation(QStringLiteral("以下项目的小计公式相互引用，未能计算，保留其科目和常量取值：\n") +
                                 names.join(QStringLiteral("\n")));
    }
}

// Has to run before the plan and the evaluation, which read these three datasets. The items come
// in the order of their level code, the terms by column and then by number.
void TStatementBForm::OpenTemplateRows(int templateID)
{
    Reopen(*cdsLine, QStringLiteral("WHERE TempID = %1 ORDER BY ItemLevelCode, ItemID").arg(templateID));
    Reopen(*cdsForAcct, QStringLiteral("WHERE TempID = %1 ORDER BY ColNum, IDNum").arg(templateID));
    Reopen(*cdsForSUM, QStringLiteral("WHERE TempID = %1 ORDER BY ColNum, IDNum").arg(templateID));
}

// The value sets built (a set not built stays closed and adds nothing).
StatementEval::ValueSets TStatementBForm::ReadValueSets() const
{
    // The optional separates a set that was not built from one that was built but has no rows: the
    // first gives nullopt, the second a value made from zero rows.
    const auto accounts = [this](Set set) -> std::optional<StatementEval::AccountSet> {
        const ClientDataSet* ds = ValueSet(set);
        return ds->Active() ? std::optional(StatementRows::Accounts(*ds)) : std::nullopt;
    };
    const auto movements = [this](Set set) -> std::optional<StatementEval::MovementSet> {
        const ClientDataSet* ds = ValueSet(set);
        return ds->Active() ? std::optional(StatementRows::Movements(*ds)) : std::nullopt;
    };
    const auto constants = [](const ClientDataSet& ds) -> std::optional<QList<StatementEval::ConstRow>> {
        return ds.Active() ? std::optional(StatementRows::Constants(ds)) : std::nullopt;
    };
    StatementEval::ValueSets s;
    s.value = accounts(Set::Value);
    s.pValue = accounts(Set::PValue);
    s.valuePrior = accounts(Set::ValuePrior);
    s.pValuePrior = accounts(Set::PValuePrior);
    s.yInit = accounts(Set::YInit);
    s.yInitPrior = accounts(Set::YInitPrior);
    s.sy = movements(Set::SY);
    s.pSY = movements(Set::PSY);
    s.ySY = movements(Set::YSY);
    s.yPSY = movements(Set::YPSY);
    s.lSY = movements(Set::LSY);
    s.yLSY = movements(Set::YLSY);
    s.constants = constants(*cdsForConst);
    s.constantsPrior = constants(*cdsForConstPrior);
    return s;
}

// ---- the grid ---------------------------------------------------------------

GridColumn* TStatementBForm::Column(const QString& field) const
{
    // Gives null for a field that has no column in the present layout.
    return m_columns.value(field);
}

// Enters the column in two maps: by field name for Column, and with its group for the colours.
// Group 0 means the column belongs to no group and is never coloured.
GridColumn* TStatementBForm::AddColumn(const QString& field, const QString& caption, int width, bool visible, int group)
{
    GridColumn* c = grdData->CreateColumn(field);
    c->setObjectName(QStringLiteral("grdData") + field);
    c->SetBand(m_band);
    c->SetCaption(caption);
    c->SetWidth(width);
    c->SetVisible(visible);
    c->SetReadOnly(true);
    m_columns.insert(field, c);
    m_columnGroup.insert(c, group);
    return c;
}

// The number of groups and values can change with each template, so the columns are rebuilt from
// the fields just read.
void TStatementBForm::AfterLoadData()
{
    TGLBookForm::AfterLoadData();
    BuildColumns();
}

// The columns of the statement table as the last computation laid it out:
// per group the hidden item columns, the item, its line number and the
// values, captions by the caption tables.
void TStatementBForm::BuildColumns()
{
    grdData->BeginUpdate();
    grdData->ClearColumns();
    // Both maps hold plain pointers to grid columns and must be emptied together with the grid, or
    // they would point to removed columns.
    m_columns.clear();
    m_columnGroup.clear();
    const bool en = QueryFrame && QueryFrame->ForeignNames();
    int groups = 1, values = 2;
    if (cdsData->Active()) {
        groups = 0;
        // Counts ItemID1, ItemID2 and so on up to the first missing number. The values are counted
        // in group 1 alone and taken for every group. Field names join group and value without a
        // separator: ItemValue13 is value 3 of group 1.
        while (cdsData->FindField(QStringLiteral("ItemID%1").arg(groups + 1)))
            ++groups;
        values = 0;
        while (cdsData->FindField(QStringLiteral("ItemValue1%1").arg(values + 1)))
            ++values;
    }
    m_values = values;
    const auto caption = [en](const ClientDataSet& ds, int row, const char* field, const char* fieldFC) {
        return RowText(ds, row, en ? fieldFC : field);
    };
    const bool captions = cdsCoteDefault->Active() && !cdsCoteDefault->IsEmpty();
    AddColumn(QStringLiteral("RowID"), QStringLiteral("RowID"), 40, false, 0);
    for (int g = 1; g <= groups; ++g) {
        for (const char* f : {"ItemID", "ItemLevels", "IsNode", "Subtotal"})
            AddColumn(QLatin1String(f) + QString::number(g), QLatin1String(f), 40, false, g);
        // Caption rows count from zero, so group 2 reads row 1. A group beyond the last caption
        // row gets the default captions for item and line number.
        const bool row = captions && g <= cdsCoteDefault->RecordCount();
        QString item = row ? caption(*cdsCoteDefault, g - 1, "Caption", "CaptionFC") : QString();
        QString number = row ? caption(*cdsCoteDefault, g - 1, "RowCaption", "RowCaptionFC") : QString();
        if (!row) {
            item = QStringLiteral("项目");
            number = QStringLiteral("行号");
        }
        AddColumn(QStringLiteral("ItemDesc%1").arg(g), item, 188, true, g);
        GridColumn* line = AddColumn(QStringLiteral("LineNum%1").arg(g), number, 28, true, g);
        line->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // A group whose caption row hides its line numbers.
        if (captions) {
            // Unlike the captions, this falls back to the last row: with one caption row, group 2
            // also reads row 0. The test on captions guarantees at least one row, so the index
            // cannot be negative.
            const int r = std::min(g, cdsCoteDefault->RecordCount()) - 1;
            line->SetVisible(!RowFlag(*cdsCoteDefault, r, "HideRN"));
        }
        for (int k = 1; k <= values; ++k) {
            // Value column k takes its caption from definition row k − 1 in every group, so the
            // groups share their value captions. A value without a definition row gets an empty
            // caption.
            const bool col = cdsDefValuesCol->Active() && k <= cdsDefValuesCol->RecordCount();
            GridColumn* v = AddColumn(QStringLiteral("ItemValue%1%2").arg(g).arg(k),
                                      col ? caption(*cdsDefValuesCol, k - 1, "Caption", "CaptionFC") : QString(), 110,
                                      true, g);
            v->SetDisplayFormat(kValueFormat);
        }
    }
    // The balance sheet's empty column behind a template of one group.
    if (m_kind == StatementBatches::Kind::BalanceSheet)
        AddColumn(QStringLiteral("NullStr"), QStringLiteral(" "), 188, groups < 2, 0);
    grdData->EndUpdate();
    RelayoutGrid();
}

const platform::ui::GridStyle* TStatementBForm::CellStyle(int row, const GridColumn* column) const
{
    // An unknown column also gives 0 and so no style.
    const int group = m_columnGroup.value(column, 0);
    if (group < 1 || group > 9 || !cdsData->Active() || row < 0 || row >= cdsData->RecordCount())
        return nullptr;
    // The focused row gets no style of its own here, which leaves its text colour to the grid.
    if (row == grdData->FocusedRow())
        return nullptr;
    const QString g = QString::number(group);
    const platform::Field* subtotal = cdsData->FindField(QStringLiteral("Subtotal") + g);
    // Each group is judged by its own fields, so one row can be a subtotal in group 1 and plain in
    // group 2. A null means no colouring for that group.
    if (!subtotal || At(*cdsData, row, subtotal->Index()).IsNull())
        return nullptr;
    // Tested before the heading, so a subtotal that is also a parent item gets the subtotal
    // colour.
    if (At(*cdsData, row, subtotal->Index()).ToBool())
        return m_subtotalStyle;
    const platform::Field* leaf = cdsData->FindField(QStringLiteral("IsNode") + g);
    // Only an explicit false makes a heading; a null or missing IsNode leaves the cell plain.
    if (leaf && !At(*cdsData, row, leaf->Index()).IsNull() && !At(*cdsData, row, leaf->Index()).ToBool()) {
        const platform::Field* levels = cdsData->FindField(QStringLiteral("ItemLevels") + g);
        const int level = levels ? std::max(1, At(*cdsData, row, levels->Index()).ToInt()) : 1;
        // Levels are held between 1 and 6: a stored 0 takes the first style, an 8 the sixth.
        return m_headingStyles[std::min(level, 6) - 1];
    }
    return nullptr;
}

// Asks for the style through the group's item column. An unknown group or a cell without a style
// gives an invalid QColor, which callers can test with isValid.
QColor TStatementBForm::CellColour(int row, int group) const
{
    for (auto it = m_columnGroup.cbegin(); it != m_columnGroup.cend(); ++it)
        if (it.value() == group && it.key()->FieldName().startsWith(QStringLiteral("ItemDesc"))) {
            const platform::ui::GridStyle* s = CellStyle(row, it.key());
            return s ? s->TextColor() : QColor();
        }
    return QColor();
}

// ---- tax file ---------------------------------------------------------------

QString TStatementBForm::TaxFileName() const
{
    const QString org = glqueryframes::SysInitValue("UseOrg").ToString();
    // Takes the year from the begin field and the month from the end field as displayed, so a
    // range from month 1 to month 3 is named by month 3 only.
    return org + QStringLiteral(" - ") + QueryFrame->periods->edBeginYear->text() + QStringLiteral("年") +
           QueryFrame->periods->edEndPeriod->text() + QStringLiteral("月 - ") + QueryFrame->TemplateText();
}

QByteArray TStatementBForm::TaxFileText() const
{
    QByteArray out;
    if (!cdsData->Active())
        return out;
    for (int r = 0; r < cdsData->RecordCount(); ++r)
        for (int b = 1; cdsData->FindField(QStringLiteral("LineNum%1").arg(b)); ++b) {
            const Variant line = At(*cdsData, r, cdsData->FindField(QStringLiteral("LineNum%1").arg(b))->Index());
            // Rows without a line number in this group are left out, while the other groups of the
            // same row are still written.
            if (line.IsNull() || line.IsEmpty() || line.ToString().trimmed().isEmpty())
                continue;
            QString text = line.ToString().trimmed();
            for (int k = 1;; ++k) {
                const platform::Field* f = cdsData->FindField(QStringLiteral("ItemValue%1%2").arg(b).arg(k));
                if (!f)
                    break;
                text += u',' + Plain(At(*cdsData, r, f->Index()));
            }
            out += text.toLatin1() + "\r\n";
        }
    return out;
}

void TStatementBForm::ExportTaxFile()
{
    // An unset callback counts as a cancelled dialog.
    const QString path = AskFileName ? AskFileName(TaxFileName()) : QString();
    if (path.isEmpty())
        return;
    Wait wait;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // export leaves an existing file as it was. The tests stop at the first failing step, and
    // errorString then tells its cause.
    if (!file.open(QIODevice::WriteOnly) || file.write(TaxFileText()) < 0 || !file.commit())
        throw platform::Error(QStringLiteral("不能写入文件“%1”：%2").arg(path, file.errorString()));
}
