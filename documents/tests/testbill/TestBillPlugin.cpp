// bin/Lib/testbills.so, module table DllFile "TestBills.dll": the test
// bill's entry form (documents/tests/TestBill.h) as the module "TSB1", so
// that tests open the bill entry base by module code in a running shell.
// Built for tests only.

#include "documents/entry/BillEntryForm.h"
#include "documents/tests/TestBill.h"
#include "framework/QXDllExport.h"
#include "platform/ui/CustomEdit.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

class TTestBillEntryForm : public TBillEntryForm {
    Q_OBJECT
public:
    TTestBillEntryForm()
    {
        resize(780, 400);
        // The data module has to exist first: the editors, the grid view and the title below all
        // reach cdsEntry, cdsItem or Title() through DataModule(). The factory hands the form over
        // as the module's owner argument.
        CreateDataModule([](TBillEntryForm* owner) { return new billtest::TTestBillDM(billtest::BillType, owner); });
        auto* layout = new QVBoxLayout(this);
        auto* head = new QGridLayout;
        int at = 0;
        // The header fields fill a grid of two label-and-editor pairs per row: at / 2 is the row,
        // (at % 2) * 2 the label's column, and the editor sits one column to its right.
        // "StatusDesc" (at = 3) thus gets its label in row 1, column 2 and its editor in column 3.
        for (auto [caption, field] : {std::pair{"单据编号", "DocNum"}, std::pair{"单据日期", "DocDate"},
                                      std::pair{"仓库", "WHCode"}, std::pair{"状态", "StatusDesc"}}) {
            auto* edit = new platform::ui::TextEdit(this);
            edit->SetDataBinding(&DataModule()->cdsEntry, QLatin1String(field));
            head->addWidget(new QLabel(QString::fromUtf8(caption), this), at / 2, (at % 2) * 2);
            head->addWidget(edit, at / 2, (at % 2) * 2 + 1);
            // The increment happens whatever the test yields, so just the first editor, "DocNum",
            // becomes the first control.
            if (at++ == 0)
                SetFirstControl(edit);
        }
        layout->addLayout(head);
        auto* grid = new platform::ui::Grid(this);
        layout->addWidget(grid, 1);
        platform::ui::GridView* view = grid->CreateView();
        view->setObjectName(QStringLiteral("tvItem"));
        view->SetDataSet(&DataModule()->cdsItem);
        for (const char* field : {"ItNum", "PartID", "Qty", "FTCode", "WHCode"})
            view->CreateColumn(QLatin1String(field));
        AttachGrid(grid);
        SetItemView(view);
        SetTitle(DataModule()->Title());
    }
};

static void RegisterForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TTestBillEntryForm>();
}
TALLY_PLUGIN_FORMS(RegisterForms)

#include "TestBillPlugin.moc"
