#pragma once
// The server tests' fixture: the shared TestServer (testing/TestServer.h),
// with account sets that start without the template's users, options,
// currencies and periods, since these tests build their own.

#include "platform/core/Errors.h"
#include "platform/remote/ClientConnection.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/core/session/PasswordHash.h"
#include "server/core/ServiceCore.h"
#include "server/core/ServiceModule.h"
#include "server/core/ServiceSessionFactory.h"
#include "server/sysdb/SystemData.h"
#include "testing/TestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace servertest {

using namespace tallytest;

class ServerFixture : public tallytest::TestServer {
public:
    explicit ServerFixture(Backend backend = Backend::SQLite) : TestServer(backend)
    {
        // The services' tests write employees and calendar rows with
        // batches: unmapped providers (no rights line, no checks) with those
        // update tables let batches write them, as a module's providers do.
        for (const char* table : {"T0100025", "T0610500"}) {
            const QString tag = QStringLiteral("TestBatch") + QLatin1String(table);
            SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag) "
                                         "VALUES ('QX', ?, 0, ?, 0)"),
                          {Variant(tag), Variant(QStringLiteral("SELECT * FROM ") + QLatin1String(table))});
            SystemExecute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode) VALUES ('QX', ?, ?, 0)"),
                          {Variant(tag), Variant(QLatin1String(table))});
        }
    }
    AccountSetDb& AddAccountSet(const QString& name, bool valid = true)
    {
        return TestServer::AddAccountSet(name, valid, InitialRows::Clear);
    }
};

} // namespace servertest
