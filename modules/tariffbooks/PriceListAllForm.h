#pragma once
// TPriceListAllForm: the price catalogue of a list ("清单", "价目表价格清单"):
// every base-list item (PLCode = 1, at most the row limit, 200 at first,
// most recently sold first) priced under the list: DiscRat the list's
// PLDisc and Price R(RoundByMethod(RndMthd, SalBasePrice x PLDisc)),
// overwritten by the list's own line of the item (factor, price, tax,
// breaks). " 仅显示特殊价格行" keeps the rows whose factor is not PLDisc; a
// search text keeps codes and class codes beginning with it or
// descriptions, class names and free texts containing it. A double-click
// on a row with breaks shows them (TPriceListSubAllForm, read-only).

#include "framework/QXDialogForms.h"
#include "platform/data/ClientDataSet.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
namespace platform::ui {
class GridStyle;
class GridView;
} // namespace platform::ui

class TPriceListSubAllForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TPriceListSubAllForm(QWidget* parent = nullptr);
    // The list's breaks of the item, ordered by ItNum.
    void ShowItem(platform::ClientDataSet& breaks, int partID, const QString& partDesc, const QString& unitName);
    platform::ClientDataSet cdsData{QStringLiteral("cdsData")};
    QLabel* lbHeading = nullptr;
    platform::ui::GridView* tvData = nullptr;
};

class TPriceListAllForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TPriceListAllForm(QWidget* parent = nullptr);

    // The list's header, lines and breaks; the rows load.
    void Setup(platform::ClientDataSet& header, platform::ClientDataSet& lines, platform::ClientDataSet& breaks);
    void Load();
    void SetTop(int count);
    void SetSearch(const QString& text);
    void SetSpecialOnly(bool on);
    // The break viewer of the focused row (a row with breaks).
    void ShowBreaks();

    platform::ClientDataSet cdsData{QStringLiteral("cdsData")};
    QLabel* lbList = nullptr;
    QLineEdit* edValue = nullptr;
    QSpinBox* edTop = nullptr;
    QCheckBox* cbSpecial = nullptr;
    platform::ui::GridView* tvData = nullptr;

private:
    platform::ClientDataSet* m_header = nullptr;
    platform::ClientDataSet* m_lines = nullptr;
    platform::ClientDataSet* m_breaks = nullptr;
    int m_top = 200;
    QString m_search;
    TPriceListSubAllForm* m_viewer = nullptr;
    platform::ui::GridStyle* m_breakRow = nullptr;
};
