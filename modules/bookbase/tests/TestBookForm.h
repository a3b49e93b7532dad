/*
 * Fills a throwaway result table with server batches and shows it in a grid, so the shared load
 * cycle can be exercised without a real book. The constructor builds a one-row condition record,
 * and LoadData posts that record, remakes the table, fills it from two of the conditions and reads
 * it back through the base's list. PrepareModule and LoadData both go through Create, so the table
 * has the same shape whether or not a load has run. Tests steer a load through extraBatch and
 * extraCheck and watch it through the two counters.
 */
#pragma once
// A small book on TGLBookForm for the base's tests: a condition record of
// the GL books' kind (account, periods, currency, options), one option box
// "DueTag", and a load that runs the test templates (drop, optionally a
// failing batch, fill #TBookData) and reads #TBookData through the test
// provider QX_TestBookData. Like the general ledger it sets Querying at
// creation, so option clicks before the first load start nothing.

#include "ledger/BookBatch.h"
#include "modules/bookbase/GLBookForm.h"

#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace booktest {

inline const QString kPrompt = QStringLiteral("请指定测试账簿查询条件后，单击刷新数据按钮！");

class TTestBookForm : public TGLBookForm {
    Q_OBJECT
public:
    explicit TTestBookForm(int objType)
    {
        setObjectName(QStringLiteral("TestBookForm"));
        SetObjType(objType);
        SetTitle(QStringLiteral("测试账簿"));
        Querying = true;
        cdsData->SetProviderName(QStringLiteral("QX_TestBookData"));
        OrderText = QStringLiteral("ORDER BY AcctCode");

        using platform::FieldType;
        // Fields must be declared before CreateDataSet, and the dataset must exist before the row
        // is appended, so this order is fixed.
        cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));
        cdsWhere->AddField(QStringLiteral("BeginAcctID"), FieldType::Integer);
        cdsWhere->AddField(QStringLiteral("BeginAcctCode"), FieldType::String, 60);
        cdsWhere->AddField(QStringLiteral("BeginAcctName"), FieldType::String, 128);
        cdsWhere->AddField(QStringLiteral("BeginPeriodID"), FieldType::Integer);
        cdsWhere->AddField(QStringLiteral("EndPeriodID"), FieldType::Integer);
        cdsWhere->AddField(QStringLiteral("CurrCode"), FieldType::String, 8);
        cdsWhere->AddField(QStringLiteral("DueTag"), FieldType::Boolean);
        cdsWhere->AddField(QStringLiteral("Frozen"), FieldType::Boolean);
        cdsWhere->CreateDataSet();
        cdsWhere->Append();
        Set(QStringLiteral("BeginAcctID"), platform::Variant(0));
        Set(QStringLiteral("BeginAcctCode"), platform::Variant(QStringLiteral("1001")));
        Set(QStringLiteral("BeginAcctName"), platform::Variant(QStringLiteral("库存现金")));
        Set(QStringLiteral("BeginPeriodID"), platform::Variant(3));
        Set(QStringLiteral("EndPeriodID"), platform::Variant(5));
        Set(QStringLiteral("CurrCode"), platform::Variant(QStringLiteral("RMB")));
        Set(QStringLiteral("DueTag"), platform::Variant(true));
        Set(QStringLiteral("Frozen"), platform::Variant(false));
        cdsWhere->Post();
        // After the merge the starting values count as the record's unchanged state, not as
        // pending edits.
        cdsWhere->MergeChangeLog();

        // The option box is tied to the DueTag field, so it is added after the record holds a row
        // with a value for it.
        ckDueTag = AddOption(QStringLiteral("ckDueTag"), QStringLiteral("包含未登帐凭证"), QStringLiteral("DueTag"));

        platform::ui::GridBand* band = grdData->CreateBand(QStringLiteral("科目"));
        for (const char* field : {"AcctCode", "AcctName", "PeriodID", "CurrCode", "Debit"}) {
            platform::ui::GridColumn* column = grdData->CreateColumn(QLatin1String(field));
            column->SetBand(band);
            // The object name is the grid's name plus the field, for example grdDataAcctCode, so a
            // test can find one column.
            column->setObjectName(QStringLiteral("grdData") + QLatin1String(field));
            column->SetCaption(QLatin1String(field));
            column->SetWidth(110);
        }
        resize(720, 360);
    }

    void PrepareModule(bool& canShow) override
    {
        auto* layout = new QVBoxLayout(plNote);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(new QLabel(QStringLiteral("查询条件"), plNote));
        // Create is handed over as a callback, so the base makes the empty result table with its
        // own batch runner at the time it chooses.
        PrepareBook(canShow, cdsWhere, kPrompt, [](BookBatch::BatchRunner& batches) { Create(batches); });
    }

    // The cycle: drop, the extra batch (failing ones among them), fill, read.
    void LoadData(bool reload) override
    {
        // Counted before the load starts, so a load that fails in a batch is counted too.
        ++loads;
        RunGuardedLoad([this] {
            // An option click may leave the record in edit state; posting first makes the batches
            // below read settled values.
            if (cdsWhere->State() != platform::dsBrowse)
                cdsWhere->Post();
            Batches().ClearMemo();
            Create(Batches());
            // Runs between making and filling the table. If it raises, the fill and the read are
            // skipped and the table stays empty; with the Ignore check the load goes on.
            if (!extraBatch.isEmpty())
                Batches().Run(extraBatch, {}, extraCheck);
            // The period goes in as plain text and the currency through SqlText. With the starting
            // record @PeriodID becomes 3; EndPeriodID takes no part in the fill.
            Batches().Run(BookBatch::Template(QStringLiteral("bookbasetest/BookTest_cmFillData.sql")),
                          {{QStringLiteral("@PeriodID"), Field(QStringLiteral("BeginPeriodID")).AsString()},
                           {QStringLiteral("@CurrCode"), BookBatch::SqlText(Field(QStringLiteral("CurrCode")).AsString())}});
            // The fill has already chosen the rows, so the list reads the whole table under a
            // condition that holds for every row.
            FixedWhereText = QStringLiteral("1=1");
            LoadList();
        });
    }

    // Drops and makes the empty result table.
    static void Create(BookBatch::BatchRunner& batches)
    {
        // The drop may fail because there is no table yet, as on the first run, so its errors are
        // ignored. The making batch after it runs with the default check.
        batches.Run(BookBatch::Template(QStringLiteral("bookbasetest/BookTest_cmClearTable.sql")), {},
                    BookBatch::BatchRunner::Check::Ignore);
        batches.Run(BookBatch::Template(QStringLiteral("bookbasetest/BookTest_cmInitData.sql")));
    }

    void UpdateState() override
    {
        // Counts the state refreshes, including those the base class asks for, before passing the
        // call on.
        ++states;
        TGLBookForm::UpdateState();
    }

    platform::Field& Field(const QString& name) const { return cdsWhere->FieldByName(name); }
    // Writes to the current row, which must be in edit or insert state, as it is between Append
    // and Post in the constructor.
    void Set(const QString& name, const platform::Variant& value) { cdsWhere->FieldByName(name).SetValue(value); }

    platform::ClientDataSet* cdsWhere = nullptr;
    platform::ui::CheckBox* ckDueTag = nullptr;
    QString extraBatch;
    BookBatch::BatchRunner::Check extraCheck = BookBatch::BatchRunner::Check::Raise;
    int loads = 0;
    int states = 0;
};

} // namespace booktest
