#pragma once
// The forms of the user-defined views plug-in.
//
// TDefBrowseBForm ("自定义查询表"): a definition-driven list with a search
// box (quick find over the catalogue's search columns), a row limit
// ("前 n 条记录", 0 "全部记录", 200 at first) and, when the definition names
// a detail provider, "查询行明细..." (also a double-click) for the lines of
// the focused row.
//
// TDefMonthRForm ("自定义统计表"): a month report with its date range, the
// refresh button and "统计明细": the source lines of the focused pivot row
// within the dates, in one detail dialog reused for every row.

#include "framework/DefCustomBrowseForm.h"
#include "framework/QXReportForms.h"

class QDateEdit;
class QLineEdit;
class QSpinBox;
class QToolButton;
class QWidget;
class TShowBrowseForm;

class TDefBrowseBForm : public TDefCustomBrowseBForm {
    Q_OBJECT
public:
    TDefBrowseBForm();

    void PrepareModule(bool& canShow) override;
    void LoadDefinition() override;

    // The search box's text: the quick find becomes the user's condition
    // (an empty text clears it, reloading only when there was one).
    void ApplySearch(const QString& text);
    // The row limit (0: all rows); reloads.
    void ApplyTop(int count);

    platform::ClientDataSet* cdsData() const { return m_data; }
    QToolButton* btnShow() const { return m_show; }
    QLineEdit* edValue() const { return m_value; }
    QSpinBox* edTop() const { return m_top; }

private:
    platform::ClientDataSet* m_data = nullptr;
    QWidget* m_toolbar = nullptr;
    QToolButton* m_show = nullptr;
    QLineEdit* m_value = nullptr;
    QSpinBox* m_top = nullptr;
};

class TDefMonthRForm : public TChildMonthReportForm {
    Q_OBJECT
public:
    TDefMonthRForm();
    ~TDefMonthRForm() override;

    void PrepareModule(bool& canShow) override;
    // The boxes' dates become the report's; reload.
    void ApplyDates();
    // The source lines of the focused pivot row within the dates; nothing
    // without a source provider or rows.
    void ShowDetail();

    QDateEdit* edBeginDate() const { return m_begin; }
    QDateEdit* edEndDate() const { return m_end; }
    QToolButton* btnRefesh() const { return m_refresh; }
    QToolButton* btnShow() const { return m_show; }

private:
    QDateEdit* m_begin = nullptr;
    QDateEdit* m_end = nullptr;
    QToolButton* m_refresh = nullptr;
    QToolButton* m_show = nullptr;
    TShowBrowseForm* m_detail = nullptr;
};
