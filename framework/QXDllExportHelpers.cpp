/*
 * Gives module code free functions that reach the shell, the application server and the session
 * settings through the plug-in's global state, plus helpers that copy records and grid columns.
 * Shell() and Server() turn a missing global into an error, and CallPlain builds on Server() to
 * pass failures on as plain errors. Some server methods report failure in their answer, as -1 or
 * an empty number; the reason is then fetched with GetServerErrorText, which has to be the next
 * call. StartedSave and StartedPreview split a call in two, with m_call carrying it from Start to
 * Finish.
 */
#include "framework/QXDllExportHelpers.h"
#include "platform/remote/DocumentSave.h"

#include "client/RightCheck.h"

#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/Protocol.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHash>
#include <optional>
#include <utility>

using platform::ClientDataSet;
using platform::Variant;
using platform::VariantArray;
using platform::remote::RemoteError;

namespace QXDllExport {

namespace {

struct ObjTypeEntry {
    int objType;
    const char* moduleCode;
};

// Object type -> module code of the form that edits its documents.
constexpr ObjTypeEntry ObjTypeTable[] = {
    {1001, "PRTB"}, {2101, "FAVC"}, {2102, "FAVT"}, {2202, "FPAC"}, {2203, "FPTC"}, {2204, "FPPC"},
    {2205, "FPPR"}, {2206, "FBDT"}, {2207, "FBDC"}, {2208, "FBDM"}, {2209, "2209"}, {2302, "FRAC"},
    {2303, "FRTC"}, {2304, "FRPC"}, {2305, "FRPR"}, {2309, "2309"}, {3301, "PUOC"}, {3302, "PUDC"},
    {3303, "PUIC"}, {3304, "PUTC"}, {3305, "PUQC"}, {3306, "SPFC"}, {3307, "PULC"}, {3308, "PURC"},
    {3312, "PUID"}, {3313, "PUII"}, {3503, "WHMC"}, {3504, "WHCC"}, {3505, "WHBC"}, {3506, "WHRC"},
    {3509, "WHIE"}, {3511, "WHII"}, {3512, "WHIS"}, {3513, "WHIC"}, {3514, "WHIP"}, {3515, "WHIM"},
    {3516, "WHLI"}, {3517, "WHPI"}, {3521, "WHOI"}, {3522, "WHOC"}, {3523, "WHOS"}, {3524, "WHOP"},
    {3525, "WHOM"}, {3526, "WHLO"}, {6201, "PPOC"}, {6202, "PPPC"}, {6203, "PPRC"}, {6204, "PPFC"},
    {6205, "PPIC"}, {6206, "PPOR"}, {7101, "AP01"}, {8101, "SPOC"}, {8102, "SPDC"}, {8103, "SPIC"},
    {8104, "SPTC"}, {8105, "SPQC"}, {8106, "SPFE"}, {8107, "SPLC"}, {8109, "SPBC"}, {8112, "SPID"},
    {8113, "SPII"},
};

// Raises an error where the plug-in has no shell, so callers can use the reference without a null
// test. WaitScope tests ShellIntf itself, because an error leaving its destructor would end the
// program.
IQXShell& Shell()
{
    if (!ShellIntf)
        throw platform::Error(QStringLiteral("插件尚未装载：没有框架接口。"));
    return *ShellIntf;
}

platform::remote::ServerConnection& Server()
{
    if (!AppServer)
        throw platform::Error(QStringLiteral("插件尚未装载：没有服务器连接。"));
    return *AppServer;
}

Variant Var(const QString& name)
{
    Variant value;
    Shell().GetVar(name, value);
    return value;
}

// A server call whose failures are raised again as plain errors with the
// same message.
Variant CallPlain(const QString& method, const VariantArray& args = {})
{
    try {
        return Server().Call(method, args);
    } catch (const platform::Error& e) {
        // Builds a new error from the message alone, so a more specific error type does not get
        // past this point. Code that needs that type has to use Server().Call directly, as
        // QueryFieldMaxValue does.
        throw platform::Error(e.Message());
    }
}

// Turns an empty answer to a number request into an error. The reason is asked for at once, since
// another server call in between could replace the last error.
QString NumberOrFail(const Variant& number)
{
    const QString text = number.IsEmpty() ? QString() : number.ToString();
    if (text.isEmpty())
        throw platform::Error(GetServerErrorText());
    return text;
}

} // namespace

QString ObjTypeToModuleCode(int objType)
{
    // The first match wins, so an object type should stand in the table once. 2101 gives "FAVC"; a
    // type that is not listed runs through the loop and gives a null QString.
    for (const ObjTypeEntry& e : ObjTypeTable) {
        if (e.objType == objType)
            return QString::fromLatin1(e.moduleCode);
    }
    return QString();
}

int ObjTypeTableSize()
{
    return int(std::size(ObjTypeTable));
}

QString FormatByName(const QString& name)
{
    // The upper-case copy serves the comparisons alone: "qty" finds the quantity format, while an
    // unknown name is returned at the end with its own spelling.
    const QString key = name.toUpper();
    if (key == QLatin1String("QTY"))
        return SysDecimal.QuantitiesFormat;
    if (key == QLatin1String("SYSCUR"))
        return SysValues.CurFormat;
    if (key == QLatin1String("ROWCUR"))
        return QString();
    if (key == QLatin1String("PERCENT"))
        return SysDecimal.PercentFormat;
    if (key == QLatin1String("RATE"))
        return SysDecimal.RatesFormat;
    return name;
}

// ------------------------------------------------------------------ session values

platform::DateTime GetSysDate()
{
    return Var(QStringLiteral("DATE")).ToDateTime();
}

platform::DateTime GetSysDateTime()
{
    return Var(QStringLiteral("DateTime")).ToDateTime();
}

QString GetUserID()
{
    const Variant v = Var(QStringLiteral("UserID"));
    return v.IsEmpty() ? QString() : v.ToString();
}

QString GetUserName()
{
    const Variant v = Var(QStringLiteral("UserName"));
    return v.IsEmpty() ? QString() : v.ToString();
}

int GetUserDocID()
{
    return Var(QStringLiteral("UserDocID")).ToInt();
}

// ------------------------------------------------------------------ shell forwards

int OpenModule(const QString& moduleCode, int parentHandle, const QString& kind, const QString& name,
               const Variant& value)
{
    return Shell().OpenModule(moduleCode, parentHandle, kind, name, value);
}

void BeginWait()
{
    Shell().BeginWait();
}

void EndWait(bool reset)
{
    Shell().EndWait(reset);
}

WaitScope::WaitScope()
{
    if (ShellIntf)
        BeginWait();
}

WaitScope::~WaitScope()
{
    if (ShellIntf)
        EndWait(false);
}

void LockShellUpdate()
{
    Shell().BeginUpdate();
}

void UnlockShellUpdate(bool reset)
{
    Shell().EndUpdate(reset);
}

void ShellMessage(const QString& text, const QString& icon)
{
    Shell().ShowStatus(text, QLatin1Char('I'), icon);
}

void ShellWarning(const QString& text, const QString& icon)
{
    Shell().ShowStatus(text, QLatin1Char('W'), icon);
}

void ShellError(const QString& text, const QString& icon)
{
    Shell().ShowStatus(text, QLatin1Char('E'), icon);
}

void ShowPartInfo(const QString& siteCode, int partID)
{
    Shell().ShowPartInfo(siteCode, partID);
}

double GetCurrencyFixRate(const QString& currCode)
{
    // The comparison is exact, including case. A match is answered from SysValues, so it works
    // even where Shell() would raise.
    if (currCode == SysValues.SysCur)
        return SysValues.CurRates;
    return Shell().GetFixRate(currCode);
}

// ------------------------------------------------------------------ rights

int CheckRight(int objType)
{
    return RightCheck::AccessLevel(Server(), Var(QStringLiteral("UserGroup")).ToInt(), objType);
}

// ------------------------------------------------------------------ server calls

QString GetServerErrorText()
{
    const Variant text = CallPlain(QStringLiteral("GetLastErrorInfo"));
    return text.IsEmpty() ? QString() : text.ToString();
}

void ServerBeginTrans()
{
    CallPlain(QStringLiteral("BeginTrans"));
}

void ServerBeginReadTrans()
{
    CallPlain(QStringLiteral("BeginReadTrans"));
}

void ServerCommitTrans()
{
    CallPlain(QStringLiteral("CommitTrans"));
}

void ServerRollbackTrans()
{
    CallPlain(QStringLiteral("RollbackTrans"));
}

ServerTransaction::ServerTransaction(Kind kind)
{
    if (kind == Read)
        ServerBeginReadTrans();
    else
        ServerBeginTrans();
    // Set after the begin call has succeeded. If that call throws, the constructor fails, the
    // destructor does not run and no rollback is sent for a transaction that was not begun.
    m_open = true;
}

ServerTransaction::~ServerTransaction()
{
    if (!m_open)
        return;
    // A destructor must not let an error out, above all while another one is unwinding the stack,
    // which would end the program.
    try {
        ServerRollbackTrans();
    } catch (...) {
        // The failure that left the block is the one to report.
    }
}

void ServerTransaction::Commit()
{
    // The flag falls after the commit has gone through. If the commit throws, the transaction
    // still counts as open and the destructor rolls it back.
    ServerCommitTrans();
    m_open = false;
}

void ServerTransaction::Rollback()
{
    // Clears the flag before the call, so that a rollback that throws is not tried again by the
    // destructor. A second Rollback, or one after Commit, returns here without a server call.
    if (!std::exchange(m_open, false))
        return;
    ServerRollbackTrans();
}

void ApplyUpdatesChecked(ClientDataSet& dataSet, bool acceptChanges)
{
    // A record still being edited is posted first, so that its values are among the changes that
    // ChangeCount and Delta report.
    if (dataSet.State() == platform::dsEdit || dataSet.State() == platform::dsInsert)
        dataSet.Post();
    // An empty change log costs no server call. When the apply raises, the merge below is not
    // reached and the changes stay for another attempt.
    if (dataSet.ChangeCount() > 0)
        ApplyDeltaChecked(dataSet.ProviderName(), dataSet.Delta());
    if (acceptChanges)
        dataSet.MergeChangeLog();
}

void ApplyDeltaChecked(const QString& providerName, const platform::DataPacket& delta)
{
    // Filled by the call. Rows the provider refuses show up in this count and not as an exception,
    // hence the test below.
    int errorCount = 0;
    Variant ownerData;
    const platform::DataPacket result = Server().AS_ApplyUpdates(providerName, delta, -1, errorCount, ownerData);
    if (errorCount == 0)
        return;
    // The rows' own reasons come first; the session's last error text when
    // the packet names none.
    throw platform::Error(platform::ApplyFailureText(result, errorCount, [] { return GetServerErrorText(); }));
}

double ConvertUnitQty(int partID, const QString& sourceUnit, const QString& destUnit, double qty)
{
    // Returns qty as it came for zero, equal units or a missing unit. Unit names are compared
    // exactly, so "kg" and "KG" go to the server.
    if (qty == 0 || sourceUnit == destUnit || sourceUnit.isEmpty() || destUnit.isEmpty())
        return qty;
    return Server()
        .Call(QStringLiteral("UnitConvert"), {Variant(partID), Variant(sourceUnit), Variant(destUnit), Variant(qty)})
        .ToDouble();
}

QString GetNextDocNum(int objType, int numCa, bool changed, const platform::DateTime& docDate)
{
    // Without a positive numCa there is no number to fetch, and the empty text is a valid answer;
    // from the server an empty answer counts as a failure.
    if (numCa <= 0)
        return QString();
    return NumberOrFail(CallPlain(QStringLiteral("GetDocNum"),
                                  {Variant(objType), Variant(numCa), Variant(changed ? 1 : 0), Variant(docDate)}));
}

QString GetChangedDocNum(int objType, int numCa, int oldNumCa, const platform::DateTime& docDate,
                         const platform::DateTime& oldDocDate, const QString& oldDocNum, bool changed)
{
    // The server takes its arguments in another order than this function's parameters: changed
    // goes third, before the dates, and the old values follow. Swapping two of them would still
    // compile, since they are all variants.
    return NumberOrFail(CallPlain(QStringLiteral("GetExDocNum"),
                                  {Variant(objType), Variant(numCa), Variant(changed ? 1 : 0), Variant(docDate),
                                   Variant(oldNumCa), Variant(oldDocDate), Variant(oldDocNum)}));
}

void ExecuteBatch(const QString& batchSql)
{
    if (batchSql.trimmed().isEmpty())
        return;
    CallPlain(QStringLiteral("ExecuteBatch"), {Variant(batchSql)});
    // Read directly after the batch, because the batch call returns normally even when its SQL
    // failed.
    const QString error = GetServerErrorText();
    if (!error.isEmpty())
        throw platform::Error(error);
}

QString RunDocumentHook(const QString& hook, int objType, int docEntry, int ctrQty)
{
    // The call writes into this array, which is why it is a named variable: slot 3 goes out as an
    // empty text and is read back below as the hook's answer.
    VariantArray args{Variant(objType), Variant(docEntry), Variant(ctrQty), Variant(QString())};
    try {
        Server().Call(hook, args, {0, 1, 2, 3});
    } catch (const platform::Error& e) {
        throw platform::Error(e.Message());
    }
    return args[3].IsEmpty() ? QString() : args[3].ToString();
}

QString RunTransactionHook(const QString& hook, int trnsType, int int1, int int2, int int3, const QString& text1,
                           const QString& text2)
{
    // Eight slots, counted from 0, with LOGINID in slot 6 and the answer in slot 7. The index list
    // in the call and the reads of args[7] have to move along if a slot is added before the last.
    VariantArray args{Variant(trnsType), Variant(int1),  Variant(int2),
                      Variant(int3),     Variant(text1), Variant(text2),
                      Var(QStringLiteral("LOGINID")), Variant(QString())};
    try {
        Server().Call(hook, args, {7});
    } catch (const platform::Error& e) {
        throw platform::Error(e.Message());
    }
    return args[7].IsEmpty() ? QString() : args[7].ToString();
}

platform::remote::DocumentSave::Answer SaveDocument(const platform::remote::DocumentSave::Request& request)
{
    namespace DocumentSave = platform::remote::DocumentSave;
    // A server in this process takes the deltas as they are.
    std::optional<DocumentSave::HandedDeltas> handed;
    // handed has to live until the call has returned, so it is declared at function level and not
    // inside the if. For a server in another process it stays empty.
    if (Server().InProcess())
        handed.emplace(request);
    return DocumentSave::DecodeAnswer(
        CallPlain(QLatin1String(DocumentSave::MethodName), DocumentSave::EncodeRequest(request)));
}

void StartedSave::Start(const platform::remote::DocumentSave::Request& request)
{
    namespace DocumentSave = platform::remote::DocumentSave;
    std::optional<DocumentSave::HandedDeltas> handed;
    if (Server().InProcess())
        handed.emplace(request);   // the call runs here, within Start
    try {
        m_call = Server().StartCall(QLatin1String(DocumentSave::MethodName), DocumentSave::EncodeRequest(request));
    } catch (const platform::Error& e) {
        throw platform::Error(e.Message());
    }
}

platform::remote::DocumentSave::Answer StartedSave::Finish()
{
    // Declared outside the try block so that decoding happens after it; an error from DecodeAnswer
    // is passed on as it is.
    Variant result;
    try {
        result = Server().FinishCall(m_call);
    } catch (const platform::Error& e) {
        throw platform::Error(e.Message());
    }
    return platform::remote::DocumentSave::DecodeAnswer(result);
}

int GetNewEntityID(const QString& entityTag, bool changed)
{
    const int id = CallPlain(QStringLiteral("GetEntityID"), {Variant(entityTag), Variant(changed ? 1 : 0)}).ToInt();
    // -1 is the server's sign of failure and must not get out as an id.
    if (id == -1)
        throw platform::Error(GetServerErrorText());
    return id;
}

namespace {

NewEntryPreview PreviewOf(const Variant& result)
{
    // The answer is read by position: id, number, server time. Fewer than three entries raise an
    // error before any index is used; further entries are ignored.
    const VariantArray answer = result.ToArray();
    if (answer.size() < 3)
        throw platform::Error(QStringLiteral("账套服务器对新单据预览的回答不完整。"));
    return {answer[0].ToInt(), answer[1].IsEmpty() ? QString() : answer[1].ToString(), answer[2].ToDateTime()};
}

} // namespace

NewEntryPreview PreviewNewEntry(int objType, int numCa, const platform::DateTime& docDate)
{
    return PreviewOf(
        CallPlain(QStringLiteral("PreviewNewEntry"), {Variant(objType), Variant(numCa), Variant(docDate)}));
}

void StartedPreview::Start(int objType, int numCa, const platform::DateTime& docDate)
{
    // Drops an earlier pending call first. If StartCall then throws, m_call is empty and Holds
    // answers false, so the old call cannot be taken for the new request.
    m_call = {};
    try {
        m_call = Server().StartCall(QStringLiteral("PreviewNewEntry"),
                                    {Variant(objType), Variant(numCa), Variant(docDate)});
    } catch (const platform::Error& e) {
        throw platform::Error(e.Message());
    }
    m_objType = objType;
    m_numCa = numCa;
    m_docDate = docDate;
}

bool StartedPreview::Holds(int objType, int numCa, const platform::DateTime& docDate) const
{
    // The three arguments must match as well: a preview started for numCa 5 does not serve numCa
    // 6, and the caller has to ask again.
    return m_call.Pending() && objType == m_objType && numCa == m_numCa && docDate == m_docDate;
}

NewEntryPreview StartedPreview::Finish()
{
    Variant result;
    try {
        result = Server().FinishCall(m_call);
    } catch (const platform::Error& e) {
        throw platform::Error(e.Message());
    }
    return PreviewOf(result);
}

int GetNewEntityIDs(const QString& entityTag, int count)
{
    const int id = CallPlain(QStringLiteral("GetEntityIDs"), {Variant(entityTag), Variant(count)}).ToInt();
    if (id == -1)
        throw platform::Error(GetServerErrorText());
    return id;
}

QStringList GetNextDocNums(int objType, int numCa, const platform::DateTime& docDate, int count)
{
    const VariantArray answer =
        CallPlain(QStringLiteral("GetDocNums"), {Variant(objType), Variant(numCa), Variant(docDate), Variant(count)})
            .ToArray();
    // A shorter or longer list is refused whole, so a caller can index the result up to count - 1.
    if (answer.size() != count)
        throw platform::Error(QStringLiteral("账套服务器对取凭证号的回答不完整。"));
    QStringList numbers;
    numbers.reserve(count);
    for (const Variant& number : answer)
        numbers << number.ToString();
    return numbers;
}

Variant CallServer(const QString& method, const VariantArray& args)
{
    return CallPlain(method, args);
}

Variant QueryFieldMaxValue(const QString& tableName, const QString& fieldName, const QString& condition,
                           const QString& kind)
{
    const Variant value = Server().Call(QStringLiteral("GetFieldMaxValue"),
                                        {Variant(tableName), Variant(fieldName), Variant(condition)});
    // An empty maximum, for instance when no row matches the condition, becomes a value of the
    // caller's kind, so the caller needs no null test.
    if (value.IsEmpty())
        return kind == QLatin1String("S") ? Variant(QString()) : Variant(0);
    return value;
}

// ------------------------------------------------------------------ data helpers

void CopyRecord(ClientDataSet& source, ClientDataSet& target, bool deleteSource, bool append)
{
    // Read-only marks are lifted so that SetValue can write, and they are not put back afterwards.
    for (int i = 0; i < target.FieldCount(); ++i) {
        if (target.Fields(i).ReadOnly())
            target.Fields(i).SetReadOnly(false);
    }
    if (append)
        target.Append();
    else
        target.Edit();
    // The loop runs over the target's fields, so source must have a field of the same name for
    // each one that is not calculated; extra source fields are ignored.
    for (int i = 0; i < target.FieldCount(); ++i) {
        platform::Field& field = target.Fields(i);
        // Calculated and lookup fields are the target's own.
        if (field.IsCalculated())
            continue;
        field.SetValue(source.FieldByName(field.FieldName()).Value());
    }
    if (append)
        target.Post();
    if (deleteSource)
        source.Delete();
}

void CopyGridColumns(const platform::ui::GridView& sourceView, platform::ui::GridView& targetView)
{
    for (int i = 0; i < sourceView.ColumnCount(); ++i) {
        const platform::ui::GridColumn* source = sourceView.Columns(i);
        if (!source)
            continue;
        const QString fieldName = source->FieldName();
        platform::ui::GridColumn* target = targetView.ColumnByFieldName(fieldName);
        if (!target) {
            // A column missing in the target view is made if its dataset knows the field. Its
            // object name joins the view's name and the field name: "gvMain" and "Qty" give
            // "gvMainQty".
            ClientDataSet* ds = targetView.DataSet();
            if (ds && !fieldName.isEmpty() && ds->FindField(fieldName)) {
                target = targetView.CreateColumn(fieldName);
                target->setObjectName(targetView.objectName() + fieldName);
            }
        }
        if (!target)
            continue;
        target->SetIndex(source->Index());
        target->SetWidth(source->Width());
        target->SetVisible(source->Visible());
        QXFrame::SetTag(target, QXFrame::Tag(source));
        target->SetCaption(source->Caption());
        target->SetEditorKind(source->EditorKind());
    }
}

} // namespace QXDllExport
