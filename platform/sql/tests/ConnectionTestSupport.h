#pragma once
// Databases for the sql tests: a SQLite file in a temporary folder, or a
// fresh PostgreSQL database in the cluster TALLY_TEST_PG names (tests on
// PostgreSQL are skipped, visibly, when it is not set).

#include "platform/sql/Connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace platform::sql::testing {

class TestDatabase {
public:
    explicit TestDatabase(Backend backend);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    static bool Available(Backend backend);
    Backend Kind() const { return m_descriptor.backend; }
    const ConnectionDescriptor& Descriptor() const { return m_descriptor; }
    std::unique_ptr<Connection> Open() const { return Connection::Open(m_descriptor); }

private:
    ConnectionDescriptor m_descriptor;
    QTemporaryDir m_folder;
    QString m_pgName;
};

QString BackendName(Backend backend);

// A test run once per backend.
class BackendTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;
    Backend Kind() const { return GetParam(); }
    bool IsPg() const { return GetParam() == Backend::PostgreSQL; }
    // Spells a column type of the fixtures for this backend.
    QString Type(const char* sqliteType, const char* pgType) const { return QLatin1StringView(IsPg() ? pgType : sqliteType); }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<Connection> conn;
};

#define TALLY_BACKEND_TEST_SUITE(Suite)                                                                                \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),                 \
                             [](const ::testing::TestParamInfo<Backend>& backendInfo) {                                \
                                 return ::platform::sql::testing::BackendName(backendInfo.param).toStdString();      \
                             })

} // namespace platform::sql::testing
