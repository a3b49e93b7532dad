#pragma once
// A BookBatch::BatchRunner on a test session, the plug-in's runner
// (BatchRunner::OnServer) on the session's connection: a failing batch
// comes back on the last-error channel and is left to the runner's check;
// GetLastErrorInfo gives the text the check raises (ExpectTheServersText).
// And the conditions the batch tests run the ledger's books under
// (BatchWhere).

#include "ledger/BookBatch.h"
#include "ledger/GLLedgerBatches.h"
#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/remote/Protocol.h"
#include "platform/remote/ServerConnection.h"

#include <functional>
#include <gtest/gtest.h>

namespace ledgertest {

inline BookBatch::BatchRunner SessionRunner(platform::remote::ServerConnection* s)
{
    return BookBatch::BatchRunner::OnServer([s] { return s; }, [s] {
        const platform::Variant e = s->Call(QStringLiteral("GetLastErrorInfo"));
        return e.IsEmpty() || e.IsNull() ? QString() : e.ToString();
    });
}

// Periods from..to of the test ledger (GL start kStart), a currency or
// "ALLCUR" with RMB the system currency, unposted vouchers included or not.
inline GLLedgerBatches::Conditions BatchWhere(int from, int to, const char* cur, bool unposted, int rollFrom)
{
    GLLedgerBatches::Conditions c;
    c.beginPeriodID = from;
    c.endPeriodID = to;
    c.currCode = QLatin1String(cur);
    c.systemCurrency = QStringLiteral("RMB");
    c.dueTag = unposted;
    c.rollFrom = rollFrom;
    return c;
}

// Runs load, which must fail with the session's last error as its text.
inline void ExpectTheServersText(platform::remote::ServerConnection* s, const std::function<void()>& load)
{
    try {
        load();
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        const QString last = s->Call(QStringLiteral("GetLastErrorInfo")).ToString();
        EXPECT_FALSE(last.isEmpty());
        EXPECT_EQ(e.Message(), last);
    }
}

} // namespace ledgertest
