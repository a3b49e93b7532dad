/*
 * Sets up the account balance table: a static description of bands, columns and captions, the
 * option boxes, and a query frame whose refresh loads the data. The constructor applies the
 * description and builds the grid; PrepareModule then creates the frame, connects its callbacks
 * and opens an empty result. Querying stays true through that setup, which keeps option changes
 * from touching the bands too early. After that, each refresh goes through LoadData to the shared
 * LoadBalance.
 */
#include "modules/balancegrids/FinGLBalanceBForm.h"

#include "ledger/BalanceBatches.h"
#include "ledger/BookBatch.h"
#include "modules/glqueryframes/FinGLIfDBFrame.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QLineEdit>

using platform::ClientDataSet;

namespace {

constexpr int kObjType = 2071;
const QString kCaption = QStringLiteral("科目余额表");

// The caption is decoded as UTF-8 because it may hold Chinese text; the field name has to be plain
// ASCII.
TBalanceTableForm::ColumnDef Col(const char* field, const char* caption, int width, bool visible)
{
    return {QLatin1String(field), QString::fromUtf8(caption), width, visible};
}

} // namespace

TBalanceTableForm::TableTraits TFinGLBalanceBForm::BalanceTraits()
{
    TableTraits s;
    s.objType = kObjType;
    s.caption = kCaption;
    // Called before the assignments below, so where both set the same member, the value given here
    // in BalanceTraits wins.
    AcctBalanceColumns(s);
    // The opening and closing bands each hold two layouts: debit and credit columns, which start
    // hidden, and direction with a single amount, which starts visible. Foreign currency, quantity
    // and price columns also start hidden. The field names are the keys that the caption and
    // quantity lists below refer to, so a renamed field has to be changed there too.
    s.bands = {
        {QStringLiteral("科目"), true, true,
         {Col("FullName", "科目", 240, true), Col("UMName", "单位", 44, false), Col("Levels", "级次", 36, false),
          Col("AcctType", "类别", 36, false), Col("AcctCode", "代码", 90, false), Col("AcctName", "名称", 150, false),
          Col("CurrCode", "币别", 44, false), Col("CurrName", "币别名称", 60, false)}},
        {QStringLiteral("期初余额"), false, true,
         {Col("InitBalanceQty", "数量", 80, false), Col("InitBalancePrice", "单价", 80, false),
          Col("InitDebitFC", "借方原币", 100, false), Col("InitDebit", "借方", 110, false),
          Col("InitCreditFC", "贷方原币", 100, false), Col("InitCredit", "贷方", 110, false),
          Col("InitDC", "方向", 36, true), Col("InitBalanceFC", "原币", 100, false),
          Col("InitBalance", "金额", 110, true)}},
        {QStringLiteral("本期发生数量"), false, false, {Col("DebitQty", "借方", 80, false), Col("CreditQty", "贷方", 80, false)}},
        {QStringLiteral("本期发生"), false, true,
         {Col("DebitFC", "借方原币", 100, false), Col("Debit", "借方", 110, true), Col("CreditFC", "贷方原币", 100, false),
          Col("Credit", "贷方", 110, true)}},
        {QStringLiteral("本年累计数量"), false, false,
         {Col("YearDebitQty", "借方", 80, false), Col("YearCreditQty", "贷方", 80, false)}},
        {QStringLiteral("本年累计"), false, true,
         {Col("YearDebitFC", "借方原币", 100, false), Col("YearDebit", "借方", 110, true),
          Col("YearCreditFC", "贷方原币", 100, false), Col("YearCredit", "贷方", 110, true)}},
        {QStringLiteral("期末余额"), false, true,
         {Col("BalanceQty", "数量", 80, false), Col("BalancePrice", "单价", 80, false),
          Col("BalanceDebitFC", "借方原币", 100, false), Col("BalanceDebit", "借方", 110, false),
          Col("BalanceCreditFC", "贷方原币", 100, false), Col("BalanceCredit", "贷方", 110, false),
          Col("DC", "方向", 36, true), Col("BalanceFC", "原币", 100, false), Col("Balance", "金额", 110, true)}},
        {QStringLiteral("扩展"), false, false,
         {Col("IsNode", "IsNode", 40, true), Col("Frozen", "Frozen", 40, true), Col("QtyEnter", "QtyEnter", 40, true),
          Col("IsCashFlow", "IsCashFlow", 40, true), Col("AcctCurrCode", "AcctCurrCode", 40, true),
          Col("RowID", "RowID", 60, true), Col("AcctID", "AcctID", 60, true), Col("LevelCode", "LevelCode", 60, true),
          Col("ACItemFormat", "ACItemFormat", 60, true), Col("DeciDigit", "DeciDigit", 40, true),
          Col("FormatStr", "FormatStr", 60, true), Col("AcctDC", "AcctDC", 30, true)}},
    };
    // Each entry holds a field, its short caption as used in the bands, and a longer one naming
    // the local currency. The longer one tells neighbours apart: "借方本位币" for Debit beside "借方原币"
    // for DebitFC.
    for (const char* f : {"InitBalance", "Balance"})
        s.currencyCaptions.append({QLatin1String(f), QStringLiteral("金额"), QStringLiteral("本位币")});
    for (const char* f : {"InitDebit", "Debit", "YearDebit", "BalanceDebit"})
        s.currencyCaptions.append({QLatin1String(f), QStringLiteral("借方"), QStringLiteral("借方本位币")});
    for (const char* f : {"InitCredit", "Credit", "YearCredit", "BalanceCredit"})
        s.currencyCaptions.append({QLatin1String(f), QStringLiteral("贷方"), QStringLiteral("贷方本位币")});
    s.qtyBands.triggerField = QStringLiteral("DebitQty");
    s.qtyBands.bandFields = {QStringLiteral("DebitQty")};
    // The year-to-date quantity band is listed apart from the period's band, since the year
    // columns have an option of their own.
    s.qtyBands.yearBandFields = {QStringLiteral("YearDebitQty")};
    // Covers the unit name along with the quantities and prices of the opening, period, year and
    // closing bands. A new quantity column has to be added here as well as to its band to belong
    // to this group.
    s.qtyBands.columns = {QStringLiteral("UMName"),       QStringLiteral("InitBalanceQty"), QStringLiteral("InitBalancePrice"),
                          QStringLiteral("DebitQty"),     QStringLiteral("CreditQty"),      QStringLiteral("YearDebitQty"),
                          QStringLiteral("YearCreditQty"), QStringLiteral("BalanceQty"),    QStringLiteral("BalancePrice")};
    // A band is identified by a field inside it, here Debit and YearDebit. The second caption adds
    // "金额", which sets the amount band apart from the quantity band of the same period.
    s.qtyBands.bandCaptions = {{QStringLiteral("Debit"), QStringLiteral("本期发生"), QStringLiteral("本期发生金额")},
                               {QStringLiteral("YearDebit"), QStringLiteral("本年累计"), QStringLiteral("本年累计金额")}};
    s.rowColours = RowColours::TotalAndTypeRows;
    s.aboveStart = AboveStart::IndentOne;
    s.drillDown = true;
    return s;
}

TFinGLBalanceBForm::TFinGLBalanceBForm(QWidget* parent) : TBalanceTableForm(parent)
{
    setObjectName(QStringLiteral("FinGLBalanceBForm"));
    // The traits have to be set before BuildGrid, which takes no arguments and so can only work
    // from what the form has stored.
    SetTraits(BalanceTraits());
    BuildGrid();
    AddFullNameOption();
    AddQtyOption(QStringLiteral("显示数量与单价列"));
    AddYearOption();
    // By their captions the two filters differ for an account with a balance but no movement: with
    // a balance of 500 it is hidden by this one, yet kept by the next, which also asks for a zero
    // balance. The last argument is the name of the condition field.
    ckBeingTag = AddOption(QStringLiteral("ckBeingTag"), QStringLiteral("无发生额不显示"), QStringLiteral("BeingTag"));
    ckBeingBalanceTag = AddOption(QStringLiteral("ckBeingBalanceTag"), QStringLiteral("余额为零且无发生额不显示"),
                                  QStringLiteral("BeingBalanceTag"));
    ckDueTag = AddOption(QStringLiteral("ckDueTag"), QStringLiteral("包含未登帐凭证"), QStringLiteral("DueTag"));
    resize(1100, 580);
}

// Nothing is released here: QueryFrame and the base's Frame point to the same object, and the base
// destructor deletes it.
TFinGLBalanceBForm::~TFinGLBalanceBForm() = default;

void TFinGLBalanceBForm::PrepareModule(bool& canShow)
{
    SetTitle(kCaption);
    SetSubTitle(QStringLiteral("查阅"));
    QueryFrame = new TFinGLIfDBFrame(plNote);
    // Sharing the pointer hands the frame to the base class, which deletes it when the form
    // closes.
    Frame = QueryFrame;
    ckShowQty->setVisible(true);
    QueryFrame->SetAccountFragment(true);
    QueryFrame->setFont(font());
    // Both callbacks are in place before InitFrame runs. They capture this, so they must not be
    // called after the form is gone.
    QueryFrame->OnRefresh = [this](int) { LoadData(true); };
    // While Querying is true, changes made during setup are ignored; PrepareModule applies the
    // bands once itself further down.
    QueryFrame->OnOptionChange = [this] {
        if (!Querying)
            ApplyQtyBands();
    };
    QueryFrame->InitFrame();
    // The table starts at the first level (the end level follows when lower).
    QueryFrame->SetBeginLevels(1);
    // The callback creates an empty result table, so the form can open without rows until the user
    // sets conditions and refreshes. If canShow comes back false, the layout steps are skipped and
    // Querying stays true.
    PrepareBook(canShow, QueryFrame->cdsWhere, QStringLiteral("请指定科目余额表查询条件后，单击刷新数据按钮！"),
                [](BookBatch::BatchRunner& batches) { batches.Run(BalanceBatches::InitDataText()); });
    if (!canShow)
        return;
    // The currency columns and quantity bands are settled first and the layout is redone last, so
    // that it works from the final set of columns.
    UpdateFCColumns(false);
    ApplyQtyBands();
    RelayoutGrid();
    // The first (empty) load has finished: option clicks load from now on.
    Querying = false;
}

void TFinGLBalanceBForm::LoadData(bool reload)
{
    // The flag makes no difference: each call runs a full load.
    Q_UNUSED(reload);
    // Before PrepareModule has created the frame there are no conditions to load by, so the call
    // does nothing.
    if (!QueryFrame)
        return;
    LoadBalance(*QueryFrame, BalanceBatches::Table::Balance);
}
