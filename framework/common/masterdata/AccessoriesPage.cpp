/*
 * Presents a caller's dataset as a grid in which a row stands for one attached file, and keeps the
 * row marks that tell the record's save what to send. The buttons lead to methods that test rows
 * and rights level again, because the methods can also be called directly. AddFiles marks a row
 * "A", ReplaceFile marks an older row "M", and StampForSave turns rows that need sending into "Y".
 * Load sets the record id that new rows take, and a StampForSave is closed by either Saved or
 * Restore. FUpdating is held during row walks so that the scroll handler leaves the buttons alone.
 */
#include "framework/common/masterdata/AccessoriesPage.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/AccessoryFiles.h"
#include "framework/DefAccessoriesForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

using platform::ClientDataSet;

namespace {

const QString AllFiles = QStringLiteral("所有类型文件 (*)");
const QString NotOnServer = QStringLiteral("访问附件在应用服务器中不存在！");

QString Text(const ClientDataSet& ds, const char* name)
{
    return ds.FieldByName(QLatin1String(name)).AsString();
}

void SetText(ClientDataSet& ds, const char* name, const QString& value)
{
    ds.FieldByName(QLatin1String(name)).SetAsString(value);
}

// Does nothing in browse state, so it can be called before any step that reads or leaves the row.
// What the user is still typing is then part of the row.
void PostRow(ClientDataSet& ds)
{
    if (ds.State() == platform::dsEdit || ds.State() == platform::dsInsert)
        ds.Post();
}

// Active is tested first, so a closed dataset counts as having no rows and is not asked whether it
// is empty.
bool HasRows(const ClientDataSet& ds)
{
    return ds.Active() && !ds.IsEmpty();
}

} // namespace

// rows must not be null: its events are hooked at once. The level starts at 0, so until
// SetRightLevel is called the closing UpdateButtons can enable nothing but the navigation buttons.
TAccessoriesPage::TAccessoriesPage(QWidget* parent, ClientDataSet* rows, int objType)
    : QWidget(parent), m_rows(rows), m_objType(objType)
{
    setObjectName(QStringLiteral("AccessoriesPage"));
    m_rows->OnNewRecord = [this](ClientDataSet& ds) { NewRow(ds); };
    // Position and approval differ from row to row, so each move of the cursor refreshes the
    // buttons, except during the page's own walks.
    m_rows->AfterScroll = [this](ClientDataSet&) {
        if (!FUpdating)
            UpdateButtons();
    };
    m_rows->AfterOpen = [](ClientDataSet& ds) {
        // The "附件" cell shows only what choosing a file put there.
        if (platform::Field* f = ds.FindField(QStringLiteral("SelFile")))
            f->OnSetText = [](platform::Field&, const QString&) {};
        // The pointer is tested, so a result without this field still opens.
        if (platform::Field* f = ds.FindField(QStringLiteral("MakeDate")))
            f->SetDisplayFormat(QStringLiteral("yyyy-mm-dd hh:nn"));
    };

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    // Buttons join the bar in the order of the calls below, so moving a call moves its button.
    const auto button = [&](const QString& caption, const char* name, const QString& hint, int width) {
        auto* b = new TQXBitBtn(this);
        b->setObjectName(QLatin1String(name));
        b->SetCaption(caption);
        b->setToolTip(hint);
        // In a QDialog an auto-default button can be pressed by Enter, which here could happen
        // while a cell is being edited.
        b->setAutoDefault(false);
        b->setFixedWidth(width);
        bar->addWidget(b);
        return b;
    };
    btnOpen = button(QStringLiteral("查阅"), "btnAccOpen", QStringLiteral("查阅附件"), 60);
    btnDownload = button(QStringLiteral("下载"), "btnAccDownload", QStringLiteral("下载附件"), 60);
    btnAdd = button(QStringLiteral("添加"), "btnAccAdd", QStringLiteral("添加附件"), 60);
    btnApprove = button(QStringLiteral("审核"), "btnAccApprove", QStringLiteral("审核附件"), 60);
    btnDelete = button(QStringLiteral("删除"), "btnAccDelete", QStringLiteral("删除附件"), 60);
    bar->addSpacing(8);
    btnFirst = button(QStringLiteral("首"), "btnAccFirst", QStringLiteral("第一个附件"), 32);
    btnPrior = button(QStringLiteral("上"), "btnAccPrior", QStringLiteral("上一个附件"), 32);
    btnNext = button(QStringLiteral("下"), "btnAccNext", QStringLiteral("下一个附件"), 32);
    btnLast = button(QStringLiteral("末"), "btnAccLast", QStringLiteral("最后一个附件"), 32);
    bar->addStretch(1);
    layout->addLayout(bar);

    m_grid = new platform::ui::Grid(this);
    m_grid->setObjectName(QStringLiteral("gdbAccessories"));
    m_view = m_grid->CreateView();
    m_view->setObjectName(QStringLiteral("tvAccessories"));
    m_view->SetDataSet(m_rows);
    m_view->SetKeyFieldNames(QStringLiteral("AccessoriesID"));
    // The rows come in IndexNo order, and the first, prior, next and last buttons step through
    // them in that order.
    m_view->setSortingEnabled(false);
    const auto column = [&](const char* field, const QString& caption, int width, bool readOnly) {
        platform::ui::GridColumn* c = m_view->CreateColumn(QLatin1String(field));
        c->setObjectName(QStringLiteral("gdbAccessories") + QLatin1String(field));
        c->SetCaption(caption);
        c->SetWidth(width);
        c->SetReadOnly(readOnly);
        return c;
    };
    column("IndexNo", QStringLiteral("序号"), 40, true);
    column("Caption", QStringLiteral("附件标题"), 160, false);
    // The column is writable although typed text is dropped by the empty OnSetText handler: the
    // file is picked with the button in the cell.
    platform::ui::GridColumn* file = column("SelFile", QStringLiteral("附件"), 70, false);
    file->SetEditorKind(platform::ui::EditorKind::Button);
    connect(file, &platform::ui::GridColumn::ButtonClick, this, [this](int) {
        try {
            // Asked before the file dialog opens, so the user does not choose a file in vain.
            // ReplaceFile asks again for callers that come without this button.
            if (QXDllExport::AccessoryApproved(*m_rows)) {
                QXUtils::ShowWarningInfo(QStringLiteral("附件已审核，不可以修改附件内容。"));
                return;
            }
            const QStringList chosen = TDefAccessoriesForm::ChooseFiles
                                           ? TDefAccessoriesForm::ChooseFiles(this, false)
                                           : QStringList{QFileDialog::getOpenFileName(this, QStringLiteral("选择附件"),
                                                                                      QString(), AllFiles)};
            // A cancelled choice may give an empty list or an empty name. value(0) turns both into
            // an empty path, which ReplaceFile ignores.
            ReplaceFile(chosen.value(0));
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
    column("Description", QStringLiteral("备注"), 160, false);
    column("Maker", QStringLiteral("上传人"), 70, true);
    column("MakeDate", QStringLiteral("上传时间"), 110, true);
    column("Ratifier", QStringLiteral("审核人"), 70, true);
    layout->addWidget(m_grid, 1);
    // A child of the grid, so it lies over the empty row area. UpdateButtons shows it while there
    // are no rows.
    lbNoAccessories = new QLabel(QStringLiteral("没有指定相关附件"), m_grid);
    lbNoAccessories->setObjectName(QStringLiteral("lbNoAccessories"));
    lbNoAccessories->setAlignment(Qt::AlignCenter);
    lbNoAccessories->setGeometry(0, 60, 640, 24);
    // Clicks on the text go through to the grid beneath.
    lbNoAccessories->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(btnOpen, &QPushButton::clicked, this, [this] { Guarded(&TAccessoriesPage::OpenAttachmentStep); });
    connect(btnDownload, &QPushButton::clicked, this, [this] {
        try {
            // Without a row there is nothing to name or fetch, so no target is asked for.
            if (!HasRows(*m_rows))
                return;
            const QString proposed = QXDllExport::AccessoryProposedName(*m_rows);
            const QString target =
                TDefAccessoriesForm::ChooseTarget
                    ? TDefAccessoriesForm::ChooseTarget(this, proposed)
                    : QFileDialog::getSaveFileName(
                          this, QStringLiteral("下载附件"),
                          QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).filePath(proposed),
                          AllFiles);
            DownloadAttachment(target);
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        try {
            // The second argument of the hook is true here and false for a replacement: several
            // files may be added at once, but one row holds one file.
            AddFiles(TDefAccessoriesForm::ChooseFiles
                         ? TDefAccessoriesForm::ChooseFiles(this, true)
                         : QFileDialog::getOpenFileNames(this, QStringLiteral("选择附件"), QString(), AllFiles));
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
    connect(btnApprove, &QPushButton::clicked, this, [this] { Guarded(&TAccessoriesPage::ApproveAttachment); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { Guarded(&TAccessoriesPage::DeleteAttachment); });
    connect(btnFirst, &QPushButton::clicked, this, [this] { m_rows->First(); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { m_rows->Prior(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { m_rows->Next(); });
    connect(btnLast, &QPushButton::clicked, this, [this] { m_rows->Last(); });
    UpdateButtons();
}

TAccessoriesPage::~TAccessoriesPage()
{
    // The base destructor deletes the child grid later, and by then its view must no longer refer
    // to the dataset.
    m_view->SetDataSet(nullptr);
}

// Exceptions must not escape from a slot into Qt's event loop, so they are reported here. The step
// has to be a void method without arguments.
void TAccessoriesPage::Guarded(void (TAccessoriesPage::*step)())
{
    try {
        (this->*step)();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
}

// Drops the bool result so that the method fits the pointer type Guarded takes.
void TAccessoriesPage::OpenAttachmentStep()
{
    OpenAttachment();
}

// Levels 1 and 2 make the cells editable, while 0 and 3 leave the grid read only. The buttons
// depend on the level too and are refreshed with it.
void TAccessoriesPage::SetRightLevel(int level)
{
    m_level = level;
    m_view->SetEditing(level == 1 || level == 2);
    UpdateButtons();
}

// Switches the page to another record. The upload memory belongs to the previous record and is
// cleared before the rows are read again.
void TAccessoriesPage::Load(int entryID)
{
    m_entryID = entryID;
    m_uploaded.clear();
    m_uploads = 0;
    FUpdating = true;
    // Clears the flag on every way out, so a failed Open does not leave the buttons frozen.
    struct Finish {
        TAccessoriesPage* page;
        ~Finish() { page->FUpdating = false; }
    } finish{this};
    m_rows->Close();
    m_rows->SetCommandText(QStringLiteral("WHERE ObjType = %1 AND EntryID = %2 ORDER BY IndexNo").arg(m_objType).arg(entryID));
    m_rows->Open();
    m_rows->DisableControls();
    for (m_rows->First(); !m_rows->Eof(); m_rows->Next()) {
        m_rows->Edit();
        SetText(*m_rows, "SelFile", QStringLiteral("已指定"));
        m_rows->Post();
    }
    // The "已指定" marks were posted as ordinary edits. Merging makes them the starting state, so an
    // untouched page has no changes to save.
    m_rows->MergeChangeLog();
    m_rows->First();
    m_rows->EnableControls();
    FUpdating = false;
    m_view->SetEditing(m_level == 1 || m_level == 2);
    UpdateButtons();
}

// Runs for each appended row, before the caller fills it. IndexNo follows the row count, so with
// three rows the next one gets 4.
void TAccessoriesPage::NewRow(ClientDataSet& ds)
{
    SetText(ds, "AccessoriesID", QXUtils::NewGUIDString());
    ds.FieldByName(QStringLiteral("ObjType")).SetAsInteger(m_objType);
    ds.FieldByName(QStringLiteral("EntryID")).SetAsInteger(m_entryID);
    ds.FieldByName(QStringLiteral("IndexNo")).SetAsInteger(ds.RecordCount() + 1);
    SetText(ds, "BeStatus", QStringLiteral("0"));
}

// Gives each path a row of its own and skips empty ones. A closed dataset or a level other than 1
// or 2 ends the call silently.
void TAccessoriesPage::AddFiles(const QStringList& paths)
{
    if (!m_rows->Active() || !(m_level == 1 || m_level == 2))
        return;
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        PostRow(*m_rows);
        m_rows->Append();
        QXDllExport::SetAccessoryFileOfRow(*m_rows, path);
        SetText(*m_rows, "SelFile", QStringLiteral("已指定"));
        // Replaces the "0" from NewRow. ReplaceFile relies on "A" to recognise a row that was
        // added and not yet saved.
        SetText(*m_rows, "BeStatus", QStringLiteral("A"));
        m_rows->Post();
    }
    UpdateButtons();
}

void TAccessoriesPage::ReplaceFile(const QString& path)
{
    if (!HasRows(*m_rows) || !(m_level == 1 || m_level == 2))
        return;
    if (QXDllExport::AccessoryApproved(*m_rows)) {
        QXUtils::ShowWarningInfo(QStringLiteral("附件已审核，不可以修改附件内容。"));
        return;
    }
    if (path.isEmpty())
        return;
    // An edit or insert already under way is continued, so values typed into other cells of the
    // row are kept.
    if (m_rows->State() != platform::dsEdit && m_rows->State() != platform::dsInsert)
        m_rows->Edit();
    QXDllExport::SetAccessoryFileOfRow(*m_rows, path);
    // A row still marked "A" stays an added row whichever file it ends up with. A stored row, for
    // example one in state "Y", becomes "M".
    if (Text(*m_rows, "BeStatus") != u"A") {
        SetText(*m_rows, "SelFile", QStringLiteral("已修改"));
        SetText(*m_rows, "BeStatus", QStringLiteral("M"));
    }
    m_rows->Post();
    UpdateButtons();
}

QString TAccessoriesPage::SourceFile()
{
    if (!HasRows(*m_rows) || m_level < 1 || m_level > 3)
        return QString();
    PostRow(*m_rows);
    const QString source = QXDllExport::AccessorySourceFile(*m_rows);
    // The message appears only when the file cannot be had. Missing rows or a wrong level give the
    // same empty result without one.
    if (source.isEmpty())
        QXUtils::ShowErrorInfo(NotOnServer);
    return source;
}

bool TAccessoriesPage::OpenAttachment()
{
    // Covers fetching the file as well as handing it to the program that opens it.
    QXDllExport::WaitScope wait;
    const QString source = SourceFile();
    if (source.isEmpty())
        return false;
    if (TDefAccessoriesForm::OpenFile)
        return TDefAccessoriesForm::OpenFile(source);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(source));
}

bool TAccessoriesPage::DownloadAttachment(const QString& target)
{
    // Tested before the file is looked up, so a cancelled dialog causes no fetch.
    if (target.isEmpty())
        return false;
    QXDllExport::WaitScope wait;
    const QString source = SourceFile();
    if (source.isEmpty())
        return false;
    const QString error = QXDllExport::CopyAccessoryFile(source, target);
    // An empty string means that the copy succeeded; otherwise it holds the reason shown to the
    // user.
    if (!error.isEmpty()) {
        QXUtils::ShowErrorInfo(QStringLiteral("不能把附件保存到“%1”：%2").arg(QDir::toNativeSeparators(target), error));
        return false;
    }
    return true;
}

void TAccessoriesPage::ApproveAttachment()
{
    if (!HasRows(*m_rows) || m_level != 1)
        return;
    // Posted first so that the question quotes the caption as just typed.
    PostRow(*m_rows);
    const QString caption = Text(*m_rows, "Caption");
    const QString question = QXDllExport::AccessoryApproved(*m_rows)
                                 ? QStringLiteral("是否反审核附件“") + caption + QStringLiteral("”？")
                                 : QStringLiteral("是否审核附件“") + caption + QStringLiteral("”？");
    if (QXUtils::AskQuestion(question) != mrOk)
        return;
    QXDllExport::ToggleAccessoryApproval(*m_rows);
    // Approval changes the caption of the approve button and locks deletion, and no cursor move is
    // certain to refresh them.
    UpdateButtons();
}

void TAccessoriesPage::DeleteAttachment()
{
    if (!HasRows(*m_rows) || !(m_level == 1 || m_level == 2))
        return;
    PostRow(*m_rows);
    if (QXDllExport::AccessoryApproved(*m_rows))
        return;
    if (QXUtils::AskQuestion(QStringLiteral("是否删除附件“") + Text(*m_rows, "Caption") + QStringLiteral("”？")) != mrOk)
        return;
    // The position is kept so that the cursor lands on a neighbour. Deleting row 3 of 5 leaves it
    // at 3, the former fourth row; deleting row 5 gives min(5, 4) = 4.
    const int recNo = m_rows->RecNo();
    FUpdating = true;
    m_rows->DisableControls();
    m_rows->Delete();
    if (!m_rows->IsEmpty())
        m_rows->SetRecNo(qMin(recNo, m_rows->RecordCount()));
    QXDllExport::RenumberAccessories(*m_rows);
    m_rows->EnableControls();
    FUpdating = false;
    UpdateButtons();
}

// Derives every button from the dataset and the level, keeping no state of its own. On row 1 of 3
// the first two navigation buttons are off and the last two are on.
void TAccessoriesPage::UpdateButtons()
{
    const bool rows = HasRows(*m_rows);
    const int at = rows ? m_rows->RecNo() : 0;
    btnFirst->setEnabled(rows && at > 1);
    btnPrior->setEnabled(rows && at > 1);
    btnNext->setEnabled(rows && at < m_rows->RecordCount());
    btnLast->setEnabled(rows && at < m_rows->RecordCount());
    btnOpen->setEnabled(rows && m_level >= 1 && m_level <= 3);
    btnDownload->setEnabled(rows && m_level >= 1 && m_level <= 3);
    btnAdd->setEnabled(m_rows->Active() && (m_level == 1 || m_level == 2));
    btnApprove->setEnabled(rows && m_level == 1);
    // Approval is asked only when there is a current row; without one the row counts as not
    // approved.
    const bool approved = rows && QXDllExport::AccessoryApproved(*m_rows);
    btnDelete->setEnabled(rows && !approved && (m_level == 1 || m_level == 2));
    btnApprove->SetCaption(approved ? QStringLiteral("反审核") : QStringLiteral("审核"));
    btnApprove->setToolTip(approved ? QStringLiteral("反审核附件") : QStringLiteral("审核附件"));
    lbNoAccessories->setVisible(!rows);
}

// Does not refresh the buttons itself; the Saved or Restore that follows does. A closed dataset
// gives 0 and takes no snapshot.
int TAccessoriesPage::StampForSave(int entryID)
{
    if (!m_rows->Active())
        return 0;
    PostRow(*m_rows);
    // Taken after the pending edit is posted and before the first stamp, so Restore keeps the
    // user's input and undoes only the stamps.
    m_before = m_rows->TakeSnapshot();
    m_haveBefore = true;
    m_entryID = entryID;
    FUpdating = true;
    struct Finish {
        TAccessoriesPage* page;
        ~Finish() { page->FUpdating = false; }
    } finish{this};
    const int recNo = m_rows->RecNo();
    m_rows->DisableControls();
    try {
        for (m_rows->First(); !m_rows->Eof(); m_rows->Next()) {
            const bool upload = QXDllExport::AccessoryNotUploaded(*m_rows);
            // Rows that need no change are not edited and so stay out of the change log. If a
            // record is saved under id 17, rows holding 0 are rewritten and rows holding 17 are
            // passed over.
            if (!upload && m_rows->FieldByName(QStringLiteral("EntryID")).AsInteger() == entryID)
                continue;
            m_rows->Edit();
            m_rows->FieldByName(QStringLiteral("EntryID")).SetAsInteger(entryID);
            if (upload) {
                const QString id = Text(*m_rows, "AccessoriesID");
                const QString path = Text(*m_rows, "SelFileName");
                SetText(*m_rows, "Maker", QXDllExport::GetUserName());
                SetText(*m_rows, "MakerID", QXDllExport::GetUserID());
                m_rows->FieldByName(QStringLiteral("MakeDate")).SetAsDateTime(QXDllExport::GetSysDateTime());
                SetText(*m_rows, "BeStatus", QStringLiteral("Y"));
                // The path is part of the key, so another file chosen for the same row counts as
                // not yet sent.
                const QString key = id + u'|' + path;
                if (!m_uploaded.contains(key)) {
                    QXDllExport::SaveAccessoryFile(id, path);
                    // Recorded only once the upload has returned. If it throws, the key is missing
                    // and the retry sends the file again.
                    m_uploaded.insert(key);
                    ++m_uploads;
                }
            }
            m_rows->Post();
        }
    } catch (...) {
        // Drops the half-stamped row. Rows stamped before it keep their stamps until Restore is
        // called.
        if (m_rows->State() == platform::dsEdit)
            m_rows->Cancel();
        m_rows->EnableControls();
        throw;
    }
    if (!m_rows->IsEmpty())
        m_rows->SetRecNo(qMin(qMax(recNo, 1), m_rows->RecordCount()));
    m_rows->EnableControls();
    return m_rows->RecordCount();
}

// Without a snapshot nothing happens, so a second call is harmless. The upload memory is kept on
// purpose for the retry.
void TAccessoriesPage::Restore()
{
    if (!m_haveBefore)
        return;
    FUpdating = true;
    m_rows->RestoreSnapshot(m_before);
    m_haveBefore = false;
    FUpdating = false;
    UpdateButtons();
}

void TAccessoriesPage::Saved()
{
    m_rows->MergeChangeLog();
    m_haveBefore = false;
    // From here on, choosing the same path for the same row uploads again, since the file's
    // content may have changed meanwhile.
    m_uploaded.clear();
    UpdateButtons();
}
