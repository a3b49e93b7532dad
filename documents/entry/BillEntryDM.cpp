/*
 * Runs one bill behind its entry form: loading, line editing, saving, approval and other state
 * changes, and moving between bills. Opening, finding, adding and deleting a bill run between
 * BeginOperation and EndOperation, which silence the handlers, lock the grid and then bring state,
 * blank rows and edit mode back in step. The line dataset can hold more rows than the bill has
 * lines: the first m_lineCount rows are real, the rest are blank rows for typing, trimmed before a
 * save and padded again afterwards. Loading, FieldGuard and LineEventGuard are shared by these
 * methods, so each must leave them as its caller expects.
 */
#include "documents/entry/BillEntryDM.h"
#include "documents/entry/BatchSerialRecords.h"

#include "documents/entry/BillEntryForm.h"
#include "client/IQXActions.h"
#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "framework/QXDllExport.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/QXUtils.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridView.h"
#include "controls/forms/QXFrameSettings.h"
#include "framework/QXDialogForms.h"
#include "framework/common/doctools/DataRowImportForm.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "framework/common/doctools/EnterPartForm.h"
#include "framework/common/doctools/PartLineRules.h"
#include "documents/entry/LineImport.h"
#include "documents/entry/DocumentActions.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryLineTools.h"
#include "documents/entry/EntryModule.h"
#include "documents/entry/EntrySave.h"

#include <QScopeGuard>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <utility>

using platform::ClientDataSet;
using platform::DateTime;
using platform::Field;
using platform::Variant;

namespace {

using EntryData::SessionFlag;
using EntryData::SessionVar;

// A column the dataset does not have reads as an empty text instead of raising.
QString Trimmed(const ClientDataSet& dataSet, const char* field)
{
    const Field* f = dataSet.FindField(QLatin1String(field));
    return f ? f->AsString().trimmed() : QString();
}

// Titles by object type, searched from the top by TitleOf. A type missing here gets an empty
// title, and the constructor then leaves the form's title alone; 6102 is missing because its title
// is put together from the item word.
const struct {
    int objType;
    const char* title;
} kTitles[] = {
    {2101, "记账凭证"},     {2102, "凭证模板"},     {2202, "采购付款"},     {2203, "采购退款"},
    {2204, "支出"},         {2205, "采购款核销"},   {2206, "暂存资金存款"}, {2207, "现金存款"},
    {2209, "应付冲销"},     {2302, "销售收款"},     {2303, "销售退款"},     {2304, "收入"},
    {2305, "销售款核销"},   {2309, "应收冲销"},     {3308, "采购申请"},     {3503, "存货调拨单"},
    {3504, "库存盘点单"},   {3505, "形态转换单"},   {3506, "存货费用分摊"}, {3509, "存货期初入库"},
    {3511, "其他入库单"},   {3512, "采购入仓单"},   {3513, "销售入仓单"},   {3514, "生产入仓单"},
    {3515, "其他入仓单"},   {3516, "生产退料单"},   {3517, "产品入库单"},   {3521, "其他出库单"},
    {3522, "销售出仓单"},   {3523, "采购出仓单"},   {3524, "生产出仓单"},   {3525, "其他出仓单"},
    {3526, "生产领料单"},   {6101, "成品生产计划"}, {6201, "生产订单"},     {6202, "生产用料单"},
    {6203, "生产退料单"},   {6204, "生产补料单"},   {6205, "生产入库单"},   {6301, "加工单"},
    {6302, "派工单"},       {7101, "主生产计划"},   {8702, "受理服务分派单"},
};

} // namespace

// ------------------------------------------------------------------ command interfaces

namespace {

// Binds each command of the row and document interfaces to a member function. ModuleActions, made
// in Actions, gets this table together with the module, so a command is rerouted here and not in
// the interfaces.
constexpr DocumentActions::CommandTable<TBillEntryDM> kCommands{
    .Find = &TBillEntryDM::FindBill,
    .Append = &TBillEntryDM::AppendBill,
    .Delete = &TBillEntryDM::DeleteBill,
    .Cancel = &TBillEntryDM::CancelBill,
    .Resume = &TBillEntryDM::RestoreBill,
    .Close = &TBillEntryDM::CloseBill,
    .Copy = &TBillEntryDM::CopyBill,
    .First = &TBillEntryDM::FirstFiltered,
    .Next = &TBillEntryDM::NextFiltered,
    .Prior = &TBillEntryDM::PriorFiltered,
    .Last = &TBillEntryDM::LastFiltered,
    .RowAppend = &TBillEntryDM::AppendLine,
    .RowDelete = &TBillEntryDM::DeleteLine,
    .RowCopy = &TBillEntryDM::CopyLine,
    .RowColCopyForPrior = &TBillEntryDM::CopyColumnForPrior,
    .RowColCopyForNext = &TBillEntryDM::CopyColumnForNext,
    .DemandList = &TBillEntryDM::ForecastStock,
    .RowMultiEnter = &TBillEntryDM::BatchEnterItems,
    .PickSupplierItems = &TBillEntryDM::PickSupplierItems,
    .PickCustomerItems = &TBillEntryDM::PickCustomerItems,
    .UpdateLineProcessingFees = &TBillEntryDM::LineCommand1,
    .EnterBatchInfoPrice = &TBillEntryDM::LineCommand2,
    .RowEnterMultiQty = &TBillEntryDM::EnterMultiQty,
    .RowExport = &TBillEntryDM::ExportLines,
    .RowImport = &TBillEntryDM::ImportLines,
    .RowInsert = &TBillEntryDM::InsertLine,
    .RowList = &TBillEntryDM::RowList,
    .ExtraCommand = &TBillEntryDM::ExtraCommand,
    .PartQuery = &TBillEntryDM::StockEnquiry,
    .Setup = &TBillEntryDM::LineLayoutSetup,
    .GrossProfit = &TBillEntryDM::GrossProfit,
    .PayType = &TBillEntryDM::PayType,
    .VolumeAndWeight = &TBillEntryDM::VolumeAndWeight,
    .BookOfAccount = &TBillEntryDM::BookOfAccount,
    .PrintDoc = &TBillEntryDM::PrintDoc,
    .LastPrice = &TBillEntryDM::LastPrice,
    .BaseDoc = &TBillEntryDM::OpenBaseDocument,
    .TargetDoc = &TBillEntryDM::OpenTargetDocument,
    .NewContact = &TBillEntryDM::NewContact,
    .ShowContact = &TBillEntryDM::ShowContactCommand,
    .ToText = &TBillEntryDM::AuditBill,
    .UnToText = &TBillEntryDM::UnauditBill,
    .StateReport = &TBillEntryDM::StateReport,
    .SerialReport = &TBillEntryDM::SerialReport,
    .BatchReport = &TBillEntryDM::BatchReport,
    .ShowSaveTo = &TBillEntryDM::SaveLineLayout,
};
// Evaluated by the compiler, so a table that Complete rejects does not build.
static_assert(kCommands.Complete());

} // namespace

TBillEntryDM::TBillEntryDM(QObject* owner, int objType)
    : TEntryDM(owner, objType, EntrySave::EntryTraits::Bill())
{
    ClientDataSet& init = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_SysInitInfo"));
    m_partFactorCalCase = Trimmed(init, "PartFactorCalCase");
    m_partFactorCalValus = Trimmed(init, "PartFactorCalValus");

    // The cast gives null when the owner is not a bill entry form. The module then works without a
    // form, which is why the code that drives the form tests m_form first.
    m_form = dynamic_cast<TBillEntryForm*>(owner);
    if (m_form)
        setObjectName(QStringLiteral("BillEntryDM%1").arg(m_form->Handle()));
    // Works as a brake, not as a delayed call: MoveFiltered and FindBill start it just before they
    // open a bill and do nothing while it runs, so repeated key presses within 200 ms do not open
    // one bill after another.
    timOpenDoc.setInterval(200);
    timOpenDoc.setSingleShot(true);
    cdsItem.AfterInsert = [this](ClientDataSet&) { ItemAfterInsert(); };
    cdsItem.BeforeDelete = [this](ClientDataSet&) { ItemBeforeDelete(); };
    EntryLineTools::GuardLineEvents(cdsItem, cdsSumFormat, LineEventGuard, SavedLineEventGuard);
    // Set before the cursor leaves a row and cleared first thing in ItemAfterScroll, so it marks
    // the time between two rows.
    cdsItem.BeforeScroll = [this](ClientDataSet&) { Scrolling = true; };
    cdsItem.AfterScroll = [this](ClientDataSet&) { ItemAfterScroll(); };
    cdsEntry.AfterInsert = [this](ClientDataSet&) { EntryAfterInsert(); };

    m_title = TitleOf(objType, Trimmed(init, "CaptionPartName"));
    // The form's title, the module caption before the state in the shell's
    // caption, unless the form gave itself one.
    if (m_form && m_form->GetTitle().isEmpty() && !m_title.isEmpty())
        m_form->SetTitle(m_title);
    OpenTypeLists();
}

TBillEntryDM::~TBillEntryDM()
{
    // The find and import windows are made on first use; one that was never opened is null, which
    // delete accepts.
    delete m_findForm;
    delete m_importForm;
    delete m_unitPicker;
    delete m_supplierEntry;
    delete m_customerEntry;
}

QString TBillEntryDM::PlainLanguage(const QString& language)
{
    return EntryModule::PlainLanguage(language);
}

QString TBillEntryDM::TitleOf(int objType, const QString& itemWord)
{
    // With the item word "产品" type 6102 becomes "产品需求计划", without one "存货需求计划". Other types come
    // from the table, so 2204 gives "支出".
    if (objType == 6102)
        return (itemWord.isEmpty() ? QStringLiteral("存货") : itemWord) + QStringLiteral("需求计划");
    for (const auto& t : kTitles) {
        if (t.objType == objType)
            return QString::fromUtf8(t.title);
    }
    return QString();
}

// Posting makes the filled header a real row, and Edit opens it again for typing. The dataset is
// then in edit state, not insert state, though the row still counts as inserted; CanSave therefore
// recognises a new bill by its update status.
void TBillEntryDM::EntryAfterInsert()
{
    FillNewHeader();
    cdsEntry.Post();
    cdsEntry.Edit();
}

// Reads the bill with this key into the datasets. NewBill and OpenBill pass -1, which stands for
// no bill, to get empty ones.
void TBillEntryDM::LoadBill(int docEntry)
{
    // Goes back to its earlier value at the end, so a load inside a running operation does not end
    // that operation's Loading. LineEventGuard below is not put back; it stays off until a caller
    // such as EndOperation turns it on.
    const QScopedValueRollback<bool> loading(Loading, true);
    LineEventGuard = false;
    // Payment and receipt bills always carry a payment record; a bill whose
    // header has no PayID shows none.
    static constexpr int payTypes[] = {2202, 2203, 2204, 2209, 2302, 2303, 2304, 2309};
    // Closed before the read so that the payment record of the bill shown before cannot remain
    // when this one has none.
    cdsPayInfo.Close();
    ReadDocumentRows(KeyField, docEntry, payTypes);
}

bool TBillEntryDM::SavesInOneCall()
{
    return HandlersAllowOneCall();
}

void TBillEntryDM::AddReloadReads(EntrySave::OneCallReads& reads)
{
    AddLoadReads(reads, KeyField);
}

void TBillEntryDM::UpdateStateCode()
{
    // A header that is being edited or inserted counts as a bill even when HasRow says no.
    if (!HasRow(cdsEntry) && cdsEntry.State() != platform::dsEdit && cdsEntry.State() != platform::dsInsert) {
        // A bill that could not be shown stays "viewing restricted".
        if (m_viewRestricted)
            return;
        // UpdateGridEditing has no case for state 0, so the grid keeps the mode it had.
        m_stateCode = 0;
        m_subTitle = QStringLiteral("无查找凭证");
        if (m_form)
            m_form->SetSubTitle(m_subTitle);
        return;
    }
    // StateOf gives 0 for a status it cannot place; the state code then keeps its earlier value
    // while the subtitle still follows the row.
    if (const int state = EntrySave::StateOf(cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString()))
        m_stateCode = state;
    m_subTitle = cdsEntry.FieldByName(QStringLiteral("StatusDesc")).AsString();
    if (m_form)
        m_form->SetSubTitle(m_subTitle);
    // The header is left in edit state whatever its status. What the user may really change is
    // decided by UpdateEditMode and UpdateGridEditing.
    if (cdsEntry.State() == platform::dsBrowse)
        cdsEntry.Edit();
}

void TBillEntryDM::NewBill()
{
    const QXDllExport::WaitScope wait;
    // Runs on every way out, also when loading raises, so a preview begun by SaveThenNewBill does
    // not outlive the new bill it was meant for.
    const auto dropPreview = qScopeGuard([this] { DropStartedPreview(); });
    ReadEmpty([this] { LoadBill(-1); });
    m_viewRestricted = false;
    // Append fires EntryAfterInsert, so the header is already filled when StatusDesc is read
    // below. It must follow the empty load, which would discard the new row.
    cdsEntry.Append();
    m_lineCount = cdsItem.RecordCount();
    m_stateCode = 1;
    m_subTitle = cdsEntry.FieldByName(QStringLiteral("StatusDesc")).AsString();
    if (m_form)
        m_form->SetSubTitle(m_subTitle);
    QXDllExport::ShellMessage(QStringLiteral("新建") + m_title);
}

// Shows the bill with this key. Without the access right, or when no header comes back, it shows
// an empty bill marked as restricted instead of raising.
void TBillEntryDM::OpenBill(int docEntry)
{
    const QXDllExport::WaitScope wait;
    // These flags are not put back here. Call this inside an operation, as MoveFiltered, FindBill
    // and DeleteBill do, because EndOperation switches the handlers on again.
    Loading = true;
    FieldGuard = false;
    LineEventGuard = false;
    m_viewRestricted = false;
    if (m_accessLevel != 0)
        LoadBill(docEntry);
    if (m_accessLevel != 0 && HasRow(cdsEntry)) {
        UpdateStateCode();
    } else {
        // Loaded even when the read above already ran, so that nothing of the former or the
        // refused bill stays on the form.
        LoadBill(-1);
        // Makes UpdateStateCode leave the state alone. EndOperation calls it right after, and
        // without the flag state 5 would be replaced by the "no bill found" state.
        m_viewRestricted = true;
        m_stateCode = 5;
        m_subTitle = QStringLiteral("查阅限制");
        if (m_form)
            m_form->SetSubTitle(m_subTitle);
    }
    m_lineCount = cdsItem.RecordCount();
    if (HasRow(cdsEntry)) {
        QString numDesc;
        if (cdsNumCa.Active() && cdsNumCa.Locate(QStringLiteral("NumCa"), cdsEntry.FieldByName(QStringLiteral("NumCa")).Value()))
            numDesc = cdsNumCa.FieldByName(QStringLiteral("NumDesc")).AsString();
        QXDllExport::ShellMessage(QStringLiteral("当前显示%1 [%2 - %3]。")
                                      .arg(m_title, numDesc, cdsEntry.FieldByName(QStringLiteral("DocNum")).AsString()));
    }
    // With no bill key, a summary dataset that is still closed is opened from the line data, which
    // gives it the lines' columns.
    if (docEntry < 1 && !cdsSum.Active() && cdsItem.Active())
        cdsSum.SetData(cdsItem.Data());
    if (SummaryView)
        SummarizeLines();
    if (m_form)
        m_form->FocusColumn(FocusField);
}

// Posts what is still being typed in the registered datasets, so that checks and change counts see
// it, and then opens the same rows for editing again so that the user can go on.
void TBillEntryDM::PostPendingEdits()
{
    // While this is set CanEditLines refuses, so handlers fired by the posts do not treat them as
    // user input. The local struct clears it even when a post raises.
    PostingEdits = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{PostingEdits};
    for (ClientDataSet* ds : std::as_const(m_registered)) {
        if (ds->State() == platform::dsEdit || ds->State() == platform::dsInsert) {
            PostChanges(*ds);
            // An empty dataset has no row to open again.
            if (!ds->IsEmpty())
                ds->Edit();
        }
    }
}

// The checks run from cheap to costly: maker, access level, accounting period, then the form's and
// the module's own checks on the trimmed lines. A missing header passes, because there is nothing
// to check. A refusal has already been shown to the user when this returns false.
bool TBillEntryDM::CanSave()
{
    m_checkErrorText.clear();
    ReopenRecNo = -1;
    if (!HasRow(cdsEntry))
        return true;
    PostPendingEdits();
    const ClientDataSet& e = cdsEntry;
    // Another user's bill may be saved only when it is new or when SignOffSave is set. The update
    // status is used because a new header is normally in edit state here.
    if (e.GetUpdateStatus() != platform::usInserted && !SignOffSave && EntryModule::OtherMaker(e)) {
        QXDllExport::EndWait(true);
        QXUtils::ShowWarningInfo(QStringLiteral("系统禁止修改/删除他人填制凭证。"));
        return false;
    }
    QString failure;
    // Access levels 1 and 2 may save. The period check comes second and leaves out types 3509
    // (存货期初入库) and 2102 (凭证模板).
    if (m_accessLevel != 1 && m_accessLevel != 2) {
        failure = QStringLiteral("操作权限限制！");
    } else if (m_objType != 3509 && m_objType != 2102 && EntryModule::BeforeOpenPeriod(e)) {
        failure = EntryData::ClosedPeriodText();
    }
    if (!failure.isEmpty()) {
        QXDllExport::EndWait(true);
        m_checkErrorText = failure;
        QXUtils::ShowWarningInfo(failure);
        return false;
    }
    QXDllExport::BeginWait();
    // The row and the bill's key are kept together; EndOperation puts the cursor back only if the
    // same bill is still shown.
    ReopenRecNo = cdsItem.Active() ? cdsItem.RecNo() : -1;
    ReopenEntry = e.FieldByName(KeyField).AsInteger();
    // Blank rows go first, otherwise the checks would meet lines without an item.
    TrimItemRows();
    bool result = false;
    try {
        // The module's check runs only when the form's check has passed.
        result = m_form ? m_form->ValidateInput() : true;
        if (result)
            result = Validate();
    } catch (const platform::Error& error) {
        m_checkErrorText = error.Message();
    } catch (const std::exception& error) {
        m_checkErrorText = QString::fromUtf8(error.what());
    }
    // A check can fail by returning false, by raising or by leaving a text here; a text counts as
    // failure even if the result was true. The row is read again because a check may have moved
    // the cursor to the line it complains about.
    if (!m_checkErrorText.isEmpty()) {
        result = false;
        ReopenRecNo = cdsItem.Active() ? cdsItem.RecNo() : -1;
        QXUtils::ShowWarningInfo(m_checkErrorText);
    }
    return result;
}

// Takes the switches as they stand at the moment of the call. AuditSave and AutoPostPending are
// set by AuditBill just before SaveBill, which clears both when it is done.
EntrySave::EntryFlags TBillEntryDM::SaveFlags() const
{
    EntrySave::EntryFlags flags;
    flags.hooks = UseDocHooks;
    flags.approving = AuditSave;
    flags.afterHookOnEverySave = AfterHookOnEverySave;
    flags.deleting = Deleting;
    flags.autoNumber = AutoNumber;
    flags.autoPost = AutoPostPending;
    return flags;
}

// Describes the save as a set of steps and leaves their order and the transaction to RunSave. The
// result is RunSave's, with the reason of a failure in m_messageText; nothing is shown to the user
// here. Both guards stay off on return.
bool TBillEntryDM::SaveBill()
{
    m_messageText.clear();
    m_hookFailed = false;
    m_rightsLost = false;
    const int lineRow = cdsItem.Active() ? cdsItem.RecNo() : -1;
    const QXDllExport::WaitScope wait;
    FieldGuard = false;
    LineEventGuard = false;
    TrimItemRows();
    EntrySave::EntrySteps steps;
    // Unlike PostPendingEdits this does not open the rows again, so no row is half edited when the
    // changes are sent.
    steps.postEdits = [this] {
        for (ClientDataSet* ds : std::as_const(m_registered)) {
            if (ds->State() == platform::dsEdit || ds->State() == platform::dsInsert)
                ds->Post();
        }
    };
    steps.apply = [this] { ApplyDocumentUpdates(); };
    // A save that has removed the header has no lines to write batch or serial records for.
    steps.batchSerial = [this] {
        if (WriteBatchSerial && HasRow(cdsEntry))
            WriteBatchSerialRecords();
    };
    steps.reload = [this](int docEntry) { LoadBill(docEntry); };
    // Batch and serial records are written line by line inside the save's transaction, which a
    // save sent as a single call leaves no room for. A bill that writes them therefore takes the
    // longer way.
    steps.oneCall = [this] { return !(WriteBatchSerial && HasRow(cdsEntry)) && SavesInOneCall(); };
    steps.handlersAhead = BeforeApplyRunsAhead();
    steps.completeRequest = [this](EntrySave::OneCallReads& reads) { AddReloadReads(reads); };
    steps.autoPost = [this] { PostToLedger(); };
    // The line count must come before RefreshItemView adds blank rows below: at this point each
    // row is a stored line, afterwards RecordCount would include the padding.
    steps.afterCommit = [this] {
        m_lineCount = cdsItem.Active() ? cdsItem.RecordCount() : 0;
        UpdateStateCode();
        AfterSave();
    };
    // Only when a new bill follows directly. The preview is begun while the save runs, and
    // SaveThenNewBill and NewBill both drop it at their end.
    if (m_newAfterSave)
        steps.whileSaving = [this] { StartPreview(); };
    const bool result = RunSave(steps, m_messageText);
    // The cursor returns only to a real line. From row 7 of a bill with 5 lines, which was a blank
    // row, it is not moved back.
    if (cdsItem.Active() && lineRow > 0 && lineRow <= m_lineCount && lineRow <= cdsItem.RecordCount())
        cdsItem.SetRecNo(lineRow);
    RefreshItemView();
    // Both switches hold for one save, successful or not; left on, they would turn the next plain
    // save into an approval.
    AutoPostPending = false;
    AuditSave = false;
    return result;
}

// The callback runs between the two steps, while the stored bill is still in the datasets. When
// the save fails the bill stays on the form, the callback is not called and no new bill is made.
bool TBillEntryDM::SaveThenNewBill(const std::function<void()>& saved)
{
    const auto dropPreview = qScopeGuard([this] { DropStartedPreview(); });
    {
        // Limited to this block so that the flag is back at its earlier value before the callback
        // and NewBill run.
        const QScopedValueRollback<bool> ahead(m_newAfterSave, true);
        if (!SaveBill())
            return false;
    }
    if (saved)
        saved();
    NewBill();
    return true;
}

// ------------------------------------------------------------------ states

bool TBillEntryDM::IsAutoPostType(int objType)
{
    // Types that can be posted to the ledger as part of their approval. AuditBill also requires
    // that the bill has no journal yet.
    static const int types[] = {2202, 2203, 2204, 2205, 2206, 2207, 2209, 2302, 2303, 2304, 2305, 2309, 3503,
                                3504, 3505, 3506, 3509, 3511, 3516, 3517, 3521, 3526, 7101};
    for (int t : types) {
        if (t == objType)
            return true;
    }
    return false;
}

void TBillEntryDM::DeleteBill()
{
    RequireEntryRight();
    if (!HasRow(cdsEntry))
        return;
    // Both the state code and the status in the row must say draft, so a bill whose status was
    // changed without a refresh of the state is refused too.
    if (m_stateCode != 1 || cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString() != QLatin1String("CG")) {
        QXUtils::ShowInformation(QStringLiteral("不能删除正文凭证！"));
        return;
    }
    if (EntryModule::OtherMaker(cdsEntry)) {
        QXUtils::ShowWarningInfo(QStringLiteral("系统禁止修改/删除他人填制凭证。"));
        return;
    }
    if (QXUtils::AskQuestion(QStringLiteral("是否删除当前凭证？")) != 1)
        return;
    QXDllExport::BeginWait();
    // Begun only after the last question, so the early returns above leave no operation open.
    BeginOperation();
    try {
        // Read now because the header row is gone after the deletion, and the navigation list is
        // searched by this key.
        const int docEntry = cdsEntry.FieldByName(KeyField).AsInteger();
        try {
            DeleteInTransaction(docEntry, true, [this] { BeforeDelete(); });
            m_lineCount = 0;
        } catch (...) {
            // The bill is back on the form as it was.
            m_lineCount = cdsItem.Active() ? cdsItem.RecordCount() : 0;
            throw;
        }
        // The navigation list forgets the bill and moves on to its next one.
        if (cdsNavigation.Active() && cdsNavigation.Locate(KeyField, Variant(docEntry))) {
            // Only the list in memory is tidied; merging the log keeps the removed row from
            // standing as a pending change.
            cdsNavigation.Delete();
            cdsNavigation.MergeChangeLog();
        }
        if (cdsNavigation.Active() && !cdsNavigation.IsEmpty())
            OpenBill(cdsNavigation.FieldByName(KeyField).AsInteger());
        else
            NewBill();
        EndOperation();
        QXDllExport::EndWait(true);
    } catch (const std::exception& failure) {
        // The operation and the wait cursor end before the message, so the dialog does not open
        // over a locked form.
        EndOperation();
        QXDllExport::EndWait(true);
        // A platform error carries its own message; any other exception offers only what(), read
        // as UTF-8.
        const auto* error = dynamic_cast<const platform::Error*>(&failure);
        QXUtils::ShowWarningInfo(error ? error->Message() : QString::fromUtf8(failure.what()));
    }
}

// Puts the new status into the header and saves the whole bill. When the save is refused, loading
// the current bill again throws the changed header away, and UpdateStateCode then follows whatever
// the row holds, so both outcomes end with the stored state on the form.
void TBillEntryDM::SaveStateChange(const QString& status, const QString& statusDesc)
{
    cdsEntry.Edit();
    cdsEntry.FieldByName(QStringLiteral("DocStatus")).SetAsString(status);
    cdsEntry.FieldByName(QStringLiteral("StatusDesc")).SetAsString(statusDesc);
    cdsEntry.Post();
    RunOperation(
        [this] {
            if (!SaveBill()) {
                // The new state is not stored: say why and show what is.
                QXUtils::ShowWarningInfo(m_messageText);
                LoadBill(m_currentEntry);
            }
            UpdateStateCode();
        },
        true);
}

void TBillEntryDM::CancelBill()
{
    // The description is extended, not replaced: "正文" becomes "正文-撤销".
    if (StateStepAllowed(StateStep::Cancel))
        SaveStateChange(QStringLiteral("CA"),
                        cdsEntry.FieldByName(QStringLiteral("StatusDesc")).AsString() + QStringLiteral("-撤销"));
}

// The description from before the cancellation is not kept. A bill approved as "正文:已审批" comes back
// as plain "正文".
void TBillEntryDM::RestoreBill()
{
    if (StateStepAllowed(StateStep::Restore))
        SaveStateChange(QStringLiteral("AC"), QStringLiteral("正文"));
}

void TBillEntryDM::CloseBill()
{
    if (StateStepAllowed(StateStep::Close))
        SaveStateChange(QStringLiteral("CL"), QStringLiteral("正文-关闭"));
}

// Approves a bill in state 1 or 2: asks, stamps the header, saves, and takes the stamps back if
// the save fails. In another state it only saves, without question or stamps. A refusal or failure
// is reported through m_messageText, so the caller has to show it; when the user answers no, the
// method ends without touching the header.
void TBillEntryDM::AuditBill()
{
    if (m_accessLevel != 1) {
        m_messageText = QStringLiteral("操作权限限制！");
        return;
    }
    AutoPostPending = false;
    AutoPostType = IsAutoPostType(m_objType);
    const bool autoPostType = AutoPostType;
    const int stateBefore = m_stateCode;
    if (cdsEntry.State() == platform::dsInsert)
        cdsEntry.Post();
    if (!HasRow(cdsEntry))
        return;
    ClientDataSet& e = cdsEntry;
    // Taken before the header changes, so that undo can write them back.
    const Variant statusBefore = e.FieldByName(QStringLiteral("DocStatus")).Value();
    const Variant descBefore = e.FieldByName(QStringLiteral("StatusDesc")).Value();
    // The approval columns are looked up because not all bill types need have them.
    const auto clearApproval = [&] {
        for (const char* name : {"Ratifier", "RatifierID", "ApproveDate"}) {
            if (Field* f = e.FindField(QLatin1String(name)))
                f->Clear();
        }
    };
    // Status and description get their former values, but the approval columns are emptied, not
    // restored. ApprovalHook runs once more after that, so a module that reacted to the approval
    // can react to its withdrawal.
    const auto undo = [&] {
        e.Edit();
        e.FieldByName(QStringLiteral("DocStatus")).SetValue(statusBefore);
        e.FieldByName(QStringLiteral("StatusDesc")).SetValue(descBefore);
        if (stateBefore == 1 || stateBefore == 2)
            clearApproval();
        ApprovalHook();
    };
    const bool approving = stateBefore == 1 || stateBefore == 2;
    // Checked before the question and before the first change, so a refusal needs no undo. Only
    // bills that leave a stock record are held to the stock period.
    if (approving && Traits().leavesStockRecord(m_objType, e, cdsItem) && EntryModule::InClosedStockPeriod(m_objType, e)) {
        m_messageText = EntryData::ClosedStockPeriodText();
        return;
    }
    if (approving) {
        const QString question = m_objType == 2101 ? QStringLiteral("凭证审核后就不可再修改，是否继续？")
                                                   : QStringLiteral("单据审核后就不可再修改，是否继续？");
        if (QXUtils::AskQuestion(question) != 1)
            return;
        e.Edit();
        ApprovalHook();
        AuditSave = true;
        const Field* jrnl = e.FindField(QStringLiteral("JrnlID"));
        // A JrnlID of 0 means no journal yet and lets the bill be posted; with 12 it already has
        // one and is not posted a second time. Without the column there is no automatic posting.
        AutoPostPending = autoPostType && jrnl && jrnl->AsInteger() < 1;
        if (Field* f = e.FindField(QStringLiteral("Ratifier")))
            f->SetAsString(QXDllExport::GetUserName());
        if (Field* f = e.FindField(QStringLiteral("RatifierID")))
            f->SetValue(SessionVar(QStringLiteral("UserID")));
        if (Field* f = e.FindField(QStringLiteral("ApproveDate")))
            f->SetAsDateTime(DateTime::FromDateTime(QDateTime::currentDateTime()));
        e.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("AC"));
        // From state 1 the description becomes "正文", from state 2 "正文:已审批"; the status is "AC"
        // both times.
        e.FieldByName(QStringLiteral("StatusDesc")).SetAsString(stateBefore == 1 ? QStringLiteral("正文") : QStringLiteral("正文:已审批"));
        e.Post();
        e.Edit();
    }
    try {
        if (SaveBill()) {
            // Judged by the header as it stands after the save: "AC" gives state 3, another status
            // or a missing header gives 5.
            if (approving)
                m_stateCode = HasRow(e) && e.FieldByName(QStringLiteral("DocStatus")).AsString() == QLatin1String("AC") ? 3 : 5;
            m_subTitle = HasRow(e) ? e.FieldByName(QStringLiteral("StatusDesc")).AsString() : QString();
            QString numDesc;
            if (HasRow(e) && cdsNumCa.Active() &&
                cdsNumCa.Locate(QStringLiteral("NumCa"), e.FieldByName(QStringLiteral("NumCa")).Value()))
                numDesc = cdsNumCa.FieldByName(QStringLiteral("NumDesc")).AsString();
            QXDllExport::ShellMessage(QStringLiteral("成功审核%1 [%2 - %3]。")
                                          .arg(m_title, numDesc, HasRow(e) ? e.FieldByName(QStringLiteral("DocNum")).AsString() : QString()),
                                      QStringLiteral("O"));
        } else if (approving) {
            undo();
            // The stored bill kept its state.
            m_stateCode = stateBefore;
        }
    } catch (const std::exception& failure) {
        // An exception is treated like a refused save, and its text goes to m_messageText instead
        // of being passed on.
        if (approving)
            undo();
        m_stateCode = stateBefore;
        const auto* error = dynamic_cast<const platform::Error*>(&failure);
        m_messageText = error ? error->Message() : QString::fromUtf8(failure.what());
    }
    AutoPostPending = false;
}

// ------------------------------------------------------------------ brackets and blank rows

void TBillEntryDM::BeginEndItemUpdate(bool begin)
{
    // Calls nest. Only the step from 0 to 1 disables the controls and only the step from 1 to 0
    // enables them; an end without a begin would give -1 and is ignored.
    m_itemUpdateDepth += begin ? 1 : -1;
    if (m_itemUpdateDepth < 0) {
        m_itemUpdateDepth = 0;
        return;
    }
    if ((begin && m_itemUpdateDepth == 1) || (!begin && m_itemUpdateDepth == 0)) {
        // Keeps the line handlers quiet while the controls are switched, then returns to what the
        // caller had set.
        const bool guard = LineEventGuard;
        LineEventGuard = false;
        if (begin)
            cdsItem.DisableControls();
        else if (cdsItem.ControlsDisabled())
            cdsItem.EnableControls();
        LineEventGuard = guard;
    }
}

// The same counting for the other registered datasets. It also opens or closes one level of the
// item bracket, so a begin made here has to be ended here and not through BeginEndItemUpdate.
void TBillEntryDM::BeginEndUpdate(bool begin)
{
    BeginEndItemUpdate(begin);
    m_updateDepth += begin ? 1 : -1;
    if (m_updateDepth < 0) {
        m_updateDepth = 0;
        return;
    }
    if ((begin && m_updateDepth == 1) || (!begin && m_updateDepth == 0)) {
        for (ClientDataSet* ds : std::as_const(m_registered)) {
            // The line dataset has its own counter above; enabling it here as well could switch it
            // on while an outer item bracket is still open.
            if (ds->Name().toUpper() == cdsItem.Name().toUpper())
                continue;
            if (begin)
                ds->DisableControls();
            else if (ds->ControlsDisabled())
                ds->EnableControls();
        }
    }
}

void TBillEntryDM::SetVisibleRowCount(int count)
{
    if (count == m_visibleRowCount)
        return;
    m_visibleRowCount = count;
    // During a load only the number is kept; RefreshItemView uses it when the operation ends.
    if (!Loading && cdsItem.Active())
        RefreshItemView();
}

void TBillEntryDM::TrimItemRows()
{
    EntryLineTools::TrimLines(cdsItem, m_lineCount);
}

void TBillEntryDM::RefreshItemView()
{
    const QScopedValueRollback<bool> guard(LineEventGuard, false);
    // The form's own access level goes before the module's when there is a form.
    const int formLevel = m_form ? m_form->AccessLevel() : m_accessLevel;
    // Blank rows are asked for only when AutoBlankRow is on, the bill is in state 1 and the user
    // has access level 1 or 2. The condition passed last can never be true, so a read made with it
    // returns no rows.
    EntryLineTools::PadLines(cdsItem, m_lineCount, m_visibleRowCount,
                           AutoBlankRow && m_stateCode == 1 && (formLevel == 1 || formLevel == 2), m_stateCode == 1,
                           QStringLiteral("WHERE 1 = -1"));
}

void TBillEntryDM::ItemAfterInsert()
{
    const bool header = HasRow(cdsEntry);
    const int rows = cdsItem.RecordCount();
    // Without a header the line gets -1, which belongs to no bill.
    if (Field* key = cdsItem.FindField(KeyField))
        key->SetValue(header ? cdsEntry.FieldByName(KeyField).Value() : Variant(-1));
    // With 3 rows present the new line gets 4.
    if (Field* line = cdsItem.FindField(LineKeyField))
        line->SetAsInteger(rows + 1);
    // The display number is set only when there are no blank rows, so that the new row directly
    // follows the last real line.
    if (m_stateCode == 1 && AutoBlankRow && rows == m_lineCount) {
        if (Field* num = cdsItem.FindField(QStringLiteral("ItNum")))
            num->SetAsInteger(rows + 1);
    }
}

void TBillEntryDM::ItemAfterScroll()
{
    Scrolling = false;
    // Skipped while loading or inside a bracket, when the cursor moves without the user;
    // EndOperation refreshes the shell's buttons afterwards.
    if (Loading || !LineEventGuard || Updating() || !QXDllExport::ShellIntf)
        return;
    // A line refers to another document when the key in this field is above 0; a missing column,
    // or a bill without lines, switches the button off.
    const auto reference = [this](const QString& field) {
        const Field* f = cdsItem.FindField(field);
        return m_lineCount > 0 && f && !cdsItem.IsEmpty() && f->AsInteger() > 0;
    };
    QXDllExport::ShellIntf->SetActionState(QStringLiteral("sbTarget"), reference(QStringLiteral("TargetEntry")), true);
    QXDllExport::ShellIntf->SetActionState(QStringLiteral("sbBase"), reference(QStringLiteral("BaseEntry")), true);
}

// Ends the operation also when the body raises, and then passes the exception on, so callers need
// no clean-up of their own. With resetWait the wait cursor is reset as well.
void TBillEntryDM::RunOperation(const std::function<void()>& body, bool resetWait)
{
    BeginOperation();
    try {
        body();
    } catch (...) {
        EndOperation();
        if (resetWait)
            QXDllExport::EndWait(true);
        throw;
    }
    EndOperation();
    if (resetWait)
        QXDllExport::EndWait(true);
}

void TBillEntryDM::BeginOperation()
{
    // The guards go down before the pending edits are posted, because those posts would otherwise
    // set off the line handlers.
    FieldGuard = false;
    LineEventGuard = false;
    Loading = true;
    PostingEdits = true;
    PostPendingEdits();
    BeginEndItemUpdate(true);
    // An inner operation finds the view locked already and does not lock it again, so a single
    // EndUpdate is enough.
    if (m_form && m_form->ItemView() && !m_form->ItemView()->IsUpdateLocked())
        m_form->ItemView()->BeginUpdate();
}

// The order matters: the state code comes first, because blank rows, edit mode and grid editing
// all depend on it, and the guards go up last, so that no cursor move made here passes for a
// user's.
void TBillEntryDM::EndOperation()
{
    AutoPostPending = false;
    AuditSave = false;
    Loading = false;
    // The records loaded for this bill must not be used for the next one; a later write loads them
    // again.
    if (m_batchSerial)
        m_batchSerial->Forget();
    LineEventGuard = false;
    UpdateStateCode();
    RefreshItemView();
    // With 5 lines padded to 10 rows, rows 1 to 6 are restored, that is the lines and the first
    // blank row, while row 8 is not. The remembered position is used up either way.
    if (ReopenRecNo > 0 && HasRow(cdsEntry) && cdsEntry.FieldByName(KeyField).AsInteger() == ReopenEntry) {
        if (ReopenRecNo <= m_lineCount + 1 && ReopenRecNo < cdsItem.RecordCount() - 1)
            cdsItem.SetRecNo(ReopenRecNo);
        ReopenRecNo = -1;
        ReopenEntry = -1;
    }
    // Only the outermost operation unlocks the view: an inner one sees a depth of 2. The test must
    // stand before the bracket below is closed, which lowers the depth.
    if (m_itemUpdateDepth == 1 && m_form && m_form->ItemView() && m_form->ItemView()->IsUpdateLocked())
        m_form->ItemView()->EndUpdate();
    BeginEndItemUpdate(false);
    UpdateEditMode();
    UpdateGridEditing();
    if (m_form)
        m_form->UpdateShellActions();
    LineEventGuard = true;
    FieldGuard = true;
}

void TBillEntryDM::UpdateEditMode()
{
    if (!m_form)
        return;
    // Mode 1 is what remains when no rule fits. Access level 2, for example, gets mode 3 on a
    // state 1 bill and mode 2 in state 3, but only mode 1 in state 2.
    int mode = 1;
    if (m_stateCode == 1 && (m_accessLevel == 1 || m_accessLevel == 2))
        mode = 3;
    else if (m_stateCode == 2 && m_accessLevel == 1)
        mode = 2;
    else if (m_stateCode == 3 && (m_accessLevel == 1 || m_accessLevel == 2))
        mode = 2;
    m_form->SetEditMode(mode);
}

void TBillEntryDM::UpdateGridEditing()
{
    if (!m_form || !cdsItem.Active() || cdsItem.IsEmpty())
        return;
    const bool entry = m_accessLevel == 1 || m_accessLevel == 2;
    switch (m_stateCode) {
    case 1:
        // Typing needs a row to type in: either blank rows are supplied or there is at least one
        // line.
        if ((AutoBlankRow || m_lineCount > 0) && entry)
            m_form->SetGridEditable();
        else
            m_form->SetGridReadOnly();
        break;
    case 2:
    case 3:
        // Past state 1 only access level 1 may still change lines, and only in modules that do not
        // close approved bills altogether.
        if (ReadOnlyWhenApproved() || m_accessLevel != 1)
            m_form->SetGridReadOnly();
        else
            m_form->SetGridEditable();
        break;
    case 4:
    case 5:
        m_form->SetGridReadOnly();
        break;
    default:
        break;
    }
}

bool TBillEntryDM::IsModified()
{
    // A bill without lines counts as unmodified, whatever its header holds.
    if (!cdsEntry.Active() || m_lineCount == 0)
        return false;
    PostPendingEdits();
    const QString status = HasRow(cdsEntry) ? cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString() : QString();
    if (status == QLatin1String("CL") || status == QLatin1String("CA"))
        return false;
    if (EntryModule::OthersPending(m_registered, cdsItem))
        return true;
    LineEventGuard = false;
    // Padded rows would show up in the change count, so they are removed first. They stay away
    // until the next RefreshItemView.
    TrimItemRows();
    return cdsItem.Active() && cdsItem.ChangeCount() > 0;
}

// ------------------------------------------------------------------ navigation and finding

void TBillEntryDM::OpenNavigation()
{
    if (cdsNavigation.Active() || cdsNavigation.ProviderName().isEmpty())
        return;
    // The condition is never true, so a user without access gets an empty list.
    if (m_accessLevel == 0)
        NavigationRestriction = QStringLiteral("-1=1");
    cdsNavigation.SetCommandText(EntryModule::NavigationCommand(NavigationWhere, NavigationRestriction, NavigationOrder));
    cdsNavigation.Open();
}

// OpenNavigation leaves an open list alone, so changed conditions take effect only through this.
void TBillEntryDM::ReopenNavigation()
{
    if (cdsNavigation.Active())
        cdsNavigation.Close();
    OpenNavigation();
}

void TBillEntryDM::MoveFiltered(int step)
{
    if (m_accessLevel == 0 || Loading || timOpenDoc.isActive())
        return;
    QXDllExport::BeginWait();
    // Balances BeginWait on each of the returns below and on exceptions.
    struct End {
        ~End() { QXDllExport::EndWait(false); }
    } end;
    if (cdsNavigation.ProviderName().isEmpty())
        return;
    if (!cdsNavigation.Active())
        OpenNavigation();
    const auto status = [](const QString& text) {
        if (QXDllExport::ShellIntf)
            QXDllExport::ShellIntf->ShowStatus(text, u'I', QString());
    };
    if (cdsNavigation.IsEmpty()) {
        status(QStringLiteral("筛选条件中没有凭证，请在查询窗口中选择。"));
        return;
    }
    // 65 to 68 are first, prior, next and last, as the four callers below pass them; the message
    // further down relies on this order when it takes 66 and less for the start of the list.
    switch (step) {
    case 65: cdsNavigation.First(); break;
    case 66: cdsNavigation.Prior(); break;
    case 67: cdsNavigation.Next(); break;
    default: cdsNavigation.Last(); break;
    }
    const int target = cdsNavigation.FieldByName(KeyField).AsInteger();
    // At either end of the list the cursor does not move, so the target is the bill already shown;
    // it is not loaded again, which would also lose unsaved input.
    if (cdsEntry.Active() && HasRow(cdsEntry) && cdsEntry.FieldByName(KeyField).AsInteger() == target) {
        status(step <= 66 ? QStringLiteral("已经是筛选凭证中的第一张凭证。") : QStringLiteral("已经是筛选凭证中的最后一张凭证。"));
        return;
    }
    timOpenDoc.start();
    RunOperation([this, target] { OpenBill(target); }, false);
}

void TBillEntryDM::FirstFiltered() { MoveFiltered(65); }
void TBillEntryDM::PriorFiltered() { MoveFiltered(66); }
void TBillEntryDM::NextFiltered() { MoveFiltered(67); }
void TBillEntryDM::LastFiltered() { MoveFiltered(68); }

void TBillEntryDM::FindBill()
{
    if (m_accessLevel == 0 || Loading || timOpenDoc.isActive())
        return;
    // The concrete module has to supply the function that makes its find window; without one the
    // command raises.
    if (!FindFormClass)
        throw platform::Error(QStringLiteral("没有定义查找窗体类"));
    if (!m_findForm)
        m_findForm = FindFormClass(m_form);
    QXDllExport::BeginWait();
    RunOperation(
        [this] {
            // The dialog runs inside the operation. Loading stays set meanwhile, so navigation and
            // a second search are refused until it closes.
            if (m_findForm->exec() == QDialog::Accepted) {
                QXDllExport::BeginWait();
                // An empty choice becomes -1, for which OpenBill finds no header.
                const int chosen = m_findForm->KeyValue.IsEmpty() ? -1 : m_findForm->KeyValue.ToInt();
                ClientDataSet* found = m_findForm->GetMainDataSet();
                if (found && found->Active()) {
                    // The search result replaces the navigation list and is placed on the chosen
                    // bill, so next and prior then walk through what was found.
                    cdsNavigation.Close();
                    cdsNavigation.SetData(found->Data());
                    cdsNavigation.Locate(KeyField, Variant(chosen));
                }
                timOpenDoc.start();
                OpenBill(chosen);
            } else if (m_form && m_form->SettingParams()) {
                // A module opened for finding closes again.
                m_form->SetShowAsForm(false);
            }
        },
        true);
}

void TBillEntryDM::AppendBill()
{
    if (Loading)
        return;
    RunOperation(
        [this] {
            // The question is asked only for a modified bill, and 1 means yes. On any other answer
            // the bill stays and only the focus is set.
            if (!IsModified() || QXUtils::AskQuestion(QStringLiteral("凭证已被修改，继续将取消本次修改？")) == 1)
                NewBill();
            if (m_form) {
                m_form->FocusColumn(FocusField);
                m_form->FocusFirstControl();
            }
        },
        true);
}

// ------------------------------------------------------------------ lines

bool TBillEntryDM::CanEditLines()
{
    // True only for user input: the bill is in state 1, no load or post is running, the field
    // guard is up and the grid is not locked.
    if (!cdsEntry.Active() || m_stateCode != 1 || !FieldGuard || Loading || PostingEdits)
        return false;
    if (m_form && m_form->ItemView() && m_form->ItemView()->IsUpdateLocked())
        return false;
    // A positive answer has a side effect: the header is in edit state afterwards, so the caller
    // can write totals to it at once.
    if (cdsEntry.State() != platform::dsEdit && cdsEntry.State() != platform::dsInsert)
        cdsEntry.Edit();
    return true;
}

void TBillEntryDM::ClearAllLines(bool repad)
{
    const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
    const QScopedValueRollback<bool> fieldGuard(FieldGuard, false);
    if (!cdsItem.Active())
        return;
    cdsItem.First();
    while (!cdsItem.IsEmpty()) {
        // Real lines stand before the blank rows, so deleting from the top takes them first. With
        // 2 lines and 8 blank rows the total is reduced twice, each time before the row it is read
        // from is deleted, and the other 8 rows just go.
        if (m_lineCount > 0) {
            SubtractLineTotal();
            --m_lineCount;
        }
        cdsItem.Delete();
    }
    m_lineCount = 0;
    LinesCleared();
    // TakeImportedLines passes false because it appends directly after the last line, and blank
    // rows would be in its way.
    if (repad)
        RefreshItemView();
}

void TBillEntryDM::ClearLine()
{
    if (!cdsItem.Active() || cdsItem.IsEmpty())
        return;
    if (cdsItem.State() == platform::dsBrowse)
        cdsItem.Edit();
    for (int i = 0; i < cdsItem.FieldCount(); ++i) {
        Field& f = cdsItem.Fields(i);
        // Keys and numbers stay, so the emptied row keeps its place in the bill. Upper case makes
        // the comparison independent of how the column names are written.
        const QString name = f.FieldName().toUpper();
        if (name != QLatin1String("DOCIT") && name != QLatin1String("DOCENTRY") && name != QLatin1String("ITNUM") &&
            name != QLatin1String("ROWID"))
            f.Clear();
    }
}


void TBillEntryDM::CommitNewLine()
{
    const QScopedValueRollback<bool> guard(LineEventGuard, false);
    // Raising the count is what turns the filled blank row into a line of the bill; the rest
    // prepares the row after it.
    ++m_lineCount;
    const auto number = [this](int docIt) {
        Field& it = cdsItem.FieldByName(LineKeyField);
        // A row that already has a line key keeps it, and the display number is taken from that
        // key.
        if (it.IsNull() || it.AsInteger() <= 0) {
            cdsItem.FieldByName(KeyField).SetValue(cdsEntry.FieldByName(KeyField).Value());
            it.SetAsInteger(docIt);
        }
        if (Field* num = cdsItem.FindField(QStringLiteral("ItNum")))
            num->SetAsInteger(it.AsInteger());
    };
    if (cdsItem.State() != platform::dsBrowse)
        cdsItem.Post();
    // With 2 lines in 10 rows the count becomes 3, and row 4, the next blank one, is numbered 4 if
    // it has no key yet. The cursor then returns to row 3.
    if (m_lineCount < cdsItem.RecordCount()) {
        cdsItem.SetRecNo(m_lineCount + 1);
        cdsItem.Edit();
        number(m_lineCount + 1);
    } else {
        cdsItem.Append();
        number(m_lineCount);
    }
    cdsItem.Post();
    cdsItem.SetRecNo(m_lineCount);
}

// Covers a change to several lines: the handlers go quiet first, then the controls are disabled.
// The destructor undoes this, so the object must live as long as the change. The row, if given, is
// where the cursor goes at the end.
TBillEntryDM::LineBatch::LineBatch(TBillEntryDM& owner, int row) : dm(owner), rowAt(row)
{
    dm.LineEventGuard = false;
    dm.FieldGuard = false;
    dm.BeginEndUpdate(true);
}

// Can run while an exception is already on its way, and a second one leaving a destructor would
// end the program; that is why both risky parts are caught.
TBillEntryDM::LineBatch::~LineBatch()
{
    try {
        // A row still open here was not finished, so it is dropped, not posted.
        if (dm.cdsItem.State() != platform::dsBrowse)
            dm.cdsItem.Cancel();
        dm.RefreshItemView();
        if (rowAt > 0 && rowAt <= dm.m_lineCount)
            dm.cdsItem.SetRecNo(rowAt);
    } catch (const std::exception&) {
        // The change's own failure is the one to report.
    }
    dm.BeginEndUpdate(false);
    // The guards are switched on, not returned to earlier values. A batch placed inside another
    // one would wake the handlers before the outer one is done.
    dm.LineEventGuard = true;
    dm.FieldGuard = true;
    try {
        if (dm.m_form)
            dm.m_form->UpdateShellActions();
    } catch (const std::exception&) {
    }
}

// Appends after the last row, so the caller must have trimmed the blank rows. The line is left
// open and uncounted: the caller fills in the rest, posts it and raises m_lineCount, as
// TakeImportedLines does.
void TBillEntryDM::AppendItemLine(int partID, const std::function<void(int)>& lookUp)
{
    cdsItem.Last();
    cdsItem.Append();
    if (Field* num = cdsItem.FindField(QStringLiteral("ItNum")))
        num->SetAsInteger(m_lineCount + 1);
    cdsItem.FieldByName(QStringLiteral("PartID")).SetAsInteger(partID);
    lookUp(partID);
    ItemChanged();
    // ItemChanged may have posted the row; the caller still has fields to write.
    if (cdsItem.State() == platform::dsBrowse)
        cdsItem.Edit();
}

// The part of the quantity that is no longer open: with Qty 10 and OpenQty 4 it is 6. Lines
// without OpenQty, or no line at all, give a default value.
platform::Decimal TBillEntryDM::QtyOpenCheck()
{
    const Field* open = cdsItem.FindField(QStringLiteral("OpenQty"));
    if (!open || !cdsItem.Active() || cdsItem.IsEmpty())
        return {};
    return PartLineRules::Exact(&cdsItem.FieldByName(QStringLiteral("Qty"))) - PartLineRules::Exact(open);
}

// 0 means there is no current item, also when the dataset is closed or empty.
int TBillEntryDM::CurrentPartID()
{
    const Field* part = cdsItem.FindField(QStringLiteral("PartID"));
    if (!part || !cdsItem.Active() || cdsItem.IsEmpty())
        return 0;
    return part->AsInteger();
}

void TBillEntryDM::AppendLine()
{
    if (m_accessLevel == 0 || !cdsItem.Active())
        return;
    if (cdsItem.State() != platform::dsBrowse)
        cdsItem.Post();
    LineEventGuard = false;
    if (m_stateCode == 1) {
        // A row is added only when no blank one is waiting. With 3 lines in 3 rows a fourth is
        // appended; with 3 lines in 10 rows the cursor just goes to row 4. The row is not counted
        // as a line yet.
        if (m_lineCount + 1 > cdsItem.RecordCount()) {
            cdsItem.Append();
            cdsItem.Post();
        }
        cdsItem.SetRecNo(m_lineCount + 1);
    } else if (QXDllExport::ShellIntf) {
        QXDllExport::ShellIntf->ShowStatus(QStringLiteral("不能添加行记录。"), u'W', QString());
    }
    if (m_form)
        m_form->FocusColumn(FocusField);
    LineEventGuard = true;
}

// Accepts the input as it comes: value, text and error flag stay as the caller set them.
void TBillEntryDM::CodeBarsEntered(Variant& value, QString& errorText, bool& error)
{
    (void)value;
    (void)errorText;
    (void)error;
}

void TBillEntryDM::ShowVoucher()
{
    EntryModule::OpenHeaderJournal(cdsEntry, m_form ? m_form->Handle() : 0);
}

// The source and target documents are in documents/entry/BillSources.cpp, the
// batch and serial records in documents/entry/BillBatchSerial.cpp.

DocumentActions::ModuleActions<TBillEntryDM>& TBillEntryDM::Actions()
{
    // One object serves both the row and the document interface, made when either is first asked
    // for.
    if (!m_actions)
        m_actions = std::make_unique<DocumentActions::ModuleActions<TBillEntryDM>>(*this, kCommands);
    return *m_actions;
}

IQXRowActions& TBillEntryDM::RowActions()
{
    return Actions();
}

IQXDocActions& TBillEntryDM::DocActions()
{
    return Actions();
}

// ------------------------------------------------------------------ look-ups and line tools

void TBillEntryDM::ImportLines()
{
    if (m_accessLevel == 0 || m_stateCode != 1 || !cdsItem.Active())
        return;
    PostChanges(cdsItem);
    // The window is kept for the next import; only the grid it refers to is set again each time.
    if (!m_importForm)
        m_importForm = TQXCustomForm::Create<TDataRowImportForm>(m_form);
    m_importForm->SetReferenceGridView(m_form ? m_form->ItemView() : nullptr);
    if (m_importForm->exec() != QDialog::Accepted)
        return;
    TakeImportedLines(*m_importForm->cdsData, m_importForm->ckClearAll->isChecked(), m_importForm->ckPrice->isChecked());
}

// Adds the given rows as lines at the end of the bill, or in place of its lines with clearAll.
// Each line is counted as soon as it is complete, so after a failure the earlier ones remain as
// proper lines with their totals.
void TBillEntryDM::TakeImportedLines(ClientDataSet& rows, bool clearAll, bool takePrices)
{
    const QXDllExport::WaitScope wait;
    // Declared before the first change, so an import that fails halfway still drops the open row,
    // pads the grid and enables the controls.
    const LineBatch batch(*this);
    rows.DisableControls();
    struct Enable {
        ClientDataSet& rows;
        ~Enable() { rows.EnableControls(); }
    } enable{rows};

    // Both ways remove the blank rows; otherwise the new lines would stand behind them, outside
    // the first m_lineCount rows.
    if (clearAll)
        ClearAllLines(false);
    else
        TrimItemRows();
    LineImport::Options options;
    options.prices = LineImport::Prices::Bill;
    options.takePrices = takePrices;
    options.quantityDigits = QXDllExport::SysDecimal.Quantities;
    const int rowAt = rows.RecNo();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // The item look-up comes first and the row's own values after it, so what was imported
        // replaces the defaults of the item.
        AppendItemLine(rows.FieldByName(QStringLiteral("PartID")).AsInteger(), [this](int id) { OpenLineItem(id); });
        LineImport::TakeRow(cdsItem, &cdsEntry, rows, options);
        AfterImportLine(rows);
        if (cdsItem.State() != platform::dsBrowse)
            cdsItem.Post();
        // The amounts are worked out after the post and before the line is added to the total,
        // which then includes them.
        CalcLineAmounts();
        AddLineTotal();
        ++m_lineCount;
    }
    if (rowAt > 0 && rowAt <= rows.RecordCount())
        rows.SetRecNo(rowAt);
    if (m_lineCount > 0)
        cdsItem.First();
}

void TBillEntryDM::LineLayoutSetup()
{
    if (!m_form || !m_form->ItemView())
        return;
    PostChanges(cdsItem);
    if (!EntryModule::RunColumnSetup(m_form, m_form->ItemView(), m_form->ColumnLayoutPath(), cdsEntry, cdsItem, m_objType))
        return;
    // The grid holds the new arrangement: store it as the line layout, then
    // apply the layout with the item captions and visibility rules.
    m_form->SaveColumnLayout();
    m_form->BuildItemColumns();
    if (SummaryView)
        SummarizeLines();
}

void TBillEntryDM::SaveLineLayout()
{
    if (!m_form || !m_form->ItemView())
        return;
    // 0 means that no layout was added, and the grid stays under its present one.
    const int number = EntryModule::AddNamedLayout(m_form, cdsItShow, m_objType, m_layoutListFile);
    if (number == 0)
        return;
    // The grid goes on under the new layout (the view's tag names the
    // layout file): its columns are written under the new number at once.
    QXFrame::SetTag(m_form->ItemView(), number);
    m_form->BuildItemColumns();
    m_form->SaveColumnLayout();
}

// ------------------------------------------------------------------ line summary

void TBillEntryDM::SummarizeLines()
{
    const QXDllExport::WaitScope wait;
    FieldGuard = false;
    LineEventGuard = false;
    BeginEndUpdate(true);
    const int lineRow = cdsItem.Active() ? cdsItem.RecNo() : -1;
    cdsSum.DisableControls();
    Loading = true;
    // Undoes the set-up above on every way out. The cursor goes back while controls and guards are
    // still off, so the move is not taken for the user's, and Loading ends before the shell's
    // buttons are refreshed.
    struct Finish {
        TBillEntryDM& dm;
        int row;
        ~Finish()
        {
            if (dm.cdsItem.Active() && row > 0 && row <= dm.cdsItem.RecordCount())
                dm.cdsItem.SetRecNo(row);
            dm.Loading = false;
            try {
                if (dm.m_form)
                    dm.m_form->UpdateShellActions();
            } catch (const std::exception&) {
                // The summary's own failure is the one to report.
            }
            if (dm.cdsSum.ControlsDisabled())
                dm.cdsSum.EnableControls();
            dm.BeginEndUpdate(false);
            dm.LineEventGuard = true;
            dm.FieldGuard = true;
        }
    } finish{*this, lineRow};

    // The line count goes along because the dataset may still hold blank rows after the real
    // lines.
    EntryLineTools::SummarizeLines(cdsItem, cdsSum, cdsSumFormat, m_form ? m_form->SummaryFilePath() : QString(), m_lineCount,
                                 KeyField, m_form ? m_form->SumView() : nullptr);
}
