/*
 * Runs the real main window against a local server and lets tests step in at three places: the
 * log-in callback, the server calls and the active form. The fixture installs its connection
 * factory, creates the window and ties the log-in to its own LogIn; showing the window and
 * draining the events then starts the sequence. Calls made through Call meet the fixture's hook
 * before the inner connection. Menu and toolbar commands reach a routed form through
 * QueryInterface and end in recorders that share the form's log. Routed forms must go before the
 * window, and the window before the shell it refers to.
 */
#pragma once
// Helpers of the main-window tests: a main window whose log-in dialog and
// message boxes are stand-ins, a connection that lets a test change the
// server's answers, and a module form that records which of its command
// interfaces the window calls.

#include "client/app/QXShellMain.h"
#include "client/ChildShell.h"
#include "client/FormHandles.h"
#include "client/IQXActions.h"
#include "client/IQXChildForm.h"
#include "platform/core/Errors.h"
#include "server/core/LocalConnection.h"
#include "testing/PluginFixture.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>
#include <functional>
#include <optional>

namespace maintest {

// Runs what is pending without entering an event loop. Deferred deletions get a call of their own
// because the plain calls may leave them queued outside a loop. Handling one event can post
// another, so four rounds are made; a longer chain may need a second Drain.
inline void Drain()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A local connection whose answers a test may replace: `hook` sees every
// call first and answers it when it returns a value.
class HookedConnection : public platform::remote::ServerConnection {
public:
    using Hook = std::function<std::optional<platform::Variant>(const QString&, platform::VariantArray&)>;
    // Takes the address of the hook, not a copy, so a test can set or change the hook after the
    // connection exists. The hook is not owned and must outlive the connection's calls.
    HookedConnection(ServiceCore& core, Hook* hook) : m_inner(core), m_hook(hook) {}
    void Open() override { m_inner.Open(); }
    void Close() override { m_inner.Close(); }
    bool Connected() const override { return m_inner.Connected(); }
    platform::Variant Call(const QString& method, platform::VariantArray& args, const QList<int>& inOut) override
    {
        // An empty hook is passed over. A hook that returns a value ends the call here, and
        // whatever it wrote into args is what the caller sees. One that returns nullopt lets the
        // call go on with args as it left them, and an exception it throws reaches the caller like
        // a connection error.
        if (m_hook && *m_hook) {
            if (std::optional<platform::Variant> answer = (*m_hook)(method, args))
                return *answer;
        }
        return m_inner.Call(method, args, inOut);
    }
    using ServerConnection::Call;
    // This and the other AS_ methods go straight to the inner connection; the hook does not see
    // them.
    platform::DataPacket AS_ApplyUpdates(const QString& p, const platform::DataPacket& d, int m, int& e,
                                         platform::Variant& o) override
    {
        return m_inner.AS_ApplyUpdates(p, d, m, e, o);
    }
    platform::DataPacket AS_GetRecords(const QString& p, int c, int& r, int op, const QString& t, platform::Variant& pa,
                                       platform::Variant& o) override
    {
        return m_inner.AS_GetRecords(p, c, r, op, t, pa, o);
    }
    platform::Variant AS_DataRequest(const QString& p, const platform::Variant& d) override
    {
        return m_inner.AS_DataRequest(p, d);
    }
    platform::Variant AS_GetProviderNames() override { return m_inner.AS_GetProviderNames(); }
    platform::Variant AS_GetParams(const QString& p, platform::Variant& o) override { return m_inner.AS_GetParams(p, o); }
    platform::DataPacket AS_RowRequest(const QString& p, const platform::DataPacket& r, int t, platform::Variant& o) override
    {
        return m_inner.AS_RowRequest(p, r, t, o);
    }
    void AS_Execute(const QString& p, const QString& t, platform::Variant& pa, platform::Variant& o) override
    {
        m_inner.AS_Execute(p, t, pa, o);
    }

private:
    LocalConnection m_inner;
    Hook* m_hook;
};

// The main window with its dialogs replaced: the log-in "dialog" logs in
// with the fixture's user (or cancels), message boxes are recorded.
class TestMainForm : public TQXShellMainForm {
public:
    explicit TestMainForm(TChildShell& shell) : TQXShellMainForm(shell) {}

    // Stands for the log-in dialog and returns a QDialog result code. Tests replace it to cancel
    // or to look at the state during a log-in. Left empty, it counts as a cancelled dialog.
    std::function<int()> login;
    QStringList warnings, errors, dialogs;
    int logins = 0;
    // Holds -1 until HaltProcess is called, so an exit code of 0 can be told from no call.
    int halted = -1;

protected:
    int RunLoginDialog() override
    {
        // Counted before the callback runs, so cancelled log-ins are included.
        ++logins;
        return login ? login() : QDialog::Rejected;
    }
    void ShowWarning(const QString& text) override { warnings << text; }
    void ShowApplicationError(const QString& message) override { errors << message; }
    void ShowAbout() override { dialogs << QStringLiteral("about"); }
    void ShowSupportRequest() override { dialogs << QStringLiteral("request"); }
    void ShowSupportHistory() override { dialogs << QStringLiteral("history"); }
    void ShowChangePassword() override { dialogs << QStringLiteral("password"); }
    // Returns to the caller, unlike a real end of the process, so code after the call still runs
    // in tests.
    void HaltProcess(int code) override { halted = code; }
};

// Which interfaces a routed form answers.
enum Offer { OfferData = 1, OfferRow = 2, OfferDoc = 4, OfferList = 8, OfferEdit = 16 };

// Writes an override that logs its own name. The preprocessor turns the name into text and joins
// the pieces, so MT_OP("Data", Find) defines Find() and logs Data.Find.
#define MT_OP(prefix, name)                                                                                           \
    void name() override { m_log << QStringLiteral(prefix "." #name); }

// One object records both the data and the row commands, since the row interface includes the data
// interface. The prefix in the log tells the two apart, and the form decides separately which of
// them it admits to having.
class RowImpl final : public IQXRowActions {
public:
    explicit RowImpl(QStringList& log, std::function<int(const QUuid&, void**)> query) : m_log(log), m_query(std::move(query)) {}
    // Passes the question to the form, so the answer is the same whichever of its interfaces is
    // asked.
    int QueryInterface(const QUuid& iid, void** object) override { return m_query(iid, object); }
    // The recorders are members of the form and live as long as it does. Nothing is counted, and
    // Release does not delete.
    int AddRef() override { return -1; }
    int Release() override { return -1; }
    MT_OP("Data", Find) MT_OP("Data", Append) MT_OP("Data", Delete) MT_OP("Data", Cancel) MT_OP("Data", Resume)
    MT_OP("Data", Close) MT_OP("Data", Copy) MT_OP("Data", First) MT_OP("Data", Next) MT_OP("Data", Prior)
    MT_OP("Data", Last) MT_OP("Row", RowAppend) MT_OP("Row", RowDelete) MT_OP("Row", RowCopy)
    MT_OP("Row", RowColCopyForPrior) MT_OP("Row", RowColCopyForNext) MT_OP("Row", DemandList)
    MT_OP("Row", RowMultiEnter) MT_OP("Row", PickSupplierItems) MT_OP("Row", PickCustomerItems)
    MT_OP("Row", UpdateLineProcessingFees) MT_OP("Row", EnterBatchInfoPrice) MT_OP("Row", RowEnterMultiQty)
    MT_OP("Row", RowExport) MT_OP("Row", RowImport) MT_OP("Row", RowInsert)

private:
    QStringList& m_log;
    std::function<int(const QUuid&, void**)> m_query;
};

class DocImpl final : public IQXDocActions {
public:
    explicit DocImpl(QStringList& log, std::function<int(const QUuid&, void**)> query) : m_log(log), m_query(std::move(query)) {}
    int QueryInterface(const QUuid& iid, void** object) override { return m_query(iid, object); }
    int AddRef() override { return -1; }
    int Release() override { return -1; }
    MT_OP("Doc", RowList) MT_OP("Doc", ExtraCommand) MT_OP("Doc", PartQuery) MT_OP("Doc", Setup)
    MT_OP("Doc", GrossProfit) MT_OP("Doc", PayType) MT_OP("Doc", VolumeAndWeight) MT_OP("Doc", BookOfAccount)
    MT_OP("Doc", PrintDoc) MT_OP("Doc", LastPrice) MT_OP("Doc", BaseDoc) MT_OP("Doc", TargetDoc)
    MT_OP("Doc", NewContact) MT_OP("Doc", ShowContact) MT_OP("Doc", ToText) MT_OP("Doc", UnToText)
    MT_OP("Doc", StateReport) MT_OP("Doc", SerialReport) MT_OP("Doc", BatchReport) MT_OP("Doc", ShowSaveTo)

private:
    QStringList& m_log;
    std::function<int(const QUuid&, void**)> m_query;
};

class ListImpl final : public IQXListActions {
public:
    explicit ListImpl(QStringList& log, std::function<int(const QUuid&, void**)> query) : m_log(log), m_query(std::move(query)) {}
    int QueryInterface(const QUuid& iid, void** object) override { return m_query(iid, object); }
    int AddRef() override { return -1; }
    int Release() override { return -1; }
    MT_OP("List", SortBy) MT_OP("List", Find) MT_OP("List", First) MT_OP("List", Next) MT_OP("List", Prior)
    MT_OP("List", Last) MT_OP("List", Setup) MT_OP("List", ExportTo) MT_OP("List", ForecastStock)

private:
    QStringList& m_log;
    std::function<int(const QUuid&, void**)> m_query;
};

class EditImpl final : public IQXEditActions {
public:
    explicit EditImpl(QStringList& log, std::function<int(const QUuid&, void**)> query) : m_log(log), m_query(std::move(query)) {}
    int QueryInterface(const QUuid& iid, void** object) override { return m_query(iid, object); }
    int AddRef() override { return -1; }
    int Release() override { return -1; }
    MT_OP("Edit", First) MT_OP("Edit", Next) MT_OP("Edit", Prior) MT_OP("Edit", Last)

private:
    QStringList& m_log;
    std::function<int(const QUuid&, void**)> m_query;
};

class ChildImpl final : public IQXChildForm {
public:
    explicit ChildImpl(QStringList& log, std::function<int(const QUuid&, void**)> query) : m_log(log), m_query(std::move(query)) {}
    int QueryInterface(const QUuid& iid, void** object) override { return m_query(iid, object); }
    int AddRef() override { return -1; }
    int Release() override { return -1; }
    MT_OP("Child", Audit) MT_OP("Child", Save) MT_OP("Child", Print) MT_OP("Child", Cancel)
    MT_OP("Child", PrintPreview) MT_OP("Child", SendEmail) MT_OP("Child", SendMessage) MT_OP("Child", ToWord)
    MT_OP("Child", ToExcel) MT_OP("Child", UpdateShellActions) MT_OP("Child", ShowVoucher)
    MT_OP("Child", SerialBatchNo) MT_OP("Child", Reserved) MT_OP("Child", ItemAttribute) MT_OP("Child", Accessories)
    void CloseQuery(bool& canClose) override { m_log << QStringLiteral("Child.CloseQuery"); }

private:
    QStringList& m_log;
    std::function<int(const QUuid&, void**)> m_query;
};

#undef MT_OP

// A module form with IQXChildForm and the command interfaces of `offers`;
// every call is logged as "Interface.Operation".
class RoutedForm : public QWidget {
public:
    // The recorders get a reference to log and a callback that holds this. That works because log
    // is declared before them and so already exists, and because the form is not moved afterwards.
    explicit RoutedForm(int offers, const QString& name = QStringLiteral("RoutedForm"))
        : m_offers(offers), m_child(log, Query()), m_row(log, Query()), m_doc(log, Query()), m_list(log, Query()),
          m_edit(log, Query())
    {
        setObjectName(name);
        // Registers the form together with its child interface, through which the other interfaces
        // are then queried.
        handle = FormHandles::Assign(this, &m_child);
    }
    // Gives the handle back while m_child still exists, as members are destroyed after this body.
    // The registered interface pointer is thus withdrawn before it would dangle.
    ~RoutedForm() override { FormHandles::Release(handle); }

    QStringList log;
    int handle = 0;

private:
    std::function<int(const QUuid&, void**)> Query()
    {
        return [this](const QUuid& iid, void** object) {
            *object = nullptr;
            // Compares by value, so the caller's identifier need not be the same object. Each cast
            // below picks the exact interface asked for: the caller turns the void pointer back
            // into that type, and the address of another base could differ.
            const auto is = [&iid](const char* text) { return iid == QUuid::fromString(QLatin1String(text)); };
            if (is(IID_IQXChildForm))
                *object = static_cast<IQXChildForm*>(&m_child);
            else if (is(IID_IQXDataActions) && (m_offers & OfferData))
                *object = static_cast<IQXDataActions*>(&m_row);
            else if (is(IID_IQXRowActions) && (m_offers & OfferRow))
                *object = static_cast<IQXRowActions*>(&m_row);
            else if (is(IID_IQXDocActions) && (m_offers & OfferDoc))
                *object = static_cast<IQXDocActions*>(&m_doc);
            else if (is(IID_IQXListActions) && (m_offers & OfferList))
                *object = static_cast<IQXListActions*>(&m_list);
            else if (is(IID_IQXEditActions) && (m_offers & OfferEdit))
                *object = static_cast<IQXEditActions*>(&m_edit);
            // With offers 7, which is 1 + 2 + 4, the list flag 8 is not set, so a request for the
            // list interface leaves the pointer null and gets the error code.
            return *object ? 0 : E_NOINTERFACE_RESULT;
        };
    }

    int m_offers;
    ChildImpl m_child;
    RowImpl m_row;
    DocImpl m_doc;
    ListImpl m_list;
    EditImpl m_edit;
};

// A logged-in main window on the test plug-in: the main page SFMF is the
// test plug-in's main form.
class MainFormFixture {
public:
    explicit MainFormFixture(bool logIn = true)
    {
        // The plug-in fixture logs in at once: the window's log-in sequence
        // starts from no session.
        env.shell->ReleaseSession();
        env.shell->LoadSettings();
        // Set before the window exists, so the connection its log-in opens is already a hooked
        // one.
        env.shell->SetLocalConnectionFactory([this] { return std::make_unique<HookedConnection>(*env.server.core, &hook); });
        window = std::make_unique<TestMainForm>(*env.shell);
        window->login = [this] { return LogIn(); };
        window->resize(1100, 700);
        // With logIn false the window is ready but hidden, and a test can still change the
        // database, the settings, the hook or the log-in callback before it calls show().
        if (logIn) {
            window->show();
            Drain();
        }
    }
    ~MainFormFixture()
    {
        // Adding a form to the MDI area makes it a child of its sub-window. If the window went
        // first it would delete these forms, and the unique pointers would delete them again.
        routed.clear();
        window.reset();
    }

    int LogIn()
    {
        env.shell->SetAccountSet(QStringLiteral("0000"), env.server.DBName(QStringLiteral("demo")), QStringLiteral("测试账套"));
        env.shell->SetUserName(user);
        // Turns the fixture's result code, where 0 means success, into the dialog result the
        // window expects.
        return env.Login(user, password) == 0 ? QDialog::Accepted : QDialog::Rejected;
    }

    // Shows a routed form as the active module form.
    RoutedForm& Route(int offers)
    {
        // Held by pointer, so the reference returned stays valid when the vector grows and until
        // routed is cleared. Earlier forms are kept and merely lose the activation.
        routed.push_back(std::make_unique<RoutedForm>(offers));
        RoutedForm& form = *routed.back();
        QMdiSubWindow* sub = window->MdiArea()->addSubWindow(&form, Qt::FramelessWindowHint);
        sub->showMaximized();
        window->MdiArea()->setActiveSubWindow(sub);
        Drain();
        window->RefreshShellActions();
        // Activating the form and refreshing make the window call the form's UpdateShellActions.
        // The log is emptied after that, so a test sees just the calls it causes itself.
        form.log.clear();
        return form;
    }

    // Asks an open form for a named value; the test plug-in's forms use this to report facts such
    // as their Kind and ClassName. The variant starts out empty, which is what the caller gets if
    // the form does not fill it.
    platform::Variant Value(int handle, const char* name)
    {
        platform::Variant value;
        env.shell->GetFormValue(handle, QLatin1String(name), value);
        return value;
    }

    tallytest::PluginFixture env;
    QString user = tallytest::PluginFixture::User;
    QString password = tallytest::PluginFixture::Password;
    HookedConnection::Hook hook;
    std::unique_ptr<TestMainForm> window;
    std::vector<std::unique_ptr<RoutedForm>> routed;
};

// The folder the tests leave their pictures in.
inline QString RenderFolder()
{
    // A fixed folder below the system's temporary one, so a new run overwrites the pictures of the
    // last. mkpath also succeeds when the folder is already there.
    const QString folder = QDir::temp().filePath(QStringLiteral("tally-render"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace maintest
