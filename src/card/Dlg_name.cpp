#include "card/Dlg_name.h"

#include "data/Db_zugriff.h"
#include "kit/ui/Guarded.h"
#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"

#include <QEvent>
#include <QShowEvent>

namespace {

// The person number before the first blank of a member item; 0 when that is
// not a number (the empty item of a group without members).
int leading_number(const QString &item)
{
    const qsizetype blank = item.indexOf(QLatin1Char(' '));
    bool ok = false;
    const int n = item.left(blank < 0 ? item.size() : blank).toInt(&ok);
    return ok ? n : 0;
}

} // namespace

Tdlg_name::Tdlg_name(QWidget *owner) : QDialog(owner)
{
    setupUi(this);
    setFixedSize(size());
    kit::ui::setHelpContext(this, help_context);
    kit::ui::setHelpContext(btn_ok, 1);
    kit::ui::setHelpContext(btn_cancel, 1);
    kit::ui::setHint(btn_ok, QStringLiteral("OK|Daten speichern"));
    kit::ui::setHint(btn_cancel, QStringLiteral("Abbrechen|Daten verwerfen"));
    kit::ui::setHint(btn_hilfe, QStringLiteral("Hilfe|Hilfe aufrufen"));
    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    kit::ui::connectHelpButton(btn_hilfe);
    trev_name->viewport()->installEventFilter(this);
    connect(trev_name, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { trev_nameChange(current); });
    // A failure of the filling is reported; the tree shows what was read.
    kit::ui::guarded([this] { FormCreate(); })();
}

Tdlg_name::~Tdlg_name()
{
    FormDestroy();
}

void Tdlg_name::FormCreate()
{
    db_zugriff = std::make_unique<Tdb_zugriff>();
    QStringList stimmen, keys;
    const int n = db_zugriff->list_stimme(stimmen, keys);
    if (n == 0) {
        // Like every list read: no group gives one blank group.
        stimmen.append(QString());
        keys.append(QStringLiteral("0"));
    }
    // All groups' members in one read rather than one per group, by key.
    QList<QStringList> gruppen;
    gelesen = n >= 0 && db_zugriff->list_namen_stimmen(keys, gruppen) >= 0;
    if (!gelesen) {
        db_zugriff.reset();
        return;
    }
    // The branches are filled before they join the tree, which then takes
    // them at once instead of announcing each of 100,000 items on its own.
    QList<QTreeWidgetItem *> roots;
    roots.reserve(stimmen.size());
    for (qsizetype i = 0; i < stimmen.size(); ++i) {
        auto *root = new QTreeWidgetItem(QStringList{stimmen.at(i)});
        QList<QTreeWidgetItem *> nodes;
        nodes.reserve(gruppen.at(i).size());
        for (const QString &name : gruppen.at(i)) {
            auto *node = new QTreeWidgetItem(QStringList{name});
            node->setData(0, Qt::UserRole, leading_number(name));
            nodes.append(node);
        }
        root->addChildren(nodes);
        roots.append(root);
    }
    trev_name->addTopLevelItems(roots);
    db_zugriff.reset();
}

void Tdlg_name::FormShow()
{
    trev_name->setFocus();
}

void Tdlg_name::FormDestroy()
{
    db_zugriff.reset();
}

void Tdlg_name::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

bool Tdlg_name::eventFilter(QObject *watched, QEvent *event)
{
    // A double click anywhere in the tree chooses the node last selected.
    if (watched == trev_name->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        trev_nameDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tdlg_name::trev_nameDblClick()
{
    accept();
}

void Tdlg_name::trev_nameChange(QTreeWidgetItem *current)
{
    // Auto-expand: the chosen branch opens, every other one closes.
    if (!current)
        return;
    QTreeWidgetItem *branch = current;
    while (branch->parent())
        branch = branch->parent();
    for (int i = 0; i < trev_name->topLevelItemCount(); ++i) {
        QTreeWidgetItem *root = trev_name->topLevelItem(i);
        if (root != branch)
            root->setExpanded(false);
    }
    for (QTreeWidgetItem *node = current; node; node = node->parent())
        node->setExpanded(true);
}

int Tdlg_name::pnummer_of(const QTreeWidgetItem *node)
{
    return node ? node->data(0, Qt::UserRole).toInt() : 0;
}

QString Tdlg_name::caption_of(const QTreeWidgetItem *node)
{
    if (!node)
        return {};
    const QString text = node->text(0);
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.mid(blank + 1);
}
