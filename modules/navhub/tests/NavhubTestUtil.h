#pragma once
// Helpers of the navigator's tests: module rows in the server's module
// table, and a driver for the modal dialogs a call opens.

#include "platform/core/Variant.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <deque>
#include <functional>

namespace navhubtest {

struct Module {
    const char* code;
    const char* desc;
    const char* searchOne;
    const char* searchTwo;
    const char* dllFile;
    bool innerUse;
};

inline void AddModule(tallytest::TestServer& server, const Module& m)
{
    const auto text = [](const char* v) { return v ? platform::Variant(QString::fromUtf8(v)) : platform::Variant::Null(); };
    server.SystemExecute(QStringLiteral("INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, "
                                        "UICommand, ObjType, DType, PackNo, CommandData, InnerUse) "
                                        "VALUES (?, ?, ?, ?, ?, 'TTestListForm', 'L', 0, NULL, '[B]', 'cmd', ?)"),
                         {text(m.code), text(m.desc), text(m.searchOne), text(m.searchTwo), text(m.dllFile),
                          platform::Variant(m.innerUse ? 1 : 0)});
}

// Acts on the modal dialogs that come up while a call runs: each step waits
// for the active modal dialog of its object name, then runs. Whatever is
// still open after ten seconds is rejected, so a failing test cannot hang.
class ModalSteps {
public:
    struct Step {
        QString dialog;
        std::function<void(QDialog&)> act;
    };

    explicit ModalSteps(std::initializer_list<Step> steps) : m_steps(steps)
    {
        m_clock.start();
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    QStringList done;
    bool timedOut = false;
    bool Finished() const { return m_steps.empty(); }

private:
    void Poll()
    {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (m_clock.elapsed() > 10000) {
            timedOut = true;
            if (modal)
                modal->reject();
            return;
        }
        if (m_steps.empty() || !modal || !modal->isVisible() || modal->objectName() != m_steps.front().dialog)
            return;
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        done << step.dialog;
        step.act(*modal);
    }

    std::deque<Step> m_steps;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

inline void Render(QWidget& widget, const QString& name)
{
    widget.grab().save(QDir::current().filePath(name + QStringLiteral(".png")));
}

} // namespace navhubtest
