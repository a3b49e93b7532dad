// Pictures of the stock issue forms for scripts/render-ui: the other stock
// issue's entry form with a new bill of a few lines (the zero-cost and
// accounted-cost boxes shown) and its find dialog over saved bills. A
// temporary server holds the sample data; the settings go to a private
// folder.

#include "framework/QXDllExport.h"
#include "modules/stockissue/InvOutDM.h"
#include "modules/stockissue/InvOutFindForm.h"
#include "modules/stockissue/InvOutMForm.h"
#include "modules/stockissue/tests/StockIssueData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/core/Settings.h"
#include "platform/data/Field.h"
#include "platform/ui/tools/RenderMain.h"
#include "testing/PluginFixture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

using stockissuetest::TypeLine;

namespace {

struct Session {
    Session()
    {
        // Layout files (.its, .itd) go to a private data folder, not beside
        // the program, where the tests' fallback files would be.
        platform::Settings key(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
        key.WriteString(QStringLiteral("LocalAppData"), dataFolder.path());
        key.Flush();
        stockissuetest::AddStockData(fixture.server.Set(QStringLiteral("demo")));
        fixture.GrantRight(TInvOutDM::ObjType);
        // Rights and the session's employee are read at log-in; the lists
        // of plants and units were read at the first log-in, before the
        // sample data existed.
        fixture.shell->Logout();
        fixture.Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password);
        stockissuetest::ReloadShellLists(*fixture.shell);
        plugin = nullptr;
        CreatePlugin(plugin, fixture.shell.get(), qobject_cast<QApplication*>(QCoreApplication::instance()),
                     QGuiApplication::primaryScreen());
        fixture.shell->SetDocDate(platform::DateTime::FromDate(QDate(2026, 3, 5)));
        platform::ClientDataSet& init = *QXDllExport::SysInitInfoData;
        init.Edit();
        init.FieldByName(QStringLiteral("StopAutoPost")).SetAsBoolean(false);
        init.FieldByName(QStringLiteral("CostCalCase")).SetAsString(QStringLiteral("A"));
        init.Post();
    }
    ~Session()
    {
        if (plugin)
            plugin->Release();
        platform::Settings(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG")).DeleteKey();
    }
    QTemporaryDir dataFolder;
    tallytest::PluginFixture fixture;
    IQXPlugin* plugin;
};

std::unique_ptr<Session> g_session;

// The session goes while the application object still exists: the shell
// logs out and the server closes inside main, not among the program's
// exit handlers, when the text codecs of this thread are already gone.
Session& TheSession()
{
    if (!g_session) {
        g_session = std::make_unique<Session>();
        qAddPostRoutine([] { g_session.reset(); });
    }
    return *g_session;
}

TInvOutMForm* EntryForm()
{
    TheSession();
    auto* form = TQXCustomForm::Create<TInvOutMForm>();
    form->resize(1000, 560);
    bool canShow = true;
    form->PrepareModule(canShow);
    form->SetModuleParams(QStringLiteral("C"), QString(), platform::Variant());
    TInvOutDM& dm = form->DM();
    TypeLine(dm, "A001", "24");
    TypeLine(dm, "A003", "5");
    dm.cdsItem.First();
    return form;
}

// The summary tab of the same bill.
QWidget* SummaryTab()
{
    TInvOutMForm* form = EntryForm();
    form->pcItems->setCurrentIndex(1);
    return form;
}

QWidget* FindForm()
{
    TheSession();
    {
        auto form = std::unique_ptr<TInvOutMForm>(TQXCustomForm::Create<TInvOutMForm>());
        form->SetModuleParams(QStringLiteral("C"), QString(), platform::Variant());
        TypeLine(form->DM(), "A001", "12");
        platform::ClientDataSet& lines = form->DM().cdsItem;
        lines.Edit();
        lines.FieldByName(QStringLiteral("Price")).SetText(QStringLiteral("10"));
        lines.Post();
        form->DM().cdsEntry.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("车间领料"));
        form->DM().SaveBill();
    }
    auto* find = TQXCustomForm::Create<TInvOutFindForm>();
    return find;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::ui::render::Run(argc, argv, {{QStringLiteral("InvOutMForm"), [] { return static_cast<QWidget*>(EntryForm()); }},
                                                  {QStringLiteral("InvOutMFormSum"), SummaryTab},
                                                  {QStringLiteral("InvOutFindForm"), FindForm}});
}
