#pragma once

// A report template: pages of A4 paper laid out in millimetres, with bands
// that repeat per data row and objects that lie directly on a page.
//
// Positions are millimetres. Objects on a page count from the top-left corner
// of the printable area (inside the margins) and may be negative to reach into
// a margin; objects in a band count from the band's top-left corner. Rects are
// (left, top, width, height).
//
// What a page produces, in this order:
//  - the report title band, once, at the top of the page's first sheet;
//  - the page header band at the top of every sheet (below the title);
//  - the data bands, in columns when the page has several; a band that does
//    not fit below the last one moves to the next column (top to bottom, left
//    to right) or to the next sheet. The header of a data band prints before
//    its first row, its footer after its last row (for a detail band: per
//    master row); neither prints without rows. A master whose detail bands
//    have no rows for it is left out unless printIfDetailEmpty is set;
//  - the objects on the page, once, on the page's first sheet, without moving
//    the bands. A frame prints its band once per row from its top; when it has
//    more rows than fit, it grows and the objects below it move down, onto a
//    further sheet where needed, so every row stays readable; a frame with a
//    moreRows text keeps its height instead and marks the rows left out.
// Every page produces at least one sheet, also without any rows.
//
// The add functions return a reference into their list, valid until the next
// add to the same list.

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace kit::report {

// Texts are Arial (Liberation Sans where Arial is missing).
struct Font
{
    double pointSize = 10;
    bool bold = false;
    QColor color = Qt::black;

    bool operator==(const Font &other) const = default;
};

// The grey of labels: red, green and blue at 128.
inline QColor grey()
{
    return QColor(128, 128, 128);
}

struct ContentPart
{
    enum Kind { Literal, Field, Today };
    Kind kind = Literal;
    QString text;       // the literal, or the field name
    QString key;        // the field name as looked up (Row::key)
    QString dateFormat; // for dates (Format.h); empty: the short date
};

// What a text object prints: literals, field values and today's date, one
// after the other. Values are always printed as plain text.
class Content
{
public:
    Content() = default;
    static Content literal(const QString &text);
    static Content field(const QString &name, const QString &dateFormat = {});
    // Two fields with exactly one blank between them, also when one is empty.
    static Content fields(const QString &first, const QString &second);
    static Content today(const QString &dateFormat);

    Content operator+(const Content &other) const;
    bool hasFields() const;

    QList<ContentPart> parts;
};

struct TextObject
{
    QRectF rect; // mm
    Content content;
    Font font;
    bool wordWrap = false; // break lines at blanks within the width and at line feeds
    // Cut what leaves the rect: a one-line text too long for it ends in "…"
    // inside it, a wrapped one shows the whole lines that fit.
    bool clip = true;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    // Objects on a page: the dataset whose first row the fields read. In a
    // band the fields read the band's row (or, when set, that dataset's
    // current row).
    QString dataset;
};

// A horizontal line; its thickness is centred on top.
struct LineObject
{
    double left = 0;
    double top = 0;
    double length = 0;
    double width = 0.26; // mm, one pixel of the designer's screen
    QColor color = Qt::black;
};

struct Band
{
    QString name; // names the band in the laid-out pages
    double height = 0;
    QList<TextObject> texts;
    QList<LineObject> lines;

    Band() = default;
    Band(QString name, double height) : name(std::move(name)), height(height) {}
    // A text of one line is 5 mm high.
    TextObject &addText(double left, double top, double width, const Content &content,
                        const Font &font = {}, double height = 5);
    LineObject &addLine(double left, double top, double length);
};

// A band printed once per row of a dataset, with its header, footer and details.
struct DataBand
{
    QString dataset;
    Band band;
    std::optional<Band> header;
    std::optional<Band> footer;
    // For a detail: the rows whose detailField equals the master row's masterField.
    QString masterField;
    QString detailField;
    bool printIfDetailEmpty = false;
    std::vector<DataBand> details;

    DataBand() = default;
    DataBand(QString dataset, Band band) : dataset(std::move(dataset)), band(std::move(band)) {}
    DataBand &addDetail(const QString &detailDataset, const Band &detailBand,
                        const QString &masterField, const QString &detailField);
};

// A sub-report lying on a page: its band prints once per row of the dataset,
// stacked from the frame's top.
struct Frame
{
    QRectF rect; // mm
    QString dataset;
    Band band;
    // Empty: a frame with more rows than fit grows (see above). Else the frame
    // keeps its height: it prints the rows that fit, and when rows are left
    // over the last place shows this text instead, "%1" standing for how many
    // rows are not shown.
    QString moreRows;
    Font moreFont{10, false, grey()};
};

struct Page
{
    QString name;
    QSizeF paper{210, 297}; // A4 portrait
    QMarginsF margins{10, 10, 10, 10};
    // Left edges of the columns from the left margin; empty: one column.
    QList<double> columns;
    double columnWidth = 0; // 0: the printable width
    bool duplex = false;    // asks the printer for both sides, turned on the short edge

    std::optional<Band> reportTitle;
    std::optional<Band> pageHeader;
    std::vector<DataBand> data; // printed one after the other

    QList<TextObject> texts;
    QList<LineObject> lines;
    QList<Frame> frames;

    Page() = default;
    explicit Page(QString name) : name(std::move(name)) {}
    QSizeF printableSize() const;

    DataBand &addData(const QString &dataset, const Band &band);
    TextObject &addText(double left, double top, double width, const Content &content,
                        const Font &font = {}, double height = 5);
    LineObject &addLine(double left, double top, double length);
    Frame &addFrame(const QRectF &rect, const QString &dataset, const Band &band);
};

struct Report
{
    QString name; // title of the print job, offered as the PDF title
    QList<Page> pages;
    // Preselected in the print dialog when a printer of that name exists.
    QString printerName;
};

} // namespace kit::report
