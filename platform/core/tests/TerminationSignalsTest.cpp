#include "platform/core/TerminationSignals.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

// A signal reaches the handler in the event loop, once per signal; the
// process goes on.
TEST(TerminationSignals, EachSignalRunsTheHandlerInTheEventLoop)
{
    static int calls = 0;
    static QEventLoop* loop = nullptr;
    platform::OnTerminationSignals(*QCoreApplication::instance(), [] {
        ++calls;
        if (loop && calls == 2)
            loop->quit();
    });
    QEventLoop events;
    loop = &events;
    std::raise(SIGTERM);
    std::raise(SIGINT);
    EXPECT_EQ(calls, 0) << "the handler runs in the event loop, not in the signal handler";
    QTimer::singleShot(5000, &events, &QEventLoop::quit);
    events.exec();
    loop = nullptr;
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    EXPECT_EQ(calls, 2);
}
