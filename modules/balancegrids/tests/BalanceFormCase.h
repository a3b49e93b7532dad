#pragma once
// The gtest base of the balance tables' form tests: LedgerFormCase on the
// test ledger posted and closed through 2026-12, with what the tables read
// besides the ledger: the account types' normal sides ("D" for type 1, "C"
// for the others) read again into the shell's CDS_Accttype (the shell read
// it before the ledger was seeded) and the unit 吨 of the quantity account.

#include "modules/bookbase/tests/LedgerFormCase.h"
#include "modules/bookbase/tests/LedgerShellFixture.h"

#include "framework/QXDllExport.h"

#include <initializer_list>

namespace balancetest {

template <class TForm>
class BalanceFormCase : public ledgertest::LedgerFormCase<TForm> {
protected:
    // The shell logged in with the given rights (none: no right at all).
    void OpenOnLedger(std::initializer_list<int> rights)
    {
        if (this->GetParam() == tallytest::Backend::PostgreSQL && tallytest::PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        this->env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, this->GetParam());
        this->ledger = std::make_unique<ledgertest::LedgerBook>(this->env->server.Set(QStringLiteral("demo")));
        ledgertest::OpenShellOnLedger(*this->env, *this->ledger, rights);
        if (::testing::Test::HasFatalFailure())
            return;
        tallytest::AccountSetDb& db = this->env->server.Set(QStringLiteral("demo"));
        db.Execute(QStringLiteral("UPDATE T0102011 SET AcctTypeDC = CASE AcctType WHEN 1 THEN 'D' ELSE 'C' END"));
        db.Execute(QStringLiteral("DELETE FROM T0100045 WHERE UMCode = '吨'"));
        db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase, SortNo, FixTag) VALUES ('吨', '吨', 'W', 1, 0)"));
        this->env->shell->ReopenListDataSet(QStringLiteral("CDS_Accttype"));
        this->in = std::make_unique<frameworktest::InProcessPlugin>(*this->env->shell);
        QXDllExport::SysInitInfoData->Close();
        QXDllExport::SysInitInfoData->Open();
    }
};

} // namespace balancetest
