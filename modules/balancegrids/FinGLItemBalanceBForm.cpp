/*
 * Lists opening balance, movements, year figures and closing balance per auxiliary item, per
 * account or per pair of statistic and detail item, for an own form and a linked twin that share
 * this code. The frame's condition record drives everything: RunQuery turns it into batch
 * conditions, reads the rows and lets UpdateColumns fit the bands to the view. AfterLoadData then
 * labels the total row, and CellStyle colours the rows by DataType. Changing the detail object,
 * the sort or a bound option leads back to a load, while the year and quantity options change
 * columns only.
 */
#include "modules/balancegrids/FinGLItemBalanceBForm.h"

#include "client/IQXShell.h"
#include "controls/widgets/QXCommon.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/balancegrids/FinGLItemBalanceSortForm.h"
#include "ledger/BookBatch.h"
#include "modules/bookbase/BookGrid.h"
#include "modules/bookbase/BookLooks.h"
#include "modules/glqueryframes/FinGLItemBalanceLevelForm.h"
#include "modules/glqueryframes/GLItemConditionFrame.h"
#include "ledger/GLItemBalanceBatches.h"
#include "ledger/GLItemCaseBatches.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

using bookbase::DetailView;
using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridBand;
using platform::ui::GridColumn;
using platform::ui::GridStyle;

namespace {

constexpr int kObjType = 2076;
// The DataType value of the grand total row. AfterLoadData labels that row, CellStyle colours it
// and DrillEnabled refuses the drill-down on it.
constexpr int kTotalRow = -10;
const QString kAll = QStringLiteral("全部");
// Two sections, for positive and for negative values, with thousands separators and up to six
// decimals: 1234.5 shows as 1,234.5 and -1234.5 as -1,234.5.
const QString kAmountFormat = QStringLiteral(",0.######;-,0.######");

// The bands in their order (UpdateColumns, ApplyQtyBands and the tests
// address them by number).
enum BandNo {
    // The numbers must match the positions in Bands(), since BuildGrid adds the bands in that
    // order: bMoveQty is 4 because "本期发生数量" is the fifth entry. A band inserted there needs its
    // name at the same place here.
    bStat = 0,
    bAcct,
    bItem,
    bInit,
    bMoveQty,
    bMove,
    bYearQty,
    bYear,
    bBalance,
    bExtra,
};

// Plain pointers to string literals, so nothing is owned. BuildGrid converts captions from UTF-8
// and field names from Latin-1.
struct ColumnDef {
    const char* field;
    const char* caption;
    int width;
    bool visible;
};
struct BandDef {
    const char* caption;
    bool fixed;
    bool visible;
    QList<ColumnDef> columns;
};

// The quantity columns of the opening and closing balance share a band with the amounts, so they
// are hidden one by one; the quantities of the period and the year have bands of their own, hidden
// as a whole. The columns of the last band are marked visible but stay unseen because their band
// is hidden.
QList<BandDef> Bands()
{
    return {
        {"统计项目", true, true, {{"StatCode", "代码", 78, true}, {"StatName", "名称", 148, true}}},
        {"科目",
         true,
         true,
         {{"AcctCode", "科目代码", 80, true},
          {"AcctName", "科目名称", 140, true},
          {"FullName", "科目全称", 200, false},
          {"DataType", "类型", 40, false},
          {"UMName", "单位", 44, false}}},
        {"明细项目", true, true, {{"ItemCode", "代码", 90, true}, {"ItemName", "名称", 160, true}}},
        {"期初余额",
         false,
         true,
         {{"InitBalanceQty", "数量", 80, false},
          {"InitBalancePrice", "单价", 80, false},
          {"InitDC", "方向", 36, true},
          {"InitBalanceFC", "原币", 100, false},
          {"InitBalance", "金额", 110, true}}},
        {"本期发生数量", false, false, {{"DebitQty", "借方", 80, false}, {"CreditQty", "贷方", 80, false}}},
        {"本期发生",
         false,
         true,
         {{"DebitFC", "借方原币", 100, false},
          {"Debit", "借方", 110, true},
          {"CreditFC", "贷方原币", 100, false},
          {"Credit", "贷方", 110, true}}},
        {"本年累计数量", false, false, {{"YearDebitQty", "借方", 80, false}, {"YearCreditQty", "贷方", 80, false}}},
        {"本年累计",
         false,
         true,
         {{"YearDebitFC", "借方原币", 100, false},
          {"YearDebit", "借方", 110, true},
          {"YearCreditFC", "贷方原币", 100, false},
          {"YearCredit", "贷方", 110, true}}},
        {"期末余额",
         false,
         true,
         {{"BalanceQty", "数量", 80, false},
          {"BalancePrice", "单价", 80, false},
          {"DC", "方向", 36, true},
          {"BalanceFC", "原币", 100, false},
          {"Balance", "金额", 110, true}}},
        {"扩展",
         false,
         false,
         {{"IsNode", "IsNode", 40, true},
          {"Frozen", "Frozen", 40, true},
          {"QtyEnter", "QtyEnter", 40, true},
          {"IsCashFlow", "IsCashFlow", 40, true},
          {"AcctCurrCode", "AcctCurrCode", 40, true},
          {"RowID", "RowID", 60, true},
          {"AcctID", "AcctID", 60, true},
          {"LevelCode", "LevelCode", 60, true},
          {"ACItemFormat", "ACItemFormat", 60, true},
          {"DeciDigit", "DeciDigit", 40, true},
          {"FormatStr", "FormatStr", 60, true},
          {"AcctDC", "AcctDC", 30, true},
          {"Levels", "Levels", 40, true},
          {"AcctType", "AcctType", 40, true},
          {"CurrCode", "CurrCode", 40, true},
          {"CurrName", "CurrName", 60, true}}},
    };
}

// Amounts and quantities in the grid's number format; the foreign amounts
// and prices in the row's FormatStr instead.
const QStringList kFormatStrColumns = {QStringLiteral("InitBalancePrice"), QStringLiteral("InitBalanceFC"),
                                       QStringLiteral("DebitFC"),          QStringLiteral("CreditFC"),
                                       QStringLiteral("YearDebitFC"),      QStringLiteral("YearCreditFC"),
                                       QStringLiteral("BalancePrice"),     QStringLiteral("BalanceFC")};
const QStringList kNumberColumns = {QStringLiteral("InitBalanceQty"), QStringLiteral("InitBalance"),
                                    QStringLiteral("DebitQty"),       QStringLiteral("Debit"),
                                    QStringLiteral("CreditQty"),      QStringLiteral("Credit"),
                                    QStringLiteral("YearDebitQty"),   QStringLiteral("YearDebit"),
                                    QStringLiteral("YearCreditQty"),  QStringLiteral("YearCredit"),
                                    QStringLiteral("BalanceQty"),     QStringLiteral("Balance")};
const QStringList kForeignColumns = {QStringLiteral("InitBalanceFC"), QStringLiteral("DebitFC"),
                                     QStringLiteral("CreditFC"),      QStringLiteral("YearDebitFC"),
                                     QStringLiteral("YearCreditFC"),  QStringLiteral("BalanceFC")};
// Runs parallel to kForeignColumns: Debit stands where DebitFC does, Balance where BalanceFC does.
// Keep both lists in step when adding an amount.
const QStringList kBaseColumns = {QStringLiteral("InitBalance"), QStringLiteral("Debit"),     QStringLiteral("Credit"),
                                  QStringLiteral("YearDebit"),   QStringLiteral("YearCredit"), QStringLiteral("Balance")};
// What the quantity option switches, including the unit column of the account band and the unit
// prices. The columns must exist, because ApplyQtyBands uses each one without a null check.
const QStringList kQtyColumns = {QStringLiteral("UMName"),        QStringLiteral("InitBalanceQty"),
                                 QStringLiteral("InitBalancePrice"), QStringLiteral("DebitQty"),
                                 QStringLiteral("CreditQty"),     QStringLiteral("YearDebitQty"),
                                 QStringLiteral("YearCreditQty"), QStringLiteral("BalanceQty"),
                                 QStringLiteral("BalancePrice")};

// A field that does not exist and a null value both come back as empty text, so callers cannot
// tell them apart.
QString TextOf(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// A field that is absent or null counts as false.
bool FlagOf(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() && f->AsBoolean();
}

// Empty text is stored as null rather than as an empty string, and a field the record lacks is
// skipped without an error.
void SetText(ClientDataSet& ds, const char* name, const QString& value)
{
    if (Field* f = ds.FindField(QLatin1String(name))) {
        if (value.isEmpty())
            f->Clear();
        else
            f->SetAsString(value);
    }
}

// Has no effect when the record lacks the field.
void SetValue(ClientDataSet& ds, const char* name, const Variant& value)
{
    if (Field* f = ds.FindField(QLatin1String(name)))
        f->SetValue(value);
}

// An absent field gives an empty variant, so copying from a row without the column clears the
// target instead of failing.
Variant ValueOf(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f ? f->Value() : Variant();
}

// A box that has not been created counts as not checked.
bool Checked(const platform::ui::CheckBox* box)
{
    return box && box->isChecked();
}

// Own and target numbers are easily confused: this table is 2076 with module F076, the detailed
// ledger opened by the drill-down is 2067 with F067.
TGLItemBookForm::Names TableNames()
{
    TGLItemBookForm::Names n;
    n.objType = kObjType;
    n.drillObjType = 2067;
    n.moduleCode = QStringLiteral("F076");
    n.drillModule = QStringLiteral("F067");
    n.title = QStringLiteral("辅助核算项目余额表");
    n.linkedTitle = QStringLiteral("定制核算项目余额表");
    n.provider = QStringLiteral("QX_FINGLItemBalance");
    n.showCaption = QStringLiteral("明细账");
    n.showHint = QStringLiteral("联查辅助核算项目明细账");
    n.initResultText = GLItemBalanceBatches::InitDataText();
    n.dropResultText = GLItemBalanceBatches::DropResultText();
    return n;
}

} // namespace

// ---- the rules ------------------------------------------------------------------------

QString TFinGLItemBalanceBForm::OrderByFor(DetailView view)
{
    // The key step's keys (StatKey, ItemKey) follow the shown codes: the
    // offices carry their department's code in the code columns.
    switch (view) {
    // DataType DESC comes last, so that among rows with equal keys an ordinary row of type 0
    // stands before one of type -10.
    case DetailView::Statistic:
        return QStringLiteral("ORDER BY IndexNo DESC, StatCode, StatKey, DataType DESC");
    case DetailView::Same:
        // Here the rows differ by account, so LevelCode and AcctID take the place of the code and
        // key pairs of the other views.
        return QStringLiteral("ORDER BY IndexNo DESC, LevelCode, AcctID, DataType DESC");
    case DetailView::Account:
        // Leaves the switch for the return at the end, which sorts by item.
        break;
    }
    return QStringLiteral("ORDER BY IndexNo DESC, ItemCode, ItemKey, DataType DESC");
}

// Adapts a remembered sort text to the key column of the current view, so that a choice made in
// one view still works after a change to another. "ItemCode" becomes "LevelCode" in the account
// view, and "LevelCode" becomes "ItemCode" in the other two.
QString TFinGLItemBalanceBForm::FitSecondSort(const QString& secondSort, DetailView view)
{
    // A text with a descending key is kept as it is. The test needs the blank before DESC and is
    // case-sensitive.
    if (secondSort.contains(QLatin1String(" DESC")))
        return secondSort;
    QString text = secondSort;
    // Replaces plain substrings, not whole names, so the sort text must not hold a longer name
    // such as ItemLevelCode, which contains LevelCode.
    auto replace = [&text](const char* from, const char* to) {
        text.replace(QLatin1String(from), QLatin1String(to));
    };
    switch (view) {
    case DetailView::Account:
        replace("StatCode", "LevelCode");
        replace("ItemCode", "LevelCode");
        break;
    case DetailView::Same:
    case DetailView::Statistic:
        replace("StatCode", "ItemCode");
        replace("LevelCode", "ItemCode");
        break;
    }
    return text;
}

// Names the column in which the total row shows "合计". For item types whose code is hidden the name
// column is used, as the label would otherwise land in a column that is not shown.
QString TFinGLItemBalanceBForm::TotalColumn(DetailView view, const QString& itemType)
{
    switch (view) {
    case DetailView::Statistic:
        return bookbase::HidesCode(itemType) ? QStringLiteral("StatName") : QStringLiteral("StatCode");
    case DetailView::Same:
        return QStringLiteral("AcctCode");
    case DetailView::Account:
        break;
    }
    return bookbase::HidesCode(itemType) ? QStringLiteral("ItemName") : QStringLiteral("ItemCode");
}

// ---- creation ------------------------------------------------------------------------

TFinGLItemBalanceBForm::TFinGLItemBalanceBForm(QWidget* parent) : TFinGLItemBalanceBForm(Twin::Own, parent) {}

// Both twins are built here. Twin decides the object name and the window title, and later, through
// IsLinked(), which account name column and which detail chooser are used.
TFinGLItemBalanceBForm::TFinGLItemBalanceBForm(Twin twin, QWidget* parent)
    : TGLItemBookForm(TableNames(), twin, parent)
{
    setObjectName(twin == Twin::Own ? QStringLiteral("FinGLItemBalanceBForm") : QStringLiteral("FinGLItemSBalanceBForm"));
    setWindowTitle(twin == Twin::Own ? QStringLiteral("核算项余额表") : QStringLiteral("核算项余额表 - 联查"));
    BuildGrid();
    BuildBottomPanel();
    resize(1100, 580);
}

TFinGLItemBalanceBForm::~TFinGLItemBalanceBForm()
{
    // The handler captures this form, but the grid is a child widget that is destroyed only after
    // this body has run. Detaching it keeps a late repaint from calling into a half-destroyed
    // form.
    if (grdData)
        grdData->OnGetContentStyle = nullptr;
    // Both dialogs are created on demand and may still be null, which delete accepts. Deleting a
    // child here also takes it off its Qt parent, so it is not deleted twice.
    delete SortForm;
    delete LevelForm;
}

// Differs from the own form in nothing but the twin value it passes on.
TFinGLItemSBalanceBForm::TFinGLItemSBalanceBForm(QWidget* parent) : TFinGLItemBalanceBForm(Twin::Linked, parent) {}

void TFinGLItemBalanceBForm::BuildGrid()
{
    grdData->BeginUpdate();
    grdData->SetShowBandHeaders(true);
    grdData->SetRowSelect(true);
    grdData->SetEditing(false);
    grdData->SetKeyFieldNames(QStringLiteral("RowID"));
    for (const BandDef& def : Bands()) {
        GridBand* band = m_grid.AddBand(QString::fromUtf8(def.caption));
        band->SetFixed(def.fixed);
        band->SetVisible(def.visible);
        for (const ColumnDef& c : def.columns) {
            const QString field = QLatin1String(c.field);
            // The band just added is the last one, so its number is BandCount() - 1, which is 0
            // for the first. This is what ties the band numbers to the order of Bands().
            GridColumn* column =
                m_grid.AddColumn(field, QString::fromUtf8(c.caption), c.width, m_grid.BandCount() - 1);
            column->SetVisible(c.visible);
            column->SetReadOnly(true);
            if (kNumberColumns.contains(field))
                column->SetDisplayFormat(kAmountFormat);
        }
    }
    for (const char* f : {"InitDC", "DC"})
        Column(QLatin1String(f))->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The linked twin names the account by its full name.
    if (IsLinked()) {
        Column(QStringLiteral("AcctName"))->SetVisible(false);
        Column(QStringLiteral("FullName"))->SetVisible(true);
    }
    grdData->EndUpdate();
    grdData->OnGetContentStyle = [this](int row, const GridColumn* column) { return CellStyle(row, column); };
}

void TFinGLItemBalanceBForm::BuildBottomPanel()
{
    // The cast is unchecked: plCK must carry a horizontal box layout, or the inserts below are
    // undefined.
    auto* row = static_cast<QHBoxLayout*>(plCK->layout());
    lbDetailType = new QLabel(QStringLiteral("明细对象"), plCK);
    lbDetailType->setObjectName(QStringLiteral("lbDetailType"));
    QFont bold = lbDetailType->font();
    bold.setBold(true);
    bold.setUnderline(true);
    lbDetailType->setFont(bold);
    // Positions 0, 1 and 2 put the label, the chooser and the level button in front of whatever
    // the row already holds.
    row->insertWidget(0, lbDetailType);
    edDetailType = bookbase::NewDetailTypeBox(plCK);
    row->insertWidget(1, edDetailType);
    btnDetailLevels = new TQXSpeedButton(plCK);
    btnDetailLevels->setObjectName(QStringLiteral("btnDetailLevels"));
    btnDetailLevels->SetCaption(QStringLiteral("…"));
    btnDetailLevels->setToolTip(QStringLiteral("重新指定明细级次"));
    btnDetailLevels->setFixedSize(22, 22);
    // Stays hidden until a detail object with a level tree is chosen.
    btnDetailLevels->hide();
    row->insertWidget(2, btnDetailLevels);
    row->setSpacing(8);
    // The work runs inside Guarded, as in the other handlers here, so that an error is dealt with
    // there and does not escape into the event loop.
    connect(btnDetailLevels, &TQXSpeedButton::OnClick, this,
            [this] { bookbase::Guarded([this] { btnDetailLevelsClick(); }); });
    if (IsLinked()) {
        // The detail object comes with the received conditions.
        lbDetailType->hide();
        edDetailType->hide();
    }

    // Options added with AddItemOption are flags of the condition record, which RunQuery reads
    // back by these names. The two added with AddPlainOption have no field and rearrange columns
    // without a query.
    ckGroupByRow = AddItemOption(QStringLiteral("ckGroupByRow"), QStringLiteral("显示统计项"), QStringLiteral("GroupByRow"));
    ckHideDetail = AddItemOption(QStringLiteral("ckHideDetail"), QStringLiteral("隐藏明细项"), QStringLiteral("HideDetail"));
    ckYearSum = AddPlainOption(QStringLiteral("ckYearSum"), QStringLiteral("显示累计"), [this] { ckYearSumClick(); });
    ckShowQty = AddPlainOption(QStringLiteral("ckShowQty"), QStringLiteral("显示数量及单价"), [this] { ApplyQtyBands(); });
    ckBeingTag = AddItemOption(QStringLiteral("ckBeingTag"), QStringLiteral("无发生额不显示"), QStringLiteral("BeingTag"));
    ckBeingBalanceTag =
        AddItemOption(QStringLiteral("ckBeingBalanceTag"), QStringLiteral("余额为零不显示"), QStringLiteral("BeingBalanceTag"));
    ckDueTag = AddItemOption(QStringLiteral("ckDueTag"), QStringLiteral("包含未登帐凭证"), QStringLiteral("DueTag"));
}

// ---- preparation -------------------------------------------------------------------

void TFinGLItemBalanceBForm::PrepareModule(bool& canShow)
{
    // Has to come first: the condition record used in the next line is fetched through Where(),
    // and the detail type list belongs to the frame.
    CreateFrame();
    ClientDataSet& where = *Where();
    edDetailType->SetListDataSet(QueryFrame->cdsDetailType);
    edDetailType->SetKeyFieldNames(QStringLiteral("ItemType"));
    edDetailType->SetListFieldNames(QStringLiteral("ItemTypeDesc"));
    edDetailType->SetDataBinding(&where, QStringLiteral("DetailType"));
    // Every write of DetailType (the chooser, the frame's item type change,
    // received conditions) is a detail-object change.
    Field& detailType = where.FieldByName(QStringLiteral("DetailType"));
    // The handler already on the field is kept and called first, so that the frame's own reaction
    // is not lost and the form sees its result.
    auto previous = detailType.OnChange;
    detailType.OnChange = [this, previous](Field& f) {
        if (previous)
            previous(f);
        bookbase::Guarded([this] { edDetailTypePropertiesChange(); });
    };
    // The year bands start hidden; DataLoaded shows them again after the first load if the year
    // columns turn out to be visible.
    grdData->BeginUpdate();
    Band(bYear)->SetVisible(false);
    Band(bYearQty)->SetVisible(false);
    grdData->EndUpdate();
    // This order serves the empty list only. RunQuery sets the order that fits the view before it
    // reads real rows.
    PrepareItemBook(canShow, QStringLiteral("ORDER BY IndexNo, ItemCode"));
    OrderText = SecondSort;
    if (!canShow)
        return;
    // Puts the columns into the state of the account view, whatever the steps before have left:
    // account and item bands shown, statistic band and its columns hidden. UpdateColumns plans
    // them anew after a query.
    grdData->BeginUpdate();
    Band(bItem)->SetCaption(QStringLiteral("辅助核算项目"));
    for (int b : {bAcct, bItem})
        Band(b)->SetVisible(true);
    for (const char* f : {"AcctCode", "ItemCode", "ItemName"})
        Column(QLatin1String(f))->SetVisible(true);
    Column(IsLinked() ? QStringLiteral("FullName") : QStringLiteral("AcctName"))->SetVisible(true);
    for (const char* f : {"StatCode", "StatName"})
        Column(QLatin1String(f))->SetVisible(false);
    Band(bStat)->SetVisible(false);
    grdData->EndUpdate();
    TQXCustomForm::Relayout(0);
}

// ---- the query ------------------------------------------------------------------------

QString TFinGLItemBalanceBForm::DetailTypeText() const
{
    // Empty text is the sign that there is no usable detail object; LoadData and
    // edDetailTypePropertiesChange stop on it.
    const ClientDataSet* where = Where();
    if (!QueryFrame || !where || !where->Active())
        return {};
    const QString type = TextOf(*where, "DetailType");
    if (type.isEmpty())
        return {};
    ClientDataSet* list = QueryFrame->cdsDetailType;
    if (list && list->Active()) {
        const Variant found = list->Lookup(QStringLiteral("ItemType"), Variant(type), QStringLiteral("ItemTypeDesc"));
        // A hit without a description is treated like no hit, so that the fallbacks below still
        // get their turn.
        if (!found.IsEmpty() && !found.ToString().isEmpty())
            return found.ToString();
    }
    // A type the list lacks (received with the conditions): the item type's
    // caption when it is the item type, else the received text.
    if (type == TextOf(*where, "ItemType"))
        return ItemTypeText();
    const QString received = TextOf(*where, "DetailTypeDesc");
    // The text that came with the conditions wins; the frame is asked for a caption only when that
    // is empty.
    return received.isEmpty() ? QueryFrame->CaptionOf(type) : received;
}

void TFinGLItemBalanceBForm::LoadData(bool reload)
{
    Q_UNUSED(reload);
    // Without a detail object there is nothing to query, so the request ends here and the grid
    // keeps its rows.
    if (!QueryFrame || DetailTypeText().isEmpty())
        return;
    // RunItemQuery supplies the periods and calls back into RunQuery, which does the work specific
    // to this table.
    RunItemQuery([this](const GLItemCaseBatches::Periods& periods) { RunQuery(periods); });
    RunStateUpdate();
}

void TFinGLItemBalanceBForm::StampConditions(ClientDataSet& where)
{
    TGLItemBookForm::StampConditions(where);
    // Both texts are read before the first one is written, because DetailTypeText may fall back on
    // the DetailTypeDesc that is overwritten below.
    const QString itemText = ItemTypeText();
    const QString detailText = DetailTypeText();
    SetText(where, "ItemTypeDesc", itemText);
    SetText(where, "DetailTypeDesc", detailText);
    SetText(where, "TableCaption",
            bookbase::TableCaptionOf(bookbase::ViewOf(where), itemText, detailText, QStringLiteral("余额表")));
}

void TFinGLItemBalanceBForm::RunQuery(const GLItemCaseBatches::Periods& periods)
{
    ClientDataSet& where = *Where();
    const DetailView view = bookbase::ViewOf(where);
    const bool hideDetail = FlagOf(where, "HideDetail");

    GLItemBalanceBatches::Conditions c;
    c.periods = periods;
    c.flags.dueTag = FlagOf(where, "DueTag");
    // Hiding the detail rows leaves just the group rows, so these must be computed even when
    // "显示统计项" is off: GroupByRow false and HideDetail true still give collectTag true.
    c.flags.collectTag = FlagOf(where, "GroupByRow") || hideDetail;
    c.flags.hideDetailTag = hideDetail;
    c.flags.beingTag = FlagOf(where, "BeingTag");
    c.flags.beingBalanceTag = FlagOf(where, "BeingBalanceTag");
    c.flags.isNotDebit = FlagOf(where, "IsNotDebit");
    c.flags.isNotCredit = FlagOf(where, "IsNotCredit");
    c.currCode = TextOf(where, "CurrCode");
    c.systemCurrency = QXDllExport::SysValues.SysCur;
    GLItemBalanceBatches::RunBatch(Batches(), where, c);

    // Remembers the option as the shown rows were loaded with it. CellStyle uses this copy, so a
    // later click does not recolour old rows.
    HideDetailMark = hideDetail;
    // The fitted text replaces the remembered one, so the next view change starts from it.
    SecondSort = FitSecondSort(SecondSort, view);
    // Groups ranked by their subtotal's value, for the value sorts only.
    const QString rank = GLItemBalanceBatches::RankText(where, SecondSort);
    // An empty text means that the chosen sort needs no ranking. Otherwise the statement has to
    // run between the batch, which creates the rows, and LoadList, which reads them in order.
    if (!rank.isEmpty())
        Batches().Run(rank);

    // The providers take a command text after a WHERE.
    FixedWhereText = QStringLiteral("1 = 1");
    // The fixed order follows the view and the second order the user's choice; both must be set
    // before LoadList.
    FixedOrderText = OrderByFor(view);
    OrderText = SecondSort;
    LoadList();
    // Comes after the read, so that the columns are planned for the view whose rows are now in the
    // grid.
    UpdateColumns();
}

void TFinGLItemBalanceBForm::Reload()
{
    // A request that arrives during preparation or a running query is dropped, not queued.
    if (!Querying && !QueryBusy)
        LoadData(true);
}

// ---- after the read ------------------------------------------------------------------

void TFinGLItemBalanceBForm::AfterLoadData()
{
    TGLItemBookForm::AfterLoadData();
    ClientDataSet& ds = *cdsData;
    if (!ds.Active())
        return;
    // The fields are unlocked because the total row is edited below.
    for (int i = 0; i < ds.FieldCount(); ++i)
        ds.Fields(i).SetReadOnly(false);
    // Done before the test for rows, so that an empty list gets its display texts too.
    InstallDisplayTexts();
    const Field* dataType = ds.FindField(QStringLiteral("DataType"));
    const ClientDataSet* where = Where();
    if (dataType && where && !ds.IsEmpty()) {
        const int iType = dataType->Index();
        // Searches from the end, as the total row is expected there, and stops at the first match,
        // so one row at most is labelled.
        for (int row = ds.RecordCount() - 1; row >= 0; --row) {
            const Variant kind = ds.ValueAt(row, iType);
            if (kind.IsEmpty() || kind.ToInt() != kTotalRow)
                continue;
            // The total row's texts stay on the client.
            ds.SetRecNo(row + 1);
            // The loop counts rows from 0 while RecNo counts from 1, hence the row + 1 before the
            // edit: row 0 is record 1.
            ds.Edit();
            // The text columns are emptied first, so that "合计" then appears just in FullName and
            // in the one column TotalColumn picks for the view.
            for (const char* f : {"AcctCode", "AcctName", "StatCode", "StatName", "ItemCode", "ItemName"})
                SetText(ds, f, QString());
            SetText(ds, "FullName", QStringLiteral("合计"));
            // The item type fills the Stat columns (statistic view) or
            // the Item columns (detail object "A").
            const QString total = TotalColumn(bookbase::ViewOf(*where), TextOf(*where, "ItemType"));
            SetText(ds, total.toLatin1().constData(), QStringLiteral("合计"));
            ds.Post();
            break;
        }
        // Takes the label into the data itself, so that the dataset reports no pending change.
        ds.MergeChangeLog();
    }
    // Labelling the total row moved the cursor there; this brings the focus back to the top.
    ds.First();
}

void TFinGLItemBalanceBForm::InstallDisplayTexts()
{
    ClientDataSet& ds = *cdsData;
    // CellStyle compares the stored direction codes, so these helpers must change what is
    // displayed and not the values.
    bookbase::ShowDirection(ds.FindField(QStringLiteral("InitDC")));
    bookbase::ShowDirection(ds.FindField(QStringLiteral("DC")));
    bookbase::ShowInRowFormat(*this, ds, kFormatStrColumns);
}

void TFinGLItemBalanceBForm::DataLoaded()
{
    TGLItemBookForm::DataLoaded();
    // From the second load on, the year box belongs to the user and is no longer set from the
    // columns.
    if (m_firstLoadDone)
        return;
    m_firstLoadDone = true;
    // The restored layout tells whether the year figures show.
    const bool year = Column(QStringLiteral("YearDebit"))->Visible() || Column(QStringLiteral("YearDebitFC"))->Visible();
    {
        // Signals are blocked so that setting the box does not run ckYearSumClick, which would
        // rearrange the columns and lay the form out again.
        const QSignalBlocker block(ckYearSum);
        ckYearSum->SetEditValue(Variant(year));
    }
    Band(bYear)->SetVisible(year);
    // The year quantities need both options: the year figures and the quantities.
    Band(bYearQty)->SetVisible(year && Checked(ckShowQty));
}

// ---- columns ----------------------------------------------------------------------------

bookbase::ItemGrid TFinGLItemBalanceBForm::Grid() const
{
    // Describes the grid for the shared column planning: the three leading bands, the name column
    // this twin uses, and the foreign and base amounts.
    return bookbase::ItemGridOf(m_grid, {bStat, bAcct, bItem},
                                   IsLinked() ? QStringLiteral("FullName") : QStringLiteral("AcctName"),
                                   kForeignColumns, kBaseColumns);
}

void TFinGLItemBalanceBForm::UpdateColumns()
{
    const ClientDataSet* where = Where();
    if (!where || !where->Active())
        return;
    ShowTableCaption(*where);
    const bookbase::ColumnInputs in = bookbase::ColumnInputsOf(*where, ItemTypeText(), DetailTypeText(),
                                                                     Checked(ckHideDetail), QXDllExport::SysValues.SysCur);
    // The layout is redone only when the plan changed something.
    if (bookbase::ApplyColumns(Grid(), bookbase::PlanColumns(in)))
        TQXCustomForm::Relayout(0);
}

void TFinGLItemBalanceBForm::ApplyQtyBands()
{
    QXDllExport::WaitScope wait;
    const bool qty = Checked(ckShowQty);
    const bool year = Checked(ckYearSum);
    bool changed = false;
    grdData->BeginUpdate();
    // Writes a band's state only if it differs and notes the change, so that a call without effect
    // costs no new layout at the end.
    auto band = [&](int b, bool shown) {
        if (Band(b)->Visible() != shown) {
            Band(b)->SetVisible(shown);
            changed = true;
        }
    };
    auto caption = [&](int b, const QString& text) {
        if (Band(b)->Caption() != text) {
            Band(b)->SetCaption(text);
            changed = true;
        }
    };
    band(bMoveQty, qty);
    // With quantities on and the year figures off, "本期发生数量" shows and "本年累计数量" stays hidden.
    band(bYearQty, qty && year);
    // Once a quantity band stands beside them, the amount bands add "金额" to their captions to tell
    // the two apart.
    caption(bMove, qty ? QStringLiteral("本期发生金额") : QStringLiteral("本期发生"));
    caption(bYear, qty ? QStringLiteral("本年累计金额") : QStringLiteral("本年累计"));
    // The year quantity columns follow the quantity option alone; with the year figures off they
    // are marked visible inside a hidden band.
    for (const QString& f : kQtyColumns)
        if (GridColumn* c = Column(f); c->Visible() != qty) {
            c->SetVisible(qty);
            changed = true;
        }
    grdData->EndUpdate();
    if (changed)
        TQXCustomForm::Relayout(0);
}

void TFinGLItemBalanceBForm::ckYearSumClick()
{
    const bool year = Checked(ckYearSum);
    const bool qty = Checked(ckShowQty);
    grdData->BeginUpdate();
    Band(bYear)->SetVisible(year);
    Band(bYearQty)->SetVisible(year && qty);
    Column(QStringLiteral("YearDebitQty"))->SetVisible(year && qty);
    Column(QStringLiteral("YearCreditQty"))->SetVisible(year && qty);
    // Each year column copies the visibility of its period counterpart, so the choice between
    // foreign and base amounts carries over: with DebitFC hidden, YearDebitFC stays hidden even
    // when the year figures are on.
    for (const auto& [yearField, periodField] :
         {std::pair{"YearDebit", "Debit"}, {"YearDebitFC", "DebitFC"}, {"YearCredit", "Credit"}, {"YearCreditFC", "CreditFC"}})
        Column(QLatin1String(yearField))->SetVisible(year && Column(QLatin1String(periodField))->Visible());
    grdData->EndUpdate();
    TQXCustomForm::Relayout(0);
}

void TFinGLItemBalanceBForm::ResetColumns()
{
    {
        // The box is cleared silently, because ApplyQtyBands is called explicitly right after.
        const QSignalBlocker block(ckShowQty);
        ckShowQty->SetEditValue(Variant(false));
    }
    ApplyQtyBands();
    // Runs last, so that the column plan for the current conditions has the final word.
    UpdateColumns();
}

// ---- looks ------------------------------------------------------------------------------

GridStyle* TFinGLItemBalanceBForm::CellStyle(int row, const GridColumn* column)
{
    ClientDataSet& ds = *cdsData;
    // The focused row keeps the selection's colours.
    if (!ds.Active() || row < 0 || row >= ds.RecordCount() || row == ds.RecNo() - 1)
        return nullptr;
    // Reads a cell of the asked row without moving the dataset's cursor; an absent field or null
    // gives empty text.
    auto value = [&ds, row](const char* name) {
        const Field* f = ds.FindField(QLatin1String(name));
        const Variant v = f ? ds.ValueAt(row, f->Index()) : Variant();
        return v.IsEmpty() ? QString() : v.ToString().trimmed();
    };
    const QString kind = value("DataType");
    // A row without a DataType is treated as an ordinary row, type 0.
    const int dataType = kind.isEmpty() ? 0 : kind.toInt();
    QColor background, text;
    // The total row gets the button colour as background and olive text. Other rows with a type
    // other than 0 get a dark blue text, but not when the details were hidden in the load.
    if (dataType == kTotalRow) {
        background = QXCommon::ToQColor(clBtnFace);
        text = QXCommon::ToQColor(QXCommon::RGB(128, 128, 0));
    } else if (dataType != 0 && !HideDetailMark) {
        text = QXCommon::ToQColor(QXCommon::LighterColor(QXCommon::RGB(0, 0, 70), 120));
    }
    // A balance on the side opposite to the account's normal side.
    bool underline = false;
    const QString field = column ? column->FieldName() : QString();
    const char* dirField = nullptr;
    if (field == QLatin1String("InitBalance") || field == QLatin1String("InitBalanceFC"))
        dirField = "InitDC";
    else if (field == QLatin1String("Balance") || field == QLatin1String("BalanceFC"))
        dirField = "DC";
    if (dirField) {
        const QString dc = value(dirField);
        const QString acctDC = value("AcctDC");
        // If AcctDC is D and the balance's direction is C, the amount is underlined; with
        // direction D, E or none it is not. An account without a normal side is not underlined
        // either.
        underline = !acctDC.isEmpty() && dc != QLatin1String("E") && !dc.isEmpty() && dc != acctDC;
    }
    if (!background.isValid() && !text.isValid() && !underline)
        return nullptr;
    // One bit each for total row, coloured text and underline: an underlined amount in the total
    // row gives 1 + 2 + 4 = 7, one in an ordinary row 4. A further look needs its own bit, or it
    // would share a cached style with another.
    const quint32 key = (dataType == kTotalRow ? 1u : 0u) | (text.isValid() ? 2u : 0u) | (underline ? 4u : 0u);
    // The reference lets the new style go straight into m_styles, so each combination is built
    // once and reused for later cells.
    GridStyle*& style = m_styles[key];
    if (!style)
        style = bookbase::NewCellStyle(this, background, text, underline, grdData->font());
    return style;
}

// ---- state ---------------------------------------------------------------------------------

bool TFinGLItemBalanceBForm::DrillEnabled() const
{
    if (!cdsData || !cdsData->Active() || cdsData->IsEmpty() || !bookbase::CanDrill(DrillRight))
        return false;
    const Field* kind = cdsData->FindField(QStringLiteral("DataType"));
    // Just the total row is refused. Subtotals and rows without a DataType may be opened, since
    // they still stand for an item or an account.
    return !kind || kind->IsNull() || kind->AsInteger() != kTotalRow;
}

void TFinGLItemBalanceBForm::UpdateState()
{
    // The button is set after the base's update, so that this table's rule for the total row is
    // the one that stays.
    TGLItemBookForm::UpdateState();
    UpdateDrillButton();
}

void TFinGLItemBalanceBForm::UpdateDrillButton()
{
    if (btnShow)
        btnShow->setEnabled(DrillEnabled());
}

void TFinGLItemBalanceBForm::UpdateShellActions()
{
    TGLItemBookForm::UpdateShellActions();
    // A closing form leaves the shell's actions alone.
    if (Closing())
        return;
    if (IQXShell* shell = QXDllExport::ShellIntf) {
        shell->SetActionState(QStringLiteral("DataFind"), false, true);
        shell->SetActionState(QStringLiteral("sbSortBy"), true, true);
        shell->SetActionState(QStringLiteral("BillSetup"), QXDllExport::SysValues.DesignModule, true);
    }
}

// ---- module parameters and the detail object --------------------------------------------

void TFinGLItemBalanceBForm::SetDetailLevelsShown(bool shown)
{
    // The linked twin has its detail chooser hidden, so its level choice is shown by the frame;
    // the own form uses the button in the bottom panel.
    if (IsLinked()) {
        if (QueryFrame)
            QueryFrame->ShowDetailLevels(shown);
    } else {
        btnDetailLevels->setVisible(shown);
    }
}

void TFinGLItemBalanceBForm::BeginModuleParams()
{
    // The box follows the columns as the last query or reset left them.
    const QSignalBlocker block(ckShowQty);
    // One column is enough to tell the state, since ApplyQtyBands shows or hides the columns of
    // kQtyColumns together.
    ckShowQty->SetEditValue(Variant(Column(QStringLiteral("BalancePrice"))->Visible()));
}

void TFinGLItemBalanceBForm::EndModuleParams()
{
    // The base finishes first, so that item type and detail type are read as the received
    // parameters left them.
    TGLItemBookForm::EndModuleParams();
    const ClientDataSet* where = Where();
    SetDetailLevelsShown(where && where->Active() &&
                         bookbase::ShowsDetailLevels(TextOf(*where, "ItemType"), TextOf(*where, "DetailType")));
}

void TFinGLItemBalanceBForm::edDetailTypePropertiesChange()
{
    // Hidden before any check, so that an early return leaves no level button of the former detail
    // object behind.
    btnDetailLevels->hide();
    ClientDataSet* where = Where();
    const QString text = DetailTypeText();
    if (Querying || !QueryFrame || !where || !where->Active() || text.isEmpty())
        return;
    // The detail fields still describe the former detail object and must not go into the next
    // query.
    bookbase::ResetDetailFields(*where);
    const bool tree = bookbase::ShowsDetailLevels(TextOf(*where, "ItemType"), TextOf(*where, "DetailType"));
    if (!IsLinked())
        btnDetailLevels->setVisible(tree);
    // Nothing is loaded while the frame is filling the record, or when the record already carries
    // this object's text.
    if (QueryFrame->Loading() || QueryFrame->Busy() || TextOf(*where, "DetailTypeDesc") == text)
        return;
    // The level chooser and the reload wait until the write that changed
    // the detail object is through (the record is still being edited).
    QTimer::singleShot(0, this, [this, tree, text] { bookbase::Guarded([&] { DetailObjectChosen(tree, text); }); });
}

void TFinGLItemBalanceBForm::DetailObjectChosen(bool tree, const QString& text)
{
    ClientDataSet* where = Where();
    // Tested again because this runs one event loop pass after the change, and a query may have
    // started since.
    if (!where || Querying || QueryBusy)
        return;
    if (!tree) {
        if (IsLinked())
            btnDetailLevels->hide();
        Reload();
        return;
    }
    // The answer is ignored on purpose of flow: even when the level choice is cancelled, the new
    // detail object stands and the list is reloaded for it.
    glqueryframes::ChooseDetailLevels(this, LevelForm, *where);
    // The chooser may leave the record in browse or in edit state, so it is put into edit only
    // when needed.
    if (where->State() == platform::dsBrowse)
        where->Edit();
    // With the text stored, a repeated change to the same object is recognised in
    // edDetailTypePropertiesChange and does not load again.
    SetText(*where, "DetailTypeDesc", text);
    where->Post();
    if (IsLinked())
        btnDetailLevels->show();
    Reload();
}

void TFinGLItemBalanceBForm::btnDetailLevelsClick()
{
    ClientDataSet* where = Where();
    // Here a cancelled choice ends the click, since the detail object has not changed and the list
    // is still right.
    if (!where || !glqueryframes::ChooseDetailLevels(this, LevelForm, *where))
        return;
    where->Post();
    if (!QueryBusy)
        LoadData(true);
}

// ---- sorting -----------------------------------------------------------------------------

void TFinGLItemBalanceBForm::SortBy()
{
    // The shell's sort action: an error (a period that does not exist) goes
    // to the error dialog.
    bookbase::Guarded([this] { ChooseSort(); });
}

void TFinGLItemBalanceBForm::ChooseSort()
{
    ClientDataSet* where = Where();
    if (!QueryFrame || !where)
        return;
    // The dialog takes its check marks from cdsOpenWhere, the conditions of the last query. Before
    // a first query that set is closed, so it is filled from the current record.
    if (!cdsOpenWhere->Active()) {
        // No query yet: the conditions as a query would stamp them.
        QueryFrame->ResolvePeriods();
        if (where->State() == platform::dsBrowse)
            where->Edit();
        SetValue(*where, "OnlyIsNode", Variant(true));
        SetText(*where, "CurrName", QueryFrame->Conditions().currName);
        SetText(*where, "ItemTypeDesc", ItemTypeText());
        SetText(*where, "DetailTypeDesc", DetailTypeText());
        where->Post();
        where->MergeChangeLog();
        RefreshOpenWhere();
    }
    // Created once and kept for later calls; the destructor deletes it.
    if (!SortForm)
        SortForm = new TFinGLItemBalanceSortForm(this);
    SortForm->setWindowTitle(GetTitle() + QStringLiteral(" - 排序方式"));
    SortForm->Preselect(SecondSort, FlagOf(*cdsOpenWhere, "IsNotDebit"), FlagOf(*cdsOpenWhere, "IsNotCredit"));
    // Cancelling keeps the former sort and loads nothing.
    if (SortForm->ShowModal() != mrOk)
        return;
    // RunQuery fits this text to the view once more, so it may be built for the view as it is now.
    SecondSort = TFinGLItemBalanceSortForm::SortText(SortForm->Chosen(),
                                                     bookbase::ViewOf(*where) == DetailView::Account);
    if (where->State() == platform::dsBrowse)
        where->Edit();
    // The two marks travel through the condition record: RunQuery reads them back as isNotDebit
    // and isNotCredit.
    SetValue(*where, "IsNotDebit", Variant(SortForm->ck1->isChecked()));
    SetValue(*where, "IsNotCredit", Variant(SortForm->ck2->isChecked()));
    where->Post();
    LoadData(true);
}

// ---- the drill-down ------------------------------------------------------------------------

void TFinGLItemBalanceBForm::btnShowClick()
{
    // Checked here as well, since the call need not come from the button, whose enabled state
    // follows the same rule.
    if (!DrillEnabled())
        return;
    const ClientDataSet& row = *cdsData;
    // The types are taken from the conditions the shown rows were queried with, not from the
    // record, which the user may have changed since.
    const QString itemType = TextOf(*cdsOpenWhere, "ItemType");
    const QString detailType = TextOf(*cdsOpenWhere, "DetailType");
    const bool statistic = bookbase::IsStatisticView(itemType, detailType);
    const GridColumn* acctName = Column(QStringLiteral("AcctName"));
    const GridColumn* fullName = Column(QStringLiteral("FullName"));
    // A row stands for one account only while the account columns are on view. A visible column
    // inside a hidden band does not count.
    const bool accountShown = (acctName->Visible() || fullName->Visible()) && Band(bAcct)->Visible();

    OpenDrillDown([&](ClientDataSet& packet) {
        if (accountShown) {
            // Begin and end get the same account, which narrows the ledger to exactly this one.
            SetValue(packet, "BeginAcctID", ValueOf(row, "AcctID"));
            SetText(packet, "BeginLevelCode", TextOf(row, "LevelCode"));
            SetValue(packet, "BeginLevels", ValueOf(row, "Levels"));
            SetText(packet, "BeginAcctDC", TextOf(row, "AcctDC"));
            SetText(packet, "BeginAcctCode", TextOf(row, "AcctCode"));
            SetText(packet, "BeginAcctName", TextOf(row, "AcctName"));
            SetText(packet, "BeginFullName", TextOf(row, "FullName"));
            SetText(packet, "BeginCurrCode", TextOf(row, "AcctCurrCode"));
            SetValue(packet, "EndAcctID", ValueOf(row, "AcctID"));
            SetText(packet, "EndAcctCode", TextOf(row, "AcctCode"));
            SetText(packet, "EndLevelCode", TextOf(row, "LevelCode"));
        } else {
            // Without an account in the row the whole account range is cleared, the account types
            // included, so that no limit from the conditions remains in the packet.
            for (const char* f : {"BeginAcctID", "BeginLevelCode", "BeginLevels", "BeginAcctDC", "BeginAcctCode",
                                  "BeginAcctName", "BeginFullName", "BeginCurrCode", "EndAcctID", "EndAcctCode",
                                  "EndLevelCode", "BeginAcctType", "EndAcctType"})
                if (Field* field = packet.FindField(QLatin1String(f)))
                    field->Clear();
        }
        // Covers both branches: cleared fields, and a row without an account name.
        if (TextOf(packet, "BeginAcctName").isEmpty()) {
            SetText(packet, "BeginAcctName", kAll);
            SetText(packet, "BeginFullName", kAll);
        }
        // In the statistic view a row names two things: the Stat columns become the ledger's item
        // and the Item columns its detail.
        if (statistic) {
            bookbase::SetPacketItem(packet, itemType,
                                       {ValueOf(row, "StatID"), TextOf(row, "StatCode"), TextOf(row, "StatName"),
                                        TextOf(row, "StatLevelCode"), TextOf(row, "FTCode")});
            // The detail item, the office's own code for sales and purchase offices.
            SetValue(packet, "DetailID", ValueOf(row, "ItemID"));
            SetText(packet, "DetailCode",
                    bookbase::IsOfficeType(detailType) ? TextOf(row, "ItemLevelCode") : TextOf(row, "ItemCode"));
            SetText(packet, "DetailDesc", TextOf(row, "ItemName"));
            SetText(packet, "DetailLevelCode", TextOf(row, "ItemLevelCode"));
            SetText(packet, "DetailFTCode", TextOf(row, "FTCode"));
            SetText(packet, "DetailProject", TextOf(row, "ItemLevelCode"));
        } else {
            // In the other views the row's item is the ledger's item itself, and there is no
            // detail to narrow it by.
            bookbase::SetPacketItem(packet, itemType,
                                       {ValueOf(row, "ItemID"), TextOf(row, "ItemCode"), TextOf(row, "ItemName"),
                                        TextOf(row, "ItemLevelCode"), TextOf(row, "FTCode")});
            // Removes the detail that came along with the conditions; the empty description then
            // becomes "全部" below.
            bookbase::ClearPacketDetail(packet);
        }
        if (TextOf(packet, "ItemDesc").isEmpty())
            SetText(packet, "ItemDesc", kAll);
        if (TextOf(packet, "DetailDesc").isEmpty())
            SetText(packet, "DetailDesc", kAll);
    });
}
