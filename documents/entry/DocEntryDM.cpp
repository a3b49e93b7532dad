/*
 * Carries one trade document through its life in a form: it starts a draft or reads a stored
 * document, keeps the line rows and totals in step, and saves, approves, deletes or changes its
 * state. The header lives in cdsEntry and the lines in cdsItem, where rows beyond m_lineCount are
 * blank padding; TrimItemRows removes them before a check or save and PadItemRows puts them back.
 * m_stateCode and m_accessLevel together decide what may be edited and which commands go through.
 * Approval and the state changes write the new status on the header first and then run
 * SaveDocument, so a failure has to put the old status back. The flags m_loading, m_lineEvents,
 * m_ready and m_frozen keep dataset events and the form quiet in the meantime.
 */
#include "documents/entry/DocEntryDM.h"

#include "client/IQXActions.h"
#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/forms/QXFrame.h"
#include "documents/dialogs/EntryFeeForm.h"
#include "documents/dialogs/PriceHistoryForm.h"
#include "documents/entry/DocumentActions.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryLineTools.h"
#include "documents/entry/EntryModule.h"
#include "documents/entry/EntrySave.h"
#include "framework/QXDialogForms.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/masterdata/LinkmanInfoForm.h"
#include "framework/common/masterdata/PartnerInfoForm.h"
#include "framework/common/pickers/SelPartnerForm.h"
#include "framework/common/pickers/SelTradePartForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridView.h"

#include <QScopeGuard>
#include <QAtomicInt>
#include <QDateTime>
#include <QScopedValueRollback>
#include <algorithm>
#include <optional>

using platform::ClientDataSet;
using platform::DateTime;
using platform::Field;
using platform::Variant;
using namespace EntryData;
using namespace EntryLineTools;
using namespace EntryModule;

namespace {

// Two titles for each type, because the constructor and SetObjType show different ones: a module
// built for 8102 is titled "销售发货单", while SetObjType(8102) gives "发货". The search is linear, so
// the order of rows does not matter. A type without a row, such as 3311, gives an empty text and
// the module falls back on the host's title. The literals are read as UTF-8.
const struct {
    int objType;
    const char* constructorTitle;
    const char* typeTitle;
} kTitles[] = {
    {3301, "采购订单", "采购订单"},         {3302, "采购收货单", "收货采购订单"},
    {3303, "采购账单", "采购账单"},         {3304, "采购退货", "采购退货"},
    {3305, "询价 / 供应商报价", "询价 / 供应商报价"}, {3306, "合同 / 框架协议", "合同 / 框架协议"},
    {3307, "贷项账单", "贷项账单"},         {3308, "请购单", "请购单"},
    {3309, "采购计划", "采购计划"},         {3310, "进口数据", "进口数据"},
    {3312, "以往未清收货", "以往未清收货"}, {8101, "销售订单", "销售订单"},
    {8102, "销售发货单", "发货"},           {8103, "销售账单", "销售账单"},
    {8104, "销售退货", "退货"},             {8105, "报价 / 客户询价", "报价 / 客户询价"},
    {8106, "代销发货", "代销发货"},         {8107, "贷项账单", "贷项账单"},
    {8108, "预留账单", "预留账单"},         {8109, "零售单", "零售单"},
    {8112, "以往未清发货", "以往未清发货"},
};

// An empty session variable counts as 0, and the two limits in AuditDocument read that
// differently: a MAXDISC of 0 switches the discount check off, while a MAXDOCTOTAL of 0 with
// CTRDOCTOTAL set refuses any document with a positive total.
double SessionNumber(const QString& name)
{
    const Variant value = SessionVar(name);
    return value.IsEmpty() ? 0.0 : value.ToDouble();
}

// Shared by all modules of the process and never counted down, so a name is not used again after
// its document is closed. fetchAndAddRelaxed returns the value before the addition, hence the + 1
// where the name is built: the first module becomes DocEntryDM1. Relaxed order is enough since
// just the uniqueness of the number matters.
QAtomicInt moduleCounter;

} // namespace

// ------------------------------------------------------------------ command interfaces

namespace {

// Maps each command to the member function that carries it out, so the action object needs no
// switch of its own. Designated initializers must follow the order in which CommandTable declares
// its members; a new command has to be put at the matching place here.
constexpr DocumentActions::CommandTable<TDocEntryDM> kCommands{
    .Find = &TDocEntryDM::FindDocument,
    .Append = &TDocEntryDM::AppendDocument,
    .Delete = &TDocEntryDM::DeleteDocument,
    .Cancel = &TDocEntryDM::CancelDocument,
    .Resume = &TDocEntryDM::RestoreDocument,
    .Close = &TDocEntryDM::CloseDocument,
    .Copy = &TDocEntryDM::CopyDocument,
    .First = &TDocEntryDM::FirstDocument,
    .Next = &TDocEntryDM::NextDocument,
    .Prior = &TDocEntryDM::PriorDocument,
    .Last = &TDocEntryDM::LastDocument,
    .RowAppend = &TDocEntryDM::AppendLine,
    .RowDelete = &TDocEntryDM::DeleteLine,
    .RowCopy = &TDocEntryDM::CopyLine,
    .RowColCopyForPrior = &TDocEntryDM::CopyCellFromAbove,
    .RowColCopyForNext = &TDocEntryDM::CopyCellFromBelow,
    .DemandList = &TDocEntryDM::ShowForecastStock,
    .RowMultiEnter = &TDocEntryDM::BatchInputPartnerItems,
    .PickSupplierItems = &TDocEntryDM::PickSupplierItems,
    .PickCustomerItems = &TDocEntryDM::PickCustomerItems,
    .UpdateLineProcessingFees = &TDocEntryDM::UpdateLineProcessingFees,
    .EnterBatchInfoPrice = &TDocEntryDM::EnterBatchInfoPrice,
    .RowEnterMultiQty = &TDocEntryDM::DistributeQtyByWeight,
    .RowExport = &TDocEntryDM::ExportLines,
    .RowImport = &TDocEntryDM::ImportLines,
    .RowInsert = &TDocEntryDM::InsertLine,
    .RowList = &TDocEntryDM::ShowRowDetails,
    .ExtraCommand = &TDocEntryDM::ExtraDocumentCommand,
    .PartQuery = &TDocEntryDM::ShowItemInfo,
    .Setup = &TDocEntryDM::ShowDocumentSetup,
    .GrossProfit = &TDocEntryDM::ShowGrossProfit,
    .PayType = &TDocEntryDM::ShowPayType,
    .VolumeAndWeight = &TDocEntryDM::CalcVolumeWeight,
    .BookOfAccount = &TDocEntryDM::ShowTransactionJournal,
    .PrintDoc = &TDocEntryDM::EditDocumentPrint,
    .LastPrice = &TDocEntryDM::ShowLastPrice,
    .BaseDoc = &TDocEntryDM::OpenBaseDocument,
    .TargetDoc = &TDocEntryDM::OpenTargetDocument,
    .NewContact = &TDocEntryDM::NewContact,
    .ShowContact = &TDocEntryDM::ShowContacts,
    .ToText = &TDocEntryDM::AuditDocument,
    .UnToText = &TDocEntryDM::UndoApproval,
    .StateReport = &TDocEntryDM::ShowStateReport,
    .SerialReport = &TDocEntryDM::ShowSerialReport,
    .BatchReport = &TDocEntryDM::ShowBatchReport,
    .ShowSaveTo = &TDocEntryDM::NewLineDisplayMode,
};
// Evaluated while compiling, which is why the table has to stay constexpr: a false result stops
// the build instead of showing up when a user picks the command.
static_assert(kCommands.Complete());

} // namespace

// Built at the first request and kept for the life of the module. The action object holds a
// reference to this module, so it must not outlive it. RowActions and DocActions hand out this
// same object under two interfaces, and a caller that takes both is talking to one instance.
DocumentActions::ModuleActions<TDocEntryDM>& TDocEntryDM::Actions()
{
    if (!m_actions)
        m_actions = std::make_unique<DocumentActions::ModuleActions<TDocEntryDM>>(*this, kCommands);
    return *m_actions;
}

IQXRowActions& TDocEntryDM::RowActions()
{
    return Actions();
}

IQXDocActions& TDocEntryDM::DocActions()
{
    return Actions();
}

void TDocEntryDM::AppendDocument()
{
    // A changed document is not dropped without the user's word.
    if (cdsEntry.Active() && IsModified(true) &&
        QXUtils::AskQuestion(QStringLiteral("凭证已被修改，继续将取消本次修改？")) != 1)
        return;
    // NewDocument asks nothing and drops whatever is open, so the question has to be settled
    // before it. IsModified is called with true so that the blank rows it may trim are back in the
    // grid when the user answers no.
    NewDocument();
}

// ------------------------------------------------------------------ construction

TDocEntryDM::TDocEntryDM(QObject* owner, int objType, const PartnerSide* partner, const ItemSide* items,
                         const FeeSide* fees)
    : TEntryDM(owner, objType, EntrySave::EntryTraits::Trade()), m_partner(partner), m_items(items), m_fees(fees)
{
    // Whether the type posts to the ledger.
    m_postable = IsPostableType(objType);
    // Several open documents keep distinct module names.
    m_host = dynamic_cast<TDocEntryHost*>(owner);
    setObjectName(QStringLiteral("DocEntryDM%1").arg(moduleCounter.fetchAndAddRelaxed(1) + 1));
    // The reasons reach the server through the shell like the base's lists.
    cdsCause.SetRemoteServer(QXDllExport::AppServer);
    cdsCause.SetProviderName(QStringLiteral("QX_BMListCause"));
    // The partner's contacts and addresses.
    if (m_partner) {
        cdsLinkMan.SetRemoteServer(QXDllExport::AppServer);
        cdsLinkMan.SetProviderName(QLatin1String(m_partner->contactsProvider));
        cdsAddress.SetRemoteServer(QXDllExport::AppServer);
        cdsAddress.SetProviderName(QLatin1String(m_partner->addressesProvider));
    }
    // The side's fee lines (their provider is the document module's).
    if (m_fees) {
        cdsExpns.SetRemoteServer(QXDllExport::AppServer);
        cdsExpns.AfterInsert = [this](ClientDataSet&) { FeeLineAfterInsert(); };
    }

    // Events.
    cdsEntry.AfterInsert = [this](ClientDataSet&) { EntryAfterInsert(); };
    // Loading fills and edits the same datasets, so m_loading has to be on during it or a freshly
    // opened document would count as changed. Only the header and the payment record get this
    // handler; changes in the lines are found by IsModified through the dataset's change count.
    const auto edited = [this](ClientDataSet&) {
        if (!m_loading)
            m_modified = true;
    };
    cdsEntry.AfterEdit = edited;
    cdsPayInfo.AfterEdit = edited;
    cdsItem.AfterInsert = [this](ClientDataSet&) { ItemAfterInsert(); };
    GuardLineEvents(cdsItem, cdsSumFormat, m_lineEvents, m_savedLineEvents);
    cdsItem.AfterScroll = [this](ClientDataSet&) { ItemAfterScroll(); };

    // The form's title.
    const QString title = ConstructorTitle(objType);
    SetTitle(title.isEmpty() && m_host ? m_host->HostTitle() : title);

    // The numbering categories (default first), the document types and
    // the named line display modes.
    OpenTypeLists();
    // The reasons and the item factor rules.
    cdsCause.SetCommandText(QStringLiteral("WHERE CauseType = '0000'"));
    cdsCause.Open();
    // The init dataset as a whole and either of its two columns may be absent. The factor rule
    // concerned then keeps the value its member started with.
    if (const ClientDataSet* init = QXDllExport::SysInitInfoData) {
        if (const Field* f = init->FindField(QStringLiteral("PartFactorCalCase")))
            m_partFactorCalCase = f->AsString().trimmed();
        if (const Field* f = init->FindField(QStringLiteral("PartFactorCalValus")))
            m_partFactorCalValus = f->AsString().trimmed();
    }
}

// Deleting a null pointer does nothing, so windows that were never opened need no test here.
TDocEntryDM::~TDocEntryDM()
{
    delete m_finder;
    delete m_partnerPicker.data();
    delete m_partnerMaster.data();
    delete m_contactInfo.data();
    delete m_itemPicker.data();
    delete m_feeForm.data();
    delete m_priceHistory.data();
}

QString TDocEntryDM::ConstructorTitle(int objType)
{
    for (const auto& t : kTitles) {
        if (t.objType == objType)
            return QString::fromUtf8(t.constructorTitle);
    }
    return QString();
}

QString TDocEntryDM::ObjTypeTitle(int objType)
{
    for (const auto& t : kTitles) {
        if (t.objType == objType)
            return QString::fromUtf8(t.typeTitle);
    }
    return QString();
}

bool TDocEntryDM::IsPostableType(int objType)
{
    // The opening documents (3312, 8112) have no posting rule: handed to
    // the posting engine they would book nothing, while its period check
    // could still fail their approval.
    static const int types[] = {3302, 3303, 3304, 3307, 8102, 8103, 8104, 8106, 8107, 8109};
    return std::find(std::begin(types), std::end(types), objType) != std::end(types);
}

bool TDocEntryDM::IsStockMovingType(int objType, bool preInvoice)
{
    return EntrySave::IsStockMovingType(objType, preInvoice);
}

int TDocEntryDM::StateOf(const QString& docStatus)
{
    return EntrySave::StateOf(docStatus);
}

// Works on the module alone and does not touch rows already loaded. A new header takes its ObjType
// from m_objType in EntryAfterInsert, so the type has to be set before NewDocument. m_postable
// must follow the type: 3301 does not post, 3302 does.
void TDocEntryDM::SetObjType(int objType)
{
    m_objType = objType;
    const QString title = ObjTypeTitle(objType);
    SetTitle(title.isEmpty() && m_host ? m_host->HostTitle() : title);
    m_postable = IsPostableType(objType);
}

// An empty title is stored in m_title but not handed to the host, which keeps the caption it has.
// SetSubTitle differs on purpose of use: it passes every text on, an empty one too.
void TDocEntryDM::SetTitle(const QString& text)
{
    m_title = text;
    if (m_host && !text.isEmpty())
        m_host->SetHostTitle(text);
}

void TDocEntryDM::SetSubTitle(const QString& text)
{
    m_subTitle = text;
    if (m_host)
        m_host->SetHostSubTitle(text);
}

// ------------------------------------------------------------------ new header and lines

void TDocEntryDM::EntryAfterInsert()
{
    // Runs inside the Append of NewDocument, before its Post, so the defaults set here belong to
    // the inserted row from the start and need no second edit.
    ClientDataSet& e = cdsEntry;
    // For columns that a type's header may lack: a missing one is passed over. DocEntry, ObjType,
    // DocStatus and DocNum are set through FieldByName instead, because the rest of the module
    // depends on them.
    const auto set = [&e](const char* name, const Variant& value) {
        if (Field* f = e.FindField(QLatin1String(name)))
            f->SetValue(value);
    };
    const Variant docDate = SessionVar(QStringLiteral("DOCDATE"));
    // Stays 0 when there is no numbering category. The preview is then asked for with category 0,
    // and the NumCa column is left unset further down.
    int numCa = 0;
    if (HasRow(cdsNumCa)) {
        cdsNumCa.First();
        numCa = cdsNumCa.FieldByName(QStringLiteral("NumCa")).AsInteger();
    }
    // A preview id and a preview number (none without a category) in one
    // call: nothing is reserved.
    const QXDllExport::NewEntryPreview preview =
        TakePreview(numCa, docDate.IsEmpty() ? DateTime() : docDate.ToDateTime());
    e.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(preview.docEntry);
    // The type and the header's flags.
    e.FieldByName(QStringLiteral("ObjType")).SetAsInteger(m_objType);
    set("HandWrtten", Variant(false));
    set("Printed", Variant(false));
    set("IncludeTax", Variant(true));
    set("RoundBit", Variant(false));
    // The local currency.
    const QXFrame::TSysValues& sys = QXDllExport::SysValues;
    set("DocCur", Variant(sys.SysCur));
    set("FormatStr", Variant(sys.CurFormat));
    set("DeciDigit", Variant(sys.CurDigit));
    set("RndMthd", Variant(sys.CurRndMthd));
    set("DocRate", Variant(sys.CurRates));
    // Dates.
    set("DocDate", docDate);
    set("TaxDate", docDate);
    set("DueDate", docDate);
    // Maker and state.
    set("UserDocID", Variant(QXDllExport::GetUserDocID()));
    // The status codes this module writes are CG for a draft, AC for an approved document, CA for
    // a cancelled one and CL for a closed one. DeleteDocument accepts CG alone, and StateOf turns
    // the code into the number kept in m_stateCode when a document is opened.
    e.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CG"));
    set("StatusDesc", Variant(QStringLiteral("草稿")));
    set("Maker", Variant(QXDllExport::GetUserName()));
    set("MakerID", Variant(QXDllExport::GetUserID()));
    set("MakeDate", Variant(DateTime::FromDateTime(QDateTime::currentDateTime())));
    // Default type and numbering category.
    if (HasRow(cdsDocType)) {
        cdsDocType.First();
        set("DocType", cdsDocType.FieldByName(QStringLiteral("DocType")).Value());
    }
    if (HasRow(cdsNumCa))
        set("NumCa", Variant(numCa));
    e.FieldByName(QStringLiteral("DocNum")).SetAsString(preview.docNum);
}

void TDocEntryDM::ItemAfterInsert()
{
    // Counts the rows without the one being inserted, hence the + 1 below: with four rows present
    // the new one gets DocIt 5. A line added while there is no header gets the key -1, the same
    // value that stands for no document in LoadDocument.
    const int rows = cdsItem.RecordCount();
    if (Field* key = cdsItem.FindField(QStringLiteral("DocEntry")))
        key->SetValue(HasRow(cdsEntry) ? cdsEntry.FieldByName(QStringLiteral("DocEntry")).Value() : Variant(-1));
    if (Field* line = cdsItem.FindField(QStringLiteral("DocIt")))
        line->SetAsInteger(rows + 1);
    // Only the first row behind the real lines shows a number. With m_lineCount 3 and three rows
    // present the new row gets ItNum 4; the next padding row finds four rows, gets DocIt 5 and no
    // ItNum. CountNewLine numbers that one once the row before it is filled.
    if (m_stateCode == 1 && rows == m_lineCount) {
        if (Field* num = cdsItem.FindField(QStringLiteral("ItNum")))
            num->SetAsInteger(rows + 1);
    }
}

void TDocEntryDM::ItemAfterScroll()
{
    // Trimming, padding and saving move the cursor many times. Without this test each of those
    // steps would switch toolbar buttons and the grid's edit state.
    if (m_loading || m_frozen || !m_lineEvents)
        return;
    if (QXDllExport::ShellIntf) {
        // True for a line that holds a document key above 0. The test on m_lineCount keeps the
        // buttons off while the dataset holds nothing but blank rows.
        const auto reference = [this](const char* field) {
            const Field* f = cdsItem.FindField(QLatin1String(field));
            return m_lineCount > 0 && f && !cdsItem.IsEmpty() && f->AsInteger() > 0;
        };
        QXDllExport::ShellIntf->SetActionState(QStringLiteral("sbTarget"), reference("TargetEntry"), true);
        QXDllExport::ShellIntf->SetActionState(QStringLiteral("sbBase"), reference("BaseEntry"), true);
    }
    UpdateLineEditing();
}

// ------------------------------------------------------------------ loading

void TDocEntryDM::LoadDocument(int docEntry)
{
    // The key goes as a parameter: one text for every document, which the
    // server rewrites and prepares once a session. The payments and receipts
    // always carry a payment record.
    static constexpr int payTypes[] = {2202, 2203, 2204, 2302, 2303, 2304};
    ReadDocumentRows(QStringLiteral("DocEntry"), docEntry, payTypes);
}

void TDocEntryDM::NewDocument()
{
    // The three flags mute different things: m_loading the change marking, m_lineEvents the scroll
    // handling, and m_ready makes CanEdit answer no until the draft is complete.
    const QXDllExport::WaitScope wait;
    m_loading = true;
    m_lineEvents = false;
    m_ready = false;
    try {
        // Runs when the try block is left, whether the draft was finished or an exception cut it
        // short, so both ways out drop the preview.
        const auto dropPreview = qScopeGuard([this] { DropStartedPreview(); });
        // The key -1 belongs to no document, so the read brings the columns without rows. The
        // header can then be appended to an open, empty dataset.
        ReadEmpty([this] { LoadDocument(-1); });
        m_stateCode = 1;
        cdsEntry.Append();
        cdsEntry.Post();
        m_lineCount = 0;
        if (m_host)
            m_host->RefreshShellActions();
        LoadContacts();
        SetSubTitle(cdsEntry.FieldByName(QStringLiteral("StatusDesc")).AsString());
        // Has to be read before PadItemRows: a count taken afterwards would include the blank rows
        // and treat them as real lines. The same order holds in OpenDocument.
        m_lineCount = cdsItem.RecordCount();
        if (m_host)
            m_host->FocusFirstInput();
        UpdateFormEditState();
        PadItemRows();
        UpdateLineEditing();
    } catch (const std::exception& failure) {
        // The document stays as far as it got.
        QXUtils::ShowWarningInfo(MessageOf(failure));
    }
    // Unlike OpenDocument, this sets fixed values rather than restoring the earlier ones, so the
    // module is ready for input whatever state it was in. A failure has been shown by now and is
    // not passed on, so the caller carries on as after a success.
    m_loading = false;
    m_ready = true;
    m_lineEvents = true;
    m_modified = false;
}

void TDocEntryDM::OpenDocument(int docEntry)
{
    const QXDllExport::WaitScope wait;
    // The former values are kept and put back at the end, because this can be called while a
    // caller has the events or the change marking switched off for its own work.
    const bool lineEvents = m_lineEvents;
    const bool loading = m_loading;
    m_loading = true;
    m_lineEvents = false;
    m_ready = false;
    platform::ui::GridView* view = m_host ? m_host->LineView() : nullptr;
    if (view)
        view->BeginUpdate();
    const bool frozen = m_frozen;
    std::exception_ptr failure;
    try {
        if (m_accessLevel != 0)
            LoadDocument(docEntry);
        if (m_accessLevel != 0 && HasRow(cdsEntry)) {
            const int state = EntrySave::StateOf(cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString());
            // A result of 0 or less means the status gave no known state; the previous state code
            // is then left standing.
            if (state > 0)
                m_stateCode = state;
            SetSubTitle(cdsEntry.FieldByName(QStringLiteral("StatusDesc")).AsString());
        } else {
            // No right or no such document: an empty, read-only view.
            LoadDocument(-1);
            // State 5 is read-only throughout: FormEditMode answers 1 for it, UpdateLineEditing
            // locks the grid and CanEdit is false. With access level 0 the document asked for is
            // not even read, since the load above is skipped.
            m_stateCode = 5;
            SetSubTitle(QStringLiteral("查阅限制"));
        }
        if (docEntry <= 0 && !cdsSum.Active() && cdsItem.Active())
            cdsSum.SetData(cdsItem.Data());
        if (SummaryViewActive)
            BuildLineSummary();
        LoadContacts();
        m_lineCount = cdsItem.RecordCount();
        if (!m_frozen) {
            if (m_host)
                m_host->FocusFirstInput();
            UpdateFormEditState();
        }
        PadItemRows();
        if (!m_frozen)
            UpdateLineEditing();
    } catch (...) {
        // Held back rather than thrown at once, because the grid's update lock, the controls and
        // the flags must be restored first. It is rethrown at the very end, so the caller still
        // learns of it. If posting the pending edits fails as well, the first failure is the one
        // kept.
        failure = std::current_exception();
    }
    try {
        PostPendingEdits();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    SetControlsDisabled(frozen);
    if (view)
        view->EndUpdate();
    if (m_host)
        m_host->RefreshShellActions();
    m_loading = loading;
    m_lineEvents = lineEvents;
    m_ready = true;
    m_modified = false;
    if (failure)
        std::rethrow_exception(failure);
}

// ------------------------------------------------------------------ blank rows and controls

void TDocEntryDM::TrimItemRows()
{
    if (!cdsItem.Active())
        return;
    // Left off on return, as removing rows moves the cursor and would fire the scroll handler. A
    // caller that trims therefore has to pad again, set the flag itself, or hold it in a rollback
    // as DeleteAllLines does.
    m_lineEvents = false;
    TrimLines(cdsItem, m_lineCount);
}

void TDocEntryDM::PadItemRows()
{
    // While the module is frozen the controls are already held off by SetControlsDisabled.
    // Switching them on at the end of this method would undo that in the middle of an approval or
    // a delete.
    if (!m_frozen)
        cdsItem.DisableControls();
    m_lineEvents = false;
    // The host's access level takes precedence over the module's own when there is a host. The
    // additional blank row is asked for only on a draft whose level is 1 or 2, that is, where a
    // line can be typed in.
    const int level = m_host ? m_host->HostAccessLevel() : m_accessLevel;
    const bool extra = AppendBlankRow && m_stateCode == 1 && (level == 1 || level == 2);
    try {
        PadLines(cdsItem, m_lineCount, m_minRowCount, extra, m_stateCode == 1);
    } catch (...) {
        if (!m_frozen && cdsItem.ControlsDisabled())
            cdsItem.EnableControls();
        throw;
    }
    if (!m_frozen && cdsItem.ControlsDisabled())
        cdsItem.EnableControls();
    // With no minimum set the flag stays off here. NewDocument and ValidateForSave then switch it
    // on themselves, and OpenDocument puts back the value it found.
    if (m_minRowCount > 0)
        m_lineEvents = true;
}

void TDocEntryDM::SetMinRowCount(int rows)
{
    if (rows == m_minRowCount)
        return;
    m_minRowCount = rows;
    // During a load the number is just stored, as the load pads the rows itself when it is done.
    if (!m_loading && cdsItem.Active())
        PadItemRows();
}

void TDocEntryDM::SetControlsDisabled(bool disabled)
{
    // A single flag, not a counter: a second call with the same value does nothing, and one call
    // with false ends the freeze however many asked for it. Nested users must therefore look at
    // m_frozen first, as SaveDocument does when AuditDocument has frozen the module.
    if (disabled == m_frozen)
        return;
    m_frozen = disabled;
    const QScopedValueRollback<bool> events(m_lineEvents, false);
    for (ClientDataSet* ds : std::as_const(m_registered)) {
        if (disabled)
            ds->DisableControls();
        else if (ds->ControlsDisabled())
            ds->EnableControls();
    }
    // Opening a document skips both of these updates while the module is frozen, so they are made
    // up for here.
    if (!disabled) {
        UpdateFormEditState();
        UpdateLineEditing();
    }
}

void TDocEntryDM::PostPendingEdits()
{
    for (ClientDataSet* ds : std::as_const(m_registered))
        PostChanges(*ds);
}

bool TDocEntryDM::ValidateForSave()
{
    // Checks without saving. The blank rows are taken out first so that the checks see real lines
    // only, and padded again afterwards. The reason for a refusal is left in ValidationText, which
    // is emptied beforehand so that no text of an earlier check remains.
    m_lineEvents = false;
    cdsItem.DisableControls();
    bool result = false;
    try {
        ValidationText.clear();
        TrimItemRows();
        result = ValidateDocument();
        PadItemRows();
    } catch (...) {
        cdsItem.EnableControls();
        m_lineEvents = true;
        throw;
    }
    cdsItem.EnableControls();
    m_lineEvents = true;
    return result;
}

bool TDocEntryDM::CanEdit()
{
    return cdsEntry.Active() && m_stateCode == 1 && m_ready && !m_loading;
}

bool TDocEntryDM::IsModified(bool pad)
{
    if (m_modified)
        return true;
    // The order of the tests matters: an edited header has been caught by m_modified above, so
    // what gets here without a line is an untouched draft, and leaving it needs no question.
    if (!HasRow(cdsEntry) || m_lineCount <= 0)
        return false;
    const QXDllExport::WaitScope wait;
    // A closed or cancelled document is reported as unchanged, even if its datasets hold pending
    // rows.
    const QString status = cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString();
    if (status == QLatin1String("CL") || status == QLatin1String("CA"))
        return false;
    if (OthersPending(m_registered, cdsItem))
        return true;
    // Blank rows are inserted rows too and would raise the change count, so they go before it is
    // read. Called with false, the method leaves them out and the line events off.
    TrimItemRows();
    const bool lines = cdsItem.Active() && cdsItem.ChangeCount() > 0;
    if (pad)
        PadItemRows();
    return lines;
}

platform::Decimal TDocEntryDM::ClearedQty()
{
    if (!HasRow(cdsItem))
        return {};
    // For the current line, the part of its quantity that is no longer open: Qty 10 with OpenQty 4
    // gives 6. The statuses 0 and N give zero without looking at the quantities.
    const Field* status = cdsItem.FindField(QStringLiteral("ItStatus"));
    const QString s = status ? status->AsString() : QString();
    if (s == QLatin1String("0") || s == QLatin1String("N"))
        return {};
    return PartLineRules::Exact(cdsItem.FindField(QStringLiteral("Qty"))) -
           PartLineRules::Exact(cdsItem.FindField(QStringLiteral("OpenQty")));
}

void TDocEntryDM::DeleteAllLines()
{
    if (!cdsItem.Active())
        return;
    // Set before the trim, which switches the flag off for good; the rollback brings back the
    // value from before the call.
    const QScopedValueRollback<bool> events(m_lineEvents, false);
    TrimItemRows();
    cdsItem.First();
    const QScopedValueRollback<bool> left(m_lineLeftTotals, true);
    while (!cdsItem.IsEmpty()) {
        // Takes its figures from the current row, so it has to come before the Delete. The
        // document totals are calculated once after the loop instead of once for each line.
        RemoveLineFromTotals(false);
        cdsItem.Delete();
    }
    m_lineCount = 0;
    CalcDocTotals();
}

int TDocEntryDM::FormEditMode() const
{
    // A draft, new or stored, is edited whole (mode 3: every editor not
    // tagged -1); an approved document (state 2, full access) or a state-3
    // one keeps only the editors tagged 1 writable (mode 2); else browse.
    const bool entry = m_accessLevel == 1 || m_accessLevel == 2;
    if (m_stateCode == 1 && entry)
        return 3;
    if ((m_stateCode == 2 && m_accessLevel == 1) || (m_stateCode == 3 && entry))
        return 2;
    return 1;
}

void TDocEntryDM::UpdateFormEditState()
{
    if (!m_host)
        return;
    m_host->SetHostEditMode(FormEditMode());
}

void TDocEntryDM::UpdateLineEditing()
{
    if (!m_host)
        return;
    // Stricter than FormEditMode. On a draft, levels 1 and 2 may both edit the lines; in state 2
    // or 3 the lines need level 1 and the consent of KeepLinesReadOnly, although level 2 can still
    // reach some header editors in state 3. Any other state locks the grid.
    const bool entry = m_accessLevel == 1 || m_accessLevel == 2;
    bool editable = false;
    if (m_stateCode == 1)
        editable = entry;
    else if (m_stateCode == 2 || m_stateCode == 3)
        editable = m_accessLevel == 1 && !KeepLinesReadOnly();
    m_host->SetLineGridReadOnly(!editable);
}

void TDocEntryDM::CountNewLine()
{
    // Called when the first blank row has become a real line. With three lines and blank rows 4
    // and 5, filling row 4 raises m_lineCount to 4 and gives row 5 its ItNum, so the next free row
    // is again the one with a number. The totals are updated before the cursor moves, as they read
    // the current row.
    const QScopedValueRollback<bool> events(m_lineEvents, false);
    ++m_lineCount;
    // The line filled at the first blank row enters the header totals now.
    AddLineToTotals(true);
    if (cdsItem.RecNo() < cdsItem.RecordCount()) {
        cdsItem.Next();
        if (Field* num = cdsItem.FindField(QStringLiteral("ItNum"))) {
            cdsItem.Edit();
            num->SetValue(cdsItem.FieldByName(QStringLiteral("DocIt")).Value());
            cdsItem.Post();
        }
    } else {
        // No blank row is left behind the new line, so one is added. ItemAfterInsert numbers it on
        // a draft, because the count raised above now equals the number of rows.
        cdsItem.Append();
        cdsItem.Post();
    }
    // Back to the line just filled, so the user goes on typing where he was.
    cdsItem.Prior();
}

// ------------------------------------------------------------------ navigation and finding

void TDocEntryDM::OpenNavigation()
{
    // An open list is left as it is, which keeps the one FindDocument may have put there: first,
    // prior, next and last then walk the found documents.
    if (cdsNavigation.Active() || cdsNavigation.ProviderName().isEmpty())
        return;
    cdsNavigation.SetCommandText(NavigationCommand(NavigationWhere, QString(), NavigationOrder));
    cdsNavigation.Open();
}

void TDocEntryDM::Navigate(int step)
{
    if (m_accessLevel == 0)
        return;
    const QXDllExport::WaitScope wait;
    // Any answer but 1 stays on the document. The cursor of the navigation list has not moved at
    // this point, so it still matches what is shown.
    if (cdsEntry.Active() && IsModified(true) &&
        QXUtils::AskQuestion(QStringLiteral("凭证已被修改，继续将取消本次修改？")) != 1)
        return;
    if (cdsNavigation.ProviderName().isEmpty())
        return;
    if (!cdsNavigation.Active())
        OpenNavigation();
    switch (step) {
    case 0: cdsNavigation.First(); break;
    case 1: cdsNavigation.Prior(); break;
    case 2: cdsNavigation.Next(); break;
    default: cdsNavigation.Last(); break;
    }
    if (cdsNavigation.IsEmpty()) {
        PadItemRows();
        return;
    }
    const int target = cdsNavigation.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    // A step can end where it began, for instance next on the last document. The document is then
    // not read again; the blank rows are just made up.
    if (HasRow(cdsEntry) && cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger() == target)
        PadItemRows();
    else
        OpenDocument(target);
}

void TDocEntryDM::FirstDocument() { Navigate(0); }
void TDocEntryDM::PriorDocument() { Navigate(1); }
void TDocEntryDM::NextDocument() { Navigate(2); }
void TDocEntryDM::LastDocument() { Navigate(3); }

void TDocEntryDM::FindDocument()
{
    if (!FinderClass)
        throw platform::Error(QStringLiteral("没有定义查找窗体类"));
    // The finder is created once and shown again on later calls. Its fixed condition is set anew
    // each time, since the access level may have changed in between.
    if (!m_finder)
        m_finder = FinderClass(m_host ? m_host->HostWidget() : nullptr);
    // Without a right the finder lists nothing.
    m_finder->SetFixedWhere(m_accessLevel == 0 ? QStringLiteral("-1=1") : FinderCondition);
    if (m_finder->exec() == QDialog::Accepted) {
        const QXDllExport::WaitScope wait;
        ClientDataSet* found = m_finder->GetMainDataSet();
        // The finder's own key wins. If it has none, the current row of its list is taken, and if
        // that is empty too the key stays -1, for which OpenDocument shows the empty, read-only
        // view.
        int chosen = m_finder->KeyValue.IsEmpty() ? -1 : m_finder->KeyValue.ToInt();
        if (found && found->Active()) {
            if (chosen < 0 && !found->IsEmpty())
                chosen = found->FieldByName(QStringLiteral("DocEntry")).AsInteger();
            // Navigation now walks the found list.
            cdsNavigation.Close();
            // The list is positioned on the chosen document as well, so that the next and prior
            // commands continue from there and not from its first row.
            cdsNavigation.SetData(found->Data());
            cdsNavigation.Locate(QStringLiteral("DocEntry"), Variant(chosen));
        }
        OpenDocument(chosen);
    } else if (m_host && m_host->ApplyingParams()) {
        // A form opened for finding is freed instead of shown.
        m_host->SetMayShow(false);
    }
}

// ------------------------------------------------------------------ checks

void TDocEntryDM::CheckClosedPeriod() const
{
    // These four types may be dated before the open period; any other type is refused by the throw
    // below. Both SaveDocument and AuditDocument depend on this, and through the save so do the
    // state changes.
    if (m_objType == 3312 || m_objType == 3313 || m_objType == 8112 || m_objType == 8113)
        return;
    if (BeforeOpenPeriod(cdsEntry))
        throw platform::Error(ClosedPeriodText());
}

bool TDocEntryDM::CheckEditAllowed()
{
    // A header not yet stored needs no check of its maker, and without a header there is nothing
    // to protect. In the refused case the warning is shown here, so the caller has nothing left to
    // do but stop.
    if (!cdsEntry.Active() || !HasRow(cdsEntry) || cdsEntry.GetUpdateStatus() == platform::usInserted)
        return true;
    if (OtherMaker(cdsEntry)) {
        QXUtils::ShowWarningInfo(QStringLiteral("系统禁止修改/删除他人填制凭证。"));
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ saving

EntrySave::EntryFlags TDocEntryDM::SaveFlags() const
{
    // RunAfterHook and PostAfterSave hold for one save. AuditDocument sets them before calling
    // SaveDocument, which clears them when its frame closes; the catch in AuditDocument clears
    // them for a save that threw before it got that far. Left on, they would make the next
    // ordinary save an approving one.
    EntrySave::EntryFlags flags;
    flags.hooks = UseServerHooks;
    flags.approving = RunAfterHook;
    flags.deleting = Deleting;
    flags.autoPost = PostAfterSave;
    return flags;
}

bool TDocEntryDM::SaveDocument()
{
    // The rights and the closed period, raised.
    if (m_accessLevel == 0 || m_accessLevel == 3)
        throw platform::Error(QStringLiteral("操作权限限制！"));
    // The rights and the period are tested before any flag or control is touched, so a throw here
    // leaves nothing to undo. Levels 1 and 2 may save.
    CheckClosedPeriod();
    // The frame: pending edits posted, the wait state, the line controls off.
    m_hookFailed = false;
    m_rightsLost = false;
    PostPendingEdits();
    const QXDllExport::WaitScope wait;
    m_ready = false;
    // Taken before the blank rows go, because the trim, the batch and serial loop and the reload
    // all move the cursor.
    const int lineRow = cdsItem.Active() ? cdsItem.RecNo() : -1;
    platform::ui::GridView* view = m_host ? m_host->LineView() : nullptr;
    // False when the module is frozen or the grid already locked by a caller, as during an
    // approval. The one who switched the controls off then switches them on again, not this
    // method.
    const bool lockControls = !m_frozen && !(view && view->IsUpdateLocked());
    if (lockControls)
        cdsItem.DisableControls();
    bool validated = false;
    bool result = false;
    std::exception_ptr failure;
    try {
        // Before the validation and the apply, so that padding rows are neither checked nor sent
        // to the server.
        TrimItemRows();
        ValidationText.clear();
        validated = ValidateDocument() && (!m_host || m_host->MaySave());
        // A refusal with a text is raised; one without is a silent false.
        if (!validated && !ValidationText.isEmpty())
            throw platform::Error(ValidationText);
        if (validated) {
            EntrySave::EntrySteps steps;
            steps.apply = [this] { ApplyDocumentUpdates(); };
            // The two write methods take the current line, hence the walk through the dataset. A
            // line with both marks gets both records. PostBatchSerialRecords comes after the loop
            // so that the records of all lines are gathered before they are sent.
            steps.batchSerial = [this] {
                if (!ImmediateStock || !cdsItem.Active())
                    return;
                for (cdsItem.First(); !cdsItem.Eof(); cdsItem.Next()) {
                    if (!LineMovesStock())
                        continue;
                    const Field* batch = cdsItem.FindField(QStringLiteral("IsBatch"));
                    const Field* serial = cdsItem.FindField(QStringLiteral("IsSerialNumber"));
                    if (batch && batch->AsBoolean())
                        WriteLineBatchRecord();
                    if (serial && serial->AsBoolean())
                        WriteLineSerialRecord();
                }
                PostBatchSerialRecords();
            };
            steps.reload = [this](int docEntry) { LoadDocument(docEntry); };
            // One call unless batch or serial records are written with the
            // save or a dataset's handler must run inside the apply.
            steps.oneCall = [this] { return SavesInOneCall() && !ImmediateStock && HandlersAllowOneCall(); };
            steps.handlersAhead = BeforeApplyRunsAhead();
            steps.completeRequest = [this](EntrySave::OneCallReads& reads) {
                AddLoadReads(reads, QStringLiteral("DocEntry"));
            };
            steps.autoPost = [this] { AutoPost(); };
            steps.afterCommit = [this] { m_modified = false; };
            QString failureText;
            if (!RunSave(steps, failureText))
                throw platform::Error(failureText);
            result = true;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The frame closed: back on the line, the blank rows padded, the
    // controls on again; also after a failure.
    try {
        // The cursor returns only to a row that is still a real line. With three lines and the
        // cursor on blank row 5 before the save, the condition fails and the row is left as it is.
        if (validated && cdsItem.Active() && lineRow > 0 && lineRow <= m_lineCount && lineRow <= cdsItem.RecordCount())
            cdsItem.SetRecNo(lineRow);
        PadItemRows();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (lockControls) {
        if (cdsItem.ControlsDisabled())
            cdsItem.EnableControls();
        if (m_host)
            m_host->RefreshShellActions();
        if (m_minRowCount > 0)
            m_lineEvents = true;
    }
    m_ready = true;
    RunAfterHook = false;
    PostAfterSave = false;
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

// ------------------------------------------------------------------ approval

void TDocEntryDM::AuditDocument()
{
    // The right to approve, the pending edits and the closed period.
    if (m_accessLevel != 1)
        throw platform::Error(QStringLiteral("操作权限限制！"));
    // Comes first so that the period and the limits are tested against what the user has just
    // typed, not against the values from before the edit.
    PostPendingEdits();
    CheckClosedPeriod();
    ClientDataSet& e = cdsEntry;
    // Limits of the user.
    const double maxDisc = SessionNumber(QStringLiteral("MAXDISC"));
    const double maxTotal = SessionNumber(QStringLiteral("MAXDOCTOTAL"));
    const bool ctrTotal = SessionFlag(QStringLiteral("CTRDOCTOTAL"));
    // Three outcomes. Without a tag the total check stays on and the discount limit is MAXDISC,
    // the same as for a tag of true; a tag of false turns both checks off, as the total test then
    // fails and the limit becomes 0.
    const std::optional<bool> tag = EntrySave::TypeTag(m_objType);
    static const int totalTypes[] = {3301, 3302, 3303, 3304, 3305, 3307, 3312, 8101, 8102,
                                     8103, 8104, 8105, 8106, 8107, 8109, 8112};
    static const int discTypes[] = {8101, 8102, 8103, 8104, 8105, 8106, 8107, 8109, 8112};
    const auto among = [this](const auto& types) {
        return std::find(std::begin(types), std::end(types), m_objType) != std::end(types);
    };
    // The limit itself is still allowed: with MAXDOCTOTAL 10000 a total of 10000 passes and
    // 10000.01 is refused. The discount check below compares in the same way.
    if (HasRow(e) && ctrTotal && tag.value_or(true) && among(totalTypes)) {
        if (const Field* total = e.FindField(QStringLiteral("DocTotal")); total && total->AsFloat() > maxTotal)
            throw platform::Error(QStringLiteral("最大金额限制，不能对此凭证进行确认操作。"));
    }
    const double discLimit = tag && !*tag ? 0.0 : maxDisc;
    const Field* discPrcntLimit = QXDllExport::InitSalValueData && QXDllExport::InitSalValueData->Active()
                                      ? QXDllExport::InitSalValueData->FindField(QStringLiteral("DiscPrcntLimit"))
                                      : nullptr;
    // Needs a limit above 0, the DiscPrcntLimit switch in the sales settings and a sales type from
    // the list. Settings that are not loaded, or lack the column, mean no check.
    if (HasRow(e) && discLimit > 0 && discPrcntLimit && discPrcntLimit->AsBoolean() && among(discTypes)) {
        if (const Field* disc = e.FindField(QStringLiteral("DiscSum")); disc && disc->AsFloat() > discLimit)
            throw platform::Error(QStringLiteral("最大折扣限制，不能对此凭证进行确认操作。"));
    }
    // The approval's posting flags and the header as it was.
    PostAfterSave = false;
    m_postable = IsPostableType(m_objType);
    const int stateBefore = m_stateCode;
    const bool modifiedBefore = m_modified;
    PostChanges(e);
    // Nothing to approve without a header; an approval asks first and stamps the ratifier.
    if (!HasRow(e))
        return;
    const Variant statusBefore = e.FieldByName(QStringLiteral("DocStatus")).Value();
    const Variant descBefore = e.FindField(QStringLiteral("StatusDesc")) ? e.FieldByName(QStringLiteral("StatusDesc")).Value() : Variant();
    // From states other than 1 and 2 the method still saves, but it asks nothing, stamps no
    // ratifier and leaves the status and the posting flag alone.
    const bool approving = stateBefore == 1 || stateBefore == 2;
    // Tested before the question and before the header is changed, so a refusal here needs no
    // restoring.
    if (approving && Traits().leavesStockRecord(m_objType, e, cdsItem) && InClosedStockPeriod(m_objType, e))
        throw platform::Error(ClosedStockPeriodText());
    if (approving) {
        if (QXUtils::AskQuestion(QStringLiteral("单据审核后就不可再修改，是否继续？")) != 1)
            return;
        RunAfterHook = true;
        const Field* jrnl = e.FindField(QStringLiteral("JrnlID"));
        // A header that already carries a JrnlID of 1 or more is not posted a second time.
        PostAfterSave = m_postable && !(jrnl && jrnl->AsInteger() >= 1);
        e.Edit();
        if (Field* f = e.FindField(QStringLiteral("Ratifier")))
            f->SetAsString(QXDllExport::GetUserName());
        if (Field* f = e.FindField(QStringLiteral("RatifierID")))
            f->SetAsString(QXDllExport::GetUserID());
        if (Field* f = e.FindField(QStringLiteral("ApproveDate")))
            f->SetAsDateTime(DateTime::FromDateTime(QDateTime::currentDateTime()));
        // Set before the save so that the new status travels to the server with the document. This
        // is also why a failed save must be followed by restore: the form would otherwise show an
        // approval that was not stored.
        e.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("AC"));
        if (Field* f = e.FindField(QStringLiteral("StatusDesc")))
            f->SetAsString(stateBefore == 1 ? QStringLiteral("正文") : QStringLiteral("正文:已审批"));
        e.Post();
    }
    // Puts the stored state back on the header after a failed approval.
    const auto restore = [&] {
        if (!HasRow(e))
            return;
        e.Edit();
        e.FieldByName(QStringLiteral("DocStatus")).SetValue(statusBefore);
        if (Field* f = e.FindField(QStringLiteral("StatusDesc")))
            f->SetValue(descBefore);
        if (approving) {
            for (const char* name : {"Ratifier", "RatifierID", "ApproveDate"}) {
                if (Field* f = e.FindField(QLatin1String(name)))
                    f->Clear();
            }
        }
        PostChanges(e);
        // Editing the header above fires its AfterEdit handler, which marks the document as
        // changed. The earlier value is put back so that a failed approval alone does not lead to
        // a question about lost changes.
        m_modified = modifiedBefore;
    };
    // The line grid detached while the approving save runs.
    platform::ui::GridView* view = m_host ? m_host->LineView() : nullptr;
    if (view)
        view->BeginUpdate();
    if (m_host)
        m_host->DetachLineGrid(true);
    // With the module frozen, SaveDocument leaves the line controls to this method. The closing
    // steps in reattach bring the grid back before the freeze ends, and release its update lock
    // last.
    SetControlsDisabled(true);
    const auto reattach = [&] {
        if (m_host)
            m_host->DetachLineGrid(false);
        UpdateLineEditing();
        if (m_host)
            m_host->RefreshShellActions();
        SetControlsDisabled(false);
        if (view)
            view->EndUpdate();
    };
    try {
        if (SaveDocument()) {
            if (approving) {
                // The save may have replaced the header's rows, so the status is read again rather
                // than assumed. AC leads to state 3, where part of the form stays writable;
                // anything else, or no header, leads to the read-only state 5.
                m_stateCode = HasRow(e) && e.FieldByName(QStringLiteral("DocStatus")).AsString() == QLatin1String("AC") ? 3 : 5;
                UpdateFormEditState();
            }
            SetSubTitle(HasRow(e) && e.FindField(QStringLiteral("StatusDesc")) ? e.FieldByName(QStringLiteral("StatusDesc")).AsString()
                                                                                : QString());
            QXDllExport::ShellMessage(QStringLiteral("成功审核%1 [%2 - %3]。")
                                          .arg(m_title, EntrySave::NumDesc(cdsNumCa, e),
                                               HasRow(e) ? e.FieldByName(QStringLiteral("DocNum")).AsString() : QString()),
                                      QStringLiteral("I"));
        } else {
            // Reached when the save was refused without a text. Nothing is reported here; the
            // header and the state simply go back to what they were.
            restore();
            m_stateCode = stateBefore;
        }
        reattach();
    } catch (const std::exception& failure) {
        // A failed approval puts the header back.
        try {
            restore();
        } catch (const std::exception&) {
            // The approval's failure is the one to show.
        }
        m_stateCode = stateBefore;
        // Keeps the scroll handler quiet while the grid is attached again and the pending edits
        // are posted; switched on right after, even if one of those steps fails.
        m_lineEvents = false;
        try {
            reattach();
            PostPendingEdits();
        } catch (const std::exception&) {
            // As above.
        }
        m_lineEvents = true;
        PostAfterSave = false;
        RunAfterHook = false;
        if (m_host)
            m_host->RefreshShellActions();
        // A failed save is shown and ends here, while the refusals before the save, such as
        // missing rights or an exceeded limit, are thrown to the caller. Those who call this
        // method must handle both ways.
        QXUtils::ShowWarningInfo(MessageOf(failure));
    }
}

// ------------------------------------------------------------------ delete and state changes

void TDocEntryDM::DeleteDocument()
{
    // The right to delete.
    if (m_accessLevel == 0 || m_accessLevel == 3)
        throw platform::Error(QStringLiteral("操作权限限制！"));
    if (!HasRow(cdsEntry))
        return;
    // Only a draft of the user's own is deleted, after a question.
    if (m_stateCode != 1 || cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString() != QLatin1String("CG")) {
        QXUtils::ShowInformation(QStringLiteral("不能删除正文凭证！"));
        return;
    }
    if (OtherMaker(cdsEntry)) {
        QXUtils::ShowWarningInfo(QStringLiteral("系统禁止修改/删除他人填制凭证。"));
        return;
    }
    if (QXUtils::AskQuestion(QStringLiteral("是否删除当前凭证？")) != 1)
        return;
    // Every dataset's rows and the header deleted in one transaction.
    const bool loading = m_loading;
    try {
        const QXDllExport::WaitScope wait;
        m_loading = true;
        SetControlsDisabled(true);
        int docEntry = -1;
        try {
            // A document never saved has nothing on the server.
            const bool stored = cdsEntry.GetUpdateStatus() != platform::usInserted;
            // Read while the header row still exists; after the delete it is needed to find the
            // document in the navigation list.
            docEntry = cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
            DeleteInTransaction(docEntry, stored, [this] { TrimItemRows(); });
            m_lineCount = 0;
        } catch (...) {
            m_lineCount = cdsItem.Active() ? cdsItem.RecordCount() : 0;
            SetControlsDisabled(false);
            throw;
        }
        // The next document of the navigation list, else a new one.
        SetControlsDisabled(false);
        // Only the list in memory changes. Merging the log turns the removal into the list's plain
        // content, so it is not carried along as a pending change. The cursor is then on a
        // neighbouring document, which is opened next.
        if (cdsNavigation.Active() && cdsNavigation.Locate(QStringLiteral("DocEntry"), Variant(docEntry))) {
            cdsNavigation.Delete();
            cdsNavigation.MergeChangeLog();
        }
        // Restored before the next document is opened, because OpenDocument puts back the value it
        // finds on entry: with the flag still on, later edits would not mark the document as
        // changed.
        m_loading = loading;
        if (cdsNavigation.Active() && !cdsNavigation.IsEmpty())
            OpenDocument(cdsNavigation.FieldByName(QStringLiteral("DocEntry")).AsInteger());
        else
            NewDocument();
    } catch (const std::exception& failure) {
        // A failed delete pads the line rows again.
        try {
            PadItemRows();
        } catch (const std::exception&) {
            // The delete's failure is the one to show.
        }
        m_loading = loading;
        QXUtils::ShowWarningInfo(MessageOf(failure));
    }
}

void TDocEntryDM::ChangeState(const QString& status, const QString& statusDesc, int stateOnFailure)
{
    // Goes through the whole SaveDocument, so the rights, the closed period and the validation
    // apply to a cancel, restore or close just as to an ordinary save. The old status and text are
    // kept first, for putting back.
    ClientDataSet& e = cdsEntry;
    const Variant statusBefore = e.FieldByName(QStringLiteral("DocStatus")).Value();
    const Variant descBefore = e.FindField(QStringLiteral("StatusDesc")) ? e.FieldByName(QStringLiteral("StatusDesc")).Value() : Variant();
    e.Edit();
    e.FieldByName(QStringLiteral("DocStatus")).SetAsString(status);
    if (Field* f = e.FindField(QStringLiteral("StatusDesc")))
        f->SetAsString(statusDesc);
    e.Post();
    bool saved = false;
    QString message;
    try {
        saved = SaveDocument();
    } catch (const std::exception& failure) {
        // A thrown failure and a silent refusal are brought together here: both leave saved false
        // and take the same way back. The first shows its message, the second has none.
        message = MessageOf(failure);
    }
    if (!saved) {
        // The stored state stays on the form.
        m_stateCode = stateOnFailure;
        if (HasRow(e)) {
            e.Edit();
            e.FieldByName(QStringLiteral("DocStatus")).SetValue(statusBefore);
            if (Field* f = e.FindField(QStringLiteral("StatusDesc")))
                f->SetValue(descBefore);
            PostChanges(e);
        }
        try {
            PadItemRows();
        } catch (const std::exception&) {
            // The save's failure is the one to show.
        }
        if (!message.isEmpty())
            QXUtils::ShowWarningInfo(message);
        return;
    }
    SetSubTitle(HasRow(e) && e.FindField(QStringLiteral("StatusDesc")) ? e.FieldByName(QStringLiteral("StatusDesc")).AsString() : QString());
    if (m_host) {
        // A restored document gets the partly writable form, its lines following
        // KeepLinesReadOnly. With CA or CL the header goes to browse mode and the lines are
        // locked.
        if (status == QLatin1String("AC")) {
            m_host->SetHostEditMode(2);
            m_host->SetLineGridReadOnly(m_lineCount > 0 && KeepLinesReadOnly());
        } else {
            m_host->SetHostEditMode(1);
            m_host->SetLineGridReadOnly(true);
        }
        m_host->RefreshShellActions();
    }
}

void TDocEntryDM::CancelDocument()
{
    if (StateStepAllowed(StateStep::Cancel))
        ChangeState(QStringLiteral("CA"), QStringLiteral("正文-撤销"), 3);
}

void TDocEntryDM::RestoreDocument()
{
    if (StateStepAllowed(StateStep::Restore))
        ChangeState(QStringLiteral("AC"), QStringLiteral("正文"), 4);
}

void TDocEntryDM::CloseDocument()
{
    if (StateStepAllowed(StateStep::Close))
        ChangeState(QStringLiteral("CL"), QStringLiteral("正文-关闭"), 3);
}

// ------------------------------------------------------------------ document commands

void TDocEntryDM::ShowItemInfo()
{
    if (!HasRow(cdsItem) || !cdsItem.FindField(QStringLiteral("PartID")))
        return;
    // The header's plant is used only when the lines have no FTCode column at all. If the column
    // exists but is empty on this line, the header is not consulted and nothing is shown.
    QString plant;
    if (const Field* f = cdsItem.FindField(QStringLiteral("FTCode")))
        plant = f->AsString();
    else if (const Field* h = cdsEntry.FindField(QStringLiteral("FTCode")); h && HasRow(cdsEntry))
        plant = h->AsString();
    if (plant.isEmpty())
        return;
    QXDllExport::ShowPartInfo(plant, cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger());
}

void TDocEntryDM::ShowDocumentSetup()
{
    if (!m_host || !m_host->LineView() ||
        !RunColumnSetup(m_host->HostWidget(), m_host->LineView(), m_host->DefaultLayoutPath(), cdsEntry, cdsItem,
                        m_objType))
        return;
    // Comes before the layout is saved, so the stored layout already reflects it. If the user
    // leaves the setup without confirming, neither step is reached.
    m_host->HideCostAndPriceColumns();
    m_host->SaveLineLayout(m_host->DefaultLayoutPath());
    if (SummaryViewActive)
        BuildLineSummary();
}

void TDocEntryDM::OpenBaseDocument()
{
    // Works from the current line; ItemAfterScroll enables the matching button only where
    // BaseEntry is above 0. Without a host the window handle is passed as 0.
    OpenLinkedDocument(cdsItem, QStringLiteral("BaseType"), QStringLiteral("BaseEntry"), m_host ? m_host->HostHandle() : 0);
}

void TDocEntryDM::OpenTargetDocument()
{
    OpenLinkedDocument(cdsItem, QStringLiteral("TargetType"), QStringLiteral("TargetEntry"),
                       m_host ? m_host->HostHandle() : 0);
}

void TDocEntryDM::NewLineDisplayMode()
{
    const int number = AddNamedLayout(m_host ? m_host->HostWidget() : nullptr, cdsItShow, m_objType, m_layoutListFile);
    if (number == 0)
        return;
    if (m_host) {
        m_host->DisplayModeAdded(number);
        m_host->SaveLineLayout(m_host->DefaultLayoutPath());
    }
}

// ------------------------------------------------------------------ look-ups

void TDocEntryDM::OpenCurrency(const QString& code)
{
    // All look-ups below share this one dataset, and each closes it and points it at another
    // provider. A caller has to read what it needs before the next look-up runs, or it reads the
    // columns of a different list.
    cdsPublic.Close();
    cdsPublic.SetProviderName(QStringLiteral("QX_DMCurrency"));
    cdsPublic.SetCommandText(QStringLiteral("WHERE CurrCode=") + Quoted(code));
    cdsPublic.Open();
}

void TDocEntryDM::OpenTax(int taxID)
{
    cdsPublic.Close();
    cdsPublic.SetProviderName(QStringLiteral("QX_DMTax"));
    cdsPublic.SetCommandText(QStringLiteral("WHERE TaxID = %1").arg(taxID));
    cdsPublic.Open();
}

void TDocEntryDM::OpenBuyItem(int partID, const QString& plant)
{
    cdsPublic.Close();
    cdsPublic.SetProviderName(QStringLiteral("QX_BMListBuyMateriel"));
    // Rows without a plant match as well as those of the given one. The latest purchase comes
    // first, so a caller that takes the first row gets the most recent price data. The number is
    // filled in before the plant text, so no text with a percent sign is in the string when its
    // own placeholder is replaced.
    cdsPublic.SetCommandText(QStringLiteral("WHERE PartID=%1 AND (FTCode = %2 OR FTCode IS NULL) ORDER BY LastPurDate DESC, PartCode")
                                 .arg(partID)
                                 .arg(Quoted(plant)));
    cdsPublic.Open();
}

void TDocEntryDM::OpenSalesItem(int partID, const QString& plant)
{
    cdsPublic.Close();
    cdsPublic.SetProviderName(QStringLiteral("QX_BMListSalMateriel"));
    // The plant passes through DefaultPlant here and in FindSalesItems, whereas OpenBuyItem uses
    // it as given.
    cdsPublic.SetCommandText(QStringLiteral("WHERE PartID=%1 AND (FTCode = %2 OR FTCode IS NULL) ORDER BY LastSalDate DESC, PartCode")
                                 .arg(partID)
                                 .arg(Quoted(DefaultPlant(plant))));
    cdsPublic.Open();
}

QString TDocEntryDM::ItemSearchWhere(const QString& text, const QString& plant)
{
    // This copy is for the LIKE patterns, which bring their own quotes, so quotes inside the text
    // are doubled: AB'1 becomes AB''1. The exact comparisons use the text through Quoted instead.
    QString like = text;
    like.replace(u'\'', QStringLiteral("''"));
    const QString exact = Quoted(text);
    // The code has to begin with the text, the description may contain it anywhere, and the other
    // three columns must equal it. In %%1% the first percent sign stays as the wildcard and %1 is
    // replaced. The arguments are filled in with one call, so a search text that itself contains
    // %2 or %3 is not expanded again.
    return QStringLiteral("(PartCode LIKE '%1%' OR PartDesc LIKE '%%1%' OR EANCode = %2 OR SearchKey = %2 OR SWWData = %2) "
                          "AND (FTCode = %3 OR FTCode IS NULL) AND IsSale = 1")
        .arg(like, exact, Quoted(plant));
}

void TDocEntryDM::FindSalesItems(const QString& text, const QString& plant)
{
    cdsPublic.Close();
    cdsPublic.SetProviderName(QStringLiteral("QX_BMListSalMateriel"));
    // Two rows are enough to tell a single match from several without fetching the whole list.
    // With several, the first is the one sold last.
    cdsPublic.SetCommandText(QStringLiteral("TOP 2 WHERE ") + ItemSearchWhere(text, DefaultPlant(plant)) +
                             QStringLiteral(" ORDER BY LastSalDate DESC, PartCode"));
    cdsPublic.Open();
}
