#pragma once
// A report: a definition, the client datasets bound to its data set names,
// its variables in categories and the user functions registered with it.
// Prepare lays the bands out over the datasets and yields the page model
// (PageModel.h) that the preview, the printer and the exports draw from.
//
// Expressions that do not parse or fail while evaluated print as empty
// texts; their messages are collected in Warnings() (each once), never a
// failed report.

#include "platform/core/Variant.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportDefinition.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {
class ClientDataSet;
}

namespace platform::report {

struct UserFunction {
    QString declaration;   // "function FloatToBigMoney(Value: Extended): String"
    QString category;
    QString description;
    QString Name() const;  // the name in the declaration
};

class Report {
public:
    Report();
    ~Report();

    ReportDefinition& Definition() { return m_definition; }
    const ReportDefinition& Definition() const { return m_definition; }
    void SetDefinition(ReportDefinition definition) { m_definition = std::move(definition); }
    // Loads a .prm; on failure the definition loaded before stays and the
    // error (IoError, FormatError naming the file and position) is thrown.
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;
    // An empty definition (no bands) with the default page.
    void Clear();

    // ---- data sets: the names a template binds to
    void BindDataSet(const QString& name, platform::ClientDataSet* dataSet);
    platform::ClientDataSet* DataSet(const QString& name) const;   // ignores case
    QStringList DataSetNames() const;

    // ---- variables (values are expression texts: 'text' in quotes)
    bool HasCategory(const QString& category) const;
    void AddCategory(const QString& category);
    QStringList Categories() const;
    QStringList VariablesOf(const QString& category) const;
    // The value of a variable wherever it is; found false when missing.
    QString Variable(const QString& name, bool* found = nullptr) const;
    // Sets the variable wherever it is; added to the category "" when missing.
    void SetVariable(const QString& name, const QString& value);
    // Only when the category exists: sets the variable wherever it is, or
    // adds it to the category when missing. Returns whether it was set.
    bool SetVariableInCategory(const QString& category, const QString& name, const QString& value);
    // Adds (or sets) the variable in the category, making the category when missing.
    void AddVariable(const QString& category, const QString& name, const QString& value);

    // ---- user functions (names ignore case)
    void AddFunction(const UserFunction& function);
    const QList<UserFunction>& Functions() const { return m_functions; }
    // Called for a registered function; a name not registered gives "".
    std::function<Variant(const QString& name, const QList<Variant>& args)> OnUserFunction;

    // ---- preparing
    // Lays out the report; false when it was stopped through Progress.
    bool Prepare();
    const PageModel& Prepared() const { return m_prepared; }
    PageModel& Prepared() { return m_prepared; }
    const QStringList& Warnings() const { return m_warnings; }
    // Called after each data row with the rows done; returning false stops.
    std::function<bool(int rows)> Progress;

private:
    friend class Engine;
    ReportDefinition m_definition;
    QList<std::pair<QString, platform::ClientDataSet*>> m_dataSets;
    QList<UserFunction> m_functions;
    PageModel m_prepared;
    QStringList m_warnings;
};

// The height in 0.1 mm that text takes in width w with the style's font.
int MeasureTextHeight(const ItemStyle& style, int width, QStringView text);
// The font a style draws with on a painter scaled by scale device pixels
// per 0.1 mm (so that glyphs keep their point size on the page).
QFont StyleFont(const ItemStyle& style, double scale);

} // namespace platform::report
