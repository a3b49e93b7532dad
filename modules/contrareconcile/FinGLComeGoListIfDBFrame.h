#pragma once
// TFinGLComeGoListIfDBFrame: the current-account statement's condition
// strip, the current-account frame engine (ComeGoIfFrame) with the
// statement's settings: the currency list starts with "ALLCUR"
// "(综合本位币)" (all currencies in the system currency), the periods are a
// begin and an end year and period, choosing an account asks for no
// refresh (it moves the focus to the item-type box), and a currency change
// refreshes at once.
//
// ResolvePeriod resolves the begin and then the end period (unknown:
// "输入开始会计期间无效。" / "输入结束会计期间无效。" with the focus on that
// year box) into BeginPeriodID, BeginDate, BeginPeriodCode and EndPeriodID,
// EndDate, EndPeriodCode. BuildItemCondition is the check-item condition of
// the opening batch (ComeGoStatementSql::ItemCondition).
//
// The item box's pick (the engine's, refreshAfterAnyPick off): only an OK
// with rows acts (the chosen row into the record, the picker's rows into
// the item list, a refresh); a cancelled pick refreshes nothing.

#include "modules/contrareconcile/ComeGoIfFrame.h"

class TFinGLComeGoListIfDBFrame : public contrareconcile::ComeGoIfFrame {
    Q_OBJECT
public:
    explicit TFinGLComeGoListIfDBFrame(QWidget* parent);

    void ResolvePeriod() override;
    QString BuildItemCondition() const;
};
