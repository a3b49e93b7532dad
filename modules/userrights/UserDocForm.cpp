/*
 * Edits one access definition held in three client datasets: a header row, one condition row per
 * controlled object, and the object list shown in the grid. Showing the dialog loads all three and
 * marks each object from its condition row; the tab strip then only filters that list. A
 * double-click runs the condition builder and changes the local rows, and confirming sends the
 * header and the conditions in one server transaction. The header's UserDocID ties the steps
 * together: it is -1 until a new definition is saved, and the condition rows carry the same value.
 */
#include "modules/userrights/UserDocForm.h"

#include "modules/userrights/DialogButtons.h"
#include "platform/core/ErrorText.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/userrights/DialogRun.h"
#include "modules/userrights/ObjectTabs.h"
#include "modules/userrights/UserDocWhereForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using platform::MessageOf;

// Display text for objects without a condition row. It goes into the grid's TempStr only, never
// into a condition's AcceDesc.
const QString NoControl = QStringLiteral("无凭证访问控制");

} // namespace

// Each entry pairs a caption with the tag text that the strip uses when the row filter asks
// whether it accepts an object's SubTag. The list is a function static, so the returned reference
// stays valid after the call.
const QList<ObjectTabStrip::Tab>& TDefUDocForm::TabList()
{
    static const QList<ObjectTabStrip::Tab> tabs{
        {QStringLiteral("  总账"), QStringLiteral("G")},
        {QStringLiteral("  现金银行"), QStringLiteral("C")},
        {QStringLiteral("  固定资产／薪资"), QStringLiteral("XY")},
        {QStringLiteral("  采购／应付"), QStringLiteral("PD")},
        {QStringLiteral("  销售／应收"), QStringLiteral("SH")},
        {QStringLiteral("  库存／存货核算"), QStringLiteral("W")},
        {QStringLiteral("  简单制造（") + QStringLiteral("生产") + QStringLiteral("／物控") + QStringLiteral("）"),
         QStringLiteral("TK")},
        {QStringLiteral("  车间") + QStringLiteral("／高级排程"), QStringLiteral("JA")},
        {QStringLiteral("  质量"), QStringLiteral("Q")},
        {QStringLiteral("  市场") + QStringLiteral("／租赁") + QStringLiteral("／软件"), QStringLiteral("ZLR")},
        {QStringLiteral("  基础数据"), QStringLiteral("B")},
    };
    return tabs;
}

// Builds the widgets and wires the datasets without opening them; LoadDefinition does that on
// show. The dataset callbacks capture this, so the destructor has to detach them.
TDefUDocForm::TDefUDocForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("DefUDocForm"));
    setWindowTitle(QStringLiteral("定义凭证控制"));
    resize(680, 540);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("凭证访问控制描述"), this), 0, 0);
    m_desc = new QLineEdit(this);
    m_desc->setObjectName(QStringLiteral("edUDDesc"));
    m_desc->setMaxLength(50);
    fields->addWidget(m_desc, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("凭证访问控制备注"), this), 1, 0);
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QStringLiteral("edRemark"));
    m_remark->setMaxLength(200);
    fields->addWidget(m_remark, 1, 1);
    layout->addLayout(fields);

    m_tabs = new ObjectTabStrip(TabList(), this);
    m_tabs->OnSelect = [this](int index) { ListFormBars::Run(this, [this, index] { SelectTab(index); }); };
    layout->addWidget(m_tabs);

    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdObjects"));
    layout->addWidget(grid, 1);
    m_objectDesc = new QLabel(this);
    m_objectDesc->setObjectName(QStringLiteral("lbObjectDesc"));
    m_objectDesc->setWordWrap(true);
    m_objectDesc->setFrameShape(QFrame::StyledPanel);
    m_objectDesc->setMinimumHeight(48);
    m_objectDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_objectDesc);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The buttons have to exist before the connects below, because Button() finds them by object
    // name.
    for (const auto& [text, name] : {std::pair{"确认", "btnOK"}, std::pair{"取消", "btnCancel"}})
        DialogButtons::Add(this, buttons, QString::fromUtf8(text), name);
    layout->addLayout(buttons);
    connect(Button("btnOK"), &QToolButton::clicked, this, [this] {
        ListFormBars::Run(this, [this] {
            // The dialog closes only when Confirm returns true, so a failed save leaves it open
            // with the edits in place.
            if (Confirm())
                accept();
        });
    });
    connect(Button("btnCancel"), &QToolButton::clicked, this, &QDialog::reject);

    m_doc = CreateClientDataSet(QStringLiteral("cdsDoc"));
    m_doc->SetProviderName(QStringLiteral("QX_SysUserDoc"));
    m_acce = CreateClientDataSet(QStringLiteral("cdsAcce"));
    m_acce->SetProviderName(QStringLiteral("QX_SysUserDocAcce"));
    m_objects = CreateClientDataSet(QStringLiteral("cdsObjects"));
    m_objects->SetProviderName(QStringLiteral("QX_SysRight"));
    for (ClientDataSet* ds : {m_doc, m_acce, m_objects})
        ds->SetRemoteServer(QXDllExport::ShellConnection);

    m_view = grid->CreateView();
    m_view->setObjectName(QStringLiteral("tvObjects"));
    m_view->SetDataSet(m_objects);
    m_view->SetKeyFieldNames(QStringLiteral("ObjType"));
    // The grid is display only: the check box in AcceCtrl shows whether a condition exists, and it
    // changes through EditObject.
    m_view->SetEditing(false);
    m_view->SetRowSelect(true);
    const struct {
        const char* field;
        const char* caption;
        int width;
    } columns[] = {{"ObjName", "对象名称", 160}, {"AcceCtrl", "控制", 50}, {"TempStr", "访问控制描述", 400}};
    for (const auto& c : columns) {
        platform::ui::GridColumn* column = m_view->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("col") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        column->SetReadOnly(true);
        if (qstrcmp(c.field, "AcceCtrl") == 0)
            column->SetEditorKind(platform::ui::EditorKind::CheckBox);
    }
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this] { ListFormBars::Run(this, [this] { EditObject(); }); });
    // Reads the current tab at filter time, so a tab change needs no new handler, only a fresh
    // pass by ApplyFilter.
    m_objects->OnFilterRecord = [this](ClientDataSet& ds, bool& accept) {
        accept = m_tabs->Accepts(ds.FieldByName(QStringLiteral("SubTag")).AsString());
    };
    m_objects->AfterScroll = [this](ClientDataSet&) { ShowObjectDesc(); };
}

// The callbacks use the tab strip and the description label, so they are cleared before the base
// class tears down the child objects. Deleting the builder here also takes it off this dialog's
// child list, so it is not destroyed twice.
TDefUDocForm::~TDefUDocForm()
{
    m_objects->OnFilterRecord = nullptr;
    m_objects->AfterScroll = nullptr;
    delete m_builder;
}

QToolButton* TDefUDocForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

// The builder is created on first use and then reused, which is why EditObject sets the object
// name, data object and conditions again before each run.
TDefUDocWhereForm* TDefUDocForm::Builder()
{
    if (!m_builder)
        m_builder = new TDefUDocWhereForm(this);
    return m_builder;
}

// Loading is tied to showing, so the caller must set EditUserDocID first. Edits left from a
// cancelled showing are replaced by the fresh load.
void TDefUDocForm::showEvent(QShowEvent* event)
{
    TEditDialogForm::showEvent(event);
    ListFormBars::Run(this, [this] { LoadDefinition(); });
    m_desc->setFocus();
}

void TDefUDocForm::LoadDefinition()
{
    QXDllExport::WaitScope wait;
    m_savedID = 0;
    m_tabs->SetCurrent(0);
    const QString where = QStringLiteral("WHERE UserDocID = %1").arg(EditUserDocID);
    m_doc->Close();
    m_doc->SetCommandText(where);
    m_doc->Open();
    // An id whose row no longer exists is treated like a new definition. With EditUserDocID 57 and
    // no such row, the header is reopened empty and gets a row with -1, which Confirm later
    // recognises as new.
    if (EditUserDocID <= 0 || m_doc->IsEmpty()) {
        m_doc->Close();
        m_doc->SetCommandText(QStringLiteral("WHERE UserDocID = -1"));
        m_doc->Open();
        m_doc->Append();
        m_doc->FieldByName(QStringLiteral("UserDocID")).SetAsInteger(-1);
        m_doc->Post();
    }
    m_desc->setText(m_doc->FieldByName(QStringLiteral("UDDesc")).AsString());
    m_remark->setText(m_doc->FieldByName(QStringLiteral("Remark")).AsString());
    m_acce->Close();
    // Uses the header's id rather than EditUserDocID, so after the fallback above no conditions
    // are fetched for the missing id.
    m_acce->SetCommandText(QStringLiteral("WHERE UserDocID = %1").arg(m_doc->FieldByName(QStringLiteral("UserDocID")).AsInteger()));
    m_acce->Open();

    m_objects->Close();
    // The walk below must see the objects of all tabs; with the filter on, rows outside the first
    // tab would stay unmarked.
    m_objects->SetFiltered(false);
    m_objects->SetCommandText(
        QStringLiteral("WHERE DataObject IS NOT NULL AND DataObject <> '' AND DocTag = 1 ORDER BY IndexNo, ObjType"));
    m_objects->Open();
    m_objects->DisableControls();
    for (m_objects->First(); !m_objects->Eof(); m_objects->Next()) {
        m_objects->Edit();
        // Locate also positions the condition dataset, so the AcceDesc read below belongs to this
        // object.
        const bool has = m_acce->Locate(QStringLiteral("ObjType"), m_objects->FieldByName(QStringLiteral("ObjType")).Value());
        m_objects->FieldByName(QStringLiteral("AcceCtrl")).SetAsBoolean(has);
        m_objects->FieldByName(QStringLiteral("TempStr"))
            .SetAsString(has ? m_acce->FieldByName(QStringLiteral("AcceDesc")).AsString() : NoControl);
        m_objects->Post();
    }
    // The marks are local display values. Merging makes them the baseline instead of pending
    // changes; this dataset is never sent to the server.
    m_objects->MergeChangeLog();
    m_objects->EnableControls();
    ApplyFilter();
}

void TDefUDocForm::SelectTab(int index)
{
    if (m_tabs->SetCurrent(index))
        ApplyFilter();
}

void TDefUDocForm::ApplyFilter()
{
    if (!m_objects->Active())
        return;
    // The filter's result depends on the current tab, which the dataset cannot see change.
    // Switching Filtered off and on makes it test the rows again.
    m_objects->SetFiltered(false);
    m_objects->SetFiltered(true);
    m_objects->First();
    // Called explicitly so that a tab without objects also clears the description.
    ShowObjectDesc();
}

void TDefUDocForm::ShowObjectDesc()
{
    m_objectDesc->setText(m_objects->Active() && !m_objects->IsEmpty()
                              ? m_objects->FieldByName(QStringLiteral("TempStr")).AsString()
                              : QString());
}

void TDefUDocForm::EditObject()
{
    if (!m_objects->Active() || m_objects->IsEmpty())
        return;
    const QString dataObject = m_objects->FieldByName(QStringLiteral("DataObject")).AsString().trimmed();
    if (dataObject.isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("系统不支持对此对象进行凭证集的控制。"));
        return;
    }
    const Variant objType = m_objects->FieldByName(QStringLiteral("ObjType")).Value();
    // Besides telling whether a condition exists, this leaves the condition dataset on that row;
    // the Delete and Edit further down rely on the position.
    const bool hasRow = m_acce->Locate(QStringLiteral("ObjType"), objType);
    TDefUDocWhereForm* builder = Builder();
    builder->SetObjectName(m_objects->FieldByName(QStringLiteral("ObjName")).AsString());
    {
        QXDllExport::WaitScope wait;
        builder->SetDataObject(dataObject);
        builder->LoadConditions(hasRow ? m_acce->FieldByName(QStringLiteral("AcceIF")).AsString() : QString());
    }
    // Cancelling the builder leaves both the grid row and the condition row as they were.
    if (DialogRun::RunDialog(*builder) != QDialog::Accepted)
        return;
    // An empty WHERE text means the object is no longer controlled: its grid row returns to the
    // default text and an existing condition row is deleted.
    const bool control = !builder->WhereSQL().isEmpty();
    m_objects->Edit();
    m_objects->FieldByName(QStringLiteral("AcceCtrl")).SetAsBoolean(control);
    m_objects->FieldByName(QStringLiteral("TempStr")).SetAsString(control ? builder->WhereDesc() : NoControl);
    m_objects->Post();
    ShowObjectDesc();
    // The condition row follows; nothing reaches the server before "确认".
    if (!control) {
        if (hasRow)
            m_acce->Delete();
        return;
    }
    if (hasRow) {
        m_acce->Edit();
    } else {
        m_acce->Append();
        m_acce->FieldByName(QStringLiteral("ObjType")).SetValue(objType);
    }
    // For a new definition this is still -1; Confirm replaces it with the real id.
    m_acce->FieldByName(QStringLiteral("UserDocID")).SetValue(m_doc->FieldByName(QStringLiteral("UserDocID")).Value());
    // The XML is what the builder loads next time, the SQL is the condition itself, and the
    // description is what LoadDefinition shows in the grid.
    m_acce->FieldByName(QStringLiteral("AcceIF")).SetAsString(builder->GetConditionXML());
    m_acce->FieldByName(QStringLiteral("AcceWhere")).SetAsString(builder->WhereSQL());
    m_acce->FieldByName(QStringLiteral("AcceDesc")).SetAsString(builder->WhereDesc());
    m_acce->Post();
}

// Returns true only after a committed save. An empty description throws after moving the focus; a
// server failure shows a warning and returns false.
bool TDefUDocForm::Confirm()
{
    if (!m_doc->Active())
        return false;
    const QString desc = m_desc->text().trimmed();
    if (desc.isEmpty()) {
        m_desc->setFocus();
        throw platform::DataError(QStringLiteral("必须输入控制描述。"));
    }
    m_doc->Edit();
    m_doc->FieldByName(QStringLiteral("UDDesc")).SetAsString(desc);
    const QString remark = m_remark->text();
    // An empty remark is stored as null, not as an empty string.
    if (remark.isEmpty())
        m_doc->FieldByName(QStringLiteral("Remark")).Clear();
    else
        m_doc->FieldByName(QStringLiteral("Remark")).SetAsString(remark);
    m_doc->Post();

    // Taken before numbering, because the catch block still needs the answer once the header may
    // already hold a positive id.
    const bool isNew = m_doc->FieldByName(QStringLiteral("UserDocID")).AsInteger() <= 0;
    // Moves the header and its condition rows to one id together. For a new definition with three
    // conditions and new id 58, four rows go from -1 to 58; if the save fails they go back to -1,
    // so the next attempt requests an id again.
    const auto number = [this](int id) {
        m_doc->Edit();
        m_doc->FieldByName(QStringLiteral("UserDocID")).SetAsInteger(id);
        m_doc->Post();
        for (m_acce->First(); !m_acce->Eof(); m_acce->Next()) {
            m_acce->Edit();
            m_acce->FieldByName(QStringLiteral("UserDocID")).SetAsInteger(id);
            m_acce->Post();
        }
    };
    QXDllExport::BeginWait();
    try {
        QXDllExport::ServerTransaction transaction;
        if (isNew)
            number(QXDllExport::GetNewEntityID(QStringLiteral("UserDocID"), true));
        QXDllExport::ApplyUpdatesChecked(*m_doc, false);
        QXDllExport::ApplyUpdatesChecked(*m_acce, false);
        transaction.Commit();
        // The change logs are merged only after the commit. Until then they keep the edits
        // pending, so a failed save can be sent again.
        m_doc->MergeChangeLog();
        m_acce->MergeChangeLog();
        m_objects->MergeChangeLog();
        QXDllExport::EndWait();
    } catch (const std::exception& e) {
        const QString message = MessageOf(e);
        // A new definition is new again; its edits stay.
        if (isNew)
            number(-1);
        // The wait state ends before the warning opens, and each path out of the try ends it once.
        QXDllExport::EndWait(true);
        QXUtils::ShowWarningInfo(message);
        return false;
    }
    m_savedID = m_doc->FieldByName(QStringLiteral("UserDocID")).AsInteger();
    // The next showing then opens the saved definition instead of starting another new one.
    EditUserDocID = m_savedID;
    return true;
}
