/*
 * Shows each account's balance before a day or range of days, its movements and its balance
 * afterwards, in banded columns on the shared balance table form. The constructor describes the
 * table, builds the grid and adds the check boxes; PrepareModule creates the query frame and opens
 * the empty list. LoadData copies the frame's conditions into base members, runs the batch and
 * reads its rows under a filter that lets type and total rows through. The Querying flag blocks
 * loads until the preparation is complete.
 */
#include "modules/balancegrids/FinGLDailyBForm.h"

#include "ledger/DailyBatches.h"
#include "ledger/BookBatch.h"
#include "modules/bookbase/LedgerSession.h"
#include "modules/glqueryframes/FinGLDailyIfDBFrame.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GridView.h"

#include <QLineEdit>
#include <QSpinBox>

namespace {

// AcctType leads so that the accounts of one type stay together, in LevelCode order within the
// type.
const QString kOrder = QStringLiteral("ORDER BY AcctType, LevelCode");

using Column = TBalanceTableForm::ColumnDef;

// Two ways of hiding are mixed here. The three quantity bands start hidden while their columns are
// marked visible, so showing the band is enough; the foreign columns are hidden one by one inside
// visible bands, because the base amounts beside them must stay.
QList<TBalanceTableForm::BandDef> DailyBands()
{
    // Hidden columns take their field name as caption and a uniform width.
    const auto hidden = [](const char* field) { return Column{QLatin1String(field), QLatin1String(field), 80, false}; };
    return {
        {QStringLiteral("科目"), true, true,
         {hidden("Levels"), hidden("AcctType"), {QStringLiteral("AcctCode"), QStringLiteral("科目代码"), 100, false},
          {QStringLiteral("AcctName"), QStringLiteral("科目名称"), 140, false},
          {QStringLiteral("FullName"), QStringLiteral("科目名称"), 240, true}, hidden("CurrCode"), hidden("CurrName"),
          {QStringLiteral("UMName"), QStringLiteral("单位"), 50, true}}},
        {QStringLiteral("上日数量"), false, false,
         {{QStringLiteral("InitBalanceQty"), QStringLiteral("数量"), 90, true},
          {QStringLiteral("InitBalancePrice"), QStringLiteral("单价"), 80, true}}},
        {QStringLiteral("上日余额"), false, true,
         {{QStringLiteral("InitDC"), QStringLiteral("方向"), 40, true},
          {QStringLiteral("InitBalanceFC"), QStringLiteral("外币"), 100, false},
          {QStringLiteral("InitBalance"), QStringLiteral("金额"), 110, true}}},
        {QStringLiteral("本日发生数量"), false, false,
         {{QStringLiteral("DebitQty"), QStringLiteral("借方"), 90, true},
          {QStringLiteral("CreditQty"), QStringLiteral("贷方"), 90, true}}},
        {QStringLiteral("本日发生金额"), false, true,
         {{QStringLiteral("DebitFC"), QStringLiteral("借方外币"), 100, false},
          {QStringLiteral("Debit"), QStringLiteral("借方"), 110, true},
          {QStringLiteral("CreditFC"), QStringLiteral("贷方外币"), 100, false},
          {QStringLiteral("Credit"), QStringLiteral("贷方"), 110, true}}},
        {QStringLiteral("本日余数"), false, false,
         {{QStringLiteral("BalanceQty"), QStringLiteral("数量"), 90, true},
          {QStringLiteral("BalancePrice"), QStringLiteral("单价"), 80, true}}},
        {QStringLiteral("本日余额"), false, true,
         {{QStringLiteral("DC"), QStringLiteral("方向"), 40, true},
          {QStringLiteral("BalanceFC"), QStringLiteral("外币"), 100, false},
          {QStringLiteral("Balance"), QStringLiteral("金额"), 110, true}}},
        {QStringLiteral("本日发生笔数"), false, true,
         {{QStringLiteral("DebitCount"), QStringLiteral("借方"), 50, true},
          {QStringLiteral("CreditCount"), QStringLiteral("贷方"), 50, true}}},
        {QStringLiteral("扩展"), false, false,
         {hidden("IsNode"), hidden("Frozen"), hidden("QtyEnter"), hidden("IsCashFlow"), hidden("AcctCurrCode"),
          hidden("RowID"), hidden("AcctID"), hidden("LevelCode"), hidden("ACItemFormat"), hidden("DeciDigit"),
          hidden("FormatStr"), hidden("AcctDC")}},
    };
}

} // namespace

// The order matters: the traits carry the bands, the grid is built from the traits, and the
// options come last, when the grid they act on exists.
TFinGLDailyBForm::TFinGLDailyBForm(QWidget* parent) : TBalanceTableForm(parent)
{
    setObjectName(QStringLiteral("FinGLDailyBForm"));
    TableTraits traits;
    traits.objType = 2073;
    traits.caption = QStringLiteral("科目日报表");
    traits.provider = QStringLiteral("QX_FINAcctDaily");
    traits.dropResultText = DailyBatches::DropResultText();
    traits.bands = DailyBands();
    // Shown for a foreign currency, whatever else shows.
    traits.foreignColumns = {{QStringLiteral("InitBalanceFC"), QString()},
                           {QStringLiteral("DebitFC"), QString()},
                           {QStringLiteral("CreditFC"), QString()},
                           {QStringLiteral("BalanceFC"), QString()}};
    traits.quantityColumns = {QStringLiteral("InitBalanceQty"), QStringLiteral("DebitQty"), QStringLiteral("CreditQty"),
                            QStringLiteral("BalanceQty")};
    traits.quantityWithUnit = true;
    // Prices and foreign amounts are listed together here because both take their number format
    // from the row's FormatStr.
    traits.formatStrColumns = {QStringLiteral("InitBalancePrice"), QStringLiteral("InitBalanceFC"), QStringLiteral("DebitFC"),
                             QStringLiteral("CreditFC"),         QStringLiteral("BalancePrice"),  QStringLiteral("BalanceFC")};
    traits.qtyBands.triggerField = QStringLiteral("DebitQty");
    // Each name stands for the band that holds it: InitBalanceQty for "上日数量", DebitQty for
    // "本日发生数量" and BalanceQty for "本日余数". Moving one of these columns to another band changes what
    // the quantity option shows.
    traits.qtyBands.bandFields = {QStringLiteral("InitBalanceQty"), QStringLiteral("DebitQty"), QStringLiteral("BalanceQty")};
    traits.rowColours = RowColours::LevelZeroOlive;
    // Accounts above the begin level only show in leaf-only lists, which
    // name them by their full names.
    traits.aboveStart = AboveStart::CodeUnlessInName;
    traits.drillDown = true;
    SetTraits(traits);
    BuildGrid();
    // The last argument names the flag in the condition record that the box stands for. The
    // quantity and full name options further down pass no such field.
    ckBeingTag = AddOption(QStringLiteral("ckBeingTag"), QStringLiteral("无发生额不显示"), QStringLiteral("BeingTag"));
    ckBeingBalanceTag = AddOption(QStringLiteral("ckBeingBalanceTag"), QStringLiteral("余额为零且无发生额不显示"),
                                  QStringLiteral("BeingBalanceTag"));
    ckDueTag = AddOption(QStringLiteral("ckDueTag"), QStringLiteral("包含未登帐凭证"), QStringLiteral("DueTag"));
    ckShowQty = AddQtyOption(QStringLiteral("显示数量与单价列"));
    ckFullName = AddFullNameOption();
}

TFinGLDailyBForm::~TFinGLDailyBForm() = default;

void TFinGLDailyBForm::PrepareModule(bool& canShow)
{
    // LoadData returns at once while this is set, so a refresh raised by the frame during its
    // set-up starts no query. It is cleared in the last line only; if canShow is refused, loads
    // stay blocked.
    Querying = true;
    SetTitle(Traits().caption);
    SetSubTitle(QStringLiteral("查阅"));
    QueryFrame = new TFinGLDailyIfDBFrame(plNote);
    Frame = QueryFrame;
    QueryFrame->setFont(font());
    QueryFrame->OnRefresh = [this](bool) { LoadData(true); };
    QueryFrame->InitFrame();
    // The report starts at level 1.
    QueryFrame->SetBeginLevels(1);
    if (ckShowQty)
        ckShowQty->setVisible(true);
    WhereText.clear();
    FixedOrderText = kOrder;
    // The batch given here prepares what the empty list is read from, so the grid can open with
    // its columns and the prompt before a first query.
    PrepareBook(canShow, QueryFrame->cdsWhere, QStringLiteral("请指定科目日报表查询条件后，单击刷新数据按钮！"),
                [](BookBatch::BatchRunner& batches) { batches.Run(DailyBatches::InitDataText()); });
    if (!canShow)
        return;
    // Called with false, it leaves no grid update open, so no EndUpdate follows here, unlike the
    // call in LoadData.
    UpdateFCColumns(false);
    ApplyQtyBands();
    WhereDataSet = QueryFrame->cdsWhere;
    Querying = false;
}

void TFinGLDailyBForm::LoadData(bool reload)
{
    Q_UNUSED(reload);
    if (!QueryFrame || Querying)
        return;
    RunGuardedLoad([this] {
        platform::ClientDataSet& where = *QueryFrame->cdsWhere;
        // Pending edits are posted before anything is read, and the periods are resolved before
        // Conditions collects them for the batch.
        glqueryframes::PostRecord(where);
        QueryFrame->ResolvePeriods();
        StartLevel = glqueryframes::Number(where, "BeginLevels");
        DetailOnly = glqueryframes::Flag(where, "OnlyIsNode");
        // An account id counts from 1 upwards: 0 means that no begin account is chosen, 1 or more
        // that one is.
        BeginAccountChosen = glqueryframes::Number(where, "BeginAcctID") >= 1;

        // The rows of the previous run are cleared first. Check::Ignore lets the load go on when
        // this statement fails.
        Batches().Run(DailyBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
        const glqueryframes::FrameConditions conditions = QueryFrame->Conditions();
        DailyBatches::RunBatch(Batches(), ledger::DailyConditions(conditions.query, bookbase::LedgerSession()));

        const QString& level = conditions.levelWhere;
        const QString& rows = conditions.balanceRowWhere;
        // With level condition "Levels <= 2" and no row filter the result is "((Levels <= 2) OR
        // (AcctCode IS NULL))". With the row filter "Debit <> 0" it is "((Levels <= 2) OR
        // (AcctCode IS NULL AND Debit <> 0))". The empty case needs its own form, since a bare
        // "AND" before the bracket would be invalid SQL.
        FixedWhereText = rows.isEmpty()
                             ? QStringLiteral("((") + level + QStringLiteral(") OR (AcctCode IS NULL))")
                             : QStringLiteral("((") + level + QStringLiteral(") OR (AcctCode IS NULL AND ") + rows +
                                   QStringLiteral("))");
        FixedOrderText = kOrder;
        LoadList();
        // True means that the call left the grid inside an update; EndUpdate closes it before the
        // new layout is computed.
        if (UpdateFCColumns(true)) {
            grdData->EndUpdate();
            RelayoutGrid();
        }
    });
    RunStateUpdate();
}
