#pragma once
// TFinGLCollectBForm: the account summary ("科目汇总表", object type 2075),
// a balance table on TBalanceTableForm. Its conditions come from
// TFinGLCollectIfDBFrame in plNote; a load resolves the periods, stores the
// display texts of the choice in the record (CurrName, DocTypeStr, DocCaStr
// — "全部" when no word is checked), runs the summary's batch
// (CollectBatches::RunBatch) and reads #TAcctCollect through
// QX_FINAcctCollect with the level filter (type and total rows always
// pass it). Only the refresh button and a change of currency load: the
// form never reloads by itself when it is shown again.
//
// The naming pass: a lone total row (a sum over nothing) is removed;
// "不显示总分类" removes the type rows and takes the accounts of the begin
// level one unit to the left (they are then not indented). The foreign
// columns DebitFC and CreditFC show for a foreign currency only. No
// drill-down; printing is the framework's list printing; the column set-up
// is the fixed-column set-up.

#include "modules/bookbase/BalanceTableForm.h"

class TFinGLCollectIfDBFrame;

class TFinGLCollectBForm : public TBalanceTableForm {
    Q_OBJECT
public:
    explicit TFinGLCollectBForm(QWidget* parent = nullptr);
    ~TFinGLCollectBForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void Setup() override;

    TFinGLCollectIfDBFrame* QueryFrame = nullptr;

    // The order of the list.
    static const QString Order;

protected:
    Naming NamingRules() const override;

private:
    bool m_notShowRoot = true;   // NotShowRoot of the last load
};
