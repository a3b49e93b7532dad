/*
 * Shows the trial balance of a posting period and reports whether the ledger balances. The
 * constructor hands the band and column layout to the base form as traits and builds the grid;
 * PrepareModule then creates the query frame, wires its events and runs the initial batch. Each
 * later refresh goes through LoadData, where the base runs the query and calls back twice: once to
 * clear the message, once to check the rows just read. Querying keeps the frame's refresh event
 * from starting a load until preparation has finished.
 */
#include "modules/balancegrids/FinTrialBalanceBForm.h"

#include "ledger/BalanceBatches.h"
#include "ledger/BookBatch.h"
#include "modules/glqueryframes/FinTrialBalanceIfDBFrame.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// The bands and columns of the trial balance, in order.
QList<TBalanceTableForm::BandDef> Bands()
{
    using C = TBalanceTableForm::ColumnDef;
    // The first text of each column is its field name. TrialTraits refers to bands by some of
    // these names, so a field renamed here must be renamed there too.
    return {
        {QStringLiteral("科目"), true, true,
         {C{QStringLiteral("FullName"), QStringLiteral("科目名称"), 220}, C{QStringLiteral("UMName"), QStringLiteral("单位"), 50},
          C{QStringLiteral("Levels"), QStringLiteral("级次"), 40, false},
          C{QStringLiteral("AcctType"), QStringLiteral("科目类型"), 60, false},
          C{QStringLiteral("AcctCode"), QStringLiteral("科目代码"), 90, false},
          C{QStringLiteral("AcctName"), QStringLiteral("科目名称"), 130, false},
          C{QStringLiteral("CurrCode"), QStringLiteral("货币"), 50, false},
          C{QStringLiteral("CurrName"), QStringLiteral("货币名称"), 70, false}}},
        {QStringLiteral("期初数量"), false, true,
         {C{QStringLiteral("InitBalanceQty"), QStringLiteral("数量"), 80}, C{QStringLiteral("InitBalancePrice"), QStringLiteral("单价"), 80}}},
        {QStringLiteral("期初余额"), false, true,
         {C{QStringLiteral("InitDebitFC"), QStringLiteral("借方原币"), 100, false}, C{QStringLiteral("InitDebit"), QStringLiteral("借方"), 100},
          C{QStringLiteral("InitCreditFC"), QStringLiteral("贷方原币"), 100, false}, C{QStringLiteral("InitCredit"), QStringLiteral("贷方"), 100},
          C{QStringLiteral("InitDC"), QStringLiteral("方向"), 36, false},
          C{QStringLiteral("InitBalanceFC"), QStringLiteral("原币"), 100, false},
          C{QStringLiteral("InitBalance"), QStringLiteral("金额"), 100, false}}},
        {QStringLiteral("本期发生数量"), false, true,
         {C{QStringLiteral("DebitQty"), QStringLiteral("借方"), 80}, C{QStringLiteral("CreditQty"), QStringLiteral("贷方"), 80}}},
        {QStringLiteral("本期发生金额"), false, true,
         {C{QStringLiteral("DebitFC"), QStringLiteral("借方原币"), 100, false}, C{QStringLiteral("Debit"), QStringLiteral("借方"), 100},
          C{QStringLiteral("CreditFC"), QStringLiteral("贷方原币"), 100, false}, C{QStringLiteral("Credit"), QStringLiteral("贷方"), 100}}},
        {QStringLiteral("本年累计数量"), false, false,
         {C{QStringLiteral("YearDebitQty"), QStringLiteral("借方"), 80}, C{QStringLiteral("YearCreditQty"), QStringLiteral("贷方"), 80}}},
        {QStringLiteral("本年累计金额"), false, false,
         {C{QStringLiteral("YearDebitFC"), QStringLiteral("借方原币"), 100, false}, C{QStringLiteral("YearDebit"), QStringLiteral("借方"), 100},
          C{QStringLiteral("YearCreditFC"), QStringLiteral("贷方原币"), 100, false}, C{QStringLiteral("YearCredit"), QStringLiteral("贷方"), 100}}},
        {QStringLiteral("期末数量"), false, true,
         {C{QStringLiteral("BalanceQty"), QStringLiteral("数量"), 80}, C{QStringLiteral("BalancePrice"), QStringLiteral("单价"), 80}}},
        {QStringLiteral("期末余额"), false, true,
         {C{QStringLiteral("BalanceDebitFC"), QStringLiteral("借方原币"), 100, false},
          C{QStringLiteral("BalanceDebit"), QStringLiteral("借方"), 100},
          C{QStringLiteral("BalanceCreditFC"), QStringLiteral("贷方原币"), 100, false},
          C{QStringLiteral("BalanceCredit"), QStringLiteral("贷方"), 100}, C{QStringLiteral("DC"), QStringLiteral("方向"), 36, false},
          C{QStringLiteral("BalanceFC"), QStringLiteral("原币"), 100, false},
          C{QStringLiteral("Balance"), QStringLiteral("金额"), 100, false}}},
        {QStringLiteral("扩展"), false, false,
         {C{QStringLiteral("IsNode"), QString(), 40}, C{QStringLiteral("Frozen"), QString(), 40},
          C{QStringLiteral("QtyEnter"), QString(), 40}, C{QStringLiteral("IsCashFlow"), QString(), 40},
          C{QStringLiteral("AcctCurrCode"), QString(), 40}, C{QStringLiteral("RowID"), QString(), 40},
          C{QStringLiteral("AcctID"), QString(), 40}, C{QStringLiteral("LevelCode"), QString(), 40},
          C{QStringLiteral("ACItemFormat"), QString(), 40}, C{QStringLiteral("DeciDigit"), QString(), 40},
          C{QStringLiteral("FormatStr"), QString(), 40}, C{QStringLiteral("AcctDC"), QString(), 40}}},
    };
}

TBalanceTableForm::TableTraits TrialTraits()
{
    TBalanceTableForm::TableTraits traits;
    traits.objType = 2072;
    traits.caption = QStringLiteral("余额试算平衡表");
    TBalanceTableForm::AcctBalanceColumns(traits);
    // The bands are assigned after AcctBalanceColumns has worked on the traits, so this table's
    // own list is the one that stands.
    traits.bands = Bands();
    traits.quantityWithUnit = true;
    // The quantity bands and the year amounts show together with "显示数量列".
    traits.qtyBands.triggerField = QStringLiteral("InitBalanceQty");
    // Each band is named by one of its fields: "YearDebit" stands for the band "本年累计金额", which is
    // how the year amounts come to follow the quantity option.
    traits.qtyBands.bandFields = {QStringLiteral("InitBalanceQty"), QStringLiteral("DebitQty"), QStringLiteral("YearDebitQty"),
                                QStringLiteral("YearDebit"), QStringLiteral("BalanceQty")};
    return traits;
}

const QColor kBalanced(0, 0, 255);
const QColor kUnbalanced(255, 0, 0);

} // namespace

// The traits go in before BuildGrid, which takes no arguments and so depends on what the form
// already holds.
TFinTrialBalanceBForm::TFinTrialBalanceBForm(QWidget* parent) : TBalanceTableForm(parent)
{
    setObjectName(QStringLiteral("FinTrialBalanceBForm"));
    SetTraits(TrialTraits());
    BuildGrid();
}

TFinTrialBalanceBForm::~TFinTrialBalanceBForm() = default;

// Creates the frame, connects it, runs the first batch and only then lets refreshes through. The
// frame must exist before PrepareBook, which receives its condition dataset. When canShow comes
// back false the method stops early and Querying is not released here.
void TFinTrialBalanceBForm::PrepareModule(bool& canShow)
{
    SetTitle(Traits().caption);
    SetSubTitle(QStringLiteral("查阅"));
    // plNote becomes the frame's parent and owns it. The base's Frame is set to the same object,
    // so both pointers refer to one frame.
    QueryFrame = new TFinTrialBalanceIfDBFrame(plNote);
    Frame = QueryFrame;
    QueryFrame->ShowQtyOption();
    QueryFrame->ClearInfo();
    QueryFrame->SetInfoShown(true);
    QueryFrame->SetAccountFragment(true);
    QueryFrame->setFont(font());
    // Setting up the frame can change its options, and a refresh raised while Querying is set is
    // dropped instead of starting a second load.
    QueryFrame->OnRefresh = [this](bool) {
        if (!Querying)
            LoadData(true);
    };
    // The quantity option only changes which bands show, so it is applied to the rows already
    // loaded, with no new query.
    QueryFrame->OnOptionChange = [this] { ApplyQtyBands(); };
    QueryFrame->InitFrame();
    QueryFrame->SetBeginLevels(1);

    WhereText.clear();
    // The first batch is InitDataText rather than a balance query; the message passed along asks
    // the user to set conditions and press refresh.
    PrepareBook(canShow, QueryFrame->cdsWhere, QStringLiteral("请指定余额试算平衡表查询条件后，单击刷新数据按钮！"),
                [](BookBatch::BatchRunner& batches) { batches.Run(BalanceBatches::InitDataText()); });
    if (!canShow)
        return;
    UpdateFCColumns(false);
    ApplyQtyBands();
    QueryFrame->ClearInfo();
    QueryFrame->SetInfoShown(false);
    // The first (empty) load has finished: the options load from now on.
    Querying = false;
}

void TFinTrialBalanceBForm::LoadData(bool reload)
{
    Q_UNUSED(reload);
    // LoadData is public and QueryFrame stays null until PrepareModule runs, so a call before that
    // does nothing.
    if (!QueryFrame)
        return;
    // lbInfo is cleared once the period is resolved; the check follows the
    // list's read.
    LoadBalance(*QueryFrame, BalanceBatches::Table::Trial, [this] { QueryFrame->ClearInfo(); },
                [this] { ShowCheck(CheckRows()); });
}

void TFinTrialBalanceBForm::UpdateShellActions()
{
    // The book form's version is called by name, so an override in TBalanceTableForm would be
    // passed over here.
    TGLBookForm::UpdateShellActions();
}

void TFinTrialBalanceBForm::Setup()
{
    ShowFixSetup();
}

bool TFinTrialBalanceBForm::QtyShown() const
{
    // Before the frame exists the answer is false, so callers need no check of their own.
    return QueryFrame && QueryFrame->Conditions().showQty;
}

bool TFinTrialBalanceBForm::Balanced(const Variant& trialDiff)
{
    return trialDiff.IsEmpty() || platform::Decimal::FromVariant(trialDiff).Round(6).IsZero();
}

bool TFinTrialBalanceBForm::CheckRows() const
{
    ClientDataSet& ds = *cdsData;
    const platform::Field* acct = ds.FindField(QStringLiteral("AcctID"));
    const platform::Field* diff = ds.FindField(QStringLiteral("TrialDiff"));
    // A closed dataset or one lacking either field gives nothing to check and counts as balanced.
    if (!ds.Active() || !acct || !diff)
        return true;
    bool balanced = true;
    for (int row = 0; row < ds.RecordCount(); ++row) {
        const Variant id = ds.ValueAt(row, acct->Index());
        // The total row is the one whose AcctID is present and 0. The empty test comes first so
        // that a row without an AcctID is not converted and mistaken for the total. If there are
        // several total rows, a single unbalanced one makes the whole result false.
        if (!id.IsEmpty() && id.ToInt() == 0)
            balanced = balanced && Balanced(ds.ValueAt(row, diff->Index()));
    }
    return balanced;
}

void TFinTrialBalanceBForm::ShowCheck(bool balanced)
{
    // The result is stored before the frame is tested, so LastBalanced is up to date even when
    // there is no frame to show the message.
    m_balanced = balanced;
    if (!QueryFrame)
        return;
    QueryFrame->ShowInfo(balanced ? QStringLiteral("试算结果平衡") : QStringLiteral("试算结果不平衡"),
                         balanced ? kBalanced : kUnbalanced);
}
