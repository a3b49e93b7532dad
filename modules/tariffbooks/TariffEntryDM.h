#pragma once
// TTariffEntryDM: the one engine of the sales price lists (8020) and the
// sales discounts (8030) on the bill entry base. A list is a header (key
// PLCode / DiscCode, 1 the base list or the default discount, never offered
// here and shown read-only), item lines (key PLItem / DiscItem) and the
// lines' quantity breaks (cdsSubItem, told apart from lines by MinQty other
// than 0). TariffSide names what the two twins do differently; TPriceListDM
// and TPriceDiscDM are the two instances with their own steps.
//
// Prices are exact (platform::Decimal): R() rounds half away from zero to
// the session's CURDIGIT, F() to its PERCENT decimals; a price list line is
// R(RoundByMethod(RndMthd, SalBasePrice x factor)), a discount line
// R(SalPrice less DiscRat %); a break is R(SalPrice less DiscRat %); every
// TaxPrice is R(Price + Price x TaxPrcnt / 100). A price typed while its
// base (SalBasePrice, a break's or discount line's SalPrice) is 0 is
// refused: the factor or percent it would set cannot be derived.
//
// A new line key is the list's greatest key + 1 (a deleted middle line
// never makes two lines share one). The server checks approval (level 1)
// and deletion (stored draft) in the apply; the module's own checks only
// spare the round trip.

#include "documents/entry/BillEntryDM.h"

#include <QString>

class TSelSalPartForm;

struct TariffSide {
    int objType = 0;
    QString title;
    QString headerProvider;
    QString lineProvider;
    QString breakProvider;
    QString keyField;          // PLCode / DiscCode
    QString lineKeyField;      // PLItem / DiscItem
    QString breakEntityClass;  // PLItemSub / DiscItemSub
    QString noListText = QStringLiteral("没有查找价目表！");
    bool discount = false;

    static const TariffSide& PriceList();
    static const TariffSide& Discount();
};

class TTariffEntryDM : public TBillEntryDM {
public:
    TTariffEntryDM(QObject* owner, const TariffSide& side);
    ~TTariffEntryDM() override;

    const TariffSide& Side() const { return m_side; }

    platform::ClientDataSet cdsSubItem{QStringLiteral("cdsSubItem")};

    // ---- the number rules (exact)
    static platform::Decimal R(const platform::Decimal& value);
    static platform::Decimal F(const platform::Decimal& value);
    static platform::Decimal TaxOf(const platform::Decimal& price, const platform::Decimal& taxPrcnt);
    // R(SalPrice less DiscRat %).
    static platform::Decimal LessPercent(const platform::Decimal& price, const platform::Decimal& percent);

    // ---- state
    // The list shown is the base list / default discount (key 1).
    bool IsBaseList() const;
    // The user may edit (level 1 or 2) and the list is not the base one.
    bool MayEdit() const;
    // 3 an editable draft, 2 an editable approved list, 1 no list or view
    // only, 0 the base list.
    int EditMode() const { return m_editMode; }
    QString StatusWord() const { return m_statusWord; }
    void UpdateStateCode() override;
    void UpdateGridEditing() override;
    bool ReadOnlyWhenApproved() override { return false; }
    void CancelBill() override;
    void CloseBill() override;
    void RestoreBill() override {}
    bool Validate() override { return true; }

    // The list may be changed now: open, editable (state 1, level 1 or 2,
    // not the base list), nothing loading; the header is put into edit.
    bool CanEditNow();

    // ---- lines
    // Empties the current line but its list key, line key and ItNum.
    void ClearLine() override;
    // The bill, then the greatest line key among its lines.
    void LoadBill(int docEntry) override;
    // The current line holds an item.
    bool LineHasItem() const;
    // The current line's item has breaks.
    bool LineHasBreaks() const;
    // The break rows of the current line's item (a filter of cdsSubItem is
    // left as it was).
    QList<int> BreakRowsOf(int partID) const;
    // The sales item picker's choice (item id) into the current line.
    virtual void PickItem(int partID);
    // A typed item code into the current line.
    virtual void ItemCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    // A typed factor (price list) or percent (discount) of the current line.
    virtual void LineRateEntered(platform::Variant& value, QString& errorText, bool& error) = 0;
    // A typed price of the current line: empty recomputes the line; else
    // the price as typed and the factor or percent from it (refused while
    // its base is 0); then the twin's follow-up (LinePriceChanged).
    void PriceEntered(platform::Variant& value, QString& errorText, bool& error);
    // The line's tax code changed: TaxPrcnt and TaxPrice of the line and of
    // its breaks.
    void TaxChanged(const platform::Variant& taxID);
    // Expired ticked: ExpireDate = server date; cleared: empty.
    void SetExpired(bool expired);
    // The line price from the line's factor or percent.
    virtual void RecalcLinePrice() = 0;
    // The break's price and tax price from its SalPrice and DiscRat.
    static void RecalcBreak(platform::ClientDataSet& breaks, int row = -1);

    // ---- the break editor's rows (the list's break dataset shares them)
    // The line's breaks confirmed: ItNum 1..n in ascending MinQty, MaxQty
    // the next higher MinQty (0 on the highest), the line's MaxQty the
    // lowest and SubDisc "Y"; without breaks MaxQty 0 and SubDisc "N".
    // A repeated MinQty is refused ("数量折扣的数量重复！"), row answered.
    static int ChainBreaks(platform::ClientDataSet& breaks, const QList<int>& rows, platform::ClientDataSet& line);

    // The session's server date.
    static platform::Variant ServerDate();

protected:
    // Header defaults of a new list (the twin's).
    void EntryAfterInsert() override = 0;
    // The item row (cdsPublic, QX_BMListSalMateriel) into the current line.
    virtual void FillLineFromItem();
    // The line's own fields after the item's (the twin's defaults).
    virtual void LineDefaults() = 0;
    // What a typed price is measured against: the base field of the line,
    // the factor or percent of a price on that base, the refusal while the
    // base is 0.
    virtual const char* PriceBaseField() const = 0;
    virtual platform::Decimal RateOfPrice(const platform::Decimal& price, const platform::Decimal& base) const = 0;
    virtual QString ZeroBaseText() const = 0;
    // After the line's price changed by a typed rate or price.
    virtual void LinePriceChanged() {}
    // A typed factor or percent of the current line (empty: the header's
    // field), then the line re-priced.
    void RateEntered(platform::Variant& value, const char* headerField);
    // Price and TaxPrice of the current line.
    void SetLinePrice(const platform::Decimal& price);
    void LineInserted();
    void LineDeleting();
    void BreaksBeforeApply();
    // A line's break rows re-priced from the line (price lists: SalPrice =
    // the line's Price).
    void RepriceBreaks(int partID, const platform::Decimal& salPrice);
    // Refuses an item already on another line; true when it is.
    bool ItemOnOtherLine(int partID) const;
    QString BreaksBlockText() const;

    const TariffSide& m_side;
    int m_editMode = 1;
    QString m_statusWord;
    bool m_entering = false;
    // The greatest line key handed out or loaded (AfterInsert runs while
    // the new row is the current one, so the stored keys are read on load).
    int m_greatestLineKey = 0;
};
