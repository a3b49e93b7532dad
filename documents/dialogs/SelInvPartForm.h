#pragma once
// The inventory item picker: the stock items of one plant and warehouse
// (QX_BMListWHMaterielBase), several of which may be chosen at once. The
// stock bill module makes it on first use and keeps it. It keeps its
// options, plant, warehouse, search and class between showings; every
// showing clears the selection and reloads. OK on an empty list warns
// "必须选择存货。" and stays open; KeyValue is the focused row's PartID.

#include "framework/common/SelPartListForm.h"

#include <QList>
#include <QString>

namespace platform::ui {
class GridView;
} // namespace platform::ui

class TSelInvPartForm : public TSelPartListForm {
    Q_OBJECT
public:
    explicit TSelInvPartForm(QWidget* parent = nullptr);

    // The plant and warehouse the next load lists; an empty plant is taken
    // from the session plant, then the current row of CDS_Plant.
    void SetPlant(const QString& plant);
    void SetWarehouse(const QString& warehouse);
    const QString& Plant() const { return m_plant; }
    const QString& Warehouse() const { return m_warehouse; }
    // The calling bill's line view: the unit and pack columns take its
    // captions.
    void SetBillView(platform::ui::GridView* view) { m_billView = view; }
    // After OK: the PartID of every selected row in the grid's order (the
    // focused row's when nothing is selected).
    QList<int> SelectedPartIDs() const;

    // Load: an empty plant is filled from the session plant (FTCODE), then
    // the current row of CDS_Plant; the fixed condition is FixedCondition
    // of the plant and warehouse, the order Order(ckSortForCode).
    void LoadData(bool reload) override;
    // The item columns, then the unit and pack columns take the captions
    // of the bill view's UMName, PackUMName and PackQty columns.
    void SetupPartColumns() override;

    // The texts of a load (the codes enter as quoted literals).
    static QString FixedCondition(const QString& plant, const QString& warehouse, bool showDisabled);
    static QString Order(bool byCode);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_plant;
    QString m_warehouse;
    platform::ui::GridView* m_billView = nullptr;
};
