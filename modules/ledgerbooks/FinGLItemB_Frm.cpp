/*
 * Builds the grid of a check-item general ledger, runs its batch and dresses the rows for display,
 * with one class serving both twins through the Twin argument. A query goes from RunItemQuery into
 * the batch, LoadList reads the result in the kOrder sequence, and UpdateFCColumns then fits the
 * layout to the currency in the condition record. The layout has two independent switches,
 * quantities and foreign currency. Whether a switch is already applied is read from the visibility
 * of DebitQty or DebitFC, so ApplyQtyBands and UpdateFCColumns each change one switch and have to
 * respect the other. DrillDown copies the focused row into the packet for the detailed ledger.
 */
#include "modules/ledgerbooks/FinGLItemB_Frm.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/bookbase/BookBatch.h"
#include "modules/bookbase/BookLooks.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/glqueryframes/GLItemConditionFrame.h"
#include "modules/ledgerbooks/GLItemLedgerBatches.h"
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

// The CurrCode value for all currencies together; UpdateFCColumns treats it like the system
// currency, so the "原币" columns stay hidden for it.
const QString kAllCurrencies = QStringLiteral("ALLCUR");
// Rows of two item values never share a block: the key the key step wrote
// (GroupKey) comes before the period.
const QString kOrder = QStringLiteral("ORDER BY ItemCode, GroupKey, PeriodID, DataType");

// One grid column. The band is an index into kBands, so inserting a band there shifts the meaning
// of these numbers as well as the literal indexes in PlaceAmountColumns and BuildGrid.
struct ColumnDef {
    const char* field;
    const char* caption;
    int band;
    int width;
    bool centred;
};

// The table order is the order in which the columns are created, and the field name is the key in
// m_columns, so a name may occur once. The captions of Debit, Credit and Balance are starting
// values: Balance begins as "本位币", for instance, and PrepareModule turns it into "金额".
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

// The code addresses these by position: 0 is fixed and gets the begin year as its caption, 1 gets
// the item type, 3 and 4 hold the sides when they are split, 5 holds both sides otherwise, and 7
// is hidden.
const char* const kBands[] = {"2008年", "辅助核算项目", "", "借方", "贷方", "发生", "余额", "隐藏"};

// Toggled as one set. ApplyQtyBands looks at DebitQty and BeginModuleParams at BalancePrice to
// learn whether the set is shown, so showing one of the four alone would make these two disagree.
const QStringList kQtyColumns = {QStringLiteral("BalancePrice"), QStringLiteral("DebitQty"),
                                 QStringLiteral("CreditQty"), QStringLiteral("BalanceQty")};
// Also toggled as one set, with DebitFC standing for all three when the state is tested.
const QStringList kFCColumns = {QStringLiteral("DebitFC"), QStringLiteral("CreditFC"), QStringLiteral("BalanceFC")};
// These take the default amount format. The foreign amounts and the price are left out because
// their format changes from row to row.
const QStringList kAmountColumns = {QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Balance"),
                                    QStringLiteral("DebitQty"), QStringLiteral("CreditQty"),
                                    QStringLiteral("BalanceQty")};

// An empty value counts as 0, which is no opening row, so CellStyle leaves such a row in the
// default style.
int IntOf(const Variant& v)
{
    return v.IsEmpty() ? 0 : v.ToInt();
}

} // namespace

// Static because the constructor calls it for the argument of the base class, before the object
// itself exists.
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
    n.initResultText = glitemledger::InitDataText();
    n.dropResultText = glitemledger::DropResultText();
    return n;
}

TFinGLItemBForm::TFinGLItemBForm(QWidget* parent) : TFinGLItemBForm(Twin::Own, parent)
{
}

// The grid is built before the option boxes, since the callback of ckShowQty reads and moves
// columns. ckDueTag is tied to the DueTag field of the condition record, where LoadData picks it
// up.
TFinGLItemBForm::TFinGLItemBForm(Twin twin, QWidget* parent) : TGLItemBookForm(BookNamesOf(), twin, parent)
{
    setObjectName(twin == Twin::Own ? QStringLiteral("FinGLItemBForm") : QStringLiteral("FinGLItemSBForm"));
    BuildGrid();
    ckShowQty = AddPlainOption(QStringLiteral("ckShowQty"), QStringLiteral("显示数量及单价"), [this] { ApplyQtyBands(); });
    ckDueTag = AddItemOption(QStringLiteral("ckDueTag"), QStringLiteral("包含未登帐凭证"), QStringLiteral("DueTag"));
    resize(1100, 600);
}

TFinGLItemBForm::~TFinGLItemBForm()
{
    // The callback captures this, so it is taken off before the members used by CellStyle are
    // destroyed; a grid painted later in the teardown then calls nothing of this form.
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
    // All bands have to exist before the columns, because each column takes its band out of
    // m_bands by index.
    for (const char* caption : kBands)
        m_bands.append(grdData->CreateBand(QString::fromUtf8(caption)));
    m_bands[0]->SetFixed(true);
    m_bands[7]->SetVisible(false);
    for (const ColumnDef& def : kColumns) {
        const QString field = QLatin1String(def.field);
        GridColumn* column = grdData->CreateColumn(field);
        column->setObjectName(QStringLiteral("grdData") + field);
        column->SetCaption(QString::fromUtf8(def.caption));
        column->SetWidth(def.width);
        column->SetBand(m_bands[def.band]);
        if (def.centred)
            column->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        m_columns.insert(field, column);
    }
    grdData->OnGetContentStyle = [this](int row, const GridColumn* column) { return CellStyle(row, column); };
}

// Null for an unknown name. ShowColumns and SetCaption skip such names, while PlaceAmountColumns,
// UpdateFCColumns and ApplyQtyBands use the result directly, so DebitFC, DebitQty, Debit and
// Credit must stay in kColumns.
GridColumn* TFinGLItemBForm::Column(const QString& fieldName) const
{
    return m_columns.value(fieldName);
}

GridBand* TFinGLItemBForm::Band(int index) const
{
    return index >= 0 && index < m_bands.size() ? m_bands[index] : nullptr;
}

void TFinGLItemBForm::ShowColumns(const QStringList& fields, bool visible)
{
    for (const QString& field : fields)
        if (GridColumn* c = Column(field))
            c->SetVisible(visible);
}

void TFinGLItemBForm::SetCaption(const QString& field, const QString& caption)
{
    if (GridColumn* c = Column(field))
        c->SetCaption(caption);
}

// With split the debit amount joins the debit quantity and foreign amount in band 3, and the
// credit amount does the same in band 4; without it both amounts stand in band 5. The bands that
// hold no visible column are hidden, so no empty header remains. Balance is not moved.
void TFinGLItemBForm::PlaceAmountColumns(bool split)
{
    Column(QStringLiteral("Debit"))->SetBand(m_bands[split ? 3 : 5]);
    Column(QStringLiteral("Credit"))->SetBand(m_bands[split ? 4 : 5]);
    m_bands[3]->SetVisible(split);
    m_bands[4]->SetVisible(split);
    m_bands[5]->SetVisible(!split);
}

void TFinGLItemBForm::RelayoutGrid()
{
    TQXCustomForm::Relayout(0);
    FitGridToRows();
}

// ---- preparation ------------------------------------------------------------------

void TFinGLItemBForm::PrepareModule(bool& canShow)
{
    // The frame comes first, since the year caption below is read from its period editors.
    CreateFrame();
    PrepareItemBook(canShow, kOrder);
    // PrepareItemBook may clear canShow, and then the layout is left as it was built.
    if (!canShow)
        return;
    // The starting point that UpdateFCColumns and ApplyQtyBands assume: no foreign columns, no
    // quantities, both sides in band 5 with their side as caption.
    grdData->BeginUpdate();
    m_bands[0]->SetCaption(QueryFrame->Periods().edBeginYear->text() + QStringLiteral("年"));
    ShowColumns(kFCColumns, false);
    ShowColumns(kQtyColumns, false);
    SetCaption(QStringLiteral("Debit"), QStringLiteral("借方"));
    SetCaption(QStringLiteral("Credit"), QStringLiteral("贷方"));
    SetCaption(QStringLiteral("Balance"), QStringLiteral("金额"));
    PlaceAmountColumns(false);
    grdData->EndUpdate();
    RelayoutGrid();
    // The quantity columns were hidden just above, so this call changes the grid when the box is
    // already ticked and otherwise returns at once.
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

void TFinGLItemBForm::LoadData(bool reload)
{
    // Each call runs the whole batch again, whatever the argument says.
    Q_UNUSED(reload);
    RunItemQuery([this](const glitemcase::Periods& periods) {
        const ClientDataSet& where = *Where();
        glitemledger::Conditions c;
        c.periods = periods;
        c.dueTag = where.FieldByName(QStringLiteral("DueTag")).AsBoolean();
        c.currCode = where.FieldByName(QStringLiteral("CurrCode")).AsString();
        c.systemCurrency = QXDllExport::SysValues.SysCur;
        // The batch has to write its result before LoadList reads it, and the fixed WHERE and
        // ORDER BY texts must be set before LoadList as well.
        glitemledger::RunBatch(Batches(), where, c);
        FixedWhereText.clear();
        FixedOrderText = kOrder;
        LoadList();
        UpdateFCColumns();
    });
    RunStateUpdate();
}

void TFinGLItemBForm::UpdateFCColumns()
{
    // Reacts to a change of layout, not to each query: the foreign columns are touched when the
    // record's currency and the visible state disagree. With "CNY" as system currency, going from
    // "CNY" to "USD" shows them, a second "USD" query changes nothing, and "ALLCUR" hides them
    // again.
    ClientDataSet* where = Where();
    if (!where)
        return;
    const QString caption = where->FieldByName(QStringLiteral("TableCaption")).AsString();
    if (IsLinked() || !caption.isEmpty())
        SetTitle(caption);
    m_bands[1]->SetCaption(ItemTypeText());
    m_bands[0]->SetCaption(QueryFrame->Periods().edBeginYear->text() + QStringLiteral("年"));
    const QString curr = where->FieldByName(QStringLiteral("CurrCode")).AsString();
    const bool foreign = curr != kAllCurrencies && curr != QXDllExport::SysValues.SysCur;
    const bool fcShown = Column(QStringLiteral("DebitFC"))->Visible();
    // Foreign amounts need a debit and a credit side of their own, so the bands are split even
    // without quantities, and the plain amounts are captioned "本位币" to tell them from "原币".
    if (foreign && !fcShown) {
        grdData->BeginUpdate();
        ShowColumns(kFCColumns, true);
        PlaceAmountColumns(true);
        for (const char* field : {"Debit", "Credit", "Balance"})
            SetCaption(QLatin1String(field), QStringLiteral("本位币"));
        grdData->EndUpdate();
        RelayoutGrid();
    } else if (!foreign && fcShown) {
        // Back to the local layout: split with quantities (the band names
        // the side, the columns are amounts), else both sides under "发生".
        grdData->BeginUpdate();
        ShowColumns(kFCColumns, false);
        SetCaption(QStringLiteral("Balance"), QStringLiteral("金额"));
        const bool qty = ckShowQty->isChecked();
        PlaceAmountColumns(qty);
        SetCaption(QStringLiteral("Debit"), qty ? QStringLiteral("金额") : QStringLiteral("借方"));
        SetCaption(QStringLiteral("Credit"), qty ? QStringLiteral("金额") : QStringLiteral("贷方"));
        grdData->EndUpdate();
        RelayoutGrid();
    }
}

void TFinGLItemBForm::ApplyQtyBands()
{
    QXDllExport::WaitScope wait;
    const bool checked = ckShowQty->isChecked();
    const bool shown = Column(QStringLiteral("DebitQty"))->Visible();
    // Nothing to do when the columns already match the box, which lets PrepareModule and
    // ResetColumns call this freely.
    if (checked == shown)
        return;
    grdData->BeginUpdate();
    ShowColumns(kQtyColumns, checked);
    const bool fc = Column(QStringLiteral("DebitFC"))->Visible();
    // Either switch is enough to split the sides. Unticking quantities while foreign amounts are
    // shown gives false || true, so the bands stay split and the captions stay "本位币".
    PlaceAmountColumns(checked || fc);
    if (fc) {
        for (const char* field : {"Debit", "Credit", "Balance"})
            SetCaption(QLatin1String(field), QStringLiteral("本位币"));
    } else {
        SetCaption(QStringLiteral("Debit"), checked ? QStringLiteral("金额") : QStringLiteral("借方"));
        SetCaption(QStringLiteral("Credit"), checked ? QStringLiteral("金额") : QStringLiteral("贷方"));
        SetCaption(QStringLiteral("Balance"), QStringLiteral("金额"));
    }
    grdData->EndUpdate();
    RelayoutGrid();
}

// ---- module parameters -------------------------------------------------------------

void TFinGLItemBForm::BeginModuleParams()
{
    // The box is set from what the grid shows. Signals are blocked because the change would
    // otherwise run ApplyQtyBands in the middle of loading the parameters.
    const QSignalBlocker block(ckShowQty);
    ckShowQty->SetEditValue(Variant(Column(QStringLiteral("BalancePrice"))->Visible()));
}

void TFinGLItemBForm::ResetColumns()
{
    {
        const QSignalBlocker block(ckShowQty);
        ckShowQty->SetEditValue(Variant(false));
    }
    // The box was cleared with its signals blocked, so the columns are brought in line here by
    // hand. This comes before UpdateFCColumns, which reads the box when it returns to the local
    // layout.
    ApplyQtyBands();
    UpdateFCColumns();
}

// ---- display ------------------------------------------------------------------------

QString TFinGLItemBForm::DataTypeText(int dataType)
{
    if (dataType == 1)
        return QStringLiteral("期初余额");
    if (dataType == 2)
        return QStringLiteral("本期发生");
    return QStringLiteral("本年累计");
}

void TFinGLItemBForm::AfterLoadData()
{
    TGLItemBookForm::AfterLoadData();
    // The display handlers sit on the fields of the loaded list, so they are installed after the
    // load and with the dataset open.
    if (cdsData->Active())
        InstallDisplayTexts();
}

void TFinGLItemBForm::InstallDisplayTexts()
{
    ClientDataSet& ds = *cdsData;
    // Code and name once per item, on its opening row.
    for (const char* name : {"ItemCode", "ItemName"})
        if (Field* f = ds.FindField(QLatin1String(name)))
            f->OnGetText = [&ds](Field& self, QString& text, bool) {
                // The kind is looked up at display time, for the record being shown. Of an item's
                // rows with kinds 1, 2 and 3 the first shows the code and the others stay blank.
                // Just the text is blanked: AsString still returns the code, which DrillDown
                // relies on when a movement row has the focus.
                const Field* kind = ds.FindField(QStringLiteral("DataType"));
                text = kind && kind->AsInteger() == 1 ? self.AsString() : QString();
            };
    if (Field* f = ds.FindField(QStringLiteral("DataType")))
        f->OnGetText = [](Field& self, QString& text, bool) {
            text = self.IsNull() ? QString() : DataTypeText(self.AsInteger());
        };
    glitembooks::ShowDirection(ds.FindField(QStringLiteral("DC")));
    bookbase::ShowInRowFormat(*this, ds,
                              {QStringLiteral("DebitFC"), QStringLiteral("CreditFC"), QStringLiteral("BalancePrice"),
                               QStringLiteral("BalanceFC")});
    for (const QString& name : kAmountColumns)
        if (Field* f = ds.FindField(name))
            f->SetDisplayFormat(bookbase::DefaultAmountFormat());
}

GridStyle* TFinGLItemBForm::CellStyle(int row, const GridColumn* column)
{
    // Returns null for the default look. The row is counted from 0 and RecNo from 1, hence the
    // subtraction in the focus test.
    Q_UNUSED(column);
    ClientDataSet& ds = *cdsData;
    if (!ds.Active() || row < 0 || row >= ds.RecordCount())
        return nullptr;
    // The focused row keeps the selection colours while the grid has the focus.
    if (row == ds.RecNo() - 1 && grdData->hasFocus())
        return nullptr;
    // ValueAt reads the painted row without moving the current record, which painting must not
    // disturb.
    const Field* kind = ds.FindField(QStringLiteral("DataType"));
    if (!kind || IntOf(ds.ValueAt(row, kind->Index())) != 1)
        return nullptr;
    // One navy style is made on first use and shared by all opening rows.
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
    // The row's values are taken before the packet is filled. The callback holds them by
    // reference, so it has to run before this method returns.
    const Variant period = ds.FieldByName(QStringLiteral("PeriodID")).Value();
    glitembooks::RowItem item;
    item.id = ds.FieldByName(QStringLiteral("ItemID")).Value();
    item.code = ds.FieldByName(QStringLiteral("ItemCode")).AsString();
    item.name = ds.FieldByName(QStringLiteral("ItemName")).AsString();
    item.levelCode = ds.FieldByName(QStringLiteral("ItemLevelCode")).AsString();
    item.ftCode = ds.FieldByName(QStringLiteral("FTCode")).AsString();
    OpenDrillDown([&](ClientDataSet& packet) {
        packet.FieldByName(QStringLiteral("BeginPeriodID")).SetValue(period);
        packet.FieldByName(QStringLiteral("EndPeriodID")).SetValue(period);
        // The item type comes from the packet itself, the item from the row. Begin and end period
        // are both the row's period, so a row of March opens March alone. The second dimension is
        // cleared because this book has none.
        glitembooks::SetPacketItem(packet, packet.FieldByName(QStringLiteral("ItemType")).AsString(), item);
        glitembooks::ClearPacketDetail(packet);
    });
}
