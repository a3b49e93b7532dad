// TSalReturnCForm: the sales return's header, pages, footer, toolbar, line
// grid, header check, state and looks.

#include "modules/salesrefunds/SalReturnCForm.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDialogForms.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/salesrefunds/SalReturnDM.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridColumn;
using platform::ui::LookupComboBox;
using platform::ui::TextEdit;
using platform::ui::CurrencyEdit;

namespace {

constexpr int HeaderWidth = 847;
constexpr int EditorHeight = 22;
const QColor PartlyProcessed(0, 0, 255);
const QColor Processed(128, 128, 128);

ClientDataSet* ShellList(const QString& name)
{
    if (!QXDllExport::ListData)
        return nullptr;
    try {
        return QXDllExport::ListData->DataSourceByName(name).DataSet();
    } catch (const std::exception&) {
        return nullptr;
    }
}

QString Text(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && EntryData::HasRow(ds) && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// One line grid column: field, caption, width, hidden, read-only.
struct LineColumn {
    const char* field;
    const char16_t* caption;
    int width;
    bool hidden;
    bool readOnly;
};

std::vector<LineColumn> LineColumns()
{
    std::vector<LineColumn> c = {
        {"DocIt", u"It", 36, true, true},           {"ItNum", u"＃", 36, false, true},
        {"ItStatus", u"行状态", 60, false, true},    {"PartCode", u"存货编码", 100, false, false},
        {"MCName", u"分类", 80, false, true},        {"ItDesc", u"存货描述", 150, false, false},
        {"Marque", u"规格型号", 90, false, false},   {"VendeeNum", u"目录编号", 90, false, false},
        {"FTCode", u"收货场所", 70, false, false},   {"WHName", u"收货仓库", 90, false, true},
    };
    static const char16_t* const props[] = {u"属性 0", u"属性 1", u"属性 2", u"属性 3", u"属性 4",
                                            u"属性 5", u"属性 6", u"属性 7", u"属性 8", u"属性 9"};
    static const char16_t* const factors[] = {u"因子 0", u"因子 1", u"因子 2", u"因子 3", u"因子 4",
                                              u"因子 5", u"因子 6", u"因子 7", u"因子 8", u"因子 9"};
    static const char* const propFields[] = {"DefProp0", "DefProp1", "DefProp2", "DefProp3", "DefProp4",
                                             "DefProp5", "DefProp6", "DefProp7", "DefProp8", "DefProp9"};
    static const char* const factorFields[] = {"Factor0", "Factor1", "Factor2", "Factor3", "Factor4",
                                               "Factor5", "Factor6", "Factor7", "Factor8", "Factor9"};
    for (int i = 0; i < 10; ++i)
        c.push_back({propFields[i], props[i], 80, false, false});
    for (int i = 0; i < 10; ++i)
        c.push_back({factorFields[i], factors[i], 70, false, false});
    const LineColumn rest[] = {
        {"PackQty", u"辅助数量", 70, false, false},        {"PackUMName", u"辅助单位", 64, false, true},
        {"PackUMRate", u"每辅助单位数量", 96, false, false}, {"Qty", u"数量", 80, false, false},
        {"UMName", u"计量单位", 64, false, true},          {"ItCur", u"币种", 50, true, false},
        {"ExchRate", u"汇率", 60, true, false},            {"InfPrice", u"灵通价", 70, false, false},
        {"FeePrice", u"加工费", 70, false, false},         {"FixPrice", u"无折扣价格", 80, false, false},
        {"DiscPrcnt", u"折扣 %", 60, false, false},        {"Price", u"单价", 80, false, false},
        {"TaxID", u"税", 50, false, false},                {"TaxPrcnt", u"税率", 50, false, true},
        {"TaxPrice", u"含税单价", 80, false, false},       {"ItTotal", u"金额(本币)", 90, false, true},
        {"ItTotalFC", u"金额", 90, false, false},          {"TaxTotal", u"含税金额(本币)", 96, false, true},
        {"TaxTotalFC", u"含税金额", 90, false, false},     {"FreeQty", u"赠品数量", 70, true, false},
        {"WastageQty", u"损耗数量", 70, true, false},      {"WastageCost", u"损耗成本(本币)", 96, true, true},
        {"ItReqDate", u"预定交货日", 84, false, false},    {"ShipDate", u"发运日期", 84, false, false},
        {"Project", u"项目", 70, false, false},            {"PackNo", u"辅助编号", 80, false, false},
        {"FreeTxt", u"自由文本", 100, false, false},       {"SpID", u"销售员", 70, true, false},
        {"Commission", u"佣金 %", 60, false, false},       {"SerialNum", u"序列号串", 90, false, false},
        {"SerialBegin", u"开始防伪码", 90, false, false},  {"SerialEnd", u"结束防伪码", 90, false, false},
        {"BatchNo", u"批号", 80, false, false},            {"BatchEnd", u"失效日期", 84, false, false},
        {"BatchBegin", u"生产日期", 84, false, false},     {"BatchDays", u"保质天数", 64, false, true},
        {"OpenQty", u"未清数量", 70, false, true},         {"OpenSum", u"未清金额(本币)", 96, false, true},
        {"OpenSumFC", u"未清金额", 80, false, true},       {"ToStocks", u"本次入库", 70, false, true},
        {"LoanNoteQty", u"贷项数量", 70, false, true},     {"DeliveryQty", u"换货数量", 70, false, true},
        {"RefDelivery", u"引用收货", 70, false, true},     {"RefLoanNote", u"引用贷项", 70, false, true},
        {"RefInvoice", u"引用账单", 70, false, true},      {"TaxSum", u"税额(本币)", 80, false, true},
        {"TaxSumFC", u"税额", 80, false, true},            {"DistrbSum", u"分摊费用(本币)", 96, false, true},
        {"DistrbSumFC", u"分摊费用", 80, false, false},    {"GrossBuyPr", u"毛利成本", 80, false, true},
        {"GrosProfit", u"毛利(本币)", 80, false, true},    {"GrosProfitFC", u"毛利", 80, false, true},
        {"GrosProfitPrcnt", u"毛利 %", 60, false, true},   {"TargetType", u"目标凭证类别", 84, false, true},
        {"TargetRef", u"目标凭证参考", 100, false, true},  {"BaseType", u"基础凭证类别", 84, false, true},
        {"BaseRef", u"基础凭证参考", 100, false, true},    {"SalPricePol", u"售价管制", 70, false, true},
        {"SalPricLimit", u"最低售价", 70, false, true},    {"SalUM", u"限价计量单位", 84, false, true},
        {"MftrName", u"制造商", 90, false, false},         {"FormatStr", u"格式", 60, true, false},
        {"DeciDigit", u"小数位", 50, true, false},
    };
    c.insert(c.end(), std::begin(rest), std::end(rest));
    return c;
}

QLabel* Caption(QWidget* parent, const QString& text, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

template <class Editor>
Editor* Bound(QWidget* parent, ClientDataSet& data, const char* name, const char* field)
{
    auto* editor = new Editor(parent);
    editor->setObjectName(QLatin1String(name));
    editor->setFixedHeight(EditorHeight);
    editor->SetDataBinding(&data, QLatin1String(field));
    return editor;
}

LookupComboBox* Lookup(QWidget* parent, ClientDataSet& data, const char* name, const char* field)
{
    return Bound<LookupComboBox>(parent, data, name, field);
}

void ListOf(LookupComboBox* editor, ClientDataSet* list, const char* key, const char* shown)
{
    if (!editor || !list)
        return;
    editor->SetListDataSet(list);
    editor->SetKeyFieldNames(QLatin1String(key));
    editor->SetListFieldNames(QLatin1String(shown));
}

void ColumnList(GridColumn* column, ClientDataSet* list, const char* key, const char* shown)
{
    if (!column || !list)
        return;
    platform::ui::EditorProperties p = column->Properties();
    p.listDataSet = list;
    p.keyFieldNames = QLatin1String(key);
    p.listFieldNames = QLatin1String(shown);
    column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    column->SetProperties(p);
}

platform::ui::CheckBox* BoundCheck(QWidget* parent, ClientDataSet& data, const char* name, const char* field,
                                   const QString& caption)
{
    auto* box = new platform::ui::CheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->SetValueChecked(Variant(true));
    box->SetValueUnchecked(Variant(false));
    box->SetDataBinding(&data, QLatin1String(field));
    return box;
}

QWidget* Panel(QWidget* parent, const char* name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

// A progress box: checked unless the state is "N" or "0" (or empty), with
// the caption of part or all of it done.
void ShowProgress(QCheckBox* box, const QString& state, const QString& partly, const QString& done)
{
    const bool none = state.isEmpty() || state == QLatin1String("N") || state == QLatin1String("0");
    box->setChecked(!none);
    box->setText(state == QLatin1String("Y") ? partly : done);
}

} // namespace

TSalReturnCForm::TSalReturnCForm(QWidget* parent) : TSalEntryForm(parent)
{
    setObjectName(QStringLiteral("SalReturnCForm"));
    SetTitle(QStringLiteral("销售退货"));
    resize(1000, 640);
    CreateDataModule<TSalReturnDM>();
    m_ogShown = TSalEntryDM::SalOption(QStringLiteral("OGTag")).ToBool();
    m_partlyStyle = new platform::ui::GridStyle(this);
    m_partlyStyle->SetTextColor(PartlyProcessed);
    m_doneStyle = new platform::ui::GridStyle(this);
    m_doneStyle->SetTextColor(Processed);
    m_boldStyle = new platform::ui::GridStyle(this);
    QFont bold = font();
    bold.setBold(true);
    m_boldStyle->SetFont(bold);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    BuildToolbar(layout);
    plClient = Panel(this, "plClient");
    auto* client = new QVBoxLayout(plClient);
    client->setContentsMargins(0, 0, 0, 0);
    BuildHeader(client);
    BuildPages(client);
    BuildFooter(client);
    layout->addWidget(plClient, 1);
    BindEvents();
    pcPage->setCurrentIndex(0);
    SelectDisplayMode(1);
    SetFirstControl(edCustCode);
}

TSalReturnCForm::~TSalReturnCForm()
{
    ReleaseLineGrid();
    DeleteDataModule();
}

TSalReturnDM& TSalReturnCForm::DM() const
{
    return static_cast<TSalReturnDM&>(*DataModule());
}

// ------------------------------------------------------------------ building

void TSalReturnCForm::BuildToolbar(QVBoxLayout* layout)
{
    plToolbar = Panel(this, "plToolbar");
    auto* row = new QHBoxLayout(plToolbar);
    row->setContentsMargins(0, 0, 0, 0);
    const auto button = [this, row](const char* name, const QString& caption) {
        auto* b = new TQXSpeedButton(plToolbar);
        b->setObjectName(QLatin1String(name));
        b->SetCaption(caption);
        b->setFixedHeight(24);
        b->setMinimumWidth(72);
        row->addWidget(b);
        return b;
    };
    btnWaitDoc = button("btnWaitDoc", QStringLiteral("选择待退货"));
    btnCopy = button("btnCopy", QStringLiteral("复制源"));
    sbListForDept = button("sbListForDept", QStringLiteral("客户退货"));
    sbListForSO = button("sbListForSO", QStringLiteral("部门退货"));
    btnMEnter = button("btnMEnter", QStringLiteral("批入行"));
    btnMPrice = button("btnMPrice", QStringLiteral("批入单价"));
    btnInsertRow = button("btnInsertRow", QStringLiteral("插行"));
    btnDeleteRow = button("btnDeleteRow", QStringLiteral("删行"));
    btnCopyRow = button("btnCopyRow", QStringLiteral("复制行"));
    btnImportRow = button("btnImportRow", QStringLiteral("导入行"));
    btnCustImport = button("btnCustImport", QStringLiteral("按客户型号导入行"));
    btnCustImport->setMinimumWidth(120);
    row->addStretch(1);
    layout->addWidget(plToolbar);
}

void TSalReturnCForm::BuildHeader(QVBoxLayout* layout)
{
    ClientDataSet& e = DM().cdsEntry;
    plHeader = Panel(plClient, "plHeader");
    auto* row = new QHBoxLayout(plHeader);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    plLeft = Panel(plHeader, "plLeft");
    plSpacer = Panel(plHeader, "plSpacer");
    plMiddle = Panel(plHeader, "plMiddle");
    plSpacer2 = Panel(plHeader, "plSpacer2");
    plRight = Panel(plHeader, "plRight");
    for (QWidget* p : {plLeft, plMiddle, plRight})
        p->setFixedWidth(275);
    row->addWidget(plLeft);
    row->addWidget(plSpacer);
    row->addWidget(plMiddle);
    row->addWidget(plSpacer2);
    row->addWidget(plRight);
    row->addStretch(1);

    auto* left = new QGridLayout(plLeft);
    left->setContentsMargins(2, 2, 2, 2);
    auto* code = Bound<platform::ui::ButtonEdit>(plLeft, e, "edCustCode", "CustCode");
    edCustCode = code;
    edCustName = Bound<TextEdit>(plLeft, e, "edCustName", "DocCustName");
    edCustName->SetReadOnly(true);
    edLinkMan = Lookup(plLeft, e, "edLinkMan", "LinkManID");
    edLinkPhone = Bound<TextEdit>(plLeft, e, "edLinkPhone", "LinkPhone");
    edPayTerm = Lookup(plLeft, e, "edPayTerm", "PayTerm");
    edPayTermText = Bound<platform::ui::ButtonEdit>(plLeft, e, "edPayTermText", "PayTermText");
    edPayTermText->SetReadOnly(true);
    edCDocBalance = Bound<TextEdit>(plLeft, e, "edCDocBalance", "CDocBalance");
    edCDocBalance->SetReadOnly(true);
    // Shown, never typed into: drawn in the read-only style.
    for (platform::ui::CustomEdit* shown : std::initializer_list<platform::ui::CustomEdit*>{edCustName, edPayTermText, edCDocBalance})
        shown->SetStyleController(GetReadStyle());
    int at = 0;
    for (auto [caption, editor] : {std::pair<const char16_t*, QWidget*>{u"客户", edCustCode}, {u"名称", edCustName},
                                   {u"联系人", edLinkMan}, {u"电话", edLinkPhone}, {u"付款条款", edPayTerm},
                                   {u"条款说明", edPayTermText}, {u"客户余额", edCDocBalance}}) {
        left->addWidget(Caption(plLeft, QString::fromUtf16(caption)), at, 0);
        left->addWidget(editor, at++, 1);
    }

    auto* middle = new QGridLayout(plMiddle);
    middle->setContentsMargins(2, 2, 2, 2);
    edPONum = Bound<TextEdit>(plMiddle, e, "edPONum", "PONum");
    edSp = Lookup(plMiddle, e, "edSp", "SpID");
    edSOCode = Lookup(plMiddle, e, "edSOCode", "SOCode");
    edDirector = Lookup(plMiddle, e, "edDirector", "DirectorID");
    at = 0;
    for (auto [caption, editor] : {std::pair<const char16_t*, QWidget*>{u"客户参考单号", edPONum}, {u"销售员", edSp},
                                   {u"销售部门", edSOCode}, {u"负责人", edDirector}}) {
        middle->addWidget(Caption(plMiddle, QString::fromUtf16(caption)), at, 0);
        middle->addWidget(editor, at++, 1);
    }
    middle->setRowStretch(at, 1);

    auto* right = new QGridLayout(plRight);
    right->setContentsMargins(2, 2, 2, 2);
    edDocNum = Bound<TextEdit>(plRight, e, "edDocNum", "DocNum");
    cbHandWrtten = BoundCheck(plRight, e, "cbHandWrtten", "HandWrtten", QStringLiteral("手工编号"));
    edNumCa = Lookup(plRight, e, "edNumCa", "NumCa");
    lbNumCa = Caption(plRight, QStringLiteral("编号类别"), "lbNumCa");
    lbNumCa2 = new QLabel(plRight);
    lbNumCa2->setObjectName(QStringLiteral("lbNumCa2"));
    edDocDate = Bound<platform::ui::DateEdit>(plRight, e, "edDocDate", "DocDate");
    edDocCur = Lookup(plRight, e, "edDocCur", "DocCur");
    edDocRate = Bound<TextEdit>(plRight, e, "edDocRate", "DocRate");
    lbDocRate = Caption(plRight, QStringLiteral("汇率"), "lbDocRate");
    auto* number = new QHBoxLayout;
    number->addWidget(edDocNum, 1);
    number->addWidget(cbHandWrtten);
    right->addWidget(Caption(plRight, QStringLiteral("单号")), 0, 0);
    right->addLayout(number, 0, 1);
    right->addWidget(lbNumCa, 1, 0);
    right->addWidget(edNumCa, 1, 1);
    right->addWidget(lbNumCa2, 2, 1);
    right->addWidget(Caption(plRight, QStringLiteral("退货日期")), 3, 0);
    right->addWidget(edDocDate, 3, 1);
    right->addWidget(Caption(plRight, QStringLiteral("币种")), 4, 0);
    right->addWidget(edDocCur, 4, 1);
    right->addWidget(lbDocRate, 5, 0);
    right->addWidget(edDocRate, 5, 1);
    right->setRowStretch(6, 1);
    layout->addWidget(plHeader);
}

void TSalReturnCForm::BuildPages(QVBoxLayout* layout)
{
    ClientDataSet& e = DM().cdsEntry;
    pcPage = new QTabWidget(plClient);
    pcPage->setObjectName(QStringLiteral("pcPage"));
    tsGeneral = Panel(pcPage, "tsGeneral");
    tsLogistics = Panel(pcPage, "tsLogistics");
    tsFinance = Panel(pcPage, "tsFinance");
    tsSum = Panel(pcPage, "tsSum");
    pcPage->addTab(tsGeneral, QStringLiteral("内容"));
    pcPage->addTab(tsLogistics, QStringLiteral("后勤"));
    pcPage->addTab(tsFinance, QStringLiteral("财务"));
    pcPage->addTab(tsSum, QStringLiteral("汇总"));

    auto* general = new QVBoxLayout(tsGeneral);
    general->setContentsMargins(2, 2, 2, 2);
    auto* strip = new QHBoxLayout;
    edPLCode = Lookup(tsGeneral, e, "edPLCode", "PLCode");
    edDiscCode = Lookup(tsGeneral, e, "edDiscCode", "DiscCode");
    edItShowOnly = new LookupComboBox(tsGeneral);
    edItShowOnly->setObjectName(QStringLiteral("edItShowOnly"));
    edItShowOnly->setFixedHeight(EditorHeight);
    for (auto [caption, editor] : {std::pair<const char16_t*, QWidget*>{u"价目表", edPLCode}, {u"折扣表", edDiscCode},
                                   {u"内容列显示为", edItShowOnly}}) {
        strip->addWidget(Caption(tsGeneral, QString::fromUtf16(caption)));
        editor->setFixedWidth(180);
        strip->addWidget(editor);
    }
    strip->addStretch(1);
    general->addLayout(strip);
    BuildLineGrids(general);

    auto* logistics = new QGridLayout(tsLogistics);
    edShipToCode = Lookup(tsLogistics, e, "edShipToCode", "ShipToID");
    edShipTo = Bound<platform::ui::ButtonEdit>(tsLogistics, e, "edShipTo", "ShipTo");
    edBizTerm = Lookup(tsLogistics, e, "edBizTerm", "BizTerm");
    edTrnspCode = Lookup(tsLogistics, e, "edTrnspCode", "TrnspCode");
    edCauseDesc = Bound<TextEdit>(tsLogistics, e, "edCauseDesc", "CauseDesc");
    cbPrinted = BoundCheck(tsLogistics, e, "cbPrinted", "Printed", QStringLiteral("已打印"));
    cbPrinted->SetReadOnly(true);
    ckImmStocks = BoundCheck(tsLogistics, e, "ckImmStocks", "ImmStocks", QStringLiteral("直接入仓"));
    ckImmStocks->SetReadOnly(true);
    ckWHOpening = new QCheckBox(QStringLiteral("已部分入仓"), tsLogistics);
    ckWHOpening->setObjectName(QStringLiteral("ckWHOpening"));
    ckOpening = new QCheckBox(QStringLiteral("已部分贷项处理"), tsLogistics);
    ckOpening->setObjectName(QStringLiteral("ckOpening"));
    for (QCheckBox* box : {ckWHOpening, ckOpening})
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
    int at = 0;
    for (auto [caption, editor] : {std::pair<const char16_t*, QWidget*>{u"发运至", edShipToCode}, {u"发运地址", edShipTo},
                                   {u"贸易条款", edBizTerm}, {u"运输方式", edTrnspCode}, {u"退货原因", edCauseDesc}}) {
        logistics->addWidget(Caption(tsLogistics, QString::fromUtf16(caption)), at, 0);
        logistics->addWidget(editor, at++, 1);
    }
    logistics->addWidget(cbPrinted, 0, 2);
    logistics->addWidget(ckImmStocks, 1, 2);
    logistics->addWidget(ckWHOpening, 2, 2);
    logistics->addWidget(ckOpening, 3, 2);
    logistics->setColumnStretch(3, 1);
    logistics->setRowStretch(at, 1);

    auto* finance = new QGridLayout(tsFinance);
    edPayToCode = Lookup(tsFinance, e, "edPayToCode", "PayToID");
    edPayTo = Bound<platform::ui::ButtonEdit>(tsFinance, e, "edPayTo", "PayTo");
    edTaxDate = Bound<platform::ui::DateEdit>(tsFinance, e, "edTaxDate", "TaxDate");
    edDueDate = Bound<platform::ui::DateEdit>(tsFinance, e, "edDueDate", "DueDate");
    edCouTaxNo = Bound<TextEdit>(tsFinance, e, "edCouTaxNo", "CouTaxNo");
    edCouTaxNo->SetReadOnly(true);
    edProject = Lookup(tsFinance, e, "edProject", "Project");
    edPayMethod = Lookup(tsFinance, e, "edPayMethod", "PayMethod");
    edPayMethod->setVisible(false);
    btnPayMethod = new TQXSpeedButton(tsFinance);
    btnPayMethod->setObjectName(QStringLiteral("btnPayMethod"));
    btnPayMethod->SetCaption(QStringLiteral("付款方式"));
    btnPayMethod->setFixedHeight(EditorHeight);
    ckIncludeTax = BoundCheck(tsFinance, e, "ckIncludeTax", "IncludeTax", QStringLiteral("计算税款"));
    at = 0;
    for (auto [caption, editor] : {std::pair<const char16_t*, QWidget*>{u"开票至", edPayToCode}, {u"开票地址", edPayTo},
                                   {u"计税日期", edTaxDate}, {u"起息日", edDueDate}, {u"税号", edCouTaxNo},
                                   {u"项目", edProject}}) {
        finance->addWidget(Caption(tsFinance, QString::fromUtf16(caption)), at, 0);
        finance->addWidget(editor, at++, 1);
    }
    finance->addWidget(ckIncludeTax, 0, 2);
    finance->addWidget(btnPayMethod, 1, 2);
    finance->setColumnStretch(3, 1);
    finance->setRowStretch(at, 1);

    auto* sum = new QVBoxLayout(tsSum);
    sum->setContentsMargins(2, 2, 2, 2);
    sum->addWidget(grdSum, 1);
    layout->addWidget(pcPage, 1);
}

void TSalReturnCForm::BuildLineGrids(QVBoxLayout* layout)
{
    TSalReturnDM& dm = DM();
    grdItem = new platform::ui::Grid(tsGeneral);
    grdItem->setObjectName(QStringLiteral("grdItem"));
    tvItem = grdItem->CreateView();
    tvItem->setObjectName(QStringLiteral("tvItem"));
    tvItem->SetDataSet(&dm.cdsItem);
    tvItem->SetKeyFieldNames(QStringLiteral("DocIt"));
    grdSum = new platform::ui::Grid(tsSum);
    grdSum->setObjectName(QStringLiteral("grdSum"));
    tvSum = grdSum->CreateView();
    tvSum->setObjectName(QStringLiteral("tvSum"));
    tvSum->SetDataSet(&dm.cdsSum);
    tvSum->SetEditing(false);
    const QString footer = QStringLiteral(",0.######;-,0.######");
    const QStringList summed = {QStringLiteral("PackQty"), QStringLiteral("Qty"), QStringLiteral("ItTotal"),
                                QStringLiteral("ItTotalFC"), QStringLiteral("OpenQty"), QStringLiteral("OpenSum"),
                                QStringLiteral("OpenSumFC")};
    for (const LineColumn& c : LineColumns()) {
        const QString field = QLatin1String(c.field);
        for (platform::ui::GridView* view : {tvItem, tvSum}) {
            GridColumn* column = view->CreateColumn(field);
            column->setObjectName(view->objectName() + field);
            column->SetCaption(QString::fromUtf16(c.caption));
            column->SetWidth(c.width);
            column->SetVisible(!c.hidden);
            column->SetReadOnly(c.readOnly || view == tvSum);
            if (summed.contains(field) || field.startsWith(QLatin1String("Factor"))) {
                column->SetSummary(platform::ui::SummaryKind::Sum);
                column->SetSummaryFormat(footer);
            }
        }
    }
    tvItem->SetShowFooter(true);
    for (const char* field : {"PartCode", "VendeeNum", "WHName"}) {
        GridColumn* column = tvItem->ColumnByFieldName(QLatin1String(field));
        column->SetEditorKind(platform::ui::EditorKind::Button);
        connect(column, &GridColumn::ButtonClick, this, [this, f = QString::fromLatin1(field)](int) { LineButton(f); });
    }
    layout->addWidget(grdItem, 1);
    lbFiller = new QLabel(tsGeneral);
    lbFiller->setObjectName(QStringLiteral("lbFiller"));
    lbFiller->setFixedHeight(0);
    layout->addWidget(lbFiller);
    AttachGrid(grdItem);
    SetItemView(tvItem);
    SetSumView(tvSum);
    tvItem->OnGetContentStyle = [this](int row, const GridColumn* column) { return LineStyle(row, column); };
    tvSum->OnGetContentStyle = [this](int row, const GridColumn*) -> platform::ui::GridStyle* {
        return DM().cdsSum.Active() && row == DM().cdsSum.RecNo() - 1 ? m_boldStyle : nullptr;
    };
}

void TSalReturnCForm::BuildFooter(QVBoxLayout* layout)
{
    ClientDataSet& e = DM().cdsEntry;
    plFooter = Panel(plClient, "plFooter");
    auto* grid = new QGridLayout(plFooter);
    grid->setContentsMargins(2, 2, 2, 2);
    edRemark = Bound<TextEdit>(plFooter, e, "edRemark", "Remark");
    edJrnlMemo = Bound<TextEdit>(plFooter, e, "edJrnlMemo", "JrnlMemo");
    btnJrnlMemo = new TQXSpeedButton(plFooter);
    btnJrnlMemo->setObjectName(QStringLiteral("btnJrnlMemo"));
    btnJrnlMemo->SetCaption(QStringLiteral("..."));
    btnJrnlMemo->setFixedSize(24, EditorHeight);
    btnJrnlMemo->setVisible(false);
    edOGCode = Lookup(plFooter, e, "edOGCode", "OGCode");
    lbOGCode = Caption(plFooter, QStringLiteral("销售事业部"), "lbOGCode");
    edDocType = Lookup(plFooter, e, "edDocType", "DocType");
    edDocType->setVisible(false);
    edOpenDlvBalance = Bound<CurrencyEdit>(plFooter, e, "edOpenDlvBalance", "OpenDlvBalance");
    edOpenDlvBalance->SetReadOnly(true);
    edNetTotal = Bound<CurrencyEdit>(plFooter, e, "edNetTotal", "NetTotalFC");
    edTaxSum = Bound<CurrencyEdit>(plFooter, e, "edTaxSum", "TaxSumFC");
    edDocTotal = Bound<CurrencyEdit>(plFooter, e, "edDocTotal", "DocTotalFC");
    edRounding = Bound<CurrencyEdit>(plFooter, e, "edRounding", "RoundingFC");
    edFeeSum = Bound<CurrencyEdit>(plFooter, e, "edFeeSum", "FeeSumFC");
    edFeeSum->setVisible(false);
    for (CurrencyEdit* edit : {edNetTotal, edTaxSum, edDocTotal, edRounding}) {
        edit->SetReadOnly(true);
        edit->SetAlignment(Qt::AlignRight);
    }
    auto* memo = new QHBoxLayout;
    memo->addWidget(edJrnlMemo, 1);
    memo->addWidget(btnJrnlMemo);
    grid->addWidget(Caption(plFooter, QStringLiteral("备注")), 0, 0);
    grid->addWidget(edRemark, 0, 1);
    grid->addWidget(Caption(plFooter, QStringLiteral("日记账备注")), 1, 0);
    grid->addLayout(memo, 1, 1);
    grid->addWidget(lbOGCode, 2, 0);
    grid->addWidget(edOGCode, 2, 1);
    grid->addWidget(Caption(plFooter, QStringLiteral("未清金额")), 3, 0);
    grid->addWidget(edOpenDlvBalance, 3, 1);
    int at = 0;
    for (auto [caption, editor] : {std::pair<const char16_t*, QWidget*>{u"净额", edNetTotal}, {u"税额", edTaxSum},
                                   {u"舍入", edRounding}, {u"总计", edDocTotal}}) {
        grid->addWidget(Caption(plFooter, QString::fromUtf16(caption)), at, 3);
        grid->addWidget(editor, at++, 4);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(2, 40);
    lbOGCode->setVisible(m_ogShown);
    edOGCode->setVisible(m_ogShown);
    layout->addWidget(plFooter);
}

// ------------------------------------------------------------------ events

void TSalReturnCForm::Run(const std::function<void()>& step)
{
    try {
        step();
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
    }
}

void TSalReturnCForm::BindEvents()
{
    TSalReturnDM& dm = DM();
    const auto click = [this](TQXSpeedButton* b, std::function<void()> step) {
        connect(b, &TQXSpeedButton::OnClick, this, [this, step] { Run(step); });
    };
    click(btnWaitDoc, [this] { TakeOverSources(false); });
    click(btnCopy, [this] { TakeOverSources(true); });
    click(sbListForDept, [this] { ListForCustomer(); });
    click(sbListForSO, [this] { ListForSalesOffice(); });
    click(btnMEnter, [&dm] { dm.BatchInputPartnerItems(); });
    click(btnMPrice, [&dm] { dm.EnterBatchInfoPrice(); });
    click(btnInsertRow, [&dm] { dm.InsertLine(); });
    click(btnDeleteRow, [&dm] { dm.DeleteLine(); });
    click(btnCopyRow, [&dm] { dm.CopyLine(); });
    click(btnImportRow, [&dm] { dm.ImportLines(); });
    click(btnCustImport, [&dm] { dm.PickCustomerItems(); });
    click(btnPayMethod, [&dm] { dm.ShowPayInfo(); });
    click(btnJrnlMemo, [&dm] { dm.OpenLinkedVoucher(); });

    connect(edCustCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        if (!edCustCode->EffectiveReadOnly())
            Run([this] { DM().PickCustomer(QStringLiteral("T"), QString()); });
    });
    connect(edPayTermText, &platform::ui::CustomEdit::ButtonClick, this, [this](int) { Run([this] { DM().ShowPayTermDialog(); }); });
    connect(edShipTo, &platform::ui::CustomEdit::ButtonClick, this, [this](int) { Run([this] { DM().ShowShipToAddress(); }); });
    connect(edPayTo, &platform::ui::CustomEdit::ButtonClick, this, [this](int) { Run([this] { DM().ShowPayToAddress(); }); });
    const auto changed = [this](platform::ui::CustomEdit* editor, std::function<void(const Variant&)> step) {
        connect(editor, &platform::ui::CustomEdit::EditValueChanged, this, [this, editor, step] {
            if (HasModule() && !DM().Loading())
                Run([&] { step(editor->EditValue()); });
        });
    };
    changed(edLinkMan, [this](const Variant& v) { DM().ApplyContact(v.IsEmpty() ? -1 : v.ToInt()); });
    changed(edPayTerm, [this](const Variant& v) { DM().ApplyPayTerm(v.IsEmpty() ? 1 : v.ToInt()); });
    changed(edDocDate, [this](const Variant& v) { DM().RenumberForDate(v); });
    changed(edSp, [this](const Variant& v) { DM().ApplySalesperson(v.IsEmpty() ? 0 : v.ToInt()); });
    changed(edSOCode, [this](const Variant& v) { DM().ApplySalesOffice(v.ToString()); });
    changed(edPLCode, [this](const Variant& v) {
        if (!v.ToString().isEmpty())
            DM().PriceListChanged(v.ToInt());
    });
    changed(edDiscCode, [this](const Variant& v) {
        if (!v.ToString().isEmpty())
            DM().DiscountListChanged(v.ToInt());
    });
    changed(edShipToCode, [this](const Variant& v) { DM().ApplyShipToAddress(v.IsEmpty() ? -1 : v.ToInt()); });
    changed(edPayToCode, [this](const Variant& v) { DM().ApplyPayToAddress(v.IsEmpty() ? -1 : v.ToInt()); });
    changed(edDocType, [this](const Variant& v) { DM().DocTypeChanged(v.ToString()); });
    changed(edOGCode, [this](const Variant& v) { DM().SalesOrgChanged(v.ToString()); });
    changed(edDocCur, [this](const Variant&) { CurrencyChanged(); });
    connect(edItShowOnly, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        const Variant mode = edItShowOnly->EditValue();
        if (!mode.IsEmpty())
            Run([this, mode] { SelectDisplayMode(mode.ToInt()); });
    });
    connect(cbHandWrtten, &QCheckBox::clicked, this, [this](bool on) {
        ShowNumberingControls(!on);
        const QString numCa = Text(DM().cdsEntry, "NumCa");
        if (!numCa.isEmpty() && DM().CanEdit())
            Run([this, numCa] { DM().NumberingChanged(numCa.toInt()); });
    });
    connect(pcPage, &QTabWidget::currentChanged, this, [this](int index) { PageChanged(index); });
    // Entering the line grid of an editable return sends the focus to the
    // first empty header value the lines need.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now == tvItem && HasModule() && DM().CanEdit())
            FocusEmptyHeader();
    });

    dm.cdsEntry.AfterOpen = [this](ClientDataSet& e) {
        DM().BindHeaderEditors();
        // A typed customer code and a typed date run the module's rules.
        if (Field* code = e.FindField(QStringLiteral("CustCode"))) {
            code->OnSetText = [this](Field& field, const QString& text) {
                if (!DM().CanEdit()) {
                    field.SetAsString(text);
                    return;
                }
                Variant value(text);
                QString errorText;
                bool error = false;
                DM().CustCodeEntered(value, errorText, error);
                if (error)
                    throw platform::Error(errorText);
            };
        }
        if (Field* date = e.FindField(QStringLiteral("DocDate"))) {
            // SetDocDate writes the date itself: that write is not validated again.
            date->OnValidate = [this](Field& field) {
                if (m_settingDate || !DM().CanEdit() || DM().Loading())
                    return;
                const QScopedValueRollback<bool> guard(m_settingDate, true);
                DM().SetDocDate(field.Value());
            };
        }
    };
    dm.cdsItem.AfterOpen = [this](ClientDataSet& lines) { BindLineCells(lines); };
}

void TSalReturnCForm::BindLineCells(ClientDataSet& lines)
{
    TSalReturnDM& dm = DM();
    dm.BindLineEditors();
    using Typed = std::function<void(Variant&, QString&, bool&)>;
    const auto bind = [&lines](const char* name, Typed handler) {
        if (Field* f = lines.FindField(QLatin1String(name))) {
            f->OnSetText = [handler](Field&, const QString& text) {
                Variant value(text);
                QString errorText;
                bool error = false;
                handler(value, errorText, error);
                if (error)
                    throw platform::Error(errorText);
            };
        }
    };
    bind("PartCode", [&dm](Variant& v, QString& t, bool& e) { dm.PartCodeEntered(v, t, e); });
    bind("VendeeNum", [&dm](Variant& v, QString& t, bool& e) {
        dm.CustomerPartNumEntered(v, t, e, dm.cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger(),
                                  dm.cdsEntry.FieldByName(QStringLiteral("CustomerID")).AsInteger());
    });
    bind("BatchBegin", [&dm](Variant& v, QString& t, bool& e) { dm.BatchBeginEntered(v, t, e); });
    bind("BatchEnd", [&dm](Variant& v, QString& t, bool& e) { dm.BatchEndEntered(v, t, e); });
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("DefProp%1").arg(i);
        if (Field* f = lines.FindField(name)) {
            f->OnSetText = [&dm, name](Field&, const QString& text) {
                Variant value(text);
                QString errorText;
                bool error = false;
                dm.PropValueEntered(name, value, errorText, error);
                if (error)
                    throw platform::Error(errorText);
            };
        }
    }
    if (Field* f = lines.FindField(QStringLiteral("FTCode")))
        f->OnChange = [&dm](Field&) {
            if (dm.LineEvents())
                dm.ClearLineWarehouse();
        };
    if (Field* f = lines.FindField(QStringLiteral("SpID")))
        f->OnChange = [&dm](Field& field) {
            if (dm.LineEvents() && !field.IsNull())
                dm.LineSalespersonChanged(field.AsInteger());
        };
    if (Field* status = lines.FindField(QStringLiteral("ItStatus"))) {
        status->OnGetText = [](Field& field, QString& text, bool) {
            text = EntryData::LineStatusText(field.AsString());
        };
    }
    if (Field* rate = lines.FindField(QStringLiteral("ExchRate"))) {
        rate->OnGetText = [](Field& field, QString& text, bool displayText) {
            if (field.IsNull() || field.AsString().isEmpty()) {
                text.clear();
                return;
            }
            const double value = field.AsFloat() == 1.0 ? 0.0 : field.AsFloat();
            const QString format = QXDllExport::SysDecimal.RatesFormat;
            text = displayText && !format.isEmpty() ? platform::FieldFormat::FormatFloat(format, value)
                                                    : QString::number(value);
        };
    }
    for (const char* name : {"FixPrice", "Price", "TaxPrice"}) {
        if (Field* f = lines.FindField(QLatin1String(name))) {
            f->OnGetText = [this](Field& field, QString& text, bool displayText) {
                text = field.IsNull() ? QString() : field.AsString();
                const Field* format = field.DataSet()->FindField(QStringLiteral("FormatStr"));
                if (displayText && format && !format->AsString().isEmpty())
                    FormatNumberText(text, format->AsString());
            };
        }
    }
}

void TSalReturnCForm::LineButton(const QString& field)
{
    Run([this, field] {
        TSalReturnDM& dm = DM();
        if (field == QLatin1String("PartCode")) {
            QString first;
            dm.PickSalesItems(QString(), QString(), first);
        } else if (field == QLatin1String("VendeeNum")) {
            dm.PickCustomerPart(dm.cdsEntry.FieldByName(QStringLiteral("CustomerID")).AsInteger(),
                                dm.cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger());
        } else if (field == QLatin1String("WHName")) {
            dm.PickLineWarehouse();
        }
    });
}

void TSalReturnCForm::PageChanged(int index)
{
    if (!HasModule())
        return;
    QWidget* page = pcPage->widget(index);
    DM().SummaryViewActive = page == tsSum;
    if (page != tsSum)
        return;
    // The summary columns follow the line columns of the same field.
    for (int i = 0; i < tvItem->ColumnCount(); ++i) {
        const GridColumn* line = tvItem->Columns(i);
        if (GridColumn* sum = tvSum->ColumnByFieldName(line->FieldName())) {
            sum->SetCaption(line->Caption());
            sum->SetWidth(line->Width());
            sum->SetVisible(line->Visible());
            sum->SetIndex(line->Index());
        }
    }
    Run([this] { DM().BuildLineSummary(); });
}

// ------------------------------------------------------------------ commands

void TSalReturnCForm::TakeOverSources(bool copyMode)
{
    TSalReturnDM& dm = DM();
    if (Text(dm.cdsEntry, "CustCode").isEmpty()) {
        edCustCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("请选择客户！"));
        return;
    }
    ClientDataSet& e = dm.cdsEntry;
    if (e.State() == platform::dsEdit || e.State() == platform::dsInsert) {
        e.Post();
        e.Edit();
    }
    dm.CopyFromSource(copyMode);
}

void TSalReturnCForm::ListForCustomer()
{
    TSalReturnDM& dm = DM();
    if (Text(dm.cdsEntry, "CustCode").isEmpty()) {
        edCustCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("需要选择客户！"));
        return;
    }
    ClientDataSet& e = dm.cdsEntry;
    if (e.State() == platform::dsEdit || e.State() == platform::dsInsert) {
        e.Post();
        e.Edit();
    }
    // The customer's condition replaces the finder's search condition, so
    // closed returns are listed too.
    dm.SetFinderCondition(QString());
    dm.Finder()->WhereText = QStringLiteral("CustomerID = ") + QString::number(e.FieldByName(QStringLiteral("CustomerID")).AsInteger());
    dm.FindDocument();
}

void TSalReturnCForm::ListForSalesOffice()
{
    TSalReturnDM& dm = DM();
    const QString office = Text(dm.cdsEntry, "SOCode");
    if (office.isEmpty()) {
        edSOCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("需要选择销售部门！"));
        return;
    }
    dm.SetFinderCondition(QString());
    dm.Finder()->WhereText = QStringLiteral("SOCode = ") + EntryData::Quoted(office);
    dm.FindDocument();
}

void TSalReturnCForm::CurrencyChanged()
{
    TSalReturnDM& dm = DM();
    const QString currency = Text(dm.cdsEntry, "DocCur");
    if (currency.isEmpty())
        return;
    const bool foreign = currency != QXDllExport::SysValues.SysCur;
    lbDocRate->setVisible(foreign);
    edDocRate->setVisible(foreign);
    dm.OpenCurrency(currency);
    const ClientDataSet& row = dm.cdsPublic;
    if (row.Active() && !row.IsEmpty()) {
        const QString format = Text(row, "FormatStr");
        for (const char* field : {"ItTotalFC", "TaxTotalFC", "OpenSumFC", "TaxSumFC", "DistrbSumFC", "GrosProfitFC"}) {
            if (GridColumn* column = tvItem->ColumnByFieldName(QLatin1String(field)); column && !format.isEmpty())
                column->SetDisplayFormat(format);
        }
        // The footer's totals in the document's currency.
        for (CurrencyEdit* edit : {edNetTotal, edTaxSum, edDocTotal, edRounding, edFeeSum})
            edit->SetDisplayFormat(format);
    }
}

// ------------------------------------------------------------------ set-up and state

void TSalReturnCForm::PrepareModule(bool& canShow)
{
    SetObjType(TSalReturnDM::ObjType);
    const bool entry = AccessLevel() == 1 || AccessLevel() == 2;
    btnWaitDoc->setEnabled(entry);
    btnCopy->setEnabled(entry);
    TSalEntryForm::PrepareModule(canShow);
    const QXFrame::TSysValues& sys = QXDllExport::SysValues;
    const QXFrame::TSysDecimal& dec = QXDllExport::SysDecimal;
    const auto formats = [this](std::initializer_list<const char*> fields, const QString& format) {
        if (format.isEmpty())
            return;
        for (const char* field : fields) {
            if (GridColumn* column = tvItem->ColumnByFieldName(QLatin1String(field)))
                column->SetDisplayFormat(format);
        }
    };
    formats({"ItTotal", "TaxTotal", "OpenSum", "TaxSum", "DistrbSum", "GrossBuyPr", "SalPricLimit", "GrosProfit"},
            sys.CurFormat);
    formats({"Qty", "PackQty", "OpenQty", "DeliveryQty", "RefDelivery", "LoanNoteQty", "ToStocks", "Factor1", "Factor2",
             "Factor3", "Factor4"},
            dec.QuantitiesFormat);
    formats({"DiscPrcnt", "GrosProfitPrcnt"}, dec.PercentFormat);

    TSalReturnDM& dm = DM();
    ListOf(edDocType, &dm.cdsDocType, "DocType", "DocDesc");
    ListOf(edNumCa, &dm.cdsNumCa, "NumCa", "NumDesc");
    ListOf(edLinkMan, &dm.cdsLinkMan, "LinkManID", "ShowName");
    ListOf(edSp, &dm.cdsSp, "SPID", "SPName");
    ListOf(edDirector, &dm.cdsSp, "SPID", "SPName");
    ListOf(edSOCode, &dm.cdsSO, "SOCode", "SOName");
    ListOf(edPLCode, &dm.cdsPL, "PLCode", "PLDesc");
    ListOf(edDiscCode, &dm.cdsDiscList, "DiscCode", "DiscDesc");
    ListOf(edShipToCode, &dm.cdsAddress, "AddressID", "Relation");
    ListOf(edPayToCode, &dm.cdsAddress, "AddressID", "Relation");
    ListOf(edItShowOnly, &dm.cdsItShow, "ItShow", "ItShowDesc");
    ListOf(edOGCode, ShellList(QStringLiteral("SalOG")), "OGCode", "OGName");
    ListOf(edDocCur, ShellList(QStringLiteral("DocCur")), "CurrCode", "CurrName");
    ListOf(edPayTerm, ShellList(QStringLiteral("PayTerm")), "PayTerm", "TermDesc");
    ListOf(edTrnspCode, ShellList(QStringLiteral("Trnsp")), "TrnspCode", "TrnspName");
    ListOf(edPayMethod, ShellList(QStringLiteral("PayMethod")), "PayMethod", "PayMethodName");
    ListOf(edBizTerm, ShellList(QStringLiteral("BizTerm")), "BizTerm", "BizTermName");
    ListOf(edProject, ShellList(QStringLiteral("Project")), "Project", "ProjectName");
    for (platform::ui::GridView* view : {tvItem, tvSum}) {
        ColumnList(view->ColumnByFieldName(QStringLiteral("SpID")), &dm.cdsSp, "SPID", "SPName");
        ColumnList(view->ColumnByFieldName(QStringLiteral("ItCur")), ShellList(QStringLiteral("DocCur")), "CurrCode",
                   "CurrName");
        ColumnList(view->ColumnByFieldName(QStringLiteral("Project")), ShellList(QStringLiteral("Project")), "Project",
                   "ProjectName");
        ColumnList(view->ColumnByFieldName(QStringLiteral("FTCode")), ShellList(QStringLiteral("Plant")), "FTCode", "FTName");
        ColumnList(view->ColumnByFieldName(QStringLiteral("TaxID")), ShellList(QStringLiteral("SalTax")), "TaxID", "TaxDesc");
        ColumnList(view->ColumnByFieldName(QStringLiteral("SalUM")), ShellList(QStringLiteral("UM")), "UMCode", "UMName");
        for (const char* type : {"TargetType", "BaseType"})
            ColumnList(view->ColumnByFieldName(QLatin1String(type)), ShellList(QStringLiteral("ObjType")), "ObjType",
                       "ObjName");
    }
}

void TSalReturnCForm::SetItemShowMode(int mode)
{
    edItShowOnly->SetEditValue(Variant(mode));
}

bool TSalReturnCForm::FullEditMode() const
{
    return HasModule() && EditMode() > emBrowse && DM().DocState() <= 1 &&
           (AccessLevel() == 1 || AccessLevel() == 2);
}

void TSalReturnCForm::ShowNumberingControls(bool show)
{
    for (QWidget* w : std::initializer_list<QWidget*>{edNumCa, lbNumCa, lbNumCa2})
        w->setVisible(show);
    edDocNum->SetReadOnly(show || !FullEditMode());
}

void TSalReturnCForm::UpdateState()
{
    TSalEntryForm::UpdateState();
    if (!HasModule() || !btnWaitDoc)
        return;
    const ClientDataSet& e = DM().cdsEntry;
    const bool full = FullEditMode();
    edItShowOnly->SetReadOnly(false);
    for (TQXSpeedButton* b : {btnWaitDoc, btnCopy, btnMEnter, btnMPrice, btnCustImport, btnDeleteRow, btnImportRow,
                              btnInsertRow, btnCopyRow})
        b->setEnabled(full);
    ShowNumberingControls(!(EntryData::HasRow(e) && e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean()));
    if (!EntryData::HasRow(e))
        return;
    btnJrnlMemo->setVisible(e.FieldByName(QStringLiteral("JrnlID")).AsInteger() > 0);
    ShowProgress(ckOpening, Text(e, "UpdOpening"), QStringLiteral("已部分贷项处理"), QStringLiteral("完成贷项处理"));
    ShowProgress(ckWHOpening, Text(e, "WHOpening"), QStringLiteral("已部分入仓"), QStringLiteral("完成入仓"));
    const QString currency = Text(e, "DocCur");
    const bool foreign = !currency.isEmpty() && currency != QXDllExport::SysValues.SysCur;
    lbDocRate->setVisible(foreign);
    edDocRate->setVisible(foreign);
}

bool TSalReturnCForm::CanSave()
{
    const ClientDataSet& e = DM().cdsEntry;
    const struct {
        const char* field;
        QWidget* editor;
        QWidget* page;
        const char16_t* warning;
        bool checked;
    } checks[] = {
        {"DocCustName", edCustCode, nullptr, u"需要输入客户。", true},
        {"DocType", edDocType, nullptr, u"需要选择凭证类型。", true},
        {"OGCode", edOGCode, nullptr, u"需要选择销售事业部。", m_ogShown},
        {"SOCode", edSOCode, nullptr, u"需要选择销售部门。", true},
        {"DocNum", edDocNum, nullptr, u"需要输入凭证编号。", true},
        {"DocDate", edDocDate, nullptr, u"需要输入凭证日期。", true},
        {"DocCur", edDocCur, nullptr, u"需要选择货币。", true},
        {"PLCode", edPLCode, tsGeneral, u"需要选择价目表。", true},
        {"DiscCode", edDiscCode, tsGeneral, u"需要选择折扣表。", true},
        {"SpID", edSp, nullptr, u"需要选择销售员。", true},
        {"DueDate", edDueDate, tsFinance, u"需要输入起息日。", true},
        {"TaxDate", edTaxDate, tsFinance, u"需要输入计税日期。", true},
        {"PayTermText", edPayTermText, nullptr, u"需要选择付款条款。", true},
        {"ShipToID", edShipToCode, tsLogistics, u"需要选择发运至地址。", true},
        {"ShipTo", edShipTo, tsLogistics, u"需要输入发运至地址。", true},
        {"TrnspCode", edTrnspCode, tsLogistics, u"需要选择运输方式。", true},
        {"PayToID", edPayToCode, tsFinance, u"需要选择开票至地址。", true},
        {"PayTo", edPayTo, tsFinance, u"需要输入开票至地址。", true},
    };
    for (const auto& check : checks) {
        if (!check.checked || !Text(e, check.field).isEmpty())
            continue;
        QXDllExport::EndWait(true);
        if (check.page)
            pcPage->setCurrentWidget(check.page);
        check.editor->setFocus();
        QXUtils::ShowWarningInfo(QString::fromUtf16(check.warning));
        return false;
    }
    if (DM().LineCount() == 0) {
        QXDllExport::EndWait(true);
        pcPage->setCurrentWidget(tsGeneral);
        tvItem->setFocus();
        QXUtils::ShowInformation(QStringLiteral("凭证没有输入") + DM().ItemWord() + QStringLiteral("行。"));
        return false;
    }
    return true;
}

bool TSalReturnCForm::FocusEmptyHeader()
{
    const ClientDataSet& e = DM().cdsEntry;
    if (!EntryData::HasRow(e))
        return false;
    const std::pair<const char*, QWidget*> order[] = {{"CustCode", edCustCode}, {"DocType", edDocType},
                                                      {"OGCode", edOGCode},     {"SOCode", edSOCode},
                                                      {"DocCur", edDocCur},     {"PLCode", edPLCode},
                                                      {"DiscCode", edDiscCode}, {"SpID", edSp}};
    for (const auto& [field, editor] : order) {
        if (editor == edOGCode && !m_ogShown)
            continue;
        if (Text(e, field).isEmpty() && editor->isVisible()) {
            editor->setFocus();
            return true;
        }
    }
    return false;
}

// ------------------------------------------------------------------ looks

int TSalReturnCForm::LineColourKind(const Variant& qty, const Variant& openQty)
{
    const platform::Decimal q = PartLineRules::Exact(qty);
    const platform::Decimal open = PartLineRules::Exact(openQty);
    if (q == open)
        return 0;
    return open.IsZero() ? 2 : 1;
}

platform::ui::GridStyle* TSalReturnCForm::LineStyle(int row, const GridColumn* column)
{
    platform::ui::GridStyle* base = PaintItemCell(row, column);
    ClientDataSet& lines = DM().cdsItem;
    if (!lines.Active() || row < 0 || row >= lines.RecordCount() || row >= DM().LineCount())
        return base;
    const Field* qty = lines.FindField(QStringLiteral("Qty"));
    const Field* open = lines.FindField(QStringLiteral("OpenQty"));
    if (!qty || !open)
        return base;
    const int kind = LineColourKind(lines.ValueAt(row, qty->Index()), lines.ValueAt(row, open->Index()));
    if (kind == 0)
        return base;
    platform::ui::GridStyle* colour = kind == 1 ? m_partlyStyle : m_doneStyle;
    if (base && base->HasFont())
        colour->SetFont(base->Font());
    else
        colour->ResetFont();
    if (base && base->HasColor())
        colour->SetColor(base->Color());
    else
        colour->ResetColor();
    return colour;
}

void TSalReturnCForm::FitGridRows()
{
    if (!tvItem || !lbFiller)
        return;
    const int rowHeight = std::max(1, QXFrame::CGridDataRowHeight > 0 ? QXFrame::CGridDataRowHeight : 18);
    int m = grdItem->height() + lbFiller->height() - QXFrame::CGridHeaderHeight - 2 - QXFrame::HScrollBarHeight;
    if (tvItem->ShowFooter())
        m -= QXFrame::CGridFooterHeight;
    m = std::max(0, m);
    lbFiller->setFixedHeight(m % rowHeight);
    if (HasModule())
        DM().SetMinRowCount(m / rowHeight);
}

void TSalReturnCForm::resizeEvent(QResizeEvent* event)
{
    TSalEntryForm::resizeEvent(event);
    const int spacer = std::max(0, (plClient ? plClient->width() : event->size().width()) - HeaderWidth) / 2;
    for (QWidget* w : {plSpacer, plSpacer2})
        if (w)
            w->setFixedWidth(spacer);
    FitGridRows();
}

void TSalReturnCForm::changeEvent(QEvent* event)
{
    TSalEntryForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && plHeader)
        plHeader->move(0, plHeader->y());
}
