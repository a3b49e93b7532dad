#pragma once
// The check-item condition frame of the GL books: for the check-item format
// of an account (ACItemFormat, e.g. "[S:Y;D:N;DR1:Y=20;]") one condition
// panel per item the format names (supplier, customer, department,
// employee, warehouse, item, the eight user-defined slots, sales
// organisation, sales office, purchase organisation) and always the project
// panel, laid out in rows of four quarters (the first row's right half is
// the project's). The chosen values live in the one-row record
// cdsItemWhere; GetItemWhere turns those of the shown panels into a
// condition over the voucher-line columns.
//
// Use (an owner):
//   frame->OnChange = [this](int) { LoadData(); };
//   frame->InitFrame();
//   frame->ApplyCheckItemFormat(account.ACItemFormat, true);
//   QString where = frame->Conditions().itemWhere;   // while the frame's panel shows
//   frame->FreeSelectors();                  // before the owner goes
//
// Typed codes are looked up as the first row whose code begins with the
// text (quoted, quotes doubled); nothing found refuses the entry with the
// panel's message. The step buttons move to the previous or next row of
// the panel's list (a picker's, a check class's items, or the copied shell
// lists), take it into the record and raise OnChange(1); with no value set
// the forward button takes the first row and the back button nothing.

#include "modules/glqueryframes/GLFrameConditions.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class TQXSpeedButton;
class TSelListForm;
class TSelAccountingCheckItemForm;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class CustomEdit;
class EditStyle;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

class TFinGLCheckItemIfDBFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelHeight = 37;
    static constexpr int WideWidth = 420;
    static constexpr int NarrowWidth = 210;
    // The owner's panel is the frame's height plus this.
    static constexpr int ParentExtra = 34;
    static constexpr int SlotCount = 8;

    enum Panel {
        Supplier,
        Customer,
        Dept,
        Emp,
        Warehouse,
        Part,
        Slot1,   // user-defined check items 1 to 8: Slot1 + n - 1
        Project = Slot1 + SlotCount,
        SalesOrg,
        SalesOffice,
        PurchaseOrg,
        PanelCount
    };

    explicit TFinGLCheckItemIfDBFrame(QWidget* parent = nullptr);
    ~TFinGLCheckItemIfDBFrame() override;

    // Raised with 1 after a step button changed a value.
    std::function<void(int)> OnChange;

    // Once, after OnChange and the font are set: looks, the copies of the
    // shell's lists, the record with its row.
    void InitFrame();
    // Shows and lays out the panels of a format; showNavigation keeps the
    // step buttons and wraps the change in a window update of the shell.
    void ApplyCheckItemFormat(const QString& format, bool showNavigation);
    // The condition of the shown panels' values ("SupplierID = 3 AND ..."),
    // empty when none is set. A pending edit of the record is posted first.
    QString GetItemWhere();
    // The same condition as an owner takes it: itemWhere of the value.
    glqueryframes::FrameConditions Conditions();
    // Frees the pickers and closes the record.
    void FreeSelectors();

    // ---- the controls' actions, for owners and tests
    // The button of a code edit: the picker, and on OK its row into the record.
    void PickValue(Panel panel);
    // A typed code on leaving the code edit: empty clears the panel's
    // fields; else the first row whose code begins with it, or a
    // platform::Error with the panel's message (the record unchanged).
    void CodeEntered(Panel panel, const QString& text);
    // A step button.
    void StepValue(Panel panel, bool forward);
    // The project lookup changed: ProjectDesc after the chosen Project.
    void ProjectChanged();

    // ---- state
    const QString& Format() const { return m_format; }
    // The check class of slot 1 to 8 (-1: none found).
    int SlotClass(int slot) const { return m_slotClass[std::size_t(slot - 1)]; }
    bool PanelShown(Panel panel) const { return m_shown[std::size_t(panel)]; }
    QWidget* PanelWidget(Panel panel) const { return m_panels[std::size_t(panel)].box; }
    QLabel* PanelLabel(Panel panel) const { return m_panels[std::size_t(panel)].label; }
    platform::ui::CustomEdit* CodeEdit(Panel panel) const { return m_panels[std::size_t(panel)].code; }
    TQXSpeedButton* PriorButton(Panel panel) const { return m_panels[std::size_t(panel)].prior; }
    TQXSpeedButton* NextButton(Panel panel) const { return m_panels[std::size_t(panel)].next; }

    platform::ClientDataSet* cdsItemWhere = nullptr;
    platform::ClientDataSet* cdsProject = nullptr;
    platform::ClientDataSet* cdsOGCode = nullptr;
    platform::ClientDataSet* cdsSOCode = nullptr;
    platform::ClientDataSet* cdsPOCode = nullptr;
    platform::ClientDataSet* cdsACheck = nullptr;
    std::array<platform::ClientDataSet*, SlotCount> cdsItem{};
    platform::ClientDataSet* cdsPublic = nullptr;

    // ---- the rules, apart from the widgets
    // Whether the format names the tag ("S:", "SO:", "DR1:" ...) as an
    // entry of its own: "S:" is not found in "SO:", "D:" not in "DR1:".
    static bool HasTag(const QString& format, const QString& tag);
    // The check class id a slot's entry names (six characters after the
    // tag, up to ";", else "]", else the end); -1 when empty or no number.
    static int SlotClassOf(const QString& format, int slot);
    // The panels a format shows, in the order they are laid out (the
    // project last).
    static QList<Panel> PanelsOf(const QString& format);
    struct Place {
        Panel panel;
        int left;
        int top;
        int width;
        bool anchoredRight;
    };
    // The places of the panels (in PanelsOf order) in a frame frameWidth
    // wide; height receives the frame's height.
    static QList<Place> LayOut(const QList<Panel>& panels, int frameWidth, int& height);
    // The typed-code command text of a panel (slots: of class classId).
    static QString TypedCodeCommand(Panel panel, const QString& text, int classId = -1);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct PanelWidgets {
        QWidget* box = nullptr;
        QLabel* label = nullptr;
        platform::ui::CustomEdit* code = nullptr;   // code edit or lookup
        platform::ui::TextEdit* name = nullptr;     // name, read-only (may be null)
        TQXSpeedButton* prior = nullptr;
        TQXSpeedButton* next = nullptr;
    };
    void BuildRecord();
    void BuildPanels();
    void BuildPanel(Panel panel);
    void ArrangePanel(Panel panel);
    void CopyShellList(platform::ClientDataSet& target, const char* listName, const char* codeField,
                       const char* nameField);
    void PlacePanels();
    void FollowParent();
    TSelListForm* Picker(Panel panel);
    // The row of a list into the record: the panel's fields from the
    // list's fields of that panel.
    void TakeRow(Panel panel, const platform::ClientDataSet& from);
    void ClearPanel(Panel panel);
    platform::ClientDataSet* StepList(Panel panel);
    void ReportGuarded(const std::function<void()>& action);

    std::array<PanelWidgets, PanelCount> m_panels{};
    std::array<bool, PanelCount> m_shown{};
    std::array<int, SlotCount> m_slotClass{};
    std::array<QPointer<TSelListForm>, PanelCount> m_pickers{};
    QList<Place> m_places;
    QString m_format;
    bool m_initialised = false;
    std::unique_ptr<platform::ui::EditStyle> m_writeStyle;
    std::unique_ptr<platform::ui::EditStyle> m_readStyle;
};
