// A sample entry form on the form base and the five message dialogs, for
// scripts/render-ui.

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXMsgDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "controls/widgets/QXExtCtrls.h"
#include "controls/widgets/QXStdCtrls.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FieldDefs.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/tools/RenderMain.h"

#include <QLabel>

using namespace platform;
using namespace platform::ui;

namespace {

// An item entry form: a header panel with bound editors over a line grid,
// in insert mode, with the no-data hint over the grid.
class SampleForm : public TQXCustomForm {
public:
    SampleForm()
    {
        setWindowTitle(QStringLiteral("存货入库单"));
        resize(640, 420);

        // This dataset is created first and the lines second, an order MakeSampleForm() depends on
        // when it picks a dataset by index.
        ClientDataSet* head = CreateClientDataSet(QStringLiteral("cdsHead"));
        head->GetFieldDefs().Add(QStringLiteral("DocNum"), FieldType::String, 20);
        head->GetFieldDefs().Add(QStringLiteral("DocDate"), FieldType::Date);
        head->GetFieldDefs().Add(QStringLiteral("WhCode"), FieldType::String, 10);
        head->GetFieldDefs().Add(QStringLiteral("DocTotal"), FieldType::Currency);
        head->GetFieldDefs().Add(QStringLiteral("Approved"), FieldType::Boolean);
        // The field definitions have to be complete before this call, which builds the dataset
        // from them. The record below then gives its values in the order of the definitions, from
        // DocNum to Approved.
        head->CreateDataSet();
        head->AppendRecord({Variant(QStringLiteral("RK2024030001")), Variant(DateTime::FromDate(QDate(2024, 3, 1))),
                            Variant(QStringLiteral("01")), Variant(Currency::FromDouble(12345.6)), Variant(false)});

        ClientDataSet* lines = CreateClientDataSet(QStringLiteral("cdsLines"));
        lines->GetFieldDefs().Add(QStringLiteral("ItNum"), FieldType::Integer);
        lines->GetFieldDefs().Add(QStringLiteral("PartCode"), FieldType::String, 20);
        lines->GetFieldDefs().Add(QStringLiteral("ItDesc"), FieldType::WideString, 40);
        lines->GetFieldDefs().Add(QStringLiteral("Qty"), FieldType::Float);
        // No record is appended, since the no-data hint needs an empty dataset.
        lines->CreateDataSet();

        auto* top = new TQXPanel(this);
        top->setGeometry(0, 0, 640, 110);
        struct Row {
            const char* caption;
            CustomEdit* editor;
            const char* field;
            int tag;
        };
        auto* money = new CurrencyEdit(top);
        money->SetDisplayFormat(QStringLiteral("￥,0.00;-￥,0.00"));
        // The editors are created as the table is filled and belong to the header panel, so the
        // table itself owns nothing.
        const Row rows[] = {
            {"单据编号", new ButtonEdit(top), "DocNum", -1},
            {"单据日期", new DateEdit(top), "DocDate", 0},
            {"存货仓库", new TextEdit(top), "WhCode", 1},
            {"金额合计", money, "DocTotal", 0},
        };
        for (int i = 0; i < 4; ++i) {
            // The remainder picks the column and the quotient the row. For i = 3 that is x = 12 +
            // 310 = 322 and y = 14 + 32 = 46, with the editor from 396 to 606, inside the panel's
            // 640.
            const int x = 12 + (i % 2) * 310;
            const int y = 14 + (i / 2) * 32;
            auto* label = new QLabel(QString::fromUtf8(rows[i].caption), top);
            label->setGeometry(x, y + 3, 70, 17);
            rows[i].editor->setGeometry(x + 74, y, 210, 22);
            // Field names are plain ASCII and can be read as Latin-1, whereas the Chinese captions
            // above need fromUtf8().
            rows[i].editor->SetDataBinding(head, QString::fromLatin1(rows[i].field));
            QXFrame::SetTag(rows[i].editor, rows[i].tag);
        }
        auto* approved = new CheckBox(QStringLiteral("已审核"), top);
        // Continues the loop's layout by hand: 86 = 12 + 74 is the left editor column and 78 = 14
        // + 2 * 32 the third row.
        approved->setGeometry(86, 78, 120, 20);
        approved->SetDataBinding(head, QStringLiteral("Approved"));

        auto* grid = new Grid(this);
        // The heights add up to the form's 420: the grid starts two pixels below the header and
        // ends at 112 + 260 = 372, where the bottom panel takes the last 48. A change to one needs
        // the others adjusted.
        grid->setGeometry(0, 112, 640, 260);
        platform::ui::GridView* view = grid->CreateView();
        view->SetDataSet(lines);
        view->CreateColumn(QStringLiteral("ItNum"))->SetCaption(QStringLiteral("行号"));
        // This column and ItDesc are given only a width, while ItNum and Qty also get a caption
        // here.
        view->CreateColumn(QStringLiteral("PartCode"))->SetWidth(120);
        view->CreateColumn(QStringLiteral("ItDesc"))->SetWidth(260);
        view->CreateColumn(QStringLiteral("Qty"))->SetCaption(QStringLiteral("数量"));

        auto* bottom = new TQXPanel(this);
        bottom->setGeometry(0, 372, 640, 48);
        auto* ok = new TQXBitBtn(bottom);
        ok->SetCaption(QStringLiteral("保存(&S)"));
        ok->setGeometry(452, 12, 80, 25);
        auto* cancel = new TQXBitBtn(bottom);
        cancel->SetCaption(QStringLiteral("取消(&C)"));
        cancel->setGeometry(544, 12, 80, 25);
    }
};

QWidget* MakeSampleForm()
{
    // These captions are static and shared by all forms, so they are set before the form is
    // created and anything reading them on the way finds them filled.
    QXFrame::PartNameCaption = QStringLiteral("物料");
    QXFrame::PartCodeCaption = QStringLiteral("物料编码");
    QXFrame::PartDescCaption = QStringLiteral("物料名称");
    auto* form = TQXCustomForm::Create<SampleForm>();
    // The mode is set first, then the main dataset; index 1 is cdsLines, the second one the
    // constructor creates.
    form->InitEditMode(TQXCustomForm::emInsert);
    form->SetMainDataSet(form->DataSets().value(1));   // no lines yet: the hint shows
    return form;
}

template <class Dialog>
QWidget* MakeDialog(const QString& text)
{
    // Created without an owner, and the text is set only afterwards, so the dialog must take its
    // size from the text later than its creation. The raw pointer goes to the caller.
    auto* dialog = TQXCustomForm::Create<Dialog>();
    dialog->lbInfo->setText(text);
    return dialog;
}

// The line breaks are written out, so the five lines do not depend on the wrapping width. It is a
// namespace constant, which the lambda in main() can use without a capture.
const QString kFiveLines = QStringLiteral(
    "存货编码 P1001 的库存不足：\n仓库 01 现存量 12，\n本单出库 20，\n超出 8。\n请检查后再保存。");

} // namespace

int main(int argc, char** argv)
{
    // Each picture has a name and a function, not a finished widget: no application object exists
    // yet at this point, and Qt allows no widget before there is one.
    return render::Run(argc, argv, {
        {QStringLiteral("sample_form"), MakeSampleForm},
        {QStringLiteral("error_info"), [] { return MakeDialog<TErrorInfoFrom>(QStringLiteral("保存失败：单据编号重复。")); }},
        {QStringLiteral("warning_info"), [] { return MakeDialog<TWarningInfoFrom>(QStringLiteral("数量不能为零。")); }},
        {QStringLiteral("warning_info_five_lines"), [] { return MakeDialog<TWarningInfoFrom>(kFiveLines); }},
        {QStringLiteral("information"), [] { return MakeDialog<TInformationFrom>(QStringLiteral("单据已审核。")); }},
        {QStringLiteral("information_relogin"),
         [] { return MakeDialog<TInformationFrom>(QStringLiteral("改变账套参数后需要重新登录系统！")); }},
        {QStringLiteral("error_wraps"), [] {
             // Unlike the five-line text this one has no line break, so its lines come from
             // wrapping alone.
             return MakeDialog<TErrorInfoFrom>(QStringLiteral(
                 "操作权限限制！批处理不能修改数据表“T0330400”。请与系统管理员联系，取得该单据类型的修改权限后再登帐。"));
         }},
        {QStringLiteral("ask_question"), [] { return MakeDialog<TAskDialogFrom>(QStringLiteral("确定要删除这张单据吗？")); }},
        {QStringLiteral("ask_save"), [] { return MakeDialog<TAskSaveFrom>(QStringLiteral("单据已修改，是否保存？")); }},
    });
}
