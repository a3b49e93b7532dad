#pragma once
// The tab strip of the rights and access definition dialogs: fifteen
// places in three rows of five, the first ones captioned, each a filter on
// the function objects' SubTag letters. The current tab is drawn in blue on
// a lowered bevel, the others in window-text colour on a raised one; a
// click on a place without a tab, or on the current tab, does nothing.

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

class ObjectTabStrip : public QWidget {
    Q_OBJECT
public:
    struct Tab {
        QString caption;
        QString letters;
    };
    static constexpr int Places = 15;

    ObjectTabStrip(const QList<Tab>& tabs, QWidget* parent);

    const QList<Tab>& Tabs() const { return m_tabs; }
    int Current() const { return m_current; }
    QString Letters() const { return m_tabs.value(m_current).letters; }
    QLabel* Label(int index) const { return m_labels.value(index); }
    // Makes index current without asking; true when it changed.
    bool SetCurrent(int index);
    // Whether a SubTag belongs to the current tab.
    bool Accepts(const QString& subTag) const;

    // Called after a click made another tab current (the owner refilters).
    std::function<void(int index)> OnSelect;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paint();

    QList<Tab> m_tabs;
    QList<QLabel*> m_labels;
    int m_current = 0;
};
