/*
 * Lists debit and credit totals per account in one flat table on the shared balance table form.
 * The constructor hands the table description to the base and builds the grid from it.
 * PrepareModule then creates the query frame, ties its refresh to LoadData and opens the empty
 * list with a prompt. A load runs from the frame's condition record through the batch to the list
 * read, and keeps the record's NotShowRoot flag in m_notShowRoot, from which NamingRules decides
 * about the type rows and the indent.
 */
#include "modules/balancegrids/FinGLCollectBForm.h"

#include "ledger/CollectBatches.h"
#include "ledger/BookBatch.h"
#include "modules/bookbase/LedgerSession.h"
#include "modules/glqueryframes/FinGLCollectIfDBFrame.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckListEdit.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

using platform::ClientDataSet;
using platform::Variant;

// AcctType leads so that the accounts of one type stay together; LevelCode orders them within the
// type.
const QString TFinGLCollectBForm::Order = QStringLiteral("ORDER BY AcctType, LevelCode");

namespace {

const QString kCaption = QStringLiteral("科目汇总表");

TBalanceTableForm::TableTraits CollectTable()
{
    TBalanceTableForm::TableTraits table;
    table.objType = 2075;
    table.caption = kCaption;
    table.provider = QStringLiteral("QX_FINAcctCollect");
    table.dropResultText = CollectBatches::DropResultText();
    // One band without a header: the summary's list is a plain table.
    TBalanceTableForm::BandDef band;
    band.fixedLeft = false;
    band.columns = {
        {QStringLiteral("RowID"), QStringLiteral("RowID"), 60, false},
        {QStringLiteral("AcctID"), QStringLiteral("AcctID"), 60, false},
        {QStringLiteral("AcctCode"), QStringLiteral("科目代码"), 70, false},
        {QStringLiteral("AcctName"), QStringLiteral("科目名称"), 80, false},
        {QStringLiteral("FullName"), QStringLiteral("科目名称"), 200, true},
        {QStringLiteral("Debit"), QStringLiteral("借方金额"), 110, true},
        {QStringLiteral("DebitFC"), QStringLiteral("借方外币"), 100, false},
        {QStringLiteral("Credit"), QStringLiteral("贷方金额"), 110, true},
        {QStringLiteral("CreditFC"), QStringLiteral("贷方外币"), 100, false},
        {QStringLiteral("DebitQty"), QStringLiteral("借方数量"), 80, true},
        {QStringLiteral("CreditQty"), QStringLiteral("贷方数量"), 80, true},
        {QStringLiteral("DebitCount"), QStringLiteral("借方笔数"), 64, true},
        {QStringLiteral("CreditCount"), QStringLiteral("贷方笔数"), 64, true},
        {QStringLiteral("FormatStr"), QStringLiteral("FormatStr"), 60, false},
        {QStringLiteral("IsNode"), QStringLiteral("明细"), 40, false},
        {QStringLiteral("Levels"), QStringLiteral("级次"), 40, false},
        {QStringLiteral("Frozen"), QStringLiteral("封存"), 40, false},
    };
    table.bands = {band};
    // These lists name columns by field, so renaming a field in the band above means renaming it
    // here too.
    table.foreignColumns = {{QStringLiteral("DebitFC"), QString()}, {QStringLiteral("CreditFC"), QString()}};
    table.directionColumns = {};
    table.underlines = {};
    table.quantityColumns = {QStringLiteral("DebitQty"), QStringLiteral("CreditQty")};
    table.formatStrColumns = {QStringLiteral("DebitFC"), QStringLiteral("CreditFC")};
    table.rowColours = TBalanceTableForm::RowColours::LevelZeroOlive;
    table.aboveStart = TBalanceTableForm::AboveStart::CodeUnlessInName;
    table.drillDown = false;
    return table;
}

} // namespace

TFinGLCollectBForm::TFinGLCollectBForm(QWidget* parent) : TBalanceTableForm(parent)
{
    setObjectName(QStringLiteral("FinGLCollectBForm"));
    SetTraits(CollectTable());
    // The traits must be set first, because they hold the bands the grid is built from.
    BuildGrid();
    grdData->SetShowBandHeaders(false);
}

TFinGLCollectBForm::~TFinGLCollectBForm() = default;

// ---- preparation --------------------------------------------------------------

void TFinGLCollectBForm::PrepareModule(bool& canShow)
{
    SetTitle(kCaption);
    SetSubTitle(QStringLiteral("查阅"));
    // The frame is created on plNote; QueryFrame and the base's Frame point to the same object.
    QueryFrame = new TFinGLCollectIfDBFrame(plNote);
    Frame = QueryFrame;
    QueryFrame->setFont(font());
    QueryFrame->OnRefresh = [this](bool) { LoadData(true); };
    QueryFrame->InitFrame();
    TopCount = 0;
    WhereText.clear();
    FixedOrderText = Order;
    PrepareBook(canShow, QueryFrame->cdsWhere, QStringLiteral("请指定科目汇总表查询条件后，单击刷新数据按钮！"),
                [](BookBatch::BatchRunner& batches) { batches.Run(CollectBatches::InitDataText()); });
    // PrepareBook can refuse through canShow; the method then ends before the condition record is
    // handed to the base.
    if (!canShow)
        return;
    // The empty list: no foreign columns.
    if (UpdateFCColumns(true))
        grdData->EndUpdate();
    RelayoutGrid();
    WhereDataSet = QueryFrame->cdsWhere;
    Querying = false;
}

void TFinGLCollectBForm::ShowModule(bool& canShow)
{
    // Only the refresh button and a change of currency query.
    AutoRefresh = false;
    // AutoRefresh is cleared before this call so that the base already finds it off while it shows
    // the form.
    TBalanceTableForm::ShowModule(canShow);
}

void TFinGLCollectBForm::Setup()
{
    ShowFixSetup();
}

// ---- the query cycle ------------------------------------------------------------

void TFinGLCollectBForm::LoadData(bool reload)
{
    Q_UNUSED(reload);
    // Without a frame or a condition record a load request is dropped silently.
    if (!QueryFrame || !ConditionRecord())
        return;
    RunGuardedLoad([this] {
        ClientDataSet& where = *QueryFrame->cdsWhere;
        // Pending edits are posted first, so that the periods, the start level and the flag below
        // are read from what the user entered.
        glqueryframes::PostRecord(where);
        QueryFrame->ResolvePeriods();
        // The summary's start level is its BeginLevels alone.
        ReadStartLevel(where, 0);
        // Stored before LoadList, so that NamingRules works with the flag of this load and not of
        // the one before.
        m_notShowRoot = glqueryframes::Flag(where, "NotShowRoot");

        const glqueryframes::FrameConditions conditions = QueryFrame->Conditions();
        // The display texts are posted and merged into the record, so that they do not linger as
        // pending changes.
        glqueryframes::EditRecord(where);
        where.FieldByName(QStringLiteral("CurrName")).SetAsString(conditions.currName);
        where.FieldByName(QStringLiteral("DocTypeStr")).SetAsString(conditions.docTypesText);
        const QString& words = conditions.wordsText;
        where.FieldByName(QStringLiteral("DocCaStr")).SetAsString(words.isEmpty() ? QStringLiteral("全部") : words);
        where.Post();
        where.MergeChangeLog();

        // The batch has to finish before LoadList, which reads the rows it leaves behind.
        CollectBatches::RunBatch(Batches(), ledger::CollectConditions(conditions.query, bookbase::LedgerSession()));

        // With a level condition of "Levels <= 2" this gives "((Levels <= 2) OR (AcctCode IS
        // NULL))". The inner brackets keep an OR inside the level condition from mixing with the
        // second part.
        FixedWhereText = QStringLiteral("((") + conditions.levelWhere + QStringLiteral(") OR (AcctCode IS NULL))");
        FixedOrderText = Order;
        LoadList();
        // When this call returns true the grid is still inside an update, which the EndUpdate
        // below has to close.
        if (UpdateFCColumns(true)) {
            RelayoutGrid();
            grdData->EndUpdate();
        }
    });
    RunStateUpdate();
}

TBalanceTableForm::Naming TFinGLCollectBForm::NamingRules() const
{
    // Starts from the base's rules and replaces what differs here. The load reads neither a
    // leaf-only option nor a begin account, so both of those rules are switched off. If the base
    // delivers start level 1 and the type rows are hidden, the start level becomes 2, which moves
    // the accounts one step to the left.
    Naming naming = TBalanceTableForm::NamingRules();
    naming.detailOnly = false;
    naming.beginAccountChosen = false;
    naming.aboveStart = AboveStart::CodeUnlessInName;
    // Without the type rows the begin level stands at the left edge.
    if (m_notShowRoot)
        ++naming.startLevel;
    naming.dropTypeRows = m_notShowRoot;
    naming.dropLoneTotal = true;
    return naming;
}
