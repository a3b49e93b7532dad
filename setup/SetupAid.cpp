// The two C exports of libsetupaid.so. Neither lets an exception out: a
// failure is the result -1 (CreateDemoDate reports its text through the
// callback first). Each call works inside a scope that sets what the
// server's code needs in the installer's process, and undoes it before the
// return: the program folder of the templates (the library's own folder,
// beside tallyhost), a Qt core application when the caller runs none, and
// the busy cursor when the caller runs a Qt GUI application.

#include "setup/setupaid.h"

#include "platform/core/InstallLayout.h"
#include "platform/core/TextCodec.h"
#include "server/sysdb/SystemData.h"
#include "setup/ConnectionProbe.h"
#include "setup/DemoAccountSet.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include <dlfcn.h>

#include <memory>
#include <optional>

#define SETUPAID_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The folder this library was loaded from.
QString LibraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&CheckDBConnection), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

class CallScope {
public:
    CallScope()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "setupaid";
            static char* argv[] = {name, nullptr};
            m_app = std::make_unique<QCoreApplication>(argc, argv);
        }
        m_folder = platform::InstallLayout::ProgramFolderOfLibrary(LibraryFolder());
        m_programFolder.emplace(m_folder);
        // The cursor belongs to the GUI thread of a Qt GUI application.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
            QThread::currentThread() == QCoreApplication::instance()->thread()) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_cursor = true;
        }
    }
    ~CallScope()
    {
        if (m_cursor)
            QGuiApplication::restoreOverrideCursor();
        m_programFolder.reset();
        m_app.reset();
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

    const QString& Folder() const { return m_folder; }

private:
    std::unique_ptr<QCoreApplication> m_app;
    QString m_folder;
    std::optional<platform::InstallLayout::ProgramFolderScope> m_programFolder;
    bool m_cursor = false;
};

QString FromCaller(const char* text)
{
    return text ? platform::FromGbk(QByteArrayView(text)) : QString();
}

std::optional<QString> ServerText(const char* server)
{
    if (!server)
        return std::nullopt;
    return FromCaller(server);
}

} // namespace

SETUPAID_EXPORT int CheckDBConnection(const char* server, const char* user, const char* password)
{
    try {
        CallScope scope;
        return ConnectionProbe::Probe(ServerText(server), FromCaller(user), FromCaller(password), ConnectionProbe::ProbeTimeoutSeconds)
                   ? 1
                   : -1;
    } catch (...) {
        return -1;
    }
}

SETUPAID_EXPORT int CreateDemoDate(const char* text, const char* server, const char* user, const char* password,
                                   SetupProgress callback, int data)
{
    (void)text;
    auto report = [callback, data](const QString& status, int position, int maximum) {
        if (!callback)
            return;
        const QByteArray gbk = platform::ToGbk(status, platform::Unmappable::Skip);
        callback(data, 0, gbk.constData(), position, maximum);
    };
    try {
        CallScope scope;
        DemoAccountSet::DemoProgress progress(report);
        try {
            return DemoAccountSet::CreateDemo(ServerText(server), FromCaller(user), FromCaller(password), scope.Folder(),
                                        progress);
        } catch (const std::exception& error) {
            progress.Say(QString::fromUtf8(error.what()));
            return -1;
        }
    } catch (...) {
        return -1;
    }
}
