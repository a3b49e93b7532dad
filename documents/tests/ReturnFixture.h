#pragma once
// The bill fixture's shell with the fixture group's full right on returns
// (8104) and the rows a suite seeds (Seed, run before the new log-in).

#include "documents/tests/BillTestFixture.h"

namespace doctest_return {

class ReturnEntry : public billtest::BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (%1, 8104, '退货', 1)")
                    .arg(tallytest::PluginFixture::UserGroup));
        Seed();
        Relogin();
    }
    virtual void Seed() {}
    void Execute(const QString& sql) { env->server.Set(QStringLiteral("demo")).Execute(sql); }
};

} // namespace doctest_return
