/*
 * Backs a document form with a set of datasets and takes one document through opening, saving,
 * state steps and deletion. The constructor ties the datasets to the server, and OpenTypeLists
 * must have run before FillNewHeader can find a category or a document type. For a new document
 * ReadEmpty starts the number preview while the empty datasets open, and FillNewHeader then takes
 * its answer; the rows of a stored one come through ReadDocumentRows. RunSave and
 * ApplyDocumentUpdates both wrap the members in an EntryState and leave the work to EntrySave. The
 * list m_registered decides which datasets take part in loads, applies and deletes.
 */
#include "documents/entry/EntryDM.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryModule.h"
#include "documents/entry/EntrySave.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/remote/DocumentSave.h"
#include "platform/remote/ServerConnection.h"
#include "platform/data/Field.h"
#include "platform/core/Errors.h"
#include "platform/core/Variant.h"

#include <QScopeGuard>

#include <algorithm>

using platform::ClientDataSet;
using platform::Field;
using platform::DateTime;
using platform::Variant;

// The traits are kept by reference, not copied, so the object passed in must outlive the module.
TEntryDM::TEntryDM(QObject* owner, int objType, const EntrySave::EntryTraits& traits)
    : QObject(owner), m_traits(traits), m_objType(objType)
{
    // Quantity rules of the object type; blanks and a missing row give the
    // defaults.
    EntryModule::ReadQuantityRules(objType, m_packCalCase, m_qtyCalCase, m_umRateCase);
    platform::remote::ServerConnection* connection = QXDllExport::AppServer;
    // cdsSum and cdsSumFormat are not in this list and get no server here.
    for (ClientDataSet* ds : {&cdsEntry, &cdsItem, &cdsNavigation, &cdsPublic, &cdsDocType, &cdsNumCa, &cdsItShow,
                              &cdsPayInfo, &cdsStockArchive, &cdsStockArchives})
        ds->SetRemoteServer(connection);
    // The user's right on the type.
    m_accessLevel = QXDllExport::CheckRight(objType);
    cdsNavigation.SetCommandText(QStringLiteral("TOP 1"));
    cdsItem.SetIndexFieldNames(QStringLiteral("DocIt"));
    cdsDocType.SetProviderName(QStringLiteral("QX_BMListDocType"));
    cdsNumCa.SetProviderName(QStringLiteral("QX_BMListNumCa"));
    cdsItShow.SetProviderName(QStringLiteral("QX_SMListItShow"));
    cdsPayInfo.SetProviderName(QStringLiteral("QX_DOCPayInfo"));
    cdsStockArchive.SetProviderName(QStringLiteral("QX_StockArchive"));
    // The condition is never true: until a real command replaces it, an open brings back no stock
    // rows. The same holds for cdsStockArchives below.
    cdsStockArchive.SetCommandText(QStringLiteral("WHERE -1=1"));
    cdsStockArchives.SetProviderName(QStringLiteral("QX_StockArchives"));
    cdsStockArchives.SetCommandText(QStringLiteral("WHERE -1=1"));
    // An empty list still registers the header and the lines, so m_registered is usable before a
    // family registers more datasets of its own.
    RegisterDataSets({});
}

TEntryDM::~TEntryDM()
{
    // An exception that left a destructor would end the program, so a failed write has to stop
    // here.
    try {
        EntryModule::SaveLayoutList(cdsItShow, m_layoutListFile);
    } catch (const std::exception&) {
        // A layout list that cannot be written is left as it was on disk;
        // the module goes all the same.
    }
}

QString TEntryDM::LayoutListPath(const QString& folder, const QString& language, int objType)
{
    return EntryModule::LayoutListPath(folder, language, objType);
}

// Expects cdsEntry to be on the row being filled. The preview comes first because the id, the
// number and the make date below are all taken from it.
void TEntryDM::FillNewHeader()
{
    ClientDataSet& e = cdsEntry;
    const auto [numCa, docDate] = PreviewArguments();
    // A provisional id, a preview number (no counter advances) and the
    // server's time, in one call.
    const QXDllExport::NewEntryPreview preview =
        TakePreview(numCa, docDate.IsEmpty() ? DateTime() : docDate.ToDateTime());
    e.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(preview.docEntry);
    e.FieldByName(QStringLiteral("ObjType")).SetAsInteger(m_objType);
    e.FieldByName(QStringLiteral("HandWrtten")).SetAsBoolean(false);
    e.FieldByName(QStringLiteral("Printed")).SetAsBoolean(false);
    // The date goes in as the shell gave it, so without one the field gets the empty value, while
    // the preview call above got a default DateTime in its place.
    e.FieldByName(QStringLiteral("DocDate")).SetValue(docDate);
    // The list's cursor may stand on another row, hence First. With the list closed or empty,
    // DocType is left untouched.
    if (HasRow(cdsDocType)) {
        cdsDocType.First();
        e.FieldByName(QStringLiteral("DocType")).SetValue(cdsDocType.FieldByName(QStringLiteral("DocType")).Value());
    }
    // Without a category numCa is 0; the field is then left alone instead of storing a 0 that
    // names no category.
    if (HasRow(cdsNumCa))
        e.FieldByName(QStringLiteral("NumCa")).SetAsInteger(numCa);
    e.FieldByName(QStringLiteral("DocNum")).SetAsString(preview.docNum);
    e.FieldByName(QStringLiteral("UserDocID")).SetAsInteger(QXDllExport::GetUserDocID());
    // DeleteInTransaction matches the same code 'CG' when it removes a draft's row, so the two
    // must stay alike.
    e.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CG"));
    e.FieldByName(QStringLiteral("StatusDesc")).SetAsString(QStringLiteral("草稿"));
    e.FieldByName(QStringLiteral("Maker")).SetAsString(QXDllExport::GetUserName());
    e.FieldByName(QStringLiteral("MakerID")).SetValue(EntryData::SessionVar(QStringLiteral("UserID")));
    e.FieldByName(QStringLiteral("MakeDate")).SetValue(Variant(preview.serverTime));
}

void TEntryDM::OpenTypeLists()
{
    // The default category first.
    cdsNumCa.SetCommandText(QStringLiteral("WHERE ObjType = %1 ORDER BY DefItem DESC").arg(m_objType));
    // The order matters beyond display: PreviewArguments takes the first row as the default
    // category.
    cdsNumCa.Open();
    cdsDocType.SetCommandText(QStringLiteral("WHERE ObjType = %1").arg(m_objType));
    cdsDocType.Open();
    // The destructor writes the layouts back to the path kept here.
    m_layoutListFile = EntryModule::LoadLayoutList(cdsItShow, m_objType);
}

// The list holds bare pointers and owns nothing, so a dataset registered by a family must live as
// long as it stays in the list.
void TEntryDM::RegisterDataSets(const QList<ClientDataSet*>& dataSets)
{
    m_registered = EntryModule::WithHeaderAndLines(dataSets, cdsEntry, cdsItem);
}

void TEntryDM::MergeChangeLogs()
{
    EntrySave::MergeChangeLogs(m_registered);
}

// The right is checked before anything else, so a user without it changes nothing. Refusal by
// state or by the user's answer returns false, while a missing right is raised as an error.
bool TEntryDM::StateStepAllowed(StateStep step)
{
    if (step == StateStep::Restore) {
        // A restored document is approved again: the approval level's (the
        // server refuses it below that level whatever came before).
        if (m_accessLevel != 1)
            throw platform::Error(QStringLiteral("操作权限限制！"));
    } else {
        RequireEntryRight();
    }
    // This happens ahead of the state check, so the header stays posted even when the step is then
    // refused.
    if (cdsEntry.State() == platform::dsInsert)
        cdsEntry.Post();
    // For example, state 3 allows cancel and close but not restore, state 2 allows only cancel,
    // and state 4 only restore.
    const bool inState = step == StateStep::Cancel    ? m_stateCode == 2 || m_stateCode == 3
                         : step == StateStep::Restore ? m_stateCode == 4
                                                      : m_stateCode == 3;
    if (!HasRow(cdsEntry) || !inState) {
        QXUtils::ShowInformation(step == StateStep::Cancel    ? QStringLiteral("不能撤销此凭证！")
                                 : step == StateStep::Restore ? QStringLiteral("不能恢复此凭证！")
                                                              : QStringLiteral("不能关闭此凭证。"));
        return false;
    }
    // Restore puts no question to the user; the two steps below stop other documents from
    // referring to this one, so they ask first.
    if (step == StateStep::Restore)
        return true;
    return QXUtils::AskQuestion(step == StateStep::Cancel ? QStringLiteral("单据撤销后不能被其他凭证引用，是否继续？")
                                                          : QStringLiteral("单据关闭后不能被其他凭证引用，是否继续？")) == 1;
}

// The order is the family's first step, the lines and other datasets, the header, the apply, the
// draft's row, and the commit last.
void TEntryDM::DeleteInTransaction(int docEntry, bool dropDraft, const std::function<void()>& first)
{
    try {
        // Declared inside the try block, so it is already destroyed, and an uncommitted
        // transaction ended, before the catch below touches the datasets.
        QXDllExport::ServerTransaction transaction;
        if (first)
            first();
        for (ClientDataSet* ds : std::as_const(m_registered)) {
            // The header is held back until the rows that belong to it are gone. A closed dataset
            // has no rows to delete and is skipped.
            if (ds == &cdsEntry || !ds->Active())
                continue;
            ds->First();
            while (!ds->IsEmpty())
                ds->Delete();
        }
        // Set only now, so handlers that run while the other datasets are emptied above still see
        // it off.
        Deleting = true;
        while (!cdsEntry.IsEmpty())
            cdsEntry.Delete();
        // The call is virtual, so a family's own apply runs here with Deleting on.
        ApplyDocumentUpdates();
        Deleting = false;
        // Both marks %1 take the object type from the first arg, and the second arg then fills %2
        // with the id.
        if (dropDraft)
            QXDllExport::ExecuteBatch(QStringLiteral("-- rights: %1\n-- writes: T0000080\n"
                                                     "DELETE T0000080 WHERE DocStatus = 'CG' AND ObjType = %1 AND DocEntry = %2")
                                          .arg(m_objType)
                                          .arg(docEntry));
        MergeChangeLogs();
        transaction.Commit();
    } catch (...) {
        // The failure may have come between switching Deleting on and off; left on, it would make
        // the next save look like a delete.
        Deleting = false;
        for (ClientDataSet* ds : std::as_const(m_registered)) {
            if (ds->Active())
                ds->CancelUpdates();
        }
        throw;
    }
}

// The values go in by position, so their order must follow that of EntryState. The flags are
// passed as a function and read when it is called, not when the state is built; it captures this,
// so the state must not outlive the module.
EntrySave::EntryState TEntryDM::SaveState()
{
    return {m_objType,       m_title,          m_registered,   cdsEntry,     cdsItem,
            cdsPayInfo,      cdsNumCa,         cdsStockArchive, cdsStockArchives, m_currentEntry,
            m_stateCode,     m_lineCount,      m_hookFailed,   m_rightsLost, m_oneCall, [this] { return SaveFlags(); }};
}

bool TEntryDM::RunSave(const EntrySave::EntrySteps& steps, QString& failureText)
{
    EntrySave::EntryState state = SaveState();
    return EntrySave::Run(m_traits, state, steps, failureText);
}

void TEntryDM::ApplyDocumentUpdates()
{
    EntrySave::EntryState state = SaveState();
    EntrySave::Apply(m_traits, state);
}

bool TEntryDM::NoBeforeApplyHandlers() const
{
    return std::none_of(m_registered.begin(), m_registered.end(),
                        [](const ClientDataSet* ds) { return bool(ds->BeforeApplyUpdates); });
}

// The condition 1=-1 is never true, so a header without a row, without the field or with a blank
// PayID reads no payment row.
QString TEntryDM::PayInfoCommand() const
{
    const Field* payID = cdsEntry.FindField(QStringLiteral("PayID"));
    const QString id = payID && HasRow(cdsEntry) ? payID->AsString() : QString();
    return id.isEmpty() ? QStringLiteral("WHERE 1=-1") : QStringLiteral("WHERE PayID = ") + EntryData::Quoted(id);
}

void TEntryDM::ReadDocumentRows(const QString& keyField, int docEntry, std::span<const int> payTypes)
{
    // The header is among these datasets and must be loaded before the payment part below, which
    // takes PayID from it.
    for (ClientDataSet* ds : std::as_const(m_registered)) {
        ds->Close();
        EntryData::SetKeyCommand(*ds, keyField, docEntry);
        EntryData::OpenKeptOrRead(*ds);
    }
    if (cdsEntry.FindField(QStringLiteral("PayID"))) {
        cdsPayInfo.Close();
        cdsPayInfo.SetCommandText(PayInfoCommand());
        EntryData::OpenKeptOrRead(cdsPayInfo);
        // Only types in payTypes get a row made up; for other types an empty payment dataset stays
        // empty.
        if (cdsPayInfo.IsEmpty() && std::find(payTypes.begin(), payTypes.end(), m_objType) != payTypes.end()) {
            cdsPayInfo.Append();
            cdsPayInfo.FieldByName(QStringLiteral("PayID")).SetAsString(QXUtils::NewGUIDString());
            cdsPayInfo.Post();
        }
    }
    m_lineCount = cdsItem.RecordCount();
    // When no header was found, the former id stays in place, although the line count above has
    // already been renewed.
    if (HasRow(cdsEntry))
        m_currentEntry = docEntry;
}

// The payment command is built from the PayID the header holds at this moment, so the header must
// already be on its row when this is called.
void TEntryDM::AddLoadReads(EntrySave::OneCallReads& reads, const QString& keyField)
{
    for (ClientDataSet* ds : std::as_const(m_registered))
        reads.AddKeyRead(*ds, keyField, ds == &cdsEntry);
    if (cdsEntry.FindField(QStringLiteral("PayID")))
        reads.AddRead(cdsPayInfo, PayInfoCommand());
}

QList<ClientDataSet*> TEntryDM::EmptyReaders()
{
    QList<ClientDataSet*> readers = m_registered;
    readers.append(&cdsPayInfo);
    return readers;
}

// The shared source of the preview's arguments: starting and taking both use it, so that Holds
// compares like with like. Moves cdsNumCa to its first row, and gives 0 when there is none.
std::pair<int, Variant> TEntryDM::PreviewArguments()
{
    const Variant docDate = EntryData::SessionVar(QStringLiteral("DOCDATE"));
    int numCa = 0;
    if (HasRow(cdsNumCa)) {
        cdsNumCa.First();
        numCa = cdsNumCa.FieldByName(QStringLiteral("NumCa")).AsInteger();
    }
    return {numCa, docDate};
}

QXDllExport::NewEntryPreview TEntryDM::TakePreview(int numCa, const DateTime& docDate)
{
    if (m_startedPreview.Holds(m_objType, numCa, docDate))
        return m_startedPreview.Finish();
    // A preview started for, say, category 5 is of no use when category 6 is asked for, so it is
    // dropped before the fresh call.
    m_startedPreview.Reset();
    return QXDllExport::PreviewNewEntry(m_objType, numCa, docDate);
}

void TEntryDM::StartPreview()
{
    const auto [numCa, docDate] = PreviewArguments();
    // A missing date must become the same default DateTime as in FillNewHeader, or Holds would not
    // recognise the preview.
    m_startedPreview.Start(m_objType, numCa, docDate.IsEmpty() ? DateTime() : docDate.ToDateTime());
}

void TEntryDM::ReadEmpty(const std::function<void()>& load)
{
    {
        const auto [numCa, docDate] = PreviewArguments();
        const DateTime date = docDate.IsEmpty() ? DateTime() : docDate.ToDateTime();
        // A preview that StartPreview began with the same arguments is kept, which saves a second
        // call.
        if (!m_startedPreview.Holds(m_objType, numCa, date))
            m_startedPreview.Start(m_objType, numCa, date);
    }
    platform::AppServer* server = cdsEntry.RemoteServer();
    // Made on the first new document only; later ones find the fields it has kept.
    if (server && !m_emptyReads)
        m_emptyReads = std::make_unique<platform::remote::DocumentSave::KeptEmptyReads>(*server);
    QList<ClientDataSet*> swapped;
    if (server) {
        for (ClientDataSet* ds : EmptyReaders()) {
            // Only datasets on the header's server are redirected, and a dataset listed twice is
            // swapped once, so the restore below gives each its own server back.
            if (ds->RemoteServer() == server && !swapped.contains(ds)) {
                ds->SetRemoteServer(m_emptyReads.get());
                swapped.append(ds);
            }
        }
    }
    // Runs when load throws as well; otherwise later loads of stored documents would still go
    // through the kept reads.
    const auto restore = qScopeGuard([&] {
        for (ClientDataSet* ds : std::as_const(swapped))
            ds->SetRemoteServer(server);
    });
    load();
}

void TEntryDM::RequireEntryRight() const
{
    EntryModule::RequireEntryRight(m_accessLevel);
}

bool TEntryDM::HasRow(const ClientDataSet& dataSet)
{
    return EntryData::HasRow(dataSet);
}

void TEntryDM::PostChanges(ClientDataSet& dataSet)
{
    // An edit that changed nothing leaves no change behind.
    EntryData::PostChanges(dataSet);
}
