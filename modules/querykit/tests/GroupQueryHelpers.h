#pragma once
// Steps the grouped query tests of both sides share: a prepared form, the
// month of March 2026 loaded, levels chosen as the pop-up does, the rows'
// kinds.

#include "framework/common/pickers/DateifFrame.h"
#include "modules/querykit/GroupBForm.h"
#include "modules/querykit/QueryIfFrame.h"
#include "modules/querykit/tests/QueryListFixture.h"

#include <QDate>

namespace querykittest {

template <class Form>
std::unique_ptr<Form> Prepared()
{
    auto form = std::make_unique<Form>();
    bool canShow = true;
    form->PrepareModule(canShow);
    return form;
}

// March 2026, then a refresh.
inline void Month(TGroupBForm& form)
{
    form.DateFrame->SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
    form.LoadData(true);
}

// The levels chosen row by row, then the pop-up closed.
inline void ChooseLevels(TQueryIfFrame& frame, const QStringList& codes)
{
    for (int i = 0; i < codes.size(); ++i)
        frame.SetLevel(i + 1, codes[i]);
    frame.LevelsClosed();
}

// DataType of every row.
inline QList<int> Kinds(platform::ClientDataSet& ds)
{
    QList<int> kinds;
    for (const QString& v : Values(ds, "DataType"))
        kinds << v.toInt();
    return kinds;
}

} // namespace querykittest
