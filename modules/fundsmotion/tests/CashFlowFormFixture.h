#pragma once
// What the cash-flow form tests stand on: the cash-flow ledger of
// ledger/tests/CashFlowLedgerSeed.h on the in-process server (SQLite and
// PostgreSQL) with a test's own rows, the form's rights granted to the
// test user, who is logged in with the shell's lists fresh and the plug-in
// in process, and the form (TForm) made and shown.

#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "ledger/tests/CashFlowLedgerSeed.h"
#include "testing/ClusterSkip.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

template <class TForm>
class CashFlowFormFixture : public ::testing::TestWithParam<platform::sql::Backend> {
protected:
    // Seeds the ledger, runs extraRows on the set, grants rights and logs
    // in (Relogin). Call it as the last step of SetUp: it skips a
    // PostgreSQL case without a cluster.
    void Start(std::initializer_list<int> rights, const QStringList& extraRows = {})
    {
        if (tallytest::SkippedWithoutCluster(GetParam()))
            return;
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        ledger = std::make_unique<ledgertest::LedgerBook>(env->server.Set(QStringLiteral("demo")));
        ledger->SeedLedger();
        ledgertest::SeedCashFlow(*ledger);
        for (const QString& sql : extraRows)
            ledger->Db().Execute(sql);
        for (int right : rights)
            env->GrantRight(right);
        Relogin();
    }
    // Closes the form and logs the test user in again.
    void Relogin()
    {
        form.reset();
        ASSERT_EQ(frameworktest::LoginAgain(*env, in, {"CDS_SysInitInfo", "CDS_DocCur"}), 0);
        QXDllExport::SysInitInfoData->Close();
        QXDllExport::SysInitInfoData->Open();
    }
    void TearDown() override
    {
        form.reset();
        in.reset();
        env.reset();
    }

    // A new form, prepared (it may show), at width x height and shown.
    TForm& Show(int width, int height)
    {
        form.reset(TQXCustomForm::Create<TForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        EXPECT_TRUE(canShow);
        form->resize(width, height);
        form->show();
        QApplication::processEvents();
        return *form;
    }

    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<ledgertest::LedgerBook> ledger;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
    std::unique_ptr<TForm> form;
};
