#pragma once
// Statistics forms over a group provider.
//
// TChildReportForm asks a group provider for grouped rows over a date range.
// It sends no SQL: its command text names the source provider and the
// conditions the group provider wraps around its source:
//   "SQLSOURCE <source> WHERE (<user>) AND (<dates>) AND (<fixed>) <inner tail>
//    GROUPWHERE 1=1 <outer tail>"
// GROUPWHERE is always sent, so the inner conditions (over the source's
// columns, DocDate among them) always go to the source and never to the
// grouped rows, which carry DocYear and DocMonth only.
//
// TChildMonthReportForm turns the grouped rows (ordered by their key) into
// a pivot in a local dataset shown in a banded grid: one row per key, the
// base columns of the key's first grouped row, a total block and one block
// of sum columns per month of the range. Sums are exact: money in
// platform::Currency, whole numbers in 64 bits; "AVG" columns hold the mean
// of the grouped values that fall into the cell (a count kept per cell).

#include "framework/QXBrowseForm.h"
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QDate>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform::ui {
class BandedGridView;
class Grid;
}

class TChildReportForm : public TChildBrowseForm {
    Q_OBJECT
public:
    explicit TChildReportForm(QWidget* parent = nullptr);
    ~TChildReportForm() override;

    // Calendar months from begin to end, both counted; 0 when end < begin.
    static int MonthsBetween(QDate begin, QDate end);

    struct ReportParts {
        QString sourceProvider;
        QString whereText;
        QString dateCondition;
        QString fixedWhereText;
        QString innerOrderText;
        QString orderText;
        int accessLevel = 1;
    };
    // The command text of a report load.
    static QString BuildReportCommandText(const ReportParts& parts);
    ReportParts CurrentReportParts();

    // ---- virtual operations, in slot order
    // "DocDate >= 'YYYY-MM-DD' AND DocDate <= 'YYYY-MM-DD'".
    virtual void GetDateCondition(QString& text);
    // A new name closes the list dataset and becomes its provider.
    virtual void SetGroupProvider(const QString& name);
    virtual void SetBeginDate(const platform::DateTime& date);
    virtual void SetEndDate(const platform::DateTime& date);

    // Opens the list dataset with the report's command text. The closing
    // steps run also when the open fails (the error then goes on).
    void LoadData(bool reload) override;
    // "未统计到满足条件的数据。" or "统计结果为 n 行。" on the status line.
    void ShowRowCount() override;

    QString GroupProvider;
    QString SourceProvider;
    QString InnerOrderText;
    quint16 BeginYear = 0;
    quint16 BeginMonth = 0;
    int MonthCount = 0;
    platform::DateTime BeginDate;
    platform::DateTime EndDate;

protected:
    // The row count of this dataset (the list's; the month report shows
    // its pivot's).
    virtual platform::ClientDataSet* CountedDataSet() const;

private:
    void RecountMonths();
};

class TChildMonthReportForm : public TChildReportForm {
    Q_OBJECT
public:
    explicit TChildMonthReportForm(QWidget* parent = nullptr);
    ~TChildMonthReportForm() override;

    // "=<number>" for "I", "F" and "M", "='<text>'" (quotes doubled, dates
    // ISO) for the rest, " IS NULL" for a null value.
    static QString KeyTerm(const QString& column, const QString& dataType, const platform::Variant& value);
    // Month field prefixes of the range: year and month without padding.
    static QStringList MonthPrefixes(int beginYear, int beginMonth, int count);

    // The report load, then BuildPivot; the form's provider name becomes the
    // source provider so the filter and sort dialogs offer its columns.
    void LoadData(bool reload) override;
    void SetGroupProvider(const QString& name) override;
    // Only kind "R": "DataProvider" = module number [";" source provider],
    // then LoadDefinition; every "R" loads.
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    // The month-report set-up dialog (TMReportSetupForm) over the catalogue;
    // on OK the catalogue goes to the shell's store (view "0") and the pivot
    // is rebuilt. Only with the banded view.
    void Setup() override;
    // The layout lives in the catalogue only.
    void SaveLayout(const QString& layoutNo, const QString& providerName = QString(), bool toSystem = false) override;

    // Catalogue of the group provider: the view-columns store, else the
    // data object, else a data object built from the source.
    void LoadCatalogue();
    // The module definition of ModuleNo and SourceProvider (a row for this
    // source wins over the module's general row).
    void LoadDefinition();
    // Rebuilds the pivot dataset, its fields, the bands and the columns.
    void BuildPivot();
    // The current pivot row's key: terms joined with " AND ".
    void BuildKeyCondition(QString& text);

    platform::ClientDataSet* Catalogue() const { return m_catalogue.get(); }
    platform::ClientDataSet* ListDataSet() const { return m_list; }
    platform::ClientDataSet* PivotDataSet() const { return m_pivot; }
    platform::ui::BandedGridView* BandedView() const { return m_view; }

    QStringList KeyColumns;
    std::vector<platform::Variant> KeyValues;

protected:
    platform::ClientDataSet* CountedDataSet() const override;

private:
    QString CatalogueKey();
    void ClearPivot();

    std::unique_ptr<platform::ClientDataSet> m_catalogue;
    platform::ClientDataSet* m_list = nullptr;    // grouped rows (the report's list)
    platform::ClientDataSet* m_pivot = nullptr;   // local, shown in the grid
    platform::ui::Grid* m_grid = nullptr;
    platform::ui::BandedGridView* m_view = nullptr;
};
