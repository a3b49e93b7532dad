#pragma once
// The forecast stock dialog ("存货预测库存量查询") of one item at one site:
// its current stock, then every open incoming and outgoing quantity
// (orders, requisitions, demand suggestions, production) in date order,
// each with the forecast stock after it. Lists whose rows carry PartID and
// FTCode open it through their ForecastStock command; the list keeps the
// dialog after its first use.
//
// - cdsFT reads the item at the site (QX_BMListFTMateriel: PartCode,
//   PartDesc, FTCurr, FTUMName), cdsData the open movements
//   (QX_BMListForestock), sorted by FTCode, PartCode, ForeDate. Site codes
//   enter both command texts as quoted literals with doubled quotes.
// - LoadForecast converts each quantity whose unit differs from the stock
//   unit through the server (ConvertUnitQty) and writes it back into
//   ForeQty; FTCurr of each row becomes the running stock: the first row of
//   an item starts from its FTCurr, "+" movements add, all others take
//   away. Quantities are kept to 6 decimals at every step, so a long run of
//   movements does not drift. Nothing is written to the server.
// - Rows whose forecast stock is below zero are drawn with a green font.

#include "framework/QXDialogForms.h"

#include <QString>

class QCheckBox;
class QLabel;
class TQXBitBtn;

namespace platform {
class ClientDataSet;
namespace ui {
class Grid;
class GridStyle;
class GridView;
} // namespace ui
} // namespace platform

class TForestockListForm : public TFindDialogForm {
    Q_OBJECT
public:
    static inline const QString QuantityFormat = QStringLiteral(",0.######;-,0.######");

    explicit TForestockListForm(QWidget* parent = nullptr);
    ~TForestockListForm() override;

    // Set by the caller before showing.
    QString FTCode;
    int PartID = 0;

    // The condition of cdsData (without WHERE) for the check boxes' states.
    static QString BuildCondition(const QString& ftCode, int partID, bool noUnconfirmed, bool noSuggestions,
                                  bool noRequisitions);
    // Reads the item and its movements and computes the running stock
    // (done whenever the dialog is shown and a check box is clicked).
    void LoadForecast();

    // The display text of a kind ("PO" "采购订单", ...; others as stored)
    // and of a status ("0" "未确认", any other "已确认").
    static QString KindText(const QString& kind);
    static QString StatusText(const QString& status);

    platform::ClientDataSet* cdsFT() const { return m_ft; }
    platform::ClientDataSet* cdsData() const { return m_data; }
    platform::ui::GridView* gdbDataView() const { return m_view; }
    QCheckBox* cbNoUnconfirmed() const { return m_noUnconfirmed; }
    QCheckBox* cbNoSuggestions() const { return m_noSuggestions; }
    QCheckBox* cbNoRequisitions() const { return m_noRequisitions; }
    QLabel* lbPartCode() const { return m_partCode; }
    QLabel* lbPartDesc() const { return m_partDesc; }
    QLabel* lbCurrent() const { return m_current; }
    TQXBitBtn* btnClose() const { return m_close; }
    // Whether the view draws the row (model row) in the style of rows below
    // zero.
    bool RowDrawnNegative(int row) const;

protected:
    void showEvent(QShowEvent* event) override;
    void DoKeyDown(int& key, Qt::KeyboardModifiers shift) override;

private:
    void Reload();

    platform::ClientDataSet* m_ft = nullptr;
    platform::ClientDataSet* m_data = nullptr;
    platform::ui::Grid* m_grid = nullptr;
    platform::ui::GridView* m_view = nullptr;
    platform::ui::GridStyle* m_negative = nullptr;
    QLabel* m_partCode = nullptr;
    QLabel* m_partDesc = nullptr;
    QLabel* m_current = nullptr;
    QCheckBox* m_noUnconfirmed = nullptr;
    QCheckBox* m_noSuggestions = nullptr;
    QCheckBox* m_noRequisitions = nullptr;
    TQXBitBtn* m_close = nullptr;
};
