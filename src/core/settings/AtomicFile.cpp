#include "core/settings/AtomicFile.h"

#include "core/log/ErrorReports.h"
#include "core/log/RunLog.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

#ifdef Q_OS_UNIX
namespace {

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A name no other writer of this or another process uses at the same time.
QByteArray TemporaryNameFor(const QByteArray& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(++counter);
}

int CreateTemporary(const QByteArray& path, QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryNameFor(path);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The replaced file keeps its permissions; a new one gets the umask's.
void KeepModeOf(const QByteArray& path, int fd) {
    struct stat old {};
    if (::stat(path.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
}

// The rename itself reaches the disk only with its folder.
void SyncFolderOf(const QByteArray& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// A link is followed: the file it names is replaced, the link stays.
QByteArray TargetPath(const QString& file) {
    const QFileInfo info(file);
    return QFile::encodeName(info.isSymLink() && info.exists() ? info.canonicalFilePath() : file);
}

// Only a regular file is replaced: renaming over a device, a FIFO or a
// socket would destroy it, and the caller asked for a file.
bool IsMissingOrRegular(const QByteArray& path) {
    struct stat st {};
    // A path that cannot be looked at is left to the write, which says why.
    return ::stat(path.constData(), &st) != 0 || S_ISREG(st.st_mode);
}

} // namespace

bool WriteFileAtomically(const QString& file, const QByteArray& bytes, QString& error) {
    const QByteArray path = TargetPath(file);
    if (!IsMissingOrRegular(path)) {
        error = QStringLiteral("not a regular file");
        return false;
    }
    QByteArray temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) {
        error = SystemReason(errno);
        return false;
    }
    KeepModeOf(path, fd);
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int reason = ok ? 0 : errno;
    // close() reports what a network or full file system could only tell late.
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (ok && ::rename(temporary.constData(), path.constData()) != 0) {
        ok = false;
        reason = errno;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        error = SystemReason(reason);
        return false;
    }
    SyncFolderOf(path);
    return true;
}

#else

bool WriteFileAtomically(const QString& file, const QByteArray& bytes, QString& error) {
    const QFileInfo target(file);
    if (target.exists() && !target.isFile()) {
        error = QStringLiteral("not a regular file");
        return false;
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = out.errorString();
        return false;
    }
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        error = out.errorString();
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        error = out.errorString();
        return false;
    }
    return true;
}

#endif

void ReportFailedSave(const QString& file, const QString& error) {
    const QString message = QStringLiteral("%1 未能保存（%2），文件保持原样").arg(file, error);
    WriteLog(QStringLiteral("保存文件失败：") + message);
    PostErrMsg(QStringLiteral("保存文件"), message);
}

bool SaveFileReportingFailure(const QString& file, const QByteArray& bytes) {
    QString error;
    if (WriteFileAtomically(file, bytes, error))
        return true;
    ReportFailedSave(file, error);
    return false;
}
