#pragma once
// Steps the grouped query forms' real-window tests of both sides share: the
// form prepared and shown, and March 2026 loaded with titles and subtotals
// on every level by a click on the date frame's refresh button.

#include "controls/widgets/QXCtrls.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/querykit/GroupBForm.h"
#include "testing/XvfbInput.h"

#include <QCheckBox>
#include <QDate>
#include <QTest>

namespace querykittest {

// The form prepared, 1200 by 640, shown; false when its window is not exposed.
inline bool ShownOnXvfb(TGroupBForm& form)
{
    bool canShow = true;
    form.PrepareModule(canShow);
    form.resize(1200, 640);
    form.show();
    return QTest::qWaitForWindowExposed(&form);
}

// Grouped, with titles and subtotals, March 2026, then the refresh button
// clicked as a user would.
inline void ClickRefreshOfMonth(TGroupBForm& form)
{
    form.ckMGroupBy->setChecked(true);
    form.ckTitleVisible->setChecked(true);
    form.ckSumVisible->setChecked(true);
    form.DateFrame->SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
    QTest::qWait(200);
    auto* refresh = reinterpret_cast<QWidget*>(form.DateFrame->btnRefresh);
    tallytest::xvfb::ClickAt(refresh, refresh->rect().center());
    QTest::qWait(800);
}

} // namespace querykittest
