/*
 * Creates one text-only tool button and appends it to the given row; the owner, not the layout, is
 * its Qt parent from construction.
 */
#include "modules/userrights/DialogButtons.h"

#include <QBoxLayout>
#include <QToolButton>

QToolButton* DialogButtons::Add(QWidget* owner, QBoxLayout* row, const QString& text, const char* name, int minWidth)
{
    auto* b = new QToolButton(owner);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (minWidth > 0)
        b->setMinimumWidth(minWidth);
    row->addWidget(b);
    return b;
}
