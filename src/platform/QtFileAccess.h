#pragma once

#include "services/FileAccess.h"

namespace vyuneta {

// The files on disk. A write goes to a new file beside the old one, which replaces it only once
// every byte is on disk, so that a full disk, a crash or a kill leaves the old file whole.
class QtFileAccess final : public FileAccess {
public:
    FileContents read(const QString& path) override;
    std::optional<QString> write(const QString& path, const QByteArray& bytes) override;
    QString absolutePath(const QString& path) const override;
};

} // namespace vyuneta
