#include "modules/salesplus/SalEnterBForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/querykit/QueryTexts.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

using platform::ClientDataSet;
using platform::ui::ColumnSpec;
using querykit::Match;
using querykit::ValueTerm;

namespace {

const ColumnSpec Columns[] = {{"ObjCode", "类", 30, false},        {"DocNum", "凭证编号", 100},
                              {"DocDate", "凭证日期", 80},         {"DocCustName", "客户名称", 160},
                              {"CustCode", "客户代码", 80, false}, {"DocTotalFC", "总价值", 100},
                              {"FormatStr", "FormatStr", 60, false}, {"SOName", "销售部门", 90},
                              {"SPName", "销售员", 70},            {"Remark", "备注", 160},
                              {"StatusDesc", "状态", 70},          {"ObjName", "凭证类别", 80}};

const ValueTerm ValueTerms[] = {{"DocNum", Match::Prefix},         {"CustCode", Match::Equal},
                                {"SOCode", Match::Equal},          {"SPCode", Match::Equal},
                                {"SPName", Match::Equal},          {"DocCustName", Match::Contains},
                                {"SOName", Match::Contains},       {"ObjName", Match::Contains},
                                {"StatusDesc", Match::Contains}};

} // namespace

TSalEnterBForm::TSalEnterBForm()
{
    setObjectName(QStringLiteral("SalEnterBForm"));
    setWindowTitle(QStringLiteral("销售凭证清单"));
    SetObjType(FormObjType);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    btnShow = AddBrowseToolbar(layout, QStringLiteral("显示销售凭证"), [this] { ShowDocument(); });
    const ConditionRow condition = AddConditionRow(this, layout, QStringLiteral("查找凭证 - "), QStringLiteral("edValue"),
                                                   QStringLiteral("edTop"));
    condition.panel->setObjectName(QStringLiteral("plNote"));
    edValue = condition.value;
    edTop = condition.top;

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("grdData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_SALEnter"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdDataDBTableView1"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("RowID"));
    grdData->SetDataRowHeight(18);
    grdData->SetEditing(false);
    grdData->SetRowSelect(true);
    platform::ui::AddColumns(*grdData, QStringLiteral("grdData"), Columns);
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);

    auto* ck = new QWidget(this);
    ck->setObjectName(QStringLiteral("plCK"));
    auto* ckLine = new QHBoxLayout(ck);
    ckLine->setContentsMargins(4, 2, 4, 2);
    ckLine->addStretch(1);
    const auto box = [&](const char* name, const char* text, bool checked) {
        auto* b = new QCheckBox(QString::fromUtf8(text), ck);
        b->setObjectName(QLatin1String(name));
        b->setChecked(checked);
        ckLine->addWidget(b);
        connect(b, &QCheckBox::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
        return b;
    };
    // Right to left at 400, 280 and 160 pixels from the right edge.
    ckDocState1 = box("ckDocState1", "未审核凭证", true);
    ckDocState2 = box("ckDocState2", "已审核凭证", true);
    ckDocState3 = box("ckDocState3", "已关闭凭证", false);
    ckLine->addSpacing(40);
    layout->addWidget(ck);

    // The total in the row's currency format.
    cdsData->AfterOpen = [this](ClientDataSet& ds) {
        if (platform::Field* f = ds.FindField(QStringLiteral("DocTotalFC")))
            f->OnGetText = [this, &ds](platform::Field& field, QString& text, bool) {
                text = field.IsNull() ? QString() : field.AsString();
                const platform::Field* format = ds.FindField(QStringLiteral("FormatStr"));
                const QString shown = format ? format->AsString() : QString();
                FormatNumberText(text, shown.isEmpty() ? QStringLiteral(",0.00####;-,0.00####") : shown);
            };
    };
    cdsData->AfterScroll = [this](ClientDataSet&) { DataScrolled(); };

    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] { ShowDocument(); });
    connect(edValue, &QLineEdit::returnPressed, this, [this] { ValueValidated(); });
    connect(edTop, &QSpinBox::editingFinished, this, [this] {
        // Enter (the box still has the focus) moves on to the value box.
        const bool enter = edTop->hasFocus();
        if (TopOf(edTop) != TopCount)
            TopValidated();
        if (enter)
            edValue->setFocus();
    });
}

TSalEnterBForm::~TSalEnterBForm() = default;

void TSalEnterBForm::PrepareModule(bool& canShow)
{
    TQueryBrowseForm::PrepareModule(canShow);
    SetFormKind(3);
    SetTitle(QStringLiteral("销售凭证"));
    SetSubTitle(QStringLiteral("查询"));
    TopCount = QXFrame::CFindTopCount;
    ShowTop(edTop, TopCount);
    DefaultOrder = QStringLiteral("ORDER BY DocDate Desc, ObjType");
    LoadData(true);
}

QString TSalEnterBForm::StateCondition() const
{
    if (ckDocState1->isChecked() && ckDocState2->isChecked() && ckDocState3->isChecked())
        return QString();
    QStringList parts;
    if (ckDocState1->isChecked())
        parts << QStringLiteral("DocStatus = 'CG'");
    if (ckDocState2->isChecked())
        parts << QStringLiteral("DocStatus = 'AC'");
    if (ckDocState3->isChecked())
        parts << QStringLiteral("DocStatus = 'CL' OR DocStatus = 'CA'");
    return parts.join(QStringLiteral(" OR "));
}

QString TSalEnterBForm::ValueText(const QString& value)
{
    return querykit::ValueCondition(ValueTerms, value);
}

void TSalEnterBForm::LoadData(bool reload)
{
    FixedWhereText = StateCondition();
    TQueryBrowseForm::LoadData(reload);
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    btnShow->setEnabled(rows);
    SetMoveButtonsEnabled(rows);
}

void TSalEnterBForm::UpdateState()
{
    TQueryBrowseForm::UpdateState();
    if (Loading())
        return;
    UpdateMoveButtons(cdsData);
    btnShow->setEnabled(cdsData->Active() && !cdsData->IsEmpty());
}

void TSalEnterBForm::ShowDocument()
{
    ListFormBars::Run(this, [this] { OpenDocumentOf(cdsData); });
}

void TSalEnterBForm::TopValidated()
{
    ListFormBars::Run(this, [this] { ApplyTopBox(edTop); });
}

void TSalEnterBForm::ValueValidated()
{
    ListFormBars::Run(this, [this] {
        ApplyValue(edValue->text(), &TSalEnterBForm::ValueText);
        edValue->setFocus();
    });
}
