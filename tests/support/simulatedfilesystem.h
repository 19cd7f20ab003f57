#pragma once

#include "fatdatetime.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The logger's file system as a simulated logger keeps it: the folders
// "0:/", "0:/DAQ" and "0:/SESSION", each with its files (name, size shown in
// the listing, FAT date and time, bytes), and its side of the file-system
// commands: directory listing in pages, reading a file in chunks (in the
// older form without offsets too), writing at the offsets it asks for,
// closing, deleting, moving (never onto an existing file) and file
// information. Written from the wire layouts (22-byte directory
// entries, FatFs result codes), not from the product's code.
class SimulatedFileSystem
{
public:
    enum Command : quint8 {
        OpenDirectory = 0xC0,
        ReadDirectory = 0xC1,
        CloseDirectory = 0xC2,
        CreateFile = 0xC4,
        ReadFile = 0xC5,
        WriteFile = 0xC6,
        CloseFile = 0xC7,
        DeleteFile = 0xC8,
        MoveFile = 0xC9,
        GetFileInfo = 0xCA,
    };

    // FatFs result codes and attribute bits.
    static constexpr quint8 resultOk = 0;
    static constexpr quint8 resultNoFile = 4;
    static constexpr quint8 resultNoPath = 5;
    static constexpr quint8 resultExists = 8;
    static constexpr quint8 directoryAttribute = 0x10;
    static constexpr quint8 archiveAttribute = 0x20;

    static constexpr char root[] = "0:/";
    static constexpr char daq[] = "0:/DAQ";
    static constexpr char session[] = "0:/SESSION";

    struct File
    {
        QByteArray name;
        QByteArray bytes;
        FatDateTime stamp;
        // The size the directory entry shows when it is not the bytes' (a
        // file still being written shows 0).
        std::optional<quint32> listedSize;

        quint32 entrySize() const { return listedSize.value_or(quint32(bytes.size())); }
    };

    SimulatedFileSystem();

    // Adds the file to the folder, or replaces the file of that name.
    void addFile(const QString &folder, const File &file);
    bool removeFile(const QString &path);
    std::optional<File> file(const QString &path) const;
    QList<File> files(const QString &folder) const;
    QStringList fileNames(const QString &folder) const;

    // Entries per ReadDirectory reply, the end-of-directory entry included.
    void setEntriesPerReply(int count) { m_entriesPerReply = count; }
    // Largest chunk of a ReadFile reply.
    void setChunkSize(int bytes) { m_chunkSize = bytes; }
    // ReadFile replies without the offset, as loggers below protocol 1.0.0.0.
    void setOlderReadForm(bool older) { m_olderReadForm = older; }
    // The n-th ReadFile reply from now carries the chunk at the offset asked
    // plus shift, under that offset. Faults of one kind queue up: the reply
    // one of them falls on does not count for those behind it.
    void answerWrongOffset(int n, qint64 shift);
    // The n-th WriteFile from now is lost: its chunk is not written and the
    // reply asks for offset instead. Queued as above.
    void loseWrite(int n, quint32 offset);

    // The reply payload to a file-system command; nothing for another command.
    std::optional<QByteArray> answer(quint8 command, const QByteArray &payload);

    // The folder listed last: bare names of DeleteFile are taken in it.
    QString currentFolder() const { return m_currentFolder; }
    // Whether the last ReadDirectory reply carried the end of its directory.
    bool listingEnded() const { return m_listingEnded; }
    // The link ended: nothing stays open.
    void endSession();

    // A directory entry as the wire carries it.
    static QByteArray entryBytes(const QByteArray &name, quint32 size, FatDateTime stamp,
                                 quint8 attrib);

private:
    struct Folder
    {
        QString path;
        QList<File> files;
    };
    struct OpenFile
    {
        QString path;
        bool writing = false;
        QByteArray bytes;
    };

    Folder *folder(const QString &path);
    const Folder *folder(const QString &path) const;
    // Folder and name of a path; a bare name lies in the current folder.
    std::pair<QString, QByteArray> split(const QString &path) const;
    QList<QByteArray> listing(const QString &path) const;

    QByteArray openDirectory(const QByteArray &payload);
    QByteArray readDirectory(const QByteArray &payload);
    QByteArray createFile(const QByteArray &payload);
    QByteArray readFile(const QByteArray &payload);
    QByteArray writeFile(const QByteArray &payload);
    QByteArray closeFile();
    QByteArray deleteFile(const QByteArray &payload);
    QByteArray moveFile(const QByteArray &payload);
    QByteArray fileInfo(const QByteArray &payload);

    QList<Folder> m_folders;
    QString m_currentFolder = QString::fromLatin1(root);
    std::optional<QString> m_openDirectory;
    bool m_listingEnded = false;
    std::optional<OpenFile> m_openFile;
    int m_entriesPerReply = 16;
    int m_chunkSize = 512;
    bool m_olderReadForm = false;
    struct WrongOffset
    {
        int remaining;
        qint64 shift;
    };
    QList<WrongOffset> m_wrongOffsets;
    struct LostWrite
    {
        int remaining;
        quint32 offset;
    };
    QList<LostWrite> m_lostWrites;
};
