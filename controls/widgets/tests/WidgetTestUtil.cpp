/*
 * Runs a local event loop until a single-shot timer quits it.
 */
#include "WidgetTestUtil.h"

#include <QEventLoop>
#include <QTimer>

namespace widgettest {

void Wait(int msecs)
{
    QEventLoop loop;
    QTimer::singleShot(msecs, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace widgettest
