/*
 * Stores integer settings in a per-user INI file through QSettings. The file is named by the key
 * set at start-up or, until then, by the application object's names. Each Registry reads the key
 * when constructed, so setKey affects only instances made after it. Access and format errors
 * reported by QSettings become kit::Exception, and the file can be created empty so that its
 * existence marks the key.
 */
#include "kit/ui/Registry.h"

#include "kit/core/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace kit::ui {

namespace {

struct Key
{
    QString organisation;
    QString application;
};

Key &key()
{
    static Key k;
    return k;
}

} // namespace

void Registry::setKey(const QString &organisation, const QString &application)
{
    key() = {organisation, application};
}

Registry::Registry()
{
    const Key &k = key();
    // An empty application name counts as no key set, whatever the organisation.
    if (k.application.isEmpty())
        m_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                 QCoreApplication::organizationName(),
                                                 QCoreApplication::applicationName());
    else
        m_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                 k.organisation, k.application);
}

Registry::~Registry() = default;

QString Registry::fileName() const
{
    return m_settings->fileName();
}

bool Registry::keyExists() const
{
    return QFileInfo::exists(fileName());
}

void Registry::createKey()
{
    if (keyExists())
        return;
    const QFileInfo file(fileName());
    QFile out(file.absoluteFilePath());
    // mkpath makes any missing folders; opening for writing then creates the empty file, which out
    // closes on leaving scope.
    if (!QDir().mkpath(file.absolutePath()) || !out.open(QIODevice::WriteOnly)) {
        throw kit::Exception(QStringLiteral("Der Schlüssel %1 kann nicht angelegt werden")
                                 .arg(QDir::toNativeSeparators(file.absoluteFilePath())));
    }
}

bool Registry::valueExists(const QString &name) const
{
    return m_settings->contains(name);
}

int Registry::readInteger(const QString &name) const
{
    checkStatus(name);
    const QVariant value = m_settings->value(name);
    if (!value.isValid())
        throw kit::Exception(QStringLiteral("Fehler beim Lesen der Daten für '%1'").arg(name));
    bool ok = false;
    // Values are read as trimmed text, so " 42 " gives 42 while "4x" raises.
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok)
        throw kit::Exception(QStringLiteral("Ungültiger Datentyp für '%1'").arg(name));
    return number;
}

std::optional<int> Registry::readIntegerIfStored(const QString &name) const
{
    checkStatus(name);
    // Checked here so that a missing value gives nothing instead of raising in readInteger.
    if (!m_settings->contains(name))
        return std::nullopt;
    return readInteger(name);
}

void Registry::writeInteger(const QString &name, int value)
{
    m_settings->setValue(name, value);
    // sync writes to disk at once, so the status checked next reflects this write.
    m_settings->sync();
    checkStatus(name);
}

void Registry::checkStatus(const QString &what) const
{
    switch (m_settings->status()) {
    case QSettings::NoError:
        return;
    case QSettings::AccessError:
        throw kit::Exception(QStringLiteral("Kein Zugriff auf %1 für '%2'")
                                 .arg(QDir::toNativeSeparators(fileName()), what));
    case QSettings::FormatError:
        throw kit::Exception(QStringLiteral("Ungültiges Format in %1 für '%2'")
                                 .arg(QDir::toNativeSeparators(fileName()), what));
    }
}

} // namespace kit::ui
