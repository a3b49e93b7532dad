#pragma once
// The sales and purchase item pickers: one engine (TSelTradePartForm),
// each twin naming its differences in a TradeSide. They list the items of
// one plant that may be sold (bought), with their stock figures there, the
// most recently sold (bought) first.
//
// Load: the fixed condition is the plant test "(FTCode = 'P' OR FTCode IS
// NULL)" (items without a site row are always listed) followed by the
// side's flag " AND IsSale = 1" (none with "显示全部存货"), then "PartStatus
// = 'AC'" unless "显示禁用存货". The plant is PlantCode, else the user's
// plant (FTCODE), else the first row of the list CDS_Plant; when none
// gives one the plant test and flag of the previous load stay (none at
// first). SetCondition changes PlantCode for the next load.

#include "framework/common/pickers/SelPartListForm.h"

class TSelTradePartForm : public TSelPartListForm {
    Q_OBJECT
public:
    // Where the twins differ.
    struct TradeSide {
        QString title;
        QString provider;
        QString flagTest;       // " AND IsSale = 1"
        QString lastDate;       // LastSalDate
        QString planCaption;    // FTPlanQty's caption
        QString unitField, unitCaption;
        QString priceField, priceCaption;
        QString dateCaption;
        bool unitFirst;         // the unit column before the price column
        bool background;        // a double-click on the form's background cancels
        bool focusAfterClass;   // the grid takes the focus after a class was picked
        bool refreshAfterLoad;  // repaint the grid after a load when ReferenceGridView is set
    };

    TSelTradePartForm(const TradeSide& side, QWidget* parent = nullptr);

    QCheckBox* ckAll = nullptr;
    QString PlantCode;

    // The plant whose items the next load lists.
    void SetCondition(const QString& plantCode);
    void LoadData(bool reload) override;
    void SetupPartColumns() override;

    // The condition and order of a load (exact texts, tested apart).
    static QString PlantTest(const TradeSide& side, const QString& plant, bool all);
    static QString Order(const TradeSide& side, bool byCode);

protected:
    void ClassPicked() override;
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString LoadPlant() const;

    TradeSide m_side;
    QString m_plantPart;   // the plant test and flag of the last load that had a plant
};

class TSelSalPartForm : public TSelTradePartForm {
    Q_OBJECT
public:
    explicit TSelSalPartForm(QWidget* parent = nullptr);
    static const TradeSide& Side();
};

class TSelBuyPartForm : public TSelTradePartForm {
    Q_OBJECT
public:
    explicit TSelBuyPartForm(QWidget* parent = nullptr);
    static const TradeSide& Side();
};
