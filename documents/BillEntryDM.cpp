/*
 * Keeps one bill, a header row in cdsEntry with its lines and other registered datasets, and moves
 * it between states. State codes 1 to 5 follow the statuses CG, CH, AC, CA and CL; 0 means no row.
 * Cancel, restore, close and approve change the header and then call SaveBill, which applies,
 * reloads and commits in one server transaction. AutoPostPending and AuditSave steer a single save
 * and are cleared at its end; Deleting turns the apply order round. SaveBill does not call
 * CanSave, so a caller that wants the checks runs it first.
 */
#include "documents/BillEntryDM.h"

#include "client/IQXShell.h"
#include "client/QXListData_DM.h"
#include "framework/QXDllExport.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <utility>

using platform::ClientDataSet;
using platform::DateTime;
using platform::Field;
using platform::Variant;

namespace {

// Gives the empty variant when there is no shell, so callers that convert the result test IsEmpty
// first.
Variant SessionVar(const QString& name)
{
    Variant value;
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->GetVar(name, value);
    return value;
}

// An empty variable reads as off: without a shell, neither ModifyLimit nor DesignModule takes
// effect.
bool SessionFlag(const QString& name)
{
    const Variant value = SessionVar(name);
    return !value.IsEmpty() && value.ToBool();
}

// A field the dataset lacks and a blank one both come back as an empty string, so callers need a
// single test for "not set".
QString Trimmed(const ClientDataSet& dataSet, const char* field)
{
    const Field* f = dataSet.FindField(QLatin1String(field));
    return f ? f->AsString().trimmed() : QString();
}

// Searched from the top by TitleOf. Titles are not unique (3516 and 6203 share one), so a title
// cannot be turned back into a type. Type 6102 is absent because its title contains a configurable
// word.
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

// Reads the rules for the object type, wires the datasets and opens the two lookup lists.
// QXDllExport::ListData must be set before this runs. No bill is loaded here; NewBill or OpenBill
// does that.
TBillEntryDM::TBillEntryDM(QObject* owner, int objType)
    : QObject(owner), m_objType(objType)
{
    // Quantity rules of the object type; blanks and a missing row give the
    // defaults.
    ClientDataSet& types = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_ObjType"));
    // Locate moves the current row of a list that other code reaches by the same name, so the
    // three values are read at once.
    if (types.Active() && types.Locate(QStringLiteral("ObjType"), Variant(objType))) {
        const QString pack = Trimmed(types, "PackCalCase");
        const QString qty = Trimmed(types, "QtyCalCase");
        const QString rate = Trimmed(types, "UMRateCase");
        if (!pack.isEmpty())
            m_packCalCase = pack;
        if (!qty.isEmpty())
            m_qtyCalCase = qty;
        if (!rate.isEmpty())
            m_umRateCase = rate;
    }
    ClientDataSet& init = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_SysInitInfo"));
    m_partFactorCalCase = Trimmed(init, "PartFactorCalCase");
    m_partFactorCalValus = Trimmed(init, "PartFactorCalValus");

    platform::remote::ServerConnection* connection = QXDllExport::AppServer;
    // The connection has to be in place before the first Open, which for the lookup lists comes at
    // the end of this constructor.
    for (ClientDataSet* ds : {&cdsEntry, &cdsItem, &cdsDocType, &cdsNumCa, &cdsPayInfo, &cdsStockArchive,
                              &cdsStockArchives})
        ds->SetRemoteServer(connection);
    cdsDocType.SetProviderName(QStringLiteral("QX_BMListDocType"));
    cdsNumCa.SetProviderName(QStringLiteral("QX_BMListNumCa"));
    cdsPayInfo.SetProviderName(QStringLiteral("QX_DOCPayInfo"));
    cdsStockArchive.SetProviderName(QStringLiteral("QX_StockArchive"));
    // The condition is never true, so opening with it yields the fields without any rows.
    // WriteStockArchive uses that to append to an empty set.
    cdsStockArchive.SetCommandText(QStringLiteral("WHERE -1=1"));
    cdsStockArchives.SetProviderName(QStringLiteral("QX_StockArchives"));
    cdsStockArchives.SetCommandText(QStringLiteral("WHERE -1=1"));
    // Runs on every insert into the header, so Append in NewBill already returns a row filled with
    // defaults.
    cdsEntry.AfterInsert = [this](ClientDataSet&) { EntryAfterInsert(); };

    // Registers cdsEntry and cdsItem even if no further datasets are ever added; a later call
    // replaces the whole list.
    RegisterDataSets({});
    // Level 0 blocks opening a bill, 1 and 2 allow entry and state changes, and approval asks for
    // exactly 1.
    m_accessLevel = QXDllExport::CheckRight(objType);
    m_title = TitleOf(objType, Trimmed(init, "CaptionPartName"));

    // The default category first.
    cdsNumCa.SetCommandText(QStringLiteral("WHERE ObjType = %1 ORDER BY DefItem DESC").arg(objType));
    cdsNumCa.Open();
    cdsDocType.SetCommandText(QStringLiteral("WHERE ObjType = %1").arg(objType));
    cdsDocType.Open();
}

TBillEntryDM::~TBillEntryDM() = default;

// Type 6102 builds its title from the configured word for items, falling back to 存货, so an empty
// word gives 存货需求计划. A type found nowhere gives an empty string.
QString TBillEntryDM::TitleOf(int objType, const QString& itemWord)
{
    if (objType == 6102)
        return (itemWord.isEmpty() ? QStringLiteral("存货") : itemWord) + QStringLiteral("需求计划");
    for (const auto& t : kTitles) {
        if (t.objType == objType)
            return QString::fromUtf8(t.title);
    }
    return QString();
}

// Replaces the list and appends the header and line datasets if no entry bears their name. Passing
// one dataset x gives x, cdsEntry, cdsItem. The order matters: LoadBill opens in it and
// ApplyDocumentUpdates sends in it. Only pointers are kept, so the datasets must outlive their
// registration.
void TBillEntryDM::RegisterDataSets(const QList<ClientDataSet*>& dataSets)
{
    m_registered = dataSets;
    for (ClientDataSet* own : {&cdsEntry, &cdsItem}) {
        bool found = false;
        // Compares names, not addresses: a dataset named like cdsItem stands in for it in the
        // list.
        for (const ClientDataSet* ds : std::as_const(m_registered))
            found = found || ds->Name() == own->Name();
        if (!found)
            m_registered.append(own);
    }
}

// Makes the current rows the new baseline, so changes already applied are not sent again by the
// next save. It must therefore follow a successful apply.
void TBillEntryDM::MergeChangeLogs()
{
    for (ClientDataSet* ds : std::as_const(m_registered)) {
        if (ds->Active())
            ds->MergeChangeLog();
    }
}

// Active is tested first, so a closed dataset is never asked whether it is empty.
bool TBillEntryDM::HasRow(const ClientDataSet& dataSet)
{
    return dataSet.Active() && !dataSet.IsEmpty();
}

void TBillEntryDM::EntryAfterInsert()
{
    ClientDataSet& e = cdsEntry;
    // A provisional id and a preview number: no counter advances.
    e.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(QXDllExport::GetNewEntityID(QString::number(m_objType), false));
    e.FieldByName(QStringLiteral("ObjType")).SetAsInteger(m_objType);
    e.FieldByName(QStringLiteral("HandWrtten")).SetAsBoolean(false);
    e.FieldByName(QStringLiteral("Printed")).SetAsBoolean(false);
    // Used twice below: as the bill's date and, when not empty, as the date for which the preview
    // number is formed.
    const Variant docDate = SessionVar(QStringLiteral("DOCDATE"));
    e.FieldByName(QStringLiteral("DocDate")).SetValue(docDate);
    if (HasRow(cdsDocType)) {
        cdsDocType.First();
        e.FieldByName(QStringLiteral("DocType")).SetValue(cdsDocType.FieldByName(QStringLiteral("DocType")).Value());
    }
    int numCa = 0;
    if (HasRow(cdsNumCa)) {
        // Takes the first row as the default, which relies on the ORDER BY set in the constructor.
        // With no category numCa stays 0 and goes into the number request as such.
        cdsNumCa.First();
        numCa = cdsNumCa.FieldByName(QStringLiteral("NumCa")).AsInteger();
        e.FieldByName(QStringLiteral("NumCa")).SetAsInteger(numCa);
    }
    e.FieldByName(QStringLiteral("DocNum"))
        .SetAsString(QXDllExport::GetNextDocNum(m_objType, numCa, false, docDate.IsEmpty() ? DateTime() : docDate.ToDateTime()));
    e.FieldByName(QStringLiteral("UserDocID")).SetAsInteger(QXDllExport::GetUserDocID());
    // CG is state code 1, the value NewBill sets; the two must agree, since DeleteBill checks
    // both.
    e.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CG"));
    e.FieldByName(QStringLiteral("StatusDesc")).SetAsString(QStringLiteral("草稿"));
    e.FieldByName(QStringLiteral("Maker")).SetAsString(QXDllExport::GetUserName());
    e.FieldByName(QStringLiteral("MakerID")).SetValue(SessionVar(QStringLiteral("UserID")));
    e.FieldByName(QStringLiteral("MakeDate")).SetValue(SessionVar(QStringLiteral("DateTime")));
    // Post stores the row in the dataset, and Edit opens it again for typing. The header is then
    // in edit state, while its update status still says inserted, which SaveBill uses to recognise
    // a new bill.
    e.Post();
    e.Edit();
}

// Reopens every registered dataset with the same key filter, so each of their providers must offer
// a DocEntry column. Closing drops unsaved edits. Callers pass -1 to get an empty bill with its
// fields.
void TBillEntryDM::LoadBill(int docEntry)
{
    for (ClientDataSet* ds : std::as_const(m_registered)) {
        ds->Close();
        ds->SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(docEntry));
        ds->Open();
    }
}

// Derives code and subtitle from the header and leaves it open for editing. Compare
// ApplyDocumentUpdates, which sets the code alone.
void TBillEntryDM::UpdateStateCode()
{
    // A header still being typed counts as present even if the dataset has no posted row yet.
    if (!HasRow(cdsEntry) && cdsEntry.State() != platform::dsEdit && cdsEntry.State() != platform::dsInsert) {
        m_stateCode = 0;
        m_subTitle = QStringLiteral("无查找凭证");
        return;
    }
    const QString status = cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString();
    static const QStringList states{QStringLiteral("CG"), QStringLiteral("CH"), QStringLiteral("AC"),
                                    QStringLiteral("CA"), QStringLiteral("CL")};
    const qsizetype at = states.indexOf(status);
    // The position in the list plus one is the code: AC is at index 2 and gives 3. An unknown
    // status leaves the earlier code standing.
    if (at >= 0)
        m_stateCode = int(at) + 1;
    m_subTitle = cdsEntry.FieldByName(QStringLiteral("StatusDesc")).AsString();
    // Edit is called from browse state only, so a row already being edited or inserted is left as
    // it is.
    if (cdsEntry.State() == platform::dsBrowse)
        cdsEntry.Edit();
}

// The empty load must come first, so that Append adds the only header row. Append fires
// EntryAfterInsert, and the status text read afterwards is already filled in.
void TBillEntryDM::NewBill()
{
    const QXDllExport::WaitScope wait;
    LoadBill(-1);
    cdsEntry.Append();
    m_lineCount = cdsItem.RecordCount();
    m_stateCode = 1;
    m_subTitle = cdsEntry.FieldByName(QStringLiteral("StatusDesc")).AsString();
    QXDllExport::ShellMessage(QStringLiteral("新建") + m_title);
}

// A user without access and a bill that yields no header end the same way: an empty bill with the
// restricted subtitle. Level 0 does not even send the query.
void TBillEntryDM::OpenBill(int docEntry)
{
    const QXDllExport::WaitScope wait;
    if (m_accessLevel != 0)
        LoadBill(docEntry);
    if (m_accessLevel != 0 && HasRow(cdsEntry)) {
        UpdateStateCode();
    } else {
        LoadBill(-1);
        // Code 5 is also that of a closed bill. Delete, cancel, restore and close all refuse it,
        // so none of them can act on the empty form.
        m_stateCode = 5;
        m_subTitle = QStringLiteral("查阅限制");
    }
    m_lineCount = cdsItem.RecordCount();
    if (HasRow(cdsEntry)) {
        // Stays empty when the category is not in the list; the message then shows the number
        // alone after the dash.
        QString numDesc;
        if (cdsNumCa.Active() && cdsNumCa.Locate(QStringLiteral("NumCa"), cdsEntry.FieldByName(QStringLiteral("NumCa")).Value()))
            numDesc = cdsNumCa.FieldByName(QStringLiteral("NumDesc")).AsString();
        // The three texts go in through one arg call, so a percent sign inside a title or number
        // is not taken for a placeholder.
        QXDllExport::ShellMessage(QStringLiteral("当前显示%1 [%2 - %3]。")
                                      .arg(m_title, numDesc, cdsEntry.FieldByName(QStringLiteral("DocNum")).AsString()));
    }
}

// Writes half-typed rows into the datasets so that checks see them, then reopens them so the user
// can keep typing. SaveBill posts without reopening, because it needs the rows settled.
void TBillEntryDM::PostPendingEdits()
{
    for (ClientDataSet* ds : std::as_const(m_registered)) {
        if (ds->State() == platform::dsEdit || ds->State() == platform::dsInsert) {
            ds->Post();
            // Edit on an empty dataset has no row to work on and is skipped.
            if (!ds->IsEmpty())
                ds->Edit();
        }
    }
}

// Checks run from cheap to costly: maker, access right, closed period, then Validate. A refusal
// after the maker check leaves its text in m_checkErrorText; the maker refusal is only shown.
// Without a header row there is nothing to check and the answer is yes.
bool TBillEntryDM::CanSave()
{
    m_checkErrorText.clear();
    if (!HasRow(cdsEntry))
        return true;
    PostPendingEdits();
    const ClientDataSet& e = cdsEntry;
    const Field* maker = e.FindField(QStringLiteral("MakerID"));
    // The limit concerns stored bills of other makers. A row not yet saved passes, as does a bill
    // type without a MakerID field.
    if (SessionFlag(QStringLiteral("ModifyLimit")) && e.GetUpdateStatus() != platform::usInserted && maker &&
        maker->AsString() != QXDllExport::GetUserID()) {
        // Ends the wait state before the dialog asks for the user's attention.
        QXDllExport::EndWait(true);
        QXUtils::ShowWarningInfo(QStringLiteral("系统禁止修改/删除他人填制凭证。"));
        return false;
    }
    QString failure;
    if (m_accessLevel != 1 && m_accessLevel != 2) {
        failure = QStringLiteral("操作权限限制！");
    } else if (m_objType != 3509 && m_objType != 2102 &&
               e.FieldByName(QStringLiteral("DocStatus")).AsString() == QLatin1String("CG") && QXDllExport::SysInitInfoData) {
        const ClientDataSet& init = *QXDllExport::SysInitInfoData;
        const Field* stop = init.FindField(QStringLiteral("StopAutoPost"));
        const Field* from = init.FindField(QStringLiteral("GLNowPostingFrom"));
        const Field& docDate = e.FieldByName(QStringLiteral("DocDate"));
        // Compares whole days, and the first open day itself passes: with a period start of 1 May,
        // 30 April is refused and 1 May accepted. A null date on either side, or StopAutoPost
        // switched on, skips the test.
        if (!(stop && stop->AsBoolean()) && from && !from->IsNull() && !docDate.IsNull() &&
            docDate.Value().ToDateTime().Date() < from->Value().ToDateTime().Date())
            failure = QStringLiteral("输入日期错误，凭证日期所在期间已经完成期末结账，不能再添加此期间的凭证。");
    }
    if (!failure.isEmpty()) {
        QXDllExport::EndWait(true);
        m_checkErrorText = failure;
        QXUtils::ShowWarningInfo(failure);
        return false;
    }
    QXDllExport::BeginWait();
    bool result = false;
    // Validate may refuse by returning false, by setting the text or by throwing. Exceptions
    // become text here. The platform error is caught first because its own Message is wanted
    // rather than what().
    try {
        result = Validate();
    } catch (const platform::Error& error) {
        m_checkErrorText = error.Message();
    } catch (const std::exception& error) {
        m_checkErrorText = QString::fromUtf8(error.what());
    }
    // A text set by Validate wins over its return value, so the bill is refused even if it
    // returned true.
    if (!m_checkErrorText.isEmpty()) {
        result = false;
        QXUtils::ShowWarningInfo(m_checkErrorText);
    }
    return result;
}

// Everything from numbering to ledger posting happens inside one server transaction, so a failure
// at any step rolls all of it back. The caller gets false and the reason in m_messageText;
// standard exceptions do not leave this method.
bool TBillEntryDM::SaveBill()
{
    m_messageText.clear();
    m_hookFailed = false;
    m_rightsLost = false;
    bool result = false;
    const QXDllExport::WaitScope wait;
    ClientDataSet& e = cdsEntry;
    // Declared outside the try because the handler picks its message by it.
    platform::UpdateStatus headerState = platform::usUnmodified;
    bool inTransaction = false;
    try {
        // Rows must be posted before the update status is read and the changes are applied.
        for (ClientDataSet* ds : std::as_const(m_registered)) {
            if (ds->State() == platform::dsEdit || ds->State() == platform::dsInsert)
                ds->Post();
        }
        const bool hasRow = HasRow(e);
        // Read before the edits below, since those change an unmodified header to modified and
        // every later branch needs the state the user left.
        headerState = hasRow ? e.GetUpdateStatus() : platform::usUnmodified;
        QXDllExport::ServerBeginTrans();
        inTransaction = true;
        // A header the user did not touch keeps its number without asking the server.
        if (hasRow && AutoNumber && (headerState == platform::usInserted || headerState == platform::usModified)) {
            const bool handWritten = e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean();
            e.Edit();
            if (headerState == platform::usInserted) {
                // The true argument asks for the final id, replacing the provisional one from
                // EntryAfterInsert. The lines still carry the old id until the loop further down.
                m_loadedEntry = QXDllExport::GetNewEntityID(QString::number(m_objType), true);
                e.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(m_loadedEntry);
                // A handwritten number is kept. Otherwise the final number is fetched now and may
                // differ from the preview if another bill was saved in between.
                if (!handWritten)
                    e.FieldByName(QStringLiteral("DocNum"))
                        .SetAsString(QXDllExport::GetNextDocNum(m_objType, e.FieldByName(QStringLiteral("NumCa")).AsInteger(),
                                                                true, e.FieldByName(QStringLiteral("DocDate")).Value().ToDateTime()));
            } else if (!handWritten) {
                Field& numCa = e.FieldByName(QStringLiteral("NumCa"));
                Field& docDate = e.FieldByName(QStringLiteral("DocDate"));
                Field& docNum = e.FieldByName(QStringLiteral("DocNum"));
                const Variant oldNumCa = numCa.OldValue();
                const Variant oldDate = docDate.OldValue();
                const Variant oldNum = docNum.OldValue();
                // With category and date unchanged the stored number is put back, so a typed
                // change to DocNum does not survive unless the bill is marked handwritten.
                // Otherwise, say when the date moves from June to July, the number is worked out
                // from both old and new values.
                if (!oldNumCa.IsEmpty() && numCa.Value() == oldNumCa && docDate.Value() == oldDate) {
                    docNum.SetValue(oldNum);
                } else {
                    docNum.SetAsString(QXDllExport::GetChangedDocNum(
                        m_objType, numCa.AsInteger(), oldNumCa.IsEmpty() ? 0 : oldNumCa.ToInt(), docDate.Value().ToDateTime(),
                        oldDate.IsEmpty() ? DateTime() : oldDate.ToDateTime(), oldNum.IsEmpty() ? QString() : oldNum.ToString(),
                        true));
                }
            }
            e.Post();
        }
        // Runs for an unmodified header too, so a change to the lines alone still records who made
        // it. Bill types without a ModifierID field are left out.
        if (hasRow && headerState != platform::usInserted && e.FindField(QStringLiteral("ModifierID"))) {
            e.Edit();
            e.FieldByName(QStringLiteral("Modifier")).SetAsString(QXDllExport::GetUserName());
            e.FieldByName(QStringLiteral("ModifierID")).SetValue(SessionVar(QStringLiteral("UserID")));
            e.FieldByName(QStringLiteral("ModifiyDate")).SetAsDateTime(DateTime::FromDateTime(QDateTime::currentDateTime()));
            e.Post();
        }
        if (hasRow && headerState == platform::usInserted) {
            // The lines and every other registered dataset take the final key.
            const Variant key = e.FieldByName(QStringLiteral("DocEntry")).Value();
            for (ClientDataSet* ds : std::as_const(m_registered)) {
                // The header already has the key, and a closed dataset has no rows to update.
                if (ds == &e || !ds->Active())
                    continue;
                for (ds->First(); !ds->Eof(); ds->Next()) {
                    ds->Edit();
                    ds->FieldByName(QStringLiteral("DocEntry")).SetValue(key);
                    ds->Post();
                }
            }
            const Variant date = e.FieldByName(QStringLiteral("DocDate")).Value();
            if (QXDllExport::ShellIntf && !date.IsEmpty())
                QXDllExport::ShellIntf->SetDocDate(date.ToDateTime());
        }
        // The order is fixed: apply sends the change logs, the merge clears them, and only then
        // may the reload close the datasets.
        ApplyDocumentUpdates();
        MergeChangeLogs();
        if (HasRow(e)) {
            m_loadedEntry = e.FieldByName(QStringLiteral("DocEntry")).AsInteger();
            LoadBill(m_loadedEntry);
            // The reload runs before the commit. If the stored bill does not come back, the user
            // may not see what was written, and the throw undoes the save.
            if (!HasRow(e)) {
                m_rightsLost = true;
                throw platform::Error(QStringLiteral("用户权限限制导致凭证保存失败！"));
            }
        }
        // Posting works on the reloaded rows and still inside the transaction, so a bill is never
        // committed when its posting throws.
        if (AutoPostPending && HasRow(e)) {
            const Field* stop = QXDllExport::SysInitInfoData ? QXDllExport::SysInitInfoData->FindField(QStringLiteral("StopAutoPost")) : nullptr;
            if (!(stop && stop->AsBoolean())) {
                try {
                    PostToLedger();
                } catch (...) {
                    // Marks the failure so that the handler below shows its own text instead of
                    // the conflict message.
                    m_hookFailed = true;
                    throw;
                }
            }
        }
        QXDllExport::ServerCommitTrans();
        // Cleared straight after the commit: an exception from the steps below must not roll back
        // a transaction that has ended.
        inTransaction = false;
        m_lineCount = cdsItem.Active() ? cdsItem.RecordCount() : 0;
        UpdateStateCode();
        AfterSave();
        QString numDesc;
        if (HasRow(e) && cdsNumCa.Active() &&
            cdsNumCa.Locate(QStringLiteral("NumCa"), e.FieldByName(QStringLiteral("NumCa")).Value()))
            numDesc = cdsNumCa.FieldByName(QStringLiteral("NumDesc")).AsString();
        QXDllExport::ShellMessage(QStringLiteral("成功保存%1 [%2 - %3]。")
                                      .arg(m_title, numDesc, HasRow(e) ? e.FieldByName(QStringLiteral("DocNum")).AsString() : QString()),
                                  QStringLiteral("O"));
        result = true;
    } catch (const std::exception& failure) {
        result = false;
        if (inTransaction) {
            try {
                QXDllExport::ServerRollbackTrans();
            } catch (const std::exception&) {
                // The failure that ended the save is the one to report.
            }
        }
        const auto* error = dynamic_cast<const platform::Error*>(&failure);
        const QString own = error ? error->Message() : QString::fromUtf8(failure.what());
        // Only a conflict of the apply (a row changed or gone) is told as
        // another user's change; every other failure keeps its own text.
        const bool conflict = own.contains(QStringLiteral("changed by another user"));
        // A conflict gets a friendlier text, chosen by the header state. A new header has no
        // stored row that others could change, so the bill it refers to is named; otherwise the
        // bill itself is. In design mode the raw text is shown.
        if (SessionFlag(QStringLiteral("DesignModule")) || m_hookFailed || m_rightsLost || !conflict)
            m_messageText = own;
        else if (headerState == platform::usInserted)
            m_messageText = QStringLiteral("其他用户已修改参照凭证。");
        else
            m_messageText = QStringLiteral("其他用户已修改凭证。");
    }
    // Reached on success and failure alike, so one approval's flags cannot leak into the next
    // ordinary save.
    AutoPostPending = false;
    AuditSave = false;
    return result;
}

// Sends all pending changes in an order that suits the operation. It opens no transaction of its
// own: SaveBill and DeleteBill start one first, and a throw from here makes them roll back.
void TBillEntryDM::ApplyDocumentUpdates()
{
    const Variant ctr = SessionVar(QStringLiteral("CTRQTY"));
    const int ctrQty = ctr.IsEmpty() ? 0 : ctr.ToInt();
    if (UseDocHooks) {
        // An empty answer means go on; any text is a refusal and stops the save before a row is
        // sent.
        const QString refusal = QXDllExport::RunDocumentHook(QStringLiteral("DocBeforeUpdates"), m_objType, m_loadedEntry, ctrQty);
        if (!refusal.isEmpty()) {
            m_hookFailed = true;
            throw platform::Error(refusal);
        }
    }
    // Skips closed datasets and those without changes, so registering one that a bill does not use
    // costs no server call.
    const auto apply = [](ClientDataSet& ds) {
        if (ds.Active() && ds.ChangeCount() > 0)
            QXDllExport::ApplyUpdatesChecked(ds, false);
    };
    // Read before anything is applied, while the header still shows the state it was left in.
    const bool headerInserted = HasRow(cdsEntry) && cdsEntry.GetUpdateStatus() == platform::usInserted;
    // Deletes go from dependants to header, so no line outlives its bill. Inserts go the other
    // way, so the header exists before rows that carry its key. Plain changes follow the
    // registration order.
    if (Deleting) {
        if (HasRow(cdsPayInfo))
            cdsPayInfo.Delete();
        apply(cdsPayInfo);
        for (ClientDataSet* ds : std::as_const(m_registered)) {
            if (ds != &cdsEntry)
                apply(*ds);
        }
        apply(cdsEntry);
    } else if (headerInserted) {
        apply(cdsEntry);
        for (ClientDataSet* ds : std::as_const(m_registered)) {
            if (ds != &cdsEntry)
                apply(*ds);
        }
        if (HasRow(cdsPayInfo))
            apply(cdsPayInfo);
    } else {
        for (ClientDataSet* ds : std::as_const(m_registered))
            apply(*ds);
        if (HasRow(cdsPayInfo))
            apply(cdsPayInfo);
    }
    if (!Deleting && HasRow(cdsEntry)) {
        const QString status = cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString();
        static const QStringList states{QStringLiteral("CG"), QStringLiteral("CH"), QStringLiteral("AC"),
                                        QStringLiteral("CA"), QStringLiteral("CL")};
        if (states.contains(status))
            m_stateCode = int(states.indexOf(status)) + 1;
        // Only an approval gets here; ordinary saves, cancels and closes skip both the stock
        // archive and the second hook.
        if (UseDocHooks && AuditSave) {
            // Stock bills are 3501 to 3529 without 3512, 3513, 3522 and 3523, and only if the
            // lines have a PartID: 3505 qualifies, 3512 does not.
            const bool stockBill = cdsItem.FindField(QStringLiteral("PartID")) && m_objType >= 3501 && m_objType <= 3529 &&
                                   m_objType != 3512 && m_objType != 3513 && m_objType != 3522 && m_objType != 3523;
            if (stockBill)
                WriteStockArchive();
            const QString refusal = QXDllExport::RunDocumentHook(QStringLiteral("DocAfterUpdates"), m_objType, m_loadedEntry, ctrQty);
            if (!refusal.isEmpty()) {
                m_hookFailed = true;
                throw platform::Error(refusal);
            }
        }
    } else if (!HasRow(cdsEntry)) {
        // After a delete the header is gone, which the code 0 reflects.
        m_stateCode = 0;
    }
}

// Copies the approved bill into the stock archive, once per bill: if a header for this type and
// entry already exists, nothing is copied again. It runs inside the transaction of the save, so a
// failure here undoes the approval.
void TBillEntryDM::WriteStockArchive()
{
    // One id is written to the archive header and to all its lines, which ties them together.
    const int calID = QXDllExport::GetNewEntityID(QStringLiteral("3496"), true);
    ClientDataSet& head = cdsStockArchive;
    ClientDataSet& lines = cdsStockArchives;
    const ClientDataSet& e = cdsEntry;
    const int docEntry = e.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    head.Close();
    head.SetCommandText(QStringLiteral("WHERE ObjType = %1 AND DocEntry = %2")
                            .arg(e.FieldByName(QStringLiteral("ObjType")).AsInteger())
                            .arg(docEntry));
    head.Open();
    if (head.IsEmpty()) {
        // Opens with the never-true filter, so the set holds only the rows appended below.
        if (!lines.Active()) {
            lines.SetCommandText(QStringLiteral("WHERE -1=1"));
            lines.Open();
        }
        head.Append();
        // Copies by field name: a column the bill does not have keeps its initial value. A column
        // added to both sides is picked up without a change here.
        for (int i = 0; i < head.FieldCount(); ++i) {
            Field& target = head.Fields(i);
            if (const Field* source = e.FindField(target.FieldName()))
                target.SetValue(source->Value());
        }
        // The first of these fields that exists supplies EmpID, even if its value is null; the
        // later ones are then not looked at.
        for (const char* name : {"SpID", "BuyerID", "LinkManID", "CustosID"}) {
            if (const Field* source = e.FindField(QLatin1String(name))) {
                head.FieldByName(QStringLiteral("EmpID")).SetValue(source->Value());
                break;
            }
        }
        head.FieldByName(QStringLiteral("AutoPost")).SetAsBoolean(false);
        head.FieldByName(QStringLiteral("PostTag")).SetAsBoolean(false);
        head.FieldByName(QStringLiteral("CalID")).SetAsInteger(calID);
        head.Post();

        // The loop walks the dataset the form is showing, so the position is remembered and put
        // back afterwards.
        const int current = cdsItem.RecNo();
        // A transfer (3503) moves stock between two places and needs a row for each, so three
        // lines give six archive rows. Other types get one row a line.
        const int rows = m_objType == 3503 ? 2 : 1;
        for (cdsItem.First(); !cdsItem.Eof(); cdsItem.Next()) {
            for (int copy = 0; copy < rows; ++copy) {
                lines.Append();
                for (int i = 0; i < lines.FieldCount(); ++i) {
                    Field& target = lines.Fields(i);
                    // InOutID is not taken over from the line, so the archive row keeps its own.
                    if (target.FieldName().compare(QLatin1String("InOutID"), Qt::CaseInsensitive) == 0)
                        continue;
                    if (const Field* source = cdsItem.FindField(target.FieldName()))
                        target.SetValue(source->Value());
                }
                lines.FieldByName(QStringLiteral("ObjType")).SetAsInteger(m_objType);
                lines.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(docEntry);
                // Tells the two rows of a transfer apart: 0 for the first, 1 for the second.
                lines.FieldByName(QStringLiteral("DocItID")).SetAsInteger(copy);
                if (const Field* mask = cdsItem.FindField(QStringLiteral("PartDefCheck"))) {
                    const QString marks = mask->AsString();
                    // Position p of the mask decides on DefProp p. A short mask reads as not set
                    // beyond its end: 101 keeps properties 0 and 2 and clears 1 and 3 to 9.
                    for (int p = 0; p < 10; ++p) {
                        if (marks.mid(p, 1) != u"1")
                            lines.FieldByName(QStringLiteral("DefProp%1").arg(p)).Clear();
                    }
                }
                // The copy by name may have filled these, so they are reset for every archive row.
                for (const char* name : {"CLPackQty", "CLQty", "CLTotal", "CTPackQty", "CTQty", "CTTotal"})
                    lines.FieldByName(QLatin1String(name)).SetAsInteger(0);
                lines.FieldByName(QStringLiteral("CLTag")).SetAsBoolean(false);
                lines.FieldByName(QStringLiteral("CalID")).SetAsInteger(calID);
                // The second row of a transfer takes the destination in place of the source copied
                // from the line.
                if (copy == 1) {
                    lines.FieldByName(QStringLiteral("FTCode")).SetValue(cdsItem.FieldByName(QStringLiteral("ToFTCode")).Value());
                    lines.FieldByName(QStringLiteral("WHCode")).SetValue(cdsItem.FieldByName(QStringLiteral("ToWHCode")).Value());
                }
                lines.Post();
            }
        }
        // A record number below 1 means there was no current row to return to.
        if (current > 0)
            cdsItem.SetRecNo(current);
    }
    // The header goes first, then the lines that carry its CalID.
    QXDllExport::ApplyUpdatesChecked(head, true);
    if (lines.Active())
        QXDllExport::ApplyUpdatesChecked(lines, true);
    head.Close();
    // Closing makes the next archive start from an empty set again instead of adding to these
    // rows.
    lines.Close();
}

// ------------------------------------------------------------------ states

bool TBillEntryDM::IsAutoPostType(int objType)
{
    static const int types[] = {2202, 2203, 2204, 2205, 2206, 2207, 2209, 2302, 2303, 2304, 2305, 2309, 3503,
                                3504, 3505, 3506, 3509, 3511, 3516, 3517, 3521, 3526, 7101};
    for (int t : types) {
        if (t == objType)
            return true;
    }
    return false;
}

// Throws instead of returning a flag. The callers invoke it outside any try block, so the
// exception reaches whoever started the action.
void TBillEntryDM::RequireEntryRight() const
{
    if (m_accessLevel != 1 && m_accessLevel != 2)
        throw platform::Error(QStringLiteral("操作权限限制！"));
}

// Deletes a draft after asking, then shows a new empty bill. Refusals are told in a dialog and
// change nothing.
void TBillEntryDM::DeleteBill()
{
    RequireEntryRight();
    if (!HasRow(cdsEntry))
        return;
    // Both the code and the stored status must say draft, since the code alone could lag behind
    // the row.
    if (m_stateCode != 1 || cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString() != QLatin1String("CG")) {
        QXUtils::ShowInformation(QStringLiteral("不能删除正文凭证！"));
        return;
    }
    if (SessionFlag(QStringLiteral("ModifyLimit")) &&
        cdsEntry.FieldByName(QStringLiteral("MakerID")).AsString() != QXDllExport::GetUserID()) {
        QXUtils::ShowWarningInfo(QStringLiteral("系统禁止修改/删除他人填制凭证。"));
        return;
    }
    if (QXUtils::AskQuestion(QStringLiteral("是否删除当前凭证？")) != 1)
        return;
    const QXDllExport::WaitScope wait;
    try {
        QXDllExport::ServerBeginTrans();
        try {
            // Called inside the transaction, so a throw from it stops the delete and is rolled
            // back with the rest.
            BeforeDelete();
            for (ClientDataSet* ds : std::as_const(m_registered)) {
                if (ds == &cdsEntry || !ds->Active())
                    continue;
                ds->First();
                // Delete makes the following row current, so repeating it until the dataset is
                // empty needs no Next.
                while (!ds->IsEmpty())
                    ds->Delete();
            }
            Deleting = true;
            // Has to be read before the header row is deleted; the batch below still needs it.
            const int docEntry = cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
            try {
                cdsEntry.Delete();
                ApplyDocumentUpdates();
            } catch (...) {
                // The flag must not survive a failure, or the next save would apply its rows in
                // delete order.
                Deleting = false;
                throw;
            }
            Deleting = false;
            // Removes the leftover draft record of this bill, in the same transaction. The
            // placeholder for the object type occurs twice, and one arg call fills both.
            QXDllExport::ExecuteBatch(QStringLiteral("-- rights: %1\n-- writes: T0000080\n"
                                                     "DELETE T0000080 WHERE DocStatus = 'CG' AND ObjType = %1 AND DocEntry = %2")
                                          .arg(m_objType)
                                          .arg(docEntry));
            MergeChangeLogs();
            QXDllExport::ServerCommitTrans();
            m_lineCount = 0;
        } catch (...) {
            try {
                QXDllExport::ServerRollbackTrans();
            } catch (const std::exception&) {
                // The failure of the delete is the one to show.
            }
            // The bill is back on the form as it was.
            Deleting = false;
            for (ClientDataSet* ds : std::as_const(m_registered)) {
                if (ds->Active())
                    ds->CancelUpdates();
            }
            UpdateStateCode();
            // Passed on to the outer handlers, which show the message after the data has been put
            // back.
            throw;
        }
        // Stands after the inner block, so a failure while preparing the new bill no longer
        // touches the finished delete.
        NewBill();
    } catch (const platform::Error& failure) {
        QXDllExport::EndWait(true);
        QXUtils::ShowWarningInfo(failure.Message());
    } catch (const std::exception& failure) {
        QXDllExport::EndWait(true);
        QXUtils::ShowWarningInfo(QString::fromUtf8(failure.what()));
    }
}

// Shared last step of cancel, restore and close. The status goes through a full SaveBill, so it is
// numbered, checked for conflicts and reloaded like any other change.
void TBillEntryDM::SaveStateChange(const QString& status, const QString& statusDesc)
{
    cdsEntry.Edit();
    cdsEntry.FieldByName(QStringLiteral("DocStatus")).SetAsString(status);
    cdsEntry.FieldByName(QStringLiteral("StatusDesc")).SetAsString(statusDesc);
    cdsEntry.Post();
    if (!SaveBill()) {
        // The new state is not stored: say why and show what is.
        QXUtils::ShowWarningInfo(m_messageText);
        LoadBill(m_loadedEntry);
    }
    UpdateStateCode();
    QXDllExport::EndWait(true);
}

// Allowed from codes 2 and 3 and leads to CA. The status text is extended rather than replaced: 正文
// becomes 正文-撤销.
void TBillEntryDM::CancelBill()
{
    RequireEntryRight();
    // An inserted row must be posted first, as HasRow does not count one that is still being
    // typed.
    if (cdsEntry.State() == platform::dsInsert)
        cdsEntry.Post();
    if (!HasRow(cdsEntry) || (m_stateCode != 2 && m_stateCode != 3)) {
        QXUtils::ShowInformation(QStringLiteral("不能撤销此凭证！"));
        return;
    }
    if (QXUtils::AskQuestion(QStringLiteral("单据撤销后不能被其他凭证引用，是否继续？")) != 1)
        return;
    SaveStateChange(QStringLiteral("CA"),
                    cdsEntry.FieldByName(QStringLiteral("StatusDesc")).AsString() + QStringLiteral("-撤销"));
}

// Takes only cancelled bills (code 4) and sets AC, whichever state they were cancelled from.
// AuditSave stays off, so the archive and the second hook do not run again.
void TBillEntryDM::RestoreBill()
{
    RequireEntryRight();
    if (cdsEntry.State() == platform::dsInsert)
        cdsEntry.Post();
    if (!HasRow(cdsEntry) || m_stateCode != 4) {
        QXUtils::ShowInformation(QStringLiteral("不能恢复此凭证！"));
        return;
    }
    SaveStateChange(QStringLiteral("AC"), QStringLiteral("正文"));
}

// Only an approved bill (code 3) can be closed. No method here leads out of CL again, hence the
// question beforehand.
void TBillEntryDM::CloseBill()
{
    RequireEntryRight();
    if (cdsEntry.State() == platform::dsInsert)
        cdsEntry.Post();
    if (!HasRow(cdsEntry) || m_stateCode != 3) {
        QXUtils::ShowInformation(QStringLiteral("不能关闭此凭证。"));
        return;
    }
    if (QXUtils::AskQuestion(QStringLiteral("单据关闭后不能被其他凭证引用，是否继续？")) != 1)
        return;
    SaveStateChange(QStringLiteral("CL"), QStringLiteral("正文-关闭"));
}

// Approves a draft or checked bill (codes 1 and 2); in other states it just saves again. A missing
// right is reported through m_messageText, not by an exception as in the other state changes.
void TBillEntryDM::AuditBill()
{
    if (m_accessLevel != 1) {
        m_messageText = QStringLiteral("操作权限限制！");
        return;
    }
    AutoPostPending = false;
    const bool autoPostType = IsAutoPostType(m_objType);
    // Kept because SaveBill overwrites m_stateCode while it runs.
    const int stateBefore = m_stateCode;
    if (cdsEntry.State() == platform::dsInsert)
        cdsEntry.Post();
    if (!HasRow(cdsEntry))
        return;
    ClientDataSet& e = cdsEntry;
    // Both values are taken before the edit so that undo can put them back.
    const Variant statusBefore = e.FieldByName(QStringLiteral("DocStatus")).Value();
    const Variant descBefore = e.FieldByName(QStringLiteral("StatusDesc")).Value();
    // Not every bill type has these fields, so each one is looked up and skipped if absent.
    const auto clearApproval = [&] {
        for (const char* name : {"Ratifier", "RatifierID", "ApproveDate"}) {
            if (Field* f = e.FindField(QLatin1String(name)))
                f->Clear();
        }
    };
    // Reverses the approval in the dataset only; the server side was rolled back by SaveBill.
    // ApprovalHook runs here as well as on approval, so an override must cope with both
    // directions.
    const auto undo = [&] {
        e.Edit();
        e.FieldByName(QStringLiteral("DocStatus")).SetValue(statusBefore);
        e.FieldByName(QStringLiteral("StatusDesc")).SetValue(descBefore);
        if (stateBefore == 1 || stateBefore == 2)
            clearApproval();
        ApprovalHook();
    };
    const bool approving = stateBefore == 1 || stateBefore == 2;
    if (approving) {
        const QString question = m_objType == 2101 ? QStringLiteral("凭证审核后就不可再修改，是否继续？")
                                                   : QStringLiteral("单据审核后就不可再修改，是否继续？");
        if (QXUtils::AskQuestion(question) != 1)
            return;
        e.Edit();
        ApprovalHook();
        // Tells ApplyDocumentUpdates to write the stock archive and run the second hook; SaveBill
        // clears it.
        AuditSave = true;
        const Field* jrnl = e.FindField(QStringLiteral("JrnlID"));
        // A journal id of 1 or more means the bill has been posted already, so it is not posted
        // twice. A type without the field is never posted from here.
        AutoPostPending = autoPostType && jrnl && jrnl->AsInteger() < 1;
        if (Field* f = e.FindField(QStringLiteral("Ratifier")))
            f->SetAsString(QXDllExport::GetUserName());
        if (Field* f = e.FindField(QStringLiteral("RatifierID")))
            f->SetValue(SessionVar(QStringLiteral("UserID")));
        if (Field* f = e.FindField(QStringLiteral("ApproveDate")))
            f->SetAsDateTime(DateTime::FromDateTime(QDateTime::currentDateTime()));
        e.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("AC"));
        // The text records the path taken: a draft becomes 正文, a bill from state 2 正文:已审批.
        e.FieldByName(QStringLiteral("StatusDesc")).SetAsString(stateBefore == 1 ? QStringLiteral("正文") : QStringLiteral("正文:已审批"));
        e.Post();
        e.Edit();
    }
    try {
        if (SaveBill()) {
            // SaveBill has reloaded the header, so this tests the stored status: AC gives 3,
            // anything else gives 5, on which the other state changes refuse to act.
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
        }
    } catch (const std::exception& failure) {
        if (approving)
            undo();
        // Puts the code back to what it was before the attempt, matching the status restored by
        // undo.
        m_stateCode = stateBefore;
        const auto* error = dynamic_cast<const platform::Error*>(&failure);
        m_messageText = error ? error->Message() : QString::fromUtf8(failure.what());
    }
    // Covers the paths on which SaveBill did not get as far as clearing the flag itself.
    AutoPostPending = false;
}
