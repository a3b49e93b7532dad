#pragma once
// The period-end forms' tests: a shell logged in to the in-process server
// over the ledger of LedgerFixture (ShellLedgerTest), the message boxes
// recorded as "kind:text" with their questions answered in order, and the
// forms' pictures, written to $TALLY_RENDER_DIR when it is set.

#include "framework/QXCustomChildForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/periodclose/tests/LedgerFixture.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <vector>

namespace periodtest {

// Records every message; a question takes the next scripted answer (no
// when none is left).
class Messages : public tallytest::MessageDialogScript {
public:
    QStringList texts;

protected:
    int Answered(const QString& kind, const QString& text) override
    {
        texts << kind + u':' + text;
        return kind == u"question" ? NextAnswer(2) : 1;
    }
};

inline void Render(QWidget& w, const QString& name, int width = 520)
{
    const QString dir = qEnvironmentVariable("TALLY_RENDER_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w.resize(width, w.sizeHint().height() + 40);
    QCoreApplication::processEvents();   // the grids' scroll bars follow the layout
    w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The ledger under a plug-in shell: the rights of `rights` granted; Login
// (after the test's seed) logs the shell in again with the lists reopened.
class ShellLedgerTest : public LedgerTest {
protected:
    explicit ShellLedgerTest(std::initializer_list<int> rights) : m_rights(rights) {}

    void MakeServer() override
    {
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        for (int type : m_rights)
            env->GrantRight(type);
    }
    AccountSetDb& Set() override { return env->server.Set(QStringLiteral("demo")); }

    void Login(std::initializer_list<const char*> lists = {"CDS_SysInitInfo"})
    {
        in.reset();
        env->shell->Logout();
        ASSERT_EQ(env->Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password), 0);
        for (const char* list : lists)
            env->shell->ReopenListDataSet(QLatin1String(list));
        in = std::make_unique<frameworktest::InProcessPlugin>(*env->shell);
    }
    void TearDown() override
    {
        in.reset();
        env.reset();
    }

    // The form prepared, shown to the module and on the screen.
    template <class Form>
    std::unique_ptr<Form> Shown()
    {
        std::unique_ptr<Form> form(TQXCustomForm::Create<Form>());
        bool canShow = true;
        form->PrepareModule(canShow);
        form->ShowModule(canShow);
        form->show();
        return form;
    }

    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<frameworktest::InProcessPlugin> in;

private:
    std::vector<int> m_rights;
};

} // namespace periodtest
