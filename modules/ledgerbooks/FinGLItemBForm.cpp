/*
 * Shows the general ledger of auxiliary accounting items as opening, period and year-to-date rows
 * per item. PrepareModule creates the condition frame and hides the optional columns; LoadData
 * then turns the condition record into batch conditions, runs the batch, reads the list and fits
 * the columns to the currency. AfterLoadData attaches the display texts, CellStyle colours opening
 * rows, and DrillDown passes one row's item and period on to the detail book. The condition
 * record, the grid and ckShowQty are the state these steps share. The same class serves a second,
 * linked form that differs in its twin flag and object name.
 */
#include "modules/ledgerbooks/FinGLItemBForm.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/BookBatch.h"
#include "modules/bookbase/BookGrid.h"
#include "modules/bookbase/BookLooks.h"
#include "modules/glqueryframes/GLItemConditionFrame.h"
#include "ledger/GLItemLedgerBatches.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QLineEdit>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridBand;
using platform::ui::GridColumn;
using platform::ui::GridStyle;

namespace {

// CurrCode value that UpdateFCColumns treats like the system currency: neither of them shows the
// original-currency columns.
const QString kAllCurrencies = QStringLiteral("ALLCUR");
// Rows of two item values never share a block: the key the key step wrote
// (GroupKey) comes before the period.
const QString kOrder = QStringLiteral("ORDER BY ItemCode, GroupKey, PeriodID, DataType");

// The band member is an index into kBands, so inserting or moving a band means renumbering
// kColumns, kAmountBands and the fixed band numbers in the methods below.
struct ColumnDef {
    const char* field;
    const char* caption;
    int band;
    int width;
    bool centred;
};

const ColumnDef kColumns[] = {
    {"No", "月", 0, 78, true},
    {"DocDay", "日", 0, 30, true},
    {"ItemCode", "代码", 1, 100, false},
    {"ItemName", "名称", 1, 160, false},
    {"DocSNum", "凭证字号", 2, 90, false},
    {"PeriodCode", "期间", 2, 70, true},
    {"DataType", "摘要", 2, 126, true},
    {"DebitQty", "数量", 3, 80, false},
    {"DebitFC", "原币", 3, 100, false},
    {"CreditQty", "数量", 4, 80, false},
    {"CreditFC", "原币", 4, 100, false},
    {"Debit", "借方", 5, 110, false},
    {"Credit", "贷方", 5, 110, false},
    {"DC", "方向", 6, 38, true},
    {"BalanceQty", "数量", 6, 80, false},
    {"BalancePrice", "单价", 6, 80, false},
    {"BalanceFC", "原币", 6, 100, false},
    {"Balance", "本位币", 6, 110, false},
    {"RowID", "RowID", 7, 40, false},
    {"DeciDigit", "DeciDigit", 7, 40, false},
    {"FormatStr", "FormatStr", 7, 60, false},
    {"IndexNo", "IndexNo", 7, 40, false},
};

// The first two captions are placeholders: UpdateFCColumns replaces them with the begin year and
// the item type of the condition record.
const char* const kBands[] = {"2008年", "辅助核算项目", "", "借方", "贷方", "发生", "余额", "隐藏"};

// Debit and Credit split by side (bands 3 and 4) or side by side in 5.
constexpr bookbase::AmountBands kAmountBands{3, 4, 5};

// The price counts as a quantity column and is hidden and shown with the others; BeginModuleParams
// reads its visibility as the state of the whole group.
const QStringList kQtyColumns = {QStringLiteral("BalancePrice"), QStringLiteral("DebitQty"),
                                 QStringLiteral("CreditQty"), QStringLiteral("BalanceQty")};
const QStringList kFCColumns = {QStringLiteral("DebitFC"), QStringLiteral("CreditFC"), QStringLiteral("BalanceFC")};
const QStringList kAmountColumns = {QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Balance"),
                                    QStringLiteral("DebitQty"), QStringLiteral("CreditQty"),
                                    QStringLiteral("BalanceQty")};

// An empty value becomes 0, which matches no opening row (1), so CellStyle leaves such a row
// unstyled.
int IntOf(const Variant& v)
{
    return v.IsEmpty() ? 0 : v.ToInt();
}

} // namespace

// Runs while the base class is still waiting to be constructed, so it must not use any member of
// the form.
TGLItemBookForm::Names TFinGLItemBForm::BookNamesOf()
{
    Names n;
    n.objType = 2066;
    n.drillObjType = 2067;
    n.moduleCode = QStringLiteral("F066");
    n.drillModule = QStringLiteral("F067");
    n.title = QStringLiteral("辅助核算项目总账");
    n.linkedTitle = QStringLiteral("定制核算项目总账");
    n.provider = QStringLiteral("QX_FINGLItem");
    n.showCaption = QStringLiteral("明细账");
    n.showHint = QStringLiteral("联查辅助核算项目明细账");
    n.initResultText = GLItemLedgerBatches::InitDataText();
    n.dropResultText = GLItemLedgerBatches::DropResultText();
    return n;
}

TFinGLItemBForm::TFinGLItemBForm(QWidget* parent) : TFinGLItemBForm(Twin::Own, parent)
{
}

// The grid is built before the options because the handler of ckShowQty rearranges its columns.
TFinGLItemBForm::TFinGLItemBForm(Twin twin, QWidget* parent) : TGLItemBookForm(BookNamesOf(), twin, parent)
{
    setObjectName(twin == Twin::Own ? QStringLiteral("FinGLItemBForm") : QStringLiteral("FinGLItemSBForm"));
    BuildGrid();
    // Ticking this box only rearranges columns, whereas ckDueTag is tied to the record field
    // DueTag, which LoadData reads as a batch condition.
    ckShowQty = AddPlainOption(QStringLiteral("ckShowQty"), QStringLiteral("显示数量及单价"), [this] { ApplyQtyBands(); });
    ckDueTag = AddItemOption(QStringLiteral("ckDueTag"), QStringLiteral("包含未登帐凭证"), QStringLiteral("DueTag"));
    resize(1100, 600);
}

TFinGLItemBForm::~TFinGLItemBForm()
{
    // The callback captures this form, but the grid belongs to the base and outlives this
    // destructor; without the reset it could call CellStyle on a part already destroyed.
    if (grdData)
        grdData->OnGetContentStyle = nullptr;
}

TFinGLItemSBForm::TFinGLItemSBForm(QWidget* parent) : TFinGLItemBForm(Twin::Linked, parent)
{
}

// ---- grid -----------------------------------------------------------------------

void TFinGLItemBForm::BuildGrid()
{
    grdData->SetShowBandHeaders(true);
    for (const char* caption : kBands)
        m_grid.AddBand(QString::fromUtf8(caption));
    m_grid.Band(0)->SetFixed(true);
    // RowID, DeciDigit, FormatStr and IndexNo sit in this band, so they are grid columns without
    // being shown.
    m_grid.Band(7)->SetVisible(false);
    for (const ColumnDef& def : kColumns) {
        GridColumn* column =
            m_grid.AddColumn(QLatin1String(def.field), QString::fromUtf8(def.caption), def.width, def.band);
        if (def.centred)
            column->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    grdData->OnGetContentStyle = [this](int row, const GridColumn* column) { return CellStyle(row, column); };
}

// ---- preparation ------------------------------------------------------------------

void TFinGLItemBForm::PrepareModule(bool& canShow)
{
    CreateFrame();
    // When this clears canShow, the method ends and the grid stays as BuildGrid left it.
    PrepareItemBook(canShow, kOrder);
    if (!canShow)
        return;
    grdData->BeginUpdate();
    m_grid.Band(0)->SetCaption(QueryFrame->Conditions().beginYearText + QStringLiteral("年"));
    m_grid.Show(kFCColumns, false);
    m_grid.Show(kQtyColumns, false);
    // With quantities and original currency hidden, bands 3 and 4 have no columns of their own
    // left for Debit and Credit to stand beside.
    bookbase::PlaceAmountColumns(m_grid, kAmountBands, false, false);
    grdData->EndUpdate();
    RelayoutGrid();
    // The quantity columns were hidden above whatever the box says, so the form's own variant
    // applies the state of ckShowQty again.
    if (!IsLinked())
        ApplyQtyBands();
}

// ---- the query ----------------------------------------------------------------------

void TFinGLItemBForm::StampConditions(ClientDataSet& where)
{
    // No second dimension in this book.
    where.FieldByName(QStringLiteral("DetailType")).SetAsString(QStringLiteral("A"));
    where.FieldByName(QStringLiteral("TableCaption"))
        .SetAsString(ItemTypeText() + QStringLiteral("总账"));
}

// The reload flag has no effect: each call goes through the full query.
void TFinGLItemBForm::LoadData(bool reload)
{
    Q_UNUSED(reload);
    RunItemQuery([this](const GLItemCaseBatches::Periods& periods) {
        const ClientDataSet& where = *Where();
        GLItemLedgerBatches::Conditions c;
        c.periods = periods;
        c.dueTag = where.FieldByName(QStringLiteral("DueTag")).AsBoolean();
        c.currCode = where.FieldByName(QStringLiteral("CurrCode")).AsString();
        c.systemCurrency = QXDllExport::SysValues.SysCur;
        GLItemLedgerBatches::RunBatch(Batches(), where, c);
        // This book adds no fixed filter to the list, so text left in the base is dropped before
        // each read and only the order is set.
        FixedWhereText.clear();
        FixedOrderText = kOrder;
        LoadList();
        UpdateFCColumns();
    });
    // Stands outside the callback, so the state is also updated when RunItemQuery returns without
    // having run it.
    RunStateUpdate();
}

// Also called from ResetColumns, when there may be no condition record yet; the columns and
// captions then stay as they are.
void TFinGLItemBForm::UpdateFCColumns()
{
    ClientDataSet* where = Where();
    if (!where)
        return;
    ShowTableCaption(*where);
    m_grid.Band(1)->SetCaption(ItemTypeText());
    m_grid.Band(0)->SetCaption(QueryFrame->Conditions().beginYearText + QStringLiteral("年"));
    const QString curr = where->FieldByName(QStringLiteral("CurrCode")).AsString();
    // With RMB as system currency, "ALLCUR" and "RMB" give false and "USD" gives true.
    const bool foreign = curr != kAllCurrencies && curr != QXDllExport::SysValues.SysCur;
    // Back to the local layout: split with quantities as ckShowQty asks.
    if (bookbase::ShowForeignColumns(m_grid, kAmountBands, kFCColumns, foreign, ckShowQty->isChecked()))
        RelayoutGrid();
}

void TFinGLItemBForm::ApplyQtyBands()
{
    QXDllExport::WaitScope wait;
    // The layout is redone only when the helper reports a change, so applying the same state twice
    // costs no second layout.
    if (bookbase::ShowQuantityColumns(m_grid, kAmountBands, kQtyColumns, ckShowQty->isChecked()))
        RelayoutGrid();
}

// ---- module parameters -------------------------------------------------------------

void TFinGLItemBForm::BeginModuleParams()
{
    // Here the box follows the columns, not the reverse: a visible BalancePrice ticks it.
    // Unblocked, the change would run ApplyQtyBands in the middle of taking over parameters.
    const QSignalBlocker block(ckShowQty);
    ckShowQty->SetEditValue(Variant(Column(QStringLiteral("BalancePrice"))->Visible()));
}

void TFinGLItemBForm::ResetColumns()
{
    {
        // Blocked because the handler is called explicitly below, which also covers a box that was
        // already unticked and would send no signal. The inner scope ends the block before that
        // call.
        const QSignalBlocker block(ckShowQty);
        ckShowQty->SetEditValue(Variant(false));
    }
    ApplyQtyBands();
    // Comes after the box is cleared, since it reads ckShowQty to choose between split and
    // side-by-side amounts.
    UpdateFCColumns();
}

// ---- display ------------------------------------------------------------------------

QString TFinGLItemBForm::DataTypeText(int dataType)
{
    if (dataType == 1)
        return QStringLiteral("期初余额");
    if (dataType == 2)
        return QStringLiteral("本期发生");
    // Every value other than 1 and 2 ends here, 0 included, so callers must sort out null first.
    return QStringLiteral("本年累计");
}

void TFinGLItemBForm::AfterLoadData()
{
    TGLItemBookForm::AfterLoadData();
    if (cdsData->Active())
        InstallDisplayTexts();
}

// Changes only what is displayed; the stored values stay, so DrillDown still gets the item code
// from a row that shows it blank.
void TFinGLItemBForm::InstallDisplayTexts()
{
    ClientDataSet& ds = *cdsData;
    // Code and name once per item, on its opening row.
    for (const char* name : {"ItemCode", "ItemName"})
        if (Field* f = ds.FindField(QLatin1String(name)))
            f->OnGetText = [&ds](Field& self, QString& text, bool) {
                // Looks at DataType of the dataset's current record: of an item's rows 1, 2 and 3
                // only the first shows code and name. If the field is missing, both stay blank.
                const Field* kind = ds.FindField(QStringLiteral("DataType"));
                text = kind && kind->AsInteger() == 1 ? self.AsString() : QString();
            };
    if (Field* f = ds.FindField(QStringLiteral("DataType")))
        f->OnGetText = [](Field& self, QString& text, bool) {
            // DataTypeText has no empty result, so without this check a row lacking a type would
            // get a caption.
            text = self.IsNull() ? QString() : DataTypeText(self.AsInteger());
        };
    bookbase::ShowDirection(ds.FindField(QStringLiteral("DC")));
    bookbase::ShowInRowFormat(*this, ds,
                              {QStringLiteral("DebitFC"), QStringLiteral("CreditFC"), QStringLiteral("BalancePrice"),
                               QStringLiteral("BalanceFC")});
    for (const QString& name : kAmountColumns)
        if (Field* f = ds.FindField(name))
            f->SetDisplayFormat(bookbase::DefaultAmountFormat());
}

GridStyle* TFinGLItemBForm::CellStyle(int row, const GridColumn* column)
{
    Q_UNUSED(column);
    ClientDataSet& ds = *cdsData;
    // Rows count from 0 and RecNo from 1: with 12 records, row 11 is the last valid one and
    // corresponds to RecNo 12.
    if (!ds.Active() || row < 0 || row >= ds.RecordCount())
        return nullptr;
    // The focused row keeps the selection colours while the grid has the focus.
    if (row == ds.RecNo() - 1 && grdData->hasFocus())
        return nullptr;
    const Field* kind = ds.FindField(QStringLiteral("DataType"));
    // ValueAt reads the row being drawn without moving the current record, which need not be the
    // same row.
    if (!kind || IntOf(ds.ValueAt(row, kind->Index())) != 1)
        return nullptr;
    // Created at the first opening row drawn and then reused for all of them, with the grid font
    // of that moment.
    if (!m_openingStyle)
        m_openingStyle = bookbase::NewCellStyle(this, QColor(), QColor(0x00, 0x00, 0x80), false, grdData->font());
    return m_openingStyle;
}

// ---- drill-down -------------------------------------------------------------------------

void TFinGLItemBForm::DrillDown()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    ClientDataSet& ds = *cdsData;
    const Variant period = ds.FieldByName(QStringLiteral("PeriodID")).Value();
    // The row's values are collected before the packet is filled. The callback captures these
    // locals by reference, so it may run only during this call.
    bookbase::RowItem item;
    item.id = ds.FieldByName(QStringLiteral("ItemID")).Value();
    item.code = ds.FieldByName(QStringLiteral("ItemCode")).AsString();
    item.name = ds.FieldByName(QStringLiteral("ItemName")).AsString();
    item.levelCode = ds.FieldByName(QStringLiteral("ItemLevelCode")).AsString();
    item.ftCode = ds.FieldByName(QStringLiteral("FTCode")).AsString();
    OpenDrillDown([&](ClientDataSet& packet) {
        // Both ends take the row's own period: a row of period 7 opens the detail book for 7 to 7,
        // even if this ledger spans more periods.
        packet.FieldByName(QStringLiteral("BeginPeriodID")).SetValue(period);
        packet.FieldByName(QStringLiteral("EndPeriodID")).SetValue(period);
        // The item type comes from the packet itself, while the item's identity comes from the
        // row.
        bookbase::SetPacketItem(packet, packet.FieldByName(QStringLiteral("ItemType")).AsString(), item);
        // This ledger has no second dimension to hand over, so the packet's detail part is
        // emptied.
        bookbase::ClearPacketDetail(packet);
    });
}
