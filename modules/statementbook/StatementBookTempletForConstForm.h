#pragma once
// TFinGLRTempForConstForm ("编辑", " 财务报表项：常量项指定"): the constant
// values of one report item, in memory, for the item editor (which saves
// them): one value per value column and per period (kind 1 "期间常量",
// a page of YearPeriods periods), per year (kind 2 "年度常量", pages of ten
// years from StartYear to StartYear + 49) or once (kind 3 "固定常量",
// year 0 and period 0). Paging keeps what was typed; "确认" writes every
// typed value into the item's constant set: a non-zero value updates or
// adds its row, a zero or emptied value deletes it (0 is never stored).

#include "framework/QXDialogForms.h"
#include "platform/core/Decimal.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <tuple>

class QLineEdit;
class QPushButton;

namespace platform::ui {
class Grid;
class GridView;
} // namespace platform::ui

class TFinGLRTempForConstForm : public TFindDialogForm {
    Q_OBJECT
public:
    explicit TFinGLRTempForConstForm(QWidget* parent = nullptr);
    ~TFinGLRTempForConstForm() override;

    // Inputs of a showing.
    int TempID = 0;
    int ItemID = -1;
    int ConstType = 1;
    QString ValueCaption;
    platform::ClientDataSet* ItemSet = nullptr;   // filtered to the kind by the caller

    void Open(const QString& titleLine);
    // "下一页" / "上一页"; false when the page stays.
    bool NextPage();
    bool PriorPage();
    // "确认".
    void Confirm();

    // The page's cell of (row 1-based, value column); tests and the grid.
    void SetCell(int row, int colNum, const platform::Variant& value);
    platform::Variant Cell(int row, int colNum);

    platform::ClientDataSet* cdsPeriod = nullptr;
    platform::ClientDataSet* cdsData = nullptr;
    QLineEdit* lbTitle = nullptr;
    platform::ui::Grid* grdData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QPushButton* btnPriorpage = nullptr;
    QPushButton* btnNextpage = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    int StartYear = 0;
    int YearPeriods = 12;

private:
    using Key = std::tuple<int, int, int>;   // YearNo, PeriodID, ColNum
    void BuildPage();
    void FillRows(int firstIDNum);
    void LoadPage();
    void StorePage();
    void Fit();
    int FocusedIDNum() const;

    QList<int> m_columns;
    QMap<Key, std::optional<platform::Decimal>> m_store;
    int m_firstIDNum = 1;
    bool m_moving = false;
};
