// TSalEntryForm (documents/sales/SalEntryForm.h): the frame of the sales
// entry forms — building, editor forwarding, line grid looks and focus,
// required fields, layout — and the print command.

#include "documents/sales/SalEntryForm.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryModule.h"
#include "framework/QXDialogForms.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::CurrencyEdit;
using platform::ui::GridColumn;
using platform::ui::LookupComboBox;
using platform::ui::TextEdit;

namespace {

constexpr int HeaderWidth = 847;
constexpr int ColumnWidth = 275;
const QColor PartlyProcessed(0, 0, 255);
const QColor Processed(128, 128, 128);

QString Text(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && EntryData::HasRow(ds) && !f->IsNull() ? f->AsString().trimmed() : QString();
}

QWidget* Panel(QWidget* parent, const QString& name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

QGridLayout* GridOf(QWidget* panel)
{
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout()))
        return grid;
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(3);
    return grid;
}

// The first free row of a column's grid (an empty grid counts one row).
int NextRow(const QGridLayout* grid)
{
    const bool empty = grid->rowCount() == 1 && !grid->itemAtPosition(0, 0) && !grid->itemAtPosition(0, 1);
    return empty ? 0 : grid->rowCount();
}

} // namespace

TSalEntryForm::TSalEntryForm(QWidget* parent) : TDocEntryForm(parent) {}

TSalEntryForm::~TSalEntryForm()
{
    if (m_frameBuilt) {
        // No signal reaches the module while it goes.
        m_frameBuilt = false;
        disconnect(qApp, nullptr, this, nullptr);
        tvItem->disconnect(this);
        if (QItemSelectionModel* selection = tvItem->selectionModel())
            selection->disconnect(this);
        ReleaseLineGrid();
        DeleteDataModule();
    }
}

TSalEntryDM* TSalEntryForm::SalModule() const
{
    return dynamic_cast<TSalEntryDM*>(DataModule());
}

// ------------------------------------------------------------------ building helpers

LookupComboBox* TSalEntryForm::Lookup(QWidget* parent, const char* name, const char* field)
{
    return Bound<LookupComboBox>(parent, name, field);
}

platform::ui::CheckBox* TSalEntryForm::BoundCheck(QWidget* parent, const char* name, const char* field,
                                                  const QString& caption)
{
    auto* box = new platform::ui::CheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->SetValueChecked(Variant(true));
    box->SetValueUnchecked(Variant(false));
    box->SetDataBinding(&SalModule()->cdsEntry, QLatin1String(field));
    return box;
}

QCheckBox* TSalEntryForm::ProgressBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

QLabel* TSalEntryForm::Caption(QWidget* parent, const QString& text, const char* name)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void TSalEntryForm::AddRow(QWidget* panel, QWidget* caption, QWidget* editor)
{
    QGridLayout* grid = GridOf(panel);
    const int row = NextRow(grid);
    if (caption)
        grid->addWidget(caption, row, 0);
    grid->addWidget(editor, row, 1);
}

void TSalEntryForm::AddRow(QWidget* panel, const QString& caption, QWidget* editor)
{
    AddRow(panel, Caption(panel, caption), editor);
}

void TSalEntryForm::AddWide(QWidget* panel, QWidget* widget)
{
    QGridLayout* grid = GridOf(panel);
    grid->addWidget(widget, NextRow(grid), 0, 1, 2);
}

void TSalEntryForm::ShowProgress(QCheckBox* box, const QString& state, const QString& partly, const QString& done)
{
    const bool none = state.isEmpty() || state == QLatin1String("N") || state == QLatin1String("0");
    box->setChecked(!none);
    box->setText(state == QLatin1String("Y") ? partly : done);
}

QString TSalEntryForm::HeaderText(const char* field) const
{
    return HasModule() ? Text(SalModule()->cdsEntry, field) : QString();
}

ClientDataSet* TSalEntryForm::ShellList(const QString& name)
{
    if (!QXDllExport::ListData)
        return nullptr;
    try {
        return QXDllExport::ListData->DataSourceByName(name).DataSet();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TSalEntryForm::ListOf(LookupComboBox* editor, ClientDataSet* list, const char* key, const char* shown)
{
    if (!editor || !list)
        return;
    editor->SetListDataSet(list);
    editor->SetKeyFieldNames(QLatin1String(key));
    editor->SetListFieldNames(QLatin1String(shown));
}

void TSalEntryForm::ColumnList(GridColumn* column, ClientDataSet* list, const char* key, const char* shown)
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

void TSalEntryForm::ColumnFormats(std::initializer_list<const char*> fields, const QString& format)
{
    if (format.isEmpty() || !tvItem)
        return;
    for (const char* field : fields) {
        if (GridColumn* column = tvItem->ColumnByFieldName(QLatin1String(field)))
            column->SetDisplayFormat(format);
    }
}

void TSalEntryForm::Run(const std::function<void()>& step)
{
    try {
        step();
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
    }
}

TQXSpeedButton* TSalEntryForm::AddToolButton(const char* name, const QString& caption, int minWidth)
{
    auto* b = new TQXSpeedButton(plToolbar);
    b->setObjectName(QLatin1String(name));
    b->SetCaption(caption);
    b->setFixedHeight(24);
    b->setMinimumWidth(minWidth);
    m_toolbarRow->addWidget(b);
    const QString n = QLatin1String(name);
    TQXSpeedButton** known = n == QLatin1String("btnMEnter")       ? &btnMEnter
                             : n == QLatin1String("btnMPrice")     ? &btnMPrice
                             : n == QLatin1String("btnInsertRow")  ? &btnInsertRow
                             : n == QLatin1String("btnDeleteRow")  ? &btnDeleteRow
                             : n == QLatin1String("btnCopyRow")    ? &btnCopyRow
                             : n == QLatin1String("btnImportRow")  ? &btnImportRow
                             : n == QLatin1String("btnCustImport") ? &btnCustImport
                             : n == QLatin1String("sbListForSO")   ? &sbListForSO
                                                                   : nullptr;
    if (known)
        *known = b;
    return b;
}

std::vector<TSalEntryForm::LineColumn> TSalEntryForm::CommonLineColumns(std::initializer_list<LineColumn> own)
{
    std::vector<LineColumn> c = {
        {"DocIt", u"It", 36, true, true},           {"ItNum", u"＃", 36, false, true},
        {"ItStatus", u"行状态", 60, false, true},    {"PartCode", u"存货编码", 100, false, false},
        {"MCName", u"分类", 80, false, true},        {"ItDesc", u"存货描述", 150, false, false},
        {"Marque", u"规格型号", 90, false, false},   {"VendeeNum", u"目录编号", 90, false, false},
        {"FTCode", u"交货场所", 70, false, false},   {"WHName", u"仓库", 90, false, true},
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
    const LineColumn amounts[] = {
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
        {"ItReqDate", u"预定交货日", 84, false, false},    {"ShipDate", u"发运日期", 84, false, false},
    };
    c.insert(c.end(), std::begin(amounts), std::end(amounts));
    c.insert(c.end(), own.begin(), own.end());
    const LineColumn rest[] = {
        {"Project", u"项目", 70, false, false},            {"PackNo", u"辅助编号", 80, false, false},
        {"FreeTxt", u"自由文本", 100, false, false},       {"SpID", u"销售员", 70, true, false},
        {"Commission", u"佣金 %", 60, false, false},       {"SerialNum", u"序列号串", 90, false, false},
        {"OpenQty", u"未清数量", 70, false, true},         {"OpenSum", u"未清金额(本币)", 96, false, true},
        {"OpenSumFC", u"未清金额", 80, false, true},       {"TaxSum", u"税额(本币)", 80, false, true},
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

std::vector<TSalEntryForm::RequiredField> TSalEntryForm::RequiredFieldsWithDates(const char16_t* taxDateText)
{
    std::vector<RequiredField> fields = CommonRequiredFields();
    const auto after = std::find_if(fields.begin(), fields.end(),
                                    [](const RequiredField& f) { return QLatin1String(f.field) == QLatin1String("SpID"); });
    fields.insert(after == fields.end() ? after : after + 1,
                  {{"DueDate", edDueDate, tsFinance, u"需要输入起息日。"}, {"TaxDate", edTaxDate, tsFinance, taxDateText}});
    return fields;
}

void TSalEntryForm::CaptionPlaces(std::vector<LineColumn>& columns, const char16_t* plant, const char16_t* warehouse)
{
    for (LineColumn& c : columns) {
        if (QLatin1String(c.field) == QLatin1String("FTCode"))
            c.caption = plant;
        else if (QLatin1String(c.field) == QLatin1String("WHName"))
            c.caption = warehouse;
    }
}

std::vector<TSalEntryForm::RequiredField> TSalEntryForm::CommonRequiredFields()
{
    return {
        {"DocCustName", edCustCode, nullptr, u"需要输入客户。"},
        {"DocType", edDocType, nullptr, u"需要选择凭证类型。"},
        {"OGCode", edOGCode, nullptr, u"需要选择销售事业部。", m_ogShown},
        {"SOCode", edSOCode, nullptr, u"需要选择销售部门。"},
        {"DocNum", edDocNum, nullptr, u"需要输入凭证编号。"},
        {"DocDate", edDocDate, nullptr, u"需要输入凭证日期。"},
        {"DocCur", edDocCur, nullptr, u"需要选择货币。"},
        {"PLCode", edPLCode, tsGeneral, u"需要选择价目表。"},
        {"DiscCode", edDiscCode, tsGeneral, u"需要选择折扣表。"},
        {"SpID", edSp, nullptr, u"需要选择销售员。"},
        {"PayTermText", edPayTermText, nullptr, u"需要选择付款条款。"},
        {"ShipToID", edShipToCode, tsLogistics, u"需要选择发运至地址。"},
        {"ShipTo", edShipTo, tsLogistics, u"需要输入发运至地址。"},
        {"TrnspCode", edTrnspCode, tsLogistics, u"需要选择运输方式。"},
        {"PayToID", edPayToCode, tsFinance, u"需要选择开票至地址。"},
        {"PayTo", edPayTo, tsFinance, u"需要输入开票至地址。"},
    };
}

// ------------------------------------------------------------------ building

void TSalEntryForm::BuildFrame()
{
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
    plToolbar = Panel(this, QStringLiteral("plToolbar"));
    plToolbar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    plToolbar->setFixedHeight(26);
    m_toolbarRow = new QHBoxLayout(plToolbar);
    m_toolbarRow->setContentsMargins(0, 0, 0, 0);
    AddToolButtons();
    m_toolbarRow->addStretch(1);
    layout->addWidget(plToolbar);
    plClient = Panel(this, QStringLiteral("plClient"));
    auto* client = new QVBoxLayout(plClient);
    client->setContentsMargins(0, 0, 0, 0);
    BuildHeader(client);
    BuildPages(client);
    BuildFooter(client);
    layout->addWidget(plClient, 1);
    BuildMemberControls();
    for (QWidget* panel : {plHeaderLeft, plHeaderMid, plHeaderRight, plLogisticsLeft, plLogisticsMid, plLogisticsRight,
                           plFinanceLeft, plFinanceMid, plFinanceRight, plBottomLeft, plBottomMid, plBottomRight}) {
        QGridLayout* grid = GridOf(panel);
        grid->setRowStretch(grid->rowCount(), 1);
    }
    PlaceColumns(SpacerWidth(plClient->width()));
    // The header's plain text editors that may be typed into follow the
    // edit mode as the form base's other editors do (FollowEditMode).
    for (TextEdit* edit : findChildren<TextEdit*>()) {
        if (edit->metaObject() == &TextEdit::staticMetaObject && edit->IsDataBound() && !edit->ReadOnly() &&
            edit != edDocNum)
            m_modeTexts.push_back(edit);
    }
    BindEvents();
    m_frameBuilt = true;
    pcPage->setCurrentIndex(0);
    // Line display mode 1, named in the selector.
    EntryModule::EnsureStandardLayout(SalModule()->cdsItShow);
    SetItemShowMode(1);
    SelectDisplayMode(1);
    SetFirstControl(edCustCode);
}

QWidget* TSalEntryForm::ThreeColumns(QWidget* parent, const char* row, QWidget*& left, QWidget*& mid, QWidget*& right)
{
    const QString name = QStringLiteral("pl") + QLatin1String(row);
    QWidget* holder = Panel(parent, name);
    // The columns are placed by PlaceColumns: narrower than them, the row
    // is cut off at the right.
    holder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    left = Panel(holder, name + QStringLiteral("Left"));
    QWidget* leftSpacer = Panel(holder, name + QStringLiteral("LMid"));
    mid = Panel(holder, name + QStringLiteral("Mid"));
    QWidget* rightSpacer = Panel(holder, name + QStringLiteral("RMid"));
    right = Panel(holder, name + QStringLiteral("Right"));
    for (QWidget* p : {leftSpacer, rightSpacer}) {
        p->setFixedWidth(0);
        spacers.push_back(p);
    }
    for (QWidget* p : {left, mid, right})
        GridOf(p);
    m_rows.push_back({holder, left, leftSpacer, mid, rightSpacer, right});
    return holder;
}

void TSalEntryForm::PlaceColumns(int spacer)
{
    for (const ColumnRow& r : m_rows) {
        int height = 0;
        for (QWidget* p : {r.left, r.mid, r.right})
            height = std::max(height, p->sizeHint().height());
        int x = 0;
        for (QWidget* p : {r.left, r.leftSpacer, r.mid, r.rightSpacer, r.right}) {
            const int width = p == r.leftSpacer || p == r.rightSpacer ? spacer : ColumnWidth;
            p->setFixedWidth(width);
            p->setGeometry(x, 0, width, height);
            x += width;
        }
        r.holder->setFixedHeight(height);
    }
}

void TSalEntryForm::BuildHeader(QVBoxLayout* layout)
{
    plHeader = ThreeColumns(plClient, "Header", plHeaderLeft, plHeaderMid, plHeaderRight);
    edCustCode = Bound<platform::ui::ButtonEdit>(plHeaderLeft, "edCustCode", "CustCode");
    edCustName = Bound<TextEdit>(plHeaderLeft, "edCustName", "DocCustName");
    edCustName->SetReadOnly(true);
    edLinkMan = Lookup(plHeaderLeft, "edLinkMan", "LinkManID");
    edLinkPhone = Bound<TextEdit>(plHeaderLeft, "edLinkPhone", "LinkPhone");
    edPayTerm = Lookup(plHeaderLeft, "edPayTerm", "PayTerm");
    edPayTermText = Bound<platform::ui::ButtonEdit>(plHeaderLeft, "edPayTermText", "PayTermText");
    edPayTermText->SetReadOnly(true);
    edCDocBalance = Bound<TextEdit>(plHeaderLeft, "edCDocBalance", "CDocBalance");
    edCDocBalance->SetReadOnly(true);
    // Shown, never typed into: drawn in the read-only style.
    for (platform::ui::CustomEdit* shown : std::initializer_list<platform::ui::CustomEdit*>{edCustName, edPayTermText, edCDocBalance})
        shown->SetStyleController(GetReadStyle());
    for (auto [caption, editor] : {std::pair<const char16_t*, QWidget*>{u"客户", edCustCode}, {u"名称", edCustName},
                                   {u"联系人", edLinkMan}, {u"电话", edLinkPhone}, {u"付款条款", edPayTerm},
                                   {u"条款说明", edPayTermText}, {u"客户余额", edCDocBalance}})
        AddRow(plHeaderLeft, QString::fromUtf16(caption), editor);

    edPONum = Bound<TextEdit>(plHeaderMid, "edPONum", "PONum");
    edSp = Lookup(plHeaderMid, "edSp", "SpID");
    edSOCode = Lookup(plHeaderMid, "edSOCode", "SOCode");
    edDirector = Lookup(plHeaderMid, "edDirector", "DirectorID");
    for (auto [caption, editor] : {std::pair<const char16_t*, QWidget*>{u"客户参考单号", edPONum}, {u"销售员", edSp},
                                   {u"销售部门", edSOCode}, {u"主管", edDirector}})
        AddRow(plHeaderMid, QString::fromUtf16(caption), editor);

    edDocNum = Bound<TextEdit>(plHeaderRight, "edDocNum", "DocNum");
    cbHandWrtten = BoundCheck(plHeaderRight, "cbHandWrtten", "HandWrtten", QStringLiteral("手工编号"));
    edNumCa = Lookup(plHeaderRight, "edNumCa", "NumCa");
    lbNumCa = Caption(plHeaderRight, QStringLiteral("编号类别"), "lbNumCa");
    lbNumCa2 = new QLabel(plHeaderRight);
    lbNumCa2->setObjectName(QStringLiteral("lbNumCa2"));
    edDocDate = Bound<platform::ui::DateEdit>(plHeaderRight, "edDocDate", "DocDate");
    edDocCur = Lookup(plHeaderRight, "edDocCur", "DocCur");
    edDocRate = Bound<TextEdit>(plHeaderRight, "edDocRate", "DocRate");
    lbDocRate = Caption(plHeaderRight, QStringLiteral("汇率"), "lbDocRate");
    auto* number = new QWidget(plHeaderRight);
    auto* numberRow = new QHBoxLayout(number);
    numberRow->setContentsMargins(0, 0, 0, 0);
    numberRow->addWidget(edDocNum, 1);
    numberRow->addWidget(cbHandWrtten);
    AddRow(plHeaderRight, QStringLiteral("单号"), number);
    AddRow(plHeaderRight, lbNumCa, edNumCa);
    AddRow(plHeaderRight, nullptr, lbNumCa2);
    AddRow(plHeaderRight, DateCaption(), edDocDate);
    AddRow(plHeaderRight, QStringLiteral("币种"), edDocCur);
    AddRow(plHeaderRight, lbDocRate, edDocRate);
    layout->addWidget(plHeader);
}

void TSalEntryForm::BuildPages(QVBoxLayout* layout)
{
    pcPage = new QTabWidget(plClient);
    pcPage->setObjectName(QStringLiteral("pcPage"));
    tsGeneral = Panel(pcPage, QStringLiteral("tsGeneral"));
    tsLogistics = Panel(pcPage, QStringLiteral("tsLogistics"));
    tsFinance = Panel(pcPage, QStringLiteral("tsFinance"));
    tsSum = Panel(pcPage, QStringLiteral("tsSum"));
    pcPage->addTab(tsGeneral, QStringLiteral("内容"));
    pcPage->addTab(tsLogistics, QStringLiteral("后勤"));
    pcPage->addTab(tsFinance, QStringLiteral("财务"));
    pcPage->addTab(tsSum, QStringLiteral("汇总"));

    auto* general = new QVBoxLayout(tsGeneral);
    general->setContentsMargins(2, 2, 2, 2);
    auto* strip = new QHBoxLayout;
    edPLCode = Lookup(tsGeneral, "edPLCode", "PLCode");
    edDiscCode = Lookup(tsGeneral, "edDiscCode", "DiscCode");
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

    auto* logistics = new QVBoxLayout(tsLogistics);
    logistics->setContentsMargins(0, 0, 0, 0);
    plLogistics = ThreeColumns(tsLogistics, "Logistics", plLogisticsLeft, plLogisticsMid, plLogisticsRight);
    logistics->addWidget(plLogistics);
    logistics->addStretch(1);
    edShipToCode = Lookup(plLogisticsLeft, "edShipToCode", "ShipToID");
    edShipTo = Bound<platform::ui::ButtonEdit>(plLogisticsLeft, "edShipTo", "ShipTo");
    edBizTerm = Lookup(plLogisticsLeft, "edBizTerm", "BizTerm");
    edTrnspCode = Lookup(plLogisticsLeft, "edTrnspCode", "TrnspCode");
    for (auto [caption, editor] : {std::pair<const char16_t*, QWidget*>{u"发运至", edShipToCode}, {u"发运地址", edShipTo},
                                   {u"贸易条款", edBizTerm}, {u"运输方式", edTrnspCode}})
        AddRow(plLogisticsLeft, QString::fromUtf16(caption), editor);
    cbPrinted = BoundCheck(plLogisticsRight, "cbPrinted", "Printed", QStringLiteral("已打印"));
    cbPrinted->SetReadOnly(true);
    AddWide(plLogisticsRight, cbPrinted);

    auto* finance = new QVBoxLayout(tsFinance);
    finance->setContentsMargins(0, 0, 0, 0);
    plFinance = ThreeColumns(tsFinance, "Finance", plFinanceLeft, plFinanceMid, plFinanceRight);
    finance->addWidget(plFinance);
    finance->addStretch(1);
    edPayToCode = Lookup(plFinanceLeft, "edPayToCode", "PayToID");
    edPayTo = Bound<platform::ui::ButtonEdit>(plFinanceLeft, "edPayTo", "PayTo");
    edTaxDate = Bound<platform::ui::DateEdit>(plFinanceLeft, "edTaxDate", "TaxDate");
    edDueDate = Bound<platform::ui::DateEdit>(plFinanceLeft, "edDueDate", "DueDate");
    edCouTaxNo = Bound<TextEdit>(plFinanceLeft, "edCouTaxNo", "CouTaxNo");
    edCouTaxNo->SetReadOnly(true);
    edProject = Lookup(plFinanceLeft, "edProject", "Project");
    for (auto [caption, editor] : {std::pair<const char16_t*, QWidget*>{u"开票至", edPayToCode}, {u"开票地址", edPayTo},
                                   {u"计税日期", edTaxDate}, {u"起息日", edDueDate}, {u"税号", edCouTaxNo},
                                   {u"项目", edProject}})
        AddRow(plFinanceLeft, QString::fromUtf16(caption), editor);
    edPayMethod = Lookup(plFinanceRight, "edPayMethod", "PayMethod");
    edPayMethod->setVisible(false);
    btnPayMethod = new TQXSpeedButton(plFinanceRight);
    btnPayMethod->setObjectName(QStringLiteral("btnPayMethod"));
    btnPayMethod->SetCaption(QStringLiteral("付款方式"));
    btnPayMethod->setFixedHeight(EditorHeight);
    ckIncludeTax = BoundCheck(plFinanceRight, "ckIncludeTax", "IncludeTax", QStringLiteral("计算税款"));
    AddWide(plFinanceRight, ckIncludeTax);
    AddWide(plFinanceRight, btnPayMethod);

    auto* sum = new QVBoxLayout(tsSum);
    sum->setContentsMargins(2, 2, 2, 2);
    sum->addWidget(grdSum, 1);
    layout->addWidget(pcPage, 1);
}

void TSalEntryForm::BuildLineGrids(QVBoxLayout* layout)
{
    TSalEntryDM& dm = *SalModule();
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
    // The summary is never the form's grid: the looks attach a grid and a
    // view tagged 0, and the line view's tag is its display mode, so an
    // untagged summary would become the form's line view.
    QXFrame::SetTag(grdSum, -1);
    QXFrame::SetTag(tvSum, -1);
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
        if (!column)
            continue;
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
    tvSum->OnGetContentStyle = [this](int row, const GridColumn*) -> platform::ui::GridStyle* {
        return SalModule()->cdsSum.Active() && row == SalModule()->cdsSum.RecNo() - 1 ? m_boldStyle : nullptr;
    };
    // A numbered line without an item and the filler rows steer the focus.
    connect(tvItem, &platform::ui::GridView::FocusedColumnChanged, this, [this](GridColumn*) {
        if (m_frameBuilt && HasModule() && !SalModule()->Loading() && SalModule()->LineEvents())
            FocusFirstEmptyItemCell();
    });
    if (QItemSelectionModel* selection = tvItem->selectionModel())
        connect(selection, &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& now, const QModelIndex&) { LineRowChanged(now.row()); });
}

void TSalEntryForm::BuildFooter(QVBoxLayout* layout)
{
    plBottom = ThreeColumns(plClient, "Bottom", plBottomLeft, plBottomMid, plBottomRight);
    edRemark = Bound<TextEdit>(plBottomLeft, "edRemark", "Remark");
    edJrnlMemo = Bound<TextEdit>(plBottomLeft, "edJrnlMemo", "JrnlMemo");
    btnJrnlMemo = new TQXSpeedButton(plBottomLeft);
    btnJrnlMemo->setObjectName(QStringLiteral("btnJrnlMemo"));
    btnJrnlMemo->SetCaption(QStringLiteral("..."));
    btnJrnlMemo->setFixedSize(24, EditorHeight);
    btnJrnlMemo->setVisible(false);
    edOGCode = Lookup(plBottomLeft, "edOGCode", "OGCode");
    lbOGCode = Caption(plBottomLeft, QStringLiteral("销售事业部"), "lbOGCode");
    edDocType = Lookup(plBottomLeft, "edDocType", "DocType");
    edDocType->setVisible(false);
    auto* memo = new QWidget(plBottomLeft);
    auto* memoRow = new QHBoxLayout(memo);
    memoRow->setContentsMargins(0, 0, 0, 0);
    memoRow->addWidget(edJrnlMemo, 1);
    memoRow->addWidget(btnJrnlMemo);
    AddRow(plBottomLeft, QStringLiteral("备注"), edRemark);
    AddRow(plBottomLeft, QStringLiteral("日记账备注"), memo);
    AddRow(plBottomLeft, lbOGCode, edOGCode);
    lbOGCode->setVisible(m_ogShown);
    edOGCode->setVisible(m_ogShown);

    edNetTotal = Bound<CurrencyEdit>(plBottomRight, "edNetTotal", "NetTotalFC");
    edTaxSum = Bound<CurrencyEdit>(plBottomRight, "edTaxSum", "TaxSumFC");
    edDocTotal = Bound<CurrencyEdit>(plBottomRight, "edDocTotal", "DocTotalFC");
    edRounding = Bound<CurrencyEdit>(plBottomRight, "edRounding", "RoundingFC");
    edFeeSum = Bound<CurrencyEdit>(plBottomRight, "edFeeSum", "FeeSumFC");
    for (CurrencyEdit* edit : {edNetTotal, edTaxSum, edDocTotal, edRounding, edFeeSum}) {
        edit->SetReadOnly(true);
        edit->SetAlignment(Qt::AlignRight);
    }
    AddRow(plBottomRight, QStringLiteral("净额"), edNetTotal);
    AddRow(plBottomRight, QStringLiteral("税额"), edTaxSum);
    // The fee row's caption is the button of the fee dialog.
    btnFeeSum = new TQXSpeedButton(plBottomRight);
    btnFeeSum->setObjectName(QStringLiteral("btnFeeSum"));
    btnFeeSum->SetCaption(QStringLiteral("附加费用"));
    btnFeeSum->setFixedHeight(EditorHeight);
    btnFeeSum->setMinimumWidth(btnFeeSum->fontMetrics().horizontalAdvance(QStringLiteral("附加费用")) + 16);
    AddRow(plBottomRight, btnFeeSum, edFeeSum);
    AddRow(plBottomRight, QStringLiteral("舍入"), edRounding);
    AddRow(plBottomRight, QStringLiteral("总计"), edDocTotal);
    layout->addWidget(plBottom);
}

// ------------------------------------------------------------------ events

void TSalEntryForm::BindEvents()
{
    TSalEntryDM& dm = *SalModule();
    const auto click = [this](TQXSpeedButton* b, std::function<void()> step) {
        if (b)
            connect(b, &TQXSpeedButton::OnClick, this, [this, step] { Run(step); });
    };
    click(sbListForCustomer, [this] { ListForCustomer(); });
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
    click(btnFeeSum, [this] { EditFees(); });

    connect(edCustCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        if (!edCustCode->EffectiveReadOnly())
            Run([this] { SalModule()->PickCustomer(CustomerPickMode, QString()); });
    });
    connect(edPayTermText, &platform::ui::CustomEdit::ButtonClick, this,
            [this](int) { Run([this] { SalModule()->ShowPayTermDialog(); }); });
    connect(edShipTo, &platform::ui::CustomEdit::ButtonClick, this,
            [this](int) { Run([this] { SalModule()->ShowShipToAddress(); }); });
    connect(edPayTo, &platform::ui::CustomEdit::ButtonClick, this,
            [this](int) { Run([this] { SalModule()->ShowPayToAddress(); }); });
    const auto changed = [this](platform::ui::CustomEdit* editor, std::function<void(const Variant&)> step) {
        connect(editor, &platform::ui::CustomEdit::EditValueChanged, this, [this, editor, step] {
            if (HasModule() && !SalModule()->Loading())
                Run([&] { step(editor->EditValue()); });
        });
    };
    changed(edLinkMan, [this](const Variant& v) { SalModule()->ApplyContact(v.IsEmpty() ? -1 : v.ToInt()); });
    changed(edPayTerm, [this](const Variant& v) { SalModule()->ApplyPayTerm(v.IsEmpty() ? ClearedPayTerm : v.ToInt()); });
    changed(edDocDate, [this](const Variant& v) {
        if (!v.IsEmpty())
            SalModule()->RenumberForDate(v);
    });
    changed(edSp, [this](const Variant& v) { SalModule()->ApplySalesperson(v.IsEmpty() ? 0 : v.ToInt()); });
    changed(edSOCode, [this](const Variant& v) { SalModule()->ApplySalesOffice(v.ToString()); });
    changed(edPLCode, [this](const Variant& v) {
        if (!v.ToString().isEmpty())
            SalModule()->PriceListChanged(v.ToInt());
    });
    changed(edDiscCode, [this](const Variant& v) {
        if (!v.ToString().isEmpty())
            SalModule()->DiscountListChanged(v.ToInt());
    });
    changed(edShipToCode, [this](const Variant& v) { SalModule()->ApplyShipToAddress(v.IsEmpty() ? -1 : v.ToInt()); });
    changed(edPayToCode, [this](const Variant& v) { SalModule()->ApplyPayToAddress(v.IsEmpty() ? -1 : v.ToInt()); });
    changed(edDocType, [this](const Variant& v) { SalModule()->DocTypeChanged(v.ToString()); });
    changed(edOGCode, [this](const Variant& v) { SalModule()->SalesOrgChanged(v.ToString()); });
    changed(edDocCur, [this](const Variant&) { CurrencyChanged(); });
    connect(edItShowOnly, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        const Variant mode = edItShowOnly->EditValue();
        if (!mode.IsEmpty())
            Run([this, mode] { SelectDisplayMode(mode.ToInt()); });
    });
    connect(cbHandWrtten, &QCheckBox::clicked, this, [this](bool on) {
        ShowNumberingControls(!on);
        edDocNum->setFocus();
        const QString numCa = HeaderText("NumCa");
        if (!numCa.isEmpty() && SalModule()->CanEdit())
            Run([this, numCa] { SalModule()->NumberingChanged(numCa.toInt()); });
    });
    connect(pcPage, &QTabWidget::currentChanged, this, [this](int index) { PageChanged(index); });
    // Entering the line grid of an editable document sends the focus to
    // the first empty header value the lines need.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now == tvItem && HasModule() && SalModule()->CanEdit())
            FocusEmptyHeader();
    });

    dm.cdsEntry.AfterOpen = [this](ClientDataSet& e) {
        SalModule()->BindHeaderEditors();
        // A typed customer code and a typed date run the module's rules.
        if (Field* code = e.FindField(QStringLiteral("CustCode"))) {
            code->OnSetText = [this](Field& field, const QString& text) {
                if (!SalModule()->CanEdit()) {
                    field.SetAsString(text);
                    return;
                }
                Variant value(text);
                QString errorText;
                bool error = false;
                SalModule()->CustCodeEntered(value, errorText, error);
                if (error)
                    throw platform::Error(errorText);
            };
        }
        if (Field* date = e.FindField(QStringLiteral("DocDate"))) {
            // SetDocDate writes the date itself: that write is not validated again.
            date->OnValidate = [this](Field& field) {
                if (m_settingDate || !SalModule()->CanEdit() || SalModule()->Loading())
                    return;
                const QScopedValueRollback<bool> guard(m_settingDate, true);
                SalModule()->SetDocDate(field.Value());
            };
        }
        BindMemberHeader(e);
    };
    dm.cdsItem.AfterOpen = [this](ClientDataSet& lines) { BindLineCells(lines); };
}

void TSalEntryForm::BindLineCells(ClientDataSet& lines)
{
    TSalEntryDM& dm = *SalModule();
    dm.BindLineEditors();
    using Typed = std::function<void(Variant&, QString&, bool&)>;
    const auto bind = [&lines](const QString& name, Typed handler) {
        if (Field* f = lines.FindField(name)) {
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
    bind(QStringLiteral("PartCode"), [&dm](Variant& v, QString& t, bool& e) { dm.PartCodeEntered(v, t, e); });
    bind(QStringLiteral("VendeeNum"), [&dm](Variant& v, QString& t, bool& e) {
        dm.CustomerPartNumEntered(v, t, e, dm.cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger(),
                                  dm.cdsEntry.FieldByName(QStringLiteral("CustomerID")).AsInteger());
    });
    bind(QStringLiteral("BatchBegin"), [&dm](Variant& v, QString& t, bool& e) { dm.BatchBeginEntered(v, t, e); });
    bind(QStringLiteral("BatchEnd"), [&dm](Variant& v, QString& t, bool& e) { dm.BatchEndEntered(v, t, e); });
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("DefProp%1").arg(i);
        bind(name, [&dm, name](Variant& v, QString& t, bool& e) { dm.PropValueEntered(name, v, t, e); });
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
    BindMemberLines(lines);
}

void TSalEntryForm::PickLineItems()
{
    QString first;
    SalModule()->PickSalesItems(QString(), QString(), first);
}

void TSalEntryForm::LineButton(const QString& field)
{
    Run([this, field] {
        TSalEntryDM& dm = *SalModule();
        if (field == QLatin1String("PartCode")) {
            PickLineItems();
        } else if (field == QLatin1String("VendeeNum")) {
            dm.PickCustomerPart(dm.cdsEntry.FieldByName(QStringLiteral("CustomerID")).AsInteger(),
                                dm.cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger());
        } else if (field == QLatin1String("WHName")) {
            dm.PickLineWarehouse();
        }
    });
}

void TSalEntryForm::PageChanged(int index)
{
    if (!HasModule())
        return;
    QWidget* page = pcPage->widget(index);
    SalModule()->SummaryViewActive = page == tsSum;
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
    tvSum->BeginUpdate();
    Run([this] { SalModule()->BuildLineSummary(); });
    tvSum->EndUpdate();
}

void TSalEntryForm::LineRowChanged(int row)
{
    if (m_movingRow || !m_frameBuilt || !HasModule())
        return;
    TSalEntryDM& dm = *SalModule();
    if (dm.Loading() || !dm.LineEvents() || !dm.cdsItem.Active())
        return;
    // Rows below the entry row (the first after the counted lines) are
    // filler: the cursor goes back to the row it came from.
    if (row > dm.LineCount() && m_lastRow >= 0 && m_lastRow <= dm.LineCount() &&
        m_lastRow < dm.cdsItem.RecordCount()) {
        const QScopedValueRollback<bool> guard(m_movingRow, true);
        dm.cdsItem.SetRecNo(m_lastRow + 1);
        return;
    }
    m_lastRow = row;
    FocusFirstEmptyItemCell();
}

// ------------------------------------------------------------------ commands

bool TSalEntryForm::CustomerChosen(const QString& missingText)
{
    if (HeaderText("CustCode").isEmpty()) {
        edCustCode->setFocus();
        QXUtils::ShowInformation(missingText);
        return false;
    }
    ClientDataSet& e = SalModule()->cdsEntry;
    if (e.State() == platform::dsEdit || e.State() == platform::dsInsert) {
        e.Post();
        e.Edit();
    }
    return true;
}

void TSalEntryForm::ListForCustomer()
{
    if (!CustomerChosen(QStringLiteral("需要选择客户！")))
        return;
    TSalEntryDM& dm = *SalModule();
    // The customer's condition replaces the finder's search condition, so
    // closed documents are listed too.
    dm.SetFinderCondition(QString());
    dm.Finder()->WhereText =
        QStringLiteral("CustomerID = ") + QString::number(dm.cdsEntry.FieldByName(QStringLiteral("CustomerID")).AsInteger());
    dm.FindDocument();
}

void TSalEntryForm::EditFees()
{
    if (HeaderText("CustCode").isEmpty()) {
        edCustCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("请选择客户！"));
        return;
    }
    if (HeaderText("DocCur").isEmpty()) {
        edDocCur->setFocus();
        QXUtils::ShowInformation(QStringLiteral("请选择币种！"));
        return;
    }
    SalModule()->EditDocumentFees();
}

void TSalEntryForm::ListForSalesOffice()
{
    TSalEntryDM& dm = *SalModule();
    const QString office = HeaderText("SOCode");
    if (office.isEmpty()) {
        edSOCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("需要选择销售部门！"));
        return;
    }
    dm.SetFinderCondition(QString());
    dm.Finder()->WhereText = QStringLiteral("SOCode = ") + EntryData::Quoted(office);
    dm.FindDocument();
}

void TSalEntryForm::CurrencyChanged()
{
    TSalEntryDM& dm = *SalModule();
    const QString currency = HeaderText("DocCur");
    if (currency.isEmpty())
        return;
    const bool foreign = currency != QXDllExport::SysValues.SysCur;
    lbDocRate->setVisible(foreign);
    edDocRate->setVisible(foreign);
    dm.OpenCurrency(currency);
    const ClientDataSet& row = dm.cdsPublic;
    if (row.Active() && !row.IsEmpty()) {
        const QString format = Text(row, "FormatStr");
        ColumnFormats({"ItTotalFC", "TaxTotalFC", "OpenSumFC", "TaxSumFC", "DistrbSumFC", "GrosProfitFC"}, format);
        // The footer's totals in the document's currency.
        if (!format.isEmpty())
            for (CurrencyEdit* edit : {edNetTotal, edTaxSum, edDocTotal, edRounding, edFeeSum})
                edit->SetDisplayFormat(format);
    }
}

// ------------------------------------------------------------------ set-up and state

void TSalEntryForm::PrepareModule(bool& canShow)
{
    if (HasModule())
        SetObjType(ModuleObjType());
    TDocEntryForm::PrepareModule(canShow);
    if (!m_frameBuilt)
        return;
    // The line colours over the trade form's cell painter (installed by the
    // preparation): the painter's style, with the line's text colour.
    tvItem->OnGetContentStyle = [this](int row, const GridColumn* column) { return LineStyle(row, column); };
    const QXFrame::TSysValues& sys = QXDllExport::SysValues;
    const QXFrame::TSysDecimal& dec = QXDllExport::SysDecimal;
    ColumnFormats({"ItTotal", "TaxTotal", "OpenSum", "TaxSum", "DistrbSum", "GrossBuyPr", "SalPricLimit", "GrosProfit"},
                  sys.CurFormat);
    ColumnFormats({"Qty", "PackQty", "OpenQty", "DeliveryQty", "InvoiceQty", "ReturnQty", "AllocatedQty", "RefDelivery",
                   "LoanNoteQty", "ToStocks", "Factor1", "Factor2", "Factor3", "Factor4"},
                  dec.QuantitiesFormat);
    ColumnFormats({"DiscPrcnt", "GrosProfitPrcnt"}, dec.PercentFormat);

    TSalEntryDM& dm = *SalModule();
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
    SetItemShowMode(DisplayMode());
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

void TSalEntryForm::SetItemShowMode(int mode)
{
    if (edItShowOnly)
        edItShowOnly->SetEditValue(Variant(mode));
}

void TSalEntryForm::DisplayModeAdded(int mode)
{
    // The columns shown become the new mode's: the view takes its number
    // (its layout file follows) and the selector shows it.
    if (ItemView())
        QXFrame::SetTag(ItemView(), mode);
    SetItemShowMode(mode);
}

void TSalEntryForm::FollowEditMode()
{
    for (TextEdit* edit : m_modeTexts) {
        const bool writable = EditorWritable(edit, EditMode());
        edit->SetReadOnly(!writable);
        edit->SetStyleController(writable ? GetWriteStyle() : GetReadStyle());
    }
}

bool TSalEntryForm::FullEditMode() const
{
    return HasModule() && EditMode() > emBrowse && SalModule()->DocState() <= 1 &&
           (AccessLevel() == 1 || AccessLevel() == 2);
}

void TSalEntryForm::ShowNumberingControls(bool show)
{
    for (QWidget* w : std::initializer_list<QWidget*>{edNumCa, lbNumCa, lbNumCa2})
        w->setVisible(show);
    edDocNum->SetReadOnly(show || !FullEditMode());
    edDocNum->SetStyleController(edDocNum->ReadOnly() ? GetReadStyle() : GetWriteStyle());
}

void TSalEntryForm::UpdateState()
{
    TDocEntryForm::UpdateState();
    if (!HasModule() || !m_frameBuilt)
        return;
    const ClientDataSet& e = SalModule()->cdsEntry;
    const bool full = FullEditMode();
    FollowEditMode();
    edItShowOnly->SetReadOnly(false);
    for (TQXSpeedButton* b : {btnMEnter, btnMPrice, btnCustImport, btnDeleteRow, btnImportRow, btnInsertRow, btnCopyRow})
        if (b)
            b->setEnabled(full);
    ShowNumberingControls(!(EntryData::HasRow(e) && e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean()));
    if (!EntryData::HasRow(e))
        return;
    btnJrnlMemo->setVisible(e.FieldByName(QStringLiteral("JrnlID")).AsInteger() > 0);
    const QString currency = Text(e, "DocCur");
    const bool foreign = !currency.isEmpty() && currency != QXDllExport::SysValues.SysCur;
    lbDocRate->setVisible(foreign);
    edDocRate->setVisible(foreign);
}

bool TSalEntryForm::CanSave()
{
    if (!m_frameBuilt)
        return true;
    const ClientDataSet& e = SalModule()->cdsEntry;
    for (const RequiredField& check : RequiredFields()) {
        if (!check.checked || !Text(e, check.field).isEmpty())
            continue;
        QXDllExport::EndWait(true);
        if (check.page)
            pcPage->setCurrentWidget(check.page);
        if (check.editor)
            check.editor->setFocus();
        QXUtils::ShowWarningInfo(QString::fromUtf16(check.warning));
        return false;
    }
    if (SalModule()->LineCount() == 0) {
        QXDllExport::EndWait(true);
        pcPage->setCurrentWidget(tsGeneral);
        tvItem->setFocus();
        QXUtils::ShowInformation(QStringLiteral("凭证没有输入") + SalModule()->ItemWord() + QStringLiteral("行。"));
        return false;
    }
    return true;
}

bool TSalEntryForm::FocusEmptyHeader()
{
    const ClientDataSet& e = SalModule()->cdsEntry;
    if (!EntryData::HasRow(e))
        return false;
    const std::pair<const char*, QWidget*> order[] = {{"DocCustName", edCustCode}, {"DocType", edDocType},
                                                      {"OGCode", edOGCode},        {"SOCode", edSOCode},
                                                      {"DocCur", edDocCur},        {"PLCode", edPLCode},
                                                      {"DiscCode", edDiscCode},    {"SpID", edSp}};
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

int TSalEntryForm::LineColourKind(const Variant& qty, const Variant& openQty)
{
    const platform::Decimal q = PartLineRules::Exact(qty);
    const platform::Decimal open = PartLineRules::Exact(openQty);
    if (q == open)
        return 0;
    return open.IsZero() ? 2 : 1;
}

int TSalEntryForm::LineColour(int row) const
{
    ClientDataSet& lines = SalModule()->cdsItem;
    const Field* qty = lines.FindField(QStringLiteral("Qty"));
    const Field* open = lines.FindField(QStringLiteral("OpenQty"));
    if (!qty || !open)
        return 0;
    return LineColourKind(lines.ValueAt(row, qty->Index()), lines.ValueAt(row, open->Index()));
}

platform::ui::GridStyle* TSalEntryForm::LineStyle(int row, const GridColumn* column)
{
    platform::ui::GridStyle* base = PaintItemCell(row, column);
    ClientDataSet& lines = SalModule()->cdsItem;
    if (!lines.Active() || row < 0 || row >= lines.RecordCount() || row >= SalModule()->LineCount())
        return base;
    const int kind = LineColour(row);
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

int TSalEntryForm::SpacerWidth(int clientWidth)
{
    return std::max(0, (clientWidth - HeaderWidth) / 2);
}

void TSalEntryForm::FitGridRows()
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
        SalModule()->SetMinRowCount(m / rowHeight);
}

void TSalEntryForm::resizeEvent(QResizeEvent* event)
{
    TDocEntryForm::resizeEvent(event);
    if (!m_frameBuilt)
        return;
    PlaceColumns(SpacerWidth(plClient ? plClient->width() : event->size().width()));
    FitGridRows();
}

// ------------------------------------------------------------------ print

void TSalEntryForm::Print()
{
    TSalEntryDM* module = SalModule();
    if (!module)
        return;
    TSalEntryDM& dm = *module;
    // What is printed must be what is stored.
    if (EntryData::HasRow(dm.cdsEntry)) {
        dm.PostPendingEdits();
        if (dm.IsModified(true)) {
            const SaveAnswer answer = AskSave([this, &dm] {
                dm.ValidationText.clear();
                if (!CanSave())
                    return false;
                const bool valid = dm.ValidateForSave();
                if (!valid || !dm.ValidationText.isEmpty()) {
                    if (!dm.ValidationText.isEmpty())
                        QXUtils::ShowWarningInfo(dm.ValidationText);
                    return false;
                }
                Save();
                return !dm.IsModified(true);
            });
            if (answer != SaveAnswer::Saved)
                return;
        }
    }
    const QXDllExport::WaitScope wait;
    try {
        // The summary packet is current.
        if (!dm.SummaryViewActive)
            dm.BuildLineSummary();
        // The packets handed to the print run.
        HandPacketsToPrinting();
    } catch (const std::exception& failure) {
        QXUtils::ShowWarningInfo(EntryData::MessageOf(failure));
    }
}
