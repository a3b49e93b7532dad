#pragma once
// The report designer: a modal window over one report's definition with
// the band canvas (bands as strips, objects placed and moved with the
// mouse on a 2.5 mm grid), the palette, the property editor, the data tree
// (data sets with their fields, variables by category, functions), the
// checked expression editor, undo and redo, and a preview of the report.
//
// The designer edits a copy: "保存" keeps it in the report (and in the
// report's file when one is named), "关闭" without saving leaves the
// report as it was. Restrictions bar making a new report, loading and
// saving report files and the recent files (outside design mode).

#include "platform/report/Report.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QUndoStack;

namespace platform::ui {

struct DesignerRestrictions {
    bool noNewReport = false;
    bool noLoadReport = false;
    bool noSaveReport = false;     // saving to another file ("另存为")
    bool noRecentFiles = false;
    // Outside design mode: everything above barred.
    static DesignerRestrictions OutsideDesignMode() { return {true, true, true, true}; }
};

// The checked expression editor: the text of an object or a band condition;
// "确认" is refused while an expression in it does not parse.
class ExpressionEditor : public QDialog {
    Q_OBJECT
public:
    // template: text with [expressions]; else one expression.
    ExpressionEditor(const QString& text, bool isTemplate, const QStringList& names, QWidget* parent = nullptr);
    QString Text() const;
    // The messages of what does not parse (empty when all is well).
    QStringList Check() const;
    QPlainTextEdit* editor = nullptr;
    QTreeWidget* names = nullptr;
    QLineEdit* status = nullptr;
    void accept() override;

private:
    bool m_template;
};

class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    enum class Tool { Select, Text, Line, Rect, Picture, CheckBox, BarCode, RichText };

    ReportDesigner(report::Report& report, const DesignerRestrictions& restrictions, QWidget* parent = nullptr);
    ~ReportDesigner() override;

    // The definition being edited.
    const report::ReportDefinition& Definition() const { return m_definition; }
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    static QStringList& RecentFiles();

    // Editing, as the mouse and the panels do it (one undo step each).
    void AddBand(report::BandType type);
    // Places an object of the tool's kind at (x, y) of band (0.1 mm, snapped to the grid).
    void PlaceObject(int band, Tool tool, int x, int y);
    void Select(int band, int object);   // object -1: the band
    int SelectedBand() const { return m_band; }
    int SelectedObject() const { return m_object; }
    report::ReportObject* SelectedObjectDef();
    // Binds the selected text object to a field of a data set.
    void BindField(const QString& dataSet, const QString& field);
    void SetObjectText(const QString& text);
    void MoveSelected(int dx, int dy);
    void DeleteSelected();
    void Undo();
    void Redo();
    bool CanUndo() const;
    void SetTool(Tool tool) { m_tool = tool; }
    Tool CurrentTool() const { return m_tool; }
    bool SnapToGrid() const { return m_snap; }
    void SetSnapToGrid(bool on);
    static constexpr int kGrid = 25;   // 2.5 mm

    // Keeps the definition in the report (and its file when named).
    bool Save();
    void ShowPreview();

    QWidget* Canvas() const;
    QToolButton* Button(const QString& objectName) const;
    QTreeWidget* DataTree() const { return m_tree; }
    bool Saved() const { return m_saved; }
    // Where the canvas draws band b's top (pixels) and its scale (pixels per 0.1 mm).
    int BandTop(int band) const;
    double Scale() const;

private:
    class BandCanvas;
    friend class BandCanvas;
    void Change(const std::function<void()>& edit);   // one undo step
    void Refresh();
    void FillTree();
    void FillProperties();
    void NewReport();
    void OpenReport();
    void SaveReportAs();
    void RememberFile(const QString& file);   // the recent files, unless barred
    int Snap(int v) const;

    report::Report& m_report;
    report::ReportDefinition m_definition;
    DesignerRestrictions m_restrictions;
    QString m_fileName;
    QUndoStack* m_undo = nullptr;
    BandCanvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    QTreeWidget* m_tree = nullptr;
    QWidget* m_properties = nullptr;
    QFormLayout* m_form = nullptr;
    Tool m_tool = Tool::Select;
    int m_band = -1, m_object = -1;
    bool m_snap = true;
    bool m_saved = false;
    bool m_filling = false;
};

} // namespace platform::ui
