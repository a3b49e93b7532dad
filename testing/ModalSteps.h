#pragma once
// Acts on the modal dialogs that come up while a test's call runs: each step
// waits for the active modal dialog of its object name, then runs. Whatever
// is still open after ten seconds is rejected, so a failing test cannot
// hang. Header only.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <initializer_list>

namespace tallytest {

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
    ~ModalSteps() { m_timer.stop(); }

    QStringList done;   // the dialogs acted on, in order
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

} // namespace tallytest
