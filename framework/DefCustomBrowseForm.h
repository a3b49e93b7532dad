#pragma once
// TDefCustomBrowseBForm: a list whose set-up comes from data. A row of the
// module definition table (provider SYS_SMCustomViewss, found by ModuleNo
// and the list's provider) gives the title, the conditions, the order, the
// data object of the filter dialogs and the provider of a row's detail
// lines; the data-object catalogue gives the columns, the quick-find
// columns (DefWhereTag) and the key columns of a row (KeyTag).
//
// A module is opened with kind "R", name "DataProvider" and the value
// module number + ";" + provider name.
//
// The key condition of a row's detail joins equalities with " AND ":
// numbers as decimal text, texts and dates (ISO) as quoted literals with
// doubled quotes, a null key as "IS NULL" (TChildMonthReportForm::KeyTerm),
// so the detail of a row lists only that row's lines.

#include "framework/QXBrowseForm.h"

#include <memory>

class TDefCustomBrowseBForm : public TChildBrowseForm {
    Q_OBJECT
public:
    explicit TDefCustomBrowseBForm(QWidget* parent = nullptr);
    ~TDefCustomBrowseBForm() override;

    // "R"/"DataProvider" while the list is not open: module number and
    // provider from the value, the definition, then the load.
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    void LoadData(bool reload) override;
    // A view with at most one column gets one per field, then the stored layout.
    void DataLoaded() override;

    // ---- virtual operations, in slot order
    // The detail lines of the current row (SourceProvider, the list's
    // conditions and the row's key) in a modal TShowBrowseForm "-明细";
    // nothing without SourceProvider or rows.
    virtual void ShowDetail();
    virtual void LoadDefinition();

    // "A Like '%s%' OR B Like '%s%'" over the catalogue's quick-find text
    // columns, quotes of s doubled; empty without such columns.
    void BuildQuickFind(const QString& searchText, QString& condition);
    // The current row's key: "K1=v1 AND K2='v2'".
    void BuildKeyCondition(QString& condition);
    // The catalogue of the list's provider: the data object, else one built
    // from the provider and SourceProvider.
    void LoadCatalogue();

    // "(fixed) AND (more)" or the one that is set.
    static QString MergeFixedWhere(const QString& fixed, const QString& more);
    // Module number and provider of a "DataProvider" value.
    static void SplitDataProvider(const QString& value, QString& moduleNo, QString& provider);

    platform::ClientDataSet* Catalogue() const { return m_catalogue.get(); }
    QString SourceProvider;

private:
    std::unique_ptr<platform::ClientDataSet> m_catalogue;
};
