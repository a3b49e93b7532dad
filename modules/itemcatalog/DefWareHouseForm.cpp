/*
 * Keeps the warehouse catalogue: a list form, the dialog for one warehouse, and a code table for
 * warehouse groups. The list creates the dialog on first use, hands it a new record or the key of
 * the current row, and reopens its own rows when the dialog reports a save. A save runs through
 * SaveRecord, whose send raises BeforeSend and AfterSend; these store the linked account
 * configuration, assign ids and run the server's hooks. The flags m_beforeSent, m_afterSent and
 * m_newRow hold for one save and tie those steps together. InitDialog must open the lists before a
 * new record takes its defaults from them.
 */
#include "modules/itemcatalog/DefWareHouseForm.h"

#include "client/IQXShell.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXBmpBtn.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// One number serves as the dialog's tag, the list's object type and the type given to the hooks
// and the accessories, so these must change together.
constexpr int WarehouseType = 1030;
constexpr int PlantType = 1015;

const QString GroupCondition = QStringLiteral("WHERE (PropType = 'WHType') ORDER BY PropType, SortNo");
// Without exclusions, unlike CoCaseCondition, so that the list's grid can also name methods the
// dialog does not offer.
const QString CoCaseList = QStringLiteral("WHERE (PropType = 'WHCoCase') ORDER BY PropType, SortNo");

// The values are matched to the members of TCodeTableSpec by position. The PropType condition and
// the PropType default must name the same list, or rows added here would not come back on the next
// load.
const TCodeTableSpec WHType{
    "DefWHTypeForm", " 定义仓库类型", "QX_BMListProperty", "PropID", "SortNo, PropValue", "PropType = 'WHType'",
    "SortNo",
    {{"SortNo", "序号"}, {"PropValue", "仓库组代码"}, {"Remark", "仓库组名称"}, {"FreeTxt", "备注"}, {"PropID", "PropID", true}},
    "PropValue", 2, false, true, {{"PropType", Variant(QStringLiteral("WHType"))}, {"FixTag", Variant(false)}},
    "PropValue", false, true, true, true, 571, 285, true};

ClientDataSet* PropertyList(TQXCustomForm& form, const QString& name, const QString& command)
{
    ClientDataSet* ds = form.CreateClientDataSet(name);
    ds->SetProviderName(QStringLiteral("QX_BMListProperty"));
    ds->SetCommandText(command);
    ds->SetRemoteServer(QXDllExport::ShellConnection);
    // Tag 1 marks a list that opens along with the form's looks; InitDialog needs its lists
    // earlier and opens them itself.
    ds->SetTag(1);
    return ds;
}

// The row "V" leaves the list on the client only.
void DropCode(ClientDataSet& list, const QString& code)
{
    if (list.Active() && list.Locate(QStringLiteral("PropValue"), Variant(code)))
        list.Delete();
    // Merging the log makes the deletion final on the client and leaves no pending change that
    // could be sent to the server.
    list.MergeChangeLog();
    list.First();
}

QString PlainMessage(const std::exception& e)
{
    return TCatalogListForm::MessageOf(e);
}

} // namespace

// ---- warehouse groups

TDefWHTypeForm::TDefWHTypeForm(QWidget* parent) : TCodeTableForm(WHType, parent) {}

// ---- record dialog

QString TDefWareHouseMForm::CoCaseCondition()
{
    // "BA" and "BF" are left out here but stay in the batch list, so each method offered for
    // CoCase is also valid for BatchCoCase; the defaults of a new record rely on that.
    return QStringLiteral("WHERE (PropType = 'WHCoCase') AND PropValue <> 'BA' AND PropValue <> 'BF' "
                          "ORDER BY PropType, SortNo");
}

QString TDefWareHouseMForm::BatchCoCaseCondition()
{
    return CoCaseList;
}

TDefWareHouseMForm::TDefWareHouseMForm(QWidget* parent) : TRecordDialogForm(parent)
{
    setObjectName(QStringLiteral("DefWareHouseMForm"));
    setWindowTitle(QStringLiteral("定义仓库"));
    QXFrame::SetTag(this, WarehouseType);
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_DMWH"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    cdsWHType = PropertyList(*this, QStringLiteral("cdsWHType"), GroupCondition);
    cdsCoCase = PropertyList(*this, QStringLiteral("cdsCoCase"), CoCaseCondition());
    cdsBatchCoCase = PropertyList(*this, QStringLiteral("cdsBatchCoCase"), BatchCoCaseCondition());
    // Each pair holds the address of a member pointer, so the loop fills the members themselves
    // and names each set after its member.
    for (auto [ds, name] : {std::pair{&cdsCheck, "cdsCheck"}, std::pair{&cdsInitPart, "cdsInitPart"},
                            std::pair{&cdsAcct, "cdsAcct"}}) {
        *ds = CreateClientDataSet(QLatin1String(name));
        (*ds)->SetRemoteServer(QXDllExport::ShellConnection);
    }
    // The duplicate check reads the same provider as the record through a set of its own, so its
    // query does not disturb the record being edited.
    cdsCheck->SetProviderName(QStringLiteral("QX_DMWH"));
    cdsInitPart->SetProviderName(QStringLiteral("QX_InitPartValue"));
    cdsAcct->SetProviderName(QStringLiteral("QX_BMListPartAcctConfig"));

    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(QStringLiteral(" 仓库：添加"), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    layout->addWidget(lbTitle);
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    auto* page = new QWidget(pcMain);
    page->setObjectName(QStringLiteral("tsBase"));
    pcMain->addTab(page, QStringLiteral("基础资料"));
    layout->addWidget(pcMain, 1);
    auto* grid = new QGridLayout(page);
    int row = 0;
    // Takes row by reference, so each label has to be placed before the row++ of the line's last
    // editor.
    const auto label = [&](const QString& text, int column) {
        grid->addWidget(new QLabel(text, page), row, column);
    };
    // Returns the editor with its own type, so creating, naming, binding and storing it fit in one
    // statement. A tag of 0 means none is set.
    const auto bind = [this](auto* editor, const char* name, const char* field, int tag) {
        editor->setObjectName(QLatin1String(name));
        editor->SetDataBinding(cdsData, QLatin1String(field));
        if (tag)
            QXFrame::SetTag(editor, tag);
        return editor;
    };
    edFTCode = bind(new platform::ui::LookupComboBox(page), "edFTCode", "FTCode", 0);
    edFTCode->SetKeyFieldNames(QStringLiteral("FTCode"));
    edFTCode->SetListFieldNames(QStringLiteral("FTName"));
    edFTCode->SetShowListHeader(false);
    label(QStringLiteral("场所"), 0);
    grid->addWidget(edFTCode, row, 1);
    edWHType = bind(new platform::ui::LookupComboBox(page), "edWHType", "WHType", 1);
    edWHType->SetListDataSet(cdsWHType);
    edWHType->SetKeyFieldNames(QStringLiteral("PropValue"));
    edWHType->SetListFieldNames(QStringLiteral("Remark"));
    edWHType->SetShowListHeader(false);
    edWHType->setToolTip(QStringLiteral("选择仓库组后可按照仓库组进行存货核算。"));
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(edWHType, 1);
    cbWHType = new TQXBitBtn(page);
    cbWHType->setObjectName(QStringLiteral("cbWHType"));
    cbWHType->SetCaption(QStringLiteral("..."));
    cbWHType->setToolTip(QStringLiteral("编辑仓库组"));
    cbWHType->setAutoDefault(false);
    cbWHType->setFixedWidth(24);
    typeRow->addWidget(cbWHType);
    label(QStringLiteral("仓库组"), 2);
    grid->addLayout(typeRow, row++, 3);
    edWHCode = bind(new platform::ui::MaskEdit(page), "edWHCode", "WHCode", 0);
    edWHCode->SetMaxLength(20);
    label(QStringLiteral("仓库代码"), 0);
    grid->addWidget(edWHCode, row, 1);
    edWHName = bind(new platform::ui::MaskEdit(page), "edWHName", "WHName", 1);
    edWHName->SetMaxLength(50);
    label(QStringLiteral("仓库名称"), 2);
    grid->addWidget(edWHName, row++, 3);
    ckOverissue = bind(new platform::ui::CheckBox(page), "ckOverissue", "Overissue", 1);
    ckOverissue->setText(QStringLiteral("可负库存出货"));
    grid->addWidget(ckOverissue, row, 1);
    ckLock = bind(new platform::ui::CheckBox(page), "ckLock", "Lock", 1);
    ckLock->setText(QStringLiteral("冻结"));
    grid->addWidget(ckLock, row++, 3);
    edLocation = bind(new platform::ui::MaskEdit(page), "edLocation", "Location", 1);
    edLocation->SetMaxLength(100);
    label(QStringLiteral("仓库位置"), 0);
    grid->addWidget(edLocation, row, 1);
    edWhDate = bind(new platform::ui::DateEdit(page), "edWhDate", "WhDate", 0);
    edWhDate->SetShowTime(false);
    label(QStringLiteral("建库日期"), 2);
    grid->addWidget(edWhDate, row++, 3);
    edRemark = bind(new platform::ui::Memo(page), "edRemark", "Remark", 1);
    edRemark->setFixedHeight(60);
    label(QStringLiteral("备注"), 0);
    grid->addWidget(edRemark, row++, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // row is now one past the last line used; giving it the stretch sends spare height below the
    // fields instead of between them.
    grid->setRowStretch(row, 1);

    auto* bottom = new QHBoxLayout;
    ckEnter = new QCheckBox(QStringLiteral("保存后连续添加仓库"), this);
    ckEnter->setObjectName(QStringLiteral("ckEnter"));
    bottom->addWidget(ckEnter);
    bottom->addStretch(1);
    const auto button = [&](const QString& caption, const char* name) {
        auto* b = new TQXBitBtn(this);
        b->SetCaption(caption);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setFixedWidth(80);
        bottom->addWidget(b);
        return b;
    };
    btnSave = button(QStringLiteral("保存(&S)"), "btnSave");
    btnClose = button(QStringLiteral("关闭(&C)"), "btnClose");
    layout->addLayout(bottom);
    // No try is needed around this one, as btnSaveClick shows a failed save by itself.
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(cbWHType, &QPushButton::clicked, this, [this] {
        try {
            cbWHTypeClick();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
    resize(520, 300);

    // Defaults of a new warehouse. The lists must be open by now; an empty or closed one leaves
    // its field unset, and Validate then asks for the group.
    cdsData->AfterInsert = [this](ClientDataSet& ds) {
        // Marks a record without an id; BeforeSend replaces a WHID of 0 or less with a new one.
        ds.FieldByName(QStringLiteral("WHID")).SetAsInteger(-1);
        ds.FieldByName(QStringLiteral("FTCode")).SetAsString(QXDllExport::SysValues.FTCode);
        ds.FieldByName(QStringLiteral("Nettable")).SetAsBoolean(true);
        for (const char* flag : {"Overissue", "Lock", "Single", "Qad", "Fiduciary"})
            ds.FieldByName(QLatin1String(flag)).SetAsBoolean(false);
        ds.FieldByName(QStringLiteral("WhDate")).SetAsDateTime(QXDllExport::GetSysDate());
        // The first group by SortNo becomes the default.
        if (cdsWHType->Active() && !cdsWHType->IsEmpty()) {
            cdsWHType->First();
            ds.FieldByName(QStringLiteral("WHType")).SetValue(cdsWHType->FieldByName(QStringLiteral("PropValue")).Value());
        }
        if (cdsCoCase->Active() && !cdsCoCase->IsEmpty()) {
            cdsCoCase->First();
            const Variant method = cdsCoCase->FieldByName(QStringLiteral("PropValue")).Value();
            // One method fills both fields, taken from the shorter list, so the batch list has it
            // as well.
            ds.FieldByName(QStringLiteral("CoCase")).SetValue(method);
            ds.FieldByName(QStringLiteral("BatchCoCase")).SetValue(method);
        }
    };
    // Keeps the account configuration in step with the current record, whether loaded or new.
    cdsData->AfterScroll = [this](ClientDataSet&) { OpenAccountRow(); };
    cdsData->BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { BeforeSend(); };
    cdsData->AfterApplyUpdates = [this](ClientDataSet&, Variant&) { AfterSend(); };
}

void TDefWareHouseMForm::InitDialog()
{
    // OpenRecord passes its key values in this same order, code first and then site.
    KeyFields = QStringLiteral("WHCode;FTCode");
    SetDataSets({cdsData});
    SetFormKind(1);
    edFTCode->SetListDataSet(TCatalogListForm::ShellList(QStringLiteral("Plant")));
    // The account set's item defaults name its default account
    // configuration; the dialog keeps both for the accounts it links.
    cdsInitPart->Open();
    // Makes sure there is a row to read even when the server has none; it is posted in the
    // client's set only.
    if (cdsInitPart->IsEmpty()) {
        cdsInitPart->Append();
        cdsInitPart->FieldByName(QStringLiteral("ValueID")).SetAsInteger(1);
        cdsInitPart->Post();
    }
    // The lists tagged 1 open with the looks, after this step: opened here.
    for (ClientDataSet* list : {cdsWHType, cdsCoCase, cdsBatchCoCase})
        if (!list->Active())
            list->Open();
    // Taken out of both lists before a record is made, so "V" can neither be chosen nor become the
    // default. The list form's own set keeps it and can still show its name.
    DropCode(*cdsCoCase, QStringLiteral("V"));
    DropCode(*cdsBatchCoCase, QStringLiteral("V"));
}

void TDefWareHouseMForm::OpenAccountRow()
{
    // A first new record can leave the set empty while it is still being inserted, so emptiness
    // alone is no reason to stop.
    if (!cdsData->Active() || (cdsData->IsEmpty() && cdsData->State() != platform::dsInsert))
        return;
    const platform::Field& link = cdsData->FieldByName(QStringLiteral("PartAcctID"));
    // No link is asked for as id 0, which reads an unlinked warehouse through the same query as a
    // linked one.
    const int id = link.IsNull() ? 0 : link.AsInteger();
    cdsAcct->Close();
    cdsAcct->SetCommandText(QStringLiteral("WHERE PartAcctID = ") + QString::number(id));
    cdsAcct->Open();
    // A placeholder with id -1 gives the dialog a row in each case; BeforeSend deletes it when it
    // has no accounts and numbers it otherwise.
    if (cdsAcct->IsEmpty()) {
        cdsAcct->Append();
        cdsAcct->FieldByName(QStringLiteral("PartAcctID")).SetAsInteger(-1);
        cdsAcct->Post();
    }
}

bool TDefWareHouseMForm::CanSave()
{
    // A row still in edit has to be posted, or BeforeSend would test and send it without its last
    // changes.
    if (cdsAcct->State() == platform::dsEdit || cdsAcct->State() == platform::dsInsert)
        cdsAcct->Post();
    const QString code = cdsData->FieldByName(QStringLiteral("WHCode")).AsString();
    const QString site = cdsData->FieldByName(QStringLiteral("FTCode")).AsString();
    cdsCheck->Close();
    cdsCheck->SetCommandText(QStringLiteral("WHERE WHCode = '") + TCatalogListForm::Body(code) +
                             QStringLiteral("' AND FTCode = '") + TCatalogListForm::Body(site) + u'\'');
    cdsCheck->Open();
    const bool found = !cdsCheck->IsEmpty();
    cdsCheck->Close();
    // A changed record finds its own stored row by this query, so a hit means a duplicate for
    // inserted records alone.
    if (cdsData->GetUpdateStatus() == platform::usInserted && found) {
        pcMain->setCurrentIndex(0);
        edWHCode->setFocus();
        QApplication::beep();
        QXUtils::ShowWarningInfo(QStringLiteral("保存失败，仓库代码重复！"));
        return false;
    }
    return true;
}

// Stops at the first empty field in the order listed and puts the cursor there. The shown text is
// trimmed, so a code of spaces counts as empty.
bool TDefWareHouseMForm::Validate()
{
    // Focus can go only to an editor on a visible page, so the page is brought forward first.
    pcMain->setCurrentIndex(0);
    const std::pair<platform::ui::CustomEdit*, const char*> required[] = {
        {edFTCode, "FTCode"}, {edWHCode, "WHCode"}, {edWHType, "WHType"}, {edWHName, "WHName"}, {edWhDate, "WhDate"}};
    for (const auto& [editor, field] : required) {
        if (cdsData->FieldByName(QLatin1String(field)).DisplayText().trimmed().isEmpty()) {
            editor->setFocus();
            return false;
        }
    }
    return true;
}

// Prepares the rows in the order their links need: the account configuration gets its id and is
// sent first, then the warehouse takes that id, its own id and is posted. For a changed record the
// server's hook has the last word, and its refusal ends the save.
void TDefWareHouseMForm::BeforeSend()
{
    // The record base fires the event before it sends, and the send fires
    // it again: once a save.
    if (m_beforeSent)
        return;
    m_beforeSent = true;
    ClientDataSet& wh = *cdsData;
    // Noted now because the update status may be gone once the row has been sent, and AfterSend
    // still has to know.
    m_newRow = wh.GetUpdateStatus() == platform::usInserted;
    if (wh.State() != platform::dsEdit && wh.State() != platform::dsInsert)
        wh.Edit();
    // A configuration row without any account is no configuration.
    bool anyAccount = false;
    if (cdsAcct->Active() && !cdsAcct->IsEmpty())
        for (int i = 0; i < cdsAcct->FieldCount(); ++i) {
            // Integer fields other than the key are taken as the accounts; one that is not null is
            // enough to keep the configuration.
            const platform::Field& f = cdsAcct->Fields(i);
            if (f.FieldName() != u"PartAcctID" && f.DataType() == platform::FieldType::Integer && !f.IsNull())
                anyAccount = true;
        }
    if (!anyAccount) {
        // For the placeholder this only takes a local row away; for a stored configuration it is a
        // deletion that the send below carries out. The link is cleared either way.
        if (cdsAcct->Active() && !cdsAcct->IsEmpty())
            cdsAcct->Delete();
        wh.FieldByName(QStringLiteral("PartAcctID")).Clear();
    } else if (cdsAcct->FieldByName(QStringLiteral("PartAcctID")).AsInteger() == -1) {
        // Only the placeholder's -1 is replaced; a configuration with a real id keeps it, and the
        // warehouse's link already names it.
        const int id = QXDllExport::GetNewEntityID(QStringLiteral("PartAcctID"), true);
        cdsAcct->Edit();
        cdsAcct->FieldByName(QStringLiteral("PartAcctID")).SetAsInteger(id);
        cdsAcct->Post();
        wh.FieldByName(QStringLiteral("PartAcctID")).SetAsInteger(id);
    }
    QXDllExport::ApplyUpdatesChecked(*cdsAcct, false);
    // A stored warehouse has a positive id and keeps it, so references to it hold.
    if (wh.FieldByName(QStringLiteral("WHID")).AsInteger() <= 0)
        wh.FieldByName(QStringLiteral("WHID")).SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("WHID"), true));
    wh.Post();
    if (!m_newRow) {
        const QString refused = QXDllExport::RunTransactionHook(
            QStringLiteral("TrnsBefore"), WarehouseType, 0, 0, 0, wh.FieldByName(QStringLiteral("FTCode")).AsString(),
            wh.FieldByName(QStringLiteral("WHCode")).AsString());
        // Throwing is what stops the send; the text reaches the user through btnSaveClick.
        if (!refused.isEmpty())
            throw platform::Error(refused);
    }
}

// Runs the closing hook once a save and for changed records only, like the opening one. A refusal
// is thrown, so SaveRecord puts the ids back as after any other failure.
void TDefWareHouseMForm::AfterSend()
{
    if (m_newRow || m_afterSent)
        return;
    m_afterSent = true;
    const QString refused = QXDllExport::RunTransactionHook(
        QStringLiteral("TrnsAfter"), WarehouseType, 0, 0, 0, cdsData->FieldByName(QStringLiteral("FTCode")).AsString(),
        cdsData->FieldByName(QStringLiteral("WHCode")).AsString());
    if (!refused.isEmpty())
        throw platform::Error(refused);
}

bool TDefWareHouseMForm::SaveRecord()
{
    // Ids taken inside a rolled-back transaction are free again on the
    // server: a failed save gives them back, so a retry takes new ones.
    const Variant id = cdsData->Active() ? cdsData->FieldByName(QStringLiteral("WHID")).Value() : Variant();
    const Variant link = cdsData->Active() ? cdsData->FieldByName(QStringLiteral("PartAcctID")).Value() : Variant();
    // Reset at each try; left set from a failed save, they would make the retry skip its ids, its
    // accounts and its hooks.
    m_beforeSent = m_afterSent = false;
    try {
        if (!TRecordDialogForm::SaveRecord())
            return false;
    } catch (...) {
        // Puts back the values read before the try: a new warehouse returns to -1, so BeforeSend
        // asks for an id again instead of reusing the one it was given.
        if (cdsData->Active() && !cdsData->IsEmpty()) {
            cdsData->Edit();
            cdsData->FieldByName(QStringLiteral("WHID")).SetValue(id);
            cdsData->FieldByName(QStringLiteral("PartAcctID")).SetValue(link);
            cdsData->Post();
        }
        // Drops the configuration's changes, then reloads it by the link just restored, so it
        // matches the record again.
        cdsAcct->CancelUpdates();
        OpenAccountRow();
        throw;
    }
    // Left until the whole save has succeeded; merged in BeforeSend, the changes could no longer
    // be undone by CancelUpdates.
    cdsAcct->MergeChangeLog();
    return true;
}

void TDefWareHouseMForm::btnSaveClick()
{
    try {
        // False means a check refused the record; the dialog stays open with the input kept.
        if (!SaveRecord())
            return;
    } catch (const std::exception& e) {
        QXUtils::ShowWarningInfo(PlainMessage(e));
        return;
    }
    // Continuous adding goes straight on with a new record, and the dialog closes only by its
    // close button, so the caller cannot judge a save by the dialog's result.
    if (ckEnter->isChecked()) {
        pcMain->setCurrentIndex(0);
        NewRecord();
        edWHCode->setFocus();
        return;
    }
    accept();
}

void TDefWareHouseMForm::cbWHTypeClick()
{
    // Created at the first click and kept for later ones.
    if (!WHTypeForm)
        WHTypeForm = TQXCustomForm::Create<TDefWHTypeForm>(this);
    if (WHTypeForm->exec() != QDialog::Accepted)
        return;
    // Reopened so that groups just added or renamed are in the list before one of them is set as
    // the value.
    cdsWHType->Close();
    cdsWHType->Open();
    // In a read-only dialog the groups are refreshed but the record is left alone.
    if (edWHType->EffectiveReadOnly())
        return;
    if (cdsData->State() != platform::dsEdit && cdsData->State() != platform::dsInsert)
        cdsData->Edit();
    cdsData->FieldByName(QStringLiteral("WHType")).SetValue(WHTypeForm->ResultValue);
}

void TDefWareHouseMForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        pcMain->setCurrentIndex(0);
        edWHCode->setFocus();
        // Ends the wait that OpenRecord began, now that the dialog is about to appear.
        QXDllExport::EndWait(true);
    }
    TRecordDialogForm::showEvent(event);
}

// ---- list

TDefWareHouseForm::TDefWareHouseForm()
    : TCatalogListForm(QStringLiteral("DefWareHouseForm"), QStringLiteral("仓库清单"), QStringLiteral("QX_DMWH"),
                       QStringLiteral("RowID"))
{
    for (const auto& [name, hint] : {std::pair{"sbFrist", "第一条记录"}, std::pair{"sbPrior", "上一条记录"},
                                     std::pair{"sbNext", "下一条记录"}, std::pair{"sbLast", "最后一条记录"}})
        Button(name)->setToolTip(QString::fromUtf8(hint));
    AddButton("添加", "sbNew", "添加记录", [this] { OpenRecord(true); });
    AddButton("修改", "sbEdit", "修改记录", [this] { OpenRecord(false); });
    AddButton("场所维护", "btnPlant", "场所维护", [this] { OpenPlants(); });
    cdsWHType = PropertyList(*this, QStringLiteral("cdsWHType"), GroupCondition);
    cdsWHCoCase = PropertyList(*this, QStringLiteral("cdsWHCoCase"), CoCaseList);
    // The header and the grid are built before the lookups below, which need the grid's columns.
    BuildHeader(QStringLiteral("查找仓库(&B) - "), false);
    platform::ui::GridView* view = BuildGrid({{"FTCode", "场所", 100},
                                              {"WHCode", "仓库代码", 80},
                                              {"WHName", "仓库名称", 150},
                                              {"Lock", "冻结", 50},
                                              {"WhDate", "建库日期", 90},
                                              {"Location", "位置", 150},
                                              {"WHType", "仓库组", 100},
                                              {"CoCase", "存货计价方法", 100}});
    view->ColumnByFieldName(QStringLiteral("Lock"))->SetEditorKind(platform::ui::EditorKind::CheckBox);
    Lookup(view->ColumnByFieldName(QStringLiteral("WHType")), cdsWHType, QStringLiteral("PropValue"),
           QStringLiteral("Remark"));
    Lookup(view->ColumnByFieldName(QStringLiteral("CoCase")), cdsWHCoCase, QStringLiteral("PropValue"),
           QStringLiteral("Remark"));
    connect(view, &QAbstractItemView::doubleClicked, this, [this] {
        // A double click bypasses the button, so it asks the button's state and thereby follows
        // the same rights and the same need for a row.
        if (Button("sbEdit")->isEnabled())
            ListFormBars::Run(this, [this] { OpenRecord(false); });
    });
}

void TDefWareHouseForm::PrepareModule(bool& canShow)
{
    SetObjType(WarehouseType);
    TakeLevel();
    // Levels 1 and 2 may add; changing takes level 1, which UpdateState checks.
    Button("sbNew")->setEnabled(Level() == 1 || Level() == 2);
    TChildBrowseForm::PrepareModule(canShow);
    SetTitle(QStringLiteral("仓库"));
    SetSubTitle(QStringLiteral("清单"));
    Lookup(GridView()->ColumnByFieldName(QStringLiteral("FTCode")), ShellList(QStringLiteral("Plant")),
           QStringLiteral("FTCode"), QStringLiteral("FTName"));
    edTop->setValue(TopCount);
    WhereText.clear();
    FixedWhereText.clear();
    // Order by site and then code, the two parts of a warehouse's key.
    FixedOrderText = QStringLiteral("FTCode, WHCode");
    // Rows already loaded are kept when the module is prepared again.
    if (!cdsData->Active())
        LoadData(true);
    Button("btnPlant")->setEnabled(Opens(PlantType));
    UpdateState();
}

QString TDefWareHouseForm::TextCondition(const QString& text) const
{
    // One text is searched in four fields: "A1" finds a warehouse whose name, code, site or remark
    // contains it.
    const QString t = Body(text);
    return QStringLiteral("WHName Like '%") + t + QStringLiteral("%' OR WHCode Like '%") + t +
           QStringLiteral("%' OR FTCode Like '%") + t + QStringLiteral("%' OR Remark Like '%") + t + QStringLiteral("%'");
}

void TDefWareHouseForm::UpdateState()
{
    // The base sets the common states first; the edit button's own rule is applied after it so
    // that it prevails.
    TCatalogListForm::UpdateState();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    if (QToolButton* edit = Button("sbEdit"))
        edit->setEnabled(rows && Level() == 1);
}

void TDefWareHouseForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("BillAccessories"), cdsData->Active() && !cdsData->IsEmpty(), true);
}

void TDefWareHouseForm::Accessories()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    ShowAccessories(WarehouseType, cdsData->FieldByName(QStringLiteral("WHID")).AsInteger(), QString(), 0);
}

// Shows the dialog for a new record or the current row, and reloads the list if anything was
// saved. Without a current row only adding goes on.
void TDefWareHouseForm::OpenRecord(bool isNew)
{
    if (!isNew && (!cdsData->Active() || cdsData->IsEmpty()))
        return;
    QXDllExport::BeginWait();
    try {
        // One dialog serves the list form's lifetime, so the rights are applied once, here, and
        // whatever depends on the record is set anew below.
        if (!m_dialog) {
            m_dialog = TQXCustomForm::Create<TDefWareHouseMForm>(this);
            if (Level() == 1 || Level() == 2) {
                m_dialog->ckEnter->setVisible(true);
            } else {
                // Other levels may look at a record but not change it.
                m_dialog->SetEditMode(TQXCustomForm::emBrowse);
                m_dialog->ckEnter->setVisible(false);
            }
        }
        // The dialog is reused, so a save from an earlier opening would otherwise still count.
        m_dialog->Saved = false;
        if (isNew) {
            // isHidden tells whether the box was hidden on purpose; isVisible would be false here
            // in any case, since the dialog is not shown yet.
            m_dialog->ckEnter->setChecked(!m_dialog->ckEnter->isHidden());
            m_dialog->lbTitle->setText(QStringLiteral(" 仓库：添加"));
            m_dialog->NewRecord();
        } else {
            m_dialog->ckEnter->setChecked(false);
            m_dialog->lbTitle->setText(QStringLiteral(" 仓库：修改"));
            m_dialog->LoadRecord(Variant(platform::VariantArray{cdsData->FieldByName(QStringLiteral("WHCode")).Value(),
                                                                cdsData->FieldByName(QStringLiteral("FTCode")).Value()}));
        }
    } catch (...) {
        // When the record cannot be prepared the dialog is not shown, so its show event cannot end
        // the wait.
        QXDllExport::EndWait(true);
        throw;
    }
    m_dialog->exec();
    // Saved is asked instead of the result of exec, since a series of added warehouses normally
    // ends with the close button, a rejection.
    if (!m_dialog->Saved)
        return;
    QXDllExport::BeginWait();
    BeginGridUpdate();
    try {
        cdsData->Close();
        cdsData->Open();
    } catch (...) {
        // Grid update and wait are both closed before the error goes on, or the list would stay
        // frozen behind the wait.
        EndGridUpdate();
        QXDllExport::EndWait(true);
        throw;
    }
    EndGridUpdate();
    // An empty text clears the hint once there are rows again.
    ShowNoDataHint(cdsData->IsEmpty() ? QStringLiteral("[:D]") : QString());
    UpdateState();
    QXDllExport::EndWait(true);
}

void TDefWareHouseForm::OpenPlants()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    AutoRefresh = false;
    QXDllExport::OpenModule(QStringLiteral("DMFT"), Handle(), QStringLiteral("B"), QString(), Variant());
}
