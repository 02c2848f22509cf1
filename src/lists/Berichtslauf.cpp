/*
 * Closes the collected queries when a Schliesser goes out of scope, and sends a named report
 * either to PDF or to the printer, using the active window as parent.
 */
#include "lists/Berichtslauf.h"

#include "data/Main_dm.h"
#include "kit/db/Query.h"
#include "kit/report/Run.h"
#include "kit/ui/Dialogs.h"

#include <QApplication>
#include <QDate>
#include <QPrinterInfo>

namespace lists {

Schliesser::~Schliesser()
{
    // The destructor also runs when the scope is left by an exception, so the queries are closed
    // on that path too.
    for (kit::db::Query *query : m_queries)
        query->close();
}

void ausgeben(kit::report::Report report, const QString &name, const kit::report::Datasets &data,
              bool pdf)
{
    QWidget *parent = QApplication::activeWindow();
    // Asked before the layout, so a long list is not prepared for nothing.
    if (!pdf && QPrinterInfo::availablePrinterNames().isEmpty()) {
        kit::ui::Dialogs::showError(
            QStringLiteral("Es ist kein Drucker eingerichtet. Bitte richten Sie zuerst einen "
                           "Drucker ein; \"%1\" wurde nicht gedruckt.")
                .arg(name));
        return;
    }
    report.name = name;
    const kit::report::Document document =
        kit::report::prepare(report, data, QDate::currentDate(), parent);
    if (pdf)
        dm_main->pdf_main.exportDocument(document, parent);
    else
        kit::report::print(document, parent);
}

} // namespace lists
