#include "modules/itemcatalog/MaterielListForm.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/CodeTableForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <memory>

using platform::ClientDataSet;
using platform::Variant;

namespace {

constexpr int ItemType = 1110;
constexpr int PlantType = 1015;

// t as the body of an SQL string literal.
QString Body(const QString& text)
{
    return QString(text).replace(u'\'', QStringLiteral("''"));
}

QString MessageOf(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const platform::Error*>(&e))
        return error->Message();
    return QString::fromUtf8(e.what());
}

void Lookup(platform::ui::GridColumn* column, ClientDataSet* list, const QString& key, const QString& text,
            bool header = true)
{
    if (!column || !list)
        return;
    column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    platform::ui::EditorProperties props;
    props.listDataSet = list;
    props.keyFieldNames = key;
    props.listFieldNames = text;
    props.showListHeader = header;
    if (!header)
        props.listGridLines = platform::ui::GridLines::None;
    column->SetProperties(props);
}

ClientDataSet* ShellList(const QString& name)
{
    if (!QXDllExport::ListData)
        return nullptr;
    try {
        return QXDllExport::ListData->DataSourceByName(name).DataSet();
    } catch (const std::exception&) {
        return nullptr;   // a shell without the list: the column shows the code
    }
}

} // namespace

QString TMaterielListForm::FindCondition(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QString t = Body(text);
    const struct {
        const char* before;
        const char* after;
    } parts[] = {{"PartCode Like '", "%'"},       {" OR PartDesc Like '%", "%'"}, {" OR EANCode = '", "'"},
                 {" OR EANCode2 = '", "'"},      {" OR EANCode3 = '", "'"},       {" OR SWWData Like '", "%'"},
                 {" OR SearchKey Like '", "%'"}, {" OR MCCode = '", "'"},         {" OR MCName = '", "'"},
                 {" OR DefWHName = '", "'"}};
    QString condition;
    for (const auto& p : parts)
        condition += QLatin1String(p.before) + t + QLatin1String(p.after);
    return condition;
}

QString TMaterielListForm::ClassCondition(const QString& classCode, const QString& levelCode)
{
    if (classCode.isEmpty())
        return {};
    return QStringLiteral("MCLevelCode Like '") + Body(levelCode) + QStringLiteral("%'");
}

TMaterielListForm::TMaterielListForm()
{
    setObjectName(QStringLiteral("MaterielListForm"));
    setWindowTitle(QStringLiteral("存货档案"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    const struct {
        const char* text;
        const char* name;
        void (ClientDataSet::*move)();
    } moves[] = {{"第一条记录", "sbFrist", &ClientDataSet::First},
                 {"上一条记录", "sbPrior", &ClientDataSet::Prior},
                 {"下一条记录", "sbNext", &ClientDataSet::Next},
                 {"最后一条记录", "sbLast", &ClientDataSet::Last}};
    for (const auto& m : moves) {
        QToolButton* b = ListFormBars::AddToolButton(toolbar, tools, QString::fromUtf8(m.text), QLatin1String(m.name));
        const auto move = m.move;
        connect(b, &QToolButton::clicked, this, [this, move] {
            if (cdsData->Active())
                (cdsData->*move)();
            UpdateState();
        });
    }
    const auto add = [&](const char* text, const char* name, const char* hint, void (TMaterielListForm::*action)()) {
        QToolButton* b = ListFormBars::AddToolButton(toolbar, tools, QString::fromUtf8(text), QLatin1String(name));
        if (*hint)
            b->setToolTip(QString::fromUtf8(hint));
        if (action)
            connect(b, &QToolButton::clicked, this,
                    [this, action] { ListFormBars::Run(this, [this, action] { (this->*action)(); }); });
        b->setEnabled(false);
        return b;
    };
    add("场所维护", "btnPlant", "", &TMaterielListForm::OpenPlants);
    add("仓库维护", "sbWH", "", &TMaterielListForm::OpenWarehouses);
    add("属性值维护", "btnPropValue", "维护存货自定义可输入属性值", nullptr);
    add("添加", "sbNew", "添加存货", nullptr);
    add("编辑", "sbEdit", "编辑存货", nullptr);
    add("禁用", "sbDelete", "禁用存货", &TMaterielListForm::ToggleStatus);
    add("批量修改", "sbMEdit", "", nullptr);
    add("导入存货", "btnInport", "导入存货档案", nullptr);
    add("导入分类", "btnDrfl", "导入分类档案", nullptr);
    tools->addStretch(1);
    layout->addWidget(toolbar);

    cdsTree = CreateClientDataSet(QStringLiteral("cdsTree"));
    cdsTree->SetProviderName(QStringLiteral("QX_BMListMaterielClass"));
    cdsTree->SetCommandText(QStringLiteral("WHERE GroupID = 10 ORDER BY LevelCode"));
    cdsMCa = CreateClientDataSet(QStringLiteral("cdsMCa"));
    cdsMCa->SetProviderName(QStringLiteral("QX_BMListMCa"));
    cdsAcctCase = CreateClientDataSet(QStringLiteral("cdsAcctCase"));
    cdsAcctCase->SetProviderName(QStringLiteral("QX_BMListProperty"));
    cdsAcctCase->SetCommandText(QStringLiteral("WHERE (PropType = 'AcctCase') ORDER BY PropType, SortNo"));
    cdsAcctCase->SetTag(1);
    cdsWHCoCase = CreateClientDataSet(QStringLiteral("cdsWHCoCase"));
    cdsWHCoCase->SetProviderName(QStringLiteral("QX_BMListProperty"));
    cdsWHCoCase->SetCommandText(QStringLiteral("WHERE (PropType = 'WHCoCase') ORDER BY PropType, SortNo"));
    cdsWHCoCase->SetTag(1);
    for (ClientDataSet* ds : {cdsTree, cdsMCa, cdsAcctCase, cdsWHCoCase})
        ds->SetRemoteServer(QXDllExport::ShellConnection);
    cdsMC = CreateClientDataSet(QStringLiteral("cdsMC"));
    cdsMC->AddField(QStringLiteral("MCCode"), platform::FieldType::String, 60);
    cdsMC->AddField(QStringLiteral("MCName"), platform::FieldType::String, 60);
    cdsMC->AddField(QStringLiteral("LevelCode"), platform::FieldType::String, 1024);

    auto* note = new QWidget(this);
    note->setObjectName(QStringLiteral("plNote"));
    auto* line = new QHBoxLayout(note);
    line->setContentsMargins(4, 2, 4, 2);
    auto* label = new QLabel(QStringLiteral("查找存货(&B) - "), note);
    line->addWidget(label);
    edTop = ListFormBars::AddTopBox(note, line);
    edMCName = new platform::ui::TreePopupEdit(note);
    edMCName->setObjectName(QStringLiteral("edMCName"));
    edMCName->SetReadOnly(true);
    edMCName->setFixedWidth(150);
    edMCName->SetPopupWidth(360);
    edMCName->SetPopupHeight(460);
    platform::ui::DataTreeView* tree = edMCName->Tree();
    tree->setObjectName(QStringLiteral("tvTree"));
    tree->SetKeyField(QStringLiteral("LevelCode"));
    tree->SetParentField(QStringLiteral("PLevelCode"));
    tree->SetListField(QStringLiteral("MCCodeName"));
    tree->SetDataSet(cdsTree);
    connect(edMCName, &platform::ui::TreePopupEdit::NodeChosen, this,
            [this] { ListFormBars::Run(this, [this] { PickClass(); }); });
    line->addWidget(edMCName);
    edValue = new QLineEdit(note);
    edValue->setObjectName(QStringLiteral("edValue"));
    label->setBuddy(edValue);
    line->addWidget(edValue, 1);
    layout->addWidget(note);
    connect(edValue, &QLineEdit::editingFinished, this, [this] {
        ListFormBars::Run(this, [this] { ApplyFind(edValue->text()); });
    });
    connect(edTop, &QSpinBox::editingFinished, this,
            [this] { ListFormBars::Run(this, [this] { ApplyTop(edTop->value()); }); });

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("gdbData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_DMMateriel"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(cdsData);
    view->SetKeyFieldNames(QStringLiteral("PartID"));
    view->SetEditing(false);
    view->SetRowSelect(true);
    const struct {
        const char* field;
        const char* caption;
        int width;
        bool visible;
    } columns[] = {{"PartStatus", "状态", 50, true},       {"PartCode", "存货编码", 100, true},
                   {"PartDesc", "存货描述", 180, true},     {"UMName", "计量单位", 70, true},
                   {"CuxUM", "辅助单位", 70, true},         {"MCName", "存货分类", 100, true},
                   {"LotBatch", "实物控制", 70, true},      {"MCa", "组", 80, true},
                   {"PartFTCode", "默认场所", 90, true},    {"DefWHName", "默认仓库", 90, true},
                   {"EANCode", "EAN 代码", 100, false},     {"PartEDesc", "外语描述", 120, false},
                   {"AcctCase", "记帐科目依据", 90, true},  {"Remark", "备注", 150, true},
                   {"LastDate", "最近发生日", 90, false},   {"CoCase", "存货计价方法", 100, true}};
    for (const auto& c : columns) {
        platform::ui::GridColumn* column = view->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("col") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
    }
    Lookup(view->ColumnByFieldName(QStringLiteral("MCa")), cdsMCa, QStringLiteral("MCa"), QStringLiteral("MCaDesc"));
    Lookup(view->ColumnByFieldName(QStringLiteral("AcctCase")), cdsAcctCase, QStringLiteral("PropValue"),
           QStringLiteral("Remark"));
    Lookup(view->ColumnByFieldName(QStringLiteral("CoCase")), cdsWHCoCase, QStringLiteral("PropValue"),
           QStringLiteral("Remark"), false);
    // Disabled items in the grey-text colour; usable items under batch or
    // serial control in the desktop colour.
    m_greyRow = new platform::ui::GridStyle(this);
    m_greyRow->SetTextColor(QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    m_lotRow = new platform::ui::GridStyle(this);
    m_lotRow->SetColor(QApplication::palette().color(QPalette::AlternateBase));
    view->OnGetContentStyle = [this, view](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active() || row == view->FocusedRow())
            return nullptr;
        const platform::Field* status = cdsData->FindField(QStringLiteral("PartStatus"));
        const platform::Field* lot = cdsData->FindField(QStringLiteral("LotBatch"));
        if (!status || !lot)
            return nullptr;
        if (cdsData->ValueAt(row, status->Index()).ToString() != u"AC")
            return m_greyRow;
        if (cdsData->ValueAt(row, lot->Index()).ToString() != u"N")
            return m_lotRow;
        return nullptr;
    };
    // A double-click opens the record as "编辑" does, whatever its state;
    // the record dialog is its own form (disabled until it is built).
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(cdsData);

    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setSingleShot(true);
    m_scrollTimer->setInterval(200);
    connect(m_scrollTimer, &QTimer::timeout, this, &TMaterielListForm::UpdateState);
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!m_scrollTimer->isActive())
            UpdateState();
        m_scrollTimer->start();
    };
}

TMaterielListForm::~TMaterielListForm()
{
    cdsData->AfterScroll = nullptr;
    if (cdsMC->Active())
        cdsMC->Close();
}

QToolButton* TMaterielListForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

void TMaterielListForm::PrepareModule(bool& canShow)
{
    SetObjType(ItemType);
    m_level = AccessLevel();
    // The record dialog that "添加" opens is its own form; not built yet.
    Button("sbNew")->setEnabled(false);
    TChildBrowseForm::PrepareModule(canShow);
    edMCName->Tree()->setFont(font());
    if (!cdsMC->Active()) {
        cdsMC->CreateDataSet();
        cdsMC->Append();
        cdsMC->Post();
    }
    edMCName->SetDataBinding(cdsMC, QStringLiteral("MCName"));
    cdsTree->Open();
    cdsMCa->Open();
    for (ClientDataSet* ds : {cdsAcctCase, cdsWHCoCase})
        if (!ds->Active())
            ds->Open();
    platform::ui::GridView* view = GridView();
    Lookup(view->ColumnByFieldName(QStringLiteral("PartFTCode")), ShellList(QStringLiteral("Plant")),
           QStringLiteral("FTCode"), QStringLiteral("FTName"));
    Lookup(view->ColumnByFieldName(QStringLiteral("CuxUM")), ShellList(QStringLiteral("UM")), QStringLiteral("UMCode"),
           QStringLiteral("UMName"));
    SetTitle(QXFrame::PartNameCaption + QStringLiteral("档案"));
    edTop->setValue(TopCount);
    WhereText.clear();
    FixedWhereText.clear();
    OrderText.clear();
    FixedOrderText = QStringLiteral("LastDate Desc, PartCode");
    LoadData(true);
    Button("btnDrfl")->setVisible(cdsTree->IsEmpty() && Button("sbNew")->isEnabled());
    Button("sbMEdit")->setEnabled(false);
    Button("btnInport")->setEnabled(false);
    const auto opens = [](int type) {
        const int level = QXDllExport::CheckRight(type);
        return level >= 1 && level <= 3;
    };
    Button("btnPlant")->setEnabled(opens(PlantType));
    // The warehouse form (BDWH) is not built yet: its button stays disabled.
    Button("sbWH")->setEnabled(false);
}

void TMaterielListForm::ShowModule(bool& canShow)
{
    TChildBrowseForm::ShowModule(canShow);
    PlaceNoDataHint();
    UpdateState();
}

void TMaterielListForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    if (cdsData->Active()) {
        if (platform::Field* f = cdsData->FindField(QStringLiteral("PartStatus")))
            f->OnGetText = [](platform::Field& field, QString& text, bool) {
                text = field.AsString() == u"AC" ? QStringLiteral("可用") : QStringLiteral("禁用");
            };
        if (platform::Field* f = cdsData->FindField(QStringLiteral("LotBatch")))
            f->OnGetText = [](platform::Field& field, QString& text, bool) {
                const QString v = field.AsString();
                text = v == u"N" ? QStringLiteral("否") : v == u"B" ? QStringLiteral("批次") : QStringLiteral("序列号");
            };
    }
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    const bool writes = (m_level == 1 || m_level == 2) && rows;
    Button("sbDelete")->setEnabled(writes);
    // The property values, the record dialog and the batch edit are forms
    // of their own, not built yet.
    for (const char* name : {"btnPropValue", "sbEdit", "sbMEdit"})
        Button(name)->setEnabled(false);
    if (!rows)
        PlaceNoDataHint();
    UpdateState();
}

void TMaterielListForm::UpdateState()
{
    const int rows = cdsData->Active() ? cdsData->RecordCount() : 0;
    const int at = cdsData->Active() ? cdsData->RecNo() : 0;
    Button("sbFrist")->setEnabled(rows > 0 && at != 1);
    Button("sbPrior")->setEnabled(rows > 0 && at != 1);
    Button("sbNext")->setEnabled(rows > 0 && at != rows);
    Button("sbLast")->setEnabled(rows > 0 && at != rows);
}

void TMaterielListForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    IQXShell* shell = QXDllExport::ShellIntf;
    if (!shell)
        return;
    shell->SetActionState(QStringLiteral("BillAccessories"), cdsData->Active() && !cdsData->IsEmpty(), true);
    for (const char* action : {"sbDemandList", "sbPartQuery", "sbLastPrice"})
        shell->SetActionState(QLatin1String(action), false, true);
}

void TMaterielListForm::ApplyFind(const QString& text)
{
    if (text.isEmpty() && WhereText.isEmpty())
        return;
    WhereText = FindCondition(text);
    LoadData(true);
    edValue->setFocus();
}

void TMaterielListForm::PickClass()
{
    if (!cdsTree->Active() || cdsTree->IsEmpty())
        return;
    const QString code = cdsTree->FieldByName(QStringLiteral("MCCode")).AsString();
    const QString name = cdsTree->FieldByName(QStringLiteral("MCName")).AsString();
    const QString level = cdsTree->FieldByName(QStringLiteral("LevelCode")).AsString();
    cdsMC->First();
    cdsMC->Edit();
    cdsMC->FieldByName(QStringLiteral("MCCode")).SetAsString(code);
    cdsMC->FieldByName(QStringLiteral("MCName")).SetAsString(name);
    cdsMC->FieldByName(QStringLiteral("LevelCode")).SetAsString(level);
    cdsMC->Post();
    WhereText = ClassCondition(code, level);
    if (!code.isEmpty())
        edValue->setText(name);
    LoadData(true);
    if (GridView())
        GridView()->setFocus();
}

void TMaterielListForm::ApplyTop(int count)
{
    TopCount = qMax(0, count);
    LoadData(true);
}

void TMaterielListForm::ToggleStatus()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    QXDllExport::ServerBeginTrans();
    QXDllExport::BeginWait();
    try {
        platform::Field& status = cdsData->FieldByName(QStringLiteral("PartStatus"));
        cdsData->Edit();
        status.SetAsString(status.AsString() == u"AC" ? QStringLiteral("CL") : QStringLiteral("AC"));
        cdsData->Post();
        QXDllExport::ApplyUpdatesChecked(*cdsData, true);
        QXDllExport::ServerCommitTrans();
        QXDllExport::EndWait(true);
    } catch (const std::exception& e) {
        const QString message = MessageOf(e);
        try {
            QXDllExport::ServerRollbackTrans();
        } catch (const std::exception&) {
            // The toggle's failure is the one to show.
        }
        // The change is cancelled: the row shows the stored status again
        // and no later send carries it.
        cdsData->CancelUpdates();
        QXDllExport::EndWait(true);
        QXUtils::ShowWarningInfo(QXDllExport::SysValues.DesignModule
                                     ? message
                                     : QStringLiteral("数据已被使用，或其他用户已修改数据。"));
    }
    UpdateState();
}

void TMaterielListForm::Accessories()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    const int partID = cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
    const int count = ShowAccessories(ItemType, partID, QString(), 0);
    // Only this row's count is sent; a failed send is a status warning and
    // the change is cancelled.
    try {
        cdsData->Edit();
        cdsData->FieldByName(QStringLiteral("AccesCount")).SetAsInteger(count);
        cdsData->Post();
        QXDllExport::ApplyUpdatesChecked(*cdsData, true);
    } catch (const std::exception& e) {
        cdsData->CancelUpdates();
        QXDllExport::ShellWarning(QStringLiteral("附件数未能保存：") + MessageOf(e));
    }
}

void TMaterielListForm::OpenPlants()
{
    AutoRefresh = false;
    QXDllExport::OpenModule(QStringLiteral("DMFT"), Handle(), QStringLiteral("B"), QString(), Variant());
}

void TMaterielListForm::OpenWarehouses()
{
    AutoRefresh = false;
    QXDllExport::OpenModule(QStringLiteral("BDWH"), Handle(), QStringLiteral("B"), QString(), Variant());
}

void TDefPlantModuleForm::PrepareModule(bool& canShow)
{
    SetObjType(PlantType);
    canShow = false;
    if (AccessLevel() == 0) {
        QXUtils::ShowWarningInfo(QStringLiteral("没有场所维护的权限。"));
        return;
    }
    std::unique_ptr<TDefPlantForm> dialog(TQXCustomForm::Create<TDefPlantForm>(this));
    dialog->exec();
}
