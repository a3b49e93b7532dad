/*
 * Draws a fixed grid of tab labels and turns mouse presses on them into selection requests. A
 * press goes from the event filter to OnSelect; m_current changes only in SetCurrent(), which also
 * repaints, so the handler has to call it. Accepts() then filters by the letters of the current
 * tab.
 */
#include "modules/userrights/ObjectTabs.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

ObjectTabStrip::ObjectTabStrip(const QList<Tab>& tabs, QWidget* parent) : QWidget(parent), m_tabs(tabs)
{
    setObjectName(QStringLiteral("plTabs"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    for (int i = 0; i < Places; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("lbTab%1").arg(i + 1));
        label->setFrameShape(QFrame::Panel);
        label->setMinimumHeight(22);
        if (i < m_tabs.size())
            label->setText(m_tabs.at(i).caption);
        label->installEventFilter(this);
        // Five places to a row: place 7 lands in row 1, column 2.
        grid->addWidget(label, i / 5, i % 5);
        m_labels.append(label);
    }
    Paint();
}

bool ObjectTabStrip::SetCurrent(int index)
{
    if (index < 0 || index >= m_tabs.size() || index == m_current)
        return false;
    m_current = index;
    Paint();
    return true;
}

bool ObjectTabStrip::Accepts(const QString& subTag) const
{
    const QString tag = subTag.trimmed();
    // This is a substring test: with letters "ABC" the tag "b" matches, and so does "BC", but "AC"
    // does not.
    return !tag.isEmpty() && Letters().contains(tag, Qt::CaseInsensitive);
}

bool ObjectTabStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const int index = m_labels.indexOf(qobject_cast<QLabel*>(watched));
        if (index >= 0) {
            if (index < m_tabs.size() && index != m_current && OnSelect)
                OnSelect(index);
            // A press on a label is consumed even when it selects nothing, so it does not travel
            // on to the label.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ObjectTabStrip::Paint()
{
    for (int i = 0; i < m_labels.size(); ++i) {
        QLabel* label = m_labels.at(i);
        const bool current = i == m_current && i < m_tabs.size();
        label->setFrameShadow(current ? QFrame::Sunken : QFrame::Raised);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, current ? QColor(Qt::blue) : this->palette().color(QPalette::WindowText));
        label->setPalette(palette);
    }
}
