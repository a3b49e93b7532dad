#pragma once
// A private X server for the tests that run a program's windows on the xcb
// platform: Xvfb started before the application on a display it picks
// itself (tests may run side by side), ended with the object. Where a tool
// is missing or Xvfb does not start, SkipReason() says why and the caller
// runs offscreen and skips. Header only.

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>
#include <functional>
#include <initializer_list>

namespace tallytest {

// Polls done every 50 ms until it holds or ms have passed; its last answer.
inline bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (done())
            return true;
        QThread::msleep(50);
    }
    return done();
}

class XvfbDisplay {
public:
    // Starts Xvfb with one screen of that size unless listing or a tool is missing.
    XvfbDisplay(const QString& screen, std::initializer_list<const char*> tools, bool listing)
    {
        for (const char* tool : tools)
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                m_skip = QStringLiteral("%1 is not installed (scripts/install-deps installs it)").arg(QLatin1String(tool));
        if (listing)
            m_skip = QStringLiteral("listing");
        if (!m_skip.isEmpty())
            return;
        m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QByteArray number;
        for (int i = 0; i < 100 && !number.contains('\n'); ++i) {
            m_xvfb.waitForReadyRead(100);
            number += m_xvfb.readAllStandardOutput();
        }
        if (number.trimmed().isEmpty())
            m_skip = QStringLiteral("Xvfb did not start");
        else
            m_display = u':' + QString::fromLatin1(number.trimmed());
    }
    ~XvfbDisplay()
    {
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            m_xvfb.waitForFinished(5000);
        }
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    QString Display() const { return m_display; }
    QString SkipReason() const { return m_skip; }

    // The platform for the application about to be made: xcb on this
    // display, offscreen when skipping.
    void SelectPlatform() const
    {
        if (m_skip.isEmpty()) {
            qputenv("DISPLAY", m_display.toUtf8());
            qputenv("QT_QPA_PLATFORM", "xcb");
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }

private:
    QProcess m_xvfb;
    QString m_display;
    QString m_skip;
};

} // namespace tallytest
