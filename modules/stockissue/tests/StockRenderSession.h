#pragma once
// The session the stock render tools (scripts/render-ui) share: the
// settings' data folder made private (layout files, .its and .itd, go
// there, not beside the program where the tests' fallback files would
// be), a temporary server whose set "demo" holds the stock master data
// (StockIssueData.h) and the tool's own sample rows, the tool's rights
// granted, the shell logged in again and this program's plug-in created.
// Also the steps of the partner bills' pictures: a new bill for a partner,
// and the lines of every open source document taken into it.

#include "documents/entry/SourcePickers.h"
#include "documents/stock/InvPartnerDM.h"
#include "documents/stock/PartnerStockKind.h"
#include "framework/QXDllExport.h"
#include "modules/stockissue/tests/StockIssueData.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"
#include "testing/PluginFixture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>

namespace stockissuetest {

struct RenderSession {
    // rights: the object types granted; sampleSql: the tool's own rows,
    // run after the master data.
    RenderSession(std::initializer_list<int> rights, std::initializer_list<const char*> sampleSql)
    {
        platform::Settings key(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
        key.WriteString(QStringLiteral("LocalAppData"), dataFolder.path());
        key.Flush();
        auto& db = fixture.server.Set(QStringLiteral("demo"));
        AddStockData(db);
        for (int type : rights)
            fixture.GrantRight(type);
        for (const char* sql : sampleSql)
            db.Execute(QString::fromUtf8(sql));
        // Rights and the session's employee are read at log-in; the lists
        // of plants and units were read at the first log-in, before the
        // sample data existed.
        fixture.shell->Logout();
        fixture.Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password);
        ReloadShellLists(*fixture.shell);
        CreatePlugin(plugin, fixture.shell.get(), qobject_cast<QApplication*>(QCoreApplication::instance()),
                     QGuiApplication::primaryScreen());
    }
    RenderSession(const RenderSession&) = delete;
    RenderSession& operator=(const RenderSession&) = delete;
    virtual ~RenderSession()
    {
        if (plugin)
            plugin->Release();
        platform::Settings(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG")).DeleteKey();
    }
    // What the bill forms' pictures are taken at: the document date
    // 2026-03-05, postings made at once, costs by moving average.
    void UseBillDefaults()
    {
        fixture.shell->SetDocDate(platform::DateTime::FromDate(QDate(2026, 3, 5)));
        platform::ClientDataSet& init = *QXDllExport::SysInitInfoData;
        init.Edit();
        init.FieldByName(QStringLiteral("StopAutoPost")).SetAsBoolean(false);
        init.FieldByName(QStringLiteral("CostCalCase")).SetAsString(QStringLiteral("A"));
        init.Post();
    }

    QTemporaryDir dataFolder;
    tallytest::PluginFixture fixture;
    IQXPlugin* plugin = nullptr;
};

// The session of a record ledger's pictures (batches, serial numbers):
// the record list that owns the entry and picker dialogs, made once, its
// dialogs' modal runs answered with a cancel.
template <class List>
struct LedgerRenderSession : RenderSession {
    using RenderSession::RenderSession;
    List& Browse()
    {
        if (!browse) {
            browse.reset(TQXCustomForm::Create<List>());
            bool canShow = true;
            browse->PrepareModule(canShow);
            browse->RunModal = [](QDialog&) { return int(QDialog::Rejected); };
        }
        return *browse;
    }
    // The list on record docID (by its key field) with the record's dialog
    // opened; the list keeps the dialog.
    List& EditRecord(const QString& keyField, int docID)
    {
        List& list = Browse();
        list.cdsData->Locate(keyField, platform::Variant(docID));
        list.EditRecord();
        return list;
    }
    std::unique_ptr<List> browse;
};

// The list or browse form Form prepared as the shell opens it.
template <class Form>
Form* PreparedForm()
{
    auto* form = TQXCustomForm::Create<Form>();
    bool canShow = true;
    form->PrepareModule(canShow);
    return form;
}

// The tool's one session, made at its first picture. It goes while the
// application object still exists: the shell logs out and the server
// closes inside main, not among the program's exit handlers, when the
// text codecs of this thread are already gone.
template <class Session>
Session& TheSession()
{
    static std::unique_ptr<Session> session;
    if (!session) {
        session = std::make_unique<Session>();
        qAddPostRoutine([] { session.reset(); });
    }
    return *session;
}

// The bill form Form prepared as the shell opens it, on a new bill.
template <class Form>
Form* NewBill()
{
    auto* form = TQXCustomForm::Create<Form>();
    form->resize(1000, 560);
    bool canShow = true;
    form->PrepareModule(canShow);
    form->SetModuleParams(QStringLiteral("C"), QString(), platform::Variant());
    return form;
}

// The other stock bill form Form on a new bill of two typed lines (24
// pieces of A001, 5 of A003), the first line focused.
template <class Form>
Form* TwoLineBill()
{
    auto* form = NewBill<Form>();
    TypeLine(form->DM(), "A001", "24");
    TypeLine(form->DM(), "A003", "5");
    form->DM().cdsItem.First();
    return form;
}

// A new bill of the partner form Form with the partner filled in.
template <class Form>
Form* PartnerForm(int partnerID, const char* code, const char* name)
{
    auto* form = NewBill<Form>();
    platform::ClientDataSet& e = form->DM().cdsEntry;
    if (e.State() == platform::dsBrowse)
        e.Edit();
    const PartnerStockKind& kind = form->Kind();
    e.FieldByName(kind.partnerID).SetAsInteger(partnerID);
    e.FieldByName(kind.partnerCode).SetAsString(QLatin1String(code));
    e.FieldByName(QStringLiteral("SourceName")).SetAsString(QString::fromUtf8(name));
    return form;
}

// The document picker of the bill loaded with the source documents under
// where.
inline TSelRefDocForm* LoadedDocPicker(TInvPartnerDM& dm, const QString& where)
{
    TSelRefDocForm* docs = dm.DocPicker();
    docs->SetFixedWhere(where);
    docs->Load();
    return docs;
}

// Every source document under where chosen, then every line of them read
// by the list provider and taken into the bill, the documents' remark too.
inline void TakeAllSourceLines(TInvPartnerDM& dm, const QString& where, const QString& provider)
{
    TSelRefDocForm* docs = LoadedDocPicker(dm, where);
    docs->tvData->SelectAllRows();
    docs->Choose();
    TSelRefItForm* lines = dm.LinePicker();
    lines->cdsData->SetProviderName(provider);
    lines->SetFixedWhere(dm.LineCondition(docs->ChosenValue, docs->CheckedKind(), false));
    lines->Load();
    lines->tvData->SelectAllRows();
    dm.TakeSourceLines(false);
    dm.cdsEntry.FieldByName(QStringLiteral("Remark")).SetAsString(docs->RemarkText);
    dm.cdsItem.First();
}

} // namespace stockissuetest
