#pragma once
// Shared pieces of the platform/ui tests.

#include "platform/data/tests/DataSetTestUtil.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace uitest {

using namespace platform;
using namespace platform::ui;

// Collects the errors the widgets report instead of showing a message box.
class ErrorRecorder {
public:
    ErrorRecorder()
    {
        m_previous = SetErrorHandler([this](QWidget*, const QString& message) { messages.append(message); });
    }
    ~ErrorRecorder() { SetErrorHandler(std::move(m_previous)); }
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    QStringList messages;

private:
    ErrorHandler m_previous;
};

// Every cell of the view shows what the dataset shows for that row, and the
// view's current row is the dataset's.
inline void ExpectViewShowsDataSet(GridView& view, ClientDataSet& ds)
{
    DataSetModel* model = view.Model();
    ASSERT_EQ(model->rowCount(), ds.RecordCount() + (ds.State() == dsInsert ? 1 : 0));
    for (int row = 0; row < model->rowCount(); ++row) {
        const int dsRow = model->DataSetRow(row);
        for (int col = 0; col < view.ColumnCount(); ++col) {
            Field* f = view.Columns(col)->GetField();
            ASSERT_NE(f, nullptr);
            const QString expected = dsRow < 0 ? f->DisplayText() : ds.DisplayTextAt(dsRow, f->Index());
            EXPECT_EQ(model->index(row, col).data().toString(), expected) << "row " << row << " column " << col;
        }
    }
    if (ds.State() == dsInsert) {
        EXPECT_EQ(view.currentIndex().row(), model->InsertRow());
    } else if (ds.RecordCount() > 0) {
        EXPECT_EQ(view.currentIndex().row(), ds.RecNo() - 1);
    }
}

inline QStringList ColumnTexts(GridView& view, int column)
{
    QStringList out;
    for (int row = 0; row < view.Model()->rowCount(); ++row)
        out.append(view.Model()->index(row, column).data().toString());
    return out;
}

// A view over ds with columns ID, Code, Name, shown and laid out.
inline std::unique_ptr<GridView> MakeView(ClientDataSet& ds, const QStringList& fields = {"ID", "Code", "Name"})
{
    auto view = std::make_unique<GridView>();
    view->SetDataSet(&ds);
    for (const QString& f : fields)
        view->CreateColumn(f);
    view->resize(400, 300);
    view->show();
    QApplication::processEvents();
    return view;
}

} // namespace uitest
