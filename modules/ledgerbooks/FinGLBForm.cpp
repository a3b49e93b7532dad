/*
 * Shows a general ledger in a banded grid: the query frame supplies the conditions, a server batch
 * fills a result table, and the loaded rows are then regrouped and renamed on the client. LoadData
 * drives that cycle, and AfterLoadData depends on BaseLevel and OnlyLeafAccounts being set before
 * the list is loaded. Batch printing reuses the same table, list and client pass through
 * CollectLedgers, with one run for a whole account range that is afterwards split by account. Both
 * paths overwrite the same form state, so the print job keeps and restores part of it. Querying
 * holds back the quantity option's click handler until PrepareModule has finished.
 */
#include "modules/ledgerbooks/FinGLBForm.h"

#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCommon.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/BookBatch.h"
#include "modules/bookbase/BookGrid.h"
#include "modules/bookbase/BookLooks.h"
#include "modules/bookbase/BookPrintJob.h"
#include "modules/bookbase/LedgerSession.h"
#include "client/ShellText.h"
#include "modules/glqueryframes/GLAccountRangeText.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/ledgerbooks/GLPrintRange.h"
#include "modules/glqueryframes/FinGLIfDBFrame.h"
#include "ledger/GLLedgerBatches.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLineEdit>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridBand;
using platform::ui::GridColumn;
using platform::ui::GridStyle;

namespace {

// A CurrCode with this value means amounts across currencies; ApplyCurrencyColumns then treats
// them like system currency amounts and asks for no original-currency columns.
const QString kAllCurrencies = QStringLiteral("ALLCUR");
// The client pass relies on this order. AfterLoadData starts a new group whenever account or month
// changes from the row before, so rows of one account and month must be neighbours; DataType comes
// last so that the opening row (1) leads its period.
const QString kOrder = QStringLiteral("ORDER BY AcctType, LevelCode, PeriodID, DataType");
const QString kPrompt = QStringLiteral("请指定总分类账查询条件后，单击刷新数据按钮！");
constexpr int kObjType = 2061;

// The columns of the grid: field, caption, band, width, shown at first.
struct ColumnDef {
    const char* field;
    const char* caption;
    // Index into kBands, 0 to 7; a new band in the middle of kBands shifts these numbers as well
    // as kAmountBands and the fixed Band(1) and Band(7) calls.
    int band;
    int width;
    bool visible;
};

// Debit and Credit are listed under band 5, but PlaceAmountColumns decides their place from
// kAmountBands once the grid is built. Columns hidden here can still be needed as data: CellStyle,
// for example, reads IID, IsNode, Levels and AcctDC from the dataset.
const ColumnDef kColumns[] = {
    {"AcctCode", "代码", 0, 90, true},
    {"AcctName", "名称", 0, 150, true},
    {"FullName", "全称", 0, 240, false},
    {"IID", "IID", 0, 40, false},
    {"DocYear", "年", 1, 40, false},
    {"DocMonth", "月", 1, 30, false},
    {"DocDay", "日", 1, 30, false},
    {"No", "月", 1, 30, true},
    {"DayStr", "日", 1, 30, true},
    {"DocNumStr", "凭证字号", 2, 150, true},
    {"PeriodCode", "期间", 2, 70, true},
    {"PeriodName", "期间名称", 2, 90, false},
    {"DataType", "摘要", 2, 70, true},
    {"DebitQty", "数量", 3, 80, false},
    {"DebitFC", "原币", 3, 100, false},
    {"CreditQty", "数量", 4, 80, false},
    {"CreditFC", "原币", 4, 100, false},
    {"Debit", "借方", 5, 110, true},
    {"Credit", "贷方", 5, 110, true},
    {"BalanceQty", "数量", 6, 80, false},
    {"DC", "方向", 6, 36, true},
    {"BalanceFC", "原币", 6, 100, false},
    {"Balance", "金额", 6, 110, true},
    {"NullString", "", 7, 20, false},
    {"IsNode", "IsNode", 7, 40, false},
    {"Frozen", "Frozen", 7, 40, false},
    {"FormatStr", "FormatStr", 7, 60, false},
    {"AcctDC", "AcctDC", 7, 30, false},
    {"Levels", "Levels", 7, 30, false},
};

// The empty caption at index 1 is filled in by SetYearCaption with the begin year; the last band
// carries helper columns and is hidden as a whole in BuildGrid.
const char* const kBands[] = {"科目", "", "", "借方", "贷方", "发生", "余额", ""};

// Debit and Credit split by side (bands 3 and 4) or side by side in 5.
constexpr bookbase::AmountBands kAmountBands{3, 4, 5};

// Passed as a set to the show and hide helpers and to the format setup, so a further quantity
// column has to be added here as well as in kColumns.
const QStringList kQtyColumns = {QStringLiteral("DebitQty"), QStringLiteral("CreditQty"), QStringLiteral("BalanceQty")};
const QStringList kFCColumns = {QStringLiteral("DebitFC"), QStringLiteral("CreditFC"), QStringLiteral("BalanceFC")};

// True while a record has unposted input, in which case the callers post before they read the
// conditions.
bool Editing(const ClientDataSet& ds)
{
    return ds.State() == platform::dsEdit || ds.State() == platform::dsInsert;
}

QString TextOf(const Variant& v)
{
    return v.IsEmpty() ? QString() : v.ToString();
}

// An empty value reads as 0, so missing months, accounts or levels compare as plain zeros in the
// row passes below.
int IntOf(const Variant& v)
{
    return v.IsEmpty() ? 0 : v.ToInt();
}

using bookbase::GLStartPeriod;
using bookbase::Guarded;
using bookbase::InnerAccountColour;

} // namespace

// Querying goes up before the options exist and comes down at the end of PrepareModule, so a click
// on the quantity option changes nothing in between. The query frame is not made here; until
// PrepareModule runs, the methods that use it have to cope with a null QueryFrame.
TFinGLBForm::TFinGLBForm(QWidget* parent) : TGLBookForm(parent)
{
    setObjectName(QStringLiteral("FinGLBForm"));
    setWindowTitle(QStringLiteral("总分类账"));
    Querying = true;
    SetObjType(kObjType);
    cdsData->SetProviderName(QStringLiteral("QX_FINGLLedgerFolio"));
    // Holds the list of accounts for batch printing; CollectLedgers gives it its command text and
    // opens it, and the job's restore step closes it again.
    cdsAccount = CreateClientDataSet(QStringLiteral("cdsAccount"));
    cdsAccount->SetProviderName(QStringLiteral("QX_BMListAccounting"));
    btnShowIfBar->move(1, btnShowIfBar->y());
    btnHideIfBar->move(1, btnHideIfBar->y());
    BuildGrid();
    BuildOptions();
    resize(1000, 560);
}

// The style handler captures this form and calls CellStyle, so it is detached before the form's
// own part is torn down.
TFinGLBForm::~TFinGLBForm()
{
    if (grdData)
        grdData->OnGetContentStyle = nullptr;
    // The result table goes with the form; a failure (no session any more)
    // is of no matter here.
    if (QueryFrame) {
        // A destructor must not let an exception out, since that would end the program; the catch
        // therefore stays even though the batch is already told to ignore failures.
        try {
            Batches().Run(GLLedgerBatches::DropResultText(), {}, BookBatch::BatchRunner::Check::Ignore);
        } catch (const std::exception&) {
        }
    }
    // The frame was created with plNote as its parent. Deleting it here takes it out of that
    // parent's children, so Qt does not delete it a second time.
    delete QueryFrame;
    QueryFrame = nullptr;
}

// ---- components ---------------------------------------------------------------

void TFinGLBForm::BuildGrid()
{
    grdData->SetShowBandHeaders(true);
    // Bands are added before columns because AddColumn refers to them by index.
    m_grid.Attach(grdData);
    for (const char* caption : kBands)
        m_grid.AddBand(QString::fromUtf8(caption));
    m_grid.Band(7)->SetVisible(false);
    for (const ColumnDef& def : kColumns)
        m_grid.AddColumn(QLatin1String(def.field), QString::fromUtf8(def.caption), def.width, def.band)
            ->SetVisible(def.visible);
    // Texts in place of the codes: the kind to the left, the direction centred.
    Column(QStringLiteral("DataType"))->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The cells show the words set up in InstallDisplayTexts, not the stored codes.
    Column(QStringLiteral("DC"))->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    bookbase::PlaceAmountColumns(m_grid, kAmountBands, false, false);
    // The handler runs CellStyle for the grid's cells, so that method has to stay cheap; it shares
    // cached styles for this reason.
    grdData->OnGetContentStyle = [this](int row, const GridColumn* column) { return CellStyle(row, column); };
}

// The layout of plCK must be a QHBoxLayout whose last two items are the stretch and one closing
// item, since the insert positions are counted from the end. The option boxes have to go in before
// the two buttons: once a button stands behind the stretch, count() - 2 no longer points at the
// stretch.
void TFinGLBForm::BuildOptions()
{
    auto* row = static_cast<QHBoxLayout*>(plCK->layout());
    // Makes a box that is tied to no field of the query record; it changes how the grid looks and
    // not what the batch computes. It starts as false, so the box has a definite state.
    auto unbound = [this, row](const char* name, const QString& caption) {
        auto* box = new platform::ui::CheckBox(caption, plCK);
        box->setObjectName(QLatin1String(name));
        box->SetEditValue(Variant(false));
        // Before the stretch that keeps the buttons at the right.
        row->insertWidget(row->count() - 2, box);
        return box;
    };
    ckShowQty = unbound("ckShowQty", QStringLiteral("显示数量列"));
    ckFullName = unbound("ckFullName", QStringLiteral("科目分级显示"));
    // These three options carry a field name (BeingTag, BeingBalanceTag, DueTag) and so belong to
    // the query conditions, unlike the two boxes above.
    ckBeingTag = AddOption(QStringLiteral("ckBeingTag"), QStringLiteral("无发生额不显示"), QStringLiteral("BeingTag"));
    ckBeingBalanceTag = AddOption(QStringLiteral("ckBeingBalanceTag"), QStringLiteral("余额为零且无发生额不显示"),
                                  QStringLiteral("BeingBalanceTag"));
    ckDueTag = AddOption(QStringLiteral("ckDueTag"), QStringLiteral("包含未登帐凭证"), QStringLiteral("DueTag"));
    connect(ckShowQty, &QCheckBox::clicked, this, [this] {
        // While the form is still being prepared the columns are laid out by PrepareModule, so a
        // click is ignored.
        if (!Querying)
            ApplyQtyColumns();
    });
    connect(ckFullName, &QCheckBox::clicked, this, [this] { ApplyFullName(); });

    // "明细账" sits with the navigation buttons at the right of the bar.
    btnShow = new TQXSpeedButton(plCK);
    btnShow->setObjectName(QStringLiteral("btnShow"));
    btnShow->SetCaption(QStringLiteral("明细账"));
    btnShow->setToolTip(QStringLiteral("查阅明细账"));
    btnShow->setFixedSize(64, 24);
    // Stays off until UpdateState finds a row that has a detailed ledger to open.
    btnShow->setEnabled(false);
    // count() - 1 is the place before the closing item. With stretch and closing item at the end,
    // btnShow lands between them, and btnDocPrint, inserted later in the same way, lands to the
    // right of btnShow.
    row->insertWidget(row->count() - 1, btnShow);
    connect(btnShow, &TQXSpeedButton::OnClick, this, [this] {
        Guarded([this] { ShowDetailedLedger(); });
    });
    btnDocPrint = new TQXSpeedButton(plCK);
    btnDocPrint->setObjectName(QStringLiteral("btnDocPrint"));
    btnDocPrint->SetCaption(QStringLiteral("批量打印"));
    btnDocPrint->setToolTip(QStringLiteral("批量打印指定的科目总账"));
    btnDocPrint->setFixedSize(64, 24);
    row->insertWidget(row->count() - 1, btnDocPrint);
    connect(btnDocPrint, &TQXSpeedButton::OnClick, this, [this] {
        Guarded([this] { btnDocPrintClick(); });
    });
}

GridColumn* TFinGLBForm::Column(const QString& fieldName) const
{
    return m_grid.Column(fieldName);
}

GridBand* TFinGLBForm::Band(int index) const
{
    return m_grid.Band(index);
}

// Names the date band after the begin year, for example "2024年"; without a query frame the caption
// is just "年".
void TFinGLBForm::SetYearCaption()
{
    const QString year = QueryFrame ? QueryFrame->Conditions().beginYearText : QString();
    m_grid.Band(1)->SetCaption(year + QStringLiteral("年"));
}

// ---- preparation --------------------------------------------------------------

void TFinGLBForm::PrepareModule(bool& canShow)
{
    SetTitle(QStringLiteral("总分类账"));
    SetSubTitle(QStringLiteral("查阅"));
    QueryFrame = new TFinGLIfDBFrame(plNote);
    QueryFrame->setFont(font());
    QueryFrame->InitFrame();
    // A refresh from the frame runs the full cycle; the frame's argument is not used.
    QueryFrame->OnRefresh = [this](int) { LoadData(true); };
    WhereText.clear();
    FixedOrderText = kOrder;
    // The empty result table gives the list its columns.
    PrepareBook(canShow, QueryFrame->cdsWhere, kPrompt,
                [](BookBatch::BatchRunner& batches) { batches.Run(GLLedgerBatches::InitDataText()); });
    // Querying stays true on this way out, so the quantity option keeps doing nothing on a form
    // that is not shown.
    if (!canShow)
        return;
    // The grid starts without quantity and original-currency columns, with Debit and Credit placed
    // to match; the update bracket joins these changes into one.
    grdData->BeginUpdate();
    Column(QStringLiteral("NullString"))->SetVisible(true);
    SetYearCaption();
    m_grid.Show(kFCColumns, false);
    m_grid.Show(kQtyColumns, false);
    grdData->SetShowBandHeaders(true);
    bookbase::PlaceAmountColumns(m_grid, kAmountBands, false, false);
    grdData->EndUpdate();
    RelayoutGrid();
    WhereDataSet = QueryFrame->cdsWhere;
    // The first (empty) load has finished: option clicks load from now on.
    Querying = false;
}

// Takes conditions handed over by another form: a kind that begins with "O" carries them as XML
// text for the query frame. Other kinds, empty values and calls made before PrepareModule are
// ignored without an error.
void TFinGLBForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    Q_UNUSED(name);
    if (!kind.startsWith(u'O') || value.IsEmpty() || !QueryFrame)
        return;
    const QString xml = value.ToString();
    if (!xml.isEmpty())
        QueryFrame->LoadConditions(xml);
}

// ---- the query cycle ------------------------------------------------------------

void TFinGLBForm::LoadData(bool reload)
{
    Q_UNUSED(reload);
    if (!QueryFrame)
        return;
    RunGuardedLoad([this] {
        ClientDataSet& where = *QueryFrame->cdsWhere;
        // Input still in the editor is posted first; otherwise the conditions would be built from
        // the old values.
        if (Editing(where))
            where.Post();
        // Must come before Conditions(), which is read once here and used for the rest of the
        // load.
        QueryFrame->ResolvePeriods();
        const glqueryframes::FrameConditions conditions = QueryFrame->Conditions();

        // The level from which names are indented is the larger of the two levels. With
        // BeginLevels 1 and a begin account on level 3 it becomes 3, so accounts on level 4 are
        // indented by one step and not by three.
        BaseLevel = where.FieldByName(QStringLiteral("BeginLevels")).AsInteger();
        const int beginAcct = where.FieldByName(QStringLiteral("BeginAcctID")).AsInteger();
        if (conditions.beginAccountLevels > BaseLevel)
            BaseLevel = conditions.beginAccountLevels;
        // Kept as a member because AfterLoadData needs it for the names, after this function has
        // handed over to LoadList.
        OnlyLeafAccounts = where.FieldByName(QStringLiteral("OnlyIsNode")).AsBoolean();

        where.Edit();
        where.FieldByName(QStringLiteral("CurrName")).SetAsString(conditions.currName);
        where.Post();
        where.MergeChangeLog();

        // Rows of the previous query are cleared before the batch writes new ones into the same
        // table.
        Batches().Run(GLLedgerBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
        GLLedgerBatches::RunBatch(Batches(), ledger::LedgerConditions(conditions.query, bookbase::LedgerSession()));

        const QString& levelWhere = conditions.levelWhere;
        // Rows with DataType 0 or below are kept out of the list; the frame's level condition is
        // joined on when there is one, so that no dangling AND results.
        FixedWhereText = levelWhere.isEmpty() ? QStringLiteral("DataType > 0")
                                              : QStringLiteral("DataType > 0 AND ") + levelWhere;
        const int endAcct = where.FieldByName(QStringLiteral("EndAcctID")).AsInteger();
        // Two account ids of 0 are also equal but mean that no account was chosen, hence the
        // second test. CellStyle uses the flag to leave out the level colours.
        SingleAccount = beginAcct == endAcct && beginAcct != 0;
        SetTitle(SingleAccount ? where.FieldByName(QStringLiteral("BeginFullName")).AsString() + QStringLiteral("总账")
                               : QStringLiteral("总分类账"));
        FixedOrderText = kOrder;
        LoadList();
        // Comes after the load, so the columns follow the currency of the data now in the list.
        ApplyCurrencyColumns();
        SetYearCaption();
    });
    RunStateUpdate();
}

// Original-currency columns are asked for only when one currency other than the system currency
// was queried. The current visibility of DebitQty stands for all three quantity columns, which
// ApplyQtyColumns switches together.
void TFinGLBForm::ApplyCurrencyColumns()
{
    const QString curr = QueryFrame->cdsWhere->FieldByName(QStringLiteral("CurrCode")).AsString();
    const bool systemAmounts = curr == kAllCurrencies || curr == QXDllExport::SysValues.SysCur;
    // Quantities as the grid shows them.
    if (bookbase::ShowForeignColumns(m_grid, kAmountBands, kFCColumns, !systemAmounts,
                                     Column(QStringLiteral("DebitQty"))->Visible()))
        RelayoutGrid();
}

// ---- the client pass ------------------------------------------------------------

TFinGLBForm::RowNames TFinGLBForm::OpeningNames(const QString& code, const QString& acctName, const QString& fullName,
                                                int levels, int baseLevel, bool onlyLeafAccounts)
{
    RowNames names{acctName, fullName};
    // Without parent rows there is no tree to indent, so the full name also replaces the short one
    // to show where the account belongs.
    if (onlyLeafAccounts) {
        names.acctName = fullName;
        if (!fullName.contains(code))
            names.fullName = code + QStringLiteral(" - ") + fullName;
        return names;
    }
    // Steps below the base level; accounts at or above it get no indent.
    const int d = levels - baseLevel;
    const bool nameHasCode = acctName.contains(code);
    if (d <= 0) {
        if (!nameHasCode)
            names.fullName = code + QStringLiteral(" - ") + fullName;
        return names;
    }
    // One ideographic space (U+3000) per step, as wide as a Chinese character. An account two
    // steps down gets two of them, then its code, " - " and its short name.
    const QString indent(d, QChar(0x3000));
    // The first step below the base still shows the full name; deeper rows use the short name, as
    // the rows above them already give the path.
    const QString name = d == 1 ? fullName : acctName;
    names.fullName = nameHasCode ? indent + name : indent + code + QStringLiteral(" - ") + name;
    return names;
}

// Rewrites the loaded rows in place: IID becomes a running group number and FullName and AcctName
// are prepared for display. It needs the rows in kOrder.
void TFinGLBForm::AfterLoadData()
{
    TGLBookForm::AfterLoadData();
    ClientDataSet& ds = *cdsData;
    if (!ds.Active())
        return;
    // The pass below writes into the rows, so the fields are opened for writing first.
    for (int i = 0; i < ds.FieldCount(); ++i)
        ds.Fields(i).SetReadOnly(false);
    // Done before the early return below, so an empty result gets its texts and formats too.
    InstallDisplayTexts();
    Field* iid = ds.FindField(QStringLiteral("IID"));
    Field* fullName = ds.FindField(QStringLiteral("FullName"));
    Field* acctName = ds.FindField(QStringLiteral("AcctName"));
    const Field* dataType = ds.FindField(QStringLiteral("DataType"));
    const Field* docMonth = ds.FindField(QStringLiteral("DocMonth"));
    const Field* acctID = ds.FindField(QStringLiteral("AcctID"));
    const Field* acctCode = ds.FindField(QStringLiteral("AcctCode"));
    const Field* levels = ds.FindField(QStringLiteral("Levels"));
    // When one of these columns is missing the rows stay as loaded; the indexes below need them to
    // exist.
    if (!iid || !fullName || !acctName || !dataType || !docMonth || !acctID || !acctCode || !levels || ds.IsEmpty())
        return;
    // Indexes are looked up once, outside the row loop, which reads the values by position.
    const int iDataType = dataType->Index();
    const int iMonth = docMonth->Index();
    const int iAcct = acctID->Index();
    const int iCode = acctCode->Index();
    const int iLevels = levels->Index();
    int group = 0;
    int lastMonth = 0;
    int lastAcct = 0;
    // values: IID, FullName, AcctName.
    ds.SetFieldsInRows({iid, fullName, acctName}, [&](int row, QList<Variant>& values) {
        const int month = IntOf(ds.ValueAt(row, iMonth));
        const int acct = IntOf(ds.ValueAt(row, iAcct));
        // Account and month pairs (5,1), (5,1), (5,2), (6,2) give the groups 1, 1, 2, 3. The
        // account has to be compared too, or the last month of one account would merge with the
        // same month of the next.
        if (month != lastMonth || acct != lastAcct) {
            lastMonth = month;
            lastAcct = acct;
            ++group;
        }
        values[0] = Variant(group);
        // The opening row carries the names. The arguments are read from values before they are
        // overwritten, and the order there is FullName at 1, AcctName at 2.
        if (IntOf(ds.ValueAt(row, iDataType)) == 1) {
            const RowNames names = OpeningNames(TextOf(ds.ValueAt(row, iCode)), TextOf(values[2]), TextOf(values[1]),
                                                IntOf(ds.ValueAt(row, iLevels)), BaseLevel, OnlyLeafAccounts);
            values[1] = Variant(names.fullName);
            values[2] = Variant(names.acctName);
        } else {
            // The full name is emptied in the data itself, whereas code and short name are merely
            // hidden by their display handlers and keep their values.
            values[1] = Variant(QString());
        }
        return true;
    });
    ds.First();
    // Makes the rewritten rows the dataset's base state, so the pass leaves no pending changes
    // behind.
    ds.MergeChangeLog();
}

// Period number 1 turns the opening balance into the year's opening: kind "1" gives "年初余额" in
// period 1 and "期初余额" in period 5. An unknown kind is shown as it is stored.
QString TFinGLBForm::DataTypeText(const QString& dataType, int periodNo)
{
    if (dataType == QLatin1String("1"))
        return periodNo == 1 ? QStringLiteral("年初余额") : QStringLiteral("期初余额");
    if (dataType == QLatin1String("2"))
        return QStringLiteral("本日合计");
    if (dataType == QLatin1String("3"))
        return QStringLiteral("本期合计");
    if (dataType == QLatin1String("4"))
        return QStringLiteral("本年累计");
    return dataType;
}

QString TFinGLBForm::DirectionText(const QString& dc)
{
    return bookbase::DirectionText(dc);
}

// Changes what the cells show and not what the fields hold, so code that reads the values, such as
// the row passes, still sees the codes.
void TFinGLBForm::InstallDisplayTexts()
{
    ClientDataSet& ds = *cdsData;
    auto field = [&ds](const char* name) { return ds.FindField(QLatin1String(name)); };
    // Code and name show once per account, on its opening row.
    for (const char* name : {"AcctCode", "AcctName"})
        if (Field* f = field(name))
            f->OnGetText = [&ds](Field& self, QString& text, bool) {
                const Field* kind = ds.FindField(QStringLiteral("DataType"));
                // An account's later rows show blanks, which makes each opening row stand out as
                // the head of its rows.
                text = kind && kind->AsInteger() == 1 ? self.AsString() : QString();
            };
    if (Field* f = field("DataType"))
        f->OnGetText = [&ds](Field& self, QString& text, bool) {
            const Field* no = ds.FindField(QStringLiteral("No"));
            // A result without the No column passes 0, which reads as a period other than the
            // first.
            text = self.IsNull() ? QString() : DataTypeText(self.AsString(), no ? no->AsInteger() : 0);
        };
    if (Field* f = field("DC"))
        f->OnGetText = [](Field& self, QString& text, bool) { text = DirectionText(self.AsString().trimmed()); };
    // Line-currency amounts in their currency's format.
    bookbase::ShowInRowFormat(*this, ds, kFCColumns);
    bookbase::ShowInMoneyFormat(ds, {QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Balance")});
    // Falls back to the default amount format when no quantity format is set.
    const QString qty = QXDllExport::SysDecimal.QuantitiesFormat.isEmpty() ? bookbase::DefaultAmountFormat()
                                                                           : QXDllExport::SysDecimal.QuantitiesFormat;
    for (const QString& name : kQtyColumns)
        if (Field* f = ds.FindField(name))
            f->SetDisplayFormat(qty);
}

// ---- looks ------------------------------------------------------------------------

GridStyle* TFinGLBForm::CellStyle(int row, const GridColumn* column)
{
    ClientDataSet& ds = *cdsData;
    // RecNo counts from 1 and row from 0. The current row is left out so that it keeps the grid's
    // own highlight.
    if (!ds.Active() || row < 0 || row >= ds.RecordCount() || row == ds.RecNo() - 1)
        return nullptr;
    auto value = [&ds, row](const char* name) {
        const Field* f = ds.FindField(QLatin1String(name));
        return f ? ds.ValueAt(row, f->Index()) : Variant();
    };
    // Alternate groups are tinted by the parity of IID, so the stripes follow account and month
    // and not single rows.
    const bool even = IntOf(value("IID")) % 2 == 0;
    int shade = 0;   // 0: the normal text colour; else the level, 5 for every level below 4
    if (!SingleAccount && IntOf(value("IsNode")) != 1)
        shade = qBound(1, IntOf(value("Levels")), 5);
    bool underline = false;
    const QString field = column ? column->FieldName() : QString();
    if (field == QLatin1String("Balance") || field == QLatin1String("BalanceFC")) {
        const QString dc = TextOf(value("DC")).trimmed();
        const QString acctDC = TextOf(value("AcctDC")).trimmed();
        // Underlines a balance that lies on the side opposite to the account's normal direction. A
        // direction of "E" is exempt, and so are accounts without a direction.
        underline = !acctDC.isEmpty() && dc != QLatin1String("E") && dc != acctDC;
    }
    if (!even && shade == 0 && !underline)
        return nullptr;
    // Bit 0 holds the tint, the bits above it the shade (up to 5, so three bits) and 0x100 the
    // underline. A tinted, underlined cell with shade 3 gives 1 + 6 + 0x100 = 0x107; distinct
    // looks cannot share a key.
    const quint32 key = (even ? 1u : 0u) | (quint32(shade) << 1) | (underline ? 0x100u : 0u);
    // A reference into the cache, so the style made below is stored at once and reused by later
    // cells with the same look.
    GridStyle*& style = m_styles[key];
    if (!style)
        style = bookbase::NewCellStyle(this, even ? QXCommon::ToQColor(clInfoBk) : QColor(),
                                       shade > 0 ? InnerAccountColour(shade) : QColor(), underline, grdData->font());
    return style;
}

// ---- state, options, columns ----------------------------------------------------------

void TFinGLBForm::UpdateState()
{
    TGLBookForm::UpdateState();
    bool on = false;
    if (cdsData && cdsData->Active() && !cdsData->IsEmpty()) {
        const Field* period = cdsData->FindField(QStringLiteral("PeriodID"));
        // Rows from before the ledger's start period offer no detailed ledger; a row without a
        // period counts the same.
        on = period && !period->IsNull() && period->AsInteger() >= GLStartPeriod();
    }
    if (btnShow)
        btnShow->setEnabled(on);
}

// Brings the box in line with the grid, where the full name column may have been switched by other
// means. Its signals are blocked meanwhile, so that setting the value does not set off a reaction.
void TFinGLBForm::DataLoaded()
{
    TGLBookForm::DataLoaded();
    if (GridColumn* full = Column(QStringLiteral("FullName"))) {
        const QSignalBlocker block(ckFullName);
        ckFullName->SetEditValue(Variant(full->Visible()));
    }
}

// Swaps code and name for the single full name column, or back.
void TFinGLBForm::ApplyFullName()
{
    GridColumn* code = Column(QStringLiteral("AcctCode"));
    GridColumn* name = Column(QStringLiteral("AcctName"));
    GridColumn* full = Column(QStringLiteral("FullName"));
    // With both columns hidden neither view is on display, so the click leaves the grid alone.
    if (!code->Visible() && !full->Visible())
        return;
    grdData->BeginUpdate();
    if (ckFullName->isChecked()) {
        // The new column takes over the room of the two it replaces: with the starting widths 90 +
        // 150 = 240.
        full->SetWidth(code->Width() + name->Width());
        code->SetVisible(false);
        name->SetVisible(false);
        full->SetVisible(true);
    } else {
        full->SetVisible(false);
        code->SetVisible(true);
        name->SetVisible(true);
    }
    grdData->EndUpdate();
    RelayoutGrid();
}

void TFinGLBForm::ApplyQtyColumns()
{
    QXDllExport::WaitScope wait;
    if (bookbase::ShowQuantityColumns(m_grid, kAmountBands, kQtyColumns, ckShowQty->isChecked()))
        RelayoutGrid();
}

// ---- linked opening and printing ---------------------------------------------------

void TFinGLBForm::ShowDetailedLedger()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    const Variant acct = cdsData->FieldByName(QStringLiteral("AcctID")).Value();
    const Variant period = cdsData->FieldByName(QStringLiteral("PeriodID")).Value();
    OpenLinked(QStringLiteral("F062"), QStringLiteral("GL"), [&](ClientDataSet& openWhere) {
        openWhere.FieldByName(QStringLiteral("BeginAcctID")).SetValue(acct);
        openWhere.FieldByName(QStringLiteral("BeginPeriodID")).SetValue(period);
        openWhere.FieldByName(QStringLiteral("EndPeriodID")).SetValue(period);
    });
}

void TFinGLBForm::GridDoubleClick()
{
    // The button's state already holds the row check of UpdateState, so a double click follows the
    // same rule.
    if (btnShow->isEnabled())
        Guarded([this] { ShowDetailedLedger(); });
}

void TFinGLBForm::Print()
{
    PrintHandOver(kObjType, QStringLiteral("总分类账"), QStringLiteral("RowID"));
}

// ---- batch printing ----------------------------------------------------------------

QString TFinGLBForm::PrintAcctWhere(const QString& beginLevelCode, const QString& endLevelCode,
                                    const QStringList& coveringLevelCodes, bool onlyIsNode, bool frozen)
{
    // Digits sort before "A", so with numeric level codes the added letter also takes in the
    // accounts below the end account, such as "010301" under "0103".
    QString upper = QStringLiteral("TA.LevelCode <= ") + ShellText::Quoted(endLevelCode + u'A');
    for (const QString& code : coveringLevelCodes)
        upper += QStringLiteral(" OR TA.LevelCode Like ") + ShellText::Quoted(code + u'%');
    // The inner brackets keep the OR parts together; without them a covering code would escape the
    // lower bound and the tests put in front.
    QString text = QStringLiteral("(TA.LevelCode >= ") + ShellText::Quoted(beginLevelCode) + QStringLiteral(" AND (") +
                   upper + QStringLiteral(")) ");
    if (onlyIsNode)
        text = QStringLiteral("(TA.IsNode = 1) AND ") + text;
    if (!frozen)
        text = QStringLiteral("(TA.Frozen = 0) AND ") + text;
    return QStringLiteral(" AND (") + text + QStringLiteral(") ");
}

// Asks for a range and prints the ledger of each account in it. The proposal comes from the
// current conditions, so open input is posted first.
void TFinGLBForm::btnDocPrintClick()
{
    if (!QueryFrame || bookbase::NeverLoaded(*this, kPrompt))
        return;
    ClientDataSet& where = *QueryFrame->cdsWhere;
    if (Editing(where))
        where.Post();
    const glqueryframes::FrameConditions conditions = QueryFrame->Conditions();
    where.Edit();
    where.FieldByName(QStringLiteral("CurrName")).SetAsString(conditions.currName);
    where.Post();
    where.MergeChangeLog();

    // Period 1 to the ledger's end period, both in its begin year.
    GLPrintRange::Proposal proposal;
    proposal.beginLevels = 1;
    proposal.endLevels = 1;
    proposal.beginYear = conditions.beginYear;
    proposal.beginPeriod = 1;
    proposal.endYear = proposal.beginYear;
    proposal.endPeriod = conditions.endPeriod;
    proposal.onlyIsNode = glqueryframes::Flag(where, "OnlyIsNode");
    GLPrintRange::Range range;
    // A dialog that is not confirmed ends here, before any ledger state has changed.
    if (!GLPrintRange::AskRange(this, proposal, range))
        return;

    // The steps below capture these locals by reference, so they must have run before this
    // function returns.
    int keptBaseLevel = BaseLevel;
    bool keptOnlyLeaf = OnlyLeafAccounts;
    QString keptOrder;
    bookbase::BatchSteps steps;
    // CollectLedgers sets these three to the print range's values; they are noted so that the
    // form's own list can go on with its own.
    steps.keep = [&] {
        keptBaseLevel = BaseLevel;
        keptOnlyLeaf = OnlyLeafAccounts;
        keptOrder = FixedOrderText;
    };
    // Marks the frame as initialising while the job works on its query record.
    steps.frameLoading = [this](bool on) { QueryFrame->Initializing = on; };
    steps.collect = [&](bookbase::PrintGroups& groups) { CollectLedgers(range, groups); };
    steps.restore = [&] {
        BaseLevel = keptBaseLevel;
        OnlyLeafAccounts = keptOnlyLeaf;
        FixedOrderText = keptOrder;
        cdsAccount->Close();
    };
    // Runs the normal query again from the query record, which also rebuilds FixedWhereText; that
    // is why it is not among the kept values.
    steps.reload = [this] { LoadData(true); };
    bookbase::RunBatchPrint(*this, where, {kObjType, QStringLiteral("总分类账")}, steps);
}

// The one computation of the range and its split by account.
void TFinGLBForm::CollectLedgers(const GLPrintRange::Range& range, bookbase::PrintGroups& groups)
{
    ClientDataSet& where = *QueryFrame->cdsWhere;
    where.Edit();
    // Fields that the query record does not have are passed over.
    auto set = [&where](const char* name, const Variant& value) {
        if (Field* f = where.FindField(QLatin1String(name)))
            f->SetValue(value);
    };
    set("BeginYear", Variant(range.beginYear));
    set("BeginPeriodID", Variant(range.beginPeriodID));
    set("BeginDate", Variant(range.beginDate));
    set("BeginPeriodCode", Variant(range.beginPeriodCode));
    set("EndPeriodID", Variant(range.endPeriodID));
    set("EndDate", Variant(range.endDate));
    set("EndPeriodCode", Variant(range.endPeriodCode));
    set("BeingTag", Variant(range.noMovement));
    set("BeingBalanceTag", Variant(range.noMovementNoBalance));
    set("OnlyIsNode", Variant(range.onlyIsNode));
    // No account of the record: the rows are picked by the job's own list.
    for (const char* name : {"BeginAcctID", "BeginAcctCode", "BeginAcctName", "BeginAcctType", "BeginLevelCode",
                             "BeginFullName", "EndAcctID", "EndAcctCode", "EndAcctName", "EndAcctType",
                             "EndLevelCode", "EndFullName"})
        if (Field* f = where.FindField(QLatin1String(name)))
            f->Clear();
    where.Post();
    where.MergeChangeLog();
    // Set before LoadList, because the client pass builds the names of the printed rows from these
    // two.
    BaseLevel = range.beginLevels;
    OnlyLeafAccounts = range.onlyIsNode;

    cdsAccount->Close();
    cdsAccount->SetCommandText(range.AccountCommandText());
    cdsAccount->Open();
    // No account in the range means no groups and no batch run.
    if (cdsAccount->IsEmpty())
        return;

    // The accounts above the end account reach past the range with their subtrees.
    QStringList covering;
    for (cdsAccount->First(); !cdsAccount->Eof(); cdsAccount->Next()) {
        const QString code = glqueryframes::Text(*cdsAccount, "LevelCode");
        // Collects the true parents of the end account. For the end code "010203" these are "01"
        // and "0102"; the end code itself and a neighbour such as "0101" are left out.
        if (!code.isEmpty() && code != range.endLevelCode && range.endLevelCode.startsWith(code))
            covering << code;
    }
    // Read after the record was changed, so the conditions describe the print range.
    const glqueryframes::FrameConditions conditions = QueryFrame->Conditions();
    QString acctWhere;
    if (conditions.rangeFragmentOn)
        acctWhere = PrintAcctWhere(range.beginLevelCode, range.endLevelCode, covering, range.onlyIsNode,
                                   glqueryframes::Flag(where, "Frozen"));
    Batches().Run(GLLedgerBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
    GLLedgerBatches::RunBatch(Batches(), ledger::LedgerConditions({&where, acctWhere, {}}, bookbase::LedgerSession()));
    // The ledger's display filter (its own level range) on the rows of the range.
    FixedWhereText = QStringLiteral("DataType > 0 AND ") + conditions.levelWhere + QStringLiteral(" AND LevelCode >= ") +
                     ShellText::Quoted(range.beginLevelCode) + QStringLiteral(" AND LevelCode <= ") +
                     ShellText::Quoted(range.endLevelCode + u'A');
    FixedOrderText = kOrder;
    LoadList();

    // The rows of each account, in the list's order.
    ClientDataSet& ds = *cdsData;
    const Field* acctField = ds.FindField(QStringLiteral("AcctID"));
    const Field* monthField = ds.FindField(QStringLiteral("DocMonth"));
    const Field* iidField = ds.FindField(QStringLiteral("IID"));
    if (!acctField)
        throw platform::Error(QStringLiteral("总分类账的结果没有科目列。"));
    // Row numbers by account id. Going through the list once keeps them in list order and spares a
    // search of the whole list for each account.
    QHash<int, QList<int>> rowsOf;
    const int count = ds.Active() ? ds.RecordCount() : 0;
    for (int r = 0; r < count; ++r)
        rowsOf[IntOf(ds.ValueAt(r, acctField->Index()))].append(r);
    const bool noMovement = range.noMovement;
    for (cdsAccount->First(); !cdsAccount->Eof(); cdsAccount->Next()) {
        const QList<int> rows = rowsOf.value(glqueryframes::Number(*cdsAccount, "AcctID"));
        // An account without rows is dropped only when the range leaves out accounts without
        // movement; otherwise it is still added, with an empty row list.
        if (rows.isEmpty() && noMovement)
            continue;
        // IID counts the account's own month groups from 1, as its own ledger does.
        int group = 0;
        // AfterLoadData numbers groups across the whole list, so the second account could start at
        // 4; this counter begins again for each account.
        int lastMonth = 0;
        bookbase::PrintGroups::RowEdit edit;
        if (iidField && monthField) {
            const int iMonth = monthField->Index();
            const int iIid = iidField->Index();
            // Holds references to group and lastMonth, which end with this pass of the loop, so
            // Add has to apply the edit before it returns.
            edit = [&ds, &group, &lastMonth, iMonth, iIid](int row, QList<Variant>& values) {
                const int month = IntOf(ds.ValueAt(row, iMonth));
                // The test for 0 opens group 1 on the first row even when its month reads as 0.
                // Months 1, 1, 2 give 1, 1, 2.
                if (group == 0 || month != lastMonth) {
                    lastMonth = month;
                    ++group;
                }
                // Here values is addressed by the field's index in the dataset, unlike the
                // three-value list in AfterLoadData.
                values[iIid] = Variant(group);
            };
        }
        groups.Add(ds, rows, glqueryframes::Text(*cdsAccount, "AcctCode"), glqueryframes::Text(*cdsAccount, "FullName"), edit);
    }
}
