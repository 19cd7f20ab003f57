#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Gives the test a home of its own, as on a machine where neither program
// ever ran: HOME points at a fresh folder until the object goes.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome &) = delete;
    TemporaryHome &operator=(const TemporaryHome &) = delete;

    bool isValid() const;
    QString path() const;

    // Writes bytes to path, making its folders; false on failure.
    static bool write(const QString &path, const QByteArray &bytes);

private:
    QTemporaryDir m_dir;
    QByteArray m_previousHome;
};
