/*
 * Builds the login dialog and the two pictures used by it and by the about box. The constructor
 * copies the generated form's widgets into public members, styles them, draws the start picture
 * and then fills the database and server lists from the list files in the working folder. The two
 * list buttons open a plain-text editor on one of those files, save it back in its old encoding
 * and refill the matching list while keeping its typed text. Accepting is held back in done until
 * user name, password and database name are given; cancelling always closes.
 */
#include "app/F_splashscreen.h"

#include "app/F_dbname.h"
#include "app/ListFile.h"
#include "kit/core/Exception.h"
#include "kit/core/Sentences.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Guarded.h"
#include "kit/ui/Help.h"
#include "ui_F_splashscreen.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextDocument>

using kit::ui::Dialogs;

TSplashScreen *SplashScreen = nullptr;

namespace {

// Bare file names: FormCreate joins them to the current folder and edit_list opens them relative
// to it, so both reach the same file only while the working folder stays the same.
const QString kDbFile = QStringLiteral("mitglieder.dbs");
const QString kServerFile = QStringLiteral("mitglieder.ser");

// The memo's text with "\n" between lines, exactly as typed: no character is
// replaced the way the document's plain-text form replaces some.
QString memoText(const QPlainTextEdit *memo)
{
    QString text = memo->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// Any mix of line ends becomes one LF each, by passing through CR LF first: "a\rb\r\nc" gives
// "a\r\nb\r\nc" and then "a\nb\nc".
QString withLf(const QString &text)
{
    return list_file::toCrLf(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Replaces all items and makes the first one current, so the login opens with an entry chosen; an
// empty list leaves no current item.
void fillCombo(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
    if (!items.isEmpty())
        combo->setCurrentIndex(0);
}

// One note of the start picture: a head tilted by 20 degrees around its centre and a stem up its
// right side, both sized from the staff gap. A hollow head is drawn 2 pixels smaller on each axis,
// so the 4-pixel pen, half inside and half outside the outline, keeps its outer edge where a
// filled head ends.
void drawNote(QPainter &p, QPointF head, qreal staffGap, bool filled)
{
    p.save();
    p.translate(head);
    p.rotate(-20);
    const qreal rx = staffGap * 0.66;
    const qreal ry = staffGap * 0.46;
    if (filled) {
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0, 0), rx, ry);
    } else {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0), rx - 2, ry - 2);
    }
    // Restoring before the stem drops the rotation, so the stem stays upright; it stands 0.6 of a
    // gap right of the head's centre and rises 3.15 gaps.
    p.restore();
    p.drawLine(QPointF(head.x() + staffGap * 0.6, head.y() - staffGap * 0.15),
               QPointF(head.x() + staffGap * 0.6, head.y() - staffGap * 3.3));
}

} // namespace

// Everything is drawn antialiased in white on black, and only the final conversion thresholds it
// to one bit per pixel, so the soft edges become hard black or white.
QPixmap start_picture()
{
    // Drawn at the size of the original bitmap and scaled onto the form.
    QImage image(1767, 939, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4));

    QFont title(QStringLiteral("Liberation Serif"));
    title.setPixelSize(150);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(0, 10, 1767, 170), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Harvelon"));

    // A staff across the upper half, with a phrase of a choir part on it.
    const qreal left = 120, right = 1647, top = 270, gap = 30;
    // Five lines a gap apart, at 270, 300, 330, 360 and 390.
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(left, top + i * gap), QPointF(right, top + i * gap));
    // A bar line at each end of the staff and a second, close one just before the right end.
    p.drawLine(QPointF(left, top), QPointF(left, top + 4 * gap));
    p.drawLine(QPointF(right, top), QPointF(right, top + 4 * gap));
    p.drawLine(QPointF(right - 14, top), QPointF(right - 14, top + 4 * gap));
    QFont metre(QStringLiteral("Liberation Serif"));
    metre.setPixelSize(int(gap * 2.6));
    metre.setBold(true);
    p.setFont(metre);
    p.drawText(QRectF(left + 30, top - gap * 0.3, 80, gap * 2.3), Qt::AlignCenter,
               QStringLiteral("3"));
    p.drawText(QRectF(left + 30, top + gap * 1.9, 80, gap * 2.3), Qt::AlignCenter,
               QStringLiteral("4"));
    // A step counts half gaps down from the second staff line, y = top + s*gap/2 + gap, so step 0
    // sits at 300 and step 4 at 360.
    const qreal steps[] = {4, 3, 2, 1, 0, 1, 2, 4, 3, 2, 1, 0};
    qreal x = left + 200;
    int n = 0;
    for (qreal s : steps) {
        const qreal y = top + s * gap / 2 + gap;
        p.setPen(QPen(Qt::white, 4));
        // n counts the notes drawn before this one, so in each group of three the first two heads
        // are filled and the third is hollow.
        drawNote(p, QPointF(x, y), gap, n % 3 != 2);
        x += 104;
        // After the 3rd, 6th and 9th note a bar line goes 46 pixels left of the next note's place,
        // and the notes move 14 further; none follows the 12th, where the staff's end lines stand.
        // Example: the first note is at 320, the third at 528, x is then 632, the bar line at 586
        // and the fourth note at 646.
        if (++n % 3 == 0 && n < 12) {
            p.drawLine(QPointF(x - 46, top), QPointF(x - 46, top + 4 * gap));
            x += 14;
        }
    }

    QFont sub(QStringLiteral("Liberation Sans"));
    sub.setPixelSize(46);
    p.setFont(sub);
    p.drawText(QRectF(0, 420, 1767, 70), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Mitgliederverwaltung für Chorvereine"));

    sub.setPixelSize(34);
    p.setFont(sub);
    p.drawText(QRectF(1150, 840, 560, 60), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Tarnweld"));
    p.end();
    return QPixmap::fromImage(image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
}

// A filled rounded square with two beamed notes, all sized as fractions of size; for 64 the corner
// radius is about 11.5 and the pen about 4.6 wide, and the pen is never thinner than 1.5.
QPixmap program_emblem(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x3A, 0x5F));
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::white, qMax<qreal>(1.5, s / 14)));
    // Two beamed eighth notes.
    const QPointF a(s * 0.32, s * 0.72), b(s * 0.68, s * 0.64);
    p.drawEllipse(a, s * 0.12, s * 0.09);
    p.drawEllipse(b, s * 0.12, s * 0.09);
    p.drawLine(QPointF(a.x() + s * 0.11, a.y()), QPointF(a.x() + s * 0.11, s * 0.24));
    p.drawLine(QPointF(b.x() + s * 0.11, b.y()), QPointF(b.x() + s * 0.11, s * 0.16));
    // The beam is a four-cornered band from the top of one stem to the top of the other, 0.1 of
    // the size thick, filled with the white brush.
    QPainterPath beam;
    beam.moveTo(a.x() + s * 0.11, s * 0.24);
    beam.lineTo(b.x() + s * 0.11, s * 0.16);
    beam.lineTo(b.x() + s * 0.11, s * 0.26);
    beam.lineTo(a.x() + s * 0.11, s * 0.34);
    beam.closeSubpath();
    p.drawPath(beam);
    p.end();
    return QPixmap::fromImage(image);
}

TSplashScreen::TSplashScreen(QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::SplashScreen>())
{
    ui->setupUi(this);
    // Public aliases of the generated widgets, through which other code reads and changes the
    // form.
    Panel1 = ui->Panel1;
    Image1 = ui->Image1;
    lbl_user = ui->lbl_user;
    lbl_passwort = ui->lbl_passwort;
    lbl_db = ui->lbl_db;
    lbl_server = ui->lbl_server;
    edt_user = ui->edt_user;
    edt_passwort = ui->edt_passwort;
    DB_name = ui->DB_name;
    db_server = ui->db_server;
    btn_ok = ui->btn_ok;
    btn_cancle = ui->btn_cancle;
    btn_new_db = ui->btn_new_db;
    btn_server = ui->btn_server;
    // No frame and no title bar, so there is no close button.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The login has no map id of its own; F1 shows the general help topic,
    // which starts with the login.
    kit::ui::setHelpContext(this, 101);
    // The families are tried in order, the second where the first is missing.
    QFont formFont;
    formFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    formFont.setPixelSize(11);
    setFont(formFont);
    QFont labelFont;
    labelFont.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans")});
    labelFont.setPixelSize(13);
    labelFont.setWeight(QFont::Black);
    // The four captions show white on black; the filled background is needed for the window colour
    // to be painted at all.
    for (QLabel *l : {lbl_user, lbl_passwort, lbl_db, lbl_server}) {
        l->setFont(labelFont);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, Qt::black);
        pal.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(pal);
    }
    // Every character of the password shows as "*", whatever the style draws.
    edt_passwort->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    Image1->setPixmap(start_picture());

    connect(btn_new_db, &QPushButton::clicked, this,
            kit::ui::guarded([this](bool) { btn_new_dbClick(); }));
    connect(btn_server, &QPushButton::clicked, this,
            kit::ui::guarded([this](bool) { btn_serverClick(); }));

    // Runs last, once the combo boxes exist and are styled.
    FormCreate();
}

TSplashScreen::~TSplashScreen()
{
    // The password lives on only where the main window keeps it.
    edt_passwort->clear();
}

int TSplashScreen::show_modal()
{
    // Kept so that modalResult still reports the outcome after the form has closed.
    m_modalResult = Dialogs::showModal(*this);
    return m_modalResult;
}

// A missing file leaves its list as the form built it. A file that fails to read ends the whole
// step, so a failing database list also leaves the server list unread; the message joins the error
// text with one closing sentence.
void TSplashScreen::FormCreate()
{
    try {
        const QDir here = QDir::current();
        QString file_name = here.filePath(kDbFile);
        if (list_file::exists(file_name))
            fillCombo(DB_name, list_file::splitLines(list_file::load(file_name).text));
        file_name = here.filePath(kServerFile);
        if (list_file::exists(file_name))
            fillCombo(db_server, list_file::splitLines(list_file::load(file_name).text));
    } catch (const kit::Exception &e) {
        Dialogs::messageDlg(
            kit::joinSentences(e.message(),
                               QStringLiteral(". Dateien konnten nicht gelesen werden.")),
            kit::ui::MsgType::Error, kit::ui::mbOK);
    }
}

void TSplashScreen::done(int result)
{
    // Only acceptance is checked; a refused OK returns without calling the base done, so the form
    // stays open with what was typed. User and password are checked before the database, so one
    // press reports one fault.
    if (result == QDialog::Accepted &&
        (edt_user->text().isEmpty() || edt_passwort->text().isEmpty())) {
        Dialogs::messageDlg(QStringLiteral("Username und Passwort dürfen nicht leer sein"),
                            kit::ui::MsgType::Warning, kit::ui::mbOK);
        return;
    }
    // Without a database the login would succeed and every command then fail.
    if (result == QDialog::Accepted && DB_name->currentText().trimmed().isEmpty()) {
        Dialogs::messageDlg(QStringLiteral("Der Name der Datenbank darf nicht leer sein."),
                            kit::ui::MsgType::Warning, kit::ui::mbOK);
        return;
    }
    QDialog::done(result);
}

void TSplashScreen::btn_new_dbClick()
{
    // An empty caption keeps the editor's own title.
    edit_list(DB_name, kDbFile, QString(),
              QStringLiteral(". DB Einträge können nicht gelesen werden."));
}

void TSplashScreen::btn_serverClick()
{
    edit_list(db_server, kServerFile, QStringLiteral("Server"),
              QStringLiteral(". Server Einträge können nicht gelesen werden."));
}

void TSplashScreen::edit_list(QComboBox *combo, const QString &fileName, const QString &caption,
                              const QString &failure)
{
    try {
        // The login form holds the editor only so that it stays above it.
        Tdb_form editor(this);
        if (!caption.isEmpty())
            editor.setWindowTitle(caption);
        // The bare name: the file lies in the working folder.
        if (!list_file::exists(fileName))
            list_file::save(fileName, list_file::defaultLine() + QStringLiteral("\r\n"),
                            list_file::Encoding::Ansi);
        // A file just created holds the default line in Ansi and is saved back in Ansi; a file
        // found with a byte-order mark keeps that encoding.
        const list_file::Content content = list_file::load(fileName);
        // The memo sees LF only; its text is turned back into CR LF before saving, so the saved
        // file always has CR LF, whatever it held before.
        editor.db_name->setPlainText(withLf(content.text));
        // Cancel leaves the file as it was, except that a missing file has already been created
        // above.
        if (Dialogs::showModal(editor) != kit::ui::mrOk)
            return;
        const QString text = list_file::toCrLf(memoText(editor.db_name));
        list_file::save(fileName, text, content.encoding);
        // The items change; what stands in the list's edit stays as it was.
        const QString current = combo->currentText();
        combo->clear();
        combo->addItems(list_file::splitLines(text));
        // With index -1 no item is selected, and setEditText puts the previous text back in the
        // edit field even when it is no longer among the items.
        combo->setCurrentIndex(-1);
        combo->setEditText(current);
    } catch (const kit::Exception &e) {
        // Any kit::Exception from reading or writing ends the edit with this box; the editor is
        // freed on leaving the block either way.
        Dialogs::messageDlg(kit::joinSentences(e.message(), failure), kit::ui::MsgType::Error,
                            kit::ui::mbOK);
    }
}
