/*
 * Shows the stock ledger of one item in a date range, for a site and one or all of its warehouses.
 * The one record of cdsWhere holds the site and warehouse, which the two boxes edit and LoadData
 * reads; m_partID holds the item that SelectPart takes from the picker. LoadData runs a batch,
 * then reads the opening balance and the movements, and AfterLoadData works on what it left in
 * cdsInitBalance and m_begin. PrepareModule has to come first, since LoadData returns at once
 * without DateFrame. Refreshing keeps the box handlers from loading while code sets the boxes.
 */
#include "modules/stockarchive/InvStockAccountBForm.h"

#include "client/IQXShell.h"
#include "controls/forms/QXFrame.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "framework/common/pickers/SelPartForm.h"
#include "ledger/BookBatch.h"
#include "modules/stockarchive/InvBaseIfFrame.h"
#include "modules/stockarchive/InvCollectBatch.h"
#include "modules/stockarchive/InvStockAccountBatch.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// Stands in for a warehouse code and means no single warehouse: it is the first value in cdsWhere,
// the key of the row OpenWarehouses adds, and what LoadData uses for an empty code.
const QString AllWarehouses = QStringLiteral("-ALL-");

// The fields DocEntry and JrnlID, which decide whether a row's document and voucher can be opened,
// are read from the data set although no column here shows them.
const platform::ui::ColumnSpec Columns[] = {
    {"IDNo", "IDNo", 60, false},
    {"PartCode", "存货编码", 90},
    {"ItDesc", "存货描述", 140},
    {"UMName", "计量单位", 60},
    {"HappenTime", "发生日期", 80},
    {"DocDate", "日期", 80, false},
    {"SourceName", "业务单位 / 部门", 140},
    {"ObjName", "凭证类别", 100},
    {"DocNum", "凭证编号", 90},
    {"WHCode", "仓库编码", 60, false},
    {"WHName", "发生仓库", 90},
    {"ObjType", "ObjType", 50, false},
    {"InPackQty", "收入包装数量", 80},
    {"InQty", "收入数量", 80},
    {"InPrice", "收入单价", 80},
    {"InTotal", "收入金额", 90},
    {"OutPackQty", "发出包装数量", 80},
    {"OutQty", "发出数量", 80},
    {"OutPrice", "发出单价", 80},
    {"OutTotal", "发出金额", 90},
    {"BalancePackQty", "结存包装数量", 80},
    {"BalanceQty", "结存数量", 80},
    {"BalancePrice", "结存单价", 80},
    {"BalanceTotal", "结存金额", 90},
};

// Gives 0 for a closed or empty data set, an absent field and a NULL alike, so callers need only
// compare the result with 0.
int IntOf(const ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(QLatin1String(field)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Reads the current row; a closed or empty data set or an absent field gives an empty text instead
// of an error.
QString TextOf(const ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(QLatin1String(field)) : nullptr;
    return f ? f->AsString() : QString();
}

// A null name leaves the label without an object name, and a width of 0 leaves it without a
// minimum width.
QLabel* Label(QWidget* parent, QBoxLayout* line, const char* name, const QString& text, int width = 0)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    if (width > 0)
        l->setMinimumWidth(width);
    line->addWidget(l);
    return l;
}

QToolButton* SmallButton(QWidget* parent, QBoxLayout* line, const char* name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    line->addWidget(b);
    return b;
}

} // namespace

TInvStockAccountBForm::TInvStockAccountBForm()
{
    setObjectName(QStringLiteral("InvStockAccountBForm"));
    setWindowTitle(QStringLiteral("库存台帐"));
    SetObjType(stockarchive::StockAccountObjType);
    TopCount = 0;
    AutoRefresh = false;
    // Stays true until the end of PrepareModule, so that values set in the boxes up to then start
    // no load.
    Refreshing = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    btnShow = AddBrowseToolbar(layout, QStringLiteral("联查业务单据"), [this] { OpenDocumentOf(cdsData); });
    // The button's parent is the toolbar, and its layout is fetched so that the next two buttons
    // join the same row.
    auto* tools = qobject_cast<QBoxLayout*>(btnShow->parentWidget()->layout());
    sbForWHList = ListFormBars::AddCommandButton(this, btnShow->parentWidget(), tools, QStringLiteral("仓库存量"),
                                                 QStringLiteral("sbForWHList"), QStringLiteral("仓库存量"), [this] {
                                                     // Asks for the site in the condition and the chosen
                                                     // item, not for values of the focused row; with no
                                                     // rows shown the button does nothing.
                                                     if (cdsData->Active() && !cdsData->IsEmpty())
                                                         QXDllExport::ShowPartInfo(WhereField("FTCode"), m_partID);
                                                 });
    sbShowADoc = ListFormBars::AddCommandButton(this, btnShow->parentWidget(), tools, QStringLiteral("查阅凭证"),
                                                QStringLiteral("sbShowADoc"), QStringLiteral("联查记账凭证"),
                                                [this] { OpenVoucherOf(cdsData); });

    // The condition record: site, warehouse ("-ALL-"), and what the screen
    // shows at each refresh.
    cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));
    for (const char* f : {"FTCode", "FTName", "WHCode", "WHName", "PartCode"})
        cdsWhere->AddField(QLatin1String(f), platform::FieldType::String, 64);
    cdsWhere->AddField(QStringLiteral("BeginDate"), platform::FieldType::Date);
    cdsWhere->AddField(QStringLiteral("EndDate"), platform::FieldType::Date);
    cdsWhere->AddField(QStringLiteral("PartDesc"), platform::FieldType::String, 128);
    cdsWhere->CreateDataSet();
    // A local set without a provider. It gets this one record here, and later code edits the
    // record in place, so WhereField can read it from now on.
    cdsWhere->Append();
    cdsWhere->FieldByName(QStringLiteral("WHCode")).SetAsString(AllWarehouses);
    cdsWhere->FieldByName(QStringLiteral("FTCode")).SetAsString(QXDllExport::SysValues.FTCode);
    cdsWhere->Post();

    cdsFT = CreateClientDataSet(QStringLiteral("cdsFT"));
    cdsFT->SetRemoteServer(QXDllExport::ShellConnection);
    cdsFT->SetProviderName(QStringLiteral("QX_BMListPlant"));
    cdsWH = CreateClientDataSet(QStringLiteral("cdsWH"));
    cdsWH->SetRemoteServer(QXDllExport::ShellConnection);
    cdsWH->SetProviderName(QStringLiteral("QX_BMListWH"));
    // Gets no provider here because it is shared: SelectPart sets one for its own read, and
    // LoadData lends the set to FindStockBase. Each use must set up what it needs and not count on
    // what the last one left.
    cdsPublic = CreateClientDataSet(QStringLiteral("cdsPublic"));
    cdsPublic->SetRemoteServer(QXDllExport::ShellConnection);
    cdsInitBalance = CreateClientDataSet(QStringLiteral("cdsInitBalance"));
    cdsInitBalance->SetRemoteServer(QXDllExport::ShellConnection);
    cdsInitBalance->SetProviderName(QStringLiteral("QX_INVStockAccountInit"));

    plNote = new QWidget(this);
    plNote->setObjectName(QStringLiteral("plNote"));
    auto* note = new QHBoxLayout(plNote);
    note->setContentsMargins(4, 2, 4, 2);
    Label(plNote, note, nullptr, QStringLiteral("存货编码:"));
    lbPartCode = Label(plNote, note, "lbPartCode", QStringLiteral("未选择"), 90);
    sbPart = SmallButton(plNote, note, "sbPart", QStringLiteral("…"), QStringLiteral("选择存货"));
    note->addSpacing(12);
    Label(plNote, note, nullptr, QStringLiteral("规格型号:"));
    lbGGZ = Label(plNote, note, "lbGGZ", QString(), 90);
    btnPrior = SmallButton(plNote, note, "btnPrior", QStringLiteral("◀"), QStringLiteral("显示上一存货"));
    btnNext = SmallButton(plNote, note, "btnNext", QStringLiteral("▶"), QStringLiteral("显示下一存货"));
    note->addStretch(1);
    // Makes a captioned panel with a lookup box that shows one field of the list and writes the
    // key to a field of cdsWhere. As the box is bound with auto post, the choice may already be in
    // cdsWhere when the change handler runs, which is why the handlers compare before they write.
    const auto lookup = [this, note](const char* panel, const QString& caption, const char* name, ClientDataSet* list,
                                     const char* key, const char* shown, const char* field) {
        auto* p = new QWidget(plNote);
        p->setObjectName(QLatin1String(panel));
        auto* line = new QHBoxLayout(p);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new QLabel(caption, p));
        auto* box = new platform::ui::LookupComboBox(p);
        box->setObjectName(QLatin1String(name));
        box->SetListDataSet(list);
        box->SetKeyFieldNames(QLatin1String(key));
        box->SetListFieldNames(QLatin1String(shown));
        box->SetShowListHeader(false);
        box->SetDataBinding(cdsWhere, QLatin1String(field));
        box->SetAutoPost(true);
        box->setFixedWidth(130);
        line->addWidget(box);
        note->addWidget(p);
        return box;
    };
    edFT = lookup("plFTLabel", QStringLiteral("场所:"), "edFT", cdsFT, "FTCode", "FTName", "FTCode");
    edWH = lookup("plWHLabel", QStringLiteral("仓库:"), "edWH", cdsWH, "WHCode", "WHName", "WHCode");
    layout->addWidget(plNote);

    plNote2 = new QWidget(this);
    plNote2->setObjectName(QStringLiteral("plNote2"));
    auto* note2 = new QHBoxLayout(plNote2);
    note2->setContentsMargins(4, 2, 4, 2);
    Label(plNote2, note2, nullptr, QStringLiteral("存货描述:"));
    lbPartDesc = Label(plNote2, note2, "lbPartDesc", QString(), 160);
    note2->addSpacing(12);
    Label(plNote2, note2, nullptr, QStringLiteral("核算方法:"));
    lbHSFFZ = Label(plNote2, note2, "lbHSFFZ", QString(), 80);
    note2->addStretch(1);
    layout->addWidget(plNote2);

    const ListGrid list = AddListGrid(layout, QStringLiteral("QX_INVStockAccount"), Columns);
    cdsData = list.data;
    grdData = list.view;
    grdData->SetKeyFieldNames(QStringLiteral("IDNo"));
    // Right-aligns by field name: InPackQty, OutPrice and BalanceTotal match, WHCode does not. A
    // new amount column needs Qty, Price or Total in its field name to be aligned too.
    for (const platform::ui::ColumnSpec& c : Columns)
        if (QByteArray(c.field).contains("Qty") || QByteArray(c.field).contains("Price") || QByteArray(c.field).contains("Total"))
            grdData->ColumnByFieldName(QLatin1String(c.field))->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The opening, month and cumulative rows (no ObjType, 0 or -1) in olive,
    // unless focused.
    auto* olive = new platform::ui::GridStyle(this);
    olive->SetTextColor(QColor(0x80, 0x80, 0x00));
    grdData->OnGetContentStyle = [this, olive](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active() || row == grdData->FocusedRow())
            return nullptr;
        const platform::Field* f = cdsData->FindField(QStringLiteral("ObjType"));
        if (!f)
            return nullptr;
        // Reads the row being painted by its index, because the current record is usually another
        // one and painting must not move it.
        const Variant v = cdsData->ValueAt(row, f->Index());
        const QString t = v.IsNull() ? QString() : v.ToString().trimmed();
        return t.isEmpty() || t == u"0" || t == u"-1" ? olive : nullptr;
    };
    // Scrolling while a load is under way is ignored; only moves between loaded rows are passed
    // on.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!Loading())
            DataScrolled();
    };
    // Rows that carry no document number, such as one with a NULL DocEntry, ignore the double
    // click.
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] {
        if (IntOf(*cdsData, "DocEntry") != 0)
            ListFormBars::Run(this, [this] { OpenDocumentOf(cdsData); });
    });
    connect(sbPart, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { PickPart(); }); });
    connect(btnPrior, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { StepPart(false); }); });
    connect(btnNext, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { StepPart(true); }); });
    // The two boxes are connected only after lookup has bound them, so a value that the binding
    // puts in cannot reach the handlers.
    connect(edFT, &platform::ui::CustomEdit::EditValueChanged, this, [this] { ListFormBars::Run(this, [this] { SiteChanged(); }); });
    connect(edWH, &platform::ui::CustomEdit::EditValueChanged, this,
            [this] { ListFormBars::Run(this, [this] { WarehouseChanged(); }); });
}

TInvStockAccountBForm::~TInvStockAccountBForm()
{
    // The picker is created without a parent, so Qt does not delete it with this form. It is still
    // null if no one has needed it, which delete accepts.
    delete Picker;
}

void TInvStockAccountBForm::SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner)
{
    m_batches.Set(std::move(runner));
}

// Gives an empty text as long as there is no runner.
QString TInvStockAccountBForm::LastBatch() const
{
    return m_batches.Current() ? m_batches.Current()->LastText() : QString();
}

// The name must be one of the fields added to cdsWhere in the constructor.
QString TInvStockAccountBForm::WhereField(const char* field) const
{
    return cdsWhere->FieldByName(QLatin1String(field)).AsString();
}

// Fills the warehouse list with the warehouses of one site and adds a row for "-ALL-" that the box
// can show and choose. It has to run again whenever the site changes, and before the warehouse box
// is given a value.
void TInvStockAccountBForm::OpenWarehouses(const QString& site)
{
    cdsWH->Close();
    cdsWH->SetCommandText(QStringLiteral("WHERE FTCode = %1").arg(BookBatch::SqlLiteral(site)));
    cdsWH->Open();
    // Switched off before the insert, so that the added row is not kept as a change to the
    // server's data.
    cdsWH->SetLogChanges(false);
    cdsWH->Insert();
    // Fields are looked up one by one and an absent one is skipped, so the row can be added
    // whichever of them the provider delivers. It carries the site like the rows that were read.
    for (const auto& [field, value] : {std::pair{"WHCode", AllWarehouses}, std::pair{"WHName", QStringLiteral("全部")},
                                       std::pair{"FTCode", site}})
        if (platform::Field* f = cdsWH->FindField(QLatin1String(field)))
            f->SetAsString(value);
    // An id of -1 keeps the added row apart from the real warehouses.
    if (platform::Field* id = cdsWH->FindField(QStringLiteral("WHID")))
        id->SetValue(Variant(-1));
    cdsWH->Post();
}

void TInvStockAccountBForm::PrepareModule(bool& canShow)
{
    TQueryBrowseForm::PrepareModule(canShow);
    // Set again after the base call, so that the constructor's values hold whatever the base class
    // has put there.
    TopCount = 0;
    AutoRefresh = false;
    EnsurePicker();
    SetFormKind(3);
    SetTitle(QStringLiteral("库存台帐"));
    SetSubTitle(QStringLiteral("查询"));
    // Made only once: a second preparation keeps the frame and the date range chosen in it.
    if (!DateFrame) {
        DateFrame = new TDateifFrame(plNote2);
        DateFrame->setObjectName(QStringLiteral("DateifFrame"));
        DateFrame->SetStyle(GetWriteStyle(), false);
        DateFrame->Init(QStringLiteral("AC"));
        // The preset is selected before OnRefresh is assigned, so choosing it cannot start a load.
        DateFrame->SelectPreset(QStringLiteral("M"));
        DateFrame->OnRefresh = [this](bool reload) { ListFormBars::Run(this, [this, reload] { LoadData(reload); }); };
        plNote2->layout()->addWidget(DateFrame);
    }
    if (!cdsFT->Active())
        cdsFT->Open();
    // A session site that is not in the list: the list's first.
    const QString site = WhereField("FTCode");
    // If the site list is empty there is nothing to fall back on, and the condition stays as it
    // is.
    if (!cdsFT->IsEmpty() && (site.isEmpty() || !cdsFT->Locate(QStringLiteral("FTCode"), Variant(site)))) {
        cdsFT->First();
        cdsWhere->Edit();
        cdsWhere->FieldByName(QStringLiteral("FTCode")).SetAsString(cdsFT->FieldByName(QStringLiteral("FTCode")).AsString());
        cdsWhere->Post();
    }
    // The list is opened before the boxes get their values, so that the row for "-ALL-" is there
    // to be shown. Refreshing is still true, so SiteChanged and WarehouseChanged do not load in
    // response.
    OpenWarehouses(WhereField("FTCode"));
    edFT->SetEditValue(Variant(WhereField("FTCode")));
    edWH->SetEditValue(Variant(WhereField("WHCode")));
    ShowNoDataHint(QStringLiteral("请指定") + stockarchive::TInvBaseIfFrame::ItemCaption() +
                   QStringLiteral("查询条件后，单击刷新数据按钮！"));
    // From here on a change in either box loads the list.
    Refreshing = false;
}

void TInvStockAccountBForm::ShowModule(bool& canShow)
{
    // Cleared before the base call, so that the base class finds it off when the form is shown.
    AutoRefresh = false;
    TQueryBrowseForm::ShowModule(canShow);
}

// Creates the picker and loads its item list at first use, then keeps both. The list is needed
// even if the dialog is never opened, because StepPart walks through it.
void TInvStockAccountBForm::EnsurePicker()
{
    if (Picker)
        return;
    Picker = TQXCustomForm::Create<TSelPartForm>(nullptr);
    Picker->LoadData(true);
}

// Goes through the guards, the rights, the base period, the batch, the opening balance and the
// rows in that order. Two scope objects put the form's state back on each way out after the date
// checks, an exception included.
void TInvStockAccountBForm::LoadData(bool reload)
{
    if (!DateFrame)
        return;
    const QDate begin = DateFrame->BeginDate();
    const QDate end = DateFrame->EndDate();
    // Returns before the scope objects exist, so the rows, the buttons and Refreshing stay as they
    // were.
    if (!begin.isValid() || !end.isValid())
        return;
    QXDllExport::WaitScope wait;
    Timer().Stop();
    // Declared ahead of the rights check, so that the early return and an error from the base
    // period or the batch also bring the buttons in line with the rows and clear Refreshing.
    // Without it a failed load started by SiteChanged would leave Refreshing true, and
    // WarehouseChanged would then ignore changes.
    struct Restart {
        TInvStockAccountBForm& f;
        ~Restart()
        {
            f.sbForWHList->setEnabled(f.cdsData->Active() && !f.cdsData->IsEmpty());
            f.UpdateState();
            f.Refreshing = false;
        }
    } restart{*this};
    // Without a right the rows are closed rather than kept, and neither the batch nor the opening
    // balance is touched.
    if (AccessLevel() <= 0) {
        cdsData->Close();
        return;
    }
    stockarchive::StockAccountSpec spec;
    spec.partID = m_partID;
    spec.ftCode = WhereField("FTCode");
    spec.whCode = WhereField("WHCode");
    if (spec.whCode.isEmpty())
        spec.whCode = AllWarehouses;
    spec.begin = begin;
    spec.end = end;
    // A begin date before the business modules' start: the list keeps its rows.
    const stockarchive::StockBase base =
        stockarchive::FindStockBase(*cdsPublic, begin, QStringLiteral("输入开始日期必须大于业务模块启用日期！"));
    spec.basePeriod = base.period;
    spec.baseDate = base.date;
    // Kept for AfterLoadData. It is set only once the base period is found, so a refused date
    // leaves the value that belongs to the rows still shown.
    m_begin = begin;
    ++m_refreshes;
    grdData->BeginUpdate();
    cdsData->DisableControls();
    // Declared after Restart and so destroyed before it: the data set and the grid are switched on
    // again before Restart updates the buttons, also when the batch fails.
    struct End {
        TInvStockAccountBForm& f;
        ~End()
        {
            f.cdsData->EnableControls();
            f.grdData->EndUpdate();
        }
    } end_{*this};
    // The batch and the row condition are built from the same spec, so they cover the same item,
    // site, warehouse and dates. The reads are handed over as a callback because they depend on
    // the batch's result.
    m_batches.RunThenRead(stockarchive::StockAccountBatch(spec), *cdsData, [&] {
        // Closed and opened again so that the balance of the previous load is dropped. This must
        // come before the base class's LoadData, since AfterLoadData reads the balance.
        cdsInitBalance->Close();
        cdsInitBalance->Open();
        cdsWhere->Edit();
        // The names are taken from the boxes' shown text, whereas the codes in the record are
        // already current through the binding and the handlers.
        cdsWhere->FieldByName(QStringLiteral("FTName")).SetAsString(edFT->EditText());
        cdsWhere->FieldByName(QStringLiteral("WHName")).SetAsString(edWH->EditText());
        cdsWhere->FieldByName(QStringLiteral("PartCode")).SetAsString(lbPartCode->text());
        cdsWhere->FieldByName(QStringLiteral("PartDesc")).SetAsString(lbPartDesc->text());
        cdsWhere->FieldByName(QStringLiteral("BeginDate")).SetValue(Variant(platform::DateTime::FromDate(begin)));
        cdsWhere->FieldByName(QStringLiteral("EndDate")).SetValue(Variant(platform::DateTime::FromDate(end)));
        cdsWhere->Post();
        // The rows are the item's movements in the range, in posting order.
        WhereText.clear();
        FixedWhereText = stockarchive::StockAccountRange(spec);
        // Together with the cleared WhereText this drops a filter or sort order left by the user,
        // so the fixed range and the default order alone decide the rows. An account read with
        // rows missing or in another order would not follow on from its opening balance.
        SortText.clear();
        DefaultOrder = stockarchive::StockAccountOrder;
        TQueryBrowseForm::LoadData(reload);
    });
    SetLoadingState(false);
}

// Hands the loaded rows, the opening balance and the begin date to WalkStockAccount. If the rows
// did not open there is nothing to walk.
void TInvStockAccountBForm::AfterLoadData()
{
    TQueryBrowseForm::AfterLoadData();
    if (!cdsData->Active())
        return;
    stockarchive::StockAccountOpening opening;
    // With no balance row the opening is passed on as built, without being marked present; the
    // walk can thus tell a missing balance from one of 0.
    if (cdsInitBalance->Active() && !cdsInitBalance->IsEmpty()) {
        cdsInitBalance->First();
        opening.present = true;
        // The amounts are taken as Decimal rather than double, so that no binary rounding gets
        // into the balance.
        opening.packQty = platform::Decimal::FromVariant(cdsInitBalance->FieldByName(QStringLiteral("InitPackQty")).Value());
        opening.qty = platform::Decimal::FromVariant(cdsInitBalance->FieldByName(QStringLiteral("InitQty")).Value());
        opening.total = platform::Decimal::FromVariant(cdsInitBalance->FieldByName(QStringLiteral("InitTotal")).Value());
    }
    // The controls are off during the walk, so that the grid does not follow each record the walk
    // visits.
    cdsData->DisableControls();
    stockarchive::WalkStockAccount(*cdsData, opening, m_begin);
    cdsData->EnableControls();
}

void TInvStockAccountBForm::UpdateState()
{
    TQueryBrowseForm::UpdateState();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    // A row without a document gives 0 through IntOf and turns the button off; the voucher button
    // works the same way with JrnlID.
    btnShow->setEnabled(rows && IntOf(*cdsData, "DocEntry") > 0);
    sbShowADoc->setEnabled(rows && IntOf(*cdsData, "JrnlID") > 0);
    UpdateMoveButtons(cdsData);
}

void TInvStockAccountBForm::UpdateShellActions()
{
    TQueryBrowseForm::UpdateShellActions();
    // While the form closes the shell's actions are left alone.
    if (Closing())
        return;
    // The shell pointer can be null, and then nothing is set. The two actions are set after the
    // base call so that this form has the last word: each load clears the filter and the sort
    // order, which leaves finding and sorting without effect here.
    if (IQXShell* shell = QXDllExport::ShellIntf)
        for (const char* action : {"sbFind", "sbSortBy"})
            shell->SetActionState(QLatin1String(action), false, true);
}

// Takes the picker's current row as the item and fills the labels, but loads nothing; PickPart and
// StepPart call LoadData afterwards. With a closed or empty list the former item stays.
void TInvStockAccountBForm::SelectPart()
{
    ClientDataSet& list = *Picker->cdsData;
    if (!list.Active() || list.IsEmpty())
        return;
    m_partID = IntOf(list, "PartID");
    lbPartCode->setText(TextOf(list, "PartCode"));
    lbPartDesc->setText(TextOf(list, "PartDesc"));
    lbGGZ->setText(TextOf(list, "Marque"));
    // The costing method from the item file (the picker's list does not carry it).
    cdsPublic->Close();
    // The shared set is closed before its provider and condition are changed, and closed again
    // once the one value is read.
    cdsPublic->SetProviderName(QStringLiteral("QX_BMListMateriel"));
    cdsPublic->SetCommandText(QStringLiteral("WHERE PartID = %1").arg(m_partID));
    cdsPublic->Open();
    // Trimmed because a code may come padded with blanks, which would make the comparisons below
    // fail. If the item is not found the text is empty.
    const QString method = TextOf(*cdsPublic, "CoCase").trimmed();
    cdsPublic->Close();
    if (method == u"V")
        lbHSFFZ->setText(QStringLiteral("加权平均法"));
    else if (method == u"F")
        lbHSFFZ->setText(QStringLiteral("先进先出法"));
    else if (method == u"A")
        lbHSFFZ->setText(QStringLiteral("移动平均法"));
}

void TInvStockAccountBForm::PickPart()
{
    EnsurePicker();
    // Cancelling leaves the item and its rows as they are, even if another row was focused in the
    // dialog.
    if (Picker->exec() != QDialog::Accepted)
        return;
    SelectPart();
    LoadData(true);
}

// Moves to the item before or after the present one in the picker's list and loads it. With 11, 12
// and 13 in the list and 12 chosen, forward gives 13; forward again meets Eof and returns, so 13
// stays and nothing is loaded.
void TInvStockAccountBForm::StepPart(bool next)
{
    EnsurePicker();
    ClientDataSet& list = *Picker->cdsData;
    if (!list.Active() || list.IsEmpty())
        return;
    // The item is located anew each time, because the picker's cursor may have moved since, for
    // instance in a cancelled dialog.
    if (m_partID > 0 && list.Locate(QStringLiteral("PartID"), Variant(m_partID))) {
        if (next)
            list.Next();
        else
            list.Prior();
        if (next ? list.Eof() : list.Bof())
            return;
    } else {
        // With no item chosen, or one that is not in the list, there is no place to go back from;
        // only a step forward works, and it starts at the first item.
        if (!next)
            return;
        list.First();
    }
    SelectPart();
    LoadData(true);
}

// Stores the new site, reads its warehouses and sets the warehouse back to "-ALL-", because the
// one chosen belongs to the former site.
void TInvStockAccountBForm::SiteChanged()
{
    const QString site = edFT->EditValue().ToString();
    // Remembers whether the change came from code. Refreshing is then set so that the warehouse
    // box, when it is reset below, does not start a load of its own and the list loads once, not
    // twice.
    const bool was = Refreshing;
    Refreshing = true;
    if (WhereField("FTCode") != site) {
        cdsWhere->Edit();
        cdsWhere->FieldByName(QStringLiteral("FTCode")).SetAsString(site);
        cdsWhere->Post();
    }
    OpenWarehouses(site);
    if (WhereField("WHCode") != AllWarehouses) {
        cdsWhere->Edit();
        cdsWhere->FieldByName(QStringLiteral("WHCode")).SetAsString(AllWarehouses);
        cdsWhere->Post();
        edWH->SetEditValue(Variant(AllWarehouses));
    }
    // The change came while the form was being prepared or loaded: the flag goes back to its
    // caller's value and no load follows.
    if (was) {
        Refreshing = was;
        return;
    }
    LoadData(true);
    // Needed although LoadData clears the flag itself, since it returns before doing so when a
    // date is not valid.
    Refreshing = false;
}

void TInvStockAccountBForm::WarehouseChanged()
{
    // Skips changes made by code, such as the reset in SiteChanged, which does its own load.
    if (Refreshing)
        return;
    const QString warehouse = edWH->EditValue().ToString();
    if (WhereField("WHCode") != warehouse) {
        cdsWhere->Edit();
        cdsWhere->FieldByName(QStringLiteral("WHCode")).SetAsString(warehouse);
        cdsWhere->Post();
    }
    LoadData(true);
}
