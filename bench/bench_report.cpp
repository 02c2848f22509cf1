// A member address list of N rows (five voice groups) laid out and written as
// a PDF file: layout alone, PDF alone, both with the file write, and both
// with the progress window up the whole time.

#include "kit/report/Format.h"
#include "kit/report/Layout.h"
#include "kit/report/Painter.h"
#include "kit/report/Progress.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kit::report;

namespace {

Report addressList()
{
    Report r;
    r.name = QStringLiteral("Adressliste");
    Page page(QStringLiteral("MitgliederListe"));
    Band title(QStringLiteral("Titel"), 9);
    title.addText(1, 1, 40, Content::literal(QStringLiteral("Adressliste")), {16, true}, 8);
    title.addText(124, 0, 66, Content::today(kLongDate));
    page.reportTitle = title;
    Band group(QStringLiteral("Stimme"), 7);
    group.addText(0, 1, 58, Content::field(QStringLiteral("art_stimme")), {10, true});
    group.addLine(0, 6, 190);
    Band member(QStringLiteral("Mitglied"), 6);
    member.addText(0, 1, 35, Content::field(QStringLiteral("NAME")));
    member.addText(35, 1, 30, Content::field(QStringLiteral("VORNAME")));
    member.addText(66, 1, 44,
                   Content::fields(QStringLiteral("STR_NAME"), QStringLiteral("HAUS_NR")));
    member.addText(110, 1, 39, Content::fields(QStringLiteral("PLZ"), QStringLiteral("ORTNAME")));
    member.addText(149, 1, 33, Content::field(QStringLiteral("NUMMER")));
    member.addText(183, 1, 7, Content::field(QStringLiteral("FORMAT_EHRE")));
    DataBand &groups = page.addData(QStringLiteral("frxDBDatasetStimme"), group);
    DataBand &members =
        groups.addDetail(QStringLiteral("frxDBDatasetMitglied"), member,
                         QStringLiteral("art_stimme"), QStringLiteral("art_stimme"));
    members.footer = Band(QStringLiteral("Luecke"), 4);
    r.pages.append(page);
    return r;
}

Datasets rows(int count)
{
    static const char *const groups[] = {"Sopran", "Alt", "Tenor", "Bass", "Förderer"};
    Dataset stimme{QStringLiteral("frxDBDatasetStimme"), {}};
    for (const char *g : groups)
        stimme.rows.append(Row{{QStringLiteral("art_stimme"), QString::fromUtf8(g)}});
    Dataset mitglied{QStringLiteral("frxDBDatasetMitglied"), {}};
    mitglied.rows.reserve(count);
    for (int i = 0; i < count; ++i) {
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

const PdfInfo kInfo{QStringLiteral("Adressliste"), QStringLiteral("Devudoviri Programm"),
                    QStringLiteral("Tarnweld")};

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
    const Document doc = *layout(addressList(), rows(int(state.range(0))), QDate(2024, 3, 5));
    for (auto _ : state)
        benchmark::DoNotOptimize(renderPdf(doc, kInfo));
    state.counters["pages"] = double(doc.pages.size());
    state.SetComplexityN(state.range(0));
}

void layoutAndWrite(benchmark::State &state, bool withWindow)
{
    const Report report = addressList();
    const Datasets data = rows(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adressliste.pdf"));
    ProgressWindow::setShowAfterMs(0);
    qint64 bytes = 0;
    for (auto _ : state) {
        ProgressWindow window(report.name);
        Progress *progress = withWindow ? &window : nullptr;
        const std::optional<Document> doc = layout(report, data, QDate(2024, 3, 5), progress);
        const std::optional<QByteArray> pdf = renderPdf(*doc, kInfo, {}, progress);
        QFile file(path);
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

void rowCounts(benchmark::internal::Benchmark *b)
{
    for (int n : {1250, 2500, 5000, 10000, 20000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_Layout)->Apply(rowCounts);
BENCHMARK(BM_RenderPdf)->Apply(rowCounts);
BENCHMARK(BM_LayoutAndWritePdf)->Apply(rowCounts);
BENCHMARK(BM_LayoutAndWritePdfWithProgressWindow)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
