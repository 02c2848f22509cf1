#include "app/F_main.h"
#include "data/Main_dm.h"
#include "data/Sec_dm.h"

#include <QApplication>

// Shows the main window without a login until the program entry is written.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Harvelon"));
    TMain_Form window;
    Tdm_sec sec;
    dm_sec = &sec;
    Tdm_main data;
    dm_main = &data;
    window.show();
    return app.exec();
}
