#pragma once

#include <QString>
#include <memory>
#include <optional>

class QSettings;

namespace kit::ui {

// The program's settings key as an INI file of the current user. The key
// exists once the file does, also without values; the program relies on that
// to tell a first start from one whose values went missing. Failures raise
// kit::Exception.
class Registry
{
public:
    // The key's organisation and application, handed over by the program at
    // start-up. Until then the application object's names stand in.
    static void setKey(const QString &organisation, const QString &application);

    Registry();
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    // Where the key is kept.
    QString fileName() const;

    bool keyExists() const;
    // Makes the key without values; nothing happens when it exists.
    void createKey();

    bool valueExists(const QString &name) const;
    // A missing value, or one that is not an integer, raises.
    int readInteger(const QString &name) const;
    // The same for a value the key may lack: a missing one gives nothing.
    // Values are written on closing only, so after an abnormal end the key
    // stands without them.
    std::optional<int> readIntegerIfStored(const QString &name) const;
    // Writes at once; a value that cannot be stored raises.
    void writeInteger(const QString &name, int value);

private:
    void checkStatus(const QString &what) const;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace kit::ui
