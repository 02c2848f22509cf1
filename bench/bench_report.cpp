// A member address list of N rows (five voice groups) laid out and written as
// a PDF file: layout alone, PDF alone, both with the file write, and both
// with the progress window up the whole time.

#include "ReportFixtures.h"
#include "kit/report/Format.h"
#include "kit/report/Layout.h"
#include "kit/report/Painter.h"
#include "kit/report/Progress.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kit::report;
using fixtures::addressList;

namespace {

// Builds the two datasets of the address list: the five voice groups in a fixed order, then count
// members that share them out in contiguous blocks.
Datasets rows(int count)
{
    static const char *const groups[] = {"Sopran", "Alt", "Tenor", "Bass", "Förderer"};
    Dataset stimme{QStringLiteral("frxDBDatasetStimme"), {}};
    for (const char *g : groups)
        stimme.rows.append(Row{{QStringLiteral("art_stimme"), QString::fromUtf8(g)}});
    Dataset mitglied{QStringLiteral("frxDBDatasetMitglied"), {}};
    mitglied.rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The group index i * 5 / count rises with i. For count 10, rows 0–1 are Sopran and rows
        // 8–9 Förderer, so the members arrive sorted by group. Every seventeenth member, the first
        // included, gets "E" as format_ehre.
        mitglied.rows.append(
            Row{{QStringLiteral("art_stimme"), QString::fromUtf8(groups[i * 5 / count])},
                {QStringLiteral("name"), QStringLiteral("Mustermann-%1").arg(i)},
                {QStringLiteral("vorname"), QStringLiteral("Hans-Jürgen")},
                {QStringLiteral("str_name"), QStringLiteral("Hauptstraße")},
                {QStringLiteral("haus_nr"), QString::number(i % 200 + 1)},
                {QStringLiteral("plz"), 64711},
                {QStringLiteral("ortname"), QStringLiteral("Erbach")},
                {QStringLiteral("nummer"), QStringLiteral("06062 %1").arg(100000 + i)},
                {QStringLiteral("format_ehre"), i % 17 == 0 ? QStringLiteral("E") : QString()}});
    }
    return {stimme, mitglied};
}

// The document information that every renderPdf call of this file receives.
const PdfInfo kInfo{QStringLiteral("Adressliste"), QStringLiteral("Devudoviri Programm"),
                    QStringLiteral("Tarnweld")};

// Report and rows are built before the loop, so only layout is timed. The fixed date keeps every
// iteration's output the same. DoNotOptimize keeps the result from being dropped.
void BM_Layout(benchmark::State &state)
{
    const Report report = addressList();
    const Datasets data = rows(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(layout(report, data, QDate(2024, 3, 5)));
    state.SetComplexityN(state.range(0));
}

void BM_RenderPdf(benchmark::State &state)
{
    // The layout runs once, outside the timing, so the loop measures PDF rendering alone; the page
    // count is reported afterwards.
    const Document doc = *layout(addressList(), rows(int(state.range(0))), QDate(2024, 3, 5));
    for (auto _ : state)
        benchmark::DoNotOptimize(renderPdf(doc, kInfo));
    state.counters["pages"] = double(doc.pages.size());
    state.SetComplexityN(state.range(0));
}

// A ProgressWindow is built in every iteration, with or without withWindow, so both variants pay
// for it. Only withWindow hands it to layout and renderPdf as the Progress.
void layoutAndWrite(benchmark::State &state, bool withWindow)
{
    const Report report = addressList();
    const Datasets data = rows(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adressliste.pdf"));
    // A delay of zero lets the window come up at once rather than after a wait.
    ProgressWindow::setShowAfterMs(0);
    qint64 bytes = 0;
    for (auto _ : state) {
        ProgressWindow window(report.name);
        Progress *progress = withWindow ? &window : nullptr;
        const std::optional<Document> doc = layout(report, data, QDate(2024, 3, 5), progress);
        const std::optional<QByteArray> pdf = renderPdf(*doc, kInfo, {}, progress);
        QFile file(path);
        // A failed open or a short write ends the run with an error. In that case bytes keeps the
        // size of the last complete write.
        if (!file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size()) {
            state.SkipWithError("cannot write the PDF");
            break;
        }
        bytes = pdf->size();
    }
    state.counters["bytes"] = double(bytes);
    state.SetComplexityN(state.range(0));
}

void BM_LayoutAndWritePdf(benchmark::State &state)
{
    layoutAndWrite(state, false);
}

void BM_LayoutAndWritePdfWithProgressWindow(benchmark::State &state)
{
    layoutAndWrite(state, true);
}

} // namespace

// Five sizes, each double the one before, so the oN complexity fit has points from 1,250 to 20,000
// rows.
void rowCounts(benchmark::internal::Benchmark *b)
{
    for (int n : {1250, 2500, 5000, 10000, 20000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_Layout)->Apply(rowCounts);
BENCHMARK(BM_RenderPdf)->Apply(rowCounts);
BENCHMARK(BM_LayoutAndWritePdf)->Apply(rowCounts);
// The progress-window variant runs only at 10,000 rows.
BENCHMARK(BM_LayoutAndWritePdfWithProgressWindow)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Without a platform set, Qt uses offscreen, so QApplication starts with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication must exist before the benchmarks build widgets. Initialize removes its own
    // flags; any argument left over ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
