#pragma once
// The unit picker: the units in which one item may be counted. Its own
// rows (cdsAlt, QX_BMListUnitALT "WHERE PartID = n") and, for every own
// unit of a class other than "Q", the other units of that class derived
// from the class's standard conversions (rows with PartID NULL). An item
// with only one row lists the standard conversions of its base unit's
// class instead (or that row alone for class "Q"). The list is built at
// every showing, with no row limit.
//
// A row reads: Mole units of UMCode equal Denom units of BaseUM; Gene =
// Denom / Mole. The arithmetic of a derived unit is done in 64-bit
// integers; a factor that is not above 0, or a result that does not fit a
// stored integer, derives no unit.
//
// Quick search moves to the first row whose UMName equals the text and
// loads nothing. "选择" in an empty list closes with Cancel; otherwise the
// focused row's UMCode becomes KeyValue, with UMName, Gene, Mole, Denom
// and UnitPicked.

#include "framework/common/pickers/SelListForm.h"

#include <cstdint>

class TSelPartUnitForm : public TSelListForm {
    Q_OBJECT
public:
    explicit TSelPartUnitForm(QWidget* parent = nullptr);

    platform::ClientDataSet* cdsAlt = nullptr;
    platform::ClientDataSet* cdsTemp = nullptr;

    int PartID = 0;
    QString UMName;
    double Gene = 0;
    double Mole = 0;
    double Denom = 0;
    bool UnitPicked = false;

    void SetPart(int partID);
    // The item's own rows as a dialog holds them (new or changed rows not
    // yet saved): the list is built from a copy of them instead of the
    // stored rows of PartID. nullptr goes back to the stored rows.
    void SetUnits(platform::ClientDataSet* rows);
    // The ratio of a listed unit (own or derived): false when the list
    // does not hold it.
    bool RatioOf(const QString& unitCode, std::int64_t& mole, std::int64_t& denom);
    void LoadData(bool reload) override;
    // Moves to the first row whose UMName equals the search text.
    void FindUnit();

    // The unit of a class derived from an own row (Mole m, Denom n), the
    // standard row of the own unit (Mole b, Denom c) and that of the other
    // unit (Mole d0, Denom e0): d = d0 * m * c and e = e0 * n * b, reduced
    // when one divides the other. False when a factor is not above 0 or a
    // value leaves the range of a stored integer.
    static bool DeriveUnit(std::int64_t m, std::int64_t n, std::int64_t b, std::int64_t c, std::int64_t d0,
                           std::int64_t e0, std::int64_t& d, std::int64_t& e);
    // "1 箱 = 12 个": the numbers in their shortest decimal form.
    static QString Description(double mole, const QString& unitName, double denom, const QString& baseName);
    // The standard conversions of a unit class.
    static QString GeneralText(const QString& unitCase);

protected:
    void TakeRow() override;
    void showEvent(QShowEvent* event) override;

private:
    platform::ClientDataSet* m_units = nullptr;
    void CopyAlt();
    void DeriveClass();
    void WriteDescriptions();
};
