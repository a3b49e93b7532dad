#pragma once
// TPriceListDM: the sales price list (8020) on the tariff engine. A new list
// takes its PLCode from the entity class "8020" at once; its code PLName is
// typed or proposed (ProposeCode: the next number of (8020, 1) without
// taking it, a number equal to the base list's code skipped, then the
// scope "-(SA-DC-SO-OG)" with "N" for each blank). The first save of a new
// list takes one number of (8020, 1) however its code was made.
//
// Line price: R(RoundByMethod(RndMthd, SalBasePrice x DiscRat)). A typed
// factor (empty: the header's PLDisc) or price (empty: recomputed; typed:
// DiscRat = F(Price / SalBasePrice)) re-prices the line and its breaks
// (SalPrice = the line's Price). A new rounding method re-prices every
// filled line and its breaks; a new PLDisc only defaults new lines. The
// discounts on the list follow on the server inside the save's apply.

#include "modules/tariffbooks/TariffEntryDM.h"

class TPriceListDM : public TTariffEntryDM {
public:
    explicit TPriceListDM(QObject* owner = nullptr);

    platform::ClientDataSet cdsSA{QStringLiteral("cdsSA")};             // QX_DefSalSA
    platform::ClientDataSet cdsDC{QStringLiteral("cdsDC")};             // QX_DefSalDC
    platform::ClientDataSet cdsRndMthd{QStringLiteral("cdsRndMthd")};   // QX_DMCurrencyRndMthd

    void RecalcLinePrice() override;
    void LineRateEntered(platform::Variant& value, QString& errorText, bool& error) override
    {
        FactorEntered(value, errorText, error);
    }
    // A typed factor of the current line (empty: the header's PLDisc).
    void FactorEntered(platform::Variant& value, QString& errorText, bool& error);
    // The header's rounding method ("N" when empty) and every filled line
    // and its breaks re-priced.
    void SetRoundingMethod(const QString& code);
    // The proposed code of a new list (see above); only while the code is
    // editable.
    QString ProposeCode(const QString& sa, const QString& dc, const QString& so, const QString& og);

protected:
    void EntryAfterInsert() override;
    void LineDefaults() override;
    const char* PriceBaseField() const override { return "SalBasePrice"; }
    // Price / SalBasePrice.
    platform::Decimal RateOfPrice(const platform::Decimal& price, const platform::Decimal& base) const override;
    QString ZeroBaseText() const override { return QStringLiteral("基础价格为零，不能由价格计算因子。"); }
    // The line's breaks from its new price.
    void LinePriceChanged() override;

private:
    void EntryBeforeApply();
    // R(RoundByMethod(RndMthd, base x factor)).
    platform::Decimal ListPrice(const platform::Decimal& base, const platform::Decimal& factor) const;
};
