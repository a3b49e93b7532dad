/*
 * Converts a ReportDefinition to and from its XML file form, plain or compressed. ReadDefinition
 * looks at the first bytes, unpacks if need be and hands the XML to Reader, which walks it element
 * by element and throws FormatError at the first element or attribute it does not know.
 * WriteDefinition runs Writer, which leaves out values equal to their defaults, and compresses
 * when the definition says so. Reader fills in those same defaults, so the two classes have to
 * change together. LoadDefinition and SaveDefinition add the file access.
 */
#include "platform/report/PrmFormat.h"

#include "platform/core/Errors.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace platform::report {

namespace {

// Prefixes that tell the file forms apart; content that begins with neither is read as plain XML.
constexpr char kZipMagic[] = "TPRMZ1";
constexpr char kCryptMagic[] = "TPRME";

// ReadBand finds a type by comparing names over this list, so a new BandType needs an entry here
// as well as in BandTypeName; without it Writer could write a band that Reader refuses. ReadObject
// uses the next list in the same way.
const BandType kBandTypes[] = {BandType::ReportTitle, BandType::ReportSummary, BandType::PageHeader,
                               BandType::PageFooter, BandType::ColumnHeader, BandType::ColumnFooter,
                               BandType::MasterData, BandType::DetailData, BandType::GroupHeader,
                               BandType::GroupFooter, BandType::Child};
const ObjectType kObjectTypes[] = {ObjectType::Text, ObjectType::Picture, ObjectType::Line,
                                   ObjectType::Rect, ObjectType::CheckBox, ObjectType::RichText,
                                   ObjectType::BarCode, ObjectType::Chart, ObjectType::CrossTab};

// Opaque colours come out as #rrggbb, others with the alpha first: half-transparent red is
// #80ff0000. Reader::Color accepts both.
QString ColorText(const QColor& c)
{
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// Single-use parser: Read consumes the stream. ReadPage, ReadCategory, ReadBand and ReadObject are
// entered with the stream on their element's start tag and leave it on the end tag, which
// NextChild in the caller counts on. Attributes come from m_attrs, so they must be read before a
// child element is entered and replaces them.
class Reader {
public:
    Reader(const QByteArray& xml, const QString& fileName) : m_xml(xml), m_file(fileName) {}

    ReportDefinition Read()
    {
        ReportDefinition d;
        if (!NextElement())
            Fail(QStringLiteral("文件为空或不完整"));
        if (m_xml.name() != u"report")
            Fail(QStringLiteral("根元素须为 report，而不是 %1").arg(m_xml.name().toString()));
        bool versionOk = false;
        const int version = m_xml.attributes().value(QLatin1String("version")).toInt(&versionOk);
        if (!versionOk)
            Fail(QStringLiteral("缺少版本号"));
        if (version != kPrmVersion)
            Fail(QStringLiteral("不支持的版本 %1").arg(m_xml.attributes().value(QLatin1String("version")).toString()));
        // Tested before Attributes, which would otherwise report encrypted as an unknown
        // attribute.
        if (m_xml.attributes().hasAttribute(QLatin1String("encrypted")))
            Fail(QStringLiteral("报表文件已加密，本系统不读取加密的报表文件"));
        Attributes({u"version", u"name"});
        d.name = Text("name");
        // Children may come in any order; data sets, categories and bands keep the order of the
        // file. A second page element starts from the values of the first and changes the
        // attributes it names.
        while (NextChild()) {
            const auto name = m_xml.name();
            if (name == u"page")
                ReadPage(d.page);
            else if (name == u"dataset") {
                Attributes({u"name"});
                d.dataSets << Text("name");
                EndEmpty();
            } else if (name == u"category")
                d.categories << ReadCategory();
            else if (name == u"band")
                d.bands << ReadBand();
            else
                UnknownElement();
        }
        // Reading on to the end of the document brings out errors after the root. The loop also
        // ends on Invalid, so CheckError must follow.
        while (!m_xml.atEnd() && m_xml.readNext() != QXmlStreamReader::Invalid) {
            if (m_xml.isStartElement())
                Fail(QStringLiteral("根元素之后还有元素"));
        }
        CheckError();
        return d;
    }

private:
    QXmlStreamReader m_xml;
    QString m_file;
    QXmlStreamAttributes m_attrs;

    // Throws with the parser's current position, so a check should run before the stream moves on
    // from the element at fault. Being noreturn, it lets Bool end without a return.
    [[noreturn]] void Fail(const QString& what)
    {
        throw FormatError(QStringLiteral("报表定义文件“%1”第 %2 行第 %3 列：%4")
                              .arg(m_file)
                              .arg(m_xml.lineNumber())
                              .arg(m_xml.columnNumber())
                              .arg(what));
    }
    void CheckError()
    {
        if (m_xml.hasError()) {
            if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                Fail(QStringLiteral("文件不完整（被截断）"));
            Fail(QStringLiteral("XML 格式有误：%1").arg(m_xml.errorString()));
        }
    }
    // Skips to the next start tag at whatever depth; Read uses it once, to pass the prolog and
    // reach the root. False means the document ended without a parser error.
    bool NextElement()
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement()) {
                m_attrs = m_xml.attributes();
                return true;
            }
        }
        CheckError();
        return false;
    }
    // The next child element of the current one; false at its end.
    bool NextChild()
    {
        // The child found earlier must have been read to its end tag, or that tag would be taken
        // for the end of the parent. Comments and white space are passed over; other text is
        // refused.
        for (;;) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                m_attrs = m_xml.attributes();
                return true;
            }
            if (token == QXmlStreamReader::EndElement)
                return false;
            if (token == QXmlStreamReader::Characters && !m_xml.isWhitespace())
                Fail(QStringLiteral("此处不应有文本"));
            // A broken stream yields no more tokens, so the loop has to be left here. CheckError
            // goes first because it knows the more exact cause.
            if (token == QXmlStreamReader::Invalid || m_xml.atEnd()) {
                CheckError();
                Fail(QStringLiteral("文件不完整（被截断）"));
            }
        }
    }
    // Moves to the end tag of an element that may have no children. Without this call for a
    // dataset, the loop in Read would stop at the dataset's end tag.
    void EndEmpty()
    {
        if (NextChild())
            UnknownElement();
    }
    [[noreturn]] void UnknownElement() { Fail(QStringLiteral("未知的元素 %1").arg(m_xml.name().toString())); }
    // Refuses attributes not in known, comparing case as well, so a misspelt name is an error and
    // does not quietly leave a default in force. Missing attributes are not reported here.
    void Attributes(std::initializer_list<QStringView> known)
    {
        for (const QXmlStreamAttribute& a : m_attrs) {
            bool ok = false;
            for (QStringView k : known)
                ok = ok || a.name() == k;
            if (!ok)
                Fail(QStringLiteral("元素 %1 的未知属性 %2").arg(m_xml.name().toString(), a.name().toString()));
        }
    }
    // The fallback stands in for a missing attribute, not for an empty one: font="" gives an empty
    // name. That lets Opt store an empty text whose default is not empty.
    QString Text(const char* name, const QString& fallback = QString())
    {
        return m_attrs.hasAttribute(QLatin1String(name)) ? m_attrs.value(QLatin1String(name)).toString() : fallback;
    }
    // A missing attribute gives the fallback, while an empty or fractional value such as "12.5"
    // fails. The limit of 100000 either way also keeps sums such as left + right far from
    // overflow.
    int Int(const char* name, int fallback)
    {
        if (!m_attrs.hasAttribute(QLatin1String(name)))
            return fallback;
        bool ok = false;
        const int v = m_attrs.value(QLatin1String(name)).toInt(&ok);
        if (!ok || v < -100000 || v > 100000)
            Fail(QStringLiteral("属性 %1 须为整数").arg(QLatin1String(name)));
        return v;
    }
    bool Bool(const char* name, bool fallback)
    {
        if (!m_attrs.hasAttribute(QLatin1String(name)))
            return fallback;
        const auto v = m_attrs.value(QLatin1String(name));
        if (v == u"1" || v == u"true")
            return true;
        if (v == u"0" || v == u"false")
            return false;
        Fail(QStringLiteral("属性 %1 须为 0 或 1").arg(QLatin1String(name)));
    }
    QColor Color(const char* name, const QColor& fallback)
    {
        if (!m_attrs.hasAttribute(QLatin1String(name)))
            return fallback;
        const QColor c = QColor::fromString(m_attrs.value(QLatin1String(name)));
        if (!c.isValid())
            Fail(QStringLiteral("属性 %1 不是颜色").arg(QLatin1String(name)));
        return c;
    }
    // readElementText runs up to the end tag, so ReadObject needs no EndEmpty afterwards; a child
    // element inside is an error.
    QString Content()
    {
        const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError()) {
            if (m_xml.error() == QXmlStreamReader::UnexpectedElementError)
                Fail(QStringLiteral("此处不应有元素"));
            CheckError();
        }
        return text;
    }

    void ReadPage(PageSettings& p)
    {
        Attributes({u"width", u"height", u"landscape", u"left", u"top", u"right", u"bottom", u"font", u"fontSize",
                    u"paperSize"});
        // The current value serves as the fallback, so the defaults are those of PageSettings, the
        // same that Writer compares with.
        p.width = Int("width", p.width);
        p.height = Int("height", p.height);
        p.landscape = Bool("landscape", p.landscape);
        p.left = Int("left", p.left);
        p.top = Int("top", p.top);
        p.right = Int("right", p.right);
        p.bottom = Int("bottom", p.bottom);
        p.fontFamily = Text("font", p.fontFamily);
        p.fontSize = Int("fontSize", p.fontSize);
        p.paperSize = Int("paperSize", p.paperSize);
        // Tested once the values are in, since the margins depend on the size: width 2100 with
        // left 1000 and right 1100 leaves no room and fails.
        if (p.width < 100 || p.height < 100 || p.left < 0 || p.top < 0 || p.right < 0 || p.bottom < 0 ||
            p.left + p.right >= p.width || p.top + p.bottom >= p.height || p.fontSize <= 0)
            Fail(QStringLiteral("页面尺寸或边距有误"));
        EndEmpty();
    }
    VariableCategory ReadCategory()
    {
        Attributes({u"name"});
        VariableCategory c;
        c.name = Text("name");
        while (NextChild()) {
            if (m_xml.name() != u"variable")
                UnknownElement();
            Attributes({u"name", u"value"});
            c.variables << Variable{Text("name"), Text("value")};
            EndEmpty();
        }
        return c;
    }
    Band ReadBand()
    {
        Attributes({u"type", u"name", u"height", u"dataset", u"masterFields", u"condition", u"child", u"stretch",
                    u"keepTogether", u"startNewPage", u"printOnFirstPage"});
        Band b;
        const QString type = Text("type");
        bool known = false;
        // Names must match exactly. A missing type attribute gives an empty text, which matches no
        // entry and fails below.
        for (BandType t : kBandTypes)
            if (type == QLatin1String(BandTypeName(t))) {
                b.type = t;
                known = true;
            }
        if (!known)
            Fail(QStringLiteral("未知的数据带类型“%1”").arg(type));
        b.name = Text("name");
        b.height = Int("height", b.height);
        if (b.height < 0)
            Fail(QStringLiteral("数据带高度有误"));
        // Names of data sets and child bands are kept as text and not looked up, so a band may
        // name a child that comes later in the file.
        b.dataSet = Text("dataset");
        b.masterFields = Text("masterFields");
        b.condition = Text("condition");
        b.child = Text("child");
        b.stretch = Bool("stretch", false);
        b.keepTogether = Bool("keepTogether", false);
        b.startNewPage = Bool("startNewPage", false);
        b.printOnFirstPage = Bool("printOnFirstPage", true);
        while (NextChild())
            b.objects << ReadObject();
        return b;
    }
    // The element name selects the type, and one list of attributes serves the different types:
    // barcodeType on a line is accepted and kept.
    ReportObject ReadObject()
    {
        ReportObject o;
        bool known = false;
        for (ObjectType t : kObjectTypes)
            if (m_xml.name() == QLatin1String(ObjectTypeName(t))) {
                o.type = t;
                known = true;
            }
        if (!known)
            UnknownElement();
        Attributes({u"name", u"x", u"y", u"w", u"h", u"format", u"expand", u"stretch", u"font", u"fontSize", u"bold",
                    u"italic", u"underline", u"wrap", u"halign", u"valign", u"color", u"fill", u"frame", u"lineWidth",
                    u"barcodeType", u"dataset", u"kind", u"row", u"column", u"value"});
        // The fallbacks from here on must equal the defaults in Writer::WriteObject. If wrap fell
        // back to false here, wrapped objects, for which Writer omits the attribute, would come
        // back unwrapped.
        o.name = Text("name");
        o.x = Int("x", 0);
        o.y = Int("y", 0);
        o.w = Int("w", 0);
        o.h = Int("h", 0);
        o.displayFormat = Text("format");
        o.expandValues = Bool("expand", false);
        o.stretch = Bool("stretch", false);
        o.fontFamily = Text("font");
        o.fontSize = Int("fontSize", 0);
        o.bold = Bool("bold", false);
        o.italic = Bool("italic", false);
        o.underline = Bool("underline", false);
        o.wordWrap = Bool("wrap", true);
        o.hAlign = Int("halign", 0);
        o.vAlign = Int("valign", 0);
        if (o.hAlign < 0 || o.hAlign > 2 || o.vAlign < 0 || o.vAlign > 2)
            Fail(QStringLiteral("对齐方式须为 0、1 或 2"));
        o.color = Color("color", Qt::black);
        // An invalid QColor stands for no fill; Writer leaves the attribute out in that case.
        o.fill = Color("fill", QColor());
        o.frame = Int("frame", 0);
        if (o.frame < 0 || o.frame > 15)
            Fail(QStringLiteral("边框须为 0 至 15"));
        o.lineWidth = Int("lineWidth", 2);
        o.barcodeType = Text("barcodeType", o.barcodeType);
        o.dataSet = Text("dataset");
        o.chartKind = Text("kind", o.chartKind);
        o.rowExpr = Text("row");
        o.columnExpr = Text("column");
        o.valueExpr = Text("value");
        const QString content = Content();
        // For a picture the content is base64, and white space around it does not count; for other
        // types it is the text, white space included.
        if (o.type == ObjectType::Picture) {
            o.picture = QByteArray::fromBase64(content.trimmed().toLatin1());
        } else {
            o.text = content;
        }
        return o;
    }
};

// Attributes that Reader insists on, such as version and the band type, are written
// unconditionally; most others appear when they differ from the default. The added indentation
// falls between elements, where NextChild passes over white space.
class Writer {
public:
    explicit Writer(QByteArray* out) : m_xml(out) { m_xml.setAutoFormatting(true); m_xml.setAutoFormattingIndent(1); }

    void Write(const ReportDefinition& d)
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("report"));
        m_xml.writeAttribute(QStringLiteral("version"), QString::number(kPrmVersion));
        Opt(u"name", d.name);
        // Values are compared with a fresh PageSettings, so changing a default there alters the
        // meaning of earlier files that lack the attribute. The page element is written even when
        // it ends up with no attributes.
        const PageSettings def;
        const PageSettings& p = d.page;
        m_xml.writeStartElement(QStringLiteral("page"));
        Num(u"width", p.width, def.width);
        Num(u"height", p.height, def.height);
        Flag(u"landscape", p.landscape, def.landscape);
        Num(u"left", p.left, def.left);
        Num(u"top", p.top, def.top);
        Num(u"right", p.right, def.right);
        Num(u"bottom", p.bottom, def.bottom);
        Opt(u"font", p.fontFamily, def.fontFamily);
        Num(u"fontSize", p.fontSize, def.fontSize);
        Num(u"paperSize", p.paperSize, def.paperSize);
        m_xml.writeEndElement();
        for (const QString& ds : d.dataSets) {
            m_xml.writeStartElement(QStringLiteral("dataset"));
            m_xml.writeAttribute(QStringLiteral("name"), ds);
            m_xml.writeEndElement();
        }
        for (const VariableCategory& c : d.categories) {
            m_xml.writeStartElement(QStringLiteral("category"));
            m_xml.writeAttribute(QStringLiteral("name"), c.name);
            for (const Variable& v : c.variables) {
                m_xml.writeStartElement(QStringLiteral("variable"));
                m_xml.writeAttribute(QStringLiteral("name"), v.name);
                m_xml.writeAttribute(QStringLiteral("value"), v.value);
                m_xml.writeEndElement();
            }
            m_xml.writeEndElement();
        }
        for (const Band& b : d.bands)
            WriteBand(b);
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    QXmlStreamWriter m_xml;

    void Opt(QStringView name, const QString& value, const QString& def = QString())
    {
        if (value != def)
            m_xml.writeAttribute(name.toString(), value);
    }
    void Num(QStringView name, int value, int def)
    {
        if (value != def)
            m_xml.writeAttribute(name.toString(), QString::number(value));
    }
    void Flag(QStringView name, bool value, bool def)
    {
        if (value != def)
            m_xml.writeAttribute(name.toString(), value ? QStringLiteral("1") : QStringLiteral("0"));
    }
    void WriteBand(const Band& b)
    {
        const Band def;
        m_xml.writeStartElement(QStringLiteral("band"));
        m_xml.writeAttribute(QStringLiteral("type"), QLatin1String(BandTypeName(b.type)));
        Opt(u"name", b.name);
        Num(u"height", b.height, def.height);
        Opt(u"dataset", b.dataSet);
        Opt(u"masterFields", b.masterFields);
        Opt(u"condition", b.condition);
        Opt(u"child", b.child);
        Flag(u"stretch", b.stretch, false);
        Flag(u"keepTogether", b.keepTogether, false);
        Flag(u"startNewPage", b.startNewPage, false);
        Flag(u"printOnFirstPage", b.printOnFirstPage, true);
        for (const ReportObject& o : b.objects)
            WriteObject(o);
        m_xml.writeEndElement();
    }
    void WriteObject(const ReportObject& o)
    {
        // Supplies the defaults of barcodeType and chartKind, which Reader also takes from a new
        // ReportObject; the other defaults are spelled out below.
        const ReportObject def;
        m_xml.writeStartElement(QLatin1String(ObjectTypeName(o.type)));
        Opt(u"name", o.name);
        Num(u"x", o.x, 0);
        Num(u"y", o.y, 0);
        Num(u"w", o.w, 0);
        Num(u"h", o.h, 0);
        Opt(u"format", o.displayFormat);
        Flag(u"expand", o.expandValues, false);
        Flag(u"stretch", o.stretch, false);
        Opt(u"font", o.fontFamily);
        Num(u"fontSize", o.fontSize, 0);
        Flag(u"bold", o.bold, false);
        Flag(u"italic", o.italic, false);
        Flag(u"underline", o.underline, false);
        Flag(u"wrap", o.wordWrap, true);
        Num(u"halign", o.hAlign, 0);
        Num(u"valign", o.vAlign, 0);
        if (o.color != QColor(Qt::black))
            m_xml.writeAttribute(QStringLiteral("color"), ColorText(o.color));
        if (o.fill.isValid())
            m_xml.writeAttribute(QStringLiteral("fill"), ColorText(o.fill));
        Num(u"frame", o.frame, 0);
        Num(u"lineWidth", o.lineWidth, 2);
        Opt(u"barcodeType", o.barcodeType, def.barcodeType);
        Opt(u"dataset", o.dataSet);
        Opt(u"kind", o.chartKind, def.chartKind);
        Opt(u"row", o.rowExpr);
        Opt(u"column", o.columnExpr);
        Opt(u"value", o.valueExpr);
        // An object has one content: the image bytes for a picture, the text for other types. A
        // text set on a picture is not saved.
        if (o.type == ObjectType::Picture) {
            if (!o.picture.isEmpty())
                m_xml.writeCharacters(QString::fromLatin1(o.picture.toBase64()));
        } else if (!o.text.isEmpty()) {
            m_xml.writeCharacters(o.text);
        }
        m_xml.writeEndElement();
    }
};

} // namespace

// These names are the values of the type attribute in the file, so changing one makes Reader
// refuse existing files that use it.
const char* BandTypeName(BandType type)
{
    switch (type) {
    case BandType::ReportTitle: return "ReportTitle";
    case BandType::ReportSummary: return "ReportSummary";
    case BandType::PageHeader: return "PageHeader";
    case BandType::PageFooter: return "PageFooter";
    case BandType::ColumnHeader: return "ColumnHeader";
    case BandType::ColumnFooter: return "ColumnFooter";
    case BandType::MasterData: return "MasterData";
    case BandType::DetailData: return "DetailData";
    case BandType::GroupHeader: return "GroupHeader";
    case BandType::GroupFooter: return "GroupFooter";
    case BandType::Child: return "Child";
    }
    return "";
}

const char* ObjectTypeName(ObjectType type)
{
    switch (type) {
    case ObjectType::Text: return "text";
    case ObjectType::Picture: return "picture";
    case ObjectType::Line: return "line";
    case ObjectType::Rect: return "rect";
    case ObjectType::CheckBox: return "checkbox";
    case ObjectType::RichText: return "richtext";
    case ObjectType::BarCode: return "barcode";
    case ObjectType::Chart: return "chart";
    case ObjectType::CrossTab: return "crosstab";
    }
    return "";
}

// Ignores case and returns the first of several equal names. An empty name finds nothing, although
// bands may be unnamed. The pointer leads into bands, so it should not be kept while bands are
// added or removed.
Band* ReportDefinition::FindBand(const QString& bandName)
{
    for (Band& b : bands)
        if (!bandName.isEmpty() && b.name.compare(bandName, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

const Band* ReportDefinition::FindBand(const QString& bandName) const
{
    return const_cast<ReportDefinition*>(this)->FindBand(bandName);
}

ReportDefinition ReadDefinition(const QByteArray& bytes, const QString& fileName)
{
    if (bytes.startsWith(kCryptMagic))
        throw FormatError(QStringLiteral("报表定义文件“%1”第 1 行第 1 列：报表文件已加密，本系统不读取加密的报表文件").arg(fileName));
    if (bytes.startsWith(kZipMagic)) {
        // sizeof counts the terminating zero, hence the - 1: six bytes are cut off. The rest
        // starts with the unpacked length in four bytes, high byte first, as qCompress writes it:
        // 04 00 00 00 is exactly 64 MiB and passes, 04 00 00 01 does not.
        const QByteArray packed = bytes.mid(int(sizeof(kZipMagic)) - 1);
        // qUncompress trusts the stated length: refuse implausible ones before it allocates.
        if (packed.size() < 4 ||
            (quint32(uchar(packed[0])) << 24 | quint32(uchar(packed[1])) << 16 | quint32(uchar(packed[2])) << 8 |
             quint32(uchar(packed[3]))) > 64u * 1024 * 1024)
            throw FormatError(QStringLiteral("报表定义文件“%1”第 1 行第 1 列：压缩的内容有误").arg(fileName));
        const QByteArray xml = qUncompress(packed);
        // qUncompress answers damaged data with an empty array.
        if (xml.isEmpty())
            throw FormatError(QStringLiteral("报表定义文件“%1”第 1 行第 1 列：压缩的内容有误或不完整").arg(fileName));
        ReportDefinition d = Reader(xml, fileName).Read();
        // Remembered so that WriteDefinition saves the definition in the same form.
        d.compressed = true;
        return d;
    }
    return Reader(bytes, fileName).Read();
}

QByteArray WriteDefinition(const ReportDefinition& definition)
{
    QByteArray xml;
    Writer(&xml).Write(definition);
    if (!definition.compressed)
        return xml;
    // The magic goes in without its terminating zero, matching the six bytes that ReadDefinition
    // removes.
    return QByteArray(kZipMagic) + qCompress(xml, 9);
}

ReportDefinition LoadDefinition(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("无法打开报表定义文件“%1”：%2").arg(fileName, file.errorString()));
    return ReadDefinition(file.readAll(), fileName);
}

void SaveDefinition(const ReportDefinition& definition, const QString& fileName)
{
    // The XML is built once the file is open, and the old file stays in place until commit, so a
    // failure in between does not damage it.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(WriteDefinition(definition)) < 0 || !file.commit())
        throw IoError(QStringLiteral("无法写入报表定义文件“%1”").arg(fileName));
}

} // namespace platform::report
