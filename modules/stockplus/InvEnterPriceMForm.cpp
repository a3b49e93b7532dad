/*
 * Turns the shared line list into an editable one for prices and amounts. LoadData unlocks the
 * cells, takes a new entry number into m_entry and has WireCells put handlers on the fields; a
 * handler refuses or accepts a value, works out its counterpart and stamps the row with that
 * number. SavePrices and BatchEnter both send their work through InTransaction and finish with
 * Reload, whose flag m_quietReload suppresses the question LoadData otherwise asks about changed
 * rows. m_computing keeps the paired handlers from answering each other.
 */
#include "modules/stockplus/InvEnterPriceMForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/querykit/QueryTexts.h"
#include "modules/stockplus/EnterInvifForm.h"
#include "modules/stockkit/StockBrowse.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using platform::ui::ColumnSpec;
using querykit::Match;
using querykit::ValueTerm;

namespace {

// The base class keeps a span over this table and not a copy, so it has to outlive the form. The
// DefProp columns have no caption here because the base constructor sets it.
const ColumnSpec Columns[] = {
    {"ObjName", "单据类别", 80},      {"DocNum", "单据编号", 90},        {"DocDate", "日期", 80},
    {"WHName", "仓库", 70},           {"PartCode", "存货编码", 80},      {"ItDesc", "存货描述", 120},
    {"DefProp0", "", 70, false},      {"DefProp1", "", 70, false},       {"DefProp2", "", 70, false},
    {"DefProp3", "", 70, false},      {"DefProp4", "", 70, false},       {"DefProp5", "", 70, false},
    {"DefProp6", "", 70, false},      {"DefProp7", "", 70, false},       {"DefProp8", "", 70, false},
    {"DefProp9", "", 70, false},      {"PackUMName", "包装单位", 60},    {"UMName", "计量单位", 60},
    {"InPackQty", "入库包装数量", 80}, {"InQty", "入库数量", 80},        {"InPrice", "入库单价", 80},
    {"InTotal", "入库金额", 90},       {"OutPackQty", "出库包装数量", 80}, {"OutQty", "出库数量", 80},
    {"OutPrice", "出库单价", 80},      {"OutTotal", "出库金额", 90},      {"DeptName", "部门", 70},
    {"EmpName", "业务员", 60},         {"SuppName", "供应商", 90},        {"CustName", "客户", 90},
    {"DocSNum", "凭证字号", 70},       {"Maker", "制单人", 60},           {"MakeDate", "制单日期", 80},
    {"Ratifier", "审核人", 60},        {"ApproveDate", "审核日期", 80},
};

// ValueValidated in the base class passes these terms to querykit::ValueCondition together with
// the text typed. They are held by span too and need static storage.
const ValueTerm ValueTerms[] = {{"PartCode", Match::Equal},  {"WHCode", Match::Equal},       {"WHName", Match::Equal},
                                {"MCCode", Match::Equal},    {"MCName", Match::Equal},       {"DocNum", Match::Equal},
                                {"ItDesc", Match::Contains}, {"SourceName", Match::Contains}, {"ObjName", Match::Equal}};

// Answers of AskSave. Callers treat every value other than these two as a cancel, so the list and
// its edits stay as they are.
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// One side of a line: its quantity field, price, amount and the refusals.
struct Side {
    const char* qty;
    const char* price;
    const char* total;
    // The texts name the opposite kind of record: a line without receipt quantity is an issue
    // record, so the receipt side's refusal speaks of issues.
    const char* priceRefusal;
    const char* totalRefusal;
};
const Side Sides[] = {
    {"InQty", "InPrice", "InTotal", "出库记录不可以输入入库单价。", "出库记录不可以输入入库金额。"},
    {"OutQty", "OutPrice", "OutTotal", "入库记录不可以输入出库单价。", "入库记录不可以输入出库金额。"},
};

// Null reads as a default Decimal, so a line whose quantity was never filled is handled like one
// with quantity zero.
Decimal ValueOf(const Field& f)
{
    return f.IsNull() ? Decimal() : Decimal::FromVariant(f.Value());
}

} // namespace

TInvEnterPriceMForm::TInvEnterPriceMForm()
    : TInvLineListForm({"InvEnterPriceMForm", "补录单价", FormObjType, "QX_InvCollectDetails", "联查单据", "查找存货(&B) - ", "DocDate", false, true, Columns, ValueTerms})
{
    AskSave = [](const QString& text) { return QXUtils::AskSave(text); };
    ShowFilter = [](TEnterInvifForm& dialog) { return dialog.exec() == QDialog::Accepted; };

    // The base constructor gives the condition panel this name; the lookup has no fallback, so the
    // two names must stay equal.
    auto* note = qobject_cast<QBoxLayout*>(findChild<QWidget*>(QStringLiteral("plNote"))->layout());
    edObjType = new QComboBox(this);
    edObjType->setObjectName(QStringLiteral("edObjType"));
    // The type number travels as item data. LineCondition and BatchEnter read it back from there,
    // so the captions can change freely.
    for (const auto& [type, name] : Kinds())
        edObjType->addItem(name, type);
    note->insertWidget(0, edObjType);
    auto* tools = btnShow->parentWidget();
    auto* toolLine = qobject_cast<QBoxLayout*>(tools->layout());
    btnBatchEnter = ListFormBars::AddToolButton(tools, toolLine, QStringLiteral("批量更新"), QStringLiteral("btnBatchEnter"));
    connect(btnBatchEnter, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { BatchEnter(); }); });

    ckShowPrice = new QCheckBox(QStringLiteral("显示已录入单价记录"), QXPanel1);
    ckShowPrice->setObjectName(QStringLiteral("ckShowPrice"));
    bottomLine->insertWidget(0, ckShowPrice);
    // clicked fires for the user's click only, so setting the box from code does not reload.
    connect(ckShowPrice, &QCheckBox::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
    btnSave = new QPushButton(QStringLiteral("保存"), QXPanel1);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    bottomLine->addWidget(btnSave);
    bottomLine->addSpacing(20);
    connect(btnSave, &QPushButton::clicked, this, [this] { SavePrices(); });
    // With no data open yet there may be no fields to wire; WireCells skips those it cannot find,
    // and LoadData calls it again.
    WireCells();
}

TInvEnterPriceMForm::~TInvEnterPriceMForm() = default;

// The same list feeds this form's box and the batch dialog, which lets BatchEnter carry the chosen
// kind across by its number. Kind 0 stands for no restriction to one type.
QList<std::pair<int, QString>> TInvEnterPriceMForm::Kinds()
{
    return {{0, QStringLiteral("全部记录")}, {3511, QStringLiteral("其他入库")}, {3517, QStringLiteral("产品入库")},
            {3505, QStringLiteral("形态转换")}};
}

bool TInvEnterPriceMForm::CanEdit() const
{
    return QXDllExport::CheckRight(FormObjType) == 1;
}

// The text begins with AND because the base class appends it directly to the date condition. Kind
// 3511 with the box unticked gives " AND PostTag = 0 AND ObjType = 3511 AND ISNULL(InPrice,0) = 0
// AND ISNULL(OutPrice,0) = 0".
QString TInvEnterPriceMForm::LineCondition() const
{
    const int kind = edObjType->currentData().isValid() ? edObjType->currentData().toInt() : 0;
    QString c = QStringLiteral(" AND PostTag = 0");
    // The outer brackets keep the ORs together; without them a line of one type would pass
    // regardless of its date. A conversion counts only with a receipt quantity, and ISNULL makes a
    // missing quantity count as 0.
    if (kind == 0)
        c += QStringLiteral(" AND (ObjType = 3511 OR ObjType = 3517  OR (ObjType = 3505 AND "
                            "(ISNULL(InPackQty,0) <> 0 OR ISNULL(InQty,0) <> 0))) ");
    else if (kind == 3505)
        c += QStringLiteral(" AND (ObjType = 3505 AND (ISNULL(InPackQty,0) <> 0 OR ISNULL(InQty,0) <> 0))");
    else
        c += QStringLiteral(" AND ObjType = ") + QString::number(kind);
    // Unticked, a line must lack both prices, null and 0 being the same. A line that has just been
    // given a price and saved therefore drops out at the next load.
    if (!ckShowPrice->isChecked())
        c += QStringLiteral(" AND ISNULL(InPrice,0) = 0 AND ISNULL(OutPrice,0) = 0");
    return c;
}

QString TInvEnterPriceMForm::NoDataText() const
{
    return QStringLiteral("请指定") + stockkit::StockBrowse::ItemCaption() +
           QStringLiteral("查询条件后，单击刷新数据按钮！");
}

void TInvEnterPriceMForm::PrepareModule(bool& canShow)
{
    // Both values are set before the base call, since that call already runs the first load.
    TopCount = 0;
    DefaultOrder = QStringLiteral("ORDER BY DocDate, RowID");
    TInvLineListForm::PrepareModule(canShow);
    // The titles follow the base call, which sets a subtitle of its own that would otherwise
    // replace this one.
    SetTitle(stockkit::StockBrowse::ItemCaption() + QStringLiteral("补录单价"));
    SetSubTitle(QStringLiteral("处理"));
}

// Callers run CheckBrowseMode first, so that a row still being edited is settled before the
// changes are counted.
bool TInvEnterPriceMForm::Modified() const
{
    return cdsData->Active() && cdsData->ChangeCount() > 0;
}

void TInvEnterPriceMForm::Reload()
{
    m_quietReload = true;
    // The destructor clears the flag even when the load throws. If it stayed set, a later refresh
    // would drop changed rows without asking.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_quietReload};
    LoadData(true);
}

void TInvEnterPriceMForm::LoadData(bool reload)
{
    // Controls can ask for a load before the form is prepared; such calls end here.
    if (!m_prepared)
        return;
    if (!m_quietReload && cdsData->Active()) {
        cdsData->CheckBrowseMode();
        if (Modified()) {
            const int answer = AskSave(QStringLiteral("记录单价已修改，是否保存？"));
            if (answer == mrYes) {
                SavePrices();   // reloads itself
                return;
            }
            // Cancel leaves before the base load, so the rows and their changes stay in place.
            if (answer != mrNo)
                return;
            // The edits are dropped before the load, so the dataset goes into it with no pending
            // changes.
            cdsData->CancelUpdates();
        }
    }
    TInvLineListForm::LoadData(reload);
    // The base load returns early when a date is missing, so an open dataset here may still be the
    // previous one.
    if (cdsData->Active()) {
        const bool edit = CanEdit();
        grdData->SetEditing(edit);
        grdData->SetRowSelect(!edit);
        // The editors show at once and Enter moves on to the next cell.
        grdData->SetAlwaysShowEditor(edit);
        grdData->SetGoToNextCellOnEnter(edit);
        for (int c = 0; c < grdData->ColumnCount(); ++c) {
            platform::ui::GridColumn* column = grdData->Columns(c);
            const QString f = column->FieldName();
            // Only these four cells can be typed into; the other columns stay locked even with
            // full access.
            column->SetReadOnly(!(edit && (f == u"InPrice" || f == u"InTotal" || f == u"OutPrice" || f == u"OutTotal")));
        }
        // The column setting covers the grid alone. The fields carry their own flag, and the
        // handlers write to them directly.
        for (const Side& s : Sides)
            for (const char* name : {s.price, s.total})
                if (Field* f = cdsData->FindField(QLatin1String(name)))
                    f->SetReadOnly(!edit);
        // EnterID has no column, so the user cannot reach it; the change handlers must be able to
        // write it.
        if (Field* f = cdsData->FindField(QStringLiteral("EnterID")))
            f->SetReadOnly(false);
        // The handlers are set again after each load so that they sit on the fields of the data
        // now open. The opening load with -1=1 has no rows to price and takes no entry number.
        WireCells();
        // The entry number of this load's entries (none without the right
        // to enter).
        if (edit && WhereText != u"-1=1")
            m_entry = QXDllExport::GetNewEntityID(QString::number(FormObjType), true);
    }
    btnSave->setEnabled(CanEdit());
    btnBatchEnter->setEnabled(CanEdit());
}

// For each side, links price and amount through two handlers: the validation refuses a value on a
// line without that side's quantity, the change handler fills in the counterpart.
void TInvEnterPriceMForm::WireCells()
{
    for (const Side& s : Sides) {
        Field* price = cdsData->FindField(QLatin1String(s.price));
        Field* total = cdsData->FindField(QLatin1String(s.total));
        if (!price || !total)
            continue;
        // The Side is captured by value, so the handlers do not depend on the loop variable after
        // this method has returned.
        const auto refuse = [this, s](const char* text) {
            return [this, s, text](Field& f) {
                // Null passes so that an entry can be cleared, and a value written by the
                // counterpart's handler is not checked a second time.
                if (m_computing || f.IsNull())
                    return;
                // Besides refusing the entry, this keeps a zero quantity away from the division in
                // the change handler.
                if (ValueOf(cdsData->FieldByName(QLatin1String(s.qty))).IsZero())
                    throw platform::DataError(QString::fromUtf8(text));
            };
        };
        price->OnValidate = refuse(s.priceRefusal);
        total->OnValidate = refuse(s.totalRefusal);
        const auto follow = [this, s](bool fromPrice) {
            return [this, s, fromPrice](Field& f) {
                // Without this guard the derived value would be computed back over the entry:
                // amount 10 on quantity 3 gives price 3.33, which would then turn the amount into
                // 9.99.
                if (m_computing)
                    return;
                m_computing = true;
                struct Reset {
                    bool& flag;
                    ~Reset() { flag = false; }
                } reset{m_computing};
                Field& other = cdsData->FieldByName(QLatin1String(fromPrice ? s.total : s.price));
                if (f.IsNull()) {
                    other.Clear();
                } else {
                    const Decimal qty = ValueOf(cdsData->FieldByName(QLatin1String(s.qty)));
                    const Decimal v = ValueOf(f);
                    // Quantity 3 at price 3.33 sets the amount 9.99; amount 100 on quantity 3 sets
                    // the price 33.33.
                    other.SetValue((fromPrice ? (qty * v).Round(2) : Decimal::Divide(v, qty, 2)).ToVariant());
                }
                // The stamp is written after a clearing as well, so a cleared line also belongs to
                // this entry number.
                cdsData->FieldByName(QStringLiteral("EnterID")).SetAsInteger(m_entry);
            };
        };
        price->OnChange = follow(true);
        total->OnChange = follow(false);
    }
}

// Callers rely on the result alone: an std::exception thrown by work is reported here and does not
// travel further.
bool TInvEnterPriceMForm::InTransaction(const std::function<void()>& work)
{
    QXDllExport::BeginWait();
    struct Wait {
        ~Wait() { QXDllExport::EndWait(); }
    } wait;
    try {
        QXDllExport::ServerTransaction transaction;
        work();
        // When work throws, Commit is skipped and the transaction object is destroyed uncommitted,
        // which undoes what was already sent.
        transaction.Commit();
        return true;
    } catch (const std::exception& e) {
        platform::ui::ReportError(this, QString::fromUtf8(e.what()));
        return false;
    }
}

// Missing access throws, while a failed save returns false, so callers have to expect both.
bool TInvEnterPriceMForm::SavePrices()
{
    if (!CanEdit())
        throw platform::AccessError(QStringLiteral("操作权限限制！"));
    cdsData->CheckBrowseMode();
    const bool done = InTransaction([this] {
        // The stamped rows go to the server first, because the procedure is given only the entry
        // number and not the rows.
        QXDllExport::ApplyUpdatesChecked(*cdsData, false);
        QXDllExport::ExecuteBatch(QStringLiteral("exec P0001059 ") + QString::number(m_entry));
    });
    if (!done)
        return false;
    // The change log is merged only after the commit. After a failure the rows still count as
    // changed and can be saved again.
    cdsData->MergeChangeLog();
    Reload();
    return true;
}

void TInvEnterPriceMForm::BatchEnter()
{
    if (!CanEdit())
        throw platform::AccessError(QStringLiteral("操作权限限制！"));
    cdsData->CheckBrowseMode();
    if (Modified()) {
        const int answer = AskSave(QStringLiteral("记录单价已修改，是否保存？"));
        if (answer == mrYes) {
            // A successful save has reloaded the list and replaced m_entry. After a failed one the
            // batch must not start, since its final reload would discard the edits.
            if (!SavePrices())
                return;
        } else if (answer != mrNo) {
            return;
        }
    }
    // The dialog is created once and kept as a child of the form; the kind and the dates are set
    // from the form at each opening.
    if (!filter) {
        filter = new TEnterInvifForm(this);
        filter->SetKinds(Kinds());
    }
    const int kind = edObjType->currentData().isValid() ? edObjType->currentData().toInt() : 0;
    // findData gives -1 for an unknown kind; qMax turns that into the first entry.
    filter->edObjType->setCurrentIndex(qMax(0, filter->edObjType->findData(kind)));
    filter->SetDates(DateFrame->BeginDate(), DateFrame->EndDate());
    if (!ShowFilter(*filter))
        return;
    // The number is read only now, after a possible save, so the batch runs under the number of
    // the current load.
    const QString call = filter->BatchCall(m_entry);
    if (!InTransaction([this, &call] {
            QXDllExport::ExecuteBatch(call);
            QXDllExport::ExecuteBatch(QStringLiteral("exec P0001059 ") + QString::number(m_entry));
        }))
        return;
    // After 否 the edits are discarded by this reload.
    if (Modified())
        cdsData->CancelUpdates();
    Reload();
}
