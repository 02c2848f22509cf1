#pragma once

#include <QObject>

// A second, empty data module that start-up creates and nothing uses.
class Tdm_sec : public QObject
{
    Q_OBJECT

public:
    explicit Tdm_sec(QObject *owner = nullptr) : QObject(owner)
    {
        setObjectName(QStringLiteral("dm_sec"));
    }
};

extern Tdm_sec *dm_sec;
