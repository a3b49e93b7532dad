#pragma once
// The direct side of the stock query benches: a connection of its own on the
// bench's account set (the SQLite file, or the set's PostgreSQL database),
// with the account set's routines (dbo.ConvertUM) and the server's rewriter
// for the backend, so a T-SQL batch written for the comparison runs as the
// backend's own SQL.

#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "platform/sql/Connection.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/ServerRoutines.h"

#include <memory>

namespace tallybench {

struct RawConnection {
    std::unique_ptr<platform::sql::Connection> connection;
    std::unique_ptr<platform::sql::SqlRewriter> rewriter;

    explicit RawConnection(ServerBench& bench)
    {
        RegisterServerRoutines();
        platform::sql::ConnectionDescriptor d;
        if (OnPostgres()) {
            d = platform::sql::ConnectionDescriptor::Parse(tallytest::PgText());
            d.database = bench.fixture.server.Set(QStringLiteral("demo")).Row().DBName;
        } else {
            d.database = bench.file;
        }
        connection = platform::sql::Connection::Open(d);
        if (OnPostgres())
            connection->ExecuteScript(PgSessionSet());   // the server's session settings, work_mem among them
        rewriter = std::make_unique<platform::sql::SqlRewriter>(connection->BackendKind(), &connection->Types());
    }

    void Run(const QString& batch) { connection->ExecuteScript(rewriter->Rewrite(batch)); }

    // The rows of a SELECT, every value read.
    int Read(const QString& select)
    {
        platform::sql::Statement st = connection->Query(rewriter->Rewrite(select));
        int count = 0;
        while (st.Next()) {
            for (int c = 0; c < st.ColumnCount(); ++c)
                benchmark::DoNotOptimize(st.Value(c));
            ++count;
        }
        return count;
    }
};

} // namespace tallybench
