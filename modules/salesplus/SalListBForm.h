#pragma once
// TSalListBForm (S009, 8199, "销售凭证行清单"): the lines of the sales
// documents, one kind per page of pgDoc (order, delivery, invoice, return,
// credit-note, quotation and retail lines), each page with its provider,
// dataset, grid, row-limit box (200 at start) and value box. The value
// (FilterText) is one for all pages; a page loads on its first visit and
// keeps its rows until the user reloads it. Draft lines are never listed.
// The layout key has no object type (it changes with the page): class
// name, grid view and provider.

#include "modules/querykit/QueryBrowseForm.h"

#include <array>

class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace platform::ui {
class Grid;
}

class TSalListBForm : public TQueryBrowseForm {
    Q_OBJECT
public:
    TSalListBForm();
    ~TSalListBForm() override;

    static constexpr int FormObjType = 8199;
    static constexpr int PageCount = 7;

    struct Page {
        QWidget* sheet = nullptr;
        QLineEdit* value = nullptr;
        QSpinBox* top = nullptr;
        platform::ui::Grid* grid = nullptr;
        // The layout labels above and below the grid.
        QLabel* topLabel = nullptr;
        QLabel* bottomLabel = nullptr;
        platform::ui::GridView* view = nullptr;
        platform::ClientDataSet* data = nullptr;
        int objType = 0;
        QString provider;
        QString title;
    };

    void PrepareModule(bool& canShow) override;
    void GetLayoutKey(const platform::ui::GridView* view, const QString& providerName, QString& key) override;

    // The page in front becomes the form's (pgDocChange).
    void PageChanged(int index);
    const Page& PageAt(int index) const { return m_pages[size_t(index)]; }
    int CurrentPage() const;
    // The text of ItStatus on a page (0 order … 5 quotation; the retail
    // page shows the value as it stands).
    static QString LineStatusText(int page, const QString& status);
    // The value boxes' OR-list for v.
    static QString ValueText(const QString& value);

    // Handlers.
    void ShowDocument();
    void TopValidated(int page);
    void ValueValidated(int page);

    QToolButton* btnShow = nullptr;
    QTabWidget* pgDoc = nullptr;

private:
    void MakePageCurrent(int index);
    void SaveOpenLayouts();

    std::array<Page, PageCount> m_pages;
};
