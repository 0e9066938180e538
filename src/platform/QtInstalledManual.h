// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/InstalledManual.h"

#include <QByteArray>
#include <QStringList>

namespace vyuneta {

// The bytes of a gzip file unpacked, or nothing where they are not one.
std::optional<QByteArray> gunzipped(const QByteArray& packed);

// The page vyuneta(1) where the program's installation put it: share/man beside the folder of
// the program's bin, the Russian page first, then the page without a language.
class QtInstalledManual final : public InstalledManual {
public:
    // The folders to look in, each holding man1/vyuneta.1.gz; by default those of the program.
    explicit QtInstalledManual(QStringList folders = {});

    std::optional<QString> page() override;

private:
    QStringList folders_;
};

} // namespace vyuneta
