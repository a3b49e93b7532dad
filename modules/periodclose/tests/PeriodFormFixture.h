#pragma once
// The period-end forms' test base: the ledger of LedgerFixture on a shell
// logged in to the in-process server (the rights of the test's object
// types granted), the plug-in's state in process, a message script that
// records every message and answers the questions, and the pictures of the
// forms ($TALLY_RENDER_DIR when it is set).

#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/periodclose/tests/LedgerFixture.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QSize>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>

namespace periodtest {

// Records every message as "kind:text" and answers the questions in order
// (no when none is left).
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

// The picture of a widget (at size when given, else as it stands).
inline void Render(QWidget& w, const QString& name, const QSize& size = QSize())
{
    const QString dir = qEnvironmentVariable("TALLY_RENDER_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    if (size.isValid())
        w.resize(size);
    w.show();
    QCoreApplication::processEvents();
    w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

class PeriodFormTest : public LedgerTest {
protected:
    explicit PeriodFormTest(std::initializer_list<int> rights) : m_rights(rights) {}

    void MakeServer() override
    {
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        for (int type : m_rights)
            env->GrantRight(type);
    }
    AccountSetDb& Set() override { return env->server.Set(QStringLiteral("demo")); }

    // The ledger, then the test's own rows (seed), then the shell's log-in.
    void SetUpWith(const std::function<void()>& seed)
    {
        LedgerTest::SetUp();
        if (IsSkipped())
            return;
        seed();
        env->shell->Logout();
        ASSERT_EQ(env->Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password), 0);
        env->shell->ReopenListDataSet(QStringLiteral("CDS_SysInitInfo"));
        in = std::make_unique<frameworktest::InProcessPlugin>(*env->shell);
    }
    void TearDown() override
    {
        in.reset();
        env.reset();
    }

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
    QList<int> m_rights;
};

} // namespace periodtest
