#pragma once
// The control-centre pages: launch boards of tiles and link texts grouped
// by business area, each opening a module. A page does not know which
// module a control opens: the module row whose FaceControl names the
// control (SYS_SMModules), else a mapping row of SYS_SMFaceControl. A
// control with no mapping whose intended module (ControlCentreLinks.h)
// exists in the module table lets the user take it over through the module
// picker; the server stores the mapping only for a manager. A control whose
// intended module does not exist is grey and does nothing.
//
// Link texts ending in "->" (beginning with "↓" on the spread page) open an
// account-book menu; its items open the module of their SYS_SMPMDefine row
// (keyed by the item's six-digit code).
//
// Rights: PageRight(type) is false above 25000 and otherwise needs a rights
// row of the user's group with RightValue 1 to 3 (no exception for a
// manager or type 0). Before the account set is started the start-up rules
// ("[B]", "[I]", "[C]" of PackNo) refuse modules with the page's texts.
//
// The four classes differ in their layout (tab pager or four sections),
// their links and menus, their refusal texts (set A or B) and the rule of
// taking a control over (A: move the module's FaceControl unless it names a
// control of this page; B: add a mapping row whenever the module has one).

#include "framework/QXCustomChildForm.h"

#include <QColor>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class QMenu;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;
class TSelModulesForm;

namespace navhub {

inline const QColor LinkColor(0, 0, 0);
inline const QColor HoverColor(0, 0, 255);
inline const QColor GreyColor(131, 131, 131);
inline const QColor TileColor(53, 53, 53);

// A link text or a tile: a label that reports clicks; link texts turn blue
// under the mouse unless they are grey; tiles are framed.
class TPageControl : public QLabel {
    Q_OBJECT
public:
    TPageControl(const QString& name, const QString& caption, bool tile, bool heading, QWidget* parent);
    bool IsTile() const { return m_tile; }
    QString Caption() const { return m_caption; }
    void SetCaptionColor(const QColor& color);
    QColor CaptionColor() const { return m_color; }
    // A click handler of the control's own (set-up controls).
    std::function<void()> OwnHandler;

signals:
    void Clicked();
    void Left();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Paint(const QColor& color);
    QString m_caption;
    bool m_tile;
    bool m_heading;
    QColor m_color;
};

enum class TextSet { A, B };
enum class TakeOverRule { A, B };

// One area of a page: tiles, then link texts (a column break between the
// middle and right columns of the spread page's sections).
struct Area {
    QString caption;
    QStringList tiles;   // control names
    QStringList links;   // control names
    QStringList right;   // spread page: right column
    QString middleHeading;
    QString rightHeading;
};

// A menu item: code and caption; code 0 is a dividing line.
struct MenuItem {
    int code;
    QString caption;
};

} // namespace navhub

class TControlCentreForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    ~TControlCentreForm() override;

    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;

    void Prepare();
    bool PageRight(int objType) const;
    bool IsManager() const { return m_manager; }

    // Runs what a click on the named control does.
    void ClickControl(const QString& name);
    // Runs what choosing a menu item does.
    void ClickMenuItem(int code);
    navhub::TPageControl* Control(const QString& name) const { return m_controls.value(name); }
    QMenu* Menu(const QString& name) const { return m_menus.value(name); }
    QString OpenMenuName() const { return m_openMenu; }
    void MouseMovedOverPage();
    QTabWidget* Pager() const { return m_pager; }
    // Spread page: shows a section by its index 0 to 3.
    void ShowSection(int index);
    QString SubTitleText() const { return m_subTitle; }

    // The module picker of take-overs; the test hook runs it in place of its
    // modal showing and returns its modal result.
    std::function<int(TSelModulesForm& picker)> RunPicker;
    TSelModulesForm* Picker() const { return m_picker; }
    // The texts of the page's set.
    QString NotStartedText() const;
    QString NoGLPeriodText(bool menuItem) const;
    QString NoCashierText() const;

protected:
    TControlCentreForm(const QString& objectName, navhub::TextSet texts, navhub::TakeOverRule rule,
                       bool spread, QWidget* parent);
    // Builds the page from its areas; the set-up controls and the menu links
    // are named in the areas like any control.
    void Build(const QList<navhub::Area>& areas, int tabCount);
    void AddMenu(const QString& linkName, const QString& menuName, const QList<navhub::MenuItem>& items);
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ModuleRow {
        QString MCode;
        QString UICommand;
        QString PackNo;
        QString ParaStr;
        QString FaceControl;
        int ObjType = 0;
    };
    std::optional<ModuleRow> ModuleByCode(const QString& code) const;
    std::optional<ModuleRow> ModuleOfControl(const QString& name) const;
    QString Refusal(const QString& packNo, bool menuItem) const;
    void OpenModuleRow(const ModuleRow& row, const QString& value);
    void OpenLink(const QString& name);
    bool TakeOver(const QString& name, ModuleRow& chosen);
    void ToggleMenu(const QString& linkName);
    void CloseMenus();
    void ReadRows();
    void Colour();
    void StartAccountSet();
    void OpenAdminModule(const QString& code);
    void LayoutTabs();
    void SetSub(const QString& text);
    navhub::TPageControl* AddControl(QWidget* parent, const QString& name, bool heading = false);

    navhub::TextSet m_texts;
    navhub::TakeOverRule m_rule;
    bool m_spread;
    int m_tabCount = 7;
    bool m_manager = false;
    platform::ClientDataSet* m_modules = nullptr;
    platform::ClientDataSet* m_faceControls = nullptr;
    platform::ClientDataSet* m_menuDefs = nullptr;
    platform::ClientDataSet* m_rights = nullptr;
    platform::ClientDataSet* m_query = nullptr;
    QHash<QString, navhub::TPageControl*> m_controls;
    QStringList m_order;
    QHash<QString, QMenu*> m_menus;          // by link control name
    QHash<QString, QString> m_menuNames;     // link control name -> menu name
    QString m_openMenu;                      // link control name of the open menu
    bool m_menuJustOpened = false;
    QTimer m_timer;
    TSelModulesForm* m_picker = nullptr;
    QTabWidget* m_pager = nullptr;
    QStackedWidget* m_sections = nullptr;
    QList<navhub::TPageControl*> m_sectionButtons;
    QList<QLabel*> m_sectionHeadings;
    QList<navhub::Area> m_areas;
    int m_section = 0;
    QString m_subTitle;
    QWidget* m_leftMargin = nullptr;
    QWidget* m_rightMargin = nullptr;
};

class TProfessionalForm : public TControlCentreForm {
    Q_OBJECT
public:
    explicit TProfessionalForm(QWidget* parent = nullptr);
};

class TNormalForm : public TControlCentreForm {
    Q_OBJECT
public:
    explicit TNormalForm(QWidget* parent = nullptr);
};

class TNormalNWDForm : public TControlCentreForm {
    Q_OBJECT
public:
    explicit TNormalNWDForm(QWidget* parent = nullptr);
};

class TSpreadForm : public TControlCentreForm {
    Q_OBJECT
public:
    explicit TSpreadForm(QWidget* parent = nullptr);
};
