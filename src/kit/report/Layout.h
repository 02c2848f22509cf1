#pragma once

#include "kit/core/Exception.h"
#include "kit/report/Dataset.h"
#include "kit/report/Model.h"

#include <QDate>
#include <QList>
#include <QPointF>

#include <optional>

namespace kit::report {

class Progress;

// A template that does not fit its data: a dataset or a field it names is missing.
class ReportError : public kit::Exception
{
public:
    using kit::Exception::Exception;
};

// Everything on a laid-out page is in millimetres from the paper's top-left corner.
struct PlacedText
{
    QRectF rect;
    QString text;
    Font font;
    bool wordWrap = false;
    bool clip = true;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
};

struct PlacedLine
{
    QPointF from;
    double length = 0;
    double width = 0;
    QColor color;
};

// Where a band landed: which row of which dataset, in which column.
struct PlacedBand
{
    QString name;
    QString dataset; // empty for bands without rows (titles, headers of pages)
    int row = -1;    // index into the dataset's rows; -1 without a row
    int column = 0;
    QRectF rect;
};

struct PlacedPage
{
    QString name;       // of the template page it comes from
    int sourcePage = 0; // index of that page in the template
    QSizeF paper;
    QMarginsF margins;
    bool duplex = false;
    QList<PlacedText> texts;
    QList<PlacedLine> lines;
    QList<PlacedBand> bands;
};

// A prepared report: laid out, ready for the painter.
struct Document
{
    QString name;
    QString printerName;
    QList<PlacedPage> pages;

    bool isEmpty() const { return pages.isEmpty(); }
};

// Lays the template out over the datasets; today is the date that date
// objects print. Throws ReportError for a dataset or field the template names
// and the data lacks (a dataset without rows is never short of a field).
// Returns nothing when progress stopped it. Paints nothing, but measures: a
// one-line text longer than its object is placed cut, ending in "…".
std::optional<Document> layout(const Report &report, const Datasets &data, const QDate &today,
                               Progress *progress = nullptr);

} // namespace kit::report
