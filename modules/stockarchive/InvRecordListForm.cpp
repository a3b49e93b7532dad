/*
 * Runs seven stock lists on one form, each described by a RecordListKind constant that names its
 * provider, columns, search terms, order and fixed condition. The constructor builds the controls
 * the kind asks for and leaves the pointers of the others unset; PrepareModule then sets the
 * starting site, dates, day limit and row limit before the first load. Changes of site, value, row
 * limit or dates lead to LoadData, which rebuilds FixedWhereText from the current state and lets
 * the base class read. The safety stock list differs: its batch fills a table first, and batch and
 * read share one snapshot.
 */
#include "modules/stockarchive/InvRecordListForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "framework/BookSnapshot.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "framework/common/pickers/SelFTForm.h"
#include "ledger/BookBatch.h"
#include "modules/stockarchive/InvSafetyStockBatch.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

using platform::ClientDataSet;
using platform::ui::ColumnSpec;
using querykit::Match;
using querykit::Utf8;
using querykit::ValueTerm;

namespace stockarchive {

namespace {

// Doubles single quotes for use inside an SQL literal, so A'B becomes A''B. The caller writes the
// enclosing quotes itself.
QString Quoted(const QString& text)
{
    return QString(text).replace(u'\'', QStringLiteral("''"));
}

// Names the conditions whose SQL contains the document date range. PrepareModule creates the date
// frame by it and LoadData reads the frame by it, so it must agree with the cases of
// FixedCondition that use dateCondition.
bool HasDates(ListCondition c)
{
    return c == ListCondition::WHMove || c == ListCondition::FTMove || c == ListCondition::Count;
}

} // namespace

// Keeps a reference to the kind, which must therefore outlive the form; the constants at the end
// of the file do. No data is read here.
TInvRecordListForm::TInvRecordListForm(const RecordListKind& kind) : m_kind(kind)
{
    setObjectName(QLatin1String(kind.name));
    setWindowTitle(Utf8(kind.caption));
    SetObjType(kind.objType);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const ConditionRow condition = AddConditionRow(this, layout, QStringLiteral("查找存货(&B) - "),
                                                   QStringLiteral("edValue"), QStringLiteral("edTop"));
    plNote = condition.panel;
    plNote->setObjectName(QStringLiteral("plNote"));
    edValue = condition.value;
    edTop = condition.top;
    auto* row = qobject_cast<QBoxLayout*>(plNote->layout());

    const ListGrid list = AddListGrid(layout, QLatin1String(kind.provider), kind.columns);
    cdsData = list.data;
    grdData = list.view;

    browse = new stockkit::StockBrowse(this, plNote, edValue, [this] { LoadData(true); }, grdData, kind.tree);
    if (row) {
        // The class box goes directly after the value box. The stock button's place is looked up
        // after this insertion, so the shift it causes is already counted.
        row->insertWidget(row->indexOf(edValue) + 1, browse->edMCName);
        browse->AddStockButton(row, row->indexOf(edTop) + 1, cdsData);
    }
    // Row changes made while a load is running are ignored, so DataScrolled reacts only to moves
    // after it.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!Loading())
            DataScrolled();
    };

    // Without a site caption there is no panel and no site button. ChooseSite is reached through
    // this button, so it can use lbFTDesc unchecked, whereas SetSite has to test it.
    if (kind.siteCaption && row) {
        const stockkit::StockBrowse::SitePanel site =
            stockkit::StockBrowse::AddSitePanel(row, Utf8(kind.siteCaption), QStringLiteral("lbFTCaption"));
        plFTLabel = site.panel;
        lbFTDesc = site.name;
        btnSelFT = site.button;
        connect(btnSelFT, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { ChooseSite(); }); });
    }

    if (kind.condition == ListCondition::DullDays && row) {
        row->addStretch(1);
        auto* days = new QLabel(QStringLiteral("呆滞天数 - "), plNote);
        days->setObjectName(QStringLiteral("lbDays"));
        row->addWidget(days);
        edDays = new QSpinBox(plNote);
        edDays->setObjectName(QStringLiteral("edDays"));
        // Zero is allowed and means no limit: FixedCondition then leaves the day clause out.
        edDays->setRange(0, 999999);
        edDays->setGroupSeparatorShown(true);
        edDays->setSuffix(QStringLiteral(" 天以上"));
        edDays->setButtonSymbols(QAbstractSpinBox::NoButtons);
        edDays->setFixedWidth(90);
        edDays->setValue(m_dayLimit);
        row->addWidget(edDays);
        btnRefresh = ListFormBars::AddToolButton(plNote, row, QStringLiteral("刷新"), QStringLiteral("btnRefresh"));
        btnRefresh->setToolTip(QStringLiteral("刷新数据"));
        // Finishing the edit only stores the limit; the rows follow at the next load, for instance
        // through the refresh button.
        connect(edDays, &QSpinBox::editingFinished, this, [this] { DaysValidated(); });
        connect(btnRefresh, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
    }

    connect(edValue, &QLineEdit::returnPressed, this, [this] { ValueValidated(); });
    // The signal comes both on Enter and when the box loses focus; only on Enter does the box
    // still have the focus. That is noted first, because the load may move it. Leaving the box
    // with an unchanged limit causes no load, and the focus goes to the value box only after
    // Enter, so tabbing elsewhere is not disturbed.
    connect(edTop, &QSpinBox::editingFinished, this, [this] {
        const bool enter = edTop->hasFocus();
        if (TopOf(edTop) != TopCount)
            TopValidated();
        if (enter)
            edValue->setFocus();
    });
    connect(grdData, &QAbstractItemView::doubleClicked, this,
            [this] { ListFormBars::Run(this, [this] { RowDoubleClicked(); }); });
}

TInvRecordListForm::~TInvRecordListForm()
{
    // Null if the picker was never opened, in which case delete does nothing.
    delete m_sitePicker;
}

// Builds the SQL condition from its arguments alone and touches no member. The site is escaped
// once at the top for all cases; dateCondition is inserted as given and must already be valid SQL.
QString TInvRecordListForm::FixedCondition(ListCondition condition, const QString& site, const QString& dateCondition,
                                           int dayLimit)
{
    const QString ft = Quoted(site);
    switch (condition) {
    // Ignores the site, so this list covers the stock of more than one site.
    case ListCondition::Safety: return QStringLiteral("PartStatus = 'AC'");
    // ISNULL turns a missing quantity into 0, so a row needs a real surplus or a real shortage to
    // appear.
    case ListCondition::Caution:
        return QStringLiteral("PartStatus = 'AC'  AND FTCode='") + ft +
               QStringLiteral("' AND StockMag = 1 AND (ISNULL(OverQty,0) > 0 OR ISNULL(WantQty,0) > 0) ");
    // Requires the chosen site on both ends, which leaves transfers between warehouses of that one
    // site.
    case ListCondition::WHMove:
        return QStringLiteral("DocStatus <> 'CG' AND FTCode = '") + ft + QStringLiteral("' AND ToFTCode = '") + ft +
               QStringLiteral("' AND ") + dateCondition;
    // Takes transfers that leave or reach the site and whose two sites differ, so no row can be in
    // both this list and the warehouse list. The parentheses matter: AND binds tighter than OR,
    // and without them the status would be tested for one direction and the dates for the other.
    case ListCondition::FTMove:
        return QStringLiteral("DocStatus <> 'CG' AND (FTCode = '") + ft + QStringLiteral("' OR ToFTCode = '") + ft +
               QStringLiteral("') AND FTCode <> ToFTCode AND ") + dateCondition;
    case ListCondition::Count:
        return QStringLiteral("DocStatus <> 'CG' AND FTCode = '") + ft + QStringLiteral("' AND ") + dateCondition;
    // A limit of 120 adds " AND DullDays >= 120". With 0 the clause is absent, which also keeps
    // rows whose DullDays is null, as a comparison with null would drop them.
    case ListCondition::DullDays: {
        QString text = QStringLiteral("FTCode = '") + ft + QStringLiteral("' AND ISNULL(InvCurr,0) > 0");
        if (dayLimit != 0)
            text += QStringLiteral(" AND DullDays >= ") + QString::number(dayLimit);
        return text;
    }
    }
    return {};
}

// Applies the kind's own search terms, so the same input searches different fields from list to
// list.
QString TInvRecordListForm::ValueText(const QString& value) const
{
    return querykit::ValueCondition(m_kind.terms, value);
}

// The load at the end reads the site, date frame, day limit, row limit and order, so all of them
// have to be set before it.
void TInvRecordListForm::PrepareModule(bool& canShow)
{
    // The transfer lists are not reloaded when they are shown again.
    if (m_kind.opensDocument)
        AutoRefresh = false;
    TQueryBrowseForm::PrepareModule(canShow);
    browse->Prepare();
    SetFormKind(3);
    SetTitle(m_kind.itemTitle ? stockkit::StockBrowse::ItemCaption() + Utf8(m_kind.title) : Utf8(m_kind.title));
    SetSubTitle(QStringLiteral("查询"));
    // Starts with the session's own site. A kind without a site caption keeps m_site as it is, and
    // its condition does not use it.
    if (m_kind.siteCaption)
        SetSite(QXDllExport::SysValues.FTCode);
    // Created once, so a second call keeps the date range the user chose.
    if (HasDates(m_kind.condition) && !DateFrame) {
        DateFrame = new TDateifFrame(plNote);
        DateFrame->setObjectName(QStringLiteral("DateifFrame"));
        DateFrame->lbDate->setText(QStringLiteral("日期范围"));
        DateFrame->SetStyle(GetWriteStyle(), false);
        DateFrame->Init(QStringLiteral("AC"));
        DateFrame->SelectPreset(QStringLiteral("M"));
        if (auto* row = qobject_cast<QBoxLayout*>(plNote->layout())) {
            row->addStretch(1);
            row->addWidget(DateFrame);
        }
        DateFrame->show();
        // Assigned after the preset is selected, so the choice of the starting range does not load
        // early.
        DateFrame->OnRefresh = [this](bool reload) { LoadData(reload); };
    }
    m_dayLimit = 120;
    if (edDays)
        edDays->setValue(m_dayLimit);
    // Zero stands for no row limit; of the seven kinds only the slow-moving list asks for it.
    TopCount = m_kind.allRows ? 0 : QXFrame::CFindTopCount;
    ShowTop(edTop, TopCount);
    DefaultOrder = QLatin1String(m_kind.order);
    // An open data set is left alone, so preparing the form again does not repeat the query.
    if (!cdsData->Active())
        LoadData(true);
}

void TInvRecordListForm::ShowModule(bool& canShow)
{
    TQueryBrowseForm::ShowModule(canShow);
    PlaceNoDataHint();
}

// Takes ownership of the runner. Passing null drops the present one, and Batches then makes a
// standard runner at the next use.
void TInvRecordListForm::SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner)
{
    m_batches = std::move(runner);
}

// Creates the runner on first use, so the lists that run no batch never own one unless it is set
// from outside.
BookBatch::BatchRunner& TInvRecordListForm::Batches()
{
    if (!m_batches)
        m_batches = std::make_unique<BookBatch::BatchRunner>();
    return *m_batches;
}

// Clears the memo first, so that it tells of this load's batch and not of earlier ones.
void TInvRecordListForm::BuildSafetyTable()
{
    BookBatch::BatchRunner& batches = Batches();
    batches.ClearMemo();
    batches.Run(SafetyStockBatch());
}

void TInvRecordListForm::LoadData(bool reload)
{
    // The date frame refuses a missing or reversed range before anything
    // changes: the rows stay.
    QString dates;
    if (HasDates(m_kind.condition)) {
        // Before PrepareModule there is no date frame and so no range to ask for; the call then
        // does nothing.
        if (!DateFrame)
            return;
        dates = DateFrame->GetDateRange(QStringLiteral("DocDate"));
    }
    Timer().Stop();
    // Refreshes the state and restarts the scroll timer however the load ends: normally, without
    // access or by an exception. The date checks above return or throw before the timer is
    // stopped, so they need no restart.
    struct Restart {
        TInvRecordListForm& f;
        ~Restart()
        {
            f.UpdateState();
            f.Timer().Start(ScrollInterval);
        }
    } restart{*this};
    // Without access the list is emptied and no query or batch is sent.
    if (AccessLevel() <= 0) {
        cdsData->Close();
        return;
    }
    // Rebuilt at each load, so a changed site, date range or day limit takes effect without
    // further steps.
    FixedWhereText = FixedCondition(m_kind.condition, m_site, dates, m_dayLimit);
    QXDllExport::WaitScope wait;
    // The other six kinds read their provider directly and need no table built beforehand.
    if (m_kind.condition != ListCondition::Safety) {
        TQueryBrowseForm::LoadData(reload);
        return;
    }
    try {
        // The batch and the read see one state of the stock tables.
        bookbase::ReadSnapshot snapshot;
        BuildSafetyTable();
        TQueryBrowseForm::LoadData(reload);
        // Reached only when both batch and read succeeded. On an exception the snapshot is
        // destroyed uncommitted before the catch body closes the data set.
        snapshot.Commit();
    } catch (...) {
        // Nothing of an earlier load stays beside the error.
        cdsData->Close();
        throw;
    }
}

// Also called by the guard in LoadData, so the stock button is brought up to date after a load,
// even a failed one.
void TInvRecordListForm::UpdateState()
{
    TQueryBrowseForm::UpdateState();
    browse->UpdateStockButton();
}

// Sets the code and its label but loads nothing; the caller decides when to read.
void TInvRecordListForm::SetSite(const QString& code)
{
    m_site = code;
    if (lbFTDesc)
        lbFTDesc->setText(stockkit::StockBrowse::SiteName(code));
}

// Made on first use and kept, so later calls get the same dialog.
TSelFTForm* TInvRecordListForm::SitePicker()
{
    if (!m_sitePicker)
        m_sitePicker = TQXCustomForm::Create<TSelFTForm>(this);
    return m_sitePicker;
}

// Cancelling leaves site and rows unchanged. The name comes from the picker, so unlike SetSite
// this needs no lookup by code.
void TInvRecordListForm::ChooseSite()
{
    TSelFTForm* picker = SitePicker();
    if (picker->exec() != QDialog::Accepted)
        return;
    m_site = picker->FTCode;
    lbFTDesc->setText(picker->FTName);
    LoadData(true);
}

void TInvRecordListForm::DaysValidated()
{
    m_dayLimit = TopOf(edDays);
}

void TInvRecordListForm::TopValidated()
{
    ListFormBars::Run(this, [this] { ApplyTopBox(edTop); });
}

// ApplyValue receives ValueText as a function and so stays independent of the kind's terms. The
// focus returns to the box for the next search.
void TInvRecordListForm::ValueValidated()
{
    ListFormBars::Run(this, [this] {
        ApplyValue(edValue->text(), [this](const QString& v) { return ValueText(v); });
        edValue->setFocus();
    });
}

// In the transfer lists a row with DocEntry 0, or an empty list, does nothing; it does not fall
// back to the stock view that the other lists open.
void TInvRecordListForm::RowDoubleClicked()
{
    if (m_kind.opensDocument) {
        if (cdsData->Active() && !cdsData->IsEmpty() && cdsData->FieldByName(QStringLiteral("DocEntry")).AsInteger() != 0)
            OpenDocumentOf(cdsData);
        return;
    }
    stockkit::StockBrowse::ShowStock(cdsData);
}

// ---- the seven lists

namespace {

const ValueTerm SafetyTerms[] = {{"PartCode", Match::Prefix},
                                 {"PartDesc", Match::Contains},
                                 {"MCCode", Match::Equal},
                                 {"MCName", Match::Equal}};
const ValueTerm WHCautionTerms[] = {{"PartCode", Match::Prefix}, {"PartDesc", Match::Contains}, {"EANCode", Match::Prefix},
                                    {"SWWData", Match::Prefix},  {"SearchKey", Match::Prefix},  {"WHCode", Match::Equal},
                                    {"WHName", Match::Equal},    {"MCCode", Match::Equal},      {"MCName", Match::Equal}};
// Has no warehouse terms, unlike the warehouse warning list, because the rows of this list carry
// no warehouse columns.
const ValueTerm FTCautionTerms[] = {{"PartCode", Match::Prefix}, {"PartDesc", Match::Contains}, {"EANCode", Match::Prefix},
                                    {"SWWData", Match::Prefix},  {"SearchKey", Match::Prefix},  {"MCCode", Match::Equal},
                                    {"MCName", Match::Equal}};
const ValueTerm WHMoveTerms[] = {{"PartCode", Match::Prefix}, {"PartDesc", Match::Contains}, {"WHCode", Match::Equal},
                                 {"WHName", Match::Equal},    {"ToWHCode", Match::Equal},    {"ToWHName", Match::Equal},
                                 {"MCCode", Match::Equal},    {"MCName", Match::Equal}};
const ValueTerm FTMoveTerms[] = {{"PartCode", Match::Prefix},
                                 {"PartDesc", Match::Contains},
                                 {"MCCode", Match::Equal},
                                 {"MCName", Match::Equal}};
const ValueTerm CountTerms[] = {{"PartCode", Match::Prefix}, {"PartDesc", Match::Contains}, {"WHCode", Match::Equal},
                                {"WHName", Match::Equal},    {"MCCode", Match::Equal},      {"MCName", Match::Equal}};
// The slow-moving list searches what the warehouse warning list does.
const auto& DullDaysTerms = WHCautionTerms;

// Shows the site as a column, since the fixed condition of this list does not limit it to one.
const ColumnSpec SafetyColumns[] = {
    {"PartCode", "存货代码", 90},      {"PartDesc", "存货名称", 140},   {"FTCode", "场所", 50},
    {"WHCode", "仓库", 50},            {"WHName", "仓库名称", 90},      {"UMCode", "单位", 40},
    {"CurrQty", "现存量", 80},         {"SafeQty", "安全库存", 80},     {"MaxQty", "最高库存", 80},
    {"MaxDifference", "超储量", 80},   {"MinQty", "最低库存", 80},      {"MinDifference", "短缺量", 80},
    {"PackUM", "包装单位", 50},        {"CurrPack", "包装数量", 80},    {"Allocated", "已分配量", 80},
    {"InOrder", "已订购量", 80},       {"Usable", "可用量", 80},        {"PlanQty", "计划量", 80},
    {"CntDate", "最近盘点", 80},       {"InDate", "最近入库", 80},      {"OutDate", "最近出库", 80},
    {"MCCode", "类别代码", 70, false}, {"MCName", "类别名称", 90, false},
};
const ColumnSpec WHCautionColumns[] = {
    {"FTCode", "场所", 50},          {"WHCode", "仓库", 50},           {"WHName", "仓库名称", 90},
    {"PartCode", "存货代码", 90},    {"PartDesc", "存货名称", 140},    {"EANCode", "条形码", 90},
    {"UMCode", "单位", 40},          {"InvCurr", "现存量", 80},        {"MaxQty", "最高库存", 80},
    {"OverQty", "超储量", 80},       {"MinQty", "最低库存", 80},       {"WantQty", "短缺量", 80},
    {"SafeQty", "安全库存", 80},     {"MCCode", "类别代码", 70},       {"MCName", "类别名称", 90},
};
// One row stands for an item in a site, so there are no warehouse columns; the order and the
// search terms of the kind agree with that.
const ColumnSpec FTCautionColumns[] = {
    {"FTCode", "场所", 50},          {"FTName", "场所名称", 90},       {"PartCode", "存货代码", 90},
    {"PartDesc", "存货名称", 140},   {"EANCode", "条形码", 90},        {"UMCode", "单位", 40},
    {"InvCurr", "现存量", 80},       {"MaxQty", "最高库存", 80},       {"OverQty", "超储量", 80},
    {"MinQty", "最低库存", 80},      {"WantQty", "短缺量", 80},        {"SafeQty", "安全库存", 80},
    {"MCCode", "类别代码", 70},      {"MCName", "类别名称", 90},
};
// Leaves the site out, as the condition admits just the one named in the site panel.
const ColumnSpec CountColumns[] = {
    {"DocDate", "日期", 80},         {"DocNum", "单据编号", 90},       {"WHCode", "仓库", 50},
    {"WHName", "仓库名称", 90},      {"PartCode", "存货代码", 90},     {"PartDesc", "存货名称", 140},
    {"UMName", "单位", 40},          {"AccQty", "账面数量", 80},       {"ActualQty", "实盘数量", 80},
    {"Qty", "盈亏数量", 80},         {"Price", "单价", 80},            {"ItTotal", "盈亏金额", 90},
    {"Maker", "制单", 60},           {"Ratifier", "审核", 60},         {"MCCode", "类别代码", 70, false},
    {"MCName", "类别名称", 90, false},
};
// Shows both sites, since the chosen one may be the sender or the receiver. DocEntry, which the
// double click needs, is read from the data set and need not be a column here.
const ColumnSpec FTMoveColumns[] = {
    {"DocDate", "日期", 80},         {"DocNum", "单据编号", 90},       {"FTCode", "转出场所", 60},
    {"WHCode", "转出仓库", 60},      {"WHName", "转出仓库名称", 90},   {"ToFTCode", "转入场所", 60},
    {"ToWHCode", "转入仓库", 60},    {"ToWHName", "转入仓库名称", 90}, {"PartCode", "存货代码", 90},
    {"PartDesc", "存货名称", 140},   {"UMName", "单位", 40},           {"Qty", "数量", 80},
    {"Price", "单价", 80},           {"ItTotal", "金额", 90},          {"Maker", "制单", 60},
    {"Ratifier", "审核", 60},        {"MCCode", "类别代码", 70, false}, {"MCName", "类别名称", 90, false},
};
// Both ends lie in the same site, so only the two warehouses are shown.
const ColumnSpec WHMoveColumns[] = {
    {"DocDate", "日期", 80},         {"DocNum", "单据编号", 90},       {"WHCode", "转出仓库", 60},
    {"WHName", "转出仓库名称", 90},  {"ToWHCode", "转入仓库", 60},     {"ToWHName", "转入仓库名称", 90},
    {"PartCode", "存货代码", 90},    {"PartDesc", "存货名称", 140},    {"UMName", "单位", 40},
    {"Qty", "数量", 80},             {"Price", "单价", 80},            {"ItTotal", "金额", 90},
    {"Maker", "制单", 60},           {"Ratifier", "审核", 60},         {"MCCode", "类别代码", 70, false},
    {"MCName", "类别名称", 90, false},
};
const ColumnSpec DullDaysColumns[] = {
    {"WHCode", "仓库", 50},          {"WHName", "仓库名称", 90},       {"PartCode", "存货代码", 90},
    {"PartDesc", "存货名称", 140},   {"EANCode", "条形码", 90},        {"UMCode", "单位", 40},
    {"InvCurr", "现存量", 80},       {"LastDate", "最后变动", 125},     {"DullDays", "呆滞天数", 70},
    {"MCCode", "类别代码", 70},      {"MCName", "类别名称", 90},
};

using stockkit::TreeKind;

} // namespace

// The null site caption means no site panel, and the true after the titles puts the item caption
// before the form title. The two flags before the terms are allRows and opensDocument.
const RecordListKind SafetyStockKind{
    "InvSafetyStockBForm", "存货超储短缺表查询", "超储短缺表", true, SafetyStockObjType, "QX_InvSafetyStock", nullptr,
    TreeKind::Level, ListCondition::Safety, "ORDER BY PartCode, FTCode, WHCode", false, false, SafetyTerms,
    SafetyColumns};
const RecordListKind FTCautionStockKind{
    "InvFTCautionStockBForm", "场所超储/短缺警示表", "场所超储/短缺货品", false, 3552, "QX_InvFTCautionStock", "所属场所:",
    TreeKind::Class, ListCondition::Caution, "ORDER BY FTCode, PartCode", false, false, FTCautionTerms,
    FTCautionColumns};
const RecordListKind WHCautionStockKind{
    "InvWHCautionStockBForm", "仓库超储/短缺货品表", "仓库超储/短缺货品", false, 3553, "QX_InvWHCautionStock", "所属场所:",
    TreeKind::Class, ListCondition::Caution, "ORDER BY FTCode, PartCode, WHCode", false, false, WHCautionTerms,
    WHCautionColumns};
const RecordListKind StockCheckKind{
    "InvStockCheckBForm", "货品盘点盈亏表", "货品盘点盈亏", false, 3561, "QX_InvStockCheckList", "仓库场所:",
    TreeKind::Class, ListCondition::Count, "ORDER BY FTCode, PartCode, DocDate, DocNum", false, false, CountTerms,
    CountColumns};
// Reads the same provider as WHMoveKind; the fixed condition alone separates the two lists. The
// true before the terms makes a double click open the document and turns automatic refresh off.
const RecordListKind FTMoveKind{
    "InvFTMoveBForm", "场所货品转储表", "场所货品转储", false, 3562, "QX_InvMovementList", "转储场所:",
    TreeKind::Class, ListCondition::FTMove, "ORDER BY FTCode, PartCode, DocDate, DocNum", false, true, FTMoveTerms,
    FTMoveColumns};
const RecordListKind WHMoveKind{
    "InvWHMoveBForm", "仓库货品转储表", "仓库货品转储", false, 3563, "QX_InvMovementList", "转储场所:",
    TreeKind::Class, ListCondition::WHMove, "ORDER BY FTCode, PartCode, WHCode, DocDate, DocNum", false, true,
    WHMoveTerms, WHMoveColumns};
// Sorts the longest idle stock first within a site. The first flag lifts the row limit, so the
// list is not cut off after the usual number of rows.
const RecordListKind DullDaysKind{
    "InvDullDaysBForm", "库存呆滞料查询", "库存呆滞料", false, 3575, "QX_InvDullDays", "场所:", TreeKind::Level,
    ListCondition::DullDays, "ORDER BY FTCode, DullDays Desc, PartCode, WHCode", true, false, DullDaysTerms,
    DullDaysColumns};

} // namespace stockarchive

// Each class only binds its constant to the shared form; a new list needs a kind and a class like
// these, plus a case in FixedCondition if its condition is new.
TInvSafetyStockBForm::TInvSafetyStockBForm() : TInvRecordListForm(stockarchive::SafetyStockKind) {}
TInvFTCautionStockBForm::TInvFTCautionStockBForm() : TInvRecordListForm(stockarchive::FTCautionStockKind) {}
TInvWHCautionStockBForm::TInvWHCautionStockBForm() : TInvRecordListForm(stockarchive::WHCautionStockKind) {}
TInvStockCheckBForm::TInvStockCheckBForm() : TInvRecordListForm(stockarchive::StockCheckKind) {}
TInvFTMoveBForm::TInvFTMoveBForm() : TInvRecordListForm(stockarchive::FTMoveKind) {}
TInvWHMoveBForm::TInvWHMoveBForm() : TInvRecordListForm(stockarchive::WHMoveKind) {}
TInvDullDaysBForm::TInvDullDaysBForm() : TInvRecordListForm(stockarchive::DullDaysKind) {}
