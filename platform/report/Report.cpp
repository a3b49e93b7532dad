/*
 * Turns a report definition and its bound data sets into finished pages. Report holds the inputs
 * (definition, data sets, user functions) and the results (prepared pages, warnings), and Prepare
 * runs a temporary Engine over them. The Engine compiles the bands once, then walks the data rows,
 * expanding, measuring and placing a band at a time and opening a new page when the next one does
 * not fit. While expressions are evaluated they call back into the Engine for fields, names,
 * functions and aggregates, so a result depends on the current row, page and line at that moment.
 * That makes the order of printing, feeding aggregates, moving the cursor and changing pages
 * significant throughout.
 */
#include "platform/report/Report.h"

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Expression.h"
#include "platform/report/PrmFormat.h"
#include "platform/report/ReportObjects.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QFontMetricsF>
#include <QImage>
#include <QTextDocument>
#include <map>
#include <memory>

namespace platform::report {

// Derives the name from the declaration each time: "function Total(a, b)" loses its first 9
// characters, then is cut at the first character that is not a word character, giving "Total". A
// declaration without the keyword works the same way.
QString UserFunction::Name() const
{
    QString d = declaration.trimmed();
    if (d.startsWith(u"function ", Qt::CaseInsensitive))
        d = d.mid(9).trimmed();
    const qsizetype end = d.indexOf(QRegularExpression(QStringLiteral("[^\\w]")));
    return end < 0 ? d : d.left(end);
}

Report::Report() = default;
Report::~Report() = default;

// The assignment happens only after LoadDefinition has returned, so when it throws the current
// definition stays as it was.
void Report::LoadFromFile(const QString& fileName)
{
    m_definition = LoadDefinition(fileName);
}

void Report::SaveToFile(const QString& fileName) const
{
    SaveDefinition(m_definition, fileName);
}

// Resets the definition only; bound data sets, functions and pages already prepared are kept.
void Report::Clear()
{
    m_definition = ReportDefinition();
}

// Names are unique regardless of case. Binding a known name again swaps the pointer and keeps its
// place in the list. Only the pointer is stored, so the data set has to outlive its use here.
void Report::BindDataSet(const QString& name, platform::ClientDataSet* dataSet)
{
    for (auto& [n, ds] : m_dataSets)
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            ds = dataSet;
            return;
        }
    m_dataSets.append({name, dataSet});
}

platform::ClientDataSet* Report::DataSet(const QString& name) const
{
    for (const auto& [n, ds] : m_dataSets)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return ds;
    return nullptr;
}

QStringList Report::DataSetNames() const
{
    QStringList names;
    for (const auto& entry : m_dataSets)
        names << entry.first;
    return names;
}

// Category names are compared exactly, whereas variable names are compared without regard to case.
bool Report::HasCategory(const QString& category) const
{
    for (const VariableCategory& c : m_definition.categories)
        if (c.name == category)
            return true;
    return false;
}

void Report::AddCategory(const QString& category)
{
    if (!HasCategory(category))
        m_definition.categories.append(VariableCategory{category, {}});
}

QStringList Report::Categories() const
{
    QStringList names;
    for (const VariableCategory& c : m_definition.categories)
        names << c.name;
    return names;
}

// If several categories share the name, the variables of all of them are listed, in definition
// order.
QStringList Report::VariablesOf(const QString& category) const
{
    QStringList names;
    for (const VariableCategory& c : m_definition.categories)
        if (c.name == category)
            for (const platform::report::Variable& v : c.variables)
                names << v.name;
    return names;
}

// Searches across all categories and the first match wins. The optional found flag tells a
// variable with an empty value from one that does not exist; both return an empty string.
QString Report::Variable(const QString& name, bool* found) const
{
    for (const VariableCategory& c : m_definition.categories)
        for (const platform::report::Variable& v : c.variables)
            if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
                if (found)
                    *found = true;
                return v.value;
            }
    if (found)
        *found = false;
    return QString();
}

namespace {

// The pointer leads into the definition's own lists, so use it before anything is added to them.
platform::report::Variable* FindVariable(ReportDefinition& d, const QString& name)
{
    for (VariableCategory& c : d.categories)
        for (platform::report::Variable& v : c.variables)
            if (v.name.compare(name, Qt::CaseInsensitive) == 0)
                return &v;
    return nullptr;
}

} // namespace

// An existing variable is changed where it is, whatever its category. A new one goes into the
// category with the empty name, which is created if needed.
void Report::SetVariable(const QString& name, const QString& value)
{
    if (platform::report::Variable* v = FindVariable(m_definition, name)) {
        v->value = value;
        return;
    }
    AddVariable(QString(), name, value);
}

// Fails only when the category is missing. A variable already present in another category gets the
// new value there and is not moved, since names are looked up across the whole definition.
bool Report::SetVariableInCategory(const QString& category, const QString& name, const QString& value)
{
    if (!HasCategory(category))
        return false;
    if (platform::report::Variable* v = FindVariable(m_definition, name))
        v->value = value;
    else
        AddVariable(category, name, value);
    return true;
}

// Behaves as an update when the name exists anywhere; in that case the category argument is
// ignored and no category is created.
void Report::AddVariable(const QString& category, const QString& name, const QString& value)
{
    if (platform::report::Variable* v = FindVariable(m_definition, name)) {
        v->value = value;
        return;
    }
    // Guarantees that the loop below finds a category to append to.
    AddCategory(category);
    for (VariableCategory& c : m_definition.categories)
        if (c.name == category) {
            c.variables.append(platform::report::Variable{name, value});
            return;
        }
}

// Functions are identified by their parsed name without regard to case, so a second declaration of
// the same name replaces the first, parameters included.
void Report::AddFunction(const UserFunction& function)
{
    for (UserFunction& f : m_functions)
        if (f.Name().compare(function.Name(), Qt::CaseInsensitive) == 0) {
            f = function;
            return;
        }
    m_functions.append(function);
}

// ---------------------------------------------------------------- measuring

namespace {

// A 254-dpi device: one pixel is 0.1 mm.
QPaintDevice* MeasureDevice()
{
    // Built on the first call and shared afterwards. One pixel is enough, because only the
    // resolution matters for measuring and nothing is painted on it.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        return image;
    }();
    return &device;
}

} // namespace

// Style sizes are tenths of a point: 105 gives 10.5 pt. The minimum of 1 pt applies before the
// division by scale, so size 90 at scale 2 gives 4.5 pt. A scale of zero or less counts as 1.
QFont StyleFont(const ItemStyle& style, double scale)
{
    QFont font(style.fontFamily);
    font.setPointSizeF(std::max(1.0, style.fontSize / 10.0) / (scale > 0 ? scale : 1.0));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

int MeasureTextHeight(const ItemStyle& style, int width, QStringView text)
{
    const QFontMetricsF fm(StyleFont(style, 1.0), MeasureDevice());
    // An empty text still takes one line of the font, without the padding.
    if (text.isEmpty())
        return int(std::ceil(fm.height()));
    const int flags = style.wordWrap ? Qt::TextWordWrap : 0;
    // The text wraps 10 units narrower than the object, so a width of 500 leaves 490. The huge
    // height keeps the rectangle from limiting the result.
    const QRectF r = fm.boundingRect(QRectF(0, 0, std::max(1, width - 10), 1e6), flags, text.toString());
    return int(std::ceil(r.height())) + 10;   // 0.5 mm padding above and below
}

// ---------------------------------------------------------------- engine

namespace {

// The running state of one aggregate call. The argument points into the parsed template, which
// must therefore live as long as this does; without an argument only the count moves. An
// unassigned min or max means that no value has arrived yet.
struct Accumulator {
    QString func;               // SUM COUNT AVG MIN MAX
    const ExprNode* argument = nullptr;
    Variant sum = Variant(0);
    Variant min, max;
    std::int64_t count = 0;
    void Reset()
    {
        sum = Variant(0);
        min = max = Variant();
        count = 0;
    }
};

// A report object with its templates and expressions parsed once, so that printing it for many
// rows only evaluates them.
struct CompiledObject {
    const ReportObject* def = nullptr;
    TextTemplate text;          // text, rich text
    Expression expr;            // check box, bar code, picture field
    // Index into the current page model's styles; it has to be assigned again for each new model.
    std::uint16_t style = 0;
    ItemStyle looks;
    QImage picture;             // embedded picture
    // Index of the embedded picture in the current page model, or -1 until it is first drawn
    // there.
    int pictureIndex = -1;
};

// Bands refer to each other, and to the definition, by plain pointers, so neither list may change
// while the engine runs.
struct CompiledBand {
    const Band* def = nullptr;
    std::vector<CompiledObject> objects;
    CompiledBand* child = nullptr;
    Expression condition;       // group header
    std::vector<Accumulator*> aggregates;   // reset with this band's scope
};

// One master band with its groups and details. Footers are stored inner to outer, the reverse of
// the headers: with headers Region and City, footers[0] closes City and footers[1] closes Region.
struct Section {
    CompiledBand* master = nullptr;
    std::vector<CompiledBand*> headers;   // outer to inner
    std::vector<CompiledBand*> footers;   // matched to headers by level
    std::vector<CompiledBand*> details;
};

} // namespace

// Made for a single run. It keeps references to the report and pointers into its definition, so
// the callbacks it invokes, Progress and OnUserFunction, must not alter the definition or the list
// of functions.
class Engine : public EvalContext {
public:
    explicit Engine(Report& report) : m_report(report), m_def(report.m_definition) {}

    // Lays the report out twice when a text needs the total page count. The first pass prints with
    // a total of 0 and is thrown away; if it made 7 pages, the second prints with 7. Progress
    // therefore sees the row numbers start over.
    bool Run()
    {
        m_report.m_warnings.clear();
        Compile();
        int totalPages = 0;
        bool complete = true;
        for (int pass = 0; pass < (m_usesTotalPages ? 2 : 1); ++pass) {
            m_totalPages = totalPages;
            m_model = PageModel();
            // The picture numbers belong to the previous model and mean nothing in the new one.
            for (CompiledBand& b : m_bands)
                for (CompiledObject& o : b.objects)
                    o.pictureIndex = -1;
            RestyleAll();
            complete = Layout();
            totalPages = m_model.PageCount();
            if (!complete)
                break;
        }
        // Stored after a cancelled run too, so the pages laid out so far are available although
        // the result is false.
        m_report.m_prepared = std::move(m_model);
        return complete;
    }

    // ---- EvalContext
    platform::Field* ResolveField(const QString& dataSet, const QString& field) override
    {
        platform::ClientDataSet* ds = m_report.DataSet(dataSet);
        return ds && ds->Active() ? ds->FindField(field) : nullptr;
    }

    // Built-in names are tested first and hide a report variable of the same name. A variable's
    // value is itself an expression, evaluated afresh at each use. Found stays true for a variable
    // whose value does not parse, so it prints as empty text instead of counting as unknown.
    Variant Name(const QString& name, bool& found) override
    {
        found = true;
        const QString upper = name.toUpper();
        if (upper == u"PAGE" || upper == u"PAGE#")
            return Variant(m_pageNo);
        if (upper == u"TOTALPAGES" || upper == u"TOTALPAGES#")
            return Variant(m_totalPages);
        if (upper == u"LINE" || upper == u"LINE#")
            return Variant(m_line);
        if (upper == u"DATE")
            return Variant(DateTime::FromDate(QDate::currentDate()));
        if (upper == u"TIME")
            return Variant(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
        auto it = m_variables.find(upper);
        if (it == m_variables.end()) {
            bool has = false;
            const QString text = m_report.Variable(name, &has);
            if (!has) {
                found = false;
                return Variant();
            }
            std::unique_ptr<Expression> e;
            try {
                // An empty value is replaced by an empty string literal, so the parser always has
                // something to parse.
                e = std::make_unique<Expression>(Expression::Parse(text.isEmpty() ? QStringLiteral("''") : text));
            } catch (const Error& err) {
                Warn(QStringLiteral("变量“%1”的值“%2”有误：%3").arg(name, text, err.Message()));
            }
            // A value that failed to parse is stored as null, so it is neither parsed nor reported
            // again.
            it = m_variables.emplace(upper, std::move(e)).first;
        }
        if (!it->second)
            return Variant(QString());
        // Variables may refer to other variables, and each reference enters this method again. Two
        // variables that name each other would recurse without end; the depth limit turns that
        // into an error.
        if (m_variableDepth > 20)
            throw FormatError(QStringLiteral("变量“%1”引用了自身").arg(name));
        ++m_variableDepth;
        // Lowers the depth when Evaluate throws as well; otherwise each failure would use up part
        // of the limit for later variables.
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{m_variableDepth};
        // A nested variable may be added to m_variables during this call. Insertion into a
        // std::map leaves existing iterators valid, so this entry stays usable.
        return it->second->Evaluate(*this);
    }

    // Known reports whether the function is declared, not whether anyone handles it: a declared
    // function without a handler yields an empty string.
    Variant CallUser(const QString& name, const QList<Variant>& args, bool& known) override
    {
        known = false;
        for (const UserFunction& f : m_report.m_functions)
            if (f.Name().compare(name, Qt::CaseInsensitive) == 0) {
                known = true;
                return m_report.OnUserFunction ? m_report.OnUserFunction(f.Name(), args) : Variant(QString());
            }
        return Variant(QString());
    }

    // Finds the accumulator by the address of the call node, so the same formula in two objects
    // has two independent totals. The value is whatever has been fed up to now; a call that was
    // never registered gives 0.
    Variant Aggregate(const ExprNode& node) override
    {
        auto it = m_accumulators.find(&node);
        if (it == m_accumulators.end())
            return Variant(0);
        const Accumulator& a = *it->second;
        if (a.func == u"COUNT")
            return Variant(static_cast<long long>(a.count));
        if (a.func == u"AVG") {
            if (a.count == 0)
                return Variant(0);
            return Variant(a.sum.ToDouble() / double(a.count));
        }
        // Before the first value the slot is unassigned, and 0 is shown instead.
        if (a.func == u"MIN")
            return a.min.IsUnassigned() ? Variant(0) : a.min;
        if (a.func == u"MAX")
            return a.max.IsUnassigned() ? Variant(0) : a.max;
        return a.sum;
    }

private:
    Report& m_report;
    const ReportDefinition& m_def;
    std::vector<CompiledBand> m_bands;
    std::vector<Section> m_sections;
    CompiledBand* m_title = nullptr;
    CompiledBand* m_summary = nullptr;
    CompiledBand* m_pageHeader = nullptr;
    CompiledBand* m_pageFooter = nullptr;
    CompiledBand* m_columnHeader = nullptr;
    CompiledBand* m_columnFooter = nullptr;
    // Owns the accumulators. They live on the heap, so the plain pointers kept in bands, feeds and
    // m_pageAggregates stay valid as the map grows.
    std::map<const ExprNode*, std::unique_ptr<Accumulator>> m_accumulators;
    // Accumulators fed by each data band.
    std::map<const CompiledBand*, std::vector<Accumulator*>> m_feeds;
    // Cleared whenever a new page begins.
    std::vector<Accumulator*> m_pageAggregates;
    // Parsed variable values by upper-case name; a null entry marks a value that could not be
    // parsed.
    std::map<QString, std::unique_ptr<Expression>> m_variables;
    // Templates parsed from data values that contain brackets, keyed by the value's text, so
    // repeated values are parsed once.
    QHash<QString, std::shared_ptr<TextTemplate>> m_expanded;
    QSet<QString> m_warned;
    bool m_usesTotalPages = false;
    int m_variableDepth = 0;

    PageModel m_model;
    Page* m_page = nullptr;
    int m_pageNo = 0;
    // Zero during the first pass, then the page count that pass produced.
    int m_totalPages = 0;
    // Row number seen by expressions: the row within the group for a master band, the row within
    // its master for a detail band.
    int m_line = 0;
    int m_rows = 0;
    int m_y = 0;
    // Lowest position body bands may reach, in the same 0.1 mm units from the top of the page as
    // m_y.
    int m_limit = 0;
    // True once Print has placed a band on the page; page and column headers do not count. Page
    // breaks test it so that a page is not left with headers alone.
    bool m_pageHasData = false;
    // Null outside a section. Column headers and footers are printed only while it is set.
    const Section* m_inSection = nullptr;

    // Keeps a fault that recurs on every row from flooding the list: each text is added once, and
    // no more than 200 different ones.
    void Warn(const QString& text)
    {
        if (m_warned.size() < 200 && !m_warned.contains(text)) {
            m_warned.insert(text);
            m_report.m_warnings.append(text);
        }
    }

    // Settles an object's looks once, with the page's font and size filling in what the object
    // leaves unset.
    ItemStyle LooksOf(const ReportObject& o) const
    {
        ItemStyle s;
        s.fontFamily = o.fontFamily.isEmpty() ? m_def.page.fontFamily : o.fontFamily;
        // Limits the size to 1 to 720 pt in tenths, which also fits the 16-bit field: a size of 5
        // becomes 10.
        s.fontSize = std::uint16_t(std::clamp(o.fontSize > 0 ? o.fontSize : m_def.page.fontSize, 10, 7200));
        s.bold = o.bold;
        s.italic = o.italic;
        s.underline = o.underline;
        s.wordWrap = o.wordWrap;
        s.hAlign = HAlign(o.hAlign);
        s.vAlign = VAlign(o.vAlign);
        s.color = o.color.rgba();
        // Zero is fully transparent, so an object without a fill colour gets no background.
        s.fill = o.fill.isValid() ? o.fill.rgba() : 0;
        s.frame = std::uint8_t(o.frame);
        s.lineWidth = std::uint16_t(std::clamp(o.lineWidth, 0, 1000));
        switch (o.type) {
        case ObjectType::Line: s.kind = ItemKind::Line; break;
        case ObjectType::Rect: s.kind = ItemKind::Rect; break;
        case ObjectType::Picture: s.kind = ItemKind::Picture; break;
        case ObjectType::RichText: s.kind = ItemKind::RichText; break;
        default: s.kind = ItemKind::Text; break;
        }
        return s;
    }

    // Ties each aggregate call to two things: the band whose printed rows feed it, and the scope
    // that resets it. A call that names a band is fed by that band in place of the default feeder.
    // If the named band does not exist, nothing feeds the call and it keeps its initial value.
    void RegisterAggregates(const TextTemplate& t, std::vector<Accumulator*>& scope, CompiledBand* feeder)
    {
        for (const ExprNode* node : t.Aggregates()) {
            auto acc = std::make_unique<Accumulator>();
            acc->func = node->name;
            acc->argument = node->args.empty() ? nullptr : node->args[0].get();
            CompiledBand* band = feeder;
            if (!node->field.isEmpty()) {
                band = nullptr;
                for (CompiledBand& b : m_bands)
                    if (b.def->name.compare(node->field, Qt::CaseInsensitive) == 0)
                        band = &b;
                if (!band)
                    Warn(QStringLiteral("聚合函数所指的数据带“%1”不存在").arg(node->field));
            }
            if (band)
                m_feeds[band].push_back(acc.get());
            scope.push_back(acc.get());
            // Has to come last: moving the owner into the map leaves the accumulator where it is,
            // so the pointers stored above still hold.
            m_accumulators.emplace(node, std::move(acc));
        }
    }

    // Works in stages that build on each other: parse all bands, link children and sections, then
    // register aggregates, which needs the finished sections to know feeders and scopes. Faulty
    // expressions become warnings and the rest of the report still prints.
    void Compile()
    {
        QStringList& warnings = m_report.m_warnings;
        m_bands.clear();
        // From the linking stage on, bands are referred to by address, so none may be added to
        // m_bands after the first loop.
        m_bands.reserve(m_def.bands.size());
        for (const Band& b : m_def.bands) {
            CompiledBand cb;
            cb.def = &b;
            if (b.type == BandType::GroupHeader) {
                // A condition that does not parse stays empty, and Keys then supplies an
                // unassigned key for that group.
                try {
                    cb.condition = Expression::Parse(b.condition);
                } catch (const Error& e) {
                    Warn(QStringLiteral("分组条件“%1”有误：%2").arg(b.condition, e.Message()));
                }
            }
            for (const ReportObject& o : b.objects) {
                CompiledObject co;
                co.def = &o;
                co.looks = LooksOf(o);
                switch (o.type) {
                case ObjectType::Text:
                case ObjectType::RichText: co.text = TextTemplate::Parse(o.text, &warnings); break;
                case ObjectType::CheckBox:
                case ObjectType::BarCode:
                case ObjectType::Picture: {
                    // A picture's expression (a picture field) is its value; the others' their text.
                    const QString& source = o.type == ObjectType::Picture ? o.valueExpr : o.text;
                    if (!source.trimmed().isEmpty()) {
                        try {
                            co.expr = Expression::Parse(source);
                        } catch (const Error& e) {
                            Warn(QStringLiteral("表达式“%1”有误：%2").arg(source, e.Message()));
                        }
                    }
                    break;
                }
                default: break;
                }
                // The picture is decoded once here. One that cannot be read stays null, and Render
                // draws nothing for it.
                if (o.type == ObjectType::Picture && !o.picture.isEmpty() && !co.picture.loadFromData(o.picture))
                    Warn(QStringLiteral("图片“%1”无法读取").arg(o.name));
                m_usesTotalPages = m_usesTotalPages || co.text.UsesTotalPages();
                cb.objects.push_back(std::move(co));
            }
            m_bands.push_back(std::move(cb));
        }
        // Children, singletons and sections.
        Section* current = nullptr;
        std::vector<CompiledBand*> pendingHeaders;
        for (CompiledBand& b : m_bands) {
            if (!b.def->child.isEmpty()) {
                // A band naming itself is not linked, since the loops that follow child pointers
                // would never end.
                for (CompiledBand& c : m_bands)
                    if (&c != &b && c.def->name.compare(b.def->child, Qt::CaseInsensitive) == 0)
                        b.child = &c;
                if (!b.child)
                    Warn(QStringLiteral("子数据带“%1”不存在").arg(b.def->child));
            }
            // The first band of each of these kinds is used; later ones of the same kind are left
            // out.
            auto once = [&](CompiledBand*& slot) {
                if (!slot)
                    slot = &b;
            };
            switch (b.def->type) {
            case BandType::ReportTitle: once(m_title); break;
            case BandType::ReportSummary: once(m_summary); break;
            case BandType::PageHeader: once(m_pageHeader); break;
            case BandType::PageFooter: once(m_pageFooter); break;
            case BandType::ColumnHeader: once(m_columnHeader); break;
            case BandType::ColumnFooter: once(m_columnFooter); break;
            // Headers wait here for the next master band. Region, City, then a master band give a
            // section with headers Region and City, outer first.
            case BandType::GroupHeader: pendingHeaders.push_back(&b); break;
            case BandType::MasterData:
                m_sections.push_back(Section{&b, std::move(pendingHeaders), {}, {}});
                // Puts the moved-from list into a known empty state before the next section's
                // headers collect in it.
                pendingHeaders.clear();
                current = &m_sections.back();
                break;
            case BandType::DetailData:
                if (current)
                    current->details.push_back(&b);
                else
                    Warn(QStringLiteral("明细数据带“%1”之前没有主数据带").arg(b.def->name));
                break;
            case BandType::GroupFooter:
                // Never lets a section have more footers than headers, which the index arithmetic
                // from footer to header relies on.
                if (current && current->footers.size() < current->headers.size())
                    current->footers.push_back(&b);
                else
                    Warn(QStringLiteral("分组尾“%1”没有对应的分组头").arg(b.def->name));
                break;
            case BandType::Child: break;
            }
        }
        if (!pendingHeaders.empty())
            Warn(QStringLiteral("分组头之后没有主数据带"));
        // Aggregates: group footers are fed by their section's master band
        // and reset at their group; the page footer's per page; others over all.
        CompiledBand* firstMaster = m_sections.empty() ? nullptr : m_sections.front().master;
        // These accumulators are reset only at the start of a pass, so they run over the whole
        // report; the list itself is not needed afterwards.
        std::vector<Accumulator*> unscoped;
        for (Section& s : m_sections) {
            for (size_t k = 0; k < s.footers.size(); ++k) {
                // With two headers, footer 0 maps to headers[1], the inner group, and footer 1 to
                // headers[0].
                CompiledBand* header = s.headers[s.headers.size() - 1 - k];
                for (CompiledBand* band = s.footers[k]; band; band = band->child)
                    for (CompiledObject& o : band->objects)
                        RegisterAggregates(o.text, header->aggregates, s.master);
            }
        }
        for (CompiledBand& b : m_bands) {
            if (b.def->type == BandType::GroupFooter)
                continue;
            std::vector<Accumulator*>& scope = &b == m_pageFooter || &b == m_columnFooter ? m_pageAggregates : unscoped;
            // Bands outside any section, such as the summary, are fed by the first master band
            // unless the call names another. Headers, masters and details of a section use that
            // section's master.
            CompiledBand* feeder = firstMaster;
            for (Section& s : m_sections) {
                if (&b == s.master || std::find(s.details.begin(), s.details.end(), &b) != s.details.end() ||
                    std::find(s.headers.begin(), s.headers.end(), &b) != s.headers.end())
                    feeder = s.master;
            }
            for (CompiledObject& o : b.objects) {
                // Children of group footers were registered with their group above. Registering a
                // node again would leave dangling pointers in the feeds, because the map keeps the
                // first accumulator and the second is destroyed.
                bool inFooterChild = false;
                for (Section& s : m_sections)
                    for (CompiledBand* f : s.footers)
                        for (CompiledBand* c = f->child; c; c = c->child)
                            inFooterChild = inFooterChild || c == &b;
                if (!inFooterChild)
                    RegisterAggregates(o.text, scope, feeder);
            }
        }
    }

    // Runs after m_model has been replaced, as style numbers belong to one model. Clearing the
    // accumulators keeps the second pass from adding to the totals of the first.
    void RestyleAll()
    {
        for (CompiledBand& b : m_bands)
            for (CompiledObject& o : b.objects)
                o.style = m_model.Style(o.looks);
        for (auto& [node, acc] : m_accumulators)
            acc->Reset();
    }

    // ---- evaluation

    QString FormatValue(const CompiledObject& o, const Expression& e, const Variant& v)
    {
        // The object's own display format comes first, for dates and numbers only. Without a
        // format, a plain field reference uses the field's text, and other values fall to the
        // default conversion.
        const QString& fmt = o.def->displayFormat;
        if (!fmt.isEmpty()) {
            if (v.Type() == VariantType::DateTime)
                return platform::FieldFormat::FormatDateTime(fmt, v.ToDateTime());
            if (v.IsNumeric())
                return platform::FieldFormat::FormatFloat(fmt, v.ToDouble());
        }
        // Takes the field's own display text, so formatting set up on the data set appears in the
        // report.
        if (const ExprNode* ref = e.FieldReference(); ref && ref->cached && fmt.isEmpty())
            return ref->cached->DisplayText();
        return ValueText(v);
    }

    // Joins literal parts and evaluated ones. An error costs only the part it occurs in: the other
    // parts still print and a warning names the object.
    QString Expand(const CompiledObject& o, const TextTemplate& t, int depth)
    {
        if (!t.HasExpressions())
            return t.Parts().isEmpty() ? QString() : t.Parts().front().literal;
        QString out;
        for (const TextTemplate::Part& p : t.Parts()) {
            if (p.expression.IsEmpty()) {
                out += p.literal;
                continue;
            }
            try {
                const Variant v = p.expression.Evaluate(*this);
                QString text = FormatValue(o, p.expression, v);
                // A data value may contain expressions of its own. Values are expanded at depths
                // 0, 1 and 2, and anything deeper prints as it stands, which stops a value that
                // leads back to itself.
                if (o.def->expandValues && depth < 3 && text.contains(u'[')) {
                    // A nested Expand can add to this hash and move its entries. The template is
                    // held through a shared pointer, so the object in use stays at its address.
                    std::shared_ptr<TextTemplate>& inner = m_expanded[text];
                    if (!inner)
                        inner = std::make_shared<TextTemplate>(TextTemplate::Parse(text, &m_report.m_warnings));
                    text = Expand(o, *inner, depth + 1);
                }
                out += text;
            } catch (const Error& e) {
                Warn(QStringLiteral("对象“%1”：%2").arg(o.def->name, e.Message()));
            }
        }
        return out;
    }

    // An empty or failing expression gives an unassigned value, so drawing can go on.
    Variant EvalSafe(const CompiledObject& o, const Expression& e)
    {
        if (e.IsEmpty())
            return Variant();
        try {
            return e.Evaluate(*this);
        } catch (const Error& err) {
            Warn(QStringLiteral("对象“%1”：%2").arg(o.def->name, err.Message()));
            return Variant();
        }
    }

    // ---- layout

    int BandHeight(CompiledBand& b, std::vector<QString>* texts)
    {
        // The definition's height is the minimum. With a band height of 60 and a stretching text
        // at y 5 that measures 95, the result is max(60, 5 + 95) = 100.
        int height = b.def->height;
        for (CompiledObject& o : b.objects) {
            const ReportObject& d = *o.def;
            QString text;
            if (d.type == ObjectType::Text || d.type == ObjectType::RichText)
                text = Expand(o, o.text, 0);
            // Both the band and the object must allow stretching; otherwise the text does not
            // affect the height.
            if (b.def->stretch && d.stretch) {
                int h = d.h;
                if (d.type == ObjectType::Text)
                    h = std::max(d.h, MeasureTextHeight(o.looks, d.w, text));
                else if (d.type == ObjectType::RichText)
                    h = std::max(d.h, RichTextHeight(o.looks, d.w, text));
                height = std::max(height, d.y + h);
            }
            if (d.type == ObjectType::CrossTab)
                height = std::max(height, d.y + CrossTabHeight(*this, m_report, d));
            // One entry per object, empty for those without text, because Render looks texts up by
            // object index.
            if (texts)
                texts->push_back(std::move(text));
        }
        return height;
    }

    // Measuring evaluates the texts in full, and printing evaluates them again, so a user function
    // can be called more often than its text is printed. Aggregates do not change here.
    int ChainHeight(CompiledBand& b)
    {
        int h = 0;
        for (CompiledBand* c = &b; c; c = c->child)
            h += BandHeight(*c, nullptr);
        return h;
    }

    // Draws at m_y without moving it; the caller advances. The texts and height must come from
    // BandHeight for the same band, as the texts are matched by position.
    void Render(CompiledBand& b, const std::vector<QString>& texts, int height)
    {
        const int left = m_def.page.left;
        for (size_t i = 0; i < b.objects.size(); ++i) {
            CompiledObject& o = b.objects[i];
            const ReportObject& d = *o.def;
            const int x = left + d.x, y = m_y + d.y;
            int h = d.h;
            // A stretching object reaches to the band's lower edge: at y 5 in a band grown to 100
            // it becomes 95 high, even if its own text needs less.
            if (b.def->stretch && d.stretch)
                h = height - d.y;
            switch (d.type) {
            case ObjectType::Text:
            case ObjectType::RichText: m_model.AddText(*m_page, x, y, d.w, h, texts[i], o.style); break;
            case ObjectType::Line:
            case ObjectType::Rect: m_model.AddShape(*m_page, x, y, d.w, h, o.style); break;
            case ObjectType::Picture: {
                QImage image = o.picture;
                // An expression takes precedence over the embedded picture and is evaluated for
                // each row. Its value holds the image bytes, directly or as text; when they cannot
                // be read nothing is drawn.
                if (!o.expr.IsEmpty()) {
                    const Variant v = EvalSafe(o, o.expr);
                    image = QImage::fromData(v.Type() == VariantType::Bytes ? v.ToBytes() : v.ToString().toUtf8());
                    if (!image.isNull())
                        m_model.AddShape(*m_page, x, y, d.w, h, o.style, std::uint32_t(m_model.AddImage(image)));
                } else if (!image.isNull()) {
                    // The embedded picture is added once per pass and later rows reuse its index,
                    // so it is not stored again for every row.
                    if (o.pictureIndex < 0)
                        o.pictureIndex = m_model.AddImage(image);
                    m_model.AddShape(*m_page, x, y, d.w, h, o.style, std::uint32_t(o.pictureIndex));
                }
                break;
            }
            case ObjectType::CheckBox: {
                const Variant v = EvalSafe(o, o.expr);
                DrawCheckBox(m_model, *m_page, o.looks, x, y, d.w, h, Truthy(v));
                break;
            }
            case ObjectType::BarCode: {
                const QString data = ValueText(EvalSafe(o, o.expr));
                QString error;
                if (!DrawBarcode(m_model, *m_page, o.looks, d.barcodeType, data, x, y, d.w, h, &error))
                    Warn(QStringLiteral("条码“%1”：%2").arg(d.name, error));
                break;
            }
            case ObjectType::Chart: DrawChart(*this, m_report, m_model, *m_page, o.looks, d, x, y); break;
            case ObjectType::CrossTab: DrawCrossTab(*this, m_report, m_model, *m_page, o.looks, d, x, y); break;
            }
        }
    }

    // Text is true only for "1", "true" in any case, or the Chinese word for yes, so the text "2"
    // is false while the number 2 is true. Empty values and values that cannot be converted are
    // false.
    static bool Truthy(const Variant& v)
    {
        if (v.IsEmpty())
            return false;
        if (v.Type() == VariantType::String) {
            const QString s = v.StringRef().trimmed();
            return s == u"1" || s.compare(u"true", Qt::CaseInsensitive) == 0 || s == u"是";
        }
        try {
            return v.ToDouble() != 0;
        } catch (const Error&) {
            return false;
        }
    }

    // The height of the page footer with its children, measured with the values current at the
    // time of the call. The cast is needed because expanding texts fills caches.
    int FooterSpace() const
    {
        int h = 0;
        if (m_pageFooter)
            h += const_cast<Engine*>(this)->ChainHeight(*m_pageFooter);
        return h;
    }

    // Does nothing without an open page, which lets NewPage call it for the first page too. The
    // column footer follows directly below the last band, while the page footer is fixed to the
    // bottom margin.
    void FinishPage()
    {
        if (!m_page)
            return;
        if (m_columnFooter && m_inSection)
            PrintChainAt(*m_columnFooter);
        if (m_pageFooter && (m_pageNo > 1 || m_pageFooter->def->printOnFirstPage)) {
            // With a page 2970 high, a bottom margin of 100 and a footer of 80, the footer starts
            // at 2790.
            m_y = m_page->height - m_def.page.bottom - ChainHeight(*m_pageFooter);
            PrintChainAt(*m_pageFooter);
        }
        PageModel::Squeeze(*m_page);
        m_page = nullptr;
    }

    // The old page is finished before anything changes, so its footers still print with their own
    // page number and page totals.
    void NewPage()
    {
        FinishPage();
        m_page = &m_model.AddPage(m_def.PageWidth(), m_def.PageHeight());
        ++m_pageNo;
        m_y = m_def.page.top;
        // Space for the footers is taken off in advance, so that body bands cannot run into them.
        m_limit = m_page->height - m_def.page.bottom - FooterSpace();
        if (m_columnFooter)
            m_limit -= ChainHeight(*m_columnFooter);
        m_pageHasData = false;
        if (m_pageHeader && (m_pageNo > 1 || m_pageHeader->def->printOnFirstPage))
            PrintChainAt(*m_pageHeader);
        if (m_columnHeader && m_inSection)
            PrintChainAt(*m_columnHeader);
        // Reset only now that the finished page's footers have shown their totals.
        for (Accumulator* a : m_pageAggregates)
            a->Reset();
    }

    // Prints a band and its children where the page is, without breaking.
    void PrintChainAt(CompiledBand& b)
    {
        // NewPage and FinishPage print through here. A break at this point would call them again
        // while they are still at work.
        for (CompiledBand* c = &b; c; c = c->child) {
            std::vector<QString> texts;
            const int h = BandHeight(*c, &texts);
            Render(*c, texts, h);
            m_y += h;
        }
    }

    // Prints a band (and its children) with page breaks as needed.
    void Print(CompiledBand& b)
    {
        // On a page without data the break is skipped, so a band that asks for a new page does not
        // leave an empty one before it.
        if (b.def->startNewPage && m_pageHasData)
            NewPage();
        if (b.def->keepTogether && b.child && m_pageHasData && m_y + ChainHeight(b) > m_limit)
            NewPage();
        for (CompiledBand* c = &b; c; c = c->child) {
            std::vector<QString> texts;
            const int h = BandHeight(*c, &texts);
            // A band taller than a page is printed on a fresh page all the same; without the data
            // test it would get another new page each time.
            if (m_y + h > m_limit && m_pageHasData)
                NewPage();
            Render(*c, texts, h);
            m_y += h;
            m_pageHasData = true;
        }
    }

    // Evaluates each argument against the current row, so it must be called before the cursor
    // moves. One failing argument leaves the other accumulators unaffected.
    void Feed(const CompiledBand& band)
    {
        auto it = m_feeds.find(&band);
        if (it == m_feeds.end())
            return;
        for (Accumulator* a : it->second) {
            ++a->count;
            if (!a->argument)
                continue;
            try {
                const Variant v = EvaluateNode(*a->argument, *this);
                if (a->func == u"MIN" || a->func == u"MAX") {
                    Variant& slot = a->func == u"MIN" ? a->min : a->max;
                    if (slot.IsUnassigned() || (a->func == u"MIN" ? Variant::Compare(v, slot) < 0
                                                                  : Variant::Compare(v, slot) > 0))
                        slot = v;
                } else if (a->func != u"COUNT") {
                    a->sum = AddValues(a->sum, v);
                }
            } catch (const Error& e) {
                Warn(QStringLiteral("聚合：%1").arg(e.Message()));
            }
        }
    }

    static Variant AddValues(const Variant& a, const Variant& b)
    {
        // Empty values and text that is not a number leave the sum as it is; other text is read as
        // Currency.
        if (b.IsEmpty())
            return a;
        Variant x = b;
        if (x.Type() == VariantType::String) {
            if (auto c = Currency::FromString(x.StringRef()))
                x = Variant(*c);
            else
                return a;
        }
        // The sum starts as the integer 0 and widens only as needed: adding 3 gives the integer 3,
        // adding the text "2.50" gives 5.50 as Currency, and a floating-point value after that
        // turns the sum into a double.
        const auto isInt = [](const Variant& v) {
            return v.Type() == VariantType::Integer || v.Type() == VariantType::Int64 || v.Type() == VariantType::Boolean;
        };
        if (isInt(a) && isInt(x))
            return Variant(static_cast<long long>(a.ToInt64() + x.ToInt64()));
        if ((isInt(a) || a.Type() == VariantType::Currency) && (isInt(x) || x.Type() == VariantType::Currency)) {
            const auto cur = [&](const Variant& v) {
                return v.Type() == VariantType::Currency ? v.ToCurrency() : Currency::FromInteger(v.ToInt64());
            };
            return Variant(cur(a) + cur(x));
        }
        return Variant(a.ToDouble() + x.ToDouble());
    }

    // Returns exactly one key per header, an unassigned one where a condition is empty or fails,
    // so that keys and headers can share indexes.
    std::vector<Variant> Keys(const Section& s)
    {
        std::vector<Variant> keys;
        keys.reserve(s.headers.size());
        for (CompiledBand* h : s.headers) {
            try {
                keys.push_back(h->condition.IsEmpty() ? Variant() : h->condition.Evaluate(*this));
            } catch (const Error& e) {
                Warn(QStringLiteral("分组条件：%1").arg(e.Message()));
                keys.push_back(Variant());
            }
        }
        return keys;
    }

    // Counts master and detail rows together. False means that Progress asked to stop, and every
    // caller passes it on up to Run.
    bool Tick()
    {
        ++m_rows;
        return !m_report.Progress || m_report.Progress(m_rows);
    }

    // Rows of the detail band's data set that belong to the master row.
    bool DetailMatches(platform::ClientDataSet& master, platform::ClientDataSet& detail, const QString& link)
    {
        // Pairs are separated by semicolons, with the master field on the left: "OrderID=ID;Kind"
        // needs the master's OrderID to equal the detail's ID, and Kind to be equal in both. A
        // blank link accepts every row, and a field missing on either side accepts none.
        if (link.trimmed().isEmpty())
            return true;
        for (const QString& pair : link.split(u';', Qt::SkipEmptyParts)) {
            const QStringList sides = pair.split(u'=');
            platform::Field* m = master.FindField(sides.value(0).trimmed());
            platform::Field* d = detail.FindField(sides.value(sides.size() > 1 ? 1 : 0).trimmed());
            if (!m || !d || Variant::Compare(m->Value(), d->Value()) != 0)
                return false;
        }
        return true;
    }

    // Scans the whole detail data set for every master row and prints the matches, numbering them
    // from 1 each time. The scan moves the cursor to the end, so the detail band needs a data set
    // other than the master's. An unavailable data set is reported and skipped; only a cancel
    // returns false.
    bool PrintDetails(const Section& s, platform::ClientDataSet& master)
    {
        for (CompiledBand* detail : s.details) {
            platform::ClientDataSet* ds = m_report.DataSet(detail->def->dataSet);
            if (!ds || !ds->Active()) {
                Warn(QStringLiteral("数据集“%1”不存在或未打开").arg(detail->def->dataSet));
                continue;
            }
            int line = 0;
            for (ds->First(); !ds->Eof(); ds->Next()) {
                if (!DetailMatches(master, *ds, detail->def->masterFields))
                    continue;
                m_line = ++line;
                Print(*detail);
                Feed(*detail);
                if (!Tick())
                    return false;
            }
        }
        return true;
    }

    // The height of the group starting at the current row (rows until the
    // key of level changes), for keep-together.
    int GroupHeight(const Section& s, platform::ClientDataSet& ds, size_t level, const std::vector<Variant>& keys)
    {
        // The scan below moves the cursor of the data set being printed, so the position is kept
        // and restored before returning.
        const int start = ds.RecNo();
        int height = 0;
        for (size_t l = level; l < s.headers.size(); ++l)
            height += ChainHeight(*s.headers[l]);
        // A master band that does not stretch is measured once; a stretching one is measured on
        // every row, as its texts differ.
        const int masterHeight = ChainHeight(*s.master);
        for (; !ds.Eof(); ds.Next()) {
            const std::vector<Variant> k = Keys(s);
            bool same = true;
            for (size_t l = 0; l <= level && l < k.size(); ++l)
                same = same && Variant::Compare(k[l], keys[l]) == 0;
            if (!same)
                break;
            height += s.master->def->stretch ? ChainHeight(*s.master) : masterHeight;
            // A group beyond this height cannot fit on the current page, so the scan need not
            // continue through a long data set.
            if (height > m_limit)
                break;
        }
        ds.SetRecNo(start);
        for (size_t l = level; l < s.footers.size(); ++l)
            height += ChainHeight(*s.footers[l]);
        return height;
    }

    // Prints the rows with group breaks at the outermost key that changed. With groups Region and
    // City, going from (North, Oslo) to (South, Oslo) changes level 0: the City and Region footers
    // print, then the Region and City headers. A section without an open data set is skipped with
    // a warning, and true is returned.
    bool PrintSection(const Section& s)
    {
        platform::ClientDataSet* ds = m_report.DataSet(s.master->def->dataSet);
        if (!ds || !ds->Active()) {
            Warn(QStringLiteral("数据集“%1”不存在或未打开").arg(s.master->def->dataSet));
            return true;
        }
        m_inSection = &s;
        // The page was opened while m_inSection was still unset, so NewPage left the column header
        // out.
        if (m_columnHeader && !m_pageHasData)
            PrintChainAt(*m_columnHeader);
        const size_t n = s.headers.size();
        std::vector<Variant> previous;
        bool first = true;
        int line = 0;
        // Closes groups from the innermost out to the given level, skipping those without a
        // footer. With two groups and from 0, l runs 1, 0 and picks footers 0, 1. The decrement
        // inside the test keeps the unsigned index from wrapping below zero.
        const auto closeGroups = [&](size_t from) {
            for (size_t l = n; l-- > from;)
                if (n - 1 - l < s.footers.size())
                    Print(*s.footers[n - 1 - l]);
        };
        ds->DisableControls();
        // Turns the controls back on however the loop is left: at its end, by a cancel or by an
        // exception.
        struct Enable {
            platform::ClientDataSet* ds;
            ~Enable() { ds->EnableControls(); }
        } enable{ds};
        for (ds->First(); !ds->Eof(); ds->Next()) {
            std::vector<Variant> keys = Keys(s);
            // Starts as "no group changed"; n is one past the innermost level, so the header loop
            // below then does nothing.
            size_t level = n;
            if (first) {
                level = 0;
            } else {
                for (size_t l = 0; l < n; ++l)
                    if (Variant::Compare(keys[l], previous[l]) != 0) {
                        level = l;
                        break;
                    }
                if (level < n) {
                    // Steps back so that the footers see the last row of the group they close,
                    // then forward again to the row that starts the new one.
                    ds->Prior();
                    closeGroups(level);
                    ds->Next();
                    keys = Keys(s);
                }
            }
            for (size_t l = level; l < n; ++l) {
                CompiledBand& header = *s.headers[l];
                // Totals are cleared when a group opens, not when it closes, so the footer printed
                // before this point could still read them.
                for (Accumulator* a : header.aggregates)
                    a->Reset();
                if (header.def->startNewPage && m_pageHasData) {
                    NewPage();
                } else if (header.def->keepTogether && m_pageHasData) {
                    const int h = GroupHeight(s, *ds, l, keys);
                    // The space an empty page offers: 2970 less margins of 100 each and a footer
                    // of 80 is 2690. A group taller than this would have to be split anyway, so it
                    // starts where it is.
                    const int fresh = m_page->height - m_def.page.bottom - FooterSpace() - m_def.page.top;
                    if (m_y + h > m_limit && h <= fresh)
                        NewPage();
                }
                Print(header);
                line = 0;
            }
            previous = std::move(keys);
            first = false;
            // Set from the local counter on every row, because printing details overwrites m_line.
            m_line = ++line;
            Print(*s.master);
            // Follows Print on purpose: if the row caused a page break, the old page's footer has
            // been printed without it, and the row counts towards the page it stands on.
            Feed(*s.master);
            if (!PrintDetails(s, *ds))
                return false;
            if (!Tick())
                return false;
        }
        // Without rows no header was printed, so no footer is either.
        if (!first)
            closeGroups(0);
        m_inSection = nullptr;
        return true;
    }

    // The page header comes before the title because opening a page prints it. Even a report
    // without data gives one page. A cancel returns at once and leaves the open page without its
    // footers.
    bool Layout()
    {
        m_pageNo = 0;
        m_rows = 0;
        m_page = nullptr;
        m_inSection = nullptr;
        NewPage();
        if (m_title)
            Print(*m_title);
        for (const Section& s : m_sections)
            if (!PrintSection(s))
                return false;
        if (m_summary)
            Print(*m_summary);
        FinishPage();
        return true;
    }

    // Measures in units of 0.1 mm. The 254-dpi device makes point sizes convert to those units,
    // and the width must be set before the size is read, since the height depends on where lines
    // wrap.
    static int RichTextHeight(const ItemStyle& looks, int width, const QString& html)
    {
        QTextDocument doc;
        doc.documentLayout()->setPaintDevice(MeasureDevice());
        doc.setDefaultFont(StyleFont(looks, 1.0));
        doc.setHtml(html);
        doc.setTextWidth(width);
        return int(std::ceil(doc.size().height()));
    }
};

// Each call compiles anew, so changes to the definition, variables and bindings since the last
// call take effect. Returns false when Progress stopped the run.
bool Report::Prepare()
{
    Engine engine(*this);
    return engine.Run();
}

} // namespace platform::report
