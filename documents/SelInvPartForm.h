#pragma once
// The inventory item picker: the stock items of one plant and warehouse
// (QX_BMListWHMaterielBase), several of which may be chosen at once. The
// stock bill module makes it on first use and keeps it.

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

private:
    QString m_plant;
    QString m_warehouse;
    platform::ui::GridView* m_billView = nullptr;
};
