#pragma once
// The plant item picker: the items of one plant (QX_BMListFTMaterielBase,
// one row per item and plant stock row) with the plant's stock figures, an
// item class tree and several rows chosen at once. The value bills' data
// modules (cost allocation, form conversion) make it on first use and keep
// it; its plant and options stay between showings, every showing clears
// the selection and reloads. OK on an empty list warns "必须选择存货。" and
// stays open; KeyValue is the focused row's PartID.

#include "framework/common/pickers/SelPartListForm.h"

#include <QList>
#include <QString>

namespace platform::ui {
class GridView;
} // namespace platform::ui

class TSelFTPartForm : public TSelPartListForm {
    Q_OBJECT
public:
    explicit TSelFTPartForm(QWidget* parent = nullptr);

    // The plant the next load lists; empty: the session plant, then the
    // first row of CDS_Plant, else no plant condition.
    void SetPlant(const QString& plant) { m_plant = plant; }
    const QString& Plant() const { return m_plant; }
    // The calling bill's line view: the unit and pack columns take the
    // caption, visibility and width of its UMName, PackUMName and PackQty.
    void SetBillView(platform::ui::GridView* view) { m_billView = view; }
    // After OK: the PartID of every selected row in the grid's order.
    QList<int> SelectedPartIDs() const;

    void LoadData(bool reload) override;
    void SetupPartColumns() override;

    // The fixed condition of a load: the plant (or none when empty), then
    // the active items unless disabled ones are shown. Codes enter as
    // quoted literals.
    static QString FixedCondition(const QString& plant, bool showDisabled);
    static QString Order(bool byCode);
    // The search condition of a typed text: code, description, bar codes,
    // SWWData, search key, class code and name, English description.
    static QString SearchCondition(const QString& text);
    static const QList<SearchField>& SearchFields();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_plant;
    platform::ui::GridView* m_billView = nullptr;
};
