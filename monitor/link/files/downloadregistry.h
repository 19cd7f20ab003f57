#pragma once

#include <QList>
#include <QString>

#include <cstdint>

// The download registry of one logger, the file "Download" in its folder:
// the number of every raw file saved as a session, in the order of saving,
// each as 4 bytes little-endian, with no header. A missing file counts as
// empty. The registry only ever grows by one number at a time.
class DownloadRegistry
{
public:
    static constexpr int numberSize = 4;

    explicit DownloadRegistry(const QString &path);

    QString path() const { return m_path; }
    bool exists() const;
    // The numbers recorded. Trailing bytes short of a number (an append cut
    // short in an earlier version) are ignored.
    QList<std::uint32_t> read() const;
    // Records one more number. The file is rewritten aside and renamed into
    // place, so it holds either the old numbers or the old and the new one,
    // never part of a number; trailing bytes short of a number go. False,
    // with a diagnostic line, when it could not be stored.
    bool append(std::uint32_t number) const;

private:
    QString m_path;
};
