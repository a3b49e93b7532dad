/*
 * Carries a document of one header row through opening, stepping to its neighbours, saving,
 * changes of status and deletion. A load fills the registered datasets, and m_stateCode is then
 * taken from the header; the edit mode, the rights check in Save and the status commands all
 * depend on that number. Approving, voiding, restoring and closing write the new status into
 * cdsEntry and go through Save, which hands its steps to RunSave as callbacks and reads the state
 * back after the commit. Loading makes CanEdit refuse while datasets are being replaced. The form
 * may be absent, so calls to it are guarded. A derived module has to set FindFormClass before Find
 * runs, and without a provider on cdsNavigation the stepping commands do nothing.
 */
#include "documents/entry/BaseEntryDM.h"

#include "client/IQXActions.h"
#include "client/IQXShell.h"
#include "client/DocPosting.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/PayInfoDialog.h"
#include "documents/entry/BaseEntryForm.h"
#include "documents/entry/DocumentActions.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryModule.h"
#include "documents/entry/EntrySave.h"
#include "framework/QXDialogForms.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PayInfoForm.h"
#include "framework/common/masterdata/LinkmanInfoForm.h"
#include "framework/common/masterdata/PartnerInfoForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QScopeGuard>
#include <QApplication>
#include <QScopedValueRollback>
#include <atomic>

using platform::ClientDataSet;
using platform::DateTime;
using platform::Field;
using platform::Variant;
using EntryData::HasRow;
using EntryData::IntOf;
using EntryData::Quoted;
using EntryData::SessionVar;

// ------------------------------------------------------------------ command interfaces

namespace {

using Base = TBaseEntryDM;
// Binds the shell's commands to members of the module. The pointers name virtual operations where
// these exist, so a call through the table reaches the override of a derived module. Some names
// differ between the two sides: Resume runs RestoreDocument and ToText runs Approve.
constexpr DocumentActions::CommandTable<TBaseEntryDM> kCommands{
    .Find = &Base::Find,
    .Append = &Base::NewDocument,
    .Delete = &Base::DeleteDocument,
    .Cancel = &Base::CancelDocument,
    .Resume = &Base::RestoreDocument,
    .Close = &Base::CloseDocument,
    .Copy = &Base::CopyDocument,
    .First = &Base::First,
    .Next = &Base::Next,
    .Prior = &Base::Prior,
    .Last = &Base::Last,
    .RowAppend = &Base::NoLineCommand,
    .RowDelete = &Base::NoLineCommand,
    .RowCopy = &Base::NoLineCommand,
    .RowColCopyForPrior = &Base::NoLineCommand,
    .RowColCopyForNext = &Base::NoLineCommand,
    .DemandList = &Base::NoLineCommand,
    .RowMultiEnter = &Base::NoLineCommand,
    .PickSupplierItems = &Base::NoLineCommand,
    .PickCustomerItems = &Base::NoLineCommand,
    .UpdateLineProcessingFees = &Base::NoLineCommand,
    .EnterBatchInfoPrice = &Base::NoLineCommand,
    .RowEnterMultiQty = &Base::NoLineCommand,
    .RowExport = &Base::NoLineCommand,
    .RowImport = &Base::NoLineCommand,
    .RowInsert = &Base::NoLineCommand,
    .RowList = &Base::RowList,
    .ExtraCommand = &Base::ExtraCommand,
    .PartQuery = &Base::PartQuery,
    .Setup = &Base::Setup,
    .GrossProfit = &Base::GrossProfit,
    .PayType = &Base::PayType,
    .VolumeAndWeight = &Base::VolumeAndWeight,
    .BookOfAccount = &Base::BookOfAccount,
    .PrintDoc = &Base::PrintDoc,
    .LastPrice = &Base::LastPrice,
    .BaseDoc = &Base::BaseDoc,
    .TargetDoc = &Base::TargetDoc,
    .NewContact = &Base::NewContact,
    .ShowContact = &Base::ShowContactAction,
    .ToText = &Base::Approve,
    .UnToText = &Base::UnApprove,
    .StateReport = &Base::StateReport,
    .SerialReport = &Base::SerialReport,
    .BatchReport = &Base::BatchReport,
    .ShowSaveTo = &Base::ShowSaveTo,
};
static_assert(kCommands.Complete());

// Distinct module names for several open documents of one type.
std::atomic<int> g_moduleCounter{0};

// Types missing here get an empty title from TitleOf, and the constructor then leaves the form's
// caption alone.
const struct {
    int objType;
    const char* title;
} kTitles[] = {
    {2207, "银行存款单"},   {2208, "银行取款单"},     {3313, "以往未清应付"},
    {8113, "以往未清应收"}, {8701, "服务受理单"},     {8702, "受理服务分派单"},
};

enum class Side { None, Supplier, Customer };

// Decides which partner field and which partner file belong to a type. Bank types such as 2207
// fall to None: ShowPartnerInfo then returns without a message, while ShowContactInfo treats None
// like a customer.
Side SideOf(int objType)
{
    switch (objType) {
    case 2202: case 2203: case 2205: case 3313: return Side::Supplier;
    case 2302: case 2303: case 2305: case 8113: return Side::Customer;
    default: return Side::None;
    }
}

// Without a shell the text is dropped; a missing status line must not turn a finished approval
// into a failure.
void StatusText(const QString& text)
{
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->ShowStatus(text, u'I', QString());
}

QString TextOfFailure(const std::exception& failure)
{
    return EntryData::MessageOf(failure);
}

} // namespace

// Keeps the dialogs of one module between calls, so each is built at its first use. They are
// created with the form as owner and may be destroyed before the module; QPointer then turns null
// and the delete in the destructor does nothing.
struct BaseEntryDialogs {
    QPointer<TShowSuppInfoForm> supplierFile;
    QPointer<TShowCustInfoForm> customerFile;
    QPointer<TLinkmanInfoForm> contact;
    QPointer<TShowPayInfoForm> payInfo;
    ~BaseEntryDialogs()
    {
        delete supplierFile.data();
        delete customerFile.data();
        delete contact.data();
        delete payInfo.data();
    }
};

// ------------------------------------------------------------------ life

TBaseEntryDM::TBaseEntryDM(QObject* owner, int objType)
    : TEntryDM(owner, objType, EntrySave::EntryTraits::OneTable())
{
    m_registered = {&cdsEntry};
    // The cast gives null when the owner is not an entry form. The module then still works on its
    // data, which is why later uses of m_form test it first.
    m_form = dynamic_cast<TBaseEntryForm*>(owner);
    m_journalCapable = m_form && (objType == 2207 || objType == 2208);
    // The counter is raised before use, so the first module is BaseEntryDM1 and the next
    // BaseEntryDM2, even when both show the same document type.
    setObjectName(QStringLiteral("BaseEntryDM%1").arg(++g_moduleCounter));
    // EntryAfterInsert is virtual and is resolved when the row is inserted, long after
    // construction, so a derived module's defaults run as well.
    cdsEntry.AfterInsert = [this](ClientDataSet&) { EntryAfterInsert(); };
    m_title = TitleOf(objType);
    if (m_form && !m_title.isEmpty())
        m_form->SetTitle(m_title);
    cdsNumCa.SetCommandText(QStringLiteral("WHERE ObjType = %1 ORDER BY DefItem DESC").arg(objType));
    cdsNumCa.Open();
    cdsDocType.SetCommandText(QStringLiteral("WHERE ObjType = %1").arg(objType));
    cdsDocType.Open();
}

TBaseEntryDM::~TBaseEntryDM()
{
    delete m_finder;
}

QString TBaseEntryDM::TitleOf(int objType)
{
    for (const auto& t : kTitles) {
        if (t.objType == objType)
            return QString::fromUtf8(t.title);
    }
    return QString();
}

bool TBaseEntryDM::SkipsPeriodCheck(int objType)
{
    return objType == 3312 || objType == 3313 || objType == 8112 || objType == 8113;
}

// The list holds plain pointers, so the datasets have to live as long as they are registered. Its
// order is the order of loading and posting; a cdsEntry that the caller left out comes last.
void TBaseEntryDM::RegisterDataSets(const QList<ClientDataSet*>& dataSets)
{
    m_registered = dataSets;
    if (!m_registered.contains(&cdsEntry))
        m_registered.append(&cdsEntry);
}

// BaseEntryDialogs is only declared in the header. A shared_ptr made here remembers how to destroy
// the full type, so code that sees just the declaration can still hold the member.
BaseEntryDialogs& TBaseEntryDM::Dialogs()
{
    if (!m_dialogs)
        m_dialogs = std::make_shared<BaseEntryDialogs>();
    return *m_dialogs;
}

// One adapter is made on first use and keeps a reference to this module. RowActions and DocActions
// return the same object seen through two interfaces.
DocumentActions::ModuleActions<TBaseEntryDM>& TBaseEntryDM::Actions()
{
    if (!m_actions)
        m_actions = std::make_unique<DocumentActions::ModuleActions<TBaseEntryDM>>(*this, kCommands);
    return *m_actions;
}

IQXRowActions& TBaseEntryDM::RowActions()
{
    return Actions();
}

IQXDocActions& TBaseEntryDM::DocActions()
{
    return Actions();
}

std::unique_ptr<TEntryDM::LineFrame> TBaseEntryDM::OpenLineFrame(bool)
{
    return nullptr;
}

EntrySave::EntryFlags TBaseEntryDM::SaveFlags() const
{
    EntrySave::EntryFlags flags;
    flags.hooks = UseServerHooks;
    // The after-hook ends every save that keeps a header.
    flags.afterHookOnEverySave = true;
    flags.deleting = Deleting;
    flags.autoNumber = true;
    // Approve sets this for one save; the guard in Save clears it again, so an ordinary save that
    // follows does not post to the ledger.
    flags.autoPost = m_postAfterSave;
    return flags;
}

// ------------------------------------------------------------------ state and form

void TBaseEntryDM::SetSubTitleText(const QString& text)
{
    m_subTitle = text;
    if (m_form)
        m_form->SetSubTitle(text);
}

void TBaseEntryDM::RefreshActions()
{
    if (m_form)
        m_form->UpdateShellActions();
}

// Brings m_stateCode and the sub-title in line with the loaded header. It runs after opening,
// after a commit and after a failed delete.
void TBaseEntryDM::TakeHeaderState()
{
    if (!HasRow(cdsEntry)) {
        m_stateCode = 0;
        SetSubTitleText(QStringLiteral("无查找凭证"));
        return;
    }
    // StateOf answers 0 for a code it does not know, and the condition then leaves the previous
    // m_stateCode in place.
    if (const int state = EntrySave::StateOf(cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString()))
        m_stateCode = state;
    SetSubTitleText(cdsEntry.FieldByName(QStringLiteral("StatusDesc")).AsString());
    // Only a browsing header is put into edit; a header still being inserted must stay in that
    // state.
    if (cdsEntry.State() == platform::dsBrowse)
        cdsEntry.Edit();
}

// More than a question: on success it also puts the header into edit. It answers true for an
// active but empty dataset too, so callers that go on to read header fields test HasRow first.
bool TBaseEntryDM::CanEdit()
{
    if (!cdsEntry.Active() || m_stateCode != 1 || Loading)
        return false;
    if (HasRow(cdsEntry) || cdsEntry.State() == platform::dsInsert)
        EntryData::EnsureEdit(cdsEntry);
    return true;
}

// Values still in an edit buffer do not count as changes until they are posted. The rows are
// edited again afterwards so that the user can go on typing; a dataset left empty has no row to
// edit and stays as it is.
void TBaseEntryDM::PostPendingEdits()
{
    for (ClientDataSet* ds : std::as_const(m_registered)) {
        if (ds->State() == platform::dsEdit || ds->State() == platform::dsInsert) {
            PostChanges(*ds);
            if (!ds->IsEmpty())
                ds->Edit();
        }
    }
}

// Posting comes first because ChangeCount sees posted changes alone. The call therefore alters
// dataset states, and a handler that rejects the post can make it fail.
bool TBaseEntryDM::IsModified()
{
    PostPendingEdits();
    for (const ClientDataSet* ds : std::as_const(m_registered)) {
        if (ds->Active() && ds->ChangeCount() > 0)
            return true;
    }
    return false;
}

// Combines state and access level into the form's mode. A draft (state 1) gives 3 to levels 1 and
// 2; states 2 and 3 give 2 to level 1; everything else gives 1. For example, level 2 on an
// approved document (state 3) ends at 1.
void TBaseEntryDM::UpdateEditMode()
{
    if (!m_form)
        return;
    const bool entry = m_accessLevel == 1 || m_accessLevel == 2;
    int mode = 1;
    if (m_stateCode == 1)
        mode = entry ? 3 : 1;
    else if (m_stateCode == 2 || m_stateCode == 3)
        mode = m_accessLevel == 1 ? 2 : 1;
    m_form->SetEditMode(mode);
}

// ------------------------------------------------------------------ new, load, open

void TBaseEntryDM::EntryAfterInsert()
{
    FillNewHeader();
}

void TBaseEntryDM::LoadDocument(int docEntry)
{
    // The rollback restores the earlier value rather than false, also on an exception. A caller
    // that had set Loading itself still finds it set afterwards.
    const QScopedValueRollback<bool> loading(Loading, true);
    for (ClientDataSet* ds : std::as_const(m_registered)) {
        ds->Close();
        EntryData::SetKeyCommand(*ds, QStringLiteral("DocEntry"), docEntry);
        ds->Open();
    }
    // Closed before the test, so the payment row of the previous document cannot remain behind a
    // header that has no PayID. The test itself needs the header's fields, hence its place after
    // the loop.
    cdsPayInfo.Close();
    if (cdsEntry.FindField(QStringLiteral("PayID"))) {
        cdsPayInfo.SetCommandText(PayInfoCommand());
        cdsPayInfo.Open();
        // A withdrawal always carries its payment row.
        if (m_objType == 2208 && cdsPayInfo.IsEmpty()) {
            cdsPayInfo.Append();
            cdsPayInfo.FieldByName(QStringLiteral("PayID")).SetAsString(QXUtils::NewGUIDString());
            cdsPayInfo.Post();
        }
    }
    // A load that finds no header keeps the previous m_currentEntry. The stepping commands can
    // thus start from the document that was open before a new one was begun.
    if (HasRow(cdsEntry))
        m_currentEntry = docEntry;
}

// The state is settled before DocumentLoaded, so an override can rely on CanEdit, and before
// UpdateEditMode, which reads m_stateCode. With -1 or an entry that no longer exists the form
// stays empty in state 0. Failures go to the caller.
void TBaseEntryDM::OpenDocument(int docEntry)
{
    const QXDllExport::WaitScope wait;
    LoadDocument(docEntry);
    if (!HasRow(cdsEntry)) {
        m_stateCode = 0;
        SetSubTitleText(QStringLiteral("无查找凭证"));
    } else {
        TakeHeaderState();
    }
    DocumentLoaded();
    if (m_form)
        m_form->FocusFirstControl();
    UpdateEditMode();
    RefreshActions();
}

void TBaseEntryDM::NewDocument()
{
    try {
        if (IsModified() && QXUtils::AskQuestion(QStringLiteral("凭证已被修改，继续将取消本次修改？")) != 1)
            return;
        const QXDllExport::WaitScope wait;
        const auto dropPreview = qScopeGuard([this] { DropStartedPreview(); });
        ReadEmpty([this] { LoadDocument(-1); });
        // Has to precede Append: the insert handler runs inside it, and defaults of a derived
        // module that ask CanEdit would be refused while the state of the previous document still
        // stood.
        m_stateCode = 1;
        cdsEntry.Append();
        // Adds the payment row of a withdrawal when the load has not done so already; the IsEmpty
        // test prevents a second row.
        if (m_objType == 2208 && cdsPayInfo.Active() && cdsPayInfo.IsEmpty()) {
            cdsPayInfo.Append();
            cdsPayInfo.FieldByName(QStringLiteral("PayID")).SetAsString(QXUtils::NewGUIDString());
            cdsPayInfo.Post();
        }
        DocumentLoaded();
        SetSubTitleText(cdsEntry.FieldByName(QStringLiteral("StatusDesc")).AsString());
        if (m_form)
            m_form->FocusFirstControl();
        UpdateEditMode();
        RefreshActions();
    } catch (const std::exception& failure) {
        QXUtils::ShowWarningInfo(TextOfFailure(failure));
    }
}

// ------------------------------------------------------------------ find and navigation

void TBaseEntryDM::SetFindFilter(const QString& condition)
{
    if (!FindFormClass)
        throw platform::Error(QStringLiteral("没有定义查找窗体类"));
    // The finder is kept, so a condition set here also holds for later calls of Find until it is
    // replaced.
    if (!m_finder)
        m_finder = FindFormClass(m_form);
    m_finder->WhereText = condition;
}

void TBaseEntryDM::FindWhere(const QString& condition)
{
    SetFindFilter(condition);
    Find();
}

void TBaseEntryDM::Find()
{
    if (!FindFormClass)
        throw platform::Error(QStringLiteral("没有定义查找窗体类"));
    if (!m_finder)
        m_finder = FindFormClass(m_form);
    if (m_finder->exec() == QDialog::Accepted) {
        // An accepted finder without a key opens -1, which shows the empty form.
        OpenDocument(m_finder->KeyValue.IsEmpty() ? -1 : m_finder->KeyValue.ToInt());
    } else if (m_form && m_form->SettingParams()) {
        // A module opened for finding and cancelled is not shown.
        m_form->SetShowAsForm(false);
    }
}

// False means that there is no provider or no matching row, and docEntry is then left untouched.
// The commands passed in begin with TOP 1, so the first row is the whole answer.
bool TBaseEntryDM::NavigationRow(const QString& command, int& docEntry)
{
    if (cdsNavigation.ProviderName().isEmpty())
        return false;
    EntryData::Reopen(cdsNavigation, command);
    if (cdsNavigation.IsEmpty())
        return false;
    docEntry = cdsNavigation.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    return true;
}

// Common frame of the four stepping commands. The question about unsaved changes comes before the
// search, so it is asked even if the step then finds no other document. There is no catch here: a
// failure in the step reaches the caller.
void TBaseEntryDM::Navigate(const std::function<void()>& step)
{
    if (cdsNavigation.ProviderName().isEmpty())
        return;
    if (IsModified() && QXUtils::AskQuestion(QStringLiteral("凭证已被修改，继续将取消本次修改？")) != 1)
        return;
    const QXDllExport::WaitScope wait;
    step();
}

void TBaseEntryDM::First()
{
    Navigate([this] {
        int found = 0;
        // When the first document is already open it is not loaded again, and its header stays as
        // it is on screen.
        if (NavigationRow(QStringLiteral("TOP 1 WHERE 1=1 ORDER BY DocEntry"), found) &&
            !(HasRow(cdsEntry) && IntOf(cdsEntry, "DocEntry") == found))
            OpenDocument(found);
    });
}

void TBaseEntryDM::Last()
{
    Navigate([this] {
        int found = 0;
        if (NavigationRow(QStringLiteral("TOP 1 WHERE 1=1 ORDER BY DocEntry DESC"), found) &&
            !(HasRow(cdsEntry) && IntOf(cdsEntry, "DocEntry") == found))
            OpenDocument(found);
    });
}

namespace {

// The command of a step from the open header (Next: forward; else back).
QString StepCommand(bool forward, bool newHeader, int current, int saved)
{
    // An unsaved header has no place in the order, so the step starts from the entry that was open
    // before and includes it. With current = 120, both Next and Prior return to 120 if it still
    // exists. With current = 0 nothing was open, and both directions lead to the lowest entry.
    if (newHeader) {
        if (current == 0)
            return QStringLiteral("TOP 1 WHERE 1=1 ORDER BY DocEntry");
        return forward ? QStringLiteral("TOP 1 WHERE DocEntry >= %1 ORDER BY DocEntry").arg(current)
                       : QStringLiteral("TOP 1 WHERE DocEntry <= %1 ORDER BY DocEntry DESC").arg(current);
    }
    // A stored header is excluded from its own step: with entries 118, 120 and 125 and saved =
    // 120, Next finds 125 and Prior finds 118.
    return forward ? QStringLiteral("TOP 1 WHERE DocEntry > %1 ORDER BY DocEntry").arg(saved)
                   : QStringLiteral("TOP 1 WHERE DocEntry < %1 ORDER BY DocEntry DESC").arg(saved);
}

} // namespace

void TBaseEntryDM::Next()
{
    // With no header open, Next goes to the last document, as Prior goes to the first.
    if (!HasRow(cdsEntry)) {
        Last();
        return;
    }
    Navigate([this] {
        // The update status is asked, not State(), because PostPendingEdits has already posted a
        // new row and put it into edit; it is still an insert that the server has not seen.
        const bool fresh = cdsEntry.GetUpdateStatus() == platform::usInserted;
        int found = 0;
        // A new header may land on m_currentEntry itself, so the comparison that avoids a needless
        // reload is skipped for it.
        if (NavigationRow(StepCommand(true, fresh, m_currentEntry, IntOf(cdsEntry, "DocEntry")), found) &&
            (fresh || found != m_currentEntry))
            OpenDocument(found);
    });
}

void TBaseEntryDM::Prior()
{
    if (!HasRow(cdsEntry)) {
        First();
        return;
    }
    Navigate([this] {
        const bool fresh = cdsEntry.GetUpdateStatus() == platform::usInserted;
        int found = 0;
        if (NavigationRow(StepCommand(false, fresh, m_currentEntry, IntOf(cdsEntry, "DocEntry")), found) &&
            (fresh || found != m_currentEntry))
            OpenDocument(found);
    });
}

// ------------------------------------------------------------------ save and approval

void TBaseEntryDM::CheckPeriod() const
{
    if (!SkipsPeriodCheck(m_objType) && EntryModule::BeforeOpenPeriod(cdsEntry))
        throw platform::Error(EntryData::ClosedPeriodText());
}

// Has two ways to fail. False means that Validate or the form's required fields refused, with a
// beep and no text; rights, period and engine failures are thrown with their text. Callers that
// changed the header beforehand have to undo it in both cases.
bool TBaseEntryDM::Save()
{
    EntryData::PostIf(cdsEntry);
    if (m_accessLevel != 1 && m_accessLevel != 2)
        throw platform::Error(QStringLiteral("操作权限限制！"));
    // Level 2 may save drafts only. ChangeState keeps m_stateCode at 3 or 4 while it saves, so
    // voiding, restoring and closing need level 1 although they have no rights check of their own.
    if (m_stateCode != 1 && m_accessLevel != 1)
        throw platform::Error(QStringLiteral("操作权限限制！"));
    CheckPeriod();
    m_hookFailed = false;
    m_rightsLost = false;
    PostPendingEdits();
    const QXDllExport::WaitScope wait;
    // Its destructor runs on return and on exception alike, so the posting flag cannot survive
    // into the next save and the shell's actions are refreshed whatever the result.
    struct Done {
        TBaseEntryDM& dm;
        ~Done()
        {
            dm.m_postAfterSave = false;
            dm.RefreshActions();
        }
    } done{*this};
    if (!Validate() || (m_form && !m_form->CheckRequiredFields())) {
        QApplication::beep();
        return false;
    }
    // The engine decides when these callbacks run. They capture this module and are used within
    // the RunSave call below. Note that handlersAhead is a value taken now, whereas oneCall is
    // asked later.
    EntrySave::EntrySteps steps;
    steps.postEdits = [this] {
        for (ClientDataSet* ds : std::as_const(m_registered))
            EntryData::PostIf(*ds);
    };
    steps.apply = [this] { ApplyDocumentUpdates(); };
    steps.reload = [this](int docEntry) { LoadDocument(docEntry); };
    steps.autoPost = [this] { AutoPost(); };
    steps.oneCall = [this] { return HandlersAllowOneCall(); };
    steps.handlersAhead = BeforeApplyRunsAhead();
    steps.completeRequest = [this](EntrySave::OneCallReads& reads) { AddLoadReads(reads, QStringLiteral("DocEntry")); };
    // Takes over the state of the header as it stands after the commit, and puts the header back
    // into edit so that the user can go on.
    steps.afterCommit = [this] {
        if (HasRow(cdsEntry))
            TakeHeaderState();
    };
    QString failure;
    if (!RunSave(steps, failure))
        throw platform::Error(failure);
    return true;
}

// The two null arguments stand where documents with lines pass them. A missing shell is an error
// here, since an approval that should post must not pass as if it had.
void TBaseEntryDM::AutoPost()
{
    if (!QXDllExport::ShellIntf)
        throw platform::Error(QString::fromUtf16(DocPosting::NotInstalledText));
    QXDllExport::ShellIntf->PostDocument(cdsEntry, nullptr, nullptr);
}

// Writes the approval into the header, saves, and puts the old status back if the save is refused
// or throws. Failures end here as a warning and do not reach the caller.
void TBaseEntryDM::Approve()
{
    // Stays null until the old values have been read. A failure before that, such as a missing
    // right, makes putBack return without writing empty values into the header.
    const Variant* kept = nullptr;
    Variant statusBefore;
    Variant descBefore;
    const int stateBefore = m_stateCode;
    bool changed = false;
    const auto putBack = [&] {
        if (!kept || !HasRow(cdsEntry))
            return;
        EntryData::EnsureEdit(cdsEntry);
        cdsEntry.FieldByName(QStringLiteral("DocStatus")).SetValue(statusBefore);
        cdsEntry.FieldByName(QStringLiteral("StatusDesc")).SetValue(descBefore);
        if (changed) {
            for (const char* name : {"Ratifier", "RatifierID", "ApproveDate"}) {
                if (Field* f = cdsEntry.FindField(QLatin1String(name)))
                    f->Clear();
            }
        }
        m_stateCode = stateBefore;
        SetSubTitleText(descBefore.IsEmpty() ? QString() : descBefore.ToString());
    };
    try {
        if (m_accessLevel != 1)
            throw platform::Error(QStringLiteral("操作权限限制！"));
        CheckPeriod();
        m_journalCapable = m_objType == 2207 || m_objType == 2208;
        if (cdsEntry.State() == platform::dsInsert)
            cdsEntry.Post();
        if (!HasRow(cdsEntry))
            return;
        ClientDataSet& e = cdsEntry;
        statusBefore = e.FieldByName(QStringLiteral("DocStatus")).Value();
        descBefore = e.FieldByName(QStringLiteral("StatusDesc")).Value();
        kept = &statusBefore;
        // A document already in state 3 or 4 skips this block and is saved without a change of
        // status.
        if (m_stateCode == 1 || m_stateCode == 2) {
            EntryData::EnsureEdit(e);
            const Field* jrnl = e.FindField(QStringLiteral("JrnlID"));
            // Posting is requested when the type can post and JrnlID is not yet positive. A bank
            // deposit (2207) with JrnlID 0 is posted after the save; one with JrnlID 57 is saved
            // without a second posting.
            m_postAfterSave = m_journalCapable && jrnl && jrnl->AsInteger() <= 0;
            if (Field* f = e.FindField(QStringLiteral("Ratifier")))
                f->SetAsString(QXDllExport::GetUserName());
            if (Field* f = e.FindField(QStringLiteral("RatifierID")))
                f->SetValue(SessionVar(QStringLiteral("UserID")));
            if (Field* f = e.FindField(QStringLiteral("ApproveDate")))
                f->SetAsDateTime(QXDllExport::GetSysDateTime());
            e.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("AC"));
            // The text depends on the state left behind: a document coming from state 2 is marked
            // as approved in its description, one coming straight from a draft is not.
            e.FieldByName(QStringLiteral("StatusDesc"))
                .SetAsString(m_stateCode == 1 ? QStringLiteral("正文") : QStringLiteral("正文:已审批"));
            e.Post();
            e.Edit();
            changed = true;
        }
        if (Save()) {
            if (changed) {
                m_stateCode = 3;
                UpdateEditMode();
            }
            SetSubTitleText(HasRow(e) ? e.FieldByName(QStringLiteral("StatusDesc")).AsString() : QString());
            StatusText(QStringLiteral("凭证已成功保存为正文。"));
        } else {
            putBack();
        }
        m_postAfterSave = false;
    } catch (const std::exception& failure) {
        // Save can throw from its rights or period check before its own guard exists, so the flag
        // has to be cleared here as well.
        m_postAfterSave = false;
        putBack();
        UpdateEditMode();
        RefreshActions();
        QXUtils::ShowWarningInfo(TextOfFailure(failure));
    }
}

// Shared path of void, restore and close. A header in another state than requiredState is left
// alone without a message.
void TBaseEntryDM::ChangeState(int requiredState, const QString& status, const QString& statusDesc,
                               bool refreshActions)
{
    if (cdsEntry.State() == platform::dsInsert)
        cdsEntry.Post();
    if (!HasRow(cdsEntry) || m_stateCode != requiredState)
        return;
    ClientDataSet& e = cdsEntry;
    // Copies are taken before the fields are overwritten; putBack needs them after either kind of
    // failed save.
    const Variant statusBefore = e.FieldByName(QStringLiteral("DocStatus")).Value();
    const Variant descBefore = e.FieldByName(QStringLiteral("StatusDesc")).Value();
    const auto putBack = [&] {
        // The stored state stays on screen: the number and the texts.
        EntryData::EnsureEdit(e);
        e.FieldByName(QStringLiteral("DocStatus")).SetValue(statusBefore);
        e.FieldByName(QStringLiteral("StatusDesc")).SetValue(descBefore);
        EntryData::PostChanges(e);
        m_stateCode = requiredState;
    };
    try {
        EntryData::EnsureEdit(e);
        e.FieldByName(QStringLiteral("DocStatus")).SetAsString(status);
        e.FieldByName(QStringLiteral("StatusDesc")).SetAsString(statusDesc);
        e.Post();
        // On success the new m_stateCode is not set here: Save's commit callback reads it from the
        // header.
        if (!Save())
            putBack();
    } catch (const std::exception& failure) {
        putBack();
        QXUtils::ShowWarningInfo(TextOfFailure(failure));
    }
    UpdateEditMode();
    SetSubTitleText(HasRow(e) ? e.FieldByName(QStringLiteral("StatusDesc")).AsString() : QString());
    if (refreshActions)
        RefreshActions();
}

void TBaseEntryDM::CancelDocument()
{
    ChangeState(3, QStringLiteral("CA"), QStringLiteral("正文-撤销"), true);
}

void TBaseEntryDM::RestoreDocument()
{
    // The actions follow the restored state as they do after void and close.
    ChangeState(4, QStringLiteral("AC"), QStringLiteral("正文"), true);
}

void TBaseEntryDM::CloseDocument()
{
    ChangeState(3, QStringLiteral("CL"), QStringLiteral("正文-关闭"), true);
}

// ------------------------------------------------------------------ delete

void TBaseEntryDM::DeleteDocument()
{
    if (m_stateCode != 1) {
        QXUtils::ShowInformation(QStringLiteral("不能删除正文凭证！"));
        return;
    }
    if (!HasRow(cdsEntry))
        return;
    if (EntryModule::OtherMaker(cdsEntry)) {
        QXUtils::ShowWarningInfo(QStringLiteral("系统禁止修改/删除他人填制凭证。"));
        return;
    }
    if (QXUtils::AskQuestion(QStringLiteral("是否删除当前凭证？")) != 1)
        return;
    const QXDllExport::WaitScope wait;
    // From here CanEdit refuses, so handlers that fire during the delete cannot put the header
    // into edit through it.
    Loading = true;
    bool deleted = false;
    try {
        try {
            // The draft's row of the drafts list goes with it; a failure
            // rolls the delete back.
            DeleteInTransaction(IntOf(cdsEntry, "DocEntry"), true, [this] { EntryData::PostIf(cdsEntry); });
            deleted = true;
        } catch (...) {
            // A failed delete leaves the document open, so its state and edit mode of the dataset
            // are restored before the outer handler shows the reason.
            TakeHeaderState();
            throw;
        }
    } catch (const std::exception& failure) {
        Loading = false;
        QXUtils::ShowWarningInfo(TextOfFailure(failure));
        return;
    }
    if (deleted) {
        // The neighbour: the next entry up, else the one below.
        const int e = m_currentEntry;
        int found = 0;
        bool any = false;
        try {
            if (e != 0) {
                // The deleted entry is gone, so >= finds the next one. With 5, 8 and 9 stored,
                // deleting 8 opens 9; deleting 9 finds nothing above, and the second command opens
                // 8.
                any = NavigationRow(QStringLiteral("TOP 1 WHERE DocEntry >= %1 ORDER BY DocEntry").arg(e), found) ||
                      NavigationRow(QStringLiteral("TOP 1 WHERE DocEntry <= %1 ORDER BY DocEntry DESC").arg(e), found);
            } else {
                any = NavigationRow(QStringLiteral("TOP 1 WHERE 1=1 ORDER BY DocEntry"), found);
            }
            // Has to be cleared before OpenDocument. LoadDocument restores the value it found, so
            // a true left here would make CanEdit refuse when DocumentLoaded runs.
            Loading = false;
            OpenDocument(any ? found : -1);
        } catch (const std::exception& failure) {
            Loading = false;
            QXUtils::ShowWarningInfo(TextOfFailure(failure));
        }
    }
    Loading = false;
    RefreshActions();
}

// ------------------------------------------------------------------ numbers

void TBaseEntryDM::PreviewNumber(const DateTime& date, int numCa)
{
    ClientDataSet& e = cdsEntry;
    if (e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean())
        return;
    QString number;
    if (e.GetUpdateStatus() == platform::usInserted) {
        // A new document without a numbering class has its number emptied; the server is not
        // asked.
        if (numCa <= 0) {
            e.FieldByName(QStringLiteral("DocNum")).SetAsString(QString());
            return;
        }
        number = QXDllExport::GetNextDocNum(m_objType, numCa, false, date);
    } else {
        const Field& ca = e.FieldByName(QStringLiteral("NumCa"));
        const Field& docDate = e.FieldByName(QStringLiteral("DocDate"));
        const Field& num = e.FieldByName(QStringLiteral("DocNum"));
        // For a stored document the server gets the old class, date and number next to the new
        // ones. Old values may be empty: the class then becomes 0 and the date a default DateTime.
        const Variant oldDate = docDate.OldValue();
        number = QXDllExport::GetChangedDocNum(m_objType, numCa, ca.OldValue().IsEmpty() ? 0 : ca.OldValue().ToInt(),
                                               date, oldDate.IsEmpty() ? DateTime() : oldDate.ToDateTime(),
                                               num.OldValue().ToString(), false);
    }
    // An empty number is how a failed request shows itself; the reason is fetched separately. The
    // throw leaves the DocNum field as it was.
    if (number.isEmpty())
        throw platform::Error(QXDllExport::GetServerErrorText());
    e.FieldByName(QStringLiteral("DocNum")).SetAsString(number);
}

void TBaseEntryDM::NumCaChanged(int numCa)
{
    if (!HasRow(cdsEntry) || !CanEdit())
        return;
    const Variant date = cdsEntry.FieldByName(QStringLiteral("DocDate")).Value();
    PreviewNumber(date.IsEmpty() ? DateTime() : date.ToDateTime(), numCa);
}

void TBaseEntryDM::DocDateChanged(const DateTime& date)
{
    if (!HasRow(cdsEntry) || !CanEdit())
        return;
    const int numCa = IntOf(cdsEntry, "NumCa");
    // Without a class, or with a date out of range, the present number stays. The date comes as an
    // argument, so the preview does not depend on DocDate already holding it.
    if (numCa > 0 && date.IsInRange())
        PreviewNumber(date, numCa);
}

void TBaseEntryDM::SetDocDate(const Variant& date)
{
    if (!cdsEntry.Active() || !HasRow(cdsEntry))
        return;
    EntryData::EnsureEdit(cdsEntry);
    const int numCa = IntOf(cdsEntry, "NumCa");
    // The number is fetched before the date is written. If no number can be had, PreviewNumber
    // throws and DocDate keeps its old value, so the two do not drift apart.
    if (numCa > 0 && !date.IsEmpty())
        PreviewNumber(date.ToDateTime(), numCa);
    cdsEntry.FieldByName(QStringLiteral("DocDate")).SetValue(date);
}

// ------------------------------------------------------------------ payment, voucher, partner

void TBaseEntryDM::ShowPayInfo()
{
    const PayInfoDialog::FieldMap& map = PayInfoDialog::ChequeFields();
    // Mode 3 is the one in which the payment details may be changed. Without a form the dialog is
    // editable.
    const int mode = m_form ? m_form->EditMode() : 3;
    PayInfoDialog::Show(cdsEntry, cdsPayInfo, Dialogs().payInfo, m_form, mode, [mode] { return mode == 3; }, map);
}

void TBaseEntryDM::ShowJournalVoucher()
{
    EntryModule::OpenHeaderJournal(cdsEntry, m_form ? m_form->Handle() : 0);
}

void TBaseEntryDM::ShowPartnerInfo()
{
    const Side side = SideOf(m_objType);
    if (side == Side::None || !cdsEntry.Active())
        return;
    const char* field = side == Side::Supplier ? "SupplierID" : "CustomerID";
    if (!cdsEntry.FindField(QLatin1String(field)))
        return;
    // An open module without a header row counts as having no partner chosen and gets the same
    // message as an empty field.
    const int id = HasRow(cdsEntry) ? IntOf(cdsEntry, field) : 0;
    if (id <= 0) {
        QXUtils::ShowInformation(side == Side::Supplier ? QStringLiteral("没有选择供应商。")
                                                        : QStringLiteral("没有选择客户。"));
        return;
    }
    BaseEntryDialogs& dialogs = Dialogs();
    if (side == Side::Supplier) {
        if (!dialogs.supplierFile)
            dialogs.supplierFile = TQXCustomForm::Create<TShowSuppInfoForm>(m_form);
        // The form is reused between calls, so the id must be set before each exec or the previous
        // supplier would be shown.
        dialogs.supplierFile->SupplierToShow = id;
        dialogs.supplierFile->exec();
    } else {
        if (!dialogs.customerFile)
            dialogs.customerFile = TQXCustomForm::Create<TShowCustInfoForm>(m_form);
        dialogs.customerFile->CustomerToShow = id;
        dialogs.customerFile->exec();
    }
}

void TBaseEntryDM::ShowContactInfo()
{
    if (!cdsEntry.Active() || !cdsEntry.FindField(QStringLiteral("LinkManID")))
        return;
    const int id = HasRow(cdsEntry) ? IntOf(cdsEntry, "LinkManID") : 0;
    if (id <= 0) {
        QXUtils::ShowInformation(QStringLiteral("没有选择联系人。"));
        return;
    }
    BaseEntryDialogs& dialogs = Dialogs();
    if (!dialogs.contact)
        dialogs.contact = TQXCustomForm::Create<TLinkmanInfoForm>(m_form);
    dialogs.contact->ContactID = id;
    // The kind follows the document type and not the contact; types without a partner side are
    // passed as "C".
    dialogs.contact->ContactKind = SideOf(m_objType) == Side::Supplier ? QStringLiteral("S") : QStringLiteral("C");
    dialogs.contact->exec();
}

// ------------------------------------------------------------------ look-ups

void TBaseEntryDM::OpenCurrency(const QString& currCode)
{
    // The look-ups of this section share cdsPublic, so each one replaces the rows of the one
    // before. Read the result before starting the next.
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_DMCurrency"), QStringLiteral("WHERE CurrCode=") + Quoted(currCode));
}

void TBaseEntryDM::LookupAccount(const QString& acctCode, const QString& condition)
{
    // Requires an exact code on a row with IsNode = 1. An extra condition narrows this further and
    // is joined by AND, so a condition containing OR needs its own brackets.
    QString command = QStringLiteral("Top 1 WHERE AcctCode = ") + Quoted(acctCode) + QStringLiteral(" AND IsNode = 1");
    if (!condition.isEmpty())
        command += QStringLiteral(" AND ") + condition;
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListAccounting"), command + QStringLiteral(" ORDER BY AcctCode"));
}

void TBaseEntryDM::FindCustomers(const QString& text, const QString& condition)
{
    // Two rows are enough to tell a unique match from an ambiguous one: no row means nothing
    // found, one row can be taken over directly, two mean that the user has to choose.
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListCustomer"),
                          QStringLiteral("TOP 2 WHERE ") + EntryData::CustomerSearchWhere(text) +
                              EntryData::AndExtra(condition) + QStringLiteral(" ORDER BY LastSalDate DESC, CustCode"));
}

void TBaseEntryDM::OpenCustomer(int customerID)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListCustomer"), QStringLiteral("WHERE CustomerID=%1").arg(customerID));
}

void TBaseEntryDM::FindSuppliers(const QString& text, const QString& condition)
{
    // Same scheme as for customers, but ordered by the last purchase, so the supplier used most
    // recently comes first.
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListSupplier"),
                          QStringLiteral("TOP 2 WHERE ") + EntryData::SupplierSearchWhere(text) +
                              EntryData::AndExtra(condition) + QStringLiteral(" ORDER BY LastPurDate DESC, SuppCode"));
}

void TBaseEntryDM::OpenSupplier(int supplierID)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListSupplier"), QStringLiteral("WHERE SupplierID=%1").arg(supplierID));
}
