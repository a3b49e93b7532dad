// Pictures of the batch ledger for scripts/render-ui: the record list, the
// batch file with the movements of its first batch, the entry dialog of a
// receipt of 10 divided into two batches, and the picker of an issue of 10
// after the automatic split. A temporary server holds the sample data; the
// settings go to a private folder.

#include "framework/QXDllExport.h"
#include "modules/lotledger/BatchForms.h"
#include "modules/stockissue/tests/StockIssueData.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/tools/RenderMain.h"
#include "testing/PluginFixture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>
#include <type_traits>

namespace {

struct Session {
    Session()
    {
        platform::Settings key(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
        key.WriteString(QStringLiteral("LocalAppData"), dataFolder.path());
        key.Flush();
        auto& db = fixture.server.Set(QStringLiteral("demo"));
        stockissuetest::AddStockData(db);
        for (int type : {3541, 3543})
            fixture.GrantRight(type);
        for (const char* sql : {
                 "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, DocNum, DocDate, TargetName, ItID, PartID, FTCode, "
                 "WHCode, UMCode, Qty, OpenQty, Bearing, State, BatchNo, BatchBegin, BatchEnd, BatchDays) VALUES "
                 "(1, 3511, 11, 'RI2603001', '2026-03-01', '远达五金', 1, 3, '01', 'W1', 'PC', 10, 10, 'A', 'AC', "
                 "'B2603', '2026-03-01', '2026-09-01', 184), "
                 "(2, 3521, 12, 'OI2603001', '2026-03-03', '生产部', 1, 3, '01', 'W1', 'PC', 10, 10, 'D', 'AC', NULL, "
                 "NULL, NULL, NULL), "
                 "(4, 3511, 14, 'RI2602001', '2026-02-01', '远达五金', 1, 3, '01', 'W1', 'PC', 16, 0, 'A', 'AC', NULL, "
                 "NULL, NULL, NULL)",
                 "INSERT INTO T0101071 (BatchRecID, BatchDocID, PartCode, Qty, OpenQty, UMCode, FTCode, WHCode, RecState, "
                 "BatchNo, MakeDate, LapseDate, InnerNo, Location) VALUES "
                 "(41, 4, 'A003', 6, 6, 'PC', '01', 'W1', 'A', 'B2601', '2026-01-01', '2026-06-01', 'N-01', 'A-3'), "
                 "(42, 4, 'A003', 8, 8, 'PC', '01', 'W1', 'A', 'B2602', '2026-01-05', '2026-07-01', 'N-02', 'A-4')"})
            db.Execute(QString::fromUtf8(sql));
        fixture.shell->Logout();
        fixture.Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password);
        stockissuetest::ReloadShellLists(*fixture.shell);
        plugin = nullptr;
        CreatePlugin(plugin, fixture.shell.get(), qobject_cast<QApplication*>(QCoreApplication::instance()),
                     QGuiApplication::primaryScreen());
    }
    ~Session()
    {
        browse.reset();
        if (plugin)
            plugin->Release();
        platform::Settings(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG")).DeleteKey();
    }
    // The record list that owns the dialogs, made once.
    TBatchDocBForm& Browse()
    {
        if (!browse) {
            browse.reset(TQXCustomForm::Create<TBatchDocBForm>());
            bool canShow = true;
            browse->PrepareModule(canShow);
            browse->RunModal = [](QDialog&) { return int(QDialog::Rejected); };
        }
        return *browse;
    }
    QTemporaryDir dataFolder;
    tallytest::PluginFixture fixture;
    IQXPlugin* plugin;
    std::unique_ptr<TBatchDocBForm> browse;
};

std::unique_ptr<Session> g_session;

Session& TheSession()
{
    if (!g_session) {
        g_session = std::make_unique<Session>();
        qAddPostRoutine([] { g_session.reset(); });
    }
    return *g_session;
}

QWidget* RecordList()
{
    TheSession();
    auto* form = TQXCustomForm::Create<TBatchDocBForm>();
    bool canShow = true;
    form->PrepareModule(canShow);
    form->resize(1000, 420);
    return form;
}

QWidget* FileBrowse()
{
    TheSession();
    auto* form = TQXCustomForm::Create<TBatchReportBForm>();
    bool canShow = true;
    form->PrepareModule(canShow);
    form->ReloadTimerFired();
    form->resize(1000, 520);
    return form;
}

// The dialog the list opens for record docID (the list keeps it).
template <class Dialog>
Dialog* DialogOf(int docID)
{
    TBatchDocBForm& list = TheSession().Browse();
    list.cdsData->Locate(QStringLiteral("BatchDocID"), platform::Variant(docID));
    list.EditRecord();
    if constexpr (std::is_same_v<Dialog, TBatchInputForm>)
        return list.InputDialog();
    else
        return list.OutputDialog();
}

QWidget* InputDialog()
{
    TBatchInputForm* dialog = DialogOf<TBatchInputForm>(1);
    dialog->show();
    platform::ClientDataSet& rows = *dialog->cdsRows;
    rows.Append();
    rows.Edit();
    rows.FieldByName(QStringLiteral("Qty")).SetAsFloat(7);
    rows.FieldByName(QStringLiteral("InnerNo")).SetAsString(QStringLiteral("N-11"));
    rows.Post();
    rows.Append();
    rows.Edit();
    rows.FieldByName(QStringLiteral("BatchNo")).SetAsString(QStringLiteral("B2603-2"));
    rows.FieldByName(QStringLiteral("MakeDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 3, 2)));
    rows.Post();
    return dialog;
}

QWidget* OutputDialog()
{
    TBatchOutputForm* dialog = DialogOf<TBatchOutputForm>(2);
    dialog->show();
    dialog->AutoSplit();
    return dialog;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::ui::render::Run(argc, argv, {{QStringLiteral("BatchDocBForm"), RecordList},
                                                  {QStringLiteral("BatchReportBForm"), FileBrowse},
                                                  {QStringLiteral("BatchInputForm"), InputDialog},
                                                  {QStringLiteral("BatchOutputForm"), OutputDialog}});
}
