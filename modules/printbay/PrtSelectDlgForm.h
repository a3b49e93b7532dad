#pragma once
// The template choice dialog "选择打印模板": the caller's template
// catalogue (TemplatesID, TemplatesName, …) in a read-only grid with the
// columns "ID" (hidden) and "打印模版"; "确认" or a double click on a row
// closes with OK (the catalogue's current row is the choice), "取消" or
// Escape with cancel.

#include "controls/forms/QXFrame.h"

class QLabel;
class TQXBitBtn;

namespace platform::ui {
class Grid;
class GridView;
}

class TPrtSelectDlgForm : public TQXCustomForm {
    Q_OBJECT
public:
    explicit TPrtSelectDlgForm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;                 // "选择打印模板:"
    platform::ui::Grid* grdData = nullptr;
    platform::ui::GridView* grdDataView = nullptr;
    TQXBitBtn* btnOk = nullptr;               // "确认"
    TQXBitBtn* btnCancel = nullptr;           // "取消", also Escape

    // dsData: the catalogue shown (the caller keeps it).
    void SetDataSource(platform::ClientDataSet* catalogue);
    platform::ClientDataSet* DataSource() const { return m_data; }

    // mrOk or mrCancel.
    int ShowModal();

    // Escape cancels wherever the focus is (the grid keeps no key for itself).
    void DoKeyDown(int& key, Qt::KeyboardModifiers shift) override;

private:
    platform::ClientDataSet* m_data = nullptr;
};
