#pragma once
// The GL journal on the voucher fixture: full rights on vouchers (2101) and
// on the journal (2171), four vouchers of March 2026 in different states,
// and a journal form prepared, shown and loaded over the whole month.
//
//   1  记-0001  draft, three lines: 6602 "差旅费", 2202 "付 O'Brien 50%货款"
//               (supplier reference R-7), 100101 cash (unsigned)
//   2  记-0002  system-made, approved, checked, posted, signed (cashier 41),
//               two lines, source document 3521/77
//   3  记-A12   approved, not checked, unposted, two lines, lettered number
//   4  记-0012  approved and checked, unposted, two lines (bank 1002), the
//               cashier "0" (not signed)

#include "modules/voucherdesk/journal/FinVoucherBForm.h"
#include "modules/voucherdesk/tests/VoucherSaveFixture.h"

#include "framework/common/pickers/DateifFrame.h"
#include <QRadioButton>
#include <string>
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QDate>
#include <memory>

namespace vouchertest {

class Journal : public VoucherSave {
protected:
    void SetUp() override
    {
        VoucherSave::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        env->GrantRight(2171);
        for (const char* sql : {
                 "UPDATE T0102010 SET IsCash = 1 WHERE AcctID = 2",
                 "INSERT INTO T0210100 (DocEntry, ObjType, NumCa, NumDesc, DocNum, DocSNum, PeriodID, DocDate, TaxDate, "
                 "DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, HandWrtten, CashierID, AccesCount, "
                 "BaseType, BaseEntry, Maker, MakerID, Ratifier) VALUES "
                 "(1, 2101, 1, '记', '0001', '记-0001', 3, '2026-03-05', '2026-03-05', 'CG', '草稿', 0, 0, 0, NULL, 1, "
                 "NULL, 2, 0, 0, '张三', 'U9', NULL), "
                 "(2, 2101, 1, '记', '0002', '记-0002', 3, '2026-03-06', '2026-03-06', 'CL', '已登帐', 1, 1, 1, 'Y', 0, "
                 "'41', 0, 3521, 77, '系统', 'U9', '李四'), "
                 "(3, 2101, 1, '记', 'A12', '记-A12', 3, '2026-03-07', '2026-03-07', 'AC', '已审核', 1, 0, 0, NULL, 0, "
                 "NULL, 0, 0, 0, '张三', 'U9', '李四'), "
                 "(4, 2101, 1, '记', '0012', '记-0012', 3, '2026-03-20', '2026-03-20', 'AC', '已审核', 1, 1, 0, NULL, 0, "
                 "'0', 0, 0, 0, '张三', 'U9', '李四')",
                 "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItAcctCode, ItDesc, ItExplanation, ItDebit, "
                 "ItCredit, ItCur, FormatStr, ItTotalFC, AcctIsCash, AcctIsBank, AcctJournal, Ref1) VALUES "
                 "(1, 1, 1, 7, '6602', '管理费用', '差旅费', 100, NULL, 'RMB', ',0.00', 100, 0, 0, 0, NULL), "
                 "(1, 2, 2, 6, '2202', '应付账款', '付 O''Brien 50%货款', NULL, 60, 'RMB', ',0.00', 60, 0, 0, 0, 'R-7'), "
                 "(1, 3, 3, 2, '100101', '库存现金 - 人民币', '付现', NULL, 40, 'RMB', ',0.00', 40, 1, 0, 0, NULL), "
                 "(2, 1, 1, 7, '6602', '管理费用', '结转', 200, NULL, 'RMB', ',0.00', 200, 0, 0, 0, NULL), "
                 "(2, 2, 2, 2, '100101', '库存现金 - 人民币', '结转', NULL, 200, 'RMB', ',0.00', 200, 1, 0, 0, NULL), "
                 "(3, 1, 1, 7, '6602', '管理费用', '办公费 500 元', 500, NULL, 'USD', ',0.000', 76.923, 0, 0, 0, NULL), "
                 "(3, 2, 2, 6, '2202', '应付账款', '办公费', NULL, 500, 'RMB', ',0.00', 500, 0, 0, 0, NULL), "
                 "(4, 1, 1, 7, '6602', '管理费用', '租金', 300, NULL, 'RMB', ',0.00', 300, 0, 0, 0, NULL), "
                 "(4, 2, 2, 3, '1002', '银行存款', '租金', NULL, 300, 'RMB', ',0.00', 300, 0, 1, 0, NULL)",
             })
            Db().Execute(QString::fromUtf8(sql));
        Relogin();
    }
    void TearDown() override
    {
        form.reset();
        VoucherSave::TearDown();
    }

    // A journal prepared and shown, then loaded over March 2026 with every
    // posting state (allPosting) or the form's own "未登帐".
    TFinVoucherBForm& Open(bool allPosting = true)
    {
        form.reset(TQXCustomForm::Create<TFinVoucherBForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        form->DateFrame->SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
        form->ShowModule(canShow);
        if (allPosting)
            form->rbStatus[TFinVoucherBForm::fgPost][2]->click();
        form->LoadData(true);
        return *form;
    }
    // The journal's rows, "DocEntry.ItNum" in list order.
    std::string Rows()
    {
        ClientDataSet& ds = *form->cdsData;
        QStringList rows;
        const int recNo = ds.RecNo();
        for (int r = 0; r < ds.RecordCount(); ++r)
            rows << ds.ValueAt(r, ds.FieldByName(QStringLiteral("DocEntry")).Index()).ToString() + u'.' +
                        ds.ValueAt(r, ds.FieldByName(QStringLiteral("ItNum")).Index()).ToString();
        if (recNo > 0)
            ds.SetRecNo(recNo);
        return rows.join(u' ').toStdString();
    }
    // The vouchers listed, "1 3" in list order.
    std::string Vouchers()
    {
        ClientDataSet& ds = *form->cdsData;
        QStringList entries;
        for (int r = 0; r < ds.RecordCount(); ++r) {
            const QString e = ds.ValueAt(r, ds.FieldByName(QStringLiteral("DocEntry")).Index()).ToString();
            if (entries.isEmpty() || entries.last() != e)
                entries << e;
        }
        return entries.join(u' ').toStdString();
    }
    // The text the grid shows in row (0-based) for a field's column.
    std::string Cell(int row, const char* field)
    {
        platform::ui::DataSetModel* model = form->cxgData->Model();
        for (int col = 0; col < model->columnCount(); ++col)
            if (model->ColumnAt(col) == form->cxgData->ColumnByFieldName(QLatin1String(field)))
                return model->CellText(row, col).toStdString();
        return "<no column>";
    }
    // The row (1-based) whose DocEntry and ItNum are given becomes current.
    void GoTo(int entry, int itNum)
    {
        ClientDataSet& ds = *form->cdsData;
        ASSERT_TRUE(ds.Locate(QStringLiteral("RowID"), Variant(QStringLiteral("%1.%2").arg(entry).arg(itNum))));
    }

    std::unique_ptr<TFinVoucherBForm> form;
};

} // namespace vouchertest
