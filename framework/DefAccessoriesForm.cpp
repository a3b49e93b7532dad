/*
 * Shows the attachments of one business object in a grid and lets the user open, download, add,
 * replace, approve, delete and save them. The caller sets the object's keys with SetParams;
 * showing the dialog then loads the matching rows into m_data, and the buttons act on the current
 * row of that dataset. Adding, replacing and deleting change the rows in memory, and
 * SaveAttachments stores the new files and applies the rows inside one transaction. Dataset events
 * keep the buttons in step with the rows, except while m_loading marks a pass over them by the
 * code itself. The close button and reject both go through CloseDialog, which asks about unsaved
 * changes first.
 */
#include "framework/DefAccessoriesForm.h"
#include "client/ShellText.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/AccessoryFiles.h"
#include "framework/ListDialogColumns.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSaveFile>
#include <QShowEvent>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <vector>

using platform::ClientDataSet;
using platform::Variant;
using QXUtils::AskQuestion;
using QXUtils::ShowErrorInfo;
using QXUtils::ShowWarningInfo;

// The hooks are static and so shared by all instances. A hook that is set takes the place of the
// file dialog or of the desktop's opening of a file; the bool given to ChooseFiles is true when
// several files may be chosen.
std::function<QStringList(QWidget*, bool)> TDefAccessoriesForm::ChooseFiles;
std::function<QString(QWidget*, const QString&)> TDefAccessoriesForm::ChooseTarget;
std::function<bool(const QString&)> TDefAccessoriesForm::OpenFile;

namespace {

const QString AllFiles = QStringLiteral("所有类型文件 (*)");
const QString NotOnServer = QStringLiteral("访问附件在应用服务器中不存在！");

using WaitCursor = QXDllExport::WaitScope;

using ShellText::Quoted;

QString Text(const ClientDataSet& ds, const char* name)
{
    return ds.FieldByName(QLatin1String(name)).AsString();
}

void SetText(ClientDataSet& ds, const char* name, const QString& value)
{
    ds.FieldByName(QLatin1String(name)).SetAsString(value);
}

bool Approved(const ClientDataSet& ds)
{
    return QXDllExport::AccessoryApproved(ds);
}

bool NotUploaded(const ClientDataSet& ds)
{
    return QXDllExport::AccessoryNotUploaded(ds);
}

// A row already in edit or insert state is left as it is, so values typed in the grid and values
// set by code end up in the same post.
void EditRow(ClientDataSet& ds)
{
    if (ds.State() != platform::dsEdit && ds.State() != platform::dsInsert)
        ds.Edit();
}

// Called before the current row is read, left or saved, so that a value still being edited counts;
// without an open edit it does nothing.
void PostRow(ClientDataSet& ds)
{
    if (ds.State() == platform::dsEdit || ds.State() == platform::dsInsert)
        ds.Post();
}

} // namespace

TDefAccessoriesForm::TDefAccessoriesForm(QWidget* parent) : TDocFindForm(parent)
{
    setObjectName(QStringLiteral("DefAccessoriesForm"));
    setWindowTitle(QStringLiteral("附件"));
    TopText.clear();

    m_data = CreateClientDataSet(QStringLiteral("cdsData"));
    m_data->SetProviderName(QStringLiteral("QX_DMAccessories"));
    // No row meets this condition, so nothing is selected until LoadAttachments sets the real
    // filter.
    m_data->SetCommandText(QStringLiteral("WHERE 1=-1"));
    m_data->OnNewRecord = [this](ClientDataSet& ds) { OnNewRecord(ds); };
    // One handler serves all four kinds of change; each of them enables the save button.
    const auto edited = [this](ClientDataSet&) { Edited(); };
    m_data->AfterEdit = edited;
    m_data->AfterInsert = edited;
    m_data->AfterPost = edited;
    m_data->AfterDelete = edited;
    // The loops of LoadAttachments and SaveAttachments scroll through every row; the flag spares a
    // button update at each step.
    m_data->AfterScroll = [this](ClientDataSet&) {
        if (!m_loading)
            UpdateButtons();
    };
    // Fields are looked up at each opening, and FindField lets one that is absent be passed over.
    m_data->AfterOpen = [](ClientDataSet& ds) {
        // A title typed into the "附件" cell is no file: the cell shows
        // only what choosing a file put there.
        if (platform::Field* f = ds.FindField(QStringLiteral("SelFile")))
            f->OnSetText = [](platform::Field&, const QString&) {};
        if (platform::Field* f = ds.FindField(QStringLiteral("MakeDate")))
            f->SetDisplayFormat(QStringLiteral("yyyy-mm-dd hh:nn"));
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ListDialogColumns::Margin, ListDialogColumns::Margin, ListDialogColumns::Margin, ListDialogColumns::Margin);
    layout->setSpacing(6);
    m_title = new QLabel(QStringLiteral(" 附件维护"), this);
    m_title->setObjectName(QStringLiteral("lbTitle"));
    m_title->setFixedHeight(ListDialogColumns::TitleHeight);
    layout->addWidget(m_title);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    // Buttons are appended to the bar as they are created, so the order of these calls is their
    // order from left to right.
    const auto button = [&](const QString& caption, const char* name, int width = ListDialogColumns::ButtonWidth) {
        TQXBitBtn* b = ListDialogColumns::CreateButton(this, caption, QLatin1String(name));
        b->setFixedSize(width, ListDialogColumns::ButtonHeight);
        bar->addWidget(b);
        return b;
    };
    m_open = button(QStringLiteral("查阅"), "btnOpen");
    m_download = button(QStringLiteral("下载"), "btnDownload");
    m_add = button(QStringLiteral("添加"), "btnAdd");
    m_approve = button(QStringLiteral("审核"), "btnApprove");
    m_delete = button(QStringLiteral("删除"), "btnDelete");
    bar->addSpacing(8);
    m_first = button(QStringLiteral("首"), "btnFirst", 32);
    m_prior = button(QStringLiteral("上"), "btnPrior", 32);
    m_next = button(QStringLiteral("下"), "btnNext", 32);
    m_last = button(QStringLiteral("末"), "btnLast", 32);
    bar->addStretch(1);
    m_save = button(QStringLiteral("保存附件"), "btnSave", 86);
    m_close = button(QStringLiteral("关闭附近维护"), "btnClose", 100);
    m_first->setToolTip(QStringLiteral("第一个附件"));
    m_prior->setToolTip(QStringLiteral("上一个附件"));
    m_next->setToolTip(QStringLiteral("下一个附件"));
    m_last->setToolTip(QStringLiteral("最后一个附件"));
    layout->addLayout(bar);

    m_grid = new platform::ui::Grid(this);
    m_grid->setObjectName(QStringLiteral("gdbData"));
    m_view = m_grid->CreateView();
    m_view->setObjectName(QStringLiteral("gdbDataView"));
    m_view->SetDataSet(m_data);
    m_view->SetKeyFieldNames(QStringLiteral("AccessoriesID"));
    m_view->SetDataRowHeight(18);
    // The rows keep the IndexNo order they are loaded in, the order the first, prior, next and
    // last buttons walk through.
    m_view->setSortingEnabled(false);
    // Read-only columns are those the code fills itself, such as the number, the uploader and the
    // upload time.
    const auto column = [&](const char* field, const QString& caption, int width, bool readOnly) {
        platform::ui::GridColumn* c = m_view->CreateColumn(QLatin1String(field));
        c->setObjectName(QStringLiteral("gdbData") + QLatin1String(field));
        c->SetCaption(caption);
        c->SetWidth(width);
        c->SetReadOnly(readOnly);
        return c;
    };
    column("IndexNo", QStringLiteral("序号"), 40, true);
    column("Caption", QStringLiteral("附件标题"), 200, false);
    platform::ui::GridColumn* file = column("SelFile", QStringLiteral("附件"), 80, false);
    file->SetEditorKind(platform::ui::EditorKind::Button);
    // A cancelled dialog gives an empty name and an empty list gives an empty value(0);
    // ReplaceFile ignores both.
    connect(file, &platform::ui::GridColumn::ButtonClick, this, [this](int) {
        const QStringList chosen = ChooseFiles ? ChooseFiles(this, false)
                                               : QStringList{QFileDialog::getOpenFileName(
                                                     this, QStringLiteral("选择附件"), QString(), AllFiles)};
        ReplaceFile(chosen.value(0));
    });
    column("Description", QStringLiteral("备注"), 200, false);
    column("Maker", QStringLiteral("上传人"), 70, true);
    column("MakeDate", QStringLiteral("上传时间"), 120, true);
    column("Ratifier", QStringLiteral("审核人"), 70, true);
    layout->addWidget(m_grid, 1);
    SetMainDataSet(m_data);

    connect(m_open, &QPushButton::clicked, this, [this] { OpenAttachment(); });
    // The check for an empty list comes first because the proposed file name is taken from the
    // current row. A cancelled dialog gives an empty target, which DownloadAttachment turns down.
    connect(m_download, &QPushButton::clicked, this, [this] {
        if (m_data->IsEmpty())
            return;
        const QString proposed = QXDllExport::AccessoryProposedName(*m_data);
        const QString target =
            ChooseTarget ? ChooseTarget(this, proposed)
                         : QFileDialog::getSaveFileName(
                               this, QStringLiteral("下载附件"),
                               QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).filePath(proposed),
                               AllFiles);
        DownloadAttachment(target);
    });
    connect(m_add, &QPushButton::clicked, this, [this] {
        AddFiles(ChooseFiles ? ChooseFiles(this, true)
                             : QFileDialog::getOpenFileNames(this, QStringLiteral("选择附件"), QString(), AllFiles));
    });
    connect(m_approve, &QPushButton::clicked, this, [this] { ApproveAttachment(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { DeleteAttachment(); });
    connect(m_first, &QPushButton::clicked, this, [this] { m_data->First(); });
    connect(m_prior, &QPushButton::clicked, this, [this] { m_data->Prior(); });
    connect(m_next, &QPushButton::clicked, this, [this] { m_data->Next(); });
    connect(m_last, &QPushButton::clicked, this, [this] { m_data->Last(); });
    connect(m_save, &QPushButton::clicked, this, [this] { SaveAttachments(); });
    connect(m_close, &QPushButton::clicked, this, [this] { CloseDialog(); });

    resize(860, 420);
    UpdateButtons();
}

// The view lets go of the dataset while both still exist; the child widgets are destroyed only
// after this body.
TDefAccessoriesForm::~TDefAccessoriesForm()
{
    m_view->SetDataSet(nullptr);
}

// Has to run before the dialog is shown, because showEvent loads with these values. The access
// level follows from objType: 1 allows everything, 2 everything but approval, 3 opening,
// downloading and adding; with other levels these buttons stay disabled.
void TDefAccessoriesForm::SetParams(int objType, int entryID, const QString& objGUID, int itemID)
{
    m_objType = objType;
    m_entryID = entryID;
    m_objGUID = objGUID;
    m_itemID = itemID;
    m_accessLevel = QXDllExport::CheckRight(objType);
}

void TDefAccessoriesForm::SetTitle(const QString& name)
{
    m_title->setText(u' ' + name + QStringLiteral("：附件维护"));
}

// ObjType is part of every filter; an entry or item number of 0 or less and an empty GUID are left
// out and so do not narrow the result. For example, objType 5, entryID 12, no GUID and itemID 0
// give "WHERE ObjType = 5 AND EntryID = 12 ORDER BY IndexNo".
QString TDefAccessoriesForm::BuildCommandText(int objType, int entryID, const QString& objGUID, int itemID)
{
    QString text = QStringLiteral("WHERE ObjType = ") + QString::number(objType);
    if (entryID > 0)
        text += QStringLiteral(" AND EntryID = ") + QString::number(entryID);
    if (itemID > 0)
        text += QStringLiteral(" AND ItemID = ") + QString::number(itemID);
    if (!objGUID.isEmpty())
        text += QStringLiteral(" AND ObjGUID = ") + Quoted(objGUID);
    return text + QStringLiteral(" ORDER BY IndexNo");
}

void TDefAccessoriesForm::LoadAttachments()
{
    WaitCursor wait;
    m_loading = true;
    // Clears the flag even when opening the dataset throws. If it stayed set, Edited would ignore
    // all later changes and the save button would never light up.
    struct Finish {
        TDefAccessoriesForm* form;
        ~Finish() { form->m_loading = false; }
    } finish{this};
    m_data->Close();
    m_data->SetCommandText(BuildCommandText(m_objType, m_entryID, m_objGUID, m_itemID));
    m_data->Open();
    m_data->DisableControls();
    // The rows come without a text for the file cell, so each one is edited here to show that a
    // file is assigned.
    for (m_data->First(); !m_data->Eof(); m_data->Next()) {
        m_data->Edit();
        SetText(*m_data, "SelFile", QStringLiteral("已指定"));
        m_data->Post();
    }
    // Takes the edits of the loop above out of the change log. Otherwise Modified would report
    // changes right after loading, and closing would ask whether to save them.
    m_data->MergeChangeLog();
    m_data->First();
    m_data->EnableControls();
    m_view->SetEditing(m_accessLevel == 1 || m_accessLevel == 2);
    m_loading = false;
    UpdateButtons();
    // Stands last, so that whatever happened during loading, the dialog starts with nothing to
    // save.
    m_save->setEnabled(false);
}

// Derives the buttons from the access level, the position and the approval of the current row. The
// save button is left alone here: Edited, LoadAttachments and SaveAttachments look after it.
void TDefAccessoriesForm::UpdateButtons()
{
    const bool open = m_data->Active();
    const bool rows = open && !m_data->IsEmpty();
    // RecNo counts from 1. With three rows, record 1 allows only next and last, record 2 all four
    // directions, record 3 only first and prior.
    const bool notFirst = rows && m_data->RecNo() > 1;
    const bool notLast = rows && m_data->RecNo() < m_data->RecordCount();
    m_first->setEnabled(notFirst);
    m_prior->setEnabled(notFirst);
    m_next->setEnabled(notLast);
    m_last->setEnabled(notLast);
    const bool reading = m_accessLevel >= 1 && m_accessLevel <= 3;
    m_open->setEnabled(rows && reading);
    m_download->setEnabled(rows && reading);
    m_add->setEnabled(open && reading);
    m_approve->setEnabled(rows && m_accessLevel == 1);
    // An approved row cannot be deleted, and the approve button changes its caption because the
    // same button then withdraws the approval.
    const bool approved = rows && Approved(*m_data);
    m_delete->setEnabled(rows && !approved && (m_accessLevel == 1 || m_accessLevel == 2));
    m_approve->setText(approved ? QStringLiteral("反审核") : QStringLiteral("审核"));
    m_approve->setToolTip(approved ? QStringLiteral("反审核附件") : QStringLiteral("审核附件"));
    // The hint appears only for a dataset that is open and empty; a closed one has not been asked
    // yet and shows none.
    ShowNoDataHint(rows || !open ? QString() : QStringLiteral("没有指定相关附件"));
}

void TDefAccessoriesForm::Edited()
{
    if (m_loading)
        return;
    m_save->setEnabled(true);
    UpdateButtons();
}

// The row gets its GUID on the client, so it can be found by key and its file can be stored before
// the server has seen the row. Entry, item and object GUID are set under the same conditions as in
// BuildCommandText, so a key left out of the filter is left out of the row too.
void TDefAccessoriesForm::OnNewRecord(ClientDataSet& ds)
{
    SetText(ds, "AccessoriesID", QXUtils::NewGUIDString());
    ds.FieldByName(QStringLiteral("ObjType")).SetAsInteger(m_objType);
    if (m_entryID > 0)
        ds.FieldByName(QStringLiteral("EntryID")).SetAsInteger(m_entryID);
    if (m_itemID > 0)
        ds.FieldByName(QStringLiteral("ItemID")).SetAsInteger(m_itemID);
    if (!m_objGUID.isEmpty())
        SetText(ds, "ObjGUID", m_objGUID);
    ds.FieldByName(QStringLiteral("IndexNo")).SetAsInteger(ds.RecordCount() + 1);
    SetText(ds, "BeStatus", QStringLiteral("0"));
}

void TDefAccessoriesForm::SetFileOfRow(const QString& path)
{
    QXDllExport::SetAccessoryFileOfRow(*m_data, path);
}

void TDefAccessoriesForm::AddFiles(const QStringList& paths)
{
    if (!m_data->Active())
        return;
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        // The row being edited is posted before Append leaves it.
        PostRow(*m_data);
        m_data->Append();
        SetFileOfRow(path);
        SetText(*m_data, "SelFile", QStringLiteral("已指定"));
        // Replaces the "0" that OnNewRecord has just set during Append. "A" marks a row added with
        // its file, and ReplaceFile relies on it.
        SetText(*m_data, "BeStatus", QStringLiteral("A"));
        m_data->Post();
    }
    UpdateButtons();
}

// Refuses an approved row before anything is touched. An empty path means that no file was chosen
// and leaves the row as it was.
void TDefAccessoriesForm::ReplaceFile(const QString& path)
{
    if (!m_data->Active() || m_data->IsEmpty())
        return;
    if (Approved(*m_data)) {
        ShowWarningInfo(QStringLiteral("附件已审核，不可以修改附件内容。"));
        return;
    }
    if (path.isEmpty())
        return;
    EditRow(*m_data);
    SetFileOfRow(path);
    // A row added but not yet saved stays "A" even when its file is changed again; any other
    // status, such as the "Y" of a saved row, becomes "M".
    if (Text(*m_data, "BeStatus") != u"A") {
        SetText(*m_data, "SelFile", QStringLiteral("已修改"));
        SetText(*m_data, "BeStatus", QStringLiteral("M"));
    }
    m_data->Post();
}

QString TDefAccessoriesForm::CurrentStoredName() const
{
    if (!m_data->Active() || m_data->IsEmpty())
        return QString();
    return QXDllExport::AccessoryStoredName(Text(*m_data, "AccessoriesID"), Text(*m_data, "FileSuffix"));
}

// Reports a file that cannot be found itself, so callers only need to stop on an empty result.
QString TDefAccessoriesForm::SourceFile()
{
    const QString source = QXDllExport::AccessorySourceFile(*m_data);
    if (source.isEmpty())
        ShowErrorInfo(NotOnServer);
    return source;
}

// Returns false when there is no current row, no source file, or the file could not be opened.
bool TDefAccessoriesForm::OpenAttachment()
{
    if (!m_data->Active() || m_data->IsEmpty())
        return false;
    WaitCursor wait;
    PostRow(*m_data);
    const QString source = SourceFile();
    if (source.isEmpty())
        return false;
    if (OpenFile)
        return OpenFile(source);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(source));
}

bool TDefAccessoriesForm::DownloadAttachment(const QString& target)
{
    if (target.isEmpty() || !m_data->Active() || m_data->IsEmpty())
        return false;
    WaitCursor wait;
    PostRow(*m_data);
    const QString source = SourceFile();
    if (source.isEmpty())
        return false;
    // The copy reports failure through its text; an empty text means success.
    const QString error = QXDllExport::CopyAccessoryFile(source, target);
    if (!error.isEmpty()) {
        ShowErrorInfo(QStringLiteral("不能把附件保存到“%1”：%2").arg(QDir::toNativeSeparators(target), error));
        return false;
    }
    return true;
}

// Approves or withdraws, depending on the state of the current row, and the question names the
// action about to happen. The level is checked here as well as in UpdateButtons, because the
// method can be called without the button.
void TDefAccessoriesForm::ApproveAttachment()
{
    if (!m_data->Active() || m_data->IsEmpty() || m_accessLevel != 1)
        return;
    PostRow(*m_data);
    const bool approved = Approved(*m_data);
    const QString caption = Text(*m_data, "Caption");
    const QString question = approved ? QStringLiteral("是否反审核附件“") + caption + QStringLiteral("”？")
                                      : QStringLiteral("是否审核附件“") + caption + QStringLiteral("”？");
    if (AskQuestion(question) != mrOk)
        return;
    QXDllExport::ToggleAccessoryApproval(*m_data);
}

void TDefAccessoriesForm::Renumber()
{
    QXDllExport::RenumberAccessories(*m_data);
}

void TDefAccessoriesForm::DeleteAttachment()
{
    if (!m_data->Active() || m_data->IsEmpty() || !(m_accessLevel == 1 || m_accessLevel == 2))
        return;
    // Posted first, so that the approval check and the title in the question use the row's final
    // values.
    PostRow(*m_data);
    if (Approved(*m_data))
        return;
    if (AskQuestion(QStringLiteral("是否删除附件“") + Text(*m_data, "Caption") + QStringLiteral("”？")) != mrOk)
        return;
    // The position is kept so that the selection stays near the deleted row. Deleting record 2 of
    // 3 selects the new record 2; deleting record 3 of 3 gives min(3, 2) = 2, the new last one.
    const int recNo = m_data->RecNo();
    m_data->DisableControls();
    m_data->Delete();
    if (!m_data->IsEmpty())
        m_data->SetRecNo(qMin(recNo, m_data->RecordCount()));
    // Runs before the controls are enabled again, so the grid does not show the rows with their
    // old numbers.
    Renumber();
    m_data->EnableControls();
    UpdateButtons();
}

// Returns true only when files and rows were stored. On a platform::Error the rows go back to
// their state before the attempt, with the user's own changes still pending, so saving can be
// tried again.
bool TDefAccessoriesForm::SaveAttachments()
{
    if (!m_data->Active())
        return false;
    PostRow(*m_data);
    // What step 2 changes, to put back when the save fails: a row that had
    // no change drops it again, the others get their values back.
    struct Touched {
        QString id;
        // True when the row already had a change of its own before this save; it decides how the
        // row is put back.
        bool hadChange;
        Variant entryID, beStatus, maker, makerID, makeDate;
    };
    std::vector<Touched> touched;
    const bool reassign = m_accessLevel == 1 || m_accessLevel == 2;
    WaitCursor wait;
    // The edits below are the save's own, so Edited must not react to them.
    m_loading = true;
    const int recNo = m_data->RecNo();
    m_data->DisableControls();
    try {
        // Commit is reached only after every file has been stored and the updates have been
        // applied; an error at any step skips it.
        QXDllExport::ServerTransaction transaction;
        for (m_data->First(); !m_data->Eof(); m_data->Next()) {
            const bool upload = NotUploaded(*m_data);
            // True for a row without a pending change, which means it agrees with what was loaded
            // or last saved.
            const bool stored = m_data->GetUpdateStatus() == platform::usUnmodified;
            // Rows whose entry differs from the dialog's are moved to it, but an unchanged row
            // only at level 1 or 2. With m_entryID 12, an unchanged row of entry 0 moves at level
            // 2 and stays at level 3, while a newly added one moves at both.
            const bool moveEntry = m_data->FieldByName(QStringLiteral("EntryID")).AsInteger() != m_entryID &&
                                   (reassign || !stored);
            if (!upload && !moveEntry)
                continue;
            const auto value = [&](const char* name) { return m_data->FieldByName(QLatin1String(name)).Value(); };
            // Must come before Edit, while the row still holds the values to go back to.
            touched.push_back({Text(*m_data, "AccessoriesID"), !stored, value("EntryID"), value("BeStatus"),
                               value("Maker"), value("MakerID"), value("MakeDate")});
            m_data->Edit();
            m_data->FieldByName(QStringLiteral("EntryID")).SetAsInteger(m_entryID);
            // Uploader and time are stamped only when a file is sent; a row that merely moves to
            // another entry keeps them.
            if (upload) {
                SetText(*m_data, "BeStatus", QStringLiteral("Y"));
                SetText(*m_data, "Maker", QXDllExport::GetUserName());
                SetText(*m_data, "MakerID", QXDllExport::GetUserID());
                m_data->FieldByName(QStringLiteral("MakeDate")).SetAsDateTime(QXDllExport::GetSysDateTime());
                QXDllExport::SaveAccessoryFile(Text(*m_data, "AccessoriesID"), Text(*m_data, "SelFileName"));
            }
            m_data->Post();
        }
        QXDllExport::ApplyUpdatesChecked(*m_data, false);
        transaction.Commit();
        // Only after the commit do the rows count as unchanged. Until then the change log is still
        // needed, both for putting rows back and for another attempt.
        m_data->MergeChangeLog();
    } catch (const platform::Error& e) {
        // The failing step may have left a row open in edit; its half-made values are dropped
        // before Locate moves away.
        if (m_data->State() == platform::dsEdit)
            m_data->Cancel();
        // Rows are found again by their GUID, not by position.
        for (auto it = touched.rbegin(); it != touched.rend(); ++it) {
            if (!m_data->Locate(QStringLiteral("AccessoriesID"), Variant(it->id)))
                continue;
            // A row changed by this save alone loses its change entry altogether. If it cannot be
            // reverted, its old values are written back like those of the other rows.
            if (!it->hadChange && m_data->RevertRecord())
                continue;
            // Only the five fields the save writes are restored, so a new title or file chosen by
            // the user stays pending.
            m_data->Edit();
            m_data->FieldByName(QStringLiteral("EntryID")).SetValue(it->entryID);
            m_data->FieldByName(QStringLiteral("BeStatus")).SetValue(it->beStatus);
            m_data->FieldByName(QStringLiteral("Maker")).SetValue(it->maker);
            m_data->FieldByName(QStringLiteral("MakerID")).SetValue(it->makerID);
            m_data->FieldByName(QStringLiteral("MakeDate")).SetValue(it->makeDate);
            m_data->Post();
        }
        if (recNo > 0 && !m_data->IsEmpty())
            m_data->SetRecNo(qMin(recNo, m_data->RecordCount()));
        m_data->EnableControls();
        m_loading = false;
        UpdateButtons();
        // The changes are still unsaved, so the button stays available for another attempt.
        m_save->setEnabled(true);
        // Design mode shows the message of the error itself; other users get a general text about
        // data in use or changed by somebody else.
        ShowWarningInfo(QXDllExport::SysValues.DesignModule ? e.Message()
                                                             : QStringLiteral("数据已被使用，或其他用户已修改数据。"));
        return false;
    }
    if (recNo > 0 && !m_data->IsEmpty())
        m_data->SetRecNo(qMin(recNo, m_data->RecordCount()));
    m_data->EnableControls();
    m_loading = false;
    UpdateButtons();
    m_save->setEnabled(false);
    return true;
}

// Posts the open row before counting, so a value still in the editor is not missed. Calling this
// can therefore change the dataset's state.
bool TDefAccessoriesForm::Modified()
{
    if (!m_data->Active())
        return false;
    PostRow(*m_data);
    return m_data->ChangeCount() > 0;
}

// Returns true when the dialog is closed and false when it stays open: after a failed save, any
// answer other than yes or no, or an error while posting or saving.
bool TDefAccessoriesForm::CloseDialog()
{
    // The flag is set while the base class closes the dialog; a call arriving in that time returns
    // at once and does not ask again.
    if (m_closing)
        return true;
    try {
        if (Modified()) {
            switch (QXUtils::AskSave(QStringLiteral("是否保存修改后的结果？"))) {
            case mrYes:
                // A failed save keeps the dialog open with its changes; SaveAttachments has
                // already told the user why.
                if (!SaveAttachments())
                    return false;
                break;
            case mrNo:
                // Closed without saving: the rows are the server's again.
                m_data->CancelUpdates();
                break;
            default:
                return false;
            }
        }
    } catch (const platform::Error& e) {
        platform::ui::ReportError(this, e.Message());
        return false;
    }
    m_closing = true;
    // Calls the base version directly; this class's own reject would lead back into CloseDialog.
    TDocFindForm::reject();
    m_closing = false;
    return true;
}

// Dismissing the dialog this way gets the same question about unsaved changes as the close button.
void TDefAccessoriesForm::reject()
{
    CloseDialog();
}

// A dataset that is not open counts as 0 attachments, so this can be asked before the dialog is
// shown.
int TDefAccessoriesForm::AttachmentCount() const
{
    return m_data->Active() ? m_data->RecordCount() : 0;
}

void TDefAccessoriesForm::showEvent(QShowEvent* event)
{
    TDocFindForm::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. Loading again then would throw away unsaved changes.
    if (event->spontaneous())
        return;
    try {
        LoadAttachments();
    } catch (const platform::Error& e) {
        // After a failed load the buttons are set from the dataset as it now stands, before the
        // error is shown, and the dialog remains open.
        m_loading = false;
        UpdateButtons();
        platform::ui::ReportError(this, e.Message());
    }
}
