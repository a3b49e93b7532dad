// The batch runner on a session's server (BatchRunner::OnServer) without a
// server: the run is refused with the plug-in text and the last-error call
// is not asked. The runs on a server are every batch test's (SessionRunner).

#include "ledger/BookBatch.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

TEST(BatchRunner, OnServerWithoutAServerRefusesTheRun)
{
    int asked = 0;
    BookBatch::BatchRunner runner = BookBatch::BatchRunner::OnServer([] { return nullptr; }, [&] {
        ++asked;
        return QString();
    });
    try {
        runner.Run(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("插件尚未装载：没有服务器连接。"));
    }
    EXPECT_EQ(asked, 0);
}
