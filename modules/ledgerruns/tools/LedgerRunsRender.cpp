// Pictures of the period-end runs for scripts/render-ui: the recurring
// voucher run over three due templates and the reversal run over three due
// vouchers (one of them left out), each as the shell shows it after
// preparing. A temporary server holds the sample data; the settings go to
// a private folder.

#include "framework/tests/FrameworkTestUtil.h"
#include "modules/ledgerruns/FinBatchpostForm.h"
#include "modules/ledgerruns/FinRunReverseForm.h"
#include "modules/ledgerruns/tests/LedgerRunsData.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/tools/RenderMain.h"
#include "testing/PluginFixture.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

namespace {

// Sets up one signed-in sample session and builds the forms to be pictured inside it. The session
// is made when the first form is asked for and shared by later ones; it owns the settings folder,
// the server fixture and the in-process plugin. Every form goes through Prepared, which makes sure
// the session exists before the form is created. main only hands the renderer a name and a factory
// for each picture.
struct Session {
    Session()
    {
        platform::Settings key(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
        key.WriteString(QStringLiteral("LocalAppData"), dataFolder.path());
        // The key lives in the user's settings, outside the temporary folder, so the destructor
        // has to delete it again.
        key.Flush();
        tallytest::AccountSetDb& db = fixture.server.Set(QStringLiteral("demo"));
        // Sample dates are counted from the current day, so templates and vouchers are due
        // whenever the pictures are made.
        const QDate today = QDate::currentDate();
        ledgerrunsdata::AddPeriods(db, today);
        for (const ledgerrunsdata::Templet& t :
             {ledgerrunsdata::Templet{301, "房租", "M", "1", today.addDays(-3), "AC", 1, 1},
              ledgerrunsdata::Templet{302, "固定资产折旧", "M", "31", today.addDays(-1), "AC", 1, 0},
              ledgerrunsdata::Templet{306, "周报费用", "W", "5", today, "AC", 0, 0}})
            ledgerrunsdata::AddTemplet(db, t);
        for (const ledgerrunsdata::DueVoucher& v :
             {ledgerrunsdata::DueVoucher{201, "0001", "CL", "N", 1, today.addDays(-1), 3521, 77},
              ledgerrunsdata::DueVoucher{204, "0004", "CG", "Y", 0, today.addDays(-1)},
              ledgerrunsdata::DueVoucher{206, "0006", "AC", "N", 0, today.addDays(-2)}})
            ledgerrunsdata::AddDueVoucher(db, today, v);
        for (int type : {2101, 2102, 2161, 2162})
            fixture.GrantRight(type);
        // The rights are granted first and the login follows, so the new session starts with them
        // in place.
        fixture.shell->Logout();
        fixture.Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password);
        in = std::make_unique<frameworktest::InProcessPlugin>(*fixture.shell);
        fixture.shell->SetDocDate(platform::DateTime::FromDate(today));
    }
    ~Session()
    {
        // The plugin goes first, while the shell it was built on and the settings are still there.
        in.reset();
        platform::Settings(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG")).DeleteKey();
    }
    // Members are destroyed in reverse order, so the folder outlives the fixture, and the fixture
    // outlives the plugin.
    QTemporaryDir dataFolder;
    tallytest::PluginFixture fixture;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
};

std::unique_ptr<Session> g_session;

Session& TheSession()
{
    if (!g_session) {
        g_session = std::make_unique<Session>();
        // Post routines run while the application object is being destroyed. Leaving the session
        // to static destruction would tear down its Qt objects after the application is gone.
        qAddPostRoutine([] { g_session.reset(); });
    }
    return *g_session;
}

// Takes a form through the steps create, resize, prepare, show, and returns it without giving up
// or sharing ownership in a smart pointer.
template <class Form>
Form* Prepared()
{
    TheSession();
    auto* form = TQXCustomForm::Create<Form>();
    form->resize(1000, 360);
    bool canShow = true;
    form->PrepareModule(canShow);
    form->ShowModule(canShow);
    return form;
}

QWidget* ReversalForm()
{
    TFinRunReverseForm* form = Prepared<TFinRunReverseForm>();
    platform::ClientDataSet& ds = *form->cdsData;
    // Unticks 204 so that the picture shows both a chosen and a left-out row.
    if (ds.Locate(QStringLiteral("DocEntry"), platform::Variant(204))) {
        ds.Edit();
        ds.FieldByName(QStringLiteral("Reverse")).SetAsBoolean(false);
        ds.Post();
    }
    // Locate and the edit left the cursor on 204. The picture should start at the top row, with
    // the buttons matching it.
    ds.First();
    form->UpdateState();
    return form;
}

} // namespace

// The factories are passed uncalled, so the session is not built before a form is asked for. The
// cast gives the lambda the QWidget pointer type that ReversalForm already returns.
int main(int argc, char** argv)
{
    return platform::ui::render::Run(
        argc, argv,
        {{QStringLiteral("FinBatchpostForm"), [] { return static_cast<QWidget*>(Prepared<TFinBatchpostForm>()); }},
         {QStringLiteral("FinRunReverseForm"), ReversalForm}});
}
