// TInvOutMForm: the other stock issue's header and line grid, the
// editors' and cells' hand-over to TInvOutDM, the header check, the cost
// boxes, the numbering editors, the memo rule, the toolbar's lists and the
// layout of the header columns and the line rows.

#include "modules/stockissue/InvOutMForm.h"

#include "client/QXListData_DM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/DocumentCore.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/remote/ServerConnection.h"
#include "modules/stockissue/InvOutDM.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::CheckBox;
using platform::ui::GridColumn;
using platform::ui::LookupComboBox;

namespace {

// The header columns and the spacer between them need this much width
// before the spacer grows.
constexpr int HeaderWidth = 847;
constexpr int HeaderColumnWidth = 400;
constexpr int EditorHeight = 22;

// The date editor of the header: what the user enters goes through the
// module's date validation (which renumbers a new bill), not straight into
// the field.
class TDocDateEdit : public platform::ui::DateEdit {
public:
    using platform::ui::DateEdit::DateEdit;
    std::function<void(Field&, const Variant&)> Write;

protected:
    void WriteField(Field& field, const Variant& value) override
    {
        if (Write)
            Write(field, value);
        else
            platform::ui::DateEdit::WriteField(field, value);
    }
};

QString Trimmed(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && DocumentCore::HasRow(ds) ? f->AsString().trimmed() : QString();
}

// A list of the shell (TQXListData) by name; null when the shell has none.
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

TQXSpeedButton* ToolButton(QWidget* parent, QHBoxLayout* row, const char* name, const QString& caption)
{
    auto* button = new TQXSpeedButton(parent);
    button->setObjectName(QLatin1String(name));
    button->SetCaption(caption);
    button->setFixedSize(84, 26);
    row->addWidget(button);
    return button;
}

struct LineColumn {
    const char* field;
    const char16_t* caption;
    int width;
};

// The line grid's columns in their order.
const LineColumn kLineColumns[] = {
    {"DocIt", u"", 40},           {"ItNum", u"＃", 36},          {"PartCode", u"存货编码", 100},
    {"ItDesc", u"存货描述", 150}, {"Marque", u"规格型号", 90},
    {"DefProp0", u"自定义项 0", 80}, {"DefProp1", u"自定义项 1", 80}, {"DefProp2", u"自定义项 2", 80},
    {"DefProp3", u"自定义项 3", 80}, {"DefProp4", u"自定义项 4", 80}, {"DefProp5", u"自定义项 5", 80},
    {"DefProp6", u"自定义项 6", 80}, {"DefProp7", u"自定义项 7", 80}, {"DefProp8", u"自定义项 8", 80},
    {"DefProp9", u"自定义项 9", 80},
    {"Factor0", u"", 70}, {"Factor1", u"", 70}, {"Factor2", u"", 70}, {"Factor3", u"", 70}, {"Factor4", u"", 70},
    {"Factor5", u"", 70}, {"Factor6", u"", 70}, {"Factor7", u"", 70}, {"Factor8", u"", 70}, {"Factor9", u"", 70},
    {"PackQty", u"辅助数量", 70},  {"PackUMName", u"辅助单位", 64}, {"PackUMRate", u"每辅助单位数量", 96},
    {"Qty", u"入库数量", 80},      {"UMName", u"计量单位", 64},   {"Price", u"单价", 80},
    {"ItTotal", u"金额", 90},      {"ItCur", u"币种", 50},        {"FreeTxt", u"自由文本", 100},
    {"InvLocation", u"仓位", 70},  {"MCName", u"分类", 80},       {"InvUM", u"库存单位", 64},
    {"InvCurr", u"库存中", 70},    {"InvMinTotal", u"最小库存", 70}, {"InvAvgPrice", u"库存均价", 80},
    {"BaseType", u"基础凭证", 70}, {"BaseRef", u"基础参考", 90},  {"SerialNum", u"序列号", 90},
    {"SerialBegin", u"开始防伪码", 90}, {"SerialEnd", u"结束防伪码", 90}, {"BatchNo", u"批号", 80},
    {"BatchEnd", u"失效日期", 84}, {"BatchBegin", u"生产日期", 84}, {"BatchDays", u"保质天数", 64},
    {"FormatStr", u"格式", 60},    {"DeciDigit", u"小数位", 50},
};

bool IsOneOf(const QString& field, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (field == QLatin1String(name))
            return true;
    }
    return false;
}

} // namespace

// ------------------------------------------------------------------ life

TInvOutMForm::TInvOutMForm(QWidget* parent) : TBillEntryForm(parent)
{
    setObjectName(QStringLiteral("InvOutMForm"));
    SetTitle(QStringLiteral("内部出库单"));
    resize(960, 600);
    if (const ClientDataSet* init = QXDllExport::SysInitInfoData; init && DocumentCore::HasRow(*init)) {
        const Field* stop = init->FindField(QStringLiteral("StopAutoPost"));
        m_costTagsShown = !(stop && stop->AsBoolean()) && Trimmed(*init, "CostCalCase") == QLatin1String("A");
    }
    CreateDataModule<TInvOutDM>();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    BuildToolbar(layout);
    BuildHeader(layout);
    BuildLines(layout);
    BindLists();
    HookLineFields();
    SetLineDisplayMode(1);
    PlaceRemark();
    UpdatePriceColumns();
    UpdateNumbering();
    SetFirstControl(edFTCode);
}

TInvOutMForm::~TInvOutMForm()
{
    // The cells' handlers belong to this form; the module may outlive the
    // widgets by a moment while the base goes.
    if (HasModule()) {
        ClientDataSet& lines = DataModule()->cdsItem;
        lines.AfterOpen = nullptr;
        if (lines.Active()) {
            for (int i = 0; i < lines.FieldCount(); ++i) {
                lines.Fields(i).OnSetText = nullptr;
                lines.Fields(i).OnValidate = nullptr;
                lines.Fields(i).OnGetText = nullptr;
            }
        }
    }
}

TInvOutDM& TInvOutMForm::DM() const
{
    return static_cast<TInvOutDM&>(*DataModule());
}

// ------------------------------------------------------------------ building

void TInvOutMForm::BuildToolbar(QVBoxLayout* layout)
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("plToolbar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    sbListForWH = ToolButton(bar, row, "sbListForWH", QStringLiteral("仓库出库"));
    sbListForDept = ToolButton(bar, row, "sbListForDept", QStringLiteral("部门出库"));
    btnPartPrice = ToolButton(bar, row, "btnPartPrice", QStringLiteral("价格..."));
    btnCopy = ToolButton(bar, row, "btnCopy", QStringLiteral("拷贝入库单"));
    btnPartPrice->setVisible(false);
    btnCopy->setVisible(false);
    row->addStretch(1);
    connect(sbListForWH, &TQXSpeedButton::OnClick, this, [this] { ListForWarehouse(); });
    connect(sbListForDept, &TQXSpeedButton::OnClick, this, [this] { ListForDepartment(); });
    layout->addWidget(bar);
}

void TInvOutMForm::BuildHeader(QVBoxLayout* layout)
{
    TInvOutDM& dm = DM();
    ClientDataSet& e = dm.cdsEntry;
    plHeader = new QWidget(this);
    plHeader->setObjectName(QStringLiteral("plHeader"));
    auto* row = new QHBoxLayout(plHeader);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    plLeft = new QWidget(plHeader);
    plLeft->setObjectName(QStringLiteral("plLeft"));
    plLeft->setFixedWidth(HeaderColumnWidth);
    plSpacer = new QWidget(plHeader);
    plSpacer->setObjectName(QStringLiteral("plSpacer"));
    plSpacer->setFixedWidth(0);
    plRight = new QWidget(plHeader);
    plRight->setObjectName(QStringLiteral("plRight"));
    plRight->setFixedWidth(HeaderColumnWidth);
    row->addWidget(plLeft);
    row->addWidget(plSpacer);
    row->addWidget(plRight);
    row->addStretch(1);

    const auto grid = [](QWidget* panel) {
        auto* g = new QGridLayout(panel);
        g->setContentsMargins(0, 0, 0, 0);
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(3);
        g->setColumnMinimumWidth(0, 76);
        g->setColumnStretch(1, 1);
        return g;
    };
    QGridLayout* left = grid(plLeft);
    QGridLayout* right = grid(plRight);
    const auto label = [this](QWidget* panel, const QString& text, const char* name) {
        auto* l = new QLabel(text, panel);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    const auto lookup = [&](QWidget* panel, const char* name, const char* field) {
        auto* edit = new LookupComboBox(panel);
        edit->setObjectName(QLatin1String(name));
        edit->setFixedHeight(EditorHeight);
        edit->SetDataBinding(&e, QLatin1String(field));
        edit->SetShowListHeader(false);
        return edit;
    };
    const auto text = [&](QWidget* panel, const char* name, const char* field) {
        auto* edit = new platform::ui::TextEdit(panel);
        edit->setObjectName(QLatin1String(name));
        edit->setFixedHeight(EditorHeight);
        edit->SetDataBinding(&e, QLatin1String(field));
        return edit;
    };

    // Left column.
    edFTCode = lookup(plLeft, "edFTCode", "FTCode");
    edWH = lookup(plLeft, "edWH", "WHCode");
    edDocType = lookup(plLeft, "edDocType", "DocType");
    edCustos = lookup(plLeft, "edCustos", "CustosID");
    edDept = lookup(plLeft, "edDept", "DeptID");
    edLinkMan = lookup(plLeft, "edLinkMan", "LinkManID");
    int at = 0;
    for (auto [caption, name, editor] :
         {std::tuple{u"场所", "lbFTCode", edFTCode}, std::tuple{u"仓库", "lbWH", edWH},
          std::tuple{u"凭证类型", "lbDocType", edDocType}, std::tuple{u"保管员", "lbCustos", edCustos},
          std::tuple{u"部门", "lbDept", edDept}, std::tuple{u"经办人", "lbLinkMan", edLinkMan}}) {
        left->addWidget(label(plLeft, QString::fromUtf16(caption), name), at, 0);
        left->addWidget(editor, at++, 1);
    }
    left->setRowStretch(at, 1);

    // Right column.
    auto* date = new TDocDateEdit(plRight);
    date->setObjectName(QStringLiteral("edDocDate"));
    date->setFixedHeight(EditorHeight);
    date->SetDataBinding(&e, QStringLiteral("DocDate"));
    date->Write = [this](Field&, const Variant& value) {
        Variant typed = value;
        QString errorText;
        bool error = false;
        DM().SetDocDate(typed, errorText, error);
        if (error)
            throw platform::Error(errorText);
    };
    edDocDate = date;
    edNumCa = lookup(plRight, "edNumCa", "NumCa");
    edDocNum = text(plRight, "edDocNum", "DocNum");
    cbHandWrtten = new CheckBox(QStringLiteral("手工编号"), plRight);
    cbHandWrtten->setObjectName(QStringLiteral("cbHandWrtten"));
    cbHandWrtten->SetDataBinding(&e, QStringLiteral("HandWrtten"));
    auto* numberRow = new QHBoxLayout;
    numberRow->setSpacing(6);
    numberRow->addWidget(edDocNum, 1);
    numberRow->addWidget(cbHandWrtten);
    edItShowOnly = new LookupComboBox(plRight);
    edItShowOnly->setObjectName(QStringLiteral("edItShowOnly"));
    edItShowOnly->setFixedHeight(EditorHeight);
    edItShowOnly->SetShowListHeader(false);
    QXFrame::SetTag(edItShowOnly, 1);   // a display choice, also on approved bills
    ckFreeTag = new CheckBox(QStringLiteral("零成本出库"), plRight);
    ckFreeTag->setObjectName(QStringLiteral("ckFreeTag"));
    ckFreeTag->SetDataBinding(&e, QStringLiteral("FreeTag"));
    ckFactCostTag = new CheckBox(QStringLiteral("按核算成本出库"), plRight);
    ckFactCostTag->setObjectName(QStringLiteral("ckFactCostTag"));
    ckFactCostTag->SetDataBinding(&e, QStringLiteral("FactCostTag"));
    auto* tags = new QHBoxLayout;
    tags->setSpacing(12);
    tags->addWidget(ckFreeTag);
    tags->addWidget(ckFactCostTag);
    tags->addStretch(1);
    ckFreeTag->setVisible(m_costTagsShown);
    ckFactCostTag->setVisible(m_costTagsShown);
    edRemark = text(plRight, "edRemark", "Remark");
    edJrnlMemo = text(plRight, "edJrnlMemo", "JrnlMemo");
    btnJrnlMemo = new TQXSpeedButton(plRight);
    btnJrnlMemo->setObjectName(QStringLiteral("btnJrnlMemo"));
    btnJrnlMemo->SetCaption(QStringLiteral("凭证"));
    btnJrnlMemo->setFixedSize(40, EditorHeight);
    connect(btnJrnlMemo, &TQXSpeedButton::OnClick, this, [this] { DM().ShowVoucher(); });
    auto* memoRow = new QHBoxLayout;
    memoRow->setSpacing(2);
    memoRow->addWidget(edJrnlMemo, 1);
    memoRow->addWidget(btnJrnlMemo);
    edPriceList = lookup(plRight, "edPriceList", "PriceList");
    edPriceList->setVisible(false);

    right->addWidget(label(plRight, QStringLiteral("出库日期"), "lbDocDate"), 0, 0);
    right->addWidget(edDocDate, 0, 1);
    lbNumCa = label(plRight, QStringLiteral("序列"), "lbNumCa");
    right->addWidget(lbNumCa, 1, 0);
    right->addWidget(edNumCa, 1, 1);
    right->addWidget(label(plRight, QStringLiteral("编号"), "lbDocNum"), 2, 0);
    right->addLayout(numberRow, 2, 1);
    right->addWidget(label(plRight, QStringLiteral("内容列显示为"), "lbItShowOnly"), 3, 0);
    right->addWidget(edItShowOnly, 3, 1);
    right->addLayout(tags, 4, 1);
    lbRemark = label(plRight, QStringLiteral("备注"), "lbRemark");
    right->addWidget(label(plRight, QStringLiteral("记帐摘要"), "lbJrnlMemo"), 6, 0);
    right->addLayout(memoRow, 6, 1);
    right->setRowMinimumHeight(4, EditorHeight);
    right->setRowMinimumHeight(5, EditorHeight);
    layout->addWidget(plHeader);

    // Reactions of the header editors.
    connect(edFTCode, &LookupComboBox::EditValueChanged, this,
            [this] { DM().PlantChanged(DM().cdsEntry.FieldByName(QStringLiteral("FTCode")).AsString()); });
    connect(edWH, &LookupComboBox::EditValueChanged, this,
            [this] { DM().WarehouseChanged(DM().cdsEntry.FieldByName(QStringLiteral("WHCode")).AsString()); });
    connect(edPriceList, &LookupComboBox::EditValueChanged, this, [this] { DM().RefillLines(edPriceList->DisplayText()); });
    connect(edDocType, &LookupComboBox::EditValueChanged, this, [this] {
        DM().EnterEditState(edDocType->DisplayText());
        ApplyMemoRule();
    });
    connect(edDept, &LookupComboBox::EditValueChanged, this, [this] {
        const Field& dept = DM().cdsEntry.FieldByName(QStringLiteral("DeptID"));
        DM().DeptChanged(dept.IsNull() || edDept->DisplayText().isEmpty() ? -1 : dept.AsInteger());
        ApplyMemoRule();
    });
    connect(edNumCa, &LookupComboBox::EditValueChanged, this, [this] {
        const Field& numCa = DM().cdsEntry.FieldByName(QStringLiteral("NumCa"));
        if (!numCa.IsNull())
            DM().NumCaChanged(numCa.AsInteger());
    });
    connect(edDocDate, &platform::ui::DateEdit::EditValueChanged, this, [this] {
        const Field& docDate = DM().cdsEntry.FieldByName(QStringLiteral("DocDate"));
        if (!docDate.IsNull())
            DM().DocDateChanged(docDate.AsDateTime());
    });
    connect(cbHandWrtten, &CheckBox::EditValueChanged, this, [this] { HandNumberClicked(); });
    connect(ckFreeTag, &CheckBox::EditValueChanged, this, [this] { CostTagClicked(ckFreeTag); });
    connect(ckFactCostTag, &CheckBox::EditValueChanged, this, [this] { CostTagClicked(ckFactCostTag); });
    connect(edItShowOnly, &LookupComboBox::EditValueChanged, this, [this] {
        const Variant mode = edItShowOnly->EditValue();
        if (!mode.IsEmpty())
            SetLineDisplayMode(mode.ToInt());
    });
}

void TInvOutMForm::CreateLineColumns(platform::ui::GridView* view, bool editable)
{
    for (const LineColumn& c : kLineColumns) {
        const QString field = QLatin1String(c.field);
        GridColumn* column = view->CreateColumn(field);
        column->setObjectName(view->objectName() + field);
        if (c.caption[0])
            column->SetCaption(QString::fromUtf16(c.caption));
        column->SetWidth(c.width);
        if (IsOneOf(field, {"DocIt", "ItCur", "FormatStr", "DeciDigit"}))
            column->SetVisible(false);
        const bool readOnly = !editable || IsOneOf(field, {"DocIt", "ItNum", "UMName", "InvUM", "InvCurr", "InvMinTotal",
                                                           "InvAvgPrice", "BatchDays", "ItCur", "FormatStr",
                                                           "DeciDigit", "MCName", "BaseType", "BaseRef"});
        column->SetReadOnly(readOnly);
        if (IsOneOf(field, {"ItCur", "InvUM"})) {
            platform::ui::EditorProperties p;
            const bool currency = field == QLatin1String("ItCur");
            p.listDataSet = ShellList(currency ? QStringLiteral("DocCur") : QStringLiteral("UM"));
            p.keyFieldNames = currency ? QStringLiteral("CurrCode") : QStringLiteral("UMCode");
            p.listFieldNames = currency ? QStringLiteral("CurrName") : QStringLiteral("UMName");
            if (p.listDataSet) {
                column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
                column->SetProperties(p);
            }
        }
        if (!editable)
            continue;
        const bool button = IsOneOf(field, {"PartCode", "UMName", "PackUMName"}) || field.startsWith(u"DefProp");
        if (button) {
            column->SetEditorKind(platform::ui::EditorKind::Button);
            connect(column, &GridColumn::ButtonClick, this, [this, field](int) {
                TInvOutDM& dm = DM();
                if (field == QLatin1String("PartCode")) {
                    QString code;
                    dm.PickItems(Trimmed(dm.cdsEntry, "FTCode"), Trimmed(dm.cdsEntry, "WHCode"), code);
                } else if (field == QLatin1String("UMName")) {
                    dm.ChangeLineUnit();
                } else if (field == QLatin1String("PackUMName")) {
                    dm.ChangePackUnit();
                } else {
                    dm.PickPropValue(field);
                }
            });
        }
    }
}

void TInvOutMForm::BuildLines(QVBoxLayout* layout)
{
    TInvOutDM& dm = DM();
    pcItems = new QTabWidget(this);
    pcItems->setObjectName(QStringLiteral("pcItems"));
    auto* content = new QWidget(pcItems);
    content->setObjectName(QStringLiteral("tsItem"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    grdItem = new platform::ui::Grid(content);
    grdItem->setObjectName(QStringLiteral("grdItem"));
    tvItem = grdItem->CreateView();
    tvItem->setObjectName(QStringLiteral("tvItem"));
    QXFrame::SetTag(tvItem, 1);   // the line display mode
    tvItem->SetDataSet(&dm.cdsItem);
    CreateLineColumns(tvItem, true);
    tvItem->installEventFilter(this);
    connect(tvItem->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LineFocused(); });
    contentLayout->addWidget(grdItem, 1);
    lbFiller = new QLabel(content);
    lbFiller->setObjectName(QStringLiteral("lbFiller"));
    lbFiller->setFixedHeight(0);
    contentLayout->addWidget(lbFiller);
    pcItems->addTab(content, QStringLiteral("内容"));

    auto* sum = new QWidget(pcItems);
    sum->setObjectName(QStringLiteral("tsSum"));
    auto* sumLayout = new QVBoxLayout(sum);
    sumLayout->setContentsMargins(0, 0, 0, 0);
    grdSum = new platform::ui::Grid(sum);
    grdSum->setObjectName(QStringLiteral("grdSum"));
    tvSum = grdSum->CreateView();
    tvSum->setObjectName(QStringLiteral("tvSum"));
    QXFrame::SetTag(tvSum, 10);
    tvSum->SetDataSet(&dm.cdsSum);
    tvSum->SetEditing(false);
    CreateLineColumns(tvSum, false);
    sumLayout->addWidget(grdSum, 1);
    pcItems->addTab(sum, QStringLiteral("汇总"));
    connect(pcItems, &QTabWidget::currentChanged, this, [this](int index) {
        DM().SummaryView = index == 1;
        if (index == 1)
            DM().SummarizeLines();
    });
    layout->addWidget(pcItems, 1);

    AttachGrid(grdItem);
    SetItemView(tvItem);
    SetSumView(tvSum);
}

void TInvOutMForm::BindLists()
{
    TInvOutDM& dm = DM();
    const auto bind = [](LookupComboBox* edit, ClientDataSet* list, const char* key, const char* shown) {
        edit->SetListDataSet(list);
        edit->SetKeyFieldNames(QLatin1String(key));
        edit->SetListFieldNames(QLatin1String(shown));
        edit->SetResultFieldName(QLatin1String(shown));
    };
    bind(edFTCode, ShellList(QStringLiteral("Plant")), "FTCode", "FTName");
    bind(edWH, &dm.cdsWH, "WHCode", "WHName");
    bind(edDocType, &dm.cdsDocType, "DocType", "DocDesc");
    bind(edCustos, &dm.cdsCustos, "EmpID", "EmpName");
    bind(edDept, &dm.cdsDept, "DeptID", "DeptName");
    bind(edLinkMan, &dm.cdsEmp, "EmpID", "EmpDesc");
    bind(edNumCa, &dm.cdsNumCa, "NumCa", "NumDesc");
    bind(edPriceList, &dm.cdsStockPrice, "PropValue", "Remark");
    bind(edItShowOnly, &dm.cdsItShow, "ItShow", "ItShowDesc");
}

void TInvOutMForm::SetLineDisplayMode(int mode)
{
    ClientDataSet& list = DM().cdsItShow;
    // A user without a layout list of this bill (none saved yet) has only
    // the standard layout 1: it is listed as "默认", so the selector names
    // it and a layout saved later takes the next number.
    if (mode == 1 && list.Active() && !list.Locate(QStringLiteral("ItShow"), Variant(1))) {
        list.Append();
        list.FieldByName(QStringLiteral("ItShow")).SetAsInteger(1);
        list.FieldByName(QStringLiteral("ItShowDesc")).SetAsString(QStringLiteral("默认"));
        list.FieldByName(QStringLiteral("DefItem")).SetAsBoolean(true);
        list.Post();
        list.MergeChangeLog();
    }
    edItShowOnly->SetEditValue(Variant(mode));
    QXFrame::SetTag(tvItem, mode);
    BuildItemColumns();
}

// ------------------------------------------------------------------ line cells

void TInvOutMForm::RunHandler(const std::function<void(Variant&, QString&, bool&)>& handler, const QString& text)
{
    Variant value = text.isEmpty() ? Variant::Null() : Variant(text);
    QString errorText;
    bool error = false;
    handler(value, errorText, error);
    if (error)
        throw platform::Error(errorText);
}

void TInvOutMForm::HookLineFields()
{
    ClientDataSet& lines = DM().cdsItem;
    lines.AfterOpen = [this](ClientDataSet& ds) {
        TInvOutDM& dm = DM();
        using Handler = void (TBillEntryDM::*)(Variant&, QString&, bool&);
        const std::pair<const char*, Handler> typed[] = {
            {"Qty", &TBillEntryDM::QtyChanged},           {"Price", &TBillEntryDM::PriceChanged},
            {"ItTotal", &TBillEntryDM::ItTotalChanged},   {"PackQty", &TBillEntryDM::PackQtyChanged},
            {"PackUMRate", &TBillEntryDM::PackUMRateEntered}};
        for (const auto& [name, handler] : typed) {
            if (Field* f = ds.FindField(QLatin1String(name))) {
                f->OnSetText = [this, &dm, handler](Field&, const QString& text) {
                    RunHandler([&dm, handler](Variant& v, QString& t, bool& e) { (dm.*handler)(v, t, e); }, text);
                };
            }
        }
        if (Field* f = ds.FindField(QStringLiteral("PartCode"))) {
            f->OnSetText = [this, &dm](Field&, const QString& text) {
                RunHandler([&dm](Variant& v, QString& t, bool& e) { dm.PartCodeEntered(v, t, e); }, text);
            };
        }
        // The unit is chosen by its button; a typed one is not taken.
        if (Field* f = ds.FindField(QStringLiteral("UMName")))
            f->OnSetText = [](Field&, const QString&) {};
        for (int n = 0; n < 10; ++n) {
            const QString prop = QStringLiteral("DefProp") + QString::number(n);
            if (Field* f = ds.FindField(prop)) {
                f->OnSetText = [this, &dm, prop](Field&, const QString& text) {
                    RunHandler([&dm, prop](Variant& v, QString& t, bool& e) { dm.PropValueEntered(prop, v, e, t); }, text);
                };
            }
            const QString factor = QStringLiteral("Factor") + QString::number(n);
            if (Field* f = ds.FindField(factor)) {
                f->OnSetText = [&dm, factor](Field&, const QString& text) {
                    dm.ApplyColumnValue(factor, text.isEmpty() ? Variant::Null() : Variant(text));
                };
            }
        }
        // Batch dates arrive as dates: the handler sees the value the cell
        // stored and sets both dates itself (once: not for its own writes).
        using DateHandler = void (TBillEntryDM::*)(Variant&, QString&, bool&);
        for (auto [name, handler] : {std::pair<const char*, DateHandler>{"BatchBegin", &TBillEntryDM::BatchBeginChanged},
                                     std::pair<const char*, DateHandler>{"BatchEnd", &TBillEntryDM::BatchEndChanged}}) {
            if (Field* f = ds.FindField(QLatin1String(name))) {
                f->OnValidate = [this, &dm, handler](Field& field) {
                    if (m_dateWriting)
                        return;
                    const QScopedValueRollback<bool> writing(m_dateWriting, true);
                    Variant value = field.Value();
                    QString errorText;
                    bool error = false;
                    (dm.*handler)(value, errorText, error);
                    if (error)
                        throw platform::Error(errorText);
                };
            }
        }
        // Prices in the line's own format.
        if (Field* f = ds.FindField(QStringLiteral("Price"))) {
            f->OnGetText = [this](Field& field, QString& text, bool displayText) {
                text = field.IsNull() ? QString() : field.AsString();
                const Field* format = field.DataSet()->FindField(QStringLiteral("FormatStr"));
                if (displayText && format && !format->AsString().isEmpty())
                    FormatNumberText(text, format->AsString());
            };
        }
    };
    if (lines.Active())
        lines.AfterOpen(lines);
}

// ------------------------------------------------------------------ set-up and state

void TInvOutMForm::PrepareModule(bool& canShow)
{
    SetObjType(TInvOutDM::ObjType);
    TBillEntryForm::PrepareModule(canShow);
    const QString quantityFormat = QXDllExport::SysDecimal.QuantitiesFormat;
    const QString currencyFormat = QXDllExport::SysValues.CurFormat;
    for (platform::ui::GridView* view : {tvItem, tvSum}) {
        for (const char* name : {"Qty", "InvCurr", "InvMinTotal"}) {
            if (GridColumn* c = view->ColumnByFieldName(QLatin1String(name)); c && !quantityFormat.isEmpty())
                c->SetDisplayFormat(quantityFormat);
        }
        for (const char* name : {"ItTotal", "InvAvgPrice"}) {
            if (GridColumn* c = view->ColumnByFieldName(QLatin1String(name)); c && !currencyFormat.isEmpty())
                c->SetDisplayFormat(currencyFormat);
        }
    }
}

void TInvOutMForm::UpdateState()
{
    TBillEntryForm::UpdateState();
    if (!HasModule())
        return;
    UpdatePriceColumns();
    UpdateNumbering();
    const ClientDataSet& e = DM().cdsEntry;
    const Field* jrnl = DocumentCore::HasRow(e) ? e.FindField(QStringLiteral("JrnlID")) : nullptr;
    btnJrnlMemo->setVisible(jrnl && jrnl->AsInteger() > 0);
}

void TInvOutMForm::UpdatePriceColumns()
{
    const ClientDataSet& e = DM().cdsEntry;
    bool tagged = false;
    if (DocumentCore::HasRow(e)) {
        for (const char* name : {"FreeTag", "FactCostTag"}) {
            const Field* f = e.FindField(QLatin1String(name));
            tagged = tagged || (f && f->AsBoolean());
        }
    }
    for (const char* name : {"Price", "ItTotal"}) {
        if (GridColumn* c = tvItem->ColumnByFieldName(QLatin1String(name)))
            c->SetVisible(!tagged);
    }
    MirrorSumColumns();
}

void TInvOutMForm::BuildItemColumns()
{
    TBillEntryForm::BuildItemColumns();
    MirrorSumColumns();
}

void TInvOutMForm::MirrorSumColumns()
{
    if (!tvSum || !tvItem)
        return;
    for (int i = 0; i < tvSum->ColumnCount(); ++i) {
        GridColumn* sum = tvSum->Columns(i);
        if (const GridColumn* line = tvItem->ColumnByFieldName(sum->FieldName())) {
            sum->SetVisible(line->Visible());
            sum->SetCaption(line->Caption());
        }
    }
}

void TInvOutMForm::UpdateNumbering()
{
    const ClientDataSet& e = DM().cdsEntry;
    const bool hand = DocumentCore::HasRow(e) && e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean();
    lbNumCa->setVisible(!hand);
    edNumCa->setVisible(!hand);
    const bool readOnly = !(hand && EditMode() == emInsert);
    edDocNum->SetReadOnly(readOnly);
    edDocNum->SetStyleController(readOnly ? GetReadStyle() : GetWriteStyle());
}

void TInvOutMForm::HandNumberClicked()
{
    UpdateNumbering();
    edDocNum->setFocus();
    const Field& numCa = DM().cdsEntry.FieldByName(QStringLiteral("NumCa"));
    if (!numCa.IsNull())
        DM().NumCaChanged(numCa.AsInteger());
}

void TInvOutMForm::CostTagClicked(CheckBox* box)
{
    TInvOutDM& dm = DM();
    if (dm.Loading || m_tagClicking || !dm.cdsEntry.Active() || !DocumentCore::HasRow(dm.cdsEntry))
        return;
    const QScopedValueRollback<bool> guard(m_tagClicking, true);
    ClientDataSet& e = dm.cdsEntry;
    const bool checked = e.FieldByName(box->DataField()).AsBoolean();
    if (checked) {
        CheckBox* other = box == ckFreeTag ? ckFactCostTag : ckFreeTag;
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(other->DataField()).SetAsBoolean(false);
    }
    UpdatePriceColumns();
}

void TInvOutMForm::ApplyMemoRule()
{
    TInvOutDM& dm = DM();
    if (edWH->EffectiveReadOnly() || !dm.FieldGuard || dm.Loading || dm.StateCode() != 1)
        return;
    ClientDataSet& e = dm.cdsEntry;
    if (!DocumentCore::HasRow(e))
        return;
    const QString docType = edDocType->DisplayText();
    const QString dept = edDept->DisplayText();
    if (e.State() == platform::dsBrowse)
        e.Edit();
    e.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(dept.isEmpty() ? docType : docType + QStringLiteral(" - ") + dept);
}

// ------------------------------------------------------------------ checks and toolbar

bool TInvOutMForm::ValidateInput()
{
    const ClientDataSet& e = DM().cdsEntry;
    const Field* plant = e.FindField(QStringLiteral("FTCode"));
    const Field* date = e.FindField(QStringLiteral("DocDate"));
    const struct {
        bool empty;
        QWidget* editor;
        const char16_t* text;
    } checks[] = {
        {!plant || plant->AsString().isEmpty(), edFTCode, u"没有选择场所。"},
        {Trimmed(e, "WHCode").isEmpty(), edWH, u"没有选择仓库。"},
        {Trimmed(e, "DocType").isEmpty(), edDocType, u"没有选择凭证类型。"},
        {Trimmed(e, "DocNum").isEmpty(), edDocNum, u"没有输入凭证编号。"},
        {!date || date->IsNull() || date->AsString().trimmed().isEmpty(), edDocDate, u"没有输入凭证日期。"},
    };
    for (const auto& check : checks) {
        if (!check.empty)
            continue;
        QXDllExport::EndWait(true);
        check.editor->setFocus();
        QXUtils::ShowInformation(QString::fromUtf16(check.text));
        return false;
    }
    return true;
}

void TInvOutMForm::ListForWarehouse()
{
    if (edWH->DisplayText().trimmed().isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("需要选择仓库！"));
        edWH->setFocus();
        return;
    }
    const QString plant = DM().cdsEntry.FieldByName(QStringLiteral("FTCode")).AsString();
    DM().FindWithText(QStringLiteral("FTCode = %1 AND WHName = %2")
                          .arg(DocumentCore::Quoted(plant), DocumentCore::Quoted(edWH->DisplayText())));
}

void TInvOutMForm::ListForDepartment()
{
    if (edDept->DisplayText().trimmed().isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("需要选择部门！"));
        edDept->setFocus();
        return;
    }
    const Field& dept = DM().cdsEntry.FieldByName(QStringLiteral("DeptID"));
    DM().FindWithText(QStringLiteral("DeptID = %1").arg(dept.IsNull() ? 0 : dept.AsInteger()));
}

// ------------------------------------------------------------------ layout

void TInvOutMForm::PlaceRemark()
{
    auto* right = static_cast<QGridLayout*>(plRight->layout());
    right->removeWidget(edRemark);
    right->removeWidget(lbRemark);
    if (m_costTagsShown) {
        // Just above the memo, at its height; the label at the memo's top + 2.
        edRemark->setFixedHeight(edJrnlMemo->height() > 0 ? edJrnlMemo->height() : EditorHeight);
        right->addWidget(lbRemark, 5, 0, Qt::AlignRight | Qt::AlignTop);
        lbRemark->setContentsMargins(0, 2, 0, 0);
        right->addWidget(edRemark, 5, 1);
    } else {
        // The boxes' row is free: the remark takes both rows.
        edRemark->setFixedHeight(2 * EditorHeight + right->verticalSpacing());
        right->addWidget(lbRemark, 4, 0, Qt::AlignRight | Qt::AlignTop);
        lbRemark->setContentsMargins(0, 2, 0, 0);
        right->addWidget(edRemark, 4, 1, 2, 1);
    }
}

void TInvOutMForm::FitGridRows()
{
    if (!HasModule() || !tvItem)
        return;
    const int space = grdItem->height() + lbFiller->height();
    const int fixed = (tvItem->ShowHeader() ? tvItem->HeaderHeight() : 0) + (tvItem->ShowFooter() ? tvItem->FooterHeight() : 0) +
                      2 * grdItem->frameWidth();
    const int rowHeight = std::max(1, tvItem->DataRowHeight());
    const int rows = std::max(0, space - fixed) / rowHeight;
    const int rest = std::max(0, space - fixed) % rowHeight;
    lbFiller->setFixedHeight(rest);
    if (rows != DM().VisibleRowCount()) {
        DM().SetVisibleRowCount(rows);
        if (!DM().Loading)
            DM().RefreshItemView();
    }
}

void TInvOutMForm::resizeEvent(QResizeEvent* event)
{
    TBillEntryForm::resizeEvent(event);
    plSpacer->setFixedWidth(std::max(0, (event->size().width() - HeaderWidth) / 2));
    FitGridRows();
}

bool TInvOutMForm::FocusEmptyHeader()
{
    const ClientDataSet& e = DM().cdsEntry;
    if (!DocumentCore::HasRow(e))
        return false;
    const std::pair<const char*, QWidget*> editors[] = {
        {"FTCode", edFTCode}, {"WHCode", edWH}, {"DocNum", edDocNum}, {"DocDate", edDocDate}};
    for (const auto& [field, editor] : editors) {
        if (e.FieldByName(QLatin1String(field)).AsString().trimmed().isEmpty()) {
            editor->setFocus();
            return true;
        }
    }
    return false;
}

void TInvOutMForm::LineFocused()
{
    if (m_lineFocusing || !HasModule())
        return;
    TInvOutDM& dm = DM();
    ClientDataSet& lines = dm.cdsItem;
    if (dm.Loading || !dm.LineEventGuard || dm.Updating() || !lines.Active() || lines.State() == platform::dsInsert ||
        !DocumentCore::HasRow(lines))
        return;
    const QScopedValueRollback<bool> guard(m_lineFocusing, true);
    const Field* number = lines.FindField(QStringLiteral("ItNum"));
    if (number && (number->IsNull() || number->AsInteger() <= 0)) {
        // Not a line (a blank row below the entry row): the line focused
        // before stays focused.
        if (m_lineRecNo > 0 && m_lineRecNo <= lines.RecordCount() && m_lineRecNo != lines.RecNo())
            lines.SetRecNo(m_lineRecNo);
        return;
    }
    m_lineRecNo = lines.RecNo();
    // Not while the form is built (a grid that is not laid out yet would
    // scroll its first columns away).
    if (tvItem->isVisible())
        FocusPartCodeColumn();
}

void TInvOutMForm::Activated()
{
    // The header starts at the form's left edge.
    if (plHeader)
        plHeader->move(layout() ? layout()->contentsMargins().left() : 0, plHeader->y());
}

bool TInvOutMForm::event(QEvent* event)
{
    const bool handled = TBillEntryForm::event(event);
    if (event->type() == QEvent::WindowActivate)
        Activated();
    return handled;
}

bool TInvOutMForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tvItem && event->type() == QEvent::FocusIn && HasModule() && !DM().Loading && FocusEmptyHeader())
        return true;
    return TBillEntryForm::eventFilter(watched, event);
}
