// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test stand-ins for the desktop's services: a clipboard that keeps what it was given, settings
// in memory, and a manual page that is installed or not; and a maker of a copy's SVG that holds
// the work until the test lets it go.

#include "pictures/PictureWriter.h"
#include "services/Clipboard.h"
#include "services/InstalledManual.h"
#include "services/UserSettings.h"
#include "ui/PictureCopy.h"

#include <QMap>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace vyuneta::test {

class FakeClipboard final : public Clipboard {
public:
    void put(const QMap<QString, QByteArray>& formats) override {
        held = formats;
        puts.push_back(formats);
        ours = true;
    }
    bool add(const QMap<QString, QByteArray>& formats) override {
        adds.push_back(formats);
        if (!ours)
            return false;
        held.insert(formats);
        return true;
    }
    // Another program, or a text box, copies something of its own.
    void copyElsewhere(const QMap<QString, QByteArray>& formats) {
        held = formats;
        ours = false;
    }
    QMap<QString, QByteArray> held;
    std::vector<QMap<QString, QByteArray>> puts;
    std::vector<QMap<QString, QByteArray>> adds; // refused ones too
    bool ours = false;
};

// Makes a copy's SVG as the window does, held until release() on the picture thread, before or
// after the shapes are made; each SVG ends in a comment with its number, "<!-- 1 -->" first.
class HeldVectorEncoder {
public:
    enum class Hold { BeforeShapes, AfterShapes };
    explicit HeldVectorEncoder(Hold hold = Hold::AfterShapes) : hold_(hold) {}
    HeldVectorEncoder(const HeldVectorEncoder&) = delete;
    HeldVectorEncoder& operator=(const HeldVectorEncoder&) = delete;
    // The picture threads are done with it before it goes.
    ~HeldVectorEncoder() {
        release();
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [this] { return ended_ == begun_; });
    }

    PictureCopy::VectorEncoder encoder() {
        return [this](const QImage& image, const VectorDrawing& drawing, const PictureInfo& info) {
            int number = 0;
            {
                const std::lock_guard lock(mutex_);
                number = ++begun_;
            }
            if (hold_ == Hold::BeforeShapes)
                waitForRelease();
            Outcome<QByteArray> svg = encodePicture(image, PictureFormat::Svg, {}, &drawing, info);
            if (svg)
                *svg += "<!-- " + QByteArray::number(number) + " -->\n";
            if (hold_ == Hold::AfterShapes)
                waitForRelease();
            // Told under the lock: the encoder may go as soon as the count is seen.
            const std::lock_guard lock(mutex_);
            ++ended_;
            changed_.notify_all();
            return svg;
        };
    }

    // Lets the SVGs held go, and every later one pass.
    void release() {
        {
            const std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }
    // Until so many SVGs are held; false after a generous limit.
    bool waitHeld(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return held_ >= count; });
    }
    int ended() const {
        const std::lock_guard lock(mutex_);
        return ended_;
    }

private:
    // Only a safety net: a test that holds work always lets it go.
    static constexpr std::chrono::seconds limit{30};
    void waitForRelease() {
        std::unique_lock lock(mutex_);
        ++held_;
        changed_.notify_all();
        changed_.wait_for(lock, limit, [this] { return released_; });
    }

    const Hold hold_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int begun_ = 0;
    int held_ = 0;
    int ended_ = 0;
    bool released_ = false;
};

class FakeUserSettings final : public UserSettings {
public:
    QString value(const QString& key) const override { return values.value(key); }
    void setValue(const QString& key, const QString& value) override { values.insert(key, value); }
    QMap<QString, QString> values;
};

class FakeManual final : public InstalledManual {
public:
    std::optional<QString> page() override { return installed; }
    std::optional<QString> installed;
};

} // namespace vyuneta::test
