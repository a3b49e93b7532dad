#pragma once
// TPurRequestCForm: the entry form of the purchase requisition (caption
// "采购申请", 3308) on the bill entry form, over a TPurRequestDM. The header
// (plant, department, requester, manager, date, project, numbering, line
// display mode, remark, total) and the line grid hand what the user enters
// to the module's handlers; a handler's refusal keeps the cell's text and
// shows its message.
//
// Toolbar: "选择待购建议" (the plant's open demand; level 1 or 2, edit mode
// only), "部门请购" and "请购人请购" (the finder on the department's or the
// requester's requisitions); line toolbar: "依据历史采购价选择" and "选择货源"
// (edit mode only). The header check before a save: department,
// requester, plant, at least one line, in that order, each focusing its
// editor. Entering the line grid focuses the first empty of plant,
// department, requester and date.

#include "documents/entry/BillEntryForm.h"

#include <functional>

class QLabel;
class TPurRequestDM;
class TQXSpeedButton;

namespace platform::ui {
class CheckBox;
class CurrencyEdit;
class DateEdit;
class Grid;
class GridView;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

class TPurRequestCForm : public TBillEntryForm {
    Q_OBJECT
public:
    explicit TPurRequestCForm(QWidget* parent = nullptr);
    ~TPurRequestCForm() override;

    TPurRequestDM& DM() const;

    bool ValidateInput() override;
    void PrepareModule(bool& canShow) override;
    void UpdateState() override;

    // ---- reactions, public for the toolbar and the tests
    void PullDemand();
    void ListForDepartment();
    void ListForProposer();
    void HandNumberClicked();
    void SetLineDisplayMode(int mode);
    // The line state's text ("0" 草稿, "N" 未执行, "Y" 已执行, "C" 已完成,
    // "A" 已撤销, others as stored).
    static QString LineStateText(const QString& state);
    // The requested quantity's look of a line (0-based view row): 0 normal
    // (OpenQty equals Qty, or either is empty), 1 partly ordered (OpenQty
    // differs and is not 0), 2 fully ordered (OpenQty 0).
    static int QtyState(platform::ClientDataSet& lines, int row);

    // ---- controls
    TQXSpeedButton* sbPullMrp = nullptr;
    TQXSpeedButton* sbDeptList = nullptr;
    TQXSpeedButton* sbProposerList = nullptr;
    TQXSpeedButton* sbHisPrice = nullptr;
    TQXSpeedButton* sbSource = nullptr;
    TQXSpeedButton* sbDemandItems = nullptr;
    platform::ui::LookupComboBox* edFTCode = nullptr;
    platform::ui::LookupComboBox* edDept = nullptr;
    platform::ui::LookupComboBox* edProposer = nullptr;
    platform::ui::LookupComboBox* edDirector = nullptr;
    platform::ui::DateEdit* edDocDate = nullptr;
    platform::ui::LookupComboBox* edProject = nullptr;
    platform::ui::CheckBox* cbHandWrtten = nullptr;
    QLabel* lbNumCa = nullptr;
    platform::ui::LookupComboBox* edNumCa = nullptr;
    platform::ui::TextEdit* edDocNum = nullptr;
    platform::ui::LookupComboBox* edItShowOnly = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;
    platform::ui::CurrencyEdit* edDocTotal = nullptr;
    platform::ui::Grid* grdItem = nullptr;
    platform::ui::GridView* tvItem = nullptr;
    QLabel* lbFiller = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildHeader(class QVBoxLayout* layout);
    void BuildLines(class QVBoxLayout* layout);
    void HookLineFields();
    void BindLists();
    void UpdateNumbering();
    void LineButtonClicked(const QString& field);
    void LineFocused();
    bool FocusEmptyHeader();
    // The finder on the requisitions of the header's department or
    // requester; without one the editor is focused with the information.
    void ListFor(const char* field, QWidget* editor, const QString& missing);

    bool m_lineFocusing = false;
    bool m_dateWriting = false;
};
