/*
 * Lays a report out on sheets of paper from its datasets without painting anything; the result is
 * a Document of placed texts, lines and band rectangles. For each page, the report title and page
 * header come first, then the data bands run row by row in columns, with master rows followed by
 * their linked detail rows, breaking to a new sheet when they no longer fit. The page's own texts,
 * lines and frames then flow down from the page's first sheet, and growing frames push what lies
 * below them. A progress callback may stop the run, which then yields no document, while a missing
 * dataset or field raises ReportError.
 */
#include "kit/report/Layout.h"

#include "kit/report/Format.h"
#include "kit/report/Painter.h"
#include "kit/report/Progress.h"
#include "kit/report/TextFit.h"
#include "kit/text/Ansi.h"

#include <QGuiApplication>
#include <QHash>

#include <algorithm>

namespace kit::report {

namespace {

// Tolerance for millimetre comparisons, so that a band ending exactly at the bottom is not pushed
// onward by rounding.
constexpr double kEps = 1e-6;

// Thrown only by tick() when the progress callback declines to go on; it unwinds the whole layout
// and is caught in layout().
struct Stopped
{
};

// A text object at its place on the paper. A one-line text longer than its
// object ends in "…" inside it instead of running into the next column or off
// the page; wrapped texts are cut by whole lines when painted.
PlacedText placed(const QRectF &rect, const QString &text, const Font &font, bool wordWrap,
                  bool clip, Qt::Alignment alignment)
{
    // Measuring needs the fonts of a GUI application; without one the
    // painter's clip is all there is.
    const bool fitted =
        clip && !wordWrap && !text.isEmpty() && qobject_cast<QGuiApplication *>(qApp);
    // The text is shortened to the object's width less kTextGapX; unfitted texts are kept whole.
    return {rect, fitted ? elidedToWidth(text, font, rect.width() - kTextGapX) : text,
            font, wordWrap,
            clip, alignment};
}

// Used for one run: run() moves the document out, and the engine keeps references to the report
// and the data, which must outlive it.
class Engine
{
public:
    Engine(const Report &report, const Datasets &data, const QDate &today, Progress *progress)
        : m_report(report), m_data(data), m_today(today), m_progress(progress)
    {
    }

    Document run()
    {
        m_doc.name = m_report.name;
        m_doc.printerName = m_report.printerName;
        // All rows are counted before any page is laid out, so the progress total is known from
        // the first tick.
        for (const Page &page : m_report.pages)
            countRows(page.data);
        for (int i = 0; i < m_report.pages.size(); ++i)
            layoutPage(i);
        return std::move(m_doc);
    }

private:
    const Dataset &dataset(const QString &name) const
    {
        const Dataset *set = m_data.find(name);
        if (!set)
            throw ReportError(QStringLiteral("Datensatz \"%1\" fehlt").arg(name));
        return *set;
    }

    // Recurses into detail bands; the total counts each detail dataset's rows once per band that
    // names it.
    void countRows(const std::vector<DataBand> &bands)
    {
        for (const DataBand &band : bands) {
            if (const Dataset *set = m_data.find(band.dataset))
                m_total += int(set->rows.size());
            countRows(band.details);
        }
    }

    void tick()
    {
        // Every master row counts as one step, including a row skipped for having no details.
        ++m_done;
        if (m_progress && !m_progress->advance(m_done, m_total))
            throw Stopped{};
    }

    // The row a text reads: its own dataset's current (or first) row when it
    // names one, else the row of the band it sits in. nullptr for a dataset
    // without rows, whose fields print empty.
    const Row *rowFor(const TextObject &text, const Row *bandRow, const QString &bandDataset,
                      QString &datasetName) const
    {
        if (text.dataset.isEmpty()) {
            // A text without its own dataset reads the band's row, which is nullptr and an empty
            // name for page-level objects.
            datasetName = bandDataset;
            return bandRow;
        }
        datasetName = text.dataset;
        // While a band over that dataset is running, m_current holds its row, so a text in any
        // band that names the dataset reads the row being printed.
        if (const Row *current = m_current.value(text.dataset.toCaseFolded()))
            return current;
        const Dataset &set = dataset(text.dataset);
        return set.rows.isEmpty() ? nullptr : &set.rows.first();
    }

    QString evaluate(const TextObject &text, const Row *bandRow, const QString &bandDataset) const
    {
        QString datasetName;
        const Row *row = nullptr;
        // The row is resolved only for content with fields, so a text of literals and the date
        // needs no dataset.
        if (text.content.hasFields()) {
            row = rowFor(text, bandRow, bandDataset, datasetName);
            // A field with no dataset to read from, such as one in a page-level text that names no
            // dataset, is an error.
            if (datasetName.isEmpty()) {
                throw ReportError(
                    QStringLiteral("Feld \"%1\" ohne Datensatz").arg(firstField(text.content)));
            }
        }
        QString out;
        for (const ContentPart &part : text.content.parts) {
            switch (part.kind) {
            case ContentPart::Literal:
                out += part.text;
                break;
            case ContentPart::Today:
                out +=
                    formatDate(m_today, part.dateFormat.isEmpty() ? kShortDate : part.dateFormat);
                break;
            case ContentPart::Field:
                // Without a row (an empty dataset) the field prints nothing and is not checked.
                if (row) {
                    // Row::find matches exactly, so part.key must already be in the form Row::key
                    // gives.
                    const QVariant *value = row->find(part.key);
                    if (!value) {
                        throw ReportError(QStringLiteral("Feld \"%1\" fehlt im Datensatz \"%2\"")
                                              .arg(part.text, datasetName));
                    }
                    // A TAB or line end in a stored value would break the
                    // value out of its line onto the next row: it prints as a
                    // blank. A wrapped text is a value of several lines.
                    out += kit::text::blankControls(formatValue(*value, part.dateFormat),
                                                    text.wordWrap);
                }
                break;
            }
        }
        return out;
    }

    // Used only to name the field in the error for a missing dataset.
    static QString firstField(const Content &content)
    {
        for (const ContentPart &part : content.parts) {
            if (part.kind == ContentPart::Field)
                return part.text;
        }
        return {};
    }

    // The reference points into m_doc.pages, so it must not be held across addSheet(), which
    // appends to that list.
    PlacedPage &sheet(int index) { return m_doc.pages[index]; }

    // Each new sheet copies the page's paper, margins and duplex setting and records which report
    // page it came from.
    int addSheet()
    {
        PlacedPage p;
        p.name = m_page->name;
        p.sourcePage = m_pageIndex;
        p.paper = m_page->paper;
        p.margins = m_page->margins;
        p.duplex = m_page->duplex;
        m_doc.pages.append(std::move(p));
        return int(m_doc.pages.size()) - 1;
    }

    // Draws a band's contents with its top-left corner at (x, y), paper mm.
    void emitBand(int sheetIndex, const Band &band, double x, double y, double width,
                  const Row *row, const QString &datasetName, int rowIndex, int column)
    {
        PlacedPage &p = sheet(sheetIndex);
        for (const TextObject &t : band.texts) {
            p.texts.append(placed(t.rect.translated(x, y), evaluate(t, row, datasetName), t.font,
                                  t.wordWrap, t.clip, t.alignment));
        }
        for (const LineObject &l : band.lines)
            p.lines.append({QPointF(x + l.left, y + l.top), l.length, l.width, l.color});
        // Every placement records the band's rectangle; header, footer and page bands carry row
        // index -1.
        p.bands.append(
            {band.name, datasetName, rowIndex, column, QRectF(x, y, width, band.height)});
    }

    // --- bands -------------------------------------------------------------

    void placeFullWidth(const Band &band)
    {
        // Spans the printable width at the current height and does not check the bottom, since it
        // is only used at the top of a sheet.
        emitBand(m_sheet, band, m_page->margins.left(), m_page->margins.top() + m_y,
                 m_page->printableSize().width(), nullptr, {}, -1, 0);
        m_y += band.height;
    }

    void newSheet()
    {
        // The page header repeats on every new sheet; the report title appears only on the first
        // sheet of the page.
        m_sheet = addSheet();
        m_y = 0;
        if (m_page->pageHeader)
            placeFullWidth(*m_page->pageHeader);
        m_columnTop = m_y;
        m_column = 0;
    }

    // Fills each column top to bottom, then the next column, then a new sheet. With m_bottom 250,
    // m_y 240 and a band 15 high, 255 > 250, so the band starts the next column at m_columnTop.
    void placeInColumn(const Band &band, const Row *row, const QString &datasetName, int rowIndex)
    {
        // A band taller than a whole column is printed anyway rather than
        // pushed on for ever.
        if (m_y + band.height > m_bottom + kEps && m_y > m_columnTop + kEps) {
            if (m_column + 1 < m_columns.size()) {
                ++m_column;
                m_y = m_columnTop;
            } else {
                newSheet();
            }
        }
        // Columns are x offsets from the left margin.
        emitBand(m_sheet, band, m_page->margins.left() + m_columns[m_column],
                 m_page->margins.top() + m_y, m_columnWidth, row, datasetName, rowIndex, m_column);
        m_y += band.height;
    }

    // Detail rows of a master row, in the detail dataset's order.
    QList<int> detailRows(const DataBand &detail, const Dataset &detailSet, const Row &masterRow,
                          const QString &masterName)
    {
        // The index of a detail band is built once, on its first master row, and reused for every
        // later one.
        auto it = m_links.find(&detail);
        if (it == m_links.end()) {
            QHash<QString, QList<int>> index;
            const QString key = Row::key(detail.detailField);
            for (int i = 0; i < detailSet.rows.size(); ++i) {
                const QVariant *value = detailSet.rows[i].find(key);
                if (!value) {
                    throw ReportError(QStringLiteral("Feld \"%1\" fehlt im Datensatz \"%2\"")
                                          .arg(detail.detailField, detailSet.name));
                }
                // Row numbers are appended in dataset order, so the details of a master row print
                // in that order.
                index[formatValue(*value)].append(i);
            }
            it = m_links.insert(&detail, index);
        }
        const QVariant *master = masterRow.find(Row::key(detail.masterField));
        if (!master) {
            throw ReportError(QStringLiteral("Feld \"%1\" fehlt im Datensatz \"%2\"")
                                  .arg(detail.masterField, masterName));
        }
        const auto rows = it->constFind(formatValue(*master));
        // A master key with no detail rows gives an empty list rather than an error.
        return rows == it->cend() ? QList<int>() : *rows;
    }

    // With `only` null every row of the dataset prints; otherwise only the given row numbers
    // print, in the order listed.
    void runData(const DataBand &band, const QList<int> *only)
    {
        const Dataset &set = dataset(band.dataset);
        const QString key = band.dataset.toCaseFolded();
        // All detail datasets are resolved before any row is placed, so a missing one fails before
        // output begins.
        std::vector<const Dataset *> detailSets;
        for (const DataBand &detail : band.details)
            detailSets.push_back(&dataset(detail.dataset));

        const Row *last = nullptr;
        const int count = only ? int(only->size()) : int(set.rows.size());
        for (int n = 0; n < count; ++n) {
            const int index = only ? only->at(n) : n;
            const Row &row = set.rows[index];
            m_current.insert(key, &row);

            // Detail rows are found before the master band is placed, so that a master row without
            // details can be left out entirely.
            std::vector<QList<int>> rowsOfDetail;
            bool anyDetail = false;
            for (size_t d = 0; d < band.details.size(); ++d) {
                rowsOfDetail.push_back(detailRows(band.details[d], *detailSets[d], row, set.name));
                anyDetail = anyDetail || !rowsOfDetail.back().isEmpty();
            }
            // A master row is skipped only when all of its detail bands are empty and the band
            // does not ask to print it anyway.
            if (!band.details.empty() && !anyDetail && !band.printIfDetailEmpty) {
                tick();
                continue;
            }
            // The header precedes the first row that actually prints, so a band whose rows are all
            // skipped gets neither a header nor a footer.
            if (!last && band.header)
                placeInColumn(*band.header, &row, set.name, -1);
            last = &row;
            placeInColumn(band.band, &row, set.name, index);
            tick();
            for (size_t d = 0; d < band.details.size(); ++d) {
                runData(band.details[d], &rowsOfDetail[d]);
                // A nested run removes its own dataset's key when it ends, so this row is made
                // current again for the next detail, even when that detail shares this dataset's
                // name.
                m_current.insert(key, &row);
            }
        }
        // The footer reads the values of the last printed row.
        if (last && band.footer)
            placeInColumn(*band.footer, last, set.name, -1);
        // After the band, texts naming this dataset fall back to its first row.
        m_current.remove(key);
    }

    // --- objects on the page ---------------------------------------------

    struct FlowItem
    {
        double top = 0; // on the page as if it were endless, mm
        double height = 0;
        const TextObject *text = nullptr;
        const LineObject *line = nullptr;
        int frame = -1;
        // -1 for texts and lines.
        int row = -1; // in a frame: the row, or -2 for the mark of rows left out
    };

    // Runs after the data bands and lays the page's free objects onto the sheets, starting from
    // the page's first sheet.
    void placeObjects()
    {
        const Page &page = *m_page;
        struct Growth
        {
            double bottom;
            double extra;
        };
        QList<Growth> growths;
        QList<const Dataset *> frameSets;
        QList<int> shownRows; // per frame; the rest is marked, never drawn below
        for (const Frame &frame : page.frames) {
            const Dataset &set = dataset(frame.dataset);
            frameSets.append(&set);
            const int rows = int(set.rows.size());
            // Without a more-rows text, a frame shows every row and grows by its overflow: 8 rows
            // of 5 mm in a 30 mm frame need 40 mm, so it grows by 10.
            if (frame.moreRows.isEmpty() || frame.band.height <= kEps) {
                const double needed = rows * frame.band.height;
                growths.append({frame.rect.bottom(), qMax(0.0, needed - frame.rect.height())});
                shownRows.append(rows);
                continue;
            }
            // Otherwise it keeps its height. A 30 mm frame with 5 mm rows has 6 places, so with 10
            // rows it shows 5 and leaves the sixth place for the mark, which reports 5 rows left
            // out.
            const int places = int((frame.rect.height() + kEps) / frame.band.height);
            shownRows.append(rows <= places ? rows : qMax(0, places - 1));
        }
        // Everything that starts below a frame moves down by what the frame grew.
        auto shifted = [&](double top) {
            double extra = 0;
            for (const Growth &g : growths) {
                if (g.bottom <= top + kEps)
                    extra += g.extra;
            }
            return top + extra;
        };

        QList<FlowItem> items;
        for (const TextObject &t : page.texts)
            items.append({shifted(t.rect.top()), t.rect.height(), &t, nullptr, -1, -1});
        for (const LineObject &l : page.lines)
            items.append({shifted(l.top), 0, nullptr, &l, -1, -1});
        for (int f = 0; f < page.frames.size(); ++f) {
            const Frame &frame = page.frames[f];
            const double top = shifted(frame.rect.top());
            for (int r = 0; r < shownRows[f]; ++r) {
                items.append(
                    {top + r * frame.band.height, frame.band.height, nullptr, nullptr, f, r});
            }
            // The mark of the rows left out takes the place after the last row shown.
            if (shownRows[f] < frameSets[f]->rows.size() &&
                (shownRows[f] + 1) * frame.band.height <= frame.rect.height() + kEps) {
                items.append({top + shownRows[f] * frame.band.height, frame.band.height, nullptr,
                              nullptr, f, -2});
            }
        }
        // A stable sort keeps items at the same top in the order texts, lines, frames.
        std::stable_sort(items.begin(), items.end(),
                         [](const FlowItem &a, const FlowItem &b) { return a.top < b.top; });

        // delta moves items onto later sheets; onSheet counts the items already placed on the
        // current sheet.
        int sheetIndex = m_firstSheet;
        double delta = 0;
        int onSheet = 0;
        const double left = page.margins.left();
        const double top = page.margins.top();
        for (int i = 0; i < items.size(); ++i) {
            const FlowItem &item = items[i];
            double y = item.top + delta;
            // An item that crosses the bottom moves to the next sheet unless it is the first item
            // there or already at the top, so an item taller than a page still prints.
            if (y + item.height > m_bottom + kEps && onSheet > 0 && y > kEps) {
                ++sheetIndex;
                // Sheets already made by the data bands are reused before new ones are added.
                if (sheetIndex >= m_doc.pages.size())
                    addSheet();
                // Puts this item at the top of the new sheet, and later items keep their distance
                // from it.
                delta = -item.top;
                y = 0;
                onSheet = 0;
            }
            ++onSheet;
            if (item.text) {
                sheet(sheetIndex)
                    .texts.append(
                        placed(item.text->rect.translated(left, top + y - item.text->rect.top()),
                               evaluate(*item.text, nullptr, {}), item.text->font,
                               item.text->wordWrap, item.text->clip, item.text->alignment));
            } else if (item.line) {
                sheet(sheetIndex)
                    .lines.append({QPointF(left + item.line->left, top + y), item.line->length,
                                   item.line->width, item.line->color});
            } else if (item.row == -2) {
                const Frame &frame = page.frames[item.frame];
                const int leftOut = int(frameSets[item.frame]->rows.size()) - shownRows[item.frame];
                const QRectF rect(left + frame.rect.left(), top + y, frame.rect.width(),
                                  frame.band.height);
                sheet(sheetIndex)
                    .texts.append(placed(rect, frame.moreRows.arg(leftOut), frame.moreFont, false,
                                         true, Qt::AlignLeft | Qt::AlignTop));
                sheet(sheetIndex)
                    .bands.append({frame.band.name + QStringLiteral("+"),
                                   frameSets[item.frame]->name, -1, 0, rect});
            } else {
                const Frame &frame = page.frames[item.frame];
                const Dataset &set = *frameSets[item.frame];
                const Row &row = set.rows[item.row];
                // Made current only while the band is emitted, so texts that name the frame's
                // dataset read this row.
                m_current.insert(set.name.toCaseFolded(), &row);
                emitBand(sheetIndex, frame.band, left + frame.rect.left(), top + y,
                         frame.rect.width(), &row, set.name, item.row, 0);
                m_current.remove(set.name.toCaseFolded());
            }
        }
    }

    void layoutPage(int index)
    {
        m_pageIndex = index;
        m_page = &m_report.pages[index];
        // A page without columns has one column at the left margin, which by default is the full
        // printable width.
        m_columns = m_page->columns.isEmpty() ? QList<double>{0.0} : m_page->columns;
        m_columnWidth =
            m_page->columnWidth > 0 ? m_page->columnWidth : m_page->printableSize().width();
        // The bottom and all y values are measured from the top margin.
        m_bottom = m_page->printableSize().height();

        // Each report page starts on a sheet of its own.
        m_firstSheet = m_sheet = addSheet();
        m_y = 0;
        if (m_page->reportTitle)
            placeFullWidth(*m_page->reportTitle);
        if (m_page->pageHeader)
            placeFullWidth(*m_page->pageHeader);
        m_columnTop = m_y;
        m_column = 0;
        for (const DataBand &band : m_page->data)
            runData(band, nullptr);
        // Runs last so that page objects can flow onto the sheets the data bands created.
        placeObjects();
    }

    const Report &m_report;
    const Datasets &m_data;
    QDate m_today;
    Progress *m_progress;
    Document m_doc;
    int m_done = 0;
    int m_total = 0;

    // Maps a case-folded dataset name to the row currently being printed from it.
    QHash<QString, const Row *> m_current;
    // Keyed by the detail band's address, which stays valid because the report outlives the
    // engine.
    QHash<const DataBand *, QHash<QString, QList<int>>> m_links;

    const Page *m_page = nullptr;
    int m_pageIndex = 0;
    QList<double> m_columns;
    double m_columnWidth = 0;
    double m_bottom = 0;
    int m_firstSheet = 0;
    int m_sheet = 0;
    int m_column = 0;
    double m_y = 0;
    double m_columnTop = 0;
};

} // namespace

// Returns nullopt only when progress stops the run; ReportError passes through to the caller.
std::optional<Document> layout(const Report &report, const Datasets &data, const QDate &today,
                               Progress *progress)
{
    try {
        return Engine(report, data, today, progress).run();
    } catch (const Stopped &) {
        return std::nullopt;
    }
}

} // namespace kit::report
