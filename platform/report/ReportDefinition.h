#pragma once
// A report definition: page settings, data set names, variables in
// categories, and bands holding objects. Positions and sizes are in 0.1 mm;
// object positions are relative to their band. Read and written as .prm
// (PrmFormat.h, docs/REPORTS.md).

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform::report {

enum class BandType {
    ReportTitle, ReportSummary, PageHeader, PageFooter, ColumnHeader, ColumnFooter,
    MasterData, DetailData, GroupHeader, GroupFooter, Child
};

enum class ObjectType { Text, Picture, Line, Rect, CheckBox, RichText, BarCode, Chart, CrossTab };

struct ReportObject {
    ObjectType type = ObjectType::Text;
    QString name;
    int x = 0, y = 0, w = 0, h = 0;   // 0.1 mm inside the band
    // Text: a template with [expressions]; rich text: HTML with [expressions];
    // check box, bar code: an expression. A picture's field expression is
    // in valueExpr (empty when the picture is embedded).
    QString text;
    QString displayFormat;   // numbers (FormatFloat) or dates (FormatDateTime) of the expressions
    bool expandValues = false;   // a field value that is itself template text is expanded
    bool stretch = false;        // the height grows with the text
    // Looks.
    QString fontFamily;          // empty: the page's font
    int fontSize = 0;            // 0.1 pt; 0: the page's size
    bool bold = false, italic = false, underline = false;
    bool wordWrap = true;
    int hAlign = 0, vAlign = 0;  // HAlign, VAlign
    QColor color = Qt::black;
    QColor fill;                 // invalid: none
    int frame = 0;               // FrameSide bits
    int lineWidth = 2;           // 0.1 mm
    // Picture: PNG (or any Qt image format) bytes.
    QByteArray picture;
    // Bar code: symbology ("Code128", "Code39", "EAN13", "QRCode").
    QString barcodeType = QStringLiteral("Code128");
    // Chart and cross-tab: the data set and expressions they read.
    QString dataSet;
    QString chartKind = QStringLiteral("bar");   // bar or line
    QString rowExpr, columnExpr, valueExpr;        // chart: category in rowExpr, value in valueExpr
};

struct Band {
    BandType type = BandType::MasterData;
    QString name;
    int height = 50;             // 0.1 mm
    QString dataSet;             // data bands
    QString masterFields;        // detail band: "MasterField=DetailField;..." (empty: every row)
    QString condition;           // group header: the expression grouped on
    QString child;               // the name of the child band printed after this one
    bool stretch = false;
    bool keepTogether = false;   // group header: the whole group; other bands: with their child
    bool startNewPage = false;
    bool printOnFirstPage = true;   // page header and footer
    QList<ReportObject> objects;
};

struct Variable {
    QString name;
    QString value;   // expression text ('text' in quotes)
};

struct VariableCategory {
    QString name;
    QList<Variable> variables;
};

struct PageSettings {
    int width = 2100, height = 2970;   // A4
    bool landscape = false;
    int left = 100, top = 100, right = 100, bottom = 100;
    QString fontFamily = QStringLiteral("Arial");
    int fontSize = 90;   // 0.1 pt
    int paperSize = 9;   // A4
};

struct ReportDefinition {
    QString name;
    PageSettings page;
    QStringList dataSets;
    QList<VariableCategory> categories;
    QList<Band> bands;
    bool compressed = false;   // written zlib-compressed

    int PageWidth() const { return page.landscape ? page.height : page.width; }
    int PageHeight() const { return page.landscape ? page.width : page.height; }
    Band* FindBand(const QString& name);
    const Band* FindBand(const QString& name) const;
};

const char* BandTypeName(BandType type);
const char* ObjectTypeName(ObjectType type);

} // namespace platform::report
