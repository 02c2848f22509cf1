// The report runs as the office uses them, on generated member databases
// (bench/run fills hv_bench_N with scripts/db-bulk): the address list of all
// voice groups with the private numbers or with all numbers written as PDF, the labels of all voice
// groups printed into a PDF file, and the label template alone with exactly
// 2,400 labels. Each iteration reads the rows, lays them out, writes the
// file. Counters: "rows" the lines or labels, "pages" of the file.

#include "BenchSupport.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "kit/report/Layout.h"
#include "kit/report/Painter.h"
#include "kit/report/PdfExport.h"
#include "kit/ui/Dialogs.h"
#include "lists/KeyList.h"
#include "lists/Statements.h"
#include "lists/Vorlagen.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

Tdb_zugriff db;
QString current;
QString failure;
QTemporaryDir dir;

int count(const QString &sql)
{
    QSqlQuery q(dm_main->my_mtg.handle());
    q.exec(sql);
    return q.next() ? q.value(0).toInt() : 0;
}

const lists::KeyList kAlleStimmen{1, 2, 3, 4, 5};
const lists::KeyList kAlleNummern{1, 2, 3, 4};

void adressliste(benchmark::State &state, const lists::KeyList &nummern)
{
    const int n = int(state.range(0));
    if (!bench::login(db, "LESEN", current, n)) {
        state.SkipWithError(qPrintable(QStringLiteral("no database hv_bench_%1").arg(n)));
        return;
    }
    const QString path = dir.filePath(QStringLiteral("adressliste.pdf"));
    for (auto _ : state) {
        QFile::remove(path);
        db.print_adressliste(kAlleStimmen, nummern, true, true);
    }
    // The lines the run printed: the rows of its own statement.
    state.counters["rows"] = count(
        QStringLiteral("select count(*) from (") +
        lists::sql_adressliste_mitglieder(kAlleStimmen, nummern, true).join(QLatin1Char('\n')) +
        QStringLiteral(") x"));
    state.counters["bytes"] = double(QFileInfo(path).size());
    if (!failure.isEmpty() || !QFileInfo::exists(path))
        state.SkipWithError(failure.isEmpty() ? "no file written" : qPrintable(failure));
}

void etiketten(benchmark::State &state)
{
    const int n = int(state.range(0));
    if (!bench::login(db, "LESEN", current, n)) {
        state.SkipWithError(qPrintable(QStringLiteral("no database hv_bench_%1").arg(n)));
        return;
    }
    const QString path = dir.filePath(QStringLiteral("etiketten.pdf"));
    for (auto _ : state) {
        QFile::remove(path);
        db.print_etiketten(kAlleStimmen, true);
    }
    state.counters["rows"] = count(QStringLiteral("select count(*) from ordnung"));
    state.counters["bytes"] = double(QFileInfo(path).size());
    if (!failure.isEmpty() || !QFileInfo::exists(path))
        state.SkipWithError(failure.isEmpty() ? "no file written" : qPrintable(failure));
}

// The label template alone: 2,400 labels, 100 sheets.
void etikettenVorlage(benchmark::State &state)
{
    kit::report::Dataset labels{fdb_etiketten, {}};
    for (int i = 0; i < state.range(0); ++i) {
        labels.rows.append(kit::report::Row{
            {QStringLiteral("name"), QStringLiteral("Mustermann-%1").arg(i)},
            {QStringLiteral("vname"), QStringLiteral("Hans-Jürgen")},
            {QStringLiteral("strasse"), QStringLiteral("Hauptstraße %1").arg(i % 200 + 1)},
            {QStringLiteral("zusatz"), QStringLiteral("64711 Erbach")},
            {QStringLiteral("ort"), QVariant()}});
    }
    const kit::report::Report report = frp_etiketten();
    const QString path = dir.filePath(QStringLiteral("etiketten2400.pdf"));
    int sheets = 0;
    for (auto _ : state) {
        const std::optional<kit::report::Document> doc =
            kit::report::layout(report, {labels}, QDate::currentDate());
        const std::optional<QByteArray> pdf = kit::report::renderPdf(*doc, {});
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(*pdf);
        sheets = int(doc->pages.size());
    }
    state.counters["rows"] = double(state.range(0));
    state.counters["pages"] = sheets;
}

void registerSize(int n)
{
    // Private numbers only: about one line per member and voice group.
    benchmark::RegisterBenchmark("print_adressliste_pdf_privat", adressliste, lists::KeyList{1})
        ->Arg(n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(n >= 100000 ? 1 : 3);
    benchmark::RegisterBenchmark("print_adressliste_pdf_alle", adressliste, kAlleNummern)
        ->Arg(n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(n >= 100000 ? 1 : 3);
    benchmark::RegisterBenchmark("print_etiketten", etiketten)
        ->Arg(n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(n >= 100000 ? 1 : 3);
}

void setUp()
{
    dm_main->pdf_main.setOpener([](const QString &) {});
    // The PDF dialogs confirmed; the print dialog prints into a PDF file.
    kit::ui::Dialogs::setModalHandler([](QDialog &d) {
        if (auto *save = qobject_cast<QFileDialog *>(&d)) {
            save->selectFile(dir.filePath(QStringLiteral("adressliste.pdf")));
        } else if (auto *print = qobject_cast<QPrintDialog *>(&d)) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(dir.filePath(QStringLiteral("etiketten.pdf")));
        }
        return int(kit::ui::mrOk);
    });
    benchmark::RegisterBenchmark("frp_etiketten_pdf", etikettenVorlage)
        ->Arg(2400)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    return bench::main(argc, argv, failure, registerSize, {}, setUp);
}
