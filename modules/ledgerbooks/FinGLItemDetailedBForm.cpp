/*
 * Shows a detailed ledger for check items, optionally broken down by a second dimension, and opens
 * the voucher, the source document or a summary book from it. The condition record returned by
 * Where() is the shared state: option boxes and level controls write to it, and LoadData turns it
 * into a batch and then fits the columns. The picker keeps a record of its own, which FillPicker
 * fills from the conditions and StampConditions copies back. A new detail type arrives through the
 * field's OnChange and leads to a query queued on the event loop. Querying, QueryBusy,
 * picker->Suspended and m_takingLevels keep these reactions from setting each other off, and
 * PrepareModule must have created the frame and picker first.
 */
#include "modules/ledgerbooks/FinGLItemDetailedBForm.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCommon.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/BookBatch.h"
#include "modules/bookbase/BookGrid.h"
#include "modules/bookbase/BookLooks.h"
#include "modules/glqueryframes/FinGLItemBalanceLevelForm.h"
#include "modules/glqueryframes/FinGLItemEnterIfDBFrame.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLItemConditionFrame.h"
#include "modules/glqueryframes/GLItemLevels.h"
#include "ledger/GLItemCaseBatches.h"
#include "modules/bookbase/GLItemDetailObject.h"
#include "ledger/GLItemDetailedBatches.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

using glqueryframes::Number;
using glqueryframes::Text;
using bookbase::DetailView;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using platform::ui::GridBand;
using platform::ui::GridColumn;
using platform::ui::GridStyle;

namespace {

// The book's own type, the two books whose rights open "总账", and the voucher type from which
// btnShowDocClick gets its module code.
constexpr int kObjType = 2067;
constexpr int kGLObjType = 2066;
constexpr int kBalanceObjType = 2076;
constexpr int kVoucherObjType = 2101;
// Thousands separators and up to six decimals without trailing zeros, so 1234.50 reads as 1,234.5;
// the part after the semicolon is for negative numbers.
const QString kAmountFormat = QStringLiteral(",0.######;-,0.######");
// The order in force until the first query; LoadData then replaces it with the one that OrderByFor
// derives from the conditions.
const QString kFirstOrder = QStringLiteral("ORDER BY IndexNo, ItemCode, DataType DESC, LevelCode");

// Holds the names for both twins. The provider given here is the own twin's, and the constructor
// replaces it for the linked one.
TGLItemBookForm::Names DetailedBookNames()
{
    TGLItemBookForm::Names n;
    n.objType = kObjType;
    // The own twin's drill right: the check-item general ledger's; the
    // balance table's is read beside it (either opens "总账").
    n.drillObjType = kGLObjType;
    n.moduleCode = QStringLiteral("F067");
    n.drillModule = QStringLiteral("F066");
    n.title = QStringLiteral("辅助核算项目明细账");
    n.linkedTitle = QStringLiteral("定制核算项目明细账");
    n.provider = QStringLiteral("QX_FINGLItemDetailed");
    n.showCaption = QStringLiteral("总账");
    n.showHint = QStringLiteral("联查辅助核算项目总账");
    n.initResultText = GLItemDetailedBatches::InitDataText();
    n.dropResultText = GLItemDetailedBatches::DropResultText();
    return n;
}

// One grid column, with its band as an index into kBandCaptions. Captions are UTF-16 literals
// here, so they go through fromUtf16.
struct ColumnDef {
    int band;
    const char* field;
    const char16_t* caption;
    int width;
};

// Bands: 0 the year (fixed), 1 "凭证" (fixed), 2 "统计核算项目", 3 "科目",
// 4 "辅助核算项目", 5 text and currency, 6 "借方", 7 "贷方", 8 "发生",
// 9 "余额", 10 "扩展", 11 "隐藏".
constexpr ColumnDef kColumns[] = {
    {0, "DocMonth", u"月", 28},
    {0, "DocDay", u"日", 28},
    {1, "DocDate", u"记账日期", 80},
    {1, "PeriodNo", u"期号", 36},
    {1, "PeriodCode", u"期间", 64},
    {1, "DocSNum", u"字号", 64},
    {2, "StatCode", u"代码", 80},
    {2, "StatName", u"名称", 120},
    {3, "AcctCode", u"代码", 80},
    {3, "AcctName", u"名称", 120},
    {3, "FullName", u"全称", 160},
    {4, "ItemCode", u"代码", 80},
    {4, "ItemName", u"名称", 120},
    {5, "Explanation", u"摘要", 180},
    {5, "CurrName", u"货币", 60},
    {5, "ExchRate", u"汇率", 70},
    {5, "Price", u"单价", 80},
    {5, "UMName", u"单位", 48},
    {6, "DebitQty", u"数量", 80},
    {6, "DebitFC", u"原币", 100},
    {7, "CreditQty", u"数量", 80},
    {7, "CreditFC", u"原币", 100},
    {8, "Debit", u"借方", 110},
    {8, "Credit", u"贷方", 110},
    {9, "DC", u"方向", 36},
    {9, "BalanceQty", u"数量", 80},
    {9, "BalanceFC", u"原币", 100},
    {9, "Balance", u"本位币", 110},
    {10, "TaxDate", u"计税日期", 80},
    {10, "PayMthDesc", u"结算方式", 80},
    {10, "PayNum", u"结算号", 80},
    {10, "PayDate", u"结算日期", 80},
    {10, "ItDesc", u"科目描述", 120},
    {10, "OffsAcctCode", u"对方科目代码", 90},
    {10, "OffsFullName", u"对方科目", 140},
    {10, "OffsettingItDesc", u"对方科目描述", 120},
    {10, "ObjName", u"原始单据", 90},
    {10, "BaseRef", u"原始凭证编号", 90},
    {10, "Maker", u"制单人", 60},
    {10, "Ratifier", u"审核", 60},
    {10, "Checker", u"复核", 60},
    {10, "PurseBearer", u"登帐", 60},
    {10, "Handler", u"经办人", 60},
    // The dimension columns (own twin only).
    {10, "OGCode", u"销售组织", 90},
    {10, "SOCode", u"销售办事处", 90},
    {10, "POCode", u"采购组织", 90},
    {10, "DeptCode", u"部门代码", 80},
    {10, "DeptName", u"部门", 100},
    {10, "EmpCode", u"职员代码", 80},
    {10, "EmpName", u"职员", 80},
    {10, "CustCode", u"客户代码", 80},
    {10, "CustName", u"客户", 120},
    {10, "SuppCode", u"供应商代码", 80},
    {10, "SuppName", u"供应商", 120},
    {10, "FTCode", u"工厂", 60},
    {10, "WHCode", u"仓库代码", 80},
    {10, "WHName", u"仓库", 100},
    {10, "PartCode", u"物料代码", 90},
    {10, "PartDesc", u"物料名称", 120},
    {10, "ProjCode", u"项目代码", 80},
    {10, "ProjTitle", u"项目", 120},
    {10, "DefRef1Code", u"自定义1代码", 80},
    {10, "DefRef1Name", u"自定义1", 100},
    {10, "DefRef2Code", u"自定义2代码", 80},
    {10, "DefRef2Name", u"自定义2", 100},
    {10, "DefRef3Code", u"自定义3代码", 80},
    {10, "DefRef3Name", u"自定义3", 100},
    {10, "DefRef4Code", u"自定义4代码", 80},
    {10, "DefRef4Name", u"自定义4", 100},
    {10, "DefRef5Code", u"自定义5代码", 80},
    {10, "DefRef5Name", u"自定义5", 100},
    {10, "DefRef6Code", u"自定义6代码", 80},
    {10, "DefRef6Name", u"自定义6", 100},
    {10, "DefRef7Code", u"自定义7代码", 80},
    {10, "DefRef7Name", u"自定义7", 100},
    {10, "DefRef8Code", u"自定义8代码", 80},
    {10, "DefRef8Name", u"自定义8", 100},
    {11, "DataType", u"DataType", 40},
    {11, "RowID", u"RowID", 60},
    {11, "AcctID", u"AcctID", 40},
    {11, "AcctDC", u"AcctDC", 30},
    {11, "DeciDigit", u"DeciDigit", 40},
    {11, "CurrCode", u"CurrCode", 40},
    {11, "FormatStr", u"FormatStr", 80},
    {11, "IndexNo", u"IndexNo", 80},
};
// BuildGrid reads exactly twelve entries, so a band added or removed here needs the loop bound,
// the band numbers in kColumns and kAmountBands changed with it. The first caption is empty
// because PrepareModule and AdjustColumns fill in the begin year.
const char16_t* const kBandCaptions[] = {u"",       u"凭证", u"统计核算项目", u"科目", u"辅助核算项目", u"",
                                         u"借方",   u"贷方", u"发生",         u"余额", u"扩展",         u"隐藏"};
// The first dimension column of band 10: the linked twin has none from it on.
const QString kFirstDimension = QStringLiteral("OGCode");

// Debit and Credit split by side (bands 6 and 7) or side by side in 8.
constexpr bookbase::AmountBands kAmountBands{6, 7, 8};

// Shown and hidden together, unit and price included. ResetColumns tests DebitQty and
// BeginModuleParams tests Price as the sign for the whole set.
const QStringList kQtyColumns = {QStringLiteral("UMName"), QStringLiteral("Price"), QStringLiteral("DebitQty"),
                                 QStringLiteral("CreditQty"), QStringLiteral("BalanceQty")};
// AdjustColumns takes the visibility of BalanceFC as the sign that foreign amounts are shown.
const QStringList kFCColumns = {QStringLiteral("DebitFC"), QStringLiteral("CreditFC"), QStringLiteral("BalanceFC")};
// Shown through the row's currency format.
const QStringList kRowFormatColumns = {QStringLiteral("Price"), QStringLiteral("DebitFC"), QStringLiteral("CreditFC"),
                                       QStringLiteral("BalanceFC")};
// Shown through the amount format, whatever type the list gave them.
const QStringList kNumberColumns = {QStringLiteral("ExchRate"), QStringLiteral("DebitQty"), QStringLiteral("CreditQty"),
                                    QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("BalanceQty"),
                                    QStringLiteral("Balance")};
const QStringList kCentred = {QStringLiteral("DocMonth"), QStringLiteral("DocDay"), QStringLiteral("PeriodNo"),
                              QStringLiteral("PeriodCode"), QStringLiteral("DocSNum"), QStringLiteral("DC")};

bool Editing(const ClientDataSet& ds)
{
    return ds.State() == platform::dsEdit || ds.State() == platform::dsInsert;
}

void EditRecord(ClientDataSet& ds)
{
    // A record already being edited or inserted is left in that state, so the helper can be called
    // more than once before the caller posts.
    if (!Editing(ds))
        ds.Edit();
}

// A box that does not exist yet counts as unticked, and so does a partially checked one.
bool Ticked(const platform::ui::CheckBox* box)
{
    return box && box->checkState() == Qt::Checked;
}

// Turns an empty value into empty text, so that CellStyle can compare directions without a null
// test.
QString NumberText(const Variant& value)
{
    return value.IsEmpty() ? QString() : value.ToString();
}

// Sets a flag for a scope and gives back the former value.
struct FlagSet {
    bool& flag;
    bool before;
    // The former value is saved before the flag changes. Restoring that value rather than false
    // lets scopes nest: an inner FlagSet on a flag that is already true leaves it true for the
    // outer one. The destructor also runs on an early return or an exception.
    FlagSet(bool& f, bool on) : flag(f), before(f) { flag = on; }
    ~FlagSet() { flag = before; }
    // A copy would put the former value back a second time, at the end of another scope.
    FlagSet(const FlagSet&) = delete;
    FlagSet& operator=(const FlagSet&) = delete;
};

} // namespace

// ============================================================ creation

TFinGLItemDetailedBForm::TFinGLItemDetailedBForm(QWidget* parent) : TFinGLItemDetailedBForm(parent, Twin::Own)
{
}

TFinGLItemDetailedBForm::TFinGLItemDetailedBForm(QWidget* parent, Twin twin) : TGLItemBookForm(DetailedBookNames(), twin, parent)
{
    setObjectName(IsLinked() ? QStringLiteral("FinGLItemSDetailedBForm") : QStringLiteral("FinGLItemDetailedBForm"));
    // Both flags start raised, so that nothing set while the form is being built starts a query:
    // LoadData returns while Querying is true, and the detail type handler queues no query while
    // either is.
    Querying = true;
    QueryBusy = true;
    SetObjType(kObjType);
    if (IsLinked())
        cdsData->SetProviderName(QStringLiteral("QX_FINGLItemSDetailed"));
    else {
        // Both rights are read because either one enables "总账" in UpdateDrillButton.
        RightGL = RightOf(kGLObjType);
        RightBalance = RightOf(kBalanceObjType);
    }
    btnShowIfBar->move(1, btnShowIfBar->y());
    btnHideIfBar->move(1, btnHideIfBar->y());
    BuildGrid();
    BuildPanel();
    FilterBarPanels = {plNote, plCK};
    resize(1200, 600);
}

TFinGLItemDetailedBForm::~TFinGLItemDetailedBForm()
{
    // The grid's style callback and the OnChange handler of DetailType both capture this, so they
    // are detached before the members they use go away.
    if (grdData)
        grdData->OnGetContentStyle = nullptr;
    if (ClientDataSet* where = Where()) {
        if (Field* f = where->FindField(QStringLiteral("DetailType")))
            f->OnChange = nullptr;
    }
    delete levelForm;
    levelForm = nullptr;
    if (picker) {
        // The picker is suspended before its selectors are freed, so that taking them apart does
        // not ask a form in destruction to reload.
        picker->Suspended = true;
        picker->FreeSelectors();
        delete picker;
        picker = nullptr;
    }
}

QString TFinGLItemDetailedBForm::SecondSort()
{
    // The running balance's order after the view's columns.
    return GLItemDetailedBatches::SecondSort();
}

// ============================================================ components

void TFinGLItemDetailedBForm::BuildGrid()
{
    grdData->SetShowBandHeaders(true);
    // The first two bands, year and voucher, are fixed and stay in view when the grid is scrolled
    // sideways.
    for (int i = 0; i < 12; ++i)
        m_grid.AddBand(QString::fromUtf16(kBandCaptions[i]))->SetFixed(i <= 1);
    m_grid.Band(11)->SetVisible(false);
    // Turns true at OGCode and stays true, so on the linked twin the band 10 columns from there on
    // are left out. This depends on the table order: a column meant for both twins must stand
    // before OGCode, while the hidden columns of band 11 pass by their band number.
    bool dimension = false;
    for (const ColumnDef& def : kColumns) {
        const QString field = QLatin1String(def.field);
        if (field == kFirstDimension)
            dimension = true;
        if (dimension && def.band == 10 && IsLinked())
            continue;
        // FullName is created hidden along with the columns of band 11.
        m_grid.AddColumn(field, QString::fromUtf16(def.caption), def.width, def.band)
            ->SetVisible(def.band != 11 && field != u"FullName");
    }
    // These lists are used without a null test, so they may name columns that both twins have, but
    // no dimension column.
    for (const QString& name : kCentred)
        Column(name)->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    for (const QString& name : kNumberColumns + kRowFormatColumns)
        Column(name)->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grdData->SetCellHints(true);
    grdData->SetCellEndEllipsis(true);
    grdData->SetNoDataText(QStringLiteral(" "));
    grdData->OnGetContentStyle = [this](int row, const GridColumn* column) { return CellStyle(row, column); };
}

void TFinGLItemDetailedBForm::BuildPanel()
{
    plCK->setFixedHeight(32);
    // The cast relies on plCK having a horizontal box layout. The counter below places the new
    // widgets from the left edge in the order of creation, before those already in the layout.
    auto* row = static_cast<QHBoxLayout*>(plCK->layout());
    int at = 0;

    // "明细对象" with its white line under it.
    auto* caption = new QWidget(plCK);
    caption->setObjectName(QStringLiteral("plDetailCaption"));
    auto* captionColumn = new QVBoxLayout(caption);
    captionColumn->setContentsMargins(0, 0, 0, 0);
    captionColumn->setSpacing(0);
    Label12 = new QLabel(QStringLiteral("明细对象"), caption);
    Label12->setObjectName(QStringLiteral("Label12"));
    QFont bold = Label12->font();
    bold.setBold(true);
    bold.setUnderline(true);
    Label12->setFont(bold);
    Label12->setStyleSheet(QStringLiteral("color: rgb(46, 54, 56);"));
    Label1 = new QLabel(caption);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFixedHeight(1);
    Label1->setStyleSheet(QStringLiteral("background: white;"));
    captionColumn->addWidget(Label12);
    captionColumn->addWidget(Label1);
    row->insertWidget(at++, caption);

    edDetailType = bookbase::NewDetailTypeBox(plCK);
    row->insertWidget(at++, edDetailType);
    // The picker comes at preparation; its place is kept here.
    auto* pickerSlot = new QWidget(plCK);
    pickerSlot->setObjectName(QStringLiteral("plPicker"));
    pickerSlot->setFixedSize(256, 18);
    auto* slotLayout = new QHBoxLayout(pickerSlot);
    slotLayout->setContentsMargins(1, 0, 0, 0);
    row->insertWidget(at++, pickerSlot);
    pickerSlot->hide();

    // The twins choose levels differently: the own one has a button that opens a dialog, the
    // linked one an edit with a spin box. The controls of the other twin are not created here, so
    // code that touches them has to branch on IsLinked() first.
    if (!IsLinked()) {
        btnDetailLevels = new TQXSpeedButton(plCK);
        btnDetailLevels->setObjectName(QStringLiteral("btnDetailLevels"));
        btnDetailLevels->SetCaption(QStringLiteral("级次"));
        btnDetailLevels->setToolTip(QStringLiteral("重新指定明细级次"));
        btnDetailLevels->setFixedSize(40, 22);
        btnDetailLevels->hide();
        row->insertWidget(at++, btnDetailLevels);
        connect(btnDetailLevels, &TQXSpeedButton::OnClick, this, [this] { btnDetailLevelsClick(); });
    } else {
        plDetailLevels = new QWidget(plCK);
        plDetailLevels->setObjectName(QStringLiteral("plDetailLevels"));
        auto* levels = new QHBoxLayout(plDetailLevels);
        levels->setContentsMargins(0, 0, 0, 0);
        levels->setSpacing(0);
        levels->addWidget(new QLabel(QStringLiteral("明细级次"), plDetailLevels));
        edDetailLevels = new platform::ui::MaskEdit(plDetailLevels);
        edDetailLevels->setObjectName(QStringLiteral("edDetailLevels"));
        edDetailLevels->setFixedWidth(60);
        sbDetailLevels = new QSpinBox(plDetailLevels);
        sbDetailLevels->setObjectName(QStringLiteral("sbDetailLevels"));
        sbDetailLevels->setRange(0, glqueryframes::kMaxItemLevels);
        // At this width the spin box shows little more than its arrows; the chosen levels are read
        // in the edit beside it.
        sbDetailLevels->setFixedWidth(18);
        sbDetailLevels->setMouseTracking(true);
        // Mouse tracking and the event filter work together: without tracking, move events would
        // arrive only while a button is held down, and eventFilter uses them to show the levels.
        sbDetailLevels->installEventFilter(this);
        levels->addWidget(edDetailLevels);
        levels->addWidget(sbDetailLevels);
        plDetailLevels->hide();
        row->insertWidget(at++, plDetailLevels);
        connect(sbDetailLevels, &QSpinBox::valueChanged, this, [this] { sbDetailLevelsPropertiesEditValueChanged(); });
        connect(edDetailLevels, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
            Variant value(edDetailLevels->EditText());
            QString message;
            bool error = false;
            edDetailLevelsPropertiesValidate(value, message, error);
        });
        // The linked twin does not let the user change the type in this bar. The box stays hidden
        // but bound, because ArrangeDetailControls still takes its display text for the caption.
        edDetailType->hide();
        Label12->parentWidget()->hide();
    }

    // The drill-down buttons, left of the navigation.
    auto button = [this, row](const char* name, const QString& text, const QString& hint) {
        auto* b = new TQXSpeedButton(plCK);
        b->setObjectName(QLatin1String(name));
        b->SetCaption(text);
        b->setToolTip(hint);
        b->setFixedSize(64, 22);
        b->setEnabled(false);
        // Each button goes directly before btnShow, so the calls below give the order voucher,
        // source document, "总账".
        row->insertWidget(row->indexOf(btnShow), b);
        return b;
    };
    btnShowDoc = button("btnShowDoc", IsLinked() ? QStringLiteral("查阅凭证") : QStringLiteral("记帐凭证"),
                        QStringLiteral("联查记帐凭证"));
    btnShowRef = button("btnShowRef", QStringLiteral("原始凭证"), QStringLiteral("联查记帐凭证的原始凭证"));
    connect(btnShowDoc, &TQXSpeedButton::OnClick, this, [this] { bookbase::Guarded([this] { btnShowDocClick(); }); });
    connect(btnShowRef, &TQXSpeedButton::OnClick, this, [this] { bookbase::Guarded([this] { btnShowRefClick(); }); });
}

QString TFinGLItemDetailedBForm::ItemTypeText() const
{
    auto* frame = QueryFrame;
    if (!frame)
        return QString();
    // The frame's own text wins; without it the caption is looked up for the type in the record.
    // An empty result keeps LoadData from running.
    const QString shown = frame->Conditions().itemTypeText;
    if (!shown.isEmpty())
        return shown;
    const ClientDataSet* where = Where();
    const QString type = where && where->Active() ? Text(*where, "ItemType") : QString();
    return type.isEmpty() ? QString() : frame->CaptionOf(type);
}

// The text does more than label the view: LoadData and the change handler both stop when it is
// empty, and the handler compares it with the text of the last query to see whether the type has
// changed.
QString TFinGLItemDetailedBForm::DetailTypeText() const
{
    const ClientDataSet* where = Where();
    if (!where || !where->Active() || !edDetailType)
        return QString();
    const QString type = Text(*where, "DetailType");
    if (type.isEmpty())
        return QString();
    const QString listed = edDetailType->ResultTextOf(Variant(type));
    if (!listed.isEmpty())
        return listed;
    // Types the list does not offer (loaded with a packet): the item type's
    // caption when they are the item type, else the record's own text.
    if (type == Text(*where, "ItemType"))
        return ItemTypeText();
    return Text(*where, "DetailTypeDesc");
}

QString TFinGLItemDetailedBForm::BeginYearText() const
{
    if (!QueryFrame)
        return QString();
    return QueryFrame->Conditions().beginYearText;
}

// 0 stands for no levels, also while there is no open condition record.
int TFinGLItemDetailedBForm::RecordLevels() const
{
    const ClientDataSet* where = Where();
    return where && where->Active() ? Number(*where, "DetailLevels") : 0;
}

// ============================================================ preparation

void TFinGLItemDetailedBForm::PrepareModule(bool& canShow)
{
    btnShow->setEnabled(false);
    // The frame must exist before the next line, which dereferences the condition record.
    CreateFrame();
    ClientDataSet& where = *Where();

    auto* slot = plCK->findChild<QWidget*>(QStringLiteral("plPicker"));
    picker = new TFinGLItemEnterIfDBFrame(slot);
    picker->setFont(font());
    slot->layout()->addWidget(picker);
    picker->OnReload = [this](bool) { LoadData(true); };
    picker->InitConditions();
    // The picker stays suspended through the whole setup and is released in the last line, once
    // the conditions, the list and the columns are ready. When canShow comes back false it remains
    // suspended.
    picker->Suspended = true;

    edDetailType->SetListDataSet(QueryFrame->cdsDetailType);
    edDetailType->SetKeyFieldNames(QStringLiteral("ItemType"));
    edDetailType->SetListFieldNames(QStringLiteral("ItemTypeDesc"));
    edDetailType->SetDataBinding(&where, QStringLiteral("DetailType"));
    picker->cdsItemType->Close();
    // The picker gets the same detail types in a dataset of its own, so its position in the list
    // does not depend on the frame's.
    picker->cdsItemType->SetData(QueryFrame->cdsDetailType->Data());
    Field& detailType = where.FieldByName(QStringLiteral("DetailType"));
    // The handler already on the field is moved into the new one and called first, so its reaction
    // is kept and is finished before the detail controls are updated.
    detailType.OnChange = [this, previous = std::move(detailType.OnChange)](Field& f) {
        if (previous)
            previous(f);
        edDetailTypePropertiesChange();
    };

    // The option boxes at the right of the bar, before the drill buttons.
    ckGroupByRow = AddItemOption(QStringLiteral("ckGroupByRow"),
                                 IsLinked() ? QStringLiteral("显示统计项") : QStringLiteral("显示统计项小计"),
                                 QStringLiteral("GroupByRow"));
    ckHideDetail = AddItemOption(QStringLiteral("ckHideDetail"),
                                 IsLinked() ? QStringLiteral("隐藏明细项") : QStringLiteral("隐藏明细列"),
                                 QStringLiteral("HideDetail"));
    ckShowQty = AddPlainOption(QStringLiteral("ckShowQty"), QStringLiteral("显示数量及单价"), [this] { ckShowQtyClick(); });
    ckDueTag = AddItemOption(QStringLiteral("ckDueTag"), QStringLiteral("包含未登帐凭证"), QStringLiteral("DueTag"));
    // The boxes are taken out and put back directly before btnShowDoc one after the other, which
    // yields the order of this list. btnShowDoc therefore has to be in the layout already, which
    // BuildPanel sees to.
    auto* row = static_cast<QHBoxLayout*>(plCK->layout());
    for (QWidget* box : {static_cast<QWidget*>(ckGroupByRow), static_cast<QWidget*>(ckHideDetail),
                         static_cast<QWidget*>(ckShowQty), static_cast<QWidget*>(ckDueTag)}) {
        row->removeWidget(box);
        row->insertWidget(row->indexOf(btnShowDoc), box);
    }
    // Hidden in this book; ConditionsLoaded also clears its field, since a loaded true could not
    // be unticked by the user.
    ckGroupByRow->hide();

    OrderText = SecondSort();
    PrepareItemBook(canShow, kFirstOrder);
    if (!canShow)
        return;

    // Sets the layout for the time before the first query: item and account are shown, while the
    // statistic item, the currency, foreign amounts and quantities are hidden. Later changes start
    // from this state, so AdjustColumns and ShowQuantityColumns can work by comparison.
    // BeginUpdate and DisableControls are both undone below, before the relayout.
    grdData->BeginUpdate();
    cdsData->DisableControls();
    m_grid.Band(4)->SetCaption(QStringLiteral("辅助核算项目"));
    m_grid.Show({QStringLiteral("ItemCode"), QStringLiteral("ItemName"), QStringLiteral("AcctCode"),
                 QStringLiteral("AcctName")},
                true);
    m_grid.Band(3)->SetVisible(true);
    m_grid.Band(4)->SetVisible(true);
    m_grid.Show({QStringLiteral("StatCode"), QStringLiteral("StatName")}, false);
    m_grid.Band(2)->SetVisible(false);
    m_grid.Band(0)->SetCaption(BeginYearText() + QStringLiteral("年"));
    m_grid.Show({QStringLiteral("CurrName"), QStringLiteral("ExchRate")}, false);
    m_grid.Show(kFCColumns, false);
    m_grid.Show(kQtyColumns, false);
    bookbase::PlaceAmountColumns(m_grid, kAmountBands, false, false);
    if (IsLinked())
        Column(QStringLiteral("DocSNum"))->SetCaption(QStringLiteral("字号"));
    cdsData->EnableControls();
    grdData->EndUpdate();
    RelayoutGrid();
    WhereDataSet = &where;
    picker->Suspended = false;
}

// ============================================================ the query

void TFinGLItemDetailedBForm::LoadData(bool reload)
{
    Q_UNUSED(reload);
    // Reached from the picker, from queued calls and from the base, hence the checks: no query
    // without frame and picker, none while the form closes and none inside another query.
    if (!QueryFrame || !picker || Closing() || Querying)
        return;
    if (ItemTypeText().isEmpty() || DetailTypeText().isEmpty())
        return;
    ClientDataSet& where = *Where();
    // An open edit in the picker is posted first, so that StampConditions copies a finished
    // record.
    if (Editing(*picker->cdsWhere))
        picker->cdsWhere->Post();
    // The picker asks for no reload while the query runs. The former value comes back at the end,
    // so a picker that was already suspended stays so.
    const FlagSet suspended(picker->Suspended, true);
    RunItemQuery([this, &where](const GLItemCaseBatches::Periods& periods) {
        GLItemDetailedBatches::Conditions c;
        c.periods = periods;
        c.dueTag = glqueryframes::Flag(where, "DueTag");
        c.groupByRow = glqueryframes::Flag(where, "GroupByRow");
        c.hideDetail = glqueryframes::Flag(where, "HideDetail");
        c.currCode = Text(where, "CurrCode");
        c.systemCurrency = QXDllExport::SysValues.SysCur;
        // The order depends on whether details are hidden, so the flag is read before it. The same
        // text goes to the batch and to FixedOrderText, which keeps the displayed rows in the
        // order the batch worked with.
        c.orderBy = GLItemDetailedBatches::OrderByFor(where, c.hideDetail);
        FixedOrderText = c.orderBy;
        OrderText = SecondSort();
        GLItemDetailedBatches::RunBatch(Batches(), where, c);
        FixedWhereText.clear();
        LoadList();
        // The columns follow after the load, when the conditions have been stamped. False says
        // that nothing in the layout was changed beforehand.
        AdjustColumns(false);
    });
    // The picker and the level controls follow the view of the query also
    // when the detail object came back to the text of the last query (the
    // change handler then sees no change).
    ArrangeDetailControls();
    RunStateUpdate();
}

void TFinGLItemDetailedBForm::StampConditions(ClientDataSet& where)
{
    // The base stamps its fields first; the lines below then write the detail object over them.
    TGLItemBookForm::StampConditions(where);
    const ClientDataSet& chosen = *picker->cdsWhere;
    // Copies one field of the picker into the conditions, so its ItemCode becomes DetailCode.
    // FillPicker runs the other way, and a field the user can choose in the picker has to be
    // listed in both. Type, account type and levels are not taken back here.
    const auto take = [&](const char* to, const char* from) {
        where.FieldByName(QLatin1String(to)).SetValue(chosen.FieldByName(QLatin1String(from)).Value());
    };
    take("DetailID", "ItemID");
    take("DetailCode", "ItemCode");
    take("DetailLevelCode", "ItemLevelCode");
    take("DetailDesc", "ItemDesc");
    take("DetailFTCode", "ItemFTCode");
    take("DetailProject", "Project");
    // Stored with the query so that edDetailTypePropertiesChange can tell a real change of type
    // from a return to the type already shown.
    const QString detailText = DetailTypeText();
    where.FieldByName(QStringLiteral("DetailTypeDesc")).SetAsString(detailText);
    where.FieldByName(QStringLiteral("TableCaption"))
        .SetAsString(bookbase::TableCaptionOf(bookbase::ViewOf(where), ItemTypeText(), detailText,
                                                 QStringLiteral("明细账")));
}

void TFinGLItemDetailedBForm::UpdateDrillButton()
{
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    // The linked twin goes by the one right handed down by the base. The own twin accepts either
    // right, as its target can be the general ledger or the balance table.
    const bool right = IsLinked() ? bookbase::CanDrill(DrillRight)
                                  : bookbase::CanDrill(RightGL) || bookbase::CanDrill(RightBalance);
    btnShow->setEnabled(rows && right);
}

// ============================================================ column layout

void TFinGLItemDetailedBForm::AdjustColumns(bool changed)
{
    const ClientDataSet& where = *Where();
    // The flag makes the begin helper call BeginUpdate once however often it is used, so that the
    // single EndUpdate below matches it.
    bool updating = false;
    const auto begin = [this, &updating] {
        if (!updating) {
            grdData->BeginUpdate();
            updating = true;
        }
    };
    if (changed)
        begin();
    ShowTableCaption(where);
    const QString year = BeginYearText() + QStringLiteral("年");
    // The caption is compared first, so an unchanged year is not written again.
    if (m_grid.Band(0)->Caption() != year) {
        begin();
        m_grid.Band(0)->SetCaption(year);
    }

    const bookbase::ColumnInputs in =
        bookbase::ColumnInputsOf(where, ItemTypeText(), DetailTypeText(), glqueryframes::Flag(where, "HideDetail"),
                                    QXDllExport::SysValues.SysCur);
    const bookbase::ItemGrid grid =
        bookbase::ItemGridOf(m_grid, {2, 3, 4}, QStringLiteral("AcctName"), kFCColumns);
    // The rule's changes run in an update of their own, nested in ours.
    begin();
    // ApplyColumns stands on the left of the || on purpose: with the operands swapped, a true
    // value from the caller would skip the call and the columns would not be adjusted.
    changed = bookbase::ApplyColumns(grid, bookbase::PlanColumns(in)) || changed;

    if (changed) {
        // Read after the plan has been applied, since the plan decides whether foreign amounts are
        // visible. Foreign amounts or quantities affect where Debit and Credit stand, so both go
        // into the placement.
        const bool fc = Column(QStringLiteral("BalanceFC"))->Visible();
        bookbase::PlaceAmountColumns(m_grid, kAmountBands, fc, Ticked(ckShowQty));
    }
    grdData->EndUpdate();
    // The relayout waits until the update is closed, and is skipped when neither the caller nor
    // the plan changed a column.
    if (changed)
        RelayoutGrid();
}

void TFinGLItemDetailedBForm::ApplyQtyBands()
{
    QXDllExport::WaitScope wait;
    // The helper reports whether the columns changed, and without a change the grid is not laid
    // out again.
    if (bookbase::ShowQuantityColumns(m_grid, kAmountBands, kQtyColumns, Ticked(ckShowQty)))
        RelayoutGrid();
}

void TFinGLItemDetailedBForm::ckShowQtyClick()
{
    if (!Querying)
        ApplyQtyBands();
}

// ============================================================ condition packet

void TFinGLItemDetailedBForm::BeginModuleParams()
{
    // The box takes its state from the visible Price column; its signals are blocked so that
    // setting it does not count as a click.
    const QSignalBlocker quiet(ckShowQty);
    ckShowQty->SetEditValue(Variant(Column(QStringLiteral("Price"))->Visible()));
}

void TFinGLItemDetailedBForm::ConditionsLoaded()
{
    ClientDataSet& where = *Where();
    // Runs when a packet has been loaded. GroupByRow is forced off because its box is hidden, and
    // the picker is then filled from the loaded detail fields, so that the next StampConditions
    // does not copy back an older choice.
    EditRecord(where);
    where.FieldByName(QStringLiteral("GroupByRow")).SetAsBoolean(false);
    where.Post();
    FillPicker();
}

void TFinGLItemDetailedBForm::ResetColumns()
{
    {
        const QSignalBlocker quiet(ckShowQty);
        ckShowQty->SetEditValue(Variant(false));
    }
    // Remembers whether the quantities were hidden here. AdjustColumns then places the amount
    // bands anew and relays the grid even if its own plan changes nothing.
    bool hid = false;
    if (Column(QStringLiteral("DebitQty"))->Visible()) {
        grdData->BeginUpdate();
        m_grid.Show(kQtyColumns, false);
        grdData->EndUpdate();
        hid = true;
    }
    AdjustColumns(hid);
}

void TFinGLItemDetailedBForm::EndModuleParams()
{
    ArrangeDetailControls();
    TGLItemBookForm::EndModuleParams();
}

void TFinGLItemDetailedBForm::FillPicker()
{
    const ClientDataSet& where = *Where();
    // Filling the picker is not a choice by the user, so its reload request is held back until the
    // record is posted.
    const FlagSet suspended(picker->Suspended, true);
    // The type is set before the single fields, so the values written below are the ones that
    // remain.
    picker->SetItemType(Text(where, "DetailType"));
    ClientDataSet& chosen = *picker->cdsWhere;
    EditRecord(chosen);
    const auto set = [&](const char* to, const Variant& value) { chosen.FieldByName(QLatin1String(to)).SetValue(value); };
    const auto from = [&](const char* name) { return where.FieldByName(QLatin1String(name)).Value(); };
    set("ItemType", from("DetailType"));
    set("ItemTypeDesc", Variant(DetailTypeText()));
    set("ItemAcctType", from("DetailAcctType"));
    set("ItemID", from("DetailID"));
    set("ItemCode", from("DetailCode"));
    set("ItemLevels", from("DetailLevels"));
    set("ItemLevelCode", from("DetailLevelCode"));
    set("ItemDesc", from("DetailDesc"));
    set("ItemFTCode", from("DetailFTCode"));
    set("Project", from("DetailProject"));
    chosen.Post();
    picker->ShowItemDesc(from("DetailDesc"));
}

void TFinGLItemDetailedBForm::ArrangeDetailControls()
{
    const ClientDataSet* where = Where();
    if (!where || !where->Active() || !picker)
        return;
    const QString item = Text(*where, "ItemType");
    const QString detail = Text(*where, "DetailType");
    // An empty detail type counts as no statistic view, which hides the picker and the level
    // controls.
    const bool statistic = !detail.isEmpty() && bookbase::IsStatisticView(item, detail);
    QWidget* slot = picker->parentWidget();
    // BuildPanel hid the slot, so showing the picker alone would not bring it into view; both are
    // switched together.
    slot->setVisible(statistic);
    picker->setVisible(statistic);
    // Levels make sense for a detail type that forms a tree, and then just in a statistic view. A
    // flat type shows the picker without them.
    const bool levels = statistic && bookbase::IsTreeDetailType(detail);
    if (IsLinked()) {
        Label12->setText(edDetailType->DisplayText().isEmpty() ? DetailTypeText() : edDetailType->DisplayText());
        Label12->parentWidget()->setVisible(statistic);
        // Loads the record's levels into the spin box and the edit before the panel appears, so it
        // does not open with those of an earlier type.
        if (levels)
            glqueryframes::TakeLevels(sbDetailLevels, edDetailLevels, *Where(), "DetailLevels", RecordLevels());
        plDetailLevels->setVisible(levels);
    } else {
        btnDetailLevels->setVisible(levels);
    }
}

// ============================================================ detail object

void TFinGLItemDetailedBForm::edDetailTypePropertiesChange()
{
    // The level controls go away at once, whatever follows, because they belong to the former
    // type; ArrangeDetailControls brings them back if the new type has levels. The own twin stops
    // here during a query, while the linked one goes on to refresh its controls.
    if (IsLinked()) {
        plDetailLevels->hide();
        Label12->parentWidget()->hide();
    } else {
        btnDetailLevels->hide();
        if (Querying)
            return;
    }
    if (!QueryFrame || !picker)
        return;
    ClientDataSet& where = *Where();
    const QString shown = DetailTypeText();
    if (shown.isEmpty())
        return;
    // DetailTypeDesc still holds the text of the last query. If that was "部门", choosing "部门" again
    // stops the own twin below, while "职员" resets the detail, refills the picker and leads to a
    // new query.
    const bool changedText = shown != Text(where, "DetailTypeDesc");
    if (!IsLinked() && !changedText)
        return;

    // The former detail's fields are cleared before FillPicker copies them, or the picker would
    // offer an object of the old type under the new one.
    bookbase::ResetDetailFields(where);
    if (IsLinked())
        where.FieldByName(QStringLiteral("DetailLevels")).Clear();
    FillPicker();
    ArrangeDetailControls();
    // While the frame is loading or busy the type is not the user's choice, so the controls are
    // updated but no query is queued.
    if (QueryFrame->Loading() || QueryFrame->Busy())
        return;

    if (IsLinked()) {
        if (changedText && !Querying && !QueryBusy)
            QTimer::singleShot(0, this, [this] {
                // Tested a second time because another query may have begun between queuing this
                // call and running it.
                if (!Querying && !QueryBusy)
                    LoadData(true);
            });
        return;
    }
    // Settled now and captured by value, so the queued step goes by the type that caused it.
    const bool tree = bookbase::IsTreeDetailType(Text(where, "DetailType"));
    // The chooser and the query run after the record has taken the new type
    // (this runs inside the record's field change).
    QTimer::singleShot(0, this, [this, tree] {
        // The form may have begun to close before the timer fires. If it is already destroyed the
        // call is dropped, since the timer has the form as its context.
        if (Closing() || !QueryFrame)
            return;
        ClientDataSet& w = *Where();
        if (tree) {
            EditRecord(w);
            // The new type's text is stored before the dialog opens, so choosing the same type
            // again no longer counts as a change.
            w.FieldByName(QStringLiteral("DetailTypeDesc")).SetAsString(DetailTypeText());
            // The answer is not used here: the type has changed, so the query follows even when
            // the dialog is cancelled. btnDetailLevelsClick differs and stops on a refusal.
            glqueryframes::ChooseDetailLevels(this, levelForm, w);
            if (Editing(w))
                w.Post();
        }
        if (!Querying && !QueryBusy)
            LoadData(true);
    });
}

void TFinGLItemDetailedBForm::btnDetailLevelsClick()
{
    if (!QueryFrame)
        return;
    ClientDataSet& where = *Where();
    // A cancelled dialog leaves the view as it is, without a new query.
    if (!glqueryframes::ChooseDetailLevels(this, levelForm, where))
        return;
    if (Editing(where))
        where.Post();
    if (!QueryBusy)
        LoadData(true);
}

void TFinGLItemDetailedBForm::sbDetailLevelsPropertiesEditValueChanged()
{
    // TakeLevels writes to the spin box and to the edit, and a change in either calls this handler
    // or the edit's. The flag ends that circle after the first step.
    if (m_takingLevels || !Where())
        return;
    const FlagSet taking(m_takingLevels, true);
    glqueryframes::TakeLevels(sbDetailLevels, edDetailLevels, *Where(), "DetailLevels", sbDetailLevels->value());
}

void TFinGLItemDetailedBForm::edDetailLevelsPropertiesValidate(Variant& value, QString&, bool&)
{
    if (m_takingLevels || !Where())
        return;
    const FlagSet taking(m_takingLevels, true);
    // The same step from the other side: the typed text is turned into a number of levels, then
    // record, spin box and edit are brought in line. Message and error flag are not used.
    glqueryframes::TakeLevels(sbDetailLevels, edDetailLevels, *Where(), "DetailLevels", glqueryframes::TypedLevels(value));
}

void TFinGLItemDetailedBForm::sbDetailLevelsMouseMove()
{
    if (Where())
        glqueryframes::ShowLevels(sbDetailLevels, *Where(), "DetailLevels");
}

// ============================================================ display

void TFinGLItemDetailedBForm::AfterLoadData()
{
    TGLItemBookForm::AfterLoadData();
    // The handlers belong to the fields of the loaded list, so they are installed after the base
    // has finished the load and while the dataset is open.
    if (cdsData->Active())
        InstallDisplayTexts();
}

void TFinGLItemDetailedBForm::InstallDisplayTexts()
{
    ClientDataSet& ds = *cdsData;
    bookbase::ShowDirection(ds.FindField(QStringLiteral("DC")));
    bookbase::ShowInRowFormat(*this, ds, kRowFormatColumns);
    for (const QString& name : kNumberColumns) {
        Field* f = ds.FindField(name);
        if (!f)
            continue;
        // The exchange rate uses the system's rate format when one is set; the other columns, and
        // a rate without such a format, use kAmountFormat.
        const QString format = name == u"ExchRate" && !QXDllExport::SysDecimal.RatesFormat.isEmpty()
                                   ? QXDllExport::SysDecimal.RatesFormat
                                   : kAmountFormat;
        // The format is captured by value, since the loop variable is gone when the grid asks for
        // the text. Null or empty values stay blank instead of showing 0.
        f->OnGetText = [this, format](Field& field, QString& text, bool) {
            const QString value = field.IsNull() ? QString() : field.AsString();
            if (value.isEmpty()) {
                text.clear();
                return;
            }
            // The number is first written out as a decimal and then formatted as text, so a column
            // that the list delivers as a string is treated like a numeric one.
            text = Decimal::FromDouble(field.AsFloat()).ToString();
            FormatNumberText(text, format);
        };
    }
    // The organisation columns show the names of their codes.
    if (!QXDllExport::ListData || IsLinked())
        return;
    // Each entry gives the column, the list that explains its codes and the field with the name.
    // The column's name is also the key field in that list.
    const struct {
        const char* field;
        const char* list;
        const char* name;
    } lists[] = {{"OGCode", "CDS_SalOG", "OGName"}, {"SOCode", "CDS_SalSO", "SOName"}, {"POCode", "CDS_POCode", "POName"}};
    for (const auto& l : lists) {
        Field* f = ds.FindField(QLatin1String(l.field));
        if (!f)
            continue;
        ClientDataSet* list = nullptr;
        // A list the data module does not know raises an error; that column then keeps showing its
        // codes and the other two are still handled.
        try {
            list = &QXDllExport::ListData->DataSetByName(QLatin1String(l.list));
        } catch (const platform::Error&) {
            continue;
        }
        const QString key = QLatin1String(l.field);
        const QString name = QLatin1String(l.name);
        f->OnGetText = [list, key, name](Field& field, QString& text, bool) {
            const QString code = field.AsString();
            // The code is the fallback text. With a name "East" listed for "S01" the cell shows
            // "East"; if the list is closed, lacks the field or has no such code, it shows "S01".
            text = code;
            if (code.isEmpty() || !list->Active() || !list->FindField(name))
                return;
            const Variant found = list->Lookup(key, Variant(code), name);
            if (!found.IsEmpty())
                text = found.ToString();
        };
    }
}

GridStyle* TFinGLItemDetailedBForm::CellStyle(int row, const GridColumn* column)
{
    // The look depends on the row's kind and, in the two balance columns, on the direction. Null
    // means the default style.
    ClientDataSet& ds = *cdsData;
    if (!ds.Active() || row < 0 || row >= ds.RecordCount())
        return nullptr;
    // While the grid has the focus its focused row keeps the selection colours.
    if (grdData->hasFocus() && row == grdData->FocusedRow())
        return nullptr;
    // Reads from the painted row without moving the current record; a field the list does not have
    // gives an empty value.
    auto value = [&ds, row](const char* name) {
        const Field* f = ds.FindField(QLatin1String(name));
        return f ? ds.ValueAt(row, f->Index()) : Variant();
    };
    const Variant kindValue = value("DataType");
    const int kind = kindValue.IsEmpty() ? 0 : kindValue.ToInt();
    bool underline = false;
    const QString field = column ? column->FieldName() : QString();
    if (field == u"Balance" || field == u"BalanceFC") {
        const QString dc = NumberText(value("DC")).trimmed();
        const QString acctDC = NumberText(value("AcctDC")).trimmed();
        // A balance is underlined when it stands on the other side than the account's own: AcctDC
        // "D" with DC "C" is underlined, "D" with "D" is not. A DC of "E" and an empty AcctDC are
        // left out, and so is the whole mark while the account columns are hidden.
        underline = !acctDC.isEmpty() && acctDC != dc && dc != u"E" && Column(QStringLiteral("AcctCode"))->Visible();
    }
    // Kinds: 1 total, 2 navy, 3.. subtotals by their lightening; 0 none.
    quint32 shade = 0;
    // The total, -10, is tested before the general case of negative kinds, which would otherwise
    // catch it. For the rest the lightening is (kind + 2) * 10, held between 0 and 255: kind -1
    // gives 10 and shade 13, kinds -2 and -3 both give 0 and shade 3.
    if (kind == -10)
        shade = 1;
    else if (kind == 2)
        shade = 2;
    else if (kind < 0)
        shade = 3 + quint32(qBound(0, (kind + 2) * 10, 255));
    if (shade == 0 && !underline)
        return nullptr;
    // The shade is at most 3 + 255 = 258, so the underline bit at 0x10000 cannot collide with it
    // and each combination has a key of its own.
    const quint32 key = shade | (underline ? 0x10000u : 0u);
    // A reference into the map: the first access creates a null entry, and the assignment below
    // fills it, so later cells with the same key share one style. The map must not be changed in
    // between.
    GridStyle*& style = m_styles[key];
    if (!style) {
        const QColor olive(128, 128, 0);
        QColor background, text;
        if (shade == 1) {
            background = QXCommon::ToQColor(clBtnFace);
            text = olive;
        } else if (shade == 2) {
            text = QColor(0, 0, 128);
        } else if (shade >= 3) {
            // Takes the 3 off again to get the lightening back, so shade 13 lightens olive by 10
            // and shade 3 leaves it as it is.
            const TColor lighter = QXCommon::LighterColor(QXCommon::RGB(128, 128, 0), quint8(shade - 3));
            text = QXCommon::ToQColor(lighter);
        }
        style = bookbase::NewCellStyle(this, background, text, underline, grdData->font());
    }
    return style;
}

// ============================================================ state and openings

void TFinGLItemDetailedBForm::UpdateState()
{
    TGLItemBookForm::UpdateState();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    // An entry below 1 is no document, so on rows without a voucher or source document the button
    // is disabled.
    btnShowDoc->setEnabled(rows && Number(*cdsData, "DocEntry") >= 1);
    btnShowRef->setEnabled(rows && Number(*cdsData, "BaseEntry") >= 1);
    // The shell's voucher action mirrors the button, so both change together as the focus moves to
    // another row.
    if (IQXShell* shell = QXDllExport::ShellIntf; shell && !Closing())
        shell->SetActionState(QStringLiteral("sbKJDoc"), btnShowDoc->isEnabled(), true);
}

void TFinGLItemDetailedBForm::UpdateShellActions()
{
    TGLItemBookForm::UpdateShellActions();
    // The base has done its part by now; a closing form leaves the shell's voucher and attachment
    // actions alone.
    if (Closing())
        return;
    IQXShell* shell = QXDllExport::ShellIntf;
    if (!shell)
        return;
    shell->SetActionState(QStringLiteral("sbAccessories"), false, true);
    shell->SetActionState(QStringLiteral("sbKJDoc"), btnShowDoc->isEnabled(), true);
}

void TFinGLItemDetailedBForm::ShowVoucher()
{
    // The button's state serves as the test for the row, so the shell's command follows the same
    // rule as the button itself. That state is kept current by UpdateState.
    if (btnShowDoc->isEnabled())
        btnShowDocClick();
}

void TFinGLItemDetailedBForm::GridDoubleClick()
{
    // A double click opens the voucher in this book, and does nothing on a row that has none.
    if (btnShowDoc->isEnabled())
        bookbase::Guarded([this] { btnShowDocClick(); });
}

void TFinGLItemDetailedBForm::Find()
{
}

void TFinGLItemDetailedBForm::OpenDocument(const QString& module, int entry)
{
    // An object type without a module gives an empty code, and then nothing is opened.
    if (module.isEmpty())
        return;
    QXDllExport::OpenModule(module, Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(entry));
}

void TFinGLItemDetailedBForm::btnShowDocClick()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    OpenDocument(QXDllExport::ObjTypeToModuleCode(kVoucherObjType), Number(*cdsData, "DocEntry"));
}

void TFinGLItemDetailedBForm::btnShowRefClick()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // The source document can be of various types, so its module is derived from the row's
    // BaseType, whereas a voucher has one fixed type.
    OpenDocument(QXDllExport::ObjTypeToModuleCode(Number(*cdsData, "BaseType")), Number(*cdsData, "BaseEntry"));
}

void TFinGLItemDetailedBForm::DrillDown()
{
    // The base's drill-down leads to the same step as the button.
    btnShowClick();
}

void TFinGLItemDetailedBForm::btnShowClick()
{
    if (!cdsOpenWhere->Active() || cdsOpenWhere->IsEmpty())
        return;
    // The linked twin goes to the module named in its packet. The own twin chooses by the detail
    // type: "A", no second dimension, opens the general ledger F066, and a real detail type opens
    // the balance table F076.
    QString module;
    if (IsLinked())
        module = Text(*cdsOpenWhere, "RefMCode");
    else
        module = Text(*cdsOpenWhere, "DetailType") != u"A" ? QStringLiteral("F076") : QStringLiteral("F066");
    if (module.isEmpty())
        return;
    // The whole condition packet travels as XML in the parameter value.
    const QString packet = cdsOpenWhere->XMLData();
    QXDllExport::BeginWait();
    QXDllExport::LockShellUpdate();
    try {
        QXDllExport::OpenModule(module, Handle(), QStringLiteral("O"), QStringLiteral("O"), Variant(packet));
    } catch (const platform::Error& e) {
        // The shell and the wait state are released before the message appears, so the user does
        // not face a dialog over a locked shell. The normal path releases them in the same order
        // below; a new exit between locking and releasing has to do so too.
        QXDllExport::UnlockShellUpdate(true);
        QXDllExport::EndWait();
        QXUtils::ShowErrorInfo(e.Message());
        return;
    }
    QXDllExport::UnlockShellUpdate(true);
    QXDllExport::EndWait();
}

// ============================================================ events

bool TFinGLItemDetailedBForm::eventFilter(QObject* watched, QEvent* event)
{
    // Entering or moving over the spin box refreshes its display of the levels. The event is not
    // consumed and goes on to the base.
    if (watched == sbDetailLevels && sbDetailLevels &&
        (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove))
        sbDetailLevelsMouseMove();
    return TGLItemBookForm::eventFilter(watched, event);
}

// ============================================================ linked twin

TFinGLItemSDetailedBForm::TFinGLItemSDetailedBForm(QWidget* parent) : TFinGLItemDetailedBForm(parent, Twin::Linked)
{
}
