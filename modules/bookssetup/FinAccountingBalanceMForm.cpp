/*
 * Shows and saves the opening balances of the ledger's accounts at its start period, one currency
 * at a time, plus a read-only consolidated view over all currencies. A load runs a server batch
 * and opens cdsData on its result; typed text passes through ApplyEntry, which rounds it and
 * recomputes the year-start balance in the same row. A save works in one transaction: check that
 * the stored rows are as loaded, stage the edited rows, write them, roll later periods and take a
 * new snapshot. The by-item dialog saves through a callback into the same write path. Two members
 * tie this together: m_loading silences the combo and scroll handlers while code moves through the
 * data, and m_loadedCur names the currency the rows belong to, whatever the combo shows.
 */
#include "modules/bookssetup/FinAccountingBalanceMForm.h"
#include "modules/bookssetup/BooksSetupImportForm.h"
#include "modules/bookssetup/FinAccountingBalanceCheckForm.h"
#include "modules/bookssetup/FinAccountingBalanceItemMForm.h"
#include "modules/bookssetup/OpeningRows.h"
#include "ledger/BalanceBatches.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/BookBatch.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"
#include "controls/widgets/QXCommon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using namespace OpeningRows;

namespace {

constexpr int OpeningType = 2003;
// Field-name suffixes for quantity, home amount and foreign amount. The order is relied on
// elsewhere: RecalcYearBalance takes the side from index 1, the home amount, and the by-item
// dialog's Totals are read as three groups in this order, with the opening at 0 to 2, the year's
// debit at 3 to 5 and its credit at 6 to 8.
const char* const Sides[] = {"Qty", "", "FC"};
// SQL Server refuses an INSERT whose VALUES list has more than 1000 rows, so this must not be
// raised. 2500 edited rows go out as three statements of 1000, 1000 and 500.
constexpr qsizetype RowsPerInsert = 1000;
// Thrown inside the save's transaction when CheckStored counts changed rows, before any balance is
// written; SaveBalances shows it behind its own error prefix.
const QString Changed = QStringLiteral("数据已被使用，或其他用户已修改数据。");
// The accounts of the edited rows (the staging table RowUpdates fills), as a
// save batch's @AcctWhere.
const QString EditedWhere = QStringLiteral("AND AcctID IN (SELECT AcctID FROM #TInitEdits)");

// The nine typed columns and, per column, its twin in the home currency.
const char* const Editable[] = {"InitBalanceQty", "InitBalance",  "InitBalanceFC", "YearDebitQty", "YearDebit",
                                "YearDebitFC",    "YearCreditQty", "YearCredit",   "YearCreditFC"};

// The period's turnover of a row: shown, not typed; a save's work rows
// take it as the row shows it.
const char* const Turnover[] = {"DebitQty", "Debit", "DebitFC", "CreditQty", "Credit", "CreditFC"};

// The balance engine over all currencies in home amounts for the start
// period alone, from the stored rows (no unposted voucher counts), its
// result table (made anew) named resultTable. No drop of the working
// tables is sent first: each batch of the engine drops a table before it
// makes it, a table a failed load may have left and this one does not make
// is never read by it, and the balance batch drops them all at its end;
// each drop is a round trip on PostgreSQL (five a load).
void RunConsolidatedInto(BookBatch::BatchRunner& runner, int startPeriod, const QString& sysCur, const QString& resultTable)
{
    GLLedgerBatches::Conditions c;
    c.beginPeriodID = c.endPeriodID = startPeriod;
    c.currCode = QStringLiteral("ALLCUR");
    c.systemCurrency = sysCur;
    c.dueTag = false;
    // Keeps the roll's first period at 1 or above: a start period of 0 gives 1, a start period of
    // 5 gives 5.
    c.rollFrom = std::max(1, startPeriod);
    BalanceBatches::Hooks hooks;
    hooks.resultTable = resultTable;
    BalanceBatches::RunEngine(runner, c, BalanceBatches::Table::Balance, hooks);
}

// The result is empty for a field without a twin, which is how ApplyEntry tells quantities apart:
// InitBalance gives InitBalanceFC, YearDebitFC gives YearDebit, and YearCreditQty gives nothing.
QString Twin(const QString& field)
{
    for (const char* base : {"InitBalance", "YearDebit", "YearCredit"}) {
        const QString b = QLatin1String(base);
        if (field == b)
            return b + QStringLiteral("FC");
        if (field == b + QStringLiteral("FC"))
            return b;
    }
    return {};
}

} // namespace

// Builds the toolbar, the banded grid and the handlers but reads no data; periods and currencies
// come in PrepareModule and the rows in ShowModule. The object names given here are looked up
// later, so the button names must stay the same as those UpdateColumns asks for.
TFinAccountingBalanceMForm::TFinAccountingBalanceMForm()
{
    setObjectName(QStringLiteral("FinAccountingBalanceMForm"));
    setWindowTitle(QStringLiteral("会计科目余额初始化"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("保存"), QStringLiteral("btnSave"),
                                   QStringLiteral("保存期初余额"), [this] { SaveBalances(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("平衡试算"), QStringLiteral("btnCheck"),
                                   QStringLiteral("科目期初余额平衡试算"), [this] { CheckBalance(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("输入核算项余额"), QStringLiteral("btnExInit"),
                                   QStringLiteral("辅助核算项目期初余额"), [this] { EditByItem(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("导入期初"), QStringLiteral("btnInput"),
                                   QStringLiteral("导入科目期初余额"), [this] { ImportOpenings(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("清除期初"), QStringLiteral("btnClear"),
                                   QStringLiteral("清除全部期初数据"), [this] { ClearOpenings(); });
    tools->addSpacing(16);
    tools->addWidget(new QLabel(QStringLiteral("币种"), toolbar));
    m_cur = new QComboBox(toolbar);
    m_cur->setObjectName(QStringLiteral("edCur"));
    m_cur->setMinimumWidth(120);
    tools->addWidget(m_cur);
    m_showQty = new QCheckBox(QStringLiteral("显示数量列"), toolbar);
    m_showQty->setObjectName(QStringLiteral("ckShowQty"));
    tools->addWidget(m_showQty);
    tools->addStretch(1);
    layout->addWidget(toolbar);

    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    layout->addWidget(grid, 1);
    m_view = grid->CreateBandedView();
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_FINOpeningBalance"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    m_view->SetDataSet(cdsData);
    m_view->SetKeyFieldNames(QStringLiteral("RowID"));
    m_view->SetColumnMoving(false);
    struct Band {
        const char* caption;
        std::vector<platform::ui::ColumnSpec> columns;
    };
    // The position of a band is its index in UpdateColumns: 2 and 3 are the year's debit and
    // credit with quantity or foreign columns beside them, 4 holds the two home amounts alone, and
    // 5 is the year-start balance. Inserting or reordering a band here means changing those
    // indexes too.
    const Band bands[] = {
        {"科目", {{"AcctCode", "代码", 90}, {"AcctName", "名称", 180}, {"UMName", "计量单位", 60, false},
                  {"ACItemDesc", "核算项目", 140}}},
        {"期初余额", {{"InitDC", "方向", 40}, {"InitBalanceQty", "数量", 90, false}, {"InitBalanceFC", "原币", 110},
                      {"InitBalance", "本位币", 110}}},
        {"累计借方", {{"YearDebitQty", "数量", 90}, {"YearDebitFC", "原币", 110}}},
        {"累计贷方", {{"YearCreditQty", "数量", 90}, {"YearCreditFC", "原币", 110}}},
        {"累计金额", {{"YearDebit", "借方", 110}, {"YearCredit", "贷方", 110}}},
        {"年初余额", {{"DC", "方向", 40}, {"BalanceQty", "数量", 90, false}, {"BalanceFC", "原币", 110},
                      {"Balance", "本位币", 110}}}};
    for (const Band& b : bands) {
        platform::ui::GridBand* band = m_view->CreateBand(QString::fromUtf8(b.caption));
        // The address comparison is true for the first band alone, so the account columns stay in
        // place while the amounts scroll sideways.
        band->SetFixed(&b == &bands[0]);
        for (const platform::ui::ColumnSpec& c : b.columns) {
            platform::ui::GridColumn* column = m_view->CreateColumn(QLatin1String(c.field));
            column->setObjectName(QStringLiteral("grdData") + QLatin1String(c.field));
            column->SetCaption(QString::fromUtf8(c.caption));
            column->SetWidth(c.width);
            column->SetVisible(c.visible);
            column->SetBand(band);
            // Matches on part of the field name, so InitBalanceQty and YearDebit get the number
            // format while AcctCode and DC do not. UpdateColumns later replaces the format of the
            // foreign columns with one that has the currency's decimals.
            const bool value = QByteArray(c.field).contains("Balance") || QByteArray(c.field).contains("Year");
            if (value)
                column->SetDisplayFormat(QStringLiteral(",0.######;-,0.######"));
            // A starting state: columns outside Editable stay read-only for good, while
            // UpdateColumns sets the nine editable ones again after each load, according to
            // period, access and currency.
            column->SetReadOnly(!std::any_of(std::begin(Editable), std::end(Editable),
                                             [&](const char* e) { return qstrcmp(e, c.field) == 0; }));
        }
    }
    // Two guards keep this from loading too early: m_loading is set while the combo is filled or
    // set by code, and the dataset is not active before the first load. When the user declines to
    // discard edits, the old rows stay, which is why the save works from m_loadedCur and not from
    // the combo.
    connect(m_cur, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading && cdsData->Active())
            ListFormBars::Run(this, [this] { LoadBalances(); });
    });
    connect(m_showQty, &QCheckBox::toggled, this, [this] { UpdateColumns(); });
    // Fast scrolling re-evaluates the row's editability once, 200 ms after
    // the last move.
    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setSingleShot(true);
    m_scrollTimer->setInterval(200);
    connect(m_scrollTimer, &QTimer::timeout, this, [this] { UpdateState(); });
    // Starting a running QTimer restarts it, so a burst of moves ends in one UpdateState. Loads,
    // saves and imports walk the rows with m_loading set and so do not start it.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!m_loading)
            m_scrollTimer->start();
    };
    m_view->OnGetContentStyle = [this](int row, const platform::ui::GridColumn*) { return RowStyle(row); };
}

TFinAccountingBalanceMForm::~TFinAccountingBalanceMForm()
{
    // Both callbacks capture this and use the form's members, so they are detached before those
    // members are destroyed.
    cdsData->AfterScroll = nullptr;
    m_view->OnGetContentStyle = nullptr;
}

// The focused row bold; item-kept accounts green; the consolidated view's
// type rows (AcctID below 0) a light dark blue and its total (AcctID 0)
// olive; parent accounts dark blue lightened by 30 per level up to level 4,
// by 120 below; leaf accounts as the grid draws them.
platform::ui::GridStyle* TFinAccountingBalanceMForm::RowStyle(int row)
{
    ClientDataSet& ds = *cdsData;
    if (!ds.Active() || row < 0 || row >= ds.RecordCount())
        return nullptr;
    // Reads a cell by row index without moving the cursor, since painting must not scroll the
    // dataset. A field the current provider does not deliver gives an empty value, so the tests
    // below each have to allow for empty.
    const auto value = [&ds, row](const char* name) {
        const platform::Field* f = ds.FindField(QLatin1String(name));
        return f ? ds.ValueAt(row, f->Index()) : platform::Variant();
    };
    // RecNo counts from 1 and the grid's row from 0.
    const bool focused = row == ds.RecNo() - 1;
    const platform::Variant acct = value("AcctID");
    // An empty AcctID is taken as 1, which is an ordinary account; 0 would colour the row as the
    // total and a negative number as a type row.
    const int acctID = acct.IsEmpty() ? 1 : acct.ToInt();
    const platform::Variant format = value("ACItemFormat");
    const platform::Variant node = value("IsNode");
    const TColor darkBlue = QXCommon::RGB(0, 0, 70);
    QColor text;
    // The order of the tests matters: type rows and the total are recognised by AcctID first, so
    // neither the item format nor the level of such a row can change its colour. IsNode is false
    // on parent accounts, and an empty IsNode leaves the row in the grid's own colour.
    if (acctID < 0)
        text = QXCommon::ToQColor(QXCommon::LighterColor(darkBlue, 15));
    else if (acctID == 0)
        text = QXCommon::ToQColor(QXCommon::RGB(128, 128, 0));
    else if (!format.IsEmpty() && !format.ToString().trimmed().isEmpty())
        text = Qt::darkGreen;
    else if (!node.IsEmpty() && !node.ToBool()) {
        const platform::Variant levels = value("Levels");
        const int level = levels.IsEmpty() ? 1 : levels.ToInt();
        // Level 1 lightens by 30, level 3 by 90 and level 4 by 120; level 5 and deeper stay at
        // 120, which also keeps the product within the quint8.
        text = QXCommon::ToQColor(QXCommon::LighterColor(darkBlue, quint8(level <= 4 ? 30 * level : 120)));
    }
    if (!focused && !text.isValid())
        return nullptr;
    // The key holds everything that makes styles differ, so rows that look alike share one object:
    // a focused item-kept row has "b#008000", the same row unfocused "#008000", and a focused leaf
    // account just "b". A new visual property must become part of the key.
    const QString key = (focused ? QStringLiteral("b") : QString()) + (text.isValid() ? text.name() : QString());
    // A reference to the map's slot: the first lookup of a key creates it as null, and the
    // assignment below fills it in place. The style's parent is the form, so it lives as long as
    // the form does and is not rebuilt at each paint.
    platform::ui::GridStyle*& style = m_styles[key];
    if (!style) {
        style = new platform::ui::GridStyle(this);
        if (focused) {
            QFont font = this->font();
            font.setBold(true);
            style->SetFont(font);
        }
        if (text.isValid())
            style->SetTextColor(text);
    }
    return style;
}

QToolButton* TFinAccountingBalanceMForm::Button(const char* name) const
{
    // findChild returns null for an unknown name and the callers use the result directly, so a
    // name passed in must be one set in the constructor.
    return findChild<QToolButton*>(QLatin1String(name));
}

// Sets the four values that the other methods depend on: start and current period, home currency,
// and where the start period lies in its year. It must run before CanEnter, UpdateColumns or any
// batch is used.
void TFinAccountingBalanceMForm::ReadPeriods()
{
    const auto info = Open(QStringLiteral("QX_SysInitInfo"), QString());
    m_startPeriod = info->FieldByName(QStringLiteral("GLStartPeriodID")).AsInteger();
    m_nowPeriod = info->FieldByName(QStringLiteral("GLNowPeriodID")).AsInteger();
    m_sysCur = info->FieldByName(QStringLiteral("SysCur")).AsString();
    const auto start = Open(QStringLiteral("QX_FINPostingPeriods"),
                                        QStringLiteral("WHERE PeriodID = %1").arg(m_startPeriod));
    // The number of the start period within its year. Without a matching period it is taken as 1,
    // which makes UpdateColumns hide the year-to-date columns.
    m_startNo = start->IsEmpty() ? 1 : start->FieldByName(QStringLiteral("No")).AsInteger();
    // The newest period numbered 1 that is not after the start period, so the beginning of the
    // year the ledger starts in. With periods numbered month by month, a start at period 17 as the
    // fifth of its year finds period 13. 0 means there is none.
    const auto year = Open(QStringLiteral("QX_FINPostingPeriods"),
        QStringLiteral("WHERE PeriodID <= %1 and NO = 1 ORDER BY PeriodID DESC").arg(m_startPeriod));
    m_yearPeriod = year->IsEmpty() ? 0 : year->FieldByName(QStringLiteral("PeriodID")).AsInteger();
}

void TFinAccountingBalanceMForm::PrepareModule(bool& canShow)
{
    SetObjType(OpeningType);
    SetTitle(QStringLiteral("科目期初余额"));
    SetSubTitle(QStringLiteral("初始化"));
    ReadPeriods();
    // clear, addItem and setCurrentIndex each fire currentIndexChanged; without the flag, a form
    // prepared again with its dataset open would reload while the list is half filled.
    m_loading = true;
    m_cur->clear();
    // The consolidated entry has to be at index 0, because that is the fallback below when the
    // home currency is not in the list. Its code "ALLCUR" is what the rest of the class compares
    // against to pick the read-only view.
    m_cur->addItem(QStringLiteral("(综合本位币)"), QStringLiteral("ALLCUR"));
    const auto currencies = Open(QStringLiteral("QX_BMListCurrency"), QString());
    for (currencies->First(); !currencies->Eof(); currencies->Next())
        m_cur->addItem(Text(*currencies, "CurrName"), Text(*currencies, "CurrCode"));
    const int sys = m_cur->findData(m_sysCur);
    m_cur->setCurrentIndex(sys >= 0 ? sys : 0);
    m_loading = false;
    TQXCustomChildForm::PrepareModule(canShow);
}

// The periods are read again at each show because CanEnter compares the current period with the
// start period: once the ledger has moved on, the next show makes the form read-only. They must be
// fresh before LoadBalances, which passes them to the server.
void TFinAccountingBalanceMForm::ShowModule(bool& canShow)
{
    ReadPeriods();
    TQXCustomChildForm::ShowModule(canShow);
    LoadBalances();
}

// Changes the combo without loading, so the rows and m_loadedCur stay as they were until
// LoadBalances is called. A code not in the list gives index -1, which clears the selection.
void TFinAccountingBalanceMForm::SetCurrency(const QString& currCode)
{
    m_loading = true;
    m_cur->setCurrentIndex(m_cur->findData(currCode));
    m_loading = false;
}

// The one rule for whether balances may be changed, used by typing, saving, clearing and importing
// alike. It needs the ledger to be still in its start period, the right access level, and loaded
// rows of a single currency: the consolidated view is computed and has no rows of its own to
// write. It is false before the first load, since m_loadedCur is empty.
bool TFinAccountingBalanceMForm::CanEnter() const
{
    return m_nowPeriod == m_startPeriod && m_startPeriod > 0 && AccessLevel() == 1 && !m_loadedCur.isEmpty() &&
           m_loadedCur != u"ALLCUR";
}

bool TFinAccountingBalanceMForm::HasEdits() const
{
    // Set by typing and by import, and reset by a successful load, save or clear. The by-item
    // dialog leaves it alone, as what it brings into the row is already stored.
    return m_edited;
}

// Returns false when the user keeps the unsaved edits, in which case nothing has been touched.
// Errors from the server are passed on after the controls and m_loading are restored.
bool TFinAccountingBalanceMForm::LoadBalances()
{
    if (m_edited && QXUtils::AskQuestion(QStringLiteral("期初余额尚未保存，是否放弃修改并重新装载？")) != 1)
        return false;
    const QString cur = m_cur->currentData().toString();
    QXDllExport::WaitScope wait;
    m_loading = true;
    cdsData->DisableControls();
    try {
        BookBatch::BatchRunner runner = Runner();
        const BookBatch::Params params{{QStringLiteral("@YearPeriodID"), QString::number(m_yearPeriod)},
                                       {QStringLiteral("@PeriodID"), QString::number(m_startPeriod)},
                                       {QStringLiteral("@CurrCode"), BookBatch::SqlText(cur)}};
        if (cur == u"ALLCUR") {
            // The engine writes its rows (every account, the type rows and
            // the total) into the work table the view reads: no copy. It
            // makes the work table anew, so no other drop is sent first
            // (each is a round trip on PostgreSQL).
            RunConsolidatedInto(runner, m_startPeriod, m_sysCur, QStringLiteral("#TInitBalance"));
            cdsData->SetProviderName(QStringLiteral("QX_FINOpeningBalance"));
        } else {
            // One currency: the rows are computed from the snapshot as they
            // are read; a save makes the work table with the rows of the
            // accounts it saves (WorkRows).
            runner.Run(BookBatch::Template(QStringLiteral("bookssetup/OB_cmSnapshot.sql")), params);
            cdsData->SetProviderName(QStringLiteral("QX_FINOpeningBalanceRows"));
        }
        cdsData->Close();
        cdsData->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY AcctType, LevelCode"));
        cdsData->Open();
        // Changes the display alone: the field still holds D, C or E, which RecalcYearBalance,
        // RowUpdates and the import compare against.
        for (const char* name : {"InitDC", "DC"})
            cdsData->FieldByName(QLatin1String(name)).OnGetText = [](platform::Field& f, QString& text, bool) {
                const QString v = f.AsString();
                text = v == u"D" ? QStringLiteral("借") : v == u"C" ? QStringLiteral("贷") : v == u"E" ? QStringLiteral("平") : v;
            };
        // Sends whatever is typed in these nine fields through ApplyEntry instead of straight into
        // the row, so that rounding, the home-currency twin and the year-start balance are handled
        // in one place. The handlers are attached anew at each load.
        for (const char* name : Editable) {
            platform::Field& f = cdsData->FieldByName(QLatin1String(name));
            f.SetReadOnly(false);
            f.OnSetText = [this](platform::Field& field, const QString& text) { ApplyEntry(field, text); };
        }
        if (cur == u"ALLCUR")
            LabelTypeRows();
        // Makes the loaded rows the baseline. It has to follow LabelTypeRows, whose edits would
        // otherwise count as changes, and RowUpdates picks the rows to save by exactly that
        // status.
        cdsData->MergeChangeLog();
        cdsData->First();
    } catch (...) {
        cdsData->EnableControls();
        m_loading = false;
        throw;
    }
    // Assigned after the load has succeeded, so after an error the name of the loaded currency is
    // not changed. It must be set before UpdateColumns and UpdateState, which both decide by it.
    m_loadedCur = cur;
    m_edited = false;
    cdsData->EnableControls();
    m_loading = false;
    UpdateColumns();
    UpdateState();
    return true;
}

// Derives button states, column visibility, bands and captions from the loaded currency, the start
// period and the quantity box. It sets each of them in both directions, so it can be called again
// at any time and in any prior state.
void TFinAccountingBalanceMForm::UpdateColumns()
{
    const bool enter = CanEnter();
    const bool foreign = !m_loadedCur.isEmpty() && m_loadedCur != m_sysCur && m_loadedCur != u"ALLCUR";
    // When the ledger starts in the first period of a year, no turnover of that year precedes it,
    // so the year-to-date and year-start columns have nothing to show and are hidden.
    const bool yearCols = m_startNo != 1;
    const bool qty = m_showQty->isChecked();
    Button("btnSave")->setEnabled(enter);
    Button("btnExInit")->setEnabled(!m_loadedCur.isEmpty() && m_loadedCur != u"ALLCUR");
    Button("btnCheck")->setEnabled(m_startPeriod > 0);
    Button("btnClear")->setEnabled(enter);
    Button("btnInput")->setEnabled(enter);
    const auto column = [this](const char* f) { return m_view->ColumnByFieldName(QLatin1String(f)); };
    for (const char* f : {"InitBalanceQty", "InitBalance", "InitBalanceFC"})
        column(f)->SetReadOnly(!enter);
    for (const char* f : {"YearDebitQty", "YearDebit", "YearDebitFC", "YearCreditQty", "YearCredit", "YearCreditFC"})
        column(f)->SetReadOnly(!enter || !yearCols);
    for (const char* f : {"InitBalanceFC", "BalanceFC"})
        column(f)->SetVisible(foreign);
    for (const char* f : {"YearDebitFC", "YearCreditFC"})
        column(f)->SetVisible(foreign && yearCols);
    for (const char* f : {"UMName", "InitBalanceQty", "BalanceQty"})
        column(f)->SetVisible(qty);
    for (const char* f : {"YearDebitQty", "YearCreditQty"})
        column(f)->SetVisible(qty && yearCols);
    // The home amounts of the year's turnover have two places. With a quantity or foreign column
    // shown they sit beside it in the debit and credit bands; otherwise each of those bands would
    // hold a single column, so both move to band 4. In the home currency with quantities off,
    // bands 2 and 3 are hidden and band 4 shows the two amounts captioned as debit and credit.
    const bool beside = qty || foreign;
    const QString amount = foreign ? QStringLiteral("本位币") : QStringLiteral("金额");
    column("YearDebit")->SetBand(m_view->Bands(beside ? 2 : 4));
    column("YearCredit")->SetBand(m_view->Bands(beside ? 3 : 4));
    column("YearDebit")->SetCaption(beside ? amount : QStringLiteral("借方"));
    column("YearCredit")->SetCaption(beside ? amount : QStringLiteral("贷方"));
    m_view->Bands(2)->SetVisible(beside && yearCols);
    m_view->Bands(3)->SetVisible(beside && yearCols);
    m_view->Bands(4)->SetVisible(!beside && yearCols);
    m_view->Bands(5)->SetVisible(yearCols);
    column("InitBalance")->SetCaption(amount);
    column("Balance")->SetCaption(amount);
    if (cdsData->Active() && foreign) {
        const int digits = cdsData->IsEmpty() ? 2 : cdsData->FieldByName(QStringLiteral("DeciDigit")).AsInteger();
        // Builds the zeros after the decimal point: DeciDigit 3 gives "000" and the format
        // ",0.000;-,0.000". A value of 0, or an empty dataset, falls back to two decimals.
        const QString decimals = QString(digits > 0 ? digits : 2, u'0');
        for (const char* f : {"InitBalanceFC", "BalanceFC", "YearDebitFC", "YearCreditFC"})
            column(f)->SetDisplayFormat(QStringLiteral(",0.%1;-,0.%1").arg(decimals));
    }
}

// Decides for the focused row, while the column flags from UpdateColumns hold for the whole view.
// An account kept by items is locked in the grid because its amounts are the totals of its items
// and come from EditByItem.
void TFinAccountingBalanceMForm::UpdateState()
{
    const bool itemKept = cdsData->Active() && !cdsData->IsEmpty() && !Text(*cdsData, "ACItemFormat").isEmpty();
    m_view->SetEditing(CanEnter() && !itemKept);
}

bool TFinAccountingBalanceMForm::LocateAccount(int acctID)
{
    // Moves the cursor to the account when it is found, so callers that walk the rows must not
    // rely on the old position afterwards. Negative numbers find the type rows and 0 the total.
    return cdsData->Locate(QStringLiteral("AcctID"), Variant(acctID));
}

// Returns the suffix as Sides spells it: InitBalanceQty gives "Qty", YearDebitFC gives "FC", and a
// home amount such as YearDebit gives an empty string.
QString TFinAccountingBalanceMForm::TypeOf(const QString& field) const
{
    return field.endsWith(QStringLiteral("Qty")) ? QStringLiteral("Qty")
           : field.endsWith(QStringLiteral("FC")) ? QStringLiteral("FC")
                                                   : QString();
}

// Enters a value the way a user would, as text. If SetText throws, Post is not reached and the row
// stays in edit state.
void TFinAccountingBalanceMForm::EnterValue(const QString& field, const QString& text)
{
    if (cdsData->State() == platform::dsBrowse)
        cdsData->Edit();
    cdsData->FieldByName(field).SetText(text);
    cdsData->Post();
}

// The gate for each typed amount. The checks come before any write, so a refused entry leaves the
// row as it was. The two conditions are tested here again although UpdateState locks the grid,
// because that lock follows a cursor move up to 200 ms late.
void TFinAccountingBalanceMForm::ApplyEntry(platform::Field& field, const QString& text)
{
    if (!CanEnter())
        throw platform::Error(QStringLiteral("期初余额只能在总账启用期间录入。"));
    if (!Text(*cdsData, "ACItemFormat").isEmpty())
        throw platform::Error(QStringLiteral("该科目有辅助核算项目，请通过“输入核算项余额”录入。"));
    const QString trimmed = text.trimmed();
    // Blank text counts as zero, and thousands separators are dropped, so "1,234.5" is read as
    // 1234.5. Text that is still no number leaves the optional empty and is refused below.
    std::optional<Decimal> typed = trimmed.isEmpty() ? Decimal() : Decimal::FromString(QString(trimmed).remove(u','));
    if (!typed)
        throw platform::Error(QStringLiteral("“%1”不是有效的数值。").arg(text));
    const QString kind = TypeOf(field.FieldName());
    const bool home = m_loadedCur == m_sysCur;
    // The decimals depend on the kind of column: the system's quantity decimals, the row
    // currency's own DeciDigit for foreign amounts, or the home currency's decimals, which also
    // stand in when DeciDigit is null. Negative settings are raised to 0 before rounding.
    int digits = QXDllExport::SysValues.CurDigit;
    if (kind == u"Qty")
        digits = QXDllExport::SysDecimal.Quantities;
    else if (kind == u"FC")
        digits = cdsData->FieldByName(QStringLiteral("DeciDigit")).IsNull()
                     ? QXDllExport::SysValues.CurDigit
                     : cdsData->FieldByName(QStringLiteral("DeciDigit")).AsInteger();
    const Decimal v = typed->Round(std::max(0, digits));
    SetValue(*cdsData, field.FieldName(), v);
    // In the home currency the foreign columns are hidden but still saved, so both amounts are
    // kept equal: typing 500 into InitBalance also writes 500 to InitBalanceFC. Quantities have no
    // twin and are skipped.
    if (home && !Twin(field.FieldName()).isEmpty())
        SetValue(*cdsData, Twin(field.FieldName()), v);
    m_edited = true;
    RecalcYearBalance();
}

// Works backwards from the opening to the start of the year: debit-positive opening, less the
// year's debits, plus its credits. A debit opening of 1000 with 300 debited and 100 credited gives
// 800 on the debit side; a credit opening of 200 with 50 debited gives -250, shown as 250 on the
// credit side. The row must be in edit state, and RowUpdates repeats the formula in SQL, so the
// two have to change together.
void TFinAccountingBalanceMForm::RecalcYearBalance()
{
    const bool debit = Text(*cdsData, "InitDC") == u"D";
    Decimal y[3];
    for (int i = 0; i < 3; ++i) {
        const QString s = QLatin1String(Sides[i]);
        const Decimal o = debit ? Value(*cdsData, QStringLiteral("InitBalance") + s)
                                : -Value(*cdsData, QStringLiteral("InitBalance") + s);
        y[i] = o - Value(*cdsData, QStringLiteral("YearDebit") + s) + Value(*cdsData, QStringLiteral("YearCredit") + s);
    }
    // The home amount alone decides the side, and quantity and foreign amount follow it. If they
    // point the other way they come out negative instead of having a side of their own. At zero
    // the side is E and the values keep their sign.
    const int sign = y[1].Sign();
    cdsData->FieldByName(QStringLiteral("DC")).SetAsString(sign < 0 ? QStringLiteral("C") : sign > 0 ? QStringLiteral("D") : QStringLiteral("E"));
    for (int i = 0; i < 3; ++i)
        SetValue(*cdsData, QStringLiteral("Balance") + QLatin1String(Sides[i]), sign < 0 ? -y[i] : y[i]);
    // Prices as the load computes them.
    for (const char* p : {"InitBalance", "Balance"}) {
        const Decimal q = Value(*cdsData, QLatin1String(p) + QStringLiteral("Qty"));
        const Decimal fc = Value(*cdsData, QLatin1String(p) + QStringLiteral("FC"));
        // Foreign amount per unit to six decimals, such as 100 over 3 giving 33.333333. A zero
        // quantity or amount gives a zero price, which also avoids dividing by zero.
        SetValue(*cdsData, QLatin1String(p) + QStringLiteral("Price"),
                 q.IsZero() || fc.IsZero() ? Decimal() : Decimal::Divide(fc, q, 6));
    }
}

// The edited rows as one batch: a staging table #TInitEdits filled by
// multi-row INSERTs (1000 rows each) with what the user enters (the direction and
// the nine typed amounts, zeros as NULL) and the period's turnover the row
// shows (the snapshot's start-period row, as loaded; zeros as NULL), then the
// work rows made from it (WorkRows), the year-start balance and its side
// computed from the entered values as RecalcYearBalance does (the side from
// the home amount). Empty when no row was edited. The staging table stays
// until the next save: its rows are the accounts the save writes
// (EditedWhere), so each statement of the save reads the edited rows alone,
// not the whole work table. Each literal is a node of the statement the server
// checks (and a parameter PostgreSQL binds), so only the typed values are
// sent: a column no edited row has a value in is left out of the INSERTs
// (NULL, as created); and each statement of a new text costs the server's read
// check its round trips, so the rows go in few statements.
QString TFinAccountingBalanceMForm::RowUpdates(QStringList& accounts)
{
    // Nine typed columns and six of turnover, 15 in all, addressed by one index: 0 to 8 fall in
    // Editable and 9 to 14 in Turnover.
    constexpr int Typed = int(std::size(Editable)) + int(std::size(Turnover));
    const auto column = [](int c) {
        return QLatin1String(c < int(std::size(Editable)) ? Editable[c] : Turnover[c - int(std::size(Editable))]);
    };
    std::vector<std::array<QString, Typed>> typed;   // per edited row, "" for NULL
    QStringList heads;                               // per edited row: its AcctID and InitDC
    std::array<bool, Typed> used{};
    // Moves the cursor through the whole dataset and leaves it at the end; the caller has to
    // disable the controls first and restore the record number afterwards, as SaveBalances does.
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        if (cdsData->GetUpdateStatus() != platform::usModified)
            continue;
        const QString acct = QString::number(cdsData->FieldByName(QStringLiteral("AcctID")).AsInteger());
        // accounts, heads and typed grow together, one entry per edited row; heads and typed are
        // joined again by index when the VALUES rows are built.
        accounts << acct;
        heads << acct + QStringLiteral(", ") + BookBatch::SqlLiteral(Text(*cdsData, "InitDC"));
        std::array<QString, Typed>& row = typed.emplace_back();
        for (int c = 0; c < Typed; ++c) {
            const Decimal v = Value(*cdsData, column(c));
            if (!v.IsZero()) {
                row[c] = v.ToString();
                used[c] = true;
            }
        }
    }
    if (heads.isEmpty())
        return QString();
    // The table gets all 15 amount columns, but the INSERTs name just those in use. If the edited
    // rows hold values in InitBalance and Debit alone, names has four entries, and the other 13
    // columns stay NULL while the expressions below can still refer to them.
    QStringList ddl{QStringLiteral("AcctID int NOT NULL"), QStringLiteral("InitDC nvarchar(1) NULL")};
    QStringList names{QStringLiteral("AcctID"), QStringLiteral("InitDC")};
    std::vector<std::pair<QString, QString>> values{{QStringLiteral("InitDC"), QStringLiteral("E.InitDC")}};
    for (int c = 0; c < Typed; ++c) {
        const QString name = column(c);
        if (used[c])
            names << name;
        ddl << name + QStringLiteral(" numeric(19,6) NULL");
        values.emplace_back(name, QStringLiteral("E.") + name);
    }
    QStringList rows;
    for (qsizetype r = 0; r < heads.size(); ++r) {
        QString row = u'(' + heads[r];
        for (int c = 0; c < Typed; ++c)
            if (used[c])
                row += QStringLiteral(", ") + (typed[r][c].isEmpty() ? QStringLiteral("NULL") : typed[r][c]);
        rows << row + u')';
    }
    // y = the opening debit positive - the year's debit + its credit, of
    // the entered values (the row's values once the UPDATE has set them).
    const auto year = [](const char* side) {
        return QStringLiteral("ROUND(CASE WHEN E.InitDC = 'D' THEN 1 ELSE -1 END * ISNULL(E.InitBalance%1, 0) - "
                              "ISNULL(E.YearDebit%1, 0) + ISNULL(E.YearCredit%1, 0), 6)")
            .arg(QLatin1String(side));
    };
    const QString home = year("");
    values.emplace_back(QStringLiteral("DC"), QStringLiteral("CASE WHEN %1 < 0 THEN 'C' WHEN %1 > 0 THEN 'D' ELSE 'E' END").arg(home));
    // Each balance is multiplied by the sign of the home amount, so all three share its side.
    // NULLIF stores a zero as NULL, like the staged amounts. The two-argument arg replaces both
    // markers in one pass, so the inserted SQL is not searched for markers again.
    for (const char* side : Sides)
        values.emplace_back(QStringLiteral("Balance") + QLatin1String(side),
                            QStringLiteral("NULLIF(CASE WHEN %1 < 0 THEN -1 ELSE 1 END * %2, 0)").arg(home, year(side)));
    QString text = QStringLiteral("IF OBJECT_ID('tempdb..#TInitEdits') IS NOT NULL DROP TABLE #TInitEdits\n"
                                  "CREATE TABLE #TInitEdits (%1)\n")
                       .arg(ddl.join(QStringLiteral(", ")));
    for (qsizetype i = 0; i < rows.size(); i += RowsPerInsert)
        text += QStringLiteral("INSERT INTO #TInitEdits (%1) VALUES %2\n")
                    .arg(names.join(QStringLiteral(", ")), rows.mid(i, RowsPerInsert).join(QStringLiteral(", ")));
    return text + QStringLiteral("\n\n\n") + WorkRows(QStringLiteral("#TInitEdits E"), QStringLiteral("E.AcctID"), values);
}

// The work table made anew with the rows of the accounts a save writes: the
// values (column -> SQL over `from`, keyed by `acct`), among them the
// period's turnover as the load showed it (the snapshot's start-period
// row): no read of the snapshot.
QString TFinAccountingBalanceMForm::WorkRows(const QString& from, const QString& acct,
                                             const std::vector<std::pair<QString, QString>>& values) const
{
    // names and select are parallel lists: each column added to one needs its expression at the
    // same position in the other. RowID joins account and currency, so account 1001 in USD becomes
    // 1001-USD.
    QStringList names{QStringLiteral("RowID"), QStringLiteral("AcctID"), QStringLiteral("CurrCode")};
    const QString cur = BookBatch::SqlLiteral(m_loadedCur);
    QStringList select{QStringLiteral("CAST(CAST(%1 AS nvarchar(20)) + '-' + %2 AS nvarchar(64))").arg(acct, cur), acct, cur};
    for (const auto& [name, value] : values) {
        names << name;
        select << value;
    }
    return BookBatch::Template(QStringLiteral("bookssetup/OB_cmInitTable.sql")) +
           QStringLiteral("\n\n\nINSERT INTO #TInitBalance (%1)\nSELECT %2\nFROM %3\n")
               .arg(names.join(QStringLiteral(", ")), select.join(QStringLiteral(", ")), from);
}

// Returns true only when the transaction has gone through. On a platform error the rows keep their
// modified status and m_edited stays set, so the user can correct the cause and save again without
// retyping.
bool TFinAccountingBalanceMForm::SaveBalances()
{
    if (m_loadedCur.isEmpty() || m_startPeriod <= 0) {
        QXUtils::ShowWarningInfo(QStringLiteral("输入期初数据前,需要进行系统参数配置。"));
        return false;
    }
    if (!CanEnter())
        return false;
    QXDllExport::WaitScope wait;
    m_loading = true;
    const int recNo = cdsData->RecNo();
    cdsData->DisableControls();
    try {
        // A row still being edited has to be posted first, or its last entry would be missing from
        // the rows that RowUpdates collects.
        if (cdsData->State() != platform::dsBrowse)
            cdsData->Post();
        const BookBatch::Params params{{QStringLiteral("@YearPeriodID"), QString::number(m_yearPeriod)},
                                       {QStringLiteral("@PeriodID"), QString::number(m_startPeriod)},
                                       {QStringLiteral("@CurrCode"), BookBatch::SqlText(m_loadedCur)}};
        InTransaction([&](BookBatch::BatchRunner& runner) {
            // Checking inside the transaction and before the first write ties the answer to the
            // writes that follow. A count above zero means the stored data is no longer what was
            // loaded, and the throw ends the save.
            if (CheckStored(runner, m_loadedCur, "Changed") > 0)
                throw platform::Error(Changed);
            // The edited rows into the work table in one batch; the save
            // writes and snapshots only their accounts (the others are as
            // loaded, which the check just confirmed).
            QStringList accounts;
            // RowUpdates fills accounts while it builds the text, so the list can be relied on
            // once this statement is done. It also creates the staging table that EditedWhere
            // refers to, and so must come before WriteRows and TakeSnapshot.
            runner.Run(RowUpdates(accounts));
            // The rows were found as loaded: after the writes the scope
            // holds a version given out (step 0 of OB_cmVersion.sql).
            if (!accounts.isEmpty()) {
                WriteRows(runner, m_loadedCur, EditedWhere, accounts.join(u','), false);
                TakeSnapshot(runner, EditedWhere, 0);
            } else {
                HoldVersion(runner, 0);
            }
        });
        // Done after the transaction has returned: merging earlier would mark the rows as
        // unchanged even if the save then failed, and the next save would skip them.
        cdsData->MergeChangeLog();
    } catch (const platform::Error& e) {
        cdsData->SetRecNo(recNo);
        cdsData->EnableControls();
        m_loading = false;
        QXUtils::ShowErrorInfo(QStringLiteral("保存错误，") + e.Message());
        return false;
    }
    cdsData->SetRecNo(recNo);
    cdsData->EnableControls();
    m_loading = false;
    m_edited = false;
    QXUtils::ShowInformation(QStringLiteral("会计科目初始化余额保存成功！"));
    return true;
}

// Removes the opening data after a confirmation and then loads the view anew. The check for
// cleared entries runs in the same transaction as the deletion and stops it when it finds one.
bool TFinAccountingBalanceMForm::ClearOpenings()
{
    if (!CanEnter())
        return false;
    if (QXUtils::AskQuestion(QStringLiteral("是否清除全部期间初始化数据？")) != 1)
        return false;
    try {
        QXDllExport::WaitScope wait;
        const BookBatch::Params params{{QStringLiteral("@YearPeriodID"), QString::number(m_yearPeriod)},
                                       {QStringLiteral("@PeriodID"), QString::number(m_startPeriod)},
                                       {QStringLiteral("@CurrCode"), BookBatch::SqlText(m_loadedCur)}};
        InTransaction([&](BookBatch::BatchRunner& runner) {
            if (CheckStored(runner, m_loadedCur, "Cleared") > 0)
                throw platform::Error(QStringLiteral("不可删除已核销期初。"));
            runner.Run(BookBatch::Template(QStringLiteral("bookssetup/OB_cmClear.sql")), params);
            // Later periods rolled as a save does, in every currency.
            for (int i = 0; i < m_cur->count(); ++i) {
                const QString cur = m_cur->itemData(i).toString();
                if (cur != u"ALLCUR")
                    RollLater(runner, cur, QString(), true);
            }
        });
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
        return false;
    }
    // Reset before the load, which would otherwise ask about unsaved edits to data that has just
    // been cleared.
    m_edited = false;
    LoadBalances();
    return true;
}

// Runs the check batch and then reads its outcome through a provider. The column name has two
// roles: it selects the count to return, and "Cleared" also turns on that part of the batch.
// Callers treat anything above zero as a refusal.
int TFinAccountingBalanceMForm::CheckStored(BookBatch::BatchRunner& runner, const QString& cur, const char* column)
{
    runner.Run(BookBatch::Template(QStringLiteral("bookssetup/OB_cmCheck.sql")),
               {{QStringLiteral("@YearPeriodID"), QString::number(m_yearPeriod)},
                {QStringLiteral("@PeriodID"), QString::number(m_startPeriod)},
                {QStringLiteral("@CurrCode"), BookBatch::SqlText(cur)},
                {QStringLiteral("@WithCleared"), qstrcmp(column, "Cleared") == 0 ? QStringLiteral("1") : QStringLiteral("0")}});
    const auto check = Open(QStringLiteral("QX_FINOpeningBalanceCheck"), QString());
    return check->FieldByName(QLatin1String(column)).AsInteger();
}

// acctWhere limits the snapshot to the accounts just written and is SQL that begins with AND.
// Called before the writes, it would record the old rows as the loaded state.
void TFinAccountingBalanceMForm::TakeSnapshot(BookBatch::BatchRunner& runner, const QString& acctWhere, int step)
{
    // After the writes, both under the save's lock: the version first (its
    // header declares what the batch writes), then the rows.
    runner.Run(BookBatch::Template(QStringLiteral("bookssetup/OB_cmVersion.sql")) + QStringLiteral("\n\n\n") +
                   BookBatch::Template(QStringLiteral("bookssetup/OB_cmSnapshotAcct.sql")),
               {{QStringLiteral("@YearPeriodID"), QString::number(m_yearPeriod)},
                {QStringLiteral("@PeriodID"), QString::number(m_startPeriod)},
                {QStringLiteral("@AcctWhere"), acctWhere},
                {QStringLiteral("@CurrCode"), BookBatch::SqlText(m_loadedCur)},
                {QStringLiteral("@Step"), QString::number(step)}});
}

// The version batch without a snapshot. SaveBalances uses it with step 0 when no row was edited;
// the by-item save calls it with step 1 before its writes and finishes with step 2 in
// TakeSnapshot.
void TFinAccountingBalanceMForm::HoldVersion(BookBatch::BatchRunner& runner, int step)
{
    runner.Run(BookBatch::Template(QStringLiteral("bookssetup/OB_cmVersion.sql")),
               {{QStringLiteral("@PeriodID"), QString::number(m_startPeriod)},
                {QStringLiteral("@CurrCode"), BookBatch::SqlText(m_loadedCur)},
                {QStringLiteral("@Step"), QString::number(step)}});
}

// The accounts are given twice, as an SQL condition for the write and as a comma list for the
// roll, and both must describe the same set. The roll comes second because it carries the rows
// just written into later periods.
void TFinAccountingBalanceMForm::WriteRows(BookBatch::BatchRunner& runner, const QString& cur, const QString& acctWhere,
                                           const QString& accounts, bool withItems)
{
    runner.Run(BookBatch::Template(QStringLiteral("bookssetup/OB_cmSaveSql.sql")) + QStringLiteral("\n\n\n") +
                   BookBatch::Template(QStringLiteral("bookssetup/OB_cmIsNull.sql")),
               {{QStringLiteral("@YearPeriodID"), QString::number(m_yearPeriod)},
                {QStringLiteral("@PeriodID"), QString::number(m_startPeriod)},
                {QStringLiteral("@AcctWhere"), acctWhere},
                {QStringLiteral("@CurrCode"), BookBatch::SqlText(cur)}});
    RollLater(runner, cur, accounts, withItems);
}

// The roll runs on the server (P0211007), in the caller's transaction:
// T0211007 of the accounts ("10,20"; empty: all), and T0211008 with
// withItems.
void TFinAccountingBalanceMForm::RollLater(BookBatch::BatchRunner& runner, const QString& cur, const QString& accounts,
                                           bool withItems)
{
    // An empty list is sent as "0", meaning all accounts. A caller that means no account must
    // therefore not call this at all, which is why SaveBalances tests its list first.
    runner.Run(BookBatch::Template(QStringLiteral("bookssetup/OB_cmRollLater.sql")),
               {{QStringLiteral("@PeriodID"), QString::number(m_startPeriod)},
                {QStringLiteral("@CurrCode"), BookBatch::SqlText(cur)},
                {QStringLiteral("@AcctID"), accounts.isEmpty() ? QStringLiteral("0") : accounts},
                {QStringLiteral("@ItemTable"), withItems ? QStringLiteral("1") : QStringLiteral("0")}});
}

// Opens the item dialog for the focused account and copies its totals back once it is accepted.
// The database writes happen earlier, while the dialog is open, when it calls WriteItemAccount
// through the callback set here.
bool TFinAccountingBalanceMForm::EditByItem()
{
    if (!cdsData->Active() || cdsData->IsEmpty() || m_loadedCur.isEmpty())
        return false;
    if (cdsData->State() != platform::dsBrowse)
        cdsData->Post();
    // The dialog is created once and reused, so each property below has to be set again at every
    // call; one left out would keep the value of the previous account.
    if (!m_items) {
        m_items = std::make_unique<TFinAccountingBalanceItemMForm>(this);
        m_items->WriteAccountRows = [this](TFinAccountingBalanceItemMForm& d) { WriteItemAccount(d); };
    }
    TFinAccountingBalanceItemMForm& d = *m_items;
    d.StartPeriodNo = m_startNo;
    // When entry is not allowed, -1 takes the place of the current period, so that it cannot equal
    // a valid start period.
    d.GLNowPeriodID = CanEnter() ? m_nowPeriod : -1;
    d.GLStartPeriodID = m_startPeriod;
    d.PeriodID = m_startPeriod;
    d.CurrCode = m_loadedCur;
    d.SysCur = m_sysCur;
    d.AcctID = cdsData->FieldByName(QStringLiteral("AcctID")).AsInteger();
    d.QtyEnter = cdsData->FieldByName(QStringLiteral("QtyEnter")).AsBoolean();
    d.ACItemFormat = Text(*cdsData, "ACItemFormat");
    d.DefaultDC = Text(*cdsData, "AcctDC") == u"C" ? QStringLiteral("C") : QStringLiteral("D");
    d.DefaultUMName = Text(*cdsData, "UMName");
    d.AccountText = Text(*cdsData, "AcctCode") + QStringLiteral(" - ") + Text(*cdsData, "AcctName");
    d.FCDisplayFormat = Text(*cdsData, "FormatStr");
    d.FCDecimals = cdsData->FieldByName(QStringLiteral("DeciDigit")).IsNull()
                       ? 2
                       : cdsData->FieldByName(QStringLiteral("DeciDigit")).AsInteger();
    d.Open();
    const int result = RunItemDialog ? RunItemDialog(d) : d.exec();
    if (result != QDialog::Accepted)
        return false;
    // The row takes the totals; it now holds what is stored.
    m_loading = true;
    cdsData->Edit();
    const bool debit = Text(*cdsData, "InitDC") == u"D";
    for (int i = 0; i < 3; ++i) {
        const QString s = QLatin1String(Sides[i]);
        // Totals are debit positive while the row shows its amounts relative to its own side: a
        // total of -500 on an account with InitDC C appears as 500, and on one with D as -500.
        SetValue(*cdsData, QStringLiteral("InitBalance") + s, debit ? d.Totals[i] : -d.Totals[i]);
        SetValue(*cdsData, QStringLiteral("YearDebit") + s, d.Totals[3 + i]);
        SetValue(*cdsData, QStringLiteral("YearCredit") + s, d.Totals[6 + i]);
    }
    RecalcYearBalance();
    cdsData->Post();
    m_loading = false;
    return true;
}

// The by-item save's account rows, in its transaction: the work-table row
// of the account from the totals (debit positive), the entry's save batch
// narrowed to the account, the rolls, and the account's load state.
void TFinAccountingBalanceMForm::WriteItemAccount(TFinAccountingBalanceItemMForm& d)
{
    BookBatch::BatchRunner runner = Runner();
    // The by-item save checks no other account's rows: the scope keeps its
    // version only when none changed since it was taken.
    HoldVersion(runner, 1);
    // Both sides are fixed to D because the totals are debit positive; a credit balance is passed
    // as a negative amount. Totals of 1000, 300 and 100 give a year-start balance of 800, and an
    // opening of -500 without turnover gives -500.
    std::vector<std::pair<QString, QString>> values{{QStringLiteral("InitDC"), QStringLiteral("'D'")},
                                                    {QStringLiteral("DC"), QStringLiteral("'D'")}};
    for (int i = 0; i < 3; ++i) {
        const QString s = QLatin1String(Sides[i]);
        const Decimal year = d.Totals[i] - d.Totals[3 + i] + d.Totals[6 + i];
        values.emplace_back(QStringLiteral("InitBalance") + s, d.Totals[i].ToString());
        values.emplace_back(QStringLiteral("YearDebit") + s, d.Totals[3 + i].ToString());
        values.emplace_back(QStringLiteral("YearCredit") + s, d.Totals[6 + i].ToString());
        values.emplace_back(QStringLiteral("Balance") + s, year.ToString());
    }
    // The period's turnover as the account's row shows it (the row the
    // dialog was opened on).
    if (cdsData->FieldByName(QStringLiteral("AcctID")).AsInteger() != d.AcctID)
        LocateAccount(d.AcctID);
    for (const char* name : Turnover) {
        const Decimal v = Value(*cdsData, QLatin1String(name));
        values.emplace_back(QLatin1String(name), v.IsZero() ? QStringLiteral("NULL") : v.ToString());
    }
    // The scope's one row carries the account's row.
    runner.Run(WorkRows(QStringLiteral("(SELECT %1 AS AcctID FROM #TInitScope) E").arg(d.AcctID), QStringLiteral("E.AcctID"), values));
    // Unlike the grid's save, this passes true, so the later periods of the by-item balances are
    // rolled along with the account's.
    WriteRows(runner, m_loadedCur, QStringLiteral("AND AcctID = %1").arg(d.AcctID), QString::number(d.AcctID), true);
    TakeSnapshot(runner, QStringLiteral("AND AcctID = %1").arg(d.AcctID), 2);
}

// The balance engine's rows of the consolidated view for the trial dialog
// (#TAcctBalance, which QX_FINOpeningBalanceTrial reads).
void TFinAccountingBalanceMForm::RunConsolidated(BookBatch::BatchRunner& runner)
{
    RunConsolidatedInto(runner, m_startPeriod, m_sysCur, QStringLiteral("#TAcctBalance"));
}

std::unique_ptr<ClientDataSet> TFinAccountingBalanceMForm::AccountTypes() const
{
    return Open(QStringLiteral("QX_DMAccttype"), QStringLiteral("WHERE 1=1 ORDER BY AcctType"));
}

// Gives the computed rows of the consolidated view their code and name. A type row has the negated
// type number as its AcctID, so type 3 is found at -3, and the total is at 0. Types without a row
// are skipped. It moves the cursor and posts edits, which is why LoadBalances merges the change
// log and returns to the first row afterwards.
void TFinAccountingBalanceMForm::LabelTypeRows()
{
    for (const char* f : {"AcctCode", "AcctName", "FullName", "AcctDC"})
        cdsData->FieldByName(QLatin1String(f)).SetReadOnly(false);
    const auto set = [this](const QString& code, const QString& name, const QString& dc) {
        cdsData->Edit();
        cdsData->FieldByName(QStringLiteral("AcctCode")).SetAsString(code);
        cdsData->FieldByName(QStringLiteral("AcctName")).SetAsString(name);
        cdsData->FieldByName(QStringLiteral("FullName")).SetAsString(name);
        // The total row has no direction of its own; passing an empty one leaves the AcctDC that
        // was loaded.
        if (!dc.isEmpty())
            cdsData->FieldByName(QStringLiteral("AcctDC")).SetAsString(dc);
        cdsData->Post();
    };
    const auto types = AccountTypes();
    for (types->First(); !types->Eof(); types->Next())
        if (LocateAccount(-types->FieldByName(QStringLiteral("AcctType")).AsInteger()))
            set(types->FieldByName(QStringLiteral("AcctType")).AsString(), Text(*types, "AcctTypeDesc"),
                Text(*types, "AcctTypeDC"));
    if (LocateAccount(0))
        set(QStringLiteral("合计"), QString(), QString());
}

// Computes the trial balance from what is stored, so entries not yet saved do not count. The
// dialog is filled completely before it is shown, and an error on the way shows a warning instead
// of a partial result.
bool TFinAccountingBalanceMForm::CheckBalance()
{
    auto dialog = std::make_unique<TFinAccountingBalanceCheckForm>(this);
    try {
        QXDllExport::WaitScope wait;
        BookBatch::BatchRunner runner = Runner();
        RunConsolidated(runner);
        const auto rows = Open(QStringLiteral("QX_FINOpeningBalanceTrial"), QString());
        const auto types = AccountTypes();
        for (types->First(); !types->Eof(); types->Next()) {
            // A type without a row in the result has nothing to contribute and is left out of the
            // dialog.
            if (!rows->Locate(QStringLiteral("AcctID"), Variant(-types->FieldByName(QStringLiteral("AcctType")).AsInteger())))
                continue;
            dialog->AddType(Text(*types, "AcctTypeDesc"), Text(*types, "AcctTypeDC"),
                            Value(*rows, QStringLiteral("InitBalance")), Text(*rows, "InitDC"));
        }
        dialog->Finish();
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    // Points at the dialog just while it is open and is cleared before the unique_ptr destroys it,
    // so it must not be kept beyond that time.
    LastCheck = dialog.get();
    if (RunCheckDialog)
        RunCheckDialog(*dialog);
    else
        dialog->exec();
    LastCheck = nullptr;
    return true;
}

// Merges the imported rows into the grid and writes nothing to the database; the user still has to
// save. Returns false when entry is not allowed, the dialog is dismissed or the user stops at a
// failed row. In that last case the rows merged so far stay in the grid as unsaved edits.
bool TFinAccountingBalanceMForm::ImportOpenings()
{
    if (!CanEnter())
        return false;
    std::unique_ptr<bookssetup::TBooksSetupImportForm> form(TQXCustomForm::Create<bookssetup::TBooksSetupImportForm>(this));
    bookssetup::TBooksSetupImportForm& dialog = *form;
    dialog.LoadData(false);
    const int result = RunImportDialog ? RunImportDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    ClientDataSet& rows = *dialog.cdsData;
    m_loading = true;
    cdsData->DisableControls();
    int n = 0;
    bool merged = true;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        ++n;
        // n counts every imported row, including failed ones, so the number in the question is the
        // row's position in the import.
        if (!LocateAccount(rows.FieldByName(QStringLiteral("AcctID")).AsInteger())) {
            if (QXUtils::AskQuestion(QStringLiteral("导入第%1数据失败，是否继续？").arg(n)) != 1) {
                merged = false;
                break;
            }
            continue;
        }
        cdsData->Edit();
        for (const char* base : {"InitBalance", "YearDebit", "YearCredit"}) {
            const QString b = QLatin1String(base);
            SetValue(*cdsData, b + QStringLiteral("Qty"), Value(rows, b + QStringLiteral("Qty")));
            SetValue(*cdsData, b, Value(rows, b));
            const Decimal fc = Value(rows, b + QStringLiteral("FC"));
            // A foreign amount that is missing or zero takes the home amount: a row with
            // InitBalance 500 and no InitBalanceFC gets 500 in both.
            SetValue(*cdsData, b + QStringLiteral("FC"), fc.IsZero() ? Value(rows, b) : fc);
        }
        // Only an explicit opposite direction negates the opening.
        const QString dc = Text(rows, "InitDC");
        // The grid row keeps its own direction, so an amount given for the other side is turned
        // around: 300 on C imported into a row with D becomes -300. This must come before
        // RecalcYearBalance, which reads the opening relative to the row's side.
        if ((dc == u"D" || dc == u"C") && dc != Text(*cdsData, "InitDC") && !Value(*cdsData, QStringLiteral("InitBalance")).IsZero())
            for (const char* s : Sides)
                SetValue(*cdsData, QStringLiteral("InitBalance") + QLatin1String(s),
                         -Value(*cdsData, QStringLiteral("InitBalance") + QLatin1String(s)));
        RecalcYearBalance();
        cdsData->Post();
        m_edited = true;
    }
    cdsData->First();
    cdsData->EnableControls();
    m_loading = false;
    // Scroll events were ignored during the merge, so the editability of the row now focused has
    // to be set here.
    UpdateState();
    return merged;
}
