// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileFailureText.h"

#include "curve/Words.h"

#include <cerrno>
#include <cstring>

namespace vyuneta {

// Builds the failures of file operations and later turns them into the user's words.
// Failure::error carries two kinds of code: errno values from 0 up, and FileFault values below 0;
// fileFailureText() tells them apart by the sign alone. The builders leave the text unset and
// store what the wording needs: the folder goes into the subject, the number of links into the
// count.
Failure fileFailure(int error, const QString& folder, FailureKind kind) {
    Failure failure;
    failure.kind = kind;
    failure.subject = folder;
    failure.error = error;
    return failure;
}

Failure fileFailure(FileFault fault, qint64 count) {
    Failure failure;
    // Something that changed under the operation is a failure; the other faults, Unknown among
    // them, count as refusals.
    failure.kind = fault == FileFault::ChangedMeanwhile || fault == FileFault::StreamChanged
                       ? FailureKind::Failed
                       : FailureKind::Refused;
    // For OtherNames with a count of 3 the error is -8, and fileFailureText() later puts the 3
    // into its sentence.
    failure.error = static_cast<int>(fault);
    failure.count = count;
    return failure;
}

QString fileFailureText(const Failure& failure) {
    // The subject is passed on as the folder, so with an errno value it must be a folder or empty:
    // some of the reasons quote it.
    if (failure.error >= 0)
        return fileFailureReason(failure.error, failure.subject);
    // There is no default case, so that a compiler can warn of a new FileFault left without words.
    // Unknown, or a number outside the enumeration such as -11, falls through to the general
    // sentence at the end.
    switch (static_cast<FileFault>(failure.error)) {
    case FileFault::ChangedMeanwhile:
        return Words::tr("файл изменила другая программа");
    case FileFault::NoName:
        return Words::tr("не указано имя файла");
    case FileFault::BlockDevice:
        return Words::tr("это дисковое устройство, а не файл; его нельзя заменить");
    case FileFault::SpecialFile:
        return Words::tr("это не обычный файл (сокет или другой особый файл); его "
                         "нельзя заменить");
    case FileFault::StreamChanged:
        return Words::tr("файл сменился во время записи; попробуйте ещё раз");
    case FileFault::NameTaken:
        return Words::tr("файл с таким именем уже есть");
    case FileFault::ReadOnly:
        return Words::tr("файл доступен только для чтения, и он не заменён");
    case FileFault::OtherNames:
        return Words::tr("у файла есть другие имена (жёсткие ссылки: %1); новый файл на его "
                         "месте разделил бы их, поэтому он не заменён")
            .arg(failure.count);
    case FileFault::NotRegular:
        return Words::tr("это не обычный файл");
    case FileFault::Unknown:
        break;
    }
    return Words::tr("ошибка файловой системы");
}

QString fileFailureReason(int error, const QString& folder) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return Words::tr("не хватает места на диске");
    case EFBIG:
        return Words::tr("файл слишком велик для этого диска");
    case EACCES:
    case EPERM:
        // Without a folder the sentence must stand alone, or the user would see empty quotes.
        return folder.isEmpty() ? Words::tr("нет права записи")
                                : Words::tr("нет права записи в папку «%1»").arg(folder);
    case EROFS:
        return Words::tr("диск доступен только для чтения");
    case ENOENT:
        return folder.isEmpty() ? Words::tr("нет такой папки")
                                : Words::tr("нет папки «%1»").arg(folder);
    case ENOTDIR:
        return folder.isEmpty() ? Words::tr("часть пути не папка, а файл")
                                : Words::tr("«%1» не папка, а файл").arg(folder);
    case EISDIR:
        return Words::tr("это папка, а не файл");
    case ENAMETOOLONG:
        return Words::tr("слишком длинное имя файла");
    case ELOOP:
        return Words::tr("символические ссылки пути ведут по кругу");
    case EIO:
        return Words::tr("ошибка ввода-вывода: диск не принял данные");
    // Opening a FIFO for writing without waiting gives this error when no process has it open for
    // reading.
    case ENXIO:
        return Words::tr("канал никто не читает (или устройства нет)");
    case EPIPE:
        return Words::tr("программа, читавшая канал, закрыла его");
    case EBUSY:
    case ETXTBSY:
        return Words::tr("файл занят другой программой");
    case EMFILE:
    case ENFILE:
        return Words::tr("открыто слишком много файлов");
    case ENOMEM:
        return Words::tr("не хватает памяти");
    // rename() cannot move a file from one file system to another; QtFileAccess::move() reports
    // that case through here too.
    case EXDEV:
        return Words::tr("новый файл оказался на другом диске и не встал на место прежнего");
    default:
        // strerror() answers in the encoding of the locale, hence the conversion; its text stands
        // in for the errno values not listed above.
        return Words::tr("ошибка файловой системы (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

} // namespace vyuneta
