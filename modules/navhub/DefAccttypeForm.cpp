/*
 * Edits a list of account types in a grid over one client data set and gives the rows back to the
 * caller as a packet. The constructor builds the data set, the grid and the buttons, while the
 * rows come in only when the dialog is shown, from the caller's packet or else through LoadData.
 * The packet therefore has to be set before exec. Saving posts the open row and closes the dialog
 * with Accepted; the caller then fetches the rows with AccttypeData.
 */
#include "modules/navhub/DefAccttypeForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::Variant;

namespace {

TQXBitBtn* Button(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new TQXBitBtn(parent);
    b->SetCaption(caption);
    b->setObjectName(name);
    // Qt makes push buttons in a dialog auto-default, so Enter pressed while working in the grid
    // could click one of them.
    b->setAutoDefault(false);
    b->setFixedWidth(70);   // four of them fit the dialog's 350 pixels
    return b;
}

} // namespace

TDefAccttypeForm::TDefAccttypeForm(QWidget* parent) : TDefDialogForm(parent)
{
    setObjectName(QStringLiteral("DefAccttypeForm"));
    setWindowTitle(QStringLiteral("数据定义"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 定义科目总类"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(title);

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_DMAccttype"));
    DataSet = cdsData;
    KeyField = QStringLiteral("AcctType");
    OrderText = QStringLiteral("AcctType");

    // An in-memory lookup for the direction column: the field stores "D" or "C" and the user sees
    // 借 or 贷.
    m_dcList = CreateClientDataSet(QStringLiteral("cdsDC"));
    m_dcList->AddField(QStringLiteral("Code"), platform::FieldType::WideString, 1);
    m_dcList->AddField(QStringLiteral("Name"), platform::FieldType::WideString, 2);
    m_dcList->CreateDataSet();
    m_dcList->AppendRecord({Variant(QStringLiteral("D")), Variant(QStringLiteral("借"))});
    m_dcList->AppendRecord({Variant(QStringLiteral("C")), Variant(QStringLiteral("贷"))});
    // Merged so that the two seed rows count as base data and not as pending inserts.
    m_dcList->MergeChangeLog();

    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    tvData = grid->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsData);
    tvData->SetKeyFieldNames(QStringLiteral("AcctType"));
    tvData->SetEditing(true);
    const auto column = [this](const char* field, const QString& caption, int width) {
        platform::ui::GridColumn* c = tvData->CreateColumn(QString::fromLatin1(field));
        c->SetCaption(caption);
        c->SetWidth(width);
        return c;
    };
    // Hidden because the user never types the number; InsertType assigns it.
    column("AcctType", QStringLiteral("AcctType"), 40)->SetVisible(false);
    column("AcctTypeCode", QStringLiteral("总类代码"), 70);
    column("AcctTypeDesc", QStringLiteral("总类名称"), 100);
    platform::ui::GridColumn* dc = column("AcctTypeDC", QStringLiteral("方向"), 45);
    dc->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    platform::ui::EditorProperties props;
    props.listDataSet = m_dcList;
    props.keyFieldNames = QStringLiteral("Code");
    props.listFieldNames = QStringLiteral("Name");
    props.showListHeader = false;
    props.immediatePost = true;
    dc->SetProperties(props);
    platform::ui::GridColumn* sy = column("SYAdjust", QStringLiteral("是损益类科目"), 80);
    sy->SetEditorKind(platform::ui::EditorKind::CheckBox);
    layout->addWidget(grid, 1);
    AttachGrid(grid);
    SetGridView(tvData);

    auto* bottom = new QHBoxLayout;
    btnInsert = Button(this, QStringLiteral("插入"), QStringLiteral("btnInsert"));
    btnDelete = Button(this, QStringLiteral("删除"), QStringLiteral("btnDelete"));
    bottom->addWidget(btnInsert);
    bottom->addWidget(btnDelete);
    bottom->addStretch(1);
    btnSave = Button(this, QStringLiteral("保存"), QStringLiteral("btnSave"));
    btnClose = Button(this, QStringLiteral("关闭"), QStringLiteral("btnClose"));
    bottom->addWidget(btnSave);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);

    connect(btnInsert, &QPushButton::clicked, this, [this] {
        // InsertType first posts the row being edited, which can throw, and Qt does not support
        // exceptions leaving a slot.
        try {
            InsertType();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        // The last row may be deleted too; SaveClick then refuses to close until a type is
        // entered.
        if (cdsData->Active() && !cdsData->IsEmpty())
            cdsData->Delete();
    });
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    resize(350, 300);
}

void TDefAccttypeForm::showEvent(QShowEvent* event)
{
    TDefDialogForm::showEvent(event);
    // The window system sends spontaneous show events, for example on restoring a minimised
    // window. Loading again then would overwrite what the user has typed.
    if (event->spontaneous())
        return;
    // A packet without rows still counts as given; LoadData runs only when the optional is unset.
    if (AccttypePacket)
        cdsData->SetData(*AccttypePacket);
    else
        LoadData();
    cdsData->SetIndexFieldNames(QStringLiteral("AcctType"));
    cdsData->First();
    resize(350, height());
}

void TDefAccttypeForm::InsertType()
{
    // Posts a row still in edit, so that the count below includes it. With three rows in the list,
    // the new one gets number 4.
    cdsData->CheckBrowseMode();
    const int number = cdsData->RecordCount() + 1;
    cdsData->Append();
    cdsData->FieldByName(QStringLiteral("AcctType")).SetValue(Variant(number));
    cdsData->FieldByName(QStringLiteral("AcctTypeDC")).SetValue(Variant(QStringLiteral("D")));
    cdsData->FieldByName(QStringLiteral("SYAdjust")).SetValue(Variant(false));
    cdsData->Post();
    // The index sorts on AcctType, so the row is looked up again by its number after the post,
    // before it is reopened for typing.
    cdsData->Locate(QStringLiteral("AcctType"), Variant(number));
    cdsData->Edit();
}

void TDefAccttypeForm::SaveClick()
{
    try {
        // Posting comes before the empty check, so a first row still being typed counts. If the
        // post fails, the error is shown and the dialog stays open.
        cdsData->CheckBrowseMode();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
        return;
    }
    if (!cdsData->Active() || cdsData->IsEmpty()) {
        QXUtils::ShowWarningInfo(QStringLiteral("必须输入科目类别。"));
        return;
    }
    accept();
}

platform::DataPacket TDefAccttypeForm::AccttypeData()
{
    cdsData->CheckBrowseMode();
    // After the merge the packet holds plain rows with no record of what was inserted, changed or
    // deleted, so it can be handed in again as AccttypePacket the next time.
    cdsData->MergeChangeLog();
    return cdsData->Data();
}
