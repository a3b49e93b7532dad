#pragma once
// TPriceDiscDM: the sales discount (8030) on the tariff engine. A discount
// names its price list (1, "001(N-N-N-N)", "基准价目表" on a new one), a target
// (DiscObj "A" all customers, "C" one customer, "G" a customer group), an
// item class, a percent DiscRat and how it meets a price break's percent
// (Comb "H", "L", "A", "T"). No number is drawn for a discount.
//
// A line's SalPrice is the item's price under the discount's list: from
// the list's line of the item (its factor and the item's base) or else the
// header's PLDisc, R(RoundByMethod(RndMthd, base x factor)); its Price is
// R(SalPrice less DiscRat %). A typed percent (empty: the header's) or
// price (DiscRat = F((1 - Price / SalPrice) x 100)) changes the line only,
// never its breaks. The price list is chosen among approved lists not
// expired, by the finder or by a typed code, only while no line holds an
// item.

#include "modules/tariffbooks/TariffEntryDM.h"

class TPriceListFindForm;

class TPriceDiscDM : public TTariffEntryDM {
public:
    explicit TPriceDiscDM(QObject* owner = nullptr);

    platform::ClientDataSet cdsPLIt{QStringLiteral("cdsPLIt")};   // QX_DefPriceListIt
    platform::ClientDataSet cdsCustGroup{QStringLiteral("cdsCustGroup")};

    void RecalcLinePrice() override;
    void LineRateEntered(platform::Variant& value, QString& errorText, bool& error) override
    {
        DiscountEntered(value, errorText, error);
    }
    void DiscountEntered(platform::Variant& value, QString& errorText, bool& error);

    // The condition of the lists a discount may take.
    static QString OfferedListsCondition() { return QStringLiteral("DocStatus = 'AC' AND ExpireTag = 0"); }
    // The list of a PLCode into the header (PLCode, PLName, PLDesc, PLDisc,
    // RndMthd).
    void PickPriceList(int plCode);
    // A typed list code: the first offered list whose code begins with it;
    // empty: no list (PLDisc 1, RndMthd "N"). Refused while lines exist.
    void PriceListNameEntered(platform::Variant& value, QString& errorText, bool& error);
    // The text refusing a change of the list while lines exist.
    QString ListLockedText() const;
    bool ListLocked() const { return m_lineCount > 0; }

    // The customer by id (picker) or by typed code.
    void PickCustomer(int customerID);
    void CustomerCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    // The item class of the tree's row (cdsTree) into the header.
    void PickClass(const platform::ClientDataSet& classes);
    platform::ClientDataSet cdsTree{QStringLiteral("cdsTree")};   // QX_BMListMaterielClass
    // The target changed: the fields of the other targets emptied.
    void DiscountObjectChanged(const QString& code);

protected:
    void EntryAfterInsert() override;
    void LineDefaults() override;
    const char* PriceBaseField() const override { return "SalPrice"; }
    // (1 - Price / SalPrice) x 100.
    platform::Decimal RateOfPrice(const platform::Decimal& price, const platform::Decimal& base) const override;
    QString ZeroBaseText() const override { return QStringLiteral("销售定价为零，不能由价格计算折扣。"); }
    void FillLineFromItem() override;

private:
    void FillCustomer();
    void TakeList(const platform::ClientDataSet& list);
};
