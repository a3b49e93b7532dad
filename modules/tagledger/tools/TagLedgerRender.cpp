// Pictures of the serial ledger for scripts/render-ui: the record list, the
// serial file with the movements of its first number, the entry dialog of a
// receipt of 3 numbered from the item's first numbering, and the picker of
// an issue of 2 after the automatic selection. A temporary server holds the
// sample data; the settings go to a private folder.

#include "framework/QXDllExport.h"
#include "modules/stockissue/tests/StockIssueData.h"
#include "modules/tagledger/SerialForms.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/tools/RenderMain.h"
#include "testing/PluginFixture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>

namespace {

struct Session {
    Session()
    {
        platform::Settings key(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
        key.WriteString(QStringLiteral("LocalAppData"), dataFolder.path());
        key.Flush();
        auto& db = fixture.server.Set(QStringLiteral("demo"));
        stockissuetest::AddStockData(db);
        for (int type : {3531, 3533})
            fixture.GrantRight(type);
        for (const char* sql : {
                 "INSERT INTO T0101075 (SeriDocID, ObjType, EntryID, DocNum, DocDate, TargetName, ItID, PartID, FTCode, "
                 "WHCode, UMCode, Qty, OpenQty, Bearing, State) VALUES "
                 "(1, 3511, 11, 'RI2603001', '2026-03-01', '远达五金', 1, 3, '01', 'W1', 'PC', 3, 3, 'A', 'AC'), "
                 "(2, 3521, 12, 'OI2603001', '2026-03-03', '维修部', 1, 3, '01', 'W1', 'PC', 2, 2, 'D', 'AC'), "
                 "(3, 3511, 13, 'RI2602001', '2026-02-01', '远达五金', 1, 3, '01', 'W1', 'PC', 3, 0, 'A', 'AC')",
                 "INSERT INTO T0101076 (SeriRecID, SeriDocID, PartCode, PartID, InnerNo, SeriNo, FTCode, WHCode, RecState, "
                 "OutTag, GuarBegin, GuarEnd, Location) VALUES "
                 "(31, 3, 'A003', 3, 'Z00000001', 'SN-7701', '01', 'W1', 'A', 0, '2026-02-01', '2027-01-31', 'A-3'), "
                 "(32, 3, 'A003', 3, 'Z00000002', 'SN-7702', '01', 'W1', 'A', 0, '2026-02-01', '2027-01-31', 'A-3'), "
                 "(33, 3, 'A003', 3, 'Z00000003', 'SN-7703', '01', 'W1', 'A', 0, '2026-02-01', '2027-01-31', 'A-4')"})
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
    TSerialDocBForm& Browse()
    {
        if (!browse) {
            browse.reset(TQXCustomForm::Create<TSerialDocBForm>());
            bool canShow = true;
            browse->PrepareModule(canShow);
            browse->RunModal = [](QDialog&) { return int(QDialog::Rejected); };
        }
        return *browse;
    }
    QTemporaryDir dataFolder;
    tallytest::PluginFixture fixture;
    IQXPlugin* plugin;
    std::unique_ptr<TSerialDocBForm> browse;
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
    auto* form = TQXCustomForm::Create<TSerialDocBForm>();
    bool canShow = true;
    form->PrepareModule(canShow);
    form->resize(1000, 420);
    return form;
}

QWidget* FileBrowse()
{
    TheSession();
    auto* form = TQXCustomForm::Create<TSerialReportBForm>();
    bool canShow = true;
    form->PrepareModule(canShow);
    form->ReloadTimerFired();
    form->resize(1000, 520);
    return form;
}

void EditRecord(int docID)
{
    TSerialDocBForm& list = TheSession().Browse();
    list.cdsData->Locate(QStringLiteral("SeriDocID"), platform::Variant(docID));
    list.EditRecord();
}

QWidget* InputDialog()
{
    EditRecord(1);
    TSerialInputForm* dialog = TheSession().Browse().InputDialog();
    dialog->show();
    dialog->UpdateNumbers();
    platform::ClientDataSet& rows = *dialog->cdsRows;
    rows.First();
    rows.Edit();
    rows.FieldByName(QStringLiteral("SeriNo")).SetAsString(QStringLiteral("SN-8801"));
    rows.Post();
    return dialog;
}

QWidget* OutputDialog()
{
    EditRecord(2);
    TSerialOutputForm* dialog = TheSession().Browse().OutputDialog();
    dialog->show();
    dialog->AutoSelect();
    return dialog;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::ui::render::Run(argc, argv, {{QStringLiteral("SerialDocBForm"), RecordList},
                                                  {QStringLiteral("SerialReportBForm"), FileBrowse},
                                                  {QStringLiteral("SerialInputForm"), InputDialog},
                                                  {QStringLiteral("SerialOutputForm"), OutputDialog}});
}
