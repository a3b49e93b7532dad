// The sales order on a real X server (Xvfb, xcb platform) against an
// in-process server, driven with xdotool as a user would: "销售订单"
// opened by its module code SPOC (as the module tree's node opens it), the
// customer code typed, "引用报价" clicked, every quotation chosen with
// "全选" and "选择", the quotation's lines taken with "选择", the order
// saved and approved (the question answered with Enter). The picture is
// left in <build>/gui/salesbookings-order-xvfb.png.
//
// Skipped (reported as skipped) where Xvfb, xdotool or import is missing.

#include "modules/salesbookings/tests/OrderFixture.h"

#include "controls/widgets/QXCtrls.h"
#include "platform/ui/Editors.h"
#include "testing/XvfbInput.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using tallytest::xvfb::ClickAt;
using tallytest::xvfb::Xdotool;

void Click(QWidget* w)
{
    ClickAt(w, w->rect().center());
}

void Type(const QString& text)
{
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    QTest::qWait(200);
}

void Key(const QString& key)
{
    Xdotool({QStringLiteral("key"), key});
    QTest::qWait(300);
}

void Screenshot(const QString& name)
{
    tallytest::xvfb::Screenshot(QStringLiteral(TALLY_BUILD_DIR "/gui"), name);
}

// Runs script once a visible modal dialog of that object name is the
// active modal widget (polled every 100 ms for up to 10 s). The dialogs
// are the plug-in's own classes: they are found by name, their buttons by
// their object names.
void WhenModal(QObject* context, const QString& name, std::function<void(QWidget*)> script)
{
    auto* poll = new QTimer(context);
    auto* tries = new int(0);
    QObject::connect(poll, &QTimer::timeout, context, [poll, tries, name, script] {
        QWidget* w = QApplication::activeModalWidget();
        const bool shown = w && w->isVisible() && w->objectName() == name;
        if (!shown && ++*tries < 100)
            return;
        poll->stop();
        poll->deleteLater();
        delete tries;
        script(shown ? w : nullptr);
    });
    poll->start(100);
}

QWidget* Child(QWidget* w, const char* name)
{
    return w->findChild<QWidget*>(QLatin1String(name));
}

class SalOrderOnXvfb : public salordertest::Fixture {
protected:
    void SetUp() override
    {
        if (!tallytest::xvfb::SkipReason().isEmpty())
            GTEST_SKIP() << tallytest::xvfb::SkipReason().toStdString();
        Fixture::SetUp();
    }
};

} // namespace

TEST_P(SalOrderOnXvfb, AQuotationsLinesTakenSavedAndApproved)
{
    env->modules << tallytest::ModuleRow{QStringLiteral("SPOC"), QStringLiteral("salesbookings.dll"),
                                         QStringLiteral("TSalOrderCForm")};
    const int handle = env->Open(QStringLiteral("SPOC"), 0, QStringLiteral("C"), QString(), platform::Variant());
    ASSERT_GT(handle, 0);
    auto* form = static_cast<TSalOrderCForm*>(env->Form(handle));
    ASSERT_TRUE(form);
    form->resize(1200, 760);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QTest::qWait(300);
    TSalOrderDM& dm = form->DM();

    // The customer code typed and confirmed.
    Click(form->edCustCode);
    Type(QStringLiteral("C01"));
    Key(QStringLiteral("Tab"));
    QTest::qWait(500);
    ASSERT_EQ(billtest::FieldText(dm.cdsEntry, "CustomerID"), QStringLiteral("9"));

    bool docsShown = false;
    bool linesShown = false;
    WhenModal(form, QStringLiteral("SelRefdocForm"), [&](QWidget* docs) {
        if (!docs)
            return;
        docsShown = true;
        QTest::qWait(300);
        WhenModal(form, QStringLiteral("SelRefitForm"), [&](QWidget* lines) {
            if (!lines)
                return;
            linesShown = true;
            QTest::qWait(300);
            Screenshot(QStringLiteral("salesbookings-lines-xvfb.png"));
            Click(Child(lines, "btnOk"));
        });
        Click(Child(docs, "btnSelectAll"));
        Click(Child(docs, "btnOk"));
    });
    QTimer::singleShot(30000, form, [] { Screenshot(QStringLiteral("salesbookings-stuck-xvfb.png")); });
    Click(form->btnImport);
    QTest::qWait(1500);
    EXPECT_TRUE(docsShown);
    EXPECT_TRUE(linesShown);
    ASSERT_EQ(dm.LineCount(), 2);

    // The header values a save needs besides what the customer brought.
    FillHeader(dm);
    {
        billtest::Warnings w;
        form->Save();
        ASSERT_GT(dm.CurrentEntry(), 0) << w.texts.join(u'|').toStdString();
    }
    const int entry = dm.CurrentEntry();
    {
        billtest::Warnings w;
        w.Answer({1});
        form->Audit();
    }
    QTest::qWait(500);
    Screenshot(QStringLiteral("salesbookings-order-xvfb.png"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810100 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("AC"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810120 WHERE DocEntry = %1 AND BaseEntry = 90").arg(entry)).ToInt(), 2);
    EXPECT_EQ(env->Library(QStringLiteral("SPOC")).Plugin().CloseForm(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(Xvfb, SalOrderOnXvfb, ::testing::Values(platform::sql::Backend::SQLite),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

int main(int argc, char** argv)
{
    return tallytest::xvfb::RunTests(argc, argv, QStringLiteral("1280x900x24"));
}
