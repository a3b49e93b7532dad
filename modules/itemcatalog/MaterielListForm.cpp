/*
 * Builds the item list's buttons, grid and lookups, and turns its commands into dialogs, dataset
 * changes and calls to other modules. The constructor only wires things up; PrepareModule fixes
 * the access level, opens the lookup datasets, resets the conditions and runs the first load,
 * after which AfterLoadData sets the button states for the rows found. The commands share cdsData:
 * a status toggle or an attachment count is edited there and sent at once, the record dialog works
 * on the same dataset, and the batch edit and item import reload the list when accepted. A failed
 * send or an abandoned record dialog cancels the pending changes. The site maintenance at the end
 * runs its whole dialog while the module is being prepared.
 */
#include "modules/itemcatalog/MaterielListForm.h"

#include "modules/itemcatalog/DefMCaseImportForm.h"
#include "modules/itemcatalog/DefMaterielBEditForm.h"
#include "modules/itemcatalog/DefMaterielImportForm.h"
#include "modules/itemcatalog/DefMaterielSMForm.h"

#include "client/IQXShell.h"
#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/CodeTableForm.h"
#include "framework/common/masterdata/DefPropValueMForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QApplication>
#include <QPalette>
#include <QSpinBox>
#include <QToolButton>
#include <memory>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// ItemType is both the list's own object type and the key its attachments are filed under. The
// other two decide whether the site and warehouse buttons are enabled, and PlantType is also the
// type the site module checks its access with.
constexpr int ItemType = 1110;
constexpr int PlantType = 1015;
constexpr int WarehouseType = 1030;

} // namespace

// Joins one OR chain out of the text. "A1" gives PartCode Like 'A1%' OR PartDesc Like '%A1%' OR
// EANCode = 'A1' and so on: code, SWWData and SearchKey match from the start, the description
// anywhere, and bar codes, class and warehouse only as a whole. The chain has no outer brackets,
// so joining it to another condition with AND needs brackets around it.
QString TMaterielListForm::FindCondition(const QString& text)
{
    // An empty text must give no condition at all; otherwise the Like parts would become '%'
    // patterns and the equals parts would look for blank values.
    if (text.isEmpty())
        return {};
    const QString t = Body(text);
    // The first entry is the only one without a leading OR, so it has to stay first and a new
    // field belongs after it.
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


TMaterielListForm::TMaterielListForm()
    : TCatalogListForm(QStringLiteral("MaterielListForm"), QStringLiteral("存货档案"), QStringLiteral("QX_DMMateriel"),
                       QStringLiteral("PartID"))
{
    // The second argument is the name by which PrepareModule, AfterLoadData and OpenClassImport
    // find the button again through Button(), so renaming one here means changing those calls too.
    AddButton("场所维护", "btnPlant", "", [this] { OpenPlants(); });
    AddButton("仓库维护", "sbWH", "", [this] { OpenWarehouses(); });
    AddButton("属性值维护", "btnPropValue", "维护存货自定义可输入属性值", [this] { OpenPropValues(); });
    AddButton("添加", "sbNew", "添加存货", [this] { OpenRecord(true); });
    AddButton("编辑", "sbEdit", "编辑存货", [this] { OpenRecord(false); });
    AddButton("禁用", "sbDelete", "禁用存货", [this] { ToggleStatus(); });
    AddButton("批量修改", "sbMEdit", "", [this] { OpenBatchEdit(); });
    AddButton("导入存货", "btnInport", "导入存货档案", [this] { OpenImport(); });
    AddButton("导入分类", "btnDrfl", "导入分类档案", [this] { OpenClassImport(); });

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
    // The three lookup datasets get their connection here but are opened only in PrepareModule, so
    // constructing the form reads none of them.
    for (ClientDataSet* ds : {cdsMCa, cdsAcctCase, cdsWHCoCase})
        ds->SetRemoteServer(QXDllExport::ShellConnection);

    BuildHeader(QStringLiteral("查找存货(&B) - "), true);
    platform::ui::GridView* view = BuildGrid({{"PartStatus", "状态", 50},
                                              {"PartCode", "存货编码", 100},
                                              {"PartDesc", "存货描述", 180},
                                              {"UMName", "计量单位", 70},
                                              {"CuxUM", "辅助单位", 70},
                                              {"MCName", "存货分类", 100},
                                              {"LotBatch", "实物控制", 70},
                                              {"MCa", "组", 80},
                                              {"PartFTCode", "默认场所", 90},
                                              {"DefWHName", "默认仓库", 90},
                                              {"EANCode", "EAN 代码", 100, false},
                                              {"PartEDesc", "外语描述", 120, false},
                                              {"AcctCase", "记帐科目依据", 90},
                                              {"Remark", "备注", 150},
                                              {"LastDate", "最近发生日", 90, false},
                                              {"CoCase", "存货计价方法", 100}});
    // These three lookups draw on the form's own datasets and can be bound before those are open.
    // The PartFTCode and CuxUM columns use lists kept by the shell and are bound in PrepareModule.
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
    // Called for a row being drawn, which need not be the current record, so the values are read
    // by row number and field index. The focused row gets no style from here, nor does a load that
    // lacks one of the two fields.
    view->OnGetContentStyle = [this, view](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active() || row == view->FocusedRow())
            return nullptr;
        const platform::Field* status = cdsData->FindField(QStringLiteral("PartStatus"));
        const platform::Field* lot = cdsData->FindField(QStringLiteral("LotBatch"));
        if (!status || !lot)
            return nullptr;
        // Status is tested before lot control, so a disabled item under batch control ("CL" with
        // "B") gets the grey text and not the lot colour. A status other than "AC" counts as
        // disabled.
        if (cdsData->ValueAt(row, status->Index()).ToString() != u"AC")
            return m_greyRow;
        if (cdsData->ValueAt(row, lot->Index()).ToString() != u"N")
            return m_lotRow;
        return nullptr;
    };
    // A double-click opens the record as "编辑" does, whatever its state.
    connect(view, &QAbstractItemView::doubleClicked, this, [this] {
        if (cdsData->Active() && !cdsData->IsEmpty())
            ListFormBars::Run(this, [this] { OpenRecord(false); });
    });
}

// The object type and level come first because the button states at the end depend on Level(). The
// conditions are cleared and the order set before LoadData, so the first load carries no condition
// left from earlier use.
void TMaterielListForm::PrepareModule(bool& canShow)
{
    SetObjType(ItemType);
    TakeLevel();
    TChildBrowseForm::PrepareModule(canShow);
    OpenClasses();
    cdsMCa->Open();
    // The two property lists are opened only if they are still closed, so preparing again keeps
    // the rows already read.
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
    // Latest business date first; items that share a LastDate follow each other by code.
    FixedOrderText = QStringLiteral("LastDate Desc, PartCode");
    LoadData(true);
    Button("sbNew")->setEnabled(Level() == 1 || Level() == 2);
    // Class import is offered only when the class tree is open and has no rows. A tree that is not
    // open also hides the button, since its emptiness is then unknown.
    Button("btnDrfl")->setVisible(cdsTree->Active() && cdsTree->IsEmpty());
    Button("btnDrfl")->setEnabled(Level() == 1 || Level() == 2);
    Button("btnInport")->setEnabled(Level() == 1 || Level() == 2);
    // These two follow the rights on the other modules' object types, not this list's level, so a
    // read-only user of the list may still have them enabled.
    Button("btnPlant")->setEnabled(Opens(PlantType));
    Button("sbWH")->setEnabled(Opens(WarehouseType));
}

void TMaterielListForm::ShowModule(bool& canShow)
{
    TChildBrowseForm::ShowModule(canShow);
    PlaceNoDataHint();
    UpdateState();
}

// Runs after a load to put display texts on the coded fields and to match the write buttons to the
// rows found. The handlers change only the shown text: the stored codes remain, and ToggleStatus
// and the row styles compare those.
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
                // Only "N" and "B" are named; every other value, an empty one included, shows as
                // serial number control.
                text = v == u"N" ? QStringLiteral("否") : v == u"B" ? QStringLiteral("批次") : QStringLiteral("序列号");
            };
    }
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    // Writing needs level 1 or 2 and at least one row. The buttons for a new item and the imports
    // are left out because they also work on an empty list; PrepareModule sets them from the level
    // alone.
    const bool writes = (Level() == 1 || Level() == 2) && rows;
    Button("sbDelete")->setEnabled(writes);
    Button("sbEdit")->setEnabled(writes);
    Button("btnPropValue")->setEnabled(writes);
    Button("sbMEdit")->setEnabled(writes);
    if (!rows)
        PlaceNoDataHint();
    UpdateState();
}

void TMaterielListForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    IQXShell* shell = QXDllExport::ShellIntf;
    if (!shell)
        return;
    // Attachments belong to a row, so the action follows whether there is one, as Accessories()
    // itself returns without one. The three actions after it are switched off for this list
    // whatever it holds.
    shell->SetActionState(QStringLiteral("BillAccessories"), cdsData->Active() && !cdsData->IsEmpty(), true);
    for (const char* action : {"sbDemandList", "sbPartQuery", "sbLastPrice"})
        shell->SetActionState(QLatin1String(action), false, true);
}

int TMaterielListForm::OpenBatchEdit()
{
    if (!m_batchEdit) {
        m_batchEdit = TQXCustomForm::Create<TDefMaterielBEditForm>(this);
        m_batchEdit->SetReferenceGridView(GridView());
    }
    // The dialog is kept between calls while the list's condition changes with each search, so the
    // condition has to be handed over again before every run.
    m_batchEdit->SetCondition(WhereText);
    const int result = m_batchEdit->exec();
    if (result == QDialog::Accepted)
        LoadData(true);
    return result;
}

int TMaterielListForm::OpenImport()
{
    std::unique_ptr<TDefMaterielImportForm> form(TQXCustomForm::Create<TDefMaterielImportForm>(this));
    // The pointer is set only while the modal loop runs, which lets code running inside that loop
    // reach the dialog through Import(). It is cleared before the form is destroyed at the end of
    // the method, so it does not outlive it.
    m_import = form.get();
    const int result = form->exec();
    m_import = nullptr;
    if (result == QDialog::Accepted)
        LoadData(true);
    return result;
}

int TMaterielListForm::OpenClassImport()
{
    std::unique_ptr<TDefMCaseImportForm> form(TQXCustomForm::Create<TDefMCaseImportForm>(this));
    const int result = form->exec();
    if (result == QDialog::Accepted) {
        // Once an import with rows is accepted the button is disabled. The tree is then closed and
        // opened to read the new classes, and its emptiness decides whether the button stays
        // visible. The item rows are not reloaded.
        Button("btnDrfl")->setEnabled(form->cdsData->IsEmpty());
        cdsTree->Close();
        cdsTree->Open();
        Button("btnDrfl")->setVisible(cdsTree->IsEmpty());
    }
    return result;
}

// Edits the status in the list's dataset, sends it inside a server transaction and commits only
// after the send succeeded. "AC" becomes "CL"; any other value becomes "AC".
void TMaterielListForm::ToggleStatus()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    QXDllExport::BeginWait();
    try {
        // Declared inside the try block, so on a failure the transaction object is already
        // destroyed when the catch block cancels the local change and shows the message.
        QXDllExport::ServerTransaction transaction;
        platform::Field& status = cdsData->FieldByName(QStringLiteral("PartStatus"));
        cdsData->Edit();
        status.SetAsString(status.AsString() == u"AC" ? QStringLiteral("CL") : QStringLiteral("AC"));
        cdsData->Post();
        QXDllExport::ApplyUpdatesChecked(*cdsData, true);
        transaction.Commit();
        QXDllExport::EndWait(true);
    } catch (const std::exception& e) {
        const QString message = MessageOf(e);
        // The change is cancelled: the row shows the stored status again
        // and no later send carries it.
        cdsData->CancelUpdates();
        // The wait state ends before the message box opens; both the success and the failure path
        // must end it once to match BeginWait.
        QXDllExport::EndWait(true);
        QXUtils::ShowWarningInfo(QXDllExport::SysValues.DesignModule
                                     ? message
                                     : QStringLiteral("数据已被使用，或其他用户已修改数据。"));
    }
    UpdateState();
}

// Stores the count returned by the attachments dialog in the row's AccesCount. It is written after
// the dialog closes, whether or not the number differs from before.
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

// A new record needs no current row, so only editing is refused on an empty or closed list. The
// dialog is made on first use and shares the list's dataset, which is why leftover changes are
// cancelled unless it ends accepted.
int TMaterielListForm::OpenRecord(bool isNew)
{
    if (!isNew && (!cdsData->Active() || cdsData->IsEmpty()))
        return QDialog::Rejected;
    if (!m_dialog) {
        m_dialog = TQXCustomForm::Create<TDefMaterielSMForm>(this);
        // Level and edit mode are given once, when the dialog is made, and hold for later
        // openings; only FPartID is set each time. Levels other than 1 and 2 arrive here by
        // double-click, as their edit button is disabled.
        m_dialog->FRightLevel = Level();
        m_dialog->FListDataSet = cdsData;
        if (Level() != 1 && Level() != 2)
            m_dialog->SetEditMode(1);
    }
    m_dialog->FPartID = isNew ? -1 : cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
    const int result = m_dialog->exec();
    if (result != QDialog::Accepted && cdsData->Active())
        cdsData->CancelUpdates();
    // The dialog puts the rows it saves into the list itself (no reload):
    // the hint over an empty list goes once a row is there, and the
    // shell's row count follows.
    if (cdsData->Active()) {
        if (!cdsData->IsEmpty())
            ShowNoDataHint(QString());
        ShowRowCount();
    }
    return result;
}

void TMaterielListForm::OpenPropValues()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // Unlike the record dialog this one is made anew for each call, and the fields are filled
    // before exec() so that it starts on the current item.
    std::unique_ptr<TDefPropValueMForm> d(TQXCustomForm::Create<TDefPropValueMForm>(this));
    d->PropType = 0;
    d->UseSessionSetup();
    d->PartID = cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
    d->InitialCategory = 0;
    d->exec();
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

// The whole maintenance happens here. canShow is set to false first, so each way out, refused,
// cancelled or saved, leaves the module form itself unshown.
void TDefPlantModuleForm::PrepareModule(bool& canShow)
{
    SetObjType(PlantType);
    canShow = false;
    if (AccessLevel() == 0) {
        QXUtils::ShowWarningInfo(QStringLiteral("没有场所维护的权限。"));
        return;
    }
    std::unique_ptr<TDefPlantForm> dialog(TQXCustomForm::Create<TDefPlantForm>(this));
    if (dialog->exec() != QDialog::Accepted)
        return;
    // The shell's site list feeds the site columns and editors of every
    // open form: it shows the saved sites at once.
    if (ClientDataSet* plants = TCatalogListForm::ShellList(QStringLiteral("Plant"))) {
        plants->Close();
        plants->Open();
    }
}
