#include "modules/salesplus/SalGroupBForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/salesplus/SalBaseIfFrame.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QToolButton>

using platform::ClientDataSet;
using platform::ui::ColumnSpec;

namespace {

QString Quoted(const QString& text)
{
    return QString(text).replace(u'\'', QStringLiteral("''"));
}

// Columns every grouped sales query has: the keys and names of the group
// items (names shown, codes hidden), the document's fields.
const ColumnSpec GroupColumns[] = {
    {"CustCode", "客户代码", 80, false},   {"DocCustName", "客户名称", 150},     {"CustGroupName", "客户组", 80, false},
    {"OGCode", "事业部代码", 70, false},   {"OGName", "销售事业部", 90, false}, {"SOCode", "部门代码", 70, false},
    {"SOName", "销售部门", 90},            {"SpCode", "销售员代码", 70, false}, {"SpName", "销售员", 70},
    {"SACode", "销售区代码", 70, false},   {"SAName", "销售区", 80, false},     {"DCCode", "渠道代码", 70, false},
    {"DCName", "分销渠道", 80, false},     {"StateCode", "省份代码", 70, false}, {"StateName", "省份", 70, false},
    {"InduCode", "行业代码", 70, false},   {"InduDesc", "行业", 80, false},     {"ObjName", "单据类别", 80, false},
};

} // namespace

TSalGroupBForm::TSalGroupBForm(const Kind& kind) : m_kind(kind)
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(QString::fromUtf8(kind.title));
    SetObjType(kind.createType);
    for (const QString& a : kind.averaged)
        Spec.averaged.insert(a.toUpper());
    Spec.clearedFlags = kind.clearedFlags;
    // Without levels the total's label and the first columns are the item's
    // when the rows are lines (they carry PartCode), else the customer's.
    if (!kind.withStockItems)
        Spec.totalLabels = {QStringLiteral("DocCustName")};
    NameColumns = {{QStringLiteral("DocCustName"), QStringLiteral("CustCode")},
                   {QStringLiteral("CustGroupName"), QString()},
                   {QStringLiteral("OGName"), QStringLiteral("OGCode")},
                   {QStringLiteral("SOName"), QStringLiteral("SOCode")},
                   {QStringLiteral("SAName"), QStringLiteral("SACode")},
                   {QStringLiteral("DCName"), QStringLiteral("DCCode")},
                   {QStringLiteral("InduDesc"), QStringLiteral("InduCode")},
                   {QStringLiteral("SpName"), QStringLiteral("SpCode")},
                   {QStringLiteral("StateName"), QStringLiteral("StateCode")}};

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    btnShowRef = AddBrowseToolbar(layout, QStringLiteral("显示销售单据"), [this] { ShowDocument(); });
    btnShowRef->setObjectName(QStringLiteral("btnShowRef"));
    auto* tools = qobject_cast<QBoxLayout*>(btnShowRef->parentWidget()->layout());
    btnShow = ListFormBars::AddCommandButton(this, btnShowRef->parentWidget(), tools, QStringLiteral("查阅凭证"),
                                             QStringLiteral("btnShow"), QStringLiteral("显示记帐凭证"),
                                             [this] { ShowVoucher(); });
    tools->removeWidget(btnShow);
    tools->insertWidget(tools->indexOf(btnShowRef) + 1, btnShow);

    plNote = new QWidget(this);
    plNote->setObjectName(QStringLiteral("plNote"));
    auto* note = new QHBoxLayout(plNote);
    note->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(plNote);

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("cxgData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    cdsData->SetProviderName(QLatin1String(kind.sources[2].provider));
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("RowID"));
    grdData->SetDataRowHeight(18);
    grdData->SetEditing(false);
    grdData->SetRowSelect(true);
    std::vector<ColumnSpec> columns{{"RowID", "RowID", 60, false}, {"DataType", "DataType", 40, false},
                                    {"DocNum", "凭证编号", 100},    {"DocDate", "凭证日期", 80}};
    columns.insert(columns.end(), std::begin(GroupColumns), std::end(GroupColumns));
    platform::ui::AddColumns(*grdData, QStringLiteral("grdData"), columns);
    // The form's own columns after them.
    std::vector<ColumnSpec> own;
    if (kind.withStockItems)
        own = {{"PartCode", "存货编码", 90},     {"PartDesc", "存货描述", 150},  {"WHName", "仓库", 80, false},
               {"MCName", "存货分类", 90, false}, {"Qty", "数量", 80},          {"Price", "单价", 80},
               {"PriceFC", "单价", 80, false},    {"ItTotal", "总价值", 100},    {"ItTotalFC", "总价值", 100},
               {"TaxTotal", "税额", 80, false},   {"TaxTotalFC", "税额", 80, false}};
    else
        own = {{"NetTotal", "净价", 100},          {"NetTotalFC", "净价", 100, false},
               {"TaxSum", "税额", 80},             {"TaxSumFC", "税额", 80, false},
               {"DocTotal", "总价值", 100},        {"DocTotalFC", "总价值", 100},
               {"DlvStatus", "发货", 60, false}};
    own.push_back({"StatusDesc", "状态", 70});
    own.push_back({"Remark", "备注", 160});
    own.push_back({"FormatStr", "FormatStr", 60, false});
    platform::ui::AddColumns(*grdData, QStringLiteral("grdData"), own);
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);
    AddGroupSwitches(layout, QStringLiteral("包含未审核单据"), [this] { LoadData(true); });
    AttachGroupRows(grdData, cdsData);
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!Loading())
            DataScrolled();
    };
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnShowRef->isEnabled())
            ShowDocument();
    });
}

TSalGroupBForm::~TSalGroupBForm()
{
    // The name columns go back to the user's choices before the framework
    // saves the layout.
    RestoreNameColumns(false);
}

const TSalGroupBForm::Source* TSalGroupBForm::SourceOf(const QString& code) const
{
    for (const Source& s : m_kind.sources)
        if (code == QLatin1String(s.code))
            return &s;
    return nullptr;
}

void TSalGroupBForm::PrepareModule(bool& canShow)
{
    TGroupedQueryForm::PrepareModule(canShow);
    SetFormKind(3);
    SetTitle(QString::fromUtf8(m_kind.title));
    SetSubTitle(QStringLiteral("查询"));
    TopCount = 0;
    DefaultOrder = QLatin1String(m_kind.defaultOrder);
    if (!Frame) {
        auto* note = qobject_cast<QBoxLayout*>(plNote->layout());
        Frame = new TSalBaseIfFrame(plNote);
        Frame->Initializing = true;
        Frame->SetStyle(GetWriteStyle());
        Frame->OnConditionChanged = [this](bool reload) { LoadData(reload); };
        Frame->WithStockItems = m_kind.withStockItems;
        Frame->InitConditions();
        note->addWidget(Frame);
        note->addStretch(1);
        DateFrame = new TDateifFrame(plNote);
        DateFrame->setObjectName(QStringLiteral("DateifFrame"));
        DateFrame->SetStyle(GetWriteStyle(), false);
        DateFrame->Init(QStringLiteral("AC"));
        DateFrame->SelectPreset(QStringLiteral("M"));
        DateFrame->OnRefresh = [this](bool reload) { LoadData(reload); };
        note->addWidget(DateFrame);
        Frame->show();
        DateFrame->show();
        Frame->Initializing = false;
    }
    m_prepared = true;
    WhereText = QStringLiteral("-1=1");
    m_lastSource = Frame->Source();
    if (!cdsData->Active()) {
        grdData->BeginUpdate();
        LoadData(true);
        grdData->EndUpdate();
    }
    WhereText.clear();
    ShowNoDataHint(QString::fromUtf8(NoDataHint));
}

void TSalGroupBForm::ShowModule(bool& canShow)
{
    AutoRefresh = !cdsData->Active();
    TGroupedQueryForm::ShowModule(canShow);
}

void TSalGroupBForm::LoadData(bool reload)
{
    if (!m_prepared || !Frame || !DateFrame)
        return;
    const QString source = Frame->Source();
    const QString currency = Frame->Currency();
    const QDate begin = DateFrame->BeginDate();
    const QDate end = DateFrame->EndDate();
    const Source* s = SourceOf(source);
    if (!s || currency.isEmpty() || Frame->TypeText().isEmpty() || !begin.isValid() || !end.isValid())
        return;
    if (cdsData->Active())
        SaveLayout(QStringLiteral("0"));
    SetObjType(s->objType);
    ListProviderName = QLatin1String(s->provider);
    cdsData->SetProviderName(ListProviderName);
    QString fixed = QStringLiteral("DocDate >= '") + begin.toString(Qt::ISODate) + QStringLiteral("' AND DocDate <= '") +
                    end.toString(Qt::ISODate) + u'\'';
    if (!ckDocState->isChecked())
        fixed += QStringLiteral(" AND (DocStatus = 'AC' OR DocStatus = 'CL')");
    if (currency != u"ALLCUR") {
        fixed += QStringLiteral(" AND DocCur = '") + Quoted(currency) + u'\'';
        m_amountFormat = Frame->CurrencyFormat(currency);
    } else {
        m_amountFormat = QXDllExport::SysValues.CurFormat;
    }
    FixedWhereText = fixed;
    SortText = Frame->GetGroupFields();
    Levels = Frame->Levels();
    if (source != m_lastSource) {
        WhereText.clear();
        DefaultOrder = QStringLiteral("ORDER BY DocDate, DocNum");
    }
    m_local = currency == u"ALLCUR" || currency == QXDllExport::SysValues.SysCur;

    QXDllExport::WaitScope wait;
    grdData->BeginUpdate();
    cdsData->DisableControls();
    struct End {
        TSalGroupBForm& f;
        ~End()
        {
            f.cdsData->EnableControls();
            f.grdData->EndUpdate();
        }
    } end_{*this};
    RestoreNameColumns(false);
    Timer().Stop();
    TGroupedQueryForm::LoadData(reload);
    SetLoadingState(false);
    RestoreLayout(QStringLiteral("0"), true, true);
    RestoreNameColumns(true);
    ShowAmountPairs(m_kind.amountPairs, m_local, m_amountFormat);
    ShowStatusWords(m_kind.statusFields);
    if (m_kind.withStockItems && cdsData->FindField(QStringLiteral("PartCode")))
        ArrangeGroupColumns({QStringLiteral("PartCode"), QStringLiteral("PartDesc")});
    else
        ArrangeGroupColumns();
    m_lastSource = source;
    UpdateState();
    if (cdsData->Active() && cdsData->IsEmpty())
        ShowNoDataHint(GetNoDataHint());
    if (!LastMerge.error.isEmpty())
        SetShellStatus(LastMerge.error);
}

void TSalGroupBForm::UpdateState()
{
    TGroupedQueryForm::UpdateState();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    const auto positive = [this](const char* field) {
        const platform::Field* f = cdsData->FindField(QLatin1String(field));
        return f && !f->IsNull() && f->AsInteger() > 0;
    };
    btnShow->setEnabled(rows && positive("JrnlID"));
    btnShowRef->setEnabled(rows && positive("DocEntry"));
    UpdateMoveButtons(cdsData);
}

void TSalGroupBForm::ShowDocument()
{
    ListFormBars::Run(this, [this] { OpenDocumentOf(cdsData); });
}

void TSalGroupBForm::ShowVoucher()
{
    ListFormBars::Run(this, [this] { OpenVoucherOf(cdsData); });
}

// ---- the two queries ------------------------------------------------------------

namespace {

const TSalGroupBForm::Kind DetailKind{
    "SalDetailBForm",
    "销售明细",
    8167,
    "ORDER BY DocDate",
    {{"Q", 8171, "QX_SAlDetailForQuotation"},
     {"O", 8172, "QX_SAlDetailForOrder"},
     {"I", 8173, "QX_SAlDetailForEarning"},
     {"D", 8174, "QX_SAlDetailForDelivery"}},
    {QStringLiteral("Price"), QStringLiteral("PriceFC")},
    {QStringLiteral("IncludeTax")},
    {{QStringLiteral("Price"), QStringLiteral("PriceFC")},
     {QStringLiteral("ItTotal"), QStringLiteral("ItTotalFC")},
     {QStringLiteral("TaxTotal"), QStringLiteral("TaxTotalFC")},
     {QStringLiteral("OpenSum"), QStringLiteral("OpenSumFC")},
     {QStringLiteral("TaxSum"), QStringLiteral("TaxSumFC")},
     {QStringLiteral("DistrbSum"), QStringLiteral("DistrbSumFC")},
     {QStringLiteral("GrosProfit"), QStringLiteral("GrosProfitFC")}},
    {QStringLiteral("ItStatus"), QStringLiteral("DlvStatus"), QStringLiteral("InvoStatus"), QStringLiteral("UpdOpening"),
     QStringLiteral("UpdInvntry")},
    true,
};

const TSalGroupBForm::Kind GeneralKind{
    "SalGeneralBForm",
    "销售概要",
    8162,
    "ORDER BY DocDate, DocNum",
    {{"Q", 8161, "QX_SAlGeneralForQuotation"},
     {"O", 8162, "QX_SAlGeneralForOrder"},
     {"I", 8163, "QX_SAlGeneralForEarning"},
     {"D", 8164, "QX_SAlGeneralForDelivery"}},
    {},
    {QStringLiteral("IncludeTax"), QStringLiteral("PreInvoice")},
    {{QStringLiteral("NetTotal"), QStringLiteral("NetTotalFC")},
     {QStringLiteral("FeeSum"), QStringLiteral("FeeSumFC")},
     {QStringLiteral("TaxSum"), QStringLiteral("TaxSumFC")},
     {QStringLiteral("DocTotal"), QStringLiteral("DocTotalFC")},
     {QStringLiteral("OpenTotal"), QStringLiteral("OpenTotalFC")},
     {QStringLiteral("DocBalance"), QStringLiteral("DocBalanceFC")},
     {QStringLiteral("DocGathering"), QStringLiteral("DocGatheringFC")},
     {QStringLiteral("OpenDlvBalance"), QStringLiteral("OpenDlvBalanceFC")}},
    {QStringLiteral("DlvStatus"), QStringLiteral("InvoStatus"), QStringLiteral("UpdOpening"), QStringLiteral("UpdInvntry")},
    false,
};

} // namespace

TSalDetailBForm::TSalDetailBForm() : TSalGroupBForm(DetailKind) {}

TSalGeneralBForm::TSalGeneralBForm() : TSalGroupBForm(GeneralKind) {}
