#pragma once
// TFinGLDailyBForm: the account daily report ("科目日报表", object type
// 2073, module F073). For every account of the chosen range and a range of
// dates (usually one day) one row per account and currency: the balance
// before the first date ("上日余额"), the debit and credit movements of the
// dates with their quantities and line counts ("本日发生金额", "本日发生笔数")
// and the balance at the end of the last date ("本日余额"); parents carry
// their descendants' figures; one row per account type and a total row
// follow. The batches (DailyBatches, DailyBatches.h) leave the rows in the
// session table #TAcctDaily, read back through QX_FINAcctDaily.
//
// The form is a balance table (TBalanceTableForm) with the query frame
// TFinGLDailyIfDBFrame in plNote. A load resolves the dates into periods,
// drops the report's tables, runs the batches and reads the list under
// FixedWhere "((" level condition ") OR (AcctCode IS NULL[ AND row
// filter]))", so type and total rows ignore the level and leaf options.
// The naming pass indents accounts by Levels − BeginLevels + 1 units. The
// foreign columns show exactly for a currency other than "ALLCUR" and the
// system currency; "显示数量与单价列" shows the three quantity bands, the
// quantities followed by the row's unit. "明细账" (or a double click) opens
// F062 with "O:GL" and the row's account as BeginAcctID; it stays disabled
// on type and total rows and for a begin period before the GL start.
// Closing drops #TAcctDaily.

#include "modules/bookbase/BalanceTableForm.h"

class TFinGLDailyIfDBFrame;

class TFinGLDailyBForm : public TBalanceTableForm {
    Q_OBJECT
public:
    explicit TFinGLDailyBForm(QWidget* parent = nullptr);
    ~TFinGLDailyBForm() override;

    void PrepareModule(bool& canShow) override;
    // The query cycle; also the frame's refresh.
    void LoadData(bool reload) override;

    // The frame (the same object as Frame).
    TFinGLDailyIfDBFrame* QueryFrame = nullptr;
    platform::ui::CheckBox* ckDueTag = nullptr;          // "包含未登帐凭证"
    platform::ui::CheckBox* ckBeingBalanceTag = nullptr; // "余额为零且无发生额不显示"
    platform::ui::CheckBox* ckBeingTag = nullptr;        // "无发生额不显示"
};
