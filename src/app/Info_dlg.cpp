/*
 * Builds the about box: emblem, fonts, help topic and a clickable link are set up once in the
 * constructor, while the program and database versions are read at the first activation of every
 * showing. showEvent clears the flag that event then checks and sets, so each new showing reads
 * once and later activations within it do not.
 */
#include "app/Info_dlg.h"

#include "app/F_splashscreen.h"
#include "data/Db_zugriff.h"
#include "kit/ui/Guarded.h"
#include "kit/ui/Help.h"
#include "ui_Info_dlg.h"

#include <QDesktopServices>
#include <QEvent>
#include <QUrl>

Tdlg_info::Tdlg_info(QWidget *owner) : QDialog(owner), ui(std::make_unique<Ui::dlg_info>())
{
    ui->setupUi(this);
    Panel1 = ui->Panel1;
    ProgramIcon = ui->ProgramIcon;
    ProductName = ui->ProductName;
    Version = ui->Version;
    lbl_client = ui->lbl_client;
    lbl_prog = ui->lbl_prog;
    lbl_db = ui->lbl_db;
    Copyright = ui->Copyright;
    Comments = ui->Comments;
    Label1 = ui->Label1;
    LinkLabel1 = ui->LinkLabel1;
    btn_ok = ui->btn_ok;

    // A title bar without system menu and close button: OK closes the box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont f;
    // Where the Windows font is missing its metric twin keeps the texts in
    // their places.
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    f.setPointSize(8);
    setFont(f);
    QFont bold = f;
    bold.setPixelSize(13);
    bold.setBold(true);
    ProductName->setFont(bold);
    ProgramIcon->setPixmap(program_emblem(64));
    kit::ui::setHelpContext(this, 116);

    // The address is escaped before it goes into the rich-text link, where it serves both as
    // target and as visible text.
    const QString address = web_address().toHtmlEscaped();
    LinkLabel1->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address));
    connect(LinkLabel1, &QLabel::linkActivated, this,
            kit::ui::guarded([this](const QString &link) { LinkLabel1LinkClick(link); }));
}

Tdlg_info::~Tdlg_info() = default;

QString Tdlg_info::web_address()
{
    return QStringLiteral("https://www.tarnweld.example/harvelon");
}

void Tdlg_info::FormActivate()
{
    // A fresh access object for this read only, dropped when the method returns.
    Tdb_zugriff db;
    lbl_prog->setText(QStringLiteral("Programm : ") + db.get_ver_prog());
    lbl_db->setText(QStringLiteral("Datenbank : ") + db.get_ver_db());
}

void Tdlg_info::LinkLabel1LinkClick(const QString &link)
{
    // The system's program for web addresses opens it; a failure is not reported.
    QDesktopServices::openUrl(QUrl(link));
}

bool Tdlg_info::event(QEvent *event)
{
    // The flag is set before the read, so a box raised while reading that reactivates the dialog
    // does not start a second read.
    if (event->type() == QEvent::WindowActivate && !m_read) {
        m_read = true;
        kit::ui::guarded([this] { FormActivate(); })();
    }
    return QDialog::event(event);
}

void Tdlg_info::showEvent(QShowEvent *event)
{
    m_read = false;
    QDialog::showEvent(event);
}
